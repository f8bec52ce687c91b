// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTable.h"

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

QRect toPixels(int left, int top, int width, int height);
QSize clientSize();

// Where a field stands, in pixels.
QRect fieldRect(const FieldSpec& field);

struct LabelSpec {
    QString name;    // "Label1" .. "Label36"
    QString caption; // "Strength:"
    QRect rect;      // in pixels, as designed; captions may need more (see LabelFit)
};
std::vector<LabelSpec> labels();

struct LineSpec {
    QString name; // "Line1" .. "Line19"
    QLine line;   // end points in pixels
};
std::vector<LineSpec> lines();

// The fields in the order Tab visits them. In slot 1 the level comes before the battle HP.
std::vector<FieldSpec> focusOrder();

} // namespace tavrel::layout
