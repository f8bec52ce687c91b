// SPDX-License-Identifier: MIT
// The window at the user's font size and screen scale: every value reads in full, every
// line is drawn.
#include "editor/FieldFit.h"
#include "editor/LabelFit.h"
#include "editor/Layout.h"
#include "editor/Lines.h"
#include "editor/frmEditor.h"
#include "platform/DiskFiles.h"
#include "snapshot/FieldTable.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tavrel;

class TestEditorScale : public QObject {
    Q_OBJECT

private slots:
    void init() { defaultFont_ = QApplication::font(); }
    void cleanup() { QApplication::setFont(defaultFont_); }
    void everyValueShowsInFull_data();
    void everyValueShowsInFull();
    void everyLineIsDrawn();
    void everyFieldWithinReach();
    void growsWithTheFont();
    void captionsKeepApartFromTheirFields_data();
    void captionsKeepApartFromTheirFields();

private:
    // Makes the user's font this many points large, as a player's setting does.
    QFont useFont(double points) {
        QFont font = defaultFont_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        return font;
    }
    QFont defaultFont_;
};

namespace {

// Where the cursor stands at the start of the text, after the edit laid out its text with
// the cursor at the end: left of an empty edit's start when the text had to scroll.
int startOfText(QLineEdit& edit, const QString& text) {
    edit.setText(text);
    edit.end(false);
    edit.grab(); // the edit decides how far to scroll while it paints
    edit.home(false);
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

} // namespace

void TestEditorScale::everyValueShowsInFull_data() {
    QTest::addColumn<double>("points");
    for (const double points : {8.0, 9.0, 11.0, 14.0, 16.0}) {
        QTest::addRow("%g pt", points) << points;
    }
}

// The widest value of each field shows whole, its leading digit not scrolled away. All
// fields share one font: the user's own unless that is too large for some field, then only
// as much smaller as the narrowest field needs.
void TestEditorScale::everyValueShowsInFull() {
    QFETCH(double, points);
    const QFont font = useFont(points);
    DiskFiles disk;
    frmEditor window(disk);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double used = window.findChild<QLineEdit*>("p1LVL")->font().pointSizeF();
    QVERIFY(used <= points && used >= 6.0);
    bool largerScrolls = false; // half a point more would scroll some field's widest value
    for (const FieldSpec& field : partyFields()) {
        auto* edit = window.findChild<QLineEdit*>(field.controlName());
        QCOMPARE(edit->font().pointSizeF(), used); // digits of one size across the window
        const QString widest = widestValue(field.maximum);
        const int start = startOfText(*edit, QString());
        QVERIFY2(startOfText(*edit, widest) == start, qPrintable(field.controlName()));
        if (used < points) {
            const QFont fitting = edit->font();
            QFont larger = fitting;
            larger.setPointSizeF(used + 0.5);
            edit->setFont(larger);
            largerScrolls = largerScrolls || startOfText(*edit, widest) < start;
            edit->setFont(fitting);
        }
        // Laid out in units of the font: at the design's font and below exactly as designed.
        const double scale = layout::scaleFor(font, window.logicalDpiY());
        QCOMPARE(scale == 1.0, points <= layout::kDesignPointSize);
        QCOMPARE(edit->geometry(), layout::fieldRect(field, scale));
    }
    QVERIFY2(used == points || largerScrolls, "shrunk more than it had to");
}

// A player who sets a larger font gets a larger window with larger digits, not a window of
// the same size whose digits shrink to fit.
void TestEditorScale::growsWithTheFont() {
    const auto measure = [this](double points) {
        QFont font = defaultFont_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        DiskFiles disk;
        frmEditor window(disk);
        return std::pair(window.centralWidget()->width(),
                         window.findChild<QLineEdit*>("p1CurHP")->font().pointSizeF());
    };
    const auto [designed, designedDigits] = measure(layout::kDesignPointSize);
    const auto [large, largeDigits] = measure(14);
    QCOMPARE(designed, layout::clientSize().width());
    QVERIFY2(large >= 1.3 * designed,
             qPrintable(QStringLiteral("%1 and %2").arg(large).arg(designed)));
    QVERIFY2(largeDigits > designedDigits,
             qPrintable(QStringLiteral("%1 pt and %2 pt").arg(largeDigits).arg(designedDigits)));
}

void TestEditorScale::captionsKeepApartFromTheirFields_data() {
    everyValueShowsInFull_data();
}

// Between the end of a caption as drawn and the field or line after it on its row there is
// room, and more of it with a larger font: a third of the font's average character.
void TestEditorScale::captionsKeepApartFromTheirFields() {
    QFETCH(double, points);
    const QFont font = useFont(points);
    DiskFiles disk;
    frmEditor window(disk);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::vector<QRect> obstacles;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        obstacles.push_back(edit->geometry());
    }
    const double scale = layout::scaleFor(font, window.logicalDpiY());
    for (const auto& line : layout::lines(scale)) {
        obstacles.push_back(QRect(line.line.p1(), line.line.p2()).normalized());
    }
    const int client = layout::clientSize(scale).width();
    const int wanted = static_cast<int>(std::ceil(QFontMetricsF(font).averageCharWidth() / 3));
    for (const QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
        const QRect drawn = label->geometry();
        const int text = static_cast<int>(
            std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
        const int room = roomFor(drawn, obstacles, client) - text;
        QVERIFY2(room >= wanted, qPrintable(QStringLiteral("%1: %2 px after \"%3\", %4 wanted")
                                                .arg(label->objectName())
                                                .arg(room)
                                                .arg(label->text())
                                                .arg(wanted)));
    }
}

// The window as the screen shows it, at the scale the environment gives (QT_SCALE_FACTOR;
// the tests run this at 1, 1.25, 1.5 and 2): along every line, frame edges on the surface's
// border included, there is ink.
void TestEditorScale::everyLineIsDrawn() {
    DiskFiles disk;
    frmEditor window(disk);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    const double scale = image.devicePixelRatio();
    QWidget* surface = window.centralWidget();
    const QPoint origin = surface->mapTo(&window, QPoint(0, 0));
    const QColor ink = surface->palette().color(QPalette::WindowText);
    const QColor paper = surface->palette().color(QPalette::Window);
    const auto inked = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (!image.valid(p)) {
                    continue;
                }
                const int gray = qGray(image.pixel(p));
                if (std::abs(gray - qGray(ink.rgb())) < std::abs(gray - qGray(paper.rgb()))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const Line* line : surface->findChildren<Line*>()) {
        const QLineF drawn = QLineF(line->line()).translated(origin);
        for (int step = 0; step <= 20; ++step) {
            const QPointF at = drawn.pointAt(step / 20.0) * scale;
            const int x = std::clamp(int(std::floor(at.x())), 0, image.width() - 1);
            const int y = std::clamp(int(std::floor(at.y())), 0, image.height() - 1);
            QVERIFY2(inked(x, y), qPrintable(QStringLiteral("%1 at %2, %3 (scale %4)")
                                                 .arg(line->objectName())
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(scale)));
        }
    }
}

// On a screen too small for the window at its scale, the window stays within the screen and
// its fields scroll, the focused one always in view; where it fits, nothing scrolls.
// TAVREL_EXPECT_SCROLL says which of the two the screen the test runs on must give.
void TestEditorScale::everyFieldWithinReach() {
    DiskFiles disk;
    frmEditor window(disk);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(window.scrollArea() != nullptr, qEnvironmentVariableIsSet("TAVREL_EXPECT_SCROLL"));
    if (window.scrollArea() == nullptr) {
        return;
    }
    QVERIFY2(window.height() < available.height() && window.width() <= available.width(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(window.width())
                            .arg(window.height())
                            .arg(available.width())
                            .arg(available.height())));
    QWidget* viewport = window.scrollArea()->viewport();
    for (const FieldSpec& field : partyFields()) {
        auto* edit = window.findChild<QLineEdit*>(field.controlName());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QRect shown(edit->mapTo(viewport, QPoint(0, 0)), edit->size());
        QVERIFY2(viewport->rect().contains(shown), qPrintable(field.controlName()));
    }
    // Tab and Shift+Tab go from field to field, round and round: the scrolling area takes
    // no stop of its own, where no field would show the focus.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const std::vector<FieldSpec> order = layout::focusOrder();
    window.findChild<QLineEdit*>(order.front().controlName())->setFocus();
    for (std::size_t step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 order[step % order.size()].controlName());
    }
    for (std::size_t step = order.size(); step > 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[step - 1].controlName());
    }
}

QTEST_MAIN(TestEditorScale)
#include "tst_editorscale.moc"
