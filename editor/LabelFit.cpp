// SPDX-License-Identifier: MIT
#include "editor/LabelFit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double kSmallestPointSize = 5.0;

// Rounded up, so a caption is never given a pixel less than its exact advance.
int captionWidth(const QFont& font, const QString& caption) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(caption)));
}

// Captions and rooms are paired by index: rooms needs at least as many entries as captions.
bool allFit(const QFont& font, const QStringList& captions, const std::vector<int>& rooms) {
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captionWidth(font, captions[i]) > rooms[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

} // namespace

// An obstacle counts when its vertical span overlaps the label's and it starts right of the
// label's left edge; with a label at x 8 and fields at x 64 and 130 on its row, the room is 56.
// With none, the room runs to clientWidth.
int roomFor(const QRect& label, const std::vector<QRect>& obstacles, int clientWidth) {
    int right = clientWidth;
    for (const QRect& obstacle : obstacles) {
        const bool sameRow = obstacle.top() <= label.bottom() && obstacle.bottom() >= label.top();
        if (sameRow && obstacle.left() > label.left()) {
            right = std::min(right, obstacle.left());
        }
    }
    return right - label.left();
}

LabelFit fitLabels(const std::vector<QRect>& labels, const QStringList& captions,
                   const std::vector<QRect>& obstacles, const QFont& base, int clientWidth) {
    // A caption ends some way before what follows it, more of the way with a larger font,
    // so that it never reads as one with the field's value.
    const int gap = static_cast<int>(std::ceil(QFontMetricsF(base).averageCharWidth() / 3));
    std::vector<int> rooms;
    std::vector<int> captionRooms;
    rooms.reserve(labels.size());
    captionRooms.reserve(labels.size());
    for (const QRect& label : labels) {
        rooms.push_back(roomFor(label, obstacles, clientWidth));
        captionRooms.push_back(rooms.back() - gap);
    }
    QFont font = base;
    // Shrinks in half points until every caption fits its room less the gap, but stops at the
    // floor even if some still do not fit.
    while (!allFit(font, captions, captionRooms) && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    LabelFit fit{font, {}};
    fit.widths.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A label never narrows below its designed width, nor grows past its full room: designed
        // 40, caption 52, room 60 gives 52.
        const int wanted = std::max(labels[i].width(), captionWidth(font, captions[qsizetype(i)]));
        fit.widths.push_back(std::min(wanted, rooms[i]));
    }
    return fit;
}

} // namespace tavrel
