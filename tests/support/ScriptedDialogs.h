// A dialog service for tests: records every text it is shown and gives the
// answers the test queued (yes / OK when nothing is queued).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

#include "platform/DialogService.h"

class ScriptedDialogs : public IDialogService {
public:
    struct Shown { QString kind; QString text; QString caption; };
    std::vector<Shown> shown;
    std::deque<int> answers;          // IDYES/IDNO/IDOK... for MessageBox, also used by MessageDlg
    std::deque<QString> inputs;       // InputQuery values; empty queue = cancelled
    std::deque<QString> supervisorPasswords;  // supervisor-password answers; empty queue = cancelled
    std::deque<QString> files;        // file chooser answers
    std::deque<int> modalResults;     // ShowModal results (default 1 = OK)
    std::function<int(QDialog*)> onShowModal;  // drives a modal window instead of a fixed result
    std::function<void(const QString&)> onQuestion;  // runs while a MessageDlg/MessageBox is up, before its answer
    std::function<void()> onSupervisor;  // runs while the supervisor-password window is up, before its answer
    QStringList progress;             // "shown:<title>" / "closed:<title>"
    QStringList progressTexts;        // "<title>: <text>" of each window shown
    int bringToFront = 0;

    void ShowMessage(const QString& text) override { shown.push_back({"message", text, {}}); }
    ModalResult MessageDlg(const QString& text, MsgType, MsgButtons buttons, MsgButton) override;
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString OpenFileName(const QString& caption, const QString&, const QString&) override { return nextFile(caption); }
    QString SaveFileName(const QString& caption, const QString&, const QString&) override { return nextFile(caption); }
    QString ChooseFolder(const QString& caption, const QString&) override { return nextFile(caption); }
    int ShowModal(QDialog* dialog) override;
    void ProgressShown(const QString& title, const QString& text) override
    {
        progress << "shown:" + title;
        progressTexts << title + ": " + text;
    }
    void ProgressClosed(const QString& title) override { progress << "closed:" + title; }
    void BringToFront() override { ++bringToFront; }
    bool SupervisorPassword(QString& value) override
    {
        shown.push_back({"supervisor", QStringLiteral("Entre com a Senha Master"), QStringLiteral("SENHA MASTER")});
        if (onSupervisor) onSupervisor();
        if (supervisorPasswords.empty()) return false;
        value = supervisorPasswords.front();
        supervisorPasswords.pop_front();
        return true;
    }

    // The message panel: kind "panel", caption = the two further lines joined by "|",
    // and the colour kept in panelColours.
    std::vector<unsigned> panelColours;
    void MessagePanel(const QString& text, const QString& line1, const QString& line2, unsigned rgb) override
    {
        shown.push_back({"panel", text, line1 + QLatin1Char('|') + line2});
        panelColours.push_back(rgb);
    }

    // Every text shown, in order.
    QStringList texts() const;
    // The texts shown as messages or questions (not the windows, inputs, file choosers or
    // password prompts), in order.
    QStringList avisos() const
    {
        QStringList l;
        for (const auto& s : shown)
            if (s.kind == "message" || s.kind == "panel" || s.kind == "box" || s.kind == "dialog") l << s.text;
        return l;
    }
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
    bool sawText(const QString& part) const;
    void clear() { shown.clear(); progress.clear(); progressTexts.clear(); }

private:
    QString nextFile(const QString& caption);
};

// Installs a fresh scripted service for the scope of a test and restores the Qt one.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs() : service(std::make_shared<ScriptedDialogs>()) { SetDialogService(service); }
    ~ScopedScriptedDialogs() { SetDialogService(nullptr); }
    ScriptedDialogs* operator->() { return service.get(); }
    ScriptedDialogs& operator*() { return *service; }
    std::shared_ptr<ScriptedDialogs> service;
};
