// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "snapshot/Fingerprint.h"
#include "snapshot/ReadOnlyFiles.h"
#include "snapshot/SaveCommit.h"
#include "snapshot/SnapshotFile.h"
#include "snapshot/WordCodec.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace tavrel {

namespace {

// How often a save reads the file again when an emulator wrote it meanwhile. An emulator
// that saves every few milliseconds, on a slow or busy machine (or under wine, where every
// call costs more), changes the file between the read and the write of several tries in a
// row; a try costs a few milliseconds, so ten stay well under a second.
constexpr int kSaveTries = 10;

// A field whose value in the file is no longer the one asked for is left alone: a revert
// must not undo what the emulator or another save wrote since. Returns those fields, in the
// table's order.
std::vector<FieldSpec> keepOnlyIfStill(std::vector<PlannedWrite>& writes, const StoredValues& now,
                                       const std::optional<StoredValues>& onlyIfStill) {
    std::vector<FieldSpec> leftAlone;
    if (!onlyIfStill) {
        return leftAlone;
    }
    std::vector<PlannedWrite> kept;
    for (const PlannedWrite& write : writes) {
        const std::size_t row = rowOf(write.field);
        if (now[row] == (*onlyIfStill)[row]) {
            kept.push_back(write);
        } else {
            leftAlone.push_back(write.field);
        }
    }
    std::sort(leftAlone.begin(), leftAlone.end(),
              [](const FieldSpec& a, const FieldSpec& b) { return rowOf(a) < rowOf(b); });
    writes = std::move(kept);
    return leftAlone;
}

// What the save is about to change: each field's bytes now and after.
UndoRecord recordOf(const QString& path, const FileIdentity& identity,
                    const std::vector<PlannedWrite>& writes, const StoredValues& old) {
    UndoRecord record{path, identity, {}};
    for (const PlannedWrite& write : writes) {
        record.changes.push_back({write.field.position,
                                  storedBytes(old[rowOf(write.field)], write.field.width),
                                  storedBytes(write.value, write.field.width)});
    }
    return record;
}

} // namespace

QString Process::historyFolderBeside(const QString& undoFolder) {
    return QFileInfo(undoFolder).path() + QStringLiteral("/history");
}

QString Process::locksFolderBeside(const QString& undoFolder) {
    return QFileInfo(undoFolder).path() + QStringLiteral("/locks");
}

Result<SnapshotLock> Process::turn(const QString& fileName, Lock kind,
                                   std::chrono::milliseconds wait) {
    return SnapshotLock::take(files_, locks_, fileName, kind, wait);
}

// Told once the pointer is normal again: the window shows each in a box.
void Process::passOnNotices() {
    const QStringList notices = std::exchange(notices_, {}) + tolerant_->takeNotices();
    for (const QString& notice : notices) {
        if (notify_) {
            notify_(notice);
        }
    }
}

Status Process::checkSnapshot(const QString& fileName) {
    auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
    if (!snapshot.ok()) {
        return snapshot.error();
    }
    return snapshot.value().close();
}

Result<StoredValues> Process::recoverAndRead(const QString& fileName) {
    const auto forSave = [&] { return turn(fileName, Lock::Exclusive, lockWait); };
    if (Status recovery = journal_.recover(fileName, forSave, notices_); recovery.failed()) {
        return recovery.error();
    }
    // A save writing the snapshot now has its turn alone: never read half of its values.
    const auto reading = turn(fileName, Lock::Shared, lockWait);
    if (!reading.ok()) {
        return reading.error();
    }
    auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
    if (!snapshot.ok()) {
        return snapshot.error();
    }
    auto values = readValues(snapshot.value());
    if (!values.ok()) {
        return values.error();
    }
    if (Status closing = snapshot.value().close(); closing.failed()) {
        return closing.error();
    }
    return values;
}

Status Process::LoadSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    const Result<StoredValues> values = [&] {
        const BusyPointer busy(pointer_);
        return recoverAndRead(fileName);
    }();
    if (values.ok()) {
        if (QString notice = readOnlyNotice(files_.readOnly(fileName), fileName);
            !notice.isEmpty()) {
            notices_ << notice;
        }
    }
    passOnNotices();
    if (!values.ok()) {
        return values.error();
    }
    // Only once every value was read do the fields change, so a failed load changes none.
    for (const FieldSpec& field : loadOrder()) {
        fields.setText(field.controlName(), QString::number(values.value()[rowOf(field)]));
    }
    remember(fileName, values.value(), fields);
    return {};
}

