// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTable.h"

#include <vector>

namespace tavrel {

// A value a chore puts into a field, as if typed there.
struct FieldValue {
    const FieldSpec* field;
    int value;
};

// Heals a party member: current HP and MP up to their maxima, HP in battle to the maximum
// HP, each within its own field's range.
std::vector<FieldValue> healSlot(const StoredValues& values, int slot);

// Slot from's ten values of source, for slot to, each within its field's range (a value
// stored above its maximum is copied lowered to it, as the editor shows it).
std::vector<FieldValue> copySlot(const StoredValues& source, int from, int to);

} // namespace tavrel
