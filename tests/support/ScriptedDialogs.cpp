/*
 * Every prompt is appended to one shared record before it is answered, so a test can check even
 * those that came back cancelled. Replies are taken from the front of queues, and must be queued
 * in the order the prompts will appear.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>

ModalResult ScriptedDialogs::MessageDlg(const QString& text, MsgType, MsgButtons buttons, MsgButton)
{
    shown.push_back({"dialog", text, {}});
    // Runs before the queue is read, so the hook can still queue the answer to this very question.
    if (onQuestion) onQuestion(text);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return ModalResult(a);
    }
    if (buttons & mbYes) return ModalResult::Yes;
    return ModalResult::OK;
}

int ScriptedDialogs::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    shown.push_back({"box", text, caption});
    if (onQuestion) onQuestion(text);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // The low four bits hold the button set; icon and default-button flags are masked off, so
    // MB_YESNO with an icon still gives IDYES.
    const unsigned kind = flags & 0x0F;
    return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
}

bool ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value, bool)
{
    shown.push_back({"input", prompt, caption});
    // Cancelled: value keeps what the caller put in it.
    if (inputs.empty()) return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
}

int ScriptedDialogs::ShowModal(QDialog* dialog)
{
    shown.push_back({"modal", dialog ? dialog->windowTitle() : QString(), {}});
    // The hook takes precedence and leaves modalResults unconsumed.
    if (onShowModal) return onShowModal(dialog);
    if (modalResults.empty()) return QDialog::Accepted;
    const int r = modalResults.front();
    modalResults.pop_front();
    return r;
}

QString ScriptedDialogs::nextFile(const QString& caption)
{
    shown.push_back({"file", caption, {}});
    if (files.empty()) return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList l;
    for (const auto& s : shown) l << s.text;
    return l;
}

bool ScriptedDialogs::sawText(const QString& part) const
{
    // Case-sensitive, and searches window titles and file captions too.
    for (const auto& s : shown)
        if (s.text.contains(part)) return true;
    return false;
}
