#include "Process.h"

#include "Conversions.h"
#include "WordCodec.h"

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

} // namespace

Result<std::vector<Process::PlannedWrite>> Process::planWrites(const FieldTexts& fields) const {
    std::vector<PlannedWrite> writes;
    writes.reserve(kFieldCount);
    for (const FieldSpec& field : byteSaveOrder()) {
        const QString text = fields.text(field.controlName());
        const auto byte = TextToByte(text);
        if (!byte.ok()) {
            return fieldError(byte.error().number, field, text);
        }
        writes.push_back({field, static_cast<double>(byte.value())});
    }
    for (const FieldSpec& field : wordSaveOrder()) {
        const QString text = fields.text(field.controlName());
        const double value = NumericValue(text);
        const double rounded = RoundHalfEven(value);
        if (!(rounded >= 0 && rounded <= 0xFFFF)) {
            return fieldError(ErrorNumber::Overflow, field, text);
        }
        writes.push_back({field, value});
    }
    return writes;
}

std::vector<FieldSpec> Process::changedSinceLastRead(const QString& fileName,
                                                     const StoredValues& now) const {
    std::vector<FieldSpec> changed;
    if (!lastRead_ || lastRead_->fileName != fileName) {
        return changed;
    }
    for (const FieldSpec& field : partyFields()) {
        if (lastRead_->values[rowOf(field)] != now[rowOf(field)]) {
            changed.push_back(field);
        }
    }
    return changed;
}

Status Process::writeBytes(const std::vector<PlannedWrite>& writes, const QString& fileName,
                           bool& started) {
    const auto number = openSnapshot(fileName, OpenMode::ReadWrite);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    for (const PlannedWrite& write : writes) {
        if (write.field.width != 1) {
            continue;
        }
        const auto byte = static_cast<quint8>(write.value);
        started = true;
        if (Status failed = files_.Write(number.value(), write.field.position, byte)) {
            return failed;
        }
    }
    return guard.close();
}

Status Process::writeWords(const std::vector<PlannedWrite>& writes, const QString& fileName) {
    for (const PlannedWrite& write : writes) {
        if (write.field.width != 2) {
            continue;
        }
        if (Status failed = PutWord(files_, write.field.position, write.value, fileName)) {
            return failed;
        }
    }
    return {};
}

// Writes back every byte of every field as it was read before the save began.
Status Process::restore(const StoredValues& old, const QString& fileName) {
    const int number = files_.FreeFile();
    if (Status opened = files_.Open(fileName, number, OpenMode::ReadWrite)) {
        return opened;
    }
    FileGuard guard(files_, number);
    for (const FieldSpec& field : partyFields()) {
        const int value = old[rowOf(field)];
        for (int i = 0; i < field.width; ++i) {
            const auto byte = static_cast<quint8>((value >> (8 * i)) & 0xFF);
            if (Status failed = files_.Write(number, field.position + i, byte)) {
                return failed;
            }
        }
    }
    return guard.close();
}

Status Process::writeFields(const std::vector<PlannedWrite>& writes, const StoredValues& old,
                            const QString& fileName) {
    bool started = false;
    Status failed = writeBytes(writes, fileName, started);
    if (!failed) {
        failed = writeWords(writes, fileName);
    }
    if (!failed) {
        return {};
    }
    if (!started) {
        return failed; // refused before the first write: there is nothing to undo
    }
    if (Status undo = restore(old, fileName)) {
        failed->detail += QStringLiteral("\nPutting the old values back failed too (%1). The "
                                         "snapshot may be damaged: restore it from a copy.")
                              .arg(undo->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    } else {
        failed->detail += QStringLiteral("\nThe snapshot was left as it was.");
    }
    return failed;
}

Result<SaveOutcome> Process::SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                          const ConfirmOverwrite& confirm) {
    if (fileName.isEmpty()) {
        return SaveOutcome::Saved;
    }
    const auto writes = planWrites(fields);
    if (!writes.ok()) {
        return writes.error();
    }
    // What the file holds now: compared with what was last read, and kept to undo a
    // write that fails half-way.
    const Result<StoredValues> old = [&] {
        const BusyPointer busy(pointer_);
        return readValues(fileName);
    }();
    if (!old.ok()) {
        return old.error();
    }
    const std::vector<FieldSpec> changed = changedSinceLastRead(fileName, old.value());
    if (!changed.empty() && confirm && !confirm(changed)) {
        return SaveOutcome::Cancelled;
    }
    {
        const BusyPointer busy(pointer_);
        if (Status failed = writeFields(writes.value(), old.value(), fileName)) {
            return *failed;
        }
    }
    if (Status failed = LoadSnapshot(fields, fileName)) {
        failed->detail = QStringLiteral("the values were saved, but reading them back failed: ") +
                         failed->detail;
        return *failed;
    }
    return SaveOutcome::Saved;
}

} // namespace tavrel
