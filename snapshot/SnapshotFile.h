// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/FieldTable.h"
#include "snapshot/UndoRecord.h"

#include <QString>

namespace tavrel {

// Opens a file as a snapshot: it must be long enough for every field and no compressed
// archive, since reading it would show nonsense and writing it would break it.
Result<OpenFile> openSnapshot(FileAccess& files, const QString& fileName, OpenMode mode);

// The forty values of an open snapshot, words through the word codec.
Result<StoredValues> readValues(const OpenFile& snapshot);

// Whether fileName still stands for the file with this identity: an emulator that saves by
// renaming a new file over the snapshot would otherwise get our values in the file it
// threw away.
Status checkSameFile(FileAccess& files, const QString& fileName, const FileIdentity& identity);

// Whether the open snapshot is still the file the record was made from, as it was: the same
// file and size, and the old bytes of every field the record changes.
Status checkAsRead(const OpenFile& snapshot, const UndoRecord& record);

// Whether the open snapshot holds what the save wrote and, besides it, the bytes it had when
// the save began (as long, the same fingerprint): another program that cut it short,
// stretched it or wrote it anew meanwhile leaves a file our few values cannot make whole,
// and a save into it must not be called done. byAnother tells a file that differs from a
// file that could not be read.
Status checkAsWritten(const OpenFile& snapshot, const UndoRecord& record, bool& byAnother);

} // namespace tavrel
