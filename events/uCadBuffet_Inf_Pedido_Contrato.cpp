// The contract tab of the buffet order form: the order's contract data, the generation of the
// contract from the business's template, and the booking written back when the tab is left.
#include "events/uCadBuffet_Inf_Pedido.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "events/ContratoBuffet.h"
#include "formparts/CadastroControles.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/DocumentoTexto.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/ProgressGuard.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/uPrincipal.h"
#include "shell/util/uFuncoes.h"

namespace {

// A dataset that is closed or has no row gives an empty string before the field is even looked up,
// which is how the client labels go blank when no client was found. Values are trimmed, so "SP "
// comes out as "SP". Both mostraClienteContrato and DadosDoContrato read the client through here,
// so the tab and the printed contract show the same text.
QString textoCampo(TClientDataSet& ds, const char* campo)
{
    return ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QString::fromLatin1(campo)).AsString().trimmed() : QString();
}

// A null time gives an empty string and not "00:00", so a missing hour stays distinct from
// midnight; 18:30:00 comes out as "18:30". Unlike textoCampo it does not test for a row, so the
// caller must have done so: sbGerarContratoClick returns on an empty order before DadosDoContrato
// gets here.
QString horaCampo(TClientDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QString() : f.Value().toTime().toString(QStringLiteral("HH:mm"));
}

}  // namespace

