// SPDX-License-Identifier: MIT
// Load, edit any fields to any text, save, on a snapshot of any length and any field bytes,
// with any one file operation failing: either the save is refused and the file is as it was,
// or only the bytes of the forty fields changed, and loading again shows each field's
// clamped value.
#include "Conversions.h"
#include "FuzzInput.h"
#include "MemoryFiles.h"
#include "Process.h"

#include <QMap>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace tavrel;

// Input: file length (2 bytes), the operation to fail (1 byte, 0 for none), the sixty field
// bytes, the number of edits, then per edit a field row, a length and the text.
QByteArray snapshotFrom(fuzz::FuzzInput& input, qint64 length) {
    QByteArray bytes(length, '\0');
    for (qint64 i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(0xC3 ^ (i * 31));
    }
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            const int byte = input.byte();
            if (field.position + i <= length) {
                bytes[field.position + i - 1] = static_cast<char>(byte);
            }
        }
    }
    return bytes;
}

// The value a field's text is saved as.
int savedValue(const FieldSpec& field, const QString& text) {
    if (field.width == 1) {
        return TextToByte(text).value();
    }
    return static_cast<int>(RoundHalfEven(NumericValue(text)));
}

bool onlyFieldsDiffer(const QByteArray& before, const QByteArray& after) {
    if (before.size() != after.size()) {
        return false;
    }
    QList<bool> isField(std::max(before.size(), snapshotMinimumLength()), false);
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            isField[field.position + i - 1] = true;
        }
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i] && !isField[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const qint64 length = snapshotMinimumLength() - 20 + input.word() % 60;
    const int failAt = input.byte();
    const QByteArray before = snapshotFrom(input, length);
    const QString name = QStringLiteral("s.zst");
    test::MemoryFiles files;
    files.disk[name] = before;
    NoScreenPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;

    const bool loaded = !process.LoadSnapshot(fields, name);
    if (loaded != (length >= snapshotMinimumLength())) {
        std::abort();
    }
    const int edits = input.byte() % 8;
    for (int i = 0; i < edits; ++i) {
        const FieldSpec& field =
            partyFields()[static_cast<std::size_t>(input.byte()) % kFieldCount];
        fields.setText(field.controlName(),
                       input.text(static_cast<std::size_t>(input.byte() % 12)));
    }
    QMap<QString, QString> typed;
    for (const FieldSpec& field : partyFields()) {
        typed[field.controlName()] = fields.text(field.controlName());
    }

    files.failAt = failAt == 0 ? 0 : files.steps() + failAt;
    const auto saved = process.SaveSnapshot(fields, name);
    const QByteArray after = files.disk[name];
    if (!saved.ok()) {
        const bool savedAnyway = saved.error().detail.contains(QStringLiteral("were saved"));
        if ((!savedAnyway && after != before) || !onlyFieldsDiffer(before, after)) {
            std::abort();
        }
        if (!savedAnyway) {
            return 0;
        }
    } else if (!loaded || !onlyFieldsDiffer(before, after)) {
        std::abort(); // a short file must never be written
    }

    files.failAt = 0;
    MemoryFields reloaded;
    if (process.LoadSnapshot(reloaded, name)) {
        std::abort();
    }
    for (const FieldSpec& field : partyFields()) {
        const int value = std::min(savedValue(field, typed[field.controlName()]), field.maximum);
        if (reloaded.text(field.controlName()) != QString::number(value)) {
            std::abort();
        }
    }
    return 0;
}
