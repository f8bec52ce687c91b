// SPDX-License-Identifier: MIT
#include "platform/Folders.h"

#include "platform/Translations.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel::fs {

Result<QStringList> makeFolder(const QString& folder) {
    QStringList missing;
    for (QString each = QDir::cleanPath(folder); !QFileInfo::exists(each);) {
        missing.prepend(each);
        const QString parent = QFileInfo(each).path();
        if (parent == each) {
            break;
        }
        each = parent;
    }
    if (!QDir().mkpath(folder)) {
        return makeError(ErrorNumber::PathNotFound, folder,
                         PlatformText::tr("cannot create this folder"));
    }
    return missing;
}

Result<QStringList> namesIn(const QString& folder, const QString& suffix) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        return QStringList();
    }
    // An empty list from a folder that cannot be read would hide what is in it.
    if (!info.isDir() || !info.isReadable()) {
        return makeError(ErrorNumber::PathFileAccess, folder,
                         PlatformText::tr("cannot list this folder"));
    }
    return QDir(folder).entryList({QLatin1Char('*') + suffix},
                                  QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

} // namespace tavrel::fs
