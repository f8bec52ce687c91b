// SPDX-License-Identifier: MIT
#include "platform/RegularFile.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"

#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrel {

namespace {

// Any code not listed falls to PathFileAccess (75). EDQUOT is guarded because not every system
// defines it.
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

Error notRegular(const QString& fileName, const QString& kind) {
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     PlatformText::tr("this is %1, not a regular file").arg(kind));
}

// A file of the program's own that someone made into something else: written through, it
// would change a file the program never chose.
Error notOwn(const QString& fileName, const QString& kind) {
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     PlatformText::tr("this is %1, which this program never makes; it writes "
                                      "nothing through it. Remove it to start a new one")
                         .arg(kind));
}

// ExistingOnly keeps every mode from creating a file, and Unbuffered sends each read and write
// straight to the descriptor. OwnFile opens read-write like ReadWrite.
QIODevice::OpenMode qtMode(OpenMode mode) {
    const QIODevice::OpenMode access =
        mode == OpenMode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    return access | QIODevice::ExistingOnly | QIODevice::Unbuffered;
}

} // namespace

// With doing "cannot create it" and ENOSPC, the number is DiskFull (61) and the detail is "cannot
// create it: " followed by the system's text. An empty doing leaves the system's text alone.
Error systemError(const QString& fileName, int code, const QString& doing) {
    const QString words = qt_error_string(code);
    return makeError(numberForErrno(code), fileName,
                     doing.isEmpty() ? words : doing + QStringLiteral(": ") + words);
}

#ifdef Q_OS_UNIX

namespace {

// With AutoCloseHandle the QFile closes fd when it goes. If the open fails, QFile has not taken
// fd, so it is closed here by hand.
Result<std::unique_ptr<QFile>> adopt(const QString& fileName, int fd, OpenMode mode) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(fd, qtMode(mode), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return makeError(ErrorNumber::PathFileAccess, fileName, file->errorString());
    }
    return file;
}

} // namespace

Result<std::unique_ptr<QFile>> openRegularFile(const QString& fileName, OpenMode mode) {
    if (fileName.isEmpty()) {
        // The subject is the translated "(no file name)" text, because there is no name to show.
        return makeError(ErrorNumber::BadFileName, PlatformText::tr("(no file name)"));
    }
    // O_NONBLOCK keeps a pipe without writer from hanging the open; fstat then refuses it.
    const int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC |
                      O_NOCTTY | (mode == OpenMode::OwnFile ? O_NOFOLLOW : 0);
    // encodePath gives back the name's exact bytes, including any that are not UTF-8.
    const int fd = ::open(encodePath(fileName).constData(), flags);
    if (fd < 0) {
        const int code = errno;
        // Opening a folder for writing fails with EISDIR. A read-only open of a folder succeeds
        // and is refused by the fstat check below.
        if (code == EISDIR) {
            return notRegular(fileName, PlatformText::tr("a folder"));
        }
        // O_NOFOLLOW, set only for OwnFile, makes a final symbolic link fail with ELOOP.
        if (code == ELOOP && mode == OpenMode::OwnFile) {
            return notOwn(fileName, PlatformText::tr("a symbolic link"));
        }
        return systemError(fileName, code);
    }
    struct stat status {};
    // When fstat fails, status stays zeroed, so the file is no folder and is reported as a pipe,
    // socket or device.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool isFolder = S_ISDIR(status.st_mode);
        ::close(fd);
        return notRegular(fileName, isFolder ? PlatformText::tr("a folder")
                                             : PlatformText::tr("a pipe, socket or device"));
    }
    // A link count other than one means the file has more names than the one opened.
    if (mode == OpenMode::OwnFile && status.st_nlink != 1) {
        ::close(fd);
        return notOwn(fileName, PlatformText::tr("a file with other names (hard links)"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return adopt(fileName, fd, mode);
}

Result<std::unique_ptr<QFile>> createFile(const QString& fileName) {
    // With O_CREAT, O_EXCL fails with EEXIST on any taken name, even a link to nothing, which
    // numberForErrno turns into FileAlreadyExists. 0600 gives access to the owner alone, before
    // the umask.
    const int fd = ::open(encodePath(fileName).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        return systemError(fileName, errno, PlatformText::tr("cannot create it"));
    }
    return adopt(fileName, fd, OpenMode::ReadWrite);
}

#else

namespace {
// Anything that is not a folder is named a pipe, socket or device.
QString kindName(const QFileInfo& info) {
    if (info.isDir()) {
        return PlatformText::tr("a folder");
    }
    return PlatformText::tr("a pipe, socket or device");
}

} // namespace

Result<std::unique_ptr<QFile>> openRegularFile(const QString& fileName, OpenMode mode) {
    if (fileName.isEmpty()) {
        return makeError(ErrorNumber::BadFileName, PlatformText::tr("(no file name)"));
    }
    const QFileInfo info(fileName);
    // The link check comes before exists(), so a link to nothing is refused as a link here rather
    // than reported as missing.
    if (mode == OpenMode::OwnFile && info.isSymLink()) {
        return notOwn(fileName, PlatformText::tr("a symbolic link"));
    }
    if (!info.exists()) {
        return makeError(ErrorNumber::FileNotFound, fileName);
    }
    if (!info.isFile()) {
        return notRegular(fileName, kindName(info));
    }
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(qtMode(mode))) {
        // Only Qt's permissions error becomes PermissionDenied; every other failure is
        // PathFileAccess.
        const ErrorNumber number = file->error() == QFileDevice::PermissionsError
                                       ? ErrorNumber::PermissionDenied
                                       : ErrorNumber::PathFileAccess;
        return makeError(number, fileName, file->errorString());
    }
    return file;
}

Result<std::unique_ptr<QFile>> createFile(const QString& fileName) {
    auto file = std::make_unique<QFile>(fileName);
    // NewOnly refuses a name that is already taken, but the error number is PathFileAccess
    // whatever the cause, with Qt's words in the detail.
    if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return makeError(ErrorNumber::PathFileAccess, fileName,
                         PlatformText::tr("cannot create it: %1").arg(file->errorString()));
    }
    return file;
}

#endif

} // namespace tavrel
