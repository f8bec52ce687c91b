// SPDX-License-Identifier: MIT
// A save cut off at any point, by a kill or a power cut, and what the next load makes of it.
#include "snapshot/Process.h"
#include "snapshot/SaveHistory.h"
#include "snapshot/UndoRecord.h"
#include "tests/Fixtures.h"
#include "tests/MemoryFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The snapshot in a folder that is there; the undo folder, and the folders on the way to it,
// made by the first save, as on a machine where the editor never saved before.
const QString kName = QStringLiteral("/home/player/s.zst");
const QString kBackup = QStringLiteral("/home/player/s.zst.bak");
const QString kUndo = QStringLiteral("/home/player/.local/share/tavrel-editor/undo");

// Every field more than the fixture holds, by one unless told.
void editAll(FieldTexts& fields, int more = 1) {
    for (const FieldSpec& field : partyFields()) {
        fields.setText(field.controlName(), QString::number(fixtureValue(field) + more));
    }
}

QByteArray savedSnapshot() {
    QByteArray saved = fixtureSnapshot();
    for (const FieldSpec& field : partyFields()) {
        putField(saved, field, fixtureValue(field) + 1);
    }
    return saved;
}

// Whether an undo record is among the files; with live, one that is still a record (not
// empty, cut short or marked done).
bool hasRecord(const QHash<QString, QByteArray>& files, bool live = false) {
    const QString folder = kUndo + QLatin1Char('/');
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().startsWith(folder) && it.key().endsWith(kRecordSuffix) &&
            (!live || decodeRecord(it.value()))) {
            return true;
        }
    }
    return false;
}

// Loads the snapshot (or the file of that name) in a fresh Process on disk; returns what it
// told the user.
QStringList loadAgain(FileAccess& disk, Status& status, const QString& name = kName) {
    NoScreenPointer pointer;
    Process process(disk, pointer, kUndo);
    QStringList told;
    process.setNotify([&told](const QString& message) { told << message; });
    MemoryFields fields;
    status = process.LoadSnapshot(fields, name);
    return told;
}

// The snapshot's history before the save: none yet (its folder not even made), a few
// entries that the save appends to, or so many that the save's entry makes it trim.
enum class Earlier { None, Few, Full };
const char* nameOf(Earlier earlier) {
    return earlier == Earlier::None ? "first save" : earlier == Earlier::Few ? "append" : "trim";
}

// An entry of an earlier save, as small as an entry gets, told by its time: 1, 2, ... (a
// real save's time is far larger).
HistoryEntry earlierEntry(qint64 time) {
    const FieldSpec& level = fieldAt(1, FieldKey::LVL);
    return {time, {kName, {1, 1, 20000}, {{level.position, "\x01", "\x02"}}}};
}
constexpr qint64 kLastEarlierTime = 1000000;

// The one history file on the disk, or none.
std::optional<std::pair<QString, QByteArray>> historyFile(const MemoryDisk& disk) {
    const QString folder = Process::historyFolderBeside(kUndo) + QLatin1Char('/');
    for (auto it = disk.files.cbegin(); it != disk.files.cend(); ++it) {
        if (it.key().startsWith(folder) && it.key().endsWith(QLatin1String(".history"))) {
            return std::pair(it.key(), it.value());
        }
    }
    return std::nullopt;
}

// A history of this kind as the editor wrote it, save by save, and the times of its
// entries. Written once for all rows.
struct EarlierHistory {
    std::optional<std::pair<QString, QByteArray>> file;
    QList<qint64> times;
};
const EarlierHistory& earlierHistory(Earlier earlier) {
    static std::map<Earlier, EarlierHistory> made;
    if (const auto found = made.find(earlier); found != made.end()) {
        return found->second;
    }
    MemoryDisk disk;
    SaveHistory history(disk, Process::historyFolderBeside(kUndo));
    EarlierHistory result;
    const qsizetype room = 400; // less than the save's own entry of forty fields takes
    for (qint64 time = 1; earlier != Earlier::None; ++time) {
        if (Status appending = history.append(earlierEntry(time)); appending.failed()) {
            qFatal("%s", qPrintable(appending.error().text()));
        }
        result.times << time;
        const qsizetype size = historyFile(disk)->second.size();
        if (earlier == Earlier::Few ? time == 3 : size > SaveHistory::kTrimAt - room) {
            break;
        }
    }
    result.file = historyFile(disk);
    return made[earlier] = result;
}

// Whether the history after a cut-off save is whole: no entry it held before the save is
// lost but those the save's trim drops by design, and an entry of the save itself is there
// only if the save's values are on the disk (the snapshot first, then its history), and
// surely once the save returned.
bool historyHolds(MemoryDisk& disk, const QList<qint64>& before, bool saved, bool returned) {
    const auto history = SaveHistory(disk, Process::historyFolderBeside(kUndo)).read(kName);
    if (!history.ok()) {
        qWarning("%s", qPrintable(history.error().text()));
        return false;
    }
    QList<qint64> times;
    bool hasNew = false;
    for (const HistoryEntry& entry : history.value().entries) {
        if (hasNew) {
            qWarning("an entry after the save's own");
            return false;
        }
        hasNew = entry.time > kLastEarlierTime;
        if (!hasNew) {
            times << entry.time;
        }
    }
    const QList<qint64> kept =
        before.mid(std::max<qsizetype>(0, before.size() + 1 - SaveHistory::kKept));
    if (times.size() < kept.size() || times.mid(times.size() - kept.size()) != kept) {
        qWarning("earlier entries lost: %lld of %lld there", qint64(times.size()),
                 qint64(kept.size()));
        return false;
    }
    if (hasNew && !saved) {
        qWarning("an entry for a save whose values are not on the disk");
        return false;
    }
    if (returned && !hasNew) {
        qWarning("the save returned, but its entry is not on the disk");
        return false;
    }
    return true;
}

// What a load says of a record it keeps.
const QString kKeptNotice = QStringLiteral("is kept in");

// The disk a save is cut off on: one whose files have a birth (or a generation), or one
// without (FAT, exFAT, network shares), where after a kill the stick is taken out and put
// in again and every file gets another file's number; or one without births under
// Windows's rules (names pending deletion while open, no rename over an open file, numbers
// given out again at once, as FAT's directory slots are); or that, as wine keeps it, with a
// virus scanner that holds every new record, so that a record's name stays after its removal
// and is there after the cut; or a FAT stick as Linux mounts it, whose files have births but
// get other numbers at each mount.
enum class Births { Kept, None, Windows, Scanned, Renumbered };
const char* nameOf(Births births) {
    switch (births) {
    case Births::Kept:
        return "";
    case Births::None:
        return " without births";
    case Births::Windows:
        return " on Windows";
    case Births::Scanned:
        return " on Windows, records held";
    case Births::Renumbered:
        return " renumbered at each mount";
    }
    return "";
}

