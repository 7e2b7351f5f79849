/*
 * Fills the client form's history tabs for service orders, treatments, record numbers, loyalty
 * points, and event bookings or contracts. Each panel builds its widgets in the constructor and
 * ties its grid to a dataset held by a data module, not by the panel, so the row selected in the
 * grid is that dataset's current row and the handlers read it from there. Loading runs a query
 * bound to the client and a company, names the grid columns, then refreshes the totals. The
 * record-number panel alone also writes: it switches between browsing, inserting and changing, and
 * reloads its list after a save or a deletion.
 */
#include "registrations/HistoricoClienteGeral.h"
#include "data/ErroBanco.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

#include "data/NumeracaoSobTrava.h"
#include "data/SqlParametros.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMServer.h"
#include "data/uDMClient.h"
#include "data/lots/uDM_Client_Clinica.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/Relatorios.h"
#include "formparts/uVisualizaItensOS.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

namespace hc = historico_cliente;

namespace historico_cliente_geral {

// Puts a caption in `coluna` and an empty value label in the column after it, and returns the
// value label for the caller to fill. Each pair takes two columns, so captions on one row go in
// columns 0, 2 and 4; an odd step would put a caption over the previous value.
QLabel* valor(QWidget* pai, QGridLayout* g, int linha, int coluna, const QString& rotulo, const char* nome)
{
    g->addWidget(new QLabel(rotulo, pai), linha, coluna);
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    g->addWidget(l, linha, coluna + 1);
    return l;
}

// Builds the period row and hands the two date fields and the button back through the reference
// parameters, which the caller must pass as its own members. The suffix keeps object names
// distinct between panels: "Agenda" gives dtpInicioAgenda, dtpFimAgenda and btnFiltrarAgenda. The
// layout has no parent yet, so the caller has to add it to its own.
QHBoxLayout* linhaPeriodo(QWidget* pai, QDateEdit*& ini, QDateEdit*& fim, QPushButton*& filtrar, const char* sufixo)
{
    auto* h = new QHBoxLayout;
    // The joined name is a temporary that lives until the end of this statement, so the pointer is
    // valid during the call but must not be kept in a variable for later use.
    ini = hc::Periodo(pai, (QByteArray("dtpInicio") + sufixo).constData());
    fim = hc::Periodo(pai, (QByteArray("dtpFim") + sufixo).constData());
    filtrar = hc::Botao(pai, (QByteArray("btnFiltrar") + sufixo).constData(), QStringLiteral("Filtrar"));
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pai));
    h->addWidget(ini);
    h->addWidget(new QLabel(QStringLiteral("à"), pai));
    h->addWidget(fim);
    h->addWidget(filtrar);
    h->addStretch();
    return h;
}

}  // namespace historico_cliente_geral

namespace hcg = historico_cliente_geral;

// ------------------------------------------------------------------ "Histórico Ordem de Serviço"

TPainelOrdensServicoCliente::TPainelOrdensServicoCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelOrdensServico"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    GridOS = hc::Grade(this, "GridOS", DMClient2->cdsOrdemServicoRel);
    v->addWidget(GridOS, 1);
    auto* g = new QGridLayout;
    lblQtd = hcg::valor(this, g, 0, 0, QStringLiteral("Quantidade de OS :"), "lblQtdOS");
    lblTotalBruto = hcg::valor(this, g, 1, 0, QStringLiteral("Total Geral Bruto :"), "lblTotalBrutoOS");
    lblTotalLiquido = hcg::valor(this, g, 2, 0, QStringLiteral("Total Geral Liquido :"), "lblTotalLiquidoOS");
    lblQtdNaoFechados = hcg::valor(this, g, 0, 2, QStringLiteral("Quantidade de OS Não Fechados :"), "lblQtdOSNaoFechados");
    lblTotalBrutoNaoFechados = hcg::valor(this, g, 1, 2, QStringLiteral("Total Geral Bruto Não Fechados :"), "lblTotalBrutoOSNaoFechados");
    lblTotalLiquidoNaoFechados =
        hcg::valor(this, g, 2, 2, QStringLiteral("Total Geral Liquido Não Fechados :"), "lblTotalLiquidoOSNaoFechados");
    btnRelatorio = hc::Botao(this, "btnRelOS", QStringLiteral("Relatório Resumido no Período"));
    g->addWidget(btnRelatorio, 0, 4);
    // Column 5 holds nothing; giving it the stretch keeps the totals and the button packed to the
    // left.
    g->setColumnStretch(5, 1);
    v->addLayout(g);
    liga(btnRelatorio, &TPainelOrdensServicoCliente::btnRelatorioClick);
    connect(GridOS, &QTableView::doubleClicked, this, [this] { RunHandler([this] { GridOSDblClick(); }); });
    connect(GridOS, &QTableView::activated, this, [this] { RunHandler([this] { GridOSDblClick(); }); });
    // Totals of an empty set, so that the labels show figures before the first load. This needs
    // all six labels to exist already.
    hc::MostraTotais({}, lblQtd, lblTotalBruto, lblTotalLiquido, lblQtdNaoFechados, lblTotalBrutoNaoFechados, lblTotalLiquidoNaoFechados);
}

