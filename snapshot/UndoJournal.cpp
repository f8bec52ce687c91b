// SPDX-License-Identifier: MIT
#include "snapshot/UndoJournal.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"
#include "snapshot/FieldTable.h"
#include "snapshot/ReadOnlyFiles.h"
#include "snapshot/SaveCommit.h"
#include "snapshot/SnapshotFile.h"
#include "snapshot/WordCodec.h"

#include <QRandomGenerator>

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

// Each field's title and the value the record puts back.
QString valuesOf(const std::vector<UndoRecord::Change>& changes) {
    QStringList values;
    for (const UndoRecord::Change& change : changes) {
        values << QStringLiteral("%1 %2")
                      .arg(fieldAtPosition(change.position)->title())
                      .arg(storedValue(change.before));
    }
    return values.join(QStringLiteral(", "));
}

} // namespace

// Which file is the record's, strongest proof first. Where the file system gives each file
// a birth (or a generation), the identity decides, together with the size and the
// fingerprint: the record's file, under any name, as long as it was and with the rest of its
// bytes as the record saw them; that file rewritten since is told about, never written. A
// file at the record's name with another identity is never taken for the record's by its
// bytes alone (a copy put there, while the record's file lives on as a backup), and proves
// that file gone only when it took its inode and has other bytes. Where there is no birth,
// numbers are handed out again (a FAT stick after a remount), so the record's file is the one
// at its own name, on its volume where the system names volumes by a serial that another
// stick in the same slot does not share, whose rest is as the record saw it; that also finds
// the file again after it was moved away and back. The same holds where files have births
// but the numbers are given afresh at each mount (a FAT stick as Linux mounts it). A record an
// older release wrote, without a fingerprint, is put back on an identity only where births prove
// it. Anything else at the record's name keeps the record, and the user is told.
std::optional<UndoJournal::Concern> UndoJournal::concernOf(const UndoRecord& record, AtHand& hand) {
    const bool samePath = record.path == hand.path;
    const FileIdentity& was = record.identity;
    const auto sameRest = [&] { return record.rest && hand.fingerprint() == record.rest; };
    if (toldByIdentity(record, hand.identity)) {
        if (was.sameFile(hand.identity)) {
            // A rest that cannot be read by name is read again from the snapshot opened for
            // the put-back, which then says why it cannot be opened, if it cannot.
            const bool asItWas = was.size == hand.identity.size &&
                                 (!record.rest || !hand.fingerprint() || sameRest());
            return asItWas ? Concern::Own : Concern::Kept; // its size or rest may come back
        }
        if (!samePath) {
            return std::nullopt;
        }
        return was.inodeReusedBy(hand.identity) && !sameRest() ? Concern::Gone : Concern::Kept;
    }
    const bool otherVolume = hand.identity.lastingVolume && was.device != hand.identity.device;
    if (!samePath) {
        // A file loaded under another name is never silent when it is as the record's was:
        // its values may be half saved.
        const bool asItWas = record.rest && !otherVolume && hand.identity.size == was.size;
        return asItWas && sameRest() ? std::optional(Concern::LookAlike) : std::nullopt;
    }
    return !otherVolume && sameRest() ? Concern::Own : Concern::Kept;
}

UndoJournal::AtHand UndoJournal::byName(const FileIdentity& identity, const QString& fileName) {
    return {identity, files_.knownName(fileName),
            [this, fileName] { return fingerprintAt(files_, fileName); }, std::nullopt};
}

Result<std::vector<UndoJournal::Found>> UndoJournal::find(AtHand& hand) {
    const auto names = files_.namesIn(folder_, kRecordSuffix);
    if (!names.ok()) {
        return names.error();
    }
    std::vector<Found> found;
    // A marked name gone from the folder is forgotten: no record is ever given it again.
    QSet<QString> stillListed;
    for (const QString& each : names.value()) {
        const QString name = folder_ + QLatin1Char('/') + each;
        if (retired_.contains(name)) {
            stillListed.insert(name);
            continue;
        }
        const bool ownName = isRecordNameOf(each, hand.identity, hand.path);
        const auto bytes = read(name);
        if (!bytes.ok()) {
            // Gone meanwhile: its save finished. Another file's record that cannot be read
            // is no concern of this one's.
            if (ownName && !isMissing(bytes.error())) {
                return bytes.error();
            }
            continue;
        }
        auto record = decodeRecord(bytes.value());
        // One that is empty, cut off while it was written or marked done is no record: its
        // save either never touched the snapshot or finished. It is litter to be cleared,
        // unless its save is running.
        const auto concern = record ? concernOf(*record, hand) : std::optional(Concern::Gone);
        if (concern) {
            const bool anyName = record && toldByIdentity(*record, hand.identity);
            found.push_back({name, std::move(record), *concern, anyName});
        }
    }
    retired_ = std::move(stillListed);
    return found;
}

