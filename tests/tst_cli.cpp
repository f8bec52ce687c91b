// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "editor/frmEditor.h"
#include "platform/DataFolder.h"
#include "platform/DiskFiles.h"
#include "snapshot/SaveHistory.h"
#include "snapshot/WordCodec.h"
#include "tests/BadFiles.h"
#include "tests/FaultyFiles.h"
#include "tests/Fixtures.h"
#include "tests/Modals.h"
#include "tests/TypedCases.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tavrel;
using namespace tavrel::test;

using Bytes = QMap<qint64, int>; // position -> new byte value

// Runs the command line in this process through runHere, or as the built program through run. It
// then checks the exit status, both output streams and every byte of the files left behind.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commands_data();
    void historyAndRevert();
    void namesDifferingInOneByteStayApart();
    void dataFolderNamedInAnyBytes();
    void historyThatCannotBeWritten();
    void emulatorHoldsTheSnapshotOpen();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void commands();
    void copiesAPartyThroughJson();
    void jsonMatchesTheWindow();
    void outputThatCannotBeWritten();
    void nameThatCannotBeRepresented();
    void nameInAnyScript();
    void killedAtEveryStep();
    void twoSetsAtOnce();
    void typedNumbers_data();
    void typedNumbers();

private:
    using Run = ProgramRun;
    // In this process, as a script's call would run, with in as standard input.
    static Run runHere(const QStringList& arguments, const QByteArray& in = {});
    // The real program.
    static Run run(const QStringList& arguments,
                   const QString& program = QStringLiteral(TAVREL_CLI), int killAt = 0);
    // Made the current folder in initTestCase, so relative names such as "-x.zst", "s.zst" and
    // "d.zst" are made in it; it is removed with the test object.
    QTemporaryDir dir_;
};

// Relative names are used for more than "-x.zst": the byte-named folder tests change into
// subfolders, then come back here.
void TestCli::initTestCase() {
    // Names without a folder ("-x.zst") are the test's own files.
    QVERIFY(QDir::setCurrent(dir_.path()));
}

// Runs cli::run on the real disk through DiskFiles, with output caught in strings. Both streams
// are flushed before the strings are returned, because QTextStream buffers. The last member is
// false, because a run in this process is never killed.
TestCli::Run TestCli::runHere(const QStringList& arguments, const QByteArray& in) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QBuffer input;
    input.setData(in);
    input.open(QIODevice::ReadOnly);
    DiskFiles files;
    const int status = cli::run(arguments, outStream, errStream, files, &input);
    outStream.flush();
    errStream.flush();
    return {status, out, err, false};
}

// TAVREL_KILL_AT is added only for a positive killAt. A killAt of 0 leaves the environment as the
// system gives it, so the program runs to its end.
TestCli::Run TestCli::run(const QStringList& arguments, const QString& program, int killAt) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (killAt > 0) {
        environment.insert(QStringLiteral("TAVREL_KILL_AT"), QString::number(killAt));
    }
    return runProgram(program, arguments, environment);
}

namespace {

// A field's bytes in a snapshot: the positions and values that a value stores there.
Bytes bytesOf(const QString& controlName, int value) {
    // storedBytes gives the value in the field's width. Keys start at field.position, counted from
    // 1 as in the field table. A two-byte field at position p gives keys p and p+1.
    const FieldSpec& field = *findField(controlName);
    const QByteArray stored = storedBytes(value, field.width);
    Bytes bytes;
    for (int i = 0; i < field.width; ++i) {
        bytes.insert(field.position + i, static_cast<quint8>(stored[i]));
    }
    return bytes;
}

// Where both maps hold a position, insert keeps b's value, so the right-hand side of + wins.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(b);
    return a;
}

// A slot's ten values, in the table's key order (LVL, CurHP, MaxHP, CurMP, MaxMP, ATK, AGI,
// DEF, MaP, BHP).
Bytes slotBytes(int slot, const std::array<int, kKeyCount>& values) {
    // The int is cast to FieldKey, so the array's order must follow the enum's order. In slotBytes
    // calls, BHP therefore comes last, not where show prints it.
    Bytes bytes;
    for (int key = 0; key < kKeyCount; ++key) {
        bytes.insert(bytesOf(fieldAt(slot, FieldKey(key)).controlName(),
                             values[static_cast<std::size_t>(key)]));
    }
    return bytes;
}

// Stored above their maximum: shown as stored, marked, and left alone by a set of others.
const Bytes kOverMaximum =
    bytesOf("p1LVL", 150) + bytesOf("p1MaxHP", 65535) + bytesOf("p1ATK", 200);

} // namespace

