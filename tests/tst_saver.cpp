// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"
#include "platform/DiskFiles.h"
#include "platform/PathBytes.h"
#include "snapshot/ArchiveSignature.h"
#include "snapshot/Process.h"
#include "snapshot/UndoRecord.h"
#include "snapshot/WordCodec.h"
#include "tests/BadFiles.h"
#include "tests/FaultyFiles.h"
#include "tests/Fixtures.h"
#include "tests/ForwardingFiles.h"
#include "tests/MemoryFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>

#include <QTest>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <thread>
#include <utility>

#include <cstdio>

using namespace tavrel;
using namespace tavrel::test;
using namespace std::chrono_literals;

namespace {

// Where the copies of the editor take turns at a snapshot, as another copy would find it.
QString locksFolder() {
    return Process::locksFolderBeside(dataFolder(QStringLiteral("undo")));
}

} // namespace

class TestSaver : public QObject {
    Q_OBJECT

private slots:
    void loadThenSaveChangesNothing();
    void savesOneField_data();
    void savesOneField();
    void writesBytesThenWordsInOrder();
    void refusesTexts_data();
    void refusesTexts();
    void refusesEveryBadText();
    void refusesFiles_data();
    void refusesFiles();
    void emptyNameDoesNothing();
    void failedStepLeavesFileAsItWas();
    void failedUndoIsReported();
    void changedOnDisk_data();
    void changedOnDisk();
    void changedAgainWhileAsked_data();
    void changedAgainWhileAsked();
    void replacedDuringSave_data();
    void replacedDuringSave();
    void replacedDuringSaveInMemory_data();
    void replacedDuringSaveInMemory();
    void copyRenamedOverAsTheSaveOpensIt_data();
    void copyRenamedOverAsTheSaveOpensIt();
    void waitsForAnotherSave_data();
    void waitsForAnotherSave();
    void emulatorWritesDuringASave();
    void refusedLockLeavesNoneBehind();
    void recoveryWaitsForAnotherSave();
    void savedButNotShown();
    void diskRefusesAWrite();
    void writesNothingBesideTheSnapshot();
    void readerNeverSeesAHalfWrittenSave_data();
    void readerNeverSeesAHalfWrittenSave();
    void cutOffSaveIsFoundThroughAnyPath_data();
    void cutOffSaveIsFoundThroughAnyPath();
    void twoSavesAndARename();
    void emulatorRenamesBesideASave();
    void emulatorSavingAgainAndAgain_data();
    void emulatorSavingAgainAndAgain();
    void brieflyHeldFilesAreWaitedFor_data();
    void brieflyHeldFilesAreWaitedFor();
    void recordHeldAtTheEndCostsNoSave_data();
    void recordHeldAtTheEndCostsNoSave();
    void unflushableFolderIsToldOnce();
    void failedRollbackKeepsTheRecord_data();
    void failedRollbackKeepsTheRecord();
    void savingAnotherFileWritesEveryText();
    void hugeFileUnderARecordsNameIsNoRecord();
    void aReusedInodeIsAnotherFile();

private:
    QString fixtureFile(const QByteArray& bytes = fixtureSnapshot(20000));
    QTemporaryDir dir_;
    int files_ = 0;
};

QString TestSaver::fixtureFile(const QByteArray& bytes) {
    QString path = dir_.filePath(QStringLiteral("snapshot%1.zst").arg(++files_));
    TAVREL_CHECK_WRITE(path, bytes);
    return path;
}

void TestSaver::loadThenSaveChangesNothing() {
    const QString path = fixtureFile();
    DiskFiles disk;
    test::ForwardingFiles files(disk);
    RecordingPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    QVERIFY(statusOf(process.SaveSnapshot(fields, path)).ok());
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    // The load; the save's reading and writing; its reload.
    QCOMPARE(pointer.calls, QStringList({"busy", "normal", "busy", "normal", "busy", "normal"}));
    QVERIFY(!files.anyOpen());
}

void TestSaver::savesOneField_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("saved"); // the value the field's bytes hold afterwards
    QTest::addColumn<QString>("reloaded");

    QTest::newRow("level 42") << "p2LVL"
                              << "42" << 42 << "42";
    QTest::newRow("HP 300") << "p3CurHP"
                            << "300" << 300 << "300";
    QTest::newRow("MP 999") << "p1MaxMP"
                            << "999" << 999 << "999";
    QTest::newRow("last byte of all") << "p4BHP"
                                      << "9999" << 9999 << "9999";
    QTest::newRow("empty word") << "p1CurHP"
                                << "" << 0 << "0";
    QTest::newRow("word read whole, blanks inside") << "p2BHP"
                                                    << "1 000" << 1000 << "1000";
    QTest::newRow("word in hex") << "p1MaxHP"
                                 << "&H10" << 16 << "16";
    QTest::newRow("word with exponent") << "p1CurMP"
                                        << "5e1" << 50 << "50";
    QTest::newRow("word 98.6 rounds") << "p3CurHP"
                                      << "98.6" << 99 << "99";
    QTest::newRow("word with leading zeros") << "p2MaxHP"
                                             << "0042" << 42 << "42";
    QTest::newRow("level 98.6 rounds") << "p1LVL"
                                       << "98.6" << 99 << "99";
    QTest::newRow("level 12.5 to even") << "p1LVL"
                                        << "12.5" << 12 << "12";
    QTest::newRow("level 13.5 to even") << "p1LVL"
                                        << "13.5" << 14 << "14";
    QTest::newRow("byte with blanks") << "p3AGI"
                                      << " 42 " << 42 << "42";
    QTest::newRow("byte in hex") << "p4MaP"
                                 << "&H2A" << 42 << "42";
}

void TestSaver::savesOneField() {
    QFETCH(QString, controlName);
    QFETCH(QString, text);
    QFETCH(int, saved);
    QFETCH(QString, reloaded);
    const QByteArray before = fixtureSnapshot(20000);
    const QString path = fixtureFile(before);
    LoadedFromDisk loaded(path);
    QVERIFY(loaded.ok);
    Process& process = loaded.process;
    MemoryFields& fields = loaded.fields;
    fields.setText(controlName, text);
    const Status status = statusOf(process.SaveSnapshot(fields, path));
    QVERIFY2(status.ok(), status.failed() ? qPrintable(status.error().text()) : "");

    QByteArray expected = before;
    putField(expected, *findField(controlName), saved);
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    QCOMPARE(fields.text(controlName), reloaded);
}

void TestSaver::writesBytesThenWordsInOrder() {
    MemoryFiles files;
    const QString name = QStringLiteral("s.zst");
    files.disk[name] = fixtureSnapshot();
    NoScreenPointer pointer;
    Process process(files, pointer, QStringLiteral("/undo"));
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    files.log.clear();
    QVERIFY(statusOf(process.SaveSnapshot(fields, name)).ok());

    // The record's name is the snapshot's identity and a number of its own.
    const QString created = files.log.filter(QRegularExpression("^create /undo/")).value(0);
    const QString record = created.section(QLatin1Char(' '), 1, 1);
    const QString held = created.section(QLatin1Char(' '), -1); // the record's handle
    QVERIFY2(isRecordNameOf(QFileInfo(record).fileName(), files.identityOf(name).value(),
                            files.knownName(name)),
             qPrintable(created));
    QStringList snapshotWrites; // the offsets written, in order
    for (const FieldSpec& field : byteSaveOrder()) {
        snapshotWrites << QString::number(field.offset());
    }
    for (const FieldSpec& field : wordSaveOrder()) {
        snapshotWrites << QString::number(field.offset()) << QString::number(field.offset() + 1);
    }
    const qsizetype reload = files.log.lastIndexOf("list /undo") - 1; // the reload's look
    const QStringList saving = files.log.mid(0, reload);
    // The snapshot's bytes, then its words low byte first, each field once.
    QStringList written;
    for (const QString& write : saving.filter(QRegularExpression(kFieldWrite))) {
        written << write.section(QLatin1Char(' '), 2);
    }
    QCOMPARE(written, snapshotWrites);
    const auto at = [&saving](const QString& entry, qsizetype from = 0) {
        return saving.indexOf(entry, from);
    };
    const qsizetype firstWrite = saving.indexOf(QRegularExpression(kFieldWrite));
    const qsizetype lastWrite = saving.lastIndexOf(QRegularExpression(kFieldWrite));
    const QString snapshot = // the handle the snapshot is written through
        saving.value(saving.lastIndexOf(QRegularExpression("open " + name + " \\d+"), firstWrite))
            .section(QLatin1Char(' '), -1);
    // The record whole on the disk, its name too, before the first byte of the snapshot
    // changes; the snapshot on the disk before the record goes; and its going on the disk.
    // Locked before it holds anything: a load never takes a running save's record for one
    // left behind.
    const qsizetype recordWrite = saving.indexOf(QRegularExpression("write " + held + " 0 \\d+"));
    QVERIFY(at("lock " + held) > at(created) && at("lock " + held) < recordWrite);
    QVERIFY(at("flush " + held) > recordWrite && at("flush " + held) < firstWrite);
    QVERIFY(saving.lastIndexOf("flush folder /undo", firstWrite) > at("flush " + held));
    const qsizetype removed = at("remove " + record);
    QVERIFY(at("flush " + snapshot, firstWrite) > lastWrite &&
            at("flush " + snapshot, firstWrite) < removed);
    // Open only while its bytes move: closed before the record goes.
    QVERIFY(at("close " + snapshot, lastWrite) < removed);
    // The commit point: once the snapshot is on the disk, the record marked done and the mark
    // on the disk, then the record removed while still locked, and let go. The removal needs
    // no flush: a name that stays is a record no more.
    const qsizetype marked =
        saving.indexOf(QRegularExpression("write " + held + " 0 \\d+"), lastWrite);
    QVERIFY(marked > at("flush " + snapshot, firstWrite));
    QCOMPARE(saving.mid(marked + 1, 3),
             QStringList({"flush " + held, "remove " + record, "close " + held}));
    // The turn, taken first, is held from before the old values are read to the end.
    const FieldSpec first = loadOrder().front();
    QCOMPARE(saving.first(),
             "open " + SnapshotLock::fileNameFor(Process::locksFolderBeside("/undo"), name) + " 1");
    QVERIFY(at("lock 1") <
            saving.indexOf(QRegularExpression(
                QStringLiteral("^read \\d+ %1 %2$").arg(first.offset()).arg(first.width))));
    QCOMPARE(saving.last(), QStringLiteral("close 1"));
    QCOMPARE(files.disk[name], fixtureSnapshot());
    QVERIFY(!files.disk.contains(record));
}

