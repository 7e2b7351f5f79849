// The keyboard component of a form: while active, Enter (moEnter) and the Down
// arrow (moUpDn) move the focus to the next control, the Up arrow (moUpDn) to the
// previous one, and Esc closes the form (and ends the program on the login form).
// The form's own key-down handler keeps running after it in every case.
#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QWidget;

enum TDosMoveOption : unsigned { moEnter = 1, moUpDn = 2, moClick = 4 };
using TDosMoveOptions = unsigned;

class TDosMove : public QObject {
    Q_OBJECT
public:
    // `formKeyDown` is the key-down handler the form had; it keeps running.
    // A second instance on the same form raises "TDosMove can have only one instance per form".
    explicit TDosMove(QWidget* form, std::function<void(QKeyEvent*)> formKeyDown = {});
    ~TDosMove() override;

    bool Active = false;
    TDosMoveOptions Options = 0;

    // The key-down handler (what the form's key preview runs); true when the key was used.
    bool KeyDown(QKeyEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> form_;
    std::function<void(QKeyEvent*)> kept_;

};
