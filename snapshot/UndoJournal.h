// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/UndoRecord.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace tavrel {

// The undo folder: one record per snapshot whose save is under way, written and on the disk
// before the save's first write and removed once its last write is. A record found at a load
// means that save was cut off; recover puts its old bytes back.
class UndoJournal {
public:
    UndoJournal(FileAccess& files, QString folder) : files_(files), folder_(std::move(folder)) {}

    // Whether a save of the snapshot is unfinished (or running now).
    bool hasRecord(const QString& fileName) const;
    // Writes the record and puts it, its name and every folder it created on the disk.
    Status write(const UndoRecord& record);
    // Removes the snapshot's record and puts the removal on the disk: the save is final.
    Status remove(const QString& fileName);
    // Puts back the old bytes of a save of fileName that was cut off, if there was one, once
    // no other save holds the snapshot's lock. What it mended goes into notices.
    Status recover(const QString& fileName, std::chrono::milliseconds lockWait,
                   QStringList& notices);
    // The same for a snapshot that the caller has open for writing and holds the lock of:
    // a save settles a record that another save left before it writes its own.
    Status settle(const OpenFile& snapshot, const QString& fileName, QStringList& notices);

private:
    QString recordNameOf(const QString& fileName) const;
    Result<QByteArray> read(const QString& recordName);
    Status putBack(const OpenFile& snapshot, const UndoRecord& record, QStringList& notices);

    FileAccess& files_;
    QString folder_;
};

} // namespace tavrel
