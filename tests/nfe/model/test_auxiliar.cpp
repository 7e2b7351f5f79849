// Auxiliary fiscal routines: state codes, code checks, key fields, time zones and the text
// filters.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "nfe/model/Auxiliar.h"
#include "tests/support/FusoDoSistema.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

namespace test_auxiliar {

// Checks the auxiliary fiscal routines against written results: state, city and country codes, the
// access key and its fields, number and date texts, time zone offsets, and the filters that escape
// and decode XML text. Most tests walk a table of cases and print the input when one fails. The
// key tests cut and alter the one valid key declared here. The time zone tests change the
// configuration that TimeZoneConf() shares with the whole program, so their fixture puts the mode
// back after each of them.
const QString ChaveValida = QStringLiteral("35180311222333000181550010000001231123456787");

TEST(Auxiliar, CodigosDeUF)
{
    // The two directions are not inverses: 90 and 53 both give DF, but DF gives back only 53. An
    // unknown code gives an empty text. EX and XX both give 0, so only ValidarUFDFe tells the
    // accepted EX from an unknown state.
    EXPECT_EQ(CodigoParaUF(35), QStringLiteral("SP"));
    EXPECT_EQ(CodigoParaUF(90), QStringLiteral("DF"));
    EXPECT_EQ(CodigoParaUF(53), QStringLiteral("DF"));
    EXPECT_EQ(CodigoParaUF(12), QStringLiteral("AC"));
    EXPECT_EQ(CodigoParaUF(17), QStringLiteral("TO"));
    EXPECT_EQ(CodigoParaUF(91), QString());
    EXPECT_EQ(CodigoParaUF(99), QString());
    EXPECT_EQ(UFparaCodigo(QStringLiteral("SP")), 35);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("DF")), 53);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("EX")), 0);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("XX")), 0);
    EXPECT_TRUE(ValidarUFDFe(QStringLiteral("EX")));
    EXPECT_FALSE(ValidarUFDFe(QStringLiteral("XX")));
    EXPECT_TRUE(ValidarCodigoUF(90));
    EXPECT_FALSE(ValidarCodigoUF(91));
}

TEST(Auxiliar, Municipio)
{
    // The check digit doubles every second digit and adds the digits of each product. For 4106902
    // that gives 4, 2, 0, 3 (from 12), 9 and 0, a sum of 18, and 20 - 18 = 2, the seventh digit.
    // By the same sum 2201919 should end in 1, so it passes only through its exemption.
    const struct {
        int codigo;
        bool valido;
    } casos[] = {
        {3550308, true},   // the digits 3, 5, 5, 0, 3, 0 sum to 12: the seventh must be 8
        {3550307, false},
        {4106902, true},
        {3500008, false},  // digits 3-6 "0000"
        {9999999, true},   // abroad
        {2201919, true},   // exempt from the check digit
        {2201918, false},  // shares the exempt code's first six digits
        {9950308, false},  // state 99
        {355030, false},   // six digits
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarMunicipio(c.codigo), c.valido) << c.codigo;
}

TEST(Auxiliar, CodigoPaisSuframaServicoModelo)
{
    // The result has three values, 1, 0 and -1, and must not be used as a boolean: -1 would count
    // as true in C++.
    EXPECT_EQ(VerificarCodigoPais(1058), 1);
    EXPECT_EQ(VerificarCodigoPais(19), 0);
    EXPECT_EQ(VerificarCodigoPais(18), -1);
    EXPECT_EQ(VerificarCodigoPais(11058), 1);  // a longer number keeps its last four digits

    EXPECT_TRUE(ValidarInscricaoSuframa(QStringLiteral("200021006")));
    EXPECT_FALSE(ValidarInscricaoSuframa(QStringLiteral("200021005")));
    EXPECT_FALSE(ValidarInscricaoSuframa(QStringLiteral("20002100")));
    // A wrong digit or length gives false, but a character that is not a digit throws, so a caller
    // has two kinds of refusal to handle.
    EXPECT_THROW(ValidarInscricaoSuframa(QStringLiteral("2000.21006")), EConvertError);

    EXPECT_TRUE(ValidarItemListaServicos(101));
    EXPECT_TRUE(ValidarItemListaServicos(4001));
    EXPECT_FALSE(ValidarItemListaServicos(109));

    // The answer depends on the layout version passed: model 2 is accepted at 4.00 and refused at
    // 3.10, while model 1 is already accepted at 3.10.
    EXPECT_TRUE(ValidarModeloReferenciado(2, 4.00));
    EXPECT_FALSE(ValidarModeloReferenciado(2, 3.10));
    EXPECT_TRUE(ValidarModeloReferenciado(1, 3.10));
}

