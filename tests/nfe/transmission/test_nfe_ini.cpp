// The NF-e INI layout: documents of the writer's tests written as INI, read back and generated
// again give their XML; the reader's older names, alternative sections, defaults and
// conversion errors; the writer's forms, gaps and conditions; the same under other process
// locales.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <functional>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ComponenteTeste.h"

namespace test_nfe_ini {

using ApoioTeste::Mensagem;

// Parses the literal with the decimal point fixed by explicit settings, so a figure such as
// m("0.45") means the same while a test runs under another process locale.
Money m(const char* t) { return StrToCurr(QString::fromLatin1(t), FormatSettings::withDecimalPoint()); }

// The lines of one section of the text ("[name]" excluded), up to the next header.
QStringList Secao(const QString& ini, const QString& nome)
{
    // A section that does not exist gives the same empty list as one without lines, so a check for
    // presence needs Secoes instead. A header that appears twice contributes the lines of both.
    // The text ends in CRLF, so the split leaves an empty string at the end, and that string
    // counts as a line of the last section.
    QStringList r;
    bool dentro = false;
    for (const QString& l : ini.split(QStringLiteral("\r\n"))) {
        if (l.startsWith(u'[')) {
            // Recomputed at every header, so the next header closes the wanted section. The name
            // is compared whatever its case, because reader and writer texts differ in it.
            dentro = l.compare(u'[' + nome + u']', Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro)
            r << l;
    }
    return r;
}

// The lines of `b` that are not in `a` and those of `a` not in `b`, for failure messages.
std::string Diferenca(const QString& a, const QString& b)
{
    // The XML comes without line breaks between elements; cutting it at each pair of touching tags
    // gives one element per line, which makes a difference readable. CRLF becomes LF so that INI
    // texts split by the same character.
    const auto linhas = [](QString t) {
        t.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t.split(u'\n');
    };
    const QStringList la = linhas(a), lb = linhas(b);
    QString r;
    // Lines are looked up by content and not by position. Two texts with the same lines in another
    // order, or repeated a different number of times, give an empty result, so this serves as a
    // message and the tests compare the whole texts.
    for (const QString& l : la)
        if (!lb.contains(l))
            r += QStringLiteral("- ") + l + u'\n';
    for (const QString& l : lb)
        if (!la.contains(l))
            r += QStringLiteral("+ ") + l + u'\n';
    return r.toStdString();
}

// Section names in the order of the text and in their written case, repeated ones included. The
// brackets are cut by length: "[pag001]" has 8 characters, and mid(1, 6) leaves "pag001".
QStringList Secoes(const QString& ini)
{
    QStringList r;
    for (const QString& l : ini.split(QStringLiteral("\r\n")))
        if (l.startsWith(u'['))
            r << l.mid(1, l.size() - 2);
    return r;
}

// Sets the C library's and Qt's locale for the duration of a test and puts them back.
class LocaleDoProcesso {
public:
    explicit LocaleDoProcesso(const char* nome)
    {
        // A null name only queries the locale. The returned text belongs to the C library and a
        // later setlocale may overwrite it, so it has to be copied before the next line changes
        // the locale.
        anterior_ = QString::fromLatin1(std::setlocale(LC_ALL, nullptr));
        // setlocale returns null and changes nothing when the system does not have the named
        // locale; the Qt default on the next line is set in either case.
        std::setlocale(LC_ALL, nome);
        // Qt takes the language and country without the character set: "en_US.UTF-8" becomes
        // "en_US", and "C" stays as it is.
        QLocale::setDefault(QLocale(QString::fromLatin1(nome).section(u'.', 0, 0)));
    }
    ~LocaleDoProcesso()
    {
        std::setlocale(LC_ALL, anterior_.toLatin1().constData());
        // Qt goes back to the system locale, which is its default until setDefault is called, and
        // not to a value saved by the constructor.
        QLocale::setDefault(QLocale::system());
    }

private:
    QString anterior_;
};

// Both helpers put their document into the same collection `nfe`, so positions and counts in a
// test include the documents of either. A test that goes through several cases empties the
// collection after each one.
class NFeIni : public ComponenteTeste::DocumentosNFe {
protected:
    // The writer tests' document with one item, changed by `ajuste`, with its XML generated.
    NotaFiscal& Nota(const std::function<void(TNFe&)>& ajuste = {})
    {
        // The qualified name is needed: this method hides the one of the base class, and a plain
        // Nota() would call itself with the default argument without end.
        NotaFiscal& n = DocumentosNFe::Nota();
        // Calling an empty std::function throws, so this check is what lets a case pass {} to mean
        // the base document unchanged.
        if (ajuste)
            ajuste(n.NFe);
        // Must follow the adjustment. Generating the XML gives the document its key, and
        // GerarNFeIni refuses a document without a valid one.
        n.GerarXML();
        return n;
    }
    // A new document of the collection read from the text.
    NotaFiscal& Lida(const QString& ini)
    {
        // The check of the result does not stop the test, so the document comes back even when
        // reading reports failure, and the caller's own checks still run.
        NotaFiscal& n = nfe.NotasFiscais().Add();
        EXPECT_TRUE(n.LerArqIni(ini));
        return n;
    }
};

// ==== Round trip


void RegimeNormal(TNFe& n)
{
    n.Emit.CRT = crtRegimeNormal;
    n.Emit.IM = QStringLiteral("12345");
    n.Emit.CNAE = QStringLiteral("5620101");
    n.Emit.EnderEmit.xCpl = QStringLiteral("SALA 2");
    TDetCollectionItem& d = n.Det.Items(0);
    TImposto& t = d.Imposto;
    t.vTotTrib = m("0.45");
    // The Simples code is emptied together with the setting of CST, so the item carries one tax
    // situation and not both.
    t.ICMS.CSOSN = csosnVazio;
    t.ICMS.CST = cst00;
    t.ICMS.modBC = dbiValorOperacao;
    // The figures agree with a base of 3: 18% is 0.54, IPI at 10% is 0.30, PIS at 1.65% is 0.0495,
    // rounded to 0.05, and COFINS at 7.6% is 0.228, rounded to 0.23.
    t.ICMS.vBC = Money(3);
    t.ICMS.pICMS = Money(18);
    t.ICMS.vICMS = m("0.54");
    t.IPI.CST = ipi50;
    t.IPI.cEnq = QStringLiteral("999");
    t.IPI.vBC = Money(3);
    t.IPI.pIPI = Money(10);
    t.IPI.vIPI = m("0.30");
    t.PIS.CST = pis01;
    t.PIS.vBC = Money(3);
    t.PIS.pPIS = m("1.65");
    t.PIS.vPIS = m("0.05");
    t.COFINS.CST = cof02;
    t.COFINS.vBC = Money(3);
    t.COFINS.pCOFINS = m("7.6");
    t.COFINS.vCOFINS = m("0.23");
    // The interstate share of a base of 3: the poverty fund at 2% is 0.06, and the difference
    // between 20% and 12% is 8%, or 0.24, which goes wholly to the destination state because the
    // share is 100%.
    t.ICMSUFDest.vBCUFDest = Money(3);
    t.ICMSUFDest.vBCFCPUFDest = Money(3);
    t.ICMSUFDest.pFCPUFDest = Money(2);
    t.ICMSUFDest.pICMSUFDest = Money(20);
    t.ICMSUFDest.pICMSInter = Money(12);
    t.ICMSUFDest.pICMSInterPart = Money(100);
    t.ICMSUFDest.vFCPUFDest = m("0.06");
    t.ICMSUFDest.vICMSUFDest = m("0.24");
    d.infAdProd = QStringLiteral("SABOR CHOCOLATE");
    // The document has one item, so the totals repeat that item's figures. A change to a tax above
    // has to be repeated here.
    n.Total.ICMSTot.vBC = Money(3);
    n.Total.ICMSTot.vICMS = m("0.54");
    n.Total.ICMSTot.vIPI = m("0.30");
    n.Total.ICMSTot.vPIS = m("0.05");
    n.Total.ICMSTot.vCOFINS = m("0.23");
    n.Total.ICMSTot.vTotTrib = m("0.45");
}

void Importacao(TNFe& n)
{
    n.Ide.tpNF = tnEntrada;
    n.Ide.idDest = doExterior;
    // The foreign identification takes the place of CNPJ or CPF, so the number of the base
    // document has to go before idEstrangeiro is set.
    n.Dest.CNPJCPF.clear();
    n.Dest.idEstrangeiro = QStringLiteral("X123");
    n.Dest.indIEDest = inNaoContribuinte;
    // An address abroad uses the fixed code, name and state for places outside Brazil. The real
    // country is in cPais and xPais.
    n.Dest.EnderDest.cMun = CodigoMunicipioExterior;
    n.Dest.EnderDest.xMun = NomeMunicipioExterior;
    n.Dest.EnderDest.UF = UFExterior;
    n.Dest.EnderDest.CEP = 0;
    n.Dest.EnderDest.cPais = 1600;
    n.Dest.EnderDest.xPais = QStringLiteral("CHINA");
    TDetCollectionItem& d = n.Det.Items(0);
    d.Prod.CFOP = QStringLiteral("3102");
    TDICollectionItem& di = d.Prod.DI.Add();
    di.nDi = QStringLiteral("1812345678");
    di.dDi = EncodeDate(2018, 3, 20);
    di.xLocDesemb = QStringLiteral("SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = EncodeDate(2018, 3, 22);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = m("12.5");
    // An import on account of a third party is the kind that names that party, hence the CNPJ and
    // UFTerceiro that follow.
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = DocumentoBase::CNPJEmitente;
    di.UFTerceiro = QStringLiteral("SP");
    di.cExportador = QStringLiteral("EXP1");
    // The addition hangs from the declaration, which hangs from the item, so its INI section
    // carries three numbers: item 1, declaration 1, addition 1, as in adi001001001.
    TAdiCollectionItem& a = di.adi.Add();
    a.nAdicao = 1;
    a.nSeqAdi = 1;
    a.cFabricante = QStringLiteral("FAB1");
    a.vDescDI = m("0.5");
    d.Imposto.II.vBc = Money(3);
    d.Imposto.II.vDespAdu = Money(1);
    d.Imposto.II.vII = m("0.6");
    d.Imposto.II.vIOF = m("0.1");
    n.Total.ICMSTot.vII = m("0.6");
}

// PIS goes by quantity, 2 units at 0.1 giving 0.2, while the others go by rate over a base of 3:
// COFINS at 3% is 0.09 and the PIS substitution at 0.65% is 0.0195, rounded to 0.02. The item thus
// mixes both ways of calculating.
void PorQuantidade(TNFe& n)
{
    TImposto& t = n.Det.Items(0).Imposto;
    t.PIS.CST = pis03;
    t.PIS.qBCProd = Money(2);
    t.PIS.vAliqProd = m("0.1");
    t.PIS.vPIS = m("0.2");
    t.COFINS.CST = cof99;
    t.COFINS.vBC = Money(3);
    t.COFINS.pCOFINS = Money(3);
    t.COFINS.vCOFINS = m("0.09");
    t.PISST.vBc = Money(3);
    t.PISST.pPis = m("0.65");
    t.PISST.vPIS = m("0.02");
    t.COFINSST.vBC = Money(3);
    t.COFINSST.pCOFINS = Money(3);
    t.COFINSST.vCOFINS = m("0.09");
}

void Servico(TNFe& n)
{
    n.Emit.IM = QStringLiteral("12345");
    n.Emit.CNAE = QStringLiteral("5620101");
    TDetCollectionItem& d = n.Det.Items(0);
    d.Prod.NCM = QStringLiteral("00");
    d.Prod.CFOP = QStringLiteral("6933");
    TImposto& t = d.Imposto;
    // The base must not be zero, since the reader passes over an ISSQN section whose vBC is zero
    // and the service tax would be lost on the way back. At 5%, a base of 3 gives 0.15, which the
    // service totals repeat.
    t.ISSQN.vBC = Money(3);
    t.ISSQN.vAliq = Money(5);
    t.ISSQN.vISSQN = m("0.15");
    t.ISSQN.cMunFG = 3550308;
    t.ISSQN.cListServ = QStringLiteral("17.11");
    t.ISSQN.indISS = iiExigivel;
    t.ISSQN.indIncentivo = iiNao;
    n.Total.ISSQNtot.vServ = Money(3);
    n.Total.ISSQNtot.vBC = Money(3);
    n.Total.ISSQNtot.vISS = m("0.15");
    n.Total.ISSQNtot.dCompet = EncodeDate(2018, 3, 25);
    n.Total.ISSQNtot.cRegTrib = RTISSMicroempresaMunicipal;
    n.Total.retTrib.vRetPIS = m("0.02");
    n.Total.retTrib.vIRRF = m("0.05");
    n.Total.retTrib.vBCIRRF = Money(3);
}

void TransporteCobrancaPagamento(TNFe& n)
{
    TTransp& t = n.Transp;
    t.modFrete = mfContaDestinatario;
    t.Transporta.CNPJCPF = QStringLiteral("33000167000101");
    t.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS");
    t.Transporta.IE = QStringLiteral("ISENTO");
    t.Transporta.xEnder = QStringLiteral("RUA A, 1");
    t.Transporta.xMun = QStringLiteral("SAO PAULO");
    t.Transporta.UF = QStringLiteral("SP");
    // The freight tax withheld is 12% of a base of 100, which is 12.
    t.retTransp.vServ = Money(100);
    t.retTransp.vBCRet = Money(100);
    t.retTransp.pICMSRet = Money(12);
    t.retTransp.vICMSRet = Money(12);
    t.retTransp.CFOP = QStringLiteral("5352");
    t.retTransp.cMunFG = 3550308;
    t.veicTransp.placa = QStringLiteral("ABC1234");
    t.veicTransp.UF = QStringLiteral("SP");
    t.veicTransp.RNTC = QStringLiteral("RNTC1");
    TreboqueCollectionItem& r = t.Reboque.Add();
    r.placa = QStringLiteral("XYZ9876");
    r.UF = QStringLiteral("SP");
    TVolCollectionItem& v = t.Vol.Add();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.marca = QStringLiteral("ALEGRIA");
    v.nVol = QStringLiteral("1-2");
    v.pesoL = m("10.5");
    v.pesoB = m("11.25");
    // The seals belong to the volume, so they are numbered under it. Two of them show that the
    // second number of the section advances.
    v.Lacres.Add().nLacre = QStringLiteral("L1");
    v.Lacres.Add().nLacre = QStringLiteral("L2");
    // A second volume with no field set, so that the round trip also covers one holding nothing
    // but defaults.
    t.Vol.Add();
    n.Cobr.Fat.nFat = QStringLiteral("123");
    n.Cobr.Fat.vOrig = Money(3);
    n.Cobr.Fat.vLiq = Money(3);
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& d = n.Cobr.Dup.Add();
        // The instalments are 001 due on 25 April and 002 due on 25 May, of 1.5 each, which add up
        // to the 3 of the invoice.
        d.nDup = QStringLiteral("00%1").arg(i);
        d.dVenc = EncodeDate(2018, 3 + i, 25);
        d.vDup = m("1.5");
    }
    // The payments add up to more than the note: 2 and 6 make 8, and the change of 5 brings them
    // back to 3.
    n.pag.Items(0).vPag = Money(2);
    TpagCollectionItem& p = n.pag.Add();
    p.tPag = fpCartaoDebito;
    p.vPag = Money(6);
    p.tpIntegra = tiPagIntegrado;
    p.CNPJ = QStringLiteral("33000167000101");
    p.tBand = bcMasterCard;
    p.cAut = QStringLiteral("AUT1");
    // The change is a field of the payment collection and not of a payment. In the INI it travels
    // in the section of the last payment.
    n.pag.vTroco = Money(5);
}

void ReferenciasEAdicionais(TNFe& n)
{
    n.Ide.finNFe = fnDevolucao;
    // Each entry fills the fields of a single kind of reference, because the writer tells the kind
    // by what is filled. The four entries cover an NF-e, an older paper note, a producer's note
    // and a CT-e.
    n.Ide.NFref.Add().refNFe = QStringLiteral("35180311222333000181550010000001231123456780");
    TRefNF& nf = n.Ide.NFref.Add().RefNF;
    nf.cUF = 35;
    nf.AAMM = QStringLiteral("1802");
    nf.CNPJ = DocumentoBase::CNPJEmitente;
    nf.modelo = 1;
    nf.serie = 2;
    nf.nNF = 77;
    TRefNFP& nfp = n.Ide.NFref.Add().RefNFP;
    nfp.cUF = 35;
    nfp.AAMM = QStringLiteral("1801");
    nfp.CNPJCPF = DocumentoBase::CPFDestinatario;
    nfp.IE = QStringLiteral("ISENTO");
    nfp.modelo = QStringLiteral("04");
    nfp.serie = 0;
    nfp.nNF = 5;
    n.Ide.NFref.Add().refCTe = QStringLiteral("35180311222333000181570010000000011000000015");
    // A full return: 100% of the goods with 0.3 of IPI given back, repeated in the totals below.
    n.Det.Items(0).pDevol = Money(100);
    n.Det.Items(0).vIPIDevol = m("0.3");
    n.Total.ICMSTot.vIPIDevol = m("0.3");
    // The pickup place is identified by a CNPJ and the delivery place by a CPF, so the common
    // field CNPJCPF is tried with both lengths.
    n.Retirada.CNPJCPF = DocumentoBase::CNPJEmitente;
    n.Retirada.xLgr = QStringLiteral("RUA B");
    n.Retirada.nro = QStringLiteral("2");
    n.Retirada.xBairro = QStringLiteral("CENTRO");
    n.Retirada.cMun = 3550308;
    n.Retirada.xMun = QStringLiteral("SAO PAULO");
    n.Retirada.UF = QStringLiteral("SP");
    n.Entrega.CNPJCPF = DocumentoBase::CPFDestinatario;
    n.Entrega.xLgr = QStringLiteral("RUA C");
    n.Entrega.nro = QStringLiteral("3");
    n.Entrega.xBairro = QStringLiteral("CENTRO");
    n.Entrega.cMun = 3304557;
    n.Entrega.xMun = QStringLiteral("RIO DE JANEIRO");
    n.Entrega.UF = QStringLiteral("RJ");
    n.InfAdic.infAdFisco = QStringLiteral("FISCO");
    n.InfAdic.infCpl = QStringLiteral("OBRIGADO PELA PREFERENCIA");
    TobsContCollectionItem& o = n.InfAdic.obsCont.Add();
    o.xCampo = QStringLiteral("FESTA");
    o.xTexto = QStringLiteral("ANIVERSARIO");
    TobsFiscoCollectionItem& f = n.InfAdic.obsFisco.Add();
    f.xCampo = QStringLiteral("REGIME");
    f.xTexto = QStringLiteral("SIMPLES");
    TprocRefCollectionItem& p = n.InfAdic.procRef.Add();
    p.nProc = QStringLiteral("PROC1");
    p.indProc = ipJusticaFederal;
    n.exporta.UFSaidaPais = QStringLiteral("SP");
    n.exporta.xLocExporta = QStringLiteral("SANTOS");
    n.compra.xNEmp = QStringLiteral("EMP1");
    n.compra.xPed = QStringLiteral("PED1");
    n.compra.xCont = QStringLiteral("CONT1");
}

void DetalhesDoProduto(TNFe& n)
{
    TProd& p = n.Det.Items(0).Prod;
    p.cEAN = QStringLiteral("7891234567895");
    p.cEANTrib = QStringLiteral("7891234567895");
    p.CEST = QStringLiteral("1700100");
    p.indEscala = ieRelevante;
    p.vFrete = m("0.1");
    p.vDesc = m("0.2");
    p.xPed = QStringLiteral("PEDIDO9");
    p.nItemPed = QStringLiteral("1");
    p.NVE.Add().NVE = QStringLiteral("AA0001");
    p.NVE.Add().NVE = QStringLiteral("AB0002");
    // Unlike NVE, which is a bare code, a batch has a quantity and dates of its own.
    TrastroCollectionItem& r = p.rastro.Add();
    r.nLote = QStringLiteral("LOTE1");
    r.qLote = m("2");
    r.dFab = EncodeDate(2018, 3, 1);
    r.dVal = EncodeDate(2018, 4, 1);
    p.arma.Add().nSerie = QStringLiteral("S1");
    p.arma.Items(0).tpArma = taUsoRestrito;
    p.arma.Items(0).nCano = QStringLiteral("C1");
    p.arma.Items(0).descr = QStringLiteral("ARMA DE FESTA");
    n.Total.ICMSTot.vFrete = m("0.1");
    n.Total.ICMSTot.vDesc = m("0.2");
    // Freight is added and the discount taken off: 3 + 0.1 - 0.2 = 2.9. The payment has to follow,
    // which is why it changes too.
    n.Total.ICMSTot.vNF = m("2.9");
    n.pag.Items(0).vPag = m("2.9");
}

// A product code other than zero is enough for the writer to emit the fuel section and its
// companions. The pump's counter goes from 100 to 102, two units supplied.
void Combustivel(TNFe& n)
{
    TComb& c = n.Det.Items(0).Prod.comb;
    c.cProdANP = 210203001;
    c.descANP = QStringLiteral("GLP");
    c.pGLP = Money(100);
    c.UFcons = QStringLiteral("SP");
    c.encerrante.nBico = 1;
    c.encerrante.nTanque = 2;
    c.encerrante.vEncIni = Money(100);
    c.encerrante.vEncFin = Money(102);
}

// Items of the ordinary regime under every ICMS group that carries figures of its own
// (substitution, the poverty fund, exemption, deferral, retention, effective rate, the
// partition between states and the transfer), each with the fields its group writes.
void GruposDoICMS(TNFe& n)
{
    n.Emit.CRT = crtRegimeNormal;
    n.Dest.ISUF = QStringLiteral("123456789");
    n.Dest.IM = QStringLiteral("998877");
    int usados = 0;
    // The first call takes the item the base document already has and the later ones add their
    // own, so no item is left with the base tax group. The counter is captured by reference to
    // survive between calls. Each group is filled before the next call, so no reference to an
    // earlier item is used after the list has grown.
    const auto item = [&n, &usados](TfisCSTIcms cst) -> TICMS& {
        TDetCollectionItem& d = usados++ == 0 ? n.Det.Items(0) : DocumentoBase::AdicionaItem(n);
        TICMS& i = d.Imposto.ICMS;
        i.CSOSN = csosnVazio;
        i.CST = cst;
        i.orig = oeEstrangeiraImportacaoDireta;
        return i;
    };
    TICMS& c10 = item(cst10);
    // The substitution base is 3 raised by 40.5% to 4.215 and reduced by 10.25% to 3.78. Its 18%
    // is 0.68, from which the item's own 0.54 is taken, leaving 0.14. The poverty fund at 2% of
    // 3.78 is 0.0756, rounded to 0.08.
    c10.modBC = dbiValorOperacao;
    c10.vBC = Money(3);
    c10.pICMS = Money(18);
    c10.vICMS = m("0.54");
    c10.vBCFCP = Money(3);
    c10.pFCP = Money(2);
    c10.vFCP = m("0.06");
    c10.modBCST = dbisMargemValorAgregado;
    c10.pMVAST = m("40.5");
    c10.pRedBCST = m("10.25");
    c10.vBCST = m("3.78");
    c10.pICMSST = Money(18);
    c10.vICMSST = m("0.14");
    c10.vBCFCPST = m("3.78");
    c10.pFCPST = Money(2);
    c10.vFCPST = m("0.08");
    TICMS& c20 = item(cst20);
    // A reduction of 33.33% brings the base from 3 to 2. The tax at 12% is 0.24 instead of 0.36,
    // and the 0.12 not charged is the exempted value.
    c20.modBC = dbiValorOperacao;
    c20.pRedBC = m("33.33");
    c20.vBC = Money(2);
    c20.pICMS = Money(12);
    c20.vICMS = m("0.24");
    c20.vICMSDeson = m("0.12");
    c20.motDesICMS = mdiSuframa;
    TICMS& c51 = item(cst51);
    // Deferral: the base reduced by 10% is 2.7 and the full tax at 18% is 0.486, rounded to 0.49.
    // Half is deferred, 0.24, so 0.25 stays due.
    c51.modBC = dbiValorOperacao;
    c51.pRedBC = Money(10);
    c51.vBC = m("2.7");
    c51.pICMS = Money(18);
    c51.vICMSOp = m("0.49");
    c51.pDif = Money(50);
    c51.vICMSDif = m("0.24");
    c51.vICMS = m("0.25");
    TICMS& c60 = item(cst60);
    // Tax already withheld earlier, 18% of 3, next to the effective figures: 3 less 5% is 2.85,
    // and 18% of that is 0.513, rounded to 0.51.
    c60.vBCSTRet = Money(3);
    c60.pST = Money(18);
    c60.vICMSSTRet = m("0.54");
    c60.vBCFCPSTRet = Money(3);
    c60.pFCPSTRet = Money(2);
    c60.vFCPSTRet = m("0.06");
    c60.pRedBCEfet = Money(5);
    c60.vBCEfet = m("2.85");
    c60.pICMSEfet = Money(18);
    c60.vICMSEfet = m("0.51");
    TICMS& c70 = item(cst70);
    // Reduction and substitution together. The base of 2.4 gives 0.43, and 0.11 less than the full
    // 0.54 is exempted. The substitution base is 2.4 plus 30%, or 3.12, whose tax of 0.56 less
    // 0.43 leaves 0.13.
    c70.modBC = dbiValorOperacao;
    c70.pRedBC = Money(20);
    c70.vBC = m("2.4");
    c70.pICMS = Money(18);
    c70.vICMS = m("0.43");
    c70.modBCST = dbisMargemValorAgregado;
    c70.pMVAST = Money(30);
    c70.vBCST = m("3.12");
    c70.pICMSST = Money(18);
    c70.vICMSST = m("0.13");
    c70.vICMSDeson = m("0.11");
    c70.motDesICMS = mdiOutros;
    // The partition has its own enumeration value, apart from cst10, as the transfer below has
    // cstRep41. The way back must restore the same value and not the ordinary group. The
    // substitution is 18% of 4, or 0.72, less the own 0.36.
    TICMS& p10 = item(cstPart10);
    p10.modBC = dbiValorOperacao;
    p10.vBC = Money(3);
    p10.pICMS = Money(12);
    p10.vICMS = m("0.36");
    p10.modBCST = dbisMargemValorAgregado;
    p10.vBCST = Money(4);
    p10.pICMSST = Money(18);
    p10.vICMSST = m("0.36");
    p10.pBCOp = Money(100);
    p10.UFST = QStringLiteral("RJ");
    TICMS& r41 = item(cstRep41);
    r41.vBCSTRet = Money(3);
    r41.vICMSSTRet = m("0.54");
    r41.vBCSTDest = Money(3);
    r41.vICMSSTDest = m("0.36");
    TICMS& outraUF = item(cstICMSOutraUF);
    outraUF.modBC = dbiValorOperacao;
    outraUF.vBC = Money(3);
    outraUF.pICMS = Money(12);
    outraUF.vICMS = m("0.36");
    // The totals sum the items above. Exempted: 0.12 + 0.11 = 0.23. Substitution base: 3.78 + 3.12
    // + 4 = 10.9. Substitution tax: 0.14 + 0.13 + 0.36 = 0.63. A new group with such figures has
    // to be added here as well.
    TICMSTot& t = n.Total.ICMSTot;
    t.vICMSDeson = m("0.23");
    t.vFCP = m("0.06");
    t.vFCPST = m("0.08");
    t.vFCPSTRet = m("0.06");
    t.vBCST = m("10.9");
    t.vST = m("0.63");
}

// PIS and COFINS of other operations (a purchase's credit, 50 to 98) by rate and by quantity.
void ContribuicoesDeOutrasOperacoes(TNFe& n)
{
    // The two items cross the ways of calculating: here PIS goes by rate and COFINS by quantity (2
    // at 0.115 is 0.23), and in the next item PIS goes by quantity (2 at 0.025 is 0.05) and COFINS
    // by rate.
    TImposto& t = n.Det.Items(0).Imposto;
    t.PIS.CST = pis50;
    t.PIS.vBC = Money(3);
    t.PIS.pPIS = m("1.65");
    t.PIS.vPIS = m("0.05");
    t.COFINS.CST = cof73;
    t.COFINS.qBCProd = Money(2);
    t.COFINS.vAliqProd = m("0.115");
    t.COFINS.vCOFINS = m("0.23");
    TImposto& u = DocumentoBase::AdicionaItem(n).Imposto;
    u.PIS.CST = pis98;
    u.PIS.qBCProd = Money(2);
    u.PIS.vAliqProd = m("0.025");
    u.PIS.vPIS = m("0.05");
    u.COFINS.CST = cof56;
    u.COFINS.vBC = Money(3);
    u.COFINS.pCOFINS = m("7.6");
    u.COFINS.vCOFINS = m("0.23");
    // Sums of both items: 0.05 + 0.05 for PIS and 0.23 + 0.23 for COFINS.
    n.Total.ICMSTot.vPIS = m("0.1");
    n.Total.ICMSTot.vCOFINS = m("0.46");
}

// IPI not taxed or at a zero rate, each with its code of framing; PIS-ST by quantity and a
// COFINS-ST value alone.
void IPIsemValorESubstituicoesSemBase(TNFe& n)
{
    TImposto& t = n.Det.Items(0).Imposto;
    t.IPI.CST = ipi52;
    t.IPI.cEnq = QStringLiteral("301");
    // No base is set, only a quantity: 2 at 0.025 is 0.05. The section has to be written and read
    // back although vBC is zero.
    t.PISST.qBCProd = Money(2);
    t.PISST.vAliqProd = m("0.025");
    t.PISST.vPIS = m("0.05");
    t.COFINSST.vCOFINS = m("0.23");
    TImposto& u = DocumentoBase::AdicionaItem(n).Imposto;
    u.IPI.CST = ipi99;
    u.IPI.cEnq = QStringLiteral("001");
}

// A new vehicle, a medicine, a sugar-cane supply, parties allowed to download, a note in
// contingency with its exit time, trailers and a wagon, and Simples Nacional items with
// substitution and credit.
void VeiculoMedicamentoCanaEContingencia(TNFe& n)
{
    n.Ide.tpEmis = teContingencia;
    n.Ide.dhCont = EncodeDateTime(2018, 3, 25, 11, 30, 15);
    n.Ide.xJust = QStringLiteral("SEM ACESSO AO SERVICO DE AUTORIZACAO DA SEFAZ");
    // An exit time other than midnight, so that the hour has to survive the round trip; at
    // midnight the writer gives the date alone.
    n.Ide.dSaiEnt = EncodeDateTime(2018, 3, 26, 8, 15, 0);
    // One authorised party by CNPJ and one by CPF, both in the same field.
    n.autXML.Add().CNPJCPF = QStringLiteral("11222333000181");
    n.autXML.Add().CNPJCPF = QStringLiteral("52998224725");
    TDetCollectionItem& d = n.Det.Items(0);
    TveicProd& v = d.Prod.veicProd;
    v.tpOP = toFaturamentoDireto;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    // Codes with leading zeros such as 0101 and 04 are texts and must come back with the zeros,
    // while years and types are numbers.
    v.cCor = QStringLiteral("0101");
    v.xCor = QStringLiteral("BRANCO");
    v.pot = QStringLiteral("101");
    v.Cilin = QStringLiteral("1598");
    v.pesoL = QStringLiteral("1050");
    v.pesoB = QStringLiteral("1200");
    v.nSerie = QStringLiteral("123456789");
    v.tpComb = QStringLiteral("16");
    v.nMotor = QStringLiteral("MOTOR123");
    v.CMT = QStringLiteral("1500");
    v.dist = QStringLiteral("2600");
    v.anoMod = 2019;
    v.anoFab = 2018;
    v.tpPint = QStringLiteral("S");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = cvAcabado;
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("04");
    v.lota = 5;
    v.tpRest = 1;
    TDetCollectionItem& remedio = DocumentoBase::AdicionaItem(n);
    TmedCollectionItem& med = remedio.Prod.med.Add();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.nLote = QStringLiteral("L1");
    med.qLote = m("10.5");
    med.dFab = EncodeDate(2018, 1, 10);
    med.dVal = EncodeDate(2020, 1, 10);
    med.vPMC = m("12.34");
    // The same lot appears in both places, as a medicine of the item and as a batch with an
    // aggregation code, so the two groups have to be kept apart when read.
    TrastroCollectionItem& r = remedio.Prod.rastro.Add();
    r.nLote = QStringLiteral("L1");
    r.qLote = m("10.5");
    r.dFab = EncodeDate(2018, 1, 10);
    r.dVal = EncodeDate(2020, 1, 10);
    r.cAgreg = QStringLiteral("AG1");
    TICMS& s201 = remedio.Imposto.ICMS;
    s201.CSOSN = csosn201;
    // A base of 3 plus 40% is 4.2, less 10% is 3.78, whose 18% less 0.54 is 0.14. The Simples
    // credit is 2.56% of 3, or 0.0768, rounded to 0.08.
    s201.modBCST = dbisMargemValorAgregado;
    s201.pMVAST = Money(40);
    s201.pRedBCST = Money(10);
    s201.vBCST = m("3.78");
    s201.pICMSST = Money(18);
    s201.vICMSST = m("0.14");
    s201.vBCFCPST = m("3.78");
    s201.pFCPST = Money(2);
    s201.vFCPST = m("0.08");
    s201.pCredSN = m("2.56");
    s201.vCredICMSSN = m("0.08");
    TICMS& s900 = DocumentoBase::AdicionaItem(n).Imposto.ICMS;
    s900.CSOSN = csosn900;
    // Own tax, substitution and credit in a single group. The tax of 0.51 is 18% of 3 less 5%, and
    // the substitution is 18% of 3.9, or 0.70, less 0.51.
    s900.modBC = dbiValorOperacao;
    s900.vBC = Money(3);
    s900.pRedBC = Money(5);
    s900.pICMS = Money(18);
    s900.vICMS = m("0.51");
    s900.modBCST = dbisMargemValorAgregado;
    s900.pMVAST = Money(30);
    s900.vBCST = m("3.9");
    s900.pICMSST = Money(18);
    s900.vICMSST = m("0.19");
    s900.pCredSN = m("2.56");
    s900.vCredICMSSN = m("0.08");
    TICMS& s500 = DocumentoBase::AdicionaItem(n).Imposto.ICMS;
    s500.CSOSN = csosn500;
    s500.vBCSTRet = Money(3);
    s500.pST = Money(18);
    s500.vICMSSTRet = m("0.54");
    s500.vBCFCPSTRet = Money(3);
    s500.pFCPSTRet = Money(2);
    s500.vFCPSTRet = m("0.06");
    n.Transp.modFrete = mfContaDestinatario;
    n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000181");
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES LTDA");
    TreboqueCollectionItem& rb = n.Transp.Reboque.Add();
    rb.placa = QStringLiteral("ABC1234");
    rb.UF = QStringLiteral("SP");
    rb.RNTC = QStringLiteral("12345678");
    // The second trailer has no RNTC, so an absent register is covered beside one that is filled.
    TreboqueCollectionItem& rb2 = n.Transp.Reboque.Add();
    rb2.placa = QStringLiteral("XYZ9876");
    rb2.UF = QStringLiteral("RJ");
    TCana& c = n.cana;
    c.safra = QStringLiteral("2017/2018");
    c.ref = QStringLiteral("03/2018");
    TForDiaCollectionItem& f1 = c.fordia.Add();
    f1.dia = 1;
    f1.qtde = m("1000.5");
    TForDiaCollectionItem& f2 = c.fordia.Add();
    f2.dia = 2;
    f2.qtde = m("200");
    // The month's quantity is the sum of the two days, 1000.5 + 200. With the 300.25 from before
    // it makes the 1500.75 of the general total. The net value is the supply of 1000 less the
    // deduction of 10.5.
    c.qTotMes = 1200.5;
    c.qTotAnt = 300.25;
    c.qTotGer = 1500.75;
    TDeducCollectionItem& de = c.deduc.Add();
    de.xDed = QStringLiteral("TAXA");
    de.vDed = m("10.5");
    c.vFor = m("1000");
    c.vTotDed = m("10.5");
    c.vLiqFor = m("989.5");
}

// Every document goes from model to XML and INI, the INI is read into a second document, and that
// one is compared three ways: by its XML, by its model and by the INI it gives in turn.
TEST_F(NFeIni, TheWritersDocumentsComeBackAsTheirXml)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> ajuste;
    };
    const Caso casos[] = {
        {"the base document", {}},
        {"ordinary regime: ICMS 00, IPI, PIS 01, COFINS 02, interstate share", RegimeNormal},
        {"import: declaration, addition and import tax", Importacao},
        {"PIS by quantity, COFINS 99, PIS and COFINS substitution", PorQuantidade},
        {"service: ISSQN, its totals and withheld taxes", Servico},
        {"carrier, trailer, volumes and seals, invoice, instalments, card and change",
         TransporteCobrancaPagamento},
        {"references, places, devolved tax, observations, export and purchase", ReferenciasEAdicionais},
        {"barcodes, scale, NVE, batches and weapons", DetalhesDoProduto},
        {"fuel", Combustivel},
        {"every ICMS group with figures of its own", GruposDoICMS},
        {"PIS and COFINS of other operations by rate and by quantity", ContribuicoesDeOutrasOperacoes},
        {"IPI without figures, substitutions without a base", IPIsemValorESubstituicoesSemBase},
        {"vehicle, medicine, sugar cane, downloads, contingency, trailers, Simples with substitution",
         VeiculoMedicamentoCanaEContingencia},
    };
    // The empty name stands for the locale the process already has; no guard object is made for
    // it.
    for (const char* locale : {"", "C", "en_US.UTF-8"}) {
        // Held outside the inner loop so that one locale covers all the cases. Its destructor puts
        // the locale back before the next one is set.
        std::unique_ptr<LocaleDoProcesso> l;
        if (*locale)
            l = std::make_unique<LocaleDoProcesso>(locale);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + " / locale " + locale);
            NotaFiscal& original = Nota(c.ajuste);
            const QString xml = original.XMLOriginal();
            const QString ini = original.GerarNFeIni();
            NotaFiscal& lida = Lida(ini);
            // Compared as a condition and not with EXPECT_EQ, so a failure prints the differing
            // lines and not two whole documents.
            EXPECT_TRUE(lida.XMLOriginal() == xml) << Diferenca(xml, lida.XMLOriginal());
            // The model comes back whole, but for what the layout does not carry.
            QStringList diferencas;
            for (const QString& d : DiferencasModelo(original.NFe, lida.NFe))
                if (!d.startsWith(QStringLiteral("procNFe.")) && !d.startsWith(QStringLiteral("signature.")))
                    diferencas << d;
            EXPECT_EQ(diferencas, QStringList());
            // The second INI shows losses in fields that the layout carries but the XML does not.
            const QString denovo = lida.GerarNFeIni();
            EXPECT_TRUE(denovo == ini) << Diferenca(ini, denovo);
            nfe.NotasFiscais().Clear();
        }
    }
}

