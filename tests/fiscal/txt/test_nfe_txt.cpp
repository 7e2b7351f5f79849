// The own NF-e TXT writer: the fixed-width formatter, the key and its check digit, the file
// name and folder, and the records, each file checked by the independent layout reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include "fiscal/txt/NFe.h"
#include "nfe/model/Auxiliar.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "tests/fiscal/txt/LeitorTXTNFe.h"
#include "tests/support/FusoDoSistema.h"

using namespace NFe;

namespace {

// A complete note of one item, as the export fills it.
void preenche(TNFe& n)
{
    // The state goes in as lower-case letters on purpose. setcUF turns it into the numeric code
    // 35, which opens the access key the tests expect.
    n.IDNFe.setcUF(QStringLiteral("sp"));
    n.IDNFe.cNF = 123;
    n.IDNFe.natOp = QStringLiteral("5.102");
    n.IDNFe.modf = QStringLiteral("55");
    n.IDNFe.serie = QStringLiteral("1");
    // The number is text with leading zeros, and each output treats it differently: the key widens
    // it to nine digits (000000123), record B drops the zeros and pads with blanks, and the file
    // name takes it as it stands.
    n.IDNFe.nNF = QStringLiteral("00000123");
    n.IDNFe.dEmi = n.IDNFe.dSaiEnt = QStringLiteral("26/11/2026");
    n.IDNFe.tpNF = 1;
    n.IDNFe.idDest = 1;
    n.IDNFe.cMunFG = 3550308;
    // The year and month of the key are given by hand here, so they have to agree with dEmi:
    // 26/11/2026 goes with 2611.
    n.IDNFe.AAMM = QStringLiteral("2611");
    n.IDNFe.CNPJ = QStringLiteral("11.222.333/0001-81");
    // Of these ones, tpEmis also enters the key, as the single digit between the nine-digit number
    // and the eight-digit cNF.
    n.IDNFe.tpImp = n.IDNFe.tpEmis = n.IDNFe.tpAmb = n.IDNFe.finNFe = n.IDNFe.indFinal = 1;
    n.IDNFe.verProc = QStringLiteral("3.10.51");
    n.Emissor.CNPJ = n.IDNFe.CNPJ;
    n.Emissor.xNome = QStringLiteral("Festa Feliz Buffet Ltda");
    n.Emissor.xFant = QStringLiteral("Festa Feliz");
    n.Emissor.IE = QStringLiteral("123456789");
    n.Emissor.CRT = 1;
    n.Emissor.enderEmit.xLgr = QStringLiteral("Rua das Flores");
    n.Emissor.enderEmit.nro = QStringLiteral("10");
    n.Emissor.enderEmit.cMun = QStringLiteral("3550308");
    n.Emissor.enderEmit.xMun = QStringLiteral("São Paulo");
    n.Emissor.enderEmit.UF = QStringLiteral("SP");
    n.Emissor.enderEmit.CEP = QStringLiteral("01234-567");
    n.Emissor.enderEmit.cPais = 1058;
    n.Emissor.enderEmit.xPais = QStringLiteral("Brasil");
    // The punctuated phone, CEP, CPF and CNPJ values are input for the cleaning step. Tests
    // compare them with their stripped forms, so keep the punctuation when editing.
    n.Emissor.fone = QStringLiteral("(11) 3333-4444");
    n.Destinatario.xNome = QStringLiteral("José da Silva");
    n.Destinatario.TipoPessoa = QStringLiteral("F");
    n.Destinatario.CPF = QStringLiteral("123.456.789-09");
    n.Destinatario.indIEDest = 9;
    n.Destinatario.enderDest.xLgr = QStringLiteral("Av. Brasil");
    n.Destinatario.enderDest.cMun = QStringLiteral("3550308");
    n.Destinatario.enderDest.xMun = QStringLiteral("São Paulo");
    n.Destinatario.enderDest.UF = QStringLiteral("SP");
    n.Destinatario.enderDest.CEP = QStringLiteral("04567-000");
    TProdutosServicos p;
    p.cProd = QStringLiteral("789100");
    p.xProd = QStringLiteral("Bolo de chocolate");
    p.NCM = QStringLiteral("19059090");
    p.CFOP = QStringLiteral("5.102");
    p.uCom = QStringLiteral("un");
    p.uTrib = QStringLiteral("UN");
    p.qCom = p.qTrib = 3;
    p.vUnCom = p.vUnTrib = 1.5;
    // The amounts agree with each other: 3 units at 1.50 make 4.50, which is also the total of the
    // note and the value of its one charge.
    p.vProd = 4.5;
    // This choice decides which ICMS record is written: ICMSSN900 with CSOSN 900 gives N10h. The
    // variants test changes it to ICMS41 and gets N06.
    p.ICMS.TipoICMS = TTipoICMS::ICMSSN900;
    p.ICMS.CSOSN = 900;
    p.ICMS.modBC = 3;
    p.PIS.CST = QStringLiteral("01");
    p.Cofins.CST = QStringLiteral("01");
    // Add stores a copy, so later changes to p would not reach the note. Tests that alter the item
    // go through ListaProdutoServico[0].
    n.ListaProdutoServico.Add(p);
    n.TotalNFe.vProd = n.TotalNFe.vNF = 4.5;
    TCobranca c;
    // Only nDup is filled and nFat stays empty, which is why the base note has a Y07 record and no
    // Y02.
    c.nDup = QStringLiteral("1");
    c.dVenc = QStringLiteral("26/11/2026");
    c.vDup = 4.5;
    n.ListaCobranca.Add(c);
}

// Returns the first record with the given code, or an empty string when there is none, so tests
// can use isEmpty to assert that a record is absent.
QString linha(const QStringList& l, const QString& codigo)
{
    // The bar belongs to the search: without it, asking for E would also match E03, and Y would
    // match Y07 or YA.
    for (const QString& s : l)
        if (s.startsWith(codigo + QLatin1Char('|'))) return s;
    return QString();
}

// Builds the bytes the reader expects: Windows-1252 text with CR LF after each record, the last
// one included.
QByteArray arquivo(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& s : linhas) b += QStringToCp1252(s) + "\r\n";
    return b;
}

