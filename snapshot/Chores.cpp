// SPDX-License-Identifier: MIT
#include "snapshot/Chores.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavrel {

namespace {

FieldValue within(const FieldSpec& field, int value) {
    return {&field, std::clamp(value, 0, field.maximum)};
}

} // namespace

std::vector<FieldValue> healSlot(const StoredValues& values, int slot) {
    // What each field is filled up to.
    constexpr std::array<std::pair<FieldKey, FieldKey>, 3> kFilled{{
        {FieldKey::CurHP, FieldKey::MaxHP},
        {FieldKey::CurMP, FieldKey::MaxMP},
        {FieldKey::BHP, FieldKey::MaxHP},
    }};
    std::vector<FieldValue> healed;
    healed.reserve(kFilled.size());
    for (const auto& [filled, upTo] : kFilled) {
        healed.push_back(within(fieldAt(slot, filled), values[rowOf(fieldAt(slot, upTo))]));
    }
    return healed;
}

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
