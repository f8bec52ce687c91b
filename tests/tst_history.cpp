// SPDX-License-Identifier: MIT
// The history of saves and reverting them: its format, what it keeps, and revert's rules.
#include "cli/Cli.h"
#include "snapshot/SaveHistory.h"
#include "snapshot/UndoRecord.h"
#include "snapshot/WordCodec.h"
#include "tests/Fixtures.h"
#include "tests/MemoryFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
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

namespace {

const QString kName = QStringLiteral("s.zst");

HistoryEntry sampleEntry(qint64 time) {
    HistoryEntry entry{time, {QStringLiteral("/saves/my party 1.zst"), {7, 4242, 20000}, {}}};
    entry.save.rest = Fingerprint{20000, QByteArray(32, '\xA5')};
    const FieldSpec& level = fieldAt(2, FieldKey::LVL);
    const FieldSpec& hp = fieldAt(3, FieldKey::CurHP);
    entry.save.changes.push_back({level.position, QByteArray("\x0A"), QByteArray("\x2A")});
    entry.save.changes.push_back(
        {hp.position, QByteArray("\x2C\x01", 2), QByteArray("\xFF\x00", 2)});
    return entry;
}

bool sameEntry(const HistoryEntry& a, const HistoryEntry& b) {
    if (a.time != b.time || a.save.path != b.save.path || a.save.identity != b.save.identity ||
        a.reverts != b.reverts || a.save.rest != b.save.rest ||
        a.save.changes.size() != b.save.changes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.save.changes.size(); ++i) {
        const auto& x = a.save.changes[i];
        const auto& y = b.save.changes[i];
        if (x.position != y.position || x.before != y.before || x.after != y.after) {
            return false;
        }
    }
    return true;
}

struct Cli {
    int status;
    QString out;
    QString err;
};

Cli runCli(FileAccess& files, const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = cli::run(arguments, outStream, errStream, files);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

// The names of the history files among the files (beside them, each one's lock file).
QStringList historiesIn(const QHash<QString, QByteArray>& files) {
    return files.keys().filter(QRegularExpression(QStringLiteral("\\.history$")));
}

// Changes a digit of the time in the history entry of save number (counted from 1).
void damageEntry(QHash<QString, QByteArray>& disk, int number) {
    const QStringList histories = historiesIn(disk);
    QCOMPARE(histories.size(), 1);
    QByteArray& history = disk[histories.first()];
    qsizetype line = 0;
    for (int skipped = 1; skipped < number; ++skipped) {
        line = history.indexOf('\n', line) + 1;
    }
    history[line + 10] = history[line + 10] == '1' ? '2' : '1';
}

// Every entry as an older release wrote it: without the rest of the snapshot's bytes.
void forgetRests(QHash<QString, QByteArray>& disk) {
    for (const QString& name : historiesIn(disk)) {
        QByteArray older;
        for (const QByteArray& line : disk[name].split('\n')) {
            auto entry = decodeEntry(line);
            if (entry) {
                entry->save.rest.reset();
            }
            older += entry ? encodeEntry(*entry) : (line.isEmpty() ? line : line + '\n');
        }
        disk[name] = older;
    }
}

int valueIn(const QByteArray& snapshot, const QString& controlName) {
    const FieldSpec& field = *findField(controlName);
    return static_cast<int>(storedValue(snapshot.mid(field.position - 1, field.width)));
}

// A snapshot with the fixture's values beside a file of someone else's, in a folder of its
// own, and the program's data folder there too: a player's setup on the real disk.
struct PartyOnDisk {
    QTemporaryDir dir;
    QString snapshot = dir.filePath(QStringLiteral("s.zst"));
    QString other = dir.filePath(QStringLiteral("other.txt"));
    QString historyFolder = dir.filePath(QStringLiteral("data/history"));
    DiskFiles disk;
    NoScreenPointer pointer;
    Process process{disk, pointer, dir.filePath(QStringLiteral("data/undo"))};
    MemoryFields fields;

    bool made() {
        return writeFile(snapshot, fixtureSnapshot()) && writeFile(other, "not a history\n") &&
               process.LoadSnapshot(fields, snapshot).ok();
    }
    SaveReport saveLevel(int level) {
        fields.setText(QStringLiteral("p1LVL"), QString::number(level));
        return process.SaveSnapshot(fields, snapshot);
    }
    // The one history file there is; empty when there is not exactly one.
    QString history() const {
        const QStringList names = QDir(historyFolder).entryList({QStringLiteral("*.history")});
        return names.size() == 1 ? QDir(historyFolder).filePath(names[0]) : QString();
    }
    // Puts what kind names at path: a file of its own, a symbolic or hard link to other, a
    // pipe or a folder. Empty when done, else why not.
    QString place(const QString& kind, const QString& path) const {
        const auto done = [](bool ok) { return ok ? QString() : QStringLiteral("not made"); };
        if (kind == QLatin1String("file")) {
            return done(writeFile(path, "half a tri"));
        }
        if (kind == QLatin1String("link")) {
            return makeSymbolicLink(other, path);
        }
        if (kind == QLatin1String("link to nothing")) {
            return makeSymbolicLink(other + QStringLiteral(".gone"), path);
        }
        if (kind == QLatin1String("hard link")) {
            std::error_code failed;
            std::filesystem::create_hard_link(other.toStdWString(), path.toStdWString(), failed);
            return failed ? QString::fromStdString(failed.message()) : QString();
        }
#ifdef Q_OS_UNIX
        if (kind == QLatin1String("fifo")) {
            return done(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
#endif
        return done(QDir().mkdir(path));
    }
};

// Puts it at path, or skips the row where this system cannot make a symbolic link.
#define PLACE_OR_SKIP(party, kind, path)                                                           \
    do {                                                                                           \
        const QString refused = (party).place(kind, path);                                         \
        if (!refused.isEmpty() && (kind).startsWith(QLatin1String("link"))) {                      \
            QSKIP(qPrintable("no symbolic link could be made here: " + refused));                  \
        }                                                                                          \
        QVERIFY2(refused.isEmpty(), qPrintable(refused));                                          \
    } while (false)

// A snapshot in memory with the fixture's values, loaded, its first level typed over.
struct EditedInMemory {
    MemoryFiles files;
    NoScreenPointer pointer;
    Process process{files, pointer, QStringLiteral("/data/undo")};
    MemoryFields fields;

    bool made() {
        files.disk[kName] = fixtureSnapshot();
        if (process.LoadSnapshot(fields, kName).failed()) {
            return false;
        }
        fields.setText(QStringLiteral("p1LVL"), QStringLiteral("42"));
        return true;
    }
};

// The disk a revert_data row names: births that last, none, or numbers afresh at each mount.
void diskFor(MemoryFiles& files, const QString& replaced) {
    files.memoryDisk().numbersAfresh = !replaced.contains(QStringLiteral("births last"));
    files.memoryDisk().noBirths = replaced.contains(QStringLiteral("no births"));
    files.memoryDisk().volumeSerials = true;
    files.memoryDisk().put(kName, fixtureSnapshot());
}

// Does to the snapshot what a revert_data row says the emulator did since the saves.
void emulatorSince(MemoryFiles& files, const QStringList& since, const QString& replaced) {
    QByteArray now = files.disk[kName];
    for (const QString& assignment : since) {
        putField(now, *findField(assignment.section('=', 0, 0)),
                 assignment.section('=', 1).toInt());
    }
    if (replaced.contains(QStringLiteral("other bytes"))) {
        now[100] = char(now[100] ^ 1);
    }
    if (replaced.contains(QStringLiteral("another stick"))) {
        files.memoryDisk().volume = 2;
    }
    if (replaced.contains(QStringLiteral("older entry"))) {
        forgetRests(files.disk);
    }
    if (replaced == QLatin1String("renamed over")) {
        files.memoryDisk().put(QStringLiteral("new.zst"), now);
        QVERIFY(files.memoryDisk().rename(QStringLiteral("new.zst"), kName).ok());
    } else if (replaced.startsWith(QLatin1String("reborn"))) {
        files.memoryDisk().reuseInodes = true;
        const auto was = files.memoryDisk().identityOf(kName);
        QVERIFY(files.memoryDisk().remove(kName).ok());
        files.memoryDisk().put(kName, now);
        QCOMPARE(files.memoryDisk().identityOf(kName).value().inode, was.value().inode);
    } else {
        files.disk[kName] = now;
    }
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void entryRoundTrips_data();
    void entryRoundTrips();
    void damagedLinesAreLeftOut_data();
    void damagedLinesAreLeftOut();
    void countOfEarlierSaves_data();
    void countOfEarlierSaves();
    void keepsTheNewest();
    void goesOnAfterALineCutShort();
    void trimWaitsWhileAnotherProgramReads();
    void saveStandsWhenTheHistoryFails();
    void appendsWhileTheSaveHoldsItsLock();
    void appendsTakeTurns();
    void neverWritesThroughAFileItDidNotMake_data();
    void neverWritesThroughAFileItDidNotMake();
    void trimNeverWritesThroughWhatItFinds_data();
    void trimNeverWritesThroughWhatItFinds();
    void keptCountIsToldAlike();
    void revert_data();
    void revert();
    void revertIsItselfASave();
    void listingTellsTheFileAsForceFindsIt_data();
    void listingTellsTheFileAsForceFindsIt();
};

// The file's birth and the rest of its bytes are kept, so that a revert never takes a later
// file with the same inode number for the one saved; an entry from before births or the rest
// were kept has none.
void TestHistory::entryRoundTrips_data() {
    QTest::addColumn<quint64>("birth");
    QTest::addColumn<int>("reverts");
    QTest::addColumn<bool>("rest");
    QTest::newRow("a save") << quint64(1765000000123456789) << 0 << true;
    QTest::newRow("a revert") << quint64(1765000000123456789) << 2 << true;
    QTest::newRow("a file system without births") << quint64(0) << 0 << true;
    QTest::newRow("a revert there") << quint64(0) << 1 << true;
    QTest::newRow("an older release's save") << quint64(1765000000123456789) << 0 << false;
    QTest::newRow("an older release's revert, without births") << quint64(0) << 3 << false;
}

void TestHistory::entryRoundTrips() {
    QFETCH(quint64, birth);
    QFETCH(int, reverts);
    QFETCH(bool, rest);
    HistoryEntry entry = sampleEntry(1797115949249);
    entry.save.identity.birth = birth;
    entry.reverts = reverts;
    if (!rest) {
        entry.save.rest.reset();
    }
    const QByteArray line = encodeEntry(entry);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    QVERIFY2(line.size() < 300, "an entry is a few hundred bytes at most");
    const auto decoded = decodeEntry(line.chopped(1));
    QVERIFY(decoded);
    QVERIFY(sameEntry(*decoded, entry));
}

void TestHistory::damagedLinesAreLeftOut_data() {
    QTest::addColumn<QByteArray>("bad");
    const QByteArray good = encodeEntry(sampleEntry(1000)).chopped(1);
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QByteArray flipped = good;
    flipped[20] = flipped[20] == '1' ? '2' : '1';
    QTest::newRow("a byte changed") << flipped;
    QTest::newRow("no checksum") << good.left(good.lastIndexOf(' '));
    QTest::newRow("garbage") << QByteArray("\x00\xFF garbage \x01", 13);
    // Whole lines with a checksum of their own, but a change no field has.
    const struct {
        const char* row;
        int position;
        QByteArray before;
        QByteArray after;
    } wrong[] = {
        {"no field there", fieldAt(1, FieldKey::LVL).position + 1, "\x0A", "\x2A"},
        {"a word's width for a byte", fieldAt(1, FieldKey::LVL).position, "\x0A\x01", "\x2A\x01"},
        {"a byte's width for a word", fieldAt(1, FieldKey::CurHP).position, "\x0A", "\x2A"},
        {"before and after of other widths", fieldAt(1, FieldKey::LVL).position, "\x0A", ""},
    };
    for (const auto& change : wrong) {
        HistoryEntry entry = sampleEntry(1000);
        entry.save.changes.push_back({change.position, change.before, change.after});
        QTest::newRow(change.row) << encodeEntry(entry).chopped(1);
    }
    HistoryEntry empty = sampleEntry(1000);
    empty.save.changes.clear();
    QTest::newRow("no change") << encodeEntry(empty).chopped(1);
    for (const auto& [row, rest] :
         {std::pair{"a rest without its digest", Fingerprint{20000, {}}},
          std::pair{"a rest of a negative size", Fingerprint{-1, "\x01"}}}) {
        HistoryEntry entry = sampleEntry(1000);
        entry.save.rest = rest;
        QTest::newRow(row) << encodeEntry(entry).chopped(1);
    }
}

// A damaged line is counted and left out; the lines around it still count, and keep their
// numbers: a line damaged after it was written shifts no other save's number.
void TestHistory::damagedLinesAreLeftOut() {
    QFETCH(QByteArray, bad);
    const QByteArray first = encodeEntry(sampleEntry(1));
    const QByteArray last = encodeEntry(sampleEntry(3));
    const History history = decodeHistory(first + bad + '\n' + last);
    QCOMPARE(history.damaged, 1);
    QCOMPARE(history.entries.size(), std::size_t(2));
    for (const HistoryEntry& entry : history.entries) {
        QCOMPARE(qint64(entry.number), entry.time);
    }
    QVERIFY(!decodeEntry(bad));
}

void TestHistory::countOfEarlierSaves_data() {
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<int>("number"); // of the entry after it; 0 when the line is damaged
    QTest::newRow("none") << QByteArray("0") << 1;
    QTest::newRow("a trimmed history's") << QByteArray("4200") << 4201;
    // Numbers past it would overflow: never taken, however well its checksum fits.
    QTest::newRow("beyond any history") << QByteArray("2147483647") << 0;
    QTest::newRow("negative") << QByteArray("-5") << 0;
}

// A trimmed history's first line says how many saves came before it, under a checksum.
void TestHistory::countOfEarlierSaves() {
    QFETCH(QByteArray, count);
    QFETCH(int, number);
    const QByteArray line = "before " + count;
    const QByteArray sum =
        QCryptographicHash::hash(line, QCryptographicHash::Sha1).toHex().left(16);
    const History history = decodeHistory(line + ' ' + sum + '\n' + encodeEntry(sampleEntry(7)));
    QCOMPARE(history.entries.size(), std::size_t(1));
    QCOMPARE(history.damaged, number == 0 ? 1 : 0);
    // A count refused is a damaged line of its own, and takes the first number.
    QCOMPARE(history.entries.front().number, number == 0 ? 2 : number);
}

// Only the newest entries are kept, in order, and the file never grows past its limit.
void TestHistory::keepsTheNewest() {
    MemoryDisk disk;
    SaveHistory history(disk, QStringLiteral("/data/history"));
    const QByteArray line = encodeEntry(sampleEntry(1000));
    const int count = int(3 * SaveHistory::kTrimAt / line.size());
    // A line damaged before the last trims, and still among the saves kept.
    const int damagedAt = count - SaveHistory::kKept / 2;
    for (int time = 1; time <= count; ++time) {
        HistoryEntry entry = sampleEntry(time);
        entry.save.path = QStringLiteral("/saves/a.zst");
        if (time == damagedAt) {
            disk.files[historiesIn(disk.files).value(0)] += line.left(line.size() / 2) + '\n';
            continue;
        }
        QVERIFY(history.append(entry).ok());
        QVERIFY(historiesIn(disk.files).size() == 1);
        QVERIFY(disk.files[historiesIn(disk.files).value(0)].size() <= SaveHistory::kTrimAt);
        if (time == SaveHistory::kKept + 1) {
            const auto read = history.read(entry.save.path);
            QVERIFY(read.ok() && read.value().entries.front().time == 2);
        }
    }
    const auto read = history.read(QStringLiteral("/saves/a.zst"));
    QVERIFY(read.ok());
    QCOMPARE(read.value().entries.size(), std::size_t(SaveHistory::kKept - 1));
    QCOMPARE(read.value().entries.front().time, count - SaveHistory::kKept + 1);
    QCOMPARE(read.value().entries.back().time, count);
    // Each entry keeps its number through every trim, past the damaged line too: the time
    // here counts the saves.
    for (const HistoryEntry& entry : read.value().entries) {
        QCOMPARE(qint64(entry.number), entry.time);
    }
    QCOMPARE(read.value().damaged, 1);
    const auto none = history.read(QStringLiteral("/saves/b.zst"));
    QVERIFY(none.ok() && none.value().entries.empty());
}

// An append cut short by a crash leaves a line without its end: the next append starts a
// line of its own, and only the cut one is lost.
void TestHistory::goesOnAfterALineCutShort() {
    MemoryDisk disk;
    SaveHistory history(disk, QStringLiteral("/data/history"));
    HistoryEntry entry = sampleEntry(1);
    QVERIFY(history.append(entry).ok());
    QByteArray& file = disk.files[historiesIn(disk.files).value(0)];
    file += encodeEntry(sampleEntry(2)).left(40);
    entry.time = 3;
    QVERIFY(history.append(entry).ok());
    const auto read = history.read(entry.save.path);
    QVERIFY(read.ok());
    QCOMPARE(read.value().damaged, 1);
    QCOMPARE(read.value().entries.size(), std::size_t(2));
    QCOMPARE(read.value().entries.back().time, 3);
    QCOMPARE(read.value().entries.back().number, 3); // the cut line, once ended, took 2
}

// On Windows a trimmed history cannot take the old one's place while another program has it
// open: the entry goes at the old one's end, and the history is trimmed at a later save.
void TestHistory::trimWaitsWhileAnotherProgramReads() {
    MemoryDisk disk;
    disk.windowsRules = true;
    SaveHistory history(disk, QStringLiteral("/data/history"));
    const QByteArray line = encodeEntry(sampleEntry(1));
    int time = 1;
    while (disk.files.value(historiesIn(disk.files).value(0)).size() + line.size() <=
           SaveHistory::kTrimAt) {
        QVERIFY(history.append(sampleEntry(time++)).ok());
    }
    const QString name = historiesIn(disk.files).value(0);
    {
        const auto reader = disk.open(name, OpenMode::Read);
        QVERIFY(reader.ok());
        const Status appended = history.append(sampleEntry(time));
        QVERIFY2(appended.ok(),
                 qPrintable(appended.failed() ? appended.error().text() : QString()));
    }
    QCOMPARE(disk.files.keys().filter(QStringLiteral(".new")), QStringList());
    QVERIFY(disk.files.value(name).size() > SaveHistory::kTrimAt);
    QVERIFY(history.append(sampleEntry(time + 1)).ok());
    QVERIFY(disk.files.value(name).size() <= SaveHistory::kTrimAt);
    const auto read = history.read(sampleEntry(1).save.path);
    QVERIFY(read.ok());
    QCOMPARE(read.value().entries.size(), std::size_t(SaveHistory::kKept));
    QCOMPARE(read.value().entries.back().time, time + 1);
    QCOMPARE(read.value().entries.rbegin()[1].time, time);
}

// The history is written after the save's commit: when it fails, the values are saved all
// the same, and the failure is told.
void TestHistory::saveStandsWhenTheHistoryFails() {
    EditedInMemory party;
    QVERIFY(party.made());
    MemoryFiles& files = party.files;
    files.beforeStep = [&files](int step) {
        if (files.log.last().startsWith(QLatin1String("mkdir /data/history"))) {
            files.failAt = step;
        }
    };
    const auto saved = party.process.SaveSnapshot(party.fields, kName);
    QVERIFY(saved.ok());
    QVERIFY(saved.history.failed());
    QCOMPARE(valueIn(files.disk[kName], QStringLiteral("p1LVL")), 42);
    QVERIFY(files.disk.keys().filter(QStringLiteral("/data/undo/")).isEmpty());
}

// Saves of one snapshot take turns, and so do their entries: the history is written while
// the save still has the snapshot's turn, so entries keep the saves' order.
void TestHistory::appendsWhileTheSaveHoldsItsLock() {
    EditedInMemory party;
    QVERIFY(party.made());
    party.files.log.clear();
    QVERIFY(party.process.SaveSnapshot(party.fields, kName).ok());
    const QStringList& log = party.files.log;
    // Where a file is opened, and the number it is opened under.
    const auto opening = [&](const QString& name) {
        const qsizetype at = log.indexOf(QRegularExpression("^(open|create) " + name + " \\d+$"));
        return std::pair(at, at < 0 ? QString() : log[at].section(' ', -1));
    };
    const auto [turnOpened, turn] = opening(QStringLiteral("/data/locks/[^ ]*\\.lock"));
    const auto [historyOpened, history] = opening(QStringLiteral("/data/history/[^ ]*\\.history"));
    QVERIFY(turnOpened >= 0 && historyOpened >= 0);
    const qsizetype locked = log.indexOf("lock " + turn, turnOpened);
    const qsizetype released = log.indexOf("close " + turn, locked);
    const qsizetype flushed = log.indexOf("flush " + history, historyOpened);
    QVERIFY2(locked >= 0 && historyOpened > locked && flushed > historyOpened && flushed < released,
             qPrintable(log.join(QLatin1Char('\n'))));
}

// Two saves at one path that hold no common lock (the first one's file was renamed over
// while it saved, the second saves the new file) append at once: the second comes while the
// first is about to write its line where it found the end. It waits for its turn, and is
// refused once the wait is over: never does one line take the other's place unsaid.
void TestHistory::appendsTakeTurns() {
    MemoryFiles files;
    SaveHistory first(files, QStringLiteral("/data/history"));
    QVERIFY(first.append(sampleEntry(1)).ok());
    Status second;
    bool came = false;
    files.beforeStep = [&](int) {
        if (!came && files.log.last().startsWith(QLatin1String("write "))) {
            came = true;
            second = SaveHistory(files.memoryDisk(), QStringLiteral("/data/history"))
                         .append(sampleEntry(3));
        }
    };
    QVERIFY(first.append(sampleEntry(2)).ok());
    QVERIFY(came);
    QVERIFY(second.failed());
    QVERIFY(files.memoryDisk().waited > std::chrono::milliseconds(0));
    QVERIFY2(
        second.error().text().contains(QDir::toNativeSeparators(QStringLiteral("/data/history/"))),
        qPrintable(second.error().text()));
    const auto history = first.read(sampleEntry(1).save.path);
    QVERIFY(history.ok());
    QCOMPARE(history.value().entries.size(), std::size_t(2));
    QCOMPARE(history.value().entries[1].time, 2);
    QCOMPARE(history.value().damaged, 0);
}

void TestHistory::neverWritesThroughAFileItDidNotMake_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("symbolic link") << "link"
                                   << "a symbolic link";
    QTest::newRow("symbolic link to nothing") << "link to nothing"
                                              << "a symbolic link";
    QTest::newRow("hard link") << "hard link"
                               << "other names";
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << "fifo"
                          << "a pipe";
#endif
    QTest::newRow("folder") << "folder"
                            << "a folder";
}

// Someone made the history file into something else: it is never written through, nor read
// through, and says why; the save itself stands.
void TestHistory::neverWritesThroughAFileItDidNotMake() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    PartyOnDisk party;
    QVERIFY(party.made());
    const auto first = party.saveLevel(42);
    QVERIFY(first.ok() && first.history.ok());
    const QString history = party.history();
    QVERIFY(QFile::remove(history));
    PLACE_OR_SKIP(party, kind, history);

    const auto saved = party.saveLevel(43);
    QVERIFY(saved.ok());
    QCOMPARE(valueIn(readFile(party.snapshot), QStringLiteral("p1LVL")), 43);
    QVERIFY(saved.history.failed());
    QVERIFY2(saved.history.error().text().contains(says), qPrintable(saved.history.error().text()));
    QCOMPARE(readFile(party.other), QByteArray("not a history\n"));
    const auto read = SaveHistory(party.disk, party.historyFolder).read(party.snapshot);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().text().contains(says), qPrintable(read.error().text()));
}

void TestHistory::trimNeverWritesThroughWhatItFinds_data() {
    QTest::addColumn<QString>("kind"); // what is found where the trim writes its new file
    QTest::newRow("a file a cut-off trim left") << "file";
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("symbolic link to nothing") << "link to nothing";
    QTest::newRow("hard link") << "hard link";
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << "fifo";
#endif
}

// A trim writes the kept entries into NAME.history.new. Whatever it finds there (left by a
// trim that was cut off, or put there by someone else) goes first: the trim never writes
// through it, never hangs on a pipe, and the save's entry is kept.
void TestHistory::trimNeverWritesThroughWhatItFinds() {
    QFETCH(QString, kind);
    PartyOnDisk party;
    QVERIFY(party.made());
    QVERIFY(party.saveLevel(41).ok());
    const QString history = party.history();
    QByteArray full;
    for (qint64 time = 1; full.size() < SaveHistory::kTrimAt - 100; ++time) {
        HistoryEntry entry = sampleEntry(time);
        entry.save.path = DiskFiles().knownName(party.snapshot);
        full += encodeEntry(entry);
    }
    QVERIFY(writeFile(history, full));
    const QString fresh = history + QStringLiteral(".new");
    PLACE_OR_SKIP(party, kind, fresh);

    const auto saved = party.saveLevel(42);
    QVERIFY(saved.ok());
    QVERIFY2(saved.history.ok(),
             qPrintable(saved.history.failed() ? saved.history.error().text() : QString()));
    QCOMPARE(readFile(party.other), QByteArray("not a history\n"));
    QVERIFY(!QFileInfo::exists(fresh) && !QFileInfo(fresh).isSymLink());
    const auto read = SaveHistory(party.disk, party.historyFolder).read(party.snapshot);
    QVERIFY(read.ok());
    QVERIFY(readFile(history).size() < full.size()); // trimmed
    QCOMPARE(read.value().entries.back().save.changes.size(), std::size_t(1));
}

// How many entries are kept is said in the help from the number itself, and alike in the
// manual page and the README.
void TestHistory::keptCountIsToldAlike() {
    MemoryFiles files;
    const Cli help = runCli(files, {QStringLiteral("--help")});
    const QString kept = QString::number(SaveHistory::kKept);
    QVERIFY2(help.out.contains(QStringLiteral("The last %1 are kept.").arg(kept)),
             qPrintable(help.out));
    const QString manual = QString::fromUtf8(readFile(TAVREL_SOURCE_DIR "/docs/man/tavrel-cli.1"));
    QVERIFY(manual.contains(QStringLiteral("the last %1 of each snapshot are kept").arg(kept)));
    const QString readme = QString::fromUtf8(readFile(TAVREL_SOURCE_DIR "/README.md")).simplified();
    QVERIFY(readme.contains(QStringLiteral("The last %1 entries of each snapshot").arg(kept)));
}

void TestHistory::revert_data() {
    QTest::addColumn<QList<QStringList>>("saves"); // each one tavrel-cli set
    QTest::addColumn<QStringList>("since");        // NAME=VALUE the emulator writes after them
    // What the emulator did to the file: "" nothing, "renamed over" a new file renamed over
    // it, "reborn" deleted and written anew on a stick whose numbers are given out again
    // (the new file has the old one's number, and a birth of its own), "rewritten" in place;
    // with "other bytes" a byte besides the fields changed too. The disk gives births that
    // last ("births last"), none ("no births", as Windows on a FAT stick) or births but
    // numbers afresh at each mount (a stick as Linux mounts it); an "older entry" is one an
    // older release wrote, without the rest of the bytes; "another stick" has the file too.
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QStringList>("arguments"); // after "revert s.zst"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // NAME=VALUE afterwards; "fixture" its value
    QTest::addColumn<QString>("says");         // on standard error
    QTest::addColumn<int>("damaged");          // the save whose entry gets a byte changed; 0 none

    // Values the fixture does not hold: a save that changes nothing adds no entry.
    const QList<QStringList> one{{"p1LVL=77", "p2CurHP=999"}};
    QTest::newRow("the last save") << one << QStringList() << QString() << QStringList() << 0
                                   << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << "" << 0;
    QTest::newRow("the last save, by number")
        << one << QStringList() << QString() << QStringList{"1"} << 0
        << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << "" << 0;
    const QList<QStringList> two{{"p1LVL=77"}, {"p2LVL=88"}};
    QTest::newRow("an earlier save of another field")
        << two << QStringList() << QString() << QStringList{"1"} << 0
        << QStringList{"p1LVL=fixture", "p2LVL=88"} << "" << 0;
    // A number read from the history before later saves still names the same save.
    QTest::newRow("a number taken before later saves")
        << QList<QStringList>{{"p1LVL=77"}, {"p2LVL=88"}, {"p3LVL=55"}} << QStringList()
        << QString() << QStringList{"1"} << 0
        << QStringList{"p1LVL=fixture", "p2LVL=88", "p3LVL=55"} << "" << 0;
    const QList<QStringList> again{{"p1LVL=77"}, {"p1LVL=88"}};
    QTest::newRow("an earlier save changed by a later one")
        << again << QStringList() << QString() << QStringList{"1"} << 3 << QStringList{"p1LVL=88"}
        << "left as they are: Chara in Slot 1: LVL" << 0;
    QTest::newRow("the same, forced")
        << again << QStringList() << QString() << QStringList{"--force", "1"} << 0
        << QStringList{"p1LVL=fixture"} << "" << 0;
    QTest::newRow("one field changed since")
        << one << QStringList{"p1LVL=50"} << QString() << QStringList() << 0
        << QStringList{"p1LVL=50", "p2CurHP=fixture"} << "left as they are: Chara in Slot 1: LVL."
        << 0;
    QTest::newRow("every field changed since")
        << one << QStringList{"p1LVL=50", "p2CurHP=5"} << QString() << QStringList() << 3
        << QStringList{"p1LVL=50", "p2CurHP=5"} << "Nothing was put back. --force puts" << 0;
    QTest::newRow("every field changed since, forced")
        << one << QStringList{"p1LVL=50", "p2CurHP=5"} << QString() << QStringList{"--force"} << 0
        << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << "" << 0;
    QTest::newRow("replaced, values as saved")
        << one << QStringList() << QStringLiteral("renamed over") << QStringList() << 0
        << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << "" << 0;
    QTest::newRow("replaced and changed: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("renamed over")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=50", "p2CurHP=fixture"}
        << "left as they are: Chara in Slot 1: LVL." << 0;
    QTest::newRow("replaced and every field changed: --force would not help")
        << one << QStringList{"p1LVL=50", "p2CurHP=5"} << QStringLiteral("renamed over")
        << QStringList() << 3 << QStringList{"p1LVL=50", "p2CurHP=5"}
        << "so not even --force puts them back" << 0;
    // Only births tell the new file from the one the save wrote, since it has that one's
    // number: --force leaves it alone.
    QTest::newRow("reborn with the old number: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("reborn") << QStringList{"--force"} << 0
        << QStringList{"p1LVL=50", "p2CurHP=fixture"} << "left as they are: Chara in Slot 1: LVL."
        << 0;
    // Where the identity cannot prove the file, the rest of its bytes must.
    QTest::newRow("rewritten in place, every field changed: --force would not help")
        << one << QStringList{"p1LVL=50", "p2CurHP=5"} << QStringLiteral("rewritten, other bytes")
        << QStringList() << 3 << QStringList{"p1LVL=50", "p2CurHP=5"}
        << "This disk cannot show that the snapshot is still the file" << 0;
    QTest::newRow("rewritten in place: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("rewritten, other bytes")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=50", "p2CurHP=fixture"}
        << "left as they are: Chara in Slot 1: LVL." << 0;
    QTest::newRow("rewritten in place where births last: forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("rewritten, other bytes, births last")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << ""
        << 0;
    QTest::newRow("reborn with the old number on a stick without births: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("reborn, other bytes, no births")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=50", "p2CurHP=fixture"}
        << "left as they are: Chara in Slot 1: LVL." << 0;
    QTest::newRow("reborn the same on a stick without births: forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("reborn, no births")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << ""
        << 0;
    // The same snapshot copied to a second stick, put in the first one's slot.
    QTest::newRow("another stick in its slot, a copy: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("another stick, no births")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=50", "p2CurHP=fixture"}
        << "left as they are: Chara in Slot 1: LVL." << 0;
    QTest::newRow("an older release's entry on a stick: not even forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("older entry") << QStringList{"--force"}
        << 0 << QStringList{"p1LVL=50", "p2CurHP=fixture"}
        << "left as they are: Chara in Slot 1: LVL." << 0;
    QTest::newRow("an older release's entry where births last: forced")
        << one << QStringList{"p1LVL=50"} << QStringLiteral("older entry, births last")
        << QStringList{"--force"} << 0 << QStringList{"p1LVL=fixture", "p2CurHP=fixture"} << ""
        << 0;
    QTest::newRow("past the history") << one << QStringList() << QString() << QStringList{"2"} << 2
                                      << QStringList{"p1LVL=77"} << "holds saves 1 to 1" << 0;
    QTest::newRow("no history") << QList<QStringList>() << QStringList() << QString()
                                << QStringList() << 2 << QStringList{"p1LVL=fixture"}
                                << "no saves of this snapshot" << 0;
    QTest::newRow("not a number") << one << QStringList() << QString() << QStringList{"last"} << 2
                                  << QStringList{"p1LVL=77"} << "not the number of a save" << 0;
    // Each line keeps its number however the others read: a revert by number finds its save
    // past a damaged entry, and never takes another save for a damaged one.
    const QList<QStringList> three{{"p1LVL=77"}, {"p2LVL=88"}, {"p3LVL=55"}};
    QTest::newRow("a later save, past a damaged entry")
        << three << QStringList() << QString() << QStringList{"3"} << 0
        << QStringList{"p2LVL=88", "p3LVL=fixture"} << "" << 2;
    QTest::newRow("an earlier save, before a damaged entry")
        << three << QStringList() << QString() << QStringList{"1"} << 0
        << QStringList{"p1LVL=fixture", "p2LVL=88"} << "" << 2;
    QTest::newRow("the damaged entry")
        << three << QStringList() << QString() << QStringList{"2"} << 2 << QStringList{"p2LVL=88"}
        << "the history's entry of save 2 is damaged" << 2;
    QTest::newRow("the last save, its entry damaged: the one before, and told")
        << three << QStringList() << QString() << QStringList() << 0
        << QStringList{"p2LVL=fixture", "p3LVL=55"} << "1 damaged line" << 3;
}

void TestHistory::revert() {
    QFETCH(QList<QStringList>, saves);
    QFETCH(QStringList, since);
    QFETCH(QString, replaced);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    QFETCH(QString, says);
    QFETCH(int, damaged);
    MemoryFiles files;
    diskFor(files, replaced);
    for (const QStringList& save : saves) {
        const Cli set = runCli(files, QStringList{"set", kName} + save);
        QVERIFY2(set.status == 0, qPrintable(set.err));
    }
    if (damaged > 0) {
        damageEntry(files.disk, damaged);
    }
    emulatorSince(files, since, replaced);
    QVERIFY(!QTest::currentTestFailed());
    const QByteArray before = files.disk[kName];

    const Cli result = runCli(files, QStringList{"revert", kName} + arguments);
    QVERIFY2(result.status == status, qPrintable(result.err));
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    // Advice to force is given only where forcing helps.
    QVERIFY2(replaced.isEmpty() || !result.err.contains(QStringLiteral("--force puts the values")),
             qPrintable(result.err));
    const QByteArray after = files.disk[kName];
    for (const QString& assignment : expected) {
        const QString name = assignment.section('=', 0, 0);
        const QString value = assignment.section('=', 1);
        const int wanted =
            value == QLatin1String("fixture") ? fixtureValue(*findField(name)) : value.toInt();
        QCOMPARE(valueIn(after, name), wanted);
    }
    if (status != 0) {
        QCOMPARE(after, before); // nothing written
    }
    // Only the fields' bytes ever change.
    for (const qint64 position : differences(before, after)) {
        QVERIFY(fieldAtPosition(int(position)) != nullptr ||
                fieldAtPosition(int(position) - 1) != nullptr);
    }
}

// The history marks a save into another file just where revert --force will not write into the
// file there: "same_file" is true, false, or null where the disk cannot tell.
void TestHistory::listingTellsTheFileAsForceFindsIt_data() {
    QTest::addColumn<QString>("replaced"); // as in revert_data
    QTest::addColumn<QJsonValue>("sameFile");
    QTest::addColumn<QString>("marked"); // on the entry's line in the listing
    const QString earlier = QStringLiteral(" (into an earlier file at this path)");
    const QString perhaps = QStringLiteral(" (perhaps into an earlier file at this path");
    QTest::newRow("the same file") << QString() << QJsonValue(true) << QString();
    QTest::newRow("renamed over") << QStringLiteral("renamed over") << QJsonValue(false) << earlier;
    QTest::newRow("reborn with the old number")
        << QStringLiteral("reborn") << QJsonValue(false) << earlier;
    QTest::newRow("rewritten in place")
        << QStringLiteral("rewritten, other bytes") << QJsonValue() << perhaps;
    QTest::newRow("rewritten in place where births last")
        << QStringLiteral("rewritten, other bytes, births last") << QJsonValue(true) << QString();
    QTest::newRow("reborn on a stick without births")
        << QStringLiteral("reborn, other bytes, no births") << QJsonValue() << perhaps;
    QTest::newRow("reborn the same on a stick without births")
        << QStringLiteral("reborn, no births") << QJsonValue(true) << QString();
    QTest::newRow("another stick in its slot")
        << QStringLiteral("another stick, no births") << QJsonValue(false) << earlier;
    QTest::newRow("an older release's entry on a stick")
        << QStringLiteral("older entry") << QJsonValue() << perhaps;
    QTest::newRow("an older release's entry where births last")
        << QStringLiteral("older entry, births last") << QJsonValue(true) << QString();
}

void TestHistory::listingTellsTheFileAsForceFindsIt() {
    QFETCH(QString, replaced);
    QFETCH(QJsonValue, sameFile);
    QFETCH(QString, marked);
    MemoryFiles files;
    diskFor(files, replaced);
    QCOMPARE(runCli(files, {"set", kName, "p1LVL=77"}).status, 0);
    emulatorSince(files, {"p1LVL=50"}, replaced);
    QVERIFY(!QTest::currentTestFailed());

    const Cli json = runCli(files, {"history", "--json", kName});
    QCOMPARE(json.status, 0);
    const QJsonArray entries =
        QJsonDocument::fromJson(json.out.toUtf8()).object()[QStringLiteral("entries")].toArray();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].toObject()[QStringLiteral("same_file")], sameFile);
    const Cli text = runCli(files, {"history", kName});
    const QString line = text.out.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(marked.isEmpty() ? !line.contains(QStringLiteral(" into ")) : line.contains(marked),
             qPrintable(line));

    const Cli forcing = runCli(files, {"revert", kName, "--force"});
    const bool forced = valueIn(files.disk[kName], QStringLiteral("p1LVL")) ==
                        fixtureValue(fieldAt(1, FieldKey::LVL));
    QCOMPARE(forced, sameFile == QJsonValue(true));
    QCOMPARE(forcing.status, forced ? 0 : 3);
}

// A revert is a save with an entry of its own: reverting it puts the reverted values back.
void TestHistory::revertIsItselfASave() {
    MemoryFiles files;
    files.memoryDisk().put(kName, fixtureSnapshot());
    QCOMPARE(runCli(files, {"set", kName, "p4BHP=1234", "p4MaP=9"}).status, 0);
    const QByteArray saved = files.disk[kName];
    QCOMPARE(runCli(files, {"revert", kName}).status, 0);
    QCOMPARE(files.disk[kName], fixtureSnapshot());
    const Cli listed = runCli(files, {"history", kName});
    QCOMPARE(listed.status, 0);
    // Numbered from the first save, newest first; the revert says which save it took back.
    QVERIFY2(listed.out.startsWith(QStringLiteral("2. ")) &&
                 listed.out.section(QLatin1Char('\n'), 0, 0)
                     .endsWith(QStringLiteral("(takes back save 1)")),
             qPrintable(listed.out));
    QVERIFY2(listed.out.contains(QStringLiteral("Chara in Slot 4: HP in Battle 1234 \u2192 %1")
                                     .arg(fixtureValue(fieldAt(4, FieldKey::BHP)))),
             qPrintable(listed.out));
    QVERIFY(listed.out.contains(QStringLiteral("\n1. ")));
    QCOMPARE(runCli(files, {"revert", kName}).status, 0);
    QCOMPARE(files.disk[kName], saved);
    QVERIFY(runCli(files, {"history", kName}).out.startsWith(QStringLiteral("3. ")));
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
