// SPDX-License-Identifier: MIT
#include "platform/DiskFiles.h"
#include "snapshot/ArchiveSignature.h"
#include "snapshot/Process.h"
#include "tests/Fixtures.h"
#include "tests/MemoryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace tavrel;
using namespace tavrel::test;

class TestLoader : public QObject {
    Q_OBJECT

private slots:
    void showsEveryFieldInDecimal();
    void readsOnlyTheFortyFields();
    void storedValues_data();
    void storedValues();
    void refusedFiles_data();
    void refusedFiles();
    void readOnlyAndUnusualPathsLoad_data();
    void readOnlyAndUnusualPathsLoad();
    void emptyNameDoesNothing();
    void failedStepChangesNoText_data();
    void failedStepChangesNoText();

private:
    QTemporaryDir dir_;
};

void TestLoader::showsEveryFieldInDecimal() {
    const QString path = dir_.filePath(QStringLiteral("fixture.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot(20000)));
    DiskFiles files;
    RecordingPointer pointer;
    Process process(files, pointer);
    RawFields fields;
    QVERIFY(!process.LoadSnapshot(fields, path));
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QString::number(fixtureValue(field)));
    }
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"}));
    QCOMPARE(files.freeFile(), 1); // nothing left open
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
}

void TestLoader::readsOnlyTheFortyFields() {
    MemoryFiles files;
    files.disk[QStringLiteral("s.zst")] = fixtureSnapshot();
    NoScreenPointer pointer;
    MemoryFields fields;
    QVERIFY(!Process(files, pointer, QStringLiteral("/undo"))
                 .LoadSnapshot(fields, QStringLiteral("s.zst")));
    // One look for an undo record of a save that was cut off, then the snapshot, read only:
    // its first bytes, to tell an archive, and the fields.
    QStringList expected{QStringLiteral("stat ") +
                             recordFileName(QStringLiteral("/undo"),
                                            QFileInfo(QStringLiteral("s.zst")).absoluteFilePath()),
                         QStringLiteral("open s.zst 1"), QStringLiteral("length 1"),
                         QStringLiteral("read 1 1 %1").arg(kSignatureLength)};
    for (const FieldSpec& field : loadOrder()) {
        expected << QStringLiteral("read 1 %1 %2").arg(field.position).arg(field.width);
    }
    expected << QStringLiteral("close 1");
    QCOMPARE(files.log, expected);
}

void TestLoader::storedValues_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("read");  // as the load sets it
    QTest::addColumn<QString>("shown"); // after the field's clamping

    QTest::newRow("word FF FF in MP") << "p1CurMP" << 0xFFFF << "65535"
                                      << "999";
    QTest::newRow("word FF FF in HP") << "p2MaxHP" << 0xFFFF << "65535"
                                      << "9999";
    QTest::newRow("word 00 80 is never negative") << "p3BHP" << 0x8000 << "32768"
                                                  << "9999";
    QTest::newRow("word 0F 27") << "p4CurHP" << 9999 << "9999"
                                << "9999";
    QTest::newRow("word zero") << "p4BHP" << 0 << "0"
                               << "0";
    QTest::newRow("level 150") << "p2LVL" << 150 << "150"
                               << "99";
    QTest::newRow("byte 255") << "p1MaP" << 255 << "255"
                              << "99";
    QTest::newRow("byte 0") << "p3AGI" << 0 << "0"
                            << "0";
}

void TestLoader::storedValues() {
    QFETCH(QString, controlName);
    QFETCH(int, stored);
    QFETCH(QString, read);
    QFETCH(QString, shown);
    MemoryFiles files;
    QByteArray snapshot = fixtureSnapshot();
    putField(snapshot, *findField(controlName), stored);
    files.disk[QStringLiteral("s.zst")] = snapshot;
    NoScreenPointer pointer;
    Process process(files, pointer);

    RawFields raw;
    QVERIFY(!process.LoadSnapshot(raw, QStringLiteral("s.zst")));
    QCOMPARE(raw.text(controlName), read);
    MemoryFields clamped;
    QVERIFY(!process.LoadSnapshot(clamped, QStringLiteral("s.zst")));
    QCOMPARE(clamped.text(controlName), shown);
}

namespace {
// What a row of refusedFiles puts at its path.
enum FileKind { Nothing, Folder, Fifo, Device, Bytes0, Bytes11674, Archive };
} // namespace

