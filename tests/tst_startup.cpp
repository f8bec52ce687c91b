// SPDX-License-Identifier: MIT
#include "editor/StartUp.h"
#include "editor/frmEditor.h"
#include "platform/DiskFiles.h"
#include "platform/Translations.h"
#include "platform/widgets/OpenFileDialog.h"
#include "tests/Fixtures.h"
#include "tests/Modals.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

// Tests how the editor starts: parseArguments turns a command line into a StartUp record (whether
// to open the window, which snapshot, the exit status and a message), and startEditor builds the
// window from that record with disk_. Most tests call these functions directly, while
// qtOptionsReachQt and printsWithoutAWindow run the built program as a separate process. Each
// *_data function supplies rows that QTest feeds, through QFETCH, to the test of the same name.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void snapshotGivenAtStartIsLoaded();
    void loadStartsBesideTheSnapshot();
    void badSnapshotAtStartStillOpensTheWindow();
    void qtOptionsReachQt();
    void qtSpeaksTheUsersLanguage();
    void printsWithoutAWindow_data();
    void printsWithoutAWindow();

private:
    // Lives as long as the test object, so snapshots written here by one test are still there in
    // later tests of the same run.
    QTemporaryDir dir_;
    DiskFiles disk_;
};

// Status 2 marks a usage error and 0 everything else; a row that opens no window must also produce
// a message, because arguments() checks that the message is empty exactly when the window opens.
void TestStartUp::arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("status");
    QTest::newRow("none") << QStringList{} << true << "" << 0;
    QTest::newRow("one snapshot") << QStringList{"save 1.zst"} << true << "save 1.zst" << 0;
    QTest::newRow("help") << QStringList{"--help"} << false << "" << 0;
    QTest::newRow("short help") << QStringList{"-h"} << false << "" << 0;
    QTest::newRow("version") << QStringList{"--version"} << false << "" << 0;
    // Two bare file names are a usage error, since at most one snapshot is taken.
    QTest::newRow("two snapshots") << QStringList{"a.zst", "b.zst"} << false << "" << 2;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << false << "" << 2;
    QTest::newRow("help and a file") << QStringList{"--help", "a.zst"} << false << "" << 0;
    // After "--" a name that begins with a dash is a file name, not an option.
    QTest::newRow("a file named like an option, after --")
        << QStringList{"--", "-x.zst"} << true << "-x.zst" << 0;
    // "--" does not lift the one-snapshot limit: "a.zst" and "-b" are two files, so status 2.
    QTest::newRow("two after --") << QStringList{"--", "a.zst", "-b"} << false << "" << 2;
    // Qt's own options are QApplication's; the snapshot is what is left.
    QTest::newRow("style and a file")
        << QStringList{"-style", "fusion", "party.zst"} << true << "party.zst" << 0;
    QTest::newRow("style=") << QStringList{"-style=fusion", "party.zst"} << true << "party.zst"
                            << 0;
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"} << true << "" << 0;
    QTest::newRow("reverse") << QStringList{"party.zst", "-reverse"} << true << "party.zst" << 0;
    QTest::newRow("stylesheet") << QStringList{"-stylesheet", "look.qss", "party.zst"} << true
                                << "party.zst" << 0;
    QTest::newRow("window geometry")
        << QStringList{"-qwindowgeometry", "402x526+10+10"} << true << "" << 0;
    // A Qt option missing its value is refused with status 2 instead of consuming the next
    // argument.
    QTest::newRow("Qt option without its value") << QStringList{"-style"} << false << "" << 2;
}

void TestStartUp::arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, opens);
    QFETCH(QString, fileName);
    QFETCH(int, status);
    // The lists carry no program name in front; parseArguments gets only the arguments proper.
    const StartUp start = parseArguments(arguments);
    QCOMPARE(start.openWindow, opens);
    QCOMPARE(start.fileName, fileName);
    QCOMPARE(start.exitStatus, status);
    QCOMPARE(start.message.isEmpty(), opens);
}