// A file that cannot be opened reads as empty, so a caller comparing contents should first know
// that the expected bytes are not empty.
QByteArray bytesDe(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(NFeTXTFormatar, NormalisesCutsAndFills)
{
    // Each case gives the text, the width, the side and the fill. With direita true the text stays
    // at the left, is filled on the right and loses its end when too long; with false it is filled
    // on the left and loses its beginning.
    struct Caso {
        QString texto;
        int n;
        bool direita;
        QChar fill;
        QString esperado;
    };
    // Seventy characters with different ends show which side is cut at width 60: left(60) still
    // starts with AAAAA and has lost the Zs, while right(60) ends with ZZZZZ and has lost the As.
    const QString setenta = QStringLiteral("A").repeated(5) + QStringLiteral("0123456789").repeated(6) + QStringLiteral("Z").repeated(5);
    // The fill character is normalised like the text: a hyphen or a null character fills with
    // blanks, and x fills with X. A bar inside the text becomes a blank, since it would otherwise
    // split the field. CR and LF become one blank each, so LINHA and NOVA end up two blanks apart.
    const Caso casos[] = {
        {QStringLiteral("São João"), 10, true, ' ', QStringLiteral("SAO JOAO  ")},
        {QStringLiteral("ação"), 4, true, ' ', QStringLiteral("ACAO")},
        {QStringLiteral("Nº 5"), 4, true, ' ', QStringLiteral("N  5")},
        {setenta, 60, true, ' ', setenta.left(60)},
        {setenta, 60, false, ' ', setenta.right(60)},
        {QStringLiteral("12"), 5, false, '-', QStringLiteral("   12")},
        {QStringLiteral("12"), 5, false, QChar(0), QStringLiteral("   12")},
        {QStringLiteral("12"), 5, true, '0', QStringLiteral("12000")},
        {QStringLiteral("7"), 3, false, 'x', QStringLiteral("XX7")},
        {QStringLiteral("a|b"), 3, true, ' ', QStringLiteral("A B")},
        {QStringLiteral("  linha\r\nnova? Å°  "), 14, true, ' ', QStringLiteral("LINHA  NOVA   ")},
        {QStringLiteral("x@y.com;(1)"), 11, true, ' ', QStringLiteral("X@Y.COM;(1)")},
        {QStringLiteral("ÀÉÎÕÜÇÑ"), 7, true, ' ', QStringLiteral("AEIOUCN")},
    };
    for (const Caso& c : casos) {
        const QString r = TNFe::Formatar(c.texto, c.n, c.direita, c.fill);
        EXPECT_EQ(r, c.esperado) << c.texto.toStdString();
        EXPECT_EQ(r.size(), c.n);
        // Plain ASCII is one byte per character in Windows-1252, so a width counted in characters
        // is also the width in bytes.
        for (QChar ch : r) EXPECT_LT(ch.unicode(), 0x7F);
    }
}

TEST(NFeTXTFormatar, CleansDocumentsAndComputesCheckValues)
{
    // The second argument also strips punctuation: dots, slash, hyphen and brackets go, but blanks
    // stay, as the phone case below shows. With false the document number comes back untouched.
    EXPECT_EQ(TNFe::RemoverAcentos(QStringLiteral("11.222.333/0001-81"), true), QStringLiteral("11222333000181"));
    EXPECT_EQ(TNFe::RemoverAcentos(QStringLiteral("11.222.333/0001-81"), false), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(TNFe::RemoverAcentos(QStringLiteral("Ação (11) 3333-4444"), true), QStringLiteral("Acao 11 33334444"));
    EXPECT_EQ(TNFe::RemoverAcentos(QStringLiteral("ÁàÉíÓöÚüçÇñÑêÊ"), false), QStringLiteral("AaEiOouucCnNêÊ"));
    // Remainders 0 and 1 give digit 0; 5 gives 6.
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("0"), 9, false), QStringLiteral("0"));
    // The third argument picks the result: true returns the remainder itself, false the check
    // digit. The rightmost digit weighs 2, so 6 gives 12, remainder 1 and digit 0, while 8 gives
    // 16, remainder 5 and digit 11 - 5 = 6.
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("6"), 9, true), QStringLiteral("1"));
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("6"), 9, false), QStringLiteral("0"));
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("8"), 9, true), QStringLiteral("5"));
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("8"), 9, false), QStringLiteral("6"));
    // The weights start again at 2 after the greatest: the ninth digit from the right weighs 2.
    EXPECT_EQ(TNFe::Modulo11(QStringLiteral("1") + QStringLiteral("0").repeated(8), 9, true), QStringLiteral("2"));
    // A character that is not a digit raises instead of being skipped or counted as zero, so a
    // malformed key cannot get a plausible check digit.
    EXPECT_THROW(TNFe::Modulo11(QStringLiteral("12A"), 9, false), EConvertError);
}

