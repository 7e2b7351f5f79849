// The TXT reader, on TXT files the tests write from the layout's templates: header and
// version checks, the access key of record "A", the records into the model (two whole items
// with their taxes against the expected model), the version branches, the ICMS codes of the
// partition and of the ICMS withheld before, the tolerance of the format (lower-case names,
// missing fields, unknown records) and its refusals (a bad value, a record out of order, a
// bad key), and the two encodings of a file. Also the writer's TXT written alongside the
// XML, and read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeRTXT.h"
#include "nfe/model/NFeW.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/QtPrinters.h"

namespace test_nfe_rtxt {

// Expected amounts are given as decimal texts, so a value such as 0.54 goes from its digits to
// Money without a double in between.
Money m(const char* texto)
{
    return Money::fromSqlText(QLatin1String(texto));
}

// A valid access key: SP, March 2018, the base issuer, model 55, series 1, number 123,
// normal emission, code 12345678.
QString Chave()
{
    // The 43 digits without the check digit: state 35, year and month 1803, the 14 of the CNPJ,
    // 55, 001, 000000123, emission 1 and code 12345678. Their weighted modulo 11 sum is 510, which
    // leaves 4, so the digit appended below is 11 - 4 = 7, the cDV that record "B" of the first
    // test carries.
    const QString base = QStringLiteral("3518031122233300018155001000000123112345678");
    int digito = 0;
    CalcularDigitoChave(digito, base);
    return base + QString::number(digito);
}

// Each test gets its own fixture and so its own empty directory. Le does the usual round: header
// and record "A" put before the given records, file written, loaded, read. Tests that need another
// header, encoding or line end call Grava and the reader themselves.
class NFeRTXT : public ::testing::Test {
protected:
    // Deleted with its files when the fixture is destroyed, so files of one test are not there for
    // the next.
    QTemporaryDir dir;

