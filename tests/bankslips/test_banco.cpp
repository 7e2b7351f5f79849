// The dispatcher, the layout base and its shared algorithms.
#include <gtest/gtest.h>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Formats.h"

namespace {

// Runs f and hands back the text of the EZUZuBoletoException it throws. When nothing is thrown the
// result is "<nada>", so a test that expects a refusal fails on a plain text comparison that shows
// what happened. Other exception types are not caught here and go on to the test framework.
QString MsgBanco(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

}  // namespace

// The factor is a four-digit day count that cycles through 1000 to 9999, which is 9000 values. 3
// July 2000 is 1000, so 21 February 2025, 8999 days later, is 9999, and the next day wraps to
// 1000. An invalid date gives "0000".
TEST(FatorVencimento, CountsFromJuly2000AndStartsAgainEvery9000Days)
{
    TZUZuBoleto boleto;
    TZUZuBancoClass* base = boleto.Banco()->BancoClass();
    // 1000 days before 3 July 2000, so the plain day count from here is zero on this date and 999
    // on 2 July 2000. The three rows built from this style of offset check the zero stretch and
    // its far edge: 7999 days earlier still gives "0000", one day further back gives "1000".
    const QDate inicioAntigo(1997, 10, 7);
    struct Case { QDate data; const char* fator; } cases[] = {
        {QDate(), "0000"},
        {QDate(2000, 7, 3), "1000"},
        {QDate(2000, 7, 2), "0999"},
        {QDate(2024, 3, 1), "9642"},
        {QDate(2025, 2, 21), "9999"},
        // The restart: the day after 9999 is 1000 again, and the count goes on from there.
        {QDate(2025, 2, 22), "1000"},
        {QDate(2025, 2, 23), "1001"},
        {QDate(2025, 3, 1), "1007"},
        {QDate(2026, 12, 16), "1662"},
        {QDate(2049, 10, 13), "9999"},
        {QDate(2049, 10, 14), "1000"},
        // Before July 2000 the rule gives 0000 for 8000 days, then 1000 again.
        {inicioAntigo, "0000"},
        {inicioAntigo.addDays(-7999), "0000"},
        {QDate(2000, 7, 3).addDays(-9000), "1000"},
    };
    // The ISO date goes into the failure message because the expected factors repeat: "1000" alone
    // would not tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(base->MontarFatorVencimento(c.data), QLatin1String(c.fator)) << c.data.toString(Qt::ISODate).toStdString();
}

// The check digit is 11 minus the modulo 11 remainder of the other 43 digits, with weights 2 to 9
// from the right; a result that is no usable digit becomes 1. In the second row the sum is 3*3 +
// 1*8 + 9*9 + 1*2 = 100, remainder 1, and 11 - 1 = 10 turns into "1".
TEST(CodigoBarras, CheckDigitAndDigitableLine)
{
    TZUZuBoleto boleto;
    TZUZuBancoClass* base = boleto.Banco()->BancoClass();
    struct Case { const char* barras; const char* digito; } cases[] = {
        {"34193964200000123451570000123400543210987654", "3"},   // remainder 8
        {"00191100000000000030000000000000000000000000", "1"},   // remainder 1
        {"09997709900000123451234090000000000200123450", "7"},
    };
    for (const auto& c : cases) {
        const QString barras = QString::fromLatin1(c.barras);
        // The check digit sits at index 4, between the currency digit and the factor. It has to be
        // cut out before the calculation, since it does not take part in its own sum; 44 digits
        // less one leaves the 43 asserted next.
        const QString sem = barras.left(4) + barras.mid(5);
        ASSERT_EQ(sem.size(), 43);
        EXPECT_EQ(base->CalcularDigitoBarras(sem), QLatin1String(c.digito)) << c.barras;
        // Checks the table itself: the digit written in the bar code must agree with the expected
        // digit column.
        EXPECT_EQ(barras.mid(4, 1), QLatin1String(c.digito));
    }
    // The line regroups the bar code. The 25-digit free field 15700 0012340054 3210987654 is
    // spread over three fields, each closed by its own modulo 10 digit (7, 1 and 3), the first one
    // led by 3419. Then come the general check digit 3 and the 14 digits of factor and value. No
    // title is needed here, hence the null pointer.
    const QString linha =
        boleto.Banco()->MontarLinhaDigitavel(QStringLiteral("34193964200000123451570000123400543210987654"), nullptr);
    EXPECT_EQ(linha, QStringLiteral("34191.57007 00123.400541 32109.876543 3 96420000012345"));
    // 47 digits, 3 dots and 4 spaces.
    EXPECT_EQ(linha.size(), 54);
}

TEST(CalcDigito, WeightsRiseOrFallAndWrap)
{
    // One calculator object serves both calculations, so the formula and both multipliers must be
    // set again before the second one; whatever is left from CalculoPadrao would otherwise still
    // apply.
    TZUZuCalcDigito m;
    m.CalculoPadrao();
    m.Documento = QStringLiteral("261533");  // 3*2+3*3+5*4+1*5+6*6+2*7 = 90
    m.Calcular();
    EXPECT_EQ(m.SomaDigitos, 90);
    // 90 = 8 * 11 + 2, and the digit is 11 - 2 = 9.
    EXPECT_EQ(m.ModuloFinal, 2);
    EXPECT_EQ(m.DigitoFinal, 9);

    // Weights alternate 2, 1, 2, 1 from the right, and a two-digit product counts as the sum of
    // its digits. For 001905009: 9*2 = 18 counts 9, then 5*1 = 5, 9*1 = 9 and 1*2 = 2, which makes
    // 25; 10 - 5 gives the digit 5.
    m.FormulaDigito = frModulo10;
    m.MultiplicadorInicial = 2;
    m.MultiplicadorFinal = 1;
    m.Documento = QStringLiteral("001905009");  // field 1 of a slip: digit 5
    m.Calcular();
    EXPECT_EQ(m.DigitoFinal, 5);
}

TEST(Banco, DispatcherNeedsItsComponent)
{
    // The constructor itself throws when the owner is not a TZUZuBoleto, so a dispatcher without
    // its component cannot come into being.
    EXPECT_EQ(MsgBanco([] { TZUZuBanco semDono(nullptr); }), QStringLiteral("Aowner deve ser do tipo TZUZuBoleto"));
}

// A new component starts with cobNenhum, whose base layout still answers the queries with usable
// defaults. The bank's name is put into the payment place text, so that text carries the "Não
// definido" of the base.
TEST(Banco, BaseLayoutDefaults)
{
    TZUZuBoleto boleto;
    TZUZuBanco* b = boleto.Banco();
    EXPECT_EQ(b->TipoCobranca(), cobNenhum);
    EXPECT_EQ(b->Nome(), QStringLiteral("Não definido"));
    EXPECT_EQ(b->Numero(), 0);
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Não definido"));
    EXPECT_EQ(b->TamanhoMaximoNossoNum(), 10);
    EXPECT_EQ(b->TamanhoAgencia(), 4);
    EXPECT_EQ(b->TamanhoConta(), 10);
    EXPECT_EQ(b->TamanhoCarteira(), 0);
    EXPECT_EQ(b->CodigosMoraAceitos(), QStringLiteral("12"));
    EXPECT_EQ(b->CodigosGeracaoAceitos(), QStringLiteral("0123456789"));
    // The base layout answers "01" even for a write-off. The Banco do Brasil tests expect an
    // instruction without a code of its own to be refused for that reason, as "01" would register
    // the title anew.
    EXPECT_EQ(b->BancoClass()->TipoOcorrenciaToCodRemessa(toRemessaBaixar), QStringLiteral("01"));
    EXPECT_EQ(b->BancoClass()->TipoDescontoToString(tdCancelamentoDesconto), QStringLiteral("7"));

    // Number, name, digit and correspondent belong to the chosen layout. Their setters take a
    // value and leave the getters as they were, unlike setTamanhoMaximoNossoNum or
    // setLocalPagamento, whose values do come back.
    b->setTipoCobranca(cobItau);
    b->setNumero(1);
    b->setNome(QStringLiteral("Outro"));
    b->setDigito(0);
    b->setNumeroCorrespondente(5);
    EXPECT_EQ(b->Numero(), 341);
    EXPECT_EQ(b->Nome(), QStringLiteral("Banco Itau"));
    EXPECT_EQ(b->Digito(), 7);
    EXPECT_EQ(b->NumeroCorrespondente(), 0);
}

// A single component walks through the whole table, so each switch must replace what the previous
// layout supplied. The rows are matched by type and not by bank number: 237 appears under four
// types, which differ in name, number width or correspondent bank.
TEST(Banco, FactoryCreatesEveryLayoutWithItsConstants)
{
    struct Case {
        TZUZuTipoCobranca tipo; int numero; int digito; const char* nome;
        // Widths of nosso número, agency, account and wallet, then the correspondent bank's
        // number, 0 where there is none. A nosso número width of 0 for Banco do Brasil is no fixed
        // limit: there the width depends on the convênio and the wallet.
        int nn, ag, conta, cart, corresp; const char* mora;
    } cases[] = {
        {cobBancoDoBrasil, 1, 9, "Banco do Brasil", 0, 4, 12, 2, 0, "123"},
        {cobSantander, 33, 7, "Santander", 12, 4, 11, 3, 0, "12"},
        {cobCaixaEconomica, 104, 0, "Caixa Economica Federal", 15, 5, 10, 2, 0, "12"},
        {cobCaixaSicob, 104, 0, "Caixa Economica Federal", 0, 5, 8, 0, 0, "12"},
        {cobBradesco, 237, 2, "Bradesco", 11, 4, 7, 2, 0, "12"},
        {cobItau, 341, 7, "Banco Itau", 8, 4, 5, 3, 0, "12"},
        {cobBancoMercantil, 389, 1, "Banco Mercantil", 6, 4, 10, 2, 0, "12"},
        {cobSicred, 748, 10, "Sicredi", 8, 4, 5, 1, 0, "AB"},
        {cobBancoob, 756, 0, "SICOOB", 7, 4, 12, 1, 0, "012"},
        {cobBanrisul, 41, 8, "Banrisul", 8, 4, 7, 1, 0, "01"},
        {cobBanestes, 21, 3, "Banestes", 8, 3, 11, 2, 0, "12"},
        {cobHSBC, 399, 9, "HSBC", 13, 4, 5, 3, 0, "12"},
        {cobBancoDoNordeste, 4, 3, "Banco do Nordeste", 7, 4, 7, 2, 0, "12"},
        {cobBRB, 70, 1, "BRB", 12, 3, 6, 3, 0, "12"},
        {cobBicBanco, 237, 2, "Bradesco", 6, 4, 7, 2, 0, "12"},
        {cobBradescoSICOOB, 237, 2, "Bradesco", 6, 4, 7, 2, 756, "12"},
        {cobBancoSafra, 422, 7, "Banco Safra", 9, 4, 8, 1, 0, "12"},
        {cobSafraBradesco, 237, 2, "Banco Safra", 9, 4, 7, 2, 422, "12"},
        {cobBancoCECRED, 85, 1, "Banco Cecred", 17, 4, 8, 2, 0, "12"},
        {cobBancoDaAmazonia, 3, 5, "Banco da Amazônia", 16, 3, 7, 3, 0, "123"},
        {cobBancoDoBrasilSICOOB, 1, 9, "Banco do Brasil", 7, 4, 8, 2, 756, "12"},
        {cobUniprime, 99, 4, "Uniprime", 11, 4, 7, 2, 0, "12"},
        {cobUnicredRS, 91, 4, "Unicred", 10, 4, 7, 2, 0, "12"},
        {cobBanese, 47, 7, "Banese", 9, 2, 9, 2, 0, "12"},
        {cobCrediSIS, 97, 3, "CrediSIS", 6, 4, 12, 2, 0, "123"},
        {cobUnicredES, 136, 8, "Unicred", 10, 4, 10, 2, 0, "12"},
    };
    // One row for each type except cobNenhum. A new type makes this fail until its constants are
    // added to the table.
    ASSERT_EQ(int(std::size(cases)), TipoCobrancaCount - 1);
    TZUZuBoleto boleto;
    TZUZuBanco* b = boleto.Banco();
    for (const auto& c : cases) {
        b->setTipoCobranca(c.tipo);
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(b->Numero(), c.numero);
        EXPECT_EQ(b->Digito(), c.digito);
        EXPECT_EQ(b->Nome(), QString::fromUtf8(c.nome));
        EXPECT_EQ(b->TamanhoMaximoNossoNum(), c.nn);
        EXPECT_EQ(b->TamanhoAgencia(), c.ag);
        EXPECT_EQ(b->TamanhoConta(), c.conta);
        EXPECT_EQ(b->TamanhoCarteira(), c.cart);
        EXPECT_EQ(b->NumeroCorrespondente(), c.corresp);
        EXPECT_EQ(b->CodigosMoraAceitos(), QLatin1String(c.mora));
    }
    b->setTipoCobranca(cobSicred);
    EXPECT_EQ(b->CodigosGeracaoAceitos(), QStringLiteral("23456789"));
    b->setTipoCobranca(cobBancoob);
    EXPECT_EQ(b->LayoutVersaoArquivo(), 81);
    EXPECT_EQ(b->LayoutVersaoLote(), 40);
    b->setTipoCobranca(cobCaixaSicob);
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
    ASSERT_EQ(b->OrientacoesBanco().size(), 1);
    // The guidance is one list entry holding several lines joined by CRLF, so the size of the list
    // says nothing about the number of printed lines.
    EXPECT_EQ(b->OrientacoesBanco().first().split(QStringLiteral("\r\n")).size(), 4);
    b->setTipoCobranca(cobBanrisul);
    ASSERT_EQ(b->OrientacoesBanco().size(), 1);
    EXPECT_EQ(b->OrientacoesBanco().first().split(QStringLiteral("\r\n")).size(), 2);
}

TEST(Banco, LocalPagamentoFollowsTheBankUnlessItWasSet)
{
    TZUZuBoleto boleto;
    TZUZuBanco* b = boleto.Banco();
    b->setTipoCobranca(cobItau);
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));
    // The title takes its payment place when it is created. The later switch to Bradesco changes
    // what the dispatcher reports and leaves this title with the Itau text.
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    b->setTipoCobranca(cobBradesco);
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"));
    EXPECT_EQ(t->LocalPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));

    // From here on a text of the caller's own is in force: trailing spaces are dropped, and a
    // change of bank no longer replaces it.
    b->setLocalPagamento(QStringLiteral("Em qualquer banco   "));
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Em qualquer banco"));
    b->setTipoCobranca(cobBanestes);
    EXPECT_EQ(b->LocalPagamento(), QStringLiteral("Em qualquer banco"));
}

