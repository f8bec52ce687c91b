// SPDX-License-Identifier: MIT
#include "editor/ChoreUndo.h"

#include "editor/FieldEdit.h"

#include <QScopedValueRollback>

namespace tavrel {

void ChoreUndo::changed() {
    if (!undoing_ && !recording_) {
        filled_.clear();
    }
}

bool ChoreUndo::undo() {
    if (filled_.empty()) {
        return false;
    }
    const QScopedValueRollback undoing(undoing_, true);
    for (FieldEdit* each : filled_) {
        each->undoStep();
        // Taking text back selects it again; in a field the player is not in, that would
        // look like several fields chosen at once.
        if (!each->hasFocus()) {
            each->deselect();
        }
    }
    filled_.clear();
    return true;
}

} // namespace tavrel