// Lists the client's service orders of the current company. No period is given (both dates are
// null), so the client and the company are the conditions set here. The values are bound in the
// order of the question marks.
void TPainelOrdensServicoCliente::Carrega()
{
    TClientDataSet* ds = DMClient2->cdsOrdemServicoRel;
    DMClient2->RelOrdemServico(QDate(), QDate(),
                               SqlFragment(QStringLiteral(" and OS.ID_CLIENTE = ? and OS.ID_EMPRESA = ?"), {IdCliente(), hc::Empresa()}),
                               false);
    hc::Colunas(GridOS, ds,
                {{"ID", "ID"}, {"DATA", "Data"}, {"TOTALBRUTO", "Total Bruto"}, {"TAXAACRESCIMO", "% Acréscimo"},
                 {"TAXADESCONTO", "% Desconto"}, {"TOTALLIQUIDO", "Total Liquido"}, {"xFechado", "Fechado"},
                 {"NOMEDIZIMISTA", "Cliente"}, {"NOMEVENDEDOR", "Vendedor(a)"}, {"FORMAPAGAMENTO", "Forma de Pagamento"},
                 {"NOMEUSUARIO", "Usuário que Vendeu"}});
    // The totals are summed from the rows just loaded, so they have to follow the query and always
    // describe what the grid lists.
    hc::MostraTotais(hc::Totaliza(ds), lblQtd, lblTotalBruto, lblTotalLiquido, lblQtdNaoFechados, lblTotalBrutoNaoFechados,
                     lblTotalLiquidoNaoFechados);
}

// Opens the items of the order on the dataset's current row. The ID is copied into the dialog
// before it is shown, and the dialog lives on the stack, so it is gone when the handler returns.
void TPainelOrdensServicoCliente::GridOSDblClick()
{
    TClientDataSet* ds = DMClient2->cdsOrdemServicoRel;
    if (hc::Vazio(ds)) return;
    TfVisualizaItensOS itens(this);
    itens.pID_OS = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    Dialogs().ShowModal(&itens);
}