TEST(NFeTXTFormatar, StateCodesAndNumbers)
{
    TIDNFe id;
    id.setcUF(QStringLiteral("sp"));
    EXPECT_EQ(id.cUF(), QStringLiteral("35"));
    // Feeding the numeric code back must change nothing, so a code that is already converted can
    // be set again. A text that is no known state is kept as given, like XX below.
    id.setcUF(id.cUF());
    EXPECT_EQ(id.cUF(), QStringLiteral("35"));
    id.setcUF(QStringLiteral("XX"));
    EXPECT_EQ(id.cUF(), QStringLiteral("XX"));
    id.setcUF(QStringLiteral("Df"));
    EXPECT_EQ(id.cUF(), QStringLiteral("53"));

    // These values catch rounding done on the binary number. 2.675 is stored slightly below its
    // decimal form and would give 2.67, but 2.68 is expected; halves move away from zero, so
    // -1.005 gives -1.01. A result that rounds to zero carries no minus sign, and 1e-7 must not
    // appear in exponent form.
    const std::pair<double, const char*> n2[] = {{2.675, "2.68"}, {-0.001, "0.00"}, {-1.005, "-1.01"}, {12.5, "12.50"},
                                                 {0.1 + 0.2, "0.30"}, {1e-7, "0.00"}, {-2.5, "-2.50"}};
    for (auto [v, t] : n2) EXPECT_EQ(NumeroTXT(v, 2), QLatin1String(t)) << v;
    EXPECT_EQ(NumeroTXT(2.5, 4), QStringLiteral("2.5000"));
    EXPECT_EQ(NumeroTXT(-0.4, 0), QStringLiteral("0"));
    // This half is exact in binary, so it tells the rule apart from rounding to even, which would
    // give .12. No thousands separator may appear either.
    EXPECT_EQ(NumeroTXT(1234567.125, 2), QStringLiteral("1234567.13"));
}

TEST(NFeTXTLista, AddStoresCopiesAndTheListOwnsWhatItHolds)
{
    TListaProdutosServicos l;
    TProdutosServicos p;
    p.cProd = QStringLiteral("A");
    p.ICMS.vBC = 10;
    EXPECT_EQ(l.Add(p), 0);
    // Changing p after the first Add, nested ICMS included, proves that the list holds its own
    // deep enough copy: element 0 must still read A and 10.
    p.cProd = QStringLiteral("B");
    p.ICMS.vBC = 20;
    EXPECT_EQ(l.Add(p), 1);
    EXPECT_EQ(l[0].cProd, QStringLiteral("A"));
    EXPECT_EQ(l[0].ICMS.vBC, 10);
    EXPECT_EQ(l[1].ICMS.vBC, 20);
    // Unlike Add, Insert takes this very pointer, and the list becomes its owner, so the test does
    // not delete it. The order is now A, the new item, B.
    auto* proprio = new TProdutosServicos;
    l.Insert(1, proprio);
    EXPECT_EQ(l.IndexOf(proprio), 1);
    // The search goes by address, and p was only copied in, so it is not found.
    EXPECT_EQ(l.IndexOf(&p), -1);
    EXPECT_EQ(l.FindInstanceOf<TProdutosServicos>(true, 2), 2);
    // The start index 3 is past the last of the three items, which must give -1 and not an access
    // outside the list.
    EXPECT_EQ(l.FindInstanceOf<TProdutosServicos>(false, 3), -1);
    // Remove returns the index the item had, and B moves back from 2 to 1. The pointer must not be
    // used after this.
    EXPECT_EQ(l.Remove(proprio), 1);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l[1].cProd, QStringLiteral("B"));
}

