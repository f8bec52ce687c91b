// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "snapshot/FieldTable.h"

#include <functional>
#include <vector>

namespace tavrel {

// A value a chore puts into a field, as if typed there.
struct FieldValue {
    const FieldSpec* field;
    int value;
};

// Heals a party member: current HP and MP up to their maxima, HP in battle to the maximum
// HP, each within its own field's range. valueOf gives a maximum's value; one it cannot give
// stops the heal with an error naming that field, and nothing is filled.
using ValueOf = std::function<Result<int>(const FieldSpec&)>;
Result<std::vector<FieldValue>> healSlot(const ValueOf& valueOf, int slot);
// The same from the values a snapshot holds.
std::vector<FieldValue> healSlot(const StoredValues& values, int slot);

// Slot from's ten values of source, for slot to, each within its field's range (a value
// stored above its maximum is copied lowered to it, as the editor shows it).
std::vector<FieldValue> copySlot(const StoredValues& source, int from, int to);

} // namespace tavrel
