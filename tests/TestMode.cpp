// SPDX-License-Identifier: MIT
// Built into every test program: undo records and any other data the editor keeps go to a
// folder of the test's own, also when a test is started by hand, never to the user's.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void useTestDataFolder() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // CTest gives each test a data folder; by hand, a new one that goes when the test ends.
    // Programs the test starts inherit it.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
        static QTemporaryDir folder;
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
    }
#else
    QStandardPaths::setTestModeEnabled(true);
#endif
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTestDataFolder)
