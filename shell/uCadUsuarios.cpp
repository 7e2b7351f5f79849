/*
 * Lists and edits users and keeps, on a tab of its own, the companies released to them. Name and
 * login are tied to fields of the principal dataset; the password box, combos and check boxes are
 * not, so mostraLinha loads them from the current row and gravaControles writes the combos and
 * check boxes back during the save. Before that, a save has to pass ConfereDireitoGravar and the
 * field checks. The companies have their own dataset, whose changes are applied at once, apart
 * from the user's save and cancel.
 */
#include "shell/uCadUsuarios.h"
#include "data/PasswordHash.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "shell/uUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Items of a combo from a query: text, identifier as data.
void preencheCombo(QComboBox* cb, const QString& sql, bool vazio)
{
    // Column 0 of the query becomes the item's data and column 1 its text. A failed query shows no
    // message: the list keeps what was added so far, perhaps just the blank item.
    cb->clear();
    if (vazio) cb->addItem(QString(), QVariant());
    if (!DMClient) return;
    try {
        QSqlQuery q(DMClient->Server()->Conexao());
        if (!q.exec(sql)) return;
        while (q.next()) cb->addItem(q.value(1).toString(), q.value(0));
    } catch (const EKorva&) {
    }
}

// Compares as integers, so a key held in another type still matches. A null v picks the blank item
// where the list has one, and an identifier missing from the list leaves nothing selected.
void selecionaPorDado(QComboBox* cb, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { cb->setCurrentIndex(cb->findData(QVariant()) >= 0 ? cb->findData(QVariant()) : -1); return; }
    // Null items are passed over because toInt gives 0 for them: without that test a v of 0 would
    // land on the blank item.
    for (int i = 0; i < cb->count(); ++i)
        if (cb->itemData(i).isValid() && !cb->itemData(i).isNull() && cb->itemData(i).toInt() == v.toInt()) {
            cb->setCurrentIndex(i);
            return;
        }
    cb->setCurrentIndex(-1);
}

bool ehS(TField& f) { return f.AsString().trimmed() == QLatin1String("S"); }

} // namespace

// Users of profile 0 are left out of the list. The coalesce keeps users without a profile in it:
// null <> 0 is not true in SQL, so they would vanish, whereas -1 <> 0 holds.
TClientDataSet* TfCadUsuarios::cdsUsuario()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->AddDataSet(QStringLiteral("cdsUsuario"),
                                              QStringLiteral("select * from USUARIO where coalesce(FKIDPERFIL, -1) <> 0 order by NOME"));
    if (ds->FieldCount() == 0) {
        ds->AddField(QStringLiteral("PKIDUSUARIO"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("ID"));
        ds->AddField(QStringLiteral("NOME"), TFieldType::ftString, 50).SetDisplayLabel(QStringLiteral("Nome"));
        ds->AddField(QStringLiteral("LOGIN"), TFieldType::ftString, 12).SetDisplayLabel(QStringLiteral("Login"));
        TField& senha = ds->AddField(QStringLiteral("SENHA"), TFieldType::ftString, 128);
        senha.SetVisible(false);
    }
    return ds;
}