// Prints the summary from the rows already listed, without querying again. One pass finds the
// period and adds up the amounts that hc::Totaliza is not asked for here; gross, net and the count
// come from hc::Totaliza, as in the labels on the tab.
void TPainelOrdensServicoCliente::btnRelatorioClick()
{
    TClientDataSet* ds = DMClient2->cdsOrdemServicoRel;
    if (hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // The period of the listed orders, and their totals.
    QDate primeira, ultima;
    Money acrescimo, desconto, troco, custo, somaMargem;
    int margens = 0;
    {
        // The loop moves the dataset's current row, which is also the grid's selection; the guard
        // is confined to this block so that it covers just the loop.
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QDate d = ds->FieldByName(QStringLiteral("DATA")).AsDate();
            // The period runs from the earliest to the latest date whatever the order of the rows:
            // 10/03, 02/03 and 15/03 give 02/03 to 15/03. A row without a valid date does not
            // affect the period, but its amounts are still summed.
            if (d.isValid()) {
                if (!primeira.isValid() || d < primeira) primeira = d;
                if (!ultima.isValid() || d > ultima) ultima = d;
            }
            acrescimo += hc::Dinheiro(*ds, "ACRESCIMO");
            desconto += hc::Dinheiro(*ds, "DESCONTO");
            troco += hc::Dinheiro(*ds, "TROCO");
            custo += hc::Dinheiro(*ds, "xTotalCusto");
            // The margin field may be absent from the dataset, so it is looked up first and
            // counted separately from the orders.
            if (ds->FindField(QStringLiteral("xMargemOS"))) {
                somaMargem += hc::Dinheiro(*ds, "xMargemOS");
                ++margens;
            }
        }
    }
    const hc::TotaisDocumentos t = hc::Totaliza(ds);
    const QString m = QStringLiteral("#,##0.00");
    auto rel = Relatorios::Cria(QStringLiteral("TRelOSCupomResumidoPeriodo"), this);
    // Without the report there is nothing to fill in, so the handler ends quietly.
    if (!rel) return;
    rel->dsRel.SetDataSet(ds);
    Report& r = rel->RLReport();
    r.control(QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período da OS : ") + primeira.toString(QStringLiteral("dd/MM/yyyy"))
                                                     + QStringLiteral(" à ") + ultima.toString(QStringLiteral("dd/MM/yyyy"));
    r.control(QStringLiteral("rlTotalBruto")).caption = FormatCurr(m, t.bruto);
    r.control(QStringLiteral("rlTotalAcrescimo")).caption = FormatCurr(m, acrescimo);
    r.control(QStringLiteral("rlTotalDesconto")).caption = FormatCurr(m, desconto);
    r.control(QStringLiteral("rlTotalLiquido")).caption = FormatCurr(m, t.liquido);
    r.control(QStringLiteral("rlTotalTroco")).caption = FormatCurr(m, troco);
    r.control(QStringLiteral("rlTotalCusto")).caption = FormatCurr(m, custo);
    // A plain mean of the margins of the orders, not weighted by their value: margins of 10 and 30
    // give 20 even if one order is far larger. With no margin counted it shows zero instead of
    // dividing by zero.
    r.control(QStringLiteral("rlMargemMedia")).caption =
        FormatCurr(m, margens > 0 ? somaMargem.div(Money(margens)) : Money());
    r.control(QStringLiteral("rlQuantidade")).caption = QString::number(t.quantidade);
    // The listed orders by payment form.
    QStringList tipos, valores;
    hc::LinhasFormaPagamentoDaLista(ds, tipos, valores, 18);
    r.control(QStringLiteral("RLMemo")).lines = tipos;
    r.control(QStringLiteral("RLMemoValor")).lines = valores;
    // The report reads the same dataset as the grid, so the current row is guarded again for the
    // preview.
    TPosicaoPreservada posicao(*ds);
    rel->Preview(r, this);
}

// ------------------------------------------------------------------ "Tratamentos"

TPainelTratamentosCliente::TPainelTratamentosCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelTratamentos"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(hcg::linhaPeriodo(this, dtpInicio, dtpFim, btnFiltrar, "Tratamentos"));
    GridTratamentos = hc::Grade(this, "GridTratamentos", DM_Client_Clinica()->cdsConsTratamentos);
    v->addWidget(GridTratamentos, 1);
    auto* g = new QGridLayout;
    lblQtd = hcg::valor(this, g, 0, 0, QStringLiteral("Quantidade de Tratamentos :"), "lblQtdTratamentos");
    lblTotalBruto = hcg::valor(this, g, 0, 2, QStringLiteral("Total Geral Bruto :"), "lblTotalBrutoTratamentos");
    lblTotalLiquido = hcg::valor(this, g, 0, 4, QStringLiteral("Total Geral Liquido :"), "lblTotalLiquidoTratamentos");
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    liga(btnFiltrar, &TPainelTratamentosCliente::btnFiltrarClick);
}

// Each showing of the tab sets both dates back to today, so a period chosen earlier is not kept.
// The dates must be set before the handler is called, since it reads them from the fields.
void TPainelTratamentosCliente::Mostra()
{
    dtpInicio->setDate(Clock::Today());
    dtpFim->setDate(Clock::Today());
    btnFiltrarClick();
}

