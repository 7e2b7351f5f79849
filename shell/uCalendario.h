// The calendar page: a month calendar set to today.
#pragma once

#include <QDialog>

class QCalendarWidget;
class QPushButton;

class TfCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TfCalendario(QWidget* owner = nullptr);
    QCalendarWidget* MonthCalendar1 = nullptr;
    QPushButton* btSair = nullptr;
    void btSairClick();
protected:
    void showEvent(QShowEvent* e) override;
};
