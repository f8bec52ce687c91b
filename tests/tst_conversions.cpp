// SPDX-License-Identifier: MIT
#include "platform/Conversions.h"
#include "platform/DataFolder.h"
#include "platform/PathBytes.h"

#include <QDir>
#include <QTest>

#include <limits>

using namespace tavrel;

// Data-driven test case: each slot ending in _data fills a table with addColumn and newRow, and
// Qt's test runner then calls the slot of the same name without the suffix once per row, where
// QFETCH reads that row's columns.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void numericValue_data();
    void numericValue();
    void textsToBytes_data();
    void textsToBytes();
    void wholeNumbers_data();
    void wholeNumbers();
    void hexTextOfWord_data();
    void hexTextOfWord();
    void hexTextOfDouble_data();
    void hexTextOfDouble();
    void pathBytes_data();
    void pathBytes();
    void everyPathRoundTrips();
    void dataFolderKeepsItsBytes_data();
    void dataFolderKeepsItsBytes();
};

namespace {
// Expected wherever the text's value lies beyond the double range; its negation is expected for
// "-1e400".
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// NumericValue never fails. It reads the number at the start of the text, drops blanks, tabs and
// line feeds inside it, and stops at the first other character. Text with no number reads as 0. An
// &H number of up to four digits is a signed 16-bit value and one of five to eight digits is
// signed 32-bit, so &HFFFF is -1 but &H0FFFF, five digits with its leading zero, is 65535.
void TestConversions::numericValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "42" << 42.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("period alone") << "." << 0.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus") << "+5" << 5.0;
    QTest::newRow("fraction") << "98.6" << 98.6;
    QTest::newRow("leading period") << ".5" << 0.5;
    QTest::newRow("trailing text") << "5abc" << 5.0;
    QTest::newRow("stops at second number") << "24 and 57" << 24.0;
    // The blanks between digits are dropped rather than ending the number, so " 1 2 3" reads as
    // 123.
    QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
    QTest::newRow("tab and line feed") << "\t1\n0" << 10.0;
    QTest::newRow("blank in thousands") << "1 000" << 1000.0;
    // A comma is no grouping mark: reading stops at it, so "9,999" gives 9.
    QTest::newRow("comma ends") << "9,999" << 9.0;
    QTest::newRow("sign blank digit") << " - 5" << -5.0;
    QTest::newRow("exponent e") << "1e3" << 1000.0;
    // D works as an exponent letter, as e does: 5D1 is 5 × 10 = 50.
    QTest::newRow("exponent D") << "5D1" << 50.0;
    QTest::newRow("exponent signed") << "25e-1" << 2.5;
    // An exponent letter with no digits after it, even with a sign, leaves the mantissa's value.
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    QTest::newRow("second period ends") << "1.2.3" << 1.2;
    QTest::newRow("hex") << "&H3E7" << 999.0;
    QTest::newRow("hex lower case") << "&h3e8" << 1000.0;
    QTest::newRow("hex 16-bit -1") << "&HFFFF" << -1.0;
    // 8000 hex is 32768, which as a signed 16-bit value is -32768.
    QTest::newRow("hex 16-bit min") << "&H8000" << -32768.0;
    QTest::newRow("hex five digits is 32-bit") << "&H0FFFF" << 65535.0;
    QTest::newRow("hex 10000") << "&H10000" << 65536.0;
    QTest::newRow("hex 2710") << "&H2710" << 10000.0;
    QTest::newRow("hex 32-bit -1") << "&HFFFFFFFF" << -1.0;
    QTest::newRow("hex 32-bit max") << "&H7FFFFFFF" << 2147483647.0;
    // More than eight hex digits do not wrap around to 32 bits; they read as infinity.
    QTest::newRow("hex nine digits is too large") << "&H123456789" << kInf;
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Octal follows the same digit-width rule: 177777 octal is 65535 and fits 16 bits, so it reads
    // -1, while 200000 octal is 65536 and so is read as 32-bit.
    QTest::newRow("octal 16-bit -1") << "&O177777" << -1.0;
    QTest::newRow("octal 32-bit") << "&O200000" << 65536.0;
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("huge exponent") << "1e400" << kInf;
    QTest::newRow("huge negative") << "-1e400" << -kInf;
    QTest::newRow("huge mantissa") << QString(400, QLatin1Char('9')) << kInf;
    // The three fraction places offset the exponent: 0.001e311 is 1e308, in range, though 1e311
    // alone would not be.
    QTest::newRow("huge fraction exponent") << "0.001e311" << 1e308;
    QTest::newRow("tiny") << "1e-400" << 0.0;
    QTest::newRow("tiny with long integer part") << "100e-400" << 0.0;
    // An exponent too large for an int still gives infinity.
    QTest::newRow("exponent beyond int") << "1e99999999999999999999" << kInf;
    // Only ASCII digits count: U+0664, an Arabic-Indic digit, ends the number after the 4.
    QTest::newRow("non-ASCII digit ends") << QString::fromUtf8("4\u0664") << 4.0;
}

