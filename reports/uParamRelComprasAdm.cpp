/*
 * Previews or exports the purchases of the current company in a period, summed up by supplier or
 * by product. FragmentoConsulta turns the code filters and the status combo into conditions, and
 * GerarConsultaSQL runs one selection that serves both models. The chosen model therefore affects
 * nothing but the layout used in bbVisualizarClick, and the export gives the same rows for either.
 */
#include "reports/uParamRelComprasAdm.h"

#include "data/uDMClient.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "platform/ClientDataSet.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelItensMaisComprados.h"

TfParamRelComprasAdm::TfParamRelComprasAdm(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelComprasAdm"));
    setWindowTitle(QStringLiteral("Compras - Adm"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    filtros = new TFiltrosCodigoRel(this, grade, 0);
    // The shared block of code filters brings more rows than this report needs. Client and
    // salesperson are hidden, as FragmentoConsulta has no condition for them, and the supplier row
    // is shown.
    filtros->Cliente.SetVisible(false);
    filtros->Vendedor.SetVisible(false);
    filtros->Fornecedor.SetVisible(true);
    lblFiltro = new QLabel(QStringLiteral("Filtro Status Cupom:"), pnlFiltros);
    // The block above starts at row 0; this form's own widgets begin at row 6, so the block must
    // not grow past row 5.
    grade->addWidget(lblFiltro, 6, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    cboxFiltro->setCurrentIndex(0);
    grade->addWidget(cboxFiltro, 6, 1);
    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems(
        {QStringLiteral("Relatório de Compras Resumido por Fornecedor"), QStringLiteral("Relatório de Compras Resumido por Produto")});
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 7, 0, 1, 4);
    resize(700, 480);
}

// Each code filter adds its condition only when Codigo returns a value, so an unset one does not
// restrict the result. The mixed case of the aliases makes no difference, as unquoted SQL names
// ignore it.
SqlFragment TfParamRelComprasAdm::FragmentoConsulta() const
{
    SqlFragment q(QStringLiteral(" "));
    // The current company's notes only.
    q.andWhere(QStringLiteral("NF.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (const auto p = TFiltrosCodigoRel::Codigo(filtros->Produto)) q.andWhere(QStringLiteral("P.ID = ?"), *p);
    if (const auto s = TFiltrosCodigoRel::Codigo(filtros->Setor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSETOR = ?"), *s);
    if (const auto s = TFiltrosCodigoRel::Codigo(filtros->SubSetor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSUBSETOR = ?"), *s);
    if (const auto f = TFiltrosCodigoRel::Codigo(filtros->Fornecedor)) q.andWhere(QStringLiteral("nf.ID_FORNECEDOR = ?"), *f);
    // Position 1 looks for status 'E' and position 2 for 'V', which TextoStatus prints as open and
    // closed. The two methods and the combo items must be changed together.
    if (cboxFiltro->currentIndex() == 1) q.append(SqlFragment(QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E' ")));
    else if (cboxFiltro->currentIndex() == 2) q.append(SqlFragment(QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' ")));
    return q;
}

QString TfParamRelComprasAdm::TextoPeriodo() const
{
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

// With no status chosen the text names both states, matching a query that leaves the status out.
QString TfParamRelComprasAdm::TextoStatus() const
{
    switch (cboxFiltro->currentIndex()) {
    case 1: return QStringLiteral(" - Status Nota Fiscal de Entrada = Aberto ");
    case 2: return QStringLiteral(" - Status Nota Fiscal de Entrada = Fechado ");
    default: return QStringLiteral(" - Status Nota Fiscal de Entrada = Aberto e Fechado ");
    }
}

void TfParamRelComprasAdm::GerarConsultaSQL()
{
    // An empty result previews the headings with zero totals.
    RelClient().SelecionaRelNotaItemMaisComprado(FragmentoConsulta(), SqlFragment(QStringLiteral(" order by f.razaosocial, nf.id_fornecedor ")),
                                                 DataInicio(), DataFim());
}

// Runs the selection before creating the form, then fills the two captions of the chosen layout.
// The layouts name their controls differently, which is why the branches repeat the same texts.
// Index 1 is the product layout; anything else gives the supplier one.
void TfParamRelComprasAdm::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    TfRelItensMaisComprados rel(this);
    if (rgModeloRelatorio->ItemIndex() == 1) {
        Report& r = rel.RlItemCompradosItem();
        r.control(QStringLiteral("RLLabel8")).caption = TextoPeriodo();
        r.control(QStringLiteral("RLLabel9")).caption = TextoStatus();
        rel.Preview(r, this);
    } else {
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlPeriodo")).caption = TextoPeriodo();
        r.control(QStringLiteral("rlOutros")).caption = TextoStatus();
        rel.Preview(r, this);
    }
}

// Queries again before opening the grid, so the rows match the filters now on screen and do not
// depend on an earlier preview.
void TfParamRelComprasAdm::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(RelClient().cdsRelItensComprados);
}
