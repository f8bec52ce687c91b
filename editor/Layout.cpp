// SPDX-License-Identifier: MIT
#include "editor/Layout.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace tavrel::layout {

namespace {

using PerSlot = std::array<int, kSlotCount>;

// The four panels of the 2 x 2 grid, each 3000 x 3720 twips.
constexpr int kPanelWidth = 3000;
constexpr int kPanelHeight = 3720;

// Each field's place within its panel. Slot 4's statistics are narrower, and the level field
// stands further left in slots 2 and 3.
struct FieldPlace {
    // Top is shared by all four slots; left and width are indexed by slot - 1, in twips from the
    // panel's corner.
    FieldKey key;
    int top;
    PerSlot left;
    PerSlot width;
};
// One entry per key, searched linearly by fieldRect: a key missing here gives an empty rectangle.
// Slot 4's four statistics are 1815 wide instead of 1935.
constexpr std::array<FieldPlace, kKeyCount> kFieldPlaces{{
    {FieldKey::ATK, 720, {960, 960, 960, 960}, {1935, 1935, 1935, 1815}},
    {FieldKey::AGI, 1080, {960, 960, 960, 960}, {1935, 1935, 1935, 1815}},
    {FieldKey::DEF, 1440, {960, 960, 960, 960}, {1935, 1935, 1935, 1815}},
    {FieldKey::MaP, 1800, {960, 960, 960, 960}, {1935, 1935, 1935, 1815}},
    {FieldKey::CurHP, 2280, {720, 720, 720, 720}, {615, 615, 615, 615}},
    {FieldKey::MaxHP, 2280, {1680, 1680, 1680, 1680}, {615, 615, 615, 615}},
    {FieldKey::CurMP, 2640, {720, 720, 720, 720}, {615, 615, 615, 615}},
    {FieldKey::MaxMP, 2640, {1680, 1680, 1680, 1680}, {615, 615, 615, 615}},
    {FieldKey::BHP, 3000, {1200, 1200, 1200, 1200}, {615, 615, 615, 615}},
    {FieldKey::LVL, 3360, {720, 600, 600, 720}, {375, 375, 375, 375}},
}};

// The labels of each panel. A null caption is the panel's title, "Chara in Slot N:".
struct LabelRow {
    // The caption is the untranslated source text, translated only when labels() builds the list;
    // number is the suffix of each slot's label name.
    const char* caption;
    int top;
    PerSlot left;
    PerSlot width;
    PerSlot number;
};
// Nine rows per panel, the same count labels() reserves for each slot.
constexpr std::array<LabelRow, 9> kLabelRows{{
    {nullptr, 120, {960, 840, 960, 840}, {1095, 1215, 1215, 1215}, {1, 10, 19, 28}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "Strength:"),
     720,
     {120, 120, 120, 120},
     {735, 735, 735, 735},
     {2, 11, 20, 29}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "Agility:"),
     1080,
     {120, 120, 120, 120},
     {495, 495, 495, 615},
     {3, 12, 21, 30}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "Vitality:"),
     1440,
     {120, 120, 120, 120},
     {495, 495, 495, 615},
     {4, 13, 22, 31}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "Magic P.:"),
     1800,
     {120, 120, 120, 120},
     {735, 735, 735, 855},
     {5, 14, 23, 32}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "HP:"),
     2280,
     {120, 120, 120, 120},
     {375, 375, 375, 375},
     {6, 15, 24, 33}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "MP:"),
     2640,
     {120, 120, 120, 120},
     {375, 375, 375, 375},
     {7, 16, 25, 34}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "HP in Battle:"),
     3000,
     {120, 120, 120, 120},
     {975, 975, 975, 975},
     {9, 17, 26, 35}},
    {QT_TRANSLATE_NOOP("tavrel::frmEditor", "LVL:"),
     3360,
     {120, 120, 120, 120},
     {495, 495, 375, 495},
     {8, 18, 27, 36}},
}};

// The frame, the dividers between the panels, the rules inside them and the slashes between
// current and maximum values. There is no Line10.
struct LineRow {
    // Number names the line "LineN"; the coordinates are absolute twips over the whole client
    // area, not relative to a panel.
    int number;
    int x1, y1, x2, y2;
};
constexpr std::array<LineRow, 18> kLines{{
    {4, 0, 0, 0, 7440},
    {1, 6000, 0, 6000, 7440},
    {9, 0, 0, 6000, 0},
    {17, 0, 7440, 6000, 7440},
    {2, 3000, 0, 3000, 7440},
    {3, 0, 3720, 6000, 3720},
    {6, 0, 480, 6000, 480},
    {13, 0, 4200, 6000, 4200},
    {5, 0, 2160, 5880, 2160},
    {14, 0, 5880, 6000, 5880},
    {7, 1440, 2520, 1560, 2280},
    {8, 1440, 2880, 1560, 2640},
    {11, 4440, 2520, 4560, 2280},
    {12, 4440, 2880, 4560, 2640},
    {15, 1440, 6240, 1560, 6000},
    {16, 1440, 6600, 1560, 6360},
    {18, 4440, 6240, 4560, 6000},
    {19, 4440, 6600, 4560, 6360},
}};

