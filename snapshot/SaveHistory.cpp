// SPDX-License-Identifier: MIT
#include "snapshot/SaveHistory.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"
#include "snapshot/FieldTable.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <limits>

namespace tavrel {

namespace {

const QByteArray kTag = "save";
const QByteArray kBeforeTag = "before"; // how many saves came before the file's first entry

// A history is small: this many bytes hold far more than twice the entries kept.
constexpr qint64 kLargest = qint64(4) * 1024 * 1024;

QByteArray checksum(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16);
}

std::optional<UndoRecord::Change> decodeChange(const QByteArray& word) {
    const QList<QByteArray> parts = word.split(':');
    bool ok = false;
    const int position = parts.value(0).toInt(&ok);
    const FieldSpec* field = ok && parts.size() == 3 ? fieldAtPosition(position) : nullptr;
    if (field == nullptr) {
        return std::nullopt;
    }
    UndoRecord::Change change{position, QByteArray::fromHex(parts[1]),
                              QByteArray::fromHex(parts[2])};
    if (change.before.size() != field->width || change.after.size() != field->width ||
        parts[1].size() != 2 * qsizetype(field->width) ||
        parts[2].size() != 2 * qsizetype(field->width)) {
        return std::nullopt;
    }
    return change;
}

QByteArray encodeBefore(int saves) {
    const QByteArray line = kBeforeTag + ' ' + QByteArray::number(saves);
    return line + ' ' + checksum(line) + '\n';
}

std::optional<int> decodeBefore(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    const int saves = words.value(1).toInt(&ok);
    // However many lines follow, their numbers stay within an int.
    constexpr int kMost = std::numeric_limits<int>::max() - int(kLargest);
    if (words.size() != 3 || words[0] != kBeforeTag || !ok || saves < 0 || saves > kMost ||
        words[2] != checksum(words[0] + ' ' + words[1])) {
        return std::nullopt;
    }
    return saves;
}

// How long an append waits for another one of the same history (a save of another file at
// the same path) to finish: an append takes a millisecond or two, a trim a few more.
constexpr std::chrono::seconds kTurnWait{5};

// The history file, opened without following a link (a link there, even one to nothing, is
// refused as what it is, never created through), or made anew; created tells which. Another
// append may make it in between: then it is opened.
Result<OpenFile> openOrCreate(FileAccess& files, const QString& name, bool& created) {
    for (int tries = 0;; ++tries) {
        auto opened = OpenFile::open(files, name, OpenMode::OwnFile);
        created = !opened.ok() && isMissing(opened.error());
        if (!created) {
            return opened;
        }
        auto made = OpenFile::create(files, name);
        if (made.ok() || made.error().number != ErrorNumber::FileAlreadyExists || tries == 2) {
            return made;
        }
    }
}

} // namespace

QByteArray encodeEntry(const HistoryEntry& entry) {
    const UndoRecord& save = entry.save;
    QByteArray line = kTag + ' ' + QByteArray::number(entry.time) + ' ' +
                      QByteArray::number(save.identity.device) + ' ' +
                      QByteArray::number(save.identity.inode) + ' ' +
                      QByteArray::number(save.identity.size) + ' ' +
                      encodePath(save.path).toPercentEncoding();
    if (save.identity.birth != 0) {
        line += " b" + QByteArray::number(save.identity.birth);
    }
    if (save.rest) {
        line += " f" + QByteArray::number(save.rest->size) + ':' + save.rest->digest.toHex();
    }
    if (entry.reverts > 0) {
        line += " r" + QByteArray::number(entry.reverts);
    }
    for (const UndoRecord::Change& change : save.changes) {
        line += ' ' + QByteArray::number(change.position) + ':' + change.before.toHex() + ':' +
                change.after.toHex();
    }
    return line + ' ' + checksum(line) + '\n';
}

