// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <bitset>
#include <span>
#include <vector>

namespace tavrel {

// The ten values of a party member, in the order of their place in the slot's record.
enum class FieldKey { LVL, CurHP, MaxHP, CurMP, MaxMP, ATK, AGI, DEF, MaP, BHP };

inline constexpr int kSlotCount = 4;
inline constexpr int kKeyCount = 10;
inline constexpr int kFieldCount = kSlotCount * kKeyCount;

// Where a byte that the table, a record or a message counts from 1 is for the file layer,
// which counts from 0 as the system's calls do. The one place the two meet.
constexpr qint64 offsetOf(qint64 position) {
    return position - 1;
}

// One of the forty values the editor knows in a snapshot. Positions are 1-based: position 1
// is the file's first byte. A word (width 2) stores its low byte first.
struct FieldSpec {
    int slot; // 1 to 4
    FieldKey key;
    int width;    // 1: unsigned byte, 2: unsigned 16-bit word, low byte first
    int position; // of the field's first byte
    int maximum;  // the largest value the field keeps; the smallest is 0

    qint64 offset() const { return offsetOf(position); } // of its first byte, for the file layer

    QString keyName() const;      // "LVL", "CurHP", ...
    QString controlName() const;  // "p" + slot + key: "p2LVL"
    QString words() const;        // what it holds: "HP current"
    QString title() const;        // slot panel and words: "Chara in Slot 2: LVL"
    QString englishTitle() const; // the title untranslated, for output that scripts read
};

// "Chara in Slot 2:", the caption over a slot's panel.
QString slotTitle(int slot);

// All forty fields, slot by slot, each slot in FieldKey order.
const std::array<FieldSpec, kFieldCount>& partyFields();

const FieldSpec& fieldAt(int slot, FieldKey key);
// The row of a field in partyFields().
std::size_t rowOf(const FieldSpec& field);
// The field whose first byte is at position; nullptr when none.
const FieldSpec* fieldAtPosition(int position);
// nullptr when no field has this control name.
const FieldSpec* findField(QStringView controlName);
int maximumOf(FieldKey key);

// The orders in which snapshots are read and written, slot by slot.
std::vector<FieldSpec> loadOrder();
std::vector<FieldSpec> byteSaveOrder();
std::vector<FieldSpec> wordSaveOrder();
// The fields of every slot, slot by slot, each slot in the given key order.
std::vector<FieldSpec> inSlotOrder(std::span<const FieldKey> keys);

// The forty values as a snapshot stores them, by row of partyFields().
using StoredValues = std::array<int, kFieldCount>;

// Some of the forty fields, by row of partyFields().
using FieldRows = std::bitset<kFieldCount>;
inline FieldRows allFields() {
    return FieldRows{}.set();
}

// The smallest file that holds every field: one past the last byte any field touches.
qint64 snapshotMinimumLength();

} // namespace tavrel