void TestSaver::refusesTexts_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");

    QTest::newRow("empty byte") << "p2LVL"
                                << "" << 13 << "Chara in Slot 2: LVL";
    QTest::newRow("letters after") << "p2LVL"
                                   << "5abc" << 13 << "\"5abc\" is not a number";
    QTest::newRow("blank inside") << "p4ATK"
                                  << "4 2" << 13 << "Chara in Slot 4: Strength";
    QTest::newRow("sign alone") << "p1DEF"
                                << "-" << 13 << "from 0 to 99";
    QTest::newRow("byte too large") << "p3MaP"
                                    << "300" << 6 << "\"300\"";
    QTest::newRow("byte below zero") << "p3MaP"
                                     << "-1" << 6 << "Chara in Slot 3: Magic power";
    QTest::newRow("word too large") << "p1CurHP"
                                    << "70000" << 6 << "from 0 to 9999";
    QTest::newRow("word infinite") << "p4BHP"
                                   << "1e400" << 6 << "Chara in Slot 4: HP in Battle";
    // A word saves what the field shows, never just the number its text begins with.
    QTest::newRow("word with a comma") << "p1CurHP"
                                       << "1,000" << 13 << "\"1,000\" is not a number";
    QTest::newRow("word grouped by a period") << "p2MaxHP"
                                              << "1.000" << 13 << "Chara in Slot 2: HP max";
    QTest::newRow("word with letters after") << "p3CurMP"
                                             << "12abc" << 13 << "from 0 to 999";
    QTest::newRow("word in C's hex") << "p4MaxMP"
                                     << "0x10" << 13 << "\"0x10\"";
    QTest::newRow("word with words after") << "p1BHP"
                                           << "24 and 57" << 13 << "\"24 and 57\"";
    QTest::newRow("byte grouped by a period") << "p1LVL"
                                              << "1.000" << 13 << "Chara in Slot 1: LVL";
    QTest::newRow("a placeholder typed") << "p2LVL"
                                         << "%2" << 13 << "\"%2\" is not a number. Enter";
}

// Texts the window's clamping would never keep still reach the saver from other callers:
// nothing may be written then.
void TestSaver::refusesTexts() {
    QFETCH(QString, controlName);
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(QString, says);
    const QString path = fixtureFile();
    DiskFiles files;
    RecordingPointer pointer;
    Process process(files, pointer);
    StoredTexts fields;
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    fields.setText(controlName, text);
    const auto textsBefore = fields.texts;

    const Status status = statusOf(process.SaveSnapshot(fields, path));
    QVERIFY(status.failed());
    QCOMPARE(status.error().code(), error);
    QVERIFY2(status.error().text().contains(says), qPrintable(status.error().text()));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    QCOMPARE(fields.texts, textsBefore);
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"})); // the load's only
}

// Every refused text at once, so that one round of Save shows all that needs mending.
void TestSaver::refusesEveryBadText() {
    const QString path = fixtureFile();
    DiskFiles files;
    NoScreenPointer pointer;
    Process process(files, pointer);
    StoredTexts fields;
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    fields.setText(QStringLiteral("p3CurHP"), QStringLiteral("1,000"));
    fields.setText(QStringLiteral("p1LVL"), QStringLiteral("abc"));
    fields.setText(QStringLiteral("p2MaxMP"), QStringLiteral("0x10"));

    const SaveReport saved = process.SaveSnapshot(fields, path);
    const Status& status = saved.save;
    QVERIFY(status.failed());
    for (const char* says :
         {"3 fields", "Chara in Slot 1: LVL: \"abc\"", "Chara in Slot 2: MP maximum: \"0x10\"",
          "Chara in Slot 3: HP current: \"1,000\""}) {
        QVERIFY2(status.error().text().contains(QLatin1String(says)),
                 qPrintable(status.error().text()));
    }
    QStringList refused;
    for (const FieldSpec& field : saved.refused) {
        refused << field.controlName();
    }
    QCOMPARE(refused, QStringList({"p1LVL", "p2MaxMP", "p3CurHP"}));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
}

void TestSaver::refusesFiles_data() {
    addBadFileRows();
}

// A file that is no snapshot (perhaps it became one of these since it was loaded) is
// refused before anything is written, and stays exactly as it is.
void TestSaver::refusesFiles() {
    QFETCH(int, bad);
    const MadeBadFile made(bad);
    QVERIFY(made.made);
    const BadFile& file = made.file;
    const QString& path = made.path;
    DiskFiles disk;
    test::ForwardingFiles files(disk);
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("1"));
    const Status status = statusOf(Process(files, pointer).SaveSnapshot(fields, path));
    QVERIFY(status.failed());
    QCOMPARE(status.error().code(), file.error);
    QVERIFY2(status.error().text().contains(file.says), qPrintable(status.error().text()));
    QVERIFY(made.unchanged());
    QCOMPARE(fields.text(QStringLiteral("p1LVL")), QStringLiteral("1"));
    QVERIFY(!files.anyOpen());
}

void TestSaver::emptyNameDoesNothing() {
    MemoryFiles files;
    RecordingPointer pointer;
    MemoryFields fields;
    QVERIFY(statusOf(Process(files, pointer).SaveSnapshot(fields, QString())).ok());
    QVERIFY(files.log.isEmpty());
    QVERIFY(pointer.calls.isEmpty());
}

// Fails each step of a save in turn, from opening the file to closing it: whatever fails,
// the snapshot ends either saved or as it was, the texts as the user left them, and no undo
// record is left behind.
void TestSaver::failedStepLeavesFileAsItWas() {
    const QString name = QStringLiteral("s.zst");
    const QByteArray before = fixtureSnapshot();
    MemoryFields edited;
    for (const FieldSpec& field : partyFields()) {
        edited.setText(field.controlName(), QString::number(fixtureValue(field) + 1));
    }
    QByteArray saved = before;
    for (const FieldSpec& field : partyFields()) {
        putField(saved, field, fixtureValue(field) + 1);
    }
    // Count the steps of a save that succeeds, up to the reload's look for a record.
    const auto save = [&](MemoryFiles& files, MemoryFields& fields) {
        files.disk[name] = before;
        NoScreenPointer pointer;
        Process process(files, pointer, QStringLiteral("/undo"));
        for (const FieldSpec& field : partyFields()) {
            fields.setText(field.controlName(), edited.text(field.controlName()));
        }
        return statusOf(process.SaveSnapshot(fields, name));
    };
    MemoryFiles counting;
    MemoryFields unused;
    Status dry;
    const QList<Step> steps = stepsOf(
        counting, [&] { dry = save(counting, unused); }, QRegularExpression("list /undo"));
    QVERIFY(dry.ok());
    QVERIFY(steps.size() > 100);

    for (const Step& step : steps) {
        MemoryFiles files;
        files.failAt = step.number;
        MemoryFields fields;
        const Status status = save(files, fields);
        const QString where = QStringLiteral("step %1 (%2)").arg(step.number).arg(step.call);
        if (status.ok()) {
            QVERIFY2(files.disk[name] == saved, qPrintable(where));
            continue;
        }
        QVERIFY2(files.disk[name] == before, qPrintable(where + ": " + status.error().text()));
        QCOMPARE(status.error().number, ErrorNumber::DeviceIO);
        for (const FieldSpec& field : partyFields()) {
            QCOMPARE(fields.text(field.controlName()), edited.text(field.controlName()));
        }
        QVERIFY(!files.anyOpen());
        QVERIFY2(files.disk.keys().filter(QStringLiteral("/undo/")).isEmpty(), qPrintable(where));
        const bool wroteSnapshot =
            !files.log.mid(0, step.number).filter(QRegularExpression(kFieldWrite)).isEmpty();
        QVERIFY2(status.error().text().contains(QStringLiteral("left as it was")) == wroteSnapshot,
                 qPrintable(where + ": " + status.error().text()));
    }
}

// An undo whose writes fail too goes on past each failure, names what it could not put
// back, and keeps its record: the next load puts the rest back.
void TestSaver::failedUndoIsReported() {
    MemoryFiles files;
    const QString name = QStringLiteral("s.zst");
    files.disk[name] = fixtureSnapshot();
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("3"));
    // The third write into the snapshot and every call after it fail.
    MemoryFiles counting;
    counting.disk[name] = fixtureSnapshot();
    QVERIFY(statusOf(Process(counting, pointer, "/undo").SaveSnapshot(fields, name)).ok());
    qsizetype third = -1;
    for (int write = 0; write < 3; ++write) {
        third = counting.log.indexOf(QRegularExpression(kFieldWrite), third + 1);
    }
    files.failFrom = static_cast<int>(third) + 1;
    const Status status = statusOf(Process(files, pointer, "/undo").SaveSnapshot(fields, name));
    QVERIFY(status.failed());
    QVERIFY2(
        status.error().text().contains(QStringLiteral("could not be put back: Chara in Slot 1: "
                                                      "Strength, Chara in Slot 1: Agility. ")),
        qPrintable(status.error().text()));
    QVERIFY(files.disk[name] != fixtureSnapshot());

    files.failFrom = 0;
    QStringList told;
    Process next(files, pointer, "/undo");
    next.setNotify([&told](const QString& message) { told << message; });
    MemoryFields reloaded;
    QVERIFY(next.LoadSnapshot(reloaded, name).ok());
    QCOMPARE(files.disk[name], fixtureSnapshot());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("were put back")), qPrintable(told[0]));
    QVERIFY(files.disk.keys().filter(QStringLiteral("/undo/")).isEmpty());
}

Q_DECLARE_METATYPE(tavrel::Resolution)
Q_DECLARE_METATYPE(tavrel::Lock)