TfCadUsuarios::TfCadUsuarios(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadUsuarios"));
    setWindowTitle(QStringLiteral("Usuário"));
    setProperty("Tag", 1);
    TClientDataSet* ds = cdsUsuario();
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("PKIDUSUARIO"), QStringLiteral("NOME"), QStringLiteral("LOGIN")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Usuário : "));
    edtNome = AddCampo(QStringLiteral("NOME"), QStringLiteral("Nome"));
    edtNome->setMaxLength(50);
    edtLogin = AddCampo(QStringLiteral("LOGIN"), QStringLiteral("Login"));
    edtLogin->setMaxLength(12);
    EdtSenha = new QLineEdit(GroupBox1);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setMaxLength(TUsuario::kSenhaMaxima);
    auto* linhaSenha = new QWidget(GroupBox1);
    auto* hs = new QHBoxLayout(linhaSenha);
    hs->setContentsMargins(0, 0, 0, 0);
    hs->addWidget(EdtSenha);
    hs->addWidget(new QLabel(QStringLiteral("Mínimo de %1 e máximo de %2 caracteres.").arg(TUsuario::kSenhaMinima).arg(TUsuario::kSenhaMaxima),
                             linhaSenha));
    GroupBox1Layout->addRow(QStringLiteral("Senha"), linhaSenha);
    cbVendedor = new QComboBox(GroupBox1);
    cbVendedor->setObjectName(QStringLiteral("cbVendedor"));
    GroupBox1Layout->addRow(QStringLiteral("Vendedor:"), cbVendedor);
    cbPerfil = new QComboBox(GroupBox1);
    cbPerfil->setObjectName(QStringLiteral("cbPerfil"));
    GroupBox1Layout->addRow(QStringLiteral("Perfil:"), cbPerfil);
    cbAtivo = new QComboBox(GroupBox1);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    cbAtivo->addItem(QStringLiteral("Sim"), QStringLiteral("S"));
    cbAtivo->addItem(QStringLiteral("Não"), QStringLiteral("N"));
    GroupBox1Layout->addRow(QStringLiteral("Ativo"), cbAtivo);
    chkAdministrador = new QCheckBox(QStringLiteral("Administrador - Acesso Geral"), GroupBox1);
    chkAdministrador->setObjectName(QStringLiteral("chkAdministrador"));
    GroupBox1Layout->addRow(QString(), chkAdministrador);
    chkAutorizacao = new QCheckBox(QStringLiteral("Autoriza / Libera Pagamentos"), GroupBox1);
    chkAutorizacao->setObjectName(QStringLiteral("chkAutorizacao"));
    GroupBox1Layout->addRow(QString(), chkAutorizacao);
    // The box is hidden when the module is off, yet it still takes part in loading and saving:
    // mostraLinha ticks it for a stored "S" and gravaControles writes "S" back, so a hidden
    // release is not lost.
    chkAutorizacao->setVisible(DMClient && DMClient->bModuloAutorizacoes);
    chkAuditorCaixa = new QCheckBox(QStringLiteral("Auditar Caixas"), GroupBox1);
    chkAuditorCaixa->setObjectName(QStringLiteral("chkAuditorCaixa"));
    GroupBox1Layout->addRow(QString(), chkAuditorCaixa);

    // The companies released to the user.
    tshEmpresas = new QWidget(PaginaExtra);
    tshEmpresas->setObjectName(QStringLiteral("tshEmpresas"));
    auto* ve = new QVBoxLayout(tshEmpresas);
    GridEmpresas = new QTableView(tshEmpresas);
    GridEmpresas->setObjectName(QStringLiteral("GridEmpresas"));
    GridEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    ve->addWidget(GridEmpresas);
    auto* he = new QHBoxLayout;
    cbEmpresa = new QComboBox(tshEmpresas);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    he->addWidget(new QLabel(QStringLiteral("Empresa:"), tshEmpresas));
    he->addWidget(cbEmpresa, 1);
    btIncluirEmpresa = new QPushButton(QStringLiteral("Incluir"), tshEmpresas);
    btAlterarEmpresa = new QPushButton(QStringLiteral("Alterar"), tshEmpresas);
    btExcluirEmpresa = new QPushButton(QStringLiteral("Excluir"), tshEmpresas);
    btCancelarEmpresa = new QPushButton(QStringLiteral("Cancelar"), tshEmpresas);
    btSalvarEmpresa = new QPushButton(QStringLiteral("Salvar"), tshEmpresas);
    for (QPushButton* b : {btIncluirEmpresa, btAlterarEmpresa, btExcluirEmpresa, btCancelarEmpresa, btSalvarEmpresa}) he->addWidget(b);
    ve->addLayout(he);
    PaginaExtra->addTab(tshEmpresas, QStringLiteral("Empresas Liberadas para este usuário"));
    connect(btIncluirEmpresa, &QPushButton::clicked, this, [this] { RunHandler([this] { btIncluirEmpresaClick(); }); });
    connect(btAlterarEmpresa, &QPushButton::clicked, this, [this] { RunHandler([this] { btAlterarEmpresaClick(); }); });
    connect(btExcluirEmpresa, &QPushButton::clicked, this, [this] { RunHandler([this] { btExcluirEmpresaClick(); }); });
    connect(btCancelarEmpresa, &QPushButton::clicked, this, [this] { RunHandler([this] { btCancelarEmpresaClick(); }); });
    connect(btSalvarEmpresa, &QPushButton::clicked, this, [this] { RunHandler([this] { btSalvarEmpresaClick(); }); });
    // The companies are read when their tab comes forward, so browsing users on another tab does
    // not query them, and the tab opens with those of the current user.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        if (PaginaExtra->currentWidget() == tshEmpresas) RunHandler([this] { CarregaEmpresasUsuario(); });
    });
    if (DMClient) {
        BindGrid(GridEmpresas, DMClient->cdsUsuario_Empresas);
        // Append, Edit, Post and Cancel change the dataset's state, and the buttons follow from
        // there rather than from each click handler.
        connect(DMClient->cdsUsuario_Empresas, &TClientDataSet::stateChanged, this, [this] { atualizaBotoesEmpresa(); });
    }
    connect(ds, &TClientDataSet::currentChanged, this, [this](int) { mostraLinha(); });
    connect(ds, &TClientDataSet::structureChanged, this, [this] { mostraLinha(); });
    carregaListas();
    atualizaBotoesEmpresa();
}