// A save of every field that is stopped after step, or never; nothing more reaches the disk.
// Step 0 stops it before its first step.
std::unique_ptr<MemoryFiles> saveCutOffAfter(std::optional<int> step,
                                             Earlier earlier = Earlier::None,
                                             Births births = Births::Kept) {
    auto files = std::make_unique<MemoryFiles>();
    const bool windows = births == Births::Windows || births == Births::Scanned;
    files->memoryDisk().noBirths = births != Births::Kept && births != Births::Renumbered;
    files->memoryDisk().numbersAfresh = births == Births::Renumbered;
    files->memoryDisk().windowsRules = windows;
    files->memoryDisk().reuseInodes = windows;
    if (births == Births::Scanned) {
        files->memoryDisk().pendingOpens = true;
        files->memoryDisk().scannerHolds = kRecordSuffix;
    }
    files->memoryDisk().put(kName, fixtureSnapshot());
    // On the disk itself, written long ago: its folders are there as well.
    if (const auto& history = earlierHistory(earlier).file) {
        files->memoryDisk().put(history->first, history->second);
    }
    NoScreenPointer pointer;
    Process process(*files, pointer, kUndo);
    MemoryFields fields;
    editAll(fields);
    if (step == 0) {
        return files;
    }
    files->crashAfter = step.value_or(0);
    process.SaveSnapshot(fields, kName);
    return files;
}

} // namespace

class TestCrashes : public QObject {
    Q_OBJECT

private slots:
    void cutOffSave_data();
    void cutOffSave();
    void recordIsWholeOrNothing();
    void fingerprintTellsARewrite_data();
    void fingerprintTellsARewrite();
    void recoveryLeavesOtherFilesAlone_data();
    void recoveryLeavesOtherFilesAlone();
    void tornFileUnderAnotherName_data();
    void tornFileUnderAnotherName();
    void failedPutBackKeepsTheRecord_data();
    void failedPutBackKeepsTheRecord();
    void failedRollbackKeepsTheRecord();
    void droppedRecordIsThatRecordAlone();
    void folderOfAKilledSaveIsSettled_data();
    void folderOfAKilledSaveIsSettled();
    void unreadableRecordStopsTheLoad_data();
    void unreadableRecordStopsTheLoad();
    void unwritableSnapshotWithARecordSaysSo_data();
    void unwritableSnapshotWithARecordSaysSo();
    void saveAfterAKilledSaveOfAnother_data();
    void saveAfterAKilledSaveOfAnother();
    void recordUnderAnOlderNameIsFound();
    void refreshWaitsOutACutOffSave();
    void recordStaysWithItsFileOnAStick_data();
    void recordStaysWithItsFileOnAStick();
    void recordTakenForLitterIsMadeAgain();
    void recordStaysOffAnotherStick_data();
    void recordStaysOffAnotherStick();
};

void TestCrashes::cutOffSave_data() {
    QTest::addColumn<bool>("powerCut");
    QTest::addColumn<int>("step");       // -1: the whole save
    QTest::addColumn<bool>("committed"); // the record's removal is on the disk
    QTest::addColumn<int>("earlier");    // the history before the save (Earlier)
    QTest::addColumn<int>("births");     // the disk (Births)
    for (const auto& [earlier, births] :
         {std::pair(Earlier::None, Births::Kept), std::pair(Earlier::Few, Births::Kept),
          std::pair(Earlier::Full, Births::Kept), std::pair(Earlier::None, Births::None),
          std::pair(Earlier::Full, Births::None), std::pair(Earlier::None, Births::Windows),
          std::pair(Earlier::Full, Births::Windows), std::pair(Earlier::None, Births::Scanned),
          std::pair(Earlier::Few, Births::Scanned), std::pair(Earlier::None, Births::Renumbered)}) {
        const auto dry = saveCutOffAfter(std::nullopt, earlier, births);
        QVERIFY(dry->disk.value(kName) == savedSnapshot());
        // The save's own steps, its history entry among them: up to the reload's look for an
        // undo record.
        const QList<Step> steps = stepsIn(dry->log.mid(0, dry->log.lastIndexOf("list " + kUndo)));
        QStringList saving;
        for (const Step& step : steps) {
            saving << step.call;
        }
        // The commit point: the record marked done, on the disk (its last flush).
        const QString record =
            saving.filter(QRegularExpression("^create " + QRegularExpression::escape(kUndo)))
                .value(0)
                .section(QLatin1Char(' '), -1);
        const qsizetype commit =
            saving.lastIndexOf("flush " + record,
                               saving.indexOf(QRegularExpression(
                                   "remove " + QRegularExpression::escape(kUndo) + "/.*"))) +
            1;
        QVERIFY(commit > 0);
        // With a history already there, the steps before the save's first look at it are
        // those of a first save: cut there, they leave the history as it was.
        const auto touchesHistory = [](const QString& call) {
            return call.contains(Process::historyFolderBeside(kUndo));
        };
        const qsizetype historyBegins =
            earlier == Earlier::None
                ? 0
                : std::find_if(saving.begin(), saving.end(), touchesHistory) - saving.begin();
        // The last save trims: its history is shorter than the one before it.
        if (earlier == Earlier::Full) {
            QVERIFY(historyFile(dry->memoryDisk())->second.size() <
                    earlierHistory(earlier).file->second.size());
        }
        const QString history =
            QString::fromLatin1(nameOf(earlier)) + QString::fromLatin1(nameOf(births));
        for (const bool powerCut : {false, true}) {
            const char* how = powerCut ? "power cut" : "kill";
            if (earlier == Earlier::None) {
                QTest::addRow("%s, %s before anything", qPrintable(history), how)
                    << powerCut << 0 << false << int(earlier) << int(births);
            }
            for (const Step& step : steps.mid(historyBegins)) {
                QTest::addRow("%s, %s after step %d: %s", qPrintable(history), how, step.number,
                              qPrintable(QString(step.call).remove(kUndo + QLatin1Char('/'))))
                    << powerCut << step.number << (step.number >= commit) << int(earlier)
                    << int(births);
            }
            QTest::addRow("%s, %s after the save returned", qPrintable(history), how)
                << powerCut << -1 << true << int(earlier) << int(births);
        }
    }
}

namespace {

// Which of the writes not yet flushed a power cut lets through: none, all, each one alone,
// all but each one, and a seeded sample of other mixes.
QList<QList<bool>> keptWrites(qsizetype unflushed, int seed) {
    QList<QList<bool>> masks{QList<bool>(unflushed, false), QList<bool>(unflushed, true)};
    for (qsizetype i = 0; i < unflushed; ++i) {
        QList<bool> one(unflushed, false);
        one[i] = true;
        masks << one;
        QList<bool> allBut(unflushed, true);
        allBut[i] = false;
        masks << allBut;
    }
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int sample = 0; sample < 16 && unflushed > 1; ++sample) {
        QList<bool> mix;
        for (qsizetype i = 0; i < unflushed; ++i) {
            mix << (random.bounded(2) == 1);
        }
        masks << mix;
    }
    return masks;
}

} // namespace

