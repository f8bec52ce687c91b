// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QFile>

#include <chrono>

namespace tavrel::fs {

// The operating system's calls behind DiskFiles, each failure worded with the file's name,
// what was being done and the system's words for that very failure. Offsets are 0-based.
Result<QByteArray> readAt(QFile& file, qint64 offset, int count);
Status writeAt(QFile& file, qint64 offset, const QByteArray& bytes);
Status flush(QFile& file);
Result<FileIdentity> identity(QFile& file);
Result<FileIdentity> identityOf(const QString& fileName);
Status lock(QFile& file, std::chrono::milliseconds wait);
Status remove(const QString& fileName);
Status makeFolder(const QString& folder);
Status flushFolder(const QString& folder);

} // namespace tavrel::fs
