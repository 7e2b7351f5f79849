// The XML text builder: field rendering and alerts, the content filter, the CNPJ/CPF writer,
// the group path, indentation and the TXT side. Every XML text made here must parse.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "nfe/model/Gerador.h"
#include "platform/Cp1252.h"
#include "tests/nfe/model/XmlTestes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ModoArquivo.h"

namespace test_gerador {

// Builds the alert text expected in the default frame. With only a message given, "Nenhum valor
// informado" becomes "TAG: ID:A01/x(Campo) - Nenhum valor informado.", which matches the id, tag
// and description used by the table tests below.
QString alerta(const QString& msg, const QString& tagNivel = QString(), const QString& id = QStringLiteral("A01"),
               const QString& tag = QStringLiteral("x"), const QString& descricao = QStringLiteral("Campo"))
{
    // All five texts go in with one arg call, so a percent sign inside an inserted text is not
    // taken for a further placeholder.
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.").arg(tagNivel, id, tag, descricao, msg);
}

// One wCampo call with the XML and alerts it must leave behind. Rows are filled by position, so a
// field added or moved here shifts every row of the table.
struct CasoCampo {
    const char* nome;
    TfisTipoCampo tipo;
    // Here min and max bound the length of the text, and ocorrencias 0 marks an optional field,
    // which is left out when its value counts as empty. With 1 the tag is written anyway.
    int min, max, ocorrencias;
    TValorCampo valor;
    bool suprimirDecimais;
    const char* xml;
    std::vector<const char*> alertas;  // messages, in the default frame
};

// The rows fix the edges of the length check. A single character under a minimum of 2 raises
// nothing, while "AB" under 3 does. A decimal may run one character over: 1234567890123.45 has 16
// and passes a maximum of 15, but 12345678901234.50 has 17 and is reported. A value that breaks a
// limit is still written.
TEST(TGerador, wCampoTabela)
{
    // Month, minute and second have one digit, so a format that loses a leading zero shows at
    // once. EncodeTime alone leaves the date part at zero, which the date-and-time type treats as
    // no value.
    const TDateTime quando = EncodeDateTime(2018, 3, 25, 13, 5, 9);
    // The double 2.675 lies slightly below its decimal text in binary, yet 2.68 is expected:
    // rounding goes by the number as written. Suppressing decimals drops only a zero fraction, so
    // 15.00 gives 15 but 15.5 gives 15.50.
    const std::vector<CasoCampo> casos = {
        {"opcional zero omitido", tcDe2, 1, 15, 0, Money(0), false, "", {}},
        {"obrigatorio zero escrito", tcDe2, 1, 15, 1, Money(0), false, "<x>0.00</x>", {}},
        {"obrigatorio vazio min 1", tcStr, 1, 60, 1, "", false, "<x/>", {"Nenhum valor informado"}},
        {"obrigatorio vazio min 0", tcStr, 0, 60, 1, "  ", false, "<x/>", {}},
        {"um caractere abaixo do minimo", tcStr, 2, 60, 1, "A", false, "<x>A</x>", {}},
        {"dois caracteres abaixo do minimo", tcStr, 3, 60, 1, "AB", false, "<x>AB</x>",
         {"Tamanho menor que o mínimo permitido [AB]"}},
        {"acima do maximo", tcStr, 1, 3, 1, "ABCD", false, "<x>ABCD</x>", {"Tamanho maior que o máximo permitido [ABCD]"}},
        {"tcDe2 max 15 aceita 16", tcDe2, 1, 15, 1, Money::parse(QStringLiteral("1234567890123.45")), false,
         "<x>1234567890123.45</x>", {}},
        {"tcDe2 max 15 recusa 17", tcDe2, 1, 15, 1, Money::parse(QStringLiteral("12345678901234.5")), false,
         "<x>12345678901234.50</x>", {"Tamanho maior que o máximo permitido [12345678901234.5]"}},
        {"suprimir decimais inteiro de 15", tcDe2, 1, 15, 1, Money(123456789012345LL), true, "<x>123456789012345</x>", {}},
        {"suprimir decimais fracao", tcDe2, 1, 15, 1, 15.5, true, "<x>15.50</x>", {}},
        {"suprimir decimais 15.00", tcDe2, 1, 15, 1, Money(15), true, "<x>15</x>", {}},
        {"tcInt 7 min 2", tcInt, 2, 3, 1, 7, false, "<x>07</x>", {}},
        {"tcNumStr 7 min 3", tcNumStr, 3, 3, 1, "7", false, "<x>007</x>", {}},
        {"2.675 arredonda como escrito", tcDe2, 1, 15, 1, 2.675, false, "<x>2.68</x>", {}},
        {"metade negativa para longe do zero", tcDe2, 1, 15, 1, -0.005, false, "<x>-0.01</x>", {}},
        {"1234.5 com duas casas", tcDe2, 1, 15, 1, 1234.5, false, "<x>1234.50</x>", {}},
        {"tcDe10 de um double", tcDe10, 1, 21, 1, 0.1 + 0.2, false, "<x>0.3000000000</x>", {}},
        {"tcDe10 preco", tcDe10, 1, 21, 1, 19.99, false, "<x>19.9900000000</x>", {}},
        {"tcDe3 texto", tcDe3, 1, 15, 1, "1.2345", false, "<x>1.235</x>", {}},
        {"tcDe2 que nao e numero", tcDe2, 1, 15, 1, "abc", false, "<x>0.00</x>", {}},
        {"tcInt que nao e inteiro", tcInt, 1, 9, 1, "abc", false, "<x>0</x>", {}},
        {"tcDatHor", tcDatHor, 19, 19, 1, quando, false, "<x>2018-03-25T13:05:09</x>", {}},
        {"tcDatHor so hora conta vazio", tcDatHor, 19, 19, 1, EncodeTime(13, 5, 9), false, "<x/>", {"Nenhum valor informado"}},
        {"tcDatHor so hora opcional", tcDatHor, 19, 19, 0, EncodeTime(13, 5, 9), false, "", {}},
        {"tcDat", tcDat, 10, 10, 1, quando, false, "<x>2018-03-25</x>", {}},
        {"tcDatVcto", tcDatVcto, 10, 10, 1, quando, false, "<x>25/03/2018</x>", {}},
        {"tcDatCFe", tcDatCFe, 8, 8, 1, quando, false, "<x>20180325</x>", {}},
        {"tcHor", tcHor, 8, 8, 1, quando, false, "<x>13:05:09</x>", {}},
        {"tcHorCFe", tcHorCFe, 6, 6, 1, quando, false, "<x>130509</x>", {}},
        {"tcDatHorCFe sempre vazio", tcDatHorCFe, 1, 14, 1, quando, false, "<x></x>", {}},
        {"tcBoolStr", tcBoolStr, 4, 5, 1, true, false, "<x>true</x>", {}},
        {"tcEsp digitos", tcEsp, 1, 9, 1, "123", false, "<x>123</x>", {}},
        {"tcEsp com letra", tcEsp, 1, 9, 1, "12a", false, "<x>12a</x>", {"Conteúdo inválido"}},
        {"tcEsp vazio", tcEsp, 1, 9, 1, "", false, "<x/>", {"Conteúdo inválido", "Nenhum valor informado"}},
        {"tcStrOrig nao apara", tcStrOrig, 1, 9, 1, " a ", false, "<x>a</x>", {}},
    };
    // XML and alerts pile up inside a builder, so each row needs a fresh one.
    for (const CasoCampo& c : casos) {
        TGerador g;
        g.Opcoes.SuprimirDecimais = c.suprimirDecimais;
        g.wCampo(c.tipo, QStringLiteral("A01"), QStringLiteral("x"), c.min, c.max, c.ocorrencias, c.valor,
                 QStringLiteral("Campo"));
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml)) << c.nome;
        QStringList esperados;
        for (const char* a : c.alertas)
            esperados << alerta(QString::fromUtf8(a));
        // The whole lists are compared, so an extra alert or another order fails. An empty tcEsp
        // field must report the invalid content first and the missing value second.
        EXPECT_EQ(g.ListaDeAlertas, esperados) << c.nome;
        // Rows that write nothing pass through here as well, so the helper has to accept an empty
        // text.
        EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML)) << c.nome;
    }
}

