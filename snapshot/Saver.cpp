// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "platform/Conversions.h"
#include "snapshot/WordCodec.h"

#include <QFileInfo>

namespace tavrel {

namespace {

Error fieldError(ErrorNumber number, const FieldSpec& field, const QString& text) {
    const QString what = number == ErrorNumber::TypeMismatch
                             ? QStringLiteral("\"%1\" is not a number.").arg(text)
                             : QStringLiteral("\"%1\" is too large or below zero.").arg(text);
    return makeError(number, field.title(),
                     what + QStringLiteral(" Enter a whole number from 0 to %1 and save again.")
                                .arg(field.maximum));
}

// The bytes a field holds for a value: one byte, or a word low byte first.
QByteArray fieldBytes(const FieldSpec& field, int value) {
    QByteArray bytes;
    for (int i = 0; i < field.width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

int wholeValue(double value) {
    return static_cast<int>(RoundHalfEven(value));
}

std::vector<FieldSpec> changedFields(const std::optional<StoredValues>& accepted,
                                     const StoredValues& now) {
    std::vector<FieldSpec> changed;
    if (!accepted) {
        return changed;
    }
    for (const FieldSpec& field : partyFields()) {
        if ((*accepted)[rowOf(field)] != now[rowOf(field)]) {
            changed.push_back(field);
        }
    }
    return changed;
}

} // namespace

Result<std::vector<Process::PlannedWrite>> Process::planWrites(const FieldTexts& fields,
                                                               FieldRows only) const {
    std::vector<PlannedWrite> writes;
    writes.reserve(kFieldCount);
    for (const FieldSpec& field : byteSaveOrder()) {
        if (!only.test(rowOf(field))) {
            continue;
        }
        const QString text = fields.text(field.controlName());
        const auto byte = TextToByte(text);
        if (!byte.ok()) {
            return fieldError(byte.error().number, field, text);
        }
        writes.push_back({field, static_cast<double>(byte.value())});
    }
    for (const FieldSpec& field : wordSaveOrder()) {
        if (!only.test(rowOf(field))) {
            continue;
        }
        const QString text = fields.text(field.controlName());
        const double value = NumericValue(text);
        if (!fitsWord(value)) {
            return fieldError(ErrorNumber::Overflow, field, text);
        }
        writes.push_back({field, value});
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
                : PutWord(files_, number, write.field.position, write.value);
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

Result<Process::Attempt> Process::trySave(const QString& fileName,
                                          const std::vector<PlannedWrite>& writes,
                                          const std::optional<StoredValues>& accepted,
                                          bool mayAsk) {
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
    // Read under the lock, right before writing: what decides the question and goes into
    // the undo record is what the file holds now.
    const auto old = readValues(number.value());
    if (!old.ok()) {
        return old.error();
    }
    Attempt attempt{changedFields(accepted, old.value()), old.value()};
    if (!attempt.changed.empty() && mayAsk) {
        return attempt; // the lock goes while the user thinks it over
    }
    attempt.changed.clear();
    UndoRecord record{QFileInfo(fileName).absoluteFilePath(), identity.value(), {}};
    for (const PlannedWrite& write : writes) {
        const int value = wholeValue(write.value);
        record.changes.push_back({write.field.position,
                                  fieldBytes(write.field, old.value()[rowOf(write.field)]),
                                  fieldBytes(write.field, value)});
        attempt.seen[rowOf(write.field)] = value;
    }
    if (Status failed = commit(number.value(), fileName, record, writes)) {
        return *failed;
    }
    guard.close(); // the values are on the disk: a failing close cannot take them back
    return attempt;
}

Result<SaveOutcome> Process::SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                          const ConfirmOverwrite& confirm, FieldRows only) {
    readBack_.reset();
    if (fileName.isEmpty()) {
        return SaveOutcome::Saved;
    }
    const auto writes = planWrites(fields, only);
    if (!writes.ok()) {
        return writes.error();
    }
    std::optional<StoredValues> accepted;
    if (lastRead_ && lastRead_->fileName == fileName) {
        accepted = lastRead_->values;
    }
    for (;;) {
        const auto attempt = trySave(fileName, writes.value(), accepted, bool(confirm));
        if (!attempt.ok()) {
            return attempt.error();
        }
        if (attempt.value().changed.empty()) {
            lastRead_ = LastRead{fileName, attempt.value().seen};
            break;
        }
        if (!confirm(attempt.value().changed)) {
            return SaveOutcome::Cancelled;
        }
        // Asked again if the file changes once more while the question is open.
        accepted = attempt.value().seen;
    }
    if (Status failed = LoadSnapshot(fields, fileName)) {
        readBack_ = failed;
        return SaveOutcome::SavedNotShown;
    }
    return SaveOutcome::Saved;
}

} // namespace tavrel
