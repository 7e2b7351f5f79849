/*
 * Enters or edits one child row through plain Qt widgets that are not bound to the dataset.
 * FormShow copies the current row, or the defaults of a new one, into the widgets; bbGravarClick
 * checks the name, writes the widgets back into the same row and leaves the end of the save to the
 * base form. bInserir is read by both, so it has to be settled before the form is shown.
 * semNascimento_ carries from one method to the other whether the date on the picker was ever
 * given.
 */
#include "registrations/uCadClienteFilhos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace {
// These two texts are the button captions and also the values written to SEXO and compared on
// load, so changing one breaks the match with rows already stored.
const QString kMasculino = QStringLiteral("Masculino");
const QString kFeminino = QStringLiteral("Feminino");
}  // namespace

TfCadClienteFilhos::TfCadClienteFilhos(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadClienteFilhos"));
    setWindowTitle(QStringLiteral("Cadastra Filhos"));
    SetDsPrinc(DMClient2 ? DMClient2->cdsClienteFilhos : nullptr);
    auto* f = new QFormLayout(PainelCampos);
    edtNome = new QLineEdit(PainelCampos);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    connect(edtNome, &QLineEdit::textEdited, edtNome, [this](const QString& t) {
        if (t == t.toUpper()) return;
        // setText moves the cursor to the end, so its place is put back; otherwise a letter typed
        // in the middle of the name would throw the user to the end. setText does not emit
        // textEdited, so this does not call itself.
        const int pos = edtNome->cursorPosition();
        edtNome->setText(t.toUpper());
        edtNome->setCursorPosition(pos);
    });
    dtpNascimento = new QDateEdit(Clock::Today(), PainelCampos);
    dtpNascimento->setObjectName(QStringLiteral("dtpNascimento"));
    dtpNascimento->setCalendarPopup(true);
    dtpNascimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A date set by code clears the flag too, which is why FormShow decides semNascimento_ only
    // after its setDate calls.
    connect(dtpNascimento, &QDateEdit::dateChanged, this, [this] { semNascimento_ = false; });
    auto* sexo = new QGroupBox(QStringLiteral(" Sexo : "), PainelCampos);
    sexo->setObjectName(QStringLiteral("rgSexo"));
    auto* h = new QHBoxLayout(sexo);
    rbMasculino = new QRadioButton(kMasculino, sexo);
    rbMasculino->setObjectName(QStringLiteral("rbMasculino"));
    rbFeminino = new QRadioButton(kFeminino, sexo);
    rbFeminino->setObjectName(QStringLiteral("rbFeminino"));
    rbMasculino->setChecked(true);
    h->addWidget(rbMasculino);
    h->addWidget(rbFeminino);
    f->addRow(QStringLiteral("Nome do Filho(a)"), edtNome);
    f->addRow(QStringLiteral("Data do Nascimento"), dtpNascimento);
    f->addRow(sexo);
    resize(460, 220);
}

void TfCadClienteFilhos::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    if (!ds) return;
    semNascimento_ = false;
    if (bInserir) {
        dtpNascimento->setDate(Clock::Today());
        edtNome->clear();
        rbMasculino->setChecked(true);
    } else {
        const TField& nasc = ds->FieldByName(QStringLiteral("DTNASCFILHOS"));
        if (!nasc.IsNull()) dtpNascimento->setDate(nasc.AsDate());
        // Without a stored birth date the picker shows a date nobody gave: it is written only
        // once the user sets one.
        semNascimento_ = nasc.IsNull();
        edtNome->setText(ds->FieldByName(QStringLiteral("NOME")).AsString());
        const bool masculino = ds->FieldByName(QStringLiteral("SEXO")).AsString().trimmed() == kMasculino;
        (masculino ? rbMasculino : rbFeminino)->setChecked(true);
    }
    edtNome->setFocus();
}

void TfCadClienteFilhos::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    if (!ds) return;
    const QString nome = edtNome->text().trimmed();
    if (nome.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessario informar o Nome."));
        edtNome->setFocus();
        return;
    }
    // Company and client are written only for a new row; an edited child keeps the ones it has.
    if (bInserir) {
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(iID_Empresa);
        ds->FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(iID_Cliente);
    }
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // A new child stores the date shown, today's if the user left it alone. An edited one that had
    // no date keeps it null until the picker changes.
    if (bInserir || !semNascimento_) ds->FieldByName(QStringLiteral("DTNASCFILHOS")).SetAsDate(dtpNascimento->date());
    ds->FieldByName(QStringLiteral("NOME")).SetAsString(nome.toUpper());
    ds->FieldByName(QStringLiteral("SEXO")).SetAsString(rbMasculino->isChecked() ? kMasculino : kFeminino);
    TfFormBaseLancamentos::bbGravarClick();
}
