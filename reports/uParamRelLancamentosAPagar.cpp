/*
 * Lets the user choose a payables report, its filters and its order, then queries and previews or
 * exports it. The selected model steers everything: it enables or resets filters, forces an order
 * for grouped layouts, and decides which query runs and which dataset and layout are used.
 * GerarConsultaSQL must run before the data is read, because it fills the data module's datasets
 * and stores the fragment that the payment preview needs for its second summary. Models, orders
 * and filters are matched by item position, so the lists shown and the code that tests them have
 * to change together.
 */
#include "reports/uParamRelLancamentosAPagar.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "formparts/uConsultaPlanoContas.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaTipoFornecedor.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelLancamentoAPagarDetalhado.h"
#include "reports/uRelLancamentoAPagarPagos.h"
#include "reports/uRelLancamentoAPagarSimples.h"
#include "reports/uRelPreFaturamentoPedido.h"
#include "reports/uRelTipoFornecResumo.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace param_rel_pagar {

// The values are the item positions of rgModeloRelatorio, so kPagamentos is 5 because "Pagamentos
// Diários" is the sixth item. Their sequence counts too: bbVisualizarClick takes everything up to
// kPorEmissao as a listing over cdsConsulta_A_Pagar.
enum Modelo {
    kSimples, kDetalhado, kPorFornecedor, kPorVencimento, kPorEmissao, kPagamentos, kTipoFornecedorPagos,
    kTipoFornecedorAPagar, kPagamentosPorFornecedor, kPreFaturamento
};

// These names are put straight into the SQL as table prefixes, and Ordem compares its argument
// with kPagar to know whether a last payment date exists.
const QString kPagar = QStringLiteral("LANCAMENTO_A_PAGAR");
const QString kPrevisao = QStringLiteral("PEDIDO_COMPRA_PREV_FAT");

// The order fragments over the table of the listed instalments. The forecasts have no payment
// date: their order by it is the due date's.
QString Ordem(int indice, const QString& t)
{
    // The case numbers are the item positions of rgOrdem. One arg(t) call replaces every %1 in the
    // text, so a fragment may name the table several times.
    switch (indice) {
    case 0: return QStringLiteral(" Order by %1.ID_FORNECEDOR ").arg(t);
    // By name, two suppliers named alike stay apart: the supplier's id comes before the due date.
    case 1: return QStringLiteral(" Order by FORNECEDOR.NOMEFANTASIA,%1.ID_FORNECEDOR,%1.DT_VENCIMENTO ").arg(t);
    case 2: return QStringLiteral(" Order by MUNICIPIO.NOMEACENTUADO,FORNECEDOR.BAIRRO,FORNECEDOR.ENDERECO,FORNECEDOR.ENDERECONUM ");
    case 4:
        if (t == kPagar) return QStringLiteral(" Order by %1.DT_ULT_PAGTO,FORNECEDOR.NOMEFANTASIA ").arg(t);
        [[fallthrough]];
    case 3: return QStringLiteral(" Order by %1.DT_VENCIMENTO,FORNECEDOR.NOMEFANTASIA ").arg(t);
    case 5: return QStringLiteral(" Order by %1.DT_EMISSAO,FORNECEDOR.NOMEFANTASIA,%1.DT_VENCIMENTO ").arg(t);
    // An index outside the list, such as -1 when nothing is selected, falls back to the due date
    // order, so the query still gets a valid order clause.
    default: return Ordem(3, t);
    }
}

// The balance of a payable as the listing prints it ("Saldo à Pagar": value, fine, interest and
// other charges less discount and paid), each part read as 0 when empty.
QString Saldo()
{
    // In SQL one null operand makes the whole sum null, and such a row would fail both the "> 0"
    // and the "<= 0" test and vanish from both balance filters; hence the coalesce on each part.
    // Example: value 100, fine 2, interest 3, other charges null, discount 5 and paid 60 give 100
    // + 2 + 3 + 0 - 5 - 60 = 40, an open balance.
    return QStringLiteral("(coalesce(LANCAMENTO_A_PAGAR.VALOR, 0) + coalesce(LANCAMENTO_A_PAGAR.TOTAL_MULTA, 0) + "
                          "coalesce(LANCAMENTO_A_PAGAR.TOTAL_JUROS, 0) + coalesce(LANCAMENTO_A_PAGAR.TOTAL_OUTROS, 0) - "
                          "coalesce(LANCAMENTO_A_PAGAR.TOTAL_DESCONTO, 0) - coalesce(LANCAMENTO_A_PAGAR.TOTAL_PAGO, 0))");
}

