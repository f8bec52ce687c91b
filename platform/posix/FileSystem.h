// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QFile>

#include <chrono>

namespace tavrel::fs {

// The operating system's calls behind DiskFiles, each failure worded with the file's name,
// what was being done and the system's words for that very failure. Offsets are 0-based.
// An open file comes with the name it was opened by: a QFile opened on a handle has none.
struct NamedFile {
    QFile& file;
    const QString& name;
};

Result<QByteArray> readAt(NamedFile open, qint64 offset, int count);
Status writeAt(NamedFile open, qint64 offset, const QByteArray& bytes);
Status flush(NamedFile open);
Result<FileIdentity> identity(NamedFile open);
Result<FileIdentity> identityOf(const QString& fileName);
Status lock(NamedFile open, std::chrono::milliseconds wait, Lock kind);
Status remove(const QString& fileName);
Status rename(const QString& from, const QString& to);
Status flushFolder(const QString& folder);
Result<QStringList> makeFolder(const QString& folder);
Result<QStringList> namesIn(const QString& folder, const QString& suffix);

} // namespace tavrel::fs