void TestStartUp::snapshotGivenAtStartIsLoaded() {
    const QString path = dir_.filePath(QStringLiteral("start.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    const auto window = startEditor(parseArguments({path}), disk_);
    QVERIFY(window->isVisible());
    // The open dialog remembers the loaded path, which later Load calls build on.
    QCOMPARE(window->OSdlg().FileName(), path);
    // Every party field must show the fixture's value, so the whole snapshot was read, not just
    // the header.
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(window->text(field.controlName()), QString::number(fixtureValue(field)));
    }
}

// The dialog opens where the snapshot given at start lies: a bare name typed there is the
// file beside it.
void TestStartUp::loadStartsBesideTheSnapshot() {
    QTemporaryDir saves;
    const QString path = saves.filePath(QStringLiteral("start.zst"));
    const QString beside = saves.filePath(QStringLiteral("beside.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QByteArray other = fixtureSnapshot();
    // Slot 1's LVL becomes 77 in the second file, so the final check tells beside.zst apart from
    // start.zst.
    putField(other, fieldAt(1, FieldKey::LVL), 77);
    QVERIFY(writeFile(beside, other));
    const auto window = startEditor(parseArguments({path}), disk_);
    // The dialog's start folder is the snapshot's folder, so a bare name resolves next to it.
    QCOMPARE(window->OSdlg().startFolder(), saves.path());
    // The queued choice types a bare name into the dialog that Load opens; done() is checked after
    // Load returns.
    Modals modals;
    modals.choose(QStringLiteral("beside.zst"));
    window->Load();
    QVERIFY(modals.done());
    QCOMPARE(window->OSdlg().FileName(), beside);
    QCOMPARE(window->text(QStringLiteral("p1LVL")), QStringLiteral("77"));
}

void TestStartUp::badSnapshotAtStartStillOpensTheWindow() {
    Modals modals;
    bool overTheWindow = false; // the box opened over the window, shown by then
    // Runs when the error box appears: it records whether the box's parent is shown on screen and
    // whether the box's centre lies inside the parent's frame, then dismisses the box with Ok.
    modals.answer([&](QWidget* box) {
        const QWidget* window = box->parentWidget();
        overTheWindow = window != nullptr && window->windowHandle()->isExposed() &&
                        window->frameGeometry().contains(box->frameGeometry().center());
        Modals::click(box, QMessageBox::Ok);
    });
    // none.zst is never written, so the load fails and the box should carry "Error 53".
    const auto window =
        startEditor(parseArguments({dir_.filePath(QStringLiteral("none.zst"))}), disk_);
    QVERIFY(modals.done());
    QVERIFY(overTheWindow);
    QVERIFY(modals.seen[0].text.contains(QStringLiteral("Error 53")));
    QVERIFY(window->isVisible());
    // A failed load keeps no file name and fills no field.
    QVERIFY(window->OSdlg().FileName().isEmpty());
    QVERIFY(window->text(QStringLiteral("p1LVL")).isEmpty());
}

// The real program, with Qt's options before and after the snapshot: it starts (and is
// stopped here) instead of refusing them.
void TestStartUp::qtOptionsReachQt() {
    const QString path = dir_.filePath(QStringLiteral("options.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QProcess program;
    // "-platform offscreen" lets the program run without a display; the snapshot sits between Qt
    // options on both sides.
    program.start(QStringLiteral(TAVREL_EDITOR),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                   QStringLiteral("-style"), QStringLiteral("fusion"), path,
                   QStringLiteral("-reverse")});
    QVERIFY(program.waitForStarted());
    // Still running after 1500 ms means the options were accepted; an early exit fails the test
    // and shows stderr.
    QVERIFY2(!program.waitForFinished(1500), program.readAllStandardError().constData());
    // Killed and then waited for so that no process is left behind.
    program.kill();
    program.waitForFinished();
}

void TestStartUp::qtSpeaksTheUsersLanguage() {
    const auto german = installTranslations({QStringLiteral("de_DE")});
    QVERIFY2(!german.empty(), "Qt's German translations are installed");
    // Both texts come from Qt's own contexts, so this checks Qt's catalogues, not the program's.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
}

void TestStartUp::printsWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // out must start with the expected text and err must contain it; an empty expectation means
    // that stream must be empty.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: tavrel-editor"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Tavrel Editor "
                             << "";
    QTest::newRow("two files") << QStringList{"a", "b"} << 2 << ""
                               << "at most one snapshot";
}

// The real program: it prints and ends at once, without a display.
void TestStartUp::printsWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // With no display or platform variables, any attempt to open a window would fail, so a clean
    // exit proves none was opened.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const ProgramRun program = runProgram(QStringLiteral(TAVREL_EDITOR), arguments, environment);
    // killed is set when runProgram had to stop the program, which here means it did not end by
    // itself.
    QVERIFY(!program.killed);
    QCOMPARE(program.status, status);
    QVERIFY2(out.isEmpty() ? program.out.isEmpty() : program.out.startsWith(out),
             qPrintable(program.out));
    QVERIFY2(err.isEmpty() ? program.err.isEmpty() : program.err.contains(err),
             qPrintable(program.err));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
