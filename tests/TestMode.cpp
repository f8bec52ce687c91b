// SPDX-License-Identifier: MIT
// Built into every test program: undo records and any other data the editor keeps go to a
// folder of the test's own, also when a test is started by hand, never to the user's.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void useTestDataFolder() {
    // CTest gives each test a data folder; by hand, a new one that goes when the test ends.
    // Programs the test starts inherit it. On Linux through the user's data location, as
    // players move it; elsewhere the system's location has no variable, so through ours.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const char* variable = "XDG_DATA_HOME";
#else
    const char* variable = "TAVREL_DATA_HOME";
    QStandardPaths::setTestModeEnabled(true);
#endif
    if (qEnvironmentVariableIsEmpty(variable)) {
        static QTemporaryDir folder;
        qputenv(variable, folder.path().toLocal8Bit());
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTestDataFolder)