Result<RefreshOutcome> Process::refreshSnapshot(FieldTexts& fields, const QString& fileName) {
    if (!lastRead_ || lastRead_->fileName != fileName) {
        return RefreshOutcome::Unchanged;
    }
    if (journal_.hasRecord(fileName)) {
        return RefreshOutcome::Busy; // its values may be half old, half new
    }
    bool saving = false; // another copy's save has its turn: read it once it is done
    const auto values = [&]() -> Result<StoredValues> {
        const auto reading = turn(fileName, Lock::Shared, std::chrono::milliseconds(0));
        if (!reading.ok()) {
            saving = true;
            return reading.error();
        }
        const auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
        if (!snapshot.ok()) {
            return snapshot.error();
        }
        return readValues(snapshot.value());
    }();
    if (saving) {
        return RefreshOutcome::Busy;
    }
    if (!values.ok()) {
        return values.error();
    }
    RefreshOutcome outcome = RefreshOutcome::Unchanged;
    for (const FieldSpec& field : loadOrder()) {
        const std::size_t row = rowOf(field);
        // An edited field keeps the value its edit began from: a save then sees the
        // file's change to it as a conflict.
        if (values.value()[row] == lastRead_->values[row] || isEdited(fields, field)) {
            continue;
        }
        fields.setText(field.controlName(), QString::number(values.value()[row]));
        lastRead_->values[row] = values.value()[row];
        lastRead_->shown[row] = fields.text(field.controlName());
        outcome = RefreshOutcome::Shown;
    }
    return outcome;
}

void Process::remember(const QString& fileName, const StoredValues& values,
                       const FieldTexts& fields) {
    lastRead_ = LastRead{fileName, values, {}};
    for (const FieldSpec& field : partyFields()) {
        lastRead_->shown[rowOf(field)] = fields.text(field.controlName());
    }
}

bool Process::isEdited(const FieldTexts& fields, const FieldSpec& field) const {
    return !lastRead_ || fields.text(field.controlName()) != lastRead_->shown[rowOf(field)];
}

bool Process::hasEdits(const FieldTexts& fields) const {
    return std::any_of(partyFields().begin(), partyFields().end(),
                       [&](const FieldSpec& field) { return hasEdit(fields, field); });
}

std::optional<StoredValues> Process::storedValues() const {
    if (!lastRead_) {
        return std::nullopt;
    }
    return lastRead_->values;
}

// Decides, per field, against what the file holds now: a value unchanged since it was last
// read is the window's to write; one changed but not edited stays the file's; one changed
// and edited to another value is a conflict. Leaves in writes only what is to be written,
// and returns the conflicts still to be asked about.
std::vector<Conflict> Process::sortOut(std::vector<PlannedWrite>& writes, const StoredValues& now,
                                       const std::optional<Decision>& decision, bool mayAsk) const {
    std::vector<Conflict> conflicts;
    std::vector<PlannedWrite> kept;
    // One question a save: the answer holds while the emulator goes on writing (asking again
    // at each of its writes would keep the player answering while nothing is saved), and it
    // takes in a field that conflicts only since, as the player chose theirs or the file's.
    const bool answered = decision.has_value();
    for (const PlannedWrite& write : writes) {
        const std::size_t row = rowOf(write.field);
        const bool changedOnDisk = lastRead_ && lastRead_->values[row] != now[row];
        if (changedOnDisk && (!write.edited || write.value == now[row])) {
            continue; // theirs, or the same either way
        }
        const bool conflict = changedOnDisk;
        if (conflict && !answered && mayAsk) {
            conflicts.push_back({write.field, now[row], write.value});
            continue;
        }
        // Without a question (a script), the value named is what was asked for.
        if (!conflict || !answered || decision->resolution == Resolution::Yes) {
            kept.push_back(write);
        }
    }
    writes = std::move(kept);
    return conflicts;
}

// After the save's commit: a history that cannot be written is told, but never undoes it.
Status Process::addToHistory(const UndoRecord& record) {
    HistoryEntry entry{QDateTime::currentMSecsSinceEpoch(), record, 0, reverts_};
    entry.save.changes.clear();
    for (const UndoRecord::Change& change : record.changes) {
        if (change.before != change.after) {
            entry.save.changes.push_back(change);
        }
    }
    return entry.save.changes.empty() ? Status{} : history_.append(entry);
}

// What a save reads before it writes: the file as it is, with a save cut off earlier (by
// another program or another copy, a script killed half-way while this window was open)
// put back first. Its record must never be overwritten by this save's, or its half-written
// values would stay for good.
struct Process::BeforeSave {
    FileIdentity identity;
    StoredValues values{};
    Fingerprint rest; // the rest of the file, so that the save and a recovery know it
};