// An exact decimal is written as its four-place text would be: rounded halves away from
// zero, no sign on a value that rounds to zero, left out only when it is itself zero.
TEST(TGerador, DecimalExatoComoSeuTexto)
{
    // The optional row with -0.0001 is written as 0.00, since leaving out looks at the value
    // before rounding. A carry may lengthen the number: 99999999999.9999 with two places becomes
    // 100000000000.00.
    const struct {
        const char* valor;
        TfisTipoCampo tipo;
        int ocorrencias;
        const char* xml;
    } casos[] = {
        {"0", tcDe2, 1, "<x>0.00</x>"},
        {"0", tcDe2, 0, ""},
        {"-0.0001", tcDe2, 0, "<x>0.00</x>"},
        {"-0.0049", tcDe2, 1, "<x>0.00</x>"},
        {"-0.005", tcDe2, 1, "<x>-0.01</x>"},
        {"0.005", tcDe2, 1, "<x>0.01</x>"},
        {"9.995", tcDe2, 1, "<x>10.00</x>"},
        {"-9.995", tcDe2, 1, "<x>-10.00</x>"},
        {"1234.5678", tcDe2, 1, "<x>1234.57</x>"},
        {"1234.5678", tcDe3, 1, "<x>1234.568</x>"},
        {"1234.5678", tcDe4, 1, "<x>1234.5678</x>"},
        {"-1234.5675", tcDe3, 1, "<x>-1234.568</x>"},
        {"99999999999.9999", tcDe4, 1, "<x>99999999999.9999</x>"},
        {"99999999999.9999", tcDe2, 1, "<x>100000000000.00</x>"},
        {"12.5", tcDe10, 1, "<x>12.5000000000</x>"},
    };
    for (const auto& c : casos) {
        // The same value stands in several rows with different types, so the trace names both for
        // the three checks that have no message of their own.
        SCOPED_TRACE(std::string(c.valor) + " " + std::to_string(int(c.tipo)));
        const Money valor = Money::parse(QLatin1String(c.valor));
        // One builder gets the Money value and the other its four-place text, so the two ways
        // through wCampo can be compared.
        TGerador exato, texto;
        // The limits 1 and 21 hold the longest result here, so length alerts do not blur the
        // comparison.
        exato.wCampo(c.tipo, QStringLiteral("A01"), QStringLiteral("x"), 1, 21, c.ocorrencias, valor);
        texto.wCampo(c.tipo, QStringLiteral("A01"), QStringLiteral("x"), 1, 21, c.ocorrencias, valor.toSqlText(4));
        EXPECT_EQ(exato.ArquivoFormatoXML, QLatin1String(c.xml));
        EXPECT_EQ(exato.ArquivoFormatoXML, texto.ArquivoFormatoXML);
        EXPECT_EQ(exato.ListaDeAlertas, texto.ListaDeAlertas);
    }
}

