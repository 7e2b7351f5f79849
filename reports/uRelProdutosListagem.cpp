#include "reports/uRelProdutosListagem.h"

TfRelProdutosListagem::TfRelProdutosListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosListagem"));
    Report& r = AddLayout(QStringLiteral("RLReportCadConsulta"), QStringLiteral("rlSistema1"), true);
    r.setLandscape();
    r.setDataSource(&dsRel);
    AddTitulo(r, QStringLiteral("RLBandTituloCad"), QStringLiteral("rlTituloCad"), QStringLiteral("Listagem de Produtos"));
    AddColunas(r, QStringLiteral("Cad"),
               {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                {QStringLiteral("Cód. Barra"), QStringLiteral("CODBAR"), 100},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 380},
                {QStringLiteral("Ref. Fabricante"), QStringLiteral("REFFABRICANTE"), 120},
                {QStringLiteral("Pr. Compra"), QStringLiteral("PRCOMPRA"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Pr. Custo"), QStringLiteral("PRCUSTO"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Pr. Venda"), QStringLiteral("PRVENDA"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumarioCad"), QStringLiteral("rlQuantidadeCad"));
}
