// SPDX-License-Identifier: MIT
// A file's identity on a Unix without statx (macOS): device, inode and size.
#include "platform/PathBytes.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/RegularFile.h"

#include <cerrno>

#include <sys/stat.h>

namespace tavrel::fs {

namespace {

// Where no birth time or generation can be asked for (macOS), device and inode are all there
// is. Without a birth they are never proof by themselves: an undo record then goes by its
// file's name and the fingerprint of the bytes outside the fields.
FileIdentity identityFrom(const struct stat& status) {
    return {static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
            static_cast<qint64>(status.st_size)};
}
} // namespace

Result<FileIdentity> identity(NamedFile open) {
    struct stat status {};
    if (::fstat(open.file.handle(), &status) != 0) {
        return systemError(open.name, errno);
    }
    return identityFrom(status);
}

Result<FileIdentity> identityOf(const QString& fileName) {
    struct stat status {};
    if (::stat(encodePath(fileName).constData(), &status) != 0) {
        return systemError(fileName, errno);
    }
    return identityFrom(status);
}

} // namespace tavrel::fs
