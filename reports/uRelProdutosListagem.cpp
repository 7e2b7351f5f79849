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

    // The consignment variant: the consigned items summed per product (balance listing).
    dsSaldo.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));
    Report& saldo = AddLayout(QStringLiteral("RLListagemSaldo"), QStringLiteral("rlSistema2"), true);
    saldo.setDataSource(&dsSaldo);
    ReportBand& t = AddTitulo(saldo, QStringLiteral("RLBandTituloConsig"), QStringLiteral("rlTituloConsig"), QString());
    t.height = 44;
    t.addLabel(QStringLiteral("rlTextoConsig"), {0, 26, 500, 14}, QString());
    AddColunas(saldo, QStringLiteral("Consig"),
               {{QStringLiteral("Cód. Barra"), QStringLiteral("CODBAR"), 100},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOLONGA"), 330},
                {QStringLiteral("Ref. Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
                {QStringLiteral("Saldo"), QStringLiteral("SALDO"), 60, QStringLiteral("0.0"), Qt::AlignRight},
                {QStringLiteral("Pr. Venda"), QStringLiteral("PRVENDA"), 80, QStringLiteral("#,##0.00"), Qt::AlignRight}});
    AddQuantidadeRegistros(saldo, QStringLiteral("RLBandSumarioConsig"), QStringLiteral("rlQuantidadeConsig"));
}
