// SPDX-License-Identifier: MIT
#include "snapshot/Chores.h"

#include "platform/Translations.h"
#include "snapshot/TypedNumber.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavrel {

namespace {

// Clamps into the field's range: 12000 for a field whose maximum is 9999 becomes 9999, and -5
// becomes 0.
FieldValue within(const FieldSpec& field, int value) {
    return {&field, std::clamp(value, 0, field.maximum)};
}

} // namespace

Result<std::vector<FieldValue>> healSlot(const ValueOf& valueOf, int slot) {
    // What each field is filled up to.
    constexpr std::array<std::pair<FieldKey, FieldKey>, 3> kFilled{{
        {FieldKey::CurHP, FieldKey::MaxHP},
        {FieldKey::CurMP, FieldKey::MaxMP},
        {FieldKey::BHP, FieldKey::MaxHP},
    }};
    std::vector<FieldValue> healed;
    healed.reserve(kFilled.size());
    // MaxHP is asked for twice, once for CurHP and once for BHP; each result is clamped to the
    // filled field's own maximum.
    for (const auto& [filled, upTo] : kFilled) {
        const FieldSpec& maximum = fieldAt(slot, upTo);
        const Result<int> value = valueOf(maximum);
        if (!value.ok()) {
            // Returning here drops any values already gathered, so a failing maximum leaves every
            // field unfilled.
            return makeError(value.error().number, maximum.title(),
                             SnapshotText::tr("%1 Enter a whole number from 0 to %2 there and heal "
                                              "again.")
                                 .arg(value.error().detail, QString::number(maximum.maximum)));
        }
        healed.push_back(within(fieldAt(slot, filled), value.value()));
    }
    return healed;
}

// Reading stored values cannot fail, so the wrapped heal always holds a vector here.
std::vector<FieldValue> healSlot(const StoredValues& values, int slot) {
    // A snapshot's values are all numbers.
    return healSlot([&](const FieldSpec& field) { return Result<int>(values[rowOf(field)]); }, slot)
        .value();
}

// Walks all forty fields and keeps slot to's ten, each taking the same key's value from slot from;
// from equal to to just clamps that slot.
std::vector<FieldValue> copySlot(const StoredValues& source, int from, int to) {
    std::vector<FieldValue> copied;
    for (const FieldSpec& field : partyFields()) {
        if (field.slot == to) {
            copied.push_back(within(field, source[rowOf(fieldAt(from, field.key))]));
        }
    }
    return copied;
}

} // namespace tavrel
