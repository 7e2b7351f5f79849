// The TXT layout table: the number of templates of each version, their form (upper case,
// LF then CR after each), the versions it does not know, the templates the older versions
// derive by their changes, and the field positions a reader finds in them.
#include <gtest/gtest.h>

#include <QStringList>

#include "nfe/model/LayoutTXT.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeRTXT.h"
#include "tests/support/QtPrinters.h"

namespace test_layout_txt {

// The template of a record as "<KEY>|RECORD|FIELDS" (the alignment blanks dropped); empty
// when the version has none.
QString Modelo(const QString& versao, const QString& registro)
{
    // Templates are tried in the order of the table and the first whose record name matches is the
    // answer. The search goes by the name after the key, because several records can share one
    // key: in 4.00 both O10 and O11 stand under "<O07>".
    for (const QString& linha : LinhasLayoutTXT(versao)) {
        // The key runs up to and including the first ">". For "<B01>" that gives fim = 4, so
        // left(5) is the key and mid(5) the rest. A line without ">" would give -1, hence an empty
        // key and the whole line as the rest.
        const qsizetype fim = linha.indexOf(u'>');
        const QString chave = linha.left(fim + 1);
        const QString resto = linha.mid(fim + 1).trimmed();
        // The whole first field is compared, not a prefix, so asking for "N10" does not stop at
        // "N10A" or "N10G".
        if (resto.section(u'|', 0, 0) == registro)
            return chave + u'|' + resto;
    }
    // A null QString equals an empty one in Qt, so the table rows that expect "" for a missing
    // record match this result.
    return QString();
}


// Checks the raw text and the list of lines against each other: both must give the same number of
// templates for a version. A template added to or removed from the layout needs its count changed
// here too.
TEST(LayoutTXT, EachVersionHasItsTemplatesInUpperCaseEachFollowedByLineFeedThenCarriageReturn)
{
    const struct {
        const char* versao;
        int modelos;
    } casos[] = {{"4.00", 118}, {"3.10", 118}, {"2.00", 105}, {"1.10", 87}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        const QString texto = ObterLayoutTXT(QLatin1String(c.versao));
        // The counts below rest on the text ending with the separator, so the test stops here if
        // it does not.
        ASSERT_TRUE(texto.endsWith(QStringLiteral("\n\r")));
        const QStringList partes = texto.split(QStringLiteral("\n\r"));
        // A separator after each template, the last included, makes the split give one part more
        // than there are templates: 118 templates give 119 parts, the last one empty.
        ASSERT_EQ(partes.size(), c.modelos + 1);
        EXPECT_TRUE(partes.last().isEmpty());
        // The bound i + 1 leaves out the empty part after the last separator, which would fail the
        // checks on content.
        for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
            const QString& p = partes.at(i);
            EXPECT_FALSE(p.isEmpty());
            // A LF or CR still inside a part means the separators are not clean LF CR pairs. For
            // example, LF CR LF between two templates would leave a LF at the start of the second.
            EXPECT_FALSE(p.contains(u'\n') || p.contains(u'\r')) << p.toStdString();
            EXPECT_EQ(p, p.toUpper());
            EXPECT_TRUE(p.startsWith(u'<')) << p.toStdString();
        }
        // The list has no entry for the empty text after the last separator: 118 lines, not 119.
        EXPECT_EQ(LinhasLayoutTXT(QLatin1String(c.versao)).size(), c.modelos);
    }
}

TEST(LayoutTXT, AnyOtherVersionTextGivesNothing)
{
    // The version is matched as exact text, not as a number: "4.0" is not taken for "4.00", blanks
    // around it are not trimmed, and a decimal comma is not accepted.
    for (const char* v : {"4.0", "", "5.00", "4.00 ", " 4.00", "3.1", "4,00"}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(ObterLayoutTXT(QLatin1String(v)).isEmpty());
        EXPECT_TRUE(LinhasLayoutTXT(QLatin1String(v)).isEmpty());
    }
}