// ==== Reader

QString Texto(const char* t) { return QString::fromUtf8(t); }

// The same document is repeated below under the older names, and a test requires both to load
// equal models, so a value changed or a key added here has to be changed there too. Lines end in a
// plain line feed and decimals use a comma.
const char* const IniNomesDoLeiaute = R"([infNFe]
versao=4.00
[Identificacao]
cNF=7
natOp=VENDA
nNF=5
dhEmi=25/03/2018 13:05:09
[Emitente]
CNPJCPF=11222333000181
xNome=BUFFET ALEGRIA LTDA
xFant=ALEGRIA
xLgr=RUA DAS FLORES
nro=100
xCpl=SALA 2
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
UF=SP
cPais=1058
xPais=BRASIL
[Destinatario]
CNPJCPF=52998224725
xNome=MARIA
[Produto001]
cProd=A1
cEAN=SEM GTIN
xProd=BOLO
uCom=UN
qCom=2
vUnCom=1,5
vProd=3
vDesc=0,1
[ICMS001]
CST=00
orig=0
vBC=3
pICMS=18
vICMS=0,54
[PIS001]
CST=01
vBC=3
pPIS=1,65
vPIS=0,05
[Total]
vBC=3
vICMS=0,54
vProd=3
vNF=2,9
[Transportador]
modFrete=9
xNome=TRANSPORTES RAPIDOS
[Volume001]
qVol=2
esp=CAIXA
[Fatura]
nFat=123
vOrig=3
[Duplicata001]
nDup=001
dVenc=25/04/2018
vDup=2,9
[DadosAdicionais]
infCpl=OBRIGADO
[obsCont001]
xCampo=FESTA
xTexto=ANIVERSARIO
)";

