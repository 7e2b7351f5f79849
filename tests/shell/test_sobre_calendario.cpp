/*
 * Checks the system information box and the calendar form by building them directly, without the
 * main window. The information box is compared with the application version, a machine
 * identification pattern and the font its pictures need. The calendar is opened on a fixed date
 * and closed through its button, once with a page hook that takes the closing over and once with a
 * hook that declines it. The version, the clock and the hook are shared by the whole process, so
 * the tests put them back when they end.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uCalendario.h"
#include "shell/uSobreSistema.h"

TEST(SobreSistema, ShowsVersionAndMachineIdentification)
{
    // The version belongs to the whole process. It is set before the form is built, because the
    // label is checked without any further refresh, and the saved one returns at the end.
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

TEST(SobreSistema, PicturesUseAnInstalledFaceThatHasTheirCharacters)
{
    const QFont f = TfSobreSistema::FonteFiguras();
    EXPECT_EQ(f.family(), "Liberation Sans");
    if (!QFontDatabase::families().contains("Liberation Sans"))
        GTEST_SKIP() << "Liberation Sans is not installed (Debian package fonts-liberation2)";
    // The face asked for is the face drawn with, not a stand-in.
    EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");
    const QFontMetrics fm(f);
    // Going through UCS-4 tests whole code points, so a character stored as a surrogate pair is
    // looked up once and not as two halves.
    for (const QString& letras : TfSobreSistema::LetrasFiguras())
        for (char32_t c : letras.toUcs4()) EXPECT_TRUE(fm.inFontUcs4(c)) << letras.toStdString();

    TfSobreSistema box;
    EXPECT_EQ(QFontInfo(box.Memo1->font()).family(), "Liberation Sans");
    box.show();
    SaveScreenshot(&box, "sobre_sistema");
}

TEST(Calendario, OpensOnTodayAndSairClosesThePageOrTheWindow)
{
    Clock::SetFixed(QDateTime(QDate(2026, 2, 14), QTime(10, 0)));
    int pageCloses = 0;
    // Returning true tells the form that a page was closed for it, so the button leaves the window
    // itself alone.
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
    // Returning false means no page holds the form, and the button then closes the window itself.
    FormBaseHooks::FechaPagina() = [](QWidget*) { return false; };
    {
        TfCalendario f;
        f.show();
        f.btSair->click();
        EXPECT_FALSE(f.isVisible());
    }
    // Both settings outlive the test. The null date-time replaces the fixed 14 February so that it
    // does not reach other tests.
    FormBaseHooks::Reset();
    Clock::SetFixed(QDateTime());
}
