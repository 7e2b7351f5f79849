// One amount split over the same payment form gives the same instalments in every document
// that makes them: receipts and service orders (their closings), buffet orders (the
// crediário), payables (the entry dialog) and the cheques of a sale (the proposals).
#include <gtest/gtest.h>

#include "data/finance/ParcelasVenda.h"
#include "events/uBuffet_inf_FecharPedido.h"
#include "finance/ChequesRecebidos.h"
#include "finance/ParcelasPagar.h"

namespace {

const QDate kDocumento(2026, 3, 1);

struct Esperado {
    QStringList valores;
    QList<QDate> datas;
};

QStringList Textos(const QList<Money>& l)
{
    QStringList s;
    for (const Money& m : l) s << m.toSqlText(2);
    return s;
}

// Receipts and service orders: the closing splits by the payment form's text.
Esperado Venda(Money total, int n, const QString& forma)
{
    QList<ParcelasVenda::Parcela> p;
    QString erro;
    EXPECT_TRUE(ParcelasVenda::Gera(total, n, forma, kDocumento, p, erro)) << erro.toStdString();
    Esperado e;
    for (const auto& x : p) {
        e.valores << x.valor.toSqlText(2);
        e.datas << x.vencimento;
    }
    return e;
}

// The buffet order's crediário: a count and an interval of days.
Esperado Pedido(Money total, int n, int intervalo)
{
    Esperado e;
    for (const auto& x : fechar_pedido::Parcelas(total, n, intervalo, kDocumento)) {
        e.valores << x.valor.toSqlText(2);
        e.datas << x.vencimento;
    }
    return e;
}

// A payable split from the first due date typed, by the form's day numbers.
Esperado Pagar(Money total, int n, const QDate& primeiro, const QList<int>& dias)
{
    ParcelasPagar::Entrada in;
    in.quantidade = n;
    in.valor = total;
    in.dividir = true;
    in.vencimento = primeiro;
    in.usaForma = true;
    in.diasForma = dias;
    Esperado e;
    for (const auto& x : ParcelasPagar::Gera(in)) {
        e.valores << x.valor.toSqlText(2);
        e.datas << x.vencimento;
    }
    return e;
}

// The cheques of a sale: each proposal taken as the cheque's value.
QStringList Cheques(Money total, int n)
{
    QStringList l;
    Money saldo = total;
    for (int k = 0; k < n; ++k) {
        const Money v = ChequesRecebidos::Proposta(saldo, n, k);
        l << v.toSqlText(2);
        saldo -= v;
    }
    return l;
}

TEST(RegraParcelas, TheSameAmountInTheSameInstalmentsEverywhere)
{
    const QList<QDate> datas = {kDocumento.addDays(30), kDocumento.addDays(60), kDocumento.addDays(90)};
    const struct {
        const char* total;
        QStringList valores;
    } casos[] = {
        {"100.00", {"33.34", "33.33", "33.33"}},
        {"200.00", {"66.66", "66.67", "66.67"}},
        {"0.05", {"0.01", "0.02", "0.02"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        const Money total = Money::parse(QString::fromLatin1(c.total));
        const Esperado venda = Venda(total, 3, "30/60/90/");
        EXPECT_EQ(venda.valores, c.valores);
        EXPECT_EQ(venda.datas, datas);
        const Esperado pedido = Pedido(total, 3, 30);
        EXPECT_EQ(pedido.valores, c.valores);
        EXPECT_EQ(pedido.datas, datas);
        // The payable's list counts each number from the previous instalment: 30/30/30/
        // places them where the sale's 30/60/90/ does.
        const Esperado pagar = Pagar(total, 3, kDocumento.addDays(30), {30, 30, 30});
        EXPECT_EQ(pagar.valores, c.valores);
        EXPECT_EQ(pagar.datas, datas);
        EXPECT_EQ(Cheques(total, 3), c.valores);
        EXPECT_EQ(Textos(ParcelasVenda::Divide(total, 3)), c.valores);
    }
    // The same form text read by the payable entry: each number after the previous instalment.
    EXPECT_EQ(Pagar(Money(90), 3, kDocumento.addDays(30), {30, 60, 90}).datas,
              (QList<QDate>{kDocumento.addDays(30), kDocumento.addDays(90), kDocumento.addDays(180)}));
}

TEST(RegraParcelas, AFormWithFewerDaysThanInstalmentsIsRefusedEverywhere)
{
    QList<ParcelasVenda::Parcela> p;
    QString venda;
    EXPECT_FALSE(ParcelasVenda::Gera(Money(100), 3, "30/60/", kDocumento, p, venda));
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(venda, ParcelasVenda::MensagemPrazos("30/60/", 2, 3));

    ParcelasPagar::Entrada in;
    in.quantidade = 3;
    in.valor = Money(100);
    in.dividir = true;
    in.vencimento = kDocumento.addDays(30);
    in.usaForma = true;
    in.diasForma = {30, 60};
    in.formaCalculo = "30/60/";
    QList<ParcelasPagar::Parcela> l;
    QString pagar;
    EXPECT_FALSE(ParcelasPagar::Gera(in, l, pagar));
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(pagar, venda);
    // A form that writes no number at all is refused too, not stepped by 30 days.
    in.diasForma.clear();
    in.formaCalculo = "30";
    EXPECT_FALSE(ParcelasPagar::Gera(in, l, pagar));
    EXPECT_EQ(pagar, ParcelasVenda::MensagemPrazos("30", 0, 3));
}

}  // namespace
