// SPDX-License-Identifier: MIT
#include "editor/frmEditor.h"
#include "platform/DataFolder.h"
#include "platform/DiskFiles.h"
#include "platform/widgets/OpenFileDialog.h"
#include "snapshot/Process.h"
#include "tests/BadFiles.h"
#include "tests/FaultyFiles.h"
#include "tests/Fixtures.h"
#include "tests/Modals.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The texts the user has typed before the failing command.
const QMap<QString, QString> kEdits{{"p2LVL", "42"}, {"p1CurHP", "300"}, {"p4MaP", "7"}};

QMap<QString, QString> textsOf(const frmEditor& window) {
    QMap<QString, QString> texts;
    for (const FieldSpec& field : partyFields()) {
        texts[field.controlName()] = window.text(field.controlName());
    }
    return texts;
}

QByteArray savedFixture() {
    QByteArray saved = fixtureSnapshot();
    for (auto it = kEdits.cbegin(); it != kEdits.cend(); ++it) {
        putField(saved, *findField(it.key()), it.value().toInt());
    }
    return saved;
}

} // namespace

class TestEditorFaults : public QObject {
    Q_OBJECT

private slots:
    void everyFailingStep_data();
    void everyFailingStep();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void changesBeforeSave_data();
    void changesBeforeSave();
    void cutOffSaveIsUndoneAtLoad();
    void historyNotWrittenIsTold();

private:
    QTemporaryDir dir_;
    int files_ = 0;
    QString newPath(const QString& name = {});
};

QString TestEditorFaults::newPath(const QString& name) {
    return dir_.filePath(name.isEmpty() ? QStringLiteral("state%1.zst").arg(++files_) : name);
}

// Every open, read, write and close of a Load and of a Save, each made to fail in turn.
void TestEditorFaults::everyFailingStep_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("step");

    // A dry run of each command tells its steps.
    const QString path = newPath();
    QVERIFY(writeFile(path, fixtureSnapshot()));
    for (const bool save : {false, true}) {
        LoadedFromDisk loaded(path);
        QVERIFY(loaded.ok);
        FaultyFiles& files = loaded.files;
        Process& process = loaded.process;
        MemoryFields& fields = loaded.fields;
        bool done = false;
        const QList<Step> steps = stepsOf(files, [&] {
            done = save ? process.SaveSnapshot(fields, path).ok()
                        : process.LoadSnapshot(fields, path).ok();
        });
        QVERIFY(done);
        for (const Step& step : steps) {
            const QString name = QStringLiteral("%1 step %2: %3")
                                     .arg(save ? "Save" : "Load")
                                     .arg(step.number)
                                     .arg(QString(step.call).remove(path).remove(
                                         dataFolder(QStringLiteral("undo")) + QLatin1Char('/')));
            QTest::newRow(qPrintable(name)) << save << step.number;
        }
    }
}

void TestEditorFaults::everyFailingStep() {
    QFETCH(bool, save);
    QFETCH(int, step);
    const QString path = newPath();
    const QString other = newPath();
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QVERIFY(writeFile(other, fixtureSnapshot()));
    DiskFiles disk;
    // As the dry run found them: the other file's turn was taken before, its file made.
    QVERIFY(SnapshotLock::take(disk, Process::locksFolderBeside(dataFolder(QStringLiteral("undo"))),
                               other, Lock::Shared, std::chrono::milliseconds(0))
                .ok());
    FaultyFiles files(disk);
    frmEditor window(files);
    QVERIFY(window.loadFile(path));
    for (auto it = kEdits.cbegin(); it != kEdits.cend(); ++it) {
        window.setText(it.key(), it.value());
    }
    const auto texts = textsOf(window);

    files.failAt = files.steps() + step;
    Modals modals;
    modals.ok();
    if (save) {
        window.Save();
    } else if (window.loadFile(other)) {
        // Only a step of the turn's file may fail unseen: a reader that cannot open it reads
        // without one, and letting it go cannot undo what was read.
        const QString failed = files.log.value(files.failAt - 1);
        QStringList closes; // the turn's files: the name's and the file's
        for (const QString& turn : files.log.filter(QRegularExpression("^open .*/locks/.*"))) {
            closes << "close " + turn.section(' ', -1);
        }
        QVERIFY2(failed.contains("/locks/") || closes.contains(failed), qPrintable(failed));
        return;
    }
    QVERIFY(modals.done());
    const QString message = modals.seen.value(0).text;
    if (message == QLatin1String("Saved!")) { // only the close after the values were flushed
        QCOMPARE(readFile(path), savedFixture());
        return;
    }
    QVERIFY2(message.contains(QStringLiteral("Error 57: Device I/O error.")), qPrintable(message));
    QVERIFY2(message.contains(diskFailure()), qPrintable(message));
    QCOMPARE(textsOf(window), texts);
    QCOMPARE(window.OSdlg().FileName(), path);
    QCOMPARE(readFile(other), fixtureSnapshot());
    // A save whose writes all went through has saved, even if reading back then fails.
    const bool saved = message.contains(QStringLiteral("were saved"));
    QCOMPARE(readFile(path), saved ? savedFixture() : fixtureSnapshot());
    QVERIFY(!files.anyOpen());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestEditorFaults::refusesBadFiles_data() {
    addBadFileRows();
}

// A file that is no snapshot is refused with a message that says what it is; the window
// keeps the player's edits and no file name, and the file stays as it was.
void TestEditorFaults::refusesBadFiles() {
    QFETCH(int, bad);
    const MadeBadFile made(bad);
    QVERIFY(made.made);
    const BadFile& file = made.file;
    const QString& path = made.path;
    DiskFiles disk;
    frmEditor window(disk);
    window.setText(QStringLiteral("p3DEF"), QStringLiteral("11"));
    Modals modals;
    modals.ok();
    QVERIFY(!window.loadFile(path));
    QVERIFY(modals.done());
    const QString message = modals.seen.value(0).text;
    QVERIFY2(message.contains(file.says) &&
                 message.contains(QStringLiteral("Error %1").arg(file.error)),
             qPrintable(message));
    QCOMPARE(window.text(QStringLiteral("p3DEF")), QStringLiteral("11"));
    QVERIFY(window.OSdlg().FileName().isEmpty());
    QVERIFY(made.unchanged());
}

void TestEditorFaults::changesBeforeSave_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("afterLoad"); // what happens to the file before Save
    QTest::addColumn<QString>("says");      // in the error, empty when it works

    QTest::newRow("spaces and non-ASCII") << QString::fromUtf8("Ærø sauvé ✓.zst") << ""
                                          << "";
    QTest::newRow("deleted before save") << "snapshot"
                                         << "delete"
                                         << "Error 53";
    QTest::newRow("truncated before save") << "snapshot"
                                           << "truncate"
                                           << "Error 62";
    QTest::newRow("replaced by a folder") << "snapshot"
                                          << "folder"
                                          << "a folder";
    QTest::newRow("made read-only") << "snapshot"
                                    << "read-only"
                                    << "Error 70";
}