TEST(Banco, ValuesWrittenIntoTheLayoutLastUntilTheBankChanges)
{
    TZUZuBoleto boleto;
    TZUZuBanco* b = boleto.Banco();
    b->setTipoCobranca(cobSantander);
    b->setTamanhoMaximoNossoNum(13);
    b->setOrientacoesBanco({QStringLiteral("linha")});
    EXPECT_EQ(b->TamanhoMaximoNossoNum(), 13);
    EXPECT_EQ(b->OrientacoesBanco(), QStringList{QStringLiteral("linha")});
    // Setting the type that is already active must not build a new layout, or the values written
    // above would be lost.
    b->setTipoCobranca(cobSantander);  // the same value: nothing happens
    EXPECT_EQ(b->TamanhoMaximoNossoNum(), 13);
    // The detour through another bank forces a fresh Santander layout, which brings back the width
    // 12 and an empty guidance list.
    b->setTipoCobranca(cobHSBC);
    b->setTipoCobranca(cobSantander);
    EXPECT_EQ(b->TamanhoMaximoNossoNum(), 12);
    EXPECT_TRUE(b->OrientacoesBanco().isEmpty());
}

// The message names the operation as a whole and not the method called: GerarRegistroHeader400
// reports "GerarRemessa400". The two spaces after "implementada" are part of the expected text.
TEST(Banco, NotImplementedOperationsNameTheOperationAndTheBank)
{
    // The base layout implements no file; Banestes has no CNAB 240 records at all.
    TZUZuBoleto boleto;
    TZUZuBanco* b = boleto.Banco();
    QStringList linhas;
    struct Case { TZUZuTipoCobranca banco; const char* nome; const char* nomeBanco; std::function<void()> op; } cases[] = {
        {cobNenhum, "GerarRemessa400", "Não definido", [&] { b->GerarRegistroHeader400(1, linhas); }},
        {cobNenhum, "GerarRemessa240", "Não definido", [&] { b->GerarRegistroHeader240(1); }},
        {cobNenhum, "LerRetorno400", "Não definido", [&] { b->LerRetorno400(linhas); }},
        {cobBanestes, "GerarRemessa240", "Banestes", [&] { b->GerarRegistroHeader240(1); }},
        {cobBanestes, "LerRetorno240", "Banestes", [&] { b->LerRetorno240(linhas); }},
    };
    for (const auto& c : cases) {
        // The bank must be selected before the operation runs, because the lambdas hold only the
        // dispatcher and reach whatever layout is active at that moment.
        b->setTipoCobranca(c.banco);
        const QString m = MsgBanco(c.op);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Função %1 não implementada  para o banco %2\r\n")
                                     .arg(QLatin1String(c.nome), QString::fromUtf8(c.nomeBanco))))
            << m.toStdString();
        EXPECT_EQ(m.count(QStringLiteral("\r\n")), 2);
    }
    // Transactions and trailers contribute nothing, without an error.
    b->setTipoCobranca(cobNenhum);
    // With cobNenhum the header is the call that refuses. The detail and trailer calls return
    // quietly, which is why the shared list must still be empty after all the calls above.
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    b->GerarRegistroTransacao400(t, linhas);
    b->GerarRegistroTrailler400(linhas);
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_TRUE(b->GerarRegistroTransacao240(t).isEmpty());
}

