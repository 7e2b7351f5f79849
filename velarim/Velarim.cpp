// Velarim: shows the please-wait window until it is ended from outside.
#include "velarim/uVelarim.h"

#include <QApplication>

#include <csignal>
#include <unistd.h>

namespace {

// Ending the program is its normal end and it keeps nothing to save: leave at once, with
// the exit code of a clean end.
extern "C" void endOnRequest(int)
{
    _exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    struct sigaction sa {};
    sa.sa_handler = endOnRequest;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    // The command line is not read, not even the toolkit's own options.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("Velarim"), nullptr};
    QApplication app(qtArgc, qtArgv);
    app.setApplicationName(QStringLiteral("Velarim"));
    return RunVelarim(app);
}