// Whatever the point, and whatever part of the writes not yet flushed a power cut keeps,
// the next load leaves the file all old or all new, and every byte that is not a field as
// it was; all new once the save has committed. The record is gone once the load is done.
void TestCrashes::cutOffSave() {
    QFETCH(bool, powerCut);
    QFETCH(int, step);
    QFETCH(bool, committed);
    QFETCH(int, earlier);
    QFETCH(int, births);
    const auto files = saveCutOffAfter(step < 0 ? std::nullopt : std::optional<int>(step),
                                       Earlier(earlier), Births(births));
    const QList<qint64>& before = earlierHistory(Earlier(earlier)).times;
    const MemoryDisk& cut = files->memoryDisk();
    const QList<QList<bool>> masks =
        powerCut ? keptWrites(cut.unflushedWrites(), step) : QList<QList<bool>>{{}};
    for (const QList<bool>& kept : masks) {
        auto disk = powerCut ? cut.afterPowerCut(kept) : cut.afterKill();
        if (Births(births) != Births::Kept) {
            disk = disk->afterRemount(); // the file may have the record's number, or another's
        }
        const QString mix =
            QStringLiteral("kept writes %1 of %2").arg(kept.count(true)).arg(cut.unflushedWrites());
        const bool hadRecord = hasRecord(disk->files, true);
        const QByteArray found = disk->files.value(kName);
        Status status;
        const QStringList told = loadAgain(*disk, status);
        QVERIFY2(status.ok(), qPrintable(status.failed() ? status.error().text() : QString()));
        const QByteArray after = disk->files.value(kName);
        const bool whole = after == savedSnapshot() || (!committed && after == fixtureSnapshot());
        QVERIFY2(whole, qPrintable(QStringLiteral("%1: %2 at %3")
                                       .arg(mix, committed ? "not all new" : "torn")
                                       .arg(differences(fixtureSnapshot(), after).value(0))));
        QVERIFY(!hasRecord(disk->files, true));
        QVERIFY2(historyHolds(*disk, before, after == savedSnapshot(), step < 0), qPrintable(mix));
        // The user hears of a put-back exactly when one was needed: not where the power cut
        // took every value the save wrote.
        const bool putBack = hadRecord && after == fixtureSnapshot() && found != fixtureSnapshot();
        QCOMPARE(told.filter(QStringLiteral("were put back")).size(), putBack ? 1 : 0);
        QVERIFY2(told.size() <= 1, qPrintable(told.join(QLatin1Char('\n'))));
    }
}

// A record cut short anywhere is never taken for a whole one.
void TestCrashes::recordIsWholeOrNothing() {
    UndoRecord record{QStringLiteral("/saves/my party\nnew.zst"), {7, 123456, 20000}, {}};
    for (const FieldSpec& field : partyFields()) {
        record.changes.push_back(
            {field.position, QByteArray(field.width, '\x01'), QByteArray(field.width, '\xFE')});
    }
    const QByteArray bytes = encodeRecord(record);
    QVERIFY2(bytes.size() <= 4096, "a record fits in one page");
    const auto decoded = decodeRecord(bytes);
    QVERIFY(decoded);
    QCOMPARE(decoded->path, record.path);
    QCOMPARE(decoded->identity, record.identity);
    QCOMPARE(decoded->changes.size(), record.changes.size());
    QCOMPARE(decoded->changes.back().after, record.changes.back().after);
    for (qsizetype length = 0; length < bytes.size() - 1; ++length) {
        QVERIFY2(!decodeRecord(bytes.left(length)), qPrintable(QString::number(length)));
    }
    QByteArray changed = bytes;
    changed[changed.indexOf("field ") + 8] = '9'; // another position, checksum unchanged
    QVERIFY(!decodeRecord(changed));
}

void TestCrashes::fingerprintTellsARewrite_data() {
    QTest::addColumn<qint64>("size");     // of the file
    QTest::addColumn<qint64>("changed");  // the 1-based position of the byte changed, 0: none
    QTest::addColumn<bool>("same");       // the fingerprint stays
    const qint64 large = qint64(3) << 20; // larger than any snapshot
    const qint64 field = partyFields().back().position;
    QTest::newRow("a snapshot, a field") << qint64(20000) << field << true;
    QTest::newRow("a snapshot, its first byte") << qint64(20000) << qint64(1) << false;
    QTest::newRow("a snapshot, its last byte") << qint64(20000) << qint64(20000) << false;
    QTest::newRow("a large file, a field") << large << field << true;
    QTest::newRow("a large file, its first part") << large << qint64(300000) << false;
    QTest::newRow("a large file, its last byte") << large << large << false;
    // Past the first part, only the samples are read: the cost stays flat in the size.
    QTest::newRow("a large file, between samples") << large << qint64(2) * (1 << 20) << true;
}

// What tells a file written since the save read it: any byte but the forty values of a
// snapshot; of a larger file, its first part and samples of the rest. A snapshot's
// fingerprint is a digest of all its bytes with the fields blanked, as records of earlier
// releases hold it.
void TestCrashes::fingerprintTellsARewrite() {
    QFETCH(qint64, size);
    QFETCH(qint64, changed);
    QFETCH(bool, same);
    QByteArray bytes(size, '\x33');
    for (qint64 i = 0; i < size; i += 4093) {
        bytes[i] = static_cast<char>(i % 251);
    }
    MemoryDisk disk;
    const auto fingerprint = [&disk](const QByteArray& content) {
        disk.put(QStringLiteral("/s.zst"), content);
        const auto file = OpenFile::open(disk, QStringLiteral("/s.zst"), OpenMode::Read);
        return fingerprintOf(file.value()).value();
    };
    const Fingerprint before = fingerprint(bytes);
    if (size < (1 << 20)) {
        QByteArray blanked = bytes;
        for (const FieldSpec& field : partyFields()) {
            blanked.replace(field.position - 1, field.width, QByteArray(field.width, '\0'));
        }
        QCOMPARE(before.digest, QCryptographicHash::hash(blanked, QCryptographicHash::Blake2b_256));
    }
    bytes[changed - 1] = static_cast<char>(bytes[changed - 1] ^ 0x5A);
    QCOMPARE(fingerprint(bytes) == before, same);
}

