// SPDX-License-Identifier: MIT
#include "platform/DiskFiles.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <sys/statvfs.h>
#include <unistd.h>

namespace tavrel {

// POSIX says "no such file" for a missing folder on the way too; "not a folder" means a file
// stands on the way, which is no absence.
bool isMissing(const Error& error) {
    return error.number == ErrorNumber::FileNotFound;
}

namespace {

class DiskHandle final : public FileHandle {
public:
    DiskHandle(std::unique_ptr<QFile> file, QString name)
        : file_(std::move(file)), name_(std::move(name)) {}

    Result<QByteArray> read(qint64 offset, int count) override {
        if (Status check = badOffset(offset); check.failed()) {
            return check.error();
        }
        return fs::readAt(named(), offset, count);
    }
    Status write(qint64 offset, const QByteArray& bytes) override {
        if (Status check = badOffset(offset); check.failed()) {
            return check;
        }
        return fs::writeAt(named(), offset, bytes);
    }
    Status flush() override { return fs::flush(named()); }
    Result<FileIdentity> identity() override { return fs::identity(named()); }
    Status lock(std::chrono::milliseconds wait, Lock kind) override {
        return fs::lock(named(), wait, kind);
    }
    Status close() override {
        if (!file_->isOpen()) {
            return {};
        }
        file_->close();
        if (file_->error() != QFileDevice::NoError) {
            return makeError(ErrorNumber::DeviceIO, name_,
                             PlatformText::tr("cannot close it: %1").arg(file_->errorString()));
        }
        return {};
    }

private:
    fs::NamedFile named() { return {*file_, name_}; }
    Status badOffset(qint64 offset) const {
        if (offset < 0) {
            return makeError(ErrorNumber::BadFileName, name_,
                             PlatformText::tr("there is no byte %1").arg(offset + 1));
        }
        return {};
    }

    std::unique_ptr<QFile> file_; // closes the file when it goes
    QString name_;                // as it was opened, for every error about it
};

// The canonical path of an existing file or folder, as its bytes; empty where there is none.
QByteArray realPath(const QByteArray& name) {
    char* resolved = ::realpath(name.constData(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    QByteArray path(resolved);
    std::free(resolved);
    return path;
}

Result<std::unique_ptr<FileHandle>> adopt(Result<std::unique_ptr<QFile>> opened,
                                          const QString& fileName) {
    if (!opened.ok()) {
        return opened.error();
    }
    return std::unique_ptr<FileHandle>(
        std::make_unique<DiskHandle>(std::move(opened.value()), fileName));
}

} // namespace

Result<std::unique_ptr<FileHandle>> DiskFiles::open(const QString& fileName, OpenMode mode) {
    return adopt(openRegularFile(fileName, mode), fileName);
}

Result<std::unique_ptr<FileHandle>> DiskFiles::create(const QString& fileName) {
    return adopt(createFile(fileName), fileName);
}

Result<FileIdentity> DiskFiles::identityOf(const QString& fileName) {
    return fs::identityOf(fileName);
}

ReadOnly DiskFiles::readOnly(const QString& fileName) {
    const QByteArray name = encodePath(fileName);
    struct statvfs volume {};
    if (::statvfs(name.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return ReadOnly::Medium;
    }
    if (::access(name.constData(), W_OK) == 0) {
        return ReadOnly::No;
    }
    switch (errno) {
    case EROFS:
        return ReadOnly::Medium;
    case EACCES:
    case EPERM:
        return ReadOnly::File;
    default:
        return ReadOnly::No; // not there, or not known: the save will say
    }
}

// The canonical path as the system's bytes (see decodePath), or while no file has that name,
// its folder's canonical path and its own name.
QString DiskFiles::knownName(const QString& fileName) {
    const QByteArray name = encodePath(fileName);
    if (const QByteArray path = realPath(name); !path.isEmpty()) {
        return decodePath(path);
    }
    // No file there yet: the folder's canonical path and the name.
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : name.left(slash);
    const QByteArray own = name.mid(slash + 1);
    const QByteArray there = realPath(folder);
    if (!there.isEmpty()) {
        return decodePath(there + (there.endsWith('/') ? "" : "/") + own);
    }
    char* current = ::getcwd(nullptr, 0);
    QByteArray absolute =
        name.startsWith('/') || current == nullptr ? name : QByteArray(current) + '/' + name;
    std::free(current);
    return decodePath(absolute);
}

Status DiskFiles::remove(const QString& fileName) {
    return fs::remove(fileName);
}

Status DiskFiles::rename(const QString& from, const QString& to) {
    return fs::rename(from, to);
}

Result<QStringList> DiskFiles::makeFolder(const QString& folder) {
    return fs::makeFolder(folder);
}

Status DiskFiles::flushFolder(const QString& folder) {
    return fs::flushFolder(folder);
}

Result<QStringList> DiskFiles::namesIn(const QString& folder, const QString& suffix) {
    return fs::namesIn(folder, suffix);
}

} // namespace tavrel
