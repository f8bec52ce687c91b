// SPDX-License-Identifier: MIT
#pragma once

#include "tests/FaultyFiles.h"

#include <QHash>

#include <array>
#include <memory>

namespace tavrel::test {

// Files held in memory, by name, refusing what a disk refuses. It also knows what a power
// cut would leave: only what was flushed (a file's bytes by Flush, the names in a folder by
// FlushFolder) is on the disk itself.
class MemoryDisk final : public FileAccess {
public:
    QHash<QString, QByteArray> files;
    bool failLength = false; // Length fails, as on a disk that cannot tell a file's size

    // A file that is on the disk itself, as if written long ago.
    void put(const QString& name, const QByteArray& bytes);
    // What a program started next finds if this one is killed now: every write done, no
    // file open.
    std::unique_ptr<MemoryDisk> afterKill() const;
    // What is left after a power cut now: every write and name not yet flushed is gone.
    std::unique_ptr<MemoryDisk> afterPowerCut() const;
    // Another program renames a file over another one, as emulators save.
    void rename(const QString& from, const QString& to);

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
    struct Handle {
        quint64 inode = 0; // 0: not open
        QString name;
        bool writable = false;
    };
    Result<Handle*> handle(int number);
    quint64 inodeOf(const QString& name);

    std::array<Handle, kMaxNumber + 1> open_;
    QByteArray& bytesOf(const Handle& handle);

    QHash<QString, quint64> inodes_;       // name -> the file it stands for now
    QHash<quint64, QByteArray> durable_;   // the bytes of each file on the disk itself
    QHash<QString, quint64> durableNames_; // the names on the disk itself
    QHash<quint64, QByteArray> unlinked_;  // removed or renamed over while open
    quint64 nextInode_ = 100;
};

struct MemoryDiskHolder {
    MemoryDisk memory;
};

// Files in memory that record every call and can be made to fail (see FaultyFiles).
class MemoryFiles final : private MemoryDiskHolder, public FaultyFiles {
public:
    MemoryFiles() : FaultyFiles(memory) {}
    QHash<QString, QByteArray>& disk = memory.files;
    MemoryDisk& memoryDisk() { return memory; }
};

} // namespace tavrel::test
