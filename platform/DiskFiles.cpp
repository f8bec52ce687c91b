// SPDX-License-Identifier: MIT
#include "platform/DiskFiles.h"

#include "platform/FileSystem.h"
#include "platform/RegularFile.h"

namespace tavrel {

int DiskFiles::FreeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (!files_[number]) {
            return number;
        }
    }
    return 0;
}

Result<QFile*> DiskFiles::file(int number) const {
    if (number < 1 || number > kMaxNumber || !files_[number]) {
        return makeError(ErrorNumber::BadFileName, QStringLiteral("File number %1").arg(number),
                         QStringLiteral("no file is open under this number"));
    }
    return files_[number].get();
}

Status DiskFiles::notFree(int number, const QString& fileName) const {
    if (number < 1 || number > kMaxNumber || files_[number]) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         QStringLiteral("file number %1 is not free").arg(number));
    }
    return {};
}

Status DiskFiles::adopt(Result<std::unique_ptr<QFile>> opened, int number) {
    if (!opened.ok()) {
        return opened.error();
    }
    files_[number] = std::move(opened.value());
    return {};
}

Status DiskFiles::Open(const QString& fileName, int number, OpenMode mode) {
    if (Status taken = notFree(number, fileName)) {
        return taken;
    }
    return adopt(openRegularFile(fileName, mode), number);
}

Status DiskFiles::Create(const QString& fileName, int number) {
    if (Status taken = notFree(number, fileName)) {
        return taken;
    }
    return adopt(createFile(fileName), number);
}

Result<qint64> DiskFiles::Length(int number) {
    const auto f = file(number);
    if (!f.ok()) {
        return f.error();
    }
    const auto identity = fs::identity(*f.value());
    if (!identity.ok()) {
        return identity.error();
    }
    return identity.value().size;
}

Result<QFile*> DiskFiles::fileAt(int number, qint64 position) const {
    const auto f = file(number);
    if (f.ok() && position < 1) {
        return makeError(ErrorNumber::BadFileName, f.value()->fileName(),
                         QStringLiteral("there is no byte %1").arg(position));
    }
    return f;
}

Result<QByteArray> DiskFiles::Read(int number, qint64 position, int count) {
    const auto f = fileAt(number, position);
    return f.ok() ? fs::readAt(*f.value(), position - 1, count) : Result<QByteArray>(f.error());
}

Status DiskFiles::Write(int number, qint64 position, quint8 byte) {
    return WriteBlock(number, position, QByteArray(1, static_cast<char>(byte)));
}

Status DiskFiles::WriteBlock(int number, qint64 position, const QByteArray& bytes) {
    const auto f = fileAt(number, position);
    return f.ok() ? fs::writeAt(*f.value(), position - 1, bytes) : Status{f.error()};
}

Status DiskFiles::Flush(int number) {
    const auto f = file(number);
    return f.ok() ? fs::flush(*f.value()) : Status{f.error()};
}

Status DiskFiles::Close(int number) {
    const auto f = file(number);
    if (!f.ok()) {
        return f.error();
    }
    const std::unique_ptr<QFile> closing = std::move(files_[number]);
    closing->close();
    if (closing->error() != QFileDevice::NoError) {
        return makeError(ErrorNumber::DeviceIO, closing->fileName(),
                         QStringLiteral("cannot close it: ") + closing->errorString());
    }
    return {};
}

Result<FileIdentity> DiskFiles::Identity(int number) {
    const auto f = file(number);
    return f.ok() ? fs::identity(*f.value()) : Result<FileIdentity>(f.error());
}

Result<FileIdentity> DiskFiles::IdentityOf(const QString& fileName) {
    return fs::identityOf(fileName);
}

Status DiskFiles::Lock(int number, std::chrono::milliseconds wait) {
    const auto f = file(number);
    return f.ok() ? fs::lock(*f.value(), wait) : Status{f.error()};
}

Status DiskFiles::Remove(const QString& fileName) {
    return fs::remove(fileName);
}

Status DiskFiles::MakeFolder(const QString& folder) {
    return fs::makeFolder(folder);
}

Status DiskFiles::FlushFolder(const QString& folder) {
    return fs::flushFolder(folder);
}

} // namespace tavrel
