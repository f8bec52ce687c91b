// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"

namespace tavrel {

QString dataFolder(const QString& purpose) {
    // Named here rather than by the application's name, which differs between the window and
    // the command line, so that both find each other's files.
    return dataHome() + QStringLiteral("/tavrel-editor/") + purpose;
}

} // namespace tavrel