TEST(TGerador, wCampoAtributosETagVazia)
{
    TGerador g;
    // Blanks around the tag name and the attribute text are cut, which leaves exactly one space
    // between them in the opening tag.
    g.wCampo(tcStr, QStringLiteral("B01"), QStringLiteral(" CPF  "), 0, 11, 1, "1", QString(), true, QStringLiteral(" a=\"1\" "));
    g.wCampo(tcStr, QStringLiteral("B02"), QStringLiteral("y"), 0, 11, 1, "", QString(), true, QStringLiteral("a=\"2\""));
    // The option counts from the moment it is set: y, written before, keeps the short form with
    // its attribute, while z comes out as an opening and a closing tag.
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("z"), 0, 11, 1, "");
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<CPF a=\"1\">1</CPF><y a=\"2\"/><z></z>"));
    // Three tags stand side by side with no common root, and the helper's default accepts that.
    // Tests that build one outer group pass false instead.
    EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML));

    // When only validating, neither the group nor the field reaches the XML, but the empty field
    // with minimum 1 still raises its alert.
    TGerador s;
    s.Opcoes.SomenteValidar = true;
    s.wGrupo(QStringLiteral("g"));
    s.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("x"), 1, 2, 1, "");
    EXPECT_TRUE(s.ArquivoFormatoXML.isEmpty());
    EXPECT_EQ(s.ListaDeAlertas.size(), 1);
}

