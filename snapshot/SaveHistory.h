// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"
#include "snapshot/UndoRecord.h"

#include <QByteArray>
#include <QByteArrayView>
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

// A history's text cut into its lines, each decoded only when asked for. Every whole line
// after the count of saves before them is one save's and takes the next number, whether it
// still reads or not, so that a line damaged later shifts no other save's number. A line
// without its end (an append cut short) is numbered once the next append has ended it.
struct HistoryLines {
    int before = 0;                    // saves before the first line
    std::vector<QByteArrayView> whole; // without their ends; the text must outlive them
    bool cutShort = false;             // the text ends in a line without its end

    static HistoryLines of(QByteArrayView bytes);
    int first() const { return before + 1; }
    int last() const { return before + int(whole.size()); }
    // The entry numbered so; nullopt when its line is damaged or there is none.
    std::optional<HistoryEntry> entry(int number) const;
    // The entries from number from on; the damaged lines among them and a line cut short
    // are counted.
    History decode(int from) const;
};

// One save's entry, looked up without decoding the others. first to last are the numbers of
// the saves kept (none when last is 0).
struct HistoryPick {
    std::optional<HistoryEntry> entry; // nullopt: not kept, damaged, or no save at all
    int first = 0;
    int last = 0;
    int damaged = 0; // lines passed over, newest first, for the newest entry that reads
};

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
    // The entry of save number among the last kKept, or with 0 the newest that reads.
    Result<HistoryPick> pick(const QString& fileName, int number);

private:
    QString historyNameOf(const QString& fileName) const;
    Result<QByteArray> readWhole(const OpenFile& file);
    // The snapshot's history file as it is; empty when there is none.
    Result<QByteArray> readText(const QString& fileName);
    Status trim(OpenFile file, const QByteArray& line);
    Status appendUntrimmed(const QString& name, const QByteArray& line);
    Status appendAtEnd(const OpenFile& file, QByteArray line, bool created);
    // The one place that decides which saves are kept: the last kKept numbers.
    static int firstKept(const HistoryLines& lines);

    FileAccess& files_;
    QString folder_;
};

} // namespace tavrel
