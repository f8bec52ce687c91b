// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tavrel {

// How an existing file is opened. No mode creates a file: a missing path is an error.
// OwnFile opens one of the program's own files (the history) for reading and writing, and
// refuses a symbolic link or a file with another name too (a hard link): the program never
// writes through a name it did not make.
enum class OpenMode { Read, ReadWrite, OwnFile };

// Which file a name or a number stands for. Two opens of one file agree on device, inode
// and birth; a file written anew and renamed over the old one has another inode, and a file
// that gets a removed file's inode number back is born later.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    // The file's birth time in nanoseconds or, where its file system keeps none, its inode
    // generation; 0 where neither is known (a file system without either, or a record or
    // history entry written before the program asked for them).
    quint64 birth = 0;

    // The one comparison of files: a birth that is not known matches any, so that what an
    // older release wrote is still recognised.
    bool sameFile(const FileIdentity& other) const {
        return device == other.device && inode == other.inode &&
               (birth == 0 || other.birth == 0 || birth == other.birth);
    }
    // Proof that the file this identity stood for is gone: its inode number now belongs to
    // a file born at another time.
    bool inodeReusedBy(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && birth != 0 && other.birth != 0 &&
               birth != other.birth;
    }
    // The same file, as long as it was then: what a save's record can be put back into.
    bool sameFileAndSize(const FileIdentity& other) const {
        return sameFile(other) && size == other.size;
    }
    bool operator==(const FileIdentity&) const = default;
};

// A save holds its snapshot's lock alone; readers share theirs, so that none reads while a
// save writes.
enum class Lock { Exclusive, Shared };

// File access by number: a file is opened under a number from 1 to 255, read and written
// at 1-based byte positions, and closed again. Only regular files open; anything else
// (a folder, a pipe, a device) is refused without blocking. Every failure is an Error
// whose subject is the file's name and whose detail is the operating system's own words.
class FileAccess {
public:
    static constexpr int kMaxNumber = 255;

    FileAccess() = default;
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;
    virtual ~FileAccess() = default;

    // The lowest number not in use, or 0 when all are.
    virtual int freeFile() = 0;
    virtual Status open(const QString& fileName, int number, OpenMode mode) = 0;
    // Creates a new file and opens it for reading and writing. A name that is taken, by a
    // file or a link (even one to nothing), is a FileAlreadyExists error.
    virtual Status create(const QString& fileName, int number) = 0;
    virtual Result<qint64> length(int number) = 0;
    // Exactly count bytes from position on; fewer is an InputPastEnd error.
    virtual Result<QByteArray> read(int number, qint64 position, int count) = 0;
    virtual Status write(int number, qint64 position, quint8 byte) = 0;
    virtual Status writeBlock(int number, qint64 position, const QByteArray& bytes) = 0;
    // Puts everything written under number on the disk itself, where a power cut cannot
    // take it away, and returns only then.
    virtual Status flush(int number) = 0;
    virtual Status close(int number) = 0;

    virtual Result<FileIdentity> identity(int number) = 0;
    // The identity of the file a name stands for now; FileNotFound when there is none.
    virtual Result<FileIdentity> identityOf(const QString& fileName) = 0;
    // A lock that other programs taking it respect, held until the number is closed: an
    // exclusive one, or one shared with other readers. Waits at most wait for a holder of the
    // other kind to let go, then fails.
    virtual Status lock(int number, std::chrono::milliseconds wait, Lock kind) = 0;

    virtual Status remove(const QString& fileName) = 0;
    // Gives the file from another name, in one step, replacing any file that has it. The new
    // name is on the disk itself only once its folder is flushed.
    virtual Status rename(const QString& from, const QString& to) = 0;
    // Creates the folder and any missing parents; returns the folders it created, outermost
    // first (none when the folder was there). A new folder's name is on the disk itself only
    // once the folder holding it is flushed (flushFolder).
    virtual Result<QStringList> makeFolder(const QString& folder) = 0;
    // Puts the folder's list of names on the disk: files created or removed in it stay so
    // after a power cut.
    virtual Status flushFolder(const QString& folder) = 0;
    // The names of the regular files in the folder whose names end in suffix, sorted; none
    // when the folder is not there.
    virtual Result<QStringList> namesIn(const QString& folder, const QString& suffix) = 0;

    Result<quint8> getByte(int number, qint64 position);
    // Low byte at position, high byte after it, as a signed 16-bit integer.
    Result<qint16> getWord(int number, qint64 position);
};

// Makes the folder and its missing parents, each new one's name flushed into the folder
// holding it, so that a power cut cannot take a folder, and what was put in it, away.
Status makeDurableFolder(FileAccess& files, const QString& folder);

// A file open under a number of its own, closed when the handle goes, so that no early
// return leaves it open. Only an open that succeeded gives one.
class OpenFile {
public:
    static Result<OpenFile> open(FileAccess& files, const QString& fileName, OpenMode mode);
    // Creates a new file and opens it for reading and writing (see FileAccess::create).
    static Result<OpenFile> create(FileAccess& files, const QString& fileName);

    OpenFile(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile();

    FileAccess& files() const { return *files_; }
    int number() const { return number_; }
    const QString& name() const { return name_; }

    Result<qint64> length() const { return files_->length(number_); }
    Result<QByteArray> read(qint64 position, int count) const {
        return files_->read(number_, position, count);
    }
    Status write(qint64 position, quint8 byte) const {
        return files_->write(number_, position, byte);
    }
    Status writeBlock(qint64 position, const QByteArray& bytes) const {
        return files_->writeBlock(number_, position, bytes);
    }
    Status flush() const { return files_->flush(number_); }
    Result<FileIdentity> identity() const { return files_->identity(number_); }
    Status lock(std::chrono::milliseconds wait, Lock kind = Lock::Exclusive) const {
        return files_->lock(number_, wait, kind);
    }
    Result<quint8> getByte(qint64 position) const { return files_->getByte(number_, position); }
    Result<qint16> getWord(qint64 position) const { return files_->getWord(number_, position); }
    // The whole file; a file of more than largest bytes is refused with tooLarge as the
    // error's detail, as no file this program reads whole is anywhere near that size.
    Result<QByteArray> readAll(qint64 largest, const QString& tooLarge) const;

    // Closes now and reports what closing said; the handle then does nothing more.
    Status close();

private:
    OpenFile(FileAccess& files, int number, QString name)
        : files_(&files), number_(number), name_(std::move(name)) {}
    static Result<int> freeNumber(FileAccess& files, const QString& fileName);

    FileAccess* files_;
    int number_; // 0 once closed or moved from
    QString name_;
};

} // namespace tavrel