TEST(Auxiliar, Chave)
{
    int digito = -1;
    // The function takes the key without its digit, 43 characters, and writes the digit to its
    // first argument.
    EXPECT_TRUE(CalcularDigitoChave(digito, ChaveValida.left(43)));
    EXPECT_EQ(digito, 7);
    // With a wrong length the output is overwritten too: the 7 from the call before becomes 0, so
    // the return value has to be checked before the digit is used.
    EXPECT_FALSE(CalcularDigitoChave(digito, ChaveValida.left(42)));
    EXPECT_EQ(digito, 0);

    EXPECT_TRUE(ValidarChave(ChaveValida));
    QString errada = ChaveValida;
    // Only the last character changes, from 7 to 8, so whatever refuses this key does so because
    // of the check digit.
    errada[43] = u'8';
    EXPECT_FALSE(ValidarChave(errada));
    // Spaces between the groups of four do not matter.
    QString agrupada;
    // Eleven groups of four, each followed by a space, the last one included: 55 characters that
    // must count as the same 44 digits.
    for (int i = 0; i < 44; i += 4)
        agrupada += ChaveValida.mid(i, 4) + u' ';
    EXPECT_TRUE(ValidarChave(agrupada));
    EXPECT_FALSE(ValidarChave(ChaveValida.left(43)));

    // The four digits are year and month, so 1803 is March 2018. Months 00 and 13 are refused, and
    // a letter gives false instead of an exception.
    EXPECT_TRUE(ValidarAnoMesChave(QStringLiteral("1803")));
    EXPECT_FALSE(ValidarAnoMesChave(QStringLiteral("1813")));
    EXPECT_FALSE(ValidarAnoMesChave(QStringLiteral("1800")));
    EXPECT_FALSE(ValidarAnoMesChave(QStringLiteral("18a3")));

    // The fields are read by position, counted from 0: state at 0, model at 20, emission type at
    // 34, numeric code at 35 and the digit at 43. For a key with a wrong digit, the model comes
    // back empty and the emission type as 0, though both fields are intact in the text.
    EXPECT_EQ(ExtrairModeloChave(ChaveValida), QStringLiteral("55"));
    EXPECT_EQ(ExtrairModeloChave(errada), QString());
    EXPECT_EQ(ExtrairCodigoUFChave(ChaveValida), 35);
    EXPECT_EQ(ExtrairTipoEmissaoChave(ChaveValida), 1);
    EXPECT_EQ(ExtrairTipoEmissaoChave(errada), 0);
    EXPECT_EQ(ExtrairCodigoNumericoChave(ChaveValida), 12345678);
    EXPECT_EQ(ExtrairDigitoChave(ChaveValida), 7);
}

TEST(Auxiliar, ChaveDeEmitenteIdentificadoPorCPF)
{
    // A producer's key: three zeros and the CPF in the issuer's field.
    const auto chave = [](const QString& emitente) {
        // Six digits of state and date, 14 of issuer and 23 of the rest make the 43 that the digit
        // is computed from. The literal has 24 characters, and left(23) drops its final 0, which
        // stands in the check digit's place.
        const QString corpo = QStringLiteral("351803") + emitente + QStringLiteral("550010000001231123456780").left(23);
        int digito = 0;
        // This has to be an EXPECT: an ASSERT returns without a value, which does not compile in a
        // lambda that returns a QString.
        EXPECT_TRUE(CalcularDigitoChave(digito, corpo));
        return corpo + QString::number(digito);
    };
    // Makes sure the field does not pass as a CNPJ, so that the first case below can only be
    // accepted through its CPF.
    ASSERT_FALSE(ValidarCNPJDFe(QStringLiteral("00011144477735")));
    const struct {
        const char* emitente;
        bool valida;
    } casos[] = {
        {"00011144477735", true},   // a valid CPF
        {"00011144477736", false},  // the CPF's check digit wrong
        {"10011144477735", false},  // no three zeros: neither a CNPJ nor a CPF
        {"11222333000181", true},   // a CNPJ, as before
    };
    for (const auto& c : casos) {
        // The key's own digit is computed anew for each issuer, so a refusal comes from the
        // issuer's field and not from the key's digit.
        const QString k = chave(QString::fromLatin1(c.emitente));
        ASSERT_EQ(k.size(), 44);
        EXPECT_EQ(ValidarChave(k), c.valida) << c.emitente;
        EXPECT_EQ(ExtrairModeloChave(k), c.valida ? QStringLiteral("55") : QString()) << c.emitente;
    }
}

