// Friday evening of the buffet office's week: one party kit sold for cash, paid with more than
// its price, and the prints the office reads at the end of the day: the cash summary of the
// open day, the sales by salesperson and payment type, and the simplified income statement.
#include "tests/app/SemanaFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "platform/report/ReportPreview.h"
#include "sales/uNFCupom.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"
#include "shell/uPrincipal.h"

namespace {

// The texts of a print, every run of blanks made one.
QString Juntos(const QStringList& textos) { return textos.join(QLatin1Char('|')).simplified(); }

}  // namespace

void SemanaDoBuffet::FimDaSemana(Semana& s)
{
    Amanhece(4, QTime(17, 30));
    const QDate hoje = s.segunda.addDays(4);
    const QString vendedorNome = Valor("select NOME from VENDEDOR where ID = ?", {s.vendedor}).toString().trimmed();
    struct SemPausas {
        SemPausas() { Clock::SetPausas(false); }
        ~SemPausas() { Clock::SetPausas(true); }
    } semPausas;

    // ---- one kit (42,50) paid with a 50,00 note: 7,50 of change.
    auto* cupom = qobject_cast<TfNFCupom*>(AbreNaFaixa(QStringLiteral("Venda Cliente")));
    ASSERT_TRUE(cupom);
    Avisos();
    LancaVenda(cupom, s, vendedorNome, QStringLiteral("A VISTA"), QStringLiteral("1"));
    const int idCupom = Valor("select max(IDCUPOM) from CUPOMFISCAL where ID_CLIENTE = ? and DATA = ?", {s.cliente, hoje}).toInt();
    ASSERT_GT(idCupom, 0) << Avisos().join('|').toStdString();
    bool troco = false;
    AoAbrir<TfNFCupomEfetuaPagamento>([this, &troco](TfNFCupomEfetuaPagamento& p) {
        p.activateWindow();
        EXPECT_EQ(p.lblTotalReceber->text(), QStringLiteral("42,50"));
        Digita(p.ComboTipoPagamento, QStringLiteral("DINHEIRO"));
        p.activateWindow();
        Digita(p.EditValorPago, QStringLiteral("50,00"));
        Responde({IDYES});
        Clica(p.botaoSim);
        // The change shown, the window left by its own button.
        troco = p.btnFimSair->isVisible();
        if (troco) Clica(p.btnFimSair);
    });
    Clica(cupom->sbFecharCupom);
    Principal().activateWindow();
    EXPECT_EQ(JanelasPendentes(), 0);
    EXPECT_TRUE(troco);
    const QStringList fechamento = Avisos();
    ASSERT_EQ(Valor("select VALIDADO from CUPOMFISCAL where IDCUPOM = ?", {idCupom}).toString().trimmed(), QStringLiteral("S"))
        << fechamento.join('|').toStdString();
    // The payment keeps what was handed over, the receipt its change; the drawer keeps 42,50.
    const auto cab = Linhas("select cast(TOTALLIQUIDO as varchar(20)), cast(VALORRECEBIDO as varchar(20)), cast(TROCO as varchar(20)) "
                            "from CUPOMFISCAL where IDCUPOM = ?", {idCupom});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(Money::parse(cab[0][0].toString()), Money::parse("42.50"));
    EXPECT_EQ(Money::parse(cab[0][1].toString()), Money::parse("50.00"));
    EXPECT_EQ(Money::parse(cab[0][2].toString()), Money::parse("7.50"));
    EXPECT_EQ(Money::parse(Valor("select cast(sum(VALOR) as varchar(20)) from CUPOMPAGAMENTO where IDCUPOM = ?", {idCupom}).toString()),
              Money::parse("50.00"));
    EXPECT_EQ(Money::parse(Valor("select cast(max(M.VALOR_CREDITO) as varchar(20)) from CAIXA_MOVIMENTO M join CUPOMFISCAL_CAIXA_MOVIMENTO L "
                                 "on L.ID_CAIXA_MOVIMENTO = M.ID where L.ID_CUPOM = ?", {idCupom}).toString()),
              Money::parse("42.50"));
    Clica(cupom, QStringLiteral("Sair"));

    // ---- the prints of the day, each through its parameter window and its preview.
    auto imprime = [this](const QString& acao, const QString& modelo) {
        QStringList textos;
        AoAbrir([this, modelo, &textos](QDialog& parametros) {
            if (!modelo.isEmpty()) Clica(&parametros, modelo);
            AoAbrir([&textos](QDialog& previa) {
                if (auto* p = qobject_cast<ReportPreviewWindow*>(&previa)) textos = p->document().texts();
                previa.reject();
            });
            Clica(&parametros, QStringLiteral("Visualizar"));
            parametros.reject();
        });
        EXPECT_EQ(AbreNaFaixa(acao), nullptr);
        return textos;
    };
    // The cash summary of the still open day: its credits (the cash sale, the instalment sale
    // puts nothing in the drawer), its takings in money and its final balance, the drawer
    // counted in the morning.
    const QStringList caixa = imprime(QStringLiteral("Caixa Tesouraria"), QString());
    const QString c = Juntos(caixa);
    EXPECT_TRUE(caixa.contains(QStringLiteral("Relação de Caixa"))) << c.toStdString();
    // Drawer 1.285,50, credits 42,50, debits 0, takings 42,50, difference drawer + debits -
    // credits - opening, final balance the drawer.
    const Money inicial = Money::parse(Valor("select cast(SALDO_INICIAL as varchar(20)) from CAIXA where ID <> 0 and DATA = ?", {hoje}).toString());
    const QString diferenca = FormatCurr(QStringLiteral("#,##0.00"), Money::parse("1243.00") - inicial);
    EXPECT_TRUE(c.contains(QStringLiteral("|1.285,50|42,50|0,00|42,50|") + diferenca + QStringLiteral("|1.285,50"))) << c.toStdString();
    // The day's sales by salesperson and payment type: what the office kept.
    const QStringList vendas = imprime(QStringLiteral("Vendas Cliente"), QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"));
    const QString v = Juntos(vendas);
    EXPECT_TRUE(vendas.contains(QStringLiteral("Total Venda : 467,50"))) << v.toStdString();
    EXPECT_FALSE(v.contains(QStringLiteral("50,00|"))) << v.toStdString();
    // The income statement of the day: the cash sale, realised at once, and the instalment sale,
    // budgeted and realised only as its receivables are received.
    const QStringList dre = imprime(QStringLiteral("Plano de Contas - Adm"), QStringLiteral("Demonstrativo de Resultado de Exercicio - DRE Simples"));
    const QString d = Juntos(dre);
    EXPECT_TRUE(d.contains(QStringLiteral("Receita Venda a Vista|42,50|42,50"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Receita Venda a Prazo|425,00|0,00|425,00|100,00|+"))) << d.toStdString();
    EXPECT_EQ(Principal().PageCount(), 0);
}