void TestCrashes::recoveryLeavesOtherFilesAlone_data() {
    QTest::addColumn<QString>("since");   // what happened to the snapshot after the cut
    QTest::addColumn<int>("births");      // the disk (Births)
    QTest::addColumn<bool>("recordKept"); // the record is still there after the load
    QTest::addColumn<QString>("told");    // what the load says, empty for nothing
    QTest::addColumn<QString>("later");   // a name the file the save wrote is loaded by next
    const QString putBack = QStringLiteral("were put back");
    const QString& kept = kKeptNotice;
    const QString written = QStringLiteral("neither those from before that save nor the saved "
                                           "ones: Chara in Slot 1: Strength");
    for (const Births births : {Births::Kept, Births::None, Births::Windows, Births::Renumbered}) {
        const bool lasting = births == Births::Kept;
        const auto add = [&](const char* since, const char* name, bool recordKept,
                             const QString& told, const QString& later = {}) {
            QTest::addRow("%s%s", name, nameOf(births))
                << QString::fromLatin1(since) << int(births) << recordKept << told << later;
        };
        add("", "nothing", false, putBack);
        add("written", "emulator wrote a field", false, written);
        // The old file may be somewhere still: its record waits for it.
        add("replaced", "emulator renamed a new file over it", true, kept);
        if (lasting) {
            add("backup", "emulator kept the old file as a backup and renamed a new one over it",
                true, kept, kBackup);
            // A copy with the same rest at its name is not its file: the backup is.
            add("backup and copy", "the old file kept as a backup, a copy of it at its name", true,
                kept, kBackup);
        }
        // Its rest is not as the save saw it: whatever its identity, told, never written.
        add("rewritten", "emulator rewrote the file in place", true, kept);
        // Its inode number went to the emulator's new file, born later: the old file is gone.
        // Where files have no birth, that proves nothing: the old one may come back.
        add("inode reused", "emulator's new file got the old file's inode", !lasting,
            lasting ? QStringLiteral("that file is gone") : kept);
        // Another size: the file may come back as it was, and no value is put back meanwhile.
        add("resized", "emulator wrote it anew at another size", true, kept);
        add("grown and cut back", "grew by a byte, then was cut back", true, kept);
        // Its rest is as it was: where files have no birth, wherever the file went meanwhile,
        // it is the save's. Where they have one, the file there now is a copy.
        add("moved and back", "moved to another disk and back", lasting, lasting ? kept : putBack);
        add("deleted", "snapshot deleted", true, "");
    }
}

// After a save cut off half-way: the old bytes go back only into the very file the save
// wrote, as it was, and only where each byte is still old or new. A record whose file is no
// longer at hand is kept until that file is loaded under any name.
void TestCrashes::recoveryLeavesOtherFilesAlone() {
    QFETCH(QString, since);
    QFETCH(int, births);
    QFETCH(bool, recordKept);
    QFETCH(QString, told);
    QFETCH(QString, later);
    // Cut off after the first twenty writes into the snapshot.
    const auto firstWrite =
        saveCutOffAfter(std::nullopt)->log.indexOf(QRegularExpression(kFieldWrite));
    const auto disk =
        saveCutOffAfter(static_cast<int>(firstWrite) + 20, Earlier::None, Births(births))
            ->memoryDisk()
            .afterKill();
    const QByteArray cut = disk->files.value(kName);
    QByteArray expected = cut;
    // The emulator's own save: a new state, so more than the fields differ.
    const auto emulatorSaves = [&] {
        expected = savedSnapshot();
        expected[100] = '\x5A';
        disk->files[QStringLiteral("new.zst")] = expected;
        QVERIFY(disk->rename(QStringLiteral("new.zst"), kName).ok());
    };
    if (since == QLatin1String("written")) {
        expected[fieldAt(1, FieldKey::ATK).position - 1] = 77;
        disk->files[kName] = expected;
    } else if (since == QLatin1String("replaced")) {
        emulatorSaves();
    } else if (since == QLatin1String("backup")) {
        QVERIFY(disk->rename(kName, kBackup).ok());
        emulatorSaves();
    } else if (since == QLatin1String("backup and copy")) {
        QVERIFY(disk->rename(kName, kBackup).ok());
        disk->files[QStringLiteral("new.zst")] = cut;
        QVERIFY(disk->rename(QStringLiteral("new.zst"), kName).ok());
    } else if (since == QLatin1String("rewritten")) {
        expected[100] = '\x5A';
        disk->files[kName] = expected;
    } else if (since == QLatin1String("inode reused")) {
        disk->reuseInodes = true;
        emulatorSaves();
    } else if (since == QLatin1String("resized")) {
        disk->files[kName] = expected = savedSnapshot() + QByteArray(16, '\x07');
    } else if (since == QLatin1String("grown and cut back")) {
        disk->files[kName] = expected = cut + '\x07';
    } else if (since == QLatin1String("moved and back")) {
        disk->reuseInodes = true; // a new file, perhaps with the old number, born later
        QVERIFY(disk->remove(kName).ok());
        disk->files[kName] = cut;
        expected = Births(births) == Births::Kept ? cut : fixtureSnapshot();
    } else if (since == QLatin1String("deleted")) {
        QVERIFY(disk->remove(kName).ok());
    } else {
        expected = fixtureSnapshot();
    }
    Status status;
    const QStringList said = loadAgain(*disk, status);
    QCOMPARE(hasRecord(disk->files), recordKept);
    QCOMPARE(disk->files.value(kName), since == "deleted" ? QByteArray() : expected);
    if (told.isEmpty()) {
        QVERIFY(said.isEmpty());
        QVERIFY(status.failed()); // the load itself fails: there is no file
    } else {
        QVERIFY(status.ok());
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(told), qPrintable(said[0]));
        // Another name is promised only where the file is found under it.
        QVERIFY2(said[0].contains(QStringLiteral("under whatever name")) ==
                     (told == kKeptNotice && Births(births) == Births::Kept),
                 qPrintable(said[0]));
    }
    if (since == QLatin1String("written")) {
        // Left as the cut-off save wrote them, and named as such.
        const QString leftWith = said.value(0).section(QStringLiteral("cut off: "), 1);
        for (const FieldSpec& field : partyFields()) {
            const bool saved = field.position != fieldAt(1, FieldKey::ATK).position &&
                               cut.mid(field.position - 1, field.width) !=
                                   fixtureSnapshot().mid(field.position - 1, field.width);
            QVERIFY2(leftWith.contains(field.title()) == saved, qPrintable(field.title()));
        }
    }
    if (!later.isEmpty()) {
        QVERIFY(loadAgain(*disk, status, later).size() == 1 && status.ok());
        QCOMPARE(disk->files.value(later), fixtureSnapshot());
        QVERIFY(!hasRecord(disk->files));
        QCOMPARE(disk->files.value(kName), expected);
    }
    if (since == QLatin1String("grown and cut back")) {
        disk->files[kName] = cut; // the file as the save left it: its record puts it back
        const QStringList then = loadAgain(*disk, status);
        QVERIFY(status.ok() && then.size() == 1 &&
                then[0].contains(QStringLiteral("were put back")));
        QCOMPARE(disk->files.value(kName), fixtureSnapshot());
        QVERIFY(!hasRecord(disk->files));
    }
}

void TestCrashes::tornFileUnderAnotherName_data() {
    QTest::addColumn<int>("births");
    for (const Births births : {Births::Kept, Births::None, Births::Windows, Births::Renumbered}) {
        QTest::addRow("moved%s", nameOf(births)) << int(births);
    }
}

