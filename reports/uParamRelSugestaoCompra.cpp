/*
 * Parameter form for the purchase suggestion: it turns the filter codes, the stock mode, the sort
 * order and a percentage into one query, then previews or exports the result. FragmentoConsulta
 * and FragmentoOrdem build the SQL pieces, and GerarConsultaSQL passes them on with Acrescimo()
 * and aborts when no row is found. The widgets are the only state, read afresh at each step, so
 * the captions written after the query describe it as long as nothing is edited in between.
 */
#include "reports/uParamRelSugestaoCompra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelSugestaoCompraDetalhado.h"
#include "shell/base/FormBaseHooks.h"

TfParamRelSusgestaoCompra::TfParamRelSusgestaoCompra(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelSusgestaoCompra"));
    setWindowTitle(QStringLiteral("Relatório de Sugestão de Compra"));
    // No period.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(dtpInicio),
                       static_cast<QWidget*>(dtpFim)})
        if (w) w->hide();
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    filtros = new TFiltrosCodigoRel(this, grade, 0);
    // FragmentoConsulta reads only product, sector and sub-sector, so the filters it would ignore
    // are hidden.
    filtros->Cliente.SetVisible(false);
    filtros->Vendedor.SetVisible(false);
    filtros->Fornecedor.SetVisible(false);
    rgTipoRel = new TRadioGroup(QStringLiteral("   Escolha o tipo de relatório abaixo:  "), pnlFiltros);
    rgTipoRel->SetItems({QStringLiteral("Sugestão de Compra - Detalhado")});
    rgTipoRel->SetItemIndex(0);
    grade->addWidget(rgTipoRel, 6, 0, 1, 4);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    // FragmentoOrdem switches on these positions; a new or moved item needs the matching case
    // there.
    rgOrdem->SetItems({QStringLiteral("Código de Barra / Descrição"), QStringLiteral("Descrição / Código Barra"),
                       QStringLiteral("Preço de Venda / Descrição"), QStringLiteral("Preço de Custo / Descrição")});
    rgOrdem->SetColumns(2);
    rgOrdem->SetItemIndex(0);
    grade->addWidget(rgOrdem, 7, 0, 1, 4);
    gbOpcoes = new QGroupBox(QStringLiteral("  Opções do Relatório  "), pnlFiltros);
    auto* lo = new QGridLayout(gbOpcoes);
    lo->addWidget(new QLabel(QStringLiteral("Acrescentar a sugestão mais (%):"), gbOpcoes), 0, 0);
    editValorAcres = new QLineEdit(QStringLiteral("0,0"), gbOpcoes);
    editValorAcres->setObjectName(QStringLiteral("editValorAcres"));
    editValorAcres->setAlignment(Qt::AlignRight);
    editValorAcres->setMaximumWidth(90);
    lo->addWidget(editValorAcres, 0, 1);
    cboxMostrarAcimaMinimo = new QCheckBox(QStringLiteral("Mostrar também com Estoque acima do Minimo"), gbOpcoes);
    lo->addWidget(cboxMostrarAcimaMinimo, 1, 0, 1, 2);
    cboxCalcularSugestaoEstGeral = new QCheckBox(QStringLiteral("Sugestão calculada pelo Estoque GERAL."), gbOpcoes);
    lo->addWidget(cboxCalcularSugestaoEstGeral, 2, 0, 1, 2);
    cboxCalcularSugestaoEstLocal = new QCheckBox(QStringLiteral("Sugestão calculada pelo Estoque LOCAL."), gbOpcoes);
    // The click handlers below only keep the two boxes opposite, so the pair has to start with
    // exactly one of them checked.
    cboxCalcularSugestaoEstLocal->setChecked(true);
    lo->addWidget(cboxCalcularSugestaoEstLocal, 3, 0, 1, 2);
    grade->addWidget(gbOpcoes, 8, 0, 1, 4);
    lblAtencao = new QLabel(
        QStringLiteral("Atenção: Produtos com estoque mínimo igual a 0 (zero) e inativos no cadastro não serão listados!"), pnlFiltros);
    lblAtencao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    grade->addWidget(lblAtencao, 9, 0, 1, 4);
    // editingFinished fires on Enter or when the edit loses the focus, not on each key, so the
    // text is not rewritten while it is being typed.
    connect(editValorAcres, &QLineEdit::editingFinished, this, [this] { editValorAcresExit(); });
    // Exactly one mode: a click on either sets the other to the opposite of its new state.
    connect(cboxCalcularSugestaoEstGeral, &QCheckBox::clicked, this,
            [this] { cboxCalcularSugestaoEstLocal->setChecked(!cboxCalcularSugestaoEstGeral->isChecked()); });
    // setChecked does not emit clicked, so neither handler sets off the other.
    connect(cboxCalcularSugestaoEstLocal, &QCheckBox::clicked, this,
            [this] { cboxCalcularSugestaoEstGeral->setChecked(!cboxCalcularSugestaoEstLocal->isChecked()); });
    resize(700, 560);
}

Money TfParamRelSusgestaoCompra::Acrescimo() const
{
    return ValorDigitado(editValorAcres->text(), 4);
}

