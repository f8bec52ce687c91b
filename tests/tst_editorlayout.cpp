// SPDX-License-Identifier: MIT
#include "editor/Lines.h"
#include "editor/frmEditor.h"
#include "platform/DiskFiles.h"
#include "platform/widgets/OpenFileDialog.h"
#include "snapshot/FieldTable.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace tavrel;

namespace {

// Twips to pixels, as the designer's 96 dots per inch give them.
QRect px(int left, int top, int width, int height) {
    // A twip is 1/1440 inch, so at 96 dots per inch each pixel is 15 twips. Integer division drops
    // any remainder: the field height of 285 twips gives 19 px, and a width of 1815 gives 121 px.
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

// Every slot checks one window, which initTestCase builds and cleanupTestCase deletes. QTest runs
// the slots in the order they are declared. Only focusOrder moves the focus, so window() still
// finds it on the first field.
class TestEditorLayout : public QObject {
    Q_OBJECT

private slots:
    // The window must be active before any test runs. Otherwise QApplication::focusWidget() could
    // be null when window() and focusOrder read it.
    void initTestCase();
    void cleanupTestCase();
    void window();
    void fields_data();
    void fields();
    void labels_data();
    void labels();
    void captionsFitAndOverlapNothing();
    void lines_data();
    void lines();
    void focusOrder();
    void menus();
    void labelsNameTheirFields();
    void menuItemsAreAnnouncedWithoutPadding();

private:
    DiskFiles disk_;
    // The test owns this raw pointer. disk_ is declared first, so it is built before the window
    // and is still alive when cleanupTestCase deletes the window.
    frmEditor* window_ = nullptr;
};

void TestEditorLayout::initTestCase() {
    window_ = new frmEditor(disk_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void TestEditorLayout::cleanupTestCase() {
    delete window_;
}

void TestEditorLayout::window() {
    QCOMPARE(window_->objectName(), QStringLiteral("frmEditor"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tavrel Character Editor"));
    // The outer frame lines end at 400 and 496 px (6000 and 7440 twips). The client area is two
    // pixels larger in each direction than those lines.
    QCOMPARE(window_->centralWidget()->size(), QSize(402, 498));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    for (const FieldSpec& field : partyFields()) {
        QVERIFY(window_->text(field.controlName()).isEmpty());
    }
    // The first focus stop is p1ATK, which is also where the focus cycle in focusOrder begins and
    // ends.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("p1ATK"));
    const auto* dialog = window_->findChild<OpenFileDialog*>(QStringLiteral("OSdlg"));
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->title(), QStringLiteral("Load ZST file..."));
    QVERIFY(dialog->FileName().isEmpty());
}

// The designer's table, written out in twips: left, top and width of every field per slot.
void TestEditorLayout::fields_data() {
    // The table has 10 keys for each of 4 slots, giving 40 rows. Every field is 285 twips high.
    // For example, p4ATK becomes px(3960, 4440, 1815, 285), which is the rectangle (264, 296, 121,
    // 19).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    struct Row {
        const char* key;
        std::array<std::array<int, 3>, 4> places;
    };
    const Row rows[] = {
        {"ATK", {{{960, 720, 1935}, {3960, 720, 1935}, {960, 4440, 1935}, {3960, 4440, 1815}}}},
        {"AGI", {{{960, 1080, 1935}, {3960, 1080, 1935}, {960, 4800, 1935}, {3960, 4800, 1815}}}},
        {"DEF", {{{960, 1440, 1935}, {3960, 1440, 1935}, {960, 5160, 1935}, {3960, 5160, 1815}}}},
        {"MaP", {{{960, 1800, 1935}, {3960, 1800, 1935}, {960, 5520, 1935}, {3960, 5520, 1815}}}},
        {"CurHP", {{{720, 2280, 615}, {3720, 2280, 615}, {720, 6000, 615}, {3720, 6000, 615}}}},
        {"MaxHP", {{{1680, 2280, 615}, {4680, 2280, 615}, {1680, 6000, 615}, {4680, 6000, 615}}}},
        {"CurMP", {{{720, 2640, 615}, {3720, 2640, 615}, {720, 6360, 615}, {3720, 6360, 615}}}},
        {"MaxMP", {{{1680, 2640, 615}, {4680, 2640, 615}, {1680, 6360, 615}, {4680, 6360, 615}}}},
        {"BHP", {{{1200, 3000, 615}, {4200, 3000, 615}, {1200, 6720, 615}, {4200, 6720, 615}}}},
        {"LVL", {{{720, 3360, 375}, {3600, 3360, 375}, {600, 7080, 375}, {3720, 7080, 375}}}},
    };
    for (const Row& row : rows) {
        for (int slot = 1; slot <= 4; ++slot) {
            // The places array is indexed from zero, while slot numbers start at 1.
            const auto& [left, top, width] = row.places[slot - 1];
            const QString name = QStringLiteral("p%1%2").arg(slot).arg(QLatin1String(row.key));
            QTest::newRow(qPrintable(name)) << name << px(left, top, width, 285);
        }
    }
}

void TestEditorLayout::fields() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    auto* edit = window_->findChild<QLineEdit*>(name);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->geometry(), rect);
    QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QVERIFY(edit->hasFrame());
    // The accessible name comes from the field table's title for that control, not from the
    // label's caption.
    QCOMPARE(edit->accessibleName(), findField(name)->title());
}

void TestEditorLayout::labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The width is only a lower bound. labels() checks the position and height exactly, but
    // accepts any width at least as wide as designed.
    QTest::addColumn<QRect>("rect"); // as designed; the width may grow to fit the caption
    struct Row {
        const char* caption;
        int top;
        std::array<int, 4> names;
        std::array<int, 4> widths;
    };
    // There are eight caption rows plus one title per slot, so each slot has 9 labels and the
    // window has 36. captionsFitAndOverlapNothing counts 36, and labelsNameTheirFields assumes 9
    // per slot.
    const Row rows[] = {
        {"Strength:", 720, {2, 11, 20, 29}, {735, 735, 735, 735}},
        {"Agility:", 1080, {3, 12, 21, 30}, {495, 495, 495, 615}},
        {"Vitality:", 1440, {4, 13, 22, 31}, {495, 495, 495, 615}},
        {"Magic P.:", 1800, {5, 14, 23, 32}, {735, 735, 735, 855}},
        {"HP:", 2280, {6, 15, 24, 33}, {375, 375, 375, 375}},
        {"MP:", 2640, {7, 16, 25, 34}, {375, 375, 375, 375}},
        {"HP in Battle:", 3000, {9, 17, 26, 35}, {975, 975, 975, 975}},
        {"LVL:", 3360, {8, 18, 27, 36}, {495, 495, 375, 495}},
    };
    // Each slot's panel has its own origin: slot 1 at (0, 0), slot 2 at (3000, 0), slot 3 at (0,
    // 3720) and slot 4 at (3000, 3720). These match the dividing lines Line2 at x 3000 and Line3
    // at y 3720.
    const int panelX[] = {0, 3000, 0, 3000};
    const int panelY[] = {0, 0, 3720, 3720};
    const int titleLeft[] = {960, 840, 960, 840};
    const int titleWidth[] = {1095, 1215, 1215, 1215};
    const int titleName[] = {1, 10, 19, 28};
    for (int i = 0; i < 4; ++i) {
        // Each panel's title label sits 120 twips below the panel top. For slot 2 this is px(3840,
        // 120, 1215, 255), which gives (256, 8, 81, 17).
        QTest::newRow(qPrintable(QStringLiteral("Label%1").arg(titleName[i])))
            << QStringLiteral("Label%1").arg(titleName[i])
            << QStringLiteral("Chara in Slot %1:").arg(i + 1)
            << px(panelX[i] + titleLeft[i], panelY[i] + 120, titleWidth[i], 255);
        for (const Row& row : rows) {
            const QString name = QStringLiteral("Label%1").arg(row.names[i]);
            // Two designed widths reach one pixel into their field; those labels stop at it.
            const int overlap =
                name == QLatin1String("Label18") || name == QLatin1String("Label32");
            QTest::newRow(qPrintable(name))
                << name << QString::fromLatin1(row.caption)
                << px(panelX[i] + 120, panelY[i] + row.top, row.widths[i] - 15 * overlap, 255);
        }
    }
}

void TestEditorLayout::labels() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, rect);
    auto* label = window_->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), rect.topLeft());
    QCOMPARE(label->height(), rect.height());
    // The width may only grow. This lets a caption that is wider in the current font still fit.
    QVERIFY(label->width() >= rect.width());
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Each label must be at least as wide as its size hint and must not touch any edit or line. A
// QRect built from two points includes both ends, so a vertical line becomes a box one pixel wide.
// The slanted lines between the current and maximum values become their full bounding boxes.
void TestEditorLayout::captionsFitAndOverlapNothing() {
    const auto labels = window_->centralWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), 36);
    QList<QRect> obstacles;
    for (const QLineEdit* edit :
         window_->centralWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        obstacles << edit->geometry();
    }
    // Lines are searched among all descendants of the window, not only direct children of the
    // central widget.
    for (const Line* line : window_->findChildren<Line*>()) {
        obstacles << QRect(line->line().p1(), line->line().p2()).normalized();
    }
    for (const QLabel* label : labels) {
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        for (const QRect& obstacle : obstacles) {
            QVERIFY2(!label->geometry().intersects(obstacle),
                     qPrintable(QStringLiteral("%1 %2,%3 %4x%5 meets %6,%7 %8x%9")
                                    .arg(label->objectName())
                                    .arg(label->x())
                                    .arg(label->y())
                                    .arg(label->width())
                                    .arg(label->height())
                                    .arg(obstacle.x())
                                    .arg(obstacle.y())
                                    .arg(obstacle.width())
                                    .arg(obstacle.height())));
        }
    }
}

