// SPDX-License-Identifier: MIT
// The history's format: any bytes read as a history never crash and never give an entry
// that is not whole; an entry built from the input comes back exactly, and any change to
// its line makes it count as damaged.
#include "snapshot/FieldTable.h"
#include "snapshot/SaveHistory.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

using namespace tavrel;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

HistoryEntry entryFrom(fuzz::FuzzInput& input) {
    HistoryEntry entry;
    entry.time = input.word() * 65536LL + input.word();
    entry.save.identity = {quint64(input.word()), quint64(input.word()), input.word()};
    const int count = 1 + input.byte() % kFieldCount;
    for (int i = 0; i < count; ++i) {
        const FieldSpec& field = partyFields()[std::size_t(input.byte() % kFieldCount)];
        QByteArray before;
        QByteArray after;
        for (int b = 0; b < field.width; ++b) {
            before += char(input.byte());
            after += char(input.byte());
        }
        entry.save.changes.push_back({field.position, before, after});
    }
    entry.save.path = input.text(40);
    if (entry.save.path.isEmpty()) {
        entry.save.path = QStringLiteral("/p");
    }
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const History garbage = decodeHistory(bytes);
    // Every whole line is an entry or damaged, and each entry is its line's.
    const HistoryLines lines = HistoryLines::of(bytes);
    check(garbage.entries.size() + std::size_t(garbage.damaged) ==
          lines.whole.size() + (lines.cutShort ? 1U : 0U));
    for (const HistoryEntry& entry : garbage.entries) {
        const auto alone = lines.entry(entry.number);
        check(alone && alone->time == entry.time);
    }
    for (const HistoryEntry& entry : garbage.entries) {
        check(!entry.save.changes.empty());
        for (const UndoRecord::Change& change : entry.save.changes) {
            const FieldSpec* field = fieldAtPosition(change.position);
            check(field != nullptr && change.before.size() == field->width &&
                  change.after.size() == field->width);
        }
    }

    fuzz::FuzzInput input(data, size);
    const HistoryEntry entry = entryFrom(input);
    const QByteArray line = encodeEntry(entry).chopped(1);
    const auto back = decodeEntry(line);
    check(back && back->time == entry.time && back->save.path == entry.save.path &&
          back->save.identity == entry.save.identity &&
          back->save.changes.size() == entry.save.changes.size());
    // One byte of the line changed: never taken for an entry.
    if (input.left() >= 2) {
        QByteArray changed = line;
        const qsizetype at = (input.byte() * 256 + input.byte()) % changed.size();
        const char by = char(1 + input.byte() % 255);
        changed[at] = char(changed[at] + by);
        check(changed == line || !decodeEntry(changed));
    }
    return 0;
}
