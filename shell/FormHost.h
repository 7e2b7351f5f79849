// Puts a form built on QWidget (the registration base forms) into the QDialog the
// form factory and the main window's pages expect. The dialog takes the form's
// caption, passes "NameMenuAction" and "Tag" on to it, and closes when the form
// closes itself.
#pragma once

#include <QDialog>
#include <QPointer>

class THostForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE SetNameMenuAction)
public:
    THostForm(QWidget* form, QWidget* owner);
    QWidget* Form() const { return form_; }
    QString NameMenuAction() const;
    void SetNameMenuAction(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> form_;
};

QDialog* HospedaForm(QWidget* form, QWidget* owner);
