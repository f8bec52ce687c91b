// SPDX-License-Identifier: MIT
#include "platform/posix/RegularFile.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"

#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

// Several codes share one number: EACCES, EPERM and EROFS all read as PermissionDenied, ENOSPC,
// EFBIG and EDQUOT (where the platform defines it) as DiskFull. Any code not listed becomes
// PathFileAccess.
ErrorNumber numberForErrno(int code) {
    switch (code) {
    case ENOENT:
        return ErrorNumber::FileNotFound;
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorNumber::PermissionDenied;
    case ENAMETOOLONG:
        return ErrorNumber::BadFileName;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return ErrorNumber::DiskFull;
    case EIO:
        return ErrorNumber::DeviceIO;
    case EEXIST:
        return ErrorNumber::FileAlreadyExists;
    default:
        return ErrorNumber::PathFileAccess;
    }
}

// Read asks for read-only access and every other mode for read-write. Unbuffered means each read
// and write goes straight to the descriptor.
QIODevice::OpenMode qtMode(OpenMode mode) {
    const QIODevice::OpenMode access =
        mode == OpenMode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    return access | QIODevice::ExistingOnly | QIODevice::Unbuffered;
}

} // namespace

Error systemError(const QString& fileName, int code, const QString& doing) {
    // The system's words for code come after doing and ": " when doing is given, as in "cannot
    // write byte 12: <system words>".
    const QString words = qt_error_string(code);
    return makeError(numberForErrno(code), fileName,
                     doing.isEmpty() ? words : doing + QStringLiteral(": ") + words);
}

namespace {

Result<std::unique_ptr<QFile>> adopt(const QString& fileName, int fd, OpenMode mode) {
    auto file = std::make_unique<QFile>(fileName);
    // With AutoCloseHandle the QFile owns fd once open succeeds. When it fails, fd is closed here,
    // so no descriptor is left behind either way.
    if (!file->open(fd, qtMode(mode), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return makeError(ErrorNumber::PathFileAccess, fileName, file->errorString());
    }
    return file;
}

} // namespace

Result<std::unique_ptr<QFile>> openRegularFile(const QString& fileName, OpenMode mode) {
    if (fileName.isEmpty()) {
        return makeError(ErrorNumber::BadFileName, PlatformText::tr("(no file name)"));
    }
    // O_NONBLOCK keeps a pipe without writer from hanging the open; fstat then refuses it.
    const int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC |
                      O_NOCTTY | (mode == OpenMode::OwnFile ? O_NOFOLLOW : 0);
    const int fd = ::open(encodePath(fileName).constData(), flags);
    if (fd < 0) {
        const int code = errno;
        // Opening a folder for writing fails with EISDIR. It gets the same "a folder" report as
        // the fstat check below.
        if (code == EISDIR) {
            return notRegularFile(fileName, PlatformText::tr("a folder"));
        }
        // With O_NOFOLLOW, a symbolic link as the last part of the name fails with ELOOP, but only
        // OwnFile sets that flag.
        if (code == ELOOP && mode == OpenMode::OwnFile) {
            return notOwnFile(fileName, PlatformText::tr("a symbolic link"));
        }
        return systemError(fileName, code);
    }
    struct stat status {};
    // A failed fstat is refused the same way as a pipe, socket or device.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool isFolder = S_ISDIR(status.st_mode);
        ::close(fd);
        return notRegularFile(fileName, isFolder ? PlatformText::tr("a folder")
                                                 : PlatformText::tr("a pipe, socket or device"));
    }
    // An st_nlink of 2 or more means the file has another name, so OwnFile refuses it.
    if (mode == OpenMode::OwnFile && status.st_nlink != 1) {
        ::close(fd);
        return notOwnFile(fileName, PlatformText::tr("a file with other names (hard links)"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The line above clears O_NONBLOCK, so reads and writes through the QFile block as usual.
    return adopt(fileName, fd, mode);
}

Result<std::unique_ptr<QFile>> createFile(const QString& fileName) {
    // O_EXCL makes an existing name fail with EEXIST, which is reported as FileAlreadyExists.
    const int fd = ::open(encodePath(fileName).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        return systemError(fileName, errno, PlatformText::tr("cannot create it"));
    }
    return adopt(fileName, fd, OpenMode::ReadWrite);
}

} // namespace tavrel
