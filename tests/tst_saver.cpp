#include "DiskFiles.h"
#include "Fixtures.h"
#include "MemoryFiles.h"
#include "Process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

using Bytes = QMap<qint64, int>; // position -> new byte value

class TestSaver : public QObject {
    Q_OBJECT

private slots:
    void loadThenSaveChangesNothing();
    void savesOneField_data();
    void savesOneField();
    void writesBytesThenWordsInOrder();
    void refusesTexts_data();
    void refusesTexts();
    void refusesFiles_data();
    void refusesFiles();
    void emptyNameDoesNothing();
    void failedStepLeavesFileAsItWas();
    void failedUndoIsReported();
    void changedOnDisk_data();
    void changedOnDisk();

private:
    QString fixtureFile(const QByteArray& bytes = fixtureSnapshot(20000));
    QTemporaryDir dir_;
    int files_ = 0;
};

QString TestSaver::fixtureFile(const QByteArray& bytes) {
    QString path = dir_.filePath(QStringLiteral("snapshot%1.zst").arg(++files_));
    writeFile(path, bytes);
    return path;
}

void TestSaver::loadThenSaveChangesNothing() {
    const QString path = fixtureFile();
    DiskFiles files;
    RecordingPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    QVERIFY(!process.LoadSnapshot(fields, path));
    QVERIFY(!statusOf(process.SaveSnapshot(fields, path)));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    // The load; the save's reading of what the file holds, its writing, and its reload.
    QCOMPARE(pointer.calls,
             QStringList({"busy", "normal", "busy", "normal", "busy", "normal", "busy", "normal"}));
    QCOMPARE(files.FreeFile(), 1);
}

void TestSaver::savesOneField_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Bytes>("changed");
    QTest::addColumn<QString>("reloaded");

    QTest::newRow("level 42") << "p2LVL"
                              << "42" << Bytes{{4454, 0x2A}} << "42";
    QTest::newRow("HP 300") << "p3CurHP"
                            << "300" << Bytes{{4538, 0x2C}, {4539, 0x01}} << "300";
    QTest::newRow("MP 999") << "p1MaxMP"
                            << "999" << Bytes{{4384, 0xE7}, {4385, 0x03}} << "999";
    QTest::newRow("last byte of all") << "p4BHP"
                                      << "9999" << Bytes{{11674, 0x0F}, {11675, 0x27}} << "9999";
    QTest::newRow("empty word") << "p1CurHP"
                                << "" << Bytes{{4378, 0}, {4379, 0}} << "0";
    QTest::newRow("word with letters") << "p2BHP"
                                       << "5abc" << Bytes{{11418, 5}, {11419, 0}} << "5";
    QTest::newRow("word with leading zeros") << "p2MaxHP"
                                             << "0042" << Bytes{{4460, 42}, {4461, 0}} << "42";
    QTest::newRow("level 98.6 rounds") << "p1LVL"
                                       << "98.6" << Bytes{{4374, 99}} << "99";
    QTest::newRow("level 12.5 to even") << "p1LVL"
                                        << "12.5" << Bytes{{4374, 12}} << "12";
    QTest::newRow("level 13.5 to even") << "p1LVL"
                                        << "13.5" << Bytes{{4374, 14}} << "14";
    QTest::newRow("byte with blanks") << "p3AGI"
                                      << " 42 " << Bytes{{4569, 42}} << "42";
    QTest::newRow("byte in hex") << "p4MaP"
                                 << "&H2A" << Bytes{{4651, 42}} << "42";
}

void TestSaver::savesOneField() {
    QFETCH(QString, controlName);
    QFETCH(QString, text);
    QFETCH(Bytes, changed);
    QFETCH(QString, reloaded);
    const QByteArray before = fixtureSnapshot(20000);
    const QString path = fixtureFile(before);
    DiskFiles files;
    NoScreenPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    QVERIFY(!process.LoadSnapshot(fields, path));
    fields.setText(controlName, text);
    const Status status = statusOf(process.SaveSnapshot(fields, path));
    QVERIFY2(!status, status ? qPrintable(status->text()) : "");

    QByteArray expected = before;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        expected[it.key() - 1] = static_cast<char>(it.value());
    }
    const QByteArray after = readFile(path);
    QCOMPARE(differences(expected, after), QList<qint64>());
    QCOMPARE(fields.text(controlName), reloaded);
}