TEST(Auxiliar, DataHoraENumeros)
{
    // The 700 milliseconds are cut, not rounded: the seconds stay 09.
    EXPECT_EQ(FormatarDataHoraXML(EncodeDateTime(2018, 3, 5, 7, 8, 9, 700)), QStringLiteral("2018-03-05T07:08:09"));
    // The width is exact, not a minimum: 123 in two places loses its first digit and gives 23.
    EXPECT_EQ(IntToStrZero(123, 2), QStringLiteral("23"));
    EXPECT_EQ(IntToStrZero(7, 3), QStringLiteral("007"));
    // With the flag on, a number is trimmed and padded with zeros to three places. A text with a
    // letter, such as 7A, is left as it is, and with the flag off nothing is padded.
    EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral(" 7 ")), QStringLiteral("007"));
    EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral("12")), QStringLiteral("012"));
    EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral("7A")), QStringLiteral("7A"));
    EXPECT_EQ(AjustarNumeroEndereco(false, QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(HexParaInteiro(QStringLiteral("1F")), 31);
    EXPECT_EQ(HexParaTexto(QStringLiteral("4142")), QStringLiteral("AB"));
    EXPECT_EQ(IifVariant(true, 1, 2), 1);
    // The text must begin with a whole item, and an item counts only between two bars. So infNFe
    // alone does not match the item infNFe versao, a list without bars has no items, and the empty
    // item in || matches nothing, although every text begins with an empty one.
    EXPECT_TRUE(IniciaComItemLista(QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("|NFe xmlns|infNFe versao|")));
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("infNFe"), QStringLiteral("|NFe xmlns|infNFe versao|")));
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("abc"), QStringLiteral("||")));
    EXPECT_TRUE(IniciaComItemLista(QStringLiteral("obsFisco xCampo"), QStringLiteral("x|CFe xmlns|obsCont|obsFisco|y")));
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("y"), QStringLiteral("|obsCont|y")));  // after the last bar
    EXPECT_FALSE(IniciaComItemLista(QStringLiteral("obs"), QStringLiteral("|obsCont|")));
    EXPECT_FALSE(IniciaComItemLista(QString(), QStringLiteral("|obsCont|")));
    // Positions count from 1, and 0 means not found. In banana the search from 3 starts at the
    // first n and finds the a at 4.
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("a"), QStringLiteral("banana"), 1), 2);
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("a"), QStringLiteral("banana"), 3), 4);
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("x"), QStringLiteral("banana"), 1), 0);
}

// The tag search finds what QStringView::indexOf finds, tags or not.
TEST(Auxiliar, AchaTagFindsWhatIndexOfFinds)
{
    // The doubled < before vProd> is deliberate: a search that fails at the first < must go on at
    // the very next character, or it misses the tag starting there. The text also ends in an
    // unfinished tag, so that comparisons run up to its last character.
    const QString texto = QStringLiteral("<det nItem=\"1\"><prod><<vProd>1.00</vProd></prod></det><vProd/>x</");
    const char* agulhas[] = {"<vProd>", "</vProd>", "</det>", "<det ", "<", "</", "x</", "vProd", "<vProd/>",
                             "</prod></det><vProd/>x</", "<nada>", "</det>x", ""};
    for (const char* a : agulhas) {
        const QString agulha = QString::fromLatin1(a);
        // The last starts are the edges: size - 3 is exactly where x</ begins, size leaves nothing
        // to search, and size + 1 is past the end. The expected values come from indexOf itself,
        // so the empty needle needs no rule of its own here.
        for (qsizetype de : {qsizetype(0), qsizetype(1), qsizetype(20), texto.size() - 3, texto.size(), texto.size() + 1})
            EXPECT_EQ(AchaTag(texto, agulha, de), QStringView(texto).indexOf(agulha, de)) << a << " de " << de;
    }
    EXPECT_EQ(AchaTag(QStringView(), QStringLiteral("<a>")), -1);
}