Result<Process::BeforeSave> Process::readBeforeSave(const QString& fileName) {
    // Within the save's own turn; the snapshot is opened for putting back only if a record
    // asks for it, and then opened again for the read alone, for reading only: an emulator
    // that lets others only read its snapshot refuses no save that has nothing to write,
    // and one that has is refused only while its bytes are written.
    if (Status recovery = journal_.recover(
            fileName, [] { return SnapshotLock::alreadyHeld(); }, notices_);
        recovery.failed()) {
        return recovery.error();
    }
    auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
    if (!snapshot.ok()) {
        return snapshot.error();
    }
    const auto identity = snapshot.value().identity();
    if (!identity.ok()) {
        return identity.error();
    }
    const auto values = readValues(snapshot.value());
    if (!values.ok()) {
        return values.error();
    }
    const auto rest = fingerprintOf(snapshot.value());
    if (!rest.ok()) {
        return rest.error();
    }
    if (Status closing = snapshot.value().close(); closing.failed()) {
        return closing.error();
    }
    return BeforeSave{identity.value(), values.value(), rest.value()};
}

// The save's turn is held from the first read to the history entry, so that entries keep
// the saves' order; the snapshot itself is open only while its bytes are read or written.
Result<Process::Attempt> Process::saveOrAsk(const QString& fileName,
                                            const std::vector<PlannedWrite>& planned,
                                            const std::optional<Decision>& decision, bool mayAsk,
                                            const std::optional<StoredValues>& onlyIfStill,
                                            SaveReport& report) {
    const BusyPointer busy(pointer_);
    const auto ours = turn(fileName, Lock::Exclusive, lockWait);
    if (!ours.ok()) {
        return ours.error();
    }
    // An emulator that writes the file between the read and the write makes the save read
    // again: what decides each field and goes into the undo record is what the file holds.
    for (int tries = 1;; ++tries) {
        const auto before = readBeforeSave(fileName);
        if (!before.ok()) {
            return before.error();
        }
        const StoredValues& old = before.value().values;
        std::vector<PlannedWrite> writes = planned;
        report.leftAlone = keepOnlyIfStill(writes, old, onlyIfStill);
        Attempt attempt{sortOut(writes, old, decision, mayAsk), old};
        if (!attempt.conflicts.empty() || writes.empty()) {
            // The turn goes while the user thinks it over; with nothing of the window's new,
            // the file stays untouched.
            return attempt;
        }
        UndoRecord record =
            recordOf(files_.knownName(fileName), before.value().identity, writes, old);
        record.rest = before.value().rest;
        bool changed = false;
        if (Status commit = commitWrites(files_, fileName, journal_, record, writes, changed);
            commit.failed()) {
            if (changed && tries < kSaveTries) {
                continue;
            }
            return commit.error();
        }
        for (const PlannedWrite& write : writes) {
            attempt.seen[rowOf(write.field)] = write.value;
            report.written.push_back({write.field, old[rowOf(write.field)], write.value});
        }
        report.history = addToHistory(record);
        return attempt;
    }
}

SaveReport Process::SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                 const ResolveConflicts& resolve, FieldRows only,
                                 const std::optional<StoredValues>& onlyIfStill) {
    SaveReport report;
    const auto oneSaveOnly = qScopeGuard([this] { reverts_ = 0; });
    if (fileName.isEmpty()) {
        return report;
    }
    if (lastRead_ && lastRead_->fileName != fileName) {
        lastRead_.reset(); // what was read from another file says nothing about this one
    }
    const SavePlan plan =
        planWrites(fields, only, [&](const FieldSpec& field) { return isEdited(fields, field); });
    if (plan.error.failed()) {
        report.save = plan.error;
        report.refused = plan.refused;
        return report;
    }
    std::optional<Decision> decision;
    for (;;) {
        const auto attempt =
            saveOrAsk(fileName, plan.writes, decision, bool(resolve), onlyIfStill, report);
        if (!attempt.ok()) {
            report.save = attempt.error();
            return report;
        }
        if (attempt.value().conflicts.empty()) {
            remember(fileName, attempt.value().seen, fields);
            break;
        }
        report.asked = attempt.value().conflicts;
        const Resolution resolution = resolve(attempt.value().conflicts);
        if (resolution == Resolution::Cancel) {
            report.outcome = SaveOutcome::Cancelled;
            return report;
        }
        decision = Decision{resolution};
    }
    if (Status loaded = LoadSnapshot(fields, fileName); loaded.failed()) {
        report.readBack = loaded;
        report.outcome = SaveOutcome::SavedNotShown;
    }
    return report;
}

} // namespace tavrel
