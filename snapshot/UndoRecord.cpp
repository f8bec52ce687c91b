// SPDX-License-Identifier: MIT
#include "snapshot/UndoRecord.h"

#include "platform/PathBytes.h"
#include "snapshot/FieldTable.h"

#include <QCryptographicHash>
#include <QList>

namespace tavrel {

namespace {

// Its length sets the done mark's length. The header is 28 bytes with its newline, and doneMark
// pads its 23 characters to 27 and adds a newline, so the mark fills exactly the header line's
// place. A marked record no longer starts with kHeader, so decodeRecord refuses it.
const QByteArray kHeader = "tavrel-editor undo record 1\n";
// The last line is "end " and the checksum. decodeRecord finds it by searching from the back for a
// newline followed by this word.
const QByteArray kEnd = "end ";

// A 16-bit qChecksum written in lowercase hex without leading zeros. decodeRecord compares it as
// text, so both sides must format it the same way.
QByteArray checksum(const QByteArray& text) {
    return QByteArray::number(qChecksum(text), 16);
}

// A change is accepted only when its position and width match a known party field exactly. A
// decoded record therefore never puts bytes back anywhere else, or over part of a field.
bool isFieldAt(int position, qsizetype width) {
    for (const FieldSpec& field : partyFields()) {
        if (field.position == position && field.width == width) {
            return true;
        }
    }
    return false;
}

// Expects "field", a position, the before hex and the after hex. value(1) gives an empty word on a
// short line, which toInt refuses, so the size check may come after it. For example, "field 12
// 0a00 0b00" passes only if a field starts at 12 and is two bytes wide.
std::optional<UndoRecord::Change> decodeChange(const QList<QByteArray>& words) {
    bool ok = false;
    const int position = words.value(1).toInt(&ok);
    if (words.size() != 4 || !ok) {
        return std::nullopt;
    }
    UndoRecord::Change change{position, QByteArray::fromHex(words[2]),
                              QByteArray::fromHex(words[3])};
    if (change.before.size() != change.after.size() || !isFieldAt(position, change.before.size())) {
        return std::nullopt;
    }
    return change;
}

} // namespace

// Paths are percent-encoded because decodeRecord splits lines on newlines and words on spaces. An
// encoded path holds neither, so the path line always has exactly two words.
QByteArray encodeRecord(const UndoRecord& record) {
    QByteArray text = kHeader;
    text += "path " + encodePath(record.path).toPercentEncoding() + '\n';
    text += "identity " + QByteArray::number(record.identity.device) + ' ' +
            QByteArray::number(record.identity.inode) + ' ' +
            QByteArray::number(record.identity.size) + ' ' +
            QByteArray::number(record.identity.birth) + '\n';
    if (record.rest) {
        text += "rest " + QByteArray::number(record.rest->size) + ' ' +
                record.rest->digest.toHex() + '\n';
    }
    for (const UndoRecord::Change& change : record.changes) {
        text += "field " + QByteArray::number(change.position) + ' ' + change.before.toHex() + ' ' +
                change.after.toHex() + '\n';
    }
    // The checksum covers everything from the header through the last field line's newline.
    // decodeRecord recomputes it over bytes.left(end + 1), which is the same span.
    return text + kEnd + checksum(text) + '\n';
}

QByteArray doneMark() {
    QByteArray mark = "tavrel-editor undo done";
    return mark.leftJustified(kHeader.size() - 1, ' ') + '\n';
}

// A record cut off before its end line has no newline-plus-"end", so it is nullopt. So is one
// whose checksum does not match what precedes it, or one that does not start with kHeader, such as
// a done mark or an empty file.
std::optional<UndoRecord> decodeRecord(const QByteArray& bytes) {
    const qsizetype end = bytes.lastIndexOf('\n' + kEnd);
    if (!bytes.startsWith(kHeader) || end < 0 ||
        bytes.mid(end + 1 + kEnd.size()).trimmed() != checksum(bytes.left(end + 1))) {
        return std::nullopt;
    }
    UndoRecord record;
    bool hasPath = false;
    bool hasIdentity = false;
    // left(end) drops the newline before the end line, so the split leaves no trailing empty line.
    // Any empty line in between would fail every branch and reject the record.
    const QList<QByteArray> lines = bytes.left(end).mid(kHeader.size()).split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "path" && words.size() == 2) {
            record.path = decodePath(QByteArray::fromPercentEncoding(words[1]));
            hasPath = true;
        } else if (words[0] == "identity" && (words.size() == 4 || words.size() == 5)) {
            // An older release wrote no birth: it stays 0, unknown.
            record.identity = {words[1].toULongLong(), words[2].toULongLong(),
                               words[3].toLongLong(), words.value(4).toULongLong()};
            hasIdentity = true;
        } else if (words[0] == "rest" && words.size() == 3) {
            bool ok = false;
            // The size must parse and the digest must not be empty; otherwise the whole record is
            // refused.
            record.rest = Fingerprint{words[1].toLongLong(&ok), QByteArray::fromHex(words[2])};
            if (!ok || record.rest->digest.isEmpty()) {
                return std::nullopt;
            }
        } else if (const auto change = words[0] == "field" ? decodeChange(words) : std::nullopt) {
            record.changes.push_back(*change);
        } else {
            // An unknown keyword, a known one with the wrong word count, or a field line that
            // decodeChange refuses rejects the whole record. If path or identity appears twice,
            // the later line wins.
            return std::nullopt;
        }
    }
    if (!hasPath || !hasIdentity) {
        return std::nullopt;
    }
    return record;
}