void TestSaver::changedOnDisk_data() {
    QTest::addColumn<bool>("emulatorWrites"); // 1234 into p1CurHP, 77 into p3LVL
    QTest::addColumn<QString>("typed");       // into p1CurHP; empty: not edited
    QTest::addColumn<Resolution>("answer");   // when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("saved");        // p1CurHP in the file afterwards; 0: the fixture's
    QTest::addColumn<QString>("shown");    // p1CurHP's text afterwards; empty: the fixture's
    QTest::addColumn<bool>("othersSaved"); // the player's p2LVL 42, and the window's p3LVL
    QTest::addColumn<int>("liveUpdates");  // how often the window followed the file before Save

    const auto yes = Resolution::Yes;
    const auto no = Resolution::No;
    const auto cancel = Resolution::Cancel;
    // A live update between the edit and Save must change nothing of what Save decides: it
    // shows the emulator's values in the fields not edited, and no more.
    const char* const updates[] = {"", ", after a live update", ", after two live updates"};
    for (int live = 0; live < 3; ++live) {
        const auto row = [&](const char* name) {
            return &QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(updates[live])));
        };
        *row("unchanged, not edited") << false << "" << yes << false << 0 << "" << true << live;
        *row("unchanged, edited") << false << "777" << yes << false << 777 << "777" << true << live;
        *row("changed, not edited: theirs")
            << true << "" << yes << false << 1234 << "1234" << true << live;
        *row("changed, edited alike")
            << true << "1234" << cancel << false << 1234 << "1234" << true << live;
        *row("conflict, Yes: typed")
            << true << "777" << yes << true << 777 << "777" << true << live;
        *row("conflict, No: theirs, rest saved")
            << true << "777" << no << true << 1234 << "1234" << true << live;
        *row("conflict, Cancel: nothing")
            << true << "777" << cancel << true << 1234 << "777" << false << live;
    }
}

// The emulator may save the same state again while the editor has it loaded. Per field, a
// save keeps what only the emulator changed, writes what only the player changed, and asks
// about what both changed, with both values.
void TestSaver::changedOnDisk() {
    QFETCH(bool, emulatorWrites);
    QFETCH(QString, typed);
    QFETCH(Resolution, answer);
    QFETCH(bool, asked);
    QFETCH(int, saved);
    QFETCH(QString, shown);
    QFETCH(bool, othersSaved);
    QFETCH(int, liveUpdates);
    const FieldSpec& hp = fieldAt(1, FieldKey::CurHP);
    const FieldSpec& level2 = fieldAt(2, FieldKey::LVL);
    const FieldSpec& level3 = fieldAt(3, FieldKey::LVL);
    const QString path = fixtureFile();
    LoadedFromDisk loaded(path);
    QVERIFY(loaded.ok);
    Process& process = loaded.process;
    MemoryFields& fields = loaded.fields;
    fields.setText(level2.controlName(), QStringLiteral("42"));
    if (!typed.isEmpty()) {
        fields.setText(hp.controlName(), typed);
    }
    QByteArray onDisk = fixtureSnapshot(20000);
    const QString hpTyped = fields.text(hp.controlName());
    for (int update = liveUpdates == 2 ? 0 : 1; update < 2; ++update) {
        if (emulatorWrites) { // the first of two updates writes other values than the last
            putField(onDisk, hp, update == 0 ? 1200 : 1234);
            putField(onDisk, level3, update == 0 ? 70 : 77);
            QVERIFY(writeFile(path, onDisk));
        }
        if (liveUpdates == 0) {
            break;
        }
        const auto refreshed = process.refreshSnapshot(fields, path);
        QVERIFY(refreshed.ok());
        // The field not edited shows the file's value; the edited one keeps its text.
        QCOMPARE(fields.text(level3.controlName()),
                 QString::number(emulatorWrites ? (update == 0 ? 70 : 77) : fixtureValue(level3)));
        QCOMPARE(fields.text(hp.controlName()), typed.isEmpty() && emulatorWrites
                                                    ? QString::number(update == 0 ? 1200 : 1234)
                                                    : hpTyped);
    }

    QList<QString> question;
    const auto result = process.SaveSnapshot(fields, path, [&](const auto& conflicts) {
        for (const Conflict& conflict : conflicts) {
            question << QStringLiteral("%1 %2 %3")
                            .arg(conflict.field.controlName())
                            .arg(conflict.onDisk)
                            .arg(conflict.typed);
        }
        return answer;
    });
    QVERIFY(result.ok());
    QCOMPARE(question, asked ? QStringList{"p1CurHP 1234 777"} : QStringList{});
    QCOMPARE(result.outcome, othersSaved ? SaveOutcome::Saved : SaveOutcome::Cancelled);

    QByteArray expected = onDisk;
    putField(expected, hp, saved != 0 ? saved : fixtureValue(hp));
    if (othersSaved) {
        putField(expected, level2, 42);
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    QCOMPARE(fields.text(hp.controlName()),
             shown.isEmpty() ? QString::number(fixtureValue(hp)) : shown);
    QCOMPARE(fields.text(level2.controlName()), QStringLiteral("42"));
    const int level3Shown =
        emulatorWrites && (othersSaved || liveUpdates > 0) ? 77 : fixtureValue(level3);
    QCOMPARE(fields.text(level3.controlName()), QString::number(level3Shown));
}

// The emulator saves again while the question about its first save is open: the save asks
// again, with the new value, and writes only after that answer.
void TestSaver::changedAgainWhileAsked_data() {
    QTest::addColumn<Resolution>("answer");
    QTest::newRow("the typed values") << Resolution::Yes;
    QTest::newRow("the file's") << Resolution::No;
}

// The emulator writes again while the question is open: the save asks once, and the answer
// holds for the field it writes again too.
void TestSaver::changedAgainWhileAsked() {
    QFETCH(Resolution, answer);
    const QString path = fixtureFile();
    LoadedFromDisk loaded(path);
    QVERIFY(loaded.ok);
    Process& process = loaded.process;
    MemoryFields& fields = loaded.fields;
    fields.setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    fields.setText(QStringLiteral("p1CurHP"), QStringLiteral("500"));
    QByteArray onDisk = fixtureSnapshot(20000);
    putField(onDisk, fieldAt(1, FieldKey::CurHP), 1);
    QVERIFY(writeFile(path, onDisk));

    QStringList questions;
    const auto saved = process.SaveSnapshot(fields, path, [&](const auto& conflicts) {
        for (const Conflict& conflict : conflicts) {
            questions
                << QStringLiteral("%1 %2").arg(conflict.field.controlName()).arg(conflict.onDisk);
        }
        // The emulator again, while the box is open.
        putField(onDisk, fieldAt(1, FieldKey::CurHP), 2);
        putField(onDisk, fieldAt(3, FieldKey::MaP), 3);
        TAVREL_CHECK_WRITE(path, onDisk);
        return answer;
    });
    QVERIFY(saved.ok());
    QCOMPARE(saved.outcome, SaveOutcome::Saved);
    QCOMPARE(questions, QStringList({"p1CurHP 1"}));
    QByteArray expected = onDisk; // the emulator's p3MaP stays, and its p1CurHP if chosen
    putField(expected, fieldAt(2, FieldKey::LVL), 42);
    if (answer == Resolution::Yes) {
        putField(expected, fieldAt(1, FieldKey::CurHP), 500);
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
}

// An emulator that saves by writing a new file and renaming it over the snapshot, or that
// cuts the snapshot short to write it anew, in the middle of a save: the save says it did
// not save. A new file is left alone, and the file the save opened gets its old values back.
namespace {

struct Replacement {
    const char* row;
    const char* how; // what the emulator does to the snapshot
    QString at;      // the save's call right before which the emulator acts
    QString said;
    // Under Windows's rules the emulator's rename is refused (the save holds the snapshot
    // open), so the save is whole and the emulator must save again.
    bool refusedUnderWindows = false;
    bool afterIt = false; // the emulator acts right after that call instead
};

const std::vector<Replacement>& replacements() {
    static const std::vector<Replacement> rows{
        // Before the snapshot is opened for writing: the save reads the new file and saves
        // into it, the emulator's other bytes kept; the file it read first is left alone.
        {"renamed over before the first field", "renamed over", QStringLiteral("^flush 3$"), {}},
        {"renamed over", "renamed over", kFieldWrite,
         QStringLiteral("was replaced during the save"), true},
        // The save writes nothing more: a later write would stretch the file back with zeros.
        {"cut short", "cut short", kFieldWrite, QStringLiteral("was cut short during the save"),
         false, true},
        // The first value the save wrote is all that is left of it, and it is named.
        {"cut short after the first value", "cut short partly", kFieldWrite,
         QStringLiteral("These values of the save stand in it: "), false, true},
        // Shorter, though every value's bytes are left: the file is no longer the one the
        // save read, so its values stay as they are.
        {"cut short past the values", "cut short past the values", kFieldWrite,
         QStringLiteral("These values of the save stand in it: "), false, true},
        // Cut between the size's check and the write: that one write stretches the file, and
        // the save says what stands in it.
        {"cut short as a value is written", "cut short before a write", kFieldWrite,
         QStringLiteral("These values of the save stand in it: ")},
        {"grew", "grew", QStringLiteral("^flush 4$"), QStringLiteral("grew during the save")},
        // Written anew in place, as `cat new.zst > s.zst` does, with a value of its own.
        {"written anew", "written anew", QStringLiteral("^flush 4$"),
         QStringLiteral("another program wrote these values during the save (perhaps the "
                        "emulator)")},
    };
    return rows;
}

// The field a save writes first, which a cut just past it keeps.
const FieldSpec& firstSaved() {
    return fieldAt(1, FieldKey::ATK);
}

// How much of the snapshot the emulator's cut leaves.
int cutTo(const QString& how) {
    if (how == QLatin1String("cut short partly")) {
        return firstSaved().position;
    }
    return how == QLatin1String("cut short past the values") ? 19999 : 0;
}

QByteArray emulatorsSnapshot() {
    QByteArray emulators = fixtureSnapshot(20000);
    putField(emulators, fieldAt(4, FieldKey::BHP), 1234);
    return emulators;
}

QByteArray filledWith(QByteArray bytes, int value) {
    for (const FieldSpec& field : partyFields()) {
        putField(bytes, field, value);
    }
    return bytes;
}

// A snapshot loaded from the memory disk, under POSIX's rules or under Windows's (no births),
// every field's text then set to 5.
struct LoadedInMemory {
    static inline const QString kName = QStringLiteral("/saves/s.zst");
    explicit LoadedInMemory(bool windows) {
        disk.windowsRules = windows;
        disk.noBirths = windows;
        disk.put(kName, fixtureSnapshot(20000));
        ok = process.LoadSnapshot(fields, kName).ok();
        fillFields(fields, QStringLiteral("5"));
    }
    // Saves every field, each filled with 5.
    Status save() { return statusOf(process.SaveSnapshot(fields, kName)); }
    MemoryFiles files;
    MemoryDisk& disk = files.memoryDisk();
    NoScreenPointer pointer;
    Process process{files, pointer, QStringLiteral("/data/undo")};
    MemoryFields fields;
    bool ok = false;
};

// What the file the save opened holds after a save that failed for the emulator's act.
QByteArray putBackAfter(const QString& how) {
    if (how == QLatin1String("grew")) {
        // Every value is still the save's: they go back, and the rest is as it grew.
        return fixtureSnapshot(20000) + "more";
    }
    if (how == QLatin1String("written anew")) {
        return emulatorsSnapshot(); // its own value stands, and so does everything else
    }
    if (how == QLatin1String("cut short")) {
        return {}; // as the other program left it
    }
    if (how == QLatin1String("cut short partly") ||
        how == QLatin1String("cut short past the values")) {
        QByteArray expected = fixtureSnapshot(20000);
        putField(expected, firstSaved(), 5);
        return expected.first(cutTo(how));
    }
    if (how == QLatin1String("cut short before a write")) {
        QByteArray expected(firstSaved().position, '\0');
        putField(expected, firstSaved(), 5);
        return expected;
    }
    return fixtureSnapshot(20000); // renamed over: put back as it was
}

} // namespace

void TestSaver::replacedDuringSave_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("afterIt");
    for (const Replacement& each : replacements()) {
        QTest::newRow(each.row) << QString::fromLatin1(each.how) << each.at << each.said
                                << each.afterIt;
    }
}

void TestSaver::replacedDuringSave() {
    QFETCH(QString, how);
    QFETCH(QString, at);
    QFETCH(QString, said);
    const QString path = fixtureFile();
#ifdef Q_OS_UNIX
    QFETCH(bool, afterIt);
    // A second name for the file the save opens, to see what becomes of it.
    QVERIFY(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(path + ".inode").constData()) == 0);
    const QByteArray emulators = emulatorsSnapshot();
    LoadedFromDisk loaded(path);
    QVERIFY(loaded.ok);
    FaultyFiles& files = loaded.files;
    Process& process = loaded.process;
    MemoryFields& fields = loaded.fields;
    fillFields(fields, QStringLiteral("5"));
    bool done = false;
    QByteArray grown;
    files.beforeStep = [&](int) {
        const QString call = files.log.value(files.log.size() - (afterIt ? 2 : 1));
        if (!call.contains(QRegularExpression(at)) || std::exchange(done, true)) {
            return;
        }
        if (how == QLatin1String("renamed over")) {
            QVERIFY(writeFile(path + ".new", emulators));
            QVERIFY(::rename(QFile::encodeName(path + ".new").constData(),
                             QFile::encodeName(path).constData()) == 0);
        } else if (how.startsWith(QLatin1String("cut short"))) {
            QVERIFY(::truncate(QFile::encodeName(path).constData(), cutTo(how)) == 0);
        } else if (how == QLatin1String("grew")) {
            grown = readFile(path) + "more";
            QVERIFY(writeFile(path, grown));
        } else {
            QVERIFY(writeFile(path, emulators)); // in place: the same file
        }
    };
    const Status status = statusOf(process.SaveSnapshot(fields, path));
    if (said.isEmpty()) {
        QVERIFY2(status.ok(), qPrintable(status.failed() ? status.error().text() : QString()));
        QCOMPARE(readFile(path), filledWith(emulators, 5));
        QCOMPARE(readFile(path + ".inode"), fixtureSnapshot(20000));
        return;
    }
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(said), qPrintable(status.error().text()));
    // A file another program changed is never said to be as it was.
    QVERIFY2(how == QLatin1String("renamed over") ||
                 !status.error().text().contains(QStringLiteral("left as it was")),
             qPrintable(status.error().text()));
    const QByteArray opened = readFile(path + ".inode");
    QVERIFY(!files.writes().filter(QRegularExpression(kFieldWrite)).isEmpty());
    QVERIFY(QDir(dataFolder(QStringLiteral("undo"))).entryList({"*.undo"}, QDir::Files).isEmpty());
    if (how == QLatin1String("renamed over")) {
        QCOMPARE(readFile(path), emulators);
    }
    QCOMPARE(opened, putBackAfter(how));