// Runs two queries over the same client, company and period: one for the rows of the grid, the
// other for the money totals. The totals are not summed from the grid, so a condition added to one
// query has to be added to the other.
void TPainelTratamentosCliente::btnFiltrarClick()
{
    TClientDataSet* ds = DM_Client_Clinica()->cdsConsTratamentos;
    // The end date goes before the start date here and in the totals call below. Both are QDate,
    // so the compiler would not notice them swapped.
    DM_Client_Clinica()->LocalizarTratamentosClienteData(IdCliente(), hc::Empresa(), dtpFim->date(), dtpInicio->date());
    hc::Colunas(GridTratamentos, ds,
                {{"ID", "ID"}, {"DATA", "Data"}, {"HORA", "Hora"}, {"NOMECLIENTE", "Cliente"}, {"NOMEPROF", "Profissional"},
                 {"CPFCNPJ", "Documento"}});
    lblQtd->setText(QString::number(hc::Vazio(ds) ? 0 : ds->RecordCount()));
    // Every item of the listed treatments: gross, and gross less its discount.
    const TDM_Client_Clinica::Totais t =
        
        DM_Client_Clinica()->TotaisTratamentosClienteData(IdCliente(), hc::Empresa(), dtpFim->date(), dtpInicio->date());
    lblTotalBruto->setText(FormatCurr(QStringLiteral("#,##0.00"), t.bruto));
    lblTotalLiquido->setText(FormatCurr(QStringLiteral("#,##0.00"), t.liquido));
}

// ------------------------------------------------------------------ "Número do Prontuário"

TPainelProntuarioCliente::TPainelProntuarioCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelProntuario"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* b = new QHBoxLayout;
    btnInserir = hc::Botao(this, "btnInserirProntuario", QStringLiteral("Inserir"));
    btnAlterar = hc::Botao(this, "btnAlterarProntuario", QStringLiteral("Alterar"));
    btnExcluir = hc::Botao(this, "btnExcluirProntuario", QStringLiteral("Excluir"));
    btnSalvar = hc::Botao(this, "btnSalvarProntuario", QStringLiteral("Salvar"));
    btnCancelar = hc::Botao(this, "btnCancelarProntuario", QStringLiteral("Cancelar"));
    btnImprimir = hc::Botao(this, "btnImprimirProntuario", QStringLiteral("Imprimir"));
    for (QPushButton* x : {btnInserir, btnAlterar, btnExcluir, btnSalvar, btnCancelar, btnImprimir}) b->addWidget(x);
    b->addStretch();
    v->addLayout(b);
    PainelEdicao = new QWidget(this);
    PainelEdicao->setObjectName(QStringLiteral("PainelEdicaoProntuario"));
    auto* e = new QHBoxLayout(PainelEdicao);
    e->setContentsMargins(0, 0, 0, 0);
    edtNumero = new QLineEdit(PainelEdicao);
    edtNumero->setObjectName(QStringLiteral("edtNumeroProntuario"));
    edtNumero->setMaximumWidth(120);
    cbxEspecialidade = new QComboBox(PainelEdicao);
    cbxEspecialidade->setObjectName(QStringLiteral("cbxEspecialidade"));
    cbxEspecialidade->setMinimumWidth(260);
    e->addWidget(new QLabel(QStringLiteral("Número"), PainelEdicao));
    e->addWidget(edtNumero);
    e->addWidget(new QLabel(QStringLiteral("Especialidade"), PainelEdicao));
    e->addWidget(cbxEspecialidade);
    e->addStretch();
    v->addWidget(PainelEdicao);
    GridProntuario = hc::Grade(this, "GridProntuario", DM_Client_Clinica()->cdsCL_CLiente_NUm_Prontuario);
    v->addWidget(GridProntuario, 1);
    liga(btnInserir, &TPainelProntuarioCliente::btnInserirClick);
    liga(btnAlterar, &TPainelProntuarioCliente::btnAlterarClick);
    liga(btnExcluir, &TPainelProntuarioCliente::btnExcluirClick);
    liga(btnSalvar, &TPainelProntuarioCliente::btnSalvarClick);
    liga(btnCancelar, &TPainelProntuarioCliente::btnCancelarClick);
    liga(btnImprimir, &TPainelProntuarioCliente::btnImprimirClick);
    // Starts in browsing mode. This has to come last, because modo() uses the buttons and the edit
    // panel created above.
    modo(Navegando);
}

// Record numbers belong to the company in the client's row; the current company is used only when
// that column is empty. The suggestion, the list, the save and the deletion all go through here,
// so they agree on the company even when the user is working in another one.
int TPainelProntuarioCliente::empresaCliente() const
{
    const QString e = DadoCliente("ID_EMPRESA");
    return e.isEmpty() ? hc::Empresa() : e.toInt();
}