namespace {

// Named after the file where its identity lasts, else after its known name, which a
// remount does not change.
QString namePrefix(const FileIdentity& snapshot, const QString& path) {
    // For example, device 0x2a, inode 0x1f and birth 5 give "2a-1f-5-". Without a lasting birth,
    // the prefix is "n" and the first 16 hex digits of the SHA-1 of the path's bytes.
    if (snapshot.birth == 0 || !snapshot.lastingNumbers) {
        const QByteArray digest =
            QCryptographicHash::hash(encodePath(path), QCryptographicHash::Sha1);
        return QStringLiteral("n%1-").arg(QString::fromLatin1(digest.toHex().left(16)));
    }
    return QStringLiteral("%1-%2-%3-")
        .arg(snapshot.device, 0, 16)
        .arg(snapshot.inode, 0, 16)
        .arg(snapshot.birth, 0, 16);
}

} // namespace

QString recordFileName(const QString& folder, const FileIdentity& snapshot, const QString& path,
                       quint64 nonce) {
    return folder + QLatin1Char('/') + namePrefix(snapshot, path) + QString::number(nonce, 16) +
           kRecordSuffix;
}

bool isRecordNameOf(const QString& name, const FileIdentity& snapshot, const QString& path) {
    const QString older =
        QStringLiteral("%1-%2").arg(snapshot.device, 0, 16).arg(snapshot.inode, 0, 16) +
        kRecordSuffix;
    // Each prefix ends in '-', so "2a-1f-5-" does not match a record of birth 0x50. The name
    // without a nonce, device-inode.undo, must match whole.
    return name.startsWith(namePrefix(snapshot, path)) || name == older;
}

bool toldByIdentity(const UndoRecord& save, const FileIdentity& now) {
    return save.identity.birth != 0 && now.birth != 0 && now.lastingNumbers;
}

ThatFile stillTheFileOf(const UndoRecord& save, const FileIdentity& now,
                        const std::function<std::optional<Fingerprint>()>& rest) {
    // Birth on both sides and lasting numbers now make the identity decisive. A match is Proven,
    // and anything else is Replaced with no need to read the rest.
    if (toldByIdentity(save, now)) {
        return save.identity.sameFile(now) ? ThatFile::Proven : ThatFile::Replaced;
    }
    // Even where numbers change from one mount to the next, a file keeps its birth: one born
    // at another time is another file, whichever number it has.
    const bool bornOtherwise =
        save.identity.birth != 0 && now.birth != 0 && save.identity.birth != now.birth;
    // A different device counts only where volume numbers last. Elsewhere the same file may come
    // back on another device number.
    if (bornOtherwise || (now.lastingVolume && save.identity.device != now.device)) {
        return ThatFile::Replaced;
    }
    // rest() is called only when the record has a rest. An unreadable rest (nullopt) never equals
    // it, which gives Unproven.
    return save.rest && rest() == save.rest ? ThatFile::Proven : ThatFile::Unproven;
}

// Mixed bytes pass, which is what a save cut between its byte writes leaves. With before 0a00 and
// after 0b01, now 0b00 passes and now 0c00 does not. now must hold at least before.size() bytes.
bool isOldOrNew(const UndoRecord::Change& change, const QByteArray& now) {
    for (qsizetype i = 0; i < change.before.size(); ++i) {
        if (now[i] != change.before[i] && now[i] != change.after[i]) {
            return false;
        }
    }
    return true;
}

} // namespace tavrel