TEST(NFeTXTGerar, ABaseNotePassesTheReaderWithItsKey)
{
    // The expected -03:00 offsets are those of São Paulo, so the zone is set here instead of taken
    // from the machine that runs the test.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    TNFe n;
    preenche(n);
    // GerarLinhas also stores the check digit in IDNFe.cDV, which is compared further down, so it
    // has to run before that check.
    const QStringList l = n.GerarLinhas();
    const leitor_txt::Resultado r = leitor_txt::Le(arquivo(l));
    EXPECT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    EXPECT_EQ(r.codigos(), QStringList({"NOTAFISCAL", "A", "B", "C", "C02", "C05", "E", "E03", "E05", "H", "I", "M", "N",
                                        "N10h", "Q", "Q02", "S", "S02", "W", "W02", "X", "Y", "Y07", "Z"}));
    // The 43 digits are state 35, 2611, the CNPJ 11222333000181, model 55, series 001, number
    // 000000123, emission type 1 and cNF 00000123. The check digit is kept apart and makes the
    // 44th.
    EXPECT_EQ(n.ChaveAcesso(), QStringLiteral("3526111122233300018155001000000123100000123"));
    EXPECT_EQ(l[1], QStringLiteral("A|3.10|NFe") + n.ChaveAcesso() + n.DVChaveAcesso() + QStringLiteral("||"));
    EXPECT_EQ(n.IDNFe.cDV, n.DVChaveAcesso().toInt());
    const leitor_txt::Registro b = r.primeiro("B");
    // The campos list starts after the record code, so index 0 is the first field behind it.
    // Series and number are left-aligned in 3 and 9 characters.
    EXPECT_EQ(b.campos[5], QStringLiteral("1  "));
    EXPECT_EQ(b.campos[6], QStringLiteral("123      "));
    EXPECT_EQ(b.campos[7], QStringLiteral("2026-11-26T00:00:00-03:00"));
    EXPECT_TRUE(linha(l, "B").endsWith(QStringLiteral("|3.10.51             |||")));
    // The item number is right-aligned in three characters, unlike the series and number above.
    // The reader refuses H|1||.
    EXPECT_EQ(linha(l, "H"), QStringLiteral("H|  1||"));
    const leitor_txt::Registro i = r.primeiro("I");
    EXPECT_EQ(i.campos[7], QStringLiteral("3.0000"));
    EXPECT_EQ(i.campos[8], QStringLiteral("1.5000"));
    EXPECT_EQ(i.campos[9], QStringLiteral("4.50"));
    EXPECT_EQ(i.campos[5], QStringLiteral("5102"));
    EXPECT_EQ(i.campos[14], QString());  // no freight
    EXPECT_EQ(i.campos[18], QStringLiteral("1"));
    EXPECT_TRUE(linha(l, "N10h").startsWith(QStringLiteral("N10h|0|900|3|")));
    EXPECT_EQ(r.primeiro("C05").campos[7], QStringLiteral("01234567"));
    EXPECT_EQ(r.primeiro("C05").campos[10], QStringLiteral("11 33334444   "));
    EXPECT_EQ(r.primeiro("E03").campos[0], QStringLiteral("12345678909"));
    EXPECT_EQ(r.primeiro("Y07").campos[0], QStringLiteral("1").leftJustified(60));
    EXPECT_EQ(r.primeiro("Y07").campos[1], QStringLiteral("2026-11-26"));
}