// FILE and OTHER are replaced by paths in commands(). "stored" is written over the fixture before
// the run, and "changed" is what the file must differ by afterwards. The expected out is only the
// start of standard output, while the expected err is only a part of standard error.
void TestCli::commands_data() {
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the fixture's path
    QTest::addColumn<QByteArray>("in");         // standard input
    QTest::addColumn<Bytes>("stored");          // the fixture, changed here before the run
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error holds
    QTest::addColumn<Bytes>("changed");

    // These are the fixture's values, which the other rows rely on. For example, slot 2 has LVL
    // 20, CurHP 421 and MaxHP 432, and slot 4 has BHP 729.
    QTest::newRow("show table")
        << QStringList{"show", "FILE"} << QByteArray() << Bytes{} << 0
        << "Slot   LVL  CurHP  MaxHP  CurMP  MaxMP    BHP    ATK    AGI    DEF    MaP\n"
           "1       10    311    322    333    344    399     15     16     17     18\n"
           "2       20    421    432    443    454    509     25     26     27     28\n"
           "3       30    531    542    553    564    619     35     36     37     38\n"
           "4       40    641    652    663    674    729     45     46     47     48\n"
        << "" << Bytes{};
    // Values stored above the maximum are printed as stored, marked with a star, and explained
    // once below the table.
    QTest::newRow("show stored values above the maximum")
        << QStringList{"show", "FILE"} << QByteArray() << kOverMaximum << 0
        << "Slot   LVL  CurHP  MaxHP  CurMP  MaxMP    BHP    ATK    AGI    DEF    MaP\n"
           "1      150*   311  65535*   333    344    399    200*    16     17     18\n"
           "2       20    421    432    443    454    509     25     26     27     28\n"
           "3       30    531    542    553    564    619     35     36     37     38\n"
           "4       40    641    652    663    674    729     45     46     47     48\n"
           "* stored above the field's maximum; the editor shows and saves it lowered to the "
           "maximum.\n"
        << "" << Bytes{};
    // Only the first slot's start is compared. Its keys come in alphabetical order, as QJsonObject
    // keeps them, and over_maximum lists the control names in table order.
    QTest::newRow("show json")
        << QStringList{"show", "--json", "FILE"} << QByteArray() << kOverMaximum << 0
        << "{\"over_maximum\":[\"p1LVL\",\"p1MaxHP\",\"p1ATK\"],\"slots\":[{\"AGI\":16,"
           "\"ATK\":200,\"BHP\":399,\"CurHP\":311,\"CurMP\":333,\"DEF\":17,\"LVL\":150,"
           "\"MaP\":18,\"MaxHP\":65535,"
        << "" << Bytes{};
    // An option is still taken as one after the file name.
    QTest::newRow("show json, option after the file")
        << QStringList{"show", "FILE", "--json"} << QByteArray() << Bytes{} << 0
        << "{\"over_maximum\":[],\"slots\":[{"
        << "" << Bytes{};
    // "--" ends the options, so "-x.zst" is a name. commands() writes that file in the current
    // folder.
    QTest::newRow("show a file named like an option, after --")
        << QStringList{"show", "--", "-x.zst"} << QByteArray() << Bytes{} << 0 << "Slot"
        << "" << Bytes{};
    QTest::newRow("set two fields") << QStringList{"set", "FILE", "p2LVL=42", "p3CurHP=300"}
                                    << QByteArray() << Bytes{} << 0 << ""
                                    << "" << bytesOf("p2LVL", 42) + bytesOf("p3CurHP", 300);
    // The over-maximum bytes in kOverMaximum are neither lowered nor rewritten when another field
    // is set. Only p2LVL may change.
    QTest::newRow("set writes only the named fields")
        << QStringList{"set", "FILE", "p2LVL=42"} << QByteArray() << kOverMaximum << 0 << ""
        << "" << bytesOf("p2LVL", 42);
    QTest::newRow("set a plus sign and leading zeros")
        << QStringList{"set", "FILE", "p2LVL=+042"} << QByteArray() << Bytes{} << 0 << ""
        << "" << bytesOf("p2LVL", 42);
    // The maximum itself is accepted.
    QTest::newRow("set the maximum")
        << QStringList{"set", "FILE", "p4BHP=9999"} << QByteArray() << Bytes{} << 0 << ""
        << "" << bytesOf("p4BHP", 9999);
    // Anything but a whole number in range is refused, with nothing written.
    const QStringList refused{"3OO",
                              "inf",
                              "abc",
                              "nan",
                              "0x10",
                              "&H10",
                              QString::fromUtf8("４２"),
                              "",
                              "1,000",
                              "10000",
                              "-1",
                              " 42",
                              "42 ",
                              "4 2",
                              "1e3",
                              "99.0",
                              "99999999999999999999",
                              "%4",
                              "42\n",
                              "42\r\n"};
    // Each refused value comes after a valid p2LVL=5, and no byte may change, so one refused value
    // stops the whole set. The status is 3, and the message gives the caption, the name and
    // CurHP's range.
    for (const QString& value : refused) {
        QTest::addRow("set refuses \"%s\"", qPrintable(value))
            << QStringList{"set", "FILE", "p2LVL=5", "p1CurHP=" + value} << QByteArray() << Bytes{}
            << 3 << ""
            << "Chara in Slot 1: HP current (p1CurHP): \"" + value +
                   "\" is not a whole number from 0 to 9999"
            << Bytes{};
    }
    // With --as-typed, a value above the maximum is lowered rather than refused: 5000 becomes
    // MaxMP's 999.
    QTest::newRow("set --as-typed lowers to the maximum")
        << QStringList{"set", "--as-typed", "FILE", "p1MaxMP=5000"} << QByteArray() << Bytes{} << 0
        << ""
        << "" << bytesOf("p1MaxMP", 999);
    // --as-typed also works after the assignments. "&H10" reads as 16, and "1 000" reads as 1000
    // once its blank is dropped.
    QTest::newRow("set --as-typed reads as the window does")
        << QStringList{"set", "FILE", "p1CurHP=&H10", "p2MaxHP=1 000", "--as-typed"} << QByteArray()
        << Bytes{} << 0 << ""
        << "" << bytesOf("p1CurHP", 16) + bytesOf("p2MaxHP", 1000);
    // The refused texts are counted and listed together, each with its range, and the status is 3.
    QTest::newRow("set --as-typed refuses what the window refuses")
        << QStringList{"set", "FILE", "p1CurHP=3OO", "p2CurMP=1.000", "--as-typed"} << QByteArray()
        << Bytes{} << 3 << ""
        << "2 fields: these texts cannot be saved:\n"
           "Chara in Slot 1: HP current: \"3OO\" is not a number. (0 to 9999)\n"
           "Chara in Slot 2: MP current: \"1.000\" is not a number. (0 to 999)"
        << Bytes{};
    // A placeholder typed is told as typed, not filled in with the field's maximum.
    QTest::newRow("set --as-typed refuses a typed placeholder")
        << QStringList{"set", "FILE", "p1CurHP=%3", "p2CurMP=%1", "--as-typed"} << QByteArray()
        << Bytes{} << 3 << ""
        << "2 fields: these texts cannot be saved:\n"
           "Chara in Slot 1: HP current: \"%3\" is not a number. (0 to 9999)\n"
           "Chara in Slot 2: MP current: \"%1\" is not a number. (0 to 999)"
        << Bytes{};
    // ATK is a one-byte field, and its message gives no range.
    QTest::newRow("set --as-typed, text that is no byte")
        << QStringList{"set", "--as-typed", "FILE", "p2LVL=5", "p2ATK=abc"} << QByteArray()
        << Bytes{} << 3 << ""
        << "Chara in Slot 2: Strength: \"abc\" is not a number" << Bytes{};
    // Each object names a slot and the keys to set. Only those keys are written.
    QTest::newRow("set from JSON")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":2,"LVL":42},{"slot":4,"BHP":1234}]})") << Bytes{} << 0
        << ""
        << "" << bytesOf("p2LVL", 42) + bytesOf("p4BHP", 1234);
    // The over_maximum list that show --json prints is taken without complaint, so show's output
    // can be fed back as it is.
    QTest::newRow("set from JSON with over_maximum")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"over_maximum":[],"slots":[{"slot":1,"ATK":7}]})") << Bytes{} << 0 << ""
        << "" << bytesOf("p1ATK", 7);
    // Without --as-typed, a JSON value above the maximum is refused like a typed one, with status
    // 3.
    QTest::newRow("set from JSON, value above the maximum")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":150}]})") << Bytes{} << 3 << ""
        << "(p1LVL): \"150\" is not a whole number from 0 to 99" << Bytes{};
    // With --as-typed, the same 150 is lowered to LVL's 99.
    QTest::newRow("set from JSON --as-typed lowers")
        << QStringList{"set", "--json", "-", "--as-typed", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":150}]})") << Bytes{} << 0 << ""
        << "" << bytesOf("p1LVL", 99);
    // An unknown key or slot is a fault in the input, so the status is 2, not the 3 of a refused
    // value.
    QTest::newRow("set from JSON, unknown key")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"Luck":5}]})") << Bytes{} << 2 << ""
        << "slot 1: \"Luck\" is not a field key" << Bytes{};
    QTest::newRow("set from JSON, unknown slot")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":5,"LVL":5}]})") << Bytes{} << 2 << ""
        << "needs a \"slot\" from 1 to 4" << Bytes{};
    // `{"slots":[` is ten characters long, and the error is placed at the last of them, where the
    // input ends.
    QTest::newRow("set from invalid JSON") << QStringList{"set", "--json", "-", "FILE"}
                                           << QByteArray(R"({"slots":[)") << Bytes{} << 2 << ""
                                           << "the JSON is not valid at character 10" << Bytes{};
    // Only whole numbers written as such: the parser would read 5e1 as 50 and
    // 50.0000000000000001 as 50, and a number beyond any integer has no exact value.
    for (const char* number :
         {"1e300", "-1e300", "9.3e18", "1e19", "5e1", "50.0000000000000001", "-0", "7.0"}) {
        // Each of these numbers ends the run with status 2 before any value is checked against the
        // field.
        QTest::addRow("set from JSON, %s", number)
            << QStringList{"set", "--json", "-", "FILE"}
            << QByteArray(R"({"slots":[{"slot":1,"LVL":)") + number + "}]}" << Bytes{} << 2 << ""
            << "written as such, without a point or an exponent" << Bytes{};
    }
    // A slot number written with a point is refused in the same way.
    QTest::newRow("set from JSON, a slot written with a point")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1.0,"LVL":5}]})") << Bytes{} << 2 << ""
        << "the number \"1.0\"" << Bytes{};
    // Twenty nines are a whole number but no integer value. The refusal is the status-3 message
    // for the field, of which only the start is checked.
    QTest::newRow("set from JSON, a whole number beyond any integer")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":99999999999999999999}]})") << Bytes{} << 3 << ""
        << "(p1LVL): \"" << Bytes{};
    // The document is thirty characters long. The line feed and NUL after it put the error just
    // past its end.
    QTest::newRow("set from JSON, something after the document")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":5}]})") + QByteArray("\n\0junk", 6) << Bytes{}
        << 2 << ""
        << "at character 31" << Bytes{}; // the parser itself refuses it
    // Arrays inside a value are refused as deeper than any output of show.
    QTest::newRow("set from JSON, nested deeper than a party")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":[[5]]}]})") << Bytes{} << 2 << ""
        << "nests deeper than show --json prints it" << Bytes{};
    // This is about six megabytes, under the standard input bound, so only the count of values
    // stops it.
    QTest::newRow("set from JSON, two million small objects")
        << QStringList{"set", "--json", "-", "FILE"}
        << R"({"slots":[)" + QByteArray("{},").repeated(2000000) + "{}]}" << Bytes{} << 2 << ""
        << "holds more than 1024 values" << Bytes{};
    // A refused value of megabytes is not echoed whole.
    QTest::newRow("set a value of ten thousand digits")
        << QStringList{"set", "FILE", "p1LVL=" + QString(10000, QLatin1Char('9'))} << QByteArray()
        << Bytes{} << 3 << ""
        << "\"9999999999999999999999999999999999999999…\" (10000 characters) is not a whole number"
        << Bytes{};
    // What a script gives twice is a mistake, not the last word.
    QTest::newRow("set the same field twice")
        << QStringList{"set", "FILE", "p2LVL=5", "p2LVL=6"} << QByteArray() << Bytes{} << 2 << ""
        << "p2LVL is given twice" << Bytes{};
    // The second "LVL" has a blank before its colon and is still found. A duplicate must be found
    // whatever the spacing.
    QTest::newRow("set from JSON, a key twice")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":5,"LVL" :6}]})") << Bytes{} << 2 << ""
        << "the JSON has \"LVL\" twice" << Bytes{};
    // Two objects for one slot are refused even when their keys differ.
    QTest::newRow("set from JSON, a slot twice")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":5},{"slot":1,"ATK":6}]})") << Bytes{} << 2 << ""
        << "the JSON lists slot 1 twice" << Bytes{};
    // The same key in two slots' objects is not a key given twice. Values written as JSON strings
    // are taken, and both slots get 5.
    QTest::newRow("set from JSON, a key twice in a string is no key")
        << QStringList{"set", "--json", "-", "FILE"}
        << QByteArray(R"({"slots":[{"slot":1,"LVL":"5"},{"slot":2,"LVL":"5"}]})") << Bytes{} << 0
        << ""
        << "" << bytesOf("p1LVL", 5) + bytesOf("p2LVL", 5);
    // 17 MiB of blanks is over the 16 MiB bound.
    QTest::newRow("set from standard input past its bound")
        << QStringList{"set", "--json", "-", "FILE"} << QByteArray(qsizetype(17) * 1024 * 1024, ' ')
        << Bytes{} << 2 << ""
        << "standard input holds more than 16 MiB" << Bytes{};
    // replaceInStrings changes the FILE part only, so this names the fixture's path with
    // ".missing" after it, which is no file. Status 4 is a file error.
    QTest::newRow("history of a file that is not there")
        << QStringList{"history", "FILE.missing"} << QByteArray() << Bytes{} << 4 << ""
        << "File not found" << Bytes{};
    // An unknown name is told what would be right; names stay exact.
    QTest::newRow("set a slot that is not there")
        << QStringList{"set", "FILE", "p9LVL=1"} << QByteArray() << Bytes{} << 2 << ""
        << "\"p9LVL\" names slot 9, which is not there: the slots are 1 to 4" << Bytes{};
    // Names are matched exactly, and a name that differs only in capitals gets a suggestion.
    QTest::newRow("set a name in other capitals")
        << QStringList{"set", "FILE", "p1lvl=1"} << QByteArray() << Bytes{} << 2 << ""
        << "\"p1lvl\" is not a field name; did you mean p1LVL?" << Bytes{};
    QTest::newRow("set an unknown name")
        << QStringList{"set", "FILE", "Luck=1"} << QByteArray() << Bytes{} << 2 << ""
        << "\"Luck\" is not a field name: a name is p, a slot from 1 to 4 and a key (LVL, "
        << Bytes{};
    // Malformed arguments, empty names included, all end with status 2.
    QTest::newRow("set without =")
        << QStringList{"set", "FILE", "p1LVL"} << QByteArray() << Bytes{} << 2 << ""
        << "\"p1LVL\" is not NAME=VALUE" << Bytes{};
    QTest::newRow("set without value")
        << QStringList{"set", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "at least one NAME=VALUE" << Bytes{};
    QTest::newRow("set an empty name")
        << QStringList{"set", "", "p1LVL=1"} << QByteArray() << Bytes{} << 2 << ""
        << "name is empty" << Bytes{};
    QTest::newRow("show an empty name")
        << QStringList{"show", "--json", ""} << QByteArray() << Bytes{} << 2 << ""
        << "name is empty" << Bytes{};
    // A missing JSON file gives the same "Error 53" as a missing snapshot does in the diff and
    // copy rows below.
    QTest::newRow("set from a JSON file that is not there")
        << QStringList{"set", "--json", "none.json", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "cannot read the JSON from \"none.json\": Error 53" << Bytes{};
    QTest::newRow("unknown option")
        << QStringList{"show", "--bogus", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "Unknown option 'bogus'" << Bytes{};
    QTest::newRow("no command") << QStringList{} << QByteArray() << Bytes{} << 2 << ""
                                << "no command given" << Bytes{};
    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << Bytes{} << 0 << "Usage:"
                          << "" << Bytes{};
    // The version text comes from the TAVREL_VERSION macro.
    QTest::newRow("version") << QStringList{"--version"} << QByteArray() << Bytes{} << 0
                             << "tavrel-cli " TAVREL_VERSION "\n"
                             << "" << Bytes{};

    // OTHER is the fixture as it is, without the row's changes.
    QTest::newRow("diff of a snapshot and itself")
        << QStringList{"diff", "FILE", "FILE"} << QByteArray() << kOverMaximum << 0 << ""
        << "" << Bytes{};
    // A difference gives status 1. Each line gives FILE's value (the row's stored bytes) and then
    // OTHER's (the plain fixture).
    QTest::newRow("diff, values differ")
        << QStringList{"diff", "FILE", "OTHER"} << QByteArray()
        << bytesOf("p2LVL", 42) + bytesOf("p4BHP", 7) << 1
        << "Chara in Slot 2: LVL (p2LVL) 42 / 20\nChara in Slot 4: HP in Battle (p4BHP) 7 / 729\n"
        << "" << Bytes{};
    // The JSON is indented, and "same" tells the result apart from the exit status.
    QTest::newRow("diff json, the same")
        << QStringList{"diff", "--json", "FILE", "OTHER"} << QByteArray() << Bytes{} << 0
        << "{\n    \"differences\": [\n    ],\n    \"same\": true\n}\n"
        << "" << Bytes{};
    QTest::newRow("diff json, values differ")
        << QStringList{"diff", "--json", "FILE", "OTHER"} << QByteArray() << bytesOf("p1ATK", 200)
        << 1
        << "{\n    \"differences\": [\n        {\n            \"a\": 200,\n            \"b\": 15,\n"
           "            \"caption\": \"Chara in Slot 1: Strength\",\n            \"key\": "
           "\"ATK\",\n"
           "            \"name\": \"p1ATK\",\n            \"slot\": 1\n        }\n    ],\n"
           "    \"same\": false\n}\n"
        << "" << Bytes{};
    // A missing snapshot gives diff the status 2, as a bad file does in refusesBadFiles.
    QTest::newRow("diff with a missing snapshot")
        << QStringList{"diff", "FILE", "none.zst"} << QByteArray() << Bytes{} << 2 << ""
        << "Error 53" << Bytes{};
    QTest::newRow("diff of one snapshot")
        << QStringList{"diff", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "diff takes two snapshots" << Bytes{};

    // Healing sets CurHP to MaxHP, CurMP to MaxMP and BHP to MaxHP. In slot 2, for example, BHP
    // goes from 509 down to 432.
    QTest::newRow("heal a slot") << QStringList{"heal", "FILE", "--slot", "2"} << QByteArray()
                                 << Bytes{} << 0 << ""
                                 << ""
                                 << bytesOf("p2CurHP", 432) + bytesOf("p2CurMP", 454) +
                                        bytesOf("p2BHP", 432);
    QTest::newRow("heal the party")
        << QStringList{"heal", "FILE"} << QByteArray() << Bytes{} << 0 << ""
        << ""
        << bytesOf("p1CurHP", 322) + bytesOf("p1CurMP", 344) + bytesOf("p1BHP", 322) +
               bytesOf("p2CurHP", 432) + bytesOf("p2CurMP", 454) + bytesOf("p2BHP", 432) +
               bytesOf("p3CurHP", 542) + bytesOf("p3CurMP", 564) + bytesOf("p3BHP", 542) +
               bytesOf("p4CurHP", 652) + bytesOf("p4CurMP", 674) + bytesOf("p4BHP", 652);
    // MaxHP is stored as 65535, so healing uses the field's maximum of 9999, never the stored
    // number.
    QTest::newRow("heal up to a maximum stored above the field's")
        << QStringList{"heal", "FILE", "--slot", "1"} << QByteArray() << kOverMaximum << 0 << ""
        << "" << bytesOf("p1CurHP", 9999) + bytesOf("p1CurMP", 344) + bytesOf("p1BHP", 9999);
    // Slot numbers outside 1 to 4, and a slot given twice, are refused with status 2.
    QTest::newRow("heal slot 5") << QStringList{"heal", "FILE", "--slot", "5"} << QByteArray()
                                 << Bytes{} << 2 << ""
                                 << "not \"5\"" << Bytes{};
    QTest::newRow("heal a slot twice") << QStringList{"heal", "FILE", "--slot", "1", "--slot", "1"}
                                       << QByteArray() << Bytes{} << 2 << ""
                                       << "slot 1 is given twice" << Bytes{};

    // "1:2" copies slot 1 into slot 2. All ten values are written, in slotBytes order.
    QTest::newRow("copy a slot within the snapshot")
        << QStringList{"copy", "FILE", "FILE", "--slot", "1:2"} << QByteArray() << Bytes{} << 0
        << ""
        << "" << slotBytes(2, {10, 311, 322, 333, 344, 15, 16, 17, 18, 399});
    // A slot without a colon is copied into the same slot. The 77 stored in FILE's slot 3 goes
    // back to OTHER's 30, and "4:1" puts slot 4 into slot 1.
    QTest::newRow("copy two slots from another snapshot")
        << QStringList{"copy", "OTHER", "FILE", "--slot", "3", "--slot", "4:1"} << QByteArray()
        << bytesOf("p3LVL", 77) << 0 << ""
        << "" << bytesOf("p3LVL", 30) + slotBytes(1, {40, 641, 652, 663, 674, 45, 46, 47, 48, 729});
    // Copying lowers values stored above the maximum: LVL from 150 to 99, MaxHP from 65535 to 9999
    // and ATK from 200 to 99.
    QTest::newRow("copy lowers what is stored above the maximum")
        << QStringList{"copy", "FILE", "FILE", "--slot", "1:3"} << QByteArray() << kOverMaximum << 0
        << ""
        << "" << slotBytes(3, {99, 311, 9999, 333, 344, 99, 16, 17, 18, 399});
    // "1" and "2:1" both write into slot 1, so slot 1 is given twice.
    QTest::newRow("copy into a slot twice")
        << QStringList{"copy", "OTHER", "FILE", "--slot", "1", "--slot", "2:1"} << QByteArray()
        << Bytes{} << 2 << ""
        << "slot 1 is given twice" << Bytes{};
    QTest::newRow("copy without a slot")
        << QStringList{"copy", "OTHER", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "at least one --slot" << Bytes{};
    // A missing source is a file error, status 4.
    QTest::newRow("copy from a missing snapshot")
        << QStringList{"copy", "none.zst", "FILE", "--slot", "1"} << QByteArray() << Bytes{} << 4
        << ""
        << "The snapshot to copy from could not be loaded.\nError 53" << Bytes{};
    // --verbose tells each value a save changed; a value written as it was is not told.
    QTest::newRow("set, verbose") << QStringList{"set", "--verbose", "FILE", "p2LVL=42",
                                                 "p2CurHP=421"}
                                  << QByteArray() << Bytes{} << 0
                                  << "Chara in Slot 2: LVL 20 \u2192 42\n"
                                  << "" << bytesOf("p2LVL", 42);
    // A verbose run tells each changed value in field order, to standard output.
    QTest::newRow("heal, verbose")
        << QStringList{"heal", "FILE", "--slot", "1", "--verbose"} << QByteArray() << Bytes{} << 0
        << "Chara in Slot 1: HP current 311 \u2192 322\nChara in Slot 1: MP current 333 \u2192 "
           "344\nChara in Slot 1: HP in Battle 399 \u2192 322\n"
        << "" << bytesOf("p1CurHP", 322) + bytesOf("p1CurMP", 344) + bytesOf("p1BHP", 322);
    // p1LVL is stored as 20, the same as slot 2's, so LVL is not told. Only the first line told is
    // checked, because out is matched as a start.
    QTest::newRow("copy, verbose")
        << QStringList{"copy", "--verbose", "FILE", "FILE", "--slot", "1:2"} << QByteArray()
        << bytesOf("p1LVL", 20) << 0 << "Chara in Slot 2: HP current 421 \u2192 311\n"
        << "" << slotBytes(2, {20, 311, 322, 333, 344, 15, 16, 17, 18, 399});
    // show takes neither --verbose nor --slot.
    QTest::newRow("--verbose with show")
        << QStringList{"show", "--verbose", "FILE"} << QByteArray() << Bytes{} << 2 << ""
        << "show takes" << Bytes{};
    QTest::newRow("--slot with show")
        << QStringList{"show", "FILE", "--slot", "1"} << QByteArray() << Bytes{} << 2 << ""
        << "show takes" << Bytes{};
}

// The "stored" bytes are written over the fixture at positions counted from 1. The result is
// written to the row's file and to "-x.zst", and the plain fixture to OTHER. After the run, the
// whole file must differ from before only by "changed", so bytes changed anywhere else fail the
// row.
void TestCli::commands() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, in);
    QFETCH(Bytes, stored);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(Bytes, changed);
    const QString path = dir_.filePath(QStringLiteral("row.zst"));
    QByteArray before = fixtureSnapshot();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        before[it.key() - 1] = static_cast<char>(it.value());
    }
    QVERIFY(writeFile(path, before));
    QVERIFY(writeFile(QStringLiteral("-x.zst"), before));
    const QString other = dir_.filePath(QStringLiteral("other.zst"));
    QVERIFY(writeFile(other, fixtureSnapshot()));
    // Substrings are replaced, so a row can add text around FILE, as "FILE.missing" does.
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    arguments.replaceInStrings(QStringLiteral("OTHER"), other);

    const Run result = runHere(arguments, in);
    QCOMPARE(result.status, status);
    // Standard output holds only what was asked for, so that it can be piped.
    QVERIFY2(out.isEmpty() ? result.out.isEmpty() : result.out.startsWith(out),
             qPrintable(result.out));
    // err is matched as a part, so a row can name just the words that matter.
    QVERIFY2(err.isEmpty() ? result.err.isEmpty() : result.err.contains(err),
             qPrintable(result.err));
    QByteArray expected = before;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        expected[it.key() - 1] = static_cast<char>(it.value());
    }
    QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
}