#else
    QSKIP("needs hard links, rename over an open file and truncate");
#endif
}

// The same on the memory disk, under POSIX's rules and under Windows's, so that a change
// that breaks either fails on every system's run.
void TestSaver::replacedDuringSaveInMemory_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("refused"); // the emulator's rename
    QTest::addColumn<bool>("afterIt");
    for (const bool windows : {false, true}) {
        for (const Replacement& each : replacements()) {
            const bool refused = windows && each.refusedUnderWindows;
            QTest::addRow("%s, %s", windows ? "Windows" : "POSIX", each.row)
                << windows << QString::fromLatin1(each.how) << each.at
                << (refused ? QString() : each.said) << refused << each.afterIt;
        }
    }
}

void TestSaver::replacedDuringSaveInMemory() {
    QFETCH(bool, windows);
    QFETCH(QString, how);
    QFETCH(QString, at);
    QFETCH(QString, said);
    QFETCH(bool, refused);
    QFETCH(bool, afterIt);
    const QString& name = LoadedInMemory::kName;
    const QString emulatorsNew = name + QStringLiteral(".new");
    const QByteArray emulators = emulatorsSnapshot();
    LoadedInMemory loaded(windows);
    QVERIFY(loaded.ok);
    bool done = false;
    loaded.files.beforeStep = [&](int) {
        const QString call = loaded.files.log.value(loaded.files.log.size() - (afterIt ? 2 : 1));
        if (!call.contains(QRegularExpression(at)) || std::exchange(done, true)) {
            return;
        }
        if (how == QLatin1String("renamed over")) {
            loaded.disk.files.insert(emulatorsNew, emulators);
            QCOMPARE(loaded.disk.rename(emulatorsNew, name).failed(), refused);
        } else if (how.startsWith(QLatin1String("cut short"))) { // in place: the same file
            loaded.disk.files[name].truncate(cutTo(how));
        } else if (how == QLatin1String("grew")) {
            loaded.disk.files[name] += "more";
        } else {
            loaded.disk.files[name] = emulators;
        }
    };
    const Status status = loaded.save();
    QVERIFY(done);
    QVERIFY(loaded.disk.files.keys().filter(QStringLiteral("/data/undo/")).isEmpty());
    if (said.isEmpty()) {
        QVERIFY2(status.ok(), qPrintable(status.failed() ? status.error().text() : QString()));
        // Into the file that stood there when the save opened it for writing.
        const bool intoNew = how == QLatin1String("renamed over") && !refused;
        QCOMPARE(loaded.disk.files.value(name),
                 filledWith(intoNew ? emulators : fixtureSnapshot(20000), 5));
        QCOMPARE(loaded.disk.files.contains(emulatorsNew), refused); // the emulator saves again
        return;
    }
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(said), qPrintable(status.error().text()));
    if (how == QLatin1String("renamed over")) {
        QCOMPARE(loaded.disk.files.value(name), emulators); // the old file went with the save
    } else {
        QCOMPARE(loaded.disk.files.value(name), putBackAfter(how));
    }
}

void TestSaver::copyRenamedOverAsTheSaveOpensIt_data() {
    QTest::addColumn<bool>("windows");
    QTest::newRow("POSIX") << false;
    QTest::newRow("Windows") << true;
}

// An exact copy of the snapshot renamed over it in the moment the save opens it for writing:
// every value is as the save read it, but the file is another one. The save reads that file
// again and saves into it, under a record of that file: a record of the file it read first
// would not be found for it after a cut.
void TestSaver::copyRenamedOverAsTheSaveOpensIt() {
    QFETCH(bool, windows);
    const QString& name = LoadedInMemory::kName;
    LoadedInMemory loaded(windows);
    QVERIFY(loaded.ok);
    const quint64 read = loaded.disk.identityOf(name).value().inode;
    bool copied = false;
    QList<quint64> recordedAtWrites; // the file each live record names, at each field write
    loaded.files.beforeStep = [&](int) {
        const QString& call = loaded.files.log.last();
        if (call == QStringLiteral("open %1 4").arg(name) && !std::exchange(copied, true)) {
            loaded.disk.files.insert(name + QStringLiteral(".copy"), loaded.disk.files.value(name));
            QVERIFY(loaded.disk.rename(name + QStringLiteral(".copy"), name).ok());
        }
        if (call.contains(QRegularExpression(kFieldWrite))) {
            for (const QString& each :
                 loaded.disk.files.keys().filter(QStringLiteral("/data/undo/"))) {
                if (const auto record = decodeRecord(loaded.disk.files.value(each))) {
                    recordedAtWrites << record->identity.inode;
                }
            }
        }
    };
    const Status status = loaded.save();
    QVERIFY2(status.ok(), qPrintable(status.failed() ? status.error().text() : QString()));
    QVERIFY(copied);
    const quint64 copy = loaded.disk.identityOf(name).value().inode;
    QVERIFY(copy != read);
    QCOMPARE(loaded.disk.files.value(name), filledWith(fixtureSnapshot(20000), 5));
    QVERIFY(!recordedAtWrites.isEmpty());
    QCOMPARE(QSet<quint64>(recordedAtWrites.begin(), recordedAtWrites.end()), QSet<quint64>{copy});
}

void TestSaver::waitsForAnotherSave_data() {
    QTest::addColumn<Lock>("held"); // by another program, on the snapshot
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("said"); // by the save that cannot have its turn
    QTest::newRow("another save") << Lock::Exclusive << false
                                  << "another copy of the editor is saving it";
    QTest::newRow("another reader")
        << Lock::Shared << true << "another copy of the editor or tavrel-cli is reading it";
}

// A save waits for every other save and reader of its snapshot, a load only for a save: one
// that cannot have its turn in time says so and writes nothing.
void TestSaver::waitsForAnotherSave() {
    QFETCH(Lock, held);
    QFETCH(bool, loads);
    QFETCH(QString, said);
    const QString path = fixtureFile();
    DiskFiles files;
    NoScreenPointer pointer;
    Process process(files, pointer);
    process.lockWait = std::chrono::milliseconds(100);
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    DiskFiles other;
    auto otherFile = SnapshotLock::take(other, locksFolder(), path, held, 0ms);
    QVERIFY(otherFile.ok());
    QCOMPARE(process.LoadSnapshot(fields, path).ok(), loads);
    fillFields(fields, QStringLiteral("5"));
    const Status status = statusOf(process.SaveSnapshot(fields, path));
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(said), qPrintable(status.error().text()));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    QVERIFY(otherFile.value().release().ok());
    QVERIFY(statusOf(process.SaveSnapshot(fields, path)).ok());
}

