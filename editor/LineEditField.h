// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

#include <QLineEdit>

namespace tavrel {

// A window field seen as a TextField, so that ClampField can read and set it. While the
// player types, a text set here is one more step of the field's undo history, so that
// Ctrl+Z takes back a value lowered to the maximum; a text the program sets (a load)
// starts the history afresh.
class LineEditField final : public TextField {
public:
    LineEditField(QLineEdit& edit, bool undoable) : edit_(edit), undoable_(undoable) {}
    QString text() const override { return edit_.text(); }
    void setText(const QString& text) override {
        if (!undoable_) {
            edit_.setText(text);
            return;
        }
        edit_.selectAll();
        edit_.insert(text);
    }

private:
    QLineEdit& edit_;
    bool undoable_;
};

} // namespace tavrel
