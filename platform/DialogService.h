// Every message, question, password prompt, file chooser and modal window of the
// program goes through this service, so that tests can answer them.
#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons a message dialog can show, and the answer that each one gives.
enum MsgButton : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
};
using MsgButtons = unsigned;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;

enum class ModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8 };

// Flags of the Windows-style message box (Application.MessageBox).
enum MessageBoxFlag : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100,
};
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

class IDialogService {
public:
    virtual ~IDialogService() = default;

    // A plain message with an OK button (ShowMessage).
    virtual void ShowMessage(const QString& text) = 0;
    // A typed message dialog with buttons; returns the button pressed (MessageDlg).
    virtual ModalResult MessageDlg(const QString& text, MsgType type, MsgButtons buttons, MsgButton defaultButton = mbOK) = 0;
    // The Windows-style message box with caption and flags; returns IDOK, IDYES, ...
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // A line of input; false when cancelled. `password` masks the typing.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password = false) = 0;
    // File choosers; empty when cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFolder(const QString& caption, const QString& folder) = 0;
    // Shows a window modally and returns its result (the only way forms call exec()).
    virtual int ShowModal(QDialog* dialog) = 0;
    // A non-modal progress or message window was shown / closed (tests observe these).
    virtual void ProgressShown(const QString& title, const QString& text) = 0;
    virtual void ProgressClosed(const QString& title) = 0;
    // Brings the program's window to the front (Application.BringToFront / Restore).
    virtual void BringToFront() = 0;
    // The supervisor-password prompt ("SENHA MASTER"): the typed text in `value`; false
    // when cancelled. The caller checks the text. By default a masked line of input; the
    // edit takes kSupervisorPasswordMaxLength characters, the longest password there is.
    virtual bool SupervisorPassword(QString& value)
    { return InputQuery(QStringLiteral("SENHA MASTER"), QStringLiteral("Entre com a Senha Master"), value, true); }
    // The message panel as a notice with its OK button (modal): the main text, two further
    // lines (a line of "*" is hidden; usually the program's title line and "Modulo - ..."),
    // and the panel's colour as 0xRRGGBB (white 0xFFFFFF, yellow 0xFFFF00, green 0x008000).
    // The data layer shows its notices this way; the shell shows its message panel, the
    // default is a plain warning message.
    virtual void MessagePanel(const QString& text, const QString& line1, const QString& line2, unsigned rgb)
    {
        (void)line1; (void)line2; (void)rgb;
        MessageDlg(text, MsgType::Warning, mbOK);
    }
};

// The longest supervisor password (the first start, the environment and the general
// settings accept up to this many characters); the prompt takes as many.
constexpr int kSupervisorPasswordMaxLength = 64;

// The service in force; the Qt one by default.
IDialogService& Dialogs();
// Installs another service (tests); pass nullptr to return to the Qt one.
void SetDialogService(std::shared_ptr<IDialogService> service);

// A file-type filter in the Windows form, descriptions and patterns alternating between
// bars ("Arquivos CSV (*.CSV)|*.CSV|Todos (*.*)|*.*"), in the form of Qt's file choosers
// ("Arquivos CSV (*.CSV);;Todos (*.*)"). The patterns of each pair (";" between them) go
// in brackets after the description, replacing a bracketed pattern list the description
// already shows. A filter without bars is already in Qt's form and comes back unchanged.
QString QtFileFilter(const QString& filter);

// Short forms used all over the program.
inline void ShowMessage(const QString& text) { Dialogs().ShowMessage(text); }
inline ModalResult MessageDlg(const QString& text, MsgType type, MsgButtons buttons, MsgButton def = mbOK)
{ return Dialogs().MessageDlg(text, type, buttons, def); }
// A yes/no question; true for yes.
inline bool AskYesNo(const QString& text, const QString& caption = QString())
{ return Dialogs().MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES; }

// The Qt implementation: real dialogs on the screen.
class QtDialogService : public IDialogService {
public:
    void ShowMessage(const QString& text) override;
    ModalResult MessageDlg(const QString& text, MsgType type, MsgButtons buttons, MsgButton defaultButton) override;
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& folder) override;
    int ShowModal(QDialog* dialog) override;
    void ProgressShown(const QString&, const QString&) override {}
    void ProgressClosed(const QString&) override {}
    void BringToFront() override;
    bool SupervisorPassword(QString& value) override;
};