// What show --json prints of one snapshot, set --json writes into another: the party's
// sixty bytes and nothing else.
void TestCli::copiesAPartyThroughJson() {
    // Each field gets its maximum less the fixture value mod 7, which stays in range and differs
    // from the fixture. For LVL in slot 1, that is 99 - 10 % 7 = 96.
    const QString from = dir_.filePath(QStringLiteral("from.zst"));
    const QString to = dir_.filePath(QStringLiteral("to.zst"));
    QByteArray party = fixtureSnapshot();
    for (const FieldSpec& field : partyFields()) {
        putField(party, field, field.maximum - fixtureValue(field) % 7);
    }
    QVERIFY(writeFile(from, party));
    // The target is 20000 bytes of 0x33, not the fixture. Only the party's bytes may change in it.
    const QByteArray other(20000, '\x33');
    QVERIFY(writeFile(to, other));
    // show runs as the real program, and its standard output is given to set in this process as
    // standard input.
    const Run shown = run({QStringLiteral("show"), QStringLiteral("--json"), from});
    QCOMPARE(shown.status, 0);
    const Run set =
        runHere({QStringLiteral("set"), QStringLiteral("--json"), QStringLiteral("-"), to},
                shown.out.toUtf8());
    QVERIFY2(set.status == 0, qPrintable(set.err));
    QByteArray expected = other;
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            expected[field.position - 1 + i] = party[field.position - 1 + i];
        }
    }
    QCOMPARE(differences(expected, readFile(to)), QList<qint64>());
}

