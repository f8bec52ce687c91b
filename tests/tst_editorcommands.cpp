// SPDX-License-Identifier: MIT
#include "editor/FieldEdit.h"
#include "editor/SnapshotWatcher.h"
#include "editor/frmEditor.h"
#include "platform/DiskFiles.h"
#include "platform/widgets/OpenFileDialog.h"
#include "snapshot/WordCodec.h"
#include "tests/BadFiles.h"
#include "tests/Fixtures.h"
#include "tests/Modals.h"
#include "tests/TypedCases.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tavrel;
using namespace tavrel::test;

class TestEditorCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clampsAsTheUserTypes_data();
    void clampsAsTheUserTypes();
    void undoTakesBackALowering();
    void clampsTextsSetByTheProgram();
    void shortcutsWorkFromEveryField_data();
    void shortcutsWorkFromEveryField();
    void accessKeys();
    void loadShowsTheSnapshot();
    void typeSaveChangesExactlyThatValue();
    void saveBeforeLoadSaysSo();
    void cancelledLoadKeepsEverything();
    void saveGoesToTheLastLoadedFile();
    void failedLoadKeepsTextsAndFile();
    void failedSaveKeepsTextsAndFile();
    void changedOnDiskAsksFirst_data();
    void changedOnDiskAsksFirst();
    void followsTheFileOnDisk_data();
    void followsTheFileOnDisk();
    void marksWhatChanged();
    void boxesShowTitleAndKeys();
    void loweredValuesAreTold();
    void exitSaysGoodbyeAndCloses();
    void aboutChangesNothing();
    void droppedFileLoads();
    void refusedDrops_data();
    void refusedDrops();
    void unsavedEditsAreAskedAbout_data();
    void unsavedEditsAreAskedAbout();
    void earlierValueFromTheMenu();
    void earlierValueAboveTheMaximum();
    void healFromTheMenus_data();
    void healFromTheMenus();
    void typedNumbersInTheWindow_data();
    void typedNumbersInTheWindow();
    void healIsOneStepOfUndo();

private:
    QString snapshot(const QByteArray& bytes = fixtureSnapshot());
    QLineEdit* field(const QString& name) const;
    // The menu the player opens on target (a field: with Shift+F10), open.
    static QMenu* openMenu(QWidget* target, QPoint at);
    void load(const QString& path, Modals& modals);
    [[nodiscard]] bool press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers);
    [[nodiscard]] bool choose(QWidget* target, QPoint at, const QString& entry,
                              QStringList* entries = nullptr);

    QTemporaryDir dir_;
    int files_ = 0;
    DiskFiles disk_;
    frmEditor* window_ = nullptr;
};

void TestEditorCommands::init() {
    window_ = new frmEditor(disk_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void TestEditorCommands::cleanup() {
    delete window_;
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // the busy pointer never stays
}

QString TestEditorCommands::snapshot(const QByteArray& bytes) {
    QString path = dir_.filePath(QStringLiteral("state%1.zst").arg(++files_));
    TAVREL_CHECK_WRITE(path, bytes);
    return path;
}

QLineEdit* TestEditorCommands::field(const QString& name) const {
    return window_->findChild<QLineEdit*>(name);
}

void TestEditorCommands::load(const QString& path, Modals& modals) {
    modals.choose(path);
    window_->Load();
}

// Keys go to the active window only; after a modal box the window must first be active
// again. False when it does not become active.
bool TestEditorCommands::press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_)) {
        return false;
    }
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
    return true;
}

// Opens target's context menu as Shift+F10 (on a field) or a right click (elsewhere) does,
// and chooses the entry whose text, without its access key, begins with entry. What the
// menu offered goes into entries. False when there was no menu or no such entry.
QMenu* TestEditorCommands::openMenu(QWidget* target, QPoint at) {
    if (qobject_cast<QLineEdit*>(target) != nullptr) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

bool TestEditorCommands::choose(QWidget* target, QPoint at, const QString& entry,
                                QStringList* entries) {
    QMenu* menu = openMenu(target, at);
    if (menu == nullptr) {
        return false;
    }
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        // An entry's whole text, also where the menu shows it shortened.
        const QString text = action->toolTip();
        if (entries != nullptr && !action->isSeparator()) {
            entries->append(text);
        }
        if (chosen == nullptr && action->isEnabled() && !entry.isEmpty() &&
            text.startsWith(entry)) {
            chosen = action;
        }
    }
    menu->close();
    if (chosen != nullptr) {
        chosen->trigger();
    }
    return chosen != nullptr || entry.isEmpty();
}

void TestEditorCommands::clampsAsTheUserTypes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown"); // after each key

    QTest::newRow("MP past 999") << "p1CurMP"
                                 << "1000" << QStringList{"1", "10", "100", "999"};
    QTest::newRow("level past 99") << "p2LVL"
                                   << "150" << QStringList{"1", "15", "99"};
    QTest::newRow("negative HP") << "p3MaxHP"
                                 << "-5" << QStringList{"-", "0"};
    QTest::newRow("hex HP") << "p4BHP"
                            << "&H2710" << QStringList{"&", "&H", "&H2", "&H27", "&H271", "9999"};
    QTest::newRow("letters stay") << "p1ATK"
                                  << "5ab" << QStringList{"5", "5a", "5ab"};
    QTest::newRow("decimals stay") << "p4DEF"
                                   << "98.6" << QStringList{"9", "98", "98.", "98.6"};
}

void TestEditorCommands::clampsAsTheUserTypes() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QLineEdit* edit = field(name);
    edit->setFocus();
    QStringList seen;
    for (const QChar c : typed) {
        QTest::keyClicks(edit, QString(c));
        seen << edit->text();
    }
    QCOMPARE(seen, shown);
}

