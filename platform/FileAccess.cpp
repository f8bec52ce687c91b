// SPDX-License-Identifier: MIT
#include "platform/FileAccess.h"

#include "platform/Translations.h"

#include <QFileInfo>

#include <utility>

namespace tavrel {

Result<quint8> FileAccess::getByte(int number, qint64 position) {
    const auto bytes = read(number, position, 1);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return static_cast<quint8>(bytes.value().at(0));
}

Result<qint16> FileAccess::getWord(int number, qint64 position) {
    const auto bytes = read(number, position, 2);
    if (!bytes.ok()) {
        return bytes.error();
    }
    const auto low = static_cast<quint8>(bytes.value().at(0));
    const auto high = static_cast<quint8>(bytes.value().at(1));
    return static_cast<qint16>(static_cast<quint16>(low | (high << 8)));
}

Status makeDurableFolder(FileAccess& files, const QString& folder) {
    const auto made = files.makeFolder(folder);
    if (!made.ok()) {
        return made.error();
    }
    for (const QString& each : made.value()) {
        if (Status flushed = files.flushFolder(QFileInfo(each).path())) {
            return flushed;
        }
    }
    return {};
}

Result<int> OpenFile::freeNumber(FileAccess& files, const QString& fileName) {
    const int number = files.freeFile();
    if (number == 0) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         PlatformText::tr("too many files are open; close one and try again"));
    }
    return number;
}

Result<OpenFile> OpenFile::open(FileAccess& files, const QString& fileName, OpenMode mode) {
    const auto number = freeNumber(files, fileName);
    if (!number.ok()) {
        return number.error();
    }
    if (Status opened = files.open(fileName, number.value(), mode)) {
        return *opened;
    }
    return OpenFile(files, number.value(), fileName);
}

Result<OpenFile> OpenFile::create(FileAccess& files, const QString& fileName) {
    const auto number = freeNumber(files, fileName);
    if (!number.ok()) {
        return number.error();
    }
    if (Status created = files.create(fileName, number.value())) {
        return *created;
    }
    return OpenFile(files, number.value(), fileName);
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : files_(other.files_), number_(std::exchange(other.number_, 0)),
      name_(std::move(other.name_)) {}

OpenFile::~OpenFile() {
    if (number_ != 0) {
        files_->close(number_);
    }
}

Result<QByteArray> OpenFile::readAll(qint64 largest, const QString& tooLarge) const {
    const auto size = length();
    if (!size.ok()) {
        return size.error();
    }
    if (size.value() > largest) {
        return makeError(ErrorNumber::BadFileFormat, name_, tooLarge);
    }
    return size.value() == 0 ? QByteArray() : read(1, static_cast<int>(size.value()));
}

Status OpenFile::close() {
    if (number_ == 0) {
        return {};
    }
    return files_->close(std::exchange(number_, 0));
}

} // namespace tavrel