// The detection mode belongs to a configuration shared by the whole program. Without this reset a
// test that leaves tzPCN or tzManual set would change the offsets that later tests read.
class FusoHorario : public ::testing::Test {
protected:
    void TearDown() override { TimeZoneConf().SetModoDeteccao(tzSistema); }
};

TEST_F(FusoHorario, ModoPCN)
{
    TimeZoneConf().SetModoDeteccao(tzPCN);
    // In this mode the offset is the state's standard one, plus an hour in summer time where the
    // state had it: MT is -04:00, and -03:00 in January 2018. AM, AC and BA keep one offset all
    // year. An empty state and the code 90 give the same as SP in January, while EX stays at
    // -03:00.
    const struct {
        const char* uf;
        int ano, mes, dia;
        const char* fuso;
    } casos[] = {
        {"SP", 2018, 1, 15, "-02:00"}, {"SP", 2018, 3, 15, "-03:00"}, {"MT", 2018, 1, 15, "-03:00"},
        {"AM", 2018, 1, 15, "-04:00"}, {"AC", 2018, 1, 15, "-05:00"}, {"AC", 2018, 7, 15, "-05:00"},
        {"EX", 2018, 1, 15, "-03:00"}, {"", 2018, 1, 15, "-02:00"},    {"90", 2018, 1, 15, "-02:00"},
        {"BA", 2018, 1, 15, "-03:00"}, {"MS", 2018, 7, 15, "-04:00"},
        // Summer time was abolished in 2019: no season from 2019/2020 on.
        {"SP", 2020, 1, 15, "-03:00"}, {"SP", 2019, 11, 20, "-03:00"}, {"MT", 2020, 1, 15, "-04:00"},
        {"SP", 2019, 2, 10, "-02:00"},  // the 2018/2019 season still counted
        // The 2018/2019 season began on the first Sunday of November.
        {"SP", 2018, 10, 21, "-03:00"}, {"SP", 2018, 11, 3, "-03:00"}, {"SP", 2018, 11, 4, "-02:00"},
        {"MT", 2018, 10, 28, "-04:00"}, {"SP", 2017, 10, 15, "-02:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FusoHorarioUF(QString::fromUtf8(c.uf), EncodeDate(c.ano, c.mes, c.dia)), QString::fromUtf8(c.fuso))
            << c.uf << ' ' << c.ano << '-' << c.mes << '-' << c.dia;
}

TEST_F(FusoHorario, HorarioDeVeraoLimites)
{
    // 2015: Carnival Sunday (15 February) is the third Sunday of February: one week later.
    EXPECT_TRUE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2015, 2, 21)));
    // The end is compared as a moment at midnight and belongs to the season: 22 February at 00:00
    // is still summer time, and one minute later it is not.
    EXPECT_TRUE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2015, 2, 22)));
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDateTime(2015, 2, 22, 0, 1, 0)));
    // 2016/2017: from the third Sunday of October (16 October 2016) to that of February.
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2016, 10, 15)));
    // The start belongs to the season from its first midnight, so the day before is out and this
    // one is in.
    EXPECT_TRUE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2016, 10, 16)));
    EXPECT_TRUE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2017, 2, 19)));
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2017, 2, 20)));
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("BA"), EncodeDate(2017, 1, 10)));
    // 2018/2019: from the first Sunday of November (4 November 2018).
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2018, 10, 21)));
    // One hour before the start, to show that the season begins at midnight and not at some time
    // on the eve.
    EXPECT_FALSE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDateTime(2018, 11, 3, 23, 0, 0)));
    EXPECT_TRUE(HorarioDeVeraoUF(QStringLiteral("SP"), EncodeDate(2018, 11, 4)));
}

