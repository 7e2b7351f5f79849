/*
 * Shows the program's messages, questions, file choosers and password prompt as Qt dialogs, behind
 * one replaceable service object. Callers reach it through Dialogs(), which creates the Qt service
 * when none is installed, and SetDialogService() swaps the pointer that both share. The two kinds
 * of message box translate their button flags into Qt buttons, run the box modally and translate
 * the pressed button back. The file choosers first pass their filter through QtFileFilter().
 * Dialogs built here take the active window as parent.
 */
#include "platform/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

namespace {
// Holds the installed service. It is returned by reference so that Dialogs() and
// SetDialogService() can assign to it, and being a function-local static it exists from the first
// call on.
std::shared_ptr<IDialogService>& current()
{
    static std::shared_ptr<IDialogService> service;
    return service;
}

QWidget* activeParent()
{
    // Null when no window of the program is active; the dialog then simply has no parent.
    QWidget* w = QApplication::activeWindow();
    return w;
}

QMessageBox::Icon iconFor(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString titleFor(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral("Aviso");
    case MsgType::Error: return QStringLiteral("Erro");
    case MsgType::Information: return QStringLiteral("Informação");
    case MsgType::Confirmation: return QStringLiteral("Confirmação");
    case MsgType::Custom: break;
    }
    // Custom has no title of its own and takes the application name.
    return QApplication::applicationName();
}

// Returns the value of the standard button pressed, which callers compare with the buttons they
// know.
int runBox(QMessageBox& box)
{
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}
} // namespace

namespace dialogservice_filter {
// Whether a bracketed text is a list of file patterns ("*.CSV", "*.txt *.TXT", "nfe?.xml").
bool isPatternList(const QString& inside)
{
    const QStringList parts = inside.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    // Empty brackets are not a pattern list, so a description ending in "()" keeps them.
    if (parts.isEmpty()) return false;
    for (const QString& p : parts)
        if (!p.contains(QLatin1Char('*')) && !p.contains(QLatin1Char('?'))) return false;
    return true;
}

QString onePair(QString description, const QString& patterns)
{
    description = description.trimmed();
    // Qt separates patterns with blanks: "*.txt;*.TXT" becomes "*.txt *.TXT".
    const QString list = patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    if (list.isEmpty()) return description;
    // A description that ends with its own pattern list in brackets drops it for the real one.
    if (description.endsWith(QLatin1Char(')'))) {
        // Takes the last bracket pair. In "CSV (*.CSV)", open is 4 and the size 11, so mid(5, 5)
        // yields "*.CSV" and the description is cut to "CSV". "Notas (2024)" stays whole, as 2024
        // has no wildcard.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && isPatternList(description.mid(open + 1, description.size() - open - 2)))
            description = description.left(open).trimmed();
    }
    // The two-argument arg() fills both places at once, so a "%2" inside the description isn't
    // replaced by the pattern list.
    return description.isEmpty() ? QStringLiteral("(%1)").arg(list) : QStringLiteral("%1 (%2)").arg(description, list);
}
} // namespace dialogservice_filter

QString QtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList items = filter.split(QLatin1Char('|'));
    QStringList pairs;
    // Items go in twos, description then patterns. An odd item at the end gets empty patterns and
    // shows its description alone.
    for (qsizetype i = 0; i < items.size(); i += 2) {
        const QString description = items[i];
        const QString patterns = i + 1 < items.size() ? items[i + 1] : QString();
        // Drops the empty item left by a closing bar: "CSV|*.CSV|" splits into three items, the
        // last one empty.
        if (description.trimmed().isEmpty() && patterns.trimmed().isEmpty()) continue;
        pairs << dialogservice_filter::onePair(description, patterns);
    }
    return pairs.join(QStringLiteral(";;"));
}

IDialogService& Dialogs()
{
    // The service is created on first use and again after a reset to null. Call this afresh
    // instead of keeping the reference, because SetDialogService() releases the pointer held here.
    auto& s = current();
    if (!s) s = std::make_shared<QtDialogService>();
    return *s;
}

void SetDialogService(std::shared_ptr<IDialogService> service)
{
    current() = std::move(service);
}

void QtDialogService::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
    runBox(box);
}