void TestConversions::numericValue() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumericValue(text), value);
}

void TestConversions::textsToBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte"); // -6 overflow, -13 type mismatch

    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("blanks around") << " 42 " << 42;
    QTest::newRow("hex") << "&H2A" << 42;
    QTest::newRow("exponent") << "1e1" << 10;
    QTest::newRow("rounds up") << "98.6" << 99;
    QTest::newRow("half to even down") << "12.5" << 12;
    QTest::newRow("half to even up") << "13.5" << 14;
    QTest::newRow("small negative rounds to zero") << "-0.4" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "255" << 255;
    QTest::newRow("rounds past largest") << "255.5" << -6;
    QTest::newRow("too large") << "300" << -6;
    QTest::newRow("negative") << "-1" << -6;
    QTest::newRow("hex -1") << "&HFFFF" << -6;
    QTest::newRow("infinite") << "1e400" << -6;
    QTest::newRow("blank inside") << "4 2" << -13;
    QTest::newRow("trailing text") << "5abc" << -13;
    QTest::newRow("sign alone") << "-" << -13;
    QTest::newRow("empty") << "" << -13;
    QTest::newRow("blanks only") << "   " << -13;
    QTest::newRow("hex prefix alone") << "&H" << -13;
    QTest::newRow("comma") << "9,9" << -13;
    QTest::newRow("dangling exponent") << "1e" << -13;
    // Found by fuzzing: a form feed is no blank here, as NumericValue reads it as no number.
    QTest::newRow("form feed before") << "\f\f25.5" << -13;
    // The tab and line feed around the number are trimmed, and 25.5 rounds to the even 26.
    QTest::newRow("tab and line feed around") << "\t25.5\n" << 26;
}

void TestConversions::textsToBytes() {
    QFETCH(QString, text);
    QFETCH(int, byte);
    const auto result = textToByte(text);
    // A negative expected byte means the call must fail with the negated code, so -6 checks for
    // error code 6.
    if (byte >= 0) {
        QVERIFY(result.ok());
        QCOMPARE(int(result.value()), byte);
    } else {
        QVERIFY(!result.ok());
        QCOMPARE(result.error().code(), -byte);
    }
}

// When whole is false, value is not read, so 0.0 only fills the column. Empty text and blanks
// alone count as whole, with value 0.
void TestConversions::wholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole"); // the whole text is its number
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "42" << true << 42.0;
    QTest::newRow("blanks around") << " 42 " << true << 42.0;
    QTest::newRow("blanks inside") << "1 000" << true << 1000.0;
    QTest::newRow("empty") << "" << true << 0.0;
    QTest::newRow("blanks only") << " \t" << true << 0.0;
    QTest::newRow("fraction") << "98.6" << true << 98.6;
    QTest::newRow("exponent") << "5e1" << true << 50.0;
    QTest::newRow("hex") << "&H10" << true << 16.0;
    QTest::newRow("octal") << "&O17" << true << 15.0;
    QTest::newRow("two decimals") << "1.50" << true << 1.5;
    QTest::newRow("comma") << "1,000" << false << 0.0;
    // "1.000" is refused while "1.50" passes: these rows fix that a single period before exactly
    // three digits is not accepted as a fraction.
    QTest::newRow("period grouping") << "1.000" << false << 0.0;
    QTest::newRow("two period groups") << "1.000.000" << false << 0.0;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("C hex") << "0x10" << false << 0.0;
    QTest::newRow("words after") << "24 and 57" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("hex prefix alone") << "&H" << false << 0.0;
    QTest::newRow("exponent without digits") << "5e" << false << 0.0;
}