// Both -1 (nothing selected yet) and 0 (the first entry) count as no filter, so a real choice
// starts at index 1.
bool Reiniciado(QComboBox* c)
{
    return c->currentIndex() <= 0;
}

}  // namespace param_rel_pagar

namespace prp = param_rel_pagar;

TfParamRelLancamentosAPagar::TfParamRelLancamentosAPagar(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelLancamentosAPagar"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Contas à pagar"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo fornecedor = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código Fornecedor"), false);
    edtCodigoFornecedor = fornecedor.codigo;
    bbLocalizaFornecedor = fornecedor.localiza;
    LFornecedorDescricao = fornecedor.descricao;
    LabelCliente = fornecedor.paraTodos;
    const TLinhaCodigo tipo = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Cód.Fornecedor Tipo"), false);
    edtCodigoFornecedorTipo = tipo.codigo;
    BitBtn1 = tipo.localiza;
    LFornecedorTipoDescricao = tipo.descricao;
    Label7 = tipo.paraTodos;
    const TLinhaCodigo plano = AdicionaLinhaCodigo(grade, 2, QStringLiteral("Cód. Plano Contas"), false);
    // The row helper's result is not used for the caption, so the label is fetched from its grid
    // cell. rgModeloRelatorioClick hides it with the rest of the row and dereferences it, so the
    // widget at row 2, column 0 has to be a QLabel.
    Label10 = qobject_cast<QLabel*>(grade->itemAtPosition(2, 0)->widget());
    edtCodPlanoConta = plano.codigo;
    BitBtn2 = plano.localiza;
    lblPLano = plano.descricao;
    Label9 = plano.paraTodos;
    connect(bbLocalizaFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaFornecedorClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn2Click(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The item positions have to stay in step with the Modelo enum; inserting an item in the
    // middle shifts every later model.
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Listagem Agrupada por Fornecedor"), QStringLiteral("Listagem Agrupada por Vencimento"),
                                 QStringLiteral("Listagem Agrupada por Emissão"), QStringLiteral("Pagamentos Diários"),
                                 QStringLiteral("Agrupado Tipo Fornecedor - Pagos"), QStringLiteral("Agrupado Tipo Fornecedor - A Pagar"),
                                 QStringLiteral("Pagamentos Diários Por Fornecedor"), QStringLiteral("Pré Faturamento de Pedidos")});
    rgModeloRelatorio->SetColumns(2);
    rgModeloRelatorio->SetItemIndex(0);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    // The positions are the indexes that Ordem switches on and that ForcaOrdemParaRelEspecifico
    // sets (1, 3 and 5).
    rgOrdem->SetItems({QStringLiteral("Código Fornecedor( ID )"), QStringLiteral("Nome Fantasia - Data de Vencimento"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero"), QStringLiteral("Data de Vencimento - Nome Fantasia"),
                       QStringLiteral("Data do Último Pagamento - Nome Fantasia"),
                       QStringLiteral("Data de Emissão - Nome Fantasia - Data de Vencimento")});
    rgOrdem->SetItemIndex(3);
    grade->addWidget(rgModeloRelatorio, 3, 0, 1, 3);
    grade->addWidget(rgOrdem, 3, 3);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    // The combo is taken as a reference to the pointer, so the call assigns the member itself. The
    // caption goes to grid row 4 and the combo to row 5 of the same column.
    auto combo = [this, grade](int coluna, const QString& rotulo, QComboBox*& c) {
        grade->addWidget(new QLabel(rotulo, pnlFiltros), 4, coluna);
        c = new QComboBox(pnlFiltros);
        grade->addWidget(c, 5, coluna);
    };
    combo(0, QStringLiteral("Filtro por Saldo"), cboxFiltroSaldo);
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    // Qt selects the first item when items are added to an empty combo; -1 shows the box blank
    // instead, which the query code reads the same way as "Nenhum".
    cboxFiltroSaldo->setCurrentIndex(-1);
    combo(1, QStringLiteral("Filtro por Documento"), cboxTipoDeDocumento);
    combo(2, QStringLiteral("Filtro por Municipios"), cboxMunicipios);
    combo(3, QStringLiteral("Filtro por Tipo"), cboxCupomOS);
    // GerarConsultaSQL translates position 1 to "D" and position 2 to "F", so this order is part
    // of the filter.
    cboxCupomOS->addItems(
        {QStringLiteral("Nenhum"), QStringLiteral("Contas a Pagar Diversas"), QStringLiteral("Faturas de Nota Fiscal de Entrada")});
    cboxCupomOS->setCurrentIndex(-1);
    // The click signal was connected after the initial SetItemIndex(0), so the starting state is
    // applied by hand. It has to come after the combos and the account row exist, since the
    // handler touches them all.
    rgModeloRelatorioClick();
    resize(900, 560);
}

QString TfParamRelLancamentosAPagar::Ordem(int indice)
{
    // Fixed to the payables table; the forecast model calls the namespace function directly with
    // its own table name.
    return prp::Ordem(indice, prp::kPagar);
}

// A grouped layout needs the rows of one group next to each other. Sorted by due date, a supplier
// with instalments on the 1st and the 20th could show up as two groups with another supplier
// between them. The user's choice is therefore overwritten for these three models and kept for the
// others.
void TfParamRelLancamentosAPagar::ForcaOrdemParaRelEspecifico()
{
    switch (rgModeloRelatorio->ItemIndex()) {
    case prp::kPorFornecedor: rgOrdem->SetItemIndex(1); break;
    case prp::kPorVencimento: rgOrdem->SetItemIndex(3); break;
    case prp::kPorEmissao: rgOrdem->SetItemIndex(5); break;
    default: break;
    }
}

// Brings the filters in line with the selected model, so that a filter the model's query does not
// carry is neither selectable nor left set.
void TfParamRelLancamentosAPagar::rgModeloRelatorioClick()
{
    const int m = rgModeloRelatorio->ItemIndex();
    const bool pagamentos = m == prp::kPagamentos || m == prp::kPagamentosPorFornecedor;
    const bool resumo = m == prp::kTipoFornecedorPagos || m == prp::kTipoFornecedorAPagar || m == prp::kPreFaturamento;
    // The payment models write their own order clause and the supplier type summaries are passed
    // none. The forecasts still sort by whatever selection remains in the disabled group.
    rgOrdem->setEnabled(!pagamentos && !resumo);
    if (pagamentos || resumo) {
        // Disabling alone would leave an earlier choice active, because GerarConsultaSQL reads the
        // index and not the enabled state. Under the forecasts a leftover balance condition would
        // name LANCAMENTO_A_PAGAR instead of the forecast table. The filter stays at 0 when the
        // user goes back to a listing.
        cboxFiltroSaldo->setCurrentIndex(0);
        cboxFiltroSaldo->setEnabled(false);
    } else {
        cboxFiltroSaldo->setEnabled(true);
    }
    // The payment models keep these three filters, since both of their fragments carry them. The
    // summaries reset them to 0 for the same reason as the balance.
    for (QComboBox* c : {cboxTipoDeDocumento, cboxMunicipios, cboxCupomOS}) {
        if (resumo) c->setCurrentIndex(0);
        c->setEnabled(!resumo);
    }
    // These are the three models whose branch in GerarConsultaSQL applies the account to
    // LANCAMENTO_A_PAGAR_PG. Hiding the row does not clear the code, so the text comes back when
    // such a model is selected again.
    const bool plano = pagamentos || m == prp::kTipoFornecedorPagos;
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, edtCodPlanoConta, BitBtn2, lblPLano, Label9}) w->setVisible(plano);
}

