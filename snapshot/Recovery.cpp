// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel {

QString Process::recordNameOf(const QString& fileName) const {
    return recordFileName(undoFolder_, QFileInfo(fileName).absoluteFilePath());
}

void Process::tell(const QString& message) {
    notices_ << message;
}

// Told once the pointer is normal again: the window shows each in a box.
void Process::passOnNotices() {
    const QStringList notices = std::exchange(notices_, {});
    for (const QString& notice : notices) {
        if (notify_) {
            notify_(notice);
        }
    }
}

// Written and put on the disk, name and all, before the snapshot sees its first write.
Status Process::writeRecord(const QString& recordName, const UndoRecord& record) {
    const auto made = files_.makeFolder(undoFolder_);
    if (!made.ok()) {
        return made.error();
    }
    // A new folder is in its parent's list on the disk only once that list is flushed: a
    // power cut would otherwise take the folder and the record in it away, and leave the
    // snapshot half-written with nothing to undo it.
    for (const QString& folder : made.value()) {
        if (Status flushed = files_.flushFolder(QFileInfo(folder).path())) {
            return flushed;
        }
    }
    const int number = files_.freeFile();
    if (Status created = files_.create(recordName, number)) {
        return created;
    }
    FileGuard guard(files_, number);
    Status failed = files_.writeBlock(number, 1, encodeRecord(record));
    if (!failed) {
        failed = files_.flush(number);
    }
    if (!failed) {
        failed = guard.close();
    }
    if (!failed) {
        failed = files_.flushFolder(undoFolder_);
    }
    if (failed) {
        guard.close();
        files_.remove(recordName); // the snapshot is untouched: a stray record would only confuse
    }
    return failed;
}

// Removing the record is what makes a save final, so its removal goes on the disk too.
Status Process::removeRecord(const QString& recordName) {
    if (Status removed = files_.remove(recordName)) {
        return removed;
    }
    return files_.flushFolder(undoFolder_);
}

Result<QByteArray> Process::readRecord(const QString& recordName) {
    const int number = files_.freeFile();
    if (Status opened = files_.open(recordName, number, OpenMode::Read)) {
        return *opened;
    }
    FileGuard guard(files_, number);
    const auto length = files_.length(number);
    if (!length.ok()) {
        return length.error();
    }
    // A record is a few lines; anything much larger is not one of ours.
    constexpr qint64 kLargest = qint64(64) * 1024;
    return files_.read(number, 1, static_cast<int>(std::min(length.value(), kLargest)));
}

Status Process::putBack(int number, const UndoRecord& record, const QString& recordName) {
    const QString path = QDir::toNativeSeparators(record.path);
    QStringList written;   // since the save: neither old nor new
    QStringList unchanged; // could not be put back now
    std::vector<const UndoRecord::Change*> toRestore;
    for (const UndoRecord::Change& change : record.changes) {
        const auto now =
            files_.read(number, change.position, static_cast<int>(change.before.size()));
        if (!now.ok()) {
            return now.error();
        }
        for (qsizetype i = 0; i < change.before.size(); ++i) {
            if (now.value()[i] != change.before[i] && now.value()[i] != change.after[i]) {
                written << fieldAtPosition(change.position)->title();
                break;
            }
        }
        if (now.value() != change.before) {
            toRestore.push_back(&change);
        }
    }
    if (!written.isEmpty()) {
        removeRecord(recordName);
        tell(QStringLiteral("A save of %1 was cut off, and the file was written again since, so "
                            "it was left as it is. These values are neither those from before "
                            "that save nor the saved ones: %2.")
                 .arg(path, written.join(QStringLiteral(", "))));
        return {};
    }
    for (const UndoRecord::Change* change : toRestore) {
        if (files_.writeBlock(number, change->position, change->before)) {
            unchanged << fieldAtPosition(change->position)->title();
        }
    }
    if (unchanged.isEmpty()) {
        if (Status flushed = files_.flush(number)) {
            // Put back, but perhaps not on the disk: the record stays for the next load.
            for (const UndoRecord::Change* change : toRestore) {
                unchanged << fieldAtPosition(change->position)->title();
            }
            unchanged << QStringLiteral("(%1)").arg(flushed->detail);
        }
    }
    if (!unchanged.isEmpty()) {
        return makeError(ErrorNumber::DeviceIO, record.path,
                         QStringLiteral("the last save of this snapshot was cut off, and these "
                                        "values could not be put back: %1. Nothing was loaded; "
                                        "load it again to try once more.")
                             .arg(unchanged.join(QStringLiteral(", "))));
    }
    if (Status removed = removeRecord(recordName)) {
        return removed;
    }
    tell(QStringLiteral("The last save of %1 was interrupted, and the values from before it "
                        "were put back.")
             .arg(path));
    return {};
}

// A record left by a save that was cut off: put the old bytes back, but only into the very
// file the save wrote, and only where each byte is still either old or new.
Status Process::recover(const QString& fileName) {
    const QString recordName = recordNameOf(fileName);
    const auto found = files_.identityOf(recordName);
    if (!found.ok()) {
        // No save of this snapshot was cut off: the common case costs one look.
        return found.error().number == ErrorNumber::FileNotFound ? Status{} : found.error();
    }
    const auto number = openSnapshot(fileName, OpenMode::ReadWrite);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    // A save running in another copy of the editor holds the lock until its record is gone.
    if (Status locked = files_.lock(number.value(), lockWait)) {
        return locked;
    }
    const auto bytes = readRecord(recordName);
    if (!bytes.ok()) {
        return bytes.error().number == ErrorNumber::FileNotFound ? Status{} : bytes.error();
    }
    const auto record = decodeRecord(bytes.value());
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!record) {
        removeRecord(recordName); // cut off while it was written: the snapshot was untouched
        return {};
    }
    if (record->path != path) {
        return {};
    }
    const auto identity = files_.identity(number.value());
    if (!identity.ok()) {
        return identity.error();
    }
    if (identity.value() != record->identity) {
        removeRecord(recordName);
        tell(QStringLiteral("A save of %1 was cut off, but the file was replaced since, so it "
                            "was left as it is.")
                 .arg(QDir::toNativeSeparators(path)));
        return {};
    }
    return putBack(number.value(), *record, recordName);
}

} // namespace tavrel
