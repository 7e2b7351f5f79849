/*
 * Edits payment forms and, in a side panel, the payment types each form accepts. The form goes
 * through the base's edit and save, while the links to types are written to the server at once by
 * the panel's buttons, whether the form is being edited or only viewed. The links on screen belong
 * to the form that was current when carregaTiposAceitos last ran, so the actions that change or
 * open the row run it after the base has done its part. The panel is hidden while the box for
 * accepting all types is ticked. Deletion is refused while sales documents still use the form.
 */
#include "registrations/uCadaFormaPagamento.h"
#include "registrations/ClienteComum.h"
#include "formparts/CadastroControles.h"
#include "data/finance/FormaCalculo.h"
#include "data/finance/ParcelasVenda.h"
#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfCadFormaPagamento::TfCadFormaPagamento(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadFormaPagamento"), QStringLiteral("Forma de Pagamento"),
                  DMClient ? DMClient->cdsFormaPagamento : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDPARCELAS"), QStringLiteral("ACRESCIMO"),
                   QStringLiteral("DESCONTO"), QStringLiteral("COMISSAO")},
                  {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}, {QStringLiteral("QTDPARCELAS"), QStringLiteral("Qtd. de Parcelas")},
                   {QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo")}, {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
                   {QStringLiteral("FORMACALCULO"), QStringLiteral("Sequencia de calculo de dias")},
                   {QStringLiteral("COMISSAO"), QStringLiteral("Comissão")}})
{
    bRecarregaAoFechar = true;
    bNaoAbrirDsPrincipal = true;  // the list is the current company's (RecarregaLista)
    GroupBox1->setTitle(QStringLiteral("  Dados da Forma de Pagamento : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(30);
    Maiusculas(edtDescricao);
    edtQtdParcelas = AddCampo(QStringLiteral("QTDPARCELAS"), QStringLiteral("Qtd. de Parcelas :"));
    edtAcrescimo = AddCampo(QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo :"));
    edtDesconto = AddCampo(QStringLiteral("DESCONTO"), QStringLiteral("Desconto :"));
    edtFormaCalculo = AddCampo(QStringLiteral("FORMACALCULO"), QStringLiteral("Sequencia de calculo de dias :"));
    edtFormaCalculo->setMaxLength(200);
    edtFormaCalculo->setToolTip(QStringLiteral("Dias de cada parcela, cada número seguido de \"/\" (Exemplo 30/60/90/)"));
    AddCampo(QStringLiteral("COMISSAO"), QStringLiteral("Comissão :"));
    AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração :"), true)->setFocusPolicy(Qt::NoFocus);
    AddCheck(QStringLiteral("TIPONOTA"), QStringLiteral("Não mostrar no Cupom somente em N.F. Entrada/Saida"));
    AddCheck(QStringLiteral("GERACREDIARIO"), QStringLiteral("Crediário"));
    AddCheck(QStringLiteral("TIPOAVISTA"), QStringLiteral("Forma de Pagamento À Vista"));
    // Kept in a member because AtualizaTiposAceitos reads it to decide whether the panel is shown.
    chkTodosTipoPagamento =
        AddCheck(QStringLiteral("TODOS_TIPOPAGAMENTO"), QStringLiteral("Aderir a todos os Tipos de Pagamento/Recebimento"));
    AddCheck(QStringLiteral("LISTAR_VENDAS_EXTERNA"), QStringLiteral("Listar nos aplicativos de Vendas Externas"));
    AddCheck(QStringLiteral("ATIVO"), QStringLiteral("Forma de Pagamento Ativa"));
    // The groups offered are queried in FormShow, not here.
    cbxGrupo = AddLookup(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"), QStringLiteral("Agrupamento da forma de pagamento :"),
                         DMClient->cdsFormaPagamento_Grupo, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));

    // The accepted types: outside the data group, so that they can be changed while the
    // form itself is only being viewed.
    pnlTiposAceitos = new QGroupBox(QStringLiteral("  Tipos de Pagamento/Recebimento aceitos : "), pagCadastro);
    pnlTiposAceitos->setObjectName(QStringLiteral("pnlTiposAceitos"));
    auto* v = new QVBoxLayout(pnlTiposAceitos);
    auto* linha = new QHBoxLayout;
    cbxTipoPagamento = new QComboBox(pnlTiposAceitos);
    cbxTipoPagamento->setObjectName(QStringLiteral("cbxTipoPagamento"));
    cbxTipoPagamento->setMinimumWidth(260);
    btAplicar = new QPushButton(QStringLiteral("Aplicar"), pnlTiposAceitos);
    btAplicar->setObjectName(QStringLiteral("btAplicar"));
    btLimpar = new QPushButton(QStringLiteral("Limpar "), pnlTiposAceitos);
    btLimpar->setObjectName(QStringLiteral("btLimpar"));
    linha->addWidget(cbxTipoPagamento, 1);
    linha->addWidget(btAplicar);
    linha->addWidget(btLimpar);
    v->addLayout(linha);
    GridTipos = new QTableView(pnlTiposAceitos);
    GridTipos->setObjectName(QStringLiteral("GridTipos"));
    GridTipos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTipos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTipos->horizontalHeader()->setStretchLastSection(true);
    GridTipos->setMinimumHeight(100);
    v->addWidget(GridTipos);
    // Beside the data group, so that the page fits the screen.
    if (auto* lay = qobject_cast<QBoxLayout*>(pagCadastro->layout())) {
        // The position is read before the group is taken out, so that the new row goes back in the
        // same place. removeWidget does not delete the group or change its parent. The factors 3
        // and 2 share the width: of 1000 pixels about 600 go to the data and 400 to the types, as
        // far as minimum sizes allow.
        const int i = lay->indexOf(GroupBox1);
        lay->removeWidget(GroupBox1);
        auto* lado = new QHBoxLayout;
        lado->addWidget(GroupBox1, 3);
        lado->addWidget(pnlTiposAceitos, 2);
        lay->insertLayout(i, lado);
    }
    TClientDataSet* aceitos = DMClient2->cdsFormaPagamento_TipoPagamento;
    BindGrid(GridTipos, aceitos);
    // Reopening the dataset can rebuild its fields, and labels and column choice go with them;
    // hence the call at each structureChanged and once now.
    auto colunas = [this, aceitos] {
        if (TField* f = aceitos->FindField(QStringLiteral("DESCRICAO")))
            f->SetDisplayLabel(QStringLiteral("Tipo de Pagamento / Recebimento"));
        MostraSomenteColunas(GridTipos, {QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
        GridTipos->resizeColumnsToContents();
    };
    connect(aceitos, &TClientDataSet::structureChanged, this, colunas);
    colunas();
    connect(btAplicar, &QPushButton::clicked, this, [this] { RunHandler([this] { btAplicarClick(); }); });
    connect(btLimpar, &QPushButton::clicked, this, [this] { RunHandler([this] { btLimparClick(); }); });
    // clicked is emitted for the user's clicks but not when the box is set from the dataset. The
    // connection to currentChanged below covers a move to another form, and the actions call
    // AtualizaTiposAceitos themselves.
    connect(chkTodosTipoPagamento, &QCheckBox::clicked, this, [this] { AtualizaTiposAceitos(); });
    connect(DsPrinc(), &TClientDataSet::currentChanged, this, [this] { AtualizaTiposAceitos(); });
}

// Takes off any filter, runs the query for the list and only then applies the labels, so that they
// land on the fields the query leaves behind.
void TfCadFormaPagamento::RecarregaLista()
{
    DsPrinc()->SetFiltered(false);
    DMClient->SelectFormaPagamento();
    AplicaRotulos();
}

// Fills the combo with all payment types, the description as text and the ID as item data, which
// btAplicarClick reads back. The dataset is shared, so it is reopened only when closed or holding
// some other query.
void TfCadFormaPagamento::carregaTiposPagamento()
{
    TClientDataSet* tipos = DMClient->cdsTipoPagamento;
    if (!tipos->Active() || tipos->CommandText() != QStringLiteral("select * from TIPOPAGAMENTO order by ID")) {
        tipos->Close();
        tipos->SetCommandText(QStringLiteral("select * from TIPOPAGAMENTO order by ID"));
        // The previous query may have left parameters behind, and this one has none.
        tipos->Params().Clear();
        tipos->Open();
    }
    cbxTipoPagamento->clear();
    // The column indexes are found once, and ValueAt reads by row number, so the loop leaves the
    // shared dataset's cursor where it was.
    const int id = tipos->FieldByName(QStringLiteral("ID")).Index();
    const int desc = tipos->FieldByName(QStringLiteral("DESCRICAO")).Index();
    for (int r = 0; r < tipos->RecordCount(); ++r)
        cbxTipoPagamento->addItem(tipos->ValueAt(r, desc).toString().trimmed(), tipos->ValueAt(r, id));
    // Qt selects the first item added to an empty combo. Without this reset, Aplicar would accept
    // a type the user never chose.
    cbxTipoPagamento->setCurrentIndex(-1);
}

void TfCadFormaPagamento::FormShow()
{
    // The list, the groups and the types are loaded before the base shows the form, since the base
    // has been told not to open the main dataset itself.
    RecarregaLista();
    DMClient->SelectFormaPagamento_Grupo();
    carregaTiposPagamento();
    TfCadTabela::FormShow();
}

// Reads the links of the form that is current now, so it has to run after any change of row or
// identifier.
void TfCadFormaPagamento::carregaTiposAceitos()
{
    DMClient2->Seleciona_FormaPagamento_TipoPagamentoID(IDAtual());
}

void TfCadFormaPagamento::AtualizaTiposAceitos()
{
    // A form that accepts all types needs no list, so the panel shows only while the box is
    // unticked.
    pnlTiposAceitos->setVisible(!chkTodosTipoPagamento->isChecked());
}

void TfCadFormaPagamento::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    ds.FieldByName(QStringLiteral("TIPONOTA")).SetAsString(QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("GERACREDIARIO")).SetAsString(QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("TODOS_TIPOPAGAMENTO")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO")).SetAsInteger(0);
    carregaTiposAceitos();
    AtualizaTiposAceitos();
    edtDescricao->setFocus();
}

void TfCadFormaPagamento::ac_alterarExecute()
{
    // The base runs first, so that IDAtual and the check box already stand for the form being
    // altered when the links are loaded.
    TfCadTabela::ac_alterarExecute();
    carregaTiposAceitos();
    AtualizaTiposAceitos();
}

// Viewing loads the links too, because the panel's buttons work without the form being under edit.
void TfCadFormaPagamento::ac_visualizarExecute()
{
    TfCadTabela::ac_visualizarExecute();
    carregaTiposAceitos();
    AtualizaTiposAceitos();
}

void TfCadFormaPagamento::ac_salvarExecute()
{
    // The checks below read fields, so what is still only in the controls must reach the dataset
    // first.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (ds.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar a Descrição."), edtDescricao);
    if (ds.FieldByName(QStringLiteral("QTDPARCELAS")).IsNull() || ds.FieldByName(QStringLiteral("QTDPARCELAS")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar a Quantidade de Parcelas."), edtQtdParcelas);
    const Money acrescimo = ds.FieldByName(QStringLiteral("ACRESCIMO")).AsMoney();
    const Money desconto = ds.FieldByName(QStringLiteral("DESCONTO")).AsMoney();
    // Only two positive values clash here. 5 and 0 pass; 5 and 2 are refused; -1 and 2 get past
    // this test and are refused by the next one, for the negative value.
    if (acrescimo > Money() && desconto > Money())
        Recusa(QStringLiteral("Atenção... não pode ser informado Taxa de Desconto e Acréscimo ao mesmo tempo."), edtAcrescimo);
    if (acrescimo < Money()) Recusa(QStringLiteral("Atenção... não pode ser informado valor negativo para o Acréscimo."), edtAcrescimo);
    if (desconto < Money()) Recusa(QStringLiteral("Atenção... não pode ser informado valor negativo para o Desconto."), edtDesconto);
    // A form that makes instalments needs a day offset for each, as the sale's closing reads
    // them: refused here, in the closing's words, rather than at the first sale.
    if (ds.FieldByName(QStringLiteral("GERACREDIARIO")).AsString().trimmed() == QLatin1String("S")) {
        const QString sequencia = ds.FieldByName(QStringLiteral("FORMACALCULO")).AsString();
        const int parcelas = ds.FieldByName(QStringLiteral("QTDPARCELAS")).AsInteger();
        // Counts the day offsets that can be read from the sequence. With "30/60/90/" there are 3:
        // enough for 2 or 3 instalments, while 4 are refused. Offsets beyond the number of
        // instalments are accepted.
        const int prazos = int(FormaCalculo::DiasLidos(sequencia).size());
        if (prazos < parcelas) Recusa(ParcelasVenda::MensagemPrazos(sequencia, prazos, parcelas), edtFormaCalculo);
    }
    // Stamped after the checks, so a refused save leaves the date as it was.
    if (EmEdicaoDataSet(&ds)) ds.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
    TfCadTabela::ac_salvarExecute();
}

// Links the chosen type to the current form and writes the link at once. A form still being
// inserted is saved first, an existing one under edit is not, since it already has its identifier.
// A type that is already linked is refused before anything is written.
void TfCadFormaPagamento::btAplicarClick()
{
    if (cbxTipoPagamento->currentIndex() < 0) {
        BringApplicationToFront();
        ShowMessage(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar um tipo de Pagamento/Recebimento."),
                                    cbxTipoPagamento, QStringLiteral("ac_pcad_tipopagamento")));
        return;
    }
    // Taken before the possible save, so the choice does not depend on what the save does to the
    // page.
    const QVariant tipo = cbxTipoPagamento->currentData();
    TClientDataSet& ds = *DsPrinc();
    if (ds.State() == TDataSetState::dsInsert) {
        // The form is saved first: its types are linked to the identifier it is saved under.
        ac_salvarExecute();
        carregaTiposAceitos();
    }
    if (!ds.Active() || ds.IsEmpty()) return;
    // Read after the save above, so that a new form's link carries the identifier it was stored
    // under.
    const int idForma = IDAtual();
    TClientDataSet& aceitos = *DMClient2->cdsFormaPagamento_TipoPagamento;
    // An open dataset is taken to hold this form's links already, loaded by the action that opened
    // the form. The duplicate check below relies on that.
    if (!aceitos.Active()) carregaTiposAceitos();
    if (aceitos.Locate(QStringLiteral("ID_TIPOPAGAMENTO"), tipo)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO tipo de Pagamento/Recebimento já é aceito por esta forma de pagamento."));
        return;
    }
    // Append and Post touch only the local copy; the link reaches the server with ApplyUpdates
    // further down.
    aceitos.Append();
    aceitos.FieldByName(QStringLiteral("ID_TIPOPAGAMENTO")).SetValue(tipo);
    aceitos.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).SetAsInteger(idForma);
    aceitos.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
    aceitos.FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient->idEmpresa_DM);
    aceitos.Post();
    // The write error is told with this window's own text.
    QString erro;
    // The dataset is shared and the replacement handler holds a reference to the local erro, so
    // the former handler must be put back on each way out. Left in place, the replacement would
    // later write to a variable that no longer exists.
    auto reconcile = aceitos.OnReconcileError;
    aceitos.OnReconcileError = [&erro](TClientDataSet&, const QString& e, TUpdateKind, TReconcileAction&) { erro = e; };
    int falhas = 0;
    try {
        // With 0 no error is tolerated; the result is the number of rows the server refused.
        falhas = aceitos.ApplyUpdates(0);
    } catch (...) {
        // An exception takes the same care as a counted error: the handler goes back and the
        // pending link is dropped, then the exception goes on to the caller.
        aceitos.OnReconcileError = reconcile;
        aceitos.CancelUpdates();
        throw;
    }
    aceitos.OnReconcileError = reconcile;
    if (falhas > 0) {
        // Drops the refused link from the local copy. Otherwise it would stay in the grid and be
        // sent again with the next type applied.
        aceitos.CancelUpdates();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro ao gravar Tipos de Pagamentos:\nerror:") + erro);
        return;
    }
    carregaTiposAceitos();
}

// Deletes all links of this form in the current company directly on the server, once the user
// confirms. It does not wait for the form's save, and cancelling the form's edit does not bring
// the links back.
void TfCadFormaPagamento::btLimparClick()
{
    if (!AskYesNo(QStringLiteral("Deseja realmente limpar tudo?"))) return;
    DMClient2->Executa(QStringLiteral("delete from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = ? and ID_EMPRESA = ?"),
                       {IDAtual(), DMClient->idEmpresa_DM}, QStringLiteral("Script"));
    // The delete went past the dataset, so the grid shows the old links until they are read again.
    carregaTiposAceitos();
}

void TfCadFormaPagamento::ac_imprimirExecute()
{
    // ImprimeRel receives the report's name and a function that selects one form by its identifier
    // for printing.
    ImprimeRel(QStringLiteral("TfRelFormaPagto"), [](int id) { return RelClient().SelecionaFormaPagamentoID(id); });
}

// Returning false refuses the deletion. A form used by receipts and quotes, for example, is
// reported as in use in "Cupons de Venda, Orçamentos"; with no use found the method returns true
// and shows nothing.
bool TfCadFormaPagamento::ExcluiDependentes()
{
    // Each pair is a table searched for ID_FORMAPAGAMENTO and the name the user reads for it. A
    // further kind of document that stores a payment form has to be added here, or it will not
    // hold back a deletion.
    static const std::vector<std::pair<const char*, const char*>> documentos = {
        {"CUPOMFISCAL", "Cupons de Venda"}, {"ORCAMENTO", "Orçamentos"}, {"ORDEMSERVICO", "Ordens de Serviço"},
        {"EVENTOS_VENDAS", "Pedidos/Contratos"}};
    const QStringList tem = cliente_comum::EmUso(QStringLiteral("ID_FORMAPAGAMENTO"),
                                                 DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger(), true, documentos);
    if (tem.isEmpty()) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nEsta Forma de Pagamento não pode ser excluída, está em uso em : ")
                + tem.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return false;
}
