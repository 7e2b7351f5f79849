// The DANFE printer base: the decimals settings, the formatters under any process locale, the
// referenced documents, the PDF folder and the unimplemented operations.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <clocale>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "platform/IniFile.h"
#include "tests/nfe/transmission/danfe/NotaDanfe.h"
#include "tests/support/QtPrinters.h"

namespace {

// Runs the body under a process locale (C library and Qt default alike), then restores both.
class LocaleDoProcesso {
public:
    // Members are initialised before the body runs, so qt_ holds the earlier Qt default by the
    // time setDefault replaces it.
    explicit LocaleDoProcesso(const char* nome) : qt_(QLocale())
    {
        // A null name only queries. The returned text belongs to the C library and a later
        // setlocale may overwrite it, so it is copied into a std::string before the change.
        anterior_ = std::setlocale(LC_ALL, nullptr);
        // When the system lacks the locale, setlocale changes nothing and returns null; the Qt
        // default below is still switched.
        std::setlocale(LC_ALL, nome);
        QLocale::setDefault(QLocale(QString::fromLatin1(nome)));
    }
    // Being a destructor, it also restores both settings when a test returns early or throws, so
    // later tests do not inherit the locale.
    ~LocaleDoProcesso()
    {
        std::setlocale(LC_ALL, anterior_.c_str());
        QLocale::setDefault(qt_);
    }

private:
    std::string anterior_;
    QLocale qt_;
};

// The parameter is the locale name handed to LocaleDoProcesso; the names come from the
// INSTANTIATE_TEST_SUITE_P below.
class Locales : public ::testing::TestWithParam<const char*> {};

// The expected texts are the same for each locale: a comma before the decimals and a point between
// thousands, whatever the process uses.
TEST_P(Locales, QuantitiesAndUnitPricesAreWrittenInBrazilianStyle)
{
    LocaleDoProcesso locale(GetParam());
    REVAzAZaDANFEClass d;
    struct Caso { double valor; bool forcar; int decimais; QString esperado; };
    // `forcar` matters for whole values: 3 prints "3,00" when forced and "3" when not, while
    // 1234.5 keeps its two decimals unforced. With zero decimals 1234 has no thousands point,
    // because the mask for zero is a plain "0". 0.125 rounds up to "0,13".
    const Caso casos[] = {
        {3, true, 2, QStringLiteral("3,00")},
        {3, false, 2, QStringLiteral("3")},
        {1234.5, false, 2, QStringLiteral("1.234,50")},
        {1234.5, true, 4, QStringLiteral("1.234,5000")},
        {1234, true, 0, QStringLiteral("1234")},
        {0.125, false, 2, QStringLiteral("0,13")},
    };
    for (const Caso& c : casos) {
        d.CasasDecimais().Set_qCom(c.decimais);
        EXPECT_EQ(d.FormatQuantidade(c.valor, c.forcar), c.esperado) << c.valor << " " << c.decimais;
    }
    d.CasasDecimais().Set_vUnCom(3);
    EXPECT_EQ(d.FormatValorUnitario(1234.5), QStringLiteral("1.234,500"));
    // From here the masks decide and the decimal counts set above no longer do: ",0.0" turns 2.25
    // into "2,3" although qCom was last set to 2.
    d.CasasDecimais().Formato = tdetMascara;
    d.CasasDecimais()._Mask_qCom = QStringLiteral(",0.0");
    d.CasasDecimais()._Mask_vUnCom = QString();
    EXPECT_EQ(d.FormatQuantidade(2.25), QStringLiteral("2,3"));
    EXPECT_EQ(d.FormatValorUnitario(1234.5), QStringLiteral("1.234,50"));  // an empty mask is ",0.00"
}

// A value with one more decimal than printed rounds half up, as a person rounds it, also
// when its binary form lies just below the half (2.675 is stored as 2.67499...).
TEST(DanfeBase, PrintedQuantitiesAndPricesRoundHalfUp)
{
    REVAzAZaDANFEClass d;
    d.CasasDecimais().Set_qCom(2);
    d.CasasDecimais().Set_vUnCom(2);
    struct Caso { double valor; QString esperado; };
    // 1.005 is stored as 1.00499..., so rounding the binary value directly would print "1,00". The
    // last case, 2.674, lies truly below the half and must still go down to "2,67".
    const Caso casos[] = {
        {2.675, QStringLiteral("2,68")}, {1.005, QStringLiteral("1,01")}, {0.285, QStringLiteral("0,29")},
        {8.345, QStringLiteral("8,35")}, {1234.565, QStringLiteral("1.234,57")}, {2.674, QStringLiteral("2,67")},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(d.FormatValorUnitario(c.valor), c.esperado) << c.valor;
        EXPECT_EQ(d.FormatQuantidade(c.valor, true), c.esperado) << c.valor;
    }
}

// Neither locale writes numbers the Brazilian way: "C" has a decimal point and no grouping, and
// en_US groups with commas. A formatter that leaned on the process locale would fail in both.
INSTANTIATE_TEST_SUITE_P(Danfe, Locales, ::testing::Values("C", "en_US.UTF-8"));

TEST(DanfeBase, DecimalsOutsideTheirRangeStoreTwo)
{
    TCasasDecimais c;
    struct Caso { int valor; int qCom; int vUnCom; };
    // The two settings have different ranges, 0 to 4 for qCom and 0 to 10 for vUnCom. So 5 is
    // refused by the first, which stores 2, and kept by the second; 11 and -1 become 2 in both,
    // and 0 is a valid value.
    const Caso casos[] = {{5, 2, 5}, {-1, 2, 2}, {4, 4, 4}, {10, 2, 10}, {11, 2, 2}, {0, 0, 0}};
    for (const Caso& k : casos) {
        c.Set_qCom(k.valor);
        c.Set_vUnCom(k.valor);
        EXPECT_EQ(c._qCom(), k.qCom) << k.valor;
        EXPECT_EQ(c._vUnCom(), k.vUnCom) << k.valor;
    }
    // A fresh object pins the defaults the printer starts with when nobody configures it.
    REVAzAZaDANFEClass d;
    EXPECT_EQ(d.CasasDecimais().objectName(), QStringLiteral("CasasDecimais"));
    EXPECT_EQ(d.CasasDecimais()._qCom(), 2);
    EXPECT_EQ(d.NumCopias, 1);
    EXPECT_TRUE(d.MostrarPreview);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 0.51);
    // The comma in a mask asks for thousands grouping. The zero-decimals mask has none, which is
    // why 1234 prints without a point in the quantities test.
    EXPECT_EQ(MascaraDecimais(0), QStringLiteral("0"));
    EXPECT_EQ(MascaraDecimais(4), QStringLiteral(",0.0000"));
}

