/*
 * Collects a period, a report model, an open or closed status and an account, and previews or
 * exports the cash days or their movements. GerarConsultaSQL loads one of two datasets of
 * DMClient2, and DataSetDoModelo names the same one for the preview and the grid, so the two must
 * agree on each model. Two of the previews then run a further query for payment totals, whose rows
 * arrive in shared datasets of DMClient and are read at once. FormShow loads the accounts before
 * their combo can be used as a filter.
 */
#include "reports/uParamRelCaixaTesouraria.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "reports/uRelCaixa.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace param_rel_caixa {

// The values are the item positions of rgModeloRelatorio, whose index is compared with them
// directly.
enum Modelo { kResumoDia, kMovimentoTipo, kMovimentoDia };

// The open or closed days, on the days' column under the alias `prefixo` ("C." or none).
QString StatusDoDia(int item, const QString& prefixo)
{
    // The item is the index of cboxFiltro: 1 is open, 2 is closed. Index 0 ("Nenhum") or no
    // selection gives an empty text, which adds no condition.
    if (item != 1 && item != 2) return QString();
    // A null FECHADO counts as 'N', hence open, and a lower case 's' counts as closed. Item 2 with
    // the prefix "C." gives " and upper(coalesce(C.FECHADO, 'N')) = 'S' ".
    const QString fechado = item == 2 ? QStringLiteral("upper(coalesce(%1FECHADO, 'N')) = 'S'")
                                      : QStringLiteral("upper(coalesce(%1FECHADO, 'N')) <> 'S'");
    return QStringLiteral(" and ") + fechado.arg(prefixo) + QLatin1Char(' ');
}

// The open or closed days: their own column for the days, through their day for the movements.
QString Status(int item, bool movimentos)
{
    if (item != 1 && item != 2) return QString();
    const QString fechado = item == 2 ? QStringLiteral("upper(coalesce(%1FECHADO, 'N')) = 'S'")
                                      : QStringLiteral("upper(coalesce(%1FECHADO, 'N')) <> 'S'");
    if (!movimentos) return StatusDoDia(item, QString());
    // A movement is tested through the CAIXA row with the same id and company, so one without such
    // a row drops out as soon as a status is chosen. The outer query must expose CAIXA_MOVIMENTO
    // under its own name, without an alias, for the link to resolve.
    return QStringLiteral(" and exists (select 1 from CAIXA C where C.ID = CAIXA_MOVIMENTO.ID_CAIXA and "
                          "C.ID_EMPRESA = CAIXA_MOVIMENTO.ID_EMPRESA and ")
           + fechado.arg(QStringLiteral("C.")) + QStringLiteral(") ");
}

}  // namespace param_rel_caixa

namespace prcaixa = param_rel_caixa;

TfParamRelCaixaTesouraria::TfParamRelCaixaTesouraria(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCaixaTesouraria"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Caixa Tesouraria"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems({QStringLiteral("Caixa resumo Dia a Dia"), QStringLiteral("Caixa movimento - Crédito/Débito"),
                                 QStringLiteral("Caixa movimento Dia - Crédito/Débito")});
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 0, 0, 1, 2);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Caixa:"), pnlFiltros), 1, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    // The order is fixed by the status tests, which take 1 as open and 2 as closed.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Caixa Aberto"), QStringLiteral("Caixa Fechado")});
    grade->addWidget(cboxFiltro, 2, 0);
    lblFiltroPlanoConta = new QLabel(QStringLiteral("Filtro Plano de Contas :"), pnlFiltros);
    grade->addWidget(lblFiltroPlanoConta, 1, 1);
    cboxPlanoContas = new QComboBox(pnlFiltros);
    grade->addWidget(cboxPlanoContas, 2, 1);
    // Sets the initial visibility, hiding the account filter for the first model. It has to come
    // after the label and the combo are created, because the handler uses both.
    rgModeloRelatorioClick();
    resize(640, 360);
}

