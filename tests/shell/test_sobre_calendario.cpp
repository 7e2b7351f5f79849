#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/Clock.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uCalendario.h"
#include "shell/uSobreSistema.h"

TEST(SobreSistema, ShowsVersionAndMachineIdentification)
{
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4.5"));
    TfSobreSistema f;
    EXPECT_EQ(f.windowTitle(), "Informações do Sistema");
    EXPECT_EQ(f.size(), QSize(976, 492));
    EXPECT_EQ(f.lbVersao->text(), "Versão do Software : 2.3.4.5");
    // Drive letter, "|", then the volume serial (eight hex digits, or empty when unreadable).
    EXPECT_TRUE(QRegularExpression("^C\\|([0-9A-F]{8})?$").match(f.lbID->text()).hasMatch()) << f.lbID->text().toStdString();
    EXPECT_EQ(f.btSair->text(), "&Sair");
    EXPECT_EQ(f.btSair->toolTip(), "Sair da Consulta");
    EXPECT_TRUE(f.Memo1->isReadOnly());
    QCoreApplication::setApplicationVersion(saved);
}

TEST(Calendario, OpensOnTodayAndSairClosesThePageOrTheWindow)
{
    Clock::SetFixed(QDateTime(QDate(2026, 2, 14), QTime(10, 0)));
    int pageCloses = 0;
    FormBaseHooks::FechaPagina() = [&](QWidget*) { ++pageCloses; return true; };
    {
        TfCalendario f;
        EXPECT_EQ(f.windowTitle(), "Calendário");
        f.show();
        EXPECT_EQ(f.MonthCalendar1->selectedDate(), QDate(2026, 2, 14));
        f.btSair->click();
        EXPECT_EQ(pageCloses, 1);
        EXPECT_TRUE(f.isVisible());  // the page owns the form: the main window closes it
    }
    FormBaseHooks::FechaPagina() = [](QWidget*) { return false; };
    {
        TfCalendario f;
        f.show();
        f.btSair->click();
        EXPECT_FALSE(f.isVisible());
    }
    FormBaseHooks::Reset();
    Clock::SetFixed(QDateTime());
}