// Pins the ordinals at both sides of the border between remittance and return occurrences (69 and
// 70) and at the end of the enumeration. Inserting a value in the middle shifts the ones after it
// and fails here.
TEST(Ocorrencias, OrdinalsNamesAndDescriptions)
{
    EXPECT_EQ(TipoOcorrenciaCount, 282);
    EXPECT_EQ(int(toRemessaAlterarValorMaximo), 69);
    EXPECT_EQ(int(toRetornoAbatimentoCancelado), 70);
    EXPECT_EQ(int(toRetornoVencimentoAlterado), 274);
    EXPECT_EQ(int(toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo), 280);
    EXPECT_EQ(int(toTipoOcorrenciaNenhum), 281);
    EXPECT_EQ(TipoOcorrenciaNome(toRetornoLiquidado), QStringLiteral("toRetornoLiquidado"));
    bool ok = false;
    EXPECT_EQ(TipoOcorrenciaDeNome(QStringLiteral("toRetornoLiquidado"), &ok), toRetornoLiquidado);
    EXPECT_TRUE(ok);
    // Going from ordinal to name and back must end at the same value, which also shows that no two
    // occurrences share a name.
    for (int i = 0; i < TipoOcorrenciaCount; ++i) {
        const auto t = TZUZuTipoOcorrencia(i);
        EXPECT_EQ(TipoOcorrenciaDeNome(TipoOcorrenciaNome(t)), t);
    }
    // The default description drops the leading "to" and puts spaces before the capitals. It is
    // not purely mechanical: "SeuNumero" stays in one piece further down.
    EXPECT_EQ(TipoOcorrenciaDescricaoPadrao(toTipoOcorrenciaNenhum), QStringLiteral("Tipo Ocorrencia Nenhum"));
    EXPECT_EQ(TipoOcorrenciaDescricaoPadrao(toRetornoLiquidado), QStringLiteral("Retorno Liquidado"));

    TZUZuBoleto boleto;
    const TZUZuOcorrenciasRemessa r = boleto.GetOcorrenciasRemessa();
    // Stops the test on a wrong size, since the fixed indexes 18 and 28 below rely on it.
    ASSERT_EQ(r.size(), 47u);
    EXPECT_EQ(r.front().Tipo, toRemessaRegistrar);
    EXPECT_EQ(r.front().Descricao, QStringLiteral("Remessa Registrar"));
    EXPECT_EQ(r[18].Descricao, QStringLiteral("Remessa Alterar SeuNumero"));
    EXPECT_EQ(r[28].Descricao, QStringLiteral("Remessa Baixa Por Pagto Direto Cedente"));
    EXPECT_EQ(r.back().Tipo, toRemessaAlterarDevolucaoProtesto);
    EXPECT_EQ(r.back().Descricao, QStringLiteral("Remessa Alterar Devolucao Protesto"));
}