// An older name takes its meaning from its section. Numero is the note's number in Identificacao,
// the street number in Emitente, the invoice in Fatura and the instalment in Duplicata001;
// Complemento is part of the address in Emitente and free text in DadosAdicionais. The section
// InfAdic001 stands for obsCont001.
const char* const IniNomesAntigos = R"([infNFe]
versao=4.00
[Identificacao]
Codigo=7
NaturezaOperacao=VENDA
Numero=5
Emissao=25/03/2018 13:05:09
[Emitente]
CNPJ=11222333000181
Razao=BUFFET ALEGRIA LTDA
Fantasia=ALEGRIA
Logradouro=RUA DAS FLORES
Numero=100
Complemento=SALA 2
Bairro=CENTRO
CidadeCod=3550308
Cidade=SAO PAULO
UF=SP
PaisCod=1058
Pais=BRASIL
[Destinatario]
CNPJ=52998224725
NomeRazao=MARIA
[Produto001]
Codigo=A1
EAN=SEM GTIN
Descricao=BOLO
Unidade=UN
Quantidade=2
ValorUnitario=1,5
ValorTotal=3
ValorDesconto=0,1
[ICMS001]
CST=00
Origem=0
ValorBase=3
Aliquota=18
Valor=0,54
[PIS001]
CST=01
ValorBase=3
Aliquota=1,65
Valor=0,05
[Total]
BaseICMS=3
ValorICMS=0,54
ValorProduto=3
ValorNota=2,9
[Transportador]
FretePorConta=9
NomeRazao=TRANSPORTES RAPIDOS
[Volume001]
Quantidade=2
Especie=CAIXA
[Fatura]
Numero=123
ValorOriginal=3
[Duplicata001]
Numero=001
DataVencimento=25/04/2018
Valor=2,9
[DadosAdicionais]
Complemento=OBRIGADO
[InfAdic001]
Campo=FESTA
Texto=ANIVERSARIO
)";