// Has to mirror the switch in GerarConsultaSQL: each model returns the dataset its query has just
// filled. A new model with its own query needs a case in both places, or the preview would check
// and the export would show the rows of the ordinary listing.
TClientDataSet* TfParamRelLancamentosAPagar::DataSetDoModelo(int modelo) const
{
    switch (modelo) {
    case prp::kPagamentos:
    case prp::kPagamentosPorFornecedor: return DMClient2->cdsConsulta_A_Pagar_PG;
    case prp::kTipoFornecedorPagos:
    case prp::kTipoFornecedorAPagar: return RelClient().cdsRelContasPagarTipoFornec;
    case prp::kPreFaturamento: return RelClient().cdsRelPrevFatPedidos;
    default: return DMClient2->cdsConsulta_A_Pagar;
    }
}

// The document types and municipalities are loaded at each show, not in the constructor. The same
// id lists filled here are later given to IdCombo to turn a selection into its id, so each combo
// must stay paired with its own list.
void TfParamRelLancamentosAPagar::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxTipoDeDocumento, ListasConfiguracao::TiposDocumento(), ListarCampo);
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
}

void TfParamRelLancamentosAPagar::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    // If nothing is chosen, the code and the name keep their previous values. They are written
    // together because TextoFornecedor prints both side by side.
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA")})) {
        edtCodigoFornecedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LFornecedorDescricao->setText((*v)[QStringLiteral("NOMEFANTASIA")].toString());
    }
}