// The pairs of values follow one pattern: an absent second value (blank unit, zero quantity or
// price) leaves the first alone, and a present one goes on a second line after CR LF.
TEST(DanfeBase, CodesNamesUnitsQuantitiesAndUnitPrices)
{
    REVAzAZaDANFEClass d;
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("7891234567895"), QStringLiteral(" P1 ")), QStringLiteral("P1"));
    // With the flag on, the trimmed EAN wins, but a blank one or the words "sem gtin", here in
    // lower case, fall back to the product's own code.
    d.UsaCodigoEanImpressao = true;
    EXPECT_EQ(d.ManterCodigo(QStringLiteral(" 7891234567895 "), QStringLiteral("P1")), QStringLiteral("7891234567895"));
    EXPECT_EQ(d.ManterCodigo(QStringLiteral(" sem gtin "), QStringLiteral("P1")), QStringLiteral("P1"));
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("  "), QStringLiteral("P1")), QStringLiteral("P1"));

    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("Razão"), QStringLiteral("Fantasia")), QStringLiteral("Razão"));
    d.ImprimeNomeFantasia = true;
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("Razão"), QStringLiteral("Fantasia")), QStringLiteral("Fantasia"));
    // An empty trade name falls back to the company name even with the flag on.
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("Razão"), QString()), QStringLiteral("Razão"));

    EXPECT_EQ(d.ManterUnidades(QStringLiteral(" UN "), QStringLiteral("   ")), QStringLiteral("UN"));
    EXPECT_EQ(d.ManterUnidades(QStringLiteral("UN"), QString()), QStringLiteral("UN"));
    EXPECT_EQ(d.ManterUnidades(QStringLiteral("CX"), QStringLiteral(" UN ")), QStringLiteral("CX\r\nUN"));

    EXPECT_EQ(d.ManterQuantidades(3, 0), QStringLiteral("3,00"));
    EXPECT_EQ(d.ManterQuantidades(3, 36), QStringLiteral("3,00\r\n36,00"));
    EXPECT_EQ(d.ManterValoresUnitarios(12, 1), QStringLiteral("12,00\r\n1,00"));
    EXPECT_EQ(d.ManterValoresUnitarios(12, 0), QStringLiteral("12,00"));
}

