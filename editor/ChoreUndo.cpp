// SPDX-License-Identifier: MIT
#include "editor/ChoreUndo.h"

#include "editor/FieldEdit.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace tavrel {

void ChoreUndo::changed(FieldEdit& edit) {
    if (!undoing_ && !recording_ &&
        std::find(filled_.begin(), filled_.end(), &edit) != filled_.end()) {
        filled_.clear();
    }
}

bool ChoreUndo::undo(FieldEdit& edit) {
    if (std::find(filled_.begin(), filled_.end(), &edit) == filled_.end()) {
        return false;
    }
    const QScopedValueRollback undoing(undoing_, true);
    for (FieldEdit* each : filled_) {
        each->undoStep();
    }
    filled_.clear();
    return true;
}

} // namespace tavrel
