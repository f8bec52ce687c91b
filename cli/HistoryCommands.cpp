// SPDX-License-Identifier: MIT
#include "cli/HistoryCommands.h"

#include "cli/SaveNamed.h"
#include "cli/Show.h"
#include "platform/Translations.h"
#include "snapshot/Fingerprint.h"
#include "snapshot/UndoRecord.h"
#include "snapshot/WordCodec.h"

#include <QDateTime>
#include <QJsonValue>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace tavrel::cli {

namespace {

// One field that a history entry's save changed, with its stored value before and after that save,
// as plain ints.
struct FieldChange {
    const FieldSpec* field;
    int before;
    int after;
};

// Builds one FieldChange per change in the entry's save, in the record's order. fieldAtPosition
// turns each change's position into its field, and storedValue turns the raw before and after
// values into ints.
std::vector<FieldChange> changesOf(const HistoryEntry& entry) {
    std::vector<FieldChange> changes;
    for (const UndoRecord::Change& change : entry.save.changes) {
        changes.push_back({fieldAtPosition(change.position),
                           static_cast<int>(storedValue(change.before)),
                           static_cast<int>(storedValue(change.after))});
    }
    return changes;
}

QString timeText(qint64 time) {
    // No time spec is given, so the text listing shows the save's time in local time. printJson
    // writes UTC instead.
    return QDateTime::fromMSecsSinceEpoch(time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whether each entry was written into the file the name stands for now, not into one an
// emulator has since renamed over it, told as revert --force tells it. The rest of the
// snapshot's bytes are read once, and only where an identity cannot tell the file.
class FileAtName {
public:
    // The identity of the file at the name is taken once, here. Every entry is then judged against
    // that same file, even if the name changes hands while the listing is printed.
    FileAtName(const QString& fileName, FileAccess& files)
        : fileName_(fileName), files_(files), now_(files.identityOf(fileName)) {}

    // Without a current identity nothing can be proven, so every entry is Unproven. Otherwise
    // stillTheFileOf decides, and it calls the lambda only when it needs the fingerprint of the
    // rest of the bytes.
    ThatFile of(const HistoryEntry& entry) {
        if (!now_.ok()) {
            return ThatFile::Unproven;
        }
        return stillTheFileOf(entry.save, now_.value(), [this] {
            // The fingerprint is read on first need and cached. A fingerprintAt that yields
            // nothing is cached as well, so a failed read is not retried for each later entry.
            if (!rest_) {
                rest_ = fingerprintAt(files_, fileName_);
            }
            return *rest_;
        });
    }

private:
    QString fileName_;
    FileAccess& files_;
    Result<FileIdentity> now_;
    // Doubly optional: the outer level is empty until fingerprintAt has run. The inner level is
    // empty when fingerprintAt produced no fingerprint.
    std::optional<std::optional<Fingerprint>> rest_;
};

// Why a revert that left every value alone did: whether --force would help.
QString nothingPutBack(ThatFile thatFile) {
    // Unproven breaks out of the switch and takes the message after it.
    switch (thatFile) {
    case ThatFile::Proven:
        return CliText::tr("Nothing was put back. --force puts the values back all the same.\n");
    case ThatFile::Replaced:
        return CliText::tr("Nothing was put back. The snapshot was replaced by another file since "
                           "that save, so not even --force puts them back.\n");
    case ThatFile::Unproven:
        break;
    }
    return CliText::tr("Nothing was put back. This disk cannot show that the snapshot is still the "
                       "file that save wrote (its other bytes changed since, or an older version "
                       "noted that save), so not even --force puts them back. tavrel-cli set "
                       "writes whichever values you choose.\n");
}

void printText(const History& history, FileAtName& file, QTextStream& out) {
    // Walks the entries from last to first, which gives newest first. The test i-- > 0 keeps the
    // unsigned index from wrapping: with 3 entries it visits 2, 1 and 0, and with none it visits
    // nothing.
    for (std::size_t i = history.entries.size(); i-- > 0;) {
        const HistoryEntry& entry = history.entries[i];
        out << entry.number << ". " << timeText(entry.time);
        if (entry.reverts > 0) {
            out << CliText::tr(" (takes back save %1)").arg(entry.reverts);
        }
        // A Proven entry adds no note. The other two results say whether the save may have gone
        // into a file that has since been replaced at this path.
        switch (file.of(entry)) {
        case ThatFile::Proven:
            break;
        case ThatFile::Replaced:
            out << CliText::tr(" (into an earlier file at this path)");
            break;
        case ThatFile::Unproven:
            out << CliText::tr(" (perhaps into an earlier file at this path: this disk cannot "
                               "tell)");
            break;
        }
        out << '\n';
        // Each changed field goes on its own line, indented three spaces, as title, old value,
        // arrow, new value.
        for (const FieldChange& change : changesOf(entry)) {
            out << "   " << change.field->title() << ' ' << change.before << " \u2192 "
                << change.after << '\n';
        }
    }
}

// true, false, or null where the disk cannot tell.
QJsonValue sameFileValue(ThatFile thatFile) {
    return thatFile == ThatFile::Unproven ? QJsonValue() : QJsonValue(thatFile == ThatFile::Proven);
}

// Uses the same newest-first order as the text listing. "reverts" is null for an ordinary save,
// and "time" is UTC ISO with milliseconds.
void printJson(const History& history, FileAtName& file, QTextStream& out) {
    QJsonArray entries;
    for (std::size_t i = history.entries.size(); i-- > 0;) {
        const HistoryEntry& entry = history.entries[i];
        QJsonArray fields;
        for (const FieldChange& change : changesOf(entry)) {
            fields.append(QJsonObject{{"name", change.field->controlName()},
                                      {"caption", change.field->englishTitle()},
                                      {"old", change.before},
                                      {"new", change.after}});
        }
        entries.append(QJsonObject{
            {"number", entry.number},
            {"reverts", entry.reverts > 0 ? QJsonValue(entry.reverts) : QJsonValue()},
            {"time",
             QDateTime::fromMSecsSinceEpoch(entry.time, Qt::UTC).toString(Qt::ISODateWithMs)},
            {"same_file", sameFileValue(file.of(entry))},
            {"fields", fields}});
    }
    // The damaged count goes into the JSON as well, so a script reading only standard output still
    // learns that lines were left out.
    out << QJsonDocument(QJsonObject{{"entries", entries}, {"damaged", history.damaged}})
               .toJson(QJsonDocument::Indented);
}

// Prints nothing when no line was damaged. %n picks the singular or plural form of the message.
void tellDamaged(int damaged, QTextStream& err) {
    if (damaged > 0) {
        err << "tavrel-cli: "
            << CliText::tr("%n damaged line(s) of the history were left out.\n", nullptr, damaged);
    }
}

// Why there is no entry to take back.
QString noEntry(const HistoryPick& pick, int number) {
    // A last of 0 means the history holds no saves. A number of 0 (the last save) that found no
    // entry gets the same message. For a history of saves 5 to 9, asking for 12 gives the range
    // message, and asking for 7 with no entry gives the damaged message.
    if (pick.last == 0 || number == 0) {
        return CliText::tr("no saves of this snapshot are in the history");
    }
    if (number < pick.first || number > pick.last) {
        return CliText::tr("save %1 is not in the history, which holds saves %2 to %3")
            .arg(number)
            .arg(pick.first)
            .arg(pick.last);
    }
    return CliText::tr("the history's entry of save %1 is damaged, so it cannot be taken back")
        .arg(number);
}

} // namespace

int history(const QString& fileName, bool json, QTextStream& out, QTextStream& err,
            FileAccess& files) {
    // A name mistyped is no snapshot without saves: it is told as the missing file it is.
    if (const auto there = files.identityOf(fileName); !there.ok()) {
        // The file's identity is checked before the history is read. Without this check, a missing
        // file would be listed as a snapshot with no saves.
        return failure(err, CliText::tr("The history could not be read."), there.error());
    }
    NoScreenPointer pointer;
    // The Process here is a temporary that lives only for this call. read keeps the result, and
    // pointer outlives the Process.
    const auto read = makeProcess(files, pointer, err).history(fileName);
    if (!read.ok()) {
        return failure(err, CliText::tr("The history could not be read."), read.error());
    }
    const History& history = read.value();
    tellDamaged(history.damaged, err);
    FileAtName file(fileName, files);
    if (json) {
        printJson(history, file, out);
    } else if (history.entries.empty()) {
        out << CliText::tr("No saves of %1 are in the history.\n")
                   .arg(QDir::toNativeSeparators(fileName));
    } else {
        printText(history, file, out);
    }
    // The exit status becomes a failure when standard output could not take the whole listing.
    return finish(out, err);
}

int revert(const QString& fileName, int number, bool force, bool verbose, QTextStream& out,
           QTextStream& err, FileAccess& files) {
    NoScreenPointer pointer;
    // The Process is kept by name because markNextSaveAsRevertOf must be called on the same object
    // that then runs SaveSnapshot.
    Process process = makeProcess(files, pointer, err);
    const auto read = process.historyEntry(fileName, number);
    if (!read.ok()) {
        return failure(err, CliText::tr("The history could not be read."), read.error());
    }
    const HistoryPick& pick = read.value();
    // Damaged lines are told only when the last save is asked for. A numbered pick names its own
    // damage through noEntry.
    if (number == 0) {
        tellDamaged(pick.damaged, err);
    }
    if (!pick.entry) {
        // A save that cannot be found is reported as a usage mistake, with the reason noEntry
        // gives.
        return usage(err, noEntry(pick, number));
    }
    const HistoryEntry& entry = *pick.entry;
    // Only the fields that save changed are written, each as stored, unclamped: a value
    // above its maximum goes back exactly as it was.
    StoredTexts fields;
    // expected starts zeroed and holds, by row, the value each changed field had right after that
    // save. rows marks which fields the save may write. fields carries the values from before that
    // save.
    StoredValues expected{};
    FieldRows rows;
    for (const FieldChange& change : changesOf(entry)) {
        fields.setText(change.field->controlName(), QString::number(change.before));
        expected[rowOf(*change.field)] = change.after;
        rows.set(rowOf(*change.field));
    }
    // A file renamed over the one that save wrote shares no bytes with it by right: only
    // values still as that save left them are its. --force needs proof that it is that file.
    const ThatFile thatFile = force ? FileAtName(fileName, files).of(entry) : ThatFile::Proven;
    // The values are checked against expected unless --force is given and the file is proven to be
    // the one that save wrote. So --force on a replaced or unproven file behaves like no --force.
    // Without force, thatFile is never consulted for the check.
    const bool checked = !force || thatFile != ThatFile::Proven;
    // Must come before SaveSnapshot, because it marks the save that SaveSnapshot is about to make.
    process.markNextSaveAsRevertOf(entry.number);
    const auto saved = process.SaveSnapshot(fields, fileName, {}, rows,
                                            checked ? std::optional(expected) : std::nullopt);
    if (!saved.ok()) {
        return failure(err, CliText::tr("The snapshot was not reverted."), saved.save.error());
    }
    const std::vector<FieldSpec>& leftAlone = saved.leftAlone;
    if (!leftAlone.empty()) {
        QStringList names;
        for (const FieldSpec& field : leftAlone) {
            names << field.title();
        }
        err << "tavrel-cli: "
            << CliText::tr("changed since that save, so left as they are: %1.\n")
                   .arg(names.join(QStringLiteral(", ")));
        // Every field the save changed was left alone, so nothing was put back. For example, a
        // save that changed two fields, both edited since, gives 2 == 2 and BadValue.
        if (leftAlone.size() == rows.count()) {
            // --force helps only where the values are that save's to take back.
            err << nothingPutBack(force ? thatFile : FileAtName(fileName, files).of(entry));
            return BadValue;
        }
    }
    // A revert that put back some fields but not all still goes on to the normal reports after a
    // save.
    tellAfterSave(err, saved);
    if (verbose) {
        tellWritten(out, saved);
    }
    return finish(out, err);
}

} // namespace tavrel::cli
