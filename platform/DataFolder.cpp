// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"

#include <QStandardPaths>

namespace tavrel {

QString dataFolder(const QString& purpose) {
    // TAVREL_DATA_HOME moves the records where the user wants them (beside a portable
    // emulator, on a stick); else the user's data location. Named here rather than by the
    // application's name, which differs between the window and the command line, so that
    // both find each other's files.
    const QString chosen = qEnvironmentVariable("TAVREL_DATA_HOME");
    const QString home = chosen.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             : chosen;
    return home + QStringLiteral("/tavrel-editor/") + purpose;
}

} // namespace tavrel