void TestEditorLayout::lines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLine>("line");
    // There are 18 lines, each given by number and end points in twips. No Line10 exists, and
    // lines() checks that.
    const struct {
        int number, x1, y1, x2, y2;
    } rows[] = {
        {4, 0, 0, 0, 7440},           {1, 6000, 0, 6000, 7440},     {9, 0, 0, 6000, 0},
        {17, 0, 7440, 6000, 7440},    {2, 3000, 0, 3000, 7440},     {3, 0, 3720, 6000, 3720},
        {6, 0, 480, 6000, 480},       {13, 0, 4200, 6000, 4200},    {5, 0, 2160, 5880, 2160},
        {14, 0, 5880, 6000, 5880},    {7, 1440, 2520, 1560, 2280},  {8, 1440, 2880, 1560, 2640},
        {11, 4440, 2520, 4560, 2280}, {12, 4440, 2880, 4560, 2640}, {15, 1440, 6240, 1560, 6000},
        {16, 1440, 6600, 1560, 6360}, {18, 4440, 6240, 4560, 6000}, {19, 4440, 6600, 4560, 6360},
    };
    for (const auto& row : rows) {
        const QString name = QStringLiteral("Line%1").arg(row.number);
        // Each coordinate is divided by 15 on its own. For example, Line3 runs from (0, 248) to
        // (400, 248).
        QTest::newRow(qPrintable(name))
            << name << QLine(row.x1 / 15, row.y1 / 15, row.x2 / 15, row.y2 / 15);
    }
}

