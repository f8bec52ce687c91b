// SPDX-License-Identifier: MIT
#include "snapshot/SaveCommit.h"

#include "platform/Translations.h"
#include "snapshot/FieldTable.h"
#include "snapshot/SnapshotFile.h"
#include "snapshot/WordCodec.h"

namespace tavrel {

namespace {

// Writes the fields in order; touched counts the fields that may have changed, a word whose
// write failed among them, since its low byte may be written. A write beyond a file's end
// would stretch a file cut short under the save back with zeros, so before each write after
// the first (whose size was just checked with the values) the size is asked again, and the
// writes stop once it is not the size the save read.
Status writeFields(const OpenFile& snapshot, qint64 sizeAsRead,
                   const std::vector<PlannedWrite>& writes, std::size_t& touched) {
    touched = 0;
    for (const PlannedWrite& write : writes) {
        if (touched > 0) {
            const auto size = snapshot.length();
            if (!size.ok()) {
                return size.error();
            }
            if (size.value() != sizeAsRead) {
                return {}; // what became of the file is told once the writes are checked
            }
        }
        const qint64 offset = write.field.offset();
        if (write.field.width == 1) {
            if (Status writing = snapshot.write(offset, storedBytes(write.value, 1));
                writing.failed()) {
                return writing;
            }
            ++touched;
            continue;
        }
        ++touched;
        if (Status writing = PutWord(snapshot, offset, double(write.value)); writing.failed()) {
            return writing;
        }
    }
    return {};
}

// Puts every touched field's old bytes back, going on past a failed write; what could not
// be put back stays in the undo record for the next load. done says what became of the
// snapshot once every value is back.
Error undo(const OpenFile& snapshot, UndoJournal& journal, OpenFile& held, const UndoRecord& record,
           std::size_t touched, Error failed,
           const QString& done = SnapshotText::tr("The snapshot was left as it was.")) {
    std::vector<const UndoRecord::Change*> written;
    for (std::size_t i = 0; i < touched && i < record.changes.size(); ++i) {
        written.push_back(&record.changes[i]);
    }
    const QStringList notRestored = putOldBytesBack(snapshot, written);
    if (notRestored.isEmpty()) {
        journal.remove(held); // if this fails, the next load finds all old
        failed.detail += QLatin1Char('\n') + done;
    } else {
        failed.detail += QLatin1Char('\n') +
                         SnapshotText::tr("These values could not be put back: %1. The editor "
                                          "puts them back the next time it loads the snapshot; "
                                          "if that fails too, restore the snapshot from a copy.")
                             .arg(notRestored.join(QStringLiteral(", ")));
    }
    return failed;
}

// The snapshot changed under the save: another program cut it short, stretched it or wrote
// it. The save's values go back only as recovery would put them back: where every byte of
// them is still old or new, in a file no shorter than it was. Anything else stays as the
// other program left it, and the save's values that stand in it are named.
Error handBack(const OpenFile& snapshot, UndoJournal& journal, OpenFile& held,
               const UndoRecord& record, Error failed) {
    const auto size = snapshot.length();
    bool mayWrite = size.ok() && size.value() >= record.identity.size;
    QStringList standing;
    for (const UndoRecord::Change& change : record.changes) {
        const auto now = snapshot.read(change.offset(), static_cast<int>(change.before.size()));
        mayWrite = mayWrite && now.ok() && isOldOrNew(change, now.value());
        if (now.ok() && now.value() == change.after && change.after != change.before) {
            standing << fieldAtPosition(change.position)->title();
        }
    }
    if (mayWrite) {
        // The rest is the other program's: only the values are as they were.
        return undo(snapshot, journal, held, record, record.changes.size(), std::move(failed),
                    SnapshotText::tr("The values the save wrote were taken back; the rest of "
                                     "the file is as the other program left it."));
    }
    journal.remove(held);
    failed.detail += QLatin1Char('\n') +
                     SnapshotText::tr("The editor wrote nothing more into it: what the other "
                                      "program wrote stands.");
    if (!standing.isEmpty()) {
        failed.detail +=
            QLatin1Char(' ') + SnapshotText::tr("These values of the save stand in it: %1.")
                                   .arg(standing.join(QStringLiteral(", ")));
    }
    return failed;
}

} // namespace

Status commitWrites(FileAccess& files, const QString& fileName, UndoJournal& journal,
                    const UndoRecord& record, const std::vector<PlannedWrite>& writes,
                    bool& changedMeanwhile) {
    changedMeanwhile = false;
    auto held = journal.write(record);
    if (!held.ok()) {
        return held.error();
    }
    auto opened = openSnapshot(files, fileName, OpenMode::ReadWrite);
    if (!opened.ok()) {
        journal.remove(held.value());
        return opened.error();
    }
    OpenFile& snapshot = opened.value();
    if (Status check = checkAsRead(snapshot, record); check.failed()) {
        journal.remove(held.value());
        changedMeanwhile = true;
        return check;
    }
    std::size_t touched = 0;
    Status step = writeFields(snapshot, record.identity.size, writes, touched);
    if (step.ok()) {
        step = snapshot.flush();
    }
    if (step.ok()) {
        step = checkSameFile(files, fileName, record.identity);
    }
    if (step.ok()) {
        bool byAnother = false;
        step = checkAsWritten(snapshot, record, byAnother);
        if (step.failed() && byAnother) {
            return handBack(snapshot, journal, held.value(), record, step.error());
        }
    }
    if (step.failed()) {
        return undo(snapshot, journal, held.value(), record, touched, step.error());
    }
    snapshot.close(); // the values are on the disk: a failing close cannot take them back
    step = journal.remove(held.value());
    if (step.ok()) {
        return {};
    }
    // The record stays: the values go back now, as the next load would put them back.
    auto again = openSnapshot(files, fileName, OpenMode::ReadWrite);
    if (!again.ok()) {
        step.error().detail += QLatin1Char('\n') + again.error().text();
        return step;
    }
    return undo(again.value(), journal, held.value(), record, touched, step.error());
}

QStringList putOldBytesBack(const OpenFile& snapshot,
                            const std::vector<const UndoRecord::Change*>& changes) {
    QStringList notBack;
    for (const UndoRecord::Change* change : changes) {
        if (snapshot.write(change->offset(), change->before).failed()) {
            const auto now =
                snapshot.read(change->offset(), static_cast<int>(change->before.size()));
            if (!now.ok() || now.value() != change->before) {
                notBack << fieldAtPosition(change->position)->title();
            }
        }
    }
    if (notBack.isEmpty() && !changes.empty()) {
        if (Status flushing = snapshot.flush(); flushing.failed()) {
            // Put back, but perhaps not on the disk.
            for (const UndoRecord::Change* change : changes) {
                notBack << fieldAtPosition(change->position)->title();
            }
            notBack << QStringLiteral("(%1)").arg(flushing.error().detail);
        }
    }
    return notBack;
}

} // namespace tavrel
