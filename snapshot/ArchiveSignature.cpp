// SPDX-License-Identifier: MIT
#include "snapshot/ArchiveSignature.h"

#include "platform/Translations.h"

#include <array>

namespace tavrel {

namespace {

// One archive kind's leading bytes; kind is a translation key, looked up only when a match is
// returned.
struct Signature {
    const char* kind;
    QByteArray bytes;
    char anyLowNibble = 0; // a byte at 0-based index 0 that may have any low four bits
};

// Built once on first call; the first entry that matches wins, so the order decides which kind is
// reported.
const std::array<Signature, 9>& signatures() {
    static const std::array<Signature, 9> table{{
        {QT_TRANSLATE_NOOP("Snapshot", "a Zstandard archive"), QByteArray("\x28\xB5\x2F\xFD", 4)},
        // Skippable frames: 0x184D2A50 to 0x184D2A5F, low byte first.
        {QT_TRANSLATE_NOOP("Snapshot", "a Zstandard archive"), QByteArray("\x50\x2A\x4D\x18", 4),
         1},
        {QT_TRANSLATE_NOOP("Snapshot", "a gzip archive"), QByteArray("\x1F\x8B", 2)},
        {QT_TRANSLATE_NOOP("Snapshot", "an xz archive"), QByteArray("\xFD\x37\x7A\x58\x5A\x00", 6)},
        {QT_TRANSLATE_NOOP("Snapshot", "a bzip2 archive"), QByteArray("BZh")},
        {QT_TRANSLATE_NOOP("Snapshot", "a zip archive"), QByteArray("PK\x03\x04", 4)},
        {QT_TRANSLATE_NOOP("Snapshot", "a zip archive"),
         QByteArray("PK\x05\x06", 4)}, // an empty one
        {QT_TRANSLATE_NOOP("Snapshot", "a zip archive"),
         QByteArray("PK\x07\x08", 4)}, // one spanning several files
        {QT_TRANSLATE_NOOP("Snapshot", "a 7-Zip archive"), QByteArray("7z\xBC\xAF\x27\x1C", 6)},
    }};
    return table;
}

bool matches(const Signature& signature, const QByteArray& head) {
    // A head shorter than the signature never matches: a four-byte head can still be gzip, bzip2,
    // zip or Zstandard, never xz or 7-Zip.
    if (head.size() < signature.bytes.size()) {
        return false;
    }
    for (qsizetype i = 0; i < signature.bytes.size(); ++i) {
        // With anyLowNibble set, byte 0 is compared under 0xF0, so all sixteen values sharing its
        // high four bits pass; every other byte must be equal.
        const char mask = signature.anyLowNibble != 0 && i == 0 ? char(0xF0) : char(0xFF);
        if ((head[i] & mask) != (signature.bytes[i] & mask)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString archiveKind(const QByteArray& head) {
    for (const Signature& signature : signatures()) {
        if (matches(signature, head)) {
            return SnapshotText::tr(signature.kind);
        }
    }
    // No signature matched: the empty text tells callers the file is not a known archive.
    return {};
}

} // namespace tavrel
