// SPDX-License-Identifier: MIT
#include "platform/FileAccess.h"

#include "platform/Translations.h"

#include <QFileInfo>

#include <utility>

namespace tavrel {

// Both refusals are PermissionDenied (70). A shared holder means readers are in the way; any other
// holder is a save.
Error lockRefused(const QString& fileName, Lock heldBy) {
    return makeError(
        ErrorNumber::PermissionDenied, fileName,
        heldBy == Lock::Shared
            ? PlatformText::tr("another copy of the editor or tavrel-cli is reading it; try "
                               "again when it has finished")
            : PlatformText::tr("another copy of the editor is saving it; try again when it "
                               "has finished"));
}

Error notRegularFile(const QString& fileName, const QString& kind) {
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     PlatformText::tr("this is %1, not a regular file").arg(kind));
}

Error notOwnFile(const QString& fileName, const QString& kind) {
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     PlatformText::tr("this is %1, which this program never makes; it writes "
                                      "nothing through it. Remove it to start a new one")
                         .arg(kind));
}

// Each folder makeFolder created has its name in its parent, so the parents are flushed. For
// "/a/b/c" with "/a/b" and "/a/b/c" new, "/a" and "/a/b" are flushed. settle adds "/a/b" and "/a",
// and removeDuplicates leaves each flushed once.
Status makeDurableFolder(FileAccess& files, const QString& folder, bool settle) {
    const auto made = files.makeFolder(folder);
    if (!made.ok()) {
        return made.error();
    }
    QStringList holders; // whose lists of names must be on the disk
    for (const QString& each : made.value()) {
        holders << QFileInfo(each).path();
    }
    if (settle) {
        const QString holder = QFileInfo(folder).path();
        holders << holder << QFileInfo(holder).path();
        holders.removeDuplicates();
    }
    for (const QString& each : std::as_const(holders)) {
        // The first failing flush ends the loop, and later folders are left unflushed.
        if (Status flushing = files.flushFolder(each); flushing.failed()) {
            return flushing;
        }
    }
    return {};
}

Result<OpenFile> OpenFile::open(FileAccess& files, const QString& fileName, OpenMode mode) {
    auto opened = files.open(fileName, mode);
    if (!opened.ok()) {
        return opened.error();
    }
    return OpenFile(std::move(opened.value()), fileName);
}

Result<OpenFile> OpenFile::create(FileAccess& files, const QString& fileName) {
    auto created = files.create(fileName);
    if (!created.ok()) {
        return created.error();
    }
    return OpenFile(std::move(created.value()), fileName);
}

// Closing here throws away what close reports; close() is the way to hear it.
OpenFile::~OpenFile() {
    if (handle_) {
        handle_->close();
    }
}

Result<qint64> OpenFile::length() const {
    // The size comes from the handle's current identity, so it follows writes made since the open.
    const auto identity = handle_->identity();
    if (!identity.ok()) {
        return identity.error();
    }
    return identity.value().size;
}

Result<quint8> OpenFile::getByte(qint64 offset) const {
    const auto bytes = read(offset, 1);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return static_cast<quint8>(bytes.value().at(0));
}

Result<qint16> OpenFile::getWord(qint64 offset) const {
    const auto bytes = read(offset, 2);
    if (!bytes.ok()) {
        return bytes.error();
    }
    const auto low = static_cast<quint8>(bytes.value().at(0));
    const auto high = static_cast<quint8>(bytes.value().at(1));
    // Little-endian: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1 through the cast to
    // signed.
    return static_cast<qint16>(static_cast<quint16>(low | (high << 8)));
}

Result<QByteArray> OpenFile::readAll(qint64 largest, const QString& tooLarge) const {
    const auto size = length();
    if (!size.ok()) {
        return size.error();
    }
    if (size.value() > largest) {
        return makeError(ErrorNumber::BadFileFormat, name_, tooLarge);
    }
    // An empty file returns an empty array without calling read.
    return size.value() == 0 ? QByteArray() : read(0, static_cast<int>(size.value()));
}

Status OpenFile::close() {
    if (!handle_) {
        return {};
    }
    // The handle is taken out before it closes, so a second close or the destructor finds none and
    // does nothing.
    return std::exchange(handle_, nullptr)->close();
}

} // namespace tavrel