void TestSaver::writesBytesThenWordsInOrder() {
    MemoryFiles files;
    files.disk[QStringLiteral("s.zst")] = fixtureSnapshot();
    NoScreenPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    QVERIFY(!process.LoadSnapshot(fields, QStringLiteral("s.zst")));
    files.log.clear();
    QVERIFY(!statusOf(process.SaveSnapshot(fields, QStringLiteral("s.zst"))));

    QStringList expected;
    for (const FieldSpec& field : byteSaveOrder()) {
        expected << QStringLiteral("write 1 %1").arg(field.position);
    }
    for (const FieldSpec& field : wordSaveOrder()) {
        expected << QStringLiteral("write 1 %1").arg(field.position)
                 << QStringLiteral("write 1 %1").arg(field.position + 1);
    }
    QCOMPARE(files.writes(), expected);
    // One open to read what the file holds, one for the bytes, one for each word, one for
    // the reload.
    QCOMPARE(files.openCount(), 1 + 1 + 20 + 1);
    QCOMPARE(files.disk[QStringLiteral("s.zst")], fixtureSnapshot());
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
    RawFields fields;
    QVERIFY(!process.LoadSnapshot(fields, path));
    fields.setText(controlName, text);
    const auto textsBefore = fields.texts;

    const Status status = statusOf(process.SaveSnapshot(fields, path));
    QVERIFY(status);
    QCOMPARE(status->code(), error);
    QVERIFY2(status->text().contains(says), qPrintable(status->text()));
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
    QCOMPARE(fields.texts, textsBefore);
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"})); // the load's only
}

void TestSaver::refusesFiles_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<int>("error");
    QTest::newRow("removed since loaded") << QByteArray() << 53;
    QTest::newRow("truncated since loaded") << fixtureSnapshot(8192) << 62;
}

void TestSaver::refusesFiles() {
    QFETCH(QByteArray, contents);
    QFETCH(int, error);
    const QString path = dir_.filePath(QStringLiteral("changed.zst"));
    QFile::remove(path);
    if (!contents.isEmpty()) {
        writeFile(path, contents);
    }
    DiskFiles files;
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("1"));
    const Status status = statusOf(Process(files, pointer).SaveSnapshot(fields, path));
    QVERIFY(status);
    QCOMPARE(status->code(), error);
    QCOMPARE(QFileInfo::exists(path), !contents.isEmpty());
    QCOMPARE(readFile(path), contents);
    QCOMPARE(fields.text(QStringLiteral("p1LVL")), QStringLiteral("1"));
    QCOMPARE(files.FreeFile(), 1);
}

void TestSaver::emptyNameDoesNothing() {
    MemoryFiles files;
    RecordingPointer pointer;
    MemoryFields fields;
    QVERIFY(!statusOf(Process(files, pointer).SaveSnapshot(fields, QString())));
    QVERIFY(files.log.isEmpty());
    QVERIFY(pointer.calls.isEmpty());
}

