// SPDX-License-Identifier: MIT
#include "platform/DiskFiles.h"
#include "snapshot/ArchiveSignature.h"
#include "snapshot/Process.h"
#include "tests/BadFiles.h"
#include "tests/Fixtures.h"
#include "tests/ForwardingFiles.h"
#include "tests/MemoryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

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
    void readOnlyIsToldAtLoad_data();
    void readOnlyIsToldAtLoad();
    void emptyNameDoesNothing();
    void failedStepChangesNoText_data();
    void failedStepChangesNoText();

private:
    QTemporaryDir dir_;
};

// Loads a real file on disk through a forwarding layer that tracks open handles, then checks every
// field's text, the pointer's busy/normal pair, that no handle is left open and that the file's
// bytes are untouched.
void TestLoader::showsEveryFieldInDecimal() {
    const QString path = dir_.filePath(QStringLiteral("fixture.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot(20000)));
    DiskFiles disk;
    test::ForwardingFiles files(disk);
    RecordingPointer pointer;
    Process process(files, pointer);
    StoredTexts fields;
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QString::number(fixtureValue(field)));
    }
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"}));
    QVERIFY(!files.anyOpen()); // nothing left open
    QCOMPARE(readFile(path), fixtureSnapshot(20000));
}

// The memory file system logs every call as text; this test reconstructs which byte offsets were
// read and compares them with the set a load needs.
void TestLoader::readsOnlyTheFortyFields() {
    MemoryFiles files;
    files.disk[QStringLiteral("s.zst")] = fixtureSnapshot();
    NoScreenPointer pointer;
    MemoryFields fields;
    QVERIFY(Process(files, pointer, QStringLiteral("/undo"))
                .LoadSnapshot(fields, QStringLiteral("s.zst"))
                .ok());
    // The snapshot's first bytes, to tell an archive, and the fields' bytes are all it
    // reads; it writes, creates and removes nothing but the file it takes its turn by (made
    // once), takes no lock but a reader's shared one, and leaves nothing open.
    QSet<qint64> read;
    const QString locks = Process::locksFolderBeside(QStringLiteral("/undo"));
    for (const QString& call : files.log) {
        // Calls on the turn file in the locks folder, and folder flushes, are the taking of the
        // turn itself and are left out of the check below.
        if (call.contains(locks) || call.startsWith(QLatin1String("flush folder"))) {
            continue;
        }
        // Any write, create, remove, mkdir or "lock" followed by a digit outside the locks folder
        // fails the test, printing the offending call.
        QVERIFY2(!call.contains(QRegularExpression("^(write|create|remove|mkdir|lock \\d)")),
                 qPrintable(call));
        if (call.startsWith(QLatin1String("read "))) {
            // A read is logged as "read <handle> <offset> <length>"; every byte in that span goes
            // into the set, so repeated or overlapping reads count once.
            const qint64 offset = call.section(QLatin1Char(' '), 2, 2).toLongLong();
            for (int i = 0; i < call.section(QLatin1Char(' '), 3, 3).toInt(); ++i) {
                read << offset + i;
            }
        }
    }
    QSet<qint64> expected;
    for (qint64 offset = 0; offset < kSignatureLength; ++offset) {
        expected << offset;
    }
    // A one-byte field adds a single offset, as offset and offset + width - 1 coincide; a two-byte
    // word at offset 100 adds 100 and 101.
    for (const FieldSpec& field : partyFields()) {
        expected << field.offset();
        expected << field.offset() + field.width - 1;
    }
    // A set comparison: order and repeats of reads do not matter, but reading any byte outside the
    // signature and the fields does.
    QCOMPARE(read, expected);
    QVERIFY(!files.anyOpen());
}

