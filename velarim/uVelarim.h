// The please-wait window of Velarim: one small centred tool window with the wait picture.
// The program reads no arguments, writes nothing and runs until it is ended from outside
// or its window is closed.
#pragma once

#include <QWidget>

class QApplication;
class QCloseEvent;
class QShowEvent;
class QLabel;

class TfrmVelarim : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVelarim(QWidget* parent = nullptr);
    ~TfrmVelarim() override;

    QLabel* Image1 = nullptr;

    // The icon of the program, in all its sizes.
    static QIcon ProgramIcon();

    void FormShow();

signals:
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The program's one form, while it exists.
extern TfrmVelarim* frmVelarim;

// Runs the program on an application object already made: creates the form as the main
// window, shows it and runs the message loop until the window is closed or the loop is
// ended. Returns the loop's exit code.
int RunVelarim(QApplication& app);
