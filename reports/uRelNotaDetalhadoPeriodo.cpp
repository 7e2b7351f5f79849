#include "reports/uRelNotaDetalhadoPeriodo.h"

TfRelNotaDetalhadoPeriodo::TfRelNotaDetalhadoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaDetalhadoPeriodo"));
    Report& r = AddLayout(QStringLiteral("RLReportItemCompra"), QStringLiteral("rlSistema1"), true);
    r.setLandscape();
    r.setDataSource(&dsItens);
    dsItens.SetDataSet(DataSetRelatorio(QStringLiteral("cdsNotaEntradaDetalhado")));
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTituloItemCompra"), QStringLiteral("rlTituloItemCompra"),
                              QStringLiteral("Itens de Notas Fiscais no Período"));
    t.height += 16;
    t.addLabel(QStringLiteral("rlPeriodoItemCompra"), {0, t.height - 16, 600, 14}, QString());
    AddColunas(r, QStringLiteral("ItemCompra"),
               {{QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 150},
                {QStringLiteral("Nota"), QStringLiteral("NUMERO"), 60},
                {QStringLiteral("Série"), QStringLiteral("SERIE"), 35},
                {QStringLiteral("CFOP"), QStringLiteral("ID_CFOP"), 45},
                {QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), 70},
                {QStringLiteral("Produto"), QStringLiteral("DESCRICAOLONGA"), 230},
                {QStringLiteral("Quant."), QStringLiteral("QUANTIDADE"), 55, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Vl. Unit."), QStringLiteral("VALOR_UNITARIO"), 70, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Operação"), QStringLiteral("xTipo_Operacao"), 60},
                {QStringLiteral("Fechada"), QStringLiteral("xFechado"), 45}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumarioItemCompra"), QStringLiteral("rlQuantidadeItemCompra"));
}

ReportControl& TfRelNotaDetalhadoPeriodo::rlPeriodoItemCompra()
{
    return Layout(QStringLiteral("RLReportItemCompra")).control(QStringLiteral("rlPeriodoItemCompra"));
}
