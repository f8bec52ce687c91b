// SPDX-License-Identifier: MIT
#include "snapshot/SnapshotFile.h"

#include "platform/Translations.h"
#include "snapshot/ArchiveSignature.h"
#include "snapshot/Fingerprint.h"
#include "snapshot/WordCodec.h"

#include <algorithm>

namespace tavrel {

namespace {

// A short file is not a snapshot (perhaps a battery save), and writing into it would extend
// and corrupt it.
Status checkLength(const OpenFile& file, qint64 length) {
    // A file of exactly the minimum length passes; one byte fewer is refused, with its length and
    // the minimum shown in the message.
    if (length >= snapshotMinimumLength()) {
        return {};
    }
    return makeError(ErrorNumber::InputPastEnd, file.name(),
                     SnapshotText::tr("the file has %1 bytes, but a snapshot has at least %2. "
                                      "Choose a snapshot file.")
                         .arg(length)
                         .arg(snapshotMinimumLength()));
}

// Zstandard archives end in .zst too.
Status checkNotArchive(const OpenFile& file, qint64 length) {
    // An empty file has no head to read; checkLength then refuses it as too short.
    if (length == 0) {
        return {};
    }
    // Reads at most kSignatureLength bytes, fewer when the file is shorter: a file of 3 bytes
    // gives a head of 3 bytes.
    const auto head = file.read(0, static_cast<int>(std::min<qint64>(length, kSignatureLength)));
    if (!head.ok()) {
        return head.error();
    }
    // An empty kind means the head matched no archive that archiveKind tells; any other kind goes
    // into the message as the file's description.
    const QString kind = archiveKind(head.value());
    if (kind.isEmpty()) {
        return {};
    }
    return makeError(ErrorNumber::BadFileFormat, file.name(),
                     SnapshotText::tr("the file is %1, not a snapshot. Choose a snapshot file "
                                      "(unpack the archive first if it holds one).")
                         .arg(kind));
}

} // namespace

// Opens the file, then refuses an archive before a short file, so a small compressed snapshot is
// called an archive rather than too short. Any failure along the way returns that step's error in
// place of the opened file.
Result<OpenFile> openSnapshot(FileAccess& files, const QString& fileName, OpenMode mode) {
    auto opened = OpenFile::open(files, fileName, mode);
    if (!opened.ok()) {
        return opened;
    }
    const auto length = opened.value().length();
    if (!length.ok()) {
        return length.error();
    }
    // An archive is told as what it is, however short: a compressed snapshot of mostly
    // zeroes is a few hundred bytes.
    if (Status check = checkNotArchive(opened.value(), length.value()); check.failed()) {
        return check.error();
    }
    if (Status check = checkLength(opened.value(), length.value()); check.failed()) {
        return check.error();
    }
    return opened;
}

// Reads each field in load order at its offset, a byte as it is and a word through WordToUnsigned,
// filling the value in the field's row. The first read that fails returns its error, so no partly
// filled values come back.
Result<StoredValues> readValues(const OpenFile& snapshot) {
    StoredValues values{};
    for (const FieldSpec& field : loadOrder()) {
        if (field.width == 1) {
            const auto byte = snapshot.getByte(field.offset());
            if (!byte.ok()) {
                return byte.error();
            }
            values[rowOf(field)] = byte.value();
        } else {
            const auto word = snapshot.getWord(field.offset());
            if (!word.ok()) {
                return word.error();
            }
            values[rowOf(field)] = static_cast<int>(WordToUnsigned(word.value()));
        }
    }
    return values;
}

// Looks the name up again and compares the identity found with the one taken when the file was
// opened. A name that no longer exists counts as replaced, just like one that now names another
// file; any other lookup error is passed on as it is.
Status checkSameFile(FileAccess& files, const QString& fileName, const FileIdentity& identity) {
    const auto now = files.identityOf(fileName);
    if (now.ok() && now.value().sameFile(identity)) {
        return {};
    }
    if (!now.ok() && !isMissing(now.error())) {
        return now.error();
    }
    return makeError(ErrorNumber::PathFileAccess, fileName,
                     SnapshotText::tr("the snapshot was replaced during the save (perhaps by the "
                                      "emulator), so the values were not saved into it. Load it "
                                      "again to see what it holds now."));
}

// The file must still have the identity and size in the record, and every field must still hold
// its before bytes. A difference does not stop the loop, but a failed read returns its error at
// once.
Status checkAsRead(const OpenFile& snapshot, const UndoRecord& record) {
    const auto identity = snapshot.identity();
    if (!identity.ok()) {
        return identity.error();
    }
    bool same = identity.value().sameFileAndSize(record.identity);
    for (const UndoRecord::Change& change : record.changes) {
        const auto now = snapshot.read(change.offset(), static_cast<int>(change.before.size()));
        if (!now.ok()) {
            return now.error();
        }
        same = same && now.value() == change.before;
    }
    if (same) {
        return {};
    }
    return makeError(ErrorNumber::PathFileAccess, snapshot.name(),
                     SnapshotText::tr("another program kept changing the snapshot while the "
                                      "editor saved it, so the values were not saved. Try again "
                                      "when it has finished, or close the emulator first."));
}

// Checks after writing, in three steps: the size first, then the rest of the file when the record
// holds its fingerprint, then each field's after bytes. byAnother turns true only for these
// mismatches; a read error leaves it false.
Status checkAsWritten(const OpenFile& snapshot, const UndoRecord& record, bool& byAnother) {
    byAnother = false;
    const auto now = fingerprintOf(snapshot);
    if (!now.ok()) {
        return now.error();
    }
    // Without a recorded fingerprint, only the size taken when the file was opened can be
    // compared; the empty rest is never compared, since the check below needs record.rest.
    const Fingerprint was = record.rest.value_or(Fingerprint{record.identity.size, {}});
    const auto failed = [&](const QString& detail) {
        byAnother = true;
        return makeError(ErrorNumber::PathFileAccess, snapshot.name(), detail);
    };
    // For example, a file that had 1000 bytes and now has 900 gets the message for one cut short,
    // with 1000 and 900 filled in.
    if (now.value().size != was.size) {
        const QString how =
            now.value().size < was.size
                ? SnapshotText::tr("the snapshot was cut short during the save (perhaps by the "
                                   "emulator): it had %1 bytes and has %2 now, so the values "
                                   "were not saved into it. Load it again to see what it holds "
                                   "now.")
                : SnapshotText::tr("the snapshot grew during the save (perhaps the emulator "
                                   "wrote it anew): it had %1 bytes and has %2 now, so the "
                                   "values were not saved into it. Load it again to see what "
                                   "it holds now.");
        return failed(how.arg(was.size).arg(now.value().size));
    }
    if (record.rest && now.value() != was) {
        return failed(SnapshotText::tr("another program wrote the snapshot during the save "
                                       "(perhaps the emulator), so the values were not saved "
                                       "into it. Load it again to see what it holds now."));
    }
    // Every field whose bytes differ is named, so one message lists them all.
    QStringList changed;
    for (const UndoRecord::Change& change : record.changes) {
        const auto bytes = snapshot.read(change.offset(), static_cast<int>(change.after.size()));
        if (!bytes.ok()) {
            return bytes.error();
        }
        if (bytes.value() != change.after) {
            changed << fieldAtPosition(change.position)->title();
        }
    }
    if (changed.isEmpty()) {
        return {};
    }
    return failed(SnapshotText::tr("another program wrote these values during the save "
                                   "(perhaps the emulator): %1. Load the snapshot again to see "
                                   "what it holds now.")
                      .arg(changed.join(QStringLiteral(", "))));
}

} // namespace tavrel
