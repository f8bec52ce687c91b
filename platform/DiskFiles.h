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
    int FreeFile() override;
    Status Open(const QString& fileName, int number, OpenMode mode) override;
    Status Create(const QString& fileName, int number) override;
    Result<qint64> Length(int number) override;
    Result<QByteArray> Read(int number, qint64 position, int count) override;
    Status Write(int number, qint64 position, quint8 byte) override;
    Status WriteBlock(int number, qint64 position, const QByteArray& bytes) override;
    Status Flush(int number) override;
    Status Close(int number) override;
    Result<FileIdentity> Identity(int number) override;
    Result<FileIdentity> IdentityOf(const QString& fileName) override;
    Status Lock(int number, std::chrono::milliseconds wait) override;
    Status Remove(const QString& fileName) override;
    Status MakeFolder(const QString& folder) override;
    Status FlushFolder(const QString& folder) override;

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