// A save's lock refused while readers hold the snapshot says so; asking who holds it leaves
// no lock of its own behind on the file it keeps open.
void TestSaver::refusedLockLeavesNoneBehind() {
    const QString path = fixtureFile();
    DiskFiles reader;
    auto readerFile = OpenFile::open(reader, path, OpenMode::Read);
    QVERIFY(readerFile.ok());
    QVERIFY(readerFile.value().lock(std::chrono::milliseconds(0), Lock::Shared).ok());
    DiskFiles saver;
    auto saverFile = OpenFile::open(saver, path, OpenMode::ReadWrite);
    QVERIFY(saverFile.ok());
    const Status locking = saverFile.value().lock(std::chrono::milliseconds(50), Lock::Exclusive);
    QVERIFY(locking.failed());
    QVERIFY2(locking.error().text().contains(QStringLiteral("is reading it")),
             qPrintable(locking.error().text()));
    QVERIFY(readerFile.value().close().ok());
    DiskFiles another;
    auto anotherFile = OpenFile::open(another, path, OpenMode::ReadWrite);
    QVERIFY(anotherFile.ok());
    QVERIFY(anotherFile.value().lock(std::chrono::milliseconds(0), Lock::Exclusive).ok());
    QVERIFY(saverFile.value().close().ok());
    QVERIFY(anotherFile.value().close().ok());
}

// A load that finds a cut-off save's record must not undo a save another program is still
// running: recovery takes the snapshot's lock first, waits while it is held, and then puts
// the old values back.
void TestSaver::recoveryWaitsForAnotherSave() {
    const QString path = fixtureFile();
    QString record;
    {
        LoadedFromDisk loaded(path);
        QVERIFY(loaded.ok);
        fillFields(loaded.fields, QStringLiteral("5"));
        loaded.files.beforeStep = [&](int step) {
            const QString& entry = loaded.files.log.last();
            if (entry.startsWith(QLatin1String("create "))) {
                record = entry.section(QLatin1Char(' '), 1, 1);
            }
            if (entry.contains(QRegularExpression(kFieldWrite)) && loaded.files.crashAfter == 0) {
                loaded.files.crashAfter = step + 10; // killed ten writes into the snapshot
            }
        };
        QVERIFY(!loaded.process.SaveSnapshot(loaded.fields, path).ok());
    }
    const QByteArray cut = readFile(path);
    QVERIFY(cut != fixtureSnapshot(20000));
    QVERIFY(QFileInfo::exists(record));

    DiskFiles other; // the other program, saving
    auto otherFile = SnapshotLock::take(other, locksFolder(), path, Lock::Exclusive, 0ms);
    QVERIFY(otherFile.ok());
    QSemaphore waiting;
    QSemaphore finished;
    Status status{makeError(ErrorNumber::DeviceIO, {})};
    std::thread loading([&] {
        const auto done = qScopeGuard([&] { finished.release(); });
        DiskFiles disk;
        FaultyFiles files(disk);
        files.beforeStep = [&](int) {
            if (files.log.last().startsWith(QLatin1String("lock "))) {
                waiting.release();
            }
        };
        NoScreenPointer pointer;
        Process process(files, pointer);
        process.lockWait = std::chrono::minutes(5);
        MemoryFields fields;
        status = process.LoadSnapshot(fields, path);
    });
    // Held by the other program: nothing is put back, however long it holds the lock. (The
    // minute is only a guard against a hang.) A load that did not wait for the lock would
    // end within moments; this one must still be waiting two seconds on.
    const bool reachedLock = waiting.tryAcquire(1, 60000);
    const bool endedWhileHeld = finished.tryAcquire(1, 2000);
    const QByteArray whileHeld = readFile(path);
    const bool recordWhileHeld = QFileInfo::exists(record);
    const Status released = otherFile.value().release();
    loading.join();
    QVERIFY(reachedLock);
    QVERIFY(!endedWhileHeld);
    QCOMPARE(whileHeld, cut);
    QVERIFY(recordWhileHeld);
    QVERIFY(released.ok());
    QVERIFY(status.ok());
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    QVERIFY(!QFileInfo::exists(record));
}

// An emulator writes its snapshot while a save holds its lock, between the save's own writes:
// the lock keeps other saves out, never the emulator (Windows locks forbid reading and
// writing what they cover, so the lock covers no byte of a snapshot). Its byte stays; the
// save, whose file is no longer the one it began with, is not called done and takes its
// values back.
// Wine does not enforce such locks, so there only real Windows shows the lock's place.
void TestSaver::emulatorWritesDuringASave() {
    const QString path = fixtureFile();
    LoadedFromDisk saving(path);
    QVERIFY(saving.ok);
    fillFields(saving.fields, QStringLiteral("7"));
    bool wrote = false;
    saving.files.beforeStep = [&](int) {
        if (!wrote && saving.files.log.last().contains(QRegularExpression(kFieldWrite))) {
            QFile emulator(path);
            wrote = emulator.open(QIODevice::ReadWrite) && emulator.seek(1) &&
                    emulator.write("E") == 1 && emulator.flush();
        }
    };
    const Status saved = statusOf(saving.process.SaveSnapshot(saving.fields, path));
    QVERIFY(wrote);
    QVERIFY(saved.failed());
    QVERIFY2(saved.error().text().contains(QStringLiteral("another program wrote the snapshot")),
             qPrintable(saved.error().text()));
    QByteArray expected = fixtureSnapshot(20000); // every value the save wrote went back
    expected[1] = 'E';                            // no field's byte
    QCOMPARE(readFile(path), expected);
}

// Reading back fails after every value was written: the save says it saved, and the next
// save knows the file holds what it wrote, so it does not take its own write for the
// emulator's.
void TestSaver::savedButNotShown() {
    const QString name = QStringLiteral("s.zst");
    NoScreenPointer pointer;
    // The steps of a save, to find the reload's last read.
    MemoryFiles dry;
    dry.disk[name] = fixtureSnapshot();
    MemoryFields fields;
    Process loaded(dry, pointer, QStringLiteral("/undo"));
    QVERIFY(loaded.LoadSnapshot(fields, name).ok()); // as below: the turn's file is made by then
    const qsizetype saveBegins = dry.log.size();
    fillFields(fields, QStringLiteral("5"));
    QVERIFY(loaded.SaveSnapshot(fields, name).ok());
    const auto lastRead =
        dry.log.lastIndexOf(QRegularExpression(QStringLiteral("read .*"))) - saveBegins;

    MemoryFiles files;
    files.disk[name] = fixtureSnapshot();
    Process process(files, pointer, QStringLiteral("/undo"));
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    fields.setText(QStringLiteral("p2LVL"), QStringLiteral("42"));
    files.failAt = files.steps() + static_cast<int>(lastRead) + 1;
    const auto saved = process.SaveSnapshot(fields, name);
    QVERIFY(saved.ok());
    QCOMPARE(saved.outcome, SaveOutcome::SavedNotShown);
    QVERIFY(saved.readBack.failed());
    QCOMPARE(files.disk[name][fieldAt(2, FieldKey::LVL).position - 1], char(42));

    bool asked = false;
    fields.setText(QStringLiteral("p2LVL"), QStringLiteral("43"));
    const auto again = process.SaveSnapshot(fields, name, [&asked](const auto&) {
        asked = true;
        return Resolution::Cancel;
    });
    QVERIFY(again.ok());
    QCOMPARE(again.outcome, SaveOutcome::Saved);
    QVERIFY(!asked);
}

// The real disk refuses the writes past a size limit (as a quota or a full file system
// would): the error names the file and the system's words, the fields written before are put
// back, and the next load finds nothing to undo.
void TestSaver::diskRefusesAWrite() {
#ifdef Q_OS_UNIX
    const QString path = fixtureFile();
    LoadedFromDisk loaded(path);
    QVERIFY(loaded.ok);
    Process& process = loaded.process;
    MemoryFields& fields = loaded.fields;
    fillFields(fields, QStringLiteral("5"));
    struct rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = fieldAt(1, FieldKey::BHP).position - 1; // the battle values lie past it
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Status status = statusOf(process.SaveSnapshot(fields, path));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(path +
                                            QStringLiteral(": cannot write byte %1: File too large")
                                                .arg(fieldAt(1, FieldKey::BHP).position)),
             qPrintable(status.error().text()));
    QVERIFY2(status.error().text().contains(QStringLiteral("left as it was")),
             qPrintable(status.error().text()));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    QStringList told;
    process.setNotify([&told](const QString& message) { told << message; });
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    QVERIFY(told.isEmpty());
#else
    QSKIP("needs RLIMIT_FSIZE");
#endif
}

namespace {

// Every name a program creates, removes, makes a folder of or opens for writing.
class NamesWritten final : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    QStringList names;

protected:
    Status before(const Call& call) override {
        if (call.writesName) {
            names << call.file;
        }
        return {};
    }
};

} // namespace

// A save, one cut off and the load that mends it write into the snapshot and the program's
// own data folder only: nothing appears beside the snapshot, where the emulator and the
// player would find it.
void TestSaver::writesNothingBesideTheSnapshot() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("party.zst"));
    TAVREL_CHECK_WRITE(path, fixtureSnapshot(20000));
    DiskFiles disk;
    NamesWritten files(disk);
    NoScreenPointer pointer;
    MemoryFields fields;
    QVERIFY(Process(files, pointer).LoadSnapshot(fields, path).ok());
    fillFields(fields, QStringLiteral("7"));
    QVERIFY(statusOf(Process(files, pointer).SaveSnapshot(fields, path)).ok());

    // Killed after its first write into the snapshot; the next load puts the old bytes back.
    fillFields(fields, QStringLiteral("8"));
    FaultyFiles counting(files);
    QVERIFY(statusOf(Process(counting, pointer).SaveSnapshot(fields, path)).ok());
    FaultyFiles killed(files);
    killed.crashAfter =
        static_cast<int>(counting.log.indexOf(QRegularExpression("^write \\d+ \\d+$"))) + 1;
    fillFields(fields, QStringLiteral("9"));
    QVERIFY(statusOf(Process(killed, pointer).SaveSnapshot(fields, path)).failed());
    QVERIFY(Process(files, pointer).LoadSnapshot(fields, path).ok());
    QCOMPARE(fields.text(QStringLiteral("p1LVL")), QStringLiteral("8"));

    const QString data = QFileInfo(dataFolder(QStringLiteral("undo"))).path() + QLatin1Char('/');
    QVERIFY(!data.startsWith(folder.path()));
    QVERIFY(!files.names.filter(QStringLiteral("/undo/")).isEmpty());
    for (const QString& name : files.names) {
        QVERIFY2(name == path || name.startsWith(data), qPrintable(name));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("party.zst")});
}