void TestLoader::refusedFiles_data() {
    QTest::addColumn<QString>("name"); // in the temporary folder
    QTest::addColumn<int>("kind");     // what to put there, see below
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QByteArray>("head"); // an archive's first bytes, over a whole snapshot

    QTest::newRow("missing") << "missing.zst" << int(Nothing) << 53 << "missing.zst"
                             << QByteArray();
    QTest::newRow("missing folder")
        << "no/such.zst" << int(Nothing) << 53 << "such.zst" << QByteArray();
    QTest::newRow("folder") << "folder.zst" << int(Folder) << 75 << "a folder" << QByteArray();
#ifdef Q_OS_UNIX
    QTest::newRow("fifo") << "fifo.zst" << int(Fifo) << 75 << "a pipe" << QByteArray();
    QTest::newRow("character device")
        << "/dev/null" << int(Device) << 75 << "device" << QByteArray();
#endif
    QTest::newRow("empty") << "empty.zst" << int(Bytes0) << 62 << "has 0 bytes" << QByteArray();
    QTest::newRow("one byte short")
        << "short.zst" << int(Bytes11674) << 62
        << "has 11674 bytes, but a snapshot has at least 11675" << QByteArray();
    // Zstandard archives are named *.zst too; none of these is a snapshot.
    const struct {
        const char* name;
        QByteArray head;
        const char* says;
    } archives[] = {
        {"zstd frame", QByteArray("\x28\xB5\x2F\xFD\x24\x00", 6), "is a Zstandard archive"},
        {"zstd skippable frame", QByteArray("\x5E\x2A\x4D\x18", 4), "is a Zstandard archive"},
        {"gzip", QByteArray("\x1F\x8B\x08", 3), "is a gzip archive"},
        {"xz", QByteArray("\xFD\x37\x7A\x58\x5A\x00", 6), "is an xz archive"},
        {"bzip2", QByteArray("BZh9"), "is a bzip2 archive"},
        {"zip", QByteArray("PK\x03\x04", 4), "is a zip archive"},
        {"7-Zip", QByteArray("7z\xBC\xAF\x27\x1C", 6), "is a 7-Zip archive"},
    };
    for (const auto& archive : archives) {
        QTest::newRow(archive.name)
            << "archive.zst" << int(Archive) << 321 << archive.says << archive.head;
    }
}

void TestLoader::refusedFiles() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, error);
    QFETCH(QString, says);
    QFETCH(QByteArray, head);
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir_.filePath(name);
    switch (kind) {
    case Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Fifo:
#ifdef Q_OS_UNIX
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || QFile::exists(path));
#endif
        break;
    case Bytes0:
        QVERIFY(writeFile(path, {}));
        break;
    case Bytes11674:
        QVERIFY(writeFile(path, fixtureSnapshot(snapshotMinimumLength() - 1)));
        break;
    case Archive:
        QVERIFY(writeFile(path, head + fixtureSnapshot().mid(head.size())));
        break;
    default:
        break;
    }
    const bool existed = QFileInfo::exists(path);
    const QByteArray contents = kind == Archive ? readFile(path) : QByteArray();

    DiskFiles files;
    RecordingPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("7"));
    const Status status = Process(files, pointer).LoadSnapshot(fields, path);
    QVERIFY(status);
    QCOMPARE(status->code(), error);
    QVERIFY2(status->text().contains(says), qPrintable(status->text()));
    QVERIFY(status->text().contains(path));
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QStringLiteral("7"));
    }
    QCOMPARE(QFileInfo::exists(path), existed); // nothing created
    if (kind == Archive) {
        QCOMPARE(readFile(path), contents);
    }
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"}));
    // Checked without loading, as a dropped file is before the unsaved-edits question.
    const Status checked = Process(files, pointer).checkSnapshot(path);
    QVERIFY(checked);
    QCOMPARE(checked->code(), error);
    QCOMPARE(files.freeFile(), 1);
}

void TestLoader::readOnlyAndUnusualPathsLoad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only") << "locked.zst" << true;
    QTest::newRow("spaces and non-ASCII") << QString::fromUtf8("mes sauvés/Ærø ä.zst") << false;
}

void TestLoader::readOnlyAndUnusualPathsLoad() {
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    const QString path = dir_.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    if (readOnly) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    DiskFiles files;
    NoScreenPointer pointer;
    MemoryFields fields;
    QVERIFY(!Process(files, pointer).LoadSnapshot(fields, path));
    QCOMPARE(fields.text(QStringLiteral("p4BHP")),
             QString::number(fixtureValue(fieldAt(4, FieldKey::BHP))));
}

void TestLoader::emptyNameDoesNothing() {
    MemoryFiles files;
    RecordingPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("5"));
    QVERIFY(!Process(files, pointer).LoadSnapshot(fields, QString()));
    QVERIFY(pointer.calls.isEmpty());
    QVERIFY(files.log.isEmpty());
    QCOMPARE(fields.text(QStringLiteral("p1LVL")), QStringLiteral("5"));
}

void TestLoader::failedStepChangesNoText_data() {
    QTest::addColumn<int>("failAt");       // this file operation fails; 0: none
    QTest::addColumn<bool>("failLength");  // the file's size cannot be told
    QTest::addColumn<QString>("lastCall"); // the file is closed all the same
    QTest::newRow("a read in slot 3") << 30 << false << "close 1";
    QTest::newRow("the length") << 0 << true << "close 1";
}

// A load that fails half-way, or cannot tell the file's size, changes no text.
void TestLoader::failedStepChangesNoText() {
    QFETCH(int, failAt);
    QFETCH(bool, failLength);
    QFETCH(QString, lastCall);
    MemoryFiles files;
    files.disk[QStringLiteral("s.zst")] = fixtureSnapshot();
    files.failAt = failAt;
    files.memoryDisk().failLength = failLength;
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("5"));
    const Status status = Process(files, pointer).LoadSnapshot(fields, QStringLiteral("s.zst"));
    QVERIFY(status);
    QCOMPARE(status->number, ErrorNumber::DeviceIO);
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QStringLiteral("5"));
    }
    QCOMPARE(files.log.last(), lastCall);
    QCOMPARE(files.freeFile(), 1);
}

QTEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
