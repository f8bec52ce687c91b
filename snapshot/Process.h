#pragma once

#include "Error.h"
#include "FieldTable.h"
#include "FieldTexts.h"
#include "FileAccess.h"
#include "ScreenPointer.h"

#include <QString>

#include <vector>

namespace tavrel {

// Reads and writes the forty party values of a snapshot, in place, touching no other byte.
// The values live only as the field texts; a Process keeps nothing of them between calls.
class Process {
public:
    Process(FileAccess& files, ScreenPointer& pointer) : files_(files), pointer_(pointer) {}

    // Shows the forty values of the file, in decimal, in the field texts. The file is only
    // read. On any error no text changes. The empty file name does nothing.
    Status LoadSnapshot(FieldTexts& fields, const QString& fileName);

    // Writes the forty field texts into the file, then loads it again. Every text is checked
    // before the first byte is written; a write that fails is undone. The empty file name
    // does nothing.
    Status SaveSnapshot(FieldTexts& fields, const QString& fileName);

private:
    struct PlannedWrite {
        FieldSpec field;
        double value; // a byte field's value is already whole and within 0..255
    };
    struct OldByte {
        qint64 position;
        quint8 value;
    };

    Result<std::vector<QString>> readFields(const QString& fileName);
    Result<std::vector<PlannedWrite>> planWrites(const FieldTexts& fields) const;
    Status writeFields(const std::vector<PlannedWrite>& writes, const QString& fileName);
    Status writeBytes(const std::vector<PlannedWrite>& writes, const QString& fileName,
                      std::vector<OldByte>& journal);
    Status writeWords(const std::vector<PlannedWrite>& writes, const QString& fileName);
    Status restore(const std::vector<OldByte>& journal, const QString& fileName);
    Result<int> openSnapshot(const QString& fileName, OpenMode mode);

    FileAccess& files_;
    ScreenPointer& pointer_;
};

} // namespace tavrel