TEST(LayoutTXT, HeaderComesFirstAndRecordAHoldsTheVersionAndTheIdPlaceholder)
{
    const QStringList v400 = LinhasLayoutTXT(QStringLiteral("4.00"));
    // first() must not be called on an empty list, so the test ends here if the version gave no
    // lines.
    ASSERT_FALSE(v400.isEmpty());
    EXPECT_TRUE(v400.first().startsWith(QStringLiteral("<B>")));
    EXPECT_EQ(v400.first().mid(3).trimmed(), QStringLiteral("NOTA FISCAL|1"));
    EXPECT_EQ(v400.at(1).mid(5).trimmed(), QStringLiteral("A|4.00|^ID^"));
    for (const char* v : {"3.10", "2.00", "1.10"}) {
        SCOPED_TRACE(v);
        // section from field 1 on takes what follows the first ">", so this check does not depend
        // on the length of the key.
        EXPECT_EQ(LinhasLayoutTXT(QLatin1String(v)).first().section(u'>', 1).trimmed(), QStringLiteral("NOTA FISCAL|1"));
        EXPECT_EQ(Modelo(QLatin1String(v), QStringLiteral("A")), QStringLiteral("<B01>|A|") + QLatin1String(v) +
                                                                      QStringLiteral("|^ID^"));
    }
    // The markers are the Unicode characters.
    EXPECT_TRUE(ObterLayoutTXT(QStringLiteral("4.00")).contains(QStringLiteral("|CNPJ\u00A8")));
}

