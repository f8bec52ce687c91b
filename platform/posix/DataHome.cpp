// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"
#include "platform/PathBytes.h"

#include <QStandardPaths>

namespace tavrel {

namespace {

// A folder named by a variable: its bytes, which need not be UTF-8; empty when the variable
// is not set or not an absolute path.
QString folderFrom(const char* variable) {
    const QByteArray bytes = qgetenv(variable);
    return bytes.startsWith('/') ? decodePath(bytes) : QString();
}

} // namespace

QString dataHome() {
    if (const QByteArray chosen = qgetenv("TAVREL_DATA_HOME"); !chosen.isEmpty()) {
        return decodePath(chosen);
    }
#ifndef Q_OS_MACOS
    // The XDG rule, as Qt follows it, but without decoding the names as text.
    if (QString xdg = folderFrom("XDG_DATA_HOME"); !xdg.isEmpty()) {
        return xdg;
    }
    if (const QString home = folderFrom("HOME"); !home.isEmpty()) {
        return home + QStringLiteral("/.local/share");
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace tavrel
