/*
 * Builds the window in which the operator marks instalments, corrects their charges and settles
 * them as a batch, for receivables or payables by the carteira given at construction. FormShow
 * sets the date and the charge rules first, then fills the combos and copies the caller's list
 * into cds_Baixar, because each copied row is charged with that date and those rules. The edit
 * boxes, the mark buttons, the recalculation and the settlement all work on cds_Baixar, the edit
 * boxes on its current row. After a change of amounts the totals and the boxes are refreshed from
 * it. The calculations and the database writes belong to BaixaEmLote; this code gathers the
 * options and closes the form when the settlement was not stopped.
 */
#include "finance/BaixaEmLoteForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "finance/ControlesFinanca.h"
#include "formparts/MarcacaoLista.h"
#include "data/finance/SaldoBancario.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"

namespace baixaemloteform_impl {

// Gives 0 while the data module does not exist, so the queries below then filter on company 0
// instead of dereferencing a null pointer.
int EmpresaLote() { return DMClient ? DMClient->idEmpresa_DM : 0; }

QLineEdit* CampoValor(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

// Two decimals without a thousands separator: GravaLinha reads this same text back from the boxes,
// also those the operator did not touch.
QString Valor2(Money m) { return FormatCurr(QStringLiteral("0.00"), m); }

// The blank first entry carries an invalid QVariant and a combo without a selection returns one
// too, so both come out as 0, the "none chosen" value of Opcoes.
int IdDoCombo(QComboBox* c) { return c->currentData().isValid() ? c->currentData().toInt() : 0; }

}  // namespace baixaemloteform_impl

using namespace baixaemloteform_impl;
namespace cf = controles_financa;

// CriaLista runs before montaTela because the grid is bound there to the fields it defines. The
// caller's rows are not read here but in FormShow, once the date and the rules are known.
TfBaixaEmLoteBase::TfBaixaEmLoteBase(BaixaEmLote::Carteira carteira, QWidget* parent)
    : TfFormBaseLancamentos(parent), carteira_(carteira)
{
    setWindowTitle(QStringLiteral("Baixa em Lote"));
    cds_Baixar = new TClientDataSet(QStringLiteral("cds_Baixar"), this);
    BaixaEmLote::CriaLista(*cds_Baixar, carteira_);
    montaTela();
}

TfBaixaEmLoteBase::~TfBaixaEmLoteBase() = default;

void TfBaixaEmLoteBase::montaTela()
{
    const bool pagar = carteira_ == BaixaEmLote::Carteira::Pagar;
    bbGravar->setVisible(false);
    auto* v = new QVBoxLayout(PainelCampos);
    v->setContentsMargins(4, 4, 4, 4);
    lblTitulo = new QLabel(pagar ? QStringLiteral("Baixar Contas a Pagar em Lote") : QStringLiteral("Baixar Contas a Receber em Lote"),
                           PainelCampos);
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblTitulo->setFont(f);
    v->addWidget(lblTitulo);

    auto* topo = new QHBoxLayout;
    auto* dados = new QFormLayout;
    dtpData = cf::CampoData(PainelCampos, "dtpData");
    dados->addRow(pagar ? QStringLiteral("Data do Pagamento ") : QStringLiteral("Data do Recebimento"), dtpData);
    cboTipoPagamento = new QComboBox(PainelCampos);
    cboTipoPagamento->setObjectName(QStringLiteral("cboTipoPagamento"));
    cboTipoPagamento->setMinimumWidth(180);
    dados->addRow(pagar ? QStringLiteral("Tipo de Pagamento") : QStringLiteral("Tipo de Recebimento"), cboTipoPagamento);
    lblCarencia = new QLabel(PainelCampos);
    // The safety days belong to the receivables rule; for payables FormShow still fills the label,
    // but it stays hidden.
    lblCarencia->setVisible(!pagar);
    dados->addRow(lblCarencia);
    topo->addLayout(dados);

    auto* grupo = new QGroupBox(QStringLiteral("  Escolher onde lançar : "), PainelCampos);
    auto* gv = new QVBoxLayout(grupo);
    rbCaixa = new QRadioButton(QStringLiteral("Lançar no Caixa Tesouraria"), grupo);
    rbBanco = new QRadioButton(QStringLiteral("Lançar no Movimento Bancário"), grupo);
    // Checked before the toggled connection of rbBanco exists, so no signal sets the bank panel's
    // state; it is hidden explicitly below to agree with this default.
    rbCaixa->setChecked(true);
    gv->addWidget(rbCaixa);
    gv->addWidget(rbBanco);
    topo->addWidget(grupo);

    pnlBanco = new QWidget(PainelCampos);
    pnlBanco->setObjectName(QStringLiteral("pnlBanco"));
    auto* bf = new QFormLayout(pnlBanco);
    bf->setContentsMargins(0, 0, 0, 0);
    cboConta = new QComboBox(pnlBanco);
    cboConta->setObjectName(QStringLiteral("cboConta"));
    lblBancoConta = new QLabel(pnlBanco);
    auto* linhaConta = new QHBoxLayout;
    linhaConta->addWidget(cboConta);
    linhaConta->addWidget(lblBancoConta, 1);
    bf->addRow(QStringLiteral("Nº da Conta Bancária"), linhaConta);
    cboPlanoBanco = new QComboBox(pnlBanco);
    cboPlanoBanco->setObjectName(QStringLiteral("cboPlanoBanco"));
    bf->addRow(QStringLiteral("Plano de Contas para o Lançamento Bancário"), cboPlanoBanco);
    cboPlanoJuros = new QComboBox(pnlBanco);
    cboPlanoJuros->setObjectName(QStringLiteral("cboPlanoJuros"));
    bf->addRow(QStringLiteral("Plano de Contas para o Lançamento Juros/Receita Financeira "), cboPlanoJuros);
    pnlBanco->setVisible(false);
    topo->addWidget(pnlBanco, 1);
    v->addLayout(topo);

    grdBaixar = cf::Grade(PainelCampos, "grdBaixar");
    BindGrid(grdBaixar, cds_Baixar);
    v->addWidget(grdBaixar, 1);

    auto* linha = new QHBoxLayout;
    edtSaldo = CampoValor(PainelCampos, "edtSaldo");
    edtJuros = CampoValor(PainelCampos, "edtJuros");
    edtMulta = CampoValor(PainelCampos, "edtMulta");
    edtDesconto = CampoValor(PainelCampos, "edtDesconto");
    for (auto [rotulo, e] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Saldo", edtSaldo}, {"Juros", edtJuros}, {"Multa", edtMulta}, {"Desconto", edtDesconto}}) {
        linha->addWidget(new QLabel(QString::fromLatin1(rotulo), PainelCampos));
        linha->addWidget(e);
        // Finishing any one box stores all four, since the amount to pay depends on them together.
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { GravaLinha(); }); });
    }
    linha->addStretch(1);
    sbMarcarTodos = cf::Botao(PainelCampos, "sbMarcarTodos", QStringLiteral("Marcar todos"));
    sbDesmarcarTodos = cf::Botao(PainelCampos, "sbDesmarcarTodos", QStringLiteral("Desmarcar todos"));
    sbInverter = cf::Botao(PainelCampos, "sbInverter", QStringLiteral("Inverter"));
    sbRecalcular = cf::Botao(PainelCampos, "sbRecalcular", QStringLiteral("Recalcular todos"));
    bbBaixar = cf::Botao(PainelCampos, "bbBaixar", QStringLiteral("&Baixar Selecionados"));
    for (QPushButton* b : {sbMarcarTodos, sbDesmarcarTodos, sbInverter, sbRecalcular, bbBaixar}) linha->addWidget(b);
    v->addLayout(linha);

    auto* rodape = new QHBoxLayout;
    lblTotais = new QLabel(PainelCampos);
    lblTotais->setObjectName(QStringLiteral("lblTotais"));
    gauge = new QProgressBar(PainelCampos);
    gauge->setVisible(false);
    rodape->addWidget(lblTotais, 1);
    rodape->addWidget(gauge, 1);
    v->addLayout(rodape);
    resize(1100, 520);

    const QString marca = QString::fromLatin1(BaixaEmLote::kMarcar);
    // After marking, the cursor goes back to the first row; First is skipped on an empty list.
    auto marcaTodos = [this, marca](MarcacaoLista::Acao a) {
        RunHandler([this, a, marca] {
            MarcacaoLista::Marca(*cds_Baixar, a, marca);
            if (!cds_Baixar->IsEmpty()) cds_Baixar->First();
        });
    };
    // The slots capture by value: marcaTodos is a local of this method and would be gone by the
    // time of a click if it were held by reference.
    connect(sbMarcarTodos, &QPushButton::clicked, this, [=] { marcaTodos(MarcacaoLista::Acao::Todos); });
    connect(sbDesmarcarTodos, &QPushButton::clicked, this, [=] { marcaTodos(MarcacaoLista::Acao::Nenhum); });
    connect(sbInverter, &QPushButton::clicked, this, [=] { marcaTodos(MarcacaoLista::Acao::Inverter); });
    connect(sbRecalcular, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRecalcularClick(); }); });
    connect(bbBaixar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbBaixarClick(); }); });
    connect(rbBanco, &QRadioButton::toggled, this, [this](bool b) { pnlBanco->setVisible(b); });
    // A click on the mark column toggles that row; a click on another column just loads the row
    // into the edit boxes.
    connect(grdBaixar, &QTableView::clicked, this, [this](const QModelIndex& i) {
        auto* m = qobject_cast<TDataSetTableModel*>(grdBaixar->model());
        if (!m) return;
        // The grid column is translated to a field index before the name is compared, so the test
        // does not depend on the mark being at a fixed column position.
        const int campo = m->FieldIndexOfColumn(i.column());
        if (campo >= 0 && cds_Baixar->Fields(campo).FieldName() == QLatin1String(BaixaEmLote::kMarcar))
            RunHandler([this, i] { AlternaLinha(i.row()); });
        else
            mostraLinha();
    });
    // Looks the chosen account up by id and shows bank, holder and id beside the combo; the blank
    // entry, or an id no longer in the list, clears the label. Locate moves the cursor of the
    // shared cdsBanco_Conta.
    connect(cboConta, &QComboBox::currentIndexChanged, this, [this] {
        TClientDataSet* contas = DMClient2->cdsBanco_Conta;
        const int id = IdDoCombo(cboConta);
        if (id > 0 && contas->Active() && contas->Locate(QStringLiteral("ID"), id))
            lblBancoConta->setText(contas->FieldByName(QStringLiteral("lookupBanco")).AsString() + QStringLiteral(" - ")
                                   + contas->FieldByName(QStringLiteral("CORRENTISTA")).AsString() + QStringLiteral(" (ID ")
                                   + QString::number(id) + QStringLiteral(")"));
        else
            lblBancoConta->clear();
    });
}

