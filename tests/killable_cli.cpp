// SPDX-License-Identifier: MIT
// tavrel-cli as the tests kill it: with TAVREL_KILL_AT=N set, the process kills itself
// right before its Nth file operation, as a crash or `kill -9` would stop it there. Without
// it, it runs as tavrel-cli and says on standard error how many file operations it made.
#include "cli/Cli.h"
#include "platform/DiskFiles.h"
#include "tests/FaultyFiles.h"
#include "tests/Fixtures.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Ends the process at once, as the system ends a killed one: on Windows with the exit code
// QProcess gives a process it kills, which it reports as a crash.
[[noreturn]] void killHere(int step) {
    // Said first, unbuffered, so that the test knows where it stopped if the system is slow
    // to report its end.
    std::fprintf(stderr, "%s%d\n", tavrel::test::kStopsHere, step);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    TerminateProcess(GetCurrentProcess(), 0xf291);
#else
    std::raise(SIGKILL);
#endif
    std::abort();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    tavrel::DiskFiles disk;
    tavrel::test::FaultyFiles files(disk);
    const int killAt = qEnvironmentVariableIntValue("TAVREL_KILL_AT");
    files.beforeStep = [killAt](int step) {
        if (step == killAt) {
            killHere(step);
        }
    };
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    const int status = tavrel::cli::run(QCoreApplication::arguments().mid(1), out, err, files, &in);
    for (const QString& call : files.log) {
        err << "step: " << call << '\n';
    }
    return status;
}
