// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QFile>

#include <array>
#include <memory>

namespace tavrel {

// File access by number on the real file system. Reads and writes go straight to the file,
// unbuffered, so a load or save touches only the bytes it asks for.
class DiskFiles final : public FileAccess {
public:
    int freeFile() override;
    Status open(const QString& fileName, int number, OpenMode mode) override;
    Status create(const QString& fileName, int number) override;
    Result<qint64> length(int number) override;
    Result<QByteArray> read(int number, qint64 position, int count) override;
    Status write(int number, qint64 position, quint8 byte) override;
    Status writeBlock(int number, qint64 position, const QByteArray& bytes) override;
    Status flush(int number) override;
    Status close(int number) override;
    Result<FileIdentity> identity(int number) override;
    Result<FileIdentity> identityOf(const QString& fileName) override;
    Status lock(int number, std::chrono::milliseconds wait, Lock kind) override;
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;

private:
    struct OpenFile {
        std::unique_ptr<QFile> file;
        QString name; // as it was opened, for every error about it
    };
    Result<const OpenFile*> file(int number) const;
    Result<const OpenFile*> fileAt(int number, qint64 position) const;
    Status notFree(int number, const QString& fileName) const;
    Status adopt(Result<std::unique_ptr<QFile>> opened, int number, const QString& fileName);

    std::array<OpenFile, kMaxNumber + 1> files_;
};

} // namespace tavrel