void TestEditorLayout::lines() {
    QFETCH(QString, name);
    QFETCH(QLine, line);
    const auto* found = window_->findChild<Line*>(name);
    QVERIFY(found != nullptr);
    QCOMPARE(found->line(), line);
    // This check runs again in every row. It confirms that no object named Line10 exists anywhere,
    // whatever its type.
    QVERIFY(window_->findChild<QObject*>(QStringLiteral("Line10")) == nullptr);
}

void TestEditorLayout::focusOrder() {
    QStringList expected;
    for (int slot = 1; slot <= 4; ++slot) {
        // Slot 1 ends with LVL then BHP. The other three slots end with BHP then LVL.
        const char* last2 = slot == 1 ? "LVL BHP" : "BHP LVL";
        for (const QString& key :
             QStringLiteral("ATK AGI DEF MaP CurHP MaxHP CurMP MaxMP %1").arg(last2).split(' ')) {
            expected << QStringLiteral("p%1%2").arg(slot).arg(key);
        }
    }
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Forty presses of Tab visit all 40 fields and wrap back to p1ATK, so the visited list has 41
    // names. The start is wherever the focus stands, which is expected to be p1ATK.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected + QStringList{"p1ATK"});

    // Shift+Tab from p1ATK wraps backwards to the last stop of slot 4.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("p4LVL"));
}

