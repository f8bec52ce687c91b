// SPDX-License-Identifier: MIT
#include "platform/Folders.h"

#include <QDir>

namespace tavrel::fs {

namespace {

// The folder holding name: "/" for a name at the root, the name itself at a root.
QString parentOf(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return name;
    }
    return slash == 0 ? QStringLiteral("/") : name.left(slash);
}

} // namespace

QStringList missingFolders(const QString& folder,
                           const std::function<bool(const QString&)>& exists) {
    QStringList missing;
    for (QString each = QDir::cleanPath(folder); !exists(each);) {
        missing.prepend(each);
        const QString parent = parentOf(each);
        if (parent == each) {
            break;
        }
        each = parent;
    }
    return missing;
}

} // namespace tavrel::fs