// Where the whole text is a number, its value is NumericValue's; where it is not, the text
// is refused rather than read as the number it begins with.
void TestConversions::wholeNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(double, value);
    const auto result = wholeNumericValue(text);
    QCOMPARE(result.ok(), whole);
    if (whole) {
        QCOMPARE(result.value(), value);
        QCOMPARE(result.value(), NumericValue(text));
    } else {
        QCOMPARE(result.error().number, ErrorNumber::TypeMismatch);
    }
}

// Words are written as 16-bit two's complement in upper case without leading zeros, so -1 gives
// FFFF and 0 gives "0".
void TestConversions::hexTextOfWord_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("hex");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("255") << 255 << "FF";
    QTest::newRow("4660") << 4660 << "1234";
    QTest::newRow("-1") << -1 << "FFFF";
    QTest::newRow("-32768") << -32768 << "8000";
}

void TestConversions::hexTextOfWord() {
    QFETCH(int, word);
    QFETCH(QString, hex);
    // The cast picks the 16-bit overload; an int argument could resolve to another one.
    QCOMPARE(hexText(static_cast<qint16>(word)), hex);
}

// The double is rounded half to even, then written as a signed 32-bit value: -1 takes eight digits
// here, against four for a word, and 2147483648 is one past the largest int, so it overflows.
void TestConversions::hexTextOfDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("hex"); // empty: overflow
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("half down to even") << 12.5 << "C";
    QTest::newRow("half up to even") << 13.5 << "E";
    QTest::newRow("9999") << 9999.0 << "270F";
    QTest::newRow("65536") << 65536.0 << "10000";
    QTest::newRow("-1 is 8 digits") << -1.0 << "FFFFFFFF";
    QTest::newRow("int max") << 2147483647.0 << "7FFFFFFF";
    QTest::newRow("past int max") << 2147483648.0 << "";
    QTest::newRow("infinite") << kInf << "";
}

void TestConversions::hexTextOfDouble() {
    QFETCH(double, value);
    QFETCH(QString, hex);
    const auto result = hexText(value);
    // The save must fail exactly in the rows whose expected text is empty.
    QCOMPARE(result.ok(), !hex.isEmpty());
    if (result.ok()) {
        QCOMPARE(result.value(), hex);
    } else {
        QCOMPARE(result.error().number, ErrorNumber::Overflow);
    }
}

// A file name's bytes survive the trip through a QString, and the name is shown escaped
// where it is not text: two names that differ in one byte never become one.
void TestConversions::pathBytes_data() {
    // Valid UTF-8 is shown as its characters. Every byte outside a valid sequence is shown as \x
    // and two hex digits, and that includes overlong forms, encoded surrogates and code points
    // beyond U+10FFFF.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/saves/party 1.zst") << "/saves/party 1.zst";
    QTest::newRow("accents and kana") << QByteArray("/s/Gr\xC3\xB6\xC3\x9F"
                                                    "e \xE3\x83\x91.zst")
                                      << QStringLiteral("/s/Größe パ.zst");
    QTest::newRow("four-byte letter")
        << QByteArray("\xF0\x9F\x8E\xAE.zst") << QStringLiteral("🎮.zst");
    QTest::newRow("a lone byte") << QByteArray("a\xFF.zst") << "a\\xFF.zst";
    QTest::newRow("another lone byte") << QByteArray("a\xFE.zst") << "a\\xFE.zst";
    QTest::newRow("cut-off sequence") << QByteArray("a\xC3") << "a\\xC3";
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << "\\xC0\\xAF";
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB3\xBF") << "\\xED\\xB3\\xBF";
    QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80") << "\\xF4\\x90\\x80\\x80";
}