void TestEditorLayout::menus() {
    const auto* file = window_->findChild<QMenu*>(QStringLiteral("File"));
    QVERIFY(file != nullptr);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QStringList items;
    for (const QAction* action : file->actions()) {
        // Each action becomes "objectName|text|shortcut". A separator gives empty text and an
        // empty shortcut. PortableText makes the shortcut string the same on every platform.
        items << action->objectName() + QLatin1Char('|') + action->text() + QLatin1Char('|') +
                     action->shortcut().toString(QKeySequence::PortableText);
    }
    // The Load caption keeps its trailing blanks. The separator's object name is used as it
    // stands.
    QCOMPARE(items, QStringList({"Load|&Load     |Ctrl+L", "Save|&Save|Ctrl+S", "Menuseperator||",
                                 "Exit|&Exit|Ctrl+E"}));
    QVERIFY(file->actions().at(2)->isSeparator());

    // The menu bar holds exactly two entries: the File menu, and About as a plain action with no
    // menu of its own.
    const QList<QAction*> bar = window_->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->menu(), file);
    QCOMPARE(bar[1]->objectName(), QStringLiteral("About"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&About"));
    QVERIFY(bar[1]->menu() == nullptr);
}

// A screen reader reads each field with its label: the label's buddy is the field on its
// row, the current value for "HP:" and "MP:"; a panel's title names no field.
void TestEditorLayout::labelsNameTheirFields() {
    // Both "HP:" and "MP:" map to the current value, not the maximum, so the label's buddy is the
    // first field on its row.
    const QMap<QString, QString> keyOf{
        {"Strength:", "ATK"}, {"Agility:", "AGI"}, {"Vitality:", "DEF"},     {"Magic P.:", "MaP"},
        {"HP:", "CurHP"},     {"MP:", "CurMP"},    {"HP in Battle:", "BHP"}, {"LVL:", "LVL"}};
    for (int number = 1; number <= 36; ++number) {
        const auto* label = window_->findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
        QVERIFY(label != nullptr);
        // Each slot has nine label numbers. For example, Label18 gives 17 / 9 + 1 = 2 and Label19
        // gives 18 / 9 + 1 = 3. The titles Label1, Label10, Label19 and Label28 have no buddy.
        const int slot = (number - 1) / 9 + 1;
        if (label->text().startsWith(QLatin1String("Chara in Slot"))) {
            QVERIFY(label->buddy() == nullptr);
            continue;
        }
        QVERIFY2(label->buddy() != nullptr, qPrintable(label->objectName()));
        QCOMPARE(label->buddy()->objectName(),
                 QStringLiteral("p%1%2").arg(slot).arg(keyOf.value(label->text())));
    }
}

void TestEditorLayout::menuItemsAreAnnouncedWithoutPadding() {
    auto* file = window_->findChild<QMenu*>(QStringLiteral("File"));
    // The accessibility interface for the menu has one child per action, the separator included.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    QVERIFY(menu != nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) {
        names << menu->child(i)->text(QAccessible::Name);
    }
    // A screen reader hears the names without the ampersand or the trailing blanks, and the
    // separator has an empty name. The action's own text, checked below, still keeps the padding.
    QCOMPARE(names, QStringList({"Load", "Save", "", "Exit"}));
    QCOMPARE(menu->child(0)->role(), QAccessible::MenuItem);
    QCOMPARE(window_->findChild<QAction*>(QStringLiteral("Load"))->text(),
             QStringLiteral("&Load     ")); // the caption keeps its blanks
}

// QTEST_MAIN creates the QApplication that the window and focus checks need, then runs the slots
// in order.
QTEST_MAIN(TestEditorLayout)
#include "tst_editorlayout.moc"