void TestCli::jsonMatchesTheWindow() {
    const QString path = dir_.filePath(QStringLiteral("json.zst"));
    QByteArray snapshot = fixtureSnapshot();
    // 0xFFFF is above MaxHP's 9999, so it is listed as over the maximum and shown lowered in the
    // window.
    putField(snapshot, fieldAt(2, FieldKey::MaxHP), 0xFFFF); // shown lowered in the window
    QVERIFY(writeFile(path, snapshot));
    const Run result = run({QStringLiteral("show"), path, QStringLiteral("--json")});
    QCOMPARE(result.status, 0);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    DiskFiles disk;
    frmEditor window(disk);
    Modals modals;
    // The window's message on loading is answered with ok. Its text is then checked for the stored
    // and shown values.
    modals.ok(); // the window says the value was lowered, as the JSON does
    QVERIFY(window.loadFile(path));
    QVERIFY(modals.done());
    QVERIFY(
        modals.seen.last().text.contains(QStringLiteral("HP maximum: stored 65535, shown 9999")));
    const QJsonArray party = document.object().value(QStringLiteral("slots")).toArray();
    QCOMPARE(document.object().value(QStringLiteral("over_maximum")).toArray(),
             QJsonArray({QStringLiteral("p2MaxHP")}));
    QCOMPARE(party.size(), 4);
    for (const FieldSpec& field : partyFields()) {
        const QJsonObject slot = party.at(field.slot - 1).toObject();
        QCOMPARE(slot.value(QStringLiteral("slot")).toInt(), field.slot);
        // The file's own number; the window shows it lowered to the maximum.
        QCOMPARE(QString::number(std::min(slot.value(field.keyName()).toInt(), field.maximum)),
                 window.text(field.controlName()));
    }
}