bool UndoJournal::hasRecord(const QString& fileName) {
    const auto identity = files_.identityOf(fileName);
    if (!identity.ok()) {
        return false;
    }
    AtHand hand = byName(identity.value(), fileName);
    const auto found = find(hand);
    return found.ok() && std::any_of(found.value().begin(), found.value().end(),
                                     [](const Found& each) { return each.own(); });
}

Result<OpenFile> UndoJournal::write(const UndoRecord& record) {
    // A power cut must not take the folder and the record in it away, leaving the
    // snapshot half-written with nothing to undo it.
    if (Status making = makeDurableFolder(files_, folder_, !settled_); making.failed()) {
        return making.error();
    }
    settled_ = true;
    // A name of its own, never one another record had: so that whoever removes a record by
    // name, having locked it, removes that record and no other.
    QString recordName;
    auto file = makeNew(recordName, record);
    if (!file.ok()) {
        return file.error();
    }
    Status step = file.value().write(0, encodeRecord(record));
    if (step.ok()) {
        step = file.value().flush();
    }
    if (step.ok()) {
        step = files_.flushFolder(folder_);
    }
    if (step.failed()) {
        file.value().close();
        files_.remove(recordName); // the snapshot is untouched: a stray record would only confuse
        return step.error();
    }
    return std::move(file.value());
}

// A new, empty record, locked. Locked before it holds anything that could be taken for a
// record another save left: a load that finds it locked knows that this save is running. A
// load that found it empty and free in the moment before took it for one cut off while it
// was written and removed it, holding its lock: then the name is gone, and another is made.
Result<OpenFile> UndoJournal::makeNew(QString& recordName, const UndoRecord& record) {
    for (int tries = 0;; ++tries) {
        recordName = recordFileName(folder_, record.identity, record.path,
                                    QRandomGenerator::system()->generate64());
        auto file = OpenFile::create(files_, recordName);
        if (!file.ok()) {
            if (file.error().number != ErrorNumber::FileAlreadyExists || tries == 8) {
                return file;
            }
            continue;
        }
        // The wait only lets such a load finish its look.
        if (Status locking = file.value().lock(std::chrono::seconds(2)); locking.failed()) {
            file.value().close();
            files_.remove(recordName);
            return locking.error();
        }
        const auto held = file.value().identity();
        const auto named = files_.identityOf(recordName);
        if (!held.ok() || (named.ok() && named.value().sameFile(held.value())) || tries == 8) {
            return file;
        }
    }
}

Status UndoJournal::remove(OpenFile& record) {
    return retire(record);
}

// The commit point is the done mark on the disk, not the name's removal, which another
// program can put off: where the system takes a name away only once the last handle to the
// file is closed (wine; FAT, exFAT and shares on Windows), a virus scanner or an indexer that
// holds the record keeps its name, and a power cut meanwhile may keep it too. Once marked,
// the record is removed while still locked, so that no load takes it for one left behind;
// that removal is tidiness, and one that fails, or that a power cut takes back, costs
// nothing. Where the mark cannot be written, the removal on the disk is the commit point, as
// the only one left; a record that could be neither marked nor removed stays open and locked.
Status UndoJournal::retire(OpenFile& record) {
    Status marking = record.write(0, doneMark());
    if (marking.ok()) {
        marking = record.flush();
    }
    if (marking.ok()) {
        retired_.insert(record.name());
        files_.remove(record.name());
        record.close();
        return {};
    }
    if (Status removal = files_.remove(record.name()); removal.failed()) {
        return removal;
    }
    // Closed before the removal is flushed: where the name goes only with the last handle, a
    // flush before that would keep the name on the disk.
    record.close();
    return files_.flushFolder(folder_);
}

bool UndoJournal::isFree(const QString& recordName) {
    const auto file = OpenFile::open(files_, recordName, OpenMode::Read);
    return file.ok() && file.value().lock(std::chrono::milliseconds(0)).ok();
}

