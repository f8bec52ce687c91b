// SPDX-License-Identifier: MIT
#pragma once

#include <utility>
#include <vector>

namespace tavrel {

class FieldEdit;

// The fields the last chore (a Heal) filled in one go, so that Ctrl+Z in any of them takes
// the whole chore back, as it was one choice. Each field keeps its own undo history; the
// chore holds only while it is the last step in every one of its fields: any other change
// to one of them (typing, a load, the file's new value) lets it go, and Ctrl+Z is the
// field's own again.
class ChoreUndo {
public:
    // Runs fill, which puts the chore's texts into the fields filled, one step of each one's
    // history, and remembers them.
    template <typename Fill> void record(std::vector<FieldEdit*> filled, Fill fill) {
        recording_ = true;
        fill();
        recording_ = false;
        filled_ = std::move(filled);
    }
    // A field's text changed: unless by the chore itself, the chore is no longer its last
    // step.
    void changed(FieldEdit& edit);
    // Takes the chore back when edit is one of its fields; false when Ctrl+Z is edit's own.
    bool undo(FieldEdit& edit);

private:
    std::vector<FieldEdit*> filled_;
    bool recording_ = false;
    bool undoing_ = false;
};

} // namespace tavrel
