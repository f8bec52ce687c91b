// SPDX-License-Identifier: MIT
#include "snapshot/FieldTable.h"

#include "platform/Translations.h"

#include <QHash>

#include <algorithm>

namespace tavrel {

namespace {

// The slot records follow one another every 80 bytes; the battle values every 128.
enum class Base { Record, Battle };
// Worked example: CurHP of slot 2 is at 4374 + 80 × 1 + 4 = 4458, BHP of slot 3 at 11290 + 128 × 2
// = 11546.
constexpr int kRecordBase = 4374;
constexpr int kRecordStride = 80;
constexpr int kBattleBase = 11290;
constexpr int kBattleStride = 128;

// The per-key facts shared by all four slots; only the base's position changes with the slot.
struct KeySpec {
    FieldKey key;
    const char* name;
    int width;
    Base base;
    int place; // bytes after the base
    int maximum;
    const char* words;
};

// In FieldKey order.
constexpr std::array<KeySpec, kKeyCount> kKeys{{
    {FieldKey::LVL, "LVL", 1, Base::Record, 0, 99, QT_TRANSLATE_NOOP("Snapshot", "LVL")},
    {FieldKey::CurHP, "CurHP", 2, Base::Record, 4, 9999,
     QT_TRANSLATE_NOOP("Snapshot", "HP current")},
    {FieldKey::MaxHP, "MaxHP", 2, Base::Record, 6, 9999,
     QT_TRANSLATE_NOOP("Snapshot", "HP maximum")},
    {FieldKey::CurMP, "CurMP", 2, Base::Record, 8, 999,
     QT_TRANSLATE_NOOP("Snapshot", "MP current")},
    {FieldKey::MaxMP, "MaxMP", 2, Base::Record, 10, 999,
     QT_TRANSLATE_NOOP("Snapshot", "MP maximum")},
    {FieldKey::ATK, "ATK", 1, Base::Record, 34, 99, QT_TRANSLATE_NOOP("Snapshot", "Strength")},
    {FieldKey::AGI, "AGI", 1, Base::Record, 35, 99, QT_TRANSLATE_NOOP("Snapshot", "Agility")},
    {FieldKey::DEF, "DEF", 1, Base::Record, 36, 99, QT_TRANSLATE_NOOP("Snapshot", "Vitality")},
    {FieldKey::MaP, "MaP", 1, Base::Record, 37, 99, QT_TRANSLATE_NOOP("Snapshot", "Magic power")},
    {FieldKey::BHP, "BHP", 2, Base::Battle, 0, 9999, QT_TRANSLATE_NOOP("Snapshot", "HP in Battle")},
}};

// Kept untranslated so englishTitle can use it raw while slotTitle translates it.
constexpr const char* kSlotTitle = QT_TRANSLATE_NOOP("Snapshot", "Chara in Slot %1:");

// Indexes by the enum's value, which is right only while kKeys lists the keys in FieldKey order.
constexpr const KeySpec& keySpec(FieldKey key) {
    return kKeys[static_cast<std::size_t>(key)];
}

constexpr int positionOf(int slot, const KeySpec& key) {
    const int base = key.base == Base::Record ? kRecordBase + kRecordStride * (slot - 1)
                                              : kBattleBase + kBattleStride * (slot - 1);
    return base + key.place;
}

// Fills rows slot by slot in kKeys order, so a field's row is (slot - 1) × 10 + key, the formula
// rowOf uses.
constexpr std::array<FieldSpec, kFieldCount> buildTable() {
    std::array<FieldSpec, kFieldCount> table{};
    std::size_t row = 0;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        for (const KeySpec& key : kKeys) {
            table[row++] = {slot, key.key, key.width, positionOf(slot, key), key.maximum};
        }
    }
    return table;
}

// Computed at compile time; the references and pointers handed out here all point into this one
// array.
constexpr std::array<FieldSpec, kFieldCount> kTable = buildTable();

// The key order loadOrder gives each slot; the two save orders split the keys by width, one-byte
// values apart from two-byte words.
constexpr std::array kLoadKeys{FieldKey::ATK,   FieldKey::AGI,   FieldKey::DEF,   FieldKey::MaP,
                               FieldKey::CurHP, FieldKey::MaxHP, FieldKey::CurMP, FieldKey::MaxMP,
                               FieldKey::BHP,   FieldKey::LVL};
constexpr std::array kByteSaveKeys{FieldKey::ATK, FieldKey::AGI, FieldKey::DEF, FieldKey::MaP,
                                   FieldKey::LVL};
constexpr std::array kWordSaveKeys{FieldKey::CurHP, FieldKey::MaxHP, FieldKey::CurMP,
                                   FieldKey::MaxMP, FieldKey::BHP};

} // namespace

