// SPDX-License-Identifier: MIT
#pragma once

#include <QLine>
#include <QObject>
#include <QWidget>

namespace tavrel {

// One straight line of the window, by name ("Line7"), with its two end points in pixels.
// It is drawn by the surface it belongs to; it is no widget, so it takes no focus and no
// screen reader announces it.
class Line final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QLine line READ line CONSTANT)

public:
    Line(const QString& name, QLine line, QObject* parent);
    QLine line() const { return line_; }

private:
    QLine line_;
};

// The area below the menu bar: holds the fields and labels and draws the lines, one pixel
// wide, in the text colour.
class LineSurface final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrel
