#include "reports/uRelNotaFiscalResumidoPeriodo.h"

namespace rel_nota_resumido {

// Summary sums: caption and the column summed, one line each.
void somas(Report& r, const QString& banda, const std::vector<std::pair<QString, QString>>& linhas, qreal x = 0)
{
    ReportBand& s = r.addBand(banda, BandKind::Summary, 8 + qreal(linhas.size()) * 15);
    s.borders.top = true;
    qreal y = 4;
    for (const auto& [rotulo, campo] : linhas) {
        ReportControl& c = s.addDBResult(QStringLiteral("rlSoma") + campo, {x, y, 360, 14}, campo, ResultKind::Sum,
                                         QStringLiteral("#,##0.00"));
        c.caption = rotulo + QStringLiteral(" : ");
        c.setBold();
        y += 15;
    }
}

}  // namespace rel_nota_resumido

TfRelNotaFiscalResumidoPeriodo::TfRelNotaFiscalResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaFiscalResumidoPeriodo"));
    Report& r = RLReport();
    r.setLandscape();
    r.setDataSource(&dsRel);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Nota Fiscal Resumido"));
    t.addLabel(QStringLiteral("rlPeriodo"), {0, t.height, 800, 14}, QString());
    t.height += 16;
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 65},
                {QStringLiteral("Numero"), QStringLiteral("NUMERO"), 60},
                {QStringLiteral("Série"), QStringLiteral("SERIE"), 35},
                {QStringLiteral("Status"), QStringLiteral("xStatus_Nota"), 60},
                {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 150},
                {QStringLiteral("CNPJ"), QStringLiteral("CNPJ_EMPRESA"), 105},
                {QStringLiteral("Total Produtos"), QStringLiteral("VALOR_TOTAL_PRODUTOS"), 75, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Acréscimo"), QStringLiteral("VALOR_ACRESCIMO"), 60, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 60, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Total da Nota"), QStringLiteral("VALOR_TOTAL_NOTA"), 75, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Operação"), QStringLiteral("xTipo_Operacao"), 55},
                {QStringLiteral("Total ICMS"), QStringLiteral("VALOR_ICMS"), 65, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Total ICMS ST"), QStringLiteral("VALOR_ICMS_ST"), 70, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    rel_nota_resumido::somas(r, QStringLiteral("RLBandSumario"),
                             {{QStringLiteral("Valor Total dos Produtos"), QStringLiteral("VALOR_TOTAL_PRODUTOS")},
                              {QStringLiteral("Total Acréscimo"), QStringLiteral("VALOR_ACRESCIMO")},
                              {QStringLiteral("Total Desconto"), QStringLiteral("VALOR_DESCONTO")},
                              {QStringLiteral("Valor Total da Nota"), QStringLiteral("VALOR_TOTAL_NOTA")},
                              {QStringLiteral("Total ICMS"), QStringLiteral("VALOR_ICMS")},
                              {QStringLiteral("Total ICMS Substituição "), QStringLiteral("VALOR_ICMS_ST")}});
}

void TfRelNotaFiscalResumidoPeriodo::SetPeriodo(const QString& texto)
{
    RLReport().control(QStringLiteral("rlPeriodo")).caption = texto;
}
