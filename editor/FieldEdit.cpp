// SPDX-License-Identifier: MIT
#include "editor/FieldEdit.h"

#include "snapshot/TypedNumber.h"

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
void FieldEdit::undoStep() {
    if (!isUndoAvailable()) {
        return;
    }
    const QScopedValueRollback undoing(undoing_, true);
    do {
        undo();
    } while (isUndoAvailable() && isOutOfRange(text(), maximum_));
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    const bool undoing = event->matches(QKeySequence::Undo);
    if (undoing && sharedUndo_ && sharedUndo_()) {
        event->accept();
        return;
    }
    if (!undoing || !isUndoAvailable()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    undoStep();
    event->accept();
}

void FieldEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!edited_ && !isFollowed()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int unit = fontMetrics().height();
    if (edited_) {
        // A folded corner, as spreadsheets mark a changed cell: unlike a frame, it cannot be
        // taken for the focus.
        const int size = std::max(5, unit / 2);
        const QPointF corner(width() - 1, 1);
        const QPointF fold[] = {corner, corner - QPointF(size, 0), corner + QPointF(0, size)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPolygon(fold, 3);
    }
    if (isFollowed()) {
        const int pen = std::max(2, unit / 8);
        painter.setPen(QPen(palette().color(QPalette::Link), pen, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0));
    }
}

} // namespace tavrel
