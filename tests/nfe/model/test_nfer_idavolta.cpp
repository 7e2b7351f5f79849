// The round trip through the writer: a model is written, the text is read into a fresh model
// and that model written again; the two texts must be the same to the byte, and the model
// read must equal the model written except for the changes the writer and the reader make
// on purpose (homologation texts, folded accents, the IPI framing code
// "999", and the values the reader defaults).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "nfe/model/NFeR.h"
#include "nfe/model/NFeW.h"
#include "platform/Clock.h"
#include "platform/Documentos.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfer_idavolta {

// The totals group of a text whose writer writes none yet, put after the last item, with the
// model's product and note totals; a text that has one is left as it is.
QString comTotal(const QString& xml, const TNFe& n)
{
    if (xml.contains(QLatin1String("<total>")) || !xml.contains(QLatin1String("</det>")))
        return xml;
    QString r = xml;
    const qsizetype p = r.lastIndexOf(QLatin1String("</det>")) + 6;
    r.insert(p, QStringLiteral("<total><ICMSTot><vProd>%1</vProd><vNF>%2</vNF></ICMSTot></total>")
                    .arg(n.Total.ICMSTot.vProd.toSqlText(2), n.Total.ICMSTot.vNF.toSqlText(2)));
    return r;
}

QString escreve(TNFe& n)
{
    TNFeW w(n);
    w.GerarXml();
    return comTotal(w.Gerador.ArquivoFormatoXML, n);
}

// The differences between the model written and the model read that no allowed pattern
// covers.
QStringList inesperadas(const QStringList& diferencas, const QStringList& permitidas)
{
    QStringList r;
    for (const QString& d : diferencas) {
        bool coberta = false;
        for (const QString& p : permitidas)
            if (QRegularExpression(QStringLiteral("^") + p).match(d).hasMatch())
                coberta = true;
        if (!coberta)
            r << d;
    }
    return r;
}

// ==== Fixtures

void base(TNFe& n)
{
    DocumentoBase::Preenche(n);
}

void doisItens(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    TDetCollectionItem& d = DocumentoBase::AdicionaItem(n, 7);
    d.infAdProd = QStringLiteral("SABOR MORANGO");
    d.Imposto.vTotTrib = Money::fromSqlText(QStringLiteral("0.45"));
    TProd& p = d.Prod;
    p.xProd = QStringLiteral("TORTA DOCE & SALGADA <ESPECIAL>");
    p.vUnCom = 1.2345678901;
    p.vDesc = Money::fromSqlText(QStringLiteral("0.10"));
    p.xPed = QStringLiteral("PED-1");
    p.nItemPed = QStringLiteral("3");
    p.NVE.Add().NVE = QStringLiteral("AA0001");
    TrastroCollectionItem& r = p.rastro.Add();
    r.nLote = QStringLiteral("L2018");
    r.qLote = Money(10);
    r.dFab = EncodeDate(2018, 3, 1);
    r.dVal = EncodeDate(2018, 9, 1);
    n.Total.ICMSTot.vProd = Money(6);
    n.Total.ICMSTot.vNF = Money(6);
}