// The single place where the mode and the enabled controls change together. Insert, change and
// delete are available only while browsing; save, cancel and the fields only while editing. Print
// is in neither list and the grid is not disabled, so both stay usable during an edit.
void TPainelProntuarioCliente::modo(Modo m)
{
    modo_ = m;
    const bool editando = m != Navegando;
    for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir}) b->setEnabled(!editando);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSalvar, btnCancelar, PainelEdicao}) w->setEnabled(editando);
}

void TPainelProntuarioCliente::carrega()
{
    TClientDataSet* ds = DM_Client_Clinica()->cdsCL_CLiente_NUm_Prontuario;
    DM_Client_Clinica()->SelecionaNumeroProntuarioCLiente(IdCliente(), empresaCliente());
    hc::Colunas(GridProntuario, ds, {{"DESCRICAO", "Especialidade"}, {"NUMERO", "Número"}});
}

// Rebuilds the specialty list each time the tab is shown, then returns to browsing, which drops an
// edit left open. The combo and IDsEspecialidade are cleared and filled together because the save
// finds the ID by the combo's position: item 2 of the combo is IDsEspecialidade[2].
void TPainelProntuarioCliente::Mostra()
{
    cbxEspecialidade->clear();
    IDsEspecialidade.clear();
    // A specialty whose ATIVO is null counts as active.
    if (DM_Client_Clinica()->LocalizarEspecialidades(SqlFragment(QStringLiteral(" and coalesce(ATIVO, 'S') = 'S'")),
                                                    QStringLiteral("order by DESCRICAO"))) {
        TClientDataSet& e = *DM_Client_Clinica()->cdsCL_Especialidades;
        for (e.First(); !e.Eof(); e.Next()) {
            cbxEspecialidade->addItem(hc::Texto(e, "DESCRICAO"));
            IDsEspecialidade.push_back(e.FieldByName(QStringLiteral("ID")).AsInteger());
        }
    }
    // Qt selects the first item added to an empty combo by itself; clearing the selection makes
    // the user choose the specialty.
    cbxEspecialidade->setCurrentIndex(-1);
    modo(Navegando);
    carrega();
}

// Opens the fields for a new record with a suggested number, one above the highest of the company:
// after 41 it offers 42. Nothing is reserved at this point; numeroSugerido_ is kept so that the
// save can tell whether the user accepted the suggestion or typed another number.
void TPainelProntuarioCliente::btnInserirClick()
{
    modo(Inserindo);
    // Zero stands for no previous specialty, which is what an insert passes on when it saves.
    especialidadeAnterior_ = 0;
    numeroSugerido_ = DM_Client_Clinica()->MaxPronturarioClienteEmpresa(empresaCliente()) + 1;
    edtNumero->setText(QString::number(numeroSugerido_));
    cbxEspecialidade->setCurrentIndex(-1);
    cbxEspecialidade->setFocus();
}

void TPainelProntuarioCliente::btnAlterarClick()
{
    TClientDataSet* ds = DM_Client_Clinica()->cdsCL_CLiente_NUm_Prontuario;
    if (hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Não existe nenhum registro para ser alterado!"));
        return;
    }
    modo(Alterando);
    // Taken now because the grid stays enabled during the edit and its current row may move. The
    // save uses this value, not the grid's row, to say which specialty the record had.
    especialidadeAnterior_ = ds->FieldByName(QStringLiteral("ID_ESPECIALIDADE")).AsInteger();
    edtNumero->setText(hc::Texto(*ds, "NUMERO"));
    // The combo lists active specialties only. One that has since been deactivated is not found,
    // so nothing is selected and the save asks for a specialty.
    const auto it = std::find(IDsEspecialidade.begin(), IDsEspecialidade.end(), especialidadeAnterior_);
    cbxEspecialidade->setCurrentIndex(it == IDsEspecialidade.end() ? -1 : int(it - IDsEspecialidade.begin()));
}

