// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"
#include "snapshot/FieldTable.h"
#include "snapshot/Fingerprint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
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

        qint64 offset() const { return offsetOf(position); }
    };

    QString path;          // the snapshot's absolute path
    FileIdentity identity; // of the snapshot when the save began
    std::vector<Change> changes;
    // The rest of the snapshot when the save began: where the file system's identity proves
    // little (no birth, numbers handed out again), what tells the file the record belongs
    // to. None in a record an older release wrote.
    std::optional<Fingerprint> rest{};
};

// A few lines of text, ending with a checksum, so that a record cut short is never taken
// for a whole one.
QByteArray encodeRecord(const UndoRecord& record);
// nullopt for anything that is not a whole record of this program's fields.
std::optional<UndoRecord> decodeRecord(const QByteArray& bytes);

// What a record's first line becomes once its save is over, written and put on the disk
// before its name goes: a record so marked, like an empty one, is no record, whatever then
// becomes of its name (another program holding the file keeps the name for a while where the
// system removes a name only with its last handle; a power cut may bring it back).
QByteArray doneMark();

// Whether the file a save wrote is told by its identity, which follows it under any name and
// no other file shares: where the file system gives births (or generations) that last from
// one mount to the next. Elsewhere numbers are handed out again, and the file is told by its
// name, its volume and the rest of its bytes.
bool toldByIdentity(const UndoRecord& save, const FileIdentity& now);

// Whether the file now at a save's own path is the one that save wrote, as firmly as the file
// system lets it be told: by identity where toldByIdentity; else not born at another time,
// on the same volume where the system names volumes, and with the rest of its bytes
// as the save found them (rest reads them, and is asked only then). A save an older release
// noted has no rest to compare.
enum class ThatFile { Proven, Replaced, Unproven };
ThatFile stillTheFileOf(const UndoRecord& save, const FileIdentity& now,
                        const std::function<std::optional<Fingerprint>()>& rest);

// Whether every byte of the field is its old or its new one: anything else was written since
// the save, by someone else, and no record puts a value back over it.
bool isOldOrNew(const UndoRecord::Change& change, const QByteArray& now);

// Where a save of the snapshot with this identity, known by path, keeps its record in
// folder: a name of its own (nonce, a random number, makes it one no later save takes), so
// that removing it by name can only ever remove that record. It starts with what tells whose
// a record cut off while it was written is: the snapshot's identity where the file system
// gives it a birth, else its known name, as numbers are handed out again there.
inline constexpr QLatin1String kRecordSuffix{".undo"};
QString recordFileName(const QString& folder, const FileIdentity& snapshot, const QString& path,
                       quint64 nonce);
// Whether name (without its folder) is one recordFileName gives for that snapshot, or the one
// an older release gave.
bool isRecordNameOf(const QString& name, const FileIdentity& snapshot, const QString& path);

} // namespace tavrel