void TfBaixaEmLoteBase::carregaListas()
{
    const bool pagar = carteira_ == BaixaEmLote::Carteira::Pagar;
    cboTipoPagamento->clear();
    // The blank entry makes "none chosen" the starting state; bbBaixarClick refuses it, so the
    // operator has to pick a type deliberately.
    cboTipoPagamento->addItem(QString(), QVariant());
    if (DMClient->Fitro_TipoPagamento_Todos()) {
        TClientDataSet* t = DMClient->cdsTipoPagamento;
        for (t->First(); !t->Eof(); t->Next())
            cboTipoPagamento->addItem(t->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                      t->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    TClientDataSet* contas = DMClient2->cdsBanco_Conta;
    SaldoBancario::GaranteNomeBanco(*contas);
    DMClient2->SelecionarContaBancaria(SqlFragment(QStringLiteral(" where ID_EMPRESA = ? and ID <> 0"), {EmpresaLote()}));
    // clear and the first addItem change the current index; with the signals blocked the handler
    // of the account label does not run while the list is being rebuilt.
    cboConta->blockSignals(true);
    cboConta->clear();
    cboConta->addItem(QString(), QVariant());
    if (contas->Active())
        for (contas->First(); !contas->Eof(); contas->Next())
            cboConta->addItem(contas->FieldByName(QStringLiteral("NUM_CONTA")).AsString(),
                              contas->FieldByName(QStringLiteral("ID")).AsInteger());
    cboConta->blockSignals(false);

    // Receivables post on credit-side accounts, payables on debit-side ones.
    cboPlanoBanco->clear();
    cboPlanoBanco->addItem(QString(), QVariant());
    // This combo gets no blank entry, unlike cboPlanoBanco, and ListarCampoPlanoConta is filled in
    // step with it: position i of the combo is the id at i. With accounts 12, 7 and 30 in that
    // order, choosing index 1 yields 7. Adding an entry to one and not the other would shift every
    // id read in bbBaixarClick.
    cboPlanoJuros->clear();
    ListarCampoPlanoConta.clear();
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {EmpresaLote()});
    cond.append(TDMClient2::CondicaoSinalPlanoConta(pagar ? QStringLiteral("-") : QStringLiteral("+")));
    // The ordering goes on last, since the sign condition appended above still belongs to the
    // where part.
    cond.sql += QStringLiteral(" order by DESCRICAO");
    if (DMClient2->LocalizaPlanoContas(cond)) {
        TClientDataSet* p = DMClient2->cdsConsPlanoContas;
        for (p->First(); !p->Eof(); p->Next()) {
            const QString d = p->FieldByName(QStringLiteral("DESCRICAO")).AsString();
            const int id = p->FieldByName(QStringLiteral("ID")).AsInteger();
            cboPlanoBanco->addItem(d, id);
            cboPlanoJuros->addItem(d, id);
            ListarCampoPlanoConta << id;
        }
    }
    if (!pagar) {
        // Suggests the fixed receivables account for the principal entry. When it is not among the
        // accounts listed, findData returns -1 and the blank entry stays; payables start blank as
        // well.
        const int fixo = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
        const int i = cboPlanoBanco->findData(fixo);
        if (i >= 0) cboPlanoBanco->setCurrentIndex(i);
    }
    // The first account in description order is the default for interest. An empty list leaves the
    // index at -1, which bbBaixarClick turns into 0.
    if (cboPlanoJuros->count() > 0) cboPlanoJuros->setCurrentIndex(0);
}

// Rebuilds the working list from the caller's dataset, dropping marks and typed amounts.
// ListaDeOrigem may give null, a closed or an empty dataset; the working list is then simply
// empty. dtpData and regras_ must already be set, as Acrescenta computes the charges with them,
// and it leaves out instalments without a balance.
void TfBaixaEmLoteBase::carregaLinhas()
{
    cds_Baixar->DisableControls();
    cds_Baixar->Close();
    cds_Baixar->CreateDataSet();
    TClientDataSet* origem = ListaDeOrigem();
    if (origem && origem->Active() && !origem->IsEmpty()) {
        // The loop walks the caller's own dataset, so its position is saved and put back, and its
        // controls are disabled to keep whatever is bound to it from following each step.
        const TBookmark b = origem->GetBookmark();
        origem->DisableControls();
        for (origem->First(); !origem->Eof(); origem->Next())
            BaixaEmLote::Acrescenta(*cds_Baixar, carteira_, OrigemDaLinha(*origem), dtpData->date(), regras_);
        if (origem->BookmarkValid(b)) origem->GotoBookmark(b);
        origem->EnableControls();
    }
    cds_Baixar->EnableControls();
    if (!cds_Baixar->IsEmpty()) cds_Baixar->First();
    atualizaTotais();
    mostraLinha();
}

void TfBaixaEmLoteBase::FormShow()
{
    // Every batch starts from an empty working file.
    const QString arquivo = QDir::current().filePath(QStringLiteral("BaixarEmLote.xml"));
    // The path is relative to the process's current directory. The rows shown do not come from
    // this file: carregaLinhas takes them from the caller's list.
    if (QFile::exists(arquivo)) QFile::remove(arquivo);
    dtpData->setDate(Clock::Today());
    ConfigGerais::Carrega(EmpresaLote());
    regras_ = EncargosReceber::Regras::DaEmpresa();
    lblCarencia->setText(QStringLiteral("Dias de Carência : ") + QString::number(regras_.carencia));
    carregaListas();
    carregaLinhas();
    cboTipoPagamento->setFocus();
}

void TfBaixaEmLoteBase::atualizaTotais() { lblTotais->setText(BaixaEmLote::Totais(*cds_Baixar, carteira_)); }

// Copies the current row into the four boxes, which also discards text that was refused. An empty
// list disables them and leaves their text alone. setText does not emit editingFinished, so this
// cannot call GravaLinha back.
void TfBaixaEmLoteBase::mostraLinha()
{
    const bool vazio = cds_Baixar->IsEmpty();
    for (QLineEdit* e : {edtSaldo, edtJuros, edtMulta, edtDesconto}) e->setEnabled(!vazio);
    if (vazio) return;
    edtSaldo->setText(Valor2(cds_Baixar->FieldByName(QStringLiteral("Saldo")).AsMoney()));
    edtJuros->setText(Valor2(cds_Baixar->FieldByName(QStringLiteral("Juros")).AsMoney()));
    edtMulta->setText(Valor2(cds_Baixar->FieldByName(QStringLiteral("Multa")).AsMoney()));
    edtDesconto->setText(Valor2(cds_Baixar->FieldByName(QStringLiteral("Desconto")).AsMoney()));
}

// Stores the four boxes in the current row, all or nothing: they are read and checked before Edit,
// and the first bad one shows a message, restores all four from the row and leaves it unchanged.
// For receivables a changed balance may also rescale the discount.
void TfBaixaEmLoteBase::GravaLinha()
{
    if (cds_Baixar->IsEmpty()) return;
    struct Campo { QLineEdit* e; const char* nome; };
    const Campo campos[] = {{edtSaldo, "Saldo"}, {edtJuros, "Juros"}, {edtMulta, "Multa"}, {edtDesconto, "Desconto"}};
    Money valores[4];
    for (int i = 0; i < 4; ++i) {
        QString erro;
        const bool ok = !campos[i].e->text().trimmed().isEmpty() && LeValorDigitado(campos[i].e->text(), valores[i], 2, &erro);
        // Readable, but with more decimals than the amounts keep: said in the reading's words.
        Money lido;
        // The second reading, at 4 decimals, only chooses the message. A value with three decimals
        // fails at 2 but reads at 4, so the first reading's own error is shown; letters fail both
        // and get the general message below. An empty box is kept out of this branch.
        if (!ok && LeValorDigitado(campos[i].e->text(), lido, 4) && !campos[i].e->text().trimmed().isEmpty()) {
            BringApplicationToFront();
            ShowMessage(erro);
            mostraLinha();
            return;
        }
        // Zero is accepted in every box; an empty, unreadable or negative one is refused.
        if (!ok || valores[i] < Money()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nO valor informado em ") + QString::fromLatin1(campos[i].nome)
                        + QStringLiteral(" não é válido: ") + campos[i].e->text());
            mostraLinha();
            return;
        }
    }
    // A balance lowered to settle part of a receivable keeps the interest and fine of the whole;
    // the discount shown (not one typed now) follows the part settled.
    const Money saldoAntes = cds_Baixar->FieldByName(QStringLiteral("Saldo")).AsMoney();
    const Money descontoAntes = cds_Baixar->FieldByName(QStringLiteral("Desconto")).AsMoney();
    // Example: a row with balance 1000.00 and discount 50.00 whose balance is changed to 400.00
    // gets 50 × 400 / 1000 = 20.00. The proportion is taken from the row's present balance, so
    // going back from 400.00 to 1000.00 gives 50.00 again. A discount that differs from the stored
    // one counts as typed and is kept. The test on saldoAntes also prevents a division by zero.
    if (carteira_ == BaixaEmLote::Carteira::Receber && valores[0] != saldoAntes && valores[3] == descontoAntes
        && saldoAntes > Money() && valores[0] >= Money())
        valores[3] = descontoAntes.mul(valores[0]).div(saldoAntes, Rounding::HalfAwayFromZero).roundedHalfUp(2);
    // AtualizaValorPagar needs the row in edit state and reads the four fields, so it runs after
    // they are set and before Post. With balance 400.00, interest 10.00, fine 8.00 and discount
    // 20.00 the amount to pay becomes 398.00.
    cds_Baixar->Edit();
    for (int i = 0; i < 4; ++i) cds_Baixar->FieldByName(QString::fromLatin1(campos[i].nome)).SetAsMoney(valores[i].roundedHalfUp(2));
    BaixaEmLote::AtualizaValorPagar(*cds_Baixar);
    cds_Baixar->Post();
    atualizaTotais();
    mostraLinha();
}