// A file a save was cut off in, loaded under another name (renamed, or its stick mounted at
// another place): where births follow it, its values go back there; where files are told by
// name, nothing proves it the record's, so nothing is written, but the load is not silent
// about values that may be half saved, and the file at its own name gets them back.
void TestCrashes::tornFileUnderAnotherName() {
    QFETCH(int, births);
    const bool lasting = Births(births) == Births::Kept;
    const auto firstWrite =
        saveCutOffAfter(std::nullopt)->log.indexOf(QRegularExpression(kFieldWrite));
    auto disk = saveCutOffAfter(static_cast<int>(firstWrite) + 20, Earlier::None, Births(births))
                    ->memoryDisk()
                    .afterKill();
    if (!lasting) {
        disk = disk->afterRemount();
    }
    const QByteArray cut = disk->files.value(kName);
    QVERIFY(cut != fixtureSnapshot());
    const QString moved = QStringLiteral("/home/player/moved.zst");
    QVERIFY(disk->rename(kName, moved).ok());
    Status status;
    const QStringList said = loadAgain(*disk, status, moved);
    QVERIFY(status.ok());
    QCOMPARE(said.size(), 1);
    if (lasting) {
        QVERIFY2(said[0].contains(QStringLiteral("were put back")), qPrintable(said[0]));
        QCOMPARE(disk->files.value(moved), fixtureSnapshot());
        QVERIFY(!hasRecord(disk->files));
        return;
    }
    QVERIFY2(said[0].contains(QStringLiteral("may be the one a cut-off save of %1 wrote")
                                  .arg(QDir::toNativeSeparators(kName))),
             qPrintable(said[0]));
    QCOMPARE(disk->files.value(moved), cut);
    QVERIFY(hasRecord(disk->files));
    QVERIFY(disk->rename(moved, kName).ok());
    const QStringList back = loadAgain(*disk, status);
    QVERIFY(status.ok() && back.size() == 1 && back[0].contains(QStringLiteral("were put back")));
    QCOMPARE(disk->files.value(kName), fixtureSnapshot());
    QVERIFY(!hasRecord(disk->files));
}

namespace {

// The disk after a save killed half-way through writing the snapshot's fields.
std::unique_ptr<MemoryDisk> killedHalfWay(Births births = Births::Kept) {
    const auto firstWrite = saveCutOffAfter(std::nullopt, Earlier::None, births)
                                ->log.indexOf(QRegularExpression(kFieldWrite));
    return saveCutOffAfter(static_cast<int>(firstWrite) + 20, Earlier::None, births)
        ->memoryDisk()
        .afterKill();
}

// A load run once on a copy of the disk, to count its steps before one of them is failed.
struct DryLoad {
    QList<Step> steps;
    QStringList log;
    bool loaded = false;

    // The number of the first step whose call matches pattern whole; 0 when none does.
    int firstMatching(const QString& pattern) const {
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
        for (const Step& step : steps) {
            if (whole.match(step.call).hasMatch()) {
                return step.number;
            }
        }
        return 0;
    }
};

DryLoad dryLoad(const MemoryDisk& disk) {
    const auto copy = disk.afterKill();
    FaultyFiles dry(*copy);
    Status status;
    DryLoad result;
    result.steps = stepsOf(dry, [&] { loadAgain(dry, status); });
    result.log = dry.log;
    result.loaded = status.ok();
    return result;
}

} // namespace

void TestCrashes::failedPutBackKeepsTheRecord_data() {
    QTest::addColumn<QString>("failing"); // the recovery's step that the disk refuses
    QTest::newRow("its first write") << kFieldWrite;
    QTest::newRow("its flush") << "^flush \\d+$";
}

// The disk refuses part of putting the old values back: the load says which values could
// not be put back and loads nothing; the record stays, and the next load finishes the job.
void TestCrashes::failedPutBackKeepsTheRecord() {
    QFETCH(QString, failing);
    // The killed save's writes reached the disk, as the system writes its cache in time.
    const auto killed = killedHalfWay();
    const auto disk = killed->afterPowerCut(QList<bool>(killed->unflushedWrites(), true));
    const QByteArray cut = disk->files.value(kName);
    QVERIFY(cut != fixtureSnapshot());
    const DryLoad dry = dryLoad(*disk);
    QVERIFY(dry.loaded);
    const int step = dry.firstMatching(failing);
    QVERIFY2(step > 0, qPrintable(dry.log.join(QLatin1Char('\n'))));
    // The first value put back: named whichever step fails.
    const QString firstPutBack = dry.log.filter(QRegularExpression(kFieldWrite)).value(0);
    const qint64 offset = firstPutBack.section(QLatin1Char(' '), 2, 2).toLongLong();
    const auto put =
        std::find_if(partyFields().begin(), partyFields().end(),
                     [offset](const FieldSpec& field) { return field.offset() == offset; });
    QVERIFY2(put != partyFields().end(), qPrintable(firstPutBack));
    const QString named = put->title();

    FaultyFiles refusing(*disk);
    refusing.failAt = step;
    Status status;
    const QStringList told = loadAgain(refusing, status);
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(QStringLiteral("could not be put back")) &&
                 status.error().text().contains(named),
             qPrintable(status.error().text()));
    QVERIFY(told.isEmpty());
    QVERIFY(hasRecord(disk->files));
    // Nothing but the fields changes; the next load puts back what is left.
    QVERIFY(differences(cut, disk->files.value(kName)).size() <=
            differences(cut, fixtureSnapshot()).size());
    // The values the failed load wrote are on the disk before the record goes; the next load
    // tells of a put-back only where it put one back itself.
    const bool writtenBefore = disk->files.value(kName) != fixtureSnapshot();
    QCOMPARE(loadAgain(*disk, status).size(), writtenBefore ? 1 : 0);
    QVERIFY(status.ok());
    QCOMPARE(disk->files.value(kName), fixtureSnapshot());
    QVERIFY(!hasRecord(disk->files));
    QCOMPARE(disk->afterPowerCut()->files.value(kName), fixtureSnapshot());
}

// A load drops the record of a file that is gone (the emulator's new file has its inode);
// between its look at the record and the removal, another program's save of the new file
// begins and is killed once its own record is on the disk. The removal takes the old record
// alone: the new one puts its save back.
void TestCrashes::droppedRecordIsThatRecordAlone() {
    const auto disk = killedHalfWay();
    QByteArray anew = savedSnapshot();
    anew[100] = '\x5A';
    disk->reuseInodes = true;
    disk->files[QStringLiteral("/home/player/new.zst")] = anew;
    QVERIFY(disk->rename(QStringLiteral("/home/player/new.zst"), kName).ok());
    FaultyFiles loading(*disk);
    bool raced = false;
    loading.beforeStep = [&](int) {
        if (raced || !loading.log.last().startsWith("remove " + kUndo)) {
            return;
        }
        raced = true;
        FaultyFiles saving(*disk);
        NoScreenPointer pointer;
        Process process(saving, pointer, kUndo);
        MemoryFields fields;
        const Status loaded = process.LoadSnapshot(fields, kName);
        QVERIFY2(loaded.ok(), qPrintable(loaded.failed() ? loaded.error().text() : QString()));
        editAll(fields, 2);
        // Killed after its first write into the snapshot, whatever number it is open under.
        saving.beforeStep = [&saving](int step) {
            if (saving.crashAfter == 0 &&
                saving.log.last().contains(QRegularExpression(kFieldWrite))) {
                saving.crashAfter = step;
            }
        };
        process.SaveSnapshot(fields, kName);
    };
    Status status;
    loadAgain(loading, status);
    QVERIFY(raced && status.ok());
    QVERIFY(disk->files.value(kName) != anew); // the killed save's first write
    const QStringList told = loadAgain(*disk, status);
    QVERIFY(status.ok());
    QVERIFY2(told.size() == 1 && told[0].contains(QStringLiteral("were put back")),
             qPrintable(told.join(QLatin1Char('\n'))));
    QCOMPARE(disk->files.value(kName), anew);
    QVERIFY(!hasRecord(disk->files));
}