// Opened as one of the program's own files, since the mark is written into it: a link put in
// the undo folder is never written through.
bool UndoJournal::removeIfFree(const QString& recordName) {
    auto file = OpenFile::open(files_, recordName, OpenMode::OwnFile);
    return file.ok() && file.value().lock(std::chrono::milliseconds(0)).ok() &&
           retire(file.value()).ok();
}

// A record whose put-back is over, within the save's turn.
Status UndoJournal::removeNamed(const QString& recordName) {
    auto file = OpenFile::open(files_, recordName, OpenMode::OwnFile);
    if (!file.ok()) {
        return file.error();
    }
    return retire(file.value());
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

// A record that is not this file's to put back. Unless its save is still running (it holds
// the record's lock), the user is told: a record whose file is gone goes, as nothing can be
// put back any more; one whose file may still be elsewhere, or may come back as it was,
// stays until that file is loaded under any name.
void UndoJournal::tellOrDrop(const Found& found, QStringList& notices) {
    if (!found.record) {
        // Cut off while it was written, so its snapshot was untouched, whoever's it was.
        removeIfFree(found.name);
        return;
    }
    const QString path = shownPath(found.record->path);
    if (found.concern == Concern::LookAlike) {
        if (isFree(found.name)) {
            notices << SnapshotText::tr("This file may be the one a cut-off save of %1 wrote, "
                                        "or a copy of it: every byte but the values is as that "
                                        "save saw it. If its values look wrong, put the file "
                                        "back at %1 and load it there: the record of that save, "
                                        "kept in %2, puts back %3.")
                           .arg(path, shownPath(found.name), valuesOf(found.record->changes));
        }
        return;
    }
    if (found.concern == Concern::Kept) {
        if (!isFree(found.name)) {
            return; // its save is running
        }
        // Where files are told by name, the file is found again only at its own name, and on
        // its own stick: no other name is promised.
        const QString told =
            found.anyName
                ? SnapshotText::tr("A save of %1 was cut off, and the file there now is not the "
                                   "one it wrote, as it was then (perhaps the emulator saved a "
                                   "new file in its place, or changed its size). The record of "
                                   "that save is kept in %2: loading the file it was made for, "
                                   "as it was, under whatever name it has now, puts back %3. "
                                   "If that file is gone, remove the record.")
                : SnapshotText::tr("A save of %1 was cut off, and the file there now is not the "
                                   "one it wrote, as it was then (perhaps the emulator saved a "
                                   "new file in its place, changed its size, or another disk is "
                                   "in its drive). The record of that save is kept in %2: "
                                   "loading the file it was made for, as it was, at that same "
                                   "place, puts back %3. If that file is gone, remove the "
                                   "record.");
        notices << told.arg(path, shownPath(found.name), valuesOf(found.record->changes));
        return;
    }
    // A record's name is its own (see write): removed by name under its lock, it is this one.
    if (!removeIfFree(found.name)) {
        return; // its save is running, or removed it the moment before: not cut off at all
    }
    notices << SnapshotText::tr("A save of %1 was cut off, but that file is gone (another file "
                                "has its place on the disk), so there is nothing to put back.")
                   .arg(path);
}

Status UndoJournal::putBack(const OpenFile& snapshot, const Found& found, QStringList& notices) {
    // A save still running holds its record's lock: a file with the same name and the same
    // rest as the one it writes (a copy renamed over it) is not its file.
    if (!found.record) {
        removeIfFree(found.name); // cut off while it was written: the snapshot was untouched
        return {};
    }
    if (!isFree(found.name)) {
        return {};
    }
    const UndoRecord& record = *found.record;
    const QString path = shownPath(record.path);
    std::vector<const UndoRecord::Change*> written; // since the save: neither old nor new
    std::vector<const UndoRecord::Change*> toRestore;
    for (const UndoRecord::Change& change : record.changes) {
        const auto now = snapshot.read(change.offset(), static_cast<int>(change.before.size()));
        if (!now.ok()) {
            return now.error();
        }
        if (!isOldOrNew(change, now.value())) {
            written.push_back(&change);
        } else if (now.value() != change.before) {
            toRestore.push_back(&change);
        }
    }
    if (!written.empty()) {
        removeNamed(found.name);
        QString notice = SnapshotText::tr("A save of %1 was cut off, and the file was written "
                                          "again since, so it was left as it is. These values "
                                          "are neither those from before that save nor the "
                                          "saved ones: %2.")
                             .arg(path, titlesOf(written).join(QStringLiteral(", ")));
        // What the cut-off save wrote and nobody wrote since stays too: the player is told
        // which values those are, as the record that could name them goes.
        if (!toRestore.empty()) {
            notice += QLatin1Char(' ') +
                      SnapshotText::tr("These hold the values of the save that was cut off: %1.")
                          .arg(titlesOf(toRestore).join(QStringLiteral(", ")));
        }
        notices << notice;
        return {};
    }
    if (toRestore.empty()) {
        // Nothing of the save is on the disk: it stopped before its first write, or it put
        // the old values back itself and then could not remove its record (another program
        // held it). It was never told as saved, and there is nothing to tell now. An earlier
        // load may have put them back without getting them onto the disk: they go there
        // before the record goes.
        if (Status flushing = snapshot.flush(); flushing.failed()) {
            return flushing;
        }
        return removeNamed(found.name);
    }
    // What may not be back on the disk stays in the record for the next load.
    const QStringList unchanged = putOldBytesBack(snapshot, toRestore);
    if (!unchanged.isEmpty()) {
        return makeError(ErrorNumber::DeviceIO, record.path,
                         SnapshotText::tr("the last save of this snapshot was cut off, and these "
                                          "values could not be put back: %1. Nothing was loaded; "
                                          "load it again to try once more.")
                             .arg(unchanged.join(QStringLiteral(", "))));
    }
    if (Status removal = removeNamed(found.name); removal.failed()) {
        return removal;
    }
    notices << SnapshotText::tr("The last save of %1 was interrupted, and the values from before "
                                "it were put back.")
                   .arg(path);
    return {};
}

// Puts the old bytes back only into the very file the save wrote, and only where each byte
// is still either old or new.
Status UndoJournal::recover(const QString& fileName,
                            const std::function<Result<SnapshotLock>()>& saveTurn,
                            QStringList& notices) {
    const auto identity = files_.identityOf(fileName);
    if (!identity.ok()) {
        // No file there: the load that follows says so.
        return isMissing(identity.error()) ? Status{} : identity.error();
    }
    AtHand hand = byName(identity.value(), fileName);
    const auto found = find(hand);
    if (!found.ok()) {
        return found.error();
    }
    if (std::none_of(found.value().begin(), found.value().end(),
                     [](const Found& each) { return each.own(); })) {
        // No save of this file was cut off: the common case costs a look at the folder.
        for (const Found& each : found.value()) {
            tellOrDrop(each, notices);
        }
        return {};
    }
    // A save running in another copy of the editor has the turn until its record is gone.
    const auto turn = saveTurn();
    if (!turn.ok()) {
        return turn.error();
    }
    const auto snapshot = openSnapshot(files_, fileName, OpenMode::ReadWrite);
    if (!snapshot.ok()) {
        if (isMissing(snapshot.error())) {
            return snapshot.error();
        }
        // Why a load needs to write must be told: a read-only snapshot must be made writable,
        // or the disk it is on; one another program holds must be let go (the detail says so).
        Error error = snapshot.error();
        const QString cutOff = SnapshotText::tr("the last save of this snapshot was cut off, and "
                                                "the values from before it must be put back "
                                                "before it can be read");
        error.detail = error.heldByAnother
                           ? SnapshotText::tr("%1, but another program has it open: %2")
                                 .arg(cutOff, snapshot.error().detail)
                           : SnapshotText::tr("%1, but %2")
                                 .arg(cutOff, readOnlyAdvice(files_.readOnly(fileName),
                                                             snapshot.error().detail));
        return error;
    }
    return settle(snapshot.value(), fileName, notices);
}

Status UndoJournal::settle(const OpenFile& snapshot, const QString& fileName,
                           QStringList& notices) {
    const auto identity = snapshot.identity();
    if (!identity.ok()) {
        return identity.error();
    }
    AtHand hand{identity.value(), files_.knownName(fileName),
                [&snapshot]() -> std::optional<Fingerprint> {
                    const auto rest = fingerprintOf(snapshot);
                    return rest.ok() ? std::optional(rest.value()) : std::nullopt;
                },
                std::nullopt};
    const auto found = find(hand);
    if (!found.ok()) {
        return found.error();
    }
    for (const Found& each : found.value()) {
        if (!each.own()) {
            tellOrDrop(each, notices);
        } else if (Status putting = putBack(snapshot, each, notices); putting.failed()) {
            return putting;
        }
    }
    return {};
}

} // namespace tavrel