TEST_F(NFeIni, OlderNamesLoadTheSameModelAndWinOverTheLayoutNames)
{
    const NotaFiscal& novos = Lida(Texto(IniNomesDoLeiaute));
    const NotaFiscal& antigos = Lida(Texto(IniNomesAntigos));
    EXPECT_EQ(DiferencasModelo(novos.NFe, antigos.NFe), QStringList());
    // Two models that both missed a field would still compare equal, so some values of different
    // kinds are also checked against what the text says: number, date with time, decimals, code
    // and text.
    EXPECT_EQ(novos.NFe.Ide.nNF, 5);
    EXPECT_EQ(novos.NFe.Ide.dEmi, EncodeDateTime(2018, 3, 25, 13, 5, 9));
    EXPECT_EQ(novos.NFe.Emit.EnderEmit.nro, QStringLiteral("100"));
    EXPECT_EQ(novos.NFe.Det.Items(0).Prod.vDesc, m("0.1"));
    EXPECT_EQ(novos.NFe.Det.Items(0).Imposto.ICMS.vICMS, m("0.54"));
    EXPECT_EQ(novos.NFe.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(novos.NFe.Cobr.Dup.Items(0).dVenc, EncodeDate(2018, 4, 25));
    EXPECT_EQ(novos.NFe.InfAdic.obsCont.Items(0).xTexto, QStringLiteral("ANIVERSARIO"));
    // The generation at the end computed the key from what was read.
    EXPECT_TRUE(ValidarChave(novos.NFe.infNFe.ID)) << novos.NFe.infNFe.ID.toStdString();
    EXPECT_FALSE(novos.XMLOriginal().isEmpty());

    // With both names present, the older one's value is taken.
    const NotaFiscal& ambos = Lida(QStringLiteral("[Identificacao]\nnNF=5\nNumero=9\n[Emitente]\nxNome=NOVO\nRazao=ANTIGO\n"
                                                  "UF=SP\n[Produto001]\ncProd=A\nvProd=3\nValorTotal=4\n"));
    EXPECT_EQ(ambos.NFe.Ide.nNF, 9);
    EXPECT_EQ(ambos.NFe.Emit.xNome, QStringLiteral("ANTIGO"));
    EXPECT_EQ(ambos.NFe.Det.Items(0).Prod.vProd, Money(4));
}

TEST_F(NFeIni, SectionsNumbersAndDefaultsOfTheReader)
{
    struct Caso {
        const char* nome;
        const char* ini;
        std::function<void(const TNFe&)> confere;
    };
    // The texts are kept small so that whatever they omit shows the reader's default. A backslash
    // is doubled in the source, and the reader sees it once.
    const Caso casos[] = {
        {"no mod gives 65 whatever the configured model, and the issuer gives cUF and cMunFG",
         "[Identificacao]\ncUF=41\ncMunFG=1\n[Emitente]\nUF=RJ\ncMun=3304557\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.Ide.modelo, 65);
             // The text asks for 41 and 1 in Identificacao, but the issuer's RJ gives 33 and its
             // own municipality replaces cMunFG.
             EXPECT_EQ(n.Ide.cUF, 33);
             EXPECT_EQ(n.Ide.cMunFG, 3304557);
             EXPECT_EQ(n.Ide.tpAmb, taProducao);
             EXPECT_EQ(n.Ide.verProc, QStringLiteral("ZUZuNFe"));
             EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
             EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.00);
         }},
        {"the issuer's own cUF wins over its UF", "[Emitente]\nUF=RJ\ncUF=35\n",
         [](const TNFe& n) { EXPECT_EQ(n.Ide.cUF, 35); }},
        {"Produto 001 and det 002 are two items", "[Produto001]\ncProd=A\n[det002]\ncProd=B\n",
         [](const TNFe& n) {
             // Produto and det are two names of the same numbered series, so the search for item 2
             // finds it under the other name.
             ASSERT_EQ(n.Det.Count(), 2);
             EXPECT_EQ(n.Det.Items(1).Prod.cProd, QStringLiteral("B"));
             EXPECT_EQ(n.Det.Items(1).Prod.nItem, 2);
         }},
        {"Produto 001 and 003 is one item", "[Produto001]\ncProd=A\n[Produto003]\ncProd=C\n",
         [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 1); }},
        {"a reference with only refNFe is an NF-e reference",
         "[NFref001]\nrefNFe=35180311222333000181550010000001231123456780\n",
         [](const TNFe& n) {
             ASSERT_EQ(n.Ide.NFref.Count(), 1);
             EXPECT_EQ(n.Ide.NFref.Items(0).refNFe, QStringLiteral("35180311222333000181550010000001231123456780"));
         }},
        {"Tipo NFe alone gives an empty reference and the reading goes on",
         "[NFref001]\nTipo=NFe\n[NFref002]\nTipo=cte\nrefCTe=123\n[NFref003]\nmod=2D\nnECF=1\nnCOO=9\n",
         [](const TNFe& n) {
             // Three ways of telling the kind: a stated Tipo, which counts even without a key; the
             // same in lower case; and no Tipo at all, where the model 2D marks a receipt
             // printer's coupon.
             ASSERT_EQ(n.Ide.NFref.Count(), 3);
             EXPECT_TRUE(n.Ide.NFref.Items(0).refNFe.isEmpty());
             EXPECT_EQ(n.Ide.NFref.Items(1).refCTe, QStringLiteral("123"));
             EXPECT_EQ(n.Ide.NFref.Items(2).RefECF.modelo, ECFModRef2D);
             EXPECT_EQ(n.Ide.NFref.Items(2).RefECF.nCOO, QStringLiteral("9"));
         }},
        {"a producer's note: the last of CNPJCPF, CPF and CNPJ wins",
         "[NFref001]\nTipo=NFP\nCNPJCPF=1\nCPF=2\nIE=ISENTO\nModelo=04\n",
         [](const TNFe& n) {
             // CPF replaces the 1 of CNPJCPF. The absent CNPJ does not erase it, so 2 remains.
             EXPECT_EQ(n.Ide.NFref.Items(0).RefNFP.CNPJCPF, QStringLiteral("2"));
             EXPECT_EQ(n.Ide.NFref.Items(0).RefNFP.modelo, QStringLiteral("04"));
         }},
        {"an issuer number left empty keeps SEM NUMERO", "[Emitente]\nnro=\nxLgr=RUA\n",
         [](const TNFe& n) { EXPECT_EQ(n.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO")); }},
        {"an issuer without number keeps SEM NUMERO", "[emit]\nxLgr=RUA\n",
         [](const TNFe& n) {
             EXPECT_EQ(n.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
             EXPECT_EQ(n.Emit.EnderEmit.xLgr, QStringLiteral("RUA"));
         }},
        {"the change of the last payment section is the document's",
         "[pag001]\ntPag=01\nvPag=10\nvTroco=5\n[pag002]\ntPag=03\nvPag=1\n",
         [](const TNFe& n) {
             ASSERT_EQ(n.pag.Count(), 2);
             // The 5 stands in the first payment, and the second, which has no vTroco, sets the
             // change back to zero.
             EXPECT_EQ(n.pag.vTroco, Money());
             EXPECT_EQ(n.pag.Items(1).tPag, fpCartaoCredito);
             EXPECT_EQ(n.pag.Items(1).tBand, bcOutros);
         }},
        {"an ISSQN with a zero base is not read", "[Produto001]\ncProd=A\n[ISSQN001]\nvBC=0\nvAliq=5\ncListServ=17.11\n",
         [](const TNFe& n) {
             // The section does hold a rate and a service code; both stay at their defaults
             // because the zero base makes the reader pass over all of it.
             EXPECT_EQ(n.Det.Items(0).Imposto.ISSQN.vAliq, Money());
             EXPECT_TRUE(n.Det.Items(0).Imposto.ISSQN.cListServ.isEmpty());
         }},
        {"a medicine without nLote has an empty lot; FIM ends a group",
         "[Produto001]\ncProd=A\n[med001001]\ncProdANVISA=123\nvPMC=9,9\n[Medicamento001002]\ncProdANVISA=FIM\n",
         [](const TNFe& n) {
             // The second section continues the series under the older name Medicamento, and FIM
             // in its presence key ends it without adding a medicine.
             ASSERT_EQ(n.Det.Items(0).Prod.med.Count(), 1);
             EXPECT_TRUE(n.Det.Items(0).Prod.med.Items(0).nLote.isEmpty());
             EXPECT_EQ(n.Det.Items(0).Prod.med.Items(0).vPMC, m("9.9"));
         }},
        {"letters in CEP give 0; a point is also a decimal separator; the taxes' defaults",
         "[Emitente]\nCEP=ABC\n[Produto001]\ncProd=A\nqCom= 2.5 \nvUnCom=1.25\n[PIS001]\nCST=\n[ICMS001]\nCSOSN=102\n",
         [](const TNFe& n) {
             // CEP is lenient where other whole numbers are not: letters in qVol or nAdicao stop
             // the reading with an error.
             EXPECT_EQ(n.Emit.EnderEmit.CEP, 0);
             EXPECT_EQ(n.Det.Items(0).Prod.qCom, m("2.5"));
             // The taxable quantity and unit price are not in the text and take the commercial
             // ones, 2.5 and 1.25.
             EXPECT_EQ(n.Det.Items(0).Prod.qTrib, m("2.5"));
             EXPECT_DOUBLE_EQ(n.Det.Items(0).Prod.vUnTrib, 1.25);
             EXPECT_EQ(n.Det.Items(0).Prod.uTrib, QString());
             EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CSOSN, csosn102);
             EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CST, cst00);
         }},
        {"import declarations, additions and export details end at their presence keys",
         "[Produto001]\ncProd=A\n[DI001001]\nnDi=D1\ndDi=20/03/2018\n[adi001001001]\nnAdicao=1\n[LADI001001002]\n"
         "NumeroAdicao=2\nnSeqAdi=\n[detExport001001]\nnDraw=1\nnRe=R1\n[detExport001002]\nnDraw=2\n",
         [](const TNFe& n) {
             const TProd& p = n.Det.Items(0).Prod;
             ASSERT_EQ(p.DI.Count(), 1);
             EXPECT_EQ(p.DI.Items(0).dDi, EncodeDate(2018, 3, 20));
             ASSERT_EQ(p.DI.Items(0).adi.Count(), 2);
             EXPECT_EQ(p.DI.Items(0).adi.Items(1).nAdicao, 2);
             // The empty nSeqAdi comes back as 2; in this text the position of the addition and
             // its nAdicao are both 2.
             EXPECT_EQ(p.DI.Items(0).adi.Items(1).nSeqAdi, 2);
             // For the reader nRe is the presence key: the second section has nDraw alone and is
             // not taken.
             ASSERT_EQ(p.detExport.Count(), 1);
             EXPECT_EQ(p.detExport.Items(0).nRE, QStringLiteral("R1"));
         }},
        {"escapes stand for their characters of the Windows code page",
         "[Emitente]\nxNome=A\\xE7\\xE3o \\x41\\xZZ \\x80\n",
         [](const TNFe& n) { EXPECT_EQ(n.Emit.xNome, QStringLiteral("Ação A\\xZZ €")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The configuration is set to the other model before each reading, so the 65 expected by
        // the first case can come only from the reader's own default.
        nfe.Configuracoes().Geral().SetModeloDF(moNFe);
        c.confere(Lida(Texto(c.ini)).NFe);
        nfe.NotasFiscais().Clear();
    }
}

TEST_F(NFeIni, ConversionErrorsStopTheReadingWithWhatWasReadSoFar)
{
    struct Caso {
        const char* nome;
        const char* ini;
        const char* erro;
    };
    const Caso casos[] = {
        {"letters in qVol", "[Volume001]\nqVol=2a\n", "'2a' não é um valor inteiro válido"},
        {"letters in nAdicao", "[Produto001]\ncProd=A\n[DI001001]\nnDi=1\n[LADI001001001]\nnAdicao=x\n",
         "'x' não é um valor inteiro válido"},
        {"letters in dia", "[forDia001]\ndia=dez\n", "'dez' não é um valor inteiro válido"},
        {"an ISSQN cMunFG that is no number", "[Produto001]\ncProd=A\n[ISSQN001]\nvBC=1\ncMunFG=\n",
         "'' não é um valor inteiro válido"},
        {"a date that does not convert", "[Identificacao]\ndhEmi=31/02/2018\n", "'31/02/2018' não é uma data e hora válida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A section that reads without error goes before each faulty one, so the failure happens
        // in the middle of the text.
        const QString ini = QStringLiteral("[Emitente]\nxNome=LIDO\n") + Texto(c.ini);
        EXPECT_EQ(Mensagem([&] { nfe.NotasFiscais().LoadFromIni(ini); }), Texto(c.erro));
        // The document stays in the collection, partly filled, without XML.
        ASSERT_EQ(nfe.NotasFiscais().Count(), 1);
        const NotaFiscal& n = nfe.NotasFiscais().Items(0);
        EXPECT_TRUE(n.XMLOriginal().isEmpty());
        // A failed load still leaves its document in the collection, so without this the next case
        // would count two.
        nfe.NotasFiscais().Clear();
    }
    // The common beginning loads by itself, which shows that the errors above come from the text
    // of each case.
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromIni(QStringLiteral("[Emitente]\nxNome=LIDO\n")));
    EXPECT_EQ(nfe.NotasFiscais().Items(0).NFe.Emit.xNome, QStringLiteral("LIDO"));
}

TEST_F(NFeIni, TheTextIsNeverTakenAsAFileName)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nota.ini"));
    {
        // The inner block destroys the QFile, which writes out and closes the file before it is
        // read back below.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1252, as older producers wrote it; the file's text is taken as it is.
        f.write("[Emitente]\r\nxNome=A\xE7\xE3o \\x41\r\n");
    }
    // The name of an existing file, with no line feed, is only a text without sections.
    NotaFiscal& n = Lida(arquivo);
    EXPECT_TRUE(n.NFe.Emit.xNome.isEmpty());
    // Added by hand as the second document, after the one Lida made from the path.
    NotaFiscal& lida = nfe.NotasFiscais().Add();
    EXPECT_TRUE(lida.LerArqIniArquivo(arquivo));
    // The accents come from the bytes of the Windows code page, but \x41 stays as written: escapes
    // are replaced in a text given directly and not in a file's text.
    EXPECT_EQ(lida.NFe.Emit.xNome, QStringLiteral("Ação \\x41"));
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromIniArquivo(arquivo));
    // Loading through the collection adds a document of its own, and the two before it hold
    // positions 0 and 1.
    EXPECT_EQ(nfe.NotasFiscais().Items(2).NFe.Emit.xNome, QStringLiteral("Ação \\x41"));
    // A file that does not exist raises an error instead of giving an empty document.
    EXPECT_FALSE(Mensagem([&] { lida.LerArqIniArquivo(pasta.filePath(QStringLiteral("nada.ini"))); }).isEmpty());
}

// ==== Writer

TEST_F(NFeIni, TheWritersFormsUnderAnyProcessLocale)
{
    for (const char* locale : {"", "C", "en_US.UTF-8"}) {
        SCOPED_TRACE(std::string("locale ") + locale);
        std::unique_ptr<LocaleDoProcesso> l;
        if (*locale)
            l = std::make_unique<LocaleDoProcesso>(locale);
        NotaFiscal& n = Nota([](TNFe& d) {
            // Chosen for their written forms: 12.50 loses its trailing zero and becomes 12,5, a
            // time of midnight leaves the date alone, and any other time is written in full.
            d.Det.Items(0).Prod.vFrete = m("12.50");
            d.Ide.dSaiEnt = EncodeDateTime(2018, 3, 25, 0, 0, 0);
            d.Ide.dhCont = EncodeDateTime(2018, 3, 25, 10, 0, 0);
        });
        const QString ini = n.GerarNFeIni();
        // The text ends with a single line break after a key without value, and no blank line
        // separates the sections.
        EXPECT_TRUE(ini.endsWith(QStringLiteral("xMotivo=\r\n")));
        EXPECT_FALSE(ini.endsWith(QStringLiteral("\r\n\r\n")));
        EXPECT_FALSE(ini.contains(QStringLiteral("\r\n\r\n")));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(ini.count(u'\n'), ini.count(QStringLiteral("\r\n")));
        // The version is written as a general number, so 4.00 becomes 4, and 3.10 further down
        // becomes 3,1 with the comma of the layout.
        EXPECT_TRUE(ini.startsWith(QStringLiteral("[infNFe]\r\nID=") + n.NFe.infNFe.ID + QStringLiteral("\r\nVersao=4\r\n[Identificacao]\r\n")));
        const QStringList ide = Secao(ini, QStringLiteral("Identificacao"));
        EXPECT_TRUE(ide.contains(QStringLiteral("dEmi=25/03/2018 13:05:09")));
        EXPECT_TRUE(ide.contains(QStringLiteral("dSaiEnt=25/03/2018")));
        EXPECT_TRUE(ide.contains(QStringLiteral("dhCont=25/03/2018 10:00:00")));
        EXPECT_TRUE(ide.contains(QStringLiteral("tpemis=1")));
        const QStringList prod = Secao(ini, QStringLiteral("Produto001"));
        EXPECT_TRUE(prod.contains(QStringLiteral("vFrete=12,5")));
        // Zeros and empty texts are still written in a section that is present, as vSeg=0 here and
        // xCpl= below.
        EXPECT_TRUE(prod.contains(QStringLiteral("vSeg=0")));
        EXPECT_TRUE(prod.contains(QStringLiteral("vUnCom=1,5")));
        EXPECT_TRUE(Secao(ini, QStringLiteral("Emitente")).contains(QStringLiteral("xCpl=")));
        // A date that was never set is zero, which in this date system is 30 December 1899.
        EXPECT_TRUE(Secao(ini, QStringLiteral("procNFe")).contains(QStringLiteral("dhRecbto=30/12/1899")));
        nfe.NotasFiscais().Clear();
    }
    // Version 3.10 in the general form.
    NotaFiscal& n = Nota([](TNFe& d) { d.infNFe.SetVersao(3.10); });
    EXPECT_TRUE(Secao(n.GerarNFeIni(), QStringLiteral("infNFe")).contains(QStringLiteral("Versao=3,1")));
}

TEST_F(NFeIni, SectionsAndKeysWrittenByCondition)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> ajuste;
        QStringList presentes, ausentes;  // section names
        std::function<void(const QString&)> confere;
    };
    const auto L = [](std::initializer_list<const char*> nomes) {
        QStringList r;
        for (const char* n : nomes)
            r << QString::fromLatin1(n);
        return r;
    };
    const Caso casos[] = {
        {"NVE up to the first empty code",
         [](TNFe& n) {
             TProd& p = n.Det.Items(0).Prod;
             // The empty code in the middle ends the list, so the filled third one is not written
             // either.
             p.NVE.Add().NVE = QStringLiteral("AA0001");
             p.NVE.Add();
             p.NVE.Add().NVE = QStringLiteral("AB0002");
         },
         L({"NVE001001"}), L({"NVE001002", "NVE001003"}), {}},
        {"only the export detail with nDraw, under its own number",
         [](TNFe& n) {
             TProd& p = n.Det.Items(0).Prod;
             // Here the missing key skips an entry and does not end the list. The number is the
             // position in the collection, so the second entry is written as 002 without a 001.
             p.detExport.Add().nRE = QStringLiteral("R1");
             p.detExport.Add().nDraw = QStringLiteral("D2");
             p.detExport.Add().nRE = QStringLiteral("R3");
         },
         L({"detExport001002"}), L({"detExport001001", "detExport001003"}), {}},
        {"an IPI of zeros with cEnq 999 is written", [](TNFe& n) { n.Det.Items(0).Imposto.IPI.cEnq = QStringLiteral("999"); },
         L({"IPI001"}), {}, {}},
        {"an IPI of zeros with another cEnq is written too (the XML carries it)",
         [](TNFe& n) { n.Det.Items(0).Imposto.IPI.cEnq = QStringLiteral("301"); }, L({"IPI001"}),
         L({"II001", "PISST001", "COFINSST001", "ISSQN001", "impostoDevol001", "Veiculo001", "Combustivel001"}), {}},
        {"an item without IPI, import tax, substitutions, service tax, devolution, vehicle or fuel", {}, {},
         L({"IPI001", "II001", "PISST001", "COFINSST001", "ISSQN001", "impostoDevol001", "Veiculo001", "Combustivel001"}),
         {}},
        {"PIS 50 (other operations) with its figures, PIS 05 (not taxed) with its CST alone",
         [](TNFe& n) {
             // One value is set, yet the section lists all its figures, zeros included, because
             // the CST decides which keys are written and not the values. For PIS 05 the CST is
             // the whole section.
             n.Det.Items(0).Imposto.PIS.CST = pis50;
             n.Det.Items(0).Imposto.PIS.vPIS = Money(1);
             DocumentoBase::AdicionaItem(n).Imposto.PIS.CST = pis05;
         },
         L({"PIS001", "PIS002"}), {},
         [](const QString& ini) {
             EXPECT_EQ(Secao(ini, QStringLiteral("PIS001")),
                       (QStringList{QStringLiteral("CST=50"), QStringLiteral("vBC=0"), QStringLiteral("pPIS=0"),
                                    QStringLiteral("qBCProd=0"), QStringLiteral("vAliqProd=0"), QStringLiteral("vPIS=1")}));
             EXPECT_EQ(Secao(ini, QStringLiteral("PIS002")), QStringList{QStringLiteral("CST=05")});
         }},
        {"fuel without bases of the interstate and consumption groups",
         [](TNFe& n) { n.Det.Items(0).Prod.comb.cProdANP = 210203001; },
         L({"Combustivel001", "CIDE001", "encerrante001", "ICMSComb001"}), L({"ICMSInter001", "ICMSCons001"}), {}},
        {"fuel with both bases",
         [](TNFe& n) {
             TComb& c = n.Det.Items(0).Prod.comb;
             c.cProdANP = 210203001;
             // A base other than zero opens each of these two sections; the case before leaves
             // both at zero.
             c.ICMSInter.vBCICMSSTDest = Money(1);
             c.ICMSCons.vBCICMSSTCons = Money(1);
             c.ICMSCons.UFcons = QStringLiteral("RJ");
         },
         L({"Combustivel001", "CIDE001", "encerrante001", "ICMSComb001", "ICMSInter001", "ICMSCons001"}), {},
         [](const QString& ini) { EXPECT_TRUE(Secao(ini, QStringLiteral("ICMSCons001")).contains(QStringLiteral("UFCons=RJ"))); }},
        {"the change only in the last of two payments",
         [](TNFe& n) {
             n.pag.Add().tPag = fpCheque;
             n.pag.vTroco = Money(5);
         },
         L({"pag001", "pag002"}), {},
         [](const QString& ini) {
             EXPECT_FALSE(Secao(ini, QStringLiteral("pag001")).join(u'|').contains(QStringLiteral("vTroco")));
             // The last line can be taken this way because other sections follow; in the final
             // section it would be an empty string.
             EXPECT_EQ(Secao(ini, QStringLiteral("pag002")).last(), QStringLiteral("vTroco=5"));
         }},
        {"no payment, no change",
         [](TNFe& n) {
             n.pag.Clear();
             // The change belongs to the collection and stays set without payments, but there is
             // no payment section left to carry it.
             n.pag.vTroco = Money(5);
         },
         {}, L({"pag001"}), [](const QString& ini) { EXPECT_FALSE(ini.contains(QStringLiteral("vTroco"))); }},
        {"a reference that matches no type is skipped with its number; refCTe alone is a CT-e",
         [](TNFe& n) {
             // Blanks alone do not count as a key. The entry is left out but uses up its number,
             // so the CT-e after it is NFRef002.
             n.Ide.NFref.Add().refNFe = QStringLiteral("   ");
             n.Ide.NFref.Add().refCTe = QStringLiteral("35180311222333000181570010000000011000000015");
         },
         L({"NFRef002"}), L({"NFRef001"}),
         [](const QString& ini) {
             EXPECT_EQ(Secao(ini, QStringLiteral("NFRef002")),
                       (QStringList{QStringLiteral("Tipo=CTe"), QStringLiteral("refCTe=35180311222333000181570010000000011000000015")}));
         }},
        {"the places, the separate note, export and purchase only with their keys", {}, {},
         L({"Avulsa", "Retirada", "Entrega", "Exporta", "Compra", "Reboque001", "Volume001", "Duplicata001"}),
         [](const QString& ini) {
             EXPECT_FALSE(Secao(ini, QStringLiteral("Destinatario")).join(u'|').contains(QStringLiteral("idEstrangeiro")));
         }},
        {"an item's sub-sections come before the next item",
         [](TNFe& n) {
             // The second item exists before the first one gets its NVE, so the order in the text
             // must come from the structure and not from the order of filling.
             DocumentoBase::AdicionaItem(n);
             n.Det.Items(0).Prod.NVE.Add().NVE = QStringLiteral("AA0001");
         },
         L({"Produto002"}), {},
         [](const QString& ini) {
             const QStringList s = Secoes(ini);
             EXPECT_LT(s.indexOf(QStringLiteral("COFINS001")), s.indexOf(QStringLiteral("Produto002")));
             EXPECT_EQ(s.indexOf(QStringLiteral("NVE001001")), s.indexOf(QStringLiteral("Produto001")) + 1);
             EXPECT_EQ(s.last(), QStringLiteral("procNFe"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ini = Nota(c.ajuste).GerarNFeIni();
        const QStringList secoes = Secoes(ini);
        for (const QString& s : c.presentes)
            EXPECT_TRUE(secoes.contains(s)) << s.toStdString();
        // Absent names are searched in any case, so a section written with other capitals is
        // caught too; the names expected to be present must match exactly.
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(secoes.contains(s, Qt::CaseInsensitive)) << s.toStdString();
        if (c.confere)
            c.confere(ini);
        nfe.NotasFiscais().Clear();
    }
}

TEST_F(NFeIni, AnInvalidKeyWritesNothing)
{
    const QString erro = QStringLiteral("NFe Inconsistente para gerar INI. Chave Inválida.");
    // A document whose XML was never generated has no key.
    NotaFiscal& novo = nfe.NotasFiscais().Add();
    // Filled directly and without GerarXML, which is what leaves the key empty.
    DocumentoBase::PreencheComItem(novo.NFe);
    EXPECT_EQ(Mensagem([&] { novo.GerarNFeIni(); }), erro);
    // One document without a valid key is enough for the generation of the whole collection to
    // fail.
    EXPECT_EQ(Mensagem([&] { nfe.NotasFiscais().GerarIni(); }), erro);
    NotaFiscal& errado = Nota();
    // A key of the right length with a wrong last digit. Its first 43 digits weighted from the
    // right by 2 to 9 add up to 510, the remainder by 11 is 4, and 11 - 4 asks for a 7 where this
    // one has 8.
    errado.NFe.infNFe.ID = QStringLiteral("NFe35180311222333000181550010000001231123456788");
    EXPECT_EQ(Mensagem([&] { errado.GerarNFeIni(); }), erro);
    // The refusal leaves the key as it was; it is not replaced by a computed one.
    EXPECT_EQ(errado.NFe.infNFe.ID, QStringLiteral("NFe35180311222333000181550010000001231123456788"));

    nfe.NotasFiscais().Clear();
    // An empty collection is no error and gives an empty text.
    EXPECT_EQ(nfe.NotasFiscais().GerarIni(), QString());
    NotaFiscal& certo = Nota();
    // With a single document the collection's text is exactly that document's, with nothing added
    // around it.
    EXPECT_EQ(nfe.NotasFiscais().GerarIni(), certo.GerarNFeIni());
}

}  // namespace test_nfe_ini