TEST(NFeTXTGerar, TheDateTimesCarryTheOffsetInForceOnTheirDate)
{
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    // TimeZoneConf gives the shared configuration, so its state is copied here and put back after
    // the loop; otherwise the last mode would leak into later tests.
    TTimeZoneConf antes;
    antes.Assign(TimeZoneConf());
    const struct {
        TTimeZoneModoDeteccao modo;
        const char* uf;
        const char* emissao;
        const char* saida;
        const char* dhEmi;
        const char* dhSaiEnt;
    } casos[] = {
        // The system's zone: a summer date of 2015 and a winter one.
        {tzSistema, "sp", "15/01/2015", "20/07/2015", "2015-01-15T00:00:00-02:00", "2015-07-20T00:00:00-03:00"},
        // The state's zone.
        {tzPCN, "am", "15/01/2015", "15/01/2015", "2015-01-15T00:00:00-04:00", "2015-01-15T00:00:00-04:00"},
    };
    // São Paulo was on summer time in January 2015 and not in July, so one note needs two offsets,
    // -02:00 and -03:00. Amazonas gives -04:00 in the same January, which shows that the note's
    // state and not the system zone is used in tzPCN mode.
    for (const auto& c : casos) {
        TimeZoneConf().SetModoDeteccao(c.modo);
        TNFe n;
        preenche(n);
        n.IDNFe.setcUF(QString::fromLatin1(c.uf));
        n.IDNFe.dEmi = QString::fromLatin1(c.emissao);
        n.IDNFe.dSaiEnt = QString::fromLatin1(c.saida);
        const leitor_txt::Resultado r = leitor_txt::Le(arquivo(n.GerarLinhas()));
        EXPECT_EQ(r.primeiro("B").campos[7], QString::fromLatin1(c.dhEmi)) << c.uf;
        EXPECT_EQ(r.primeiro("B").campos[8], QString::fromLatin1(c.dhSaiEnt)) << c.uf;
    }
    TimeZoneConf().Assign(antes);
}

TEST(NFeTXTGerar, RecordVariantsFollowTheirConditions)
{
    // Recipients: a company gives E02 with its digits; a person without a real CPF the placeholder.
    {
        TNFe n;
        preenche(n);
        // TipoPessoa alone selects the record: the CPF is still filled when E02 is expected, and
        // the CNPJ is still filled when the note goes back to E03.
        n.Destinatario.TipoPessoa = QStringLiteral("J");
        n.Destinatario.CNPJ = QStringLiteral("44.555.666/0001-77");
        EXPECT_EQ(linha(n.GerarLinhas(), "E02"), QStringLiteral("E02|44555666000177|"));
        n.Destinatario.TipoPessoa = QStringLiteral("F");
        n.Destinatario.CPF = QStringLiteral("000.000.000-00");
        EXPECT_EQ(linha(n.GerarLinhas(), "E03"), QStringLiteral("E03|99999999999|"));
        n.Destinatario.CPF.clear();
        EXPECT_EQ(linha(n.GerarLinhas(), "E03"), QStringLiteral("E03|99999999999|"));
    }
    // Item: freight, ICMS41 with zeros, PIS 05, PIS 99 with a rate, COFINS ST, IPI, import and ISSQN.
    TNFe n;
    preenche(n);
    // A reference to the item held by the list, so the changes below reach the note directly.
    TProdutosServicos& p = n.ListaProdutoServico[0];
    p.vFrete = 12.5;
    p.ICMS.TipoICMS = TTipoICMS::ICMS41;
    p.ICMS.CST = QStringLiteral("41");
    p.PIS.CST = QStringLiteral("05");
    p.Cofins.CST = QStringLiteral("99");
    p.Cofins.vCOFINS = 1.2;
    p.CofinsST.VCOFINS = 0.5;
    p.IPI.clEnq = QStringLiteral("999");
    p.IPI.CST = QStringLiteral("50");
    p.Importacao.vBC = 100;
    p.ISSQN.vBC = 10;
    p.ISSQN.vISSQN = 1;
    p.nDI = QStringLiteral("DI-1");
    p.dDi = p.dDesemb = QStringLiteral("01/11/2026");
    n.Transportadora.xNome = QStringLiteral("Rápido Transportes");
    n.Transportadora.CNPJ = QStringLiteral("99.888.777/0001-66");
    n.Transportadora.vServ = 30;
    n.Transportadora.qVol = 4;  // volumes without a plate write no volume record
    TCobranca fat;
    fat.nFat = QStringLiteral("F1");
    fat.nDup = QStringLiteral("D1");
    // This charge comes on top of the one from preenche, which explains the later counts: one Y02
    // from here and one Y07 from there.
    n.ListaCobranca.Add(fat);
    n.InfoNFe.infCpl = QStringLiteral("0123456789");
    n.InfoNFe.xCampo = QStringLiteral("Pedido");
    n.InfoNFe.xTexto = QStringLiteral("42");
    const QStringList l = n.GerarLinhas();
    const leitor_txt::Resultado r = leitor_txt::Le(arquivo(l));
    EXPECT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    EXPECT_EQ(r.primeiro("I").campos[14], QStringLiteral("12.50"));
    EXPECT_EQ(linha(l, "N06"), QStringLiteral("N06|0|41|||"));
    // The search is for the whole line, so it finds the bare Q record. PIS 05 writes no detail
    // record, hence S has to follow at once.
    const int q = l.indexOf(QStringLiteral("Q|"));
    ASSERT_GE(q, 0);
    EXPECT_EQ(l[q + 1], QStringLiteral("S|"));
    EXPECT_EQ(linha(l, "S05"), QStringLiteral("S05|99|1.20|"));
    EXPECT_EQ(linha(l, "S09"), QStringLiteral("S09|0.00|0.00|"));
    EXPECT_EQ(linha(l, "T"), QStringLiteral("T|0.50|"));
    EXPECT_EQ(linha(l, "O07"), QStringLiteral("O07|50|0.00|"));
    // With no base, rate or quantity given, the IPI calculation falls to the per-unit record O11.
    EXPECT_FALSE(linha(l, "O11").isEmpty());
    EXPECT_EQ(linha(l, "P"), QStringLiteral("P|100.00|0.00|0.00|0.00|"));
    EXPECT_TRUE(linha(l, "U").startsWith(QStringLiteral("U|10.00|0.00|1.00|")));
    EXPECT_FALSE(linha(l, "I25").isEmpty());
    EXPECT_EQ(linha(l, "X04"), QStringLiteral("X04|99888777000166|"));
    EXPECT_FALSE(linha(l, "X11").isEmpty());
    // linha returns an empty string for a missing record, so these four lines assert that none of
    // X18, X26, W17 and W23 is written.
    EXPECT_TRUE(linha(l, "X18").isEmpty());
    EXPECT_TRUE(linha(l, "X26").isEmpty());
    EXPECT_TRUE(linha(l, "W17").isEmpty());
    EXPECT_TRUE(linha(l, "W23").isEmpty());
    EXPECT_EQ(r.todos("Y02").size(), 1);
    EXPECT_EQ(r.todos("Y07").size(), 1);  // the element with both numbers writes only Y02
    const leitor_txt::Registro z = r.primeiro("Z");
    // The free texts are filled to full width, 5000 characters here (10 digits and 4990 blanks)
    // and 2000 for the field before it, even when that one has no text.
    EXPECT_EQ(z.campos[1], QStringLiteral("0123456789") + QString(4990, QLatin1Char(' ')));
    EXPECT_EQ(z.campos[0], QString(2000, QLatin1Char(' ')));
    EXPECT_EQ(linha(l, "Z04"), QStringLiteral("Z04|") + QStringLiteral("PEDIDO").leftJustified(20) + QLatin1Char('|')
                                + QStringLiteral("42").leftJustified(60) + QLatin1Char('|'));
}