// Another program's load looks for an unfinished save, finds none, and reads; meanwhile a
// save begins and is half-way through its writes. The load waits for the save (giving up
// in time) or reads after it, but never shows a value made of old and new bytes.
void TestSaver::readerNeverSeesAHalfWrittenSave_data() {
    QTest::addColumn<bool>("refresh"); // the live view's refresh reads, not a load
    QTest::addColumn<bool>("linked");  // the reader reads through another name of the file
    QTest::newRow("a load") << false << false;
    QTest::newRow("the live view") << true << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a load through a hard link") << false << true;
    QTest::newRow("the live view through a hard link") << true << true;
#endif
}

void TestSaver::readerNeverSeesAHalfWrittenSave() {
    QFETCH(bool, refresh);
    QFETCH(bool, linked);
    const QString path = fixtureFile();
    QString readPath = path;
#ifdef Q_OS_UNIX
    if (linked) {
        readPath = path + QStringLiteral(".link");
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(readPath).constData()) == 0);
    }
#else
    Q_UNUSED(linked) // no rows link there
#endif
    LoadedFromDisk saving(path);
    QVERIFY(saving.ok);
    fillFields(saving.fields, QStringLiteral("4369")); // 0x1111: each byte of a word changes
    QSemaphore halfWay;
    QSemaphore goOn;
    int writes = 0;
    saving.files.beforeStep = [&](int) {
        if (saving.files.log.last().contains(QRegularExpression(kFieldWrite)) && ++writes == 31) {
            halfWay.release(); // the lower byte of a word is written, not its upper one
            goOn.acquire();
        }
    };
    std::optional<std::thread> saver;
    DiskFiles disk;
    FaultyFiles files(disk);
    NoScreenPointer pointer;
    Process reader(files, pointer);
    reader.lockWait = std::chrono::milliseconds(100);
    MemoryFields read;
    if (refresh) {
        QVERIFY(reader.LoadSnapshot(read, readPath).ok());
    }
    files.beforeStep = [&](int) {
        // No record was there: the reader is about to take its turn.
        if (!saver && files.log.last().startsWith("open " + locksFolder())) {
            saver.emplace([&] { saving.process.SaveSnapshot(saving.fields, path); });
            halfWay.acquire();
        }
    };
    bool busy = false;
    Status loaded;
    if (refresh) {
        const auto outcome = reader.refreshSnapshot(read, readPath);
        busy = outcome.ok() && outcome.value() == RefreshOutcome::Busy;
        if (!outcome.ok()) {
            loaded = outcome.error();
        }
    } else {
        loaded = reader.LoadSnapshot(read, readPath);
    }
    goOn.release();
    saver->join();
    QVERIFY(writes > 31);
    if (loaded.failed()) {
        QVERIFY2(loaded.error().text().contains(QStringLiteral("saving")),
                 qPrintable(loaded.error().text()));
        return;
    }
    if (busy) {
        return; // read once the save is done
    }
    const QString first = read.text(partyFields().front().controlName());
    for (const FieldSpec& field : partyFields()) {
        const QString shown = read.text(field.controlName());
        const bool old = shown == QString::number(fixtureValue(field));
        const bool saved = shown == QString::number(std::min(4369, field.maximum));
        QVERIFY2(old || saved, qPrintable(field.controlName() + QLatin1Char(' ') + shown));
        QCOMPARE(old, first == QString::number(fixtureValue(partyFields().front())));
    }
}

// A file system hands a removed file's inode number to the next new file, often at once: the
// identity tells the two apart all the same, on the disk the tests run on.
void TestSaver::aReusedInodeIsAnotherFile() {
    DiskFiles files;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString path = fixtureFile();
        const auto before = files.identityOf(path);
        QVERIFY(before.ok());
        if (before.value().birth == 0) {
#ifdef Q_OS_LINUX
            // These keep birth times (and generations): a 0 there is the program's fault.
            struct statfs system {};
            QVERIFY(::statfs(QFile::encodeName(path).constData(), &system) == 0);
            const auto kind = static_cast<unsigned long>(system.f_type);
            QVERIFY2(kind != 0xEF53 && kind != 0x58465342 && kind != 0x9123683E,
                     "no birth on ext4, XFS or Btrfs");
#endif
            QSKIP("this file system keeps neither a birth time nor an inode generation");
        }
        QVERIFY(QFile::remove(path));
        const QString next = fixtureFile();
        const auto after = files.identityOf(next);
        QVERIFY(after.ok());
        if (after.value().inode == before.value().inode) {
            QVERIFY(!before.value().sameFile(after.value()));
            QVERIFY(before.value().inodeReusedBy(after.value()));
            return;
        }
        QVERIFY(!before.value().sameFile(after.value())); // another number: another file
        // The new file, asked again, is still itself: the comparison is not just "never".
        QVERIFY(files.identityOf(next).value().sameFile(after.value()));
    }
    QSKIP("the file system handed out no inode number again in 50 tries");
}

void TestSaver::cutOffSaveIsFoundThroughAnyPath_data() {
    QTest::addColumn<QString>("savedThrough"); // the path the killed save used
    QTest::addColumn<QString>("loadedThrough");
    QTest::newRow("a symbolic link, then the file") << "link"
                                                    << "file";
    QTest::newRow("a linked folder, then the file") << "folder"
                                                    << "file";
    QTest::newRow("the file, then a symbolic link") << "file"
                                                    << "link";
    QTest::newRow("a symbolic link, then a linked folder") << "link"
                                                           << "folder";
    QTest::newRow("the file with .., then the file") << "dots"
                                                     << "file";
    QTest::newRow("a hard link, then the file") << "hard"
                                                << "file";
    QTest::newRow("the file, then a hard link") << "file"
                                                << "hard";
}

// A save killed at any step leaves the old values or the new ones, never a mix, and its
// record if it needs one; a load through any other path to the same file finds the record
// and puts the old values back, instead of showing the half-written ones.
void TestSaver::cutOffSaveIsFoundThroughAnyPath() {
    QFETCH(QString, savedThrough);
    QFETCH(QString, loadedThrough);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saves")));
    const QString file = dir.filePath(QStringLiteral("saves/party.zst"));
    const QString undo = dir.filePath(QStringLiteral("data/undo"));
    QByteArray sevens = fixtureSnapshot(20000);
    QByteArray nines = sevens;
    for (const FieldSpec& field : partyFields()) {
        putField(sevens, field, 7);
        putField(nines, field, 9);
    }
    TAVREL_CHECK_WRITE(file, sevens);
    for (const auto& [target, link] : {std::pair{QStringLiteral("saves/party.zst"), "link.zst"},
                                       std::pair{QStringLiteral("saves"), "alias"}}) {
        const QString refused = makeSymbolicLink(dir.filePath(target), dir.filePath(link));
        if (!refused.isEmpty() && (savedThrough == "link" || savedThrough == "folder" ||
                                   loadedThrough == "link" || loadedThrough == "folder")) {
            QSKIP(qPrintable("no symbolic link could be made here: " + refused));
        }
    }
    const QHash<QString, QString> paths{
        {"file", file},
        {"link", dir.filePath(QStringLiteral("link.zst"))},
        {"folder", dir.filePath(QStringLiteral("alias/party.zst"))},
        {"dots", dir.filePath(QStringLiteral("saves/../saves/party.zst"))},
        {"hard", dir.filePath(QStringLiteral("hard.zst"))}};
    std::filesystem::create_hard_link(file.toStdString(), paths["hard"].toStdString());
    DiskFiles disk;
    if ((savedThrough == "hard" || loadedThrough == "hard") &&
        disk.knownName(paths["hard"]) != disk.knownName(file) &&
        (disk.identityOf(file).value().birth == 0 ||
         !disk.identityOf(file).value().lastingNumbers)) {
        QSKIP("this system gives its files no lasting birth, so a record is found at its own name "
              "only: "
              "a save cut off through one hard link is put back when loaded through that one");
    }
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("9"));
    FaultyFiles counting(disk);
    QVERIFY(
        statusOf(Process(counting, pointer, undo).SaveSnapshot(fields, paths[savedThrough])).ok());
    const int steps = counting.steps();
    bool torn = false; // some kill left a mix for the load to mend
    for (int step = 1; step < steps; ++step) {
        TAVREL_CHECK_WRITE(file, sevens); // in place: every path still reaches it
        FaultyFiles killed(disk);
        killed.crashAfter = step;
        Process(killed, pointer, undo).SaveSnapshot(fields, paths[savedThrough]);
        const QByteArray cut = readFile(file);
        torn = torn || (cut != sevens && cut != nines);

        Process loading(disk, pointer, undo);
        MemoryFields loaded;
        QVERIFY(loading.LoadSnapshot(loaded, paths[loadedThrough]).ok());
        const QByteArray after = readFile(file);
        QVERIFY2(after == sevens || after == nines, qPrintable(QString::number(step)));
        const QString shown = after == sevens ? QStringLiteral("7") : QStringLiteral("9");
        for (const FieldSpec& field : partyFields()) {
            QCOMPARE(loaded.text(field.controlName()), shown);
        }
        QCOMPARE(QDir(undo).entryList(QDir::Files), QStringList());
    }
    QVERIFY(torn);
}

namespace {

// Whether the undo folder holds the record of a running save of the file at path.
bool recordFor(const QString& undo, const QString& path) {
    const auto identity = DiskFiles().identityOf(path);
    const QStringList names = QDir(undo).entryList({QStringLiteral("*.undo")}, QDir::Files);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        const auto record = decodeRecord(readFile(QDir(undo).filePath(name)));
        return identity.ok() && record && record->identity == identity.value();
    });
}

} // namespace

