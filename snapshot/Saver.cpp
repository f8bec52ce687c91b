// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "platform/Conversions.h"
#include "snapshot/WordCodec.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrel {

namespace {

QString refusalText(ErrorNumber number, const QString& text) {
    return number == ErrorNumber::TypeMismatch
               ? QStringLiteral("\"%1\" is not a number.").arg(text)
               : QStringLiteral("\"%1\" is too large or below zero.").arg(text);
}

struct Refused {
    FieldSpec field;
    QString text;
    ErrorNumber number;
};

// One field: its name and what to type. Several: all of them, so that one round of Save
// shows every text that needs mending.
Error refusalError(const std::vector<Refused>& refused) {
    const Refused& first = refused.front();
    if (refused.size() == 1) {
        return makeError(first.number, first.field.title(),
                         refusalText(first.number, first.text) +
                             QStringLiteral(" Enter a whole number from 0 to %1 and save again.")
                                 .arg(first.field.maximum));
    }
    QStringList lines;
    for (const Refused& each : refused) {
        lines << QStringLiteral("%1: %2 (0 to %3)")
                     .arg(each.field.title(), refusalText(each.number, each.text))
                     .arg(each.field.maximum);
    }
    return makeError(first.number, QStringLiteral("%1 fields").arg(refused.size()),
                     QStringLiteral("these texts cannot be saved:\n") +
                         lines.join(QLatin1Char('\n')) +
                         QStringLiteral("\nEnter whole numbers in these fields and save again."));
}

// The field's text as the value its bytes get: a byte through the text-to-byte conversion,
// a word only when the whole text is its number.
Result<int> valueOf(const FieldSpec& field, const QString& text) {
    const auto whole = wholeNumericValue(text);
    if (!whole.ok()) {
        return whole.error();
    }
    if (field.width == 1) {
        const auto byte = textToByte(text);
        if (!byte.ok()) {
            return byte.error();
        }
        return int(byte.value());
    }
    if (!fitsWord(whole.value())) {
        return makeError(ErrorNumber::Overflow, {});
    }
    return static_cast<int>(roundHalfEven(whole.value()));
}

// The bytes a field holds for a value: one byte, or a word low byte first.
QByteArray fieldBytes(const FieldSpec& field, int value) {
    QByteArray bytes;
    for (int i = 0; i < field.width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace

Result<std::vector<Process::PlannedWrite>> Process::planWrites(const FieldTexts& fields,
                                                               FieldRows only) {
    refused_.clear();
    std::vector<PlannedWrite> writes;
    std::vector<Refused> refused;
    writes.reserve(kFieldCount);
    std::vector<FieldSpec> order = byteSaveOrder();
    const std::vector<FieldSpec> words = wordSaveOrder();
    order.insert(order.end(), words.begin(), words.end());
    // Rows named by a script are its edits, whatever the text they had before.
    const bool named = !only.all();
    for (const FieldSpec& field : order) {
        if (!only.test(rowOf(field))) {
            continue;
        }
        const QString text = fields.text(field.controlName());
        const auto value = valueOf(field, text);
        if (!value.ok()) {
            refused.push_back({field, text, value.error().number});
            continue;
        }
        writes.push_back({field, value.value(), named || isEdited(fields, field)});
    }
    if (!refused.empty()) {
        std::sort(refused.begin(), refused.end(), [](const Refused& a, const Refused& b) {
            return rowOf(a.field) < rowOf(b.field);
        });
        for (const Refused& each : refused) {
            refused_.push_back(each.field);
        }
        return refusalError(refused);
    }
    return writes;
}

// Writes the fields in order; touched counts the fields that may have changed, a word whose
// write failed among them, since its low byte may be written.
Status Process::writeFields(int number, const std::vector<PlannedWrite>& writes,
                            std::size_t& touched) {
    touched = 0;
    for (const PlannedWrite& write : writes) {
        if (write.field.width == 2) {
            ++touched;
        }
        Status failed =
            write.field.width == 1
                ? files_.write(number, write.field.position, static_cast<quint8>(write.value))
                : PutWord(files_, number, write.field.position, double(write.value));
        if (failed) {
            return failed;
        }
        if (write.field.width == 1) {
            ++touched;
        }
    }
    return {};
}

// The name must still stand for the file being written: an emulator that saves by renaming
// a new file over the snapshot would otherwise get our values in the file it threw away.
Status Process::checkSameFile(const QString& fileName, const FileIdentity& identity) {
    const auto now = files_.identityOf(fileName);
    if (now.ok() && now.value().sameFile(identity)) {
        return {};
    }
    if (!now.ok() && now.error().number != ErrorNumber::FileNotFound) {
        return now.error();
    }
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     QStringLiteral("the snapshot was replaced during the save (perhaps by the "
                                    "emulator), so the values were not saved into it. Load it "
                                    "again to see what it holds now."));
}

// Puts every field's old bytes back, going on past a failed write; what could not be put
// back stays in the undo record for the next load.
Error Process::undo(int number, const UndoRecord& record, std::size_t touched, Error failed) {
    QStringList notRestored;
    for (std::size_t i = 0; i < touched && i < record.changes.size(); ++i) {
        const UndoRecord::Change& change = record.changes[i];
        if (files_.writeBlock(number, change.position, change.before)) {
            // A write refused outright changed nothing: then the field is old already.
            const auto now =
                files_.read(number, change.position, static_cast<int>(change.before.size()));
            if (!now.ok() || now.value() != change.before) {
                notRestored << fieldAtPosition(change.position)->title();
            }
        }
    }
    if (notRestored.isEmpty()) {
        if (Status flushed = files_.flush(number)) {
            notRestored << QStringLiteral("(all of them: %1)").arg(flushed->detail);
        }
    }
    if (notRestored.isEmpty()) {
        removeRecord(recordNameOf(record.path)); // if this fails, the next load finds all old
        failed.detail += QStringLiteral("\nThe snapshot was left as it was.");
    } else {
        failed.detail += QStringLiteral("\nThese values could not be put back: %1. The editor "
                                        "puts them back the next time it loads the snapshot; "
                                        "if that fails too, restore the snapshot from a copy.")
                             .arg(notRestored.join(QStringLiteral(", ")));
    }
    return failed;
}

// Undo record on the disk, then the fields, then the fields on the disk, then the record
// gone: a cut at any point leaves either the old values or the record to put them back.
Status Process::commit(int number, const QString& fileName, const UndoRecord& record,
                       const std::vector<PlannedWrite>& writes) {
    const QString recordName = recordNameOf(record.path);
    if (Status failed = writeRecord(recordName, record)) {
        return failed;
    }
    if (Status replaced = checkSameFile(fileName, record.identity)) {
        removeRecord(recordName);
        return replaced;
    }
    std::size_t touched = 0;
    Status failed = writeFields(number, writes, touched);
    if (!failed) {
        failed = files_.flush(number);
    }
    if (!failed) {
        failed = checkSameFile(fileName, record.identity);
    }
    if (!failed) {
        failed = removeRecord(recordName);
    }
    if (!failed) {
        return {};
    }
    return undo(number, record, touched, *failed);
}

// Decides, per field, against what the file holds now: a value unchanged since it was last
// read is the window's to write; one changed but not edited stays the file's; one changed
// and edited to another value is a conflict. Leaves in writes only what is to be written,
// and returns the conflicts still to be asked about.
std::vector<Conflict> Process::sortOut(std::vector<PlannedWrite>& writes, const StoredValues& now,
                                       const std::optional<Decision>& decision, bool mayAsk) const {
    std::vector<Conflict> conflicts;
    std::vector<PlannedWrite> kept;
    // An answer holds only for the file it was given about; if it changed again, ask again.
    const bool answered = decision && decision->seen == now;
    for (const PlannedWrite& write : writes) {
        const std::size_t row = rowOf(write.field);
        const bool changedOnDisk = lastRead_ && lastRead_->values[row] != now[row];
        if (changedOnDisk && (!write.edited || write.value == now[row])) {
            continue; // theirs, or the same either way
        }
        const bool conflict = changedOnDisk;
        if (conflict && !answered && mayAsk) {
            conflicts.push_back({write.field, now[row], write.value});
            continue;
        }
        // Without a question (a script), the value named is what was asked for.
        if (!conflict || !answered || decision->resolution == Resolution::Yes) {
            kept.push_back(write);
        }
    }
    writes = std::move(kept);
    return conflicts;
}

Result<Process::Attempt> Process::trySave(const QString& fileName, std::vector<PlannedWrite> writes,
                                          const std::optional<Decision>& decision, bool mayAsk) {
    const BusyPointer busy(pointer_);
    const auto number = openSnapshot(fileName, OpenMode::ReadWrite);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    if (Status locked = files_.lock(number.value(), lockWait)) {
        return *locked;
    }
    const auto identity = files_.identity(number.value());
    if (!identity.ok()) {
        return identity.error();
    }
    // Read under the lock, right before writing: what decides each field and goes into the
    // undo record is what the file holds now.
    const auto old = readValues(number.value());
    if (!old.ok()) {
        return old.error();
    }
    Attempt attempt{sortOut(writes, old.value(), decision, mayAsk), old.value()};
    if (!attempt.conflicts.empty()) {
        return attempt; // the lock goes while the user thinks it over
    }
    UndoRecord record{QFileInfo(fileName).absoluteFilePath(), identity.value(), {}};
    for (const PlannedWrite& write : writes) {
        record.changes.push_back({write.field.position,
                                  fieldBytes(write.field, old.value()[rowOf(write.field)]),
                                  fieldBytes(write.field, write.value)});
        attempt.seen[rowOf(write.field)] = write.value;
    }
    if (writes.empty()) {
        return attempt; // nothing of the window's is new: the file stays untouched
    }
    if (Status failed = commit(number.value(), fileName, record, writes)) {
        return *failed;
    }
    guard.close(); // the values are on the disk: a failing close cannot take them back
    return attempt;
}

Result<SaveOutcome> Process::SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                          const ResolveConflicts& resolve, FieldRows only) {
    readBack_.reset();
    refused_.clear();
    if (fileName.isEmpty()) {
        return SaveOutcome::Saved;
    }
    if (lastRead_ && lastRead_->fileName != fileName) {
        lastRead_.reset(); // what was read from another file says nothing about this one
    }
    const auto writes = planWrites(fields, only);
    if (!writes.ok()) {
        return writes.error();
    }
    std::optional<Decision> decision;
    for (;;) {
        const auto attempt = trySave(fileName, writes.value(), decision, bool(resolve));
        if (!attempt.ok()) {
            return attempt.error();
        }
        if (attempt.value().conflicts.empty()) {
            remember(fileName, attempt.value().seen, fields);
            break;
        }
        const Resolution resolution = resolve(attempt.value().conflicts);
        if (resolution == Resolution::Cancel) {
            return SaveOutcome::Cancelled;
        }
        // Asked again if the file changes once more while the question is open.
        decision = Decision{resolution, attempt.value().seen};
    }
    if (Status failed = LoadSnapshot(fields, fileName)) {
        readBack_ = failed;
        return SaveOutcome::SavedNotShown;
    }
    return SaveOutcome::Saved;
}

} // namespace tavrel