TEST(NFeTXTGerar, TheIpiValueGoesInItsO07SlotAndOnlyAnNfceCarriesPayments)
{
    struct Caso {
        const char* cst;
        double vBC, pIPI, qUnid, vUnid, vIPI;
        const char* o07;
        const char* calculo;
    } casos[] = {
        {"50", 100, 10, 0, 0, 10, "O07|50|10.00|", "O10|100.00|10.00|"},
        {"99", 0, 0, 4, 0.5, 2, "O07|99|2.00|", "O11|4.00|0.50|2.00|"},
    };
    for (const Caso& c : casos) {
        TNFe n;
        preenche(n);
        TIPI& ipi = n.ListaProdutoServico[0].IPI;
        ipi.clEnq = QStringLiteral("999");
        ipi.CST = QString::fromLatin1(c.cst);
        ipi.vBC = c.vBC;
        ipi.pIPI = c.pIPI;
        ipi.qUnid = c.qUnid;
        ipi.vUnid = c.vUnid;
        ipi.vIPI = c.vIPI;
        const QStringList l = n.GerarLinhas();
        EXPECT_TRUE(leitor_txt::Le(arquivo(l)).ok()) << c.cst;
        EXPECT_EQ(linha(l, "O07"), QString::fromLatin1(c.o07));
        // The first three characters of the expected line are its record code, O10 or O11.
        EXPECT_EQ(linha(l, QString::fromLatin1(c.calculo).left(3)), QString::fromLatin1(c.calculo));
    }

    // Two payments, one of them by card: layout 3.10 gives the payment group to the NFC-e only
    // (record YA without the indicator, after the charges and before Z); an NF-e carries none.
    TPagamento dinheiro;
    dinheiro.tPag = QStringLiteral("01");
    dinheiro.vPag = 3;
    TPagamento cartao;
    // The indicator is set only to show that it is left out: no field of the expected YA record
    // carries it.
    cartao.indPag = 1;
    cartao.tPag = QStringLiteral("03");
    cartao.vPag = 1.5;
    cartao.CNPJ = QStringLiteral("01.027.058/0001-91");
    cartao.tBand = QStringLiteral("01");
    cartao.cAut = QStringLiteral("AUT123");
    for (const char* modelo : {"55", "65"}) {
        SCOPED_TRACE(modelo);
        TNFe n;
        preenche(n);
        // The model is the only difference between the two rounds, so the presence of YA depends
        // on nothing else.
        n.IDNFe.modf = QString::fromLatin1(modelo);
        n.ListaPagamento.Add(dinheiro);
        n.ListaPagamento.Add(cartao);
        const QStringList l = n.GerarLinhas();
        const leitor_txt::Resultado r = leitor_txt::Le(arquivo(l));
        EXPECT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
        const QList<leitor_txt::Registro> ya = r.todos("YA");
        if (QLatin1String(modelo) == QLatin1String("55")) {
            EXPECT_TRUE(ya.isEmpty());
            continue;
        }
        ASSERT_EQ(ya.size(), 2);
        // A cash payment still writes all six fields, with the card ones empty. The card payment
        // has its CNPJ stripped to digits and its authorisation filled to 20 characters.
        EXPECT_EQ(ya[0].campos, QStringList({"01", "3.00", "", "", "", ""}));
        EXPECT_EQ(ya[1].campos, QStringList({"03", "1.50", "", "01027058000191", "01", QStringLiteral("AUT123").leftJustified(20)}));
        const qsizetype posY = l.indexOf(QStringLiteral("Y|"));
        // indexOf with a regular expression must match the whole string, hence the trailing .* in
        // the pattern.
        const qsizetype posYA = l.indexOf(QRegularExpression(QStringLiteral("YA\\|.*")));
        const qsizetype posZ = l.indexOf(QRegularExpression(QStringLiteral("Z\\|.*")));
        EXPECT_TRUE(posY >= 0 && posY < posYA && posYA < posZ) << posY << ' ' << posYA << ' ' << posZ;
    }
}

