// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrel {

// What a save is about to change in a snapshot, written and put on the disk before the
// save writes its first byte. A record still there at the next load means the save was cut
// off half-way: its old bytes are put back, so the snapshot is never left half-saved.
struct UndoRecord {
    struct Change {
        int position; // 1-based, of a field's first byte
        QByteArray before;
        QByteArray after;
    };

    QString path;          // the snapshot's absolute path
    FileIdentity identity; // of the snapshot when the save began
    std::vector<Change> changes;
};

// A few lines of text, ending with a checksum, so that a record cut short is never taken
// for a whole one.
QByteArray encodeRecord(const UndoRecord& record);
// nullopt for anything that is not a whole record of this program's fields.
std::optional<UndoRecord> decodeRecord(const QByteArray& bytes);

// Where the record of a snapshot lives in folder: one name for each absolute path.
QString recordFileName(const QString& folder, const QString& snapshotPath);

} // namespace tavrel