// Several numbers may lead to one type, as 8, 33 and 353 do for Santander. Where several types
// share a number, one is chosen: 104 gives cobCaixaEconomica and 237 gives cobBradesco, so the
// mapping cannot recover types such as cobCaixaSicob.
TEST(Banco, GetTipoCobrancaMapsBankNumbers)
{
    TZUZuBoleto boleto;
    struct Case { int numero; TZUZuTipoCobranca tipo; } cases[] = {
        {1, cobBancoDoBrasil}, {3, cobBancoDaAmazonia}, {4, cobBancoDoNordeste}, {8, cobSantander},
        {33, cobSantander}, {353, cobSantander}, {21, cobBanestes}, {41, cobBanrisul}, {47, cobBanese},
        {70, cobBRB}, {85, cobBancoCECRED}, {91, cobUnicredRS}, {97, cobCrediSIS}, {99, cobUniprime},
        {104, cobCaixaEconomica}, {136, cobUnicredES}, {237, cobBradesco}, {341, cobItau},
        {389, cobBancoMercantil}, {399, cobHSBC}, {422, cobSafraBradesco}, {748, cobSicred}, {756, cobBancoob},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boleto.GetTipoCobranca(c.numero), c.tipo) << c.numero;
    EXPECT_EQ(MsgBanco([&] { boleto.GetTipoCobranca(320); }),
              QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 320"));
}

// The fields of the bank files are decimal: a hexadecimal form is a corrupt field, not a number.
TEST(Util, StrToIntStrictReadsDecimalDigitsOnly)
{
    // Blanks around the number, a sign and leading zeros are accepted.
    struct Lido { const char* texto; int valor; } lidos[] = {{"07", 7}, {" 12 ", 12}, {"-3", -3}, {"+5", 5}, {"0", 0}};
    for (const Lido& l : lidos)
        EXPECT_EQ(ZUZu::StrToIntStrict(QLatin1String(l.texto)), l.valor) << l.texto;
    // Refused are letters, hexadecimal prefixes, a blank between digits, text without a digit and
    // 99999999999, which does not fit in an int.
    for (const char* recusado : {"X9", "x1", "$1F", "0x10", "0A", "1 2", "", "  ", "-", "99999999999"})
        EXPECT_THROW(ZUZu::StrToIntStrict(QLatin1String(recusado)), EConvertError) << recusado;
}

// The texts a long return keeps share blocks of their reading; each stays a string of its
// own: changing one leaves the others as they were read.
TEST(Layout, TextsOfAReadingShareBlocksAndStayApart)
{
    QStringList lidos;
    const QString longo(10000, u'x');
    {
        // The reader object lives only inside this scope. The checks come after its end, so the
        // strings must keep their shared blocks alive by themselves.
        ZUZuLayout::TextosDaLeitura textos;
        const QString linha = QStringLiteral("   NF-7   ");
        for (int i = 0; i < 3000; ++i)  // several blocks
            lidos.append(textos(QStringLiteral("TITULO %1").arg(i)));
        // 10000 characters in one text, to cover a string far longer than its neighbours.
        lidos.append(textos(longo));
        lidos.append(textos(QStringView(linha).trimmed()));
        // Campo counts positions from 1: position 4, length 4 of "   NF-7   " is "NF-7", the same
        // text the trimmed view gives.
        lidos.append(textos.Campo(linha, 4, 4));
        lidos.append(textos(QStringView()));
    }
    // Three kinds of change: a character overwritten in place, a text that grows and one that
    // shrinks. A write that reached the shared block would damage a neighbour such as 0, 3 or 5,
    // which the loop compares with the original text.
    lidos[1][0] = u'Y';
    lidos[2].append(QStringLiteral(" MAIS"));
    lidos[4].replace(0, 6, QStringLiteral("OUTRO"));
    for (int i = 0; i < 3000; ++i) {
        const QString esperado = QStringLiteral("TITULO %1").arg(i);
        const QString& lido = lidos[i];
        if (i == 1)
            EXPECT_EQ(lido, QStringLiteral("YITULO 1"));
        else if (i == 2)
            EXPECT_EQ(lido, QStringLiteral("TITULO 2 MAIS"));
        else if (i == 4)
            EXPECT_EQ(lido, QStringLiteral("OUTRO 4"));
        else
            ASSERT_EQ(lido, esperado);
        ASSERT_EQ(lido.utf16()[lido.size()], u'\0') << i;  // each ends as a string ends
    }
    EXPECT_EQ(lidos[3000], longo);
    EXPECT_EQ(lidos[3001], QStringLiteral("NF-7"));
    EXPECT_EQ(lidos[3002], QStringLiteral("NF-7"));
    EXPECT_TRUE(lidos[3003].isEmpty());
}
