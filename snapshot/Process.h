// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DataFolder.h"
#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "platform/ScreenPointer.h"
#include "platform/TolerantFiles.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "snapshot/SaveHistory.h"
#include "snapshot/SavePlan.h"
#include "snapshot/SnapshotLock.h"
#include "snapshot/UndoJournal.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrel {

// A field that changed in the file since it was last read (a running emulator saved again)
// and that the player edited to another value meanwhile.
struct Conflict {
    FieldSpec field;
    int onDisk; // what the file holds now
    int typed;  // what the field's text would save
};

// What to do with conflicting fields: write the typed values over the file's (Yes), keep
// the file's values and save the rest (No), or save nothing (Cancel).
enum class Resolution { Yes, No, Cancel };

// Asked before a save writes over values that changed in the file behind its back.
using ResolveConflicts = std::function<Resolution(const std::vector<Conflict>& conflicts)>;

// Told once what a load found and mended: a save that was cut off half-way.
using Notify = std::function<void(const QString& message)>;

enum class RefreshOutcome {
    Unchanged,
    Shown, // some text now shows a value the file changed
    Busy,  // a save of the file is unfinished: try again later
};

enum class SaveOutcome {
    Saved,
    SavedNotShown, // saved, but reading the values back failed: see SaveReport::readBack
    Cancelled,
};

// A field a save wrote, and its value before.
struct WrittenField {
    FieldSpec field;
    int before;
    int after;
};

// What a save did, all of it in one place.
struct SaveReport {
    Status save; // failed: nothing was saved, and why
    SaveOutcome outcome = SaveOutcome::Saved;
    std::vector<FieldSpec> refused; // with a failed save: the texts refused, in the table's order
    std::vector<WrittenField> written; // in the order they were written
    std::vector<FieldSpec> leftAlone;  // not the values onlyIfStill asked for: not written
    std::vector<Conflict> asked;       // the last question's conflicts, if one was asked
    Status readBack;                   // why reading the values back failed (SavedNotShown)
    Status history;                    // why the save has no history entry; the save stands

    bool ok() const { return save.ok(); }
};

// Reads and writes the forty party values of a snapshot, in place, touching no other byte.
// The values live as the field texts. A Process remembers, per field, the value last read
// from the file and the text that reading showed: a field whose text still is that text is
// not edited, and a file value other than the one remembered was changed behind its back.
class Process {
public:
    Process(FileAccess& files, ScreenPointer& pointer,
            const QString& undoFolder = dataFolder(QStringLiteral("undo")))
        : tolerant_(std::make_unique<TolerantFiles>(files)), files_(*tolerant_), pointer_(pointer),
          journal_(files_, undoFolder), history_(files_, historyFolderBeside(undoFolder)),
          locks_(locksFolderBeside(undoFolder)) {}

    // The history's folder, beside the undo folder in the program's data folder.
    static QString historyFolderBeside(const QString& undoFolder);
    // The folder of the snapshots' locks, beside it too.
    static QString locksFolderBeside(const QString& undoFolder);

    // How long a save waits for another save of the same snapshot to finish.
    std::chrono::milliseconds lockWait{5000};
    void setNotify(Notify notify) { notify_ = std::move(notify); }

    // Shows the forty values of the file, in decimal, in the field texts. If a save of the
    // file was cut off, its old values are put back first (and notify is told). Otherwise
    // the file is only read. On any error no text changes. The empty file name does nothing.
    Status LoadSnapshot(FieldTexts& fields, const QString& fileName);

    // Whether LoadSnapshot would take the file, without reading its fields: it exists, is a
    // regular file long enough for every field, and is no compressed archive.
    Status checkSnapshot(const QString& fileName);

    // Follows a change another program made to the file last loaded: every field the player
    // has not edited shows the file's value now; edited fields keep their texts (a save
    // settles them). A file with an unfinished save (an undo record) is left for later.
    Result<RefreshOutcome> refreshSnapshot(FieldTexts& fields, const QString& fileName);

