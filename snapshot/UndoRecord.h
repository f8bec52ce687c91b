// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Writes each change's old bytes back into the snapshot, going on past a failed write, and
// flushes them. Returns the titles of the fields that may not be old now (a write refused
// outright changed nothing, so its field is old already), all of them when the flush fails,
// with the system's words: empty when everything is back on the disk. The one way bytes go
// back, after a failed save and at the load after a cut-off one.
QStringList putBefore(const OpenFile& snapshot,
                      const std::vector<const UndoRecord::Change*>& changes);

// Where a save of the snapshot with this identity keeps its record in folder: a name of its
// own (nonce, a random number, makes it one no later save takes), so that removing it by
// name can only ever remove that record. It starts with the snapshot's identity, which tells
// whose a record cut off while it was written is.
inline constexpr QLatin1String kRecordSuffix{".undo"};
QString recordFileName(const QString& folder, const FileIdentity& snapshot, quint64 nonce);
// Whether name (without its folder) is one recordFileName gives for a snapshot of this
// identity, or the one an older release gave.
bool isRecordNameOf(const QString& name, const FileIdentity& snapshot);

} // namespace tavrel