    // Writes the bytes exactly as given: without the Text flag no line end is converted, and the
    // encoding is whatever the test chose. Truncate lets a loop write the same name again and
    // again without leftovers of a longer earlier file. The QFile is closed when it leaves scope,
    // so the content is on disk before the caller opens the path.
    QString Grava(const QByteArray& bytes, const char* nome = "nota.txt")
    {
        const QString caminho = QDir(dir.path()).filePath(QLatin1String(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return caminho;
    }

    // The lines of a 4.00 (or other) file after its header and record "A", as UTF-8 with
    // CR LF line ends; read into n. The result of LerTxt.
    bool Le(TNFe& n, const QStringList& registros, const QString& versao = QStringLiteral("4.00"))
    {
        // The version goes into record "A", where the reader takes it from; it decides which
        // fields the later records are expected to have. Passing both arguments in one arg call
        // keeps a "%" in the first from being replaced by the second.
        QStringList linhas{QStringLiteral("NOTAFISCAL|1|"), QStringLiteral("A|%1|NFe%2|").arg(versao, Chave())};
        linhas += registros;
        // The reader is tied to the model at construction and fills it in place, so what was read
        // before an exception can still be checked in n.
        TNFeRTXT leitor(n);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns bool.
        EXPECT_TRUE(leitor.CarregarArquivo(Grava((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8())));
        return leitor.LerTxt();
    }

    // The message of the EKorva that reading raises; empty when none.
    QString Erro(TNFe& n, const QStringList& registros, const QString& versao = QStringLiteral("4.00"))
    {
        // Only EKorva is turned into a text; another exception leaves this function and fails the
        // test. A reading that merely returns false also gives the empty text, as the result of Le
        // is not looked at.
        try {
            Le(n, registros, versao);
        } catch (const EKorva& e) {
            return e.message();
        }
        return QString();
    }
};


TEST_F(NFeRTXT, NoteWithTwoItemsAndTheirTaxesReadsIntoTheExpectedModel)
{
    TNFe lido;
    // The order carries meaning: "H" opens an item and the records up to the next "H" belong to
    // it, and each "X33" belongs to the "X26" before it. The amounts agree with each other: 13.00
    // of products + 0.50 freight - 0.10 discount + 0.30 IPI = 13.70, the note's total.
    ASSERT_TRUE(Le(lido, {
        "B|35|12345678|VENDA DE MERCADORIA|55|1|123|2018-03-25T13:05:09-03:00|2018-03-26T08:00:00-03:00|1|2|3550308|1|1|"
        "7|1|1|1|1|0|Korva 1.0||",
        "C|BUFFET ALEGRIA LTDA|BUFFET ALEGRIA|111222333444||||1|",
        "C02|11222333000181|",
        "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|",
        "E|MARIA DA SILVA|9||||maria@example.com|",
        "E03|52998224725|",
        "E05|AVENIDA RIO BRANCO|7||CENTRO|3304557|RIO DE JANEIRO|RJ|20040002||||",
        "H|1|PRODUTO FRESCO|",
        "I|BOLO1|SEM GTIN|BOLO DE ANIVERSARIO|19059090|1234567|S||||6102|UN|2.0000|1.5000000000|3.00|SEM GTIN|UN|"
        "2.0000|1.5000000000|0.50||0.10||1|PED1|1||",
        "M|1.23|",
        "N02|0|00|3|3.00|18.0000|0.54|2.0000|0.06|",
        "O||||999|",
        "O07|50|0.30|",
        "O10|3.00|10.0000|0.30|",
        "Q02|01|3.00|1.6500|0.05|",
        "S02|01|3.00|7.6000|0.23|",
        "H|2||",
        "I|DOCE2|SEM GTIN|DOCINHO|17049020||||||5102|CX|1.0000|10.0000000000|10.00|SEM GTIN|CX|1.0000|10.0000000000|"
        "||||1|||",
        "n10d|0|102|",
        "Q04|07|",
        "S04|07|",
        "W|",
        "W02|3.00|0.54|0.00|0.06|0.00|0.00|0.00|0.00|0.00|0.00|0.00|13.00|0.50|0.00|0.10|0.00|0.30|0.00|0.05|0.23|0.00|"
        "13.70|1.23|",
        "X|9|",
        "X26|2|CAIXA|ALEGRIA|1|1.500|1.800|",
        "X33|L1|",
        "X33|L2|",
        "Y|",
        "Y02|001|13.70|0.00|13.70|",
        "Y07|001|2018-04-25|13.70|",
        "YA|0|01|13.70|||||",
        "YA09|0.30|",
        "Z||PEDIDO &amp; ENTREGA|",
    }));

    // The expected model starts from the defaults and gets only what the records give. A value
    // that lands in a wrong field therefore shows twice in the comparison: in the field that lacks
    // it and in the one that should have kept its default.
    TNFe e;
    // Receives the success flag of the conversions below. It is not checked, since they are called
    // with an empty text just for the value they fall back to.
    bool ok = false;
    e.infNFe.ID = QStringLiteral("NFe") + Chave();
    e.infNFe.SetVersao(4.00);
    TIde& i = e.Ide;
    i.cUF = 35;
    i.cNF = 12345678;
    i.natOp = QStringLiteral("VENDA DE MERCADORIA");
    i.modelo = 55;
    i.serie = 1;
    i.nNF = 123;
    // The clock time is kept as written, 13:05:09, and the offset -03:00 is not applied to it.
    i.dEmi = EncodeDateTime(2018, 3, 25, 13, 5, 9);
    i.dSaiEnt = EncodeDateTime(2018, 3, 26, 8, 0, 0);
    i.tpNF = tnSaida;
    i.idDest = doInterestadual;
    i.cMunFG = 3550308;
    i.tpImp = tiRetrato;
    i.tpEmis = teNormal;
    i.cDV = 7;
    i.tpAmb = taProducao;
    i.finNFe = fnNormal;
    i.indFinal = cfConsumidorFinal;
    i.indPres = pcPresencial;
    i.procEmi = peAplicativoContribuinte;
    i.verProc = QStringLiteral("Korva 1.0");
    e.Emit.CNPJCPF = QStringLiteral("11222333000181");
    e.Emit.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    e.Emit.xFant = QStringLiteral("BUFFET ALEGRIA");
    e.Emit.IE = QStringLiteral("111222333444");
    e.Emit.CRT = crtSimplesNacional;
    e.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.Emit.EnderEmit.nro = QStringLiteral("100");
    e.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.Emit.EnderEmit.cMun = 3550308;
    e.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.Emit.EnderEmit.UF = QStringLiteral("SP");
    // The postal code is a number in the model, so the leading zero of "01001000" is gone:
    // 1001000.
    e.Emit.EnderEmit.CEP = 1001000;
    e.Emit.EnderEmit.cPais = 1058;
    e.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.Emit.EnderEmit.fone = QStringLiteral("1133334444");
    e.Dest.CNPJCPF = QStringLiteral("52998224725");
    e.Dest.xNome = QStringLiteral("MARIA DA SILVA");
    e.Dest.indIEDest = inNaoContribuinte;
    e.Dest.Email = QStringLiteral("maria@example.com");
    TenderDest& ed = e.Dest.EnderDest;
    ed.xLgr = QStringLiteral("AVENIDA RIO BRANCO");
    ed.nro = QStringLiteral("7");
    ed.xBairro = QStringLiteral("CENTRO");
    ed.cMun = 3304557;
    ed.xMun = QStringLiteral("RIO DE JANEIRO");
    ed.UF = QStringLiteral("RJ");
    ed.CEP = 20040002;
    ed.cPais = 1058;  // an address without a country is in Brazil
    ed.xPais = QStringLiteral("BRASIL");

    // What a record without the field gives for a coded field: the conversion's fallback.
    const TfisCSTIcms semCST = StrToCSTIcms(ok, QString());
    const TfisCSOSNIcms semCSOSN = StrToCSOSNIcms(ok, QString());
    const TfisDeterminacaoBaseIcms semModBC = StrToDeterminacaoBaseIcms(ok, QString());
    const TfisDeterminacaoBaseIcmsST semModBCST = StrToDeterminacaoBaseIcmsST(ok, QString());
    const TfisMotivoDesoneracaoICMS semMotivo = StrToMotivoDesoneracaoICMS(ok, QString());

    // Add returns a reference to the new element inside the collection, so the assignments through
    // d1, p1 and c1 change the expected model itself and not a copy.
    TDetCollectionItem& d1 = e.Det.Add();
    d1.infAdProd = QStringLiteral("PRODUTO FRESCO");
    TProd& p1 = d1.Prod;
    p1.nItem = 1;
    p1.cProd = QStringLiteral("BOLO1");
    p1.cEAN = QStringLiteral("SEM GTIN");
    p1.xProd = QStringLiteral("BOLO DE ANIVERSARIO");
    p1.NCM = QStringLiteral("19059090");
    p1.CEST = QStringLiteral("1234567");
    // The "S" after the CEST in record "I".
    p1.indEscala = ieRelevante;
    p1.CFOP = QStringLiteral("6102");
    p1.uCom = QStringLiteral("UN");
    p1.qCom = Money(2);
    p1.vUnCom = 1.5;
    p1.vProd = Money(3);
    p1.cEANTrib = QStringLiteral("SEM GTIN");
    p1.uTrib = QStringLiteral("UN");
    p1.qTrib = Money(2);
    p1.vUnTrib = 1.5;
    p1.vFrete = m("0.5");
    p1.vDesc = m("0.1");
    p1.IndTot = itSomaTotalNFe;
    p1.xPed = QStringLiteral("PED1");
    p1.nItemPed = QStringLiteral("1");
    d1.Imposto.vTotTrib = m("1.23");
    TICMS& c1 = d1.Imposto.ICMS;
    c1.orig = oeNacional;
    c1.CST = cst00;
    // "N02" has no field for the CSOSN, the ST base mode or the reason of the exemption. The model
    // is then expected to hold what the conversion gives for an empty text.
    c1.CSOSN = semCSOSN;
    c1.modBC = dbiValorOperacao;
    c1.vBC = Money(3);
    // 3.00 at 18% is the 0.54 below; the 2% of the FCP on the same base is 0.06.
    c1.pICMS = Money(18);
    c1.vICMS = m("0.54");
    c1.modBCST = semModBCST;
    c1.motDesICMS = semMotivo;
    c1.pFCP = Money(2);
    c1.vFCP = m("0.06");
    // The fourth field of the 4.00 "O" record, after three empty ones: there the record starts
    // with the producer's CNPJ, not with the class code of older layouts.
    d1.Imposto.IPI.cEnq = QStringLiteral("999");
    d1.Imposto.IPI.CST = ipi50;
    d1.Imposto.IPI.vBC = Money(3);
    d1.Imposto.IPI.pIPI = Money(10);
    // Given twice in the file with the same value, by "O07" and by "O10"; what happens when the
    // two differ has its own test below.
    d1.Imposto.IPI.vIPI = m("0.3");
    d1.Imposto.PIS.CST = pis01;
    d1.Imposto.PIS.vBC = Money(3);
    d1.Imposto.PIS.pPIS = m("1.65");
    d1.Imposto.PIS.vPIS = m("0.05");
    d1.Imposto.COFINS.CST = cof01;
    d1.Imposto.COFINS.vBC = Money(3);
    d1.Imposto.COFINS.pCOFINS = m("7.6");
    d1.Imposto.COFINS.vCOFINS = m("0.23");

    // The second item takes the other paths: no additional text, a CSOSN instead of a CST, PIS and
    // COFINS records with nothing but their code, and no IPI record, so its IPI has to keep its
    // defaults.
    TDetCollectionItem& d2 = e.Det.Add();
    TProd& p2 = d2.Prod;
    p2.nItem = 2;
    p2.cProd = QStringLiteral("DOCE2");
    p2.cEAN = QStringLiteral("SEM GTIN");
    p2.xProd = QStringLiteral("DOCINHO");
    p2.NCM = QStringLiteral("17049020");
    // The field is empty in the file, so the conversion's fallback is expected here too.
    p2.indEscala = StrToIndEscala(ok, QString());
    p2.CFOP = QStringLiteral("5102");
    p2.uCom = QStringLiteral("CX");
    p2.qCom = Money(1);
    p2.vUnCom = 10;
    p2.vProd = Money(10);
    p2.cEANTrib = QStringLiteral("SEM GTIN");
    p2.uTrib = QStringLiteral("CX");
    p2.qTrib = Money(1);
    p2.vUnTrib = 10;
    p2.IndTot = itSomaTotalNFe;
    TICMS& c2 = d2.Imposto.ICMS;
    c2.orig = oeNacional;
    c2.CST = semCST;
    // Comes from "n10d", written in lower case in the file on purpose.
    c2.CSOSN = csosn102;
    c2.modBC = semModBC;
    c2.modBCST = semModBCST;
    c2.motDesICMS = semMotivo;
    d2.Imposto.PIS.CST = pis07;
    d2.Imposto.COFINS.CST = cof07;

    // Only the totals that are not zero are set. The "0.00" fields of "W02" have to equal the
    // defaults of the model.
    TICMSTot& t = e.Total.ICMSTot;
    t.vBC = Money(3);
    t.vICMS = m("0.54");
    t.vFCP = m("0.06");
    t.vProd = Money(13);
    t.vFrete = m("0.5");
    t.vDesc = m("0.1");
    t.vIPI = m("0.3");
    t.vPIS = m("0.05");
    t.vCOFINS = m("0.23");
    t.vNF = m("13.7");
    t.vTotTrib = m("1.23");
    e.Transp.modFrete = mfSemFrete;
    TVolCollectionItem& v = e.Transp.Vol.Add();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.marca = QStringLiteral("ALEGRIA");
    v.nVol = QStringLiteral("1");
    v.pesoL = m("1.5");
    v.pesoB = m("1.8");
    // Each "X33" adds one seal to the volume opened by the "X26" before it.
    v.Lacres.Add().nLacre = QStringLiteral("L1");
    v.Lacres.Add().nLacre = QStringLiteral("L2");
    e.Cobr.Fat.nFat = QStringLiteral("001");
    e.Cobr.Fat.vOrig = m("13.7");
    e.Cobr.Fat.vLiq = m("13.7");
    TDupCollectionItem& dup = e.Cobr.Dup.Add();
    dup.nDup = QStringLiteral("001");
    dup.dVenc = EncodeDate(2018, 4, 25);
    dup.vDup = m("13.7");
    TpagCollectionItem& pg = e.pag.Add();
    pg.indPag = ipVista;
    pg.tPag = fpDinheiro;
    pg.vPag = m("13.7");
    // The card fields of "YA" are empty for a cash payment, so the integration type and the card
    // brand hold their fallbacks.
    pg.tpIntegra = StrTotpIntegra(ok, QString());
    pg.tBand = StrToBandeiraCartao(ok, QString());
    e.pag.vTroco = m("0.3");
    // The file has the XML entity "&amp;"; the model holds the plain character.
    e.InfAdic.infCpl = QStringLiteral("PEDIDO & ENTREGA");

    // The comparison returns one list of differences. Checking it against an empty list, and not
    // just its size, makes a failure print the fields that differ.
    EXPECT_EQ(DiferencasModelo(e, lido), QStringList());
}

TEST_F(NFeRTXT, HeaderWithoutBlankAndRecordAGiveTheIdAndTheVersion)
{
    TNFe n;
    TNFeRTXT leitor(n);
    // The model's ID keeps the "NFe" prefix in front of the 44 digits, as record "A" has it.
    ASSERT_TRUE(leitor.CarregarArquivo(Grava("NOTAFISCAL|1|\r\nA|4.00|NFe" + Chave().toLatin1() + "|\r\n")));
    ASSERT_TRUE(leitor.LerTxt());
    EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe") + Chave());
    EXPECT_EQ(n.infNFe.Versao(), 4.0);

    // A note still to be keyed: an Id without digits is taken as it is.
    TNFe semChave;
    TNFeRTXT outro(semChave);
    // The other form of the file: header with a blank and without a closing bar, and lines ended
    // by LF alone.
    ASSERT_TRUE(outro.CarregarArquivo(Grava("NOTA FISCAL|1\nA|3.10|NFe|\nB|35\n", "sem-chave.txt")));
    ASSERT_TRUE(outro.LerTxt());
    EXPECT_EQ(semChave.infNFe.ID, QStringLiteral("NFe"));
    EXPECT_EQ(semChave.infNFe.Versao(), 3.1);
    EXPECT_EQ(semChave.Ide.cUF, 35);
}

// The version is matched as text, not as a number: "4.0" is refused although it equals 4.00. All
// these cases are answered with false and not with an exception.
TEST_F(NFeRTXT, NotAnNFeTxtOfAKnownVersionGivesFalseAndLeavesTheModelUntouched)
{
    const struct {
        const char* caso;
        QByteArray texto;
    } casos[] = {
        {"empty file", ""},
        {"no header", "A|4.00|NFe|\r\nB|35|\r\n"},
        {"header in lower case", "notafiscal|1|\r\nA|4.00|NFe|\r\nB|35|\r\n"},
        {"version 5.00", "NOTAFISCAL|1|\r\nA|5.00|NFe" + Chave().toLatin1() + "|\r\nB|35|\r\n"},
        {"version 4.0", "NOTAFISCAL|1|\r\nA|4.0|NFe|\r\nB|35|\r\n"},
        {"no record A", "NOTAFISCAL|1|\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TNFe n;
        // A value set beforehand. On a fresh model, a reader that cleared it before refusing the
        // file could not be told from one that left it alone.
        n.Emit.xNome = QStringLiteral("ANTES");
        TNFe antes;
        antes.Assign(n);
        TNFeRTXT leitor(n);
        // Loading succeeds even for the empty file; it is LerTxt that decides whether the lines
        // are an NFe.
        ASSERT_TRUE(leitor.CarregarArquivo(Grava(c.texto)));
        EXPECT_FALSE(leitor.LerTxt());
        EXPECT_EQ(DiferencasModelo(antes, n), QStringList());
    }
}

TEST_F(NFeRTXT, AMissingFileGivesFalseAndKeepsTheLinesAlreadyLoaded)
{
    TNFe n;
    TNFeRTXT leitor(n);
    ASSERT_TRUE(leitor.CarregarArquivo(Grava("NOTAFISCAL|1|\r\nA|4.00|NFe|\r\n")));
    EXPECT_FALSE(leitor.CarregarArquivo(QDir(dir.path()).filePath(QStringLiteral("nao-existe.txt"))));
    // The lines are held without their CR LF, and the line end closing the file does not add an
    // empty one.
    EXPECT_EQ(leitor.ConteudoArquivo, (QStringList{"NOTAFISCAL|1|", "A|4.00|NFe|"}));
}

TEST_F(NFeRTXT, AnIdWithDigitsThatIsNoValidKeyIsRefusedBeforeAnythingIsRead)
{
    QString digitoErrado = QStringLiteral("NFe") + Chave();
    // One more, modulo 10, so that a 9 becomes 0 and the result is still one digit and still
    // different. For this key 7 becomes 8.
    digitoErrado.back() = QChar(u'0' + (digitoErrado.back().digitValue() + 1) % 10);
    // In order: a wrong check digit, one digit short, one digit too many, the prefix of another
    // document, a few digits only, and a good key without its prefix.
    const QString casos[] = {
        digitoErrado,
        QStringLiteral("NFe") + Chave().left(43),
        QStringLiteral("NFe") + Chave() + u'1',
        QStringLiteral("CTe") + Chave(),
        QStringLiteral("NFe12345"),
        Chave(),
    };
    for (const QString& id : casos) {
        SCOPED_TRACE(id.toStdString());
        TNFe n;
        TNFeRTXT leitor(n);
        ASSERT_TRUE(leitor.CarregarArquivo(Grava(("NOTAFISCAL|1|\r\nA|4.00|" + id + "|\r\nB|35|\r\n").toLatin1())));
        try {
            leitor.LerTxt();
            // Records the failure and goes on, so the checks below and the remaining Ids still
            // run.
            ADD_FAILURE() << "no exception";
        } catch (const EKorva& e) {
            // The message quotes the Id whole, with its prefix, as it stands in the file.
            EXPECT_EQ(e.message(), QStringLiteral("Chave de acesso inválida: ") + id);
        }
        // The key is checked before the Id is stored and before record "B", so neither the Id nor
        // the state code 35 has reached the model.
        EXPECT_TRUE(n.infNFe.ID.isEmpty());
        EXPECT_EQ(n.Ide.cUF, 0);
    }
}

TEST_F(NFeRTXT, RecordNamesInLowerCaseAreReadAndValuesKeepTheirCase)
{
    TNFe n;
    // Covers names with a letter suffix too, "e03a" and "i05a". Only the name before the first bar
    // may be folded: "Ab12" and "ab1234" are compared below with their case.
    ASSERT_TRUE(Le(n, {"c|Buffet Alegria|||||||", "c02|11222333000181|", "e03a|Ab12|", "h|1||", "i05a|ab1234|"}));
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("Buffet Alegria"));
    EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(n.Dest.idEstrangeiro, QStringLiteral("Ab12"));
    // ASSERT on each count before the element is fetched, so a record that was not read ends the
    // test here and no missing element is accessed.
    ASSERT_EQ(n.Det.Count(), 1);
    ASSERT_EQ(n.Det.Items(0).Prod.NVE.Count(), 1);
    EXPECT_EQ(n.Det.Items(0).Prod.NVE.Items(0).NVE, QStringLiteral("ab1234"));
}

TEST_F(NFeRTXT, RecordBReadsTheFieldsOfItsVersion)
{
    // 4.00: the date-times with their offset, and no payment indicator.
    TNFe n400;
    // Set before reading, because 4.00 has no payment indicator in "B": the value must still be
    // there afterwards.
    n400.Ide.indPag = ipOutras;
    // After the issue time come two empty fields, exit time and direction, and then the 2 of
    // idDest, which proves that the positions are counted through empty fields.
    ASSERT_TRUE(Le(n400, {"B|35|1|VENDA|55|1|9|2018-03-25T13:05:09-03:00|||2|||||||||||||"}));
    EXPECT_EQ(n400.Ide.dEmi, EncodeDateTime(2018, 3, 25, 13, 5, 9));
    EXPECT_EQ(n400.Ide.dSaiEnt, TDateTime());
    EXPECT_EQ(n400.Ide.indPag, ipOutras);
    EXPECT_EQ(n400.Ide.idDest, doInterestadual);

    // 2.00: date, date and time apart, and the payment indicator after the nature.
    TNFe n200;
    // Here the 1 after the nature is the payment indicator and 55 comes one place later. Read with
    // the positions of 4.00, the model would become 1 and the series 55.
    ASSERT_TRUE(Le(n200, {"B|35|1|VENDA|1|55|1|9|2018-03-25|2018-03-26|08:30:00|1|3550308|1|1|7|2|1|0|Korva||"},
                   QStringLiteral("2.00")));
    EXPECT_EQ(n200.infNFe.Versao(), 2.0);
    EXPECT_EQ(n200.Ide.indPag, ipPrazo);
    EXPECT_EQ(n200.Ide.modelo, 55);
    EXPECT_EQ(n200.Ide.nNF, 9);
    EXPECT_EQ(n200.Ide.dEmi, EncodeDate(2018, 3, 25));
    EXPECT_EQ(n200.Ide.dSaiEnt, EncodeDate(2018, 3, 26));
    // In this layout the exit time is a field of its own and is stored apart from the exit date.
    EXPECT_EQ(n200.Ide.hSaiEnt, EncodeTime(8, 30, 0));
    EXPECT_EQ(n200.Ide.cMunFG, 3550308);
    EXPECT_EQ(n200.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n200.Ide.verProc, QStringLiteral("Korva"));
}

TEST_F(NFeRTXT, IcmsRecordsOfThePartitionAndOfTheTaxWithheldBeforeGetTheirOwnCodes)
{
    // The code alone does not decide: 10 is cstPart10 in "N10a" but cst10 in "N10", and 60 is
    // cstRep60 in "N10b" but cst60 in "N08". "N10a" with 00, which has no partition variant here,
    // gives the ordinary cst00.
    const struct {
        const char* registro;
        TfisCSTIcms cst;
    } casos[] = {
        {"N10a|0|10|", cstPart10}, {"N10a|0|90|", cstPart90}, {"N10b|0|41|", cstRep41}, {"N10b|0|60|", cstRep60},
        {"N10|0|10|", cst10},      {"N10a|0|00|", cst00},     {"N08|0|60|", cst60},      {"N06|0|41|", cst41},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        TNFe n;
        // The tax records need an item to fill, so "H" has to come first.
        ASSERT_TRUE(Le(n, {"H|1||", QLatin1String(c.registro)}));
        EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CST, c.cst);
    }
    // Each record fills the fields of its template and leaves the others at 0.
    TNFe n;
    // Four amounts that are all different, so that an exchange between the withheld and the
    // destination pair, or between base and tax, would show.
    ASSERT_TRUE(Le(n, {"H|1||", "N10b|1|60|4.00|0.72|5.00|0.90|"}));
    const TICMS& i = n.Det.Items(0).Imposto.ICMS;
    EXPECT_EQ(i.orig, oeEstrangeiraImportacaoDireta);
    EXPECT_EQ(i.vBCSTRet, Money(4));
    EXPECT_EQ(i.vICMSSTRet, m("0.72"));
    EXPECT_EQ(i.vBCSTDest, Money(5));
    EXPECT_EQ(i.vICMSSTDest, m("0.9"));
    EXPECT_EQ(i.vBC, Money());
    EXPECT_EQ(i.vICMS, Money());
}

TEST_F(NFeRTXT, IpiValueOfO10AndO11ReplacesTheOneOfO07OnlyWhenNotZero)
{
    // "O07" gives 1.00 first. A third field of 0, 0.00 or nothing leaves it; 12.34 replaces it.
    // The value is never worked out from the rate: 10.00 at 5% would be 0.50, yet 1.00 is
    // expected.
    const struct {
        const char* registro;
        const char* vIPI;
    } casos[] = {
        {"O10|10.00|5.0000|0|", "1.00"},   {"O10|10.00|5.0000||", "1.00"}, {"O10|10.00|5.0000|12.34|", "12.34"},
        {"O11|2.0000|0.5000|0.00|", "1.00"}, {"O11|2.0000|0.5000|12.34|", "12.34"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        TNFe n;
        ASSERT_TRUE(Le(n, {"H|1||", "O07|50|1.00|", QLatin1String(c.registro)}));
        const TIPI& ipi = n.Det.Items(0).Imposto.IPI;
        EXPECT_EQ(ipi.CST, ipi50);
        EXPECT_EQ(ipi.vIPI, m(c.vIPI));
    }
    // Keeping the value of "O07" concerns that one field: the base and the rate of the same "O10"
    // are still stored.
    TNFe n;
    ASSERT_TRUE(Le(n, {"H|1||", "O07|50|1.00|", "O10|10.00|5.0000|0|"}));
    EXPECT_EQ(n.Det.Items(0).Imposto.IPI.vBC, Money(10));
    EXPECT_EQ(n.Det.Items(0).Imposto.IPI.pIPI, Money(5));
}

TEST_F(NFeRTXT, TrailerRecordAddsATrailerAndSetsTheWagonAndTheFerry)
{
    TNFe n;
    // Two trailers; the second has an empty registration, wagon and ferry, which is what the
    // checks on the transport group depend on.
    ASSERT_TRUE(Le(n, {"X|0|", "X18|ABC1234|SP|RNTC1|", "X22|DEF5678|RJ|RNTC2|VAGAO9|BALSA7|", "X22|GHI9012|MG||||"}));
    ASSERT_EQ(n.Transp.Reboque.Count(), 2);
    EXPECT_EQ(n.Transp.veicTransp.placa, QStringLiteral("ABC1234"));
    EXPECT_EQ(n.Transp.Reboque.Items(0).placa, QStringLiteral("DEF5678"));
    EXPECT_EQ(n.Transp.Reboque.Items(0).UF, QStringLiteral("RJ"));
    EXPECT_EQ(n.Transp.Reboque.Items(0).RNTC, QStringLiteral("RNTC2"));
    EXPECT_EQ(n.Transp.Reboque.Items(1).placa, QStringLiteral("GHI9012"));
    // The last trailer's record holds the transport group's wagon and ferry.
    EXPECT_EQ(n.Transp.vagao, QString());
    EXPECT_EQ(n.Transp.balsa, QString());

    // With a single trailer nothing overwrites the wagon and the ferry, which shows that the empty
    // texts above came from the second record and not from fields left unread.
    TNFe um;
    ASSERT_TRUE(Le(um, {"X22|DEF5678|RJ|RNTC2|VAGAO9|BALSA7|"}));
    EXPECT_EQ(um.Transp.vagao, QStringLiteral("VAGAO9"));
    EXPECT_EQ(um.Transp.balsa, QStringLiteral("BALSA7"));
}

TEST_F(NFeRTXT, IssuerRecordCAfterC02EmptiesTheNumberAndC02AfterCFillsIt)
{
    TNFe depois;
    // "C" sets the issuer's number anew, to empty, so a number read before it is lost.
    ASSERT_TRUE(Le(depois, {"C02|11222333000181|", "C|BUFFET||||||1|"}));
    EXPECT_EQ(depois.Emit.CNPJCPF, QString());
    EXPECT_EQ(depois.Emit.xNome, QStringLiteral("BUFFET"));

    TNFe antes;
    // The "C02a" at the end brings another number, and the one given by "C02" has to stay.
    ASSERT_TRUE(Le(antes, {"C|BUFFET||||||1|", "C02|11222333000181|", "C02a|52998224725|"}));
    EXPECT_EQ(antes.Emit.CNPJCPF, QStringLiteral("11222333000181"));
}

TEST_F(NFeRTXT, InterstateTotalsOfLayout310ComeInThreeRecords)
{
    TNFe n;
    // Only the first of the three interstate records is present, so the other two totals must stay
    // at zero.
    ASSERT_TRUE(Le(n, {"W02|1.00|0.18|0.00|0.00|0.00|2.00|0.00|0.00|0.00|0.00|0.00|3.00|0.00|", "W04c|4.00|"},
                   QStringLiteral("3.10")));
    const TICMSTot& t = n.Total.ICMSTot;
    EXPECT_EQ(t.vBC, Money(1));
    EXPECT_EQ(t.vFCPUFDest, Money(4));
    EXPECT_EQ(t.vICMSUFDest, Money());
    EXPECT_EQ(t.vICMSUFRemet, Money());

    TNFe todos;
    // No "W02" here: each of the three records fills its own total without needing the main totals
    // record. The three different values would reveal a swap.
    ASSERT_TRUE(Le(todos, {"W04c|4.00|", "W04e|5.00|", "W04g|6.00|"}, QStringLiteral("3.10")));
    EXPECT_EQ(todos.Total.ICMSTot.vFCPUFDest, Money(4));
    EXPECT_EQ(todos.Total.ICMSTot.vICMSUFDest, Money(5));
    EXPECT_EQ(todos.Total.ICMSTot.vICMSUFRemet, Money(6));
}

TEST_F(NFeRTXT, UnknownRecordsEmptyLinesAndMissingFieldsArePassedOver)
{
    TNFe n;
    // "E05" and "I" stop after their first field. Fields that are missing read like empty ones:
    // texts empty, numbers zero, dates unset.
    ASSERT_TRUE(Le(n, {"", "ZZ9|QUALQUER|", "   ", "E05|RUA X", "H|1||", "I|P1|", "Y07|7|"}));
    EXPECT_EQ(n.Dest.EnderDest.xLgr, QStringLiteral("RUA X"));
    EXPECT_EQ(n.Dest.EnderDest.cMun, 0);
    // The rule that an address without a country is in Brazil also holds when the line ends long
    // before the country's field.
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det.Items(0).Prod.cProd, QStringLiteral("P1"));
    EXPECT_EQ(n.Det.Items(0).Prod.qCom, Money());
    ASSERT_EQ(n.Cobr.Dup.Count(), 1);
    EXPECT_EQ(n.Cobr.Dup.Items(0).nDup, QStringLiteral("7"));
    EXPECT_EQ(n.Cobr.Dup.Items(0).dVenc, TDateTime());
}

TEST_F(NFeRTXT, ABadValueOrARecordOutOfOrderIsRefusedAndTheRecordsBeforeItStay)
{
    // Two kinds of refusal. A value that does not convert names the field and quotes the content:
    // a negative or malformed quantity, a date that does not exist or is written day first, the
    // hour 25. A record without its parent names the record, in upper case even when the file has
    // "ua". The municipality of "X11" must be given: its empty text is refused, whereas a missing
    // one in "E05" reads as 0.
    const struct {
        QStringList registros;
        const char* mensagem;
    } casos[] = {
        {{"H|1||", "I|P1|X|PROD|NCM|||||||UN|-1.50|"}, "Erro ao ler o campo qCom. Conteúdo inválido = -1.50"},
        {{"H|1||", "I|P1|X|PROD|NCM|||||||UN|1,2.3|"}, "Erro ao ler o campo qCom. Conteúdo inválido = 1,2.3"},
        {{"W02|1.0A|"}, "Erro ao ler o campo vBC. Conteúdo inválido = 1.0A"},
        {{"Y07|1|2018-02-30|1.00|"}, "Erro ao ler o campo dVenc. Conteúdo inválido = 2018-02-30"},
        {{"Y07|1|25/03/2018|1.00|"}, "Erro ao ler o campo dVenc. Conteúdo inválido = 25/03/2018"},
        {{"B|35|1|VENDA|55|1|9|2018-03-25T25:00:00-03:00|"},
         "Erro ao ler o campo dhEmi. Conteúdo inválido = 2018-03-25T25:00:00-03:00"},
        {{"X11|1.00|1.00|12.00|0.12|5353|SAO PAULO|"}, "Erro ao ler o campo cMunFG. Conteúdo inválido = SAO PAULO"},
        {{"X11|1.00|1.00|12.00|0.12|5353||"}, "Erro ao ler o campo cMunFG. Conteúdo inválido = "},
        {{"I|P1|"}, "Erro ao ler o registro I. Registro fora de ordem."},
        {{"N02|0|00|"}, "Erro ao ler o registro N02. Registro fora de ordem."},
        {{"ua|1.00|"}, "Erro ao ler o registro UA. Registro fora de ordem."},
        {{"H|1||", "I25|1|1|FAB||"}, "Erro ao ler o registro I25. Registro fora de ordem."},
        {{"H|1||", "I52|RE|CHAVE|1.00|"}, "Erro ao ler o registro I52. Registro fora de ordem."},
        {{"X33|L1|"}, "Erro ao ler o registro X33. Registro fora de ordem."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        TNFe n;
        // A good record put before the bad one, to check that what was already read is not undone
        // by the exception.
        QStringList registros{QStringLiteral("C|ANTES|||||||")};
        registros += c.registros;
        // The messages have accents and this source is UTF-8, so they are decoded as such;
        // QLatin1String would garble them.
        EXPECT_EQ(Erro(n, registros), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(n.Emit.xNome, QStringLiteral("ANTES"));
    }
    // An I25 of the second item needs a DI of that item, not of the first.
    TNFe n;
    // The parent is looked for in the current item. "H|2" starts an item without a DI, so the
    // "I25" after it is refused and is not attached to the DI of item 1.
    EXPECT_EQ(Erro(n, {"H|1||", "I18|DI1|2018-03-01|SANTOS|SP|2018-03-02|1||||||", "H|2||", "I25|1|1|FAB||"}),
              QStringLiteral("Erro ao ler o registro I25. Registro fora de ordem."));
    ASSERT_EQ(n.Det.Count(), 2);
    // The refused record leaves the first item's DI as it was.
    EXPECT_EQ(n.Det.Items(0).Prod.DI.Count(), 1);
}

TEST_F(NFeRTXT, ItemAndPaymentRecordsReadTheFieldsOfTheirVersion)
{
    TNFe n310;
    // The 3.10 forms: "O" starts with the class code, "K" has batch, quantity and two dates before
    // the price, and "YA" starts directly with the means of payment.
    ASSERT_TRUE(Le(n310, {"H|1||", "O|CL1|11222333000181|SELO|2|999|", "K|L9|3.0000|2018-01-02|2019-01-02|4.50|",
                          "YA|03|10.00|1|11222333000181|02|AUT1|"},
                   QStringLiteral("3.10")));
    const TDetCollectionItem& d310 = n310.Det.Items(0);
    EXPECT_EQ(d310.Imposto.IPI.clEnq, QStringLiteral("CL1"));
    EXPECT_EQ(d310.Imposto.IPI.qSelo, 2);
    ASSERT_EQ(d310.Prod.med.Count(), 1);
    EXPECT_EQ(d310.Prod.med.Items(0).nLote, QStringLiteral("L9"));
    EXPECT_EQ(d310.Prod.med.Items(0).qLote, Money(3));
    EXPECT_EQ(d310.Prod.med.Items(0).dVal, EncodeDate(2019, 1, 2));
    EXPECT_EQ(d310.Prod.med.Items(0).vPMC, m("4.5"));
    ASSERT_EQ(n310.pag.Count(), 1);
    // 3.10 has no payment indicator in "YA"; this is a value of its own and not ipVista, which the
    // code 0 stands for in 4.00.
    EXPECT_EQ(n310.pag.Items(0).indPag, ipNenhum);
    EXPECT_EQ(n310.pag.Items(0).tPag, fpCartaoCredito);
    EXPECT_EQ(n310.pag.Items(0).cAut, QStringLiteral("AUT1"));

    TNFe n400;
    // The 4.00 forms of the same three records: "O" without the class code, "K" with just the
    // ANVISA code and the price, and "YA" with the payment indicator in front. Read with the old
    // positions, the 1 would be taken as the means of payment and 03 as the amount.
    ASSERT_TRUE(Le(n400, {"H|1||", "O|11222333000181|SELO|2|999|", "K|123456789012|4.50|", "YA|1|03|10.00||||AUT1|"}));
    const TDetCollectionItem& d400 = n400.Det.Items(0);
    // Empty, and the CNPJ in its own field: together they show that the fields were not taken one
    // place off.
    EXPECT_EQ(d400.Imposto.IPI.clEnq, QString());
    EXPECT_EQ(d400.Imposto.IPI.CNPJProd, QStringLiteral("11222333000181"));
    EXPECT_EQ(d400.Prod.med.Items(0).cProdANVISA, QStringLiteral("123456789012"));
    EXPECT_EQ(d400.Prod.med.Items(0).nLote, QString());
    EXPECT_EQ(d400.Prod.med.Items(0).vPMC, m("4.5"));
    EXPECT_EQ(n400.pag.Items(0).indPag, ipPrazo);
    EXPECT_EQ(n400.pag.Items(0).tPag, fpCartaoCredito);
}

TEST_F(NFeRTXT, TheSameFileInUtf8WithAByteOrderMarkAndInCp1252ReadsAlike)
{
    // Accented capitals in a row and one before a blank. In Cp1252 each is a single byte, and "ÇÚ"
    // gives C7 DA, which is not a valid UTF-8 sequence.
    const QString texto = QStringLiteral("NOTAFISCAL|1|\r\nA|4.00|NFe%1|\r\nC|AÇÚCAR &amp; CIA ÇÃO|DOCES É NÓS||||||\r\n"
                                         "Z||ENTREGA ÀS 15H|\r\n")
                              .arg(Chave());
    QStringList nomes;
    // The two files differ in their bytes only. Nothing tells the reader which encoding it gets,
    // so it has to find out from the content.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + texto.toUtf8(), QStringToCp1252(texto)}) {
        TNFe n;
        TNFeRTXT leitor(n);
        ASSERT_TRUE(leitor.CarregarArquivo(Grava(bytes)));
        ASSERT_TRUE(leitor.LerTxt());
        EXPECT_EQ(n.Emit.xNome, QStringLiteral("AÇÚCAR & CIA ÇÃO"));
        EXPECT_EQ(n.Emit.xFant, QStringLiteral("DOCES É NÓS"));
        EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("ENTREGA ÀS 15H"));
        EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe") + Chave());
    }
}

// The base document with its item of the normal regime, CST 00; its TXT is written with
// the XML.
void DocumentoComTXT(TNFe& n, TNFeW& w)
{
    DocumentoBase::PreencheComItem(n);
    // The regime, the item's ICMS and the totals are changed together so that they agree: 3.00 at
    // 18% is 0.54, in the item and in the total.
    n.Emit.CRT = crtRegimeNormal;
    TICMS& c = n.Det.Items(0).Imposto.ICMS;
    c.CST = cst00;
    c.modBC = dbiValorOperacao;
    c.vBC = Money(3);
    c.pICMS = Money(18);
    c.vICMS = m("0.54");
    n.Total.ICMSTot.vBC = Money(3);
    n.Total.ICMSTot.vICMS = m("0.54");
    // Must be set before GerarXml, which produces both texts in one run. The n given here has to
    // be the document that w was constructed on.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
}

// The 4.00 template of a record with the values in place of its fields, in order; empty
// when the number of values is not the template's number of fields.
QString Preenchido(const QString& registro, const QStringList& valores)
{
    // Looks for the template whose name is exactly registro, upper case included. An unknown name
    // ends in the empty text at the bottom.
    for (const QString& linha : LinhasLayoutTXT(QStringLiteral("4.00"))) {
        // Drops what the layout line has up to its ">". Without one, indexOf gives -1 and mid(0)
        // keeps the whole line.
        const QString resto = linha.mid(linha.indexOf(u'>') + 1).trimmed();
        const QStringList partes = resto.split(u'|');
        if (partes.first() != registro)
            continue;
        // The first part is the name, the others are the fields. A wrong count gives the empty
        // text, so a table row that does not fit its template is noticed by the caller and not
        // compared.
        if (partes.size() - 1 != valores.size())
            return QString();
        QString r = partes.first();
        // A name of three or more characters that ends in a letter is written with that letter in
        // lower case, so "N10A" becomes "N10a". "C02" ends in a digit and "YA" is too short; both
        // stay.
        if (r.size() >= 3 && !r.back().isDigit())
            r.back() = r.back().toLower();
        // The bar goes between the parts and not after the last: "C02" with one value gives
        // "C02|11222333000181".
        return (QStringList{r} + valores).join(u'|');
    }
    return QString();
}

TEST_F(NFeRTXT, WriterFillsTheTemplatesOfTheGroupsItWritesWithTheDocumentsValues)
{
    TNFe n;
    TNFeW w(n);
    DocumentoComTXT(n, w);
    const QString xml = w.Gerador.ArquivoFormatoXML;
    const QString txt = w.Gerador.ArquivoFormatoTXT;
    ASSERT_FALSE(txt.isEmpty());
    // Neither mark may reach the written TXT.
    EXPECT_FALSE(txt.contains(QChar(0x00A8)));
    EXPECT_FALSE(txt.contains(QStringLiteral("^ID^")));
    ASSERT_TRUE(txt.endsWith(QStringLiteral("\r\n")));
    // The closing CR LF is cut off first; otherwise split would add an empty last line.
    const QStringList linhas = txt.left(txt.size() - 2).split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0), QStringLiteral("NOTA FISCAL|1"));
    EXPECT_EQ(linhas.at(1), QStringLiteral("A|4.00|") + n.infNFe.ID);