// Slot one's focus reaches LVL before BHP; the other slots visit BHP before LVL.
constexpr std::array kSlotOneFocus{
    FieldKey::ATK,   FieldKey::AGI,   FieldKey::DEF,   FieldKey::MaP, FieldKey::CurHP,
    FieldKey::MaxHP, FieldKey::CurMP, FieldKey::MaxMP, FieldKey::LVL, FieldKey::BHP};
constexpr std::array kOtherSlotsFocus{
    FieldKey::ATK,   FieldKey::AGI,   FieldKey::DEF,   FieldKey::MaP, FieldKey::CurHP,
    FieldKey::MaxHP, FieldKey::CurMP, FieldKey::MaxMP, FieldKey::BHP, FieldKey::LVL};

// Slots run row by row: even slots stand in the right column, and slots 3 and 4 in the bottom row,
// so slot 3 starts at left 0, top 3720.
int panelLeft(int slot) {
    return slot % 2 == 0 ? kPanelWidth : 0;
}

int panelTop(int slot) {
    return slot > 2 ? kPanelHeight : 0;
}

// At scale 1 exactly the design's whole pixels.
int twipsToPixels(int twips, double scale) {
    // Integer division keeps the design's pixels exact at scale 1; at any other scale the product
    // is truncated toward zero, so 80.9 pixels becomes 80.
    if (scale == 1.0) {
        return twips / kTwipsPerPixel;
    }
    return static_cast<int>(twips * scale / kTwipsPerPixel);
}

} // namespace

// A font set only in pixels has no point size, so its points are derived from the resolution: 16
// pixels at 96 dots per inch is 12 points. The scale never goes below 1, so the window never
// shrinks under its design.
double scaleFor(const QFont& font, double dotsPerInch) {
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dotsPerInch;
    return std::max(1.0, points / kDesignPointSize);
}

// Each value is converted on its own, so a scaled right edge may differ by a pixel from left plus
// width converted together.
QRect toPixels(int left, int top, int width, int height, double scale) {
    return {twipsToPixels(left, scale), twipsToPixels(top, scale), twipsToPixels(width, scale),
            twipsToPixels(height, scale)};
}

QSize clientSize(double scale) {
    return {twipsToPixels(kClientWidth, scale), twipsToPixels(kClientHeight, scale)};
}

// Slot must be 1 to kSlotCount, since i indexes the per-slot arrays unchecked.
QRect fieldRect(const FieldSpec& field, double scale) {
    const int i = field.slot - 1;
    for (const FieldPlace& place : kFieldPlaces) {
        if (place.key == field.key) {
            return toPixels(panelLeft(field.slot) + place.left[i], panelTop(field.slot) + place.top,
                            place.width[i], kFieldHeight, scale);
        }
    }
    return {};
}

// The title row takes slotTitle(slot); every other caption is translated in the window's context.
// Label names come from the number table, so Strength in slot 2 is Label11.
std::vector<LabelSpec> labels(double scale) {
    std::vector<LabelSpec> result;
    result.reserve(kFieldCount - kSlotCount); // nine labels a slot
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const int i = slot - 1;
        for (const LabelRow& row : kLabelRows) {
            const QString caption =
                row.caption == nullptr
                    ? slotTitle(slot)
                    : QCoreApplication::translate("tavrel::frmEditor", row.caption);
            result.push_back({QStringLiteral("Label%1").arg(row.number[i]), caption,
                              toPixels(panelLeft(slot) + row.left[i], panelTop(slot) + row.top,
                                       row.width[i], kLabelHeight, scale)});
        }
    }
    return result;
}

// Unlike fields and labels, lines are not offset by a panel: their table already holds
// whole-client coordinates.
std::vector<LineSpec> lines(double scale) {
    std::vector<LineSpec> result;
    result.reserve(kLines.size());
    for (const LineRow& row : kLines) {
        result.push_back({QStringLiteral("Line%1").arg(row.number),
                          QLine(twipsToPixels(row.x1, scale), twipsToPixels(row.y1, scale),
                                twipsToPixels(row.x2, scale), twipsToPixels(row.y2, scale))});
    }
    return result;
}

// Slot 1 comes first, then slots 2 to kSlotCount in turn, each slot's fields in its own order.
std::vector<FieldSpec> focusOrder() {
    std::vector<FieldSpec> order;
    order.reserve(kFieldCount);
    for (const FieldKey key : kSlotOneFocus) {
        order.push_back(fieldAt(1, key));
    }
    for (int slot = 2; slot <= kSlotCount; ++slot) {
        for (const FieldKey key : kOtherSlotsFocus) {
            order.push_back(fieldAt(slot, key));
        }
    }
    return order;
}

} // namespace tavrel::layout