TEST(LayoutTXT, TemplatesOfEachVersionAndTheirKeys)
{
    // Each row fixes the key, the record name and the full field order of one template. Rows with
    // an empty template matter as much as the others: they show that a version does not pick up a
    // record that belongs to another one, as W04C, present in 3.10 but not in 4.00 or 2.00.
    const struct {
        const char* versao;
        const char* registro;
        const char* modelo;  // empty: the version has no such record
    } casos[] = {
        // 4.00
        {"4.00", "ZB", "<ZB>|ZB|XNEMP¨|XPED¨|XCONT¨"},
        {"4.00", "ZC", "<ZC>|ZC|SAFRA¨|REF¨|QTOTMES¨|QTOTANT¨|QTOTGER¨|VFOR¨|VTOTDED¨|VLIQFOR¨"},
        {"4.00", "O10", "<O07>|O10|VBC¨|PIPI¨|VIPI¨"},
        {"4.00", "O11", "<O07>|O11|QUNID¨|VUNID¨|VIPI¨"},
        {"4.00", "GA02", "<G01>|GA02|CNPJ¨"},
        {"4.00", "GA03", "<G01>|GA03|CPF¨"},
        {"4.00", "O", "<O01>|O|CNPJPROD¨|CSELO¨|QSELO¨|CENQ¨"},
        {"4.00", "N", "<N01>|N"},
        {"4.00", "YA", "<YA>|YA|INDPAG¨|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"},
        {"4.00", "W04C", ""},
        // 3.10
        {"3.10", "B", "<B01>|B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DHEMI¨|DHSAIENT¨|TPNF¨|IDDEST¨|CMUNFG¨|TPIMP¨|"
                      "TPEMIS¨|CDV¨|TPAMB¨|FINNFE¨|INDFINAL¨|INDPRES¨|PROCEMI¨|VERPROC¨|DHCONT¨|XJUST¨"},
        {"3.10", "O", "<O01>|O|CLENQ¨|CNPJPROD¨|CSELO¨|QSELO¨|CENQ¨"},
        {"3.10", "I05C", "<I05C>|I05C|CEST¨"},
        {"3.10", "I80", ""},
        {"3.10", "LA11", ""},
        {"3.10", "K", "<K01>|K|NLOTE¨|QLOTE¨|DFAB¨|DVAL¨|VPMC¨"},
        {"3.10", "W04C", "<W04C>|W04C|VFCPUFDEST¨"},
        {"3.10", "W04G", "<W04G>|W04G|VICMSUFREMET¨"},
        {"3.10", "YA09", ""},
        {"3.10", "YA", "<YA>|YA|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"},
        {"3.10", "ZB", "<ZB>|ZB|XNEMP¨|XPED¨|XCONT¨"},
        {"3.10", "R02", "<R01>|R02|VBC¨|PPIS¨"},
        // 2.00
        {"2.00", "B", "<B01>|B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨|DSAIENT¨|HSAIENT¨|TPNF¨|CMUNFG¨|TPIMP¨|"
                      "TPEMIS¨|CDV¨|TPAMB¨|FINNFE¨|PROCEMI¨|VERPROC¨|DHCONT¨|XJUST¨"},
        {"2.00", "B20A", "<B20A>|B20A|CUF¨|AAMM¨|IE¨|MOD¨|SERIE¨|NNF¨"},
        {"2.00", "BA02", ""},
        {"2.00", "E03A", ""},
        {"2.00", "GA02", ""},
        {"2.00", "L", "<L00>|L|TPARMA¨|NSERIE¨|NCANO¨|DESCR¨"},
        {"2.00", "L117", "<L117>|L117|VBCICMSSTCONS¨|VICMSSTCONS¨|UFCONS¨"},
        {"2.00", "N06", "<N06>|N06|ORIG¨|CST¨"},
        {"2.00", "N10G", "<N10G>|N10G|ORIG¨|CSOSN¨|MODBCST¨|VBCSTRET¨|VICMSSTRET¨"},
        {"2.00", "NA", ""},
        {"2.00", "N10H", "<N10H>|N10H|ORIG¨|CSOSN¨|MODBC¨|VBC¨|PREDBC¨|PICMS¨|VICMS¨|MODBCST¨|PMVAST¨|PREDBCST¨|VBCST¨|"
                         "PICMSST¨|VICMSST¨|PCREDSN¨|VCREDICMSSN¨"},
        {"2.00", "W04C", ""},
        {"2.00", "X22", "<X22>|X22|PLACA¨|UF¨|RNTC¨"},
        {"2.00", "ZA", "<ZA01>|ZA|UFEMBARQ¨|XLOCEMBARQ¨"},
        {"2.00", "ZB", "<ZB01>|ZB|XNEMP¨|XPED¨|XCONT¨"},
        {"2.00", "ZC", ""},
        // 1.10
        {"1.10", "B", "<B01>|B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨|DSAIENT¨|TPNF¨|CMUNFG¨|TPIMP¨|TPEMIS¨|"
                      "CDV¨|TPAMB¨|FINNFE¨|PROCEMI¨|VERPROC¨"},
        {"1.10", "C", "<C01>|C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨"},
        {"1.10", "C02", "<C01>|C02|CNPJ¨"},
        {"1.10", "C05", "<C05>|C05|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨|CEP¨|CPAIS¨|XPAIS¨|FONE¨"},
        {"1.10", "F", "<F01>|F|CNPJ¨|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨"},
        {"1.10", "F02", ""},
        {"1.10", "N10", "<N10>|N10|ORIG¨|CST¨|MODBC¨|VBC¨|PREDBC¨|PICMS¨|VICMS¨|MODBCST¨|PMVAST¨|PREDBCST¨|VBCST¨|"
                        "PICMSST¨|VICMSST¨"},
        {"1.10", "N10A", ""},
        {"1.10", "N10C", ""},
        {"1.10", "N10H", ""},
        {"1.10", "J", "<J01>|J|TPOP¨|CHASSI¨|CCOR¨|XCOR¨|POT¨|CM3¨|PESOL¨|PESOB¨|NSERIE¨|TPCOMB¨|NMOTOR¨|CMKG¨|DIST¨|"
                      "RENAVAM¨|ANOMOD¨|ANOFAB¨|TPPINT¨|TPVEIC¨|ESPVEIC¨|VIN¨|CONDVEIC¨|CMOD¨"},
        {"1.10", "U", "<U01>|U|VBC¨|VALIQ¨|VISSQN¨|CMUNFG¨|CLISTSERV¨"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.versao), QLatin1String(c.registro)).toStdString());
        // The expected text is decoded as UTF-8 because the marker "¨" takes two bytes there; read
        // as Latin-1 it would become two characters and no row with fields would match. The
        // version and the record name are plain ASCII, so Latin-1 does for them.
        EXPECT_EQ(Modelo(QLatin1String(c.versao), QLatin1String(c.registro)), QString::fromUtf8(c.modelo));
    }
    // 4.00 writes neither the IPI class of framing nor the payment indicator of "B".
    EXPECT_FALSE(Modelo(QStringLiteral("4.00"), QStringLiteral("B")).contains(QStringLiteral("|INDPAG¨")));
    // This check covers the whole text, whereas the one for INDPAG looks at "B" alone, since YA of
    // 4.00 does have an INDPAG field.
    EXPECT_FALSE(ObterLayoutTXT(QStringLiteral("4.00")).contains(QStringLiteral("CLENQ")));
}

