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

Status Process::writeBytes(const std::vector<PlannedWrite>& writes, const QString& fileName,
                           std::vector<OldByte>& journal) {
    const auto number = openSnapshot(fileName, OpenMode::ReadWrite);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    // What every byte held before, so that a write refused half-way can be undone.
    std::vector<OldByte> old;
    for (const PlannedWrite& write : writes) {
        for (int i = 0; i < write.field.width; ++i) {
            const qint64 position = write.field.position + i;
            const auto byte = files_.GetByte(number.value(), position);
            if (!byte.ok()) {
                return byte.error();
            }
            old.push_back({position, byte.value()});
        }
    }
    journal = std::move(old);
    for (const PlannedWrite& write : writes) {
        if (write.field.width != 1) {
            continue;
        }
        const auto byte = static_cast<quint8>(write.value);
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

Status Process::restore(const std::vector<OldByte>& journal, const QString& fileName) {
    const int number = files_.FreeFile();
    if (Status opened = files_.Open(fileName, number, OpenMode::ReadWrite)) {
        return opened;
    }
    FileGuard guard(files_, number);
    for (const OldByte& old : journal) {
        if (Status failed = files_.Write(number, old.position, old.value)) {
            return failed;
        }
    }
    return guard.close();
}

Status Process::writeFields(const std::vector<PlannedWrite>& writes, const QString& fileName) {
    std::vector<OldByte> journal;
    Status failed = writeBytes(writes, fileName, journal);
    if (!failed) {
        failed = writeWords(writes, fileName);
    }
    if (failed && !journal.empty()) {
        if (Status undo = restore(journal, fileName)) {
            failed->detail +=
                QStringLiteral("\nPutting the old values back failed too (%1). The snapshot "
                               "may be damaged: restore it from a copy.")
                    .arg(undo->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        } else {
            failed->detail += QStringLiteral("\nThe snapshot was left as it was.");
        }
    }
    return failed;
}

Status Process::SaveSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    const auto writes = planWrites(fields);
    if (!writes.ok()) {
        return writes.error();
    }
    {
        const BusyPointer busy(pointer_);
        if (Status failed = writeFields(writes.value(), fileName)) {
            return failed;
        }
    }
    if (Status failed = LoadSnapshot(fields, fileName)) {
        failed->detail = QStringLiteral("the values were saved, but reading them back failed: ") +
                         failed->detail;
        return failed;
    }
    return {};
}

} // namespace tavrel