// A full disk or a closed pipe: the script hears of it.
void TestCli::outputThatCannotBeWritten() {
#ifdef Q_OS_UNIX
    // Every write to /dev/full fails, so show must end with status 4 and say its output was not
    // written.
    const QString path = dir_.filePath(QStringLiteral("full.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(TAVREL_CLI), {QStringLiteral("show"), path});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 4);
    QVERIFY(process.readAllStandardError().contains("could not be written"));
    QProcess pipe;
    // true exits without reading, so the pipe may close before show writes or after. PIPESTATUS[0]
    // gives show's own status, which must be 4 or 0.
    pipe.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                        QStringLiteral("\"$0\" show --json \"$1\" | true; "
                                                       "exit ${PIPESTATUS[0]}"),
                                        QStringLiteral(TAVREL_CLI), path});
    QVERIFY(pipe.waitForFinished(60000));
    QVERIFY2(pipe.exitCode() == 4 || pipe.exitCode() == 0, "a pipe closed before or after");
#else
    QSKIP("needs /dev/full");
#endif
}

// A name whose bytes are not valid in the system's encoding is refused: it must never open
// the file whose name it would be turned into.
void TestCli::nameThatCannotBeRepresented() {
#ifdef Q_OS_UNIX
    // This file's name holds U+FFFD, which a lossy decoding of the byte 0xFF gives. The program
    // must refuse the raw name and never open this file.
    QVERIFY(writeFile(dir_.filePath(QString::fromUtf8("bad\xEF\xBF\xBD.zst")), fixtureSnapshot()));
    for (const QString& program : {QStringLiteral(TAVREL_CLI), QStringLiteral(TAVREL_EDITOR)}) {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        // $'bad\xff.zst' passes the raw byte. For the editor, $1 is empty and unquoted, so it
        // vanishes and the name comes first.
        process.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("\"$0\" $1 $'bad\\xff.zst'"), program,
             program.endsWith(QLatin1String("cli")) ? QStringLiteral("show") : QString()});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 4);
        QVERIFY2(process.readAllStandardError().contains("bad\\xFF.zst\" cannot be represented"),
                 qPrintable(program));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }
#else
    QSKIP("file names are bytes only on Unix");
#endif
}

// A name in letters no single code page holds reaches the file itself, never a look-alike
// (Windows passes such a name to a program's narrow arguments as "Slot-??.zst").
void TestCli::nameInAnyScript() {
    // The name holds ł and two CJK characters, which no single code page holds together.
    const QString name = QStringLiteral("S\u0142ot-\u65E5\u672C.zst");
    const QString path = dir_.filePath(name);
    QVERIFY(writeFile(path, fixtureSnapshot()));
    const Run saved = run({QStringLiteral("set"), path, QStringLiteral("p1LVL=42")});
    QVERIFY2(saved.status == 0, qPrintable(saved.err));
    QCOMPARE(readFile(path).at(fieldAt(1, FieldKey::LVL).position - 1), char(42));
    // Only one name in the folder fits the pattern, so the set made no file under a look-alike
    // name.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("S*ot-*")}, QDir::Files),
             QStringList{name});
}

// `set` killed before each of its file operations in turn; `show` afterwards, which puts back
// what a cut-off save changed, finds the snapshot all old or all new.
void TestCli::killedAtEveryStep() {
    const QString path = dir_.filePath(QStringLiteral("killed.zst"));
    const QByteArray before = fixtureSnapshot();
    QByteArray saved = before;
    QStringList arguments{QStringLiteral("set"), path};
    for (const FieldSpec& field : partyFields()) {
        // Slot 3 keeps the fixture's values, so a save that went over its bytes shows.
        if (field.slot != 3) { // not every field: the others must stay as they are
            putField(saved, field, fixtureValue(field) + 1);
            arguments << field.controlName() + '=' + QString::number(fixtureValue(field) + 1);
        }
    }
    // Its steps counted once the snapshot has a history, as every killed run finds it.
    QVERIFY(writeFile(path, before));
    // A real set first, so the history already holds an entry when the steps are counted. The file
    // is then reset to before.
    QCOMPARE(run(arguments).status, 0);
    QVERIFY(writeFile(path, before));
    // Without a kill step, the killable program saves fully and lists each file operation on
    // standard error as "step: ".
    const Run dry = run(arguments, QStringLiteral(TAVREL_KILLABLE_CLI));
    QCOMPARE(dry.status, 0);
    QCOMPARE(readFile(path), saved);
    QStringList calls;
    for (const QString& line : dry.err.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("step: "))) {
            calls << line.mid(6);
        }
    }
    const QList<Step> steps = stepsIn(calls);
    // A save of this size takes more than 100 file operations. A smaller count would mean the
    // steps were not read.
    QVERIFY(steps.size() > 100);
    for (const Step& step : steps) {
        const QString where = QStringLiteral("step %1 (%2)").arg(step.number).arg(step.call);
        QVERIFY(writeFile(path, before));
        // Each run starts from the old bytes and is killed just before the step named.
        const Run killed = run(arguments, QStringLiteral(TAVREL_KILLABLE_CLI), step.number);
        QVERIFY2(killed.killed, qPrintable(QStringLiteral("%1 was not killed: status %2, %3")
                                               .arg(where)
                                               .arg(killed.status)
                                               .arg(killed.err.left(2000))));
        // show on the killed file puts back what a cut-off save changed. The bytes it leaves must
        // be all old or all new.
        const Run shown = run({QStringLiteral("show"), path});
        QVERIFY2(shown.status == 0, qPrintable(QStringLiteral("after %1: show ended %2: %3")
                                                   .arg(where)
                                                   .arg(shown.status)
                                                   .arg(shown.err.left(2000))));
        const QByteArray after = readFile(path);
        QVERIFY2(after == before || after == saved,
                 qPrintable(QStringLiteral("killed at %1: %2 bytes differ from the old")
                                .arg(where)
                                .arg(differences(before, after).size())));
        // If the old bytes are back and show said something, what it said must be that values were
        // put back.
        if (after == before && !shown.err.isEmpty()) {
            QVERIFY2(shown.err.contains(QStringLiteral("were put back")), qPrintable(shown.err));
        }
    }
}