// Hiding the account combo does not clear its selection; GerarConsultaSQL therefore ignores it for
// the model by days.
void TfParamRelCaixaTesouraria::rgModeloRelatorioClick()
{
    const bool movimentos = rgModeloRelatorio->ItemIndex() > 0;
    lblFiltroPlanoConta->setVisible(movimentos);
    cboxPlanoContas->setVisible(movimentos);
}

// Must mirror the switch in GerarConsultaSQL: day rows for the first model, movements for the
// other two. Otherwise the preview would check and export a dataset that was not just loaded.
TClientDataSet* TfParamRelCaixaTesouraria::DataSetDoModelo(int modelo) const
{
    return modelo == prcaixa::kResumoDia ? DMClient2->cdsCaixa : DMClient2->cdsCaixa_Movimento;
}

QString TfParamRelCaixaTesouraria::TextoPeriodo() const
{
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfParamRelCaixaTesouraria::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {DMClient->idEmpresa_DM}));
    // The filters later pass this same ListarCampoPlanoContas to IdCombo to get the id of the
    // selected account, so combo and list have to be filled together.
    PreencheCombo(cboxPlanoContas, DMClient2->cdsPlano_Conta, QStringLiteral("DESCRICAO"), ListarCampoPlanoContas);
}

void TfParamRelCaixaTesouraria::GerarConsultaSQL()
{
    const int modelo = rgModeloRelatorio->ItemIndex();
    const bool movimentos = modelo != prcaixa::kResumoDia;
    SqlFragment w(QStringLiteral(" "));
    // The company condition applies to all three models. The status text that follows starts with
    // its own " and ", or is empty.
    w.andWhere(QStringLiteral("ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    w.sql += prcaixa::Status(cboxFiltro->currentIndex(), movimentos);
    // Index 0 means no account filter, as does -1 for no selection.
    if (movimentos && cboxPlanoContas->currentIndex() > 0)
        w.andWhere(QStringLiteral("ID_PLANO_CONTA = ?"), IdCombo(cboxPlanoContas, ListarCampoPlanoContas));
    // The two movement models share period and filters and differ in order alone: TIPO first keeps
    // the rows of one type together, DATA_HORA first gives a running sequence in time.
    switch (modelo) {
    case prcaixa::kResumoDia: DMClient2->SelecionaCaixaPeriodo(DataInicio(), DataFim(), w); break;
    case prcaixa::kMovimentoTipo:
        DMClient2->SelecionaCaixaMovimentoPeriodo(DataInicio(), DataFim(), w,
                                                  SqlFragment(QStringLiteral(" Order by  TIPO,DATA_HORA,VALOR_CREDITO,VALOR_DEBITO")));
        break;
    default:
        DMClient2->SelecionaCaixaMovimentoPeriodo(DataInicio(), DataFim(), w,
                                                  SqlFragment(QStringLiteral(" Order by DATA_HORA,TIPO,VALOR_CREDITO,VALOR_DEBITO")));
        break;
    }
}

void TfParamRelCaixaTesouraria::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int modelo = rgModeloRelatorio->ItemIndex();
    const QString periodo = TextoPeriodo();
    TClientDataSet* ds = DataSetDoModelo(modelo);
    // This model stops with its own message when the dataset is closed or empty; the other two go
    // straight to VerificaResultado.
    if (modelo == prcaixa::kMovimentoDia && (!ds->Active() || ds->IsEmpty())) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        Abort();
    }
    VerificaResultado(ds);
    switch (modelo) {
    case prcaixa::kResumoDia: {
        TfRelCaixaResumoPeriodo rel(this);
        rel.RLReport().control(QStringLiteral("rlMensagem")).caption = periodo;
        // The query was restricted to one company, so the current row gives the right id for the
        // whole list.
        const int empresa = ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
        // The amounts of the days listed: the same status of the day.
        if (DMClient2->SelecionaCaixaValoresAdic_Periodo(DataInicio(), DataFim(), empresa,
                                                         prcaixa::StatusDoDia(cboxFiltro->currentIndex(), QStringLiteral("C.")))) {
            // The rows are in an auxiliary dataset shared with the data module, so they are copied
            // into lists before anything else can reuse it.
            TClientDataSet& v = *DMClient->cdsAuxiliar__;
            rel.MostraValoresPDV(true);
            // The four lists grow together, one entry for each row, so that line n of every
            // control belongs to the same payment type. Skipping an entry in one of them would
            // shift its amounts against the types.
            QStringList tipos, informados, vendidos, diferencas;
            for (v.First(); !v.Eof(); v.Next()) {
                tipos << v.FieldByName(QStringLiteral("tipo_pagamento")).AsString();
                informados << FormatCurr(QStringLiteral("#,##0.00"), v.FieldByName(QStringLiteral("valor")).AsMoney());
                vendidos << FormatCurr(QStringLiteral("#,##0.00"), v.FieldByName(QStringLiteral("valor_venda")).AsMoney());
                diferencas << FormatCurr(QStringLiteral("#,##0.00"), v.FieldByName(QStringLiteral("diferenca")).AsMoney());
            }
            Report& r = rel.RLReport();
            r.control(QStringLiteral("rlCartaoPDV")).lines = tipos;
            r.control(QStringLiteral("rlValorCartaoPDV")).lines = informados;
            r.control(QStringLiteral("rlValorVendido")).lines = vendidos;
            r.control(QStringLiteral("rlValorDif")).lines = diferencas;
        }
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case prcaixa::kMovimentoTipo: {
        TfRelCaixa_Movimento rel(this);
        Report& r = rel.RLReportPorTipo();
        r.control(QStringLiteral("rlMensagemPorTipo")).caption = periodo;
        // The service orders' payments of the period under the same filters, where the orders carry them.
        SqlFragment os(QStringLiteral(" "));
        const int status = cboxFiltro->currentIndex();
        // The column is looked up first because naming a missing one would make the query fail.
        // Without FECHADO the status is ignored and the payments of both open and closed orders
        // come in; the account filter below works the same way.
        if ((status == 1 || status == 2) && ListasConfiguracao::ColunaExiste(QStringLiteral("ORDEMSERVICO"), QStringLiteral("FECHADO")))
            os.sql += status == 2 ? QStringLiteral(" and upper(coalesce(OS.FECHADO, 'N')) = 'S' ")
                                  : QStringLiteral(" and upper(coalesce(OS.FECHADO, 'N')) <> 'S' ");
        if (cboxPlanoContas->currentIndex() > 0
            && ListasConfiguracao::ColunaExiste(QStringLiteral("ORDEMSERVICO"), QStringLiteral("ID_PLANO_CONTA")))
            os.andWhere(QStringLiteral("OS.ID_PLANO_CONTA = ?"), IdCombo(cboxPlanoContas, ListarCampoPlanoContas));
        // Added whatever the other filters are, so the payments stay within the current company
        // even when both optional columns are missing.
        os.andWhere(QStringLiteral("OS.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
        // The memos are filled only when the call returns true; otherwise the report is previewed
        // without these payments.
        if (DMClient2->SelecionaOSTipoPagamentosPeriodo(DataInicio(), DataFim(), os, true))
            PreencheMemosTipoPagamento(r.control(QStringLiteral("RLMemo")), r.control(QStringLiteral("RLMemoValor")),
                                       {{QStringLiteral("     Ordem de Serviço "), QStringLiteral("    ")},
                                        {QStringLiteral("     Tipo de Pagamento "), QStringLiteral("   Valor ")}},
                                       *DMClient->sds_Con_2Camadas, QStringLiteral("DESCRICAO"), QStringLiteral("ValorPagto"), 35, 18);
        rel.Preview(r, this);
        break;
    }
    // Uses the same report class as the model by type but its other layout, and leaves out the
    // service orders' payments.
    default: {
        TfRelCaixa_Movimento rel(this);
        rel.RLReport().control(QStringLiteral("rlMensagem")).caption = periodo;
        rel.Preview(rel.RLReport(), this);
        break;
    }
    }
}

// Loads the dataset afresh, so the grid follows the filters as they stand now. The payment totals
// that the preview queries separately do not appear in it.
void TfParamRelCaixaTesouraria::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