// A snapshot that loads, and then changes before Save.
void TestEditorFaults::changesBeforeSave() {
    QFETCH(QString, kind);
    QFETCH(QString, afterLoad);
    QFETCH(QString, says);
    const QString path = newPath(QStringLiteral("%1-%2").arg(++files_).arg(kind));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    DiskFiles disk;
    frmEditor window(disk);
    QVERIFY(window.loadFile(path));
    Modals modals;

    window.setText(QStringLiteral("p3DEF"), QStringLiteral("11"));
    QByteArray expected = fixtureSnapshot();
    if (afterLoad == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else if (afterLoad == QLatin1String("truncate")) {
        expected = fixtureSnapshot(11000);
        QVERIFY(writeFile(path, expected));
    } else if (afterLoad == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    } else if (afterLoad == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        if (QFile probe(path); probe.open(QIODevice::ReadWrite)) {
            QSKIP("the file can still be written here: the superuser may (wine run by one too)");
        }
    }
    modals.ok();
    window.Save();
    QVERIFY(modals.done());
    const QString message = modals.seen.value(0).text;
    if (says.isEmpty()) {
        QCOMPARE(message, QStringLiteral("Saved!"));
        putField(expected, fieldAt(3, FieldKey::DEF), 11);
    } else {
        QVERIFY2(message.contains(says), qPrintable(message));
    }
    QCOMPARE(window.text(QStringLiteral("p3DEF")), QStringLiteral("11"));
    if (QFileInfo(path).isFile()) {
        QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    } else if (afterLoad == QLatin1String("delete")) {
        QVERIFY(!QFileInfo::exists(path)); // nothing created
    }
}

// A save killed half-way (here by another copy of the editor): the window's next load puts
// the old values back before it shows them, and says so once.
void TestEditorFaults::cutOffSaveIsUndoneAtLoad() {
    const QString path = newPath();
    QVERIFY(writeFile(path, fixtureSnapshot()));
    {
        LoadedFromDisk loaded(path);
        QVERIFY(loaded.ok);
        FaultyFiles& files = loaded.files;
        Process& process = loaded.process;
        MemoryFields& fields = loaded.fields;
        fillFields(fields, QStringLiteral("7"));
        files.beforeStep = [&files](int step) {
            if (files.writes().size() == 30 && files.crashAfter == 0) {
                files.crashAfter = step - 1;
            }
        };
        QVERIFY(!process.SaveSnapshot(fields, path).ok());
    }
    QVERIFY(readFile(path) != fixtureSnapshot());

    DiskFiles disk;
    frmEditor window(disk);
    Modals modals;
    modals.ok();
    QVERIFY(window.loadFile(path));
    QVERIFY(modals.done());
    QVERIFY2(modals.seen.value(0).text.contains(QStringLiteral("was interrupted, and the values "
                                                               "from before it were put back")),
             qPrintable(modals.seen.value(0).text));
    QCOMPARE(readFile(path), fixtureSnapshot());
    QCOMPARE(window.text(QStringLiteral("p2LVL")),
             QString::number(fixtureValue(fieldAt(2, FieldKey::LVL))));
}

// The values are saved, but the history cannot be written: the player is told so in the
// place of "Saved!", and the snapshot holds the new value.
void TestEditorFaults::historyNotWrittenIsTold() {
    const QString history = QFileInfo(dataFolder(QStringLiteral("undo"))).path() + "/history";
    QVERIFY(QDir().mkpath(QFileInfo(history).path()));
    QDir(history).removeRecursively();
    QVERIFY(writeFile(history, "not a folder"));
    const QString path = newPath();
    QVERIFY(writeFile(path, fixtureSnapshot()));
    DiskFiles disk;
    frmEditor window(disk);
    QVERIFY(window.loadFile(path));
    window.setText(QStringLiteral("p2MaP"), QStringLiteral("12"));
    Modals modals;
    modals.ok();
    window.Save();
    QVERIFY(modals.done());
    QFile::remove(history);
    const QString message = modals.seen.value(0).text;
    QVERIFY2(message.contains(QStringLiteral("The values were saved, but the history")),
             qPrintable(message));
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(2, FieldKey::MaP), 12);
    QCOMPARE(readFile(path), expected);
}

QTEST_MAIN(TestEditorFaults)
#include "tst_editorfaults.moc"
