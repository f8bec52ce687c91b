// SPDX-License-Identifier: MIT
#include "snapshot/SaveHistory.h"

#include "platform/Translations.h"
#include "snapshot/FieldTable.h"

#include <QCryptographicHash>
#include <QList>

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
    if (words.size() != 3 || words[0] != kBeforeTag || !ok || saves < 0 ||
        words[2] != checksum(words[0] + ' ' + words[1])) {
        return std::nullopt;
    }
    return saves;
}

} // namespace

QByteArray encodeEntry(const HistoryEntry& entry) {
    const UndoRecord& save = entry.save;
    QByteArray line =
        kTag + ' ' + QByteArray::number(entry.time) + ' ' +
        QByteArray::number(save.identity.device) + ' ' + QByteArray::number(save.identity.inode) +
        ' ' + QByteArray::number(save.identity.size) + ' ' + save.path.toUtf8().toPercentEncoding();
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
    entry.save.path = QString::fromUtf8(QByteArray::fromPercentEncoding(words[5]));
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || entry.save.path.isEmpty()) {
        return std::nullopt;
    }
    qsizetype first = 6;
    if (words[6].startsWith('r')) {
        bool number = false;
        entry.reverts = words[6].mid(1).toInt(&number);
        if (!number || entry.reverts < 1 || words.size() < 8) {
            return std::nullopt;
        }
        first = 7;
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
    History history;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end: empty, or a line cut short
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        ++history.damaged;
    }
    int number = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty()) {
            continue; // where an append began a new line after a line cut short
        }
        if (const auto before = i == 0 ? decodeBefore(line) : std::nullopt) {
            number = *before;
        } else if (auto entry = decodeEntry(line)) {
            entry->number = ++number;
            history.entries.push_back(*entry);
        } else {
            ++history.damaged;
        }
    }
    return history;
}

QString SaveHistory::historyNameOf(const QString& fileName) const {
    const QByteArray digest =
        QCryptographicHash::hash(knownName(fileName).toUtf8(), QCryptographicHash::Sha1);
    return folder_ + QLatin1Char('/') + QString::fromLatin1(digest.toHex()) +
           QStringLiteral(".history");
}

Result<QByteArray> SaveHistory::readWhole(const OpenFile& file) {
    return file.readAll(kLargest, SnapshotText::tr("the history is far larger than any this "
                                                   "program writes; remove it to start a new one"));
}

void SaveHistory::keepNewest(std::vector<HistoryEntry>& entries) {
    if (entries.size() > std::size_t(kKept)) {
        entries.erase(entries.begin(), entries.end() - kKept);
    }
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
    auto newest = decodeHistory(all + line).entries;
    keepNewest(newest);
    // The entries kept keep their numbers: the new file says how many saves came before.
    QByteArray kept = encodeBefore(newest.empty() ? 0 : newest.front().number - 1);
    for (const HistoryEntry& entry : newest) {
        kept += encodeEntry(entry);
    }
    const QString name = file.name();
    file.close();
    const QString fresh = name + QStringLiteral(".new");
    // A trim cut off earlier may have left its file; never write into one found there.
    if (files_.identityOf(fresh).ok()) {
        if (Status removed = files_.remove(fresh)) {
            return removed;
        }
    }
    {
        const auto written = OpenFile::create(files_, fresh);
        if (!written.ok()) {
            return written.error();
        }
        if (Status failed = written.value().writeBlock(1, kept)) {
            return failed;
        }
        if (Status failed = written.value().flush()) {
            return failed;
        }
    }
    if (Status renamed = files_.rename(fresh, name)) {
        return renamed;
    }
    return files_.flushFolder(folder_);
}

Status SaveHistory::append(const HistoryEntry& entry) {
    if (Status made = makeDurableFolder(files_, folder_)) {
        return made;
    }
    const QString name = historyNameOf(entry.save.path);
    const bool exists = files_.identityOf(name).ok();
    auto opened =
        exists ? OpenFile::open(files_, name, OpenMode::OwnFile) : OpenFile::create(files_, name);
    if (!opened.ok()) {
        return opened.error();
    }
    const OpenFile& file = opened.value();
    const auto length = file.length();
    if (!length.ok()) {
        return length.error();
    }
    QByteArray line = encodeEntry(entry);
    if (length.value() + line.size() > kTrimAt) {
        return trim(std::move(opened.value()), line);
    }
    if (length.value() > 0) {
        const auto last = file.read(length.value(), 1);
        if (!last.ok()) {
            return last.error();
        }
        if (last.value() != "\n") {
            line.prepend('\n'); // the last append was cut short: that line stays apart
        }
    }
    Status written = file.writeBlock(length.value() + 1, line);
    if (!written) {
        written = file.flush();
    }
    if (!written && !exists) {
        written = files_.flushFolder(folder_);
    }
    return written;
}

Result<History> SaveHistory::read(const QString& fileName) {
    const QString name = historyNameOf(fileName);
    const auto opened = OpenFile::open(files_, name, OpenMode::Read);
    if (!opened.ok()) {
        if (opened.error().number == ErrorNumber::FileNotFound) {
            return History{};
        }
        return opened.error();
    }
    const auto bytes = readWhole(opened.value());
    if (!bytes.ok()) {
        return bytes.error();
    }
    History history = decodeHistory(bytes.value());
    keepNewest(history.entries);
    return history;
}

} // namespace tavrel