// Deletes the number on the dataset's current row, identified by client, company and specialty.
void TPainelProntuarioCliente::btnExcluirClick()
{
    TClientDataSet* ds = DM_Client_Clinica()->cdsCL_CLiente_NUm_Prontuario;
    if (hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja excluir o arquivo?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    try {
        DM_Client_Clinica()->ExcluiNumeroProntuario(IdCliente(), empresaCliente(),
                                                   ds->FieldByName(QStringLiteral("ID_ESPECIALIDADE")).AsInteger());
    } catch (const std::exception& e) {
        hc::Aviso(QStringLiteral("Erro: ") + ErroBanco::ParaUsuario(e));
    }
    // Reloaded after a failure too, so the grid shows what the database holds.
    carrega();
}

// Checks the fields, writes, and leaves the edit only when the write succeeded. There are three
// outcomes: an accepted suggestion is numbered again at the moment of writing, a typed number
// already in use is refused, and any other number is written as typed.
void TPainelProntuarioCliente::btnSalvarClick()
{
    if (!Editando()) return;
    const int i = cbxEspecialidade->currentIndex();
    // The position is -1 when nothing is selected; the upper bound protects the lookup in
    // IDsEspecialidade below.
    if (i < 0 || i >= int(IDsEspecialidade.size())) {
        hc::Aviso(QStringLiteral("Por favor selecione a especialidade!"));
        return;
    }
    const QString numero = edtNumero->text().trimmed();
    if (numero.isEmpty()) {
        hc::Aviso(QStringLiteral("Número do Prontuário não pode ser nulo!"));
        return;
    }
    bool ok = false;
    // Text such as "12a", or a number too large for an int, leaves `ok` false and is refused
    // before the database is reached.
    const int n = numero.toInt(&ok);
    if (!ok) {
        hc::Aviso(QStringLiteral("Erro: \"") + numero + QStringLiteral("\" não é um número válido."));
        edtNumero->setFocus();
        return;
    }
    const int empresa = empresaCliente(), especialidade = IDsEspecialidade[size_t(i)];
    // Read once, before the write, since modo() changes modo_ afterwards.
    const bool inserindo = modo_ == Inserindo;
    bool gravou = false;
    try {
        // Applies only when inserting with the suggestion unchanged. Such a number is the
        // program's to choose, so it may move: if 42 was suggested but another station has saved
        // 42 meanwhile, this record gets the next one. A number the user typed is never replaced
        // by another.
        if (inserindo && n == numeroSugerido_) {
            // The suggested number is taken now, under a lock of the company's row: two
            // stations inserting at once never get the same one.
            QSqlDatabase db = DMServer->Conexao();
            const int tomado = NumeracaoSobTrava::Grava(
                db, [&] { return NumeracaoSobTrava::ProximoProntuario(db, empresa); },
                [&](int numero) {
                    // The data module reports failure by returning false; throwing carries that
                    // out of Grava, which would otherwise see the callback end normally.
                    if (!DM_Client_Clinica()->GravaNumeroProntuario(true, IdCliente(), empresa, especialidade, 0, numero))
                        throw EAbort();  // the data module said why
                });
            // The number taken may differ from the suggestion, so the field is set to the one
            // actually stored.
            edtNumero->setText(QString::number(tomado));
            gravou = true;
        } else if (DM_Client_Clinica()->NumeroProntuarioEmUso(empresa, n, IdCliente(), inserindo ? 0 : especialidadeAnterior_)) {
            // The edit stays open with the text kept and the cursor on the number, so the user can
            // type another.
            hc::Aviso(QStringLiteral("Atenção...\nO Número do Prontuário %1 já pertence a outro prontuário desta empresa.").arg(n));
            edtNumero->setFocus();
            return;
        } else {
            // A change passes the specialty the record had as well as the new one, because the
            // specialty is part of what identifies the row and may itself have been changed.
            gravou = DM_Client_Clinica()->GravaNumeroProntuario(inserindo, IdCliente(), empresa, especialidade,
                                                              especialidadeAnterior_, n);
        }
    } catch (const EAbort&) {
        // Handled ahead of the general handlers so that no second message follows the one already
        // shown.
        gravou = false;
    } catch (const EKorva& e) {
        hc::Aviso(QStringLiteral("Erro: ") + ErroBanco::ParaUsuario(e));
    } catch (const std::exception& e) {
        hc::Aviso(QStringLiteral("Erro: ") + ErroBanco::ParaUsuario(e));
    }
    if (!gravou) return;  // the row stays in edition, nothing lost
    modo(Navegando);
    carrega();
    hc::Aviso(QStringLiteral("Número do Prontuário salvo com sucesso!"));
}

// Only the mode and the fields change; nothing is written to the database and the list needs no
// reload.
void TPainelProntuarioCliente::btnCancelarClick()
{
    modo(Navegando);
    edtNumero->clear();
    cbxEspecialidade->setCurrentIndex(-1);
}

void TPainelProntuarioCliente::btnImprimirClick()
{
    TClientDataSet* ds = DM_Client_Clinica()->cdsCL_CLiente_NUm_Prontuario;
    if (hc::Vazio(ds)) return;
    // Declared before the report, so it is destroyed after it, when the report no longer uses the
    // dataset.
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfrmRelClienteNumProntuario"), this);
    if (!rel) return;
    rel->dsRel.SetDataSet(ds);
    rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ "Fidelidade"

TPainelFidelidadeCliente::TPainelFidelidadeCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelFidelidade"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    cbxPrograma = new QComboBox(this);
    cbxPrograma->setObjectName(QStringLiteral("cbxProgramaFidelidade"));
    cbxPrograma->setMinimumWidth(260);
    btnFiltrar = hc::Botao(this, "btnFiltrarFidelidade", QStringLiteral("Filtrar"));
    h->addWidget(new QLabel(QStringLiteral("Programa Fidelidade : "), this));
    h->addWidget(cbxPrograma);
    h->addWidget(btnFiltrar);
    h->addStretch();
    v->addLayout(h);
    GridFidelidade = hc::Grade(this, "GridFidelidade", DMClient2->cdsFidelidade_Cupom);
    v->addWidget(GridFidelidade, 1);
    auto* g = new QGridLayout;
    lblTotalCredito = hcg::valor(this, g, 0, 0, QStringLiteral("Total Crédito de Pontos:"), "lblTotalCredito");
    lblTotalDebito = hcg::valor(this, g, 0, 2, QStringLiteral("Total Débito de Pontos:"), "lblTotalDebito");
    lblSaldo = hcg::valor(this, g, 0, 4, QStringLiteral("Saldo de Pontos:"), "lblSaldoPontos");
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    liga(btnFiltrar, &TPainelFidelidadeCliente::btnFiltrarClick);
}

// Fills the list of programs and selects the first, but does not load the points: the grid and the
// totals wait for the filter button. IDsPrograma runs parallel to the combo and must be filled in
// step with it.
void TPainelFidelidadeCliente::Mostra()
{
    cbxPrograma->clear();
    IDsPrograma.clear();
    if (DMClient2->SelecionaConsFidelidadeEmpresa(hc::Empresa(), SqlFragment(), SqlFragment(QStringLiteral(" order by DESCRICAO")))) {
        TClientDataSet& p = *DMClient2->cdsConsFidelidade;
        for (p.First(); !p.Eof(); p.Next()) {
            cbxPrograma->addItem(hc::Texto(p, "DESCRICAO"));
            IDsPrograma.push_back(p.FieldByName(QStringLiteral("ID")).AsInteger());
        }
    }
    if (!IDsPrograma.empty()) cbxPrograma->setCurrentIndex(0);
}

// Lists the points of the chosen program and adds them up. The rows are matched by the client's
// document number rather than by the client's ID, so the result depends on the document the form
// supplies.
void TPainelFidelidadeCliente::btnFiltrarClick()
{
    const int i = cbxPrograma->currentIndex();
    // With no program selected the ID is 0, and the query still runs, so the grid and the totals
    // are refreshed in that case too.
    const int programa = i >= 0 && i < int(IDsPrograma.size()) ? IDsPrograma[size_t(i)] : 0;
    // The document is asked from the form through a callback at the moment of filtering; it is
    // tested first because the form may not have set one.
    const QString documento = Documento ? Documento().trimmed() : QString();
    TClientDataSet* ds = DMClient2->cdsFidelidade_Cupom;
    DMClient2->SelecionaConsFidelidadeCupomEmpresa(hc::Empresa(),
                                                   SqlFragment(QStringLiteral(" and FC.ID_FIDELIDADE = ? and FC.CPF_CNPJ = ?"),
                                                               {programa, documento}),
                                                   SqlFragment(QStringLiteral(" order by FC.ID_CUPOM")));
    hc::Colunas(GridFidelidade, ds, {{"ID_CUPOM", "Cupom"}, {"DATA", "Data"}, {"CREDITO", "Crédito de Pontos"}, {"DEBITO", "Débito de Pontos"}});
    // Both sums start at zero and stay there for an empty list, so the labels never keep the
    // figures of an earlier filter.
    Money credito, debito;
    if (!hc::Vazio(ds)) {
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            credito += hc::Dinheiro(*ds, "CREDITO");
            debito += hc::Dinheiro(*ds, "DEBITO");
        }
    }
    const QString m = QStringLiteral("#,##0.00");
    lblTotalCredito->setText(FormatCurr(m, credito));
    lblTotalDebito->setText(FormatCurr(m, debito));
    // Credits of 120 and 30 with a debit of 50 leave a balance of 100.
    lblSaldo->setText(FormatCurr(m, credito - debito));
}

