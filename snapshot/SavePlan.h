// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"

#include <functional>
#include <vector>

namespace tavrel {

// A field a save is to write, and the value its text gives.
struct PlannedWrite {
    FieldSpec field;
    int value;   // whole, and within what the field's bytes hold
    bool edited; // its text is not the one the file's value last showed
};

// What a save would write: the byte fields, then the word fields, slot by slot. When some
// text cannot be saved, nothing is to be written, and refused names those fields in the
// table's order (the window's focus order), error all of them at once.
struct SavePlan {
    std::vector<PlannedWrite> writes;
    std::vector<FieldSpec> refused;
    Status error;
};

// Plans the fields of the rows in only; isEdited tells which of them the player edited.
SavePlan planWrites(const FieldTexts& fields, FieldRows only,
                    const std::function<bool(const FieldSpec&)>& isEdited);

} // namespace tavrel