// A value lowered as it was typed is taken back by Ctrl+Z like any typing, and Ctrl+Z goes
// on to the text as loaded; the field is then no longer marked as changed.
void TestEditorCommands::undoTakesBackALowering() {
    Modals modals;
    load(snapshot(), modals);
    const QString loaded = QString::number(fixtureValue(fieldAt(2, FieldKey::LVL)));
    auto* edit = window_->findChild<FieldEdit*>(QStringLiteral("p2LVL"));
    QVERIFY(press(edit, Qt::Key_End, {}));
    QTest::keyClicks(edit, QStringLiteral("0"));
    QCOMPARE(edit->text(), QStringLiteral("99")); // the loaded two digits and a 0: too large
    QVERIFY(edit->isEdited());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), loaded);
    QVERIFY(!edit->isEdited());

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Left);          // a step of its own: the caret moved
    QTest::keyClicks(edit, QStringLiteral("55")); // "557": lowered to 99
    QCOMPARE(edit->text(), QStringLiteral("99"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(edit->text() == QLatin1String("7") || edit->text() == loaded,
             qPrintable(edit->text()));
    for (int i = 0; i < 3 && edit->text() != loaded; ++i) {
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), loaded);
    QVERIFY(modals.done());
}

void TestEditorCommands::clampsTextsSetByTheProgram() {
    const struct {
        const char* name;
        const char* text;
        const char* shown;
    } rows[] = {{"p1LVL", "150", "99"},        {"p1LVL", "-5", "0"},
                {"p2CurMP", "1e3", "999"},     {"p2MaxHP", "65535", "9999"},
                {"p3MaxHP", "&HFFFF", "0"},    {"p3AGI", "007", "007"},
                {"p4MaxMP", "&H3E7", "&H3E7"}, {"p4BHP", "", ""}};
    for (const auto& row : rows) {
        window_->setText(QString::fromLatin1(row.name), QString::fromLatin1(row.text));
        QCOMPARE(field(QString::fromLatin1(row.name))->text(), QString::fromLatin1(row.shown));
    }
}

void TestEditorCommands::shortcutsWorkFromEveryField_data() {
    QTest::addColumn<QString>("name");
    for (const FieldSpec& spec : partyFields()) {
        QTest::newRow(qPrintable(spec.controlName())) << spec.controlName();
    }
}

// Ctrl+L opens the dialog, Ctrl+S the save, Ctrl+E the farewell, whichever field has focus.
void TestEditorCommands::shortcutsWorkFromEveryField() {
    QFETCH(QString, name);
    QLineEdit* edit = field(name);
    edit->setFocus();
    edit->setText(QStringLiteral("12"));
    Modals modals;
    modals.choose({});
    QVERIFY(press(edit, Qt::Key_L, Qt::ControlModifier));
    modals.ok();
    QVERIFY(press(edit, Qt::Key_S, Qt::ControlModifier));
    modals.ok();
    QVERIFY(press(edit, Qt::Key_E, Qt::ControlModifier));
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 3);
    QCOMPARE(modals.seen[0].title, QStringLiteral("Load ZST file..."));
    QVERIFY(modals.seen[1].text.contains(QStringLiteral("No snapshot is loaded")));
    QVERIFY(modals.seen[2].text.startsWith(QStringLiteral("Good bye")));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QVERIFY(!window_->isVisible());
}

void TestEditorCommands::accessKeys() {
    Modals modals;
    modals.ok();
    QVERIFY(press(window_, Qt::Key_A, Qt::AltModifier));
    QTRY_VERIFY(modals.done());
    QCOMPARE(modals.seen[0].title, QStringLiteral("About Tavrel Chara Editor..."));

    modals.ok();
    QVERIFY(press(window_, Qt::Key_F, Qt::AltModifier));
    auto* file = window_->findChild<QMenu*>(QStringLiteral("File"));
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_S);
    QTRY_VERIFY(modals.done());
    QVERIFY(modals.seen[1].text.contains(QStringLiteral("No snapshot is loaded")));
}

void TestEditorCommands::loadShowsTheSnapshot() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 1);
    QCOMPARE(window_->OSdlg().FileName(), path);
    for (const FieldSpec& spec : partyFields()) {
        QCOMPARE(field(spec.controlName())->text(), QString::number(fixtureValue(spec)));
    }
}

void TestEditorCommands::typeSaveChangesExactlyThatValue() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    QLineEdit* level = field(QStringLiteral("p2LVL"));
    QVERIFY(press(level, Qt::Key_End, Qt::NoModifier));
    level->selectAll();
    QTest::keyClicks(level, QStringLiteral("42"));
    modals.ok();
    QVERIFY(press(level, Qt::Key_S, Qt::ControlModifier));
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(modals.seen.last().title, QStringLiteral("Tavrel Editor"));
    QCOMPARE(modals.seen.last().icon, QMessageBox::NoIcon);
    QCOMPARE(differences(fixtureSnapshot(), readFile(path)), positionsOf({"p2LVL"}));
    QCOMPARE(readFile(path).at(fieldAt(2, FieldKey::LVL).position - 1), char(42));
}

void TestEditorCommands::saveBeforeLoadSaysSo() {
    Modals modals;
    modals.ok();
    window_->Save();
    QCOMPARE(modals.seen.size(), 1);
    QCOMPARE(modals.seen[0].title, QStringLiteral("Tavrel Editor"));
    QCOMPARE(modals.seen[0].text, QStringLiteral("No snapshot is loaded, so nothing was saved.\n"
                                                 "Choose File, Load first."));
}

void TestEditorCommands::cancelledLoadKeepsEverything() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p1MaxHP"), QStringLiteral("1234"));
    load({}, modals); // cancelled
    QCOMPARE(window_->text(QStringLiteral("p1MaxHP")), QStringLiteral("1234"));
    QCOMPARE(window_->OSdlg().FileName(), path);
    modals.ok();
    window_->Save();
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(differences(fixtureSnapshot(), readFile(path)), positionsOf({"p1MaxHP"}));
}

void TestEditorCommands::saveGoesToTheLastLoadedFile() {
    const QString first = snapshot();
    const QString second = snapshot();
    Modals modals;
    load(first, modals);
    load(second, modals);
    window_->setText(QStringLiteral("p3LVL"), QStringLiteral("1"));
    modals.ok();
    window_->Save();
    QCOMPARE(readFile(first), fixtureSnapshot());
    QCOMPARE(differences(fixtureSnapshot(), readFile(second)), positionsOf({"p3LVL"}));
}

void TestEditorCommands::failedLoadKeepsTextsAndFile() {
    const QString good = snapshot();
    const QString tooShort = snapshot(fixtureSnapshot(8192));
    Modals modals;
    load(good, modals);
    window_->setText(QStringLiteral("p1LVL"), QStringLiteral("5"));
    modals.choose(tooShort);
    modals.ok(); // refused before the unsaved edit is asked about
    window_->Load();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 3); // the two dialogs and the error
    const Modals::Seen& error = modals.seen.last();
    QCOMPARE(error.title, QStringLiteral("Tavrel Editor"));
    QVERIFY2(error.text.contains(QStringLiteral("Error 62")), qPrintable(error.text));
    QVERIFY2(error.text.contains(QDir::toNativeSeparators(tooShort)), qPrintable(error.text));
    QCOMPARE(window_->text(QStringLiteral("p1LVL")), QStringLiteral("5"));
    QCOMPARE(window_->OSdlg().FileName(), good);
    modals.ok();
    window_->Save();
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(differences(fixtureSnapshot(), readFile(good)), positionsOf({"p1LVL"}));
    QCOMPARE(readFile(tooShort), fixtureSnapshot(8192));
}

// A refused text keeps every text and the file as they were; the message names every
// refused field, and the focus waits in the first of them, its text selected for typing over.
void TestEditorCommands::failedSaveKeepsTextsAndFile() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    field(QStringLiteral("p4ATK"))->setFocus();
    window_->setText(QStringLiteral("p2CurHP"), QStringLiteral("77"));
    window_->setText(QStringLiteral("p3MaxHP"), QStringLiteral("1,000"));
    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("4x"));
    modals.ok();
    window_->Save();
    const Modals::Seen& error = modals.seen.last();
    QVERIFY2(error.text.contains(QStringLiteral("Error 13")), qPrintable(error.text));
    QVERIFY(error.text.contains(QStringLiteral("Chara in Slot 2: LVL: \"4x\"")));
    QVERIFY(error.text.contains(QStringLiteral("Chara in Slot 3: HP maximum: \"1,000\"")));
    QCOMPARE(window_->text(QStringLiteral("p2CurHP")), QStringLiteral("77"));
    QCOMPARE(window_->text(QStringLiteral("p2LVL")), QStringLiteral("4x"));
    QCOMPARE(readFile(path), fixtureSnapshot());
    QCOMPARE(window_->focusWidget(), field(QStringLiteral("p2LVL")));
    QCOMPARE(field(QStringLiteral("p2LVL"))->selectedText(), QStringLiteral("4x"));

    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("7")); // mended: one left
    modals.ok();
    window_->Save();
    QCOMPARE(window_->focusWidget(), field(QStringLiteral("p3MaxHP")));
    window_->setText(QStringLiteral("p3MaxHP"), QStringLiteral("1000"));
    modals.ok();
    window_->Save();
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(differences(fixtureSnapshot(), readFile(path)),
             positionsOf({"p2LVL", "p2CurHP", "p3MaxHP"}));
}

void TestEditorCommands::changedOnDiskAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("update"); // when the window follows the emulator's saves
    const std::pair<QMessageBox::StandardButton, const char*> answers[] = {
        {QMessageBox::Yes, "yes writes the typed value"},
        {QMessageBox::No, "no keeps the disk's, saves the rest"},
        {QMessageBox::Cancel, "cancel saves nothing"}};
    for (const auto& [answer, name] : answers) {
        for (const char* update : {"no live update", "live update before Save",
                                   "two live updates before Save", "saved again while asked"}) {
            QTest::addRow("%s, %s", name, update) << int(answer) << QString::fromLatin1(update);
        }
    }
}

// The emulator saved again after the load, also a value the player changed: Save asks about
// that one with both values; the emulator's other change is kept whatever the answer. The
// window may have shown the emulator's saves before Save, or they come while it asks: what
// Save decides is the same.
void TestEditorCommands::changedOnDiskAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QString, update);
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    window_->setText(QStringLiteral("p1CurHP"), QStringLiteral("500"));
    QByteArray onDisk = fixtureSnapshot();
    int hpOnDisk = 0;
    int bhpOnDisk = 0;
    // The emulator rewrites its whole state: HP, which the player changed too, and HP in
    // battle, which the player did not.
    const auto emulatorSaves = [&](int hp, int bhp) {
        hpOnDisk = hp;
        bhpOnDisk = bhp;
        putField(onDisk, fieldAt(1, FieldKey::CurHP), hp);
        putField(onDisk, fieldAt(3, FieldKey::BHP), bhp);
        onDisk[100] = char(hp);
        return writeFile(path, onDisk);
    };
    const auto shown = [this](int bhp) {
        // The window shows the emulator's value where the player typed nothing ...
        if (!QTest::qWaitFor([&] { return window_->text(QStringLiteral("p3BHP")).toInt() == bhp; },
                             5000)) {
            return false;
        }
        // ... and keeps what the player typed.
        return window_->text(QStringLiteral("p1CurHP")) == QLatin1String("500");
    };
    QVERIFY(emulatorSaves(1111, 2222));
    if (update != QLatin1String("no live update")) {
        QVERIFY(shown(2222));
    }
    if (update == QLatin1String("two live updates before Save")) {
        QVERIFY(emulatorSaves(1122, 2233));
        QVERIFY(shown(2233));
    }

    const bool again = update == QLatin1String("saved again while asked");
    const auto button = static_cast<QMessageBox::StandardButton>(answer);
    QStringList questions;
    QList<int> hpAsked; // what the disk held when each question came
    modals.answer([&](QWidget* box) {
        questions << static_cast<QMessageBox*>(box)->text();
        hpAsked << hpOnDisk;
        if (again) { // the emulator again, while the player reads the question
            // ... and the window hears of it before the answer comes.
            QSignalSpy heard(window_->findChild<SnapshotWatcher*>(), &SnapshotWatcher::changed);
            const bool wrote = emulatorSaves(1133, 2244);
            QVERIFY(wrote);
            QVERIFY(heard.wait(5000));
        }
        Modals::click(box, button);
    });
    if (button != QMessageBox::Cancel) {
        modals.ok();
    }
    window_->Save();
    QVERIFY(modals.done());
    // Asked once a save: the answer holds while the emulator goes on writing.
    QCOMPARE(questions.size(), 1);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        QVERIFY2(questions[i].contains(
                     QStringLiteral("\nChara in Slot 1: HP current: %1 on disk, 500 typed here\n")
                         .arg(hpAsked[i])),
                 qPrintable(questions[i]));
        QVERIFY(!questions[i].contains(QStringLiteral("Slot 3")));
    }
    const Modals::Seen& question = modals.seen[1];
    QCOMPARE(question.title, QStringLiteral("Tavrel Editor"));
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QByteArray expected = onDisk;
    if (button != QMessageBox::Cancel) {
        const int hpSaved = button == QMessageBox::Yes ? 500 : hpOnDisk;
        QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
        putField(expected, fieldAt(2, FieldKey::LVL), 42);
        putField(expected, fieldAt(1, FieldKey::CurHP), hpSaved);
        QCOMPARE(window_->text(QStringLiteral("p1CurHP")), QString::number(hpSaved));
        QVERIFY(!window_->hasUnsavedEdits());
    } else {
        QCOMPARE(modals.seen.size(), 2); // no "Saved!"
        QCOMPARE(window_->text(QStringLiteral("p1CurHP")), QStringLiteral("500"));
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    QCOMPARE(window_->text(QStringLiteral("p2LVL")), QStringLiteral("42"));
    // Whatever the answer, the window ends up showing the emulator's last HP in battle,
    // also the one it saved while the question was open.
    QTRY_COMPARE(window_->text(QStringLiteral("p3BHP")), QString::number(bhpOnDisk));
}

void TestEditorCommands::followsTheFileOnDisk_data() {
    QTest::addColumn<QString>("how"); // the other program's write
    QTest::addColumn<bool>("shows");  // the window shows its values
    QTest::newRow("written in place") << "in place" << true;
    QTest::newRow("new file renamed over it") << "rename" << true;
    QTest::newRow("written twice in place") << "twice" << true;
    QTest::newRow("deleted") << "delete" << false;
    QTest::newRow("cut short") << "short" << false;
}

// Another program writes the snapshot while it is loaded: fields the player has not edited
// show its values by themselves; an edited one keeps the player's text, and nothing asks.
void TestEditorCommands::followsTheFileOnDisk() {
    QFETCH(QString, how);
    QFETCH(bool, shows);
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    QByteArray onDisk = fixtureSnapshot();
    putField(onDisk, fieldAt(1, FieldKey::LVL), 44);
    putField(onDisk, fieldAt(2, FieldKey::LVL), 55);
    putField(onDisk, fieldAt(4, FieldKey::BHP), 4321);
    if (how == QLatin1String("in place") || how == QLatin1String("twice")) {
        QVERIFY(writeFile(path, onDisk));
        if (how == QLatin1String("twice")) {
            putField(onDisk, fieldAt(4, FieldKey::BHP), 1234);
            QVERIFY(writeFile(path, onDisk));
        }
    } else if (how == QLatin1String("rename")) {
        const QString fresh = path + QStringLiteral(".new");
        QVERIFY(writeFile(fresh, onDisk));
        QVERIFY(renameOver(fresh, path));
    } else if (how == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(writeFile(path, onDisk.left(8192)));
    }
    const QString bhp = QString::number(how == QLatin1String("twice") ? 1234 : 4321);
    if (shows) {
        QTRY_COMPARE(window_->text(QStringLiteral("p4BHP")), bhp);
        QCOMPARE(window_->text(QStringLiteral("p1LVL")), QStringLiteral("44"));
    } else {
        QTest::qWait(800); // nothing must come of it
        QCOMPARE(window_->text(QStringLiteral("p1LVL")),
                 QString::number(fixtureValue(fieldAt(1, FieldKey::LVL))));
    }
    QCOMPARE(window_->text(QStringLiteral("p2LVL")), QStringLiteral("42"));
    QVERIFY(window_->hasUnsavedEdits());
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 1); // the dialog only: no box, no question
    if (shows) {                     // the same state renamed over again is followed too
        putField(onDisk, fieldAt(3, FieldKey::MaP), 33);
        const QString fresh = path + QStringLiteral(".again");
        QVERIFY(writeFile(fresh, onDisk));
        QVERIFY(renameOver(fresh, path));
        QTRY_COMPARE(window_->text(QStringLiteral("p3MaP")), QStringLiteral("33"));
    }
}

// A value the player changed and has not saved is marked, and a screen reader hears it; so,
// for a moment, is one the emulator just wrote. The marks move and resize nothing.
void TestEditorCommands::marksWhatChanged() {
    const QString path = snapshot();
    Modals modals;
    QHash<QString, QRect> places;
    const auto marked = [this, &places](bool followed) {
        QStringList names;
        for (const FieldSpec& field : partyFields()) {
            const auto* edit = window_->findChild<FieldEdit*>(field.controlName());
            const bool mark = followed ? edit->isFollowed() : edit->isEdited();
            const bool said = edit->accessibleDescription().contains(
                followed ? QStringLiteral("another program") : QStringLiteral("not saved"));
            if (mark != said || places.value(field.controlName()) != edit->geometry()) {
                return QStringList{field.controlName() + QStringLiteral(" told or moved")};
            }
            if (mark) {
                names << field.controlName();
            }
        }
        return names;
    };
    for (const FieldSpec& field : partyFields()) {
        places.insert(field.controlName(),
                      window_->findChild<FieldEdit*>(field.controlName())->geometry());
    }
    const QString level = QString::number(fixtureValue(fieldAt(2, FieldKey::LVL)));
    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    QCOMPARE(marked(false), QStringList()); // nothing loaded: nothing to differ from
    load(path, modals);
    QCOMPARE(marked(false), QStringList());

    QVERIFY(press(field(QStringLiteral("p2LVL")), Qt::Key_Backspace, {}));
    QTest::keyClicks(field(QStringLiteral("p2LVL")), QStringLiteral("9"));
    window_->setText(QStringLiteral("p3MaP"), QStringLiteral("7"));
    QCOMPARE(marked(false), QStringList({"p2LVL", "p3MaP"}));
    window_->setText(QStringLiteral("p2LVL"), level); // typed back: the file's value again
    QCOMPARE(marked(false), QStringList({"p3MaP"}));

    // The emulator saves: the field it changed is marked for a moment, the edit stays marked.
    QByteArray onDisk = fixtureSnapshot();
    putField(onDisk, fieldAt(4, FieldKey::BHP), 4321);
    putField(onDisk, fieldAt(3, FieldKey::MaP), 55);
    QVERIFY(writeFile(path, onDisk));
    QTRY_COMPARE(marked(true), QStringList({"p4BHP"}));
    QCOMPARE(marked(false), QStringList({"p3MaP"}));
    QTRY_COMPARE_WITH_TIMEOUT(marked(true), QStringList(), 5000);

    // Saved, the edit's mark goes; loaded again, so does a new one's.
    modals.click(QMessageBox::Yes);
    modals.ok();
    window_->Save();
    QCOMPARE(marked(false), QStringList());
    window_->setText(QStringLiteral("p1LVL"), QStringLiteral("1"));
    QCOMPARE(marked(false), QStringList({"p1LVL"}));
    QVERIFY(window_->loadFile(path));
    QCOMPARE(marked(false), QStringList());
    QVERIFY(modals.done());
}

// "Saved!" is a short text, and its box still shows its whole title; every answer of the
// question about unsaved values has an access key of its own.
void TestEditorCommands::boxesShowTitleAndKeys() {
    Modals modals;
    load(snapshot(), modals);
    int width = 0;
    int titleWidth = 0;
    modals.answer([&](QWidget* box) {
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        width = box->width();
        Modals::click(box, QMessageBox::Ok);
    });
    window_->Save();
    QVERIFY(modals.done());
    QVERIFY2(width > titleWidth + 3 * window_->style()->pixelMetric(QStyle::PM_TitleBarHeight),
             qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));

    window_->setText(QStringLiteral("p1LVL"), QStringLiteral("1"));
    QStringList keys;
    modals.answer([&](QWidget* box) {
        for (const QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons()) {
            keys << QKeySequence::mnemonic(button->text()).toString();
        }
        Modals::click(box, QMessageBox::Cancel);
    });
    window_->Exit();
    QVERIFY(modals.done());
    QCOMPARE(keys.size(), 3);
    QVERIFY2(!keys.contains(QString()) && QSet<QString>(keys.begin(), keys.end()).size() == 3,
             qPrintable(keys.join(' ')));
}

// Values stored above their field's maximum show lowered: the load says so, once.
void TestEditorCommands::loweredValuesAreTold() {
    QByteArray stored = fixtureSnapshot();
    putField(stored, fieldAt(2, FieldKey::LVL), 150);
    putField(stored, fieldAt(3, FieldKey::CurHP), 23369);
    const QString path = snapshot(stored);
    Modals modals;
    modals.choose(path);
    modals.ok();
    window_->Load();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 2);
    const QString& told = modals.seen.last().text;
    QVERIFY2(told.contains(QStringLiteral("Chara in Slot 2: LVL: stored 150, shown 99\n"
                                          "Chara in Slot 3: HP current: stored 23369, shown "
                                          "9999")),
             qPrintable(told));
    QVERIFY(told.contains(QStringLiteral("Save writes the values shown")));
    modals.ok(); // "Saved!", and the reload says nothing more
    window_->Save();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(differences(stored, readFile(path)), positionsOf({"p2LVL", "p3CurHP"}));
}

void TestEditorCommands::exitSaysGoodbyeAndCloses() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p1LVL"), QStringLiteral("1"));
    modals.click(QMessageBox::Discard);
    modals.ok();
    window_->Exit();
    QCOMPARE(modals.seen.last().text,
             QStringLiteral("Good bye and thank you for using 'Tavrel Chara Editor'"));
    QCOMPARE(modals.seen.last().title, QStringLiteral("Tavrel Editor"));
    QVERIFY(!window_->isVisible());
    QCOMPARE(readFile(path), fixtureSnapshot());
}

void TestEditorCommands::aboutChangesNothing() {
    window_->setText(QStringLiteral("p1LVL"), QStringLiteral("3"));
    Modals modals;
    modals.ok();
    window_->About();
    const Modals::Seen& about = modals.seen.last();
    QCOMPARE(about.title, QStringLiteral("About Tavrel Chara Editor..."));
    QCOMPARE(about.icon, QMessageBox::Information);
    const QStringList lines = about.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("Made By ")));
    QVERIFY(lines[1].isEmpty() && lines[2].isEmpty());
    QVERIFY(lines[3].contains(QLatin1Char('@')));
    QVERIFY(lines[4].contains(QStringLiteral("https://")));
    QVERIFY2(lines[4].contains(QStringLiteral("version " TAVREL_VERSION)), qPrintable(lines[4]));
    QCOMPARE(window_->text(QStringLiteral("p1LVL")), QStringLiteral("3"));
}

namespace {

// Drags urls onto target and drops them; false when the window does not take the drag.
[[nodiscard]] bool drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropped(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return true;
}

} // namespace

void TestEditorCommands::droppedFileLoads() {
    const QString path = snapshot();
    QVERIFY(drop(window_, {QUrl::fromLocalFile(path)}));
    QTRY_COMPARE(window_->OSdlg().FileName(), path);
    QCOMPARE(window_->text(QStringLiteral("p1LVL")),
             QString::number(fixtureValue(fieldAt(1, FieldKey::LVL))));
}

void TestEditorCommands::refusedDrops_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("says");
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/a.zst"));
    QTest::newRow("two files") << QList<QUrl>{local, local} << "Drop one snapshot file";
    QTest::newRow("web address") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.zst"))}
                                 << "Drop one snapshot file";
    // Each in a folder of its own, since the rows are all made before the first runs.
    for (const BadFile& file : badFiles()) {
        const QString folder = dir_.filePath(QStringLiteral("drop %1").arg(file.row));
        QVERIFY(QDir().mkpath(folder));
        const QString path = file.pathIn(folder);
        QVERIFY(file.make(path));
        QTest::newRow(qPrintable(file.row)) << QList<QUrl>{QUrl::fromLocalFile(path)} << file.says;
    }
}

void TestEditorCommands::refusedDrops() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, says);
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p4AGI"), QStringLiteral("8"));
    modals.ok(); // refused at once: the unsaved edit is not asked about
    QVERIFY(drop(window_, urls));
    QTRY_VERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 2);
    QVERIFY2(modals.seen.last().text.contains(says), qPrintable(modals.seen.last().text));
    QCOMPARE(window_->text(QStringLiteral("p4AGI")), QStringLiteral("8"));
    QCOMPARE(window_->OSdlg().FileName(), path);
}

void TestEditorCommands::unsavedEditsAreAskedAbout_data() {
    QTest::addColumn<QString>("command"); // exit, close, load or drop
    QTest::addColumn<bool>("edited");     // a value typed since the load
    QTest::addColumn<int>("answer");      // to the question, when asked
    QTest::addColumn<bool>("saveFails");  // the snapshot was cut short behind the editor's back
    const QList<std::pair<const char*, int>> answers{{"save", QMessageBox::Save},
                                                     {"discard", QMessageBox::Discard},
                                                     {"cancel", QMessageBox::Cancel}};
    for (const char* command : {"exit", "close", "load", "drop"}) {
        for (const auto& [name, answer] : answers) {
            QTest::addRow("%s, %s", command, name) << command << true << answer << false;
        }
        QTest::addRow("%s, save fails", command)
            << command << true << int(QMessageBox::Save) << true;
        QTest::addRow("%s, nothing unsaved", command) << command << false << 0 << false;
    }
}

// Exit, closing the window, File, Load and a drop each ask before unsaved edits are lost:
// Save saves as File, Save does and goes on only if that saved; Discard goes on; Cancel
// keeps everything.
void TestEditorCommands::unsavedEditsAreAskedAbout() {
    QFETCH(QString, command);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, saveFails);
    const QString first = snapshot();
    const QString second = snapshot();
    Modals modals;
    load(first, modals);
    QVERIFY(!window_->hasUnsavedEdits());
    if (edited) {
        window_->setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    }
    QCOMPARE(window_->hasUnsavedEdits(), edited);
    if (saveFails) {
        QVERIFY(writeFile(first, fixtureSnapshot(8192)));
    }
    const bool opens = command == QLatin1String("load");
    if (opens) {
        modals.choose(second);
    }
    if (edited) {
        modals.click(static_cast<QMessageBox::StandardButton>(answer));
    }
    const bool saves = edited && answer == QMessageBox::Save;
    const bool goesOn = !edited || answer == QMessageBox::Discard || (saves && !saveFails);
    if (saves) {
        modals.ok(); // "Saved!" or the error
    }
    const bool quits = command == QLatin1String("exit") || command == QLatin1String("close");
    if (goesOn && command == QLatin1String("exit")) {
        modals.ok(); // the farewell
    }
    if (command == QLatin1String("exit")) {
        window_->Exit();
    } else if (command == QLatin1String("close")) {
        window_->close();
    } else if (opens) {
        window_->Load();
    } else {
        QVERIFY(drop(window_, {QUrl::fromLocalFile(second)}));
    }
    QTRY_VERIFY(modals.done());
    QTest::qWait(20); // nothing more comes
    QStringList texts;
    for (const Modals::Seen& seen : std::as_const(modals.seen)) {
        texts << seen.text.section(QLatin1Char('\n'), 0, 0);
    }
    QStringList expected{};
    if (edited) {
        expected << "You changed values that are not saved in " + QFileInfo(first).fileName() + '.';
    }
    if (saves) {
        expected << (saveFails ? "The snapshot was not saved." : "Saved!");
    }
    if (goesOn && command == QLatin1String("exit")) {
        expected << "Good bye and thank you for using 'Tavrel Chara Editor'";
    }
    const int before = opens ? 2 : 1; // the file dialogs
    QCOMPARE(texts.mid(before), expected);
    if (edited) {
        QCOMPARE(modals.seen[before].title, QStringLiteral("Tavrel Editor"));
        QCOMPARE(modals.seen[before].defaultButton, QMessageBox::Save);
    }
    QCOMPARE(window_->isVisible(), !(quits && goesOn));
    QByteArray firstNow = saveFails ? fixtureSnapshot(8192) : fixtureSnapshot();
    if (saves && !saveFails) {
        putField(firstNow, fieldAt(2, FieldKey::LVL), 42);
    }
    QCOMPARE(readFile(first), firstNow);
    const bool loadsSecond = !quits && goesOn;
    QCOMPARE(window_->OSdlg().FileName(), loadsSecond ? second : first);
    const QString shown = window_->text(QStringLiteral("p2LVL"));
    if (loadsSecond) {
        QCOMPARE(shown, QString::number(fixtureValue(fieldAt(2, FieldKey::LVL))));
    } else if (edited) {
        QCOMPARE(shown, QStringLiteral("42"));
    }
}

// A field's menu offers its values before the last saves, newest first; one chosen is an
// edit like any other: marked, saved by Save, and given a history entry of its own.
void TestEditorCommands::earlierValueFromTheMenu() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    QStringList offered;
    QVERIFY(choose(field(QStringLiteral("p2LVL")), {}, {}, &offered));
    QVERIFY(offered.contains(QStringLiteral("No earlier value saved")));
    for (const char* level : {"42", "43"}) {
        window_->setText(QStringLiteral("p2LVL"), QString::fromLatin1(level));
        modals.ok();
        window_->Save();
    }
    offered.clear();
    QVERIFY(choose(field(QStringLiteral("p2LVL")), {}, QStringLiteral("20, before the save of"),
                   &offered));
    const QStringList earlier = offered.filter(QStringLiteral(", before the save of"));
    QCOMPARE(earlier.size(), 2);
    QVERIFY(earlier[0].startsWith(QStringLiteral("42, ")) &&
            earlier[1].startsWith(QStringLiteral("20, ")));
    QCOMPARE(window_->text(QStringLiteral("p2LVL")), QStringLiteral("20"));
    QVERIFY(static_cast<FieldEdit*>(field(QStringLiteral("p2LVL")))->isEdited());
    QVERIFY(window_->hasUnsavedEdits());
    modals.ok();
    window_->Save();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
    QCOMPARE(readFile(path).at(fieldAt(2, FieldKey::LVL).position - 1), char(20));
    NoScreenPointer pointer;
    const auto history = Process(disk_, pointer).history(path);
    QVERIFY(history.ok());
    QCOMPARE(history.value().entries.size(), std::size_t(3));
    const auto& last = history.value().entries.back().save.changes;
    QCOMPARE(last.size(), std::size_t(1));
    QCOMPARE(storedValue(last[0].after), 20);
}

// A value stored above the field's maximum before a save is offered as what it fills: the
// maximum, saying what was stored.
void TestEditorCommands::earlierValueAboveTheMaximum() {
    QByteArray above = fixtureSnapshot();
    putField(above, fieldAt(2, FieldKey::LVL), 150);
    const QString path = snapshot(above);
    Modals modals;
    load(path, modals);
    window_->setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    modals.ok();
    window_->Save();
    QVERIFY(modals.done());
    // The long entry is shortened in its middle, so that the menu stays a reasonable width:
    // no wider than the field's standard entries and their shortcuts.
    QMenu* menu = openMenu(field(QStringLiteral("p2LVL")), {});
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    const auto entry = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return action->toolTip().startsWith(QStringLiteral("99 (stored as 150"));
    });
    QVERIFY(entry != actions.end());
    const QString shown = (*entry)->text();
    const int widest = 48 * menu->fontMetrics().averageCharWidth();
    const int width = menu->fontMetrics().horizontalAdvance(shown);
    menu->close();
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith(QStringLiteral("99 (")),
             qPrintable(shown));
    QVERIFY2(width <= widest, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(widest)));
    QVERIFY(choose(field(QStringLiteral("p2LVL")), {},
                   QStringLiteral("99 (stored as 150, above the maximum), before the save of")));
    QCOMPARE(window_->text(QStringLiteral("p2LVL")), QStringLiteral("99"));
}

void TestEditorCommands::healFromTheMenus_data() {
    QTest::addColumn<QString>("from");      // a field's name, or "panel N" for slot N's panel
    QTest::addColumn<QString>("entry");     // chosen in the menu
    QTest::addColumn<QList<int>>("healed"); // none: no snapshot is loaded, Heal is not offered
    QTest::newRow("a field's menu, nothing loaded") << "p2ATK"
                                                    << "Heal Chara in Slot 2" << QList<int>{};
    QTest::newRow("a panel's menu, nothing loaded") << "panel 1"
                                                    << "Heal the party" << QList<int>{};
    QTest::newRow("a field's menu, its slot") << "p2ATK"
                                              << "Heal Chara in Slot 2" << QList<int>{2};
    QTest::newRow("a field's menu, the party") << "p4LVL"
                                               << "Heal the party" << QList<int>{1, 2, 3, 4};
    QTest::newRow("a panel's menu, its slot") << "panel 3"
                                              << "Heal Chara in Slot 3" << QList<int>{3};
    QTest::newRow("a panel's menu, the party") << "panel 1"
                                               << "Heal the party" << QList<int>{1, 2, 3, 4};
}

// Heal fills current HP and MP and HP in battle up to the maxima shown, as typed edits that
// Save writes; nothing else changes.
void TestEditorCommands::healFromTheMenus() {
    QFETCH(QString, from);
    QFETCH(QString, entry);
    QFETCH(QList<int>, healed);
    const QString path = snapshot();
    Modals modals;
    if (!healed.isEmpty()) {
        load(path, modals);
        window_->setText(QStringLiteral("p3MaxHP"), QStringLiteral("700")); // shown, not saved
    }
    const QString before = window_->text(QStringLiteral("p2CurHP"));
    bool chosen = false;
    if (from.startsWith(QLatin1String("panel "))) {
        const int slot = from.section(QLatin1Char(' '), 1).toInt();
        QWidget* surface = field(QStringLiteral("p1LVL"))->parentWidget();
        // Beside the slot's level field, on the panel itself.
        const QRect level = field(fieldAt(slot, FieldKey::LVL).controlName())->geometry();
        chosen = choose(surface, level.bottomLeft() + QPoint(2, 6), entry);
    } else {
        chosen = choose(field(from), {}, entry);
    }
    QCOMPARE(chosen, !healed.isEmpty());
    if (healed.isEmpty()) {
        QCOMPARE(window_->text(QStringLiteral("p2CurHP")), before);
        return;
    }
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(3, FieldKey::MaxHP), 700);
    for (const int slot : healed) {
        const int maxHp = slot == 3 ? 700 : fixtureValue(fieldAt(slot, FieldKey::MaxHP));
        const int maxMp = fixtureValue(fieldAt(slot, FieldKey::MaxMP));
        QCOMPARE(window_->text(fieldAt(slot, FieldKey::CurHP).controlName()),
                 QString::number(maxHp));
        QCOMPARE(window_->text(fieldAt(slot, FieldKey::BHP).controlName()), QString::number(maxHp));
        putField(expected, fieldAt(slot, FieldKey::CurHP), maxHp);
        putField(expected, fieldAt(slot, FieldKey::CurMP), maxMp);
        putField(expected, fieldAt(slot, FieldKey::BHP), maxHp);
    }
    modals.ok();
    window_->Save();
    QVERIFY(modals.done());
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
}

void TestEditorCommands::typedNumbersInTheWindow_data() {
    addTypedCases();
}

// A text typed into a field is what Save stores, or Save refuses it; where the field is a
// maximum, Heal fills what Save would store, or refuses on that field and fills nothing.
void TestEditorCommands::typedNumbersInTheWindow() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, asTyped);
    const FieldSpec& spec = *findField(field);
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    QVERIFY(modals.done());
    QLineEdit* edit = this->field(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);

    const bool maximum = spec.key == FieldKey::MaxHP || spec.key == FieldKey::MaxMP;
    const FieldSpec& healed =
        fieldAt(3, spec.key == FieldKey::MaxHP ? FieldKey::CurHP : FieldKey::CurMP);
    if (maximum) {
        if (asTyped == kRefused) {
            modals.ok();
        }
        QVERIFY(choose(edit, {}, QStringLiteral("Heal Chara in Slot 3")));
        const QString shown = window_->text(healed.controlName());
        if (asTyped == kRefused) {
            QVERIFY(modals.done());
            QVERIFY2(modals.seen.last().text.contains(spec.title()),
                     qPrintable(modals.seen.last().text));
            QCOMPARE(shown, QString::number(fixtureValue(healed)));
            QCOMPARE(window_->focusWidget(), edit); // where the player must type
        } else {
            QCOMPARE(shown, QString::number(asTyped));
        }
    }
    modals.ok();
    window_->Save();
    QVERIFY(modals.done());
    QByteArray expected = fixtureSnapshot();
    if (asTyped == kRefused) {
        QVERIFY(modals.seen.last().text.contains(spec.title()));
    } else {
        QCOMPARE(modals.seen.last().text, QStringLiteral("Saved!"));
        putField(expected, spec, asTyped);
    }
    if (maximum && asTyped != kRefused) {
        const auto maximumOf = [&](FieldKey key) {
            return key == spec.key ? asTyped : fixtureValue(fieldAt(3, key));
        };
        putField(expected, fieldAt(3, FieldKey::CurHP), maximumOf(FieldKey::MaxHP));
        putField(expected, fieldAt(3, FieldKey::BHP), maximumOf(FieldKey::MaxHP));
        putField(expected, fieldAt(3, FieldKey::CurMP), maximumOf(FieldKey::MaxMP));
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
}

// One Ctrl+Z takes the whole Heal back, in the field whose menu offered it as in one it
// filled; once the player types anywhere, Ctrl+Z is each field's own again.
void TestEditorCommands::healIsOneStepOfUndo() {
    const QString path = snapshot();
    Modals modals;
    load(path, modals);
    QVERIFY(modals.done());
    const QStringList filled{QStringLiteral("p2CurHP"), QStringLiteral("p2CurMP"),
                             QStringLiteral("p2BHP")};
    QStringList before;
    for (const QString& name : filled) {
        before << window_->text(name);
    }
    const auto shown = [&] {
        QStringList texts;
        for (const QString& name : filled) {
            texts << window_->text(name);
        }
        return texts;
    };
    // Only the field the player is in may show a selection.
    const auto selectedElsewhere = [&] {
        QStringList selected;
        for (const QString& name : filled) {
            if (field(name)->hasSelectedText() && !field(name)->hasFocus()) {
                selected << name;
            }
        }
        return selected;
    };
    QVERIFY(choose(field(QStringLiteral("p2ATK")), {}, QStringLiteral("Heal Chara in Slot 2")));
    const QStringList healed = shown();
    QVERIFY(healed != before);
    QVERIFY(press(field(QStringLiteral("p2ATK")), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(shown(), before);
    QCOMPARE(selectedElsewhere(), QStringList());
    QVERIFY(!window_->hasUnsavedEdits());
    QVERIFY(choose(field(QStringLiteral("p2ATK")), {}, QStringLiteral("Heal Chara in Slot 2")));
    QVERIFY(press(field(QStringLiteral("p2CurMP")), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(shown(), before);
    QCOMPARE(selectedElsewhere(), QStringList());

    QVERIFY(choose(field(QStringLiteral("p2ATK")), {}, QStringLiteral("Heal Chara in Slot 2")));
    QVERIFY(press(field(QStringLiteral("p2BHP")), Qt::Key_End, {}));
    QTest::keyClick(field(QStringLiteral("p2BHP")), Qt::Key_Backspace);
    QVERIFY(press(field(QStringLiteral("p2BHP")), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(shown(), healed); // the typed key alone taken back
    QVERIFY(press(field(QStringLiteral("p2CurHP")), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(shown(), QStringList({before[0], healed[1], healed[2]}));
}

QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
