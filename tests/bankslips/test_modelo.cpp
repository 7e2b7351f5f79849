// The setters of the payee and of the titles: padding, checks and the protest dates.
#include <gtest/gtest.h>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuBoletoFC.h"

namespace {

QString MsgModelo(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

}  // namespace

TEST(Titulo, NossoNumeroKeepsDigitsZeroFilledToTheBankWidth)
{
    TZUZuBoleto boleto;  // base layout: at most 10 digits
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    struct Case { const char* valor; const char* guardado; } cases[] = {
        {"12-3", "0000000123"}, {"", "0000000000"}, {"1234567890", "1234567890"}, {" 9 ", "0000000009"},
    };
    for (const auto& c : cases) {
        t->setNossoNumero(QString::fromLatin1(c.valor));
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.guardado)) << c.valor;
    }
    t->setNossoNumero(QStringLiteral("55"));
    EXPECT_EQ(MsgModelo([&] { t->setNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000000055"));

    boleto.Banco()->setTipoCobranca(cobItau);
    TZUZuTitulo* itau = boleto.CriarTituloNaLista();
    itau->setNossoNumero(QStringLiteral("77"));
    EXPECT_EQ(itau->NossoNumero(), QStringLiteral("00000077"));
}

TEST(Cedente, ContaAndAgenciaArePaddedOnlyWhenTheyReadAsANonZeroInteger)
{
    TZUZuBoleto boleto;  // TamanhoConta 10, TamanhoAgencia 4
    TZUZuCedente* c = boleto.Cedente();
    struct Case { const char* valor; const char* conta; } cases[] = {
        {"123", "0000000123"}, {" 45 ", "0000000045"}, {"0", "0"}, {"12A", "12A"}, {"12-3", "12-3"},
        {"0000123", "0000000123"}, {"123456789012A", "123456789012A"},
    };
    for (const auto& k : cases) {
        c->setConta(QString::fromLatin1(k.valor));
        EXPECT_EQ(c->Conta(), QLatin1String(k.conta)) << k.valor;
    }
    c->setAgencia(QStringLiteral("12"));
    EXPECT_EQ(c->Agencia(), QStringLiteral("0012"));
}

// A number with more digits than the bank's field would name another agency, account or
// wallet once cut to it: it is refused, naming the field and its width, and the value
// held before stays; zeros on the left do not count.
TEST(Cedente, NumbersLongerThanTheBankFieldAreRefused)
{
    enum Campo { Agencia, Conta, Carteira };
    struct Case {
        TZUZuTipoCobranca banco;
        Campo campo;
        const char* valor;
        const char* guardado;  // null: refused
        const char* mensagem;
    } cases[] = {
        {cobBanese, Agencia, "123", nullptr, "Agência \"123\" tem mais dígitos que o campo do banco: no máximo 2."},
        {cobBanese, Agencia, "0012", "12", nullptr},
        {cobHSBC, Agencia, " 01234 ", "1234", nullptr},
        {cobNenhum, Conta, "98765432109", nullptr, "Conta \"98765432109\" tem mais dígitos que o campo do banco: no máximo 10."},
        {cobNenhum, Conta, "00000000000123", "0000000123", nullptr},
        {cobSicred, Conta, "123456", nullptr, "Conta \"123456\" tem mais dígitos que o campo do banco: no máximo 5."},
        {cobItau, Carteira, "1090", nullptr, "Carteira \"1090\" tem mais dígitos que o campo do banco: no máximo 3."},
        {cobItau, Carteira, "0109", "109", nullptr},
        {cobBancoSafra, Carteira, "12", nullptr, "Carteira \"12\" tem mais dígitos que o campo do banco: no máximo 1."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.valor);
        TZUZuBoleto boleto;
        boleto.Banco()->setTipoCobranca(k.banco);
        TZUZuCedente* c = boleto.Cedente();
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        c->setAgencia(QStringLiteral("1"));
        c->setConta(QStringLiteral("1"));
        t->setCarteira(QStringLiteral("1"));
        const QString antes = k.campo == Agencia ? c->Agencia() : k.campo == Conta ? c->Conta() : t->Carteira();
        const QString msg = MsgModelo([&] {
            const QString v = QLatin1String(k.valor);
            if (k.campo == Agencia)
                c->setAgencia(v);
            else if (k.campo == Conta)
                c->setConta(v);
            else
                t->setCarteira(v);
        });
        const QString depois = k.campo == Agencia ? c->Agencia() : k.campo == Conta ? c->Conta() : t->Carteira();
        if (k.guardado) {
            EXPECT_EQ(msg, QStringLiteral("<nada>"));
            EXPECT_EQ(depois, QLatin1String(k.guardado));
        } else {
            EXPECT_EQ(msg, QString::fromUtf8(k.mensagem));
            EXPECT_EQ(depois, antes);
        }
    }
}

TEST(Titulo, CarteiraIsPaddedOnlyWhenItReadsAsAnIntegerAboveZero)
{
    TZUZuBoleto boleto;
    boleto.Banco()->setTipoCobranca(cobItau);  // wallet of 3
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    struct Case { const char* valor; const char* guardado; } cases[] = {
        {"9", "009"}, {"109", "109"}, {"0", "0"}, {"CSB", "CSB"}, {"-1", "-1"},
    };
    for (const auto& c : cases) {
        t->setCarteira(QString::fromLatin1(c.valor));
        EXPECT_EQ(t->Carteira(), QLatin1String(c.guardado)) << c.valor;
    }
}

// A layout that writes no wallet (no width) keeps a numeric wallet as typed instead of emptying it.
TEST(Titulo, AWalletOfALayoutWithoutWalletWidthIsKeptAsTyped)
{
    int vistos = 0;
    for (TZUZuTipoCobranca banco : {cobNenhum, cobCaixaSicob}) {
        TZUZuBoleto boleto;
        boleto.Banco()->setTipoCobranca(banco);
        if (boleto.Banco()->TamanhoCarteira() > 0) continue;
        ++vistos;
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setCarteira(QStringLiteral("09"));
        EXPECT_EQ(t->Carteira(), QStringLiteral("09")) << int(banco);
    }
    EXPECT_GT(vistos, 0);
}

TEST(Cedente, CnpjCpfIsValidatedAndStoredInItsDisplayForm)
{
    TZUZuBoleto boleto;
    TZUZuCedente* c = boleto.Cedente();
    struct Case { TZUZuPessoa tipo; const char* valor; const char* guardado; } cases[] = {
        {pJuridica, "11.222.333/0001-81", "11.222.333/0001-81"},
        {pJuridica, "11222333000181", "11.222.333/0001-81"},
        {pJuridica, "9911222333000181", "11.222.333/0001-81"},
        {pFisica, "529.982.247-25", "529.982.247-25"},
        {pFisica, "52998224725", "529.982.247-25"},
        {pJuridica, "", ""},
        {pJuridica, "--", ""},
    };
    for (const auto& k : cases) {
        c->setTipoInscricao(k.tipo);
        c->setCNPJCPF(QStringLiteral("x"));  // a value that differs, so each case is applied
        c->setCNPJCPF(QString::fromLatin1(k.valor));
        EXPECT_EQ(c->CNPJCPF(), QLatin1String(k.guardado)) << k.valor;
    }
    c->setTipoInscricao(pJuridica);
    c->setCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_THROW(c->setCNPJCPF(QStringLiteral("11222333000182")), EZUZuBoletoException);
    EXPECT_EQ(c->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    c->setTipoInscricao(pFisica);
    EXPECT_THROW(c->setCNPJCPF(QStringLiteral("52998224724")), EZUZuBoletoException);
    EXPECT_THROW(c->setCNPJCPF(QStringLiteral("11111111111")), EZUZuBoletoException);
    // Changing the kind does not re-check the stored number.
    EXPECT_EQ(c->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

TEST(Titulo, CodigoMoraAndCodigoGeracaoMustBeAcceptedByTheBank)
{
    TZUZuBoleto boleto;
    boleto.Banco()->setTipoCobranca(cobSicred);  // mora "AB", geração "23456789"
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    const QString mora = QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!");
    const QString geracao = QStringLiteral("Código de Geração Inválido!");

    t->setCodigoMora(QStringLiteral("A"));
    EXPECT_EQ(t->CodigoMora(), QStringLiteral("A"));
    EXPECT_EQ(MsgModelo([&] { t->setCodigoMora(QStringLiteral("1")); }), mora);
    EXPECT_EQ(MsgModelo([&] { t->setCodigoMora(QString()); }), mora);  // clearing a set code
    EXPECT_EQ(t->CodigoMora(), QStringLiteral("A"));

    EXPECT_EQ(t->CodigoGeracao(), QStringLiteral("2"));
    EXPECT_EQ(MsgModelo([&] { t->setCodigoGeracao(QStringLiteral("1")); }), geracao);
    t->setCodigoGeracao(QStringLiteral("9"));
    EXPECT_EQ(t->CodigoGeracao(), QStringLiteral("9"));

    // The current value is never refused, even when the bank would not accept it.
    boleto.Banco()->setTipoCobranca(cobItau);
    EXPECT_NO_THROW(t->setCodigoMora(QStringLiteral("A")));
    EXPECT_EQ(MsgModelo([&] { t->setCodigoMora(QStringLiteral("B")); }), mora);
}

TEST(Titulo, ProtestDateAndDaysFollowEachOther)
{
    TZUZuBoleto boleto;
    const QDate sexta(2024, 3, 1);
    struct Case {
        TZUZuTipoDiasIntrucao tipo;
        int dias;                // set DiasDeProtesto when > 0
        QDate dataProtesto;      // else set DataProtesto
        QDate esperadaData;
        int esperadosDias;
    } cases[] = {
        {diCorridos, 5, {}, QDate(2024, 3, 6), 5},
        {diUteis, 5, {}, QDate(2024, 3, 8), 5},
        {diCorridos, 0, QDate(2024, 3, 11), QDate(2024, 3, 11), 10},
        {diUteis, 0, QDate(2024, 3, 11), QDate(2024, 3, 11), 6},
        {diUteis, 0, QDate(2024, 3, 9), QDate(2024, 3, 11), 6},      // a Saturday goes to Monday
        {diCorridos, 0, QDate(2024, 3, 9), QDate(2024, 3, 9), 8},
        {diUteis, 0, QDate(2024, 2, 20), QDate(2024, 2, 20), 0},     // not after the due date
        {diCorridos, 1, {}, QDate(2024, 3, 2), 1},
        {diUteis, 1, {}, QDate(2024, 3, 4), 1},
    };
    for (const auto& c : cases) {
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setTipoDiasProtesto(c.tipo);
        t->setVencimento(sexta);
        if (c.dias > 0)
            t->setDiasDeProtesto(c.dias);
        else
            t->setDataProtesto(c.dataProtesto);
        EXPECT_EQ(t->DataProtesto(), c.esperadaData) << int(c.tipo) << " " << c.dias;
        EXPECT_EQ(t->DiasDeProtesto(), c.esperadosDias) << int(c.tipo) << " " << c.dias;
    }

    // Switching the kind recomputes the date from the days...
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    t->setVencimento(sexta);
    t->setDiasDeProtesto(5);
    EXPECT_EQ(t->DataProtesto(), QDate(2024, 3, 6));
    t->setTipoDiasProtesto(diUteis);
    EXPECT_EQ(t->DataProtesto(), QDate(2024, 3, 8));
    // A date sets the days, and the days then lead when the kind changes.
    TZUZuTitulo* u = boleto.CriarTituloNaLista();
    u->setVencimento(sexta);
    u->setDataProtesto(QDate(2024, 3, 11));
    EXPECT_EQ(u->DiasDeProtesto(), 10);
    u->setTipoDiasProtesto(diUteis);
    EXPECT_EQ(u->DiasDeProtesto(), 10);
    EXPECT_EQ(u->DataProtesto(), QDate(2024, 3, 15));
    // With only a date (the days are 0 while there is no due date), the kind and the
    // due date give the days.
    TZUZuTitulo* v = boleto.CriarTituloNaLista();
    v->setTipoDiasProtesto(diUteis);
    v->setDataProtesto(QDate(2024, 3, 11));
    EXPECT_EQ(v->DiasDeProtesto(), 0);
    v->setVencimento(sexta);
    EXPECT_EQ(v->DiasDeProtesto(), 6);
    // Without a due date nothing is computed; setting it later computes.
    TZUZuTitulo* w = boleto.CriarTituloNaLista();
    w->setDiasDeProtesto(5);
    EXPECT_FALSE(w->DataProtesto().isValid());
    w->setVencimento(sexta);
    EXPECT_EQ(w->DataProtesto(), QDate(2024, 3, 6));
}

TEST(Modelo, ProtestTermLongerThanTheBankTakesIsRefusedWhereItIsSet)
{
    // The layouts write the term in two digits; a longer one used to reach the remittance and
    // come back as the record builder's text.
    const QString msg = QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias.");
    for (TZUZuTipoCobranca banco : {cobCaixaEconomica, cobUnicredRS, cobSicred, cobItau, cobBancoob, cobCaixaSicob}) {
        TZUZuBoleto boleto;
        boleto.Banco()->setTipoCobranca(banco);
        EXPECT_EQ(boleto.Banco()->DiasMaximosProtesto(), 99) << int(banco);
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setVencimento(QDate(2027, 3, 10));
        t->setDiasDeProtesto(30);
        EXPECT_EQ(MsgModelo([&] { t->setDataProtesto(QDate(2027, 6, 18)); }), msg) << int(banco);
        EXPECT_EQ(MsgModelo([&] { t->setDiasDeProtesto(100); }), msg) << int(banco);
        // The term set before stays.
        EXPECT_EQ(t->DiasDeProtesto(), 30) << int(banco);
        EXPECT_EQ(t->DataProtesto(), QDate(2027, 4, 9)) << int(banco);
        // Working days count up to the calendar days the remittance writes.
        t->setTipoDiasProtesto(diUteis);
        EXPECT_EQ(MsgModelo([&] { t->setDiasDeProtesto(75); }),
                  QStringLiteral("Prazo de 105 dias de protesto: o banco aceita no máximo 99 dias.")) << int(banco);
        t->setDiasDeProtesto(70);
        EXPECT_EQ(t->DiasDeProtesto(), 70) << int(banco);
    }
}

// The write-off term goes into two or three digits of the remittance records, by bank and
// layout; a longer one used to reach the remittance and come back as the record builder's
// text, or be cut to its first digits. Layouts whose records carry no term take any date.
TEST(Modelo, WriteOffTermLongerThanTheBankTakesIsRefusedWhereItIsSet)
{
    struct Caso {
        TZUZuTipoCobranca banco;
        TZUZuLayoutRemessa layout;
        int maximo;
    } casos[] = {
        {cobBradesco, c400, 99},      {cobBradesco, c240, 999}, {cobItau, c240, 99},     {cobSantander, c240, 99},
        {cobBanrisul, c240, 999},     {cobBanese, c240, 999},   {cobCaixaEconomica, c400, 99},
        {cobCaixaEconomica, c240, 999}, {cobCaixaSicob, c240, 999}, {cobUniprime, c400, 0}, {cobSicred, c400, 0},
    };
    const QDate venc(2027, 3, 10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.banco)) + (c.layout == c240 ? " 240" : " 400"));
        TZUZuBoleto boleto;
        boleto.Banco()->setTipoCobranca(c.banco);
        boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(boleto.Banco()->DiasMaximosBaixa(), c.maximo);
        TZUZuTitulo* t = boleto.CriarTituloNaLista();
        t->setVencimento(venc);
        t->setDataBaixa(venc.addDays(30));
        if (c.maximo == 0) {
            t->setDataBaixa(venc.addDays(1500));
            EXPECT_EQ(t->DataBaixa(), venc.addDays(1500));
            continue;
        }
        EXPECT_EQ(MsgModelo([&] { t->setDataBaixa(venc.addDays(c.maximo + 1)); }),
                  QStringLiteral("Prazo de %1 dias para baixa/devolução: o banco aceita no máximo %2 dias.")
                      .arg(c.maximo + 1)
                      .arg(c.maximo));
        EXPECT_EQ(t->DataBaixa(), venc.addDays(30));  // the date set before stays
        t->setDataBaixa(venc.addDays(c.maximo));
        EXPECT_EQ(t->DataBaixa(), venc.addDays(c.maximo));
    }
}

TEST(Titulo, InstalmentChecksApplyOnlyToTheBookletLayout)
{
    TZUZuBoleto boleto;
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    t->setTotalParcelas(2);
    t->setParcela(3);  // no printer attached
    EXPECT_EQ(t->Parcela(), 3);

    TZUZuBoletoFCClass fc;
    boleto.setZUZuBoletoFC(&fc);
    EXPECT_EQ(fc.ZUZuBoleto(), &boleto);
    t->setParcela(1);  // fine under the standard layout as well
    fc.LayOut = lCarne;
    EXPECT_EQ(MsgModelo([&] { t->setParcela(3); }),
              QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    EXPECT_EQ(t->Parcela(), 1);
    t->setParcela(2);
    EXPECT_EQ(MsgModelo([&] { t->setTotalParcelas(1); }),
              QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    EXPECT_EQ(t->TotalParcelas(), 2);
}

TEST(Boleto, NewTitlesTakeTheirDefaultsFromTheComponent)
{
    TZUZuBoleto boleto;
    EXPECT_EQ(boleto.About(), QStringLiteral("ZUZuBoleto Ver: 0.0.246"));
    EXPECT_TRUE(boleto.ImprimirMensagemPadrao);
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    boleto.Banco()->setTipoCobranca(cobBradesco);
    boleto.Cedente()->CaracTitulo = tcDescontada;
    boleto.Cedente()->ResponEmissao = tbBancoEmite;
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    EXPECT_EQ(t->ZUZuBoleto(), &boleto);
    EXPECT_EQ(t->EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t->Aceite, atNao);
    EXPECT_EQ(t->DataProcessamento, QDate::currentDate());
    EXPECT_EQ(t->CodigoGeracao(), QStringLiteral("2"));
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRemessaRegistrar);
    EXPECT_EQ(t->CaracTitulo, tcDescontada);
    EXPECT_EQ(t->CarteiraEnvio, tceBanco);
    EXPECT_EQ(t->LocalPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos().GetTitulo(0), t);
    EXPECT_THROW(boleto.ListadeBoletos().GetTitulo(1), EZUZuBoletoException);

    t->Sacado.setAvalista(QStringLiteral("Fulano"));
    EXPECT_EQ(t->Sacado.SacadoAvalista.NomeAvalista, QStringLiteral("Fulano"));
}

TEST(Boleto, PrinterLinkIsTwoWayAndClearedWhenEitherSideGoes)
{
    auto boleto = std::make_unique<TZUZuBoleto>();
    auto fc = std::make_unique<TZUZuBoletoFCClass>();
    fc->setZUZuBoleto(boleto.get());
    EXPECT_EQ(boleto->ZUZuBoletoFC(), fc.get());
    TZUZuBoletoFCClass outro;
    boleto->setZUZuBoletoFC(&outro);
    EXPECT_EQ(fc->ZUZuBoleto(), nullptr);
    EXPECT_EQ(outro.ZUZuBoleto(), boleto.get());
    boleto.reset();
    EXPECT_EQ(outro.ZUZuBoleto(), nullptr);

    TZUZuBoleto b2;
    {
        TZUZuBoletoFCClass temporario;
        b2.setZUZuBoletoFC(&temporario);
    }
    EXPECT_EQ(b2.ZUZuBoletoFC(), nullptr);
}

// The list knows each title's position without a search: the remittance layouts number
// a title's records from it, and a title of another list has none.
TEST(Boleto, TitlePositionsComeFromTheList)
{
    TZUZuBoleto boleto, outro;
    TListadeBoletos& lista = boleto.ListadeBoletos();
    for (int i = 0; i < 40; ++i)  // more than one block of titles
        boleto.CriarTituloNaLista();
    auto* avulso = new TZUZuTitulo(&boleto);
    EXPECT_EQ(avulso->IndiceNaLista(), -1);
    EXPECT_EQ(lista.Add(avulso), 40);
    for (int i = 0; i < lista.Count(); ++i)
        EXPECT_EQ(lista.IndiceDe(lista[i]), i);
    TZUZuTitulo* alheio = outro.CriarTituloNaLista();
    EXPECT_EQ(lista.IndiceDe(alheio), -1);  // position 0 of another list
    EXPECT_EQ(lista.IndiceDe(nullptr), -1);
    lista.Clear();
    EXPECT_EQ(lista.IndiceDe(alheio), -1);
    EXPECT_EQ(lista.IndiceDe(boleto.CriarTituloNaLista()), 0);
}
