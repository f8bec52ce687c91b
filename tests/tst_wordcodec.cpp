// SPDX-License-Identifier: MIT
#include "platform/Conversions.h"
#include "snapshot/WordCodec.h"
#include "tests/Fixtures.h"
#include "tests/MemoryFiles.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

// Checks the two ends of how 16-bit words move between numbers and snapshot bytes: parsing hex
// text and widening signed words into unsigned values, and PutWord writing a rounded value as two
// bytes. Each data-driven slot pairs a _data table with a body that fetches one row and compares a
// single result. The PutWord cases run against an in-memory file system whose log records every
// open and write, so they can check what changed and which writes were made. The last case writes
// every value from 0 to 65535 and reads each one back.
class TestWordCodec : public QObject {
    Q_OBJECT

private slots:
    void hexToUnsigned_data();
    void hexToUnsigned();
    void wordToUnsigned_data();
    void wordToUnsigned();
    void putWord_data();
    void putWord();
    void putWordRefusesValuesOutsideAWord();
    void everyWordRoundTrips();
};

void TestWordCodec::hexToUnsigned_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // The optional &H prefix and the digits are case-insensitive, so all four spellings give 255.
    QTest::newRow("FF") << "FF" << qint64(255);
    QTest::newRow("ff") << "ff" << qint64(255);
    QTest::newRow("&HFF") << "&HFF" << qint64(255);
    QTest::newRow("&hff") << "&hff" << qint64(255);
    QTest::newRow("0000FFFF") << "0000FFFF" << qint64(65535);
    QTest::newRow("FFFFFFFF") << "FFFFFFFF" << qint64(4294967295);
    // Only the last eight hex digits count: 0x123456789 keeps 0x23456789, which is 591751049.
    QTest::newRow("nine digits keep the last eight") << "123456789" << qint64(591751049);
    // Any text that is not a plain run of hex digits, with or without one prefix, gives 0 rather
    // than an error.
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("prefix alone") << "&H" << qint64(0);
    QTest::newRow("letter past F") << "12G" << qint64(0);
    QTest::newRow("period") << "1.5" << qint64(0);
    QTest::newRow("sign") << "-1" << qint64(0);
    QTest::newRow("double prefix") << "&H&H" << qint64(0);
    QTest::newRow("blank") << "1 2" << qint64(0);
}

void TestWordCodec::hexToUnsigned() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(HexToUnsigned(text), value);
}

void TestWordCodec::wordToUnsigned_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<qint64>("value");
    QTest::newRow("0") << 0 << qint64(0);
    QTest::newRow("255") << 255 << qint64(255);
    QTest::newRow("4660") << 4660 << qint64(4660);
    QTest::newRow("32767") << 32767 << qint64(32767);
    // A negative word is read as its two's-complement bit pattern, so 65536 is added: -32768 gives
    // 32768 and -1 gives 65535.
    QTest::newRow("-32768") << -32768 << qint64(32768);
    QTest::newRow("-1") << -1 << qint64(65535);
}

void TestWordCodec::wordToUnsigned() {
    QFETCH(int, word);
    QFETCH(qint64, value);
    QCOMPARE(WordToUnsigned(static_cast<qint16>(word)), value);
}

void TestWordCodec::putWord_data() {
    QTest::addColumn<double>("value");
    // Little-endian: 300 is 0x012C, so it is stored as 2C then 01.
    QTest::addColumn<QByteArray>("bytes"); // low, high
    QTest::newRow("0") << 0.0 << QByteArray("\x00\x00", 2);
    QTest::newRow("255") << 255.0 << QByteArray("\xFF\x00", 2);
    QTest::newRow("256") << 256.0 << QByteArray("\x00\x01", 2);
    QTest::newRow("300") << 300.0 << QByteArray("\x2C\x01", 2);
    QTest::newRow("4095") << 4095.0 << QByteArray("\xFF\x0F", 2);
    QTest::newRow("4096") << 4096.0 << QByteArray("\x00\x10", 2);
    QTest::newRow("9999") << 9999.0 << QByteArray("\x0F\x27", 2);
    QTest::newRow("65535") << 65535.0 << QByteArray("\xFF\xFF", 2);
    // Halves round to the even neighbour: 12.5 becomes 12 (0x0C) and 13.5 becomes 14 (0x0E).
    QTest::newRow("12.5 to even") << 12.5 << QByteArray("\x0C\x00", 2);
    QTest::newRow("13.5 to even") << 13.5 << QByteArray("\x0E\x00", 2);
    QTest::newRow("0.4") << 0.4 << QByteArray("\x00\x00", 2);
}

