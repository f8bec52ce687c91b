#pragma once

#include "Error.h"
#include "FieldTable.h"
#include "FieldTexts.h"
#include "FileAccess.h"
#include "ScreenPointer.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

// The forty values as a snapshot stores them, by row of partyFields().
using StoredValues = std::array<int, kFieldCount>;

// Asked before a save writes over values that changed in the file since they were last
// read (a running emulator may have saved again): true writes over them.
using ConfirmOverwrite = std::function<bool(const std::vector<FieldSpec>& changed)>;

enum class SaveOutcome { Saved, Cancelled };

// Reads and writes the forty party values of a snapshot, in place, touching no other byte.
// The values live only as the field texts; a Process remembers only what it last read from
// the file, to notice when the file changed behind its back.
class Process {
public:
    Process(FileAccess& files, ScreenPointer& pointer) : files_(files), pointer_(pointer) {}

    // Shows the forty values of the file, in decimal, in the field texts. The file is only
    // read. On any error no text changes. The empty file name does nothing.
    Status LoadSnapshot(FieldTexts& fields, const QString& fileName);

    // Writes the forty field texts into the file, then loads it again. Every text is checked
    // before the first byte is written; a write that fails is undone. If values in the file
    // changed since the last load, confirm decides whether to write over them (without
    // confirm, they are written over). The empty file name does nothing.
    Result<SaveOutcome> SaveSnapshot(FieldTexts& fields, const QString& fileName,
                                     const ConfirmOverwrite& confirm = {});

private:
    struct PlannedWrite {
        FieldSpec field;
        double value; // a byte field's value is already whole and within 0..255
    };
    struct LastRead {
        QString fileName;
        StoredValues values;
    };

    Result<int> openSnapshot(const QString& fileName, OpenMode mode);
    Result<StoredValues> readValues(const QString& fileName);
    Result<std::vector<PlannedWrite>> planWrites(const FieldTexts& fields) const;
    std::vector<FieldSpec> changedSinceLastRead(const QString& fileName,
                                                const StoredValues& now) const;
    Status writeFields(const std::vector<PlannedWrite>& writes, const StoredValues& old,
                       const QString& fileName);
    Status writeBytes(const std::vector<PlannedWrite>& writes, const QString& fileName,
                      bool& started);
    Status writeWords(const std::vector<PlannedWrite>& writes, const QString& fileName);
    Status restore(const StoredValues& old, const QString& fileName);

    FileAccess& files_;
    ScreenPointer& pointer_;
    std::optional<LastRead> lastRead_;
};

// The row of a field in partyFields().
std::size_t rowOf(const FieldSpec& field);

} // namespace tavrel
