// Entry point of every test binary: a headless application object, then GoogleTest.
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Clock.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The forms' fixed waits cost nothing in tests.
    Clock::SetPausas(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
