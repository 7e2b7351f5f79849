// Puts a form built on the plain base form (a widget) into the window the form
// factory hands to the main window: a page or a modal window. The window takes the
// form's caption and "Tag", passes "NameMenuAction" on to the form, asks the form
// before it closes, and goes away (page or window) when the form closes itself.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class TFormHost : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE SetNameMenuAction)
public:
    TFormHost(QWidget* form, QWidget* owner);
    QWidget* Form() const { return form_; }
    QString NameMenuAction() const;
    void SetNameMenuAction(const QString& s);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> form_;
    bool fechando_ = false;
};

// The creator of the form factory for a form of class T built on the plain base form.
template <class T>
QDialog* CriaFormHospedado(QWidget* owner)
{
    return new TFormHost(new T(nullptr), owner);
}