// Creates the tab's widgets as children of tshContrato, so Qt deletes them with it, and stores the
// value labels in the form's members. No order data is read here: the labels stay blank until
// tbsGerarContratoShow fills them. It has to run before InformacoesContrato or
// mostraClienteContrato, which use those pointers without a null check.
void TfCadBuffet_Inf_Pedido::criaAbaContrato()
{
    TClientDataSet* ds = DsPrinc();
    QWidget* aba = tshContrato;
    auto* raiz = new QVBoxLayout(aba);
    auto* topo = new QGridLayout;
    auto rotulo = [aba](const QString& t) {
        auto* l = new QLabel(t, aba);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // The object name repeats the member's name, which lets the label be found through Qt by that
    // name. The text can be selected with the mouse, so the operator can copy a number or a CPF
    // from a label that cannot be edited.
    auto valor = [aba](const char* nome) {
        auto* l = new QLabel(aba);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    DBTextNumContrato = valor("DBTextNumContrato");
    lblTotalContrato = valor("lblTotalContrato");
    lblValorTotalExtenso = valor("lblValorTotalExtenso");
    lblValorTotalExtenso->setWordWrap(true);
    lblDataExtensoEvento = valor("lblDataExtensoEvento");
    lblDataExtensoContrato = valor("lblDataExtensoContrato");
    // Bound to the order's dataset, so a typed date becomes a pending change of the order itself.
    // alteraData later reads it back from DATA_EVENTO and not from this control.
    jvDataEventoContrato = new TDBEdit(ds, QStringLiteral("DATA_EVENTO"), aba);
    jvDataEventoContrato->setObjectName(QStringLiteral("jvDataEventoContrato"));
    jvDataEventoContrato->setMaximumWidth(110);
    // In spite of its name, this control edits DATA_CONTRATO, the signing date; the event's date
    // is in jvDataEventoContrato above. Swapping the two by name would store each date in the
    // other's column.
    dtpDataEventoContrato = new TDBEdit(ds, QStringLiteral("DATA_CONTRATO"), aba);
    dtpDataEventoContrato->setObjectName(QStringLiteral("dtpDataEventoContrato"));
    dtpDataEventoContrato->setMaximumWidth(110);
    sbAlterarDataEvento = new QPushButton(QStringLiteral("Gravar a nova data do evento."), aba);
    sbAlterarDataEvento->setObjectName(QStringLiteral("sbAlterarDataEvento"));
    sbAlteraDataContrato = new QPushButton(QStringLiteral("Gravar nova data assinatura do contrato."), aba);
    sbAlteraDataContrato->setObjectName(QStringLiteral("sbAlteraDataContrato"));
    connect(sbAlterarDataEvento, &QPushButton::clicked, this, [this] { sbAlterarDataEventoClick(); });
    connect(sbAlteraDataContrato, &QPushButton::clicked, this, [this] { sbAlteraDataContratoClick(); });
    topo->addWidget(rotulo(QStringLiteral("Nº do Contrato :")), 0, 0);
    topo->addWidget(DBTextNumContrato, 0, 1);
    topo->addWidget(rotulo(QStringLiteral("Valor do Contrato:")), 0, 2);
    topo->addWidget(lblTotalContrato, 0, 3);
    topo->addWidget(lblValorTotalExtenso, 1, 0, 1, 5);
    topo->addWidget(rotulo(QStringLiteral("Data do Evento :")), 2, 0);
    topo->addWidget(jvDataEventoContrato, 2, 1);
    topo->addWidget(lblDataExtensoEvento, 2, 2, 1, 2);
    topo->addWidget(sbAlterarDataEvento, 2, 4);
    topo->addWidget(rotulo(QStringLiteral("Data do Contrato (assinatura) :")), 3, 0);
    topo->addWidget(dtpDataEventoContrato, 3, 1);
    topo->addWidget(lblDataExtensoContrato, 3, 2, 1, 2);
    topo->addWidget(sbAlteraDataContrato, 3, 4);
    // Column 3 takes the spare width, so the two buttons in column 4 keep their own size at the
    // right edge while the long dates have room to grow.
    topo->setColumnStretch(3, 1);
    raiz->addLayout(topo);

    auto* cliente = new QGroupBox(QStringLiteral(" Dados do Cliente "), aba);
    auto* g = new QGridLayout(cliente);
    // Each row holds the address of a label member, so the loop can create the label and store it
    // in the form in one go. Captions and values go in pairs of columns: "CNPJ :" at column 2 has
    // its value in column 3. The captions contain accented letters, hence fromUtf8 in the loop
    // while the plain object names use fromLatin1.
    const struct { const char* texto; QLabel** campo; const char* nome; int linha, coluna; } campos[] = {
        {"Nome :", &DBTextNome, "DBTextNome", 0, 0},        {"CPF :", &DBTextCPF, "DBTextCPF", 1, 0},
        {"CNPJ :", &DBTextCNPJ, "DBTextCNPJ", 1, 2},        {"RG :", &DBTextRG, "DBTextRG", 1, 4},
        {"ENDEREÇO :", &DBTextEndereco, "DBTextEndereco", 2, 0}, {"Nº :", &DBTextEndNum, "DBTextEndNum", 2, 4},
        {"BAIRRO:", &DBTextBairro, "DBTextBairro", 3, 0},   {"CIDADE:", &DBTextCidade, "DBTextCidade", 3, 2},
        {"UF :", &DBTextUF, "DBTextUF", 3, 4},
    };
    for (const auto& c : campos) {
        *c.campo = valor(c.nome);
        g->addWidget(rotulo(QString::fromUtf8(c.texto)), c.linha, c.coluna);
        // Row 0 has just the name, so its value spans columns 1 to 5, the full width of the rows
        // that hold three caption and value pairs. The other values take one column each.
        g->addWidget(*c.campo, c.linha, c.coluna + 1, 1, c.linha == 0 ? 5 : 1);
    }
    raiz->addWidget(cliente);
    sbGerarContrato = new QPushButton(QStringLiteral("Gerar o contrato de Serviço"), aba);
    sbGerarContrato->setObjectName(QStringLiteral("sbGerarContrato"));
    raiz->addWidget(sbGerarContrato, 0, Qt::AlignLeft);
    raiz->addStretch();

    connect(sbGerarContrato, &QPushButton::clicked, this, [this] { RunHandler([this] { sbGerarContratoClick(); }); });
    // The tab's show and exit.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        // Qt emits this signal after the page has changed, so the page being left is known only
        // from abaAnterior_. It is updated before the handlers run, so a page change made inside
        // one of them would compare against the right page. Since the new page is already up,
        // tbsGerarContratoExit cannot hold the operator on this tab.
        QWidget* atual = PaginaExtra->currentWidget();
        QWidget* anterior = abaAnterior_;
        abaAnterior_ = atual;
        if (anterior == tshContrato && atual != tshContrato) RunHandler([this] { tbsGerarContratoExit(); });
        if (atual == tshContrato && anterior != tshContrato) RunHandler([this] { tbsGerarContratoShow(); });
    });
    // No signal came for the page already on view, so it is recorded here. Without this the first
    // change would compare against whatever the member held before.
    abaAnterior_ = PaginaExtra->currentWidget();
}

