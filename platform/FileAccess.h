// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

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
    // Whether device is the volume's serial number, which a stick keeps when it is taken out
    // and put in again and another stick in the same slot does not share (Windows). A device
    // number on Unix belongs to the slot or the mount, not the volume. Never stored: it is
    // what the system at hand says of its own identities.
    bool lastingVolume = false;
    // Whether the file system keeps its files' numbers and births from one mount to the
    // next. Where it numbers files afresh at each mount (FAT and exFAT as Linux's own drivers
    // mount them, file systems in user space), a birth tells files apart only while the
    // volume stays mounted: after a replug, another identity proves nothing. Never stored.
    bool lastingNumbers = true;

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
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               birth == other.birth;
    }
};

// A save holds its snapshot's lock alone; readers share theirs, so that none reads while a
// save writes.
enum class Lock { Exclusive, Shared };

// A file as it is open: read and written at byte offsets counted from 0, as the system's
// own calls count them. Every failure is an
// Error whose subject is the file's name and whose detail is the operating system's own
// words. Going without close() closes it too, saying nothing of a failure.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    virtual ~FileHandle() = default;

    // Exactly count bytes from offset on; fewer is an InputPastEnd error.
    virtual Result<QByteArray> read(qint64 offset, int count) = 0;
    virtual Status write(qint64 offset, const QByteArray& bytes) = 0;
    // Puts everything written on the disk itself, where a power cut cannot take it away,
    // and returns only then.
    virtual Status flush() = 0;
    // The file's identity, its size as it is now among it.
    virtual Result<FileIdentity> identity() = 0;
    // A lock that other programs taking it respect, held until the file is closed: an
    // exclusive one, or one shared with other readers. Waits at most wait for a holder of the
    // other kind to let go, then fails.
    virtual Status lock(std::chrono::milliseconds wait, Lock kind) = 0;
    // Closes the file and reports what closing said; the handle then does nothing more.
    virtual Status close() = 0;
};

// Why a file cannot be written, as far as the system tells before anyone tries.
enum class ReadOnly {
    No,     // as far as the system tells
    Medium, // the whole disk: a write-protected stick or card, a disc, a read-only mount
    File,   // the file alone: its read-only mark, or no write permission for this user
};

// The files a load, a save, the history and recovery use, by name. Only regular files open;
// anything else (a folder, a pipe, a device) is refused without blocking.
class FileAccess {
public:
    FileAccess() = default;
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;
    virtual ~FileAccess() = default;

    // No mode creates a file: a missing path is an error.
    virtual Result<std::unique_ptr<FileHandle>> open(const QString& fileName, OpenMode mode) = 0;
    // Creates a new file and opens it for reading and writing. A name that is taken, by a
    // file or a link (even one to nothing), is a FileAlreadyExists error.
    virtual Result<std::unique_ptr<FileHandle>> create(const QString& fileName) = 0;
    // The identity of the file a name stands for now; FileNotFound when there is none.
    virtual Result<FileIdentity> identityOf(const QString& fileName) = 0;
    // The one name a file is known by, however it is reached (a link, "." or ".."): records
    // and history entries are kept under it.
    virtual QString knownName(const QString& fileName) = 0;
    // Whether the file is there to be read only, asked without opening it for writing.
    virtual ReadOnly readOnly(const QString& fileName) = 0;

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
};

// Why a lock was refused once its wait was over: held by a save (an exclusive lock), or by
// readers, each side told what to wait for.
Error lockRefused(const QString& fileName, Lock heldBy);

// A name that stands for something else than a regular file (kind: "a folder", ...), which
// no load or save takes.
Error notRegularFile(const QString& fileName, const QString& kind);
// One of the program's own files that someone made into something else (kind: "a symbolic
// link", ...): written through, it would change a file the program never chose.
Error notOwnFile(const QString& fileName, const QString& kind);

// Makes the folder and its missing parents, each new one's name flushed into the folder
// holding it, so that a power cut cannot take a folder, and what was put in it, away. With
// settle, the names of the folder and of the folder holding it are flushed too where they
// were there already: a run killed right after making them may have left them in memory
// only. Once per run is enough, so callers settle on their first call. Folders above those
// (the data home, which every desktop has) are left as they are.
Status makeDurableFolder(FileAccess& files, const QString& folder, bool settle = false);

// An open file with the name it was opened by, closed when it goes, so that no early return
// leaves it open. Only an open that succeeded gives one.
class OpenFile {
public:
    static Result<OpenFile> open(FileAccess& files, const QString& fileName, OpenMode mode);
    // Creates a new file and opens it for reading and writing (see FileAccess::create).
    static Result<OpenFile> create(FileAccess& files, const QString& fileName);

    OpenFile(OpenFile&& other) noexcept = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile();

    const QString& name() const { return name_; }

    Result<QByteArray> read(qint64 offset, int count) const { return handle_->read(offset, count); }
    Status write(qint64 offset, const QByteArray& bytes) const {
        return handle_->write(offset, bytes);
    }
    Status flush() const { return handle_->flush(); }
    Result<FileIdentity> identity() const { return handle_->identity(); }
    Result<qint64> length() const;
    Status lock(std::chrono::milliseconds wait, Lock kind = Lock::Exclusive) const {
        return handle_->lock(wait, kind);
    }
    Result<quint8> getByte(qint64 offset) const;
    // Low byte at offset, high byte after it, as a signed 16-bit integer.
    Result<qint16> getWord(qint64 offset) const;
    // The whole file; a file of more than largest bytes is refused with tooLarge as the
    // error's detail, as no file this program reads whole is anywhere near that size.
    Result<QByteArray> readAll(qint64 largest, const QString& tooLarge) const;

    // Closes now and reports what closing said; the handle then does nothing more.
    Status close();

private:
    OpenFile(std::unique_ptr<FileHandle> handle, QString name)
        : handle_(std::move(handle)), name_(std::move(name)) {}

    std::unique_ptr<FileHandle> handle_; // none once closed or moved from
    QString name_;
};

} // namespace tavrel
