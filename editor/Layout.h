// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTable.h"

#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>

#include <vector>

namespace tavrel::layout {

// Places are given in twips from the top-left corner of the area below the menu bar;
// fifteen make one pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 6030;
inline constexpr int kClientHeight = 7470;
inline constexpr int kFieldHeight = 285;
inline constexpr int kLabelHeight = 255;

// The window is laid out in units of its font, as dialog units are: at the font the design
// was drawn for (9 points, Qt's default where no desktop sets another) a twip is exactly as
// above; with a larger font every place and size grows in proportion, so that the player
// who needs larger text gets larger digits. A smaller font keeps the design's sizes.
inline constexpr double kDesignPointSize = 9.0;
double scaleFor(const QFont& font, double dotsPerInch);

// Every place below is given at scale 1 unless a scale is passed.
QRect toPixels(int left, int top, int width, int height, double scale = 1.0);
QSize clientSize(double scale = 1.0);

// Where a field stands, in pixels.
QRect fieldRect(const FieldSpec& field, double scale = 1.0);

struct LabelSpec {
    QString name;    // "Label1" .. "Label36"
    QString caption; // "Strength:"
    QRect rect;      // in pixels, as designed; captions may need more (see LabelFit)
};
std::vector<LabelSpec> labels(double scale = 1.0);

struct LineSpec {
    QString name; // "Line1" .. "Line19"
    QLine line;   // end points in pixels
};
std::vector<LineSpec> lines(double scale = 1.0);

// The fields in the order Tab visits them. In slot 1 the level comes before the battle HP.
std::vector<FieldSpec> focusOrder();

} // namespace tavrel::layout