TEST_F(FusoHorario, ModoManualESistema)
{
    // A separate configuration, so the shared one stays untouched until Assign copies this one
    // over it below.
    TTimeZoneConf conf;
    conf.SetTimeZoneStr(QStringLiteral("-03:00"));
    EXPECT_EQ(conf.TimeZoneStr(), QString());  // ignored outside tzManual
    conf.SetModoDeteccao(tzManual);
    // Manual mode with no value set falls back to the system's offset. The value given before the
    // change of mode was not kept for later.
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());
    // Each value breaks a single rule, in the order length, sign, colon, hour, minute, so each
    // message can be tied to its own check. The messages are compared word for word.
    const struct {
        const char* valor;
        const char* mensagem;
    } recusados[] = {
        {"-03:0", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const auto& r : recusados) {
        try {
            conf.SetTimeZoneStr(QString::fromUtf8(r.valor));
            ADD_FAILURE() << r.valor << " accepted";
        } catch (const EKorva& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.mensagem)) << r.valor;
        }
    }
    // The highest hour the message allows is itself accepted.
    conf.SetTimeZoneStr(QStringLiteral("+14:00"));
    EXPECT_EQ(conf.TimeZoneStr(), QStringLiteral("+14:00"));
    // Blanks clear the value instead of failing the length check, and the offset falls back to the
    // system's again.
    conf.SetTimeZoneStr(QStringLiteral("  "));
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());

    conf.SetTimeZoneStr(QStringLiteral("-05:30"));
    // Assign must carry both the mode and the value: with either one missing, SP would not give
    // -05:30, an offset no state has.
    TimeZoneConf().Assign(conf);
    EXPECT_EQ(FusoHorarioUF(QStringLiteral("SP"), EncodeDate(2018, 1, 15)), QStringLiteral("-05:30"));
    TimeZoneConf().SetModoDeteccao(tzSistema);
    // Leaving manual mode empties the value, and SP goes back to its own summer offset for that
    // January date.
    EXPECT_EQ(TimeZoneConf().TimeZoneStr(), QString());
    EXPECT_EQ(FusoHorarioUF(QStringLiteral("SP"), EncodeDate(2018, 1, 15)), QStringLiteral("-02:00"));
    // The offset depends on the computer running the test, so only its form can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[+-]\\d\\d:\\d\\d$")).match(FusoHorarioSistema()).hasMatch());
}

TEST_F(FusoHorario, ModoSistemaTomaOFusoDoEstadoNaDataEscrita)
{
    // The offset of the issuer state's zone in force at the moment written, not today's, and
    // not that of the zone this computer is set to.
    TimeZoneConf().SetModoDeteccao(tzSistema);
    // Pairs of dates lie on both sides of a change: SP has -02:00 on 17 February 2018 and -03:00
    // on the 18th, the third Sunday. The hours are 10 or 12, well away from the midnight when the
    // clocks change.
    const struct {
        const char* uf;
        int ano, mes, dia, hora;
        const char* fuso;
    } casos[] = {
        {"SP", 2015, 1, 15, 10, "-02:00"}, {"SP", 2015, 7, 15, 10, "-03:00"}, {"SP", 2018, 2, 17, 12, "-02:00"},
        {"SP", 2018, 2, 18, 12, "-03:00"}, {"SP", 2020, 1, 15, 10, "-03:00"}, {"SP", 2018, 10, 21, 12, "-03:00"},
        {"SP", 2018, 11, 4, 12, "-02:00"}, {"MT", 2015, 1, 15, 10, "-03:00"}, {"AM", 2015, 1, 15, 10, "-04:00"},
        {"BA", 2015, 1, 15, 10, "-03:00"}, {"AC", 2020, 1, 15, 10, "-05:00"}, {"", 2015, 1, 15, 10, "-02:00"},
    };
    // The same table must hold whatever zone the computer is in. A routine that used the local
    // offset by mistake would pass under America/Sao_Paulo and fail under Asia/Tokyo.
    for (const char* maquina : {"America/Sao_Paulo", "UTC", "America/Manaus", "Asia/Tokyo"}) {
        const FusoDoSistema fuso(maquina);
        for (const auto& c : casos)
            EXPECT_EQ(FusoHorarioUF(QString::fromUtf8(c.uf), EncodeDateTime(c.ano, c.mes, c.dia, c.hora, 0, 0)),
                      QString::fromUtf8(c.fuso))
                << maquina << ' ' << c.uf << ' ' << c.ano << '-' << c.mes << '-' << c.dia << ' ' << c.hora << 'h';
    }
}

TEST(Auxiliar, FiltrarTextoXML)
{
    // CR LF counts as one line break and gives a single semicolon, and the ampersands of the
    // entities are not escaped a second time.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("A & B <c>\r\nd")), QStringLiteral("A &amp; B &lt;c&gt;;d"));
    // With the first argument true, the blanks at the ends go, runs of blanks become one, and
    // accented letters lose their accents. With false, the double blank stays.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral(" Maçã   com  pão ")), QStringLiteral("Maca com pao"));
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("a  b")), QStringLiteral("a  b"));
    // Plain texts come back as they are; a blank at either end, doubled, or a character to
    // escape takes the long way.
    const struct {
        const char* texto;
        const char* filtrado;
    } simples[] = {
        {"ABC-123/4", "ABC-123/4"}, {"BOLO DE FESTA", "BOLO DE FESTA"}, {" A", "A"},     {"A ", "A"},
        {"A  B", "A B"},            {"A'B", "A&#39;B"},                 {"a\"b", "a&quot;b"}, {"", ""},
        {"x>y", "x&gt;y"},          {" ", ""},
    };
    for (const auto& c : simples)
        EXPECT_EQ(FiltrarTextoXML(true, QString::fromUtf8(c.texto)), QString::fromUtf8(c.filtrado)) << c.texto;
    // The fourth argument turns the replacement of line breaks on or off, and the fifth is the
    // text put in their place, a semicolon unless given.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("a\r\nb"), true, false), QStringLiteral("a\r\nb"));
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("a\nb"), true, true, QStringLiteral("|")), QStringLiteral("a|b"));
    QList<char32_t> fora;
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("x–y–z€"), true, true, QStringLiteral(";"), &fora), QStringLiteral("xyz"));
    // Characters with no plain equivalent are dropped from the text and reported in the list. The
    // dash U+2013 occurs twice in the input but is listed once, before the euro sign.
    EXPECT_EQ(fora, (QList<char32_t>{0x2013, 0x20AC}));
}

