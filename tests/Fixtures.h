// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DiskFiles.h"
#include "platform/ScreenPointer.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "snapshot/Process.h"
#include "tests/FaultyFiles.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tavrel::test {

// The value the fixture holds in a field: distinct for every field and within every maximum.
// Bytes are 10..49 by table row; words 300..729, so every word has a non-zero high byte.
int fixtureValue(const FieldSpec& field);

// A snapshot of the given length with fixtureValue at every field, and between the fields
// bytes that no field holds, so that a read or write at a wrong position shows.
QByteArray fixtureSnapshot(qint64 length = snapshotMinimumLength());

// Stores value at the field's position in a snapshot: a byte, or a word low byte first.
void putField(QByteArray& snapshot, const FieldSpec& field, int value);

// The 1-based positions of the named fields' bytes, field by field.
QList<qint64> positionsOf(const QStringList& controlNames);

// Positions (1-based) at which two snapshots differ.
QList<qint64> differences(const QByteArray& before, const QByteArray& after);

// A snapshot on the real disk, loaded as the window loads it, through FaultyFiles (which
// records every call and can be made to fail or stop): where most tests of a save begin.
struct LoadedFromDisk {
    explicit LoadedFromDisk(const QString& path) : ok(process.LoadSnapshot(fields, path).ok()) {}

    DiskFiles disk;
    FaultyFiles files{disk};
    NoScreenPointer pointer;
    Process process{files, pointer};
    MemoryFields fields;
    bool ok; // the load worked
};

// A save's outcome as a plain status: no value when it saved.
inline Status statusOf(const SaveReport& saved) {
    return saved.save;
}

// Every field's text set to the same value.
void fillFields(FieldTexts& fields, const QString& text);

// Writes a file; false when it could not (the caller checks: QVERIFY(writeFile(...))).
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);
// Where a test cannot stop at once (a helper with a result, a callback): records a failed
// write as the test's failure and goes on.
#define TAVREL_CHECK_WRITE(path, bytes)                                                            \
    QTest::qVerify(::tavrel::test::writeFile(path, bytes), "writeFile(" #path ", " #bytes ")", "", \
                   __FILE__, __LINE__)
QByteArray readFile(const QString& path);

// The variable that moves the programs' data folder, which each test sets (TestMode.cpp):
// the user's data location on Linux; ours elsewhere, where the system's has none.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
inline constexpr char kDataHome[] = "XDG_DATA_HOME";
#else
inline constexpr char kDataHome[] = "TAVREL_DATA_HOME";
#endif

// Whether this Windows program runs under wine, which lacks some of Windows' file semantics:
// a test of one of those skips there, saying which, rather than pass on what wine does.
bool underWine();

// Renames from over to, as an emulator replaces its snapshot: in one step, replacing it.
[[nodiscard]] bool renameOver(const QString& from, const QString& to);

// Makes link a symbolic link to target (a file or a folder); the system's reason if it
// could not (Windows makes them only with a privilege, wine not at all).
QString makeSymbolicLink(const QString& target, const QString& link);

// What a real program printed and how it ended; status -1 when it did not end in time.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
    bool killed = false;
};
// What a killable program says right before it kills itself, with the step's number.
inline constexpr char kStopsHere[] = "killed before step ";
// Runs program to its end (a minute at most) in environment.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment);

// Remembers every change of the screen pointer: "busy" and "normal".
class RecordingPointer final : public ScreenPointer {
public:
    QStringList calls;
    void busy() override { calls << QStringLiteral("busy"); }
    void normal() override { calls << QStringLiteral("normal"); }
};

} // namespace tavrel::test
