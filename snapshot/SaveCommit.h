// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/SavePlan.h"
#include "snapshot/UndoJournal.h"
#include "snapshot/UndoRecord.h"

#include <vector>

namespace tavrel {

// Writes the planned values into the snapshot under an undo record, and rolls back what it
// can when a step fails; the order of its steps is described in ARCHITECTURE.md ("How a
// value travels", Save). The snapshot is open only from after the record is on the disk to
// when its values are: the caller holds the snapshot's turn, but an emulator may have
// written it since record was read. Then changedMeanwhile is set, nothing is written and
// the save may read the file again.
Status commitWrites(FileAccess& files, const QString& fileName, UndoJournal& journal,
                    const UndoRecord& record, const std::vector<PlannedWrite>& writes,
                    bool& changedMeanwhile);

// Writes each change's old bytes back into the snapshot, going on past a failed write, and
// flushes them. Returns the titles of the fields that may not be old now (a write refused
// outright changed nothing, so its field is old already), all of them when the flush fails,
// with the system's words: empty when everything is back on the disk. The one way bytes go
// back, after a failed save and at the load after a cut-off one.
QStringList putOldBytesBack(const OpenFile& snapshot,
                            const std::vector<const UndoRecord::Change*>& changes);

} // namespace tavrel