TEST(TGerador, FiltroDeConteudo)
{
    // Each case is checked twice, as raw text and as a parser reads it, so a character escaped
    // twice or not at all shows up in one of the two.
    struct Caso {
        const char* nome;
        const char* valor;
        bool retirarAcentos;
        const char* xml;
        const char* lido;  // what an XML parser reads back
    };
    // A line break turns into one semicolon, whether it is CR LF together or either alone. In the
    // first case "&gt;;d" therefore holds two: the first ends the entity, the second stands for
    // the break. Runs of blanks shrink to one and the ends are cut.
    const Caso casos[] = {
        {"escapes e quebra de linha", "A & B <c>\r\nd", true, "<x>A &amp; B &lt;c&gt;;d</x>", "A & B <c>;d"},
        {"aspas e apostrofo", "\"x'", true, "<x>&quot;x&#39;</x>", "\"x'"},
        {"acentos e brancos", "  São   Paulo  ", true, "<x>Sao Paulo</x>", "Sao Paulo"},
        {"outros latinos viram branco", "Nº 5 – ok", true, "<x>N 5 ok</x>", "N 5 ok"},
        {"sem retirar acentos", "Ação Nº", false, "<x>Ação Nº</x>", "Ação Nº"},
        {"linhas soltas", "a\rb\nc", true, "<x>a;b;c</x>", "a;b;c"},
        {"numero tambem filtrado", "1&2", true, "<x>1&amp;2</x>", "1&2"},
    };
    for (const Caso& c : casos) {
        TGerador g;
        g.Opcoes.RetirarAcentos = c.retirarAcentos;
        g.wCampo(tcStr, QStringLiteral("A01"), QStringLiteral("x"), 1, 60, 1, QString::fromUtf8(c.valor), QStringLiteral("Campo"));
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml)) << c.nome;
        EXPECT_EQ(XmlTestes::ConteudoLido(g.ArquivoFormatoXML, "x"), QString::fromUtf8(c.lido)) << c.nome;
    }

    // ParseTextoXML off: the rendered text goes as it is.
    TGerador semFiltro;
    // The last argument turns the filter off, so "<b/>" stays markup. The caller then has to
    // supply text that is already valid XML.
    semFiltro.wCampo(tcStr, QStringLiteral("A01"), QStringLiteral("x"), 1, 60, 1, "<b/>", QString(), false);
    EXPECT_EQ(semFiltro.ArquivoFormatoXML, QStringLiteral("<x><b/></x>"));
}

TEST(TGerador, CaractereProibidoFicaDeForaComAlerta)
{
    // Whether accents are removed or kept must make no difference to these characters.
    for (bool retirarAcentos : {true, false}) {
        TGerador g;
        g.Opcoes.RetirarAcentos = retirarAcentos;
        // The emoji lies outside the 16-bit range and takes two QChars in a QString, so it is
        // added from UCS-4. It must be reported once by its full code point, not as two halves.
        const QString valor = QStringLiteral("a\bb–c€d“e") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("f\tg–h");
        g.wCampo(tcStr, QStringLiteral("A01"), QStringLiteral("x"), 1, 60, 1, valor, QStringLiteral("Campo"));
        EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<x>abcdefgh</x>"));
        // Alerts follow the order of first appearance, and a repeated character is reported once:
        // the second dash, before h, adds nothing. Control characters are shown by code only,
        // without quotes.
        const QStringList esperados = {
            alerta(QStringLiteral("Caractere não permitido: (U+0008)")),
            alerta(QStringLiteral("Caractere não permitido: \"–\" (U+2013)")),
            alerta(QStringLiteral("Caractere não permitido: \"€\" (U+20AC)")),
            alerta(QStringLiteral("Caractere não permitido: \"“\" (U+201C)")),
            alerta(QStringLiteral("Caractere não permitido: \"") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\" (U+1F600)")),
            alerta(QStringLiteral("Caractere não permitido: (U+0009)")),
        };
        EXPECT_EQ(g.ListaDeAlertas, esperados);
        EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML));
    }
}

