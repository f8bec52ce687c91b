// SPDX-License-Identifier: MIT
#include "editor/LabelFit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace tavrel;

class TestLabelFit : public QObject {
    Q_OBJECT

private slots:
    void roomEndsAtNextControlOnTheRow_data();
    void roomEndsAtNextControlOnTheRow();
    void growsWithinRoom();
    void shrinksFontOnlyWhenRoomIsShort();
};

void TestLabelFit::roomEndsAtNextControlOnTheRow_data() {
    QTest::addColumn<QRect>("obstacle");
    QTest::addColumn<int>("room");
    // The label spans x 8 to 56 and y 48 to 64; the test itself passes the same rectangle, so this
    // copy only documents the geometry the expected rooms below are worked from.
    const QRect label(8, 48, 49, 17);
    Q_UNUSED(label);
    // Room runs from the label's left edge to the first obstacle sharing its rows, else to the
    // limit of 400: 64 - 8 = 56 here, 400 - 8 = 392 when nothing on the row lies to the right, 200
    // - 8 = 192 for the line, and 30 - 8 = 22 for a field whose top row 64 is the label's bottom
    // row.
    QTest::newRow("field on the row") << QRect(64, 48, 129, 19) << 56;
    QTest::newRow("field on the row below") << QRect(64, 72, 129, 19) << 392;
    QTest::newRow("field to the left") << QRect(0, 48, 5, 19) << 392;
    QTest::newRow("vertical line") << QRect(200, 0, 1, 497) << 192;
    QTest::newRow("field touching the row's bottom") << QRect(30, 64, 10, 10) << 22;
}

void TestLabelFit::roomEndsAtNextControlOnTheRow() {
    QFETCH(QRect, obstacle);
    QFETCH(int, room);
    QCOMPARE(roomFor(QRect(8, 48, 49, 17), {obstacle}, 400), room);
}

// The first label is only 10 wide but has 150 - 8 = 142 of room, so it widens to its caption at
// the unchanged 9 point font; the second already has 200 and keeps it.
void TestLabelFit::growsWithinRoom() {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(9);
    const QStringList captions{"Strength:", "LVL:"};
    const LabelFit fit = fitLabels({QRect(8, 0, 10, 17), QRect(8, 30, 200, 17)}, captions,
                                   {QRect(150, 0, 10, 19)}, font, 400);
    QCOMPARE(fit.font.pointSizeF(), 9.0);
    // Rounded up to whole pixels, as the widths are integers and a caption rounded down would be
    // clipped by a fraction of a pixel.
    const int strength = int(std::ceil(QFontMetricsF(font).horizontalAdvance(captions[0])));
    QCOMPARE(fit.widths[0], strength); // grown to the caption
    QCOMPARE(fit.widths[1], 200);      // never narrower than designed
}

void TestLabelFit::shrinksFontOnlyWhenRoomIsShort() {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(12);
    const QString caption = QStringLiteral("HP in Battle:");
    const int full = int(std::ceil(QFontMetricsF(font).horizontalAdvance(caption)));
    // Three quarters of the caption's own width, so the caption cannot fit at 12 points and the
    // font must shrink.
    const int room = full * 3 / 4;
    const LabelFit fit =
        fitLabels({QRect(0, 0, 10, 17), QRect(0, 40, 10, 17)}, {caption, QStringLiteral("HP:")},
                  {QRect(room, 0, 10, 19)}, font, 400);
    // The caption ends a third of an average character before the obstacle.
    const int captionRoom = room - int(std::ceil(QFontMetricsF(font).averageCharWidth() / 3));
    QVERIFY(fit.font.pointSizeF() < 12.0);
    QVERIFY(QFontMetricsF(fit.font).horizontalAdvance(caption) <= captionRoom);
    // Half a point larger must overflow, so the chosen size is the largest that fits in half-point
    // steps, not merely some size that fits.
    QFont larger = fit.font;
    larger.setPointSizeF(fit.font.pointSizeF() + 0.5);
    QVERIFY(QFontMetricsF(larger).horizontalAdvance(caption) >
            captionRoom); // the largest that fits
    QVERIFY(fit.widths[0] <= room);
}

QTEST_MAIN(TestLabelFit)
#include "tst_labelfit.moc"