void TestCrashes::folderOfAKilledSaveIsSettled_data() {
    QTest::addColumn<QString>("folder"); // the killed run stopped right after making it
    QTest::addColumn<bool>("records");   // the next save is cut off, its record needed; else done
    QTest::newRow("undo records") << kUndo << true;
    QTest::newRow("locks, made by the load") << Process::locksFolderBeside(kUndo) << true;
    QTest::newRow("histories") << Process::historyFolderBeside(kUndo) << false;
}

// A save killed the moment it made a folder of its data leaves that folder's name in memory
// only. The next save finds the folder there and writes into it: a power cut then must not
// take the folder away, and what is in it: the record of a save cut off while it writes, the
// history line of one that was done.
void TestCrashes::folderOfAKilledSaveIsSettled() {
    QFETCH(QString, folder);
    QFETCH(bool, records);
    MemoryFiles first;
    first.memoryDisk().put(kName, fixtureSnapshot());
    // The data home is there, as on every desktop; the program's folder in it is not.
    first.memoryDisk().put(QFileInfo(QFileInfo(kUndo).path()).path() + "/other/file", "");
    NoScreenPointer pointer;
    MemoryFields fields;
    first.beforeStep = [&first, folder](int step) {
        if (first.log.last() == QStringLiteral("mkdir ") + folder) {
            first.crashAfter = step;
        }
    };
    {
        Process killed(first, pointer, kUndo);
        if (killed.LoadSnapshot(fields, kName).ok()) {
            editAll(fields);
            killed.SaveSnapshot(fields, kName);
        }
        QVERIFY(first.crashAfter > 0);
    }
    const auto afterKill = first.memoryDisk().afterKill();
    const QByteArray before = afterKill->files.value(kName);
    FaultyFiles second(*afterKill);
    Process next(second, pointer, kUndo);
    QVERIFY(next.LoadSnapshot(fields, kName).ok());
    fillFields(fields, QStringLiteral("3"));
    if (records) { // killed half-way through its writes
        second.beforeStep = [&second](int step) {
            if (second.log.last().contains(QRegularExpression(kFieldWrite)) &&
                second.crashAfter == 0) {
                second.crashAfter = step + 20;
            }
        };
    }
    QCOMPARE(next.SaveSnapshot(fields, kName).ok(), !records);
    const auto killedAgain = afterKill->afterKill();
    const auto disk = killedAgain->afterPowerCut(QList<bool>(killedAgain->unflushedWrites(), true));
    Status status;
    const QStringList told = loadAgain(*disk, status);
    QVERIFY2(status.ok(), qPrintable(status.failed() ? status.error().text() : QString()));
    if (records) {
        QCOMPARE(disk->files.value(kName), before);
        QVERIFY2(told.size() == 1 && told[0].contains(QStringLiteral("were put back")),
                 qPrintable(told.join(QLatin1Char('\n'))));
        return;
    }
    QVERIFY(disk->files.value(kName) != before); // the save stands
    FaultyFiles reading(*disk);
    const auto history = Process(reading, pointer, kUndo).history(kName);
    QVERIFY(history.ok());
    QCOMPARE(history.value().entries.size(), std::size_t(1)); // the killed save wrote none
}

// The record of a cut-off save of this very file is there but cannot be read (the disk
// refuses it): the load fails with the disk's words rather than show half-saved values, and
// the record waits for the next load. Also on a stick whose numbers changed at a remount
// since the record was named: its name must still say whose it is.
void TestCrashes::unreadableRecordStopsTheLoad_data() {
    QTest::addColumn<bool>("remounted");
    QTest::newRow("births kept") << false;
    QTest::newRow("renumbered at each mount, remounted") << true;
}

void TestCrashes::unreadableRecordStopsTheLoad() {
    QFETCH(bool, remounted);
    auto disk = killedHalfWay(remounted ? Births::Renumbered : Births::Kept);
    if (remounted) {
        const quint64 named = disk->identityOf(kName).value().inode;
        disk = disk->afterRemount();
        QVERIFY(disk->identityOf(kName).value().inode != named);
    }
    const QByteArray cut = disk->files.value(kName);
    const int opensRecord =
        dryLoad(*disk).firstMatching("open " + QRegularExpression::escape(kUndo) + "/.*");
    QVERIFY(opensRecord > 0);
    FaultyFiles refusing(*disk);
    refusing.failAt = opensRecord;
    Status status;
    const QStringList told = loadAgain(refusing, status);
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(QDir::toNativeSeparators(kUndo)),
             qPrintable(status.error().text()));
    QVERIFY(told.isEmpty());
    QCOMPARE(disk->files.value(kName), cut);
    QVERIFY(hasRecord(disk->files));
    QVERIFY(loadAgain(*disk, status).size() == 1 && status.ok());
    QCOMPARE(disk->files.value(kName), fixtureSnapshot());
}

// A save whose write fails half-way puts the old bytes back; if the disk then refuses the
// flush of those, they may not be on it, so the record stays and the next load finishes.
void TestCrashes::failedRollbackKeepsTheRecord() {
    auto files = std::make_unique<MemoryFiles>();
    files->memoryDisk().put(kName, fixtureSnapshot());
    NoScreenPointer pointer;
    MemoryFields fields;
    editAll(fields);
    const int failedWrite =
        static_cast<int>(
            saveCutOffAfter(std::nullopt)->log.indexOf(QRegularExpression(kFieldWrite))) +
        30 + 1;
    {
        MemoryFiles dry;
        dry.memoryDisk().put(kName, fixtureSnapshot());
        Process process(dry, pointer, kUndo);
        dry.failAt = failedWrite;
        QVERIFY(!process.SaveSnapshot(fields, kName).ok());
        files->failFrom =
            static_cast<int>(dry.log.indexOf(QRegularExpression("^flush \\d+$"), failedWrite)) + 1;
        QVERIFY(files->failFrom > failedWrite);
    }
    Process process(*files, pointer, kUndo);
    files->failAt = failedWrite;
    const auto saved = process.SaveSnapshot(fields, kName);
    QVERIFY(!saved.ok());
    QVERIFY2(saved.save.error().text().contains(QStringLiteral("could not be put back")),
             qPrintable(saved.save.error().text()));
    QVERIFY(hasRecord(files->disk));

    files->failAt = files->failFrom = 0;
    Status status;
    const QStringList told = loadAgain(files->memoryDisk(), status);
    QVERIFY(status.ok());
    QCOMPARE(files->disk.value(kName), fixtureSnapshot());
    QVERIFY(!hasRecord(files->disk));
    QVERIFY(told.isEmpty() || told[0].contains(QStringLiteral("were put back")));
}

