#include "DiskFiles.h"

#include "RegularFile.h"

namespace tavrel {

int DiskFiles::FreeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (!files_[number]) {
            return number;
        }
    }
    return 0;
}

QFile* DiskFiles::file(int number) const {
    if (number < 1 || number > kMaxNumber) {
        return nullptr;
    }
    return files_[number].get();
}

Error DiskFiles::badNumber(int number) const {
    return makeError(ErrorNumber::BadFileName, QStringLiteral("File number %1").arg(number),
                     QStringLiteral("no file is open under this number"));
}

Error DiskFiles::seekError(const QFile& f, qint64 position) const {
    return makeError(ErrorNumber::DeviceIO, f.fileName(),
                     QStringLiteral("cannot go to byte %1: %2").arg(position).arg(f.errorString()));
}

Status DiskFiles::Open(const QString& fileName, int number, OpenMode mode) {
    if (number < 1 || number > kMaxNumber || files_[number]) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         QStringLiteral("file number %1 is not free").arg(number));
    }
    auto opened = openRegularFile(fileName, mode);
    if (!opened.ok()) {
        return opened.error();
    }
    files_[number] = std::move(opened.value());
    return {};
}

Result<qint64> DiskFiles::Length(int number) {
    QFile* f = file(number);
    if (f == nullptr) {
        return badNumber(number);
    }
    return f->size();
}

Result<QByteArray> DiskFiles::Read(int number, qint64 position, int count) {
    QFile* f = file(number);
    if (f == nullptr) {
        return badNumber(number);
    }
    if (position < 1 || !f->seek(position - 1)) {
        return seekError(*f, position);
    }
    QByteArray bytes = f->read(count);
    if (bytes.size() == count) {
        return bytes;
    }
    if (f->error() != QFileDevice::NoError) {
        return makeError(ErrorNumber::DeviceIO, f->fileName(), f->errorString());
    }
    return makeError(ErrorNumber::InputPastEnd, f->fileName(),
                     QStringLiteral("the file ends before byte %1").arg(position + count - 1));
}

Status DiskFiles::Write(int number, qint64 position, quint8 byte) {
    QFile* f = file(number);
    if (f == nullptr) {
        return badNumber(number);
    }
    if (position < 1 || !f->seek(position - 1)) {
        return seekError(*f, position);
    }
    const char data = static_cast<char>(byte);
    if (f->write(&data, 1) != 1) {
        return writeError(*f);
    }
    return {};
}

Status DiskFiles::Close(int number) {
    QFile* f = file(number);
    if (f == nullptr) {
        return badNumber(number);
    }
    const std::unique_ptr<QFile> closing = std::move(files_[number]);
    closing->close();
    if (closing->error() != QFileDevice::NoError) {
        return writeError(*closing);
    }
    return {};
}

} // namespace tavrel