    // Writes the field texts of the rows in only into the file, then loads it again: every
    // text checked first, the old bytes kept in an undo record until the new ones are on the
    // disk, conflicts with what another program wrote settled by resolve (without it, the
    // typed values are written), and fields whose value is no longer onlyIfStill's left
    // alone. The steps and what a cut at each leaves are described once, in ARCHITECTURE.md
    // ("How a value travels", Save). The empty file name does nothing.
    SaveReport SaveSnapshot(FieldTexts& fields, const QString& fileName,
                            const ResolveConflicts& resolve = {}, FieldRows only = allFields(),
                            const std::optional<StoredValues>& onlyIfStill = {});

    // The snapshot's history, oldest first.
    Result<History> history(const QString& fileName) { return history_.read(fileName); }
    // One save's entry of it, or with 0 the newest that reads.
    Result<HistoryPick> historyEntry(const QString& fileName, int number) {
        return history_.pick(fileName, number);
    }
    // The next save takes back save number of the history: its entry says so.
    void markNextSaveAsRevertOf(int number) { reverts_ = number; }

    // Whether some field's text differs from what the last load, refresh or save showed.
    bool hasEdits(const FieldTexts& fields) const;
    // Whether this field's text differs from it; false before the first load.
    bool hasEdit(const FieldTexts& fields, const FieldSpec& field) const {
        return lastRead_ && isEdited(fields, field);
    }
    // The values the file held at the last load, refresh or save, as stored (a value above
    // its field's maximum included); nullopt before the first load.
    std::optional<StoredValues> storedValues() const;

private:
    struct LastRead {
        QString fileName;
        StoredValues values;                      // as the file held them
        std::array<QString, kFieldCount> shown{}; // the texts that showed them
    };
    // The answer to a save's one question about conflicts.
    struct Decision {
        Resolution resolution;
    };
    // What trying to save found: either it saved, or these fields conflict and must be asked
    // about before writing.
    struct Attempt {
        std::vector<Conflict> conflicts;
        StoredValues seen{};
    };

    // Puts a cut-off save's old values back into the file first (so it may write), then
    // reads the forty values within a reader's turn.
    Result<StoredValues> recoverAndRead(const QString& fileName);
    bool isEdited(const FieldTexts& fields, const FieldSpec& field) const;
    void remember(const QString& fileName, const StoredValues& values, const FieldTexts& fields);
    // One pass of a save within the snapshot's turn: reads the file, and either writes the
    // values and adds the history entry, or gives back the conflicts to ask about first.
    Result<Attempt> saveOrAsk(const QString& fileName, const std::vector<PlannedWrite>& planned,
                              const std::optional<Decision>& decision, bool mayAsk,
                              const std::optional<StoredValues>& onlyIfStill, SaveReport& report);
    Result<SnapshotLock> turn(const QString& fileName, Lock kind, std::chrono::milliseconds wait);
    struct BeforeSave;
    Result<BeforeSave> readBeforeSave(const QString& fileName);
    std::vector<Conflict> sortOut(std::vector<PlannedWrite>& writes, const StoredValues& now,
                                  const std::optional<Decision>& decision, bool mayAsk) const;
    Status addToHistory(const UndoRecord& record);
    void passOnNotices();

    // Every file through it, another program's brief hold waited out; on the heap, so that
    // the references to it stay true when a Process is moved.
    std::unique_ptr<TolerantFiles> tolerant_;
    FileAccess& files_;
    ScreenPointer& pointer_;
    UndoJournal journal_;
    SaveHistory history_;
    QString locks_;
    Notify notify_;
    std::optional<LastRead> lastRead_;
    QStringList notices_; // what recovery mended, told once the pointer is normal again
    int reverts_ = 0;     // the save the next save takes back, for its history entry
};

} // namespace tavrel