    // The writer adds the offset to the model's time, so the expected text is taken from the XML
    // of the same run. It has 25 characters, as in "2018-03-25T13:05:09-03:00".
    const QString dhEmi = DocumentoBase::Lido(xml, "dhEmi");
    ASSERT_EQ(dhEmi.size(), 25);
    // The values are texts in the form of the file, not of the model: cNF filled with zeros to 8
    // digits, "007" for the address number, quantities with 4 and unit prices with 10 decimals.
    // Some totals are written as "0.00" and others left empty, and the two are not interchangeable
    // in this comparison.
    const struct {
        const char* registro;
        QStringList valores;
    } casos[] = {
        {"B",
         {"35", QStringLiteral("%1").arg(n.Ide.cNF, 8, 10, QChar(u'0')), "VENDA DE MERCADORIA", "55", "1", "123", dhEmi,
          DocumentoBase::Lido(xml, "dhSaiEnt"), "1", "2", "3550308", "1", "1", QString::number(n.Ide.cDV), "1", "1", "1",
          "1", "0", "Korva 1.0", "", ""}},
        {"C", {"BUFFET ALEGRIA LTDA", "BUFFET ALEGRIA", "111222333444", "", "", "", "3"}},
        {"C02", {"11222333000181"}},
        {"E05",
         {"AVENIDA RIO BRANCO", "007", "", "CENTRO", "3304557", "RIO DE JANEIRO", "RJ", "20040002", "1058", "BRASIL", ""}},
        {"H", {"1", ""}},
        {"I",
         {"BOLO1", "SEM GTIN", "BOLO DE ANIVERSARIO", "19059090", "", "", "", "", "", "6102", "UN", "2.0000",
          "1.5000000000", "3.00", "SEM GTIN", "UN", "2.0000", "1.5000000000", "", "", "", "", "1", "", "", ""}},
        {"N02", {"0", "00", "3", "3.00", "18.0000", "0.54", "", ""}},
        {"W02",
         {"3.00", "0.54", "0.00", "0.00", "", "", "", "0.00", "0.00", "0.00", "0.00", "3.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00", "0.00", "0.00", "0.00", "3.00", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        const QString esperado = Preenchido(QLatin1String(c.registro), c.valores);
        // Catches a row whose number of values does not match the template, before it could be
        // mistaken for a line missing from the TXT.
        ASSERT_FALSE(esperado.isEmpty());
        // Only the presence of the line is checked, not its place in the file.
        EXPECT_TRUE(linhas.contains(esperado)) << esperado.toStdString() << "\n" << txt.toStdString();
    }
    // Without the option there is no TXT.
    TNFe sem;
    // The writer can be constructed before the document is filled, as it reads the document when
    // GerarXml runs.
    TNFeW semTxt(sem);
    DocumentoBase::PreencheComItem(sem);
    semTxt.GerarXml();
    EXPECT_TRUE(semTxt.Gerador.ArquivoFormatoTXT.isEmpty());
}

TEST_F(NFeRTXT, TheWritersTxtReadsBackIntoTheDocumentItWasWrittenFrom)
{
    // A named object, so the time zone it sets lasts until the end of the test, through both
    // writing and reading.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");  // the computer in the issuer's zone
    TNFe n;
    TNFeW w(n);
    DocumentoComTXT(n, w);
    TNFe lido;
    TNFeRTXT leitor(lido);
    ASSERT_TRUE(leitor.CarregarArquivo(Grava(w.Gerador.ArquivoFormatoTXT.toUtf8())));
    ASSERT_TRUE(leitor.LerTxt());

    // The document as written: the issuer's phone and registration in digits, the address
    // number with its zeros, and the item's CSOSN, which the CST 00 record does not carry.
    TNFe esperado;
    // Starts from the document after writing, so what GerarXml itself set in it, such as the Id,
    // is part of the expectation.
    esperado.Assign(n);
    esperado.Emit.EnderEmit.fone = QStringLiteral("1133334444");
    esperado.Emit.IE = QStringLiteral("111222333444");
    esperado.Dest.EnderDest.nro = QStringLiteral("007");
    bool ok = false;
    // The reader stores the fallback for a code its record does not have, so the document's own
    // CSOSN cannot come back.
    esperado.Det.Items(0).Imposto.ICMS.CSOSN = StrToCSOSNIcms(ok, QString());
    // The payment group's layout IDs select no template of the layout: its records are not
    // written alongside.
    esperado.pag.Clear();
    EXPECT_EQ(DiferencasModelo(esperado, lido), QStringList());
}

// A weapon's serial numbers are texts of up to fifteen characters: letters and leading zeros
// are part of the number stamped on the weapon and on its barrel.
TEST_F(NFeRTXT, WeaponSerialNumbersKeepTheirLettersAndLeadingZeros)
{
    TNFe n;
    // Each "L" adds a weapon to the same item. Taken as a number, "00789" would come back as 789,
    // and "AB0012345" could not be read.
    ASSERT_TRUE(Le(n, {"H|1||", "L|1|AB0012345|00789|PISTOLA CAL .380|", "L|0|123|X-9|REVOLVER|"}));
    const TDetCollectionItem& d = n.Det.Items(0);
    ASSERT_EQ(d.Prod.arma.Count(), 2);
    EXPECT_EQ(d.Prod.arma.Items(0).tpArma, taUsoRestrito);
    EXPECT_EQ(d.Prod.arma.Items(0).nSerie, QStringLiteral("AB0012345"));
    EXPECT_EQ(d.Prod.arma.Items(0).nCano, QStringLiteral("00789"));
    EXPECT_EQ(d.Prod.arma.Items(0).descr, QStringLiteral("PISTOLA CAL .380"));
    EXPECT_EQ(d.Prod.arma.Items(1).tpArma, taUsoPermitido);
    EXPECT_EQ(d.Prod.arma.Items(1).nSerie, QStringLiteral("123"));
    EXPECT_EQ(d.Prod.arma.Items(1).nCano, QStringLiteral("X-9"));
}

// A bar in a name or a text is the field separator of the TXT layout: written as it is, it
// would move every field after it. The written TXT read back gives the values written.
TEST_F(NFeRTXT, ABarInANameDoesNotMoveTheFieldsAfterIt)
{
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    TNFe n;
    TNFeW w(n);
    // This already writes the XML and the TXT once, with the name unchanged.
    DocumentoComTXT(n, w);
    n.Emit.xNome = QStringLiteral("BUFFET ALEGRIA | FESTAS LTDA");
    n.Emit.xFant = QStringLiteral("ALEGRIA");
    // Written again after the change; the TXT read below is the one of this second run.
    w.GerarXml();
    TNFe lido;
    TNFeRTXT leitor(lido);
    ASSERT_TRUE(leitor.CarregarArquivo(Grava(w.Gerador.ArquivoFormatoTXT.toUtf8())));
    ASSERT_TRUE(leitor.LerTxt());
    // The trade name is the field right after the name. If the bar went out as it is, " FESTAS
    // LTDA" would be read here.
    EXPECT_EQ(lido.Emit.xFant, QStringLiteral("ALEGRIA"));
    // The last field of the same record, so it shows that the rest of the line has not moved
    // either.
    EXPECT_EQ(lido.Emit.CRT, n.Emit.CRT);
    // The bar itself has to come back as part of the name, not just be dropped or replaced.
    EXPECT_EQ(lido.Emit.xNome, n.Emit.xNome);
}

}  // namespace test_nfe_rtxt