QString FieldSpec::keyName() const {
    return QString::fromLatin1(keySpec(key).name);
}

QString FieldSpec::controlName() const {
    return QStringLiteral("p%1%2").arg(slot).arg(keyName());
}

QString FieldSpec::words() const {
    return SnapshotText::tr(keySpec(key).words);
}

QString FieldSpec::title() const {
    return slotTitle(slot) + QLatin1Char(' ') + words();
}

// Same layout as title but without tr, so the text does not change with the user's language.
QString FieldSpec::englishTitle() const {
    return QString::fromLatin1(kSlotTitle).arg(slot) + QLatin1Char(' ') +
           QString::fromLatin1(keySpec(key).words);
}

QString slotTitle(int slot) {
    return SnapshotText::tr(kSlotTitle).arg(slot);
}

const std::array<FieldSpec, kFieldCount>& partyFields() {
    return kTable;
}

// Only slot and key matter to rowOf, so a bare FieldSpec finds the row: slot 2, MaxHP gives row
// 12.
const FieldSpec& fieldAt(int slot, FieldKey key) {
    return kTable[rowOf(FieldSpec{slot, key, 0, 0, 0})];
}

std::size_t rowOf(const FieldSpec& field) {
    const int row = (field.slot - 1) * kKeyCount + static_cast<int>(field.key);
    return static_cast<std::size_t>(row);
}

// The match is exact and case-sensitive: "p2LVL" is found, "p2lvl" gives nullptr.
const FieldSpec* findField(QStringView controlName) {
    // Every text set in a field looks its field up; build the names once.
    static const QHash<QString, const FieldSpec*> byName = [] {
        QHash<QString, const FieldSpec*> names;
        for (const FieldSpec& field : kTable) {
            names.insert(field.controlName(), &field);
        }
        return names;
    }();
    return byName.value(controlName.toString(), nullptr);
}

// A linear scan of forty rows; only a field's first byte matches, so a word's second byte gives
// nullptr.
const FieldSpec* fieldAtPosition(int position) {
    const auto* found = std::find_if(kTable.begin(), kTable.end(), [position](const FieldSpec& f) {
        return f.position == position;
    });
    return found != kTable.end() ? found : nullptr;
}

int maximumOf(FieldKey key) {
    return keySpec(key).maximum;
}

// For kByteSaveKeys this gives twenty fields: slot 1's ATK, AGI, DEF, MaP, LVL, then slot 2's, and
// so on.
std::vector<FieldSpec> inSlotOrder(std::span<const FieldKey> keys) {
    std::vector<FieldSpec> fields;
    fields.reserve(keys.size() * kSlotCount);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        for (const FieldKey key : keys) {
            fields.push_back(fieldAt(slot, key));
        }
    }
    return fields;
}

std::vector<FieldSpec> loadOrder() {
    return inSlotOrder(kLoadKeys);
}

std::vector<FieldSpec> byteSaveOrder() {
    return inSlotOrder(kByteSaveKeys);
}

std::vector<FieldSpec> wordSaveOrder() {
    return inSlotOrder(kWordSaveKeys);
}

// The largest 1-based position of any field's last byte: BHP of slot 4 starts at 11290 + 384 =
// 11674 and is two bytes wide, so this returns 11675, the length a file needs to contain that
// byte.
qint64 snapshotMinimumLength() {
    qint64 last = 0;
    for (const FieldSpec& field : kTable) {
        last = std::max<qint64>(last, field.position + field.width - 1);
    }
    return last;
}

} // namespace tavrel