// Fills the labels from the order's current row; with no row the dates and the number go blank and
// the amount in words is that of zero. The labels are more than display: DadosDoContrato copies
// the total and its wording from them, so this must run before it whenever the order may have
// changed.
void TfCadBuffet_Inf_Pedido::InformacoesContrato()
{
    TClientDataSet& d = *DsPrinc();
    const bool linha = d.Active() && !d.IsEmpty();
    const QDate contrato = linha ? d.FieldByName(QStringLiteral("DATA_CONTRATO")).AsDate() : QDate();
    const QDate evento = linha ? d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate() : QDate();
    lblDataExtensoContrato->setText(contrato.isValid() ? FormatDateTime(QStringLiteral("dddddd"), TDateTime(contrato)) : QString());
    lblDataExtensoEvento->setText(evento.isValid() ? FormatDateTime(QStringLiteral("dddddd"), TDateTime(evento)) : QString());
    // The total label copies the text of the edit control, not the field, so the control is
    // refreshed first or the label could repeat an older amount. The wording below is worked out
    // from the TOTALLIQUIDO field itself, and the two have to agree in the contract.
    DBEditTotalLiquido->Refresh();
    lblTotalContrato->setText(DBEditTotalLiquido->text());
    const Money total = linha && !d.FieldByName(QStringLiteral("TOTALLIQUIDO")).IsNull()
                            ? d.FieldByName(QStringLiteral("TOTALLIQUIDO")).AsMoney()
                            : Money();
    // The parentheses become part of the label's text, and DadosDoContrato takes that text as it
    // is, so they reach the contract's values too.
    lblValorTotalExtenso->setText(QStringLiteral("( ") + ValorExtenso(total) + QStringLiteral(" )"));
    DBTextNumContrato->setText(linha ? d.FieldByName(QStringLiteral("ID")).AsString() : QString());
}

// Reads the client query held by DMClient, so LocalizaCliente has to have run for this order's
// client first, as tbsGerarContratoShow does. When the client was not found, textoCampo blanks
// every label, so the previous client's data does not remain on view.
void TfCadBuffet_Inf_Pedido::mostraClienteContrato()
{
    TClientDataSet& c = *DMClient->cdsConsCliente;
    const std::pair<QLabel*, const char*> campos[] = {
        {DBTextNome, "NOME"},     {DBTextCPF, "CPF"},       {DBTextCNPJ, "CNPJ"},     {DBTextRG, "RG"},   {DBTextEndereco, "ENDERECO"},
        {DBTextEndNum, "ENDERECONUM"}, {DBTextBairro, "BAIRRO"}, {DBTextCidade, "CIDADE"}, {DBTextUF, "UF"}};
    for (const auto& [l, campo] : campos) l->setText(textoCampo(c, campo));
}