// Each row stores a raw value in one field; "read" is the text a plain store receives, "shown"
// what the clamping field keeps.
void TestLoader::storedValues_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("read");  // as the load sets it
    QTest::addColumn<QString>("shown"); // after the field's clamping

    // 0xFFFF reads as 65535, and the field clamps it to its maximum: 999 for MP, 9999 for HP.
    QTest::newRow("word FF FF in MP") << "p1CurMP" << 0xFFFF << "65535"
                                      << "999";
    QTest::newRow("word FF FF in HP") << "p2MaxHP" << 0xFFFF << "65535"
                                      << "9999";
    // Words are read unsigned: 0x8000 gives 32768, not -32768, which then clamps to 9999.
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
    // The chosen field's bytes in the fixture are overwritten with the stored value before the
    // file is put on the memory disk.
    putField(snapshot, *findField(controlName), stored);
    files.disk[QStringLiteral("s.zst")] = snapshot;
    NoScreenPointer pointer;
    Process process(files, pointer);

    // The same file is loaded twice, once into StoredTexts, which keeps each text as set, and once
    // into MemoryFields, whose clamping the "shown" column describes.
    StoredTexts raw;
    QVERIFY(process.LoadSnapshot(raw, QStringLiteral("s.zst")).ok());
    QCOMPARE(raw.text(controlName), read);
    MemoryFields clamped;
    QVERIFY(process.LoadSnapshot(clamped, QStringLiteral("s.zst")).ok());
    QCOMPARE(clamped.text(controlName), shown);
}

void TestLoader::refusedFiles_data() {
    addBadFileRows();
}

// Each bad-file row makes a real file on disk; the load must fail with the row's error code and
// words and name the file by its native path.
void TestLoader::refusedFiles() {
    QFETCH(int, bad);
    const MadeBadFile made(bad);
    QVERIFY(made.made);
    const QString& path = made.path;
    const QString& says = made.file.says;
    const int error = made.file.error;

    DiskFiles disk;
    test::ForwardingFiles files(disk);
    RecordingPointer pointer;
    MemoryFields fields;
    // Every field is first set to "7" so that the loop below can prove a failed load changed no
    // text.
    fillFields(fields, QStringLiteral("7"));
    const Status status = Process(files, pointer).LoadSnapshot(fields, path);
    QVERIFY(status.failed());
    QCOMPARE(status.error().code(), error);
    QVERIFY2(status.error().text().contains(says), qPrintable(status.error().text()));
    QVERIFY(status.error().text().contains(QDir::toNativeSeparators(path)));
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QStringLiteral("7"));
    }
    QVERIFY(made.unchanged()); // nothing created or written
    // The pointer is still set busy and back to normal although the load failed.
    QCOMPARE(pointer.calls, QStringList({"busy", "normal"}));
    // Checked without loading, as a dropped file is before the unsaved-edits question.
    const Status checked = Process(files, pointer).checkSnapshot(path);
    QVERIFY(checked.failed());
    QCOMPARE(checked.error().code(), error);
    QVERIFY(!files.anyOpen());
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
    // Creates the parent folder as well, which the non-ASCII row needs since its name includes a
    // subfolder.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    if (readOnly) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    DiskFiles files;
    NoScreenPointer pointer;
    MemoryFields fields;
    Process process(files, pointer);
    QStringList told;
    process.setNotify([&told](const QString& notice) { told << notice; });
    QVERIFY(process.LoadSnapshot(fields, path).ok());
    QCOMPARE(fields.text(QStringLiteral("p4BHP")),
             QString::number(fixtureValue(fieldAt(4, FieldKey::BHP))));
    // Told where the system says it cannot be written; root may write it all the same.
    const bool writable = QFileInfo(path).isWritable();
    // Whether the file is writable is asked of the system, not assumed from the permissions set
    // above, because a process running as root can still write it.
    QCOMPARE(files.readOnly(path), writable ? ReadOnly::No : ReadOnly::File);
    QCOMPARE(told.size(), writable ? 0 : 1);
}