// ------------------------------------------------------------------ "Agenda Eventos" and "Pedidos/Contratos"

TPainelEventosCliente::TPainelEventosCliente(QWidget* pai, TClientDataSet* cliente, bool pedidos)
    : TPainelHistoricoCliente(pai, cliente), pedidos_(pedidos)
{
    // One class serves two tabs, and the flag decides which view is built: the grid for orders or
    // the cards for bookings. Code that touches GridPedidos or CartoesAgenda must check pedidos_
    // first, as Carrega does.
    setObjectName(pedidos ? QStringLiteral("PainelPedidos") : QStringLiteral("PainelAgenda"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(hcg::linhaPeriodo(this, dtpInicio, dtpFim, btnFiltrar, pedidos ? "Pedidos" : "Agenda"));
    if (pedidos) {
        GridPedidos = hc::Grade(this, "GridPedidos", EventosClient().cdsEVENTOS_VENDAS_Rel);
        v->addWidget(GridPedidos, 1);
    } else {
        CartoesAgenda = new TCartoesAgenda(this);
        v->addWidget(CartoesAgenda, 1);
    }
    liga(btnFiltrar, &TPainelEventosCliente::btnFiltrarClick);
}

// Runs the query of the tab's kind for the period in the date fields, behind a waiting window, and
// returns what the query reported. It gives no message itself, so the caller decides what to do
// when nothing was found.
bool TPainelEventosCliente::Carrega()
{
    TDM_Eventos_Client& ev = EventosClient();
    // Lives on the stack, so the window also goes away if a query throws.
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(pedidos_ ? QStringLiteral("Aguarde... Selecionando Orçamentos/Contratos.")
                                         : QStringLiteral("Aguarde... Selecionando dados da agenda."));
    janela.sLabelVias->setText(QStringLiteral("Pesquisando..."));
    janela.Show();
    bool achou = false;
    if (pedidos_) {
        achou = ev.RelEventos_Vendas(QStringLiteral("EV.DATA_EVENTO"), dtpInicio->date(), dtpFim->date(),
                                     SqlFragment(QStringLiteral(" and EV.ID_CLIENTE = ? and EV.ID_EMPRESA = ?"), {IdCliente(), hc::Empresa()}),
                                     true);
        hc::Colunas(GridPedidos, ev.cdsEVENTOS_VENDAS_Rel,
                    {{"ID", "ID"}, {"DATA_EVENTO", "Data Evento"}, {"TOTALBRUTO", "Total Bruto"}, {"TAXAACRESCIMO", "% Acréscimo"},
                     {"TAXADESCONTO", "% Desconto"}, {"TOTALLIQUIDO", "Total Liquido"}, {"xFechado", "Fechado"},
                     {"NOMEDIZIMISTA", "Cliente Contratante"}, {"NOMEVENDEDOR", "Vendedor(a)"}, {"FORMAPAGAMENTO", "Forma de Pagamento"},
                     {"NOMEUSUARIO", "Usuário que Vendeu"}});
    } else {
        // Here the company comes before the client, the reverse of the orders query; each list of
        // values follows its own question marks. Both are integers, so a swap would go unnoticed
        // and simply select the wrong rows.
        achou = ev.Selecionar_Consulta_Agendamento_Resumo(
            dtpInicio->date(), dtpFim->date(),
            SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID_CLIENTE = ?"), {hc::Empresa(), IdCliente()}),
            QStringLiteral(" Order By EA.data DESC,EA.horario_inicio"));
        // Called even when nothing was found, so that the cards of the previous period are
        // removed.
        CartoesAgenda->Mostra(ev.cdsConsulta_Agendamento_Resumo);
    }
    // Hidden before returning, so the waiting window is not on screen when the caller shows its
    // own message.
    janela.hide();
    return achou;
}

// The notice of an empty result belongs to the button; calling Carrega directly loads the tab
// without it.
void TPainelEventosCliente::btnFiltrarClick()
{
    if (!Carrega()) hc::Aviso(QStringLiteral("Nenhum registro foi localizado."));
}
