// SPDX-License-Identifier: MIT
#pragma once

#include <utility>
#include <vector>

namespace tavrel {

class FieldEdit;

// The fields the last chore (a Heal) filled in one go, so that Ctrl+Z takes the whole chore
// back, as it was one choice, in whichever field the focus is (the one whose menu offered
// it, often). Each field keeps its own undo history; the chore holds only while it is the
// last change in the window: any other (typing, a load, the file's new value) lets it go,
// and Ctrl+Z is each field's own again.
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
    // A field's text changed: unless by the chore itself, the chore is no longer the last
    // change.
    void changed();
    // Takes the chore back while it is the last change; false when Ctrl+Z is the field's own.
    bool undo();

private:
    std::vector<FieldEdit*> filled_;
    bool recording_ = false;
    bool undoing_ = false;
};

} // namespace tavrel