// Save A is about to remove its record when an emulator renames a new file over the
// snapshot; B, loading the new file, waits for A's turn at that name to end, and then finds
// no record: A removed its own only. B's record stays on the disk until B's values are, so
// that a kill of B could be undone.
void TestSaver::twoSavesAndARename() {
    QTemporaryDir undo;
    const QString path = fixtureFile();
    DiskFiles aDisk; // a program of its own: numbers of its own
    QSemaphore aWaits;
    QSemaphore aGoes;
    FaultyFiles aFiles(aDisk);
    bool aStopped = false;
    aFiles.beforeStep = [&](int) {
        if (!aStopped && aFiles.log.last().startsWith(QLatin1String("remove "))) {
            aStopped = true;
            aWaits.release();
            aGoes.acquire();
        }
    };
    Status aSaved;
    std::thread a([&] {
        NoScreenPointer pointer;
        Process process(aFiles, pointer, undo.path());
        // Its reload after the save reads the new file, which B holds while A finishes.
        process.lockWait = std::chrono::milliseconds(100);
        MemoryFields fields;
        fillFields(fields, QStringLiteral("4369"));
        aSaved = statusOf(process.SaveSnapshot(fields, path));
    });
    // However the test ends, A ends first.
    const auto finishA = [&] {
        if (a.joinable()) {
            aGoes.release();
            a.join();
        }
    };
    const std::unique_ptr<void, std::function<void(void*)>> joinA(&a, [&](void*) { finishA(); });
    QVERIFY(aWaits.tryAcquire(1, 10000));
    // A no longer holds the snapshot open: Windows lets the emulator rename over it.
    QVERIFY(DiskFiles().rename(fixtureFile(), path).ok());

    DiskFiles bDisk;
    FaultyFiles bFiles(bDisk);
    NoScreenPointer pointer;
    Process b(bFiles, pointer, undo.path());
    QStringList told;
    b.setNotify([&told](const QString& message) { told << message; });
    MemoryFields fields;
    bFiles.beforeStep = [&](int) {
        if (bFiles.log.last().startsWith(QLatin1String("lock "))) {
            aGoes.release(); // B waits for A's turn to end
        }
    };
    QVERIFY(b.LoadSnapshot(fields, path).ok());
    // A's turn ended once its record was gone, and so A was never taken for cut off.
    QCOMPARE(QDir(undo.path()).entryList({QStringLiteral("*.undo")}, QDir::Files), QStringList());
    QCOMPARE(told, QStringList());
    std::optional<bool> recordKept;
    bFiles.beforeStep = [&](int) {
        if (!recordKept && bFiles.log.last().contains(QRegularExpression(kFieldWrite))) {
            recordKept = recordFor(undo.path(), path);
        }
    };
    fillFields(fields, QStringLiteral("7"));
    const Status bSaved = statusOf(b.SaveSnapshot(fields, path));
    finishA();
    QVERIFY2(aSaved.ok(), qPrintable(aSaved.failed() ? aSaved.error().text() : QString()));
    QVERIFY2(bSaved.ok(), qPrintable(bSaved.failed() ? bSaved.error().text() : QString()));
    QCOMPARE(recordKept, std::optional<bool>(true));
    QCOMPARE(told, QStringList());
    QCOMPARE(QDir(undo.path()).entryList(QDir::Files), QStringList());
}

namespace {

// The calls a save makes while it holds the snapshot open, each by its step number.
QMap<int, QString> whileOpen(const QStringList& log, const QString& name) {
    QMap<int, QString> inside;
    QString open; // the snapshot's handle while it is open
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i].startsWith("open " + name + ' ')) {
            open = log[i].section(QLatin1Char(' '), -1);
            inside.insert(int(i) + 1, log[i]);
        } else if (!open.isEmpty()) {
            inside.insert(int(i) + 1, log[i]);
            if (log[i] == "close " + open) {
                open.clear();
            }
        }
    }
    return inside;
}

} // namespace

// Under Windows's rules an emulator that saves by renaming a new file over the snapshot is
// refused while any program holds the snapshot open. A save holds it only while its bytes
// move: never across a wait for its turn, the record's writing and removal, or the history.
// An emulator that renames at any step of the save is refused only then, and whatever step
// it renames at, the file ends as one of the two programs left it, whole.
void TestSaver::emulatorRenamesBesideASave() {
    const QString name = QStringLiteral("/saves/s.zst");
    QByteArray emulators = fixtureSnapshot();
    emulators[100] = '\x5A';
    const auto withValues = [](QByteArray bytes) {
        for (const FieldSpec& field : partyFields()) {
            putField(bytes, field, 5);
        }
        return bytes;
    };
    NoScreenPointer pointer;
    const auto save = [&](MemoryFiles& files, int renameAt, bool& refused) {
        files.memoryDisk().windowsRules = files.memoryDisk().noBirths = true;
        files.memoryDisk().put(name, fixtureSnapshot());
        files.memoryDisk().put(QStringLiteral("/saves/new.zst"), emulators);
        Process process(files, pointer, QStringLiteral("/data/undo"));
        MemoryFields fields;
        if (process.LoadSnapshot(fields, name).failed()) {
            return false;
        }
        fillFields(fields, QStringLiteral("5"));
        const int begins = files.steps();
        files.beforeStep = [&](int step) {
            if (step == begins + renameAt) {
                refused =
                    files.memoryDisk().rename(QStringLiteral("/saves/new.zst"), name).failed();
            }
        };
        process.SaveSnapshot(fields, name);
        files.log = files.log.mid(begins);
        return true;
    };
    MemoryFiles dry;
    bool never = false;
    QVERIFY(save(dry, 0, never));
    const QMap<int, QString> open = whileOpen(dry.log, name); // the reload after it too
    for (const QString& call : open) {
        QVERIFY2(
            !call.contains(QRegularExpression("^(lock|create|remove|mkdir|flush folder)|/data/")),
            qPrintable(call));
    }
    const QList<QByteArray> whole{emulators, withValues(emulators), fixtureSnapshot(),
                                  withValues(fixtureSnapshot())};
    for (int step = 1; step <= dry.log.size(); ++step) {
        MemoryFiles files;
        bool refused = false;
        QVERIFY(save(files, step, refused));
        const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(dry.log.value(step - 1));
        QVERIFY2(!refused || open.contains(step), qPrintable(where));
        QVERIFY2(whole.contains(files.disk.value(name)), qPrintable(where));
    }
}

void TestSaver::emulatorSavingAgainAndAgain_data() {
    QTest::addColumn<int>("renames"); // how many tries of the save the emulator spoils
    QTest::addColumn<bool>("saved");
    QTest::newRow("a burst of saves is waited out") << 6 << true;
    QTest::newRow("an emulator that never stops ends the save") << 1000 << false;
}

// An emulator that renames a file of its own over the snapshot between the read and the
// write of a save, try after try: the save reads again and again, and gives up in the end
// with words that say why; the emulator's file is never written into half-way.
void TestSaver::emulatorSavingAgainAndAgain() {
    QFETCH(int, renames);
    QFETCH(bool, saved);
    LoadedInMemory loaded(false);
    QVERIFY(loaded.ok);
    const QString& name = LoadedInMemory::kName;
    QByteArray emulators = fixtureSnapshot(20000);
    emulators[100] = '\x5A';
    MemoryFiles& files = loaded.files;
    int spoiled = 0;
    files.beforeStep = [&](int) {
        if (files.log.last().startsWith(QLatin1String("create /data/undo/")) && spoiled < renames) {
            ++spoiled;
            loaded.disk.put(QStringLiteral("/saves/new.zst"), emulators);
            QVERIFY(loaded.disk.rename(QStringLiteral("/saves/new.zst"), name).ok());
        }
    };
    const Status status = loaded.save();
    files.beforeStep = nullptr;
    QCOMPARE(status.ok(), saved);
    QByteArray expected = emulators;
    if (saved) {
        for (const FieldSpec& field : partyFields()) {
            putField(expected, field, 5);
        }
    } else {
        QVERIFY2(status.error().text().contains(QStringLiteral("kept changing the snapshot")),
                 qPrintable(status.error().text()));
        QVERIFY2(spoiled > 6 && spoiled < renames, qPrintable(QString::number(spoiled)));
    }
    QCOMPARE(files.disk.value(name), expected);
    for (auto it = files.disk.cbegin(); it != files.disk.cend(); ++it) {
        QVERIFY2(!it.key().startsWith(QLatin1String("/data/undo/")) || it.value().isEmpty(),
                 qPrintable(it.key()));
    }
}

void TestSaver::brieflyHeldFilesAreWaitedFor_data() {
    QTest::addColumn<QString>("held"); // the names another program holds, by their start
    QTest::addColumn<int>("calls");    // for so many calls on them
    QTest::addColumn<bool>("saved");   // the values are in the snapshot
    QTest::addColumn<QString>("said"); // the save's failure, or its history's, once over
    const QString tooLong = QStringLiteral("held the file for more than two seconds");
    QTest::newRow("the snapshot, briefly") << "/saves/s.zst" << 3 << true << QString();
    QTest::newRow("the snapshot, too long") << "/saves/s.zst" << 1000 << false << tooLong;
    QTest::newRow("a new record, briefly") << "/data/undo/" << 5 << true << QString();
    QTest::newRow("the history, briefly") << "/data/history/" << 9 << true << QString();
    // The save stands; only its entry is missing, and the report says why.
    QTest::newRow("the history, too long") << "/data/history/" << 1000 << true << tooLong;
}

// A scanner, an indexer or the emulator holding a file for a moment is waited out; one that
// holds it for longer makes the call fail, saying so, and a save then changes nothing.
void TestSaver::brieflyHeldFilesAreWaitedFor() {
    QFETCH(QString, held);
    QFETCH(int, calls);
    QFETCH(bool, saved);
    QFETCH(QString, said);
    const QString name = QStringLiteral("/saves/s.zst");
    MemoryFiles files;
    files.memoryDisk().windowsRules = true;
    files.memoryDisk().put(name, fixtureSnapshot());
    NoScreenPointer pointer;
    Process process(files, pointer, QStringLiteral("/data/undo"));
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    fillFields(fields, QStringLiteral("5"));
    files.memoryDisk().heldFor.insert(held, calls);
    const SaveReport report = process.SaveSnapshot(fields, name);
    QByteArray expected = fixtureSnapshot();
    for (const FieldSpec& field : partyFields()) {
        putField(expected, field, 5);
    }
    QCOMPARE(files.disk.value(name), saved ? expected : fixtureSnapshot());
    QVERIFY(files.disk.keys().filter(QStringLiteral("/data/undo/")).isEmpty());
    const Status told = report.save.failed() ? report.save : report.history;
    QCOMPARE(told.failed(), !said.isEmpty());
    if (told.failed()) {
        QVERIFY2(told.error().text().contains(said), qPrintable(told.error().text()));
    }
}