void TfBaixaEmLoteBase::AlternaLinha(int linha)
{
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1; a row outside the
    // list is ignored.
    if (linha < 0 || linha >= cds_Baixar->RecordCount()) return;
    cds_Baixar->SetRecNo(linha + 1);
    MarcacaoLista::Alterna(*cds_Baixar, QString::fromLatin1(BaixaEmLote::kMarcar));
    mostraLinha();
}

// Charges every row again for the date now in dtpData, overwriting typed charges: a payable's go
// back to 0, a receivable's come from the rule. montaTela connects nothing to dtpData, so after a
// change of date this is the step that brings the charges up to it.
void TfBaixaEmLoteBase::sbRecalcularClick()
{
    gauge->setRange(0, cds_Baixar->RecordCount());
    gauge->setValue(0);
    gauge->setVisible(true);
    BaixaEmLote::RecalculaTodos(*cds_Baixar, carteira_, dtpData->date(), regras_, [this](int i) {
        gauge->setValue(i);
        // Lets the gauge repaint during the loop while clicks and keys stay queued; otherwise the
        // operator could edit a row or start the settlement while the dataset is being walked.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    gauge->setVisible(false);
    atualizaTotais();
    mostraLinha();
    Dialogs().MessagePanel(QStringLiteral("Recalculo efetuado com sucesso !!! "), QCoreApplication::applicationName(),
                           QStringLiteral("Modulo - Baixar em Lote"), 0xFFFFFF);
}

void TfBaixaEmLoteBase::bbBaixarClick()
{
    BaixaEmLote::Opcoes o;
    o.carteira = carteira_;
    o.data = dtpData->date();
    o.idTipoPagamento = IdDoCombo(cboTipoPagamento);
    o.destino = rbBanco->isChecked() ? BaixaEmLote::Destino::Banco : BaixaEmLote::Destino::Caixa;
    o.idConta = IdDoCombo(cboConta);
    o.idPlanoBanco = IdDoCombo(cboPlanoBanco);
    const int j = cboPlanoJuros->currentIndex();
    // The id comes from the parallel list by position, not from the combo's data; the range test
    // covers index -1, when no account was listed.
    o.idPlanoJuros = j >= 0 && j < ListarCampoPlanoConta.size() ? ListarCampoPlanoConta.at(j) : 0;
    // Tested before the gauge appears, so the focus can go straight to the missing field.
    if (o.idTipoPagamento <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        cboTipoPagamento->setFocus();
        return;
    }
    gauge->setRange(0, cds_Baixar->RecordCount());
    gauge->setValue(0);
    gauge->setVisible(true);
    // The callback runs inside the settlement's transaction, so user input stays excluded here
    // too: a click handled at this point would act on cds_Baixar with the batch half written.
    const int n = BaixaEmLote::Baixa(this, *cds_Baixar, o, [this](int i) {
        gauge->setValue(i);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    gauge->setVisible(false);
    // A negative result keeps the form open with its list, so the operator can correct and try
    // again. Any other result, 0 for no marked row included, goes on to close it.
    if (n < 0) return;  // stopped: its message was shown, nothing written
    // Set before accept, so the flag already holds when the dialog reports its result.
    bConfirmar = true;
    accept();
}