ModalResult QtDialogService::MessageDlg(const QString& text, MsgType type, MsgButtons buttons, MsgButton defaultButton)
{
    QMessageBox box(iconFor(type), titleFor(type), text, QMessageBox::NoButton, activeParent());
    struct Map { MsgButton b; QMessageBox::StandardButton q; ModalResult r; QString caption; };
    // One row ties together the flag bit, the Qt button, the answer returned and the Portuguese
    // caption. A new MsgButton needs a row here, or it is neither shown nor reported.
    const Map map[] = {
        {mbYes, QMessageBox::Yes, ModalResult::Yes, QStringLiteral("&Sim")},
        {mbNo, QMessageBox::No, ModalResult::No, QStringLiteral("&Não")},
        {mbOK, QMessageBox::Ok, ModalResult::OK, QStringLiteral("OK")},
        {mbCancel, QMessageBox::Cancel, ModalResult::Cancel, QStringLiteral("Cancelar")},
        {mbAbort, QMessageBox::Abort, ModalResult::Abort, QStringLiteral("&Abortar")},
        {mbRetry, QMessageBox::Retry, ModalResult::Retry, QStringLiteral("&Repetir")},
        {mbIgnore, QMessageBox::Ignore, ModalResult::Ignore, QStringLiteral("&Ignorar")},
        {mbAll, QMessageBox::YesToAll, ModalResult::All, QStringLiteral("&Todos")},
    };
    for (const auto& m : map) {
        if (buttons & m.b) {
            QPushButton* pb = box.addButton(m.q);
            pb->setText(m.caption);
            // A defaultButton that isn't among the requested buttons matches nothing here, as with
            // mbYesNo and the declared default mbOK; Qt then picks the default itself.
            if (m.b == defaultButton) box.setDefaultButton(pb);
        }
    }
    const int res = runBox(box);
    for (const auto& m : map)
        if (res == m.q) return m.r;
    // A result that matches no row counts as Cancel, even if no Cancel button was shown.
    return ModalResult::Cancel;
}

int QtDialogService::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is a number in the second hex digit, not a set of bits: 0x30 is the warning icon,
    // though it equals error | question. MB_YESNO | MB_ICONQUESTION is 0x24, giving icon 0x20 here
    // and buttons 0x4 below.
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationName() : caption, text, QMessageBox::NoButton, activeParent());
    // Pairs each Qt button with the ID to return. The order matters, since MB_DEFBUTTON2 refers to
    // the second entry.
    QList<QPair<QMessageBox::StandardButton, int>> buttons;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    // Covers MB_OK and also button values with no case of their own.
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    int index = 0;
    for (const auto& b : buttons) {
        QPushButton* pb = box.addButton(b.first);
        // Yes, No and Cancel get fixed Portuguese captions; the other buttons keep the text Qt
        // gives them.
        if (b.first == QMessageBox::Yes) pb->setText(QStringLiteral("&Sim"));
        if (b.first == QMessageBox::No) pb->setText(QStringLiteral("&Não"));
        if (b.first == QMessageBox::Cancel) pb->setText(QStringLiteral("Cancelar"));
        // The first button is the default unless MB_DEFBUTTON2 is set, which picks the second.
        // With a single OK button and that flag, no default is set here.
        if ((index == 1 && (flags & MB_DEFBUTTON2)) || (index == 0 && !(flags & MB_DEFBUTTON2))) box.setDefaultButton(pb);
        ++index;
    }
    const int res = runBox(box);
    for (const auto& b : buttons)
        if (res == b.first) return b.second;
    // Returned even for boxes without a Cancel button, so AskYesNo(), which tests for IDYES, reads
    // it as no.
    return IDCANCEL;
}

bool QtDialogService::InputQuery(const QString& caption, const QString& prompt, QString& value, bool password)
{
    bool ok = false;
    const QString v = QInputDialog::getText(activeParent(), caption, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    // value also supplies the initial text, and a cancelled prompt leaves it as it was.
    if (ok) value = v;
    return ok;
}

QString QtDialogService::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(activeParent(), caption, folder, QtFileFilter(filter));
}

QString QtDialogService::SaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(activeParent(), caption, folder, QtFileFilter(filter));
}

QString QtDialogService::ChooseFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(activeParent(), caption, folder);
}

int QtDialogService::ShowModal(QDialog* dialog)
{
    // The dialog isn't deleted here; it stays with the caller, who can still read its fields after
    // the call.
    return dialog->exec();
}

// Builds its own dialog instead of using the inherited InputQuery() prompt, so that the edit can
// limit the length. The dialog lives on the stack and destroys its child widgets on return, so the
// text is copied out before that.
bool QtDialogService::SupervisorPassword(QString& value)
{
    QDialog dlg(activeParent());
    dlg.setObjectName(QStringLiteral("fSenhaMaster"));
    dlg.setWindowTitle(QStringLiteral("SENHA MASTER"));
    dlg.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(QStringLiteral("Entre com a Senha Master"), &dlg));
    auto* edit = new QLineEdit(&dlg);
    edit->setObjectName(QStringLiteral("EditSenhaMasterConfirma"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kSupervisorPasswordMaxLength);
    v->addWidget(edit);
    auto* buttons = new QDialogButtonBox(&dlg);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOK"));
    // Lets Enter in the edit accept the dialog.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbCancelar"));
    // Accepting and rejecting hang on the two buttons' own clicks; the button box's signals are
    // not connected.
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    v->addWidget(buttons);
    edit->setFocus();
    // Cancelling or closing the window returns here with value untouched.
    if (dlg.exec() != QDialog::Accepted) return false;
    value = edit->text();
    return true;
}

void QtDialogService::BringToFront()
{
    if (QWidget* w = QApplication::activeWindow()) {
        w->raise();
        w->activateWindow();
        return;
    }
    // With no active window, the first visible top-level window without a parent is raised, and
    // the search stops there. Qt counts a minimized window as visible, so it is found too and has
    // to be restored first.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->parentWidget()) {
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            break;
        }
    }
}