TEST(Auxiliar, DecodificarTextoXML)
{
    // Decoding also trims the ends and leaves an unknown entity such as &nbsp; as written. The
    // expected value for 1F600 is given as its four UTF-8 bytes: the code point does not fit in 16
    // bits and takes two QChars.
    const struct {
        const char* texto;
        const char* resultado;
    } casos[] = {
        {"&amp;", "&"},
        {"&amp;lt;", "&lt;"},  // one pass
        {"&lt;a&gt; &quot;b&quot; &#39;c&#39; &apos;", "<a> \"b\" 'c' '"},
        {"&#233;", "é"},
        {"&#xE9;", "é"},
        {"&#x41;", "A"},
        {"&#x2013;", "–"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#x41", "A"},  // up to the end of the text
        {"  &nbsp; ", "&nbsp;"},
        {"a & b", "a & b"},
        // A CDATA section stands for its content, entities in it untouched.
        {"<![CDATA[Entrega às 14h & <b>cedo</b>]]>", "Entrega às 14h & <b>cedo</b>"},
        {"a &amp; <![CDATA[&amp;]]> b", "a & &amp; b"},
        {"<![CDATA[x]]><![CDATA[y]]>", "xy"},
        {"<![CDATA[sem fim", "sem fim"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DecodificarTextoXML(QString::fromUtf8(c.texto)), QString::fromUtf8(c.resultado)) << c.texto;
    // A reference that is not a number throws, and so does D800, which is half of a surrogate pair
    // and no character by itself.
    EXPECT_THROW(DecodificarTextoXML(QStringLiteral("&#xZZ;")), EConvertError);
    EXPECT_THROW(DecodificarTextoXML(QStringLiteral("&#xD800;")), EConvertError);
}

}  // namespace test_auxiliar

// The access key's digit by hand (modulus 11, weights 2 to 9 from the right, remainders 0
// and 1 giving 0) for every remainder, and the CPF and CNPJ check digits of numbers whose
// digits were computed by hand, with each digit changed in turn refused.
TEST(Auxiliar, CheckDigitsForEveryRemainder)
{
    // The last digit k has weight 2 and the first key leaves remainder 0, so the others leave 2k
    // mod 11: ending in 1 gives 2 and the digit 11 - 2 = 9, ending in 6 gives 12 mod 11 = 1 and
    // the digit 0. Remainder 9 would need k = 10, so that key ends in 13 instead: 3 x 2 + 1 x 3 =
    // 9, digit 2.
    const struct {
        const char* chave43;
        int digito;
    } chaves[] = {
        {"3518031122233300018155001000000123112345600", 0}, {"3518031122233300018155001000000123112345606", 0},
        {"3518031122233300018155001000000123112345601", 9}, {"3518031122233300018155001000000123112345607", 8},
        {"3518031122233300018155001000000123112345602", 7}, {"3518031122233300018155001000000123112345608", 6},
        {"3518031122233300018155001000000123112345603", 5}, {"3518031122233300018155001000000123112345609", 4},
        {"3518031122233300018155001000000123112345604", 3}, {"3518031122233300018155001000000123112345613", 2},
        {"3518031122233300018155001000000123112345605", 1},
    };
    for (const auto& c : chaves) {
        int digito = -1;
        const QString chave = QString::fromLatin1(c.chave43);
        ASSERT_TRUE(CalcularDigitoChave(digito, chave)) << c.chave43;
        EXPECT_EQ(digito, c.digito) << c.chave43;
        EXPECT_TRUE(ValidarChave(chave + QString::number(c.digito))) << c.chave43;
        // The wrong digit is the next one, and the modulus turns 9 into 0, so the key keeps 44
        // characters and is refused for its digit, not its length.
        EXPECT_FALSE(ValidarChave(chave + QString::number((c.digito + 1) % 10))) << c.chave43;
    }
    // For 52998224725 the first nine digits, with weights 10 down to 2, sum to 295. The remainder
    // by 11 is 9, and 11 - 9 = 2 is the tenth digit.
    for (const char* cpf : {"52998224725", "11144477735", "00000000191", "12345678909"}) {
        const QString n = QString::fromLatin1(cpf);
        EXPECT_TRUE(ValidarCPFDFe(n)) << cpf;
        // Positions 9 and 10 are the two check digits. Only these are changed, one at a time, and
        // the nine before them stay as they are.
        for (int i = 9; i < 11; ++i) {
            QString errado = n;
            errado[i] = QChar(u'0' + (n.at(i).unicode() - u'0' + 1) % 10);
            EXPECT_FALSE(ValidarCPFDFe(errado)) << qPrintable(errado);
        }
    }
    for (const char* cnpj : {"11222333000181", "00000000000191", "12345678000195"}) {
        const QString n = QString::fromLatin1(cnpj);
        EXPECT_TRUE(ValidarCNPJDFe(n)) << cnpj;
        // Here the check digits are at 12 and 13. For 11222333000181 the weights 5 to 2 and then 9
        // to 2 give 102, remainder 3, and 11 - 3 = 8 is the first of them.
        for (int i = 12; i < 14; ++i) {
            QString errado = n;
            errado[i] = QChar(u'0' + (n.at(i).unicode() - u'0' + 1) % 10);
            EXPECT_FALSE(ValidarCNPJDFe(errado)) << qPrintable(errado);
        }
    }
    // Every digit alike passes the sums but is no one's number.
    EXPECT_FALSE(ValidarCPFDFe(QStringLiteral("11111111111")));
    // All zeros give sums of 0 and check digits of 0, so the arithmetic alone would accept it.
    EXPECT_FALSE(ValidarCNPJDFe(QStringLiteral("00000000000000")));
}
