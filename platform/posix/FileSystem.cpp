// SPDX-License-Identifier: MIT
#include "platform/posix/FileSystem.h"

#include "platform/Folders.h"
#include "platform/PathBytes.h"
#include "platform/Translations.h"
#include "platform/posix/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::fs {

namespace {

// Positions are told 1-based, as players count a file's bytes.
QString readingByte(qint64 offset) {
    // Offset 0 is shown as "byte 1".
    return PlatformText::tr("cannot read byte %1").arg(offset + 1);
}

QString writingByte(qint64 offset) {
    return PlatformText::tr("cannot write byte %1").arg(offset + 1);
}

// Reports a write that returned 0 bytes, which errno does not describe.
Error tookNothing(NamedFile open, const QString& doing) {
    return makeError(ErrorNumber::DeviceIO, open.name,
                     PlatformText::tr("%1: the disk took no bytes").arg(doing));
}

} // namespace

// pread leaves the file's position alone and may return fewer bytes than asked, so it is called
// again from where it stopped. For example, offset 10 and count 4 on a 12-byte file gets 2 bytes,
// then 0, and fails as "ends before byte 14".
Result<QByteArray> readAt(NamedFile open, qint64 offset, int count) {
    QFile& file = open.file;
    QByteArray bytes(count, '\0');
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(file.handle(), bytes.data() + done,
                                    static_cast<size_t>(count - done), offset + done);
        // A call broken by a signal read nothing and is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return systemError(open.name, errno, readingByte(offset + done));
        }
        if (got == 0) {
            return makeError(ErrorNumber::InputPastEnd, open.name,
                             PlatformText::tr("the file ends before byte %1").arg(offset + count));
        }
        done += got;
    }
    return bytes;
}

Status writeAt(NamedFile open, qint64 offset, const QByteArray& bytes) {
    QFile& file = open.file;
    qint64 done = 0;
    while (done < bytes.size()) {
        // Worded before pwrite, so that nothing between the call and reading errno can change
        // errno.
        const QString doing = writingByte(offset + done);
        const ssize_t put = ::pwrite(file.handle(), bytes.constData() + done,
                                     static_cast<size_t>(bytes.size() - done), offset + done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return systemError(open.name, errno, doing);
        }
        if (put == 0) {
            return tookNothing(open, doing);
        }
        done += put;
    }
    return {};
}

// fsync returns only once the file's data is on the storage device, or fails.
Status flush(NamedFile open) {
    QFile& file = open.file;
    if (::fsync(file.handle()) != 0) {
        return systemError(open.name, errno, PlatformText::tr("cannot put it on the disk"));
    }
    return {};
}

namespace {

// Whether a save's lock was kept from fd by readers alone: a reader's lock can be had then.
bool heldByReaders(int fd, Lock wanted) {
    // Only asked when an exclusive lock was wanted. A shared lock that can still be had means only
    // readers hold the file. The lock is dropped at once, so the file is left unlocked.
    if (wanted == Lock::Shared || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        return false;
    }
    ::flock(fd, LOCK_UN);
    return true;
}

} // namespace

Status lock(NamedFile open, std::chrono::milliseconds wait, Lock kind) {
    QFile& file = open.file;
    // The deadline uses the steady clock, so a change to the system time cannot shorten or stretch
    // it. A wait of 0 gives exactly one try.
    const auto until = std::chrono::steady_clock::now() + wait;
    const int operation = kind == Lock::Shared ? LOCK_SH : LOCK_EX;
    while (::flock(file.handle(), operation | LOCK_NB) != 0) {
        const int code = errno;
        // EWOULDBLOCK means someone else holds the lock and EINTR means a signal broke the call;
        // both are retried until the deadline, and any other error fails at once.
        if (code != EWOULDBLOCK && code != EINTR) {
            return systemError(open.name, code, PlatformText::tr("cannot lock it"));
        }
        if (std::chrono::steady_clock::now() >= until) {
            // Tells the caller whether readers alone or a writer kept the lock away.
            return lockRefused(open.name,
                               heldByReaders(file.handle(), kind) ? Lock::Shared : Lock::Exclusive);
        }
        // Polls every 20 ms until the deadline.
        QThread::msleep(20);
    }
    return {};
}

Status remove(const QString& fileName) {
    if (::unlink(encodePath(fileName).constData()) != 0) {
        return systemError(fileName, errno, PlatformText::tr("cannot remove it"));
    }
    return {};
}

Status rename(const QString& from, const QString& to) {
    if (::rename(encodePath(from).constData(), encodePath(to).constData()) != 0) {
        // The error is about the destination, with the source named in its text.
        return systemError(to, errno, PlatformText::tr("cannot put %1 in its place").arg(from));
    }
    return {};
}

Status flushFolder(const QString& folder) {
    // With O_DIRECTORY the open fails on anything that is not a folder.
    const int fd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return systemError(folder, errno);
    }
    const int result = ::fsync(fd);
    // errno is kept before close, which may overwrite it.
    const int code = errno;
    ::close(fd);
    if (result != 0) {
        // notOffered marks the failure that TolerantFiles::flushFolder turns into a one-time
        // notice instead of an error.
        Error error =
            systemError(folder, code, PlatformText::tr("cannot put its list of files on the disk"));
        // Some file systems (network and FUSE ones among them) have no flush for a folder.
        error.notOffered = code == EINVAL || code == ENOTSUP;
        return error;
    }
    return {};
}

// By the name's own bytes: a folder whose name is not UTF-8 is made under that very name.
Result<QStringList> makeFolder(const QString& folder) {
    // The stat callback tells missingFolders which of the folders on the way already exist.
    const QStringList missing = missingFolders(folder, [](const QString& each) {
        struct stat status {};
        return ::stat(encodePath(each).constData(), &status) == 0;
    });
    for (const QString& each : missing) {
        // EEXIST is allowed because another process may make the folder between the check and
        // mkdir.
        if (::mkdir(encodePath(each).constData(), 0777) != 0 && errno != EEXIST) {
            return systemError(each, errno, PlatformText::tr("cannot create this folder"));
        }
    }
    // Returns every folder that was found missing, including one another process made meanwhile.
    return missing;
}

// The regular files in folder whose names end in suffix, sorted; none where the folder is
// not there. A link is never listed, whatever it points to.
Result<QStringList> namesIn(const QString& folder, const QString& suffix) {
    DIR* const listing = ::opendir(encodePath(folder).constData());
    if (listing == nullptr) {
        if (errno == ENOENT) {
            return QStringList();
        }
        // An empty list from a folder that cannot be read would hide what is in it.
        return systemError(folder, errno, PlatformText::tr("cannot list this folder"));
    }
    QStringList names;
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = decodePath(QByteArray(entry->d_name));
        struct stat status {};
        // The suffix is checked first, so names that cannot match cost no fstatat.
        if (name.endsWith(suffix) &&
            ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            names << name;
        }
        // Cleared again because fstatat may have set errno for a name that was skipped.
        errno = 0;
    }
    const int code = errno;
    ::closedir(listing);
    if (code != 0) {
        return systemError(folder, code, PlatformText::tr("cannot list this folder"));
    }
    // Sorted by QString comparison of UTF-16 code units, not by the user's locale.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tavrel::fs
