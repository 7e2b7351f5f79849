/*
 * Builds two landscape commission reports, one by receipt and one by product sold, with the same
 * group builder, GrupoVendedor. The builder receives a column list and creates bands and total
 * controls under generated names. The constructor then finds these by name to rearrange the
 * summary bands, so that work must follow the builder's call, and a renamed sum field or suffix
 * must be changed in the lookups as well. Receipts come from DMClient and products from
 * RelClient().
 */
#include "reports/uRelCupomResumoVendedorComissao.h"

#include "data/uDMClient.h"
#include "reports/RelComissaoLayouts.h"
#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"

namespace rel_cupom_comissao {

// The column header band with the layout's title and its description label.
void Cabecalho(Report& r, const QString& sufixo, const QString& titulo, const QString& descricao)
{
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    // A copy, so the larger bold face applies to the title label alone.
    QFont grande = r.font;
    grande.setBold(true);
    grande.setPointSizeF(11);
    ReportBand& c = r.addBand(QStringLiteral("RLBandTitulo") + sufixo, BandKind::Title, 42);
    c.borders.bottom = true;
    c.addLabel(QStringLiteral("rlTitulo") + sufixo, {0, 2, w, 18}, titulo).setFont(grande).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label starts empty; descricao is its control name, through which the text has to be set
    // before printing.
    c.addLabel(descricao, {0, 24, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace rel_cupom_comissao

namespace rcc = rel_cupom_comissao;
using rel_comissao::TColuna;

TfRelCupomResumoVendedorComissao::TfRelCupomResumoVendedorComissao(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedorComissao"));
    // Without DMClient the receipt report has no data set, while the product report is still bound
    // below.
    dsRel.SetDataSet(DMClient ? DMClient->cdsCupomRel : nullptr);
    dsItens.SetDataSet(RelClient().cdsRelComissaoVendedorItens);
    const QString moeda = QStringLiteral("#,##0.00"), comissao = QStringLiteral("R$#,##0.00");

    Report& r = RLReport();
    rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
    rcc::Cabecalho(r, QString(), QStringLiteral("Relatório de Comissão Vendedor(a) resumo por Cupom de Venda."),
                   QStringLiteral("RLPeriodoAgrupaVendedor"));
    // Where a column names a sum field after its flag, the total control is found later as
    // rlTotal, the suffix and that field: xTotalBruto gives rlTotalxTotalBruto. The commission
    // rate leaves that entry empty, since adding up percentages would mean nothing.
    rel_comissao::GrupoVendedor(
        r, QString(), QStringLiteral("Vendedor(a)"), QString(),
        {{QStringLiteral("Data"), QStringLiteral("DATA"), 70, false},
         {QStringLiteral("Nº Cupom"), QStringLiteral("IDCUPOM"), 60, false},
         {QStringLiteral("Forma de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 120, false},
         {QStringLiteral("Cliente"), QStringLiteral("NOMEDIZIMISTA"), 170, false},
         {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 80, true, QStringLiteral("xTotalBruto")},
         {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 70, true, QStringLiteral("xAcrescimo")},
         {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 70, true, QStringLiteral("xDesconto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 80, true, QStringLiteral("xTotalLiquido")},
         {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 55, true, QString(), QStringLiteral("0.00%")},
         {QStringLiteral("Valor a Pagar"), QStringLiteral("xCalculoComissao"), 85, true, QStringLiteral("xCalculoComissao"), moeda, comissao},
         {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 45, false}},
        QString(), QString());
    // The summary's captions, each above its sum.
    ReportBand& s = r.band(QStringLiteral("RLBandSumario"));
    // Holds two rows: the captions at 4 and the sums moved down to 20.
    s.height = 40;
    for (ReportControl* c : r.allControls()) {
        // The labels added in this loop begin with rlCap, so they do not pass this test
        // themselves.
        if (!c->name.startsWith(QLatin1String("rlTotal"))) continue;
        // Built once and then kept for later forms. The keys carry no suffix because GrupoVendedor
        // was given an empty one for this report; a sum field missing here gets no caption and
        // stays where the builder put it.
        static const QHash<QString, QString> captions{{QStringLiteral("rlTotalxTotalBruto"), QStringLiteral("Total Bruto")},
                                                      {QStringLiteral("rlTotalxAcrescimo"), QStringLiteral("Total Acréscimo")},
                                                      {QStringLiteral("rlTotalxDesconto"), QStringLiteral("Total Desconto")},
                                                      {QStringLiteral("rlTotalxTotalLiquido"), QStringLiteral("Total Líquido")},
                                                      {QStringLiteral("rlTotalxCalculoComissao"), QStringLiteral("Total Comissão a Pagar")}};
        if (!captions.contains(c->name)) continue;
        // moveTop shifts the box and keeps its height, whereas setTop would resize it.
        c->rect.moveTop(20);
        // The caption starts 40 further left and is 40 wider, so its right edge stays on that of
        // the sum. A sum at 400 with width 80 gets a caption from 360 with width 120, and both end
        // at 480.
        s.addLabel(QStringLiteral("rlCap") + c->name, {c->rect.left() - 40, 4, c->rect.width() + 40, 14}, captions.value(c->name))
            .setBold()
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
    }

    Report& p = AddLayout(QStringLiteral("RLReportComissaoProdutoVendedor"), QStringLiteral("rlSistema1"));
    // The product lines come from dsItens, so the column fields below belong to that data set and
    // not to the receipts.
    p.setDataSource(&dsItens);
    rel_receber::Paisagem(*this, p, QStringLiteral("rlSistema1"));
    rcc::Cabecalho(p, QStringLiteral("Produto"), QStringLiteral("Relatório de Comissão Vendedor(a) resumo por Produtos Vendidos."),
                   QStringLiteral("RLPeriodoVendedorProduto"));
    // The suffix Produto becomes part of the generated names, which is why the lookups below use
    // RLBandSumarioProduto and rlTotalProduto.
    rel_comissao::GrupoVendedor(
        p, QStringLiteral("Produto"), QStringLiteral("Vendedor(a)"), QString(),
        {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 130, false},
         {QStringLiteral("Descrição Curta do Produto"), QStringLiteral("DESCRICAOECF"), 260, false},
         {QStringLiteral("Quantidade"), QStringLiteral("xQuant"), 80, true, QStringLiteral("xQuant"), QStringLiteral("0.0"), QStringLiteral("0.0")},
         {QStringLiteral("Total Bruto"), QStringLiteral("xSubTotalBruto"), 100, true, QStringLiteral("xSubTotalBruto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("xSubTotalLiquido"), 100, true, QStringLiteral("xSubTotalLiquido")},
         {QStringLiteral("Comissão"), QStringLiteral("COMISSAONOPRODUTO"), 70, true, QString(), QStringLiteral("0.00%")},
         {QStringLiteral("Valor a Pagar"), QStringLiteral("xCalculaComissao"), 110, true, QStringLiteral("xCalculaComissao"), moeda, comissao}},
        QString(), QString());
    ReportBand& sp = p.band(QStringLiteral("RLBandSumarioProduto"));
    // The summary sums the money only.
    for (auto it = sp.controls.begin(); it != sp.controls.end();) {
        // erase returns the iterator to the next control, so the step forward belongs in the else
        // branch alone; stepping after an erase would skip one. Only the summary band's list is
        // changed here.
        if ((*it)->name == QLatin1String("rlTotalProdutoxQuant")) it = sp.controls.erase(it);
        else ++it;
    }
    sp.height = 40;
    // Each name is looked up directly, without the test used for the receipt report, so all three
    // must match sum fields given to GrupoVendedor above.
    for (const auto& [nome, caption] : {std::pair{QStringLiteral("rlTotalProdutoxSubTotalBruto"), QStringLiteral("Total Bruto")},
                                        std::pair{QStringLiteral("rlTotalProdutoxSubTotalLiquido"), QStringLiteral("Total Líquido")},
                                        std::pair{QStringLiteral("rlTotalProdutoxCalculaComissao"), QStringLiteral("Total Comissão a Pagar")}}) {
        ReportControl& c = p.control(nome);
        c.rect.moveTop(20);
        // Widened by 60 to the left with the right edge kept: a sum at 300 with width 100 gets a
        // caption from 240 with width 160, both ending at 400.
        sp.addLabel(QStringLiteral("rlCap") + nome, {c.rect.left() - 60, 4, c.rect.width() + 60, 14}, caption)
            .setBold()
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
}