// Another program holds each save's record when the save removes it: one that refuses its
// removal for longer than is waited, or a virus scanner that shares deletion, so that the
// name stays after it (as wine, and FAT, exFAT and shares on Windows, keep it). Each save,
// in a program of its own as a script's are, stands and says nothing more; the next load
// puts nothing back, tells of nothing and leaves no record that is still one.
void TestSaver::recordHeldAtTheEndCostsNoSave_data() {
    QTest::addColumn<bool>("scanner"); // sharing deletion; else refusing the removal
    QTest::addColumn<int>("saves");    // fewer where each waits out the hold
    // Whether a name pending deletion opens, as under wine; Windows refuses it.
    QTest::addColumn<bool>("opensPending");
    QTest::newRow("the removal refused") << false << 2 << true;
    QTest::newRow("a scanner sharing deletion, as wine") << true << 10 << true;
    QTest::newRow("a scanner sharing deletion, as Windows") << true << 10 << false;
}

void TestSaver::recordHeldAtTheEndCostsNoSave() {
    QFETCH(bool, scanner);
    QFETCH(int, saves);
    QFETCH(bool, opensPending);
    const QString name = QStringLiteral("/saves/s.zst");
    const QString undo = QStringLiteral("/data/undo/");
    MemoryFiles files;
    MemoryDisk& disk = files.memoryDisk();
    disk.windowsRules = true;
    disk.put(name, fixtureSnapshot());
    disk.pendingOpens = opensPending;
    if (scanner) {
        disk.scannerHolds = kRecordSuffix;
    } else {
        files.beforeStep = [&](int) {
            if (files.log.last().startsWith(QLatin1String("remove ") + undo)) {
                disk.heldFor.insert(files.log.last().section(QLatin1Char(' '), 1), 1000);
            }
        };
    }
    NoScreenPointer pointer;
    MemoryFields fields;
    QStringList told;
    for (int value = 1; value <= saves; ++value) {
        disk.heldFor.clear();
        Process process(files, pointer, QStringLiteral("/data/undo"));
        process.setNotify([&told](const QString& message) { told << message; });
        QVERIFY(process.LoadSnapshot(fields, name).ok());
        fillFields(fields, QString::number(value));
        const SaveReport report = process.SaveSnapshot(fields, name);
        QVERIFY2(report.ok(),
                 qPrintable(report.save.failed() ? report.save.error().text() : QString()));
        QVERIFY(report.readBack.ok() && report.history.ok());
        QCOMPARE(fields.text(partyFields().front().controlName()), QString::number(value));
    }
    files.beforeStep = nullptr;
    disk.heldFor.clear();
    Process process(files, pointer, QStringLiteral("/data/undo"));
    process.setNotify([&told](const QString& message) { told << message; });
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    QCOMPARE(told, QStringList());
    QByteArray expected = fixtureSnapshot();
    for (const FieldSpec& field : partyFields()) {
        putField(expected, field, saves);
    }
    QCOMPARE(files.disk.value(name), expected);
    QCOMPARE(process.history(name).value().entries.size(), std::size_t(saves));
    for (const QString& left : files.disk.keys().filter(undo)) {
        QVERIFY2(!decodeRecord(files.disk.value(left)), qPrintable(left));
    }
}

// A data folder the system will not flush (a FAT stick, a network share) does not stop
// saves, but the user is told so once for each such folder, and only once.
void TestSaver::unflushableFolderIsToldOnce() {
    const QString name = QStringLiteral("/saves/s.zst");
    MemoryFiles files;
    MemoryDisk& disk = files.memoryDisk();
    disk.put(name, fixtureSnapshot());
    disk.unflushable = {QStringLiteral("/data/undo"), QStringLiteral("/data/history")};
    NoScreenPointer pointer;
    Process process(files, pointer, QStringLiteral("/data/undo"));
    QStringList told;
    process.setNotify([&told](const QString& message) { told << message; });
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    for (const QString& value : {QStringLiteral("5"), QStringLiteral("6")}) {
        fillFields(fields, value);
        const SaveReport report = process.SaveSnapshot(fields, name);
        QVERIFY(report.save.ok() && report.history.ok() && report.readBack.ok());
    }
    QByteArray expected = fixtureSnapshot();
    for (const FieldSpec& field : partyFields()) {
        putField(expected, field, 6);
    }
    QCOMPARE(files.disk.value(name), expected);
    QCOMPARE(process.history(name).value().entries.size(), std::size_t(2));
    QCOMPARE(told.size(), 2);
    for (const QString& folder : std::as_const(disk.unflushable)) {
        const QString about = shownPath(folder) + QStringLiteral(": the system does not put");
        QVERIFY2(told.filter(about).size() == 1, qPrintable(told.join(u'\n')));
    }
    QVERIFY2(told.first().contains(QStringLiteral("TAVREL_DATA_HOME")), qPrintable(told.first()));
}

// A save whose second field cannot be written takes the first back; where that fails too,
// its write or its flush, the record stays, so that a load after a power cut puts the old
// values back instead of leaving the first field new and the rest old.
void TestSaver::failedRollbackKeepsTheRecord_data() {
    QTest::addColumn<QString>("failing"); // the rollback's call that fails
    QTest::newRow("its write") << kFieldWrite;
    QTest::newRow("its flush") << "^flush \\d+$";
}

void TestSaver::failedRollbackKeepsTheRecord() {
    QFETCH(QString, failing);
    const QString name = QStringLiteral("/saves/s.zst");
    MemoryFiles files;
    files.memoryDisk().put(name, fixtureSnapshot());
    NoScreenPointer pointer;
    MemoryFields fields;
    {
        Process process(files, pointer, QStringLiteral("/data/undo"));
        QVERIFY(process.LoadSnapshot(fields, name).ok());
        fillFields(fields, QStringLiteral("5"));
        int fieldWrites = 0;
        bool rollingBack = false;
        files.beforeStep = [&](int step) {
            const QString& call = files.log.last();
            if (rollingBack && call.contains(QRegularExpression(failing))) {
                files.failAt = step;
                rollingBack = false;
            } else if (call.contains(QRegularExpression(kFieldWrite)) && ++fieldWrites == 2) {
                files.failAt = step; // the save's second field: the rollback begins
                rollingBack = true;
            }
        };
        QVERIFY(process.SaveSnapshot(fields, name).save.failed());
        files.beforeStep = nullptr;
    }
    QCOMPARE(files.disk.keys().filter(QStringLiteral("/data/undo/")).size(), 1);
    // The save's first write reached the disk; the rollback's did not.
    QList<bool> kept(files.memoryDisk().unflushedWrites(), false);
    QVERIFY(!kept.isEmpty());
    kept[0] = true;
    const auto disk = files.memoryDisk().afterPowerCut(kept);
    Process next(*disk, pointer, QStringLiteral("/data/undo"));
    QVERIFY(next.LoadSnapshot(fields, name).ok());
    QCOMPARE(disk->files.value(name), fixtureSnapshot());
}

// No program saves a file other than the one it loaded last, but a Process may be asked to:
// what it read from the first file says nothing about the second, so no value of the second
// is taken for another program's change, and every text is written.
void TestSaver::savingAnotherFileWritesEveryText() {
    const QString first = QStringLiteral("/saves/a.zst");
    const QString second = QStringLiteral("/saves/b.zst");
    MemoryFiles files;
    files.memoryDisk().put(first, fixtureSnapshot());
    QByteArray other = fixtureSnapshot();
    putField(other, fieldAt(3, FieldKey::AGI), 77);
    files.memoryDisk().put(second, other);
    NoScreenPointer pointer;
    Process process(files, pointer, QStringLiteral("/data/undo"));
    MemoryFields fields;
    QVERIFY(process.LoadSnapshot(fields, first).ok());
    fields.setText(fieldAt(1, FieldKey::LVL).controlName(), QStringLiteral("9"));
    QVERIFY(process.SaveSnapshot(fields, second).save.ok());
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(1, FieldKey::LVL), 9);
    QCOMPARE(differences(expected, files.disk.value(second)), QList<qint64>());
    QCOMPARE(files.disk.value(first), fixtureSnapshot());
}

// A file under a record's name that is far larger than any record (a record is a few
// lines) is no record: a load never reads it whole, takes it for a save cut off before its
// record was written, removes it and loads.
void TestSaver::hugeFileUnderARecordsNameIsNoRecord() {
    const QString name = QStringLiteral("/saves/s.zst");
    MemoryFiles files;
    files.memoryDisk().put(name, fixtureSnapshot());
    NoScreenPointer pointer;
    MemoryFields fields;
    Process process(files, pointer, QStringLiteral("/data/undo"));
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    fillFields(fields, QStringLiteral("5"));
    QVERIFY(process.SaveSnapshot(fields, name).save.ok());
    const QStringList created =
        files.log.filter(QRegularExpression(QStringLiteral("^create /data/undo/")));
    QCOMPARE(created.size(), 1);
    const QString recordName = created.first().section(QLatin1Char(' '), 1, 1);
    files.memoryDisk().put(recordName, QByteArray(64 * 1024 + 1, 'x'));
    files.log.clear();
    Process another(files, pointer, QStringLiteral("/data/undo"));
    QVERIFY(another.LoadSnapshot(fields, name).ok());
    for (const QString& call : files.log.filter(QRegularExpression(QStringLiteral("^read ")))) {
        QVERIFY2(call.section(QLatin1Char(' '), 3, 3).toInt() <= 64 * 1024, qPrintable(call));
    }
    QVERIFY(!files.disk.contains(recordName));
    QCOMPARE(fields.text(fieldAt(1, FieldKey::LVL).controlName()), QStringLiteral("5"));
}

QTEST_GUILESS_MAIN(TestSaver)
#include "tst_saver.moc"