// The digit count picks the tag. With zero filling, 9 digits are padded to an 11-digit CPF and 12
// digits to a 14-digit CNPJ; an empty obligatory number becomes a CNPJ of 14 zeros without an
// alert. A wrong check digit is reported but the number is still written.
TEST(TGerador, wCampoCNPJCPFTabela)
{
    struct Caso {
        const char* numero;
        bool obrigatorio;
        bool preencheZeros;
        const char* xml;
        // These are whole alert texts, unlike in CasoCampo, because the id and tag change with the
        // kind of number. Without zero filling, 12 digits raise two alerts, one for the CNPJ and
        // one for the pair.
        std::vector<const char*> alertas;
    };
    const Caso casos[] = {
        {"529.982.247-25", true, true, "<CPF>52998224725</CPF>", {}},
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", {}},
        {"", false, true, "", {}},
        {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"360305000104", true, true, "<CNPJ>00360305000104</CNPJ>", {}},
        {"123456797", true, true, "<CPF>00123456797</CPF>", {}},
        {"11.222.333/0001-80", true, true, "<CNPJ>11222333000180</CNPJ>", {"TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido."}},
        {"529.982.247-24", true, true, "<CPF>52998224724</CPF>", {"TAG: ID:C02a/CPF(CPF) - Conteúdo inválido."}},
        {"360305000104", true, false, "<CNPJ>360305000104</CNPJ>",
         {"TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido.", "TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."}},
    };
    for (const Caso& c : casos) {
        TGerador g;
        g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QString::fromUtf8(c.numero), c.obrigatorio, c.preencheZeros);
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml)) << c.numero;
        QStringList esperados;
        for (const char* a : c.alertas)
            esperados << QString::fromUtf8(a);
        EXPECT_EQ(g.ListaDeAlertas, esperados) << c.numero;
        EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML)) << c.numero;
    }
}

// The country code decides what is written. With 1058 the digits go out and are checked; with 1600
// even a valid, obligatory CPF leaves an empty tag and no alert.
TEST(TGerador, wCampoCNPJPorPais)
{
    TGerador g;
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("11.222.333/0001-81"), 1058, true);
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("11222333000180"), 1058, true);
    g.wCampoCPF(QStringLiteral("E03"), QStringLiteral("52998224725"), 1600, true);
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<CNPJ>11222333000181</CNPJ><CNPJ>11222333000180</CNPJ><CPF/>"));
    EXPECT_EQ(g.ListaDeAlertas, QStringList{QStringLiteral("TAG: ID:E02/CNPJ(CNPJ(MF)) - Conteúdo inválido.")});
}

TEST(TGerador, TagNivelNosAlertas)
{
    TGerador g;
    // Groups named in this list, parted by bars, stay out of the path that alerts show. It has to
    // be set before the groups are opened.
    g.IgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    // An empty field with minimum 1 raises one alert, and the last entry shows the path at that
    // moment. Each call also leaves an empty tag in the XML.
    auto alertaVazio = [&g](const char* tag) {
        g.wCampo(tcStr, QStringLiteral("Z01"), QString::fromUtf8(tag), 1, 9, 1, "");
        return g.ListaDeAlertas.last();
    };
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe1\""));
    g.wGrupo(QStringLiteral("det nItem=\"1\""));
    g.wGrupo(QStringLiteral("prod"));
    EXPECT_EQ(alertaVazio("a"), QStringLiteral("TAG:<det nItem=\"1\"><prod> ID:Z01/a() - Nenhum valor informado."));
    // A closing name carries no attributes, yet "/det" further down must take off the whole <det
    // nItem="1"> entry.
    g.wGrupo(QStringLiteral("/prod"));
    EXPECT_EQ(g.TagNivel, QStringLiteral("<det nItem=\"1\">"));
    g.wGrupo(QStringLiteral("/det"));
    EXPECT_EQ(g.TagNivel, QString());
    g.wGrupo(QStringLiteral("pag"));
    g.wGrupo(QStringLiteral("detPag"));
    EXPECT_EQ(alertaVazio("tPag"), QStringLiteral("TAG:<pag><detPag> ID:Z01/tPag() - Nenhum valor informado."));
    g.wGrupo(QStringLiteral("/detPag"));
    EXPECT_EQ(g.TagNivel, QStringLiteral("<pag>"));
    g.wGrupo(QStringLiteral("/pag"));
    // Closing an ignored group must leave the path as it is, which is empty here.
    g.wGrupo(QStringLiteral("/infNFe"));
    EXPECT_EQ(g.TagNivel, QString());
    EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML, false));
}

TEST(TGerador, IdentarXML)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.wGrupo(QStringLiteral("a"));
    g.wCampo(tcStr, QStringLiteral("A02"), QStringLiteral("b"), 1, 9, 1, "x");
    g.wGrupo(QStringLiteral("c"));
    g.wCampo(tcStr, QStringLiteral("A03"), QStringLiteral("d"), 0, 9, 1, "", QString(), true, QStringLiteral("k=\"1\""));
    g.wGrupo(QStringLiteral("/c"));
    g.wGrupo(QStringLiteral("/a"));
    // Each level indents by three blanks and each line ends in CR LF: b sits one level deep with 3
    // blanks, d two levels deep with 6.
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<a>\r\n   <b>x</b>\r\n   <c>\r\n      <d/>\r\n   </c>\r\n</a>\r\n"));
    // The level is kept in the options and has to return to 0 once every opened group is closed,
    // or later output would start indented.
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
    EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML, false));
}

