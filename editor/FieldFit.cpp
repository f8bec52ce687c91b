// SPDX-License-Identifier: MIT
#include "editor/FieldFit.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace tavrel {

namespace {

// Below this a digit is no longer readable on a screen; a wider value then scrolls.
constexpr double kSmallestPointSize = 6.0;
// What a line edit keeps free left and right of its text, and the cursor's own width.
constexpr int kEditMargin = 2;
constexpr int kCursorWidth = 1;

} // namespace

QRect textRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).adjusted(kEditMargin, 0, -kEditMargin, 0);
}

bool showsInFull(const QLineEdit& edit, const QFont& font, const QString& text) {
    // The edit scrolls once the cursor after the last digit would leave its room.
    const double width = std::round(QFontMetricsF(font).horizontalAdvance(text)) + kCursorWidth;
    return width <= textRoom(edit).width();
}

QFont fittingFont(const QLineEdit& edit, const QString& widest) {
    QFont font = edit.font();
    while (!showsInFull(edit, font, widest) && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
}

QString widestValue(int maximum) {
    return QString(QString::number(maximum).size(), QLatin1Char('8'));
}

} // namespace tavrel