// The label is written when the kind changes, so the second NFe key follows without one. The last
// argument is appended once at the end, and only when there is something to print: a note without
// references gives an empty text, not "|".
TEST(DanfeBase, ReferencedDocumentsShareOneLabelPerKind)
{
    REVAzAZaDANFEClass d;
    TNFe n;
    const QString k1 = QStringLiteral("35180612345678000195550010000001231000001234");
    const QString k2 = QStringLiteral("35180612345678000195550010000001241000001235");
    EXPECT_EQ(d.ManterDocreferenciados(n, true, QStringLiteral("|")), QString());
    n.Ide.NFref.Add().refNFe = k1;
    n.Ide.NFref.Add().refNFe = k2;
    // The second argument switches the whole text off, even though the note now has references.
    EXPECT_EQ(d.ManterDocreferenciados(n, false, QStringLiteral("|")), QString());
    EXPECT_EQ(d.ManterDocreferenciados(n, true, QStringLiteral("|")),
              QStringLiteral("NFe Ref.:(3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234), "
                             "(3518 0612 3456 7800 0195 5500 1000 0001 2410 0000 1235)|"));

    TNFe outros;
    // This key and the next differ from k1 only in digits 21 and 22, the document model: 65 is
    // labelled NFCe and 59 CFe-SAT, where 55 gave NFe.
    outros.Ide.NFref.Add().refNFe = QStringLiteral("35180612345678000195650010000001231000001234");
    outros.Ide.NFref.Add().refNFe = QStringLiteral("35180612345678000195590010000001231000001234");
    auto& nf = outros.Ide.NFref.Add().RefNF;
    nf.CNPJ = QStringLiteral("12345678000195");
    nf.serie = 2;
    nf.nNF = 77;
    nf.modelo = 1;
    auto& ecf = outros.Ide.NFref.Add().RefECF;
    ecf.modelo = ECFModRef2D;
    ecf.nECF = QStringLiteral("001");
    ecf.nCOO = QStringLiteral("000123");
    EXPECT_EQ(d.ManterDocreferenciados(outros, true, QString()),
              QStringLiteral("NFCe Ref.:(3518 0612 3456 7800 0195 6500 1000 0001 2310 0000 1234), "
                             "CFe-SAT Ref.:(3518 0612 3456 7800 0195 5900 1000 0001 2310 0000 1234), "
                             "NF Ref.:(série: 2 número: 77 emit: 12.345.678/0001-95 modelo: 1), "
                             "ECF Ref.:(modelo: 2D ECF: 001 COO: 000123)"));
}

TEST(DanfeBase, PdfFolderAndUnimplementedOperations)
{
    QTemporaryDir pasta;
    // Points the default PDF folder into the temporary one; the first check depends on it. A blank
    // path keeps that default, and a given path gains the final slash.
    SetProgramFolderForTests(pasta.path());
    REVAzAZaDANFEClass d;
    EXPECT_EQ(d.PathPDF(), pasta.path() + QStringLiteral("/pdf/"));
    d.SetPathPDF(QStringLiteral("  "));
    EXPECT_EQ(d.PathPDF(), pasta.path() + QStringLiteral("/pdf/"));
    d.SetPathPDF(pasta.path() + QStringLiteral("/saida"));
    EXPECT_EQ(d.PathPDF(), pasta.path() + QStringLiteral("/saida/"));
    // The program folder is set through a free function and outlives `d`, so it is reset before
    // `pasta` deletes the directory. The checks above are EXPECTs, which do not stop the test, so
    // this line is reached even when one fails.
    SetProgramFolderForTests(QString());

    struct Caso { void (REVAzAZaDANFEClass::*op)(const TNFe*); const char* nome; };
    // The first three messages name the operation without "DANFE", as in "Imprimir" for
    // ImprimirDANFE; the others use the method's own name.
    const Caso casos[] = {
        {&REVAzAZaDANFEClass::ImprimirDANFE, "Imprimir"},
        {&REVAzAZaDANFEClass::ImprimirDANFECancelado, "ImprimirCancelado"},
        {&REVAzAZaDANFEClass::ImprimirDANFEResumido, "ImprimirResumido"},
        {&REVAzAZaDANFEClass::ImprimirDANFEPDF, "ImprimirDANFEPDF"},
        {&REVAzAZaDANFEClass::ImprimirDANFEResumidoPDF, "ImprimirDANFEResumidoPDF"},
        {&REVAzAZaDANFEClass::ImprimirEVENTO, "ImprimirEVENTO"},
        {&REVAzAZaDANFEClass::ImprimirEVENTOPDF, "ImprimirEVENTOPDF"},
        {&REVAzAZaDANFEClass::ImprimirINUTILIZACAO, "ImprimirINUTILIZACAO"},
        {&REVAzAZaDANFEClass::ImprimirINUTILIZACAOPDF, "ImprimirINUTILIZACAOPDF"},
    };
    for (const Caso& c : casos) {
        // Each operation must throw: reaching ADD_FAILURE means the call returned. The null note
        // is enough because the exception is expected before any printing. Another exception type
        // is not caught here and fails the test.
        try {
            (d.*c.op)(nullptr);
            ADD_FAILURE() << c.nome;
        } catch (const ZEDArEZoRadavuvir& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.nome) + QStringLiteral(" não implementado em: REVAzAZaDANFEClass"));
        }
    }
}

// Length picks the mask: 14 digits make a CNPJ, 11 a CPF, and empty text stays empty.
TEST(DanfeBase, DocumentMasks)
{
    EXPECT_EQ(FormatarCNPJouCPFDANFE(QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(FormatarCNPJouCPFDANFE(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(FormatarCNPJouCPFDANFE(QString()), QString());
    // Seven digits are a postal code that lost its leading zero as an integer, so the zero returns
    // on the left; five digits are only the prefix, completed on the right with 000.
    EXPECT_EQ(FormatarCEPDANFE(QStringLiteral("1310100")), QStringLiteral("01310-100"));
    EXPECT_EQ(FormatarCEPDANFE(QStringLiteral("13101")), QStringLiteral("13101-000"));
    EXPECT_EQ(FormatarFoneDANFE(QStringLiteral("1133334444")), QStringLiteral("(11)3333-4444"));
}

}  // namespace
