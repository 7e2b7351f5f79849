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

#include "nfe/model/pcnAuxiliar.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "tests/nfe/model/DocumentoBase.h"

namespace test_nfe_ini {

QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKorva& e) {
        return e.message();
    }
    return QString();
}

Money m(const char* t) { return StrToCurr(QString::fromLatin1(t), FormatSettings::withDecimalPoint()); }

// The lines of one section of the text ("[name]" excluded), up to the next header.
QStringList Secao(const QString& ini, const QString& nome)
{
    QStringList r;
    bool dentro = false;
    for (const QString& l : ini.split(QStringLiteral("\r\n"))) {
        if (l.startsWith(u'[')) {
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
    const auto linhas = [](QString t) {
        t.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t.split(u'\n');
    };
    const QStringList la = linhas(a), lb = linhas(b);
    QString r;
    for (const QString& l : la)
        if (!lb.contains(l))
            r += QStringLiteral("- ") + l + u'\n';
    for (const QString& l : lb)
        if (!la.contains(l))
            r += QStringLiteral("+ ") + l + u'\n';
    return r.toStdString();
}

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
        anterior_ = QString::fromLatin1(std::setlocale(LC_ALL, nullptr));
        std::setlocale(LC_ALL, nome);
        QLocale::setDefault(QLocale(QString::fromLatin1(nome).section(u'.', 0, 0)));
    }
    ~LocaleDoProcesso()
    {
        std::setlocale(LC_ALL, anterior_.toLatin1().constData());
        QLocale::setDefault(QLocale::system());
    }

private:
    QString anterior_;
};

class NFeIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(QDate(2018, 3, 25), QTime(13, 6, 0)));
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Geral().VersaoDF = ve400;
        c.WebServices().Ambiente = taProducao;
        c.Arquivos().Salvar = false;
    }
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // The writer tests' document with one item, changed by `ajuste`, with its XML generated.
    NotaFiscal& Nota(const std::function<void(TNFe&)>& ajuste = {})
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        DocumentoBase::PreencheComItem(n.NFe);
        if (ajuste)
            ajuste(n.NFe);
        n.GerarXML();
        return n;
    }
    // A new document of the collection read from the text.
    NotaFiscal& Lida(const QString& ini)
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        EXPECT_TRUE(n.LerArqIni(ini));
        return n;
    }

    REVAzAZa nfe;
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
    t.ICMS.CSOSN = csosnVazio;
    t.ICMS.CST = cst00;
    t.ICMS.modBC = dbiValorOperacao;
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
    t.ICMSUFDest.vBCUFDest = Money(3);
    t.ICMSUFDest.vBCFCPUFDest = Money(3);
    t.ICMSUFDest.pFCPUFDest = Money(2);
    t.ICMSUFDest.pICMSUFDest = Money(20);
    t.ICMSUFDest.pICMSInter = Money(12);
    t.ICMSUFDest.pICMSInterPart = Money(100);
    t.ICMSUFDest.vFCPUFDest = m("0.06");
    t.ICMSUFDest.vICMSUFDest = m("0.24");
    d.infAdProd = QStringLiteral("SABOR CHOCOLATE");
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
    n.Dest.CNPJCPF.clear();
    n.Dest.idEstrangeiro = QStringLiteral("X123");
    n.Dest.indIEDest = inNaoContribuinte;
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
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = DocumentoBase::CNPJEmitente;
    di.UFTerceiro = QStringLiteral("SP");
    di.cExportador = QStringLiteral("EXP1");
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
    v.Lacres.Add().nLacre = QStringLiteral("L1");
    v.Lacres.Add().nLacre = QStringLiteral("L2");
    t.Vol.Add();
    n.Cobr.Fat.nFat = QStringLiteral("123");
    n.Cobr.Fat.vOrig = Money(3);
    n.Cobr.Fat.vLiq = Money(3);
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& d = n.Cobr.Dup.Add();
        d.nDup = QStringLiteral("00%1").arg(i);
        d.dVenc = EncodeDate(2018, 3 + i, 25);
        d.vDup = m("1.5");
    }
    n.pag.Items(0).vPag = Money(2);
    TpagCollectionItem& p = n.pag.Add();
    p.tPag = fpCartaoDebito;
    p.vPag = Money(6);
    p.tpIntegra = tiPagIntegrado;
    p.CNPJ = QStringLiteral("33000167000101");
    p.tBand = bcMasterCard;
    p.cAut = QStringLiteral("AUT1");
    n.pag.vTroco = Money(5);
}

void ReferenciasEAdicionais(TNFe& n)
{
    n.Ide.finNFe = fnDevolucao;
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
    n.Det.Items(0).pDevol = Money(100);
    n.Det.Items(0).vIPIDevol = m("0.3");
    n.Total.ICMSTot.vIPIDevol = m("0.3");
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
    n.Total.ICMSTot.vNF = m("2.9");
    n.pag.Items(0).vPag = m("2.9");
}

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
    };
    for (const char* locale : {"", "C", "en_US.UTF-8"}) {
        std::unique_ptr<LocaleDoProcesso> l;
        if (*locale)
            l = std::make_unique<LocaleDoProcesso>(locale);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + " / locale " + locale);
            NotaFiscal& original = Nota(c.ajuste);
            const QString xml = original.XMLOriginal();
            const QString ini = original.GerarNFeIni();
            NotaFiscal& lida = Lida(ini);
            EXPECT_TRUE(lida.XMLOriginal() == xml) << Diferenca(xml, lida.XMLOriginal());
            const QString denovo = lida.GerarNFeIni();
            EXPECT_TRUE(denovo == ini) << Diferenca(ini, denovo);
            nfe.NotasFiscais().Clear();
        }
    }
}

}  // namespace test_nfe_ini
