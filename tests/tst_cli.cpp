// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "frmEditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

using Bytes = QMap<qint64, int>; // position -> new byte value

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void jsonMatchesTheWindow();
    void killedAtEveryStep();
    void twoSetsAtOnce();

private:
    struct Run {
        int status;
        QString out;
        QString err;
        bool killed = false;
    };
    Run run(const QStringList& arguments, const QString& program = QStringLiteral(TAVREL_CLI),
            int killAt = 0);
    QTemporaryDir dir_;
};

TestCli::Run TestCli::run(const QStringList& arguments, const QString& program, int killAt) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (killAt > 0) {
        environment.insert(QStringLiteral("TAVREL_KILL_AT"), QString::number(killAt));
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        return {-1, {}, QStringLiteral("did not finish")};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::CrashExit};
}

void TestCli::commands_data() {
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the fixture's path
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error holds
    QTest::addColumn<Bytes>("changed");

    QTest::newRow("show table")
        << QStringList{"show", "FILE"} << 0
        << "Slot   LVL CurHP MaxHP CurMP MaxMP   BHP   ATK   AGI   DEF   MaP\n"
           "1       10   311   322   333   344   399    15    16    17    18\n"
           "2       20   421   432   443   454   509    25    26    27    28\n"
           "3       30   531   542   553   564   619    35    36    37    38\n"
           "4       40   641   652   663   674   729    45    46    47    48\n"
        << "" << Bytes{};
    QTest::newRow("show json") << QStringList{"show", "FILE", "--json"} << 0 << "{\"slots\":[{"
                               << "" << Bytes{};
    QTest::newRow("set two fields")
        << QStringList{"set", "FILE", "p2LVL=42", "p3CurHP=300"} << 0 << ""
        << "" << Bytes{{4454, 42}, {4538, 0x2C}, {4539, 0x01}};
    QTest::newRow("set above maximum is lowered")
        << QStringList{"set", "FILE", "p1MaxMP=5000"} << 0 << ""
        << "" << Bytes{{4384, 0xE7}, {4385, 0x03}};
    QTest::newRow("set text that is no byte")
        << QStringList{"set", "FILE", "p2LVL=5", "p2ATK=abc"} << 3 << ""
        << "Chara in Slot 2: Strength: \"abc\" is not a number" << Bytes{};
    QTest::newRow("set unknown field") << QStringList{"set", "FILE", "p9LVL=1"} << 2 << ""
                                       << "\"p9LVL=1\" is not NAME=VALUE" << Bytes{};
    QTest::newRow("set without value") << QStringList{"set", "FILE"} << 2 << ""
                                       << "Usage:" << Bytes{};
    QTest::newRow("missing file") << QStringList{"show", "missing.zst"} << 4 << ""
                                  << "Error 53: File not found." << Bytes{};
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "no command given" << Bytes{};
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage:"
                          << "" << Bytes{};
}

void TestCli::commands() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(Bytes, changed);
    const QString path = dir_.filePath(QStringLiteral("%1.zst").arg(QTest::currentDataTag()));
    const QByteArray before = fixtureSnapshot();
    writeFile(path, before);
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    arguments.replaceInStrings(QStringLiteral("missing.zst"), dir_.filePath("missing.zst"));

    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    // Standard output holds only what was asked for, so that it can be piped.
    QVERIFY2(out.isEmpty() ? result.out.isEmpty() : result.out.startsWith(out),
             qPrintable(result.out));
    QVERIFY2(err.isEmpty() ? result.err.isEmpty() : result.err.contains(err),
             qPrintable(result.err));
    QByteArray expected = before;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        expected[it.key() - 1] = static_cast<char>(it.value());
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
}

void TestCli::jsonMatchesTheWindow() {
    const QString path = dir_.filePath(QStringLiteral("json.zst"));
    QByteArray snapshot = fixtureSnapshot();
    putField(snapshot, fieldAt(2, FieldKey::MaxHP), 0xFFFF); // shown lowered, in both
    writeFile(path, snapshot);
    const Run result = run({QStringLiteral("show"), path, QStringLiteral("--json")});
    QCOMPARE(result.status, 0);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    frmEditor window;
    QVERIFY(window.LoadFile(path));
    const QJsonArray party = document.object().value(QStringLiteral("slots")).toArray();
    QCOMPARE(party.size(), 4);
    for (const FieldSpec& field : partyFields()) {
        const QJsonObject slot = party.at(field.slot - 1).toObject();
        QCOMPARE(slot.value(QStringLiteral("slot")).toInt(), field.slot);
        QCOMPARE(QString::number(slot.value(field.keyName()).toInt()),
                 window.text(field.controlName()));
    }
}

// `set` killed before each of its file operations in turn; `show` afterwards, which puts back
// what a cut-off save changed, finds the snapshot all old or all new.
void TestCli::killedAtEveryStep() {
    const QString path = dir_.filePath(QStringLiteral("killed.zst"));
    const QByteArray before = fixtureSnapshot();
    QByteArray saved = before;
    QStringList arguments{QStringLiteral("set"), path};
    for (const FieldSpec& field : partyFields()) {
        if (field.slot != 3) { // not every field: the others must stay as they are
            putField(saved, field, fixtureValue(field) + 1);
            arguments << field.controlName() + '=' + QString::number(fixtureValue(field) + 1);
        }
    }
    writeFile(path, before);
    const Run dry = run(arguments, QStringLiteral(TAVREL_KILLABLE_CLI));
    QCOMPARE(dry.status, 0);
    QCOMPARE(readFile(path), saved);
    const int steps = dry.err.section(QStringLiteral("file operations: "), 1).toInt();
    QVERIFY(steps > 100);
    for (int step = 1; step <= steps; ++step) {
        writeFile(path, before);
        const Run killed = run(arguments, QStringLiteral(TAVREL_KILLABLE_CLI), step);
        QVERIFY2(killed.killed, qPrintable(QStringLiteral("step %1 was not killed").arg(step)));
        const Run shown = run({QStringLiteral("show"), path});
        QCOMPARE(shown.status, 0);
        const QByteArray after = readFile(path);
        QVERIFY2(after == before || after == saved,
                 qPrintable(QStringLiteral("killed at step %1: %2 bytes differ from the old")
                                .arg(step)
                                .arg(differences(before, after).size())));
        if (after == before && !shown.err.isEmpty()) {
            QVERIFY2(shown.err.contains(QStringLiteral("were put back")), qPrintable(shown.err));
        }
    }
}

// Two scripts set different slots of one snapshot at the same time: both edits land.
void TestCli::twoSetsAtOnce() {
    const QString path = dir_.filePath(QStringLiteral("twice.zst"));
    for (int round = 0; round < 20; ++round) {
        writeFile(path, fixtureSnapshot());
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(TAVREL_CLI), {"set", path, "p1LVL=11", "p1CurHP=1111"});
        second.start(QStringLiteral(TAVREL_CLI), {"set", path, "p2LVL=22", "p2CurHP=2222"});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        QByteArray expected = fixtureSnapshot();
        putField(expected, fieldAt(1, FieldKey::LVL), 11);
        putField(expected, fieldAt(1, FieldKey::CurHP), 1111);
        putField(expected, fieldAt(2, FieldKey::LVL), 22);
        putField(expected, fieldAt(2, FieldKey::CurHP), 2222);
        QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    }
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
