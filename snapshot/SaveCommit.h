// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/SavePlan.h"
#include "snapshot/UndoJournal.h"
#include "snapshot/UndoRecord.h"

#include <vector>

namespace tavrel {

// Writes the planned values into the open, locked snapshot. The undo record (the fields'
// bytes now and after) goes on the disk first, then the fields, then the fields on the disk,
// then the record is removed: a cut at any point leaves either the old values or the record
// to put them back. A write that fails is undone at once where it can be. files is what the
// snapshot was opened through, to tell whether its name still stands for it.
Status commitWrites(FileAccess& files, const OpenFile& snapshot, UndoJournal& journal,
                    const UndoRecord& record, const std::vector<PlannedWrite>& writes);

} // namespace tavrel
