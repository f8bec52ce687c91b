// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

namespace tavrel {

// Files on the real file system. Reads and writes go straight to the file, unbuffered, so a
// load or save touches only the bytes it asks for.
class DiskFiles final : public FileAccess {
public:
    Result<std::unique_ptr<FileHandle>> open(const QString& fileName, OpenMode mode) override;
    Result<std::unique_ptr<FileHandle>> create(const QString& fileName) override;
    Result<FileIdentity> identityOf(const QString& fileName) override;
    QString knownName(const QString& fileName) override;
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    ReadOnly readOnly(const QString& fileName) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;
};

} // namespace tavrel