void TfParamRelLancamentosAPagar::BitBtn1Click()
{
    TfConsultaTipoFornecedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("DESCRICAO")})) {
        // The query filters by this code, while the report's filter line prints only the
        // description, so both must come from the same record.
        edtCodigoFornecedorTipo->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LFornecedorTipoDescricao->setText((*v)[QStringLiteral("DESCRICAO")].toString());
    }
}

// Unlike the other two lookups, the chosen account is read from the shared cdsConsPlanoContas
// dataset after the dialog has gone, not from a returned value.
void TfParamRelLancamentosAPagar::BitBtn2Click()
{
    TClientDataSet* res = DMClient2->cdsConsPlanoContas;
    // Closes the shared dataset on every way out, including cancel, no rows and an exception. The
    // fields are therefore copied to the controls before the method returns.
    struct Fecha {
        TClientDataSet* ds;
        ~Fecha() { ds->Close(); }
    } fecha{res};
    bool confirmou = false;
    {
        TfConsultaPlanoContas consulta(this);
        Dialogs().ShowModal(&consulta);
        confirmou = consulta.Confirmou;
    }
    // Checked before the dataset, so cancelling changes nothing and shows no message; the "no
    // record" message is only for a confirmed dialog without rows.
    if (!confirmou) return;
    if (!res->Active() || res->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    edtCodPlanoConta->setText(res->FieldByName(QStringLiteral("ID")).AsString());
    lblPLano->setText(res->FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

// Builds the conditions from the controls and runs the selected model's query. Three fragments are
// kept apart: comum for the supplier type summaries, w for the listings, payments and forecasts,
// and segundo for the supplier type sums printed beside the payments.
void TfParamRelLancamentosAPagar::GerarConsultaSQL()
{
    // Must precede the reading of rgOrdem below, so that the grouped models get their forced order
    // on export as well as on preview.
    ForcaOrdemParaRelEspecifico();
    const int modelo = rgModeloRelatorio->ItemIndex();
    const bool previsao = modelo == prp::kPreFaturamento;
    // The table name goes into the conditions and the order, so the forecasts get
    // "PEDIDO_COMPRA_PREV_FAT.ID_EMPRESA = ?" where the other models get
    // "LANCAMENTO_A_PAGAR.ID_EMPRESA = ?".
    const QString lap = previsao ? prp::kPrevisao : prp::kPagar;
    // Each of the three codes is optional: without a value no condition is added, which means all
    // records.
    const auto fornecedor = CodigoFiltro(edtCodigoFornecedor);
    const auto tipoFornecedor = CodigoFiltro(edtCodigoFornecedorTipo);
    const auto plano = CodigoFiltro(edtCodPlanoConta);

    // The company, the supplier and its type: what both fragments share.
    SqlFragment comum;
    comum.andWhere(lap + QStringLiteral(".ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (fornecedor) comum.andWhere(QStringLiteral("FORNECEDOR.ID = ?"), *fornecedor);
    if (tipoFornecedor) comum.andWhere(QStringLiteral("FORNECEDOR.ID_FORNECEDORTIPO = ?"), *tipoFornecedor);
    // Both start as copies of the shared conditions and then grow separately. Only w receives the
    // balance condition.
    SqlFragment w = comum;
    SqlFragment segundo = comum;
    // Appended as plain text because it has no placeholder; andWhere is used where a "?" needs its
    // value. With a balance of exactly 0 the instalment counts as settled, and so does an overpaid
    // one with a negative balance.
    if (cboxFiltroSaldo->currentIndex() == 1) w.sql += QStringLiteral(" and ") + prp::Saldo() + QStringLiteral(" > 0 ");
    if (cboxFiltroSaldo->currentIndex() == 2) w.sql += QStringLiteral(" and ") + prp::Saldo() + QStringLiteral(" <= 0 ");
    // The document, municipality and entry type go into both fragments so that the supplier type
    // sums cover the same payments as the listing. The second fragment can name LANCAMENTO_A_PAGAR
    // outright, since it is only used by the payment models.
    if (!prp::Reiniciado(cboxTipoDeDocumento)) {
        const int id = IdCombo(cboxTipoDeDocumento, ListarCampo);
        w.andWhere(lap + QStringLiteral(".ID_TIPO_DOCUMENTO = ?"), id);
        segundo.andWhere(QStringLiteral("LANCAMENTO_A_PAGAR.ID_TIPO_DOCUMENTO = ?"), id);
    }
    if (!prp::Reiniciado(cboxMunicipios)) {
        const int id = IdCombo(cboxMunicipios, ListarCampoMunicipio);
        w.andWhere(QStringLiteral("FORNECEDOR.ID_MUNICIPIO = ?"), id);
        segundo.andWhere(QStringLiteral("FORNECEDOR.ID_MUNICIPIO = ?"), id);
    }
    if (const int t = cboxCupomOS->currentIndex(); t == 1 || t == 2) {
        const QString tipo = t == 1 ? QStringLiteral("D") : QStringLiteral("F");
        w.andWhere(lap + QStringLiteral(".TIPO_LANCAMENTO = ?"), tipo);
        segundo.andWhere(QStringLiteral("LANCAMENTO_A_PAGAR.TIPO_LANCAMENTO = ?"), tipo);
    }
    // Kept in a member because its query runs later, in bbVisualizarClick. Both payment summaries
    // are read from sds_Con_2Camadas, so running it here would replace the payment type rows
    // before they are printed.
    fragmentoTipoFornecedor_ = segundo;
    const SqlFragment ordem(prp::Ordem(rgOrdem->ItemIndex(), lap));
    // Grouping by issue date also makes the period select by issue date; the other listings select
    // by due date. Only the default branch below uses this field.
    const QString campoData = modelo == prp::kPorEmissao ? QStringLiteral("LANCAMENTO_A_PAGAR.DT_EMISSAO")
                                                         : QStringLiteral("LANCAMENTO_A_PAGAR.DT_VENCIMENTO");

    switch (modelo) {
    case prp::kPreFaturamento: RelClient().SelecionarPrev_Fat_PedidoPeriodo(DataInicio(), DataFim(), w, ordem); break;
    // The summaries per supplier type apply the supplier and its type too, as their filter line says.
    case prp::kTipoFornecedorAPagar: RelClient().SelecionaContasPagarTipoFornec(DataInicio(), DataFim(), comum); break;
    // The account is added to a copy and only here, because the condition needs the payment table
    // LANCAMENTO_A_PAGAR_PG. The open payables summary ignores an account left in the hidden edit.
    case prp::kTipoFornecedorPagos: {
        SqlFragment p = comum;
        if (plano) p.andWhere(QStringLiteral("LANCAMENTO_A_PAGAR_PG.ID_PLANO_CONTA = ?"), *plano);
        RelClient().SelecionaContasPagasTipoFornec(DataInicio(), DataFim(), p);
        break;
    }
    case prp::kPagamentos:
    case prp::kPagamentosPorFornecedor: {
        if (plano) {
            w.andWhere(QStringLiteral("LANCAMENTO_A_PAGAR_PG.ID_PLANO_CONTA = ?"), *plano);
            // The sums per supplier type are of the same payments the listing shows.
            fragmentoTipoFornecedor_.andWhere(QStringLiteral("LANCAMENTO_A_PAGAR_PG.ID_PLANO_CONTA = ?"), *plano);
        }
        // The supplier order puts the id after the name, so two suppliers with the same company
        // name do not get their payments mixed; the payment date then sorts within each supplier.
        // The daily order puts the date first.
        const SqlFragment ordemPagamentos(modelo == prp::kPagamentosPorFornecedor
                                              ? QStringLiteral(" Order by FORNECEDOR.RAZAOSOCIAL, LANCAMENTO_A_PAGAR.ID_FORNECEDOR, V_DT_PAGAMENTO ")
                                              : QStringLiteral(" Order by V_DT_PAGAMENTO, FORNECEDOR.RAZAOSOCIAL "));
        // The listing and the payment type summary get the same period and the same w, so that
        // their totals agree. A condition added to w has to be placed before both calls.
        DMClient2->SelecionarLancamento_A_Pagar_Periodo_PG(DataInicio(), DataFim(), w, ordemPagamentos);
        DMClient2->SelecionaResumoTipoPagtoContaPagarPagas(DataInicio(), DataFim(), w);
        break;
    }
    // Takes in the simple, detailed and three grouped listings, which share one dataset and differ
    // only in date field, order and layout.
    default: DMClient2->SelecionarLancamento_A_Pagar_Periodo(campoData, DataInicio(), DataFim(), w, ordem); break;
    }
}

// An asterisk in the code edit stands for all suppliers. Otherwise code and name are joined, so
// code 12 with the name ABC gives "Fornecedor: 12-ABC".
QString TfParamRelLancamentosAPagar::TextoFornecedor() const
{
    return edtCodigoFornecedor->text().trimmed() == QLatin1String("*")
               ? QStringLiteral("Todos os Fornecedores")
               : QStringLiteral("Fornecedor: ") + edtCodigoFornecedor->text().trimmed() + QLatin1Char('-') + LFornecedorDescricao->text();
}

QString TfParamRelLancamentosAPagar::TextoPeriodo() const
{
    // The capital MM is the month in Qt's format; lower-case mm would print minutes.
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

// Describes the filters for the report header: the four combos are handed over in every case, the
// supplier type and the account only when they restrict something. The account is tested with
// isVisibleTo, which tells whether its row is shown within this form even if the form itself is
// not on screen, so a code left in a hidden row is not printed.
QString TfParamRelLancamentosAPagar::TextoFiltro() const
{
    std::vector<std::pair<QString, QString>> f{{QStringLiteral("Filtro por Saldo = "), TextoCombo(cboxFiltroSaldo)},
                                               {QStringLiteral(" -- Filtro por Documento = "), TextoCombo(cboxTipoDeDocumento)},
                                               {QStringLiteral(" -- Filtro por Municipio = "), TextoCombo(cboxMunicipios)},
                                               {QStringLiteral(" -- Filtro por Tipo = "), TextoCombo(cboxCupomOS)}};
    if (edtCodigoFornecedorTipo->text().trimmed() != QLatin1String("*"))
        f.push_back({QStringLiteral(" -- Tipo Fornecedor = "), LFornecedorTipoDescricao->text()});
    // The account only under the models that apply it.
    if (edtCodPlanoConta->text().trimmed() != QLatin1String("*") && edtCodPlanoConta->isVisibleTo(this))
        f.push_back({QStringLiteral(" -- Plano de Contas = "), lblPLano->text()});
    return DescricaoFiltros(QString(), f, QString());
}

// Runs the queries, collects the header texts, checks the model's dataset, and then fills and
// previews the matching layout.
void TfParamRelLancamentosAPagar::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ForcaOrdemParaRelEspecifico();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int modelo = rgModeloRelatorio->ItemIndex();
    // 1.
    const QString fornecedor = TextoFornecedor(), periodo = TextoPeriodo(), filtro = TextoFiltro();
    // 2.
    VerificaResultado(DataSetDoModelo(modelo));
    // 3.
    TEstatisticaPrazo prazos;
    // Relies on the enum sequence: models 0 to 4 are the listings over cdsConsulta_A_Pagar, with
    // their PRAZO and VALOR fields. For the others the statistics stay empty and are not written
    // to a layout.
    if (modelo <= prp::kPorEmissao)
        prazos = TEstatisticaPrazo::DeDataSet(*DMClient2->cdsConsulta_A_Pagar, QStringLiteral("PRAZO"), QStringLiteral("VALOR"));
    // 4.
    auto descreve = [&](Report& r, const QString& p, const QString& f) {
        // The control names are parameters because the layouts name their period and filter labels
        // differently.
        r.control(p).caption = periodo;
        r.control(f).caption = filtro;
    };
    switch (modelo) {
    case prp::kSimples: {
        TfRelLancamentoAPagarSimples rel(this);
        descreve(rel.RLReport(), QStringLiteral("RLPeriodo"), QStringLiteral("rlParametros"));
        prazos.Escreve(rel.RLReport());
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case prp::kDetalhado:
    case prp::kPorFornecedor:
    case prp::kPorVencimento:
    case prp::kPorEmissao: {
        TfRelLancamentoAPagarDetalhado rel(this);
        // A pointer, because the grouped models redirect it to another layout of the same form.
        // The suffix changes with it, so that the term statistics are written for the layout
        // actually previewed.
        Report* r = &rel.RLReport();
        QString sufixo;
        if (modelo == prp::kDetalhado) {
            descreve(*r, QStringLiteral("RLPeriodo"), QStringLiteral("rlParametros"));
        } else if (modelo == prp::kPorFornecedor) {
            r = &rel.RLReportAgrupadoFornecedor();
            sufixo = QStringLiteral("agrupaforn");
            descreve(*r, QStringLiteral("RLPeriodoDetalheAgrupadoFornecedor"), QStringLiteral("rlParametrosDetalheAgrupadoFornecedor"));
        } else {
            // Due date and issue date share this layout, which is adapted below when grouping by
            // issue date.
            r = &rel.RLReportAgrupadoVencimento();
            sufixo = QStringLiteral("agrupavenc");
            descreve(*r, QStringLiteral("RLPeriodoDetalheAgrupadoVencimento"), QStringLiteral("rlParametrosDetalheAgrupadoVencimento"));
            const bool emissao = modelo == prp::kPorEmissao;
            r->control(QStringLiteral("RLTextoAgrupadoVencimento")).caption =
                emissao ? QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado  por Emissão")
                        : QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado  por Vencimento");
            // The two dates trade places: the issue date moves to the group heading and the due
            // date to the detail column. The group key has to change with them and match the
            // forced order by DT_EMISSAO; otherwise groups would break on due dates under an issue
            // date heading.
            if (emissao) {
                r->control(QStringLiteral("rlFieldData")).caption = QStringLiteral("Vencimento");
                r->control(QStringLiteral("RLDBTextFieldData")).dataField = QStringLiteral("DT_VENCIMENTO");
                r->control(QStringLiteral("RLVencimentoEmissao")).caption = QStringLiteral("Emissão :");
                r->control(QStringLiteral("RLDBVencimentoEmissao")).dataField = QStringLiteral("DT_EMISSAO");
                r->group(QStringLiteral("RLGroupPorData")).keyField = QStringLiteral("DT_EMISSAO");
            }
        }
        prazos.Escreve(*r, sufixo);
        rel.Preview(*r, this);
        break;
    }
    case prp::kPagamentos:
    case prp::kPagamentosPorFornecedor: {
        TfRelLancamentoAPagarPagos rel(this);
        const bool porFornecedor = modelo == prp::kPagamentosPorFornecedor;
        // Both payment layouts show the same listing and the same two summaries, but their
        // controls have different names, so each name below is picked by this flag.
        Report& r = porFornecedor ? rel.RlPorFornecedor() : rel.RLReport();
        r.control(porFornecedor ? QStringLiteral("RLLabel16") : QStringLiteral("RLPeriodoDetalhadoCobrancaPagos")).caption = periodo;
        r.control(porFornecedor ? QStringLiteral("RLLabel18") : QStringLiteral("rlFiltroCobrancaPagos")).caption = filtro;
        r.control(porFornecedor ? QStringLiteral("RLLabel17") : QStringLiteral("rlClienteVendedorCobrancaPagos")).caption = fornecedor;
        ReportControl& tipos = r.control(porFornecedor ? QStringLiteral("RLMemo1") : QStringLiteral("RLMemoTipoPagamento"));
        ReportControl& fornecedores = r.control(porFornecedor ? QStringLiteral("RLMemo2") : QStringLiteral("RLMemoTipoContasPagar"));
        TClientDataSet& resumo = *DMClient2->sds_Con_2Camadas;
        {
            // The summary dataset is closed and its controls back on, also when a memo fails.
            struct Fecha {
                TClientDataSet& d;
                ~Fecha()
                {
                    d.EnableControls();
                    d.Close();
                }
            } fecha{resumo};
            // Keeps linked controls from following the cursor while the summary rows are scanned.
            resumo.DisableControls();
            // Writes one line per row, description and amount with two decimals. The memo is
            // cleared first, so it ends up empty rather than with its design text when the dataset
            // is not open.
            auto linhas = [&resumo](ReportControl& memo, const QString& descricao, const QString& valor) {
                memo.lines.clear();
                if (!resumo.Active()) return;
                for (resumo.First(); !resumo.Eof(); resumo.Next())
                    memo.lines << resumo.FieldByName(descricao).AsString() + QStringLiteral(" -- ")
                                      + FormatCurr(QStringLiteral("#,##0.00"), resumo.FieldByName(valor).AsMoney());
            };
            // These rows were left in the dataset by GerarConsultaSQL and have to be copied first,
            // because the next call refills the same dataset with the sums per supplier type.
            linhas(tipos, QStringLiteral("V_TipoDePagamento"), QStringLiteral("VVL_PAGO"));
            DMClient2->SelecionaResumoTipoFornecedor(DataInicio(), DataFim(), fragmentoTipoFornecedor_);
            linhas(fornecedores, QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGO"));
        }
        // The summary dataset is already closed here; the memos hold their text, and the listing
        // comes from cdsConsulta_A_Pagar_PG, which stays open.
        rel.Preview(r, this);
        break;
    }
    case prp::kTipoFornecedorPagos:
    case prp::kTipoFornecedorAPagar: {
        TfRelTipoFornecResumo rel(this);
        const bool pagos = modelo == prp::kTipoFornecedorPagos;
        Report& r = pagos ? rel.RLReport() : rel.RLReportPagar();
        // The caption states which date the period refers to, since the same interval selects
        // payments made in one layout and instalments falling due in the other.
        r.control(pagos ? QStringLiteral("rlPeriodo") : QStringLiteral("rlPeriodoPagar")).caption =
            periodo + QStringLiteral("  ")
            + (pagos ? QStringLiteral("\"período por data de pagamento\"") : QStringLiteral("\"período por data de vencimento\""));
        rel.Preview(r, this);
        break;
    }
    case prp::kPreFaturamento: {
        TfRelPreFaturamentoPedido rel(this);
        descreve(rel.RLReport(), QStringLiteral("RLPeriodo"), QStringLiteral("rlParametros"));
        rel.Preview(rel.RLReport(), this);
        break;
    }
    default: break;
    }
}

// Runs the same queries as the preview and hands over the model's main dataset. For the payment
// models that is the listing alone; the two summaries are only copied out by the preview.
void TfParamRelLancamentosAPagar::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