// Two snapshots in folders whose names differ in one byte that is not UTF-8: each keeps a
// history of its own (a lossy name once gave both one history and one record name).
void TestCli::namesDifferingInOneByteStayApart() {
#ifdef Q_OS_UNIX
    // The folders are made and entered through the raw bytes, because their names are not valid
    // UTF-8.
    const QByteArray root = QFile::encodeName(dir_.path());
    const QByteArray folders[] = {"a\xFF", "a\xFE"};
    for (const QByteArray& folder : folders) {
        const QByteArray path = root + '/' + folder;
        QVERIFY(::mkdir(path.constData(), 0700) == 0);
        QVERIFY(::chdir(path.constData()) == 0);
        QVERIFY(writeFile(QStringLiteral("s.zst"), fixtureSnapshot()));
        // One save in each folder. If both snapshots shared a history, the second folder's list
        // would show two entries.
        QCOMPARE(runHere({"set", "s.zst", "p1LVL=7"}).status, 0);
    }
    for (const QByteArray& folder : folders) {
        QVERIFY(::chdir((root + '/' + folder).constData()) == 0);
        const Run listed = runHere({"history", "--json", "s.zst"});
        QCOMPARE(listed.status, 0);
        const QJsonArray entries =
            QJsonDocument::fromJson(listed.out.toUtf8()).object().value("entries").toArray();
        QVERIFY2(entries.size() == 1, qPrintable(folder.toHex() + ": " + listed.out));
    }
    QVERIFY(QDir::setCurrent(dir_.path()));
    for (const QByteArray& folder : folders) { // Qt's own clean-up cannot name them
        std::error_code failed;
        std::filesystem::remove_all(std::filesystem::path((root + '/' + folder).toStdString()),
                                    failed);
        QVERIFY(!failed);
    }
#else
    QSKIP("file names are bytes only on Unix");
#endif
}

// A data folder named in bytes that are not UTF-8 (a home folder named in an old code page)
// is made and used under its own name, never under a look-alike beside it.
void TestCli::dataFolderNamedInAnyBytes() {
#ifdef Q_OS_UNIX
    // The data home's name has 0xF6, a byte that is not UTF-8 on its own.
    const QByteArray variable = "TAVREL_DATA_HOME";
    const QByteArray kept = qgetenv(variable.constData());
    const QByteArray root = QFile::encodeName(dir_.path());
    const QByteArray home = root + "/j\xF6rg";
    qputenv(variable.constData(), home);
    QVERIFY(writeFile(QStringLiteral("d.zst"), fixtureSnapshot()));
    // Both runs finish before the variable is restored, so each sees the byte-named data home.
    const Run saved = runHere({"set", "d.zst", "p1LVL=7"});
    const Run listed = runHere({"history", "--json", "d.zst"});
    qputenv(variable.constData(), kept);
    QVERIFY2(saved.status == 0, qPrintable(saved.err));
    const QJsonArray entries =
        QJsonDocument::fromJson(listed.out.toUtf8()).object().value("entries").toArray();
    QVERIFY2(entries.size() == 1, qPrintable(listed.out + listed.err));
    struct stat status {};
    // The history folder exists under the exact bytes. The name with U+FFFD in place of the byte
    // does not.
    QVERIFY(::stat((home + "/tavrel-editor/history").constData(), &status) == 0);
    QVERIFY(::stat((root + "/j\xEF\xBF\xBDrg").constData(), &status) != 0); // a look-alike
    std::error_code failed; // Qt's own clean-up cannot name it
    std::filesystem::remove_all(std::filesystem::path(home.toStdString()), failed);
    QVERIFY(!failed);
#else
    QSKIP("file names are bytes only on Unix");
#endif
}

// As a player would from a terminal: two saves, the history newest first, as text and
// JSON, and a revert of the older one (save 1) that leaves the newer one's field alone.
void TestCli::historyAndRevert() {
    // No saves yet. The message names the path with native separators.
    const QString path = dir_.filePath(QStringLiteral("history.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QCOMPARE(
        run({"history", path}).out,
        QStringLiteral("No saves of %1 are in the history.\n").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(run({"set", path, "p1LVL=77", "p2CurHP=999"}).status, 0);
    QCOMPARE(run({"set", path, "p2CurHP=5"}).status, 0);
    const Run listed = run({"history", path});
    QCOMPARE(listed.status, 0);
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five lines: save 2's header and its one field, then save 1's header and its two fields.
    QCOMPARE(lines.size(), 5);
    // Newest first, each numbered from the first save.
    QVERIFY(lines[0].startsWith(QStringLiteral("2. ")));
    QCOMPARE(lines[1], QStringLiteral("   Chara in Slot 2: HP current 999 \u2192 5"));
    QVERIFY(lines[2].startsWith(QStringLiteral("1. ")));
    QCOMPARE(lines[3], QStringLiteral("   Chara in Slot 1: LVL %1 \u2192 77")
                           .arg(fixtureValue(fieldAt(1, FieldKey::LVL))));

    const Run json = run({"history", "--json", path});
    const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray entries = document[QStringLiteral("entries")].toArray();
    QCOMPARE(entries.size(), 2);
    const QJsonObject newest = entries[0].toObject();
    QCOMPARE(newest[QStringLiteral("number")].toInt(), 2);
    // A null "reverts" marks a save that reverts no other entry.
    QVERIFY(newest[QStringLiteral("reverts")].isNull());
    QVERIFY(newest[QStringLiteral("same_file")].toBool());
    const QJsonObject field = newest[QStringLiteral("fields")].toArray()[0].toObject();
    QCOMPARE(field[QStringLiteral("name")].toString(), QStringLiteral("p2CurHP"));
    QCOMPARE(field[QStringLiteral("old")].toInt(), 999);
    QCOMPARE(field[QStringLiteral("new")].toInt(), 5);

    // Reverting save 1 puts p1LVL back. p2CurHP was changed again by save 2, so it stays 5 and is
    // told on standard error.
    const Run reverted = run({"revert", path, "1"});
    QCOMPARE(reverted.status, 0);
    QVERIFY2(reverted.err.contains(QStringLiteral("left as they are: Chara in Slot 2: HP current")),
             qPrintable(reverted.err));
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(2, FieldKey::CurHP), 5);
    QCOMPARE(readFile(path), expected);
}

// A data folder where the history cannot go: the values are saved all the same, the
// script hears why the history failed, and the exit status says the save worked.
void TestCli::historyThatCannotBeWritten() {
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("tavrel-editor"))));
    // A file stands where the history folder must go, so the history cannot be written.
    QVERIFY(writeFile(data.filePath(QStringLiteral("tavrel-editor/history")), "not a folder"));
    const QString path = dir_.filePath(QStringLiteral("nohistory.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    const QByteArray before = qgetenv(kDataHome);
    qputenv(kDataHome, QFile::encodeName(data.path()));
    const Run set = run({"set", path, "p3LVL=66"});
    qputenv(kDataHome, before);
    // The values are saved, so the status is 0 although the history failed.
    QCOMPARE(set.status, 0);
    QVERIFY2(set.err.contains(QStringLiteral("saved, but the history could not be written")),
             qPrintable(set.err));
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(3, FieldKey::LVL), 66);
    QCOMPARE(readFile(path), expected);
}

