// SPDX-License-Identifier: MIT
#pragma once

#include "tests/FaultyFiles.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace tavrel::test {

// Files held in memory, by name, refusing what a disk refuses, and locking as a disk locks:
// shared locks beside each other, an exclusive one alone, a lock refused once its wait is
// over. It also knows what a power cut may leave, as a file system may: a write not yet
// flushed may have reached the disk or not, each independently of the others; a name
// created or removed in a folder, a new folder among them, is on the disk only once that
// folder was flushed after it. Folders the program did not create are there from the start.
class MemoryDisk final : public FileAccess {
public:
    MemoryDisk();
    ~MemoryDisk() override;

    QHash<QString, QByteArray> files;
    bool failLength = false; // identity fails, as on a disk that cannot tell a file's size
    // A new file gets the inode number of the file last removed or renamed over, as file
    // systems often hand it out at once; it is born later all the same.
    bool reuseInodes = false;
    // A file system that keeps no birth for its files and no generation (FAT, exFAT, many
    // network and FUSE ones): every identity's birth is 0.
    bool noBirths = false;
    // A FAT or exFAT stick as Linux's own drivers mount it: files have births, but numbers
    // are given afresh at each mount (afterRemount), and identities say so.
    bool numbersAfresh = false;
    // The volume every file is on, as its identity's device gives it; with volumeSerials, a
    // serial, as on Windows, which another stick put in the same slot does not share.
    quint64 volume = 1;
    bool volumeSerials = false;
    // Windows's rules for names, as a program that does not ask for POSIX semantics finds
    // them on every volume, and every program on FAT and exFAT: a name removed while its
    // file is open stays, pending deletion, until the last handle to the file closes (it is
    // listed, cannot be opened or made again, and a folder flushed meanwhile keeps it), and
    // a rename over a file that any handle holds open is refused.
    bool windowsRules = false;
    // Under Windows's rules, as wine keeps them: a name pending deletion can still be opened
    // and read, where Windows refuses it.
    bool pendingOpens = false;
    // Another program (a virus scanner, an indexer) that opens every new file whose name ends
    // so, sharing everything, and holds it for as long as this disk lasts: under Windows's
    // rules, a name removed meanwhile stays; after a kill, the name is still there, as the
    // scanner closes only later.
    QString scannerHolds;
    // Files that can only be read, and why: opening one for writing is refused with the
    // system's words for that.
    QHash<QString, ReadOnly> readOnlyFiles;
    // Another program holding files for a moment: the next count calls that open, create,
    // remove or rename a name starting with the key are refused as Windows refuses them
    // (a sharing violation).
    QHash<QString, int> heldFor;
    // Folders whose list of names the system will not flush, as on FAT or some network
    // shares: a flush of one says it is not offered, and puts nothing on the disk.
    QSet<QString> unflushable;
    // Runs while a lock waits for its holder, with how long it may wait: what another
    // program does meanwhile (letting go of its lock, or not).
    std::function<void(std::chrono::milliseconds wait)> whileWaiting;
    // How long locks have waited in all, as the clock of a program that waited would say.
    std::chrono::milliseconds waited{0};

    // A file that is on the disk itself, as if written long ago.
    void put(const QString& name, const QByteArray& bytes);
    // What a program started next finds if this one is killed now: every write done, no
    // file open.
    std::unique_ptr<MemoryDisk> afterKill() const;
    // What a program finds after the disk was taken out and put in again, as a FAT stick
    // is: everything written is on it, no file is open, and inode numbers are handed out
    // anew, each file taking the number of the one before it in the order of their names
    // (the first the last's), so that every file has another file's number.
    std::unique_ptr<MemoryDisk> afterRemount() const;
    // Writes not yet flushed, in the order they were made.
    qsizetype unflushedWrites() const { return pending_.size(); }
    // What is left after a power cut now: of the writes not yet flushed, those whose entry
    // in kept is true reached the disk (none when kept is empty); names not yet flushed into
    // their folder are gone, and so is everything in a new folder whose own name is.
    std::unique_ptr<MemoryDisk> afterPowerCut(const QList<bool>& kept = {}) const;

    Result<std::unique_ptr<FileHandle>> open(const QString& fileName, OpenMode mode) override;
    Result<std::unique_ptr<FileHandle>> create(const QString& fileName) override;
    Result<FileIdentity> identityOf(const QString& fileName) override;
    QString knownName(const QString& fileName) override;
    ReadOnly readOnly(const QString& fileName) override;
    Status remove(const QString& fileName) override;
    // Also as another program renames a file over another one, as emulators save.
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;

private:
    class Handle;
    struct Pending {
        quint64 inode;
        qint64 offset;
        QByteArray bytes;
    };
    quint64 inodeOf(const QString& name);
    bool isOpen(quint64 inode) const;
    // Takes a name away now, its file kept for the handles that hold it.
    void unlinkName(const QString& name);
    // Under Windows's rules: a name pending deletion goes once its file's last handle closed.
    void closed(quint64 inode);
    Status refusePending(const QString& name) const;
    Status refusePendingOpen(const QString& name) const;
    Status refuseHeld(const QString& name);
    void unlinkInode(quint64 inode);
    FileIdentity identityOfInode(quint64 inode, qint64 size) const;
    bool folderExists(const QString& folder) const;
    bool onDiskItself(const QString& folder) const;
    QByteArray& bytesOf(quint64 inode, const QString& name);
    // Another open file's lock that keeps one of this kind from the file.
    const Handle* lockHolder(const Handle& wanting, Lock kind) const;

    std::vector<Handle*> open_;                    // every file open now
    std::vector<std::unique_ptr<Handle>> scanned_; // the scanner's (scannerHolds)

    QHash<QString, quint64> inodes_;       // name -> the file it stands for now
    QHash<quint64, QByteArray> durable_;   // the bytes of each file on the disk itself
    QHash<QString, quint64> durableNames_; // the names on the disk itself
    QHash<quint64, QByteArray> unlinked_;  // removed or renamed over while open
    QList<Pending> pending_;               // writes not yet flushed
    QSet<QString> created_;                // folders the program created
    QSet<QString> durableFolders_;         // of those, the ones whose names are on the disk
    QHash<quint64, quint64> births_;       // inode -> when its file was made
    QList<quint64> freed_;                 // inodes no name stands for, the last freed last
    QSet<QString> pendingDeletion_;        // under Windows's rules: removed, still open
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