TEST(TGerador, FormatoAlertaEDescricao)
{
    TGerador g;
    // The placeholders may stand in any order, and this text replaces the whole default frame.
    g.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%|%TAGNIVEL%");
    g.wGrupo(QStringLiteral("emit"));
    g.wAlerta(QStringLiteral("C03"), QStringLiteral("xNome"), QStringLiteral("  Razão Social "), QStringLiteral("falhou"));
    // A message of blanks only adds no alert, so the list compared next holds the first one alone,
    // with its description trimmed.
    g.wAlerta(QStringLiteral("C03"), QStringLiteral("xNome"), QString(), QStringLiteral("   "));
    EXPECT_EQ(g.ListaDeAlertas, QStringList{QStringLiteral("C03|xNome|Razão Social|falhou|<emit>")});
}

TEST(TGerador, LayoutTXT)
{
    TGerador g;
    // Each layout line begins with the group id that selects it, followed by the record. Field
    // names end in ¨ and are replaced by their values, while ^ID^ waits for the key given at the
    // end.
    g.LayoutArquivoTXT = QStringList{
        QStringLiteral("<A01>A|versao¨|^ID^|"),
        QStringLiteral("<C01>C|xNome¨|xFant¨|"),
        QStringLiteral("<C02A>C02A|CPF¨|"),
    };
    // The second argument selects the layout line, and the attribute inside the group text fills
    // the versao field with 4.00.
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("A01"));
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    // The TXT side gets the value unescaped, so "&" stays a plain character there. xFant is not
    // written in this test and ends as an empty place between bars.
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 1, "Loja & Cia");
    // Level names are matched without regard to letter case: "c02a" finds the <C02A> line.
    g.gtNivel(QStringLiteral("c02a"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("529.982.247-25"));
    g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C01"));  // a record left untouched is dropped
    g.wGrupo(QStringLiteral("/enderEmit"));
    g.wGrupo(QStringLiteral("/emit"));
    g.wGrupo(QStringLiteral("/infNFe"));
    // This call comes after the last group, when the records are complete, and puts the key where
    // ^ID^ stood.
    g.gtAjustarRegistros(QStringLiteral("NFe35180311222333000181550010000001231123456787"));
    EXPECT_EQ(g.ArquivoFormatoTXT, QStringLiteral("A|4.00|NFe35180311222333000181550010000001231123456787|\r\n"
                                                  "C|Loja & Cia||\r\n"
                                                  "C02a|52998224725|\r\n"));
    EXPECT_TRUE(XmlTestes::BemFormado(g.ArquivoFormatoXML, false));

    // Without a layout the TXT side does nothing.
    TGerador x;
    x.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    x.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 1, "Loja");
    x.gtAjustarRegistros(QStringLiteral("1"));
    EXPECT_TRUE(x.ArquivoFormatoTXT.isEmpty());
}

TEST(TGerador, SalvarArquivoEmUtf8SemMarca)
{
    QTemporaryDir dir;
    TGerador g;
    // Accents must be kept here, or the file would hold plain ASCII and the encoding would go
    // untested.
    g.Opcoes.RetirarAcentos = false;
    g.wCampo(tcStr, QStringLiteral("A01"), QStringLiteral("x"), 1, 60, 1, "Ação");
    const QString caminho = dir.filePath(QStringLiteral("a.xml"));
    EXPECT_TRUE(g.SalvarArquivo(caminho, fgXML));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared directly: ç is C3 A7 and ã is C3 A3 in UTF-8, and the text starts at
    // "<" with no byte order mark before it.
    EXPECT_EQ(f.readAll(), QByteArray("<x>A\xC3\xA7\xC3\xA3o</x>"));
    // The mode is octal 0600: the owner may read and write, and nobody else has access.
    EXPECT_EQ(ModoDoArquivo(caminho), 0600u);
    // A folder that does not exist is not created; saving there raises EFileError instead of
    // returning false.
    EXPECT_THROW(g.SalvarArquivo(dir.filePath(QStringLiteral("nao/existe/a.xml"))), EFileError);
}

}  // namespace test_gerador