std::optional<HistoryEntry> decodeEntry(const QByteArray& line) {
    const qsizetype last = line.lastIndexOf(' ');
    if (last < 0 || line.mid(last + 1) != checksum(line.left(last))) {
        return std::nullopt;
    }
    const QList<QByteArray> words = line.left(last).split(' ');
    if (words.size() < 7 || words[0] != kTag) {
        return std::nullopt; // an entry without a change is never written
    }
    HistoryEntry entry;
    bool ok[4] = {};
    entry.time = words[1].toLongLong(&ok[0]);
    entry.save.identity = {words[2].toULongLong(&ok[1]), words[3].toULongLong(&ok[2]),
                           words[4].toLongLong(&ok[3])};
    entry.save.path = decodePath(QByteArray::fromPercentEncoding(words[5]));
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || entry.save.path.isEmpty()) {
        return std::nullopt;
    }
    qsizetype first = 6;
    // A word before the changes that starts with its letter, without that letter: none when
    // the entry has no such word (an older release's), or when no change would follow it.
    const auto optional = [&](char letter) -> std::optional<QByteArray> {
        if (!words[first].startsWith(letter) || words.size() < first + 2) {
            return std::nullopt;
        }
        return words[first++].mid(1);
    };
    // An entry written before births were asked for has none: it stays 0, unknown.
    if (const auto birth = optional('b')) {
        bool number = false;
        entry.save.identity.birth = birth->toULongLong(&number);
        if (!number || entry.save.identity.birth == 0) {
            return std::nullopt;
        }
    }
    // The rest of the snapshot as that save found it; none in an older release's entry.
    if (const auto rest = optional('f')) {
        const QList<QByteArray> parts = rest->split(':');
        bool number = false;
        const qint64 size = parts.value(0).toLongLong(&number);
        const QByteArray digest = QByteArray::fromHex(parts.value(1));
        if (parts.size() != 2 || !number || size < 0 || digest.isEmpty() ||
            digest.toHex() != parts[1]) {
            return std::nullopt;
        }
        entry.save.rest = Fingerprint{size, digest};
    }
    if (const auto reverts = optional('r')) {
        bool number = false;
        entry.reverts = reverts->toInt(&number);
        if (!number || entry.reverts < 1) {
            return std::nullopt;
        }
    }
    for (qsizetype i = first; i < words.size(); ++i) {
        const auto change = decodeChange(words[i]);
        if (!change) {
            return std::nullopt;
        }
        entry.save.changes.push_back(*change);
    }
    return entry;
}

History decodeHistory(const QByteArray& bytes) {
    const HistoryLines lines = HistoryLines::of(bytes);
    return lines.decode(lines.first());
}

History HistoryLines::decode(int from) const {
    History history;
    history.damaged = cutShort ? 1 : 0;
    for (int number = from; number <= last(); ++number) {
        if (auto read = entry(number)) {
            history.entries.push_back(*read);
        } else {
            ++history.damaged;
        }
    }
    return history;
}

HistoryLines HistoryLines::of(QByteArrayView bytes) {
    HistoryLines lines;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        const QByteArrayView line = bytes.sliced(start, end - start);
        const auto before = start == 0 ? decodeBefore(line.toByteArray()) : std::nullopt;
        start = end + 1;
        if (before) {
            lines.before = *before;
        } else if (!line.isEmpty()) { // an empty line was never an entry: nothing to number
            lines.whole.push_back(line);
        }
    }
    lines.cutShort = start < bytes.size();
    return lines;
}

std::optional<HistoryEntry> HistoryLines::entry(int number) const {
    if (number < first() || number > last()) {
        return std::nullopt;
    }
    const QByteArrayView line = whole[std::size_t(number - before - 1)];
    auto entry = decodeEntry(QByteArray::fromRawData(line.data(), line.size()));
    if (entry) {
        entry->number = number;
    }
    return entry;
}

QString SaveHistory::historyNameOf(const QString& fileName) const {
    const QByteArray digest =
        QCryptographicHash::hash(encodePath(files_.knownName(fileName)), QCryptographicHash::Sha1);
    return folder_ + QLatin1Char('/') + QString::fromLatin1(digest.toHex()) +
           QStringLiteral(".history");
}

Result<QByteArray> SaveHistory::readWhole(const OpenFile& file) {
    return file.readAll(kLargest, SnapshotText::tr("the history is far larger than any this "
                                                   "program writes; remove it to start a new one"));
}

int SaveHistory::firstKept(const HistoryLines& lines) {
    return std::max(lines.first(), lines.last() - kKept + 1);
}

// Writes the newest entries, the new one last, into a file of their own, which takes the
// old one's place only once it is whole on the disk: cut off anywhere, the history is the
// old one or the new one, never a file emptied for rewriting.
Status SaveHistory::trim(OpenFile file, const QByteArray& line) {
    const auto bytes = readWhole(file);
    if (!bytes.ok()) {
        return bytes.error();
    }
    QByteArray all = bytes.value();
    if (!all.isEmpty() && !all.endsWith('\n')) {
        all += '\n'; // the last append was cut short: that line stays apart
    }
    all += line;
    // The lines kept keep their numbers, damaged ones too: the new file says how many saves
    // came before them.
    const HistoryLines lines = HistoryLines::of(all);
    const int first = firstKept(lines);
    QByteArray kept = encodeBefore(first - 1);
    for (int number = first; number <= lines.last(); ++number) {
        kept += lines.whole[std::size_t(number - lines.first())];
        kept += '\n';
    }
    const QString name = file.name();
    file.close();
    const QString fresh = name + QStringLiteral(".new");
    // A trim cut off earlier may have left its file, and anything may stand at that name: a
    // link, even one to nothing, is removed itself, never followed.
    if (Status removal = files_.remove(fresh); removal.failed() && !isMissing(removal.error())) {
        return removal;
    }
    {
        const auto written = OpenFile::create(files_, fresh);
        if (!written.ok()) {
            return written.error();
        }
        if (Status writing = written.value().write(0, kept); writing.failed()) {
            return writing;
        }
        if (Status flushing = written.value().flush(); flushing.failed()) {
            return flushing;
        }
    }
    if (files_.rename(fresh, name).failed()) {
        return appendUntrimmed(name, line);
    }
    return files_.flushFolder(folder_);
}

