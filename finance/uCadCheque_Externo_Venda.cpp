/*
 * Enters the received cheques that pay for a sale, one after another, until their sum reaches the
 * cheque total of that sale. DefineVenda hands over the sale before the dialog is shown; FormShow
 * empties the list of cheques and opens the first record through NovoCheque. Each bbGravarClick
 * checks the record, writes it or only posts it when collecting, adds it to the list and then
 * opens the next cheque or accepts the dialog. When collecting, the caller fetches the rows with
 * ChequesColetados. The cheque record and the list are both datasets held by DMClient, not by the
 * dialog.
 */
#include "finance/uCadCheque_Externo_Venda.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Transacao.h"
#include "data/finance/ChequesComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "finance/ChequesRecebidos.h"
#include "finance/ControlesFinanca.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"
#include "formparts/CadastroControles.h"
#include "data/registrations/ConsultasCadastro.h"
#include "formparts/uConsultaBancos.h"
#include "formparts/TRadioGroup.h"
#include "shell/base/DBControls.h"
#include "shell/util/uFuncoes.h"

namespace ucadchequeexternovenda {


// A document field is filled when it holds more than its empty mask.
bool PreenchidoVenda(const QString& s)
{
    // One digit is enough: a text such as "12 .   .   -  " counts as filled and goes on to the
    // check digits, while an empty text or bare punctuation does not.
    for (QChar c : s)
        if (c.isDigit()) return true;
    return false;
}

// An exception from the validators counts as an invalid document, so the caller shows its own
// refusal instead of letting the error out of the save.
bool DocumentoValidoVenda(const QString& s, bool cnpj)
{
    try {
        return cnpj ? ValidarCNPJ(s) : ValidarCPF(s);
    } catch (const std::exception&) {
        return false;
    }
}

// Trimmed, so a field holding only blanks counts as empty in the required-field checks.
QString TextoVenda(TClientDataSet* ds, const char* campo) { return ds->FieldByName(QString::fromLatin1(campo)).AsString().trimmed(); }

// Never returns: Abort leaves the calling handler, which is why the checks in bbGravarClick can
// stand one after another without else branches. The focus is set before it, so the user lands on
// the field to correct.
[[noreturn]] void RecusaVenda(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// The amounts are kept as text in the edits and read back by ValorDe, so this format has to stay
// one that ValorDigitado can parse, thousands separators included.
QString DinheiroVenda(Money m) { return FormatCurr(QStringLiteral("#,##0.00"), m); }

}  // namespace ucadchequeexternovenda

using namespace ucadchequeexternovenda;

// A null edit gives zero; otherwise the typed text is read with two decimals.
Money TfCadCheque_Externo_Venda::ValorDe(const QLineEdit* e)
{
    return e ? ValorDigitado(e->text(), 2) : Money();
}

// Builds the whole form in code and needs DMClient to exist already. The sale itself is not known
// here: DefineVenda brings it afterwards, and the record is only opened in FormShow.
TfCadCheque_Externo_Venda::TfCadCheque_Externo_Venda(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadCheque_Externo_Venda"));
    setWindowTitle(QStringLiteral("Cadastro de Cheques Cliente na Venda"));
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    ds_ = DMClient->cdsCheque_Externo;
    // The dialog only appends to the cheques of the company.
    DMClient->SelecionarChequeExterno(SqlFragment(QStringLiteral(" and ID = -1")),
                                      SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")));
    if (!ds_->Active()) ds_->Open();
    // Starting values for the first cheque. DefineVenda does not set the branch, account, payee or
    // due date, so these hold until the first save replaces them with what was typed.
    sAgencia.clear();
    sConta.clear();
    sNominalA.clear();
    iID_Banco = 0;
    sVencimento = DateToStr(TDateTime::fromDate(Clock::Today()));

    // The list is looked up by name and its fields are defined only when it does not exist yet; a
    // later dialog finds the same dataset again, possibly with rows, which FormShow clears.
    cdsChequesVenda = DMClient->DataSet(QStringLiteral("cdsChequesVenda"));
    if (!cdsChequesVenda) {
        cdsChequesVenda = DMClient->AddLocalDataSet(QStringLiteral("cdsChequesVenda"));
        cdsChequesVenda->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        cdsChequesVenda->AddField(QStringLiteral("Parcela"), TFieldType::ftInteger);
        cdsChequesVenda->AddField(QStringLiteral("Num_Cheque"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("nº Cheque"));
        cdsChequesVenda->AddField(QStringLiteral("Vencimento"), TFieldType::ftDate);
        TField& v = cdsChequesVenda->AddField(QStringLiteral("ValorCheque"), TFieldType::ftBCD);
        v.Def().precision = 2;
        v.SetDisplayLabel(QStringLiteral("Valor Cheque"));
        v.SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    if (!cdsChequesVenda->Active()) cdsChequesVenda->CreateDataSet();

    auto* raiz = new QVBoxLayout(PainelCampos);
    auto* topo = new QGridLayout;
    editChequeQuantidade = new QSpinBox(PainelCampos);
    editChequeQuantidade->setObjectName(QStringLiteral("editChequeQuantidade"));
    editChequeQuantidade->setRange(1, 100);
    editChequeQuantidade->setValue(1);
    // Creates an amount edit; `leitura` makes it read-only. DefineVenda may unlock the total
    // later, the other two stay computed.
    auto valor = [this](const char* nome, bool leitura) {
        auto* e = new QLineEdit(PainelCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(leitura);
        return e;
    };
    editValorTotalCheques = valor("editValorTotalCheques", true);
    editValorDivididoCheques = valor("editValorDivididoCheques", true);
    editSaldoACadastrar = valor("editSaldoACadastrar", true);
    edtNomeCliente = new QLineEdit(PainelCampos);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    topo->addWidget(new QLabel(QStringLiteral("Quantidade de Cheques"), PainelCampos), 0, 0);
    topo->addWidget(editChequeQuantidade, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Valor Total Cheques"), PainelCampos), 0, 1);
    topo->addWidget(editValorTotalCheques, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Divisão dos Cheques"), PainelCampos), 0, 2);
    topo->addWidget(editValorDivididoCheques, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Saldo de cheques à Cadastrar :"), PainelCampos), 0, 3);
    topo->addWidget(editSaldoACadastrar, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), PainelCampos), 2, 0);
    topo->addWidget(edtNomeCliente, 2, 1, 1, 3);
    raiz->addLayout(topo);

    auto* g = new QGridLayout;
    int pos = 0;
    // Lays the fields out three to a row, each taking a label column and a control column. With
    // pos = 4 the row is 4 / 3 = 1 and the label column (4 % 3) * 2 = 2, so the control goes to
    // column 3. When a layout is given it is used in place of the widget, which may then be null.
    auto poe = [&](const QString& rotulo, QWidget* w, QLayout* l = nullptr, int largura = 1) {
        const int linha = pos / 3, coluna = (pos % 3) * 2;
        g->addWidget(new QLabel(rotulo, PainelCampos), linha, coluna);
        if (l) g->addLayout(l, linha, coluna + 1, 1, largura);
        else g->addWidget(w, linha, coluna + 1, 1, largura);
        // `largura` counts grid columns, not positions: a control three columns wide covers its
        // own column and the next label and control, so it advances (3 + 1) / 2 = 2 positions.
        pos += largura == 1 ? 1 : (largura + 1) / 2;
    };
    auto campo = [&](const char* nome, const QString& rotulo, bool maiusculas = false) {
        auto* e = new TDBEdit(ds_, QString::fromLatin1(nome), PainelCampos);
        if (maiusculas) Maiusculas(e);
        poe(rotulo, e);
        return e;
    };
    // The ID is shown but can be neither typed nor reached with the keyboard.
    edtID = campo("ID", QStringLiteral("ID"));
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    rgPF_PJ = new TRadioGroup(QStringLiteral(" Pessoa : "), PainelCampos);
    rgPF_PJ->setObjectName(QStringLiteral("rgPF_PJ"));
    rgPF_PJ->SetItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    rgPF_PJ->SetItemIndex(0);
    // Sits to the right of the totals, over their three rows, outside the three-pair grid that
    // `poe` fills.
    topo->addWidget(rgPF_PJ, 0, 4, 3, 1);
    auto* linhaBanco = new QHBoxLayout;
    cboBanco = new TDBComboLookup(ds_, QStringLiteral("ID_BANCO"), consultas_cadastro::cdsBanco(), QStringLiteral("ID"),
                                  QStringLiteral("NOME"), PainelCampos);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    edtCodigoBanco = new QLineEdit(PainelCampos);
    edtCodigoBanco->setObjectName(QStringLiteral("edtCodigoBanco"));
    edtCodigoBanco->setMaximumWidth(60);
    edtCodigoBanco->setToolTip(QStringLiteral("Código Banco"));
    sbConsultaBanco = new QToolButton(PainelCampos);
    sbConsultaBanco->setObjectName(QStringLiteral("sbConsultaBanco"));
    sbConsultaBanco->setText(QStringLiteral("..."));
    linhaBanco->addWidget(edtCodigoBanco);
    linhaBanco->addWidget(cboBanco, 1);
    linhaBanco->addWidget(sbConsultaBanco);
    poe(QStringLiteral("Banco"), nullptr, linhaBanco);
    edtAgencia = campo("AGENCIA", QStringLiteral("Agência"), true);
    edtConta = campo("NUM_CONTA", QStringLiteral("Nº Conta"), true);
    edtCorrentista = campo("CORRENTISTA", QStringLiteral("Correntista"), true);
    edtCPF = campo("CPF", QStringLiteral("CPF"));
    edtCPF->SetMascara(cheques_comum::kMascaraCPFCheque);
    edtCNPJ = campo("CNPJ", QStringLiteral("CNPJ"));
    edtCNPJ->SetMascara(cheques_comum::kMascaraCNPJCheque);
    edtNumCheque = campo("NUM_CHEQUE", QStringLiteral("Nº Cheque"));
    edtEmissao = campo("EMISSAO", QStringLiteral("Emissão"));
    edtVencimento = campo("VENCIMENTO", QStringLiteral("Vencimento"));
    edtValor = campo("VALOR", QStringLiteral("Valor"));
    edtNominal = campo("NOMINAL_A", QStringLiteral("Nominal à"), true);
    edtAvalista = campo("AVALISTA_TERCEIRO", QStringLiteral("Avalista/Terceiro"), true);
    // Only the control columns grow with the window; the label columns keep their width.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    raiz->addLayout(g);
    auto* botoes = new QHBoxLayout;
    bbGravarCheques = controles_financa::Botao(PainelCampos, "bbGravarCheques", QStringLiteral("Gravar Cheques Lançados"));
    botoes->addStretch();
    botoes->addWidget(bbGravarCheques);
    raiz->addLayout(botoes);
    raiz->addWidget(new QLabel(QStringLiteral("Abaixo é relação de Cheques já cadastrados para a Venda."), PainelCampos));
    gridCheques = controles_financa::Grade(PainelCampos, "gridCheques");
    BindGrid(gridCheques, cdsChequesVenda);
    raiz->addWidget(gridCheques, 1);
    // The base's own "Gravar" gives way to "Gravar Cheques Lançados".
    bbGravar->setVisible(false);
    bbCancelar->setText(QStringLiteral("&Cancelar/Fechar"));

    // Connects a signal to a member handler through RunHandler. Handlers that can end in Abort,
    // such as bbGravarClick, should be connected this way and not with a bare connect.
    auto liga = [this](auto* w, auto sinal, void (TfCadCheque_Externo_Venda::*h)()) {
        connect(w, sinal, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(bbGravarCheques, &QPushButton::clicked, &TfCadCheque_Externo_Venda::bbGravarClick);
    liga(editChequeQuantidade, &QSpinBox::editingFinished, &TfCadCheque_Externo_Venda::CalculaProposta);
    liga(editValorTotalCheques, &QLineEdit::editingFinished, &TfCadCheque_Externo_Venda::CalculaProposta);
    liga(edtNumCheque, &QLineEdit::editingFinished, &TfCadCheque_Externo_Venda::edtNumChequeExit);
    liga(edtVencimento, &QLineEdit::editingFinished, &TfCadCheque_Externo_Venda::edtVencimentoExit);
    // The typed bank code is looked up on Enter; merely leaving the edit does not change ID_BANCO.
    liga(edtCodigoBanco, &QLineEdit::returnPressed, &TfCadCheque_Externo_Venda::edtCodigoBancoEnter);
    liga(sbConsultaBanco, &QToolButton::clicked, &TfCadCheque_Externo_Venda::sbConsultaBancoClick);
    connect(rgPF_PJ, &TRadioGroup::Click, this, [this] { AjustaDocumento(); });
    // Keeps the code edit in step with the bank picked in the list: the list holds the ID, the
    // edit shows the code, and 0 stands for no bank.
    connect(cboBanco, &TDBComboLookup::Escolhido, this, [this] {
        const QVariant id = cboBanco->Chave();
        const int codigo = id.isValid() && DMClient2 ? DMClient2->PegarCodigo_BancoPeloID(id.toInt()) : 0;
        edtCodigoBanco->setText(QString::number(codigo));
    });
    // The guarantor is the last field of the form, so leaving it leads straight to the save
    // button.
    connect(edtAvalista, &QLineEdit::editingFinished, this, [this] { bbGravarCheques->setFocus(); });
    resize(900, 560);
}

// Although const, it moves the cursor of the shared list and leaves it on the last row, which the
// bound grid shows. An empty list sums to zero.
Money TfCadCheque_Externo_Venda::somaLista() const
{
    Money soma;
    TClientDataSet* l = cdsChequesVenda;
    for (l->First(); !l->Eof(); l->Next()) soma += l->FieldByName(QStringLiteral("ValorCheque")).AsMoney();
    l->Last();
    return soma;
}

// Starts a sale from nothing, so DefineVenda has to run first: the client name and the total are
// read here. The bank list is loaded only if no one has opened it yet.
void TfCadCheque_Externo_Venda::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    if (consultas_cadastro::cdsBanco() && !consultas_cadastro::cdsBanco()->Active())
        DMClient2->Seleciona(*consultas_cadastro::cdsBanco(), QStringLiteral("select * from BANCO order by NOME"), {},
                             QStringLiteral("Seleciona Bancos"));
    cboBanco->ReloadList();
    edtNomeCliente->setText(sNomeCorrentista);
    editChequeQuantidade->setValue(1);
    editChequeQuantidade->setFocus();
    // Closing and recreating the local dataset drops the rows of an earlier sale. It must come
    // before CalculaProposta, which takes an empty list as the sign that the whole total is still
    // open.
    cdsChequesVenda->Close();
    cdsChequesVenda->CreateDataSet();
    CalculaProposta();
    NovoCheque();
}

// Computes two proposals: the even division of the total, for display, and the value of the
// current cheque from the open balance and the number of cheques already listed. With a total of
// 1.000,00 and 3 cheques it asks for (1000, 3, 0); after a first cheque of 400,00 the record gets
// the proposal for (600, 3, 1).
void TfCadCheque_Externo_Venda::CalculaProposta()
{
    const int n = cdsChequesVenda->RecordCount();
    // Keeps the divisor at one or more, whatever the spin box range is changed to.
    const int q = std::max(1, editChequeQuantidade->value());
    const Money total = ValorDe(editValorTotalCheques);
    editValorDivididoCheques->setText(DinheiroVenda(ChequesRecebidos::Proposta(total, q, 0)));
    // Only before the first cheque does the balance follow the total; from then on bbGravarClick
    // maintains it from the list.
    if (n == 0) editSaldoACadastrar->setText(DinheiroVenda(total));
    const Money saldo = ValorDe(editSaldoACadastrar);
    // Replaces whatever VALOR holds, including a value typed by hand, whenever the quantity or the
    // total has been edited.
    if (EmEdicaoDataSet(ds_)) ds_->FieldByName(QStringLiteral("VALOR")).SetAsMoney(ChequesRecebidos::Proposta(saldo, q, n));
}

// Reuses a record already being edited and appends one otherwise, then fills it from the members:
// for the first cheque these come from DefineVenda and the constructor, for the following ones
// from the cheque just saved. The cheque number is not carried and has to be typed each time.
void TfCadCheque_Externo_Venda::NovoCheque()
{
    if (!EmEdicaoDataSet(ds_)) ds_->Append();
    auto poe = [this](const char* campo, const QVariant& v) { ds_->FieldByName(QString::fromLatin1(campo)).SetValue(v); };
    const int empresa = DMClient->idEmpresa_DM;
    // Only a starting value; bbGravarClick writes PF_PJ again from the radio group.
    poe("PF_PJ", QStringLiteral("F"));
    poe("ID_EMPRESA", empresa);
    poe("ID_CLIENTE", iID_Cliente);
    poe("ID_USUARIO", iID_Usuario);
    poe("ID_VENDEDOR", iID_Vendedor);
    poe("NUM_NOTA", iNum_Nota);
    // A sale without a service order or order number leaves these columns null instead of storing
    // 0.
    if (iNum_OS > 0) poe("NUM_OS", iNum_OS);
    if (iNum_Pedido > 0) poe("NUM_PEDIDO", iNum_Pedido);
    ds_->FieldByName(QStringLiteral("EMISSAO")).SetAsDate(Clock::Today());
    ds_->FieldByName(QStringLiteral("DTCADASTRO")).SetAsDate(Clock::Today());
    // The due date travels between cheques as dd/MM/yyyy text. A text that does not parse falls
    // back to today, so the field is never left empty.
    const QDate venc = QDate::fromString(sVencimento, QStringLiteral("dd/MM/yyyy"));
    ds_->FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(venc.isValid() ? venc : Clock::Today());
    poe("CORRENTISTA", sNomeCorrentista.toUpper());
    poe("CPF", sCPF);
    poe("CNPJ", sCNPJ);
    poe("AGENCIA", sAgencia);
    poe("NUM_CONTA", sConta);
    poe("NOMINAL_A", sNominalA);
    poe("AVALISTA_TERCEIRO", sAvalista);
    poe("ID_BANCO", iID_Banco);
    // A new cheque starts with none of the four operations done, and with an explicit "N" rather
    // than null.
    for (const char* f : {"CH_REPASSADO", "CH_DEVOLVIDO", "CH_DEPOSITADO", "CH_ANTECIPADO"}) poe(f, QStringLiteral("N"));
    edtCodigoBanco->setText(QString::number(iID_Banco > 0 && DMClient2 ? DMClient2->PegarCodigo_BancoPeloID(iID_Banco) : 0));
    rgPF_PJ->SetItemIndex(0);
    AjustaDocumento();
    // Has to come after the Append, because the proposed value is written only while the record is
    // in edit state.
    CalculaProposta();
}

// Anything but the second item counts as a natural person, including no selection. The other
// document is only disabled, not cleared, so both are still checked on saving.
void TfCadCheque_Externo_Venda::AjustaDocumento()
{
    const bool fisica = rgPF_PJ->ItemIndex() != 1;
    edtCPF->setEnabled(fisica);
    edtCNPJ->setEnabled(!fisica);
}

// Warns about a number already in this sale's list but does not refuse it: only the number is
// compared, and cheques from different accounts may share one. The refusing check, with bank,
// branch and account, is made in bbGravarClick.
void TfCadCheque_Externo_Venda::edtNumChequeExit()
{
    // Brings the text of the controls into the record first; without it the field could still hold
    // the previous number.
    UpdateRecordOf(this, ds_);
    const QString numero = TextoVenda(ds_, "NUM_CHEQUE");
    if (numero.isEmpty()) return;
    TClientDataSet* l = cdsChequesVenda;
    bool repetido = false;
    for (l->First(); !l->Eof() && !repetido; l->Next())
        repetido = l->FieldByName(QStringLiteral("Num_Cheque")).AsString().trimmed() == numero;
    l->Last();
    if (!repetido) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nNumero de cheque já cadastrado para esta Venda."));
    ShowMessage(QStringLiteral("Verifique se tem a mesma conta ou não."));
}

// Only a warning with the focus moved to the issue date; bbGravarClick repeats the comparison and
// refuses. Equal dates are accepted.
void TfCadCheque_Externo_Venda::edtVencimentoExit()
{
    UpdateRecordOf(this, ds_);
    const QDate emissao = ds_->FieldByName(QStringLiteral("EMISSAO")).AsDate();
    const QDate venc = ds_->FieldByName(QStringLiteral("VENCIMENTO")).AsDate();
    if (emissao.isValid() && venc.isValid() && venc < emissao) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nData de vencimento deve ser maior ou igual a data de emissão."));
        edtEmissao->setFocus();
    }
}

// Turns the typed code into the bank's ID. A text that is not a number gives ID 0, which is
// written too and so clears the bank chosen before.
void TfCadCheque_Externo_Venda::edtCodigoBancoEnter()
{
    bool ok = false;
    const int codigo = edtCodigoBanco->text().trimmed().toInt(&ok);
    const int id = ok && DMClient2 ? DMClient2->PegarID_BancoPeloCodigo(codigo) : 0;
    if (EmEdicaoDataSet(ds_)) ds_->FieldByName(QStringLiteral("ID_BANCO")).SetAsInteger(id);
    cboBanco->Refresh();
}

void TfCadCheque_Externo_Venda::sbConsultaBancoClick()
{
    TfConsultaBanco consulta(this);
    // Closing the search without a choice leaves the bank and the code as they were; the list is
    // reloaded in either case.
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("CODIGO")})) {
        if (EmEdicaoDataSet(ds_)) ds_->FieldByName(QStringLiteral("ID_BANCO")).SetValue((*v)[QStringLiteral("ID")]);
        edtCodigoBanco->setText((*v)[QStringLiteral("CODIGO")].toString());
        edtAgencia->setFocus();
    }
    cboBanco->ReloadList();
}

// Saves one cheque. The checks run in a fixed order and the first failure ends the method before
// anything is posted or carried over. After them the log text and the carried values are taken,
// the row is written, the list gets its entry, and the balance decides between another cheque and
// closing.
void TfCadCheque_Externo_Venda::bbGravarClick()
{
    UpdateRecordOf(this, ds_);
    if (!EmEdicaoDataSet(ds_)) NovoCheque();
    TField& emissao = ds_->FieldByName(QStringLiteral("EMISSAO"));
    TField& venc = ds_->FieldByName(QStringLiteral("VENCIMENTO"));
    if (emissao.AsDate().isValid() && venc.AsDate().isValid() && emissao.AsDate() > venc.AsDate())
        RecusaVenda(QStringLiteral("Atenção...\ndata de vencimento deve ser maior ou igual a data de emissão."), edtEmissao);
    if (TextoVenda(ds_, "NUM_CHEQUE").isEmpty()) RecusaVenda(QStringLiteral("Atenção...\nNumero do Cheque deve ser preenchido."), edtNumCheque);
    if (TextoVenda(ds_, "AGENCIA").isEmpty()) RecusaVenda(QStringLiteral("Atenção...\nNumero da Agencia deve ser preenchida."), edtAgencia);
    if (TextoVenda(ds_, "NUM_CONTA").isEmpty()) RecusaVenda(QStringLiteral("Atenção...\nNumero da Conta deve ser preenchida."), edtConta);
    if (TextoVenda(ds_, "CORRENTISTA").isEmpty()) RecusaVenda(QStringLiteral("Atenção...\nO Correntista deve ser preenchida."), edtCorrentista);
    TField& valor = ds_->FieldByName(QStringLiteral("VALOR"));
    // Null and zero are told apart only for the message; a negative value is refused with the
    // zero.
    if (valor.IsNull()) RecusaVenda(QStringLiteral("Atenção...\nO Valor do Cheque deve ser preenchido."), edtValor);
    if (valor.AsMoney() <= Money()) RecusaVenda(QStringLiteral("Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."), edtValor);
    // Runs before the documents are read below, so the validation, the duplicate check and the
    // values carried to the next cheque all use the text it leaves in the fields.
    cheques_comum::DocumentosChequeNaMascara(*ds_);
    const QString cpf = TextoVenda(ds_, "CPF"), cnpj = TextoVenda(ds_, "CNPJ");
    const QString conta = TextoVenda(ds_, "NUM_CONTA"), agencia = TextoVenda(ds_, "AGENCIA"), numero = TextoVenda(ds_, "NUM_CHEQUE");
    const int banco = ds_->FieldByName(QStringLiteral("ID_BANCO")).AsInteger();
    const int id = ds_->FieldByName(QStringLiteral("ID")).AsInteger();
    // A blank CPF passes, since a cheque may carry only the CNPJ; the check digits are tested only
    // when something was typed.
    if (PreenchidoVenda(cpf) && !DocumentoValidoVenda(cpf, false)) RecusaVenda(QStringLiteral("Atenção.. o CPF digitado é inválido."), edtCPF);
    // A true result stops the save. No message is shown at this point, only the focus is set, and
    // the record's own ID goes along with the search.
    if (DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CPF"), cpf, conta, agencia, numero, banco, id)) {
        edtCPF->setFocus();
        Abort();
    }
    if (PreenchidoVenda(cnpj) && !DocumentoValidoVenda(cnpj, true)) RecusaVenda(QStringLiteral("Atenção.. o CNPJ digitado é inválido."), edtCNPJ);
    if (DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CNPJ"), cnpj, conta, agencia, numero, banco, id)) {
        edtCNPJ->setFocus();
        Abort();
    }

    ds_->FieldByName(QStringLiteral("PF_PJ")).SetAsString(rgPF_PJ->ItemIndex() == 1 ? QStringLiteral("J") : QStringLiteral("F"));
    ds_->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    for (const char* f : {"CORRENTISTA", "NOMINAL_A", "AVALISTA_TERCEIRO"})
        ds_->FieldByName(QString::fromLatin1(f)).SetAsString(TextoVenda(ds_, f).toUpper());
    // The second case is a row reopened with Edit after its write failed: it is in dsEdit but was
    // never stored, so it must still be logged as an insertion.
    const bool novo = ds_->State() == TDataSetState::dsInsert
        || (ds_->State() == TDataSetState::dsEdit && ds_->UpdateStatus() == TUpdateStatus::usInserted);
    // State and texts are taken before Post, which ends the insert or edit state they depend on.
    const QString acao = novo ? QStringLiteral("I") : ds_->State() == TDataSetState::dsEdit ? QStringLiteral("U") : QStringLiteral("V");
    const QString texto = novo ? TextoLogInsercao(*ds_) : QStringLiteral("Campo Alterados: ") + TextoLogCamposAlterados(*ds_);

    // The carried values of the next cheque.
    sNomeCorrentista = TextoVenda(ds_, "CORRENTISTA");
    sCPF = cpf;
    sCNPJ = cnpj;
    sAgencia = agencia;
    sConta = conta;
    iID_Banco = banco;
    sVencimento = DateToStr(TDateTime::fromDate(venc.AsDate()));
    sNominalA = TextoVenda(ds_, "NOMINAL_A");
    sAvalista = TextoVenda(ds_, "AVALISTA_TERCEIRO");
    // Copied now because `valor` and `venc` are references to fields of the dataset, not values;
    // the list entry below is filled after the Post.
    const Money valorCheque = valor.AsMoney();
    const QDate vencimento = venc.AsDate();

    // The row and its audit row together (collecting: the caller writes both).
    if (bSomenteColetar) {
        // The row stays in ds_ as a pending insertion, which is the mark ChequesColetados looks
        // for. Neither the transaction nor the log is touched in this mode.
        ds_->Post();
    } else {
        TTransacao t(DMServer);
        ds_->Post();
        // No error is tolerated. On failure the transaction is rolled back and the posted row is
        // put back into edit, so that the user can correct it and save again without retyping.
        if (ds_->ApplyUpdates(0) > 0) {
            t.Rollback();
            if (ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
            Abort();
        }
        // Written before the Commit, so cheque and log entry are stored together or not at all.
        // Without a user from the sale the logged-in one is used.
        GravaLogDaUnidade(iID_Usuario ? iID_Usuario : IDUsuario, acao, QStringLiteral("Cheque_Externo"), Clock::Now(), texto);
        t.Commit();
    }
    bConfirmar = true;
    // Counted before the Append, so the new row is not included: the first cheque gets 1, and with
    // two rows listed the next gets 3.
    const int parcela = cdsChequesVenda->RecordCount() + 1;
    cdsChequesVenda->Append();
    cdsChequesVenda->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    cdsChequesVenda->FieldByName(QStringLiteral("Parcela")).SetAsInteger(parcela);
    cdsChequesVenda->FieldByName(QStringLiteral("ValorCheque")).SetAsMoney(valorCheque);
    cdsChequesVenda->FieldByName(QStringLiteral("Num_Cheque")).SetAsString(numero);
    cdsChequesVenda->FieldByName(QStringLiteral("Vencimento")).SetAsDate(vencimento);
    cdsChequesVenda->Post();
    // Recomputed from the total and the whole list, not by subtracting the last cheque. With
    // 1.000,00 and cheques of 400,00 and 350,00 the balance is 250,00 and another cheque is
    // opened; a third of 250,00 brings it to zero and the dialog accepts. A sum above the total
    // closes it as well.
    const Money saldo = ValorDe(editValorTotalCheques) - somaLista();
    // Must be set before NovoCheque, whose CalculaProposta reads the balance back from this text
    // to propose the next value.
    editSaldoACadastrar->setText(DinheiroVenda(saldo));
    if (saldo > Money()) {
        NovoCheque();
        edtNumCheque->setFocus();
    } else {
        accept();
    }
}

// Drops the record being typed and then the changes not yet applied; when collecting, these are
// all the cheques gathered so far. Cheques already committed in the direct mode are not undone
// here.
void TfCadCheque_Externo_Venda::bbCancelarClick()
{
    if (ds_ && ds_->Active() && EmEdicaoDataSet(ds_)) ds_->Cancel();
    if (ds_ && ds_->Active()) ds_->CancelUpdates();
    TfFormBaseLancamentos::bbCancelarClick();
    // Set after the base handler, so a cancelled dialog ends unconfirmed even if cheques were
    // saved before.
    bConfirmar = false;
}

// Call it after construction and before showing the dialog, since FormShow builds the first cheque
// from these members.
void TfCadCheque_Externo_Venda::DefineVenda(const Venda& venda)
{
    bSomenteColetar = venda.somenteColetar;
    iNum_Nota = venda.numNota;
    iNum_OS = venda.numOS;
    iNum_Pedido = venda.numPedido;
    iID_Cliente = venda.idCliente;
    iID_Vendedor = venda.idVendedor;
    iID_Usuario = venda.idUsuario;
    iID_Banco = venda.idBanco;
    sNomeCorrentista = venda.nomeCorrentista;
    sCPF = venda.cpf;
    sCNPJ = venda.cnpj;
    // All three edits start with the total; CalculaProposta then replaces the division and the
    // balance.
    for (QLineEdit* e : {editValorTotalCheques, editValorDivididoCheques, editSaldoACadastrar}) e->setText(venda.valor);
    // Only unlocks: the edit is not locked again by a later call with totalEditavel false.
    if (venda.totalEditavel) editValorTotalCheques->setReadOnly(false);
}

// Returns each collected cheque as pairs of column name and value, for the caller to write in its
// own transaction. It moves the cursor of ds_ to the end, and a closed dataset gives an empty
// list.
QList<QList<QPair<QString, QVariant>>> TfCadCheque_Externo_Venda::ChequesColetados() const
{
    QList<QList<QPair<QString, QVariant>>> cheques;
    if (!ds_ || !ds_->Active()) return cheques;
    for (ds_->First(); !ds_->Eof(); ds_->Next()) {
        // Only rows inserted and not yet applied are wanted; anything else in the dataset is
        // already stored.
        if (ds_->UpdateStatus() != TUpdateStatus::usInserted) continue;
        QList<QPair<QString, QVariant>> colunas;
        for (int i = 0; i < ds_->FieldCount(); ++i) {
            TField& f = ds_->Fields(i);
            // Calculated fields are no table columns, and nulls are left out, so two cheques may
            // come back with different sets of columns. The caller has to go by the names, not by
            // position.
            if (f.Calculated() || f.IsNull()) continue;
            colunas << qMakePair(f.FieldName(), f.Value());
        }
        cheques << colunas;
    }
    return cheques;
}