void TestCrashes::unwritableSnapshotWithARecordSaysSo_data() {
    QTest::addColumn<bool>("held"); // by another program, longer than is waited; else refused
    QTest::addColumn<ReadOnly>("readOnly"); // as the system says, where it is refused
    QTest::addColumn<QString>("says");
    QTest::newRow("refused") << false << ReadOnly::No << "cannot be opened for writing";
    QTest::newRow("held by another program")
        << true << ReadOnly::No << "another program has it open";
    QTest::newRow("a read-only file")
        << false << ReadOnly::File << "cannot be opened for writing (Permission denied). Make it";
    // A copy elsewhere would not get the values back: the disk must take them.
    QTest::newRow("on a read-only disk")
        << false << ReadOnly::Medium << "Make the disk writable again";
}

// A save was cut off, and the snapshot cannot be written now: the load says that the values
// must be put back first, why it cannot, and what to do, which is not the same for a
// read-only file and one the emulator holds; nothing changes, the record stays.
void TestCrashes::unwritableSnapshotWithARecordSaysSo() {
    QFETCH(bool, held);
    QFETCH(ReadOnly, readOnly);
    QFETCH(QString, says);
    const auto disk = killedHalfWay();
    const QByteArray cut = disk->files.value(kName);
    FaultyFiles refusing(*disk);
    if (held) {
        disk->windowsRules = true;
        disk->heldFor.insert(kName, 1000);
    } else if (readOnly != ReadOnly::No) {
        disk->readOnlyFiles.insert(kName, readOnly);
    } else {
        refusing.beforeStep = [&refusing](int step) {
            if (refusing.log.last().startsWith("open " + kName)) {
                refusing.failAt = step;
            }
        };
    }
    Status status;
    QVERIFY(loadAgain(refusing, status).isEmpty());
    QVERIFY(status.failed());
    QVERIFY2(status.error().text().contains(QStringLiteral("was cut off")) &&
                 status.error().text().contains(says),
             qPrintable(status.error().text()));
    QCOMPARE(status.error().text().contains(QStringLiteral("Make it writable")),
             !held && readOnly != ReadOnly::Medium);
    QCOMPARE(disk->files.value(kName), cut);
    QVERIFY(hasRecord(disk->files));
}

namespace {

// A script's save of every field, killed half-way through a word: its record stays.
bool killScriptMidWord(MemoryDisk& disk) {
    FaultyFiles script(disk);
    NoScreenPointer pointer;
    Process killed(script, pointer, kUndo);
    MemoryFields fields;
    if (killed.LoadSnapshot(fields, kName).failed()) {
        return false;
    }
    editAll(fields);
    const qsizetype firstWrite =
        saveCutOffAfter(std::nullopt)->log.indexOf(QRegularExpression(kFieldWrite));
    script.crashAfter = static_cast<int>(script.log.size() + firstWrite) + 21;
    return !killed.SaveSnapshot(fields, kName).ok();
}

// The window has the snapshot loaded; then a script's save of it is killed half-way through
// a word, leaving its record and a half-written file.
struct WindowAfterAKilledScript {
    MemoryFiles window;
    NoScreenPointer pointer;
    Process editor{window, pointer, kUndo};
    MemoryFields shown;

    bool made() {
        window.memoryDisk().put(kName, fixtureSnapshot());
        return editor.LoadSnapshot(shown, kName).ok() && killScriptMidWord(window.memoryDisk()) &&
               hasRecord(window.disk) && window.disk.value(kName) != fixtureSnapshot();
    }
};

} // namespace

void TestCrashes::saveAfterAKilledSaveOfAnother_data() {
    QTest::addColumn<bool>("byWindow"); // the later save: the window's, or a script's of one field
    QTest::newRow("a script killed, then the window saves") << true;
    QTest::newRow("the window killed, then a script saves") << false;
}

// One program has the snapshot loaded; another one's save of it is killed half-way, leaving
// its record; then the first saves. Its save puts the killed one's old values back first (it
// must not write its own record over that one), then writes its edit: no value is left
// half-written, and no record is left behind.
void TestCrashes::saveAfterAKilledSaveOfAnother() {
    WindowAfterAKilledScript party;
    QVERIFY(party.made());
    Process& editor = party.editor;
    MemoryFields& shown = party.shown;

    QStringList told;
    editor.setNotify([&told](const QString& message) { told << message; });
    const FieldSpec& level = fieldAt(1, FieldKey::LVL);
    shown.setText(level.controlName(), QStringLiteral("42"));
    FieldRows named;
    named.set(rowOf(level));
    QFETCH(bool, byWindow);
    const auto saved =
        byWindow ? editor.SaveSnapshot(shown, kName, [](const auto&) { return Resolution::Yes; })
                 : editor.SaveSnapshot(shown, kName, {}, named);
    QVERIFY2(saved.ok(), qPrintable(saved.ok() ? QString() : saved.save.error().text()));
    QByteArray expected = fixtureSnapshot();
    putField(expected, level, 42);
    QCOMPARE(differences(expected, party.window.disk.value(kName)), QList<qint64>());
    QVERIFY(!hasRecord(party.window.disk));
    QVERIFY2(told.join(' ').contains(QStringLiteral("were put back")), qPrintable(told.join(' ')));
}

// Records once were named after the snapshot's path: one left by that version of the editor
// is found by what it says, and put back as any other.
void TestCrashes::recordUnderAnOlderNameIsFound() {
    const auto disk = killedHalfWay();
    const QByteArray torn = disk->files.value(kName);
    const QStringList names = disk->files.keys().filter(QRegularExpression("\\.undo$"));
    QCOMPARE(names.size(), 1);
    const QString older = kUndo + QStringLiteral("/0b9e4c8d5f0a7d1c3e2b6a4f9d8c7b6a5e4d3c2b.undo");
    disk->put(older, disk->files.value(names[0]));
    QVERIFY(disk->remove(names[0]).ok());
    Status status;
    const QStringList told = loadAgain(*disk, status);
    QVERIFY(status.ok());
    QVERIFY(torn != fixtureSnapshot());
    QCOMPARE(disk->files.value(kName), fixtureSnapshot());
    QVERIFY(!hasRecord(disk->files));
    QCOMPARE(told.size(), 1);
}