void TestWordCodec::putWord() {
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    MemoryFiles files;
    const QByteArray before = fixtureSnapshot();
    files.disk[QStringLiteral("s.zst")] = before;
    const auto file = OpenFile::open(files, QStringLiteral("s.zst"), OpenMode::ReadWrite);
    QVERIFY(file.ok());
    // The CurHP field of record 3 serves as an example of a word field inside the fixture
    // snapshot.
    const FieldSpec& hp = fieldAt(3, FieldKey::CurHP);
    QVERIFY(PutWord(file.value(), hp.offset(), value).ok());

    const QByteArray after = files.disk[QStringLiteral("s.zst")];
    QCOMPARE(after.mid(hp.offset(), 2), bytes);
    // No byte outside the word's two positions may change.
    for (const qint64 position : differences(before, after)) {
        QVERIFY(position == hp.position || position == hp.position + 1);
    }
    // PutWord opens the file once and then writes the low byte and the high byte as two separate
    // writes, in that order.
    QCOMPARE(files.log, QStringList({"open s.zst 1", QStringLiteral("write 1 %1").arg(hp.offset()),
                                     QStringLiteral("write 1 %1").arg(hp.offset() + 1)}));
    // The encoding the undo record and the fixtures use agrees, both ways.
    QCOMPARE(storedBytes(storedValue(bytes), 2), bytes);
    QCOMPARE(double(storedValue(bytes)), roundHalfEven(value));
}

void TestWordCodec::putWordRefusesValuesOutsideAWord() {
    // 65535.5 is refused too, since half-even rounding takes it to 65536, one past the largest
    // word.
    for (const double value : {-1.0, 65535.5, 65536.0, 1e300}) {
        MemoryFiles files;
        files.disk[QStringLiteral("s.zst")] = fixtureSnapshot();
        const auto file = OpenFile::open(files, QStringLiteral("s.zst"), OpenMode::ReadWrite);
        QVERIFY(file.ok());
        const Status status = PutWord(file.value(), fieldAt(3, FieldKey::CurHP).offset(), value);
        QVERIFY(status.failed());
        QCOMPARE(status.error().number, ErrorNumber::Overflow);
        // A refused value must leave the file untouched, with no partial write.
        QVERIFY(files.writes().isEmpty());
    }
}

// Every value a word can hold, written by PutWord and read back as the loader reads it.
void TestWordCodec::everyWordRoundTrips() {
    MemoryFiles files;
    const QString name = QStringLiteral("s.zst");
    // The file holds four zero bytes and the word goes at offset 2, so it fills the last two
    // bytes.
    files.disk[name] = QByteArray(4, '\0');
    const auto file = OpenFile::open(files, name, OpenMode::ReadWrite);
    QVERIFY(file.ok());
    for (int value = 0; value <= 0xFFFF; ++value) {
        QVERIFY(PutWord(file.value(), 2, value).ok());
        // getWord gives back a signed word, and WordToUnsigned widens it to compare with the loop
        // value.
        const auto word = file.value().getWord(2);
        QVERIFY(word.ok());
        if (WordToUnsigned(word.value()) != value) {
            QFAIL(qPrintable(QStringLiteral("value %1 read back as %2")
                                 .arg(value)
                                 .arg(WordToUnsigned(word.value()))));
        }
        // Clearing the log keeps it from piling up across the 65536 rounds.
        files.log.clear();
    }
}

// No application object is built, since these cases use no event loop or timers.
QTEST_APPLESS_MAIN(TestWordCodec)
#include "tst_wordcodec.moc"
