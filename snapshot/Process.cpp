// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "snapshot/SaveCommit.h"
#include "snapshot/SnapshotFile.h"
#include "snapshot/WordCodec.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace tavrel {

QString Process::historyFolderBeside(const QString& undoFolder) {
    return QFileInfo(undoFolder).path() + QStringLiteral("/history");
}

// Told once the pointer is normal again: the window shows each in a box.
void Process::passOnNotices() {
    const QStringList notices = std::exchange(notices_, {});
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

Result<StoredValues> Process::readFile(const QString& fileName) {
    if (Status recovered = journal_.recover(fileName, lockWait, notices_)) {
        return *recovered;
    }
    auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
    if (!snapshot.ok()) {
        return snapshot.error();
    }
    // A save writing the snapshot now holds its lock alone: never read half of its values.
    if (Status locked = snapshot.value().lock(lockWait, Lock::Shared)) {
        return *locked;
    }
    auto values = readValues(snapshot.value());
    if (!values.ok()) {
        return values.error();
    }
    if (Status closed = snapshot.value().close()) {
        return *closed;
    }
    return values;
}

Status Process::LoadSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    const Result<StoredValues> values = [&] {
        const BusyPointer busy(pointer_);
        return readFile(fileName);
    }();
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
    bool saving = false; // another program's save holds the lock: read it once it is done
    const auto values = [&]() -> Result<StoredValues> {
        const auto snapshot = openSnapshot(files_, fileName, OpenMode::Read);
        if (!snapshot.ok()) {
            return snapshot.error();
        }
        if (Status locked = snapshot.value().lock(std::chrono::milliseconds(0), Lock::Shared)) {
            saving = true;
            return *locked;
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
    // An answer holds only for the file it was given about; if it changed again, ask again.
    const bool answered = decision && decision->seen == now;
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

// A field whose value in the file is no longer the one asked for is left alone: a revert
// must not undo what the emulator or another save wrote since.
void Process::keepOnlyIfStill(std::vector<PlannedWrite>& writes, const StoredValues& now,
                              const std::optional<StoredValues>& onlyIfStill) {
    leftAlone_.clear();
    if (!onlyIfStill) {
        return;
    }
    std::vector<PlannedWrite> kept;
    for (const PlannedWrite& write : writes) {
        const std::size_t row = rowOf(write.field);
        if (now[row] == (*onlyIfStill)[row]) {
            kept.push_back(write);
        } else {
            leftAlone_.push_back(write.field);
        }
    }
    std::sort(leftAlone_.begin(), leftAlone_.end(),
              [](const FieldSpec& a, const FieldSpec& b) { return rowOf(a) < rowOf(b); });
    writes = std::move(kept);
}

// After the save's commit: a history that cannot be written is told, but never undoes it.
void Process::addToHistory(const UndoRecord& record) {
    HistoryEntry entry{QDateTime::currentMSecsSinceEpoch(), record};
    entry.save.changes.clear();
    for (const UndoRecord::Change& change : record.changes) {
        if (change.before != change.after) {
            entry.save.changes.push_back(change);
        }
    }
    if (!entry.save.changes.empty()) {
        historyError_ = history_.append(entry);
    }
}

Result<Process::Attempt> Process::trySave(const QString& fileName, std::vector<PlannedWrite> writes,
                                          const std::optional<Decision>& decision, bool mayAsk,
                                          const std::optional<StoredValues>& onlyIfStill) {
    const BusyPointer busy(pointer_);
    auto snapshot = openSnapshot(files_, fileName, OpenMode::ReadWrite);
    if (!snapshot.ok()) {
        return snapshot.error();
    }
    const OpenFile& file = snapshot.value();
    if (Status locked = file.lock(lockWait)) {
        return *locked;
    }
    // A save cut off earlier, by another program or another copy (a script killed half-way
    // while this window was open), is put back before this one reads: its record must never
    // be overwritten by this save's, or its half-written values would stay for good.
    if (Status settled = journal_.settle(file, fileName, notices_)) {
        return *settled;
    }
    const auto identity = file.identity();
    if (!identity.ok()) {
        return identity.error();
    }
    // Read under the lock, right before writing: what decides each field and goes into the
    // undo record is what the file holds now.
    const auto old = readValues(file);
    if (!old.ok()) {
        return old.error();
    }
    keepOnlyIfStill(writes, old.value(), onlyIfStill);
    Attempt attempt{sortOut(writes, old.value(), decision, mayAsk), old.value()};
    if (!attempt.conflicts.empty()) {
        return attempt; // the lock goes while the user thinks it over
    }
    UndoRecord record{knownName(fileName), identity.value(), {}};
    for (const PlannedWrite& write : writes) {
        const std::size_t row = rowOf(write.field);
        record.changes.push_back({write.field.position,
                                  storedBytes(old.value()[row], write.field.width),
                                  storedBytes(write.value, write.field.width)});
        attempt.seen[row] = write.value;
    }
    if (writes.empty()) {
        return attempt; // nothing of the window's is new: the file stays untouched
    }
    if (Status failed = commitWrites(file, journal_, record, writes)) {
        return *failed;
    }
    addToHistory(record);     // under the lock still, so that entries keep the saves' order
    snapshot.value().close(); // the values are on the disk: a failing close cannot take them back
    return attempt;
}

Result<SaveOutcome> Process::SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                          const ResolveConflicts& resolve, FieldRows only,
                                          const std::optional<StoredValues>& onlyIfStill) {
    readBack_.reset();
    historyError_.reset();
    refused_.clear();
    leftAlone_.clear();
    if (fileName.isEmpty()) {
        return SaveOutcome::Saved;
    }
    if (lastRead_ && lastRead_->fileName != fileName) {
        lastRead_.reset(); // what was read from another file says nothing about this one
    }
    const SavePlan plan =
        planWrites(fields, only, [&](const FieldSpec& field) { return isEdited(fields, field); });
    if (plan.error) {
        refused_ = plan.refused;
        return *plan.error;
    }
    std::optional<Decision> decision;
    for (;;) {
        const auto attempt = trySave(fileName, plan.writes, decision, bool(resolve), onlyIfStill);
        if (!attempt.ok()) {
            return attempt.error();
        }
        if (attempt.value().conflicts.empty()) {
            remember(fileName, attempt.value().seen, fields);
            break;
        }
        const Resolution resolution = resolve(attempt.value().conflicts);
        if (resolution == Resolution::Cancel) {
            return SaveOutcome::Cancelled;
        }
        // Asked again if the file changes once more while the question is open.
        decision = Decision{resolution, attempt.value().seen};
    }
    if (Status failed = LoadSnapshot(fields, fileName)) {
        readBack_ = failed;
        return SaveOutcome::SavedNotShown;
    }
    return SaveOutcome::Saved;
}

} // namespace tavrel
