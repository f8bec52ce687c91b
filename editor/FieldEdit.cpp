// SPDX-License-Identifier: MIT
#include "editor/FieldEdit.h"

#include "platform/Conversions.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>

namespace tavrel {

FieldEdit::FieldEdit(int maximum, QWidget* parent) : QLineEdit(parent), maximum_(maximum) {
    followed_.setSingleShot(true);
    connect(&followed_, &QTimer::timeout, this, [this] {
        describe();
        update();
    });
}

void FieldEdit::setEdited(bool edited) {
    if (edited == edited_) {
        return;
    }
    edited_ = edited;
    describe();
    update();
}

void FieldEdit::markFollowed() {
    followed_.start(followedTime);
    describe();
    update();
}

void FieldEdit::describe() {
    QStringList description;
    if (edited_) {
        description << tr("Changed here, not saved yet.");
    }
    if (isFollowed()) {
        description << tr("Just changed in the snapshot by another program.");
    }
    setAccessibleDescription(description.join(QLatin1Char(' ')));
}

// A value lowered to the maximum as it was typed is one step of the undo history: Ctrl+Z
// takes it back together with the keys that made it too large (whose text the clamping
// would only lower again), and goes on from there to the text as loaded.
void FieldEdit::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Undo) || !isUndoAvailable()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QScopedValueRollback undoing(undoing_, true);
    do {
        undo();
    } while (isUndoAvailable() && (NumericValue(text()) > maximum_ || NumericValue(text()) < 0));
    event->accept();
}

void FieldEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!edited_ && !isFollowed()) {
        return;
    }
    QPainter painter(this);
    const int width = std::max(2, fontMetrics().height() / 8);
    QRect frame = rect().adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2);
    if (edited_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), width));
        painter.drawRect(frame);
        frame.adjust(width, width, -width, -width);
    }
    if (isFollowed()) {
        painter.setPen(QPen(palette().color(QPalette::Link), width, Qt::DotLine));
        painter.drawRect(frame);
    }
}

} // namespace tavrel