// Besides filling the tab, this loads the lists that ListasDoContrato walks later: package items,
// extras, honourees and receivables. The generate button selects just the cheques by itself and
// relies on this method for the rest, so a selection dropped here would also change the contract.
void TfCadBuffet_Inf_Pedido::tbsGerarContratoShow()
{
    BarraBotoesConsultaAbas();
    TClientDataSet& d = *DsPrinc();
    TDM_Eventos_Client& e = EventosClient();
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(0);
    InformacoesContrato();
    const bool linha = d.Active() && !d.IsEmpty();
    // The status is trimmed before the comparison, so a padded "F " also counts as closed. A
    // closed order loses both date buttons; a form with no order row counts as not closed and
    // keeps them.
    const bool fechado = linha && d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() == QLatin1String("F");
    sbAlterarDataEvento->setVisible(!fechado);
    sbAlteraDataContrato->setVisible(!fechado);
    const int emp = empresa();
    const int id = linha ? d.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    // The package is read only for an order that already has a positive number; otherwise 0 is
    // asked for. The selections below run in either case, with zeros in the place of the missing
    // keys.
    const int pacote = linha && id > 0 ? d.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).AsInteger() : 0;
    const int cliente = linha ? d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger() : 0;
    // Each value list follows the order of the question marks in its own text. Here that is
    // company then package, while the two selections after it take the order's number first and
    // the company second. Both are integers, so a swap would raise no error and just select the
    // wrong rows.
    e.Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {emp, pacote}),
                                               QStringLiteral(" Order By ID "));
    e.Consulta_Buffet_Inf_Pedido_Card_Adicional(SqlFragment(QStringLiteral(" and BIPCA.ID_PEDIDO = ? and BIPCA.ID_EMPRESA = ? "), {id, emp}),
                                                QStringLiteral(" Order By BIC.DESCRICAO "));
    e.SelecionaHomenageadosBuffet_Inf(SqlFragment(QStringLiteral(" and BIP.ID = ? and BIP.ID_EMPRESA = ? "), {id, emp}),
                                      QStringLiteral(" Order By EVH.ID "));
    DMClient2->SelecionarLancamento_Receber_Pedido(id, cliente, emp);
    DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID_EMPRESA = ? and C.ID = ?"), {emp, cliente}),
                              SqlFragment(QStringLiteral(" Order By C.Nome ")));
    mostraClienteContrato();
}

// Gathers the contract's values from four places: the order's row, the client query, the labels
// and the edit controls. It counts on three things done before: an order row exists,
// tbsGerarContratoShow has loaded the client, and InformacoesContrato has refreshed the labels.
contrato::DadosContrato TfCadBuffet_Inf_Pedido::DadosDoContrato()
{
    TClientDataSet& d = *DsPrinc();
    TClientDataSet& c = *DMClient->cdsConsCliente;
    contrato::DadosContrato r;
    r.nomeEmpresa = sNomeFantasiaEmpresaAtual;
    r.cidadeEmpresa = EventosClient().CidadeEmpresa(empresa());
    r.numero = d.FieldByName(QStringLiteral("ID")).AsInteger();
    r.nomeCliente = textoCampo(c, "NOME");
    r.cpf = textoCampo(c, "CPF");
    r.cnpj = textoCampo(c, "CNPJ");
    r.rg = textoCampo(c, "RG");
    r.endereco = textoCampo(c, "ENDERECO");
    r.enderecoNumero = textoCampo(c, "ENDERECONUM");
    r.cidade = textoCampo(c, "CIDADE");
    r.bairro = textoCampo(c, "BAIRRO");
    r.uf = textoCampo(c, "UF");
    // The order's row keeps the hall, theme and package as IDs, so their names are taken from the
    // text the combo boxes show at this moment.
    r.salao = DBLCBoxLocalSalao->currentText();
    r.tema = DBLCBoxTema->currentText();
    r.pacote = DBLCBoxPacote->currentText();
    r.horarioInicio = horaCampo(d, "HORARIO_INICIO");
    r.horarioFim = horaCampo(d, "HORARIO_FIM");
    r.valorContrato = lblTotalContrato->text();
    r.valorExtenso = lblValorTotalExtenso->text();
    r.dataEvento = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    r.dataContrato = d.FieldByName(QStringLiteral("DATA_CONTRATO")).AsDate();
    DBEditQtdConvidados->Refresh();
    r.quantidadeConvidados = DBEditQtdConvidados->text();
    return r;
}

