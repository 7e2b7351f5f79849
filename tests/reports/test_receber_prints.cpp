// The receivable prints as other modules fill them: the payment receipt's two copies with
// the company block each, and the labels the callers fill by name.
#include "ReportsFixture.h"

#include "reports/uRelComprovantePagtoAReceber.h"
#include "reports/uRelLancamentosAReceber.h"
#include "reports/uRelLancamentosAReceberPagamentos.h"

namespace {

class ReceberPrints : public ReportsTest {};

TEST_F(ReceberPrints, TheReceiptCarriesEveryLabelTwiceAndTheCompanyOnEachCopy)
{
    TfRelComprovantePagtoAReceber rel;
    Report& r = rel.RLReport();
    const char* pares[][2] = {
        {"rlID", "rlID2"},
        {"rlParcela", "rlParcela2"},
        {"rlIDCliente", "rlIDCliente2"},
        {"rlNomeCliente", "rlNomeCliente2"},
        {"rlDataVencimento", "rlDataVencimento2"},
        {"rlValorOriginal", "rlValorOriginal2"},
        {"rlDataPagamento", "rlDataPagamento2"},
        {"rlValorPago", "rlValorPago2"},
        {"rlDesconto", "rlDesconto2"},
        {"rlJuros", "rlJuros2"},
        {"rlMulta", "rlMulta2"},
        {"rlTipoPagto1", "rlTipoPagto2"},
        {"rlSaldo", "rlSaldo2"},
        {"rlTipoDocPago1", "rlTipoDocPago2"},
    };
    int n = 0;
    for (const auto& p : pares) {
        SCOPED_TRACE(p[0]);
        ASSERT_TRUE(r.findControl(QString::fromLatin1(p[0])));
        ASSERT_TRUE(r.findControl(QString::fromLatin1(p[1])));
        const QString texto = QStringLiteral("V%1X").arg(++n);
        r.control(QString::fromLatin1(p[0])).caption = texto;
        r.control(QString::fromLatin1(p[1])).caption = texto;
    }
    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = doc.texts();
    for (int i = 1; i <= n; ++i) EXPECT_EQ(t.count(QStringLiteral("V%1X").arg(i)), 2) << i;
    EXPECT_EQ(t.count("BUFFET ALEGRIA LTDA"), 2) << "each copy has the company header";
    EXPECT_EQ(t.count("1ª Via - Cliente"), 1);
    EXPECT_EQ(t.count("2ª Via - Empresa"), 1);
    for (const char* s : {"COMPROVANTE", "DE", "PAGAMENTO", "Tarifas correspondente ao pagamento"})
        EXPECT_EQ(t.count(QString::fromUtf8(s)), 2) << s;
    // SetCampo fills both copies at once.
    rel.SetCampo("rlTipoPagto", "PIX");
    EXPECT_EQ(r.render().texts().count("PIX"), 2);
}

TEST_F(ReceberPrints, TheListReportsHaveTheirTitlesAndTheHeaderLabels)
{
    TfRelLancamentosAReceberPagamentos pag;
    for (const char* nome : {"rlID", "rlIDCliente", "rlNomeCliente", "rlTipoDocumento", "rlParcela", "rlParcelaDe",
                             "rlDataVencimento", "rlValorOriginal", "rlTotalAPagar", "rlTotalPago", "rlSaldoAPagar", "rlDtUltPagto"})
        EXPECT_TRUE(pag.RLReport().findControl(QString::fromLatin1(nome))) << nome;
    const QStringList tp = pag.RLReport().render().texts();
    EXPECT_TRUE(tp.contains("Relatório de Pagamentos dos Lançamentos a Receber"));
    EXPECT_TRUE(tp.contains("Quantidade de registros : 0"));

    TfRelLancamentosAReceber per;
    per.SetSubTitulo(QDate(2026, 1, 2), QDate(2026, 3, 4), "BOLETO", "Somente Saldados");
    const ReportDocument d = per.RLReport().render();
    EXPECT_GT(per.RLReport().pageSize.width(), per.RLReport().pageSize.height()) << "landscape";
    const QStringList t = d.texts();
    EXPECT_TRUE(t.contains("Relatório de Lançamentos a Receber"));
    EXPECT_TRUE(t.contains("Período de : 02/01/2026 à 04/03/2026  - Filtro de Documento : BOLETO  - Filtro de Saldo : Somente Saldados"));
    EXPECT_EQ(t.count("BUFFET ALEGRIA LTDA"), 1);
}

}  // namespace
