/*
 * Edits the rows of ACESSOS, where a user and a form name together carry five S/N rights. The
 * constructor attaches the form to a dataset obtained from DMClient2, and the combo boxes and
 * check boxes are not bound to its fields: mostraLinha copies the current row into them, and
 * ac_salvarExecute copies them back before the base form saves. Saving and deleting first pass the
 * administrator check, then recarrega rebuilds both lists and shows the first row. DMClient2 must
 * exist before the form is constructed, and DMServer before it is shown.
 */
#include "shell/uCadAcessos.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/uUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>

namespace {
// Column names, matched by index with kRotulosAcessos and with the form's chk array: index 2 is
// EXCLUIR, labelled "Excluir", in chk[2]. Reordering one array alone would store a right under
// another's column.
const char* const kFlags[5] = {"INCLUIR", "ALTERAR", "EXCLUIR", "CONSULTAR", "IMPRIMIR"};
const char* const kRotulosAcessos[5] = {"Incluir", "Alterar", "Excluir", "Consultar", "Imprimir"};

// An access takes rights away from the user's profile: only an administrator, as stored now,
// changes them. Stops after the message otherwise.
void ExigeAdministradorAcessos()
{
    if (TUsuario::GetInstance().AdministradorGravado()) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nSomente um administrador altera os acessos dos usuários."));
    Abort();
}
}

TClientDataSet* TfCadAcessos::cdsAcessos()
{
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->AddDataSet(QStringLiteral("cdsAcessos"), QStringLiteral("select * from ACESSOS"));
    // A row is identified by user and form together, so both columns are given as the key for
    // updates.
    if (ds->Provider()) {
        ds->Provider()->SetUpdateTableName(QStringLiteral("ACESSOS"));
        ds->Provider()->SetKeyFields({QStringLiteral("USUARIOID"), QStringLiteral("FORMULARIO")});
    }
    // Fields are defined only while the dataset has none, so a dataset that already carries them
    // does not get them twice.
    if (ds->FieldCount() == 0) {
        ds->AddField(QStringLiteral("USUARIOID"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("USUARIOID"));
        ds->AddCalcField(QStringLiteral("xNomeUsuario"), TFieldType::ftString, 50).SetDisplayLabel(QStringLiteral("Nome do Usuário"));
        ds->AddField(QStringLiteral("FORMULARIO"), TFieldType::ftString, 75).SetDisplayLabel(QStringLiteral("FORMULARIO"));
        for (const char* f : kFlags) ds->AddField(QString::fromLatin1(f), TFieldType::ftString, 1);
        // The user's name is not a column of ACESSOS, so it is looked up with one query for each
        // calculation. It stays null when the user code is null, no user matches or the query
        // fails.
        ds->OnCalcFields = [](TClientDataSet& d) {
            QVariant nome;
            TField& u = d.FieldByName(QStringLiteral("USUARIOID"));
            if (!u.IsNull() && DMServer) {
                try {
                    QSqlQuery q(DMServer->Conexao());
                    q.prepare(QStringLiteral("select NOME from USUARIO where PKIDUSUARIO = ?"));
                    q.addBindValue(u.AsInteger());
                    if (q.exec() && q.next()) nome = q.value(0);
                } catch (const EKorva&) {
                }
            }
            d.FieldByName(QStringLiteral("xNomeUsuario")).SetValue(nome);
        };
    }
    return ds;
}

TfCadAcessos::TfCadAcessos(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadAcessos"));
    setWindowTitle(QStringLiteral("Acessos"));
    TClientDataSet* ds = cdsAcessos();
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("USUARIOID"), QStringLiteral("xNomeUsuario"), QStringLiteral("FORMULARIO"), QStringLiteral("INCLUIR"),
                 QStringLiteral("ALTERAR"), QStringLiteral("EXCLUIR"), QStringLiteral("CONSULTAR"), QStringLiteral("IMPRIMIR")});
    TitulosGrade({{QStringLiteral("USUARIOID"), QStringLiteral("Cód. Usuário")}, {QStringLiteral("FORMULARIO"), QStringLiteral("Formulário")},
                  {QStringLiteral("INCLUIR"), QStringLiteral("Incluir")}, {QStringLiteral("ALTERAR"), QStringLiteral("Alterar")},
                  {QStringLiteral("EXCLUIR"), QStringLiteral("Excluir")}, {QStringLiteral("CONSULTAR"), QStringLiteral("Consultar")},
                  {QStringLiteral("IMPRIMIR"), QStringLiteral("Imprimir")}});
    GroupBox1->setTitle(QStringLiteral("  Acessos do Usuário : "));
    cbUsuario = new QComboBox(GroupBox1);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    GroupBox1Layout->addRow(QStringLiteral("Nome do Usuário"), cbUsuario);
    cbFormulario = new QComboBox(GroupBox1);
    cbFormulario->setObjectName(QStringLiteral("cbFormulario"));
    // Editable because the list holds only form names read from the dataset's rows; the first
    // access for another form has to be typed.
    cbFormulario->setEditable(true);
    GroupBox1Layout->addRow(QStringLiteral("Formulário"), cbFormulario);
    for (int i = 0; i < 5; ++i) {
        chk[i] = new QCheckBox(QString::fromUtf8(kRotulosAcessos[i]), GroupBox1);
        GroupBox1Layout->addRow(QString(), chk[i]);
    }
    lblComoValem = new QLabel(QStringLiteral(
        "Os acessos restringem o perfil do usuário no formulário informado (o nome da ação, como ac_cliente, "
        "ou o do formulário, como fCadCliente): cada direito desmarcado é retirado do que o perfil concede "
        "quando o formulário é aberto, e sem \"Consultar\" o formulário não abre para ele a partir do "
        "próximo login. Não se aplicam a administradores."), GroupBox1);
    lblComoValem->setObjectName(QStringLiteral("lblComoValem"));
    lblComoValem->setWordWrap(true);
    GroupBox1Layout->addRow(QString(), lblComoValem);
    // Keeps the controls in step with the grid. Having this form as the connection's context ends
    // the connection when the form is destroyed.
    connect(ds, &TClientDataSet::currentChanged, this, [this](int) { mostraLinha(); });
}

