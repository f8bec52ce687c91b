// SPDX-License-Identifier: MIT
#include "Lines.h"

#include <QPainter>

namespace tavrel {

Line::Line(const QString& name, QLine line, QObject* parent) : QObject(parent), line_(line) {
    setObjectName(name);
}

void LineSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    for (const Line* line : findChildren<Line*>(Qt::FindDirectChildrenOnly)) {
        painter.drawLine(line->line());
    }
}

} // namespace tavrel
