// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DataFolder.h"
#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "platform/ScreenPointer.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "snapshot/UndoRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

// The forty values as a snapshot stores them, by row of partyFields().
using StoredValues = std::array<int, kFieldCount>;

// Which of the forty fields a save writes, by row of partyFields().
using FieldRows = std::bitset<kFieldCount>;
inline FieldRows allFields() {
    return FieldRows{}.set();
}

// Asked before a save writes over values that changed in the file since they were last
// read (a running emulator may have saved again): true writes over them.
using ConfirmOverwrite = std::function<bool(const std::vector<FieldSpec>& changed)>;

// Told once what a load found and mended: a save that was cut off half-way.
using Notify = std::function<void(const QString& message)>;

enum class SaveOutcome {
    Saved,
    SavedNotShown, // saved, but reading the values back failed: see readBackError()
    Cancelled,
};

// Reads and writes the forty party values of a snapshot, in place, touching no other byte.
// The values live only as the field texts; a Process remembers only what it last read from
// or wrote to the file, to notice when the file changed behind its back.
class Process {
public:
    Process(FileAccess& files, ScreenPointer& pointer,
            QString undoFolder = dataFolder(QStringLiteral("undo")))
        : files_(files), pointer_(pointer), undoFolder_(std::move(undoFolder)) {}

    // How long a save waits for another save of the same snapshot to finish.
    std::chrono::milliseconds lockWait{5000};
    void setNotify(Notify notify) { notify_ = std::move(notify); }

    // Shows the forty values of the file, in decimal, in the field texts. If a save of the
    // file was cut off, its old values are put back first (and notify is told). Otherwise
    // the file is only read. On any error no text changes. The empty file name does nothing.
    Status LoadSnapshot(FieldTexts& fields, const QString& fileName);

    // Writes the field texts of the rows in only into the file, then loads it again. Every
    // text is checked before the first byte is written. The old bytes are put on the disk
    // in an undo record first, and the new ones are on the disk before it returns; a write
    // that fails is undone. If values in the file changed since the last load, confirm
    // decides whether to write over them (without confirm, they are written over). Saves of
    // one snapshot by this program take turns. The empty file name does nothing.
    Result<SaveOutcome> SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                     const ConfirmOverwrite& confirm = {},
                                     FieldRows only = allFields());

    // Why the last save's reading back failed, after SavedNotShown.
    const Status& readBackError() const { return readBack_; }

private:
    struct PlannedWrite {
        FieldSpec field;
        double value; // a byte field's value is already whole and within 0..255
    };
    struct LastRead {
        QString fileName;
        StoredValues values;
    };
    // What trying to save found: either it saved, or these fields changed and must be asked
    // about before writing over them.
    struct Attempt {
        std::vector<FieldSpec> changed;
        StoredValues seen{};
    };

    Result<int> openSnapshot(const QString& fileName, OpenMode mode);
    Result<StoredValues> readValues(int number);
    Result<StoredValues> readFile(const QString& fileName);
    Result<std::vector<PlannedWrite>> planWrites(const FieldTexts& fields, FieldRows only) const;
    Result<Attempt> trySave(const QString& fileName, const std::vector<PlannedWrite>& writes,
                            const std::optional<StoredValues>& accepted, bool mayAsk);
    Status commit(int number, const QString& fileName, const UndoRecord& record,
                  const std::vector<PlannedWrite>& writes);
    Status writeFields(int number, const std::vector<PlannedWrite>& writes, std::size_t& touched);
    Error undo(int number, const UndoRecord& record, std::size_t touched, Error failed);
    Status checkSameFile(const QString& fileName, const FileIdentity& identity);

    Status recover(const QString& fileName);
    Status putBack(int number, const UndoRecord& record, const QString& recordName);
    Result<QByteArray> readRecord(const QString& recordName);
    Status writeRecord(const QString& recordName, const UndoRecord& record);
    Status removeRecord(const QString& recordName);
    QString recordNameOf(const QString& fileName) const;
    void tell(const QString& message);
    void passOnNotices();

    FileAccess& files_;
    ScreenPointer& pointer_;
    QString undoFolder_;
    Notify notify_;
    std::optional<LastRead> lastRead_;
    Status readBack_;
    QStringList notices_;
};

} // namespace tavrel
