// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/SavePlan.h"
#include "snapshot/UndoJournal.h"
#include "snapshot/UndoRecord.h"

#include <vector>

namespace tavrel {

// Writes the planned values into the open, locked snapshot under an undo record, and rolls
// back what it can when a step fails; the order of its steps is described in ARCHITECTURE.md
// ("How a value travels", Save). files is what the snapshot was opened through.
Status commitWrites(FileAccess& files, const OpenFile& snapshot, UndoJournal& journal,
                    const UndoRecord& record, const std::vector<PlannedWrite>& writes);

} // namespace tavrel