void TestConversions::pathBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString path = decodePath(bytes);
    // Decoding followed by encoding must give back the same bytes, even where they are not UTF-8.
    QCOMPARE(encodePath(path), bytes);
    // The expected text is converted with native separators, so the rows also hold where "/" is
    // shown as "\".
    QCOMPARE(shownPath(path), QDir::toNativeSeparators(shown));
}

// Every name of one or two bytes, and each of those before and after text.
void TestConversions::everyPathRoundTrips() {
    // A second of -1 stands for a one-byte name, giving 256 × 257 = 65792 names. Each is checked
    // alone and again between "x" and "é" (C3 A9), so stray bytes also sit next to valid
    // multi-byte text.
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            QByteArray bytes(1, char(first));
            if (second >= 0) {
                bytes += char(second);
            }
            for (const QByteArray& name : {bytes, "x" + bytes + "\xC3\xA9"}) {
                if (encodePath(decodePath(name)) != name) {
                    // The failing name is reported in hex, which stays readable when its bytes are
                    // not text.
                    QFAIL(qPrintable(QString::fromLatin1(name.toHex())));
                }
            }
        }
    }
}

// An empty value leaves the variable unset. TAVREL_DATA_HOME comes first, then XDG_DATA_HOME if it
// is absolute; otherwise the folder is HOME followed by /.local/share.
void TestConversions::dataFolderKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("chosen"); // TAVREL_DATA_HOME
    QTest::addColumn<QByteArray>("xdg");    // XDG_DATA_HOME
    QTest::addColumn<QByteArray>("home");   // HOME
    QTest::addColumn<QByteArray>("folder"); // the undo folder, as bytes
    QTest::newRow("chosen, not UTF-8") << QByteArray("/x\xFF") << QByteArray("/xdg")
                                       << QByteArray("/home/j") << QByteArray("/x\xFF");
    QTest::newRow("chosen, another byte")
        << QByteArray("/x\xFE") << QByteArray() << QByteArray() << QByteArray("/x\xFE");
    QTest::newRow("data home, not UTF-8") << QByteArray() << QByteArray("/d\xE9ja")
                                          << QByteArray("/home/j") << QByteArray("/d\xE9ja");
    QTest::newRow("data home relative: not taken")
        << QByteArray() << QByteArray("share") << QByteArray("/home/j\xF6rg")
        << QByteArray("/home/j\xF6rg/.local/share");
    QTest::newRow("home folder, not UTF-8")
        << QByteArray() << QByteArray() << QByteArray("/home/j\xF6rg")
        << QByteArray("/home/j\xF6rg/.local/share");
}

// The data folder is the system's bytes, as any file name: two folders that differ in one
// byte never share their records and histories, and none is made beside the real one.
void TestConversions::dataFolderKeepsItsBytes() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, folder);
    const char* const names[] = {"TAVREL_DATA_HOME", "XDG_DATA_HOME", "HOME"};
    const QByteArray values[] = {chosen, xdg, home};
    QList<QByteArray> before;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        before << qgetenv(names[i]);
        // Each variable is saved, then set to the row's bytes or unset when the row's value is
        // empty.
        values[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], values[i]);
    }
    // The folder is encoded back to bytes, so a byte lost or replaced while passing through
    // QString would show in the comparison.
    const QByteArray undo = encodePath(dataFolder(QStringLiteral("undo")));
    // The environment is restored before QCOMPARE, which returns from the slot on failure, so
    // later rows start from the values the process had. A variable that was set but empty before
    // comes back unset.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        before[qsizetype(i)].isEmpty() ? qunsetenv(names[i])
                                       : qputenv(names[i], before[qsizetype(i)]);
    }
    // The program's folder and the undo subfolder are appended to whichever base folder was taken.
    QCOMPARE(undo, folder + "/tavrel-editor/undo");
#else
    QSKIP("the system gives these names as text");
#endif
}

// No application object is made, as none of these slots needs one.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
