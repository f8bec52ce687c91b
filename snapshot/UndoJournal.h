// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/SnapshotLock.h"
#include "snapshot/UndoRecord.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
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
    // Ends a record that write gave: marks it done and puts the mark on the disk, which makes
    // the save final, then removes it. A record that could be neither marked nor removed stays
    // open and locked.
    Status remove(OpenFile& record);
    // Puts back the old bytes of a save of the file that was cut off, if there was one,
    // within the snapshot's turn for a save (saveTurn), which no other save then has. What
    // it mended goes into notices.
    Status recover(const QString& fileName, const std::function<Result<SnapshotLock>()>& saveTurn,
                   QStringList& notices);

private:
    // How a record in the folder concerns the file at hand.
    enum class Concern {
        Own,  // a save of this very file, as it was then
        Kept, // perhaps of a file that is elsewhere now, or not as it was: kept for it
        Gone, // its file is gone: another file has that file's inode now
        // Perhaps its file under another name (a stick mounted elsewhere, a renamed file),
        // where files are told by name: as it was, but not proven. Told, never written.
        LookAlike,
    };
    struct Found {
        QString name;
        std::optional<UndoRecord> record; // nullopt: cut off while it was written
        Concern concern = Concern::Own;
        // Whether its file is found under any name it may have now, not only at its own.
        bool anyName = false;
        bool own() const { return concern == Concern::Own; }
    };
    // The file a record is weighed against. Its fingerprint is read only when a record of
    // its name asks for it, and once: a load without a record reads no more than before.
    struct AtHand {
        FileIdentity identity;
        QString path;
        std::function<std::optional<Fingerprint>()> read;
        std::optional<std::optional<Fingerprint>> rest;
        std::optional<Fingerprint> fingerprint() {
            if (!rest) {
                rest = read();
            }
            return *rest;
        }
    };
    static std::optional<Concern> concernOf(const UndoRecord& record, AtHand& hand);
    Result<std::vector<Found>> find(AtHand& hand);
    AtHand byName(const FileIdentity& identity, const QString& fileName);
    Result<QByteArray> read(const QString& recordName);
    Result<OpenFile> makeNew(QString& recordName, const UndoRecord& record);
    Status removeNamed(const QString& recordName);
    Status retire(OpenFile& record);
    // Whether no save holds the record's lock: its save is not running.
    bool isFree(const QString& recordName);
    // Removes the record, holding its lock, if no save holds it; whether it did.
    bool removeIfFree(const QString& recordName);
    void tellOrDrop(const Found& found, QStringList& notices);
    Status putBack(const OpenFile& snapshot, const Found& found, QStringList& notices);
    // Puts back what the records of the open snapshot ask for, within the save's turn.
    Status settle(const OpenFile& snapshot, const QString& fileName, QStringList& notices);

    FileAccess& files_;
    QString folder_;
    bool settled_ = false; // the folder's own name flushed in this run
    // The records this journal marked done: their names may stay a while after their removal
    // (another program holds the file, and the system refuses to open a name pending
    // deletion), and no name is ever given to a second record, so they are passed over.
    QSet<QString> retired_;
};

} // namespace tavrel