// Walks the dataset to fill the form names, which moves its current row; it therefore ends on the
// first row, not on the one selected before.
void TfCadAcessos::recarrega()
{
    TClientDataSet& ds = *DsPrinc();
    DMClient2->SelecionaFormularios();
    cbFormulario->clear();
    for (ds.First(); !ds.Eof(); ds.Next()) cbFormulario->addItem(ds.FieldByName(QStringLiteral("FORMULARIO")).AsString());
    ds.First();
    cbUsuario->clear();
    try {
        QSqlQuery q(DMServer->Conexao());
        // Each item carries the user's code as its data: mostraLinha searches by it and
        // ac_salvarExecute stores it, so users with equal names stay distinct.
        if (q.exec(QStringLiteral("select PKIDUSUARIO, NOME from USUARIO order by NOME")))
            while (q.next()) cbUsuario->addItem(q.value(1).toString(), q.value(0));
    } catch (const EKorva&) {
    }
    // The user list was refilled after the last move of the dataset, so the selection must be set
    // again here.
    mostraLinha();
}

// With no current row, it clears both boxes and unticks every right. A user code absent from the
// list gives index -1, which leaves no user selected.
void TfCadAcessos::mostraLinha()
{
    TClientDataSet* ds = DsPrinc();
    const bool linha = ds && ds->Active() && !ds->IsEmpty();
    cbUsuario->setCurrentIndex(linha ? cbUsuario->findData(ds->FieldByName(QStringLiteral("USUARIOID")).AsInteger()) : -1);
    cbFormulario->setCurrentText(linha ? ds->FieldByName(QStringLiteral("FORMULARIO")).AsString() : QString());
    // Only "S" ticks a box, after trimming: "S " counts as granted, while "N", an empty value or
    // null does not.
    for (int i = 0; i < 5; ++i)
        chk[i]->setChecked(linha && ds->FieldByName(QString::fromLatin1(kFlags[i])).AsString().trimmed() == QLatin1String("S"));
}

void TfCadAcessos::FormShow()
{
    TfFormBase::FormShow();
    recarrega();
}

void TfCadAcessos::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // Replaces the values of the row shown before with those of the row just inserted.
    mostraLinha();
    cbUsuario->setFocus();
}

void TfCadAcessos::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    cbUsuario->setFocus();
}

void TfCadAcessos::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds) return;
    // Checked before any field is written, so a refused save leaves the row's values as they were
    // and the form still in its editing state.
    ExigeAdministradorAcessos();
    if (ds->State() == TDataSetState::dsInsert || ds->State() == TDataSetState::dsEdit) {
        // With no user selected the code is stored as null rather than as an invalid number.
        ds->FieldByName(QStringLiteral("USUARIOID")).SetValue(cbUsuario->currentIndex() >= 0 ? cbUsuario->currentData() : QVariant());
        ds->FieldByName(QStringLiteral("FORMULARIO")).SetAsString(cbFormulario->currentText());
        for (int i = 0; i < 5; ++i)
            ds->FieldByName(QString::fromLatin1(kFlags[i])).SetAsString(chk[i]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    TfFormBase::ac_salvarExecute();
    recarrega();
}

void TfCadAcessos::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    // The check is made only when there is a row to delete; an empty or closed dataset goes
    // straight to the base form's handling.
    if (ds && ds->Active() && !ds->IsEmpty()) ExigeAdministradorAcessos();
    TfFormBase::ac_excluirExecute();
    recarrega();
}