TEST(NFeTXTGerar, AForeignRecipientEndsWithTheExportRecordOfRawTexts)
{
    TNFe n;
    preenche(n);
    // EX as the recipient's state is what adds the ZA record at the end of the file.
    n.Destinatario.enderDest.UF = QStringLiteral("EX");
    // The street holds a bar and a line break. ZA keeps case and accents, unlike the formatted
    // fields, but these characters must go because they would split the field or the record.
    n.Emissor.enderEmit.xLgr = QStringLiteral("Rua São|Bento\r\n");
    const QStringList l = n.GerarLinhas();
    EXPECT_EQ(l.last(), QStringLiteral("ZA|SP|Rua SãoBento|Rua SãoBento|"));
    const QByteArray b = arquivo(l);
    // In Windows-1252 the ã is the single byte E3; in UTF-8 it would take two.
    EXPECT_TRUE(b.contains("S\xE3oBento"));
    EXPECT_TRUE(leitor_txt::Le(b).ok()) << leitor_txt::Le(b).erros.join('\n').toStdString();
    // The same file without its export record is refused, and a national one with it too.
    EXPECT_FALSE(leitor_txt::Le(arquivo(l.mid(0, l.size() - 1))).ok());
    n.Destinatario.enderDest.UF = QStringLiteral("SP");
    EXPECT_FALSE(leitor_txt::Le(arquivo(n.GerarLinhas() << l.last())).ok());
}

TEST(NFeTXTGerar, TheReaderRefusesHandBrokenFiles)
{
    TNFe n;
    preenche(n);
    const QStringList l = n.GerarLinhas();
    // The untouched file has to pass first. Each copy below then carries one change, so a refusal
    // can only come from that change.
    ASSERT_TRUE(leitor_txt::Le(arquivo(l)).ok());
    QStringList extra = l;
    extra[extra.indexOf(linha(l, "W02"))] += QStringLiteral("0.00|");
    EXPECT_FALSE(leitor_txt::Le(arquivo(extra)).ok());
    QStringList semW02 = l;
    semW02.removeAll(linha(l, "W02"));
    EXPECT_FALSE(leitor_txt::Le(arquivo(semW02)).ok());
    QStringList chave = l;
    // Two blanks replace the state digits, so the key keeps its length and only its content is
    // wrong.
    chave[1] = QStringLiteral("A|3.10|NFe") + QString(n.ChaveAcesso()).replace(0, 2, QStringLiteral("  ")) + n.DVChaveAcesso()
               + QStringLiteral("||");
    EXPECT_FALSE(leitor_txt::Le(arquivo(chave)).ok());
    QStringList digito = l;
    // Adding one modulo 10 gives another single digit whatever the right one is; 9 becomes 0.
    digito[1] = QStringLiteral("A|3.10|NFe") + n.ChaveAcesso() + QString::number((n.DVChaveAcesso().toInt() + 1) % 10)
                + QStringLiteral("||");
    EXPECT_FALSE(leitor_txt::Le(arquivo(digito)).ok());
    QStringList largura = l;
    largura[largura.indexOf(linha(l, "H"))] = QStringLiteral("H|1||");
    EXPECT_FALSE(leitor_txt::Le(arquivo(largura)).ok());
    QByteArray lf = arquivo(l);
    lf.replace("\r\n", "\n");
    EXPECT_FALSE(leitor_txt::Le(lf).ok());
}