// Returns five texts in a fixed order: honourees, package items, extras, receivables, cheques.
// They travel as a plain list without keys, so their position is what identifies them to
// GeraContrato; a new list must not be put between the existing ones without changing the reader
// too.
QStringList TfCadBuffet_Inf_Pedido::ListasDoContrato()
{
    using namespace contrato;
    TDM_Eventos_Client& e = EventosClient();
    // Turns each row into a line and puts the cursor back where it was, since these datasets also
    // feed the form: with the cursor on row 3 of 5, it is on row 3 again afterwards. A closed or
    // empty dataset gives an empty list, and TextoLista then has the replacement text to use.
    auto linhas = [](TClientDataSet& ds, const std::function<QString(TClientDataSet&)>& linha) {
        QStringList out;
        if (!ds.Active() || ds.IsEmpty()) return out;
        const int pos = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next()) out << linha(ds);
        if (pos > 0) ds.SetRecNo(pos);
        return out;
    };
    auto money = [](TClientDataSet& ds, const char* campo) {
        const TField& f = ds.FieldByName(QString::fromLatin1(campo));
        return f.IsNull() ? Money() : f.AsMoney();
    };
    // Holds the replacement text for each list at the same index as the list itself, so it needs
    // at least five entries in the same order as the lists below.
    const QStringList& nenhum = TextosSemLista();
    QStringList listas;
    // The age in the honourees' lines is worked out for the day of the event and not for today, so
    // a contract signed months ahead shows the age being celebrated.
    const QDate dataEvento = DsPrinc()->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    listas << TextoLista(linhas(*e.cdsConsulta_Buffet_Inf_Homenageados,
                                [dataEvento](TClientDataSet& ds) {
                                    return LinhaAniversariante(
                                        IdadeComemorada(ds.FieldByName(QStringLiteral("DTNASCIMENTO")).AsDate(), dataEvento),
                                        ds.FieldByName(QStringLiteral("NOME")).AsString());
                                }),
                         nenhum[0]);
    listas << TextoLista(linhas(*e.cdsBuffet_inf_pacotes_itens,
                                [](TClientDataSet& ds) { return LinhaItemPacote(ds.FieldByName(QStringLiteral("DESCRICAO_ITEM")).AsString()); }),
                         nenhum[1]);
    listas << TextoLista(linhas(*e.cdsConsulta_Buffet_inf_Ped_Card_Adic,
                                [&](TClientDataSet& ds) {
                                    return LinhaAdicional(ds.FieldByName(QStringLiteral("DESCRICAO")).AsString(), money(ds, "QUANTIDADE"),
                                                          ds.FieldByName(QStringLiteral("UNIDADE_MEDIDA")).AsString(), money(ds, "VALOR"),
                                                          ds.FieldByName(QStringLiteral("xCortesia")).AsString());
                                }),
                         nenhum[2]);
    listas << TextoLista(linhas(*DMClient2->cdsLancamento_A_Receber,
                                [&](TClientDataSet& ds) {
                                    return LinhaPagamento(ds.FieldByName(QStringLiteral("loockupTipoDocumento")).AsString(),
                                                          ds.FieldByName(QStringLiteral("PARCELA")).AsInteger(),
                                                          ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger(),
                                                          ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), money(ds, "VALOR"));
                                }),
                         nenhum[3]);
    // These rows come from the selection made in sbGerarContratoClick just before, already sorted
    // by due date and value, which is the order of the lines in the contract.
    listas << TextoLista(linhas(*DMClient->cdsCheque_Externo,
                                [&](TClientDataSet& ds) {
                                    return LinhaCheque(ds.FieldByName(QStringLiteral("lookupBanco")).AsString(),
                                                       ds.FieldByName(QStringLiteral("AGENCIA")).AsString(),
                                                       ds.FieldByName(QStringLiteral("NUM_CONTA")).AsString(),
                                                       ds.FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger(),
                                                       ds.FieldByName(QStringLiteral("VENCIMENTO")).AsDate(), money(ds, "VALOR"));
                                }),
                         nenhum[4]);
    return listas;
}

