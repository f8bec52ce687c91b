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
    Status lock(int number, std::chrono::milliseconds wait) override;
    Status remove(const QString& fileName) override;
    Status makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;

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
