// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/UndoRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrel {

// One save as the history keeps it: when (milliseconds since 1970, UTC), into which file
// (path and identity), and the bytes before and after of each field the save changed.
struct HistoryEntry {
    qint64 time = 0;
    UndoRecord save;
    // The save's number among the saves of this snapshot, counted from its first: it stays
    // with the entry whatever is saved or dropped later. Given when the history is read.
    int number = 0;
    int reverts = 0; // the number of the save this one took back; 0 when none
};

// One line of text ending in a checksum, so that a line cut short or damaged is never
// taken for an entry.
QByteArray encodeEntry(const HistoryEntry& entry);
// nullopt for anything but a whole line of encodeEntry, without its line end.
std::optional<HistoryEntry> decodeEntry(const QByteArray& line);

// A snapshot's history as read: the entries, oldest first and numbered, and how many lines
// were damaged and left out. A history that dropped its oldest entries begins with a line
// that says how many saves came before its first entry.
struct History {
    std::vector<HistoryEntry> entries;
    int damaged = 0;
};
History decodeHistory(const QByteArray& bytes);

// The history of every snapshot saved, a file per snapshot path in the program's data
// folder. Appending costs one small write and one flush, without reading the entries; the
// oldest entries go once the file has grown past kTrimAt bytes.
class SaveHistory {
public:
    static constexpr int kKept = 100;
    static constexpr qint64 kTrimAt = qint64(64) * 1024;

    SaveHistory(FileAccess& files, QString folder) : files_(files), folder_(std::move(folder)) {}

    Status append(const HistoryEntry& entry);
    // The last kKept entries of the snapshot's history, oldest first; none when it has none.
    Result<History> read(const QString& fileName);

private:
    QString historyNameOf(const QString& fileName) const;
    Result<QByteArray> readWhole(const OpenFile& file);
    Status trim(OpenFile file, const QByteArray& line);
    // The one place that decides how many entries are kept.
    static void keepNewest(std::vector<HistoryEntry>& entries);

    FileAccess& files_;
    QString folder_;
};

} // namespace tavrel