// Where the trimmed file cannot take the old one's place (on Windows, while another program
// holds the history open), the entry goes at the old one's end: the history is trimmed at a
// later save, and no entry lives only in a file the next trim would remove.
Status SaveHistory::appendUntrimmed(const QString& name, const QByteArray& line) {
    files_.remove(name + QStringLiteral(".new"));
    const auto opened = OpenFile::open(files_, name, OpenMode::OwnFile);
    if (!opened.ok()) {
        return opened.error();
    }
    return appendAtEnd(opened.value(), line, false);
}

// Writes the line after what the file holds, on a line of its own.
Status SaveHistory::appendAtEnd(const OpenFile& file, QByteArray line, bool created) {
    const auto length = file.length();
    if (!length.ok()) {
        return length.error();
    }
    if (length.value() > 0) {
        const auto last = file.read(length.value() - 1, 1);
        if (!last.ok()) {
            return last.error();
        }
        if (last.value() != "\n") {
            line.prepend('\n'); // the last append was cut short: that line stays apart
        }
    }
    Status step = file.write(length.value(), line);
    if (step.ok()) {
        step = file.flush();
    }
    if (step.ok() && created) {
        step = files_.flushFolder(folder_);
    }
    return step;
}

Status SaveHistory::append(const HistoryEntry& entry) {
    if (Status making = makeDurableFolder(files_, folder_); making.failed()) {
        return making;
    }
    const QString name = historyNameOf(entry.save.path);
    // One append at a time: two saves at one path (of a file renamed over during a slow
    // save, and of the new one) would otherwise both write where they found the end, and
    // one entry would be lost. The lock is on a file of its own, which no trim replaces.
    bool made = false;
    const auto turn = openOrCreate(files_, name + QStringLiteral(".lock"), made);
    if (!turn.ok()) {
        return turn.error();
    }
    if (Status locking = turn.value().lock(kTurnWait); locking.failed()) {
        return locking;
    }
    bool created = false;
    auto opened = openOrCreate(files_, name, created);
    if (!opened.ok()) {
        return opened.error();
    }
    const auto length = opened.value().length();
    if (!length.ok()) {
        return length.error();
    }
    const QByteArray line = encodeEntry(entry);
    if (length.value() + line.size() > kTrimAt) {
        return trim(std::move(opened.value()), line);
    }
    return appendAtEnd(opened.value(), line, created);
}

Result<QByteArray> SaveHistory::readText(const QString& fileName) {
    // Read as it is written: never through a link someone put in its place.
    const auto opened = OpenFile::open(files_, historyNameOf(fileName), OpenMode::OwnFile);
    if (!opened.ok()) {
        if (isMissing(opened.error())) {
            return QByteArray();
        }
        return opened.error();
    }
    return readWhole(opened.value());
}

Result<History> SaveHistory::read(const QString& fileName) {
    const auto text = readText(fileName);
    if (!text.ok()) {
        return text.error();
    }
    const HistoryLines lines = HistoryLines::of(text.value());
    return lines.decode(firstKept(lines));
}

// Only the one line asked for is decoded: a revert costs no more with a long history.
Result<HistoryPick> SaveHistory::pick(const QString& fileName, int number) {
    const auto text = readText(fileName);
    if (!text.ok()) {
        return text.error();
    }
    const HistoryLines lines = HistoryLines::of(text.value());
    HistoryPick pick;
    pick.damaged = lines.cutShort ? 1 : 0;
    if (lines.whole.empty()) {
        return pick;
    }
    pick.first = firstKept(lines);
    pick.last = lines.last();
    if (number != 0) {
        if (number >= pick.first) {
            pick.entry = lines.entry(number);
        }
        return pick;
    }
    for (int newest = pick.last; newest >= pick.first && !pick.entry; --newest) {
        pick.entry = lines.entry(newest);
        pick.damaged += pick.entry ? 0 : 1;
    }
    return pick;
}

} // namespace tavrel