void TestLoader::readOnlyIsToldAtLoad_data() {
    QTest::addColumn<ReadOnly>("readOnly");
    QTest::addColumn<QString>("told");    // at load; empty when nothing is
    QTest::addColumn<QString>("refused"); // the system's words when the save is
    // "told" is part of the notice given at load; "refused" is part of the system's words in the
    // failed save's error.
    QTest::newRow("writable") << ReadOnly::No << ""
                              << "";
    QTest::newRow("a read-only file") << ReadOnly::File << "or copy it and open the copy"
                                      << "Permission denied";
    QTest::newRow("on a read-only disk")
        << ReadOnly::Medium << "copy the snapshot to a writable disk and open the copy"
        << "Read-only file system";
}

// A snapshot that can only be read loads, and the player is told so at once, with what to
// do, rather than after editing every field in vain; the save then fails and writes nothing.
void TestLoader::readOnlyIsToldAtLoad() {
    QFETCH(ReadOnly, readOnly);
    QFETCH(QString, told);
    QFETCH(QString, refused);
    const QString name = QStringLiteral("/stick/s.zst");
    MemoryFiles files;
    files.memoryDisk().put(name, fixtureSnapshot());
    // The memory disk marks the file read-only either as a file or because its medium is
    // read-only; each kind gives its own advice.
    files.memoryDisk().readOnlyFiles.insert(name, readOnly);
    NoScreenPointer pointer;
    MemoryFields fields;
    Process process(files, pointer, QStringLiteral("/data/undo"));
    QStringList notices;
    process.setNotify([&notices](const QString& notice) { notices << notice; });
    QVERIFY(process.LoadSnapshot(fields, name).ok());
    QCOMPARE(notices.size(), told.isEmpty() ? 0 : 1);
    QVERIFY2(told.isEmpty() ||
                 (notices[0].contains(told) && notices[0].contains(QDir::toNativeSeparators(name))),
             qPrintable(notices.join(QLatin1Char('\n'))));
    // A field is changed so that an accepted save has something to write.
    fields.setText(QStringLiteral("p1LVL"), QStringLiteral("42"));
    const auto saved = process.SaveSnapshot(fields, name);
    QCOMPARE(!saved.ok(), !refused.isEmpty());
    QVERIFY(refused.isEmpty() || saved.save.error().text().contains(refused));
    // A refused save must leave the fixture's bytes exactly; an accepted one must have written
    // something different from them.
    QCOMPARE(files.memoryDisk().files.value(name) == fixtureSnapshot(), !refused.isEmpty());
}

void TestLoader::emptyNameDoesNothing() {
    MemoryFiles files;
    RecordingPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("5"));
    // An empty name succeeds at once, with no pointer change and no file call, and leaves the "5"
    // in each field.
    QVERIFY(Process(files, pointer).LoadSnapshot(fields, QString()).ok());
    QVERIFY(pointer.calls.isEmpty());
    QVERIFY(files.log.isEmpty());
    QCOMPARE(fields.text(QStringLiteral("p1LVL")), QStringLiteral("5"));
}

void TestLoader::failedStepChangesNoText_data() {
    QTest::addColumn<int>("failAt");       // this file operation fails; 0: none
    QTest::addColumn<bool>("failLength");  // the file's size cannot be told
    QTest::addColumn<QString>("lastCall"); // the file is closed all the same
    // failAt 30 makes the 30th file operation fail partway through reading; in both rows the last
    // logged call is "close 1", so the handle is closed even though the load failed.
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
    // Only the query for the file's size fails here; each step of the load itself would succeed.
    files.memoryDisk().failLength = failLength;
    NoScreenPointer pointer;
    MemoryFields fields;
    fillFields(fields, QStringLiteral("5"));
    const Status status = Process(files, pointer).LoadSnapshot(fields, QStringLiteral("s.zst"));
    QVERIFY(status.failed());
    // A failed read and an unknown size are both reported as DeviceIO.
    QCOMPARE(status.error().number, ErrorNumber::DeviceIO);
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(fields.text(field.controlName()), QStringLiteral("5"));
    }
    QCOMPARE(files.log.last(), lastCall);
    QVERIFY(!files.anyOpen());
}

QTEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