void TfCadUsuarios::carregaListas()
{
    preencheCombo(cbVendedor, QStringLiteral("select ID, NOME from VENDEDOR order by NOME"), true);
    CarregaPerfis();
    preencheCombo(cbEmpresa, QStringLiteral("select ID, NOMEFANTASIA from EMPRESA order by NOMEFANTASIA"), true);
}

void TfCadUsuarios::CarregaPerfis()
{
    // Read again whenever the form comes forward or the register page opens: a
    // profile made meanwhile (on the profiles' page) is offered at once. The choice
    // on screen stays.
    const QVariant escolhido = cbPerfil->currentIndex() >= 0 ? cbPerfil->currentData() : QVariant();
    // With nothing selected and with the blank item selected, the remembered data is null in both
    // cases; this flag tells them apart after the list is refilled.
    const bool escolha = cbPerfil->currentIndex() >= 0;
    const bool antes = carregando_;
    carregando_ = true;
    preencheCombo(cbPerfil, QStringLiteral("select PKIDPERFIL, NOME from PERFIL where PKIDPERFIL <> 0 order by NOME"), true);
    // Filling an empty combo makes its first item current, so "nothing selected" has to be set
    // again. A profile that has left the list in the meantime also ends as nothing selected.
    if (escolha) selecionaPorDado(cbPerfil, escolhido);
    else cbPerfil->setCurrentIndex(-1);
    carregando_ = antes;
}

void TfCadUsuarios::showEvent(QShowEvent* e)
{
    TfFormBase::showEvent(e);
    CarregaPerfis();
}

void TfCadUsuarios::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    CarregaPerfis();
}

void TfCadUsuarios::FormShow()
{
    TfFormBase::FormShow();
    // The salesperson list without any filter another form left.
    preencheCombo(cbVendedor, QStringLiteral("select ID, NOME from VENDEDOR order by NOME"), true);
    // Must follow the refill above, which loses the salesperson selected for the current user;
    // this call selects it again.
    mostraLinha();
}