TEST(NFeTXTGerar, WritesTheFileIntoItsFolderAndKeepsTheOldOneOnFailure)
{
    QTemporaryDir tmp;
    TNFe n;
    preenche(n);
    // The folder does not exist yet and has no final slash; GerarArquivoTXT creates it and adds
    // the slash to CaminhoNFe.
    n.CaminhoNFe = tmp.path() + QStringLiteral("/nova/pasta");
    ASSERT_TRUE(n.GerarArquivoTXT());
    EXPECT_EQ(n.CaminhoNFe, tmp.path() + QStringLiteral("/nova/pasta/"));
    // The name is NFE, the number 00000123, the series 1 and the issue date 26112026.
    EXPECT_EQ(n.NomeArq, QStringLiteral("NFE00000123126112026.TXT"));
    const QString caminho = n.CaminhoNFe + n.NomeArq;
    const QByteArray antes = bytesDe(caminho);
    EXPECT_TRUE(antes.startsWith("NOTAFISCAL|1|\r\nA|3.10|NFe"));
    EXPECT_TRUE(leitor_txt::Le(antes).ok());

    // A number that is no integer stops the write: the old file stays whole, nothing else appears.
    TNFe ruim;
    preenche(ruim);
    ruim.CaminhoNFe = n.CaminhoNFe;
    ruim.IDNFe.nNF = QStringLiteral("00000123");
    ruim.IDNFe.serie = QStringLiteral("1A");
    ruim.IDNFe.dEmi = QStringLiteral("26/11/2026");
    EXPECT_THROW(ruim.GerarArquivoTXT(), EConvertError);
    TNFe dataRuim;
    preenche(dataRuim);
    dataRuim.CaminhoNFe = n.CaminhoNFe;
    // dEmi, number and series are unchanged, so this note has the same file name as the good one.
    // The impossible leaving date must therefore raise before the old file is touched.
    dataRuim.IDNFe.dSaiEnt = QStringLiteral("31/02/2026");
    EXPECT_THROW(dataRuim.GerarArquivoTXT(), EConvertError);
    EXPECT_EQ(bytesDe(caminho), antes);
    // Only the first file may be there, so a leftover temporary file would fail this check too.
    EXPECT_EQ(QDir(n.CaminhoNFe).entryList(QDir::Files), QStringList({n.NomeArq}));

    // A file that cannot be written raises and leaves no partial file.
    TNFe bloqueada;
    preenche(bloqueada);
    bloqueada.CaminhoNFe = tmp.path() + QStringLiteral("/bloqueada/");
    // A folder with the name of the target file makes the write fail without depending on access
    // rights. The check below lists files only, so this folder does not count.
    QDir().mkpath(bloqueada.CaminhoNFe + QStringLiteral("NFE00000123126112026.TXT"));
    EXPECT_THROW(bloqueada.GerarArquivoTXT(), EFileError);
    EXPECT_TRUE(QDir(bloqueada.CaminhoNFe).entryList(QDir::Files).isEmpty());

    // A second write replaces the file.
    n.ListaProdutoServico.Add(n.ListaProdutoServico[0]);
    ASSERT_TRUE(n.GerarArquivoTXT());
    const leitor_txt::Resultado r = leitor_txt::LeArquivo(caminho);
    EXPECT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    EXPECT_EQ(r.todos("H").size(), 2);
}

TEST(NFeTXTGerar, NumbersAndDatesDoNotFollowTheLocaleOrTheProgramsFormats)
{
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    const QLocale antes;
    const FormatSettings formatos = CurrentFormatSettings();
    // German formatting would write 1.234,50 for the price set below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FormatSettings outro = formatos;
    outro.DecimalSeparator = QLatin1Char(',');
    // With the month first, 26/11/2026 would have no valid month, so a parser that followed this
    // setting would fail.
    outro.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    SetCurrentFormatSettings(outro);
    TNFe n;
    preenche(n);
    n.ListaProdutoServico[0].vProd = 1234.5;
    const QStringList l = n.GerarLinhas();
    // The locale and the formats are global to the process, so both are restored before the
    // checks, right after the lines are made.
    QLocale::setDefault(antes);
    SetCurrentFormatSettings(formatos);
    const leitor_txt::Resultado r = leitor_txt::Le(arquivo(l));
    EXPECT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    EXPECT_EQ(r.primeiro("I").campos[9], QStringLiteral("1234.50"));
    EXPECT_EQ(r.primeiro("B").campos[7], QStringLiteral("2026-11-26T00:00:00-03:00"));
}
