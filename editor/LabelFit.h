// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>

#include <vector>

namespace tavrel {

struct LabelFit {
    QFont font;              // for every label
    std::vector<int> widths; // one per label, in pixels
};

// Makes every caption readable in full without moving a control: a label grows to the right
// to its caption's width, but never into the next field or line on its row (or past
// clientWidth); where that room, less a third of the base font's average character, is
// still too small, all labels take the largest point size of the base font, in half points,
// at which every caption fits into it.
LabelFit fitLabels(const std::vector<QRect>& labels, const QStringList& captions,
                   const std::vector<QRect>& obstacles, const QFont& base, int clientWidth);

// The room a label has on its row: from its left edge to the nearest obstacle to its right.
int roomFor(const QRect& label, const std::vector<QRect>& obstacles, int clientWidth);

} // namespace tavrel
