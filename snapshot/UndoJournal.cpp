// SPDX-License-Identifier: MIT
#include "snapshot/UndoJournal.h"

#include "platform/Translations.h"
#include "snapshot/FieldTable.h"
#include "snapshot/SnapshotFile.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace tavrel {

namespace {

QStringList titlesOf(const std::vector<const UndoRecord::Change*>& changes) {
    QStringList titles;
    for (const UndoRecord::Change* change : changes) {
        titles << fieldAtPosition(change->position)->title();
    }
    return titles;
}

// Whether some byte is neither the old nor the new one: written again since the save.
bool writtenSince(const UndoRecord::Change& change, const QByteArray& now) {
    for (qsizetype i = 0; i < change.before.size(); ++i) {
        if (now[i] != change.before[i] && now[i] != change.after[i]) {
            return true;
        }
    }
    return false;
}

} // namespace

QString UndoJournal::recordNameOf(const QString& fileName) const {
    return recordFileName(folder_, knownName(fileName));
}

bool UndoJournal::hasRecord(const QString& fileName) const {
    return files_.identityOf(recordNameOf(fileName)).ok();
}

Status UndoJournal::write(const UndoRecord& record) {
    // A power cut must not take the folder and the record in it away, leaving the
    // snapshot half-written with nothing to undo it.
    if (Status made = makeDurableFolder(files_, folder_)) {
        return made;
    }
    const QString recordName = recordNameOf(record.path);
    auto file = OpenFile::create(files_, recordName);
    if (!file.ok()) {
        return file.error();
    }
    Status failed = file.value().writeBlock(1, encodeRecord(record));
    if (!failed) {
        failed = file.value().flush();
    }
    if (!failed) {
        failed = file.value().close();
    }
    if (!failed) {
        failed = files_.flushFolder(folder_);
    }
    if (failed) {
        file.value().close();
        files_.remove(recordName); // the snapshot is untouched: a stray record would only confuse
    }
    return failed;
}

Status UndoJournal::remove(const QString& fileName) {
    if (Status removed = files_.remove(recordNameOf(fileName))) {
        return removed;
    }
    return files_.flushFolder(folder_);
}

Result<QByteArray> UndoJournal::read(const QString& recordName) {
    const auto file = OpenFile::open(files_, recordName, OpenMode::Read);
    if (!file.ok()) {
        return file.error();
    }
    // A record is a few lines; anything much larger is not one of ours.
    auto bytes =
        file.value().readAll(qint64(64) * 1024, SnapshotText::tr("far larger than a record"));
    if (!bytes.ok() && bytes.error().number == ErrorNumber::BadFileFormat) {
        return QByteArray(); // taken for what it is: no record of a save
    }
    return bytes;
}

Status UndoJournal::putBack(const OpenFile& snapshot, const UndoRecord& record,
                            QStringList& notices) {
    const QString path = QDir::toNativeSeparators(record.path);
    std::vector<const UndoRecord::Change*> written; // since the save: neither old nor new
    std::vector<const UndoRecord::Change*> toRestore;
    for (const UndoRecord::Change& change : record.changes) {
        const auto now = snapshot.read(change.position, static_cast<int>(change.before.size()));
        if (!now.ok()) {
            return now.error();
        }
        if (writtenSince(change, now.value())) {
            written.push_back(&change);
        } else if (now.value() != change.before) {
            toRestore.push_back(&change);
        }
    }
    if (!written.empty()) {
        remove(record.path);
        notices << SnapshotText::tr("A save of %1 was cut off, and the file was written again "
                                    "since, so it was left as it is. These values are neither "
                                    "those from before that save nor the saved ones: %2.")
                       .arg(path, titlesOf(written).join(QStringLiteral(", ")));
        return {};
    }
    // What may not be back on the disk stays in the record for the next load.
    const QStringList unchanged = putBefore(snapshot, toRestore);
    if (!unchanged.isEmpty()) {
        return makeError(ErrorNumber::DeviceIO, record.path,
                         SnapshotText::tr("the last save of this snapshot was cut off, and these "
                                          "values could not be put back: %1. Nothing was loaded; "
                                          "load it again to try once more.")
                             .arg(unchanged.join(QStringLiteral(", "))));
    }
    if (Status removed = remove(record.path)) {
        return removed;
    }
    notices << SnapshotText::tr("The last save of %1 was interrupted, and the values from before "
                                "it were put back.")
                   .arg(path);
    return {};
}

// Puts the old bytes back only into the very file the save wrote, and only where each byte
// is still either old or new.
Status UndoJournal::recover(const QString& fileName, std::chrono::milliseconds lockWait,
                            QStringList& notices) {
    const auto found = files_.identityOf(recordNameOf(fileName));
    if (!found.ok()) {
        // No save of this snapshot was cut off: the common case costs one look.
        return found.error().number == ErrorNumber::FileNotFound ? Status{} : found.error();
    }
    const auto snapshot = openSnapshot(files_, fileName, OpenMode::ReadWrite);
    if (!snapshot.ok()) {
        if (snapshot.error().number == ErrorNumber::FileNotFound) {
            return snapshot.error();
        }
        // A read-only snapshot, say: why a load needs to write must be told.
        Error error = snapshot.error();
        error.detail = SnapshotText::tr("the last save of this snapshot was cut off, and the "
                                        "values from before it must be put back before it can "
                                        "be read, but it cannot be opened for writing (%1). "
                                        "Make it writable and load it again.")
                           .arg(snapshot.error().detail);
        return error;
    }
    // A save running in another copy of the editor holds the lock until its record is gone.
    if (Status locked = snapshot.value().lock(lockWait)) {
        return locked;
    }
    return settle(snapshot.value(), fileName, notices);
}

Status UndoJournal::settle(const OpenFile& snapshot, const QString& fileName,
                           QStringList& notices) {
    const QString recordName = recordNameOf(fileName);
    const auto bytes = read(recordName);
    if (!bytes.ok()) {
        return bytes.error().number == ErrorNumber::FileNotFound ? Status{} : bytes.error();
    }
    const auto record = decodeRecord(bytes.value());
    const QString path = knownName(fileName);
    if (!record) {
        remove(fileName); // cut off while it was written: the snapshot was untouched
        return {};
    }
    if (record->path != path) {
        return {};
    }
    const auto identity = snapshot.identity();
    if (!identity.ok()) {
        return identity.error();
    }
    if (identity.value() != record->identity) {
        remove(fileName);
        notices << SnapshotText::tr("A save of %1 was cut off, but the file was replaced since, "
                                    "so it was left as it is.")
                       .arg(QDir::toNativeSeparators(path));
        return {};
    }
    return putBack(snapshot, *record, notices);
}

} // namespace tavrel