void TfCadUsuarios::mostraLinha()
{
    TClientDataSet* ds = DsPrinc();
    carregando_ = true;
    // The stored digest cannot be turned back into a password, so the box starts blank for each
    // row and the password has to be typed.
    EdtSenha->clear();
    const bool linha = ds && ds->Active() && (!ds->IsEmpty());
    auto valor = [&](const char* campo) -> QVariant {
        if (!linha) return QVariant();
        TField* f = ds->FindField(QString::fromLatin1(campo));
        return f ? f->Value() : QVariant();
    };
    selecionaPorDado(cbVendedor, valor("ID_VENDEDOR"));
    selecionaPorDado(cbPerfil, valor("FKIDPERFIL"));
    const QString ativo = valor("ATIVO").toString().trimmed();
    // The indexes follow the order in which the constructor adds the items: "S" is 0, "N" is 1.
    // Any other value shows nothing selected, and gravaControles then leaves ATIVO as it is.
    cbAtivo->setCurrentIndex(ativo == QLatin1String("S") ? 0 : ativo == QLatin1String("N") ? 1 : -1);
    chkAdministrador->setChecked(valor("ADMINISTRADOR").toString().trimmed() == QLatin1String("S"));
    chkAutorizacao->setChecked(valor("IND_AUTORIZACAO").toString().trimmed() == QLatin1String("S"));
    chkAuditorCaixa->setChecked(valor("AUDITOR_CAIXA").toString().trimmed() == QLatin1String("S"));
    // Only an administrator grants the administrator's access (the save checks it again).
    TUsuario& eu = TUsuario::GetInstance();
    // For other users the box is grey but still shows the stored right, and gravaControles writes
    // it back as shown.
    chkAdministrador->setEnabled(eu.Logado() && eu.Administrador());
    carregando_ = false;
}

