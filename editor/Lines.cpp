// SPDX-License-Identifier: MIT
#include "editor/Lines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrel {

Line::Line(const QString& name, QLine line, QObject* parent) : QObject(parent), line_(line) {
    setObjectName(name);
}

// Drawn in device pixels, each end point snapped to the middle of a whole pixel inside the
// surface: at a fractional screen scale a one-pixel line on a logical pixel's edge would
// otherwise fall between device pixels, or just outside the surface, and not show at all.
void LineSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    const int lastX = std::max(0, int(std::floor(width() * scale)) - 1);
    const int lastY = std::max(0, int(std::floor(height() * scale)) - 1);
    const auto snapped = [scale, lastX, lastY](QPoint p) {
        return QPointF(std::clamp(int(std::floor(p.x() * scale)), 0, lastX) + 0.5,
                       std::clamp(int(std::floor(p.y() * scale)), 0, lastY) + 0.5);
    };
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    for (const Line* line : findChildren<Line*>(Qt::FindDirectChildrenOnly)) {
        painter.drawLine(snapped(line->line().p1()), snapped(line->line().p2()));
    }
}

} // namespace tavrel
