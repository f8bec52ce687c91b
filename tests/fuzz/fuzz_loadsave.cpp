// SPDX-License-Identifier: MIT
// Load, edit any fields to any text, save, on a snapshot of any length and any field bytes,
// with any one file operation failing: either the save is refused and the file is as it was,
// or only the bytes of the forty fields changed, and loading again shows each field's
// clamped value. Then the same save again, cut off by a kill or a power cut after any file
// operation: the next load leaves the file as it was before or as the whole save made it.
#include "platform/Conversions.h"
#include "snapshot/Process.h"
#include "tests/MemoryFiles.h"
#include "tests/fuzz/FuzzInput.h"

#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using namespace tavrel;

// Input: file length (2 bytes), the operation to fail (1 byte, 0 for none), the sixty field
// bytes, the number of edits, then per edit a field row, a length and the text; last, the
// operation after which the second save is cut off (1 byte) and how (1 byte, odd: power).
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
        return textToByte(text).value();
    }
    return static_cast<int>(roundHalfEven(NumericValue(text)));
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

// A load, the typed texts and a save, stopped after crashAt of the save's operations (never
// when 0). Returns the files and how many operations the load took.
std::pair<std::unique_ptr<test::MemoryFiles>, int>
saveCutOff(const QByteArray& before, const QMap<QString, QString>& typed, int crashAt) {
    const QString name = QStringLiteral("s.zst");
    auto files = std::make_unique<test::MemoryFiles>();
    files->memoryDisk().put(name, before);
    NoScreenPointer pointer;
    Process process(*files, pointer, QStringLiteral("/undo"));
    MemoryFields fields;
    if (process.LoadSnapshot(fields, name).failed()) {
        std::abort();
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        fields.setText(it.key(), it.value());
    }
    const int loadSteps = files->steps();
    files->crashAfter = crashAt == 0 ? 0 : loadSteps + crashAt;
    process.SaveSnapshot(fields, name);
    return {std::move(files), loadSteps};
}

// The save's commit point: how many of its operations it takes to mark the undo record done
// and put the mark on the disk (the record's last flush before its removal). None where
// nothing is written.
int commitPoint(const QByteArray& before, const QMap<QString, QString>& typed) {
    const auto [files, loadSteps] = saveCutOff(before, typed, 0);
    const QStringList saving = files->log.mid(loadSteps);
    const QString record = saving.filter(QRegularExpression(QStringLiteral("^create /undo/")))
                               .value(0)
                               .section(QLatin1Char(' '), -1);
    // A list's indexOf takes a pattern as the whole entry.
    const qsizetype removed = saving.indexOf(QRegularExpression(QStringLiteral("remove /undo/.*")));
    if (record.isEmpty() || removed < 0) {
        return 0;
    }
    return static_cast<int>(saving.lastIndexOf(QStringLiteral("flush ") + record, removed)) + 1;
}

// The save cut off after crashAt operations, by a kill or by a power cut that lets through
// the writes not yet flushed that kept chooses, then a load by a program started afresh:
// all old or all new before the commit point, all new after it.
void cutOffAndRecover(const QByteArray& before, const QByteArray& whole,
                      const QMap<QString, QString>& typed, int crashAt, bool powerCut,
                      quint32 kept) {
    const QString name = QStringLiteral("s.zst");
    const auto cut = saveCutOff(before, typed, crashAt);
    test::MemoryFiles& files = *cut.first;
    NoScreenPointer pointer;
    QList<bool> keptWrites;
    QRandomGenerator choose(kept);
    for (qsizetype i = 0; i < files.memoryDisk().unflushedWrites(); ++i) {
        keptWrites << (choose.bounded(2) == 1);
    }
    const auto disk =
        powerCut ? files.memoryDisk().afterPowerCut(keptWrites) : files.memoryDisk().afterKill();
    MemoryFields reloaded;
    if (Process(*disk, pointer, QStringLiteral("/undo")).LoadSnapshot(reloaded, name).failed()) {
        std::abort();
    }
    const QByteArray after = disk->files.value(name);
    const bool committed = crashAt >= commitPoint(before, typed);
    if (after != whole && (committed || after != before)) {
        std::abort();
    }
}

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

    const bool loaded = process.LoadSnapshot(fields, name).ok();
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
        if (after != before) {
            std::abort(); // a refused save leaves the file as it was
        }
        return 0;
    }
    if (!loaded || !onlyFieldsDiffer(before, after)) {
        std::abort(); // a short file must never be written
    }

    const int crashAt = 1 + input.byte();
    const bool powerCut = (input.byte() & 1) != 0;
    cutOffAndRecover(before, after, typed, crashAt, powerCut, input.word());

    files.failAt = 0;
    MemoryFields reloaded;
    if (process.LoadSnapshot(reloaded, name).failed()) {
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