// An emulator keeps its snapshot open for reading and writing (as a C runtime's fopen shares
// it) while tavrel-cli sets values, and writes to it afterwards: neither is refused, and
// each keeps the other's bytes. Windows refuses a second opener whose sharing is narrower.
void TestCli::emulatorHoldsTheSnapshotOpen() {
    const QString path = dir_.filePath(QStringLiteral("held.zst"));
    QVERIFY(writeFile(path, fixtureSnapshot()));
    QFile emulator(path);
    // The handle stays open for reading and writing through the whole set, as an emulator's does.
    QVERIFY(emulator.open(QIODevice::ReadWrite));
    const Run set = run({"set", path, "p1LVL=55"});
    QVERIFY2(set.status == 0, qPrintable(set.err));
    QVERIFY(emulator.seek(0));
    // The first byte is written after the set, at position 0 where no field lies. Both edits must
    // then be in the file.
    QCOMPARE(emulator.write("Z"), qint64(1)); // no field's byte
    QVERIFY(emulator.flush());
    emulator.close();
    QByteArray expected = fixtureSnapshot();
    putField(expected, fieldAt(1, FieldKey::LVL), 55);
    expected[0] = 'Z';
    QCOMPARE(readFile(path), expected);
}

void TestCli::refusesBadFiles_data() {
    addBadFileRows();
}

// Every command refuses a file that is no snapshot with exit 4 (diff: 2) and what it is, and
// writes into neither it nor the other snapshot named.
void TestCli::refusesBadFiles() {
    QFETCH(int, bad);
    const MadeBadFile made(bad);
    QVERIFY(made.made);
    const BadFile& file = made.file;
    const QString& path = made.path;
    const QString good = dir_.filePath(QStringLiteral("good.zst"));
    QVERIFY(writeFile(good, fixtureSnapshot()));
    // A save into a snapshot at that path before it went bad, for revert to take back.
    DiskFiles disk;
    const FieldSpec& level = fieldAt(1, FieldKey::LVL);
    // One history entry for this path, with time 1, changing slot 1's LVL byte from 1 to 2. revert
    // then has a save to take back before it finds the file bad.
    QVERIFY(SaveHistory(disk, dataFolder(QStringLiteral("history")))
                .append({1, {path, {1, 1, 20000}, {{level.position, "\x01", "\x02"}}}})
                .ok());
    // Every command, with the bad file in each place it can stand: copy's source and target, and
    // diff's second snapshot.
    const QList<QStringList> commands{{"show", path},
                                      {"set", path, "p1LVL=5"},
                                      {"heal", path},
                                      {"revert", path},
                                      {"copy", path, good, "--slot", "1:2"},
                                      {"copy", good, path, "--slot", "1:2"},
                                      {"diff", good, path}};
    for (const QStringList& arguments : commands) {
        const Run result = runHere(arguments);
        // diff reports the bad file with status 2; every other command ends with cli::FileError.
        QCOMPARE(result.status, arguments[0] == QLatin1String("diff") ? 2 : int(cli::FileError));
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(QStringLiteral("Error %1").arg(file.error)) &&
                     result.err.contains(file.says),
                 qPrintable(result.err));
    }
    // Neither the bad file nor the good snapshot may be written by any of these commands.
    QVERIFY(made.unchanged());
    QCOMPARE(readFile(good), fixtureSnapshot());
}

// Two scripts set different slots of one snapshot at the same time: both edits land.
void TestCli::twoSetsAtOnce() {
    const QString path = dir_.filePath(QStringLiteral("twice.zst"));
    // Twenty rounds, because two processes meet in a different order from run to run.
    for (int round = 0; round < 20; ++round) {
        QVERIFY(writeFile(path, fixtureSnapshot()));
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
        // Both sets must land whole. A save that wrote the snapshot as it read it before the
        // other's save would lose the other's fields.
        QCOMPARE(differences(expected, readFile(path)), QList<qint64>());
    }
}

void TestCli::typedNumbers_data() {
    addTypedCases();
}

// set stores what the window would (--as-typed) or only a whole number in range, and
// otherwise refuses and writes nothing.
void TestCli::typedNumbers() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, asTyped);
    QFETCH(int, strict);
    const FieldSpec& spec = *findField(field);
    const QString path = dir_.filePath(QStringLiteral("typed.zst"));
    // Each row is run both ways, each on a fresh fixture. --as-typed must store the window's
    // reading, and without it the strict one.
    for (const bool typed : {true, false}) {
        QVERIFY(writeFile(path, fixtureSnapshot()));
        QStringList arguments{QStringLiteral("set"), path, field + QLatin1Char('=') + text};
        if (typed) {
            arguments << QStringLiteral("--as-typed");
        }
        const int expected = typed ? asTyped : strict;
        const Run result = runHere(arguments);
        QByteArray snapshot = fixtureSnapshot();
        // A refused text must give a nonzero status, name the field's title on standard error and
        // leave the file unchanged.
        if (expected == kRefused) {
            QVERIFY2(result.status != 0, qPrintable(result.out));
            QVERIFY2(result.err.contains(spec.title()), qPrintable(result.err));
        } else {
            QVERIFY2(result.status == 0, qPrintable(result.err));
            putField(snapshot, spec, expected);
        }
        QCOMPARE(differences(snapshot, readFile(path)), QList<qint64>());
    }
}

// An application object is made for this test, unlike TestClamp's, because jsonMatchesTheWindow
// builds a frmEditor window.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
