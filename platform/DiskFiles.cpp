// SPDX-License-Identifier: MIT
#include "platform/DiskFiles.h"

#include "platform/FileSystem.h"
#include "platform/RegularFile.h"
#include "platform/Translations.h"

namespace tavrel {

namespace {

// Pairs the open QFile with the name it was opened under, so fs calls can name the file in any
// error they return.
fs::NamedFile named(const auto* open) {
    return {*open->file, open->name};
}

} // namespace

// Gives the lowest number from 1 to kMaxNumber with no file in it. It gives 0 when every number is
// taken; slot 0 is never filled, because notFree refuses numbers below 1.
int DiskFiles::freeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (!files_[number].file) {
            return number;
        }
    }
    return 0;
}

// Only a number in 1..kMaxNumber that holds an open file passes. Anything else is BadFileName,
// with "File number N" as the subject, since there is no file name to show.
Result<const DiskFiles::OpenFile*> DiskFiles::file(int number) const {
    if (number < 1 || number > kMaxNumber || !files_[number].file) {
        return makeError(ErrorNumber::BadFileName, PlatformText::tr("File number %1").arg(number),
                         PlatformText::tr("no file is open under this number"));
    }
    return &files_[number];
}

// Positions count from 1. The number is checked first, so a bad number is reported before a bad
// position. A position of 0 or below is refused, naming the open file.
Result<const DiskFiles::OpenFile*> DiskFiles::fileAt(int number, qint64 position) const {
    auto open = file(number);
    if (open.ok() && position < 1) {
        return makeError(ErrorNumber::BadFileName, open.value()->name,
                         PlatformText::tr("there is no byte %1").arg(position));
    }
    return open;
}

// Gives an empty Status when the number is in range and holds no file. An error tests true, which
// lets open and create return it at once.
Status DiskFiles::notFree(int number, const QString& fileName) const {
    if (number < 1 || number > kMaxNumber || files_[number].file) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         PlatformText::tr("file number %1 is not free").arg(number));
    }
    return {};
}

// Stores the file only when opening succeeded; on failure the slot stays empty and the number
// stays free.
Status DiskFiles::adopt(Result<std::unique_ptr<QFile>> opened, int number,
                        const QString& fileName) {
    if (!opened.ok()) {
        return opened.error();
    }
    files_[number] = {std::move(opened.value()), fileName};
    return {};
}

// The number is checked before the file is touched, so a taken number never opens or creates
// anything.
Status DiskFiles::open(const QString& fileName, int number, OpenMode mode) {
    if (Status taken = notFree(number, fileName)) {
        return taken;
    }
    return adopt(openRegularFile(fileName, mode), number, fileName);
}

Status DiskFiles::create(const QString& fileName, int number) {
    if (Status taken = notFree(number, fileName)) {
        return taken;
    }
    return adopt(createFile(fileName), number, fileName);
}

// The size comes from fs::identity of the open file, not from a lookup of its name.
Result<qint64> DiskFiles::length(int number) {
    const auto open = file(number);
    if (!open.ok()) {
        return open.error();
    }
    const auto identity = fs::identity(named(open.value()));
    if (!identity.ok()) {
        return identity.error();
    }
    return identity.value().size;
}

// fs works in 0-based offsets: read(n, 1, 4) reads the first four bytes, at offset 0.
Result<QByteArray> DiskFiles::read(int number, qint64 position, int count) {
    const auto open = fileAt(number, position);
    return open.ok() ? fs::readAt(named(open.value()), position - 1, count)
                     : Result<QByteArray>(open.error());
}

// Goes through writeBlock, so it is checked for number and position the same way.
Status DiskFiles::write(int number, qint64 position, quint8 byte) {
    return writeBlock(number, position, QByteArray(1, static_cast<char>(byte)));
}

Status DiskFiles::writeBlock(int number, qint64 position, const QByteArray& bytes) {
    const auto open = fileAt(number, position);
    return open.ok() ? fs::writeAt(named(open.value()), position - 1, bytes) : Status{open.error()};
}

Status DiskFiles::flush(int number) {
    const auto open = file(number);
    return open.ok() ? fs::flush(named(open.value())) : Status{open.error()};
}

// The slot is emptied before the result of closing is known, so the number is free again even when
// closing fails with DeviceIO.
Status DiskFiles::close(int number) {
    const auto open = file(number);
    if (!open.ok()) {
        return open.error();
    }
    const OpenFile closing = std::move(files_[number]);
    files_[number] = {};
    closing.file->close();
    if (closing.file->error() != QFileDevice::NoError) {
        return makeError(ErrorNumber::DeviceIO, closing.name,
                         PlatformText::tr("cannot close it: %1").arg(closing.file->errorString()));
    }
    return {};
}

// Asks about the open file by number; identityOf asks about a name without opening it.
Result<FileIdentity> DiskFiles::identity(int number) {
    const auto open = file(number);
    return open.ok() ? fs::identity(named(open.value())) : Result<FileIdentity>(open.error());
}

Result<FileIdentity> DiskFiles::identityOf(const QString& fileName) {
    return fs::identityOf(fileName);
}

Status DiskFiles::lock(int number, std::chrono::milliseconds wait, Lock kind) {
    const auto open = file(number);
    return open.ok() ? fs::lock(named(open.value()), wait, kind) : Status{open.error()};
}

// These pass straight to fs and use no file numbers.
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