// The window follows the file; a script's save of it is killed half-way. Until a load puts
// the old values back, the window's live view takes the file for busy and shows none of its
// half-written values.
void TestCrashes::refreshWaitsOutACutOffSave() {
    WindowAfterAKilledScript party;
    QVERIFY(party.made());
    Process& editor = party.editor;
    MemoryFields& shown = party.shown;
    const auto refreshed = editor.refreshSnapshot(shown, kName);
    QVERIFY(refreshed.ok());
    QCOMPARE(refreshed.value(), RefreshOutcome::Busy);
    for (const FieldSpec& field : partyFields()) {
        QCOMPARE(shown.text(field.controlName()), QString::number(fixtureValue(field)));
    }
}

void TestCrashes::recordStaysOffAnotherStick_data() {
    QTest::addColumn<bool>("oneNew"); // the other stick's copy holds one of the save's values
    QTest::newRow("a copy as it was") << false;
    QTest::newRow("a copy with one of the save's values") << true;
}

// A save on a stick without births is killed half-way; another stick, with a copy of the
// file at the same place, goes into the same slot (on Windows the same drive letter, but
// another volume serial). Loading it leaves it and the record alone and tells of the
// record; the first stick back, its old values go back.
void TestCrashes::recordStaysOffAnotherStick() {
    QFETCH(bool, oneNew);
    const auto dry = saveCutOffAfter(std::nullopt, Earlier::None, Births::None);
    const auto firstWrite = dry->log.indexOf(QRegularExpression(kFieldWrite));
    const auto disk =
        saveCutOffAfter(static_cast<int>(firstWrite) + 20, Earlier::None, Births::None)
            ->memoryDisk()
            .afterKill();
    const QByteArray torn = disk->files.value(kName);
    QVERIFY(torn != fixtureSnapshot() && hasRecord(disk->files, true));
    QByteArray copy = fixtureSnapshot();
    if (oneNew) {
        const FieldSpec& field = partyFields().front();
        putField(copy, field, fixtureValue(field) + 1);
    }
    disk->volumeSerials = true;
    disk->volume = 2;
    disk->files[kName] = copy;
    Status status;
    QStringList told = loadAgain(*disk, status);
    QVERIFY(status.ok());
    QCOMPARE(disk->files.value(kName), copy);
    QVERIFY(hasRecord(disk->files, true));
    QVERIFY2(told.size() == 1 && told[0].contains(QStringLiteral("is kept")),
             qPrintable(told.join(QLatin1Char('\n'))));
    disk->volume = 1;
    disk->files[kName] = torn;
    told = loadAgain(*disk, status);
    QVERIFY(status.ok());
    QCOMPARE(disk->files.value(kName), fixtureSnapshot());
    QVERIFY(!hasRecord(disk->files, true));
    QVERIFY2(told.size() == 1 && told[0].contains(QStringLiteral("were put back")),
             qPrintable(told.join(QLatin1Char('\n'))));
}

void TestCrashes::recordStaysWithItsFileOnAStick_data() {
    QTest::addColumn<QString>("other"); // the file that gets the killed save's file's number
    QTest::addColumn<bool>("snapshot"); // a snapshot saved whole before, or a battery save
    QTest::newRow("another snapshot, saved whole") << "/stick/b.zst" << true;
    QTest::newRow("a battery save, too short to load") << "/stick/b.srm" << false;
}

// Two files on a stick whose file system keeps no births; a save of the first is killed
// half-way, and the stick goes out and in again, so that the other file has the first one's
// number now. Loading the other file leaves it and the record alone; loading the first
// puts its old values back.
void TestCrashes::recordStaysWithItsFileOnAStick() {
    QFETCH(QString, other);
    QFETCH(bool, snapshot);
    const QString first = QStringLiteral("/stick/a.zst");
    MemoryFiles files;
    MemoryDisk& stick = files.memoryDisk();
    stick.noBirths = true;
    stick.put(first, fixtureSnapshot());
    stick.put(other, snapshot ? fixtureSnapshot() : QByteArray(8192, '\x11'));
    NoScreenPointer pointer;
    Process process(files, pointer, kUndo);
    MemoryFields fields;
    if (snapshot) {
        QVERIFY(process.LoadSnapshot(fields, other).ok());
        editAll(fields);
        QVERIFY(process.SaveSnapshot(fields, other).ok());
    }
    const QByteArray otherBytes = stick.files.value(other);
    QVERIFY(process.LoadSnapshot(fields, first).ok());
    editAll(fields, 2);
    const QRegularExpression write(QStringLiteral("^write "));
    const qsizetype written = files.log.filter(write).size();
    files.beforeStep = [&](int step) {
        if (files.crashAfter == 0 && files.log.filter(write).size() == written + 2) {
            files.crashAfter = step; // the first write into the snapshot, after the record's
        }
    };
    QVERIFY(!process.SaveSnapshot(fields, first).ok());
    const quint64 number = stick.identityOf(first).value().inode;
    const auto remounted = stick.afterRemount();
    QCOMPARE(remounted->identityOf(other).value().inode, number);
    QVERIFY(hasRecord(remounted->files));

    Status status;
    // The other snapshot is a copy of the first with other values: it is told that it may
    // be the record's file, and nothing is written.
    const QStringList toldOther = loadAgain(*remounted, status, other);
    QCOMPARE(toldOther.size(), snapshot ? 1 : 0);
    QVERIFY(!snapshot || toldOther[0].contains(QStringLiteral("or a copy of it")));
    QCOMPARE(status.failed(), !snapshot);
    QCOMPARE(remounted->files.value(other), otherBytes);
    QVERIFY(hasRecord(remounted->files));
    const QStringList told = loadAgain(*remounted, status, first);
    QVERIFY(status.ok());
    QVERIFY2(told.size() == 1 && told[0].contains(QStringLiteral("were put back")),
             qPrintable(told.join(QLatin1Char('\n'))));
    QCOMPARE(remounted->files.value(first), fixtureSnapshot());
    QVERIFY(!hasRecord(remounted->files));
}

// A load takes a save's new record, still empty and not yet locked, for one cut off while it
// was written, and removes it: the save makes another, so that a record is on the disk when
// the snapshot's first value is written.
void TestCrashes::recordTakenForLitterIsMadeAgain() {
    MemoryFiles files;
    files.memoryDisk().put(kName, fixtureSnapshot());
    bool removed = false;
    bool recordAtFirstWrite = false;
    files.beforeStep = [&](int) {
        const QString& call = files.log.last();
        if (!removed && call.startsWith(QStringLiteral("lock ")) &&
            files.log.value(files.log.size() - 2).startsWith("create " + kUndo)) {
            const QString record = files.log.value(files.log.size() - 2).section(' ', 1, 1);
            removed = files.memoryDisk().remove(record).ok();
        }
        if (call.contains(QRegularExpression(kFieldWrite)) && !recordAtFirstWrite) {
            recordAtFirstWrite = hasRecord(files.disk);
        }
    };
    NoScreenPointer pointer;
    Process process(files, pointer, kUndo);
    MemoryFields fields;
    editAll(fields);
    QVERIFY(process.SaveSnapshot(fields, kName).ok());
    QVERIFY(removed);
    QVERIFY(recordAtFirstWrite);
}

QTEST_GUILESS_MAIN(TestCrashes)
#include "tst_crashes.moc"