TEST(LayoutTXT, OlderVersionsKeepTheOrderOfTheTemplatesAroundTheirChanges)
{
    // Reduces a version to its record names in table order. The header has no record letter, so
    // its entry is "NOTA FISCAL", the text before its bar.
    auto registros = [](const QString& versao) {
        QStringList r;
        for (const QString& linha : LinhasLayoutTXT(versao))
            r << linha.section(u'>', 1).trimmed().section(u'|', 0, 0);
        return r;
    };
    const QStringList v310 = registros(QStringLiteral("3.10"));
    const qsizetype w02 = v310.indexOf(QStringLiteral("W02"));
    ASSERT_GE(w02, 0);
    // W04C, which 4.00 does not have, must come right after W02 and ahead of W04E, not at the end
    // of the table.
    EXPECT_EQ(v310.mid(w02, 5), (QStringList{"W02", "W04C", "W04E", "W04G", "W17"}));
    const QStringList v200 = registros(QStringLiteral("2.00"));
    // The first twelve records are compared as one run, so a record too many, one missing or two
    // swapped near the top all show here.
    EXPECT_EQ(v200.mid(0, 12), (QStringList{"NOTA FISCAL", "A", "B", "B13", "B14", "B20A", "B20D", "B20E", "B20I", "B20J",
                                            "C", "C02"}));
    const QStringList v110 = registros(QStringLiteral("1.10"));
    // 2.00 and older have no ZC, so ZB closes the table of 1.10.
    EXPECT_EQ(v110.last(), QStringLiteral("ZB"));
    const qsizetype e05 = v110.indexOf(QStringLiteral("E05"));
    ASSERT_GE(e05, 0);
    // 1.10 has no F02, so G must follow F directly.
    EXPECT_EQ(v110.mid(e05, 4), (QStringList{"E05", "F", "G", "H"}));
}

TEST(LayoutTXT, AFieldsPositionCountsTheBarsBeforeItsNameInTheRecordsTemplate)
{
    // The document is declared before the reader that takes it, so it is destroyed after the
    // reader.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    // Builds the line as the position search is given it here: the template without its key, with
    // the character U+00A7 set before the record name, as in "§GA02|CNPJ¨".
    auto preparado = [](const QString& registro) {
        for (const QString& linha : LinhasLayoutTXT(QStringLiteral("4.00"))) {
            const QString resto = linha.mid(linha.indexOf(u'>') + 1).trimmed();
            if (resto.section(u'|', 0, 0) == registro)
                return QString(QChar(0x00A7)) + resto;
        }
        return QString();
    };
    const struct {
        const char* registro;
        const char* campo;
        int posicao;
    } casos[] = {
        {"I18", "CNPJ", 9}, {"I18", "cnpj", 9},      {"I", "CNPJ", 0},     {"I", "CNPJFab", 7}, {"I18", "NDI", 1},
        {"I18", "cExportador", 11}, {"C02", "CNPJ", 1}, {"B", "indPag", 0}, {"N", "orig", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.registro), QLatin1String(c.campo)).toStdString());
        const QString linha = preparado(QLatin1String(c.registro));
        // Without this stop, a record missing from the layout could pass the rows that expect 0.
        ASSERT_FALSE(linha.isEmpty());
        EXPECT_EQ(leitor.LocalizarPosicaoTAG(QLatin1String(c.campo), linha), c.posicao);
    }
}

}  // namespace test_layout_txt