void TfParamRelSusgestaoCompra::editValorAcresExit()
{
    // The edit is the only store of the percentage, so the text written here is what Acrescimo()
    // reads next: a third decimal typed is rounded away before the query and the caption see it.
    editValorAcres->setText(FormatFloat(QStringLiteral("0.00"), Acrescimo().toDouble()));
}

SqlFragment TfParamRelSusgestaoCompra::FragmentoConsulta() const
{
    // The text opens with " and", so it has to follow an existing where condition. A null minimum
    // fails the > 0 test just as 0 does.
    SqlFragment q(QStringLiteral(" and p.Ativo = 'S' and P.SERVICO <> 'S'  and  pe.estoquemin > 0 "));
    q.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // A clause is added only for a filter that yields a code; an unused one leaves the query
    // unrestricted.
    if (const auto p = TFiltrosCodigoRel::Codigo(filtros->Produto)) q.andWhere(QStringLiteral("P.ID = ?"), *p);
    if (const auto s = TFiltrosCodigoRel::Codigo(filtros->Setor)) q.andWhere(QStringLiteral("Pe.ID_ProdutoSetor = ?"), *s);
    if (const auto s = TFiltrosCodigoRel::Codigo(filtros->SubSetor)) q.andWhere(QStringLiteral("Pe.ID_ProdutoSubSetor = ?"), *s);
    // Below the minimum in the stock the suggestion is worked out from.
    if (!cboxMostrarAcimaMinimo->isChecked()) {
        // With a minimum of 10, a stock of 12 and 5 out on consignment, the general mode leaves
        // the product out (12 < 10 fails) and the local mode lists it (12 - 5 = 7). In the local
        // test a null stock counts as 0.
        if (cboxCalcularSugestaoEstGeral->isChecked())
            q.append(SqlFragment(QStringLiteral(" and (pe.estoque < pe.estoquemin) ")));
        else
            q.append(SqlFragment(QStringLiteral(" and (coalesce(pe.estoque, 0) - ") + TDMRelClient::SqlEstoqueConsignadoSugestao()
                                 + QStringLiteral(" < pe.estoquemin) ")));
    }
    return q;
}

SqlFragment TfParamRelSusgestaoCompra::FragmentoOrdem() const
{
    // The numbers are column positions in the select list this text is joined to, so moving a
    // column there changes the sort without any error.
    switch (rgOrdem->ItemIndex()) {
    case 1: return SqlFragment(QStringLiteral(" Order By 2,1"));
    case 2: return SqlFragment(QStringLiteral(" Order By 5,2"));
    case 3: return SqlFragment(QStringLiteral(" Order By 3,2"));
    default: return SqlFragment(QStringLiteral(" Order By 1,2"));
    }
}

QString TfParamRelSusgestaoCompra::TextoFiltros() const
{
    QString s;
    // The same three filters as in FragmentoConsulta; one added there has to be added here too, or
    // the printed report will not mention it.
    if (filtros->Produto.Ativo()) s += QStringLiteral(" Filtro por Produto: ") + filtros->Produto.descricao->text();
    if (filtros->Setor.Ativo()) s += QStringLiteral(" Filtro por Setor: ") + filtros->Setor.descricao->text();
    if (filtros->SubSetor.Ativo()) s += QStringLiteral(" Filtro por Sub-Setor: ") + filtros->SubSetor.descricao->text();
    return s;
}

void TfParamRelSusgestaoCompra::GerarConsultaSQL()
{
    if (!RelClient().SelecionaRelSugestaoCompra(FragmentoConsulta(), FragmentoOrdem(), Acrescimo())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...") + '\n' + QStringLiteral("Nenhum registro a ser visualizado para os parâmetros."));
        Abort();
    }
}

void TfParamRelSusgestaoCompra::bbVisualizarClick()
{
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    TfRelSugestaoCompraDetalhado rel(this);
    Report& r = rel.RLReport();
    r.control(QStringLiteral("RLPeriodo")).caption = TextoFiltros();
    r.control(QStringLiteral("rlAcrescimo")).caption =
        QStringLiteral("Acréscimo por item de (%) : ") + FormatFloat(QStringLiteral("0.00%"), Acrescimo().toDouble());
    // One flag sets both the layout's stock and the caption, and it comes from the same box
    // FragmentoConsulta tests, so filter, figures and text speak of the same stock.
    const bool geral = cboxCalcularSugestaoEstGeral->isChecked();
    rel.UsaEstoqueLocal(!geral);
    r.control(QStringLiteral("rlManeiraDeCalculo")).caption =
        QStringLiteral("( \"Atenção... Sugestão calculada pelo Estoque %1\" )").arg(geral ? QStringLiteral("GERAL") : QStringLiteral("LOCAL"));
    rel.Preview(r, this);
}

void TfParamRelSusgestaoCompra::bbGradeExportacaoClick()
{
    // Runs its own query, so the export does not depend on an earlier preview.
    GerarConsultaSQL();
    MostraGradeExportacao(RelClient().cdsRelSugestaoCompra);
}