// Fails each step of a save in turn, from opening the file to closing it after the last
// word: whatever fails, the snapshot ends as it was and the texts as the user left them.
void TestSaver::failedStepLeavesFileAsItWas() {
    const QString name = QStringLiteral("s.zst");
    QByteArray before = fixtureSnapshot();
    MemoryFields edited;
    {
        MemoryFiles files;
        files.disk[name] = before;
        NoScreenPointer pointer;
        QVERIFY(!Process(files, pointer).LoadSnapshot(edited, name));
    }
    for (const FieldSpec& field : partyFields()) {
        edited.setText(field.controlName(), QString::number(fixtureValue(field) + 1));
    }
    // Count the steps of a save that succeeds, up to the reload.
    MemoryFiles counting;
    counting.disk[name] = before;
    NoScreenPointer pointer;
    QVERIFY(!statusOf(Process(counting, pointer).SaveSnapshot(edited, name)));
    const qsizetype saveSteps = counting.log.lastIndexOf(QStringLiteral("open s.zst 1"));
    QVERIFY(saveSteps > 100);

    for (int step = 1; step <= saveSteps; ++step) {
        MemoryFiles files;
        files.disk[name] = before;
        files.failAt = step;
        MemoryFields fields;
        for (const FieldSpec& field : partyFields()) {
            fields.setText(field.controlName(), edited.text(field.controlName()));
        }
        const Status status = statusOf(Process(files, pointer).SaveSnapshot(fields, name));
        QVERIFY2(status, qPrintable(QStringLiteral("step %1").arg(step)));
        QCOMPARE(status->number, ErrorNumber::DeviceIO);
        if (files.disk[name] != before) {
            QFAIL(qPrintable(QStringLiteral("step %1 (%2) left the file changed")
                                 .arg(step)
                                 .arg(files.log[step - 1])));
        }
        for (const FieldSpec& field : partyFields()) {
            QCOMPARE(fields.text(field.controlName()), edited.text(field.controlName()));
        }
        QCOMPARE(files.FreeFile(), 1);
        const bool wroteSomething = !files.writes().isEmpty();
        QCOMPARE(status->text().contains(QStringLiteral("left as it was")), wroteSomething);
    }
}

void TestSaver::failedUndoIsReported() {
    MemoryFiles files;
    const QString name = QStringLiteral("s.zst");
    files.disk[name] = fixtureSnapshot();
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("3"));
    // Reading what the file holds (open, forty reads, close), opening it to write, then the
    // third write and everything after it fail.
    files.failFrom = 1 + 40 + 1 + 1 + 3;
    const Status status = statusOf(Process(files, pointer).SaveSnapshot(fields, name));
    QVERIFY(status);
    QVERIFY2(status->text().contains(QStringLiteral("may be damaged")), qPrintable(status->text()));
}

void TestSaver::changedOnDisk_data() {
    QTest::addColumn<qint64>("position");   // the byte the emulator changes, 0 for none
    QTest::addColumn<bool>("overwrite");    // the answer, when asked
    QTest::addColumn<QStringList>("asked"); // about these fields; empty: not asked

    QTest::newRow("field changed, keep disk") << qint64(4378) << false << QStringList{"p1CurHP"};
    QTest::newRow("field changed, overwrite") << qint64(4378) << true << QStringList{"p1CurHP"};
    QTest::newRow("high byte of battle HP") << qint64(11675) << false << QStringList{"p4BHP"};
    QTest::newRow("other byte changed") << qint64(4377) << false << QStringList{};
    QTest::newRow("nothing changed") << qint64(0) << false << QStringList{};
}

// The emulator may save the same state again while the editor has it loaded. A save then
// asks before it writes over the values that changed; other bytes do not count.
void TestSaver::changedOnDisk() {
    QFETCH(qint64, position);
    QFETCH(bool, overwrite);
    QFETCH(QStringList, asked);
    const QString path = fixtureFile();
    DiskFiles files;
    NoScreenPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    QVERIFY(!process.LoadSnapshot(fields, path));
    fields.setText(QStringLiteral("p2LVL"), QStringLiteral("42"));

    QByteArray onDisk = fixtureSnapshot(20000);
    if (position > 0) {
        onDisk[position - 1] = static_cast<char>(onDisk[position - 1] ^ 0x01);
    }
    writeFile(path, onDisk);

    QStringList question;
    const auto saved =
        process.SaveSnapshot(fields, path, [&](const std::vector<FieldSpec>& changed) {
            for (const FieldSpec& field : changed) {
                question << field.controlName();
            }
            return overwrite;
        });
    QVERIFY(saved.ok());
    QCOMPARE(question, asked);
    const bool writes = asked.isEmpty() || overwrite;
    QCOMPARE(saved.value(), writes ? SaveOutcome::Saved : SaveOutcome::Cancelled);
    QByteArray expected = onDisk;
    if (writes) {
        expected[4453] = 42;
        for (const QString& name : asked) { // written over with the window's value
            putField(expected, *findField(name), fixtureValue(*findField(name)));
        }
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    QCOMPARE(fields.text(QStringLiteral("p2LVL")), QStringLiteral("42"));
}

QTEST_GUILESS_MAIN(TestSaver)
#include "tst_saver.moc"