// Saves what is pending, selects the cheques, refreshes the labels, collects values and lists, and
// only then writes the document. A failed save ends it quietly, as the save reports its own
// reason; a failure while writing is told here, and the success message is not reached.
void TfCadBuffet_Inf_Pedido::sbGerarContratoClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    // The contract must not state figures that were never stored, so pending changes are saved
    // first. The second emEdicao test is for a save that returned without an exception but left
    // the order in edit: no contract is made then either.
    if (emEdicao()) {
        try {
            ac_salvarExecute();
        } catch (...) {
            return;  // the save has said why
        }
        if (emEdicao()) return;
    }
    const int numero = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    TfrmMensagem painel(this);
    painel.lblMensagem->setText(QStringLiteral("Aguarde... Gerando Contrato do Buffet Infantil."));
    QFont f = painel.lblMensagem->font();
    f.setPointSize(14);
    painel.lblMensagem->setFont(f);
    painel.sLabel009Mens->setText(QStringLiteral(">>>Processos:"));
    painel.sLabelVias->setText(QStringLiteral("Executando..."));
    painel.BBOK->hide();
    painel.Show();
    // The work runs on the thread that also paints the windows, so pending events are handled here
    // to get the panel on the screen before the long steps start.
    QApplication::processEvents();
    // Shows the name of the current step at once, by a forced repaint, because the event loop does
    // not run between steps. GeraContrato gets the same function through avisos.passo. It holds
    // the panel by reference, so it must not be kept beyond this method.
    auto passo = [&painel](const QString& texto) {
        painel.sLabel009Mens->setText(texto);
        painel.repaint();
        QApplication::processEvents();
    };
    passo(QStringLiteral(">>>Caminho Contratos..."));
    const contrato::Caminhos caminhos = contrato::CaminhosContrato(PegarPastaPrograma(), numero);
    if (numero > 0)
        DMClient->SelecionarChequeExterno(
            SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and NUM_PEDIDO = ? "), {cliente, numero}),
            SqlFragment(QStringLiteral(" Order By VENCIMENTO, VALOR ")));
    // The save above may have changed the total or the dates, and DadosDoContrato reads the
    // labels, so they are refreshed right before it.
    InformacoesContrato();
    const contrato::Substituicoes valores = contrato::ValoresDoContrato(DadosDoContrato());
    const QStringList listas = ListasDoContrato();
    QString salvo;
    try {
        contrato::Avisos avisos;
        avisos.passo = passo;
        avisos.aviso = [](const QString& texto) {
            Dialogs().BringToFront();
            Dialogs().ShowMessage(texto);
        };
        salvo = contrato::GeraContrato(caminhos, valores, listas, avisos);
    } catch (const EKorva& e) {
        painel.hide();
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...Erro Word!!!\nO Documento será fechado.\nerro:") + e.message());
        return;
    }
    // Reached only with a written file, since the handler above returns. The document is opened
    // first and the panel hidden after, then the dialogs are brought forward so that the
    // confirmation is not left behind the document's window.
    MostrarDocumento(salvo);
    painel.hide();
    Dialogs().BringToFront();
    Dialogs().MessagePanel(QStringLiteral("Contrato Gerado com Sucesso !!!\nSalvo em :") + QDir::toNativeSeparators(salvo),
                           QStringLiteral("Executando..."), QStringLiteral("*"), 0x00FFFF);
}

// Runs each time the tab is left, even when nothing was typed, and writes the order's state and
// date to its booking with STATUS 'C'. Pending changes are saved first because the statement below
// reads the stored order, not the form; if they cannot be saved, the booking is left as it is.
void TfCadBuffet_Inf_Pedido::tbsGerarContratoExit()
{
    TClientDataSet& d = *DsPrinc();
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    EsperarProcessando(0);
    if (emEdicao()) {
        try {
            ac_salvarExecute();
        } catch (...) {
            return;
        }
        if (emEdicao()) return;
    }
    if (!d.Active() || d.IsEmpty()) return;
    // The booking takes the order's own state and date as stored (another station may have
    // closed or moved the order since this form read it), in one statement.
    QDate dia = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    // A valid event date is also published in the shared dtDataEvento_Global. An order without one
    // works the other way round and takes the shared date as its fallback for the booking.
    if (dia.isValid())
        DMClient->dtDataEvento_Global = dia;
    else
        dia = DMClient->dtDataEvento_Global;
    const int idPedido = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    // Each coalesce uses the form's own value when the order's row is gone or its column is null.
    // The parameters run in the order of the text: order and company, fallback status, order and
    // company again, fallback date, then the booking and its company.
    DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = coalesce((select P.STATUS_PEDIDO from BUFFET_INF_PEDIDO P "
                                     "where P.ID = ? and P.ID_EMPRESA = ?), ?), STATUS = 'C', DATA = coalesce((select P.DATA_EVENTO "
                                     "from BUFFET_INF_PEDIDO P where P.ID = ? and P.ID_EMPRESA = ?), ?) where ID = ? and ID_EMPRESA = ?"),
                      {idPedido, emp, d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed(), idPedido, emp, dia,
                       d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger(), emp},
                      QStringLiteral("Script"));
}
