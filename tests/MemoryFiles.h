// SPDX-License-Identifier: MIT
#pragma once

#include "tests/FaultyFiles.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <memory>

namespace tavrel::test {

// Files held in memory, by name, refusing what a disk refuses. It also knows what a power
// cut may leave, as a file system may: a write not yet flushed may have reached the disk or
// not, each independently of the others; a name created or removed in a folder, a new folder
// among them, is on the disk only once that folder was flushed after it. Folders the program
// did not create are there from the start.
class MemoryDisk final : public FileAccess {
public:
    QHash<QString, QByteArray> files;
    bool failLength = false; // Length fails, as on a disk that cannot tell a file's size
    // A new file gets the inode number of the file last removed or renamed over, as file
    // systems often hand it out at once; it is born later all the same.
    bool reuseInodes = false;

    // A file that is on the disk itself, as if written long ago.
    void put(const QString& name, const QByteArray& bytes);
    // What a program started next finds if this one is killed now: every write done, no
    // file open.
    std::unique_ptr<MemoryDisk> afterKill() const;
    // Writes not yet flushed, in the order they were made.
    qsizetype unflushedWrites() const { return pending_.size(); }
    // What is left after a power cut now: of the writes not yet flushed, those whose entry
    // in kept is true reached the disk (none when kept is empty); names not yet flushed into
    // their folder are gone, and so is everything in a new folder whose own name is.
    std::unique_ptr<MemoryDisk> afterPowerCut(const QList<bool>& kept = {}) const;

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
    // Also as another program renames a file over another one, as emulators save.
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;

private:
    struct Handle {
        quint64 inode = 0; // 0: not open
        QString name;
        bool writable = false;
    };
    struct Pending {
        quint64 inode;
        qint64 position;
        QByteArray bytes;
    };
    Result<Handle*> handle(int number);
    quint64 inodeOf(const QString& name);
    void unlinkInode(quint64 inode);
    FileIdentity identityOfInode(quint64 inode, qint64 size) const;
    bool folderExists(const QString& folder) const;
    bool onDiskItself(const QString& folder) const;

    std::array<Handle, kMaxNumber + 1> open_;
    QByteArray& bytesOf(const Handle& handle);

    QHash<QString, quint64> inodes_;       // name -> the file it stands for now
    QHash<quint64, QByteArray> durable_;   // the bytes of each file on the disk itself
    QHash<QString, quint64> durableNames_; // the names on the disk itself
    QHash<quint64, QByteArray> unlinked_;  // removed or renamed over while open
    QList<Pending> pending_;               // writes not yet flushed
    QSet<QString> created_;                // folders the program created
    QSet<QString> durableFolders_;         // of those, the ones whose names are on the disk
    QHash<quint64, quint64> births_;       // inode -> when its file was made
    QList<quint64> freed_;                 // inodes no name stands for, the last freed last
    quint64 nextInode_ = 100;
    quint64 clock_ = 0; // counts the files made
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
