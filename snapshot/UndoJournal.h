// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/UndoRecord.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace tavrel {

// The undo folder: one record per save under way, written and on the disk before the save's
// first write and removed once its last write is. A record belongs to the file it was made
// for, whatever path a save or load reaches that file by. A record found while its save no
// longer runs means that save was cut off; recover puts its old bytes back.
class UndoJournal {
public:
    UndoJournal(FileAccess& files, QString folder) : files_(files), folder_(std::move(folder)) {}

    // Whether a save of the file fileName names now is unfinished (or running).
    bool hasRecord(const QString& fileName);
    // Writes the record and puts it, its name and every folder it created on the disk. The
    // record stays open and locked while the handle lives, which tells others that its save
    // is running.
    Result<OpenFile> write(const UndoRecord& record);
    // Removes a record that write gave and puts the removal on the disk: the save is final.
    Status remove(OpenFile& record);
    // Puts back the old bytes of a save of the file that was cut off, if there was one, once
    // no other save holds the snapshot's lock. What it mended goes into notices.
    Status recover(const QString& fileName, std::chrono::milliseconds lockWait,
                   QStringList& notices);
    // The same for a snapshot that the caller has open for writing and holds the lock of:
    // a save settles a record that another save left before it writes its own.
    Status settle(const OpenFile& snapshot, const QString& fileName, QStringList& notices);

private:
    // A record in the folder that concerns the file: one of its own, or one left for a file
    // that had the same name and was replaced since.
    struct Found {
        QString name;
        std::optional<UndoRecord> record; // nullopt: cut off while it was written
        bool own = false;
    };
    Result<std::vector<Found>> find(const FileIdentity& identity, const QString& path);
    Result<QByteArray> read(const QString& recordName);
    Status removeNamed(const QString& recordName);
    void dropStale(const Found& found, QStringList& notices);
    Status putBack(const OpenFile& snapshot, const Found& found, QStringList& notices);

    FileAccess& files_;
    QString folder_;
};

} // namespace tavrel
