// SPDX-License-Identifier: MIT
// A file's identity on Linux: statx, with the birth time or the inode generation.
#include "platform/PathBytes.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavrel::fs {

namespace {

// What tells this file from a later one that gets its inode number back once it is gone:
// its birth time, or where the file system keeps none, its inode generation. Either is kept
// whole (the birth time in nanoseconds), and 0 stands for neither.
quint64 birthOf(int fd, const struct statx& status) {
    if ((status.stx_mask & STATX_BTIME) != 0) {
        return static_cast<quint64>(status.stx_btime.tv_sec) * 1000000000U +
               status.stx_btime.tv_nsec;
    }
    // The request is declared as giving a long, and a FUSE file system writes that many
    // bytes (ext4 and XFS write an int): an int here would let it write past the variable.
    long generation = 0;
    if (fd >= 0 && S_ISREG(status.stx_mode) && ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        return static_cast<quint32>(generation);
    }
    return 0;
}

// Whether the file system keeps a file's number from one mount to the next. FAT and exFAT
// number files afresh at each mount (Linux's own drivers give a birth time all the same),
// and so do file systems in user space (exfat-fuse, ntfs-3g, fusefat): there a number and a
// birth tell files apart only while the stick stays in, and a record's file is told by its
// name and fingerprint, as where no birth is given.
bool numbersLast(int fd, const QByteArray& path) {
    struct statfs system {};
    if ((fd >= 0 ? ::fstatfs(fd, &system) : ::statfs(path.constData(), &system)) != 0) {
        return true;
    }
    switch (static_cast<quint64>(system.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

// The identity of the open file fd, or with fd AT_FDCWD, of the file name names.
Result<FileIdentity> statxIdentity(int fd, const QString& name) {
    struct statx status {};
    const QByteArray path = fd == AT_FDCWD ? encodePath(name) : QByteArray();
    const int flags = fd == AT_FDCWD ? 0 : AT_EMPTY_PATH;
    if (::statx(fd, path.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        return systemError(name, errno);
    }
    FileIdentity identity{::makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino,
                          static_cast<qint64>(status.stx_size)};
    identity.lastingNumbers = numbersLast(fd == AT_FDCWD ? -1 : fd, path);
    identity.birth = birthOf(fd == AT_FDCWD ? -1 : fd, status);
    if (identity.birth == 0 && fd == AT_FDCWD && S_ISREG(status.stx_mode)) {
        // The generation is only asked of an open file: open this one for the question
        // alone (non-blocking, so that nothing waits on it).
        const int opened = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (opened >= 0) {
            identity.birth = birthOf(opened, status);
            ::close(opened);
        }
    }
    return identity;
}
} // namespace

Result<FileIdentity> identity(NamedFile open) {
    return statxIdentity(open.file.handle(), open.name);
}

Result<FileIdentity> identityOf(const QString& fileName) {
    return statxIdentity(AT_FDCWD, fileName);
}

} // namespace tavrel::fs
