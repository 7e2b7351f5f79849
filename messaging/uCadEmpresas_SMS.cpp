/*
 * Form for the accounts of the SMS providers, over DMClient2's cdsEmpresas_SMS. Rows are only
 * edited here: insert, delete and print are switched off again after the base class has set its
 * actions. The password lives in EdtSenha, outside the data binding, so it is loaded when an edit
 * starts and copied to SENHA on save. Balance and password change go to the provider through a
 * TSMS filled from the current row, while the logo is written straight to the row's IMAGEM field
 * and redrawn by mostraLogo.
 */
#include "messaging/uCadEmpresas_SMS.h"

#include <QAction>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "messaging/uSMS.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"

namespace cad_empresas_sms {
const QString kEdicaoLogo = QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração.");
// The application is brought forward first, so that the box does not open behind another program's
// window.
void Aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}
}  // namespace cad_empresas_sms

namespace ces = cad_empresas_sms;

TfCadEmpresas_SMS::TfCadEmpresas_SMS(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadEmpresas_SMS"), QStringLiteral("Sms Corporativo"), DMClient2 ? DMClient2->cdsEmpresas_SMS : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("LOTE")},
                  {{QStringLiteral("ID"), QStringLiteral("Código")}, {QStringLiteral("NOME"), QStringLiteral("Nome")},
                   {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}, {QStringLiteral("LOTE"), QStringLiteral("Lote")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados da Empresa de SMS  "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("Código"), true)->setFocusPolicy(Qt::NoFocus);
    AddCampo(QStringLiteral("NOME"), QStringLiteral("Nome da Empresa que opera os SMS - (definido pelo desenvolvedor... somente leitura)"), true)
        ->setFocusPolicy(Qt::NoFocus);
    edtUsuario = AddCampo(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
    edtUsuario->setMaxLength(12);

    // The provider buttons and the logo sit beside the fields: the balance and the password
    // change work while browsing too (the field group is disabled then).
    auto* servicos = new QGroupBox(pagCadastro);
    servicos->setObjectName(QStringLiteral("gbServicos"));
    auto* gs = new QHBoxLayout(servicos);

    // A plain edit, not one made by AddCampo: it does not follow the current row, and
    // senhaParaEdit has to fill it.
    EdtSenha = new QLineEdit(GroupBox1);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    // This is where the upper limit of 12 is kept; ac_salvarExecute tests only the minimum.
    EdtSenha->setMaxLength(12);
    EdtSenha->setToolTip(QStringLiteral("Minimo de 6  e máximo 12 digitos."));
    GroupBox1Layout->addRow(QStringLiteral("Senha"), EdtSenha);
    edtLote = AddCampo(QStringLiteral("LOTE"), QStringLiteral("Lote"));
    edtSaldo = AddCampo(QStringLiteral("SALDO"), QStringLiteral("Saldo"));

    btnAlterarSenha = new QPushButton(QStringLiteral("Alterar Senha no WebService"), servicos);
    btnAlterarSenha->setObjectName(QStringLiteral("btnAlterarSenha"));
    btnAtualizarSaldo = new QPushButton(QStringLiteral("Atualizar Saldo"), servicos);
    btnAtualizarSaldo->setObjectName(QStringLiteral("btnAtualizarSaldo"));
    imgLogo = new QLabel(servicos);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(200, 100);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAlignment(Qt::AlignCenter);
    btnInserirLogo = new QPushButton(QStringLiteral("INSERIR LOGO"), servicos);
    btnInserirLogo->setObjectName(QStringLiteral("btnInserirLogo"));
    btnExcluirLogo = new QPushButton(QStringLiteral("EXCLUIR LOGO"), servicos);
    btnExcluirLogo->setObjectName(QStringLiteral("btnExcluirLogo"));
    auto* colunaBotoes = new QVBoxLayout;
    colunaBotoes->addWidget(btnAlterarSenha);
    colunaBotoes->addWidget(btnAtualizarSaldo);
    colunaBotoes->addStretch();
    auto* colunaLogo = new QVBoxLayout;
    colunaLogo->addWidget(btnInserirLogo);
    colunaLogo->addWidget(btnExcluirLogo);
    colunaLogo->addStretch();
    gs->addLayout(colunaBotoes);
    gs->addWidget(imgLogo);
    gs->addLayout(colunaLogo);
    gs->addStretch();
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->insertWidget(v->indexOf(GroupBox1) + 1, servicos);

    // Makes a click slot out of a member function, which then runs through RunHandler. The pointer
    // h is captured by value because the slot is called long after run has returned.
    auto run = [this](void (TfCadEmpresas_SMS::*h)()) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btnInserirLogo, &QPushButton::clicked, this, run(&TfCadEmpresas_SMS::btnInserirLogoClick));
    connect(btnExcluirLogo, &QPushButton::clicked, this, run(&TfCadEmpresas_SMS::btnExcluirLogoClick));
    connect(btnAtualizarSaldo, &QPushButton::clicked, this, run(&TfCadEmpresas_SMS::btnAtualizarSaldoClick));
    connect(btnAlterarSenha, &QPushButton::clicked, this, run(&TfCadEmpresas_SMS::btnAlterarSenhaClick));
    // Without DMClient2 the form is built with a null dataset, and there is nothing to connect.
    // With one, moving to another row redraws the logo.
    if (DsPrinc()) connect(DsPrinc(), &TClientDataSet::currentChanged, this, [this] { mostraLogo(); });
    desabilitaIncluirExcluir();
}

void TfCadEmpresas_SMS::desabilitaIncluirExcluir()
{
    // Overrides whatever state the base class left, so it has to run after the base method in the
    // overrides that call it; called before, its effect could be undone.
    ac_incluir->setEnabled(false);
    ac_excluir->setEnabled(false);
    ac_imprimir->setEnabled(false);
}

void TfCadEmpresas_SMS::FormShow()
{
    TfCadTabela::FormShow();
    desabilitaIncluirExcluir();
    mostraLogo();
}

void TfCadEmpresas_SMS::ac_incluirUpdat()
{
    TfCadTabela::ac_incluirUpdat();
    desabilitaIncluirExcluir();
}

void TfCadEmpresas_SMS::ac_salvarUpdate()
{
    TfCadTabela::ac_salvarUpdate();
    desabilitaIncluirExcluir();
}

// Puts the current row's password in the edit. Saving copies the edit into SENHA, so starting an
// edit without this call would store the text left from an earlier row.
void TfCadEmpresas_SMS::senhaParaEdit() { EdtSenha->setText(DMClient2 ? DMClient2->SenhaEmpresaSMSAtual() : QString()); }

void TfCadEmpresas_SMS::ac_alterarExecute()
{
    senhaParaEdit();
    TfCadTabela::ac_alterarExecute();
    desabilitaIncluirExcluir();
}

void TfCadEmpresas_SMS::GridDblClick()
{
    // The base handles the double click first; the password is then read from the row that is
    // current afterwards.
    TfCadTabela::GridDblClick();
    senhaParaEdit();
}

void TfCadEmpresas_SMS::ac_salvarExecute()
{
    TClientDataSet& ds = *DsPrinc();
    // The length is counted with blanks included, so six spaces pass here and are caught by the
    // trimmed test further down.
    if (EdtSenha->text().size() < 6) {
        ces::Aviso(QStringLiteral("Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 digitos."));
        Abort();
    }
    ds.FieldByName(QStringLiteral("SENHA")).SetAsString(EdtSenha->text());
    if (ds.FieldByName(QStringLiteral("USUARIO")).AsString().trimmed().isEmpty()) {
        ces::Aviso(QStringLiteral("Atenção...\nO Nome do Usuário não pode ser em branco."));
        edtUsuario->setFocus();
        Abort();
    }
    if (EdtSenha->text().trimmed().isEmpty()) {
        ces::Aviso(QStringLiteral("Atenção...\nA Senha não pode ser em branco."));
        EdtSenha->setFocus();
        Abort();
    }
    // Reached only when the checks passed, as Abort leaves the method by an exception; the base
    // class then does the actual save.
    TfCadTabela::ac_salvarExecute();
    desabilitaIncluirExcluir();
}

bool TfCadEmpresas_SMS::podeEditarLogo()
{
    // Both conditions are needed: the save action enabled and the dataset really in an edit state.
    // Otherwise the operator is told why, and callers just return.
    if (ac_salvar->isEnabled() && EmEdicaoDataSet(DsPrinc())) return true;
    ces::Aviso(ces::kEdicaoLogo);
    return false;
}

void TfCadEmpresas_SMS::btnInserirLogoClick()
{
    if (!podeEditarLogo()) return;
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Logo"), QString(),
                                                   QStringLiteral("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg"));
    if (arquivo.isEmpty()) return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        ces::Aviso(QStringLiteral("Atenção...\nNão foi possível ler o arquivo ") + arquivo);
        return;
    }
    // Checked before the file is read into memory; a file of exactly kLogoLimite bytes is already
    // refused.
    if (f.size() >= kLogoLimite) {
        ces::Aviso(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        return;
    }
    // Straight into the field: the operator's clipboard is left alone.
    DsPrinc()->FieldByName(QStringLiteral("IMAGEM")).SetValue(f.readAll());
    // Called directly because the signal connected in the constructor reports a change of row, not
    // of this field.
    mostraLogo();
}

void TfCadEmpresas_SMS::btnExcluirLogoClick()
{
    if (!podeEditarLogo()) return;
    DsPrinc()->FieldByName(QStringLiteral("IMAGEM")).Clear();
    mostraLogo();
}

void TfCadEmpresas_SMS::mostraLogo()
{
    if (!imgLogo) return;
    TClientDataSet* ds = DsPrinc();
    QPixmap p;
    // A closed or empty dataset, a null field or bytes that are no readable image all leave p
    // null, and the label is then cleared instead of keeping the previous row's logo.
    if (ds && ds->Active() && !ds->IsEmpty())
        if (TField* f = ds->FindField(QStringLiteral("IMAGEM")); f && !f->IsNull()) p.loadFromData(f->AsBytes());
    // The picture is stretched to fill the 200 x 100 label: one of 100 x 100 is drawn twice as
    // wide as it is high.
    imgLogo->setPixmap(p.isNull() ? QPixmap() : p.scaled(imgLogo->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TfCadEmpresas_SMS::preencheConta(TSMS& sms)
{
    TClientDataSet& ds = *DsPrinc();
    sms.Empresa.CodigoEmpresa = ds.FieldByName(QStringLiteral("ID")).AsString();
    sms.Empresa.NomeEmpresa = ds.FieldByName(QStringLiteral("NOME")).AsString();
    sms.Empresa.Usuario = ds.FieldByName(QStringLiteral("USUARIO")).AsString();
    // The password comes from the data module, not from EdtSenha, so text typed but not yet saved
    // is not sent to the provider.
    sms.Empresa.Senha = DMClient2->SenhaEmpresaSMSAtual();
}

void TfCadEmpresas_SMS::btnAtualizarSaldoClick()
{
    TSMS sms(this);
    preencheConta(sms);
    const Money saldo = sms.VerCredito();
    // Shown in the edit; it reaches the table when the operator saves the row.
    edtSaldo->setText(FormatCurr(QStringLiteral("0.00"), saldo));
    // In browse the value is only displayed; the field is written only while the row is being
    // edited.
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("SALDO")).SetAsMoney(saldo);
}

void TfCadEmpresas_SMS::btnAlterarSenhaClick()
{
    TSMS sms(this);
    preencheConta(sms);
    QString nova;
    // A cancelled box sends nothing.
    if (!Dialogs().InputQuery(QStringLiteral("Alterar Senha"), QStringLiteral("Nova Senha: "), nova, true)) return;
    // Both limits are tested because the input box, unlike EdtSenha, is given no maximum length.
    if (nova.size() < 6 || nova.size() > 12) {
        ces::Aviso(QStringLiteral("Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 digitos."));
        return;
    }
    // Kept for the way back: if the new password cannot be stored, this one is sent to the
    // provider again.
    const QString antiga = sms.Empresa.Senha;
    sms.Empresa.SenhaNova = nova;
    if (!sms.AlterarSenha()) {
        ShowMessage(QStringLiteral("Ocorreu um erro ao alterar a senha!"));
        return;
    }
    // The provider took the new password: the stored copy follows before success is told.
    TClientDataSet& ds = *DsPrinc();
    // The ID ties the stored password to the row whose account was just changed at the provider.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    if (!DMClient2->GravarSenhaEmpresaSMS(id, nova)) {
        // Not stored (the error was shown): the provider gets the old password back, so that
        // both keep the same one.
        TSMS volta(this);
        preencheConta(volta);
        // The roles are swapped: the provider already expects the new password as the current one,
        // and the old one is now the password to set. preencheConta had put the stored password in
        // Senha, hence the overwrite.
        volta.Empresa.Senha = nova;
        volta.Empresa.SenhaNova = antiga;
        bool voltou = false;
        try {
            voltou = volta.AlterarSenha();
        } catch (const std::exception&) {
            // An exception counts as a failed return, so the operator still gets the message
            // saying which password is valid.
            voltou = false;
        }
        ShowMessage(voltou ? QStringLiteral("Atenção...\nA nova senha não pôde ser gravada; a senha anterior continua valendo no WebService.")
                           : QStringLiteral("Atenção...\nA senha foi alterada no WebService, mas não pôde ser gravada nem voltar a ser a "
                                            "anterior. Informe a nova senha e grave pelo botão Alterar."));
        return;
    }
    // The row takes the stored password as read, in browse or in an edit in progress (which
    // keeps its other changes for its save): cancelling that edit does not bring the old
    // password back, and its save is not taken for a change made at another station.
    ds.AceitaGravados({QStringLiteral("SENHA")});
    // Keeps the edit in step with the row: saving an edit in progress copies this text into SENHA
    // and would otherwise bring the old password back.
    EdtSenha->setText(nova);
    ShowMessage(QStringLiteral("Senha Alterada com sucesso!"));
}