void referenciasELocais(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    TNFrefCollectionItem& a = n.Ide.NFref.Add();
    a.refNFe = QStringLiteral("35180311222333000181550010000001001123456786");
    TNFrefCollectionItem& b = n.Ide.NFref.Add();
    b.RefNF.cUF = 35;
    b.RefNF.AAMM = QStringLiteral("1801");
    b.RefNF.CNPJ = DocumentoBase::CNPJEmitente;
    b.RefNF.modelo = 1;
    b.RefNF.serie = 2;
    b.RefNF.nNF = 77;
    TautXMLCollectionItem& aut = n.autXML.Add();
    aut.CNPJCPF = DocumentoBase::CPFDestinatario;
    n.Entrega.CNPJCPF = DocumentoBase::CPFDestinatario;
    n.Entrega.xLgr = QStringLiteral("RUA DA FESTA");
    n.Entrega.nro = QStringLiteral("10");
    n.Entrega.xBairro = QStringLiteral("CENTRO");
    n.Entrega.cMun = 3304557;
    n.Entrega.xMun = QStringLiteral("RIO DE JANEIRO");
    n.Entrega.UF = QStringLiteral("RJ");
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

void informacoesAdicionais(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    n.InfAdic.infCpl = QStringLiteral("FESTA INFANTIL");
    TobsContCollectionItem& o = n.InfAdic.obsCont.Add();
    o.xCampo = QStringLiteral("Tema");
    o.xTexto = QStringLiteral("PIRATAS");
    TobsContCollectionItem& o2 = n.InfAdic.obsCont.Add();
    o2.xCampo = QStringLiteral("Sala");
    o2.xTexto = QStringLiteral("2");
    n.compra.xPed = QStringLiteral("P-77");
    n.Dest.xNome = QStringLiteral("JOÃO CONCEIÇÃO");
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

// Names and texts with the characters XML gives a meaning to, and a weapon whose serial
// numbers hold letters and leading zeros.
void caracteresEspeciais(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    n.Emit.xNome = QStringLiteral("D'AGUA & CIA \"FESTAS\" LTDA");
    n.Dest.xNome = QStringLiteral("MARIA <ME> & FILHOS");
    n.InfAdic.infCpl = QStringLiteral("Pedido \"12\" & 'urgente' <hoje>");
    n.InfAdic.infAdFisco = QStringLiteral("Art. 5 & 6");
    TarmaCollectionItem& a = n.Det.Items(0).Prod.arma.Add();
    a.tpArma = taUsoRestrito;
    a.nSerie = QStringLiteral("AB0012");
    a.nCano = QStringLiteral("0077");
    a.descr = QStringLiteral("PISTOLA \"CAL .380\" & ESTOJO");
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

void nfceEmHomologacao(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    n.Ide.modelo = 65;
    n.Ide.tpAmb = taHomologacao;
    n.Ide.idDest = doInterna;
    n.Ide.tpImp = tiNFCe;
    n.Dest = TDest();
    n.Dest.EnderDest.cPais = 1058;
    n.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    n.Dest.indIEDest = inNaoContribuinte;
    n.Det.Items(0).Prod.CFOP = QStringLiteral("5102");
    n.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=1|2|2|1|ABC");
    n.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

void autorizada(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    n.signature.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    n.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    n.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
    n.procNFe.tpAmb = taProducao;
    n.procNFe.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    n.procNFe.dhRecbto = EncodeDateTime(2018, 3, 25, 13, 10, 0);
    n.procNFe.nProt = QStringLiteral("135180000000001");
    n.procNFe.digVal = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

void layout310(TNFe& n)
{
    DocumentoBase::PreencheComItem(n);
    n.infNFe.SetVersao(3.10);
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

class NFeRIdaEVolta : public ::testing::Test {
protected:
    void SetUp() override
    {
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        TimeZoneConf().Assign(fusoAntes);
        Clock::SetFixed(QDateTime());
    }
    TTimeZoneConf fusoAntes;
};

// What differs on purpose between the model written and the model read, in every case:
//  - the reader's defaults where the text has nothing: the ICMS code of a Simples Nacional
//    item (the text has only the CSOSN), and the payment indicator of the identification,
//    which layout 4.00 no longer writes;
//  - the writer's normal forms: phone and state registration as digits, an address number
//    of one or two digits with zeros in front.
const QStringList MudancasDocumentadas = {
    QStringLiteral("Det\\[[0-9]+\\]\\.Imposto\\.ICMS\\.CST: "),
    QStringLiteral("Ide\\.indPag: "),
    QStringLiteral("Emit\\.EnderEmit\\.fone: \"[0-9]+\" <> "),
    QStringLiteral("Emit\\.IE: \"[0-9]+\" <> "),
    QStringLiteral("(Dest\\.EnderDest|Entrega|Retirada)\\.nro: \"0"),
    //  - the UTC offsets the text carried, kept by the reader for writing them back.
    QStringLiteral("(Ide\\.Fuso(Emi|SaiEnt|Cont)|procNFe\\.FusoRecbto): \"[+-][0-9][0-9]:[0-9][0-9]\" <> \"\"$"),
};

TEST_F(NFeRIdaEVolta, WrittenReadAndWrittenAgainGivesTheSameText)
{
    struct Caso {
        const char* nome;
        void (*preenche)(TNFe&);
        QStringList permitidas;
    };
    const Caso casos[] = {
        {"base without items", base, {}},
        // An item keeps its number: the text read and written again is the same.
        {"two items, the second numbered 7", doisItens, {}},
        {"references, downloader and delivery", referenciasELocais, {}},
        {"additional information, accented recipient", informacoesAdicionais,
         {QStringLiteral("Dest\\.xNome: \"JOAO CONCEICAO\" <> \"JOÃO CONCEIÇÃO\"")}},
        {"XML's special characters in names and texts", caracteresEspeciais, {}},
        {"NFC-e in homologation without recipient", nfceEmHomologacao,
         {QStringLiteral("Det\\[0\\]\\.Prod\\.xProd: \"NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO"),
          QStringLiteral("Ide\\.dSaiEnt: 0 <> ")}},
        {"authorised", autorizada, {}},
        // At 3.10 an NF-e carries no payment group: the base document's cash payment is not written.
        {"layout 3.10", layout310, {QStringLiteral("pag\\.Count: 0 <> 1")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe original;
        c.preenche(original);
        const QString primeiro = escreve(original);
        ASSERT_TRUE(DocumentoBase::Analisavel(primeiro)) << primeiro.toStdString();

        TNFe lido;
        lido.SetXMLString(primeiro);
        const QString segundo = escreve(lido);
        EXPECT_EQ(segundo, primeiro);
        EXPECT_EQ(lido.Det.Count(), original.Det.Count());

        const QStringList diferencas = DiferencasModelo(lido, original);
        EXPECT_EQ(inesperadas(diferencas, c.permitidas + MudancasDocumentadas).join(u'\n'), QString());
    }
}

TEST_F(NFeRIdaEVolta, TheOffsetsReadAreWrittenBackWhateverTheSetting)
{
    // An authorised note of another issuer's program, written in a summer of São Paulo.
    TimeZoneConf().SetTimeZoneStr(QStringLiteral("-02:00"));
    TNFe original;
    autorizada(original);
    original.Ide.dhCont = EncodeDateTime(2018, 3, 25, 12, 0, 0);
    original.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    const QString primeiro = escreve(original);
    ASSERT_TRUE(primeiro.contains(QStringLiteral("-02:00</dhEmi>"))) << primeiro.toStdString();
    for (const char* campo : {"dhEmi", "dhSaiEnt", "dhCont", "dhRecbto"})
        EXPECT_TRUE(primeiro.contains(QStringLiteral("-02:00</%1>").arg(QLatin1String(campo)))) << campo;

    // Read and written again on a machine whose setting gives another offset.
    TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    TNFe lido;
    lido.SetXMLString(primeiro);
    EXPECT_EQ(lido.Ide.FusoEmi, QStringLiteral("-02:00"));
    EXPECT_EQ(lido.procNFe.FusoRecbto, QStringLiteral("-02:00"));
    EXPECT_EQ(escreve(lido), primeiro);

    // A note of this system's own, with no offset read, takes the setting's.
    TNFe novo;
    autorizada(novo);
    EXPECT_TRUE(escreve(novo).contains(QStringLiteral("-03:00</dhEmi>")));
}

TEST_F(NFeRIdaEVolta, AuthorisedNoteFillsProtocolAndSignature)
{
    TNFe original;
    autorizada(original);
    const QString xml = escreve(original);
    ASSERT_TRUE(xml.startsWith(QLatin1String("<nfeProc")));
    TNFe n;
    n.SetXMLString(xml);
    EXPECT_EQ(n.procNFe.nProt, QStringLiteral("135180000000001"));
    EXPECT_EQ(n.procNFe.cStat, 100);
    EXPECT_EQ(n.procNFe.chNFe, QString());
    EXPECT_EQ(n.procNFe.dhRecbto, EncodeDateTime(2018, 3, 25, 13, 10, 0));
    EXPECT_EQ(n.procNFe.xMotivo, QStringLiteral("Autorizado o uso da NF-e"));
    EXPECT_EQ(n.signature.URI, original.infNFe.ID.mid(3));
    EXPECT_EQ(n.signature.DigestValue, QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk="));
    EXPECT_EQ(n.signature.X509Certificate, QStringLiteral("Y2VydGlmaWNhZG8="));
    EXPECT_EQ(n.infNFe.ID, original.infNFe.ID);
}

}  // namespace test_nfer_idavolta