// Needs the dataset in insert or edit state. A combo with nothing selected writes null, ATIVO
// excepted, and a column the dataset does not have is passed over.
void TfCadUsuarios::gravaControles()
{
    TClientDataSet& ds = *DsPrinc();
    auto grava = [&](const char* campo, const QVariant& v) {
        if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
    };
    grava("ID_VENDEDOR", cbVendedor->currentIndex() >= 0 ? cbVendedor->currentData() : QVariant());
    grava("FKIDPERFIL", cbPerfil->currentIndex() >= 0 ? cbPerfil->currentData() : QVariant());
    if (cbAtivo->currentIndex() >= 0) grava("ATIVO", cbAtivo->currentData());
    grava("ADMINISTRADOR", chkAdministrador->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    grava("IND_AUTORIZACAO", chkAutorizacao->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    grava("AUDITOR_CAIXA", chkAuditorCaixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

void TfCadUsuarios::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    ds.FieldByName(QStringLiteral("ADMINISTRADOR")).SetAsString(QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("IND_AUTORIZACAO")).SetAsString(QStringLiteral("N"));
    // Runs after the defaults are set, so the controls show the new row and not the choices made
    // for the user seen before.
    mostraLinha();
    edtNome->setFocus();
}

void TfCadUsuarios::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    EdtSenha->clear();
    edtNome->setFocus();
}

void TfCadUsuarios::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    // The base cancel restores the dataset, but the unbound combos and check boxes would go on
    // showing the abandoned choices.
    mostraLinha();
}

void TfCadUsuarios::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    UpdateRecordOf(this, ds);
    // Ends in Abort, so it does not return. The checks below rely on that: they have no else
    // branch, and each may assume that the earlier ones passed.
    auto recusa = [](const QString& texto, QWidget* campo) {
        BringApplicationToFront();
        ShowMessage(texto);
        if (campo) campo->setFocus();
        Abort();
    };
    // Who may save this row: checked against the row as stored, whatever the form shows.
    const QString semDireito = ConfereDireitoGravar(*ds, chkAdministrador->isChecked(),
                                                    cbPerfil->currentIndex() >= 0 ? cbPerfil->currentData() : QVariant(),
                                                    chkAutorizacao->isChecked(), chkAuditorCaixa->isChecked());
    // An empty text means the save is allowed. The right is settled before the fields are checked,
    // so a user who may not save is not first asked to correct them.
    if (!semDireito.isEmpty()) recusa(semDireito, nullptr);
    // The password is typed again at every save.
    const QString senha = EdtSenha->text();
    if (senha.size() < TUsuario::kSenhaMinima || senha.size() > TUsuario::kSenhaMaxima)
        recusa(QStringLiteral("Atenção...\nA Senha deve ter no mínimo %1 e no máximo %2 caracteres.")
                   .arg(TUsuario::kSenhaMinima)
                   .arg(TUsuario::kSenhaMaxima),
               EdtSenha);
    if (ds->FieldByName(QStringLiteral("NOME")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nO Nome do Usuário não pode ser em branco."), edtNome);
    if (ds->FieldByName(QStringLiteral("LOGIN")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nO Login não pode ser em branco."), edtLogin);
    if (DMServer) {
        // A login names one user: the login routine would let in whichever of two holders of
        // one login has the password typed, users of the hidden profile included.
        const QVariant id = ds->FieldByName(QStringLiteral("PKIDUSUARIO")).Value();
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select count(*) from USUARIO where trim(LOGIN) = ? and PKIDUSUARIO <> ?"));
        q.addBindValue(ds->FieldByName(QStringLiteral("LOGIN")).AsString().trimmed());
        // When editing user 7, row 7 is left out of the count, or his own login would be taken as
        // a duplicate. A new row without a key uses -1 and so is compared with all users. Both
        // sides are trimmed, so "ANA" and "ANA " are the same login.
        q.addBindValue(id.isValid() && !id.isNull() ? id.toInt() : -1);
        if (!q.exec() || !q.next())
            recusa(QStringLiteral("Atenção...\nNão foi possível conferir o Login: ") + q.lastError().text(), edtLogin);
        if (q.value(0).toInt() > 0) recusa(QStringLiteral("Atenção...\nJá existe um usuário com este Login."), edtLogin);
    }
    // A password made of blanks alone can satisfy the length check above, so it needs a test of
    // its own.
    if (senha.trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nA Senha não pode ser em branco."), EdtSenha);
    if (cbPerfil->currentIndex() < 0 || !cbPerfil->currentData().isValid() || cbPerfil->currentData().isNull())
        recusa(QStringLiteral("Atenção...\nO Perfil não pode ser em branco."), cbPerfil);
    // Comes after all the checks, so a refused save leaves the dataset without the choices made in
    // the combos and check boxes.
    gravaControles();
    // Stored as the salted slow digest of the password as typed; the text itself is
    // kept nowhere and the audit row lists the digest's field without its value.
    ds->FieldByName(QStringLiteral("SENHA")).SetAsString(TUsuario::CalculaSenha(senha));
    ds->FieldByName(QStringLiteral("DT_ALT")).SetAsDate(Clock::Today());
    // The typed text leaves the screen before the base save runs; if that save fails, the password
    // has to be typed again.
    EdtSenha->clear();
    TfFormBase::ac_salvarExecute();
    mostraLinha();
}

// Returns an empty text when the logged-in user may save the row, otherwise the message to show.
// The choices come as parameters because gravaControles has not yet put them in the dataset. An
// administrator passes at once; for others a new user may not exceed the saver's own rights, and
// an existing row must be his own with profile and releases unchanged.
QString TfCadUsuarios::ConfereDireitoGravar(TClientDataSet& ds, bool administrador, const QVariant& perfil, bool autoriza,
                                            bool audita)
{
    TUsuario& eu = TUsuario::GetInstance();
    // Who saves, as the database holds him now (not as he logged in).
    const TUsuario::TDireitosGravados quem = eu.DireitosGravados();
    if (eu.Logado() && quem.administrador) return QString();
    // A row inserted here but not yet applied counts as new even when it is in edit state again:
    // the database does not hold it, and the lookup further down would refuse it as not found.
    const bool novo = ds.State() == TDataSetState::dsInsert
        || (ds.State() == TDataSetState::dsEdit && ds.UpdateStatus() == TUpdateStatus::usInserted);
    if (novo) {
        if (administrador) return QStringLiteral("Atenção...\nSomente um administrador concede o acesso de administrador.");
        // A user gives no one more than he has himself: a profile granting more than his own,
        // or a release he does not hold.
        if (!quem.existe || !eu.PerfilNaoExcede(perfil))
            return QStringLiteral("Atenção...\nSomente um administrador concede um perfil com mais direitos que o seu.");
        // A release the saver holds may be passed on: with autorizaPagto but not auditorCaixa he
        // can tick payments for the new user, while ticking the cash audit is refused.
        if ((autoriza && !quem.autorizaPagto) || (audita && !quem.auditorCaixa))
            return QStringLiteral("Atenção...\nSomente um administrador concede uma liberação que o seu usuário não tem.");
        return QString();
    }
    // The row as the database holds it.
    const QVariant id = ds.FieldByName(QStringLiteral("PKIDUSUARIO")).Value();
    struct Guardado { bool existe = false, adm = false, aut = false, aud = false; QVariant perfil; } g;
    if (DMServer) {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select ADMINISTRADOR, FKIDPERFIL, IND_AUTORIZACAO, AUDITOR_CAIXA from USUARIO where PKIDUSUARIO = ?"));
        q.addBindValue(id);
        if (q.exec() && q.next()) {
            g.existe = true;
            g.adm = q.value(0).toString().trimmed() == QLatin1String("S");
            g.perfil = q.value(1);
            g.aut = q.value(2).toString().trimmed() == QLatin1String("S");
            g.aud = q.value(3).toString().trimmed() == QLatin1String("S");
        }
    }
    // existe starts false and is set after a row has been read, so a failed query is refused in
    // the same way as a missing user.
    if (!g.existe) return QStringLiteral("Atenção...\nO usuário não foi encontrado no banco de dados.");
    // What counts is the stored flag, not the check box: unticking it on the form does not open an
    // administrator's row to others.
    if (g.adm) return QStringLiteral("Atenção...\nSomente um administrador altera o cadastro de um administrador.");
    if (administrador) return QStringLiteral("Atenção...\nSomente um administrador concede o acesso de administrador.");
    // The password is typed again at every save: editing another user sets his password.
    if (!eu.Logado() || id.toInt() != eu.ID())
        return QStringLiteral("Atenção...\nSomente um administrador altera a senha de outro usuário.");
    // A missing profile on either side never counts as the same, so a user stored without one
    // cannot pick his own. With profile 3 stored, choosing 3 passes and choosing 5 is refused; the
    // releases must equal the stored ones too.
    const bool mesmoPerfil = !g.perfil.isNull() && perfil.isValid() && !perfil.isNull() && g.perfil.toInt() == perfil.toInt();
    if (!mesmoPerfil || autoriza != g.aut || audita != g.aud)
        return QStringLiteral("Atenção...\nSomente um administrador altera o perfil e as liberações de um usuário.");
    // Reached for the user's own row with profile and releases untouched, which leaves him his
    // name, login and password to change.
    return QString();
}

void TfCadUsuarios::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    TUsuario& eu = TUsuario::GetInstance();
    // The flag is read from the table by key, since the dataset may hold an older value. An
    // administrator needs no lookup and goes straight to the base deletion.
    if (ds && ds->Active() && !ds->IsEmpty() && !eu.AdministradorGravado() && DMClient) {
        const QVariant adm = DMClient->ConsultaValor(QStringLiteral("select ADMINISTRADOR from USUARIO where PKIDUSUARIO = ?"),
                                                     {ds->FieldByName(QStringLiteral("PKIDUSUARIO")).Value()}, QStringLiteral("Usuário"));
        if (adm.toString().trimmed() == QLatin1String("S")) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nSomente um administrador exclui o cadastro de um administrador."));
            Abort();
        }
    }
    TfFormBase::ac_excluirExecute();
}

// ------------------------------------------------------------------ the companies tab

namespace {
// The companies a user may choose are a release like the others: only an administrator (as
// stored now) changes them. Stops after the message otherwise.
void ExigeAdministradorEmpresas()
{
    if (TUsuario::GetInstance().AdministradorGravado()) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nSomente um administrador altera as empresas liberadas de um usuário."));
    Abort();
}
}  // namespace

void TfCadUsuarios::CarregaEmpresasUsuario()
{
    if (!DMClient) return;
    TClientDataSet* ds = DsPrinc();
    const int id = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("PKIDUSUARIO")).AsInteger() : -1;
    DMClient->LocalizaEmpresas_Usuario(id);
    preencheCombo(cbEmpresa, QStringLiteral("select ID, NOMEFANTASIA from EMPRESA order by NOMEFANTASIA"), true);
    atualizaBotoesEmpresa();
}

// The tab has two modes: while a company row is in insert or edit, saving, cancelling and the
// combo are enabled; otherwise including, altering and deleting are. Without DMClient it stays in
// the second mode.
void TfCadUsuarios::atualizaBotoesEmpresa()
{
    TClientDataSet* e = DMClient ? DMClient->cdsUsuario_Empresas : nullptr;
    const bool editando = e && (e->State() == TDataSetState::dsEdit || e->State() == TDataSetState::dsInsert);
    btIncluirEmpresa->setEnabled(!editando);
    btAlterarEmpresa->setEnabled(!editando);
    btExcluirEmpresa->setEnabled(!editando);
    btSalvarEmpresa->setEnabled(editando);
    btCancelarEmpresa->setEnabled(editando);
    cbEmpresa->setEnabled(editando);
}

void TfCadUsuarios::btIncluirEmpresaClick()
{
    ExigeAdministradorEmpresas();
    TClientDataSet& e = *DMClient->cdsUsuario_Empresas;
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    if (!e.Active()) CarregaEmpresasUsuario();
    e.Append();
    e.FieldByName(QStringLiteral("ID_USUARIO")).SetValue(ds->FieldByName(QStringLiteral("PKIDUSUARIO")).AsInteger());
    // Index 0 is the blank item, so a company has to be picked before btSalvarEmpresaClick accepts
    // the row. Append has already changed the state and so enabled the combo, which could not take
    // the focus while disabled.
    cbEmpresa->setCurrentIndex(0);
    cbEmpresa->setFocus();
}

void TfCadUsuarios::btAlterarEmpresaClick()
{
    ExigeAdministradorEmpresas();
    TClientDataSet& e = *DMClient->cdsUsuario_Empresas;
    if (!e.Active() || e.IsEmpty()) {
        ShowMessage(QStringLiteral("Nenhum registro a ser alterado!"));
        Abort();
    }
    e.Edit();
    selecionaPorDado(cbEmpresa, e.FieldByName(QStringLiteral("ID_EMPRESA")).Value());
    cbEmpresa->setFocus();
}

void TfCadUsuarios::btExcluirEmpresaClick()
{
    ExigeAdministradorEmpresas();
    TClientDataSet& e = *DMClient->cdsUsuario_Empresas;
    if (!e.Active() || e.IsEmpty()) {
        ShowMessage(QStringLiteral("Nenhum registro a ser alterado!"));
        Abort();
    }
    // The deletion goes to the database at once and does not wait for the user's save. If it is
    // refused, CancelUpdates brings the row back and leaves nothing pending for a later apply.
    e.Delete();
    if (e.ApplyUpdates(0) > 0) e.CancelUpdates();
}

void TfCadUsuarios::btCancelarEmpresaClick()
{
    TClientDataSet& e = *DMClient->cdsUsuario_Empresas;
    // Drops just the row being inserted or edited; until btSalvarEmpresaClick runs, nothing of it
    // has been applied.
    e.Cancel();
    atualizaBotoesEmpresa();
}

void TfCadUsuarios::btSalvarEmpresaClick()
{
    // Asked again although including and altering asked too: the right is read as stored, and it
    // may have been withdrawn while the row was open.
    ExigeAdministradorEmpresas();
    TClientDataSet& e = *DMClient->cdsUsuario_Empresas;
    if (cbEmpresa->currentIndex() < 0 || !cbEmpresa->currentData().isValid() || cbEmpresa->currentData().isNull()) {
        ShowMessage(QStringLiteral("Campo Empresa não pode ser nulo!"));
        cbEmpresa->setFocus();
        Abort();
    }
    e.FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(cbEmpresa->currentData().toInt());
    // ApplyUpdates works on posted changes, so the row is posted first. After a refusal it would
    // otherwise stay in the change log and be sent again with the next company.
    e.Post();
    if (e.ApplyUpdates(0) > 0) {
        // The reconcile handler has told the user (a company given twice, for one).
        e.CancelUpdates();
    }
    atualizaBotoesEmpresa();
}
