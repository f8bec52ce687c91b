// SPDX-License-Identifier: MIT
#include "snapshot/Fingerprint.h"

#include "snapshot/FieldTable.h"

#include <QCryptographicHash>

#include <algorithm>

namespace tavrel {

namespace {

// Large enough that the calls cost nothing beside the reading, small enough to stay cheap.
constexpr qint64 kChunk = qint64(1) << 20;
// Every byte of a file up to this size is read: snapshots are a few hundred KiB at most, and
// an emulator that writes its state anew changes its clocks and registers near the front of
// it anyway. Past it, which no snapshot reaches, the cost stays flat in the size: the
// digest takes kSamples blocks spread evenly over the rest, the last of them ending at the
// file's end, beside the size. A rewrite there that keeps the size and leaves every sampled
// block as it was goes unseen; that is the price of not reading a gigabyte twice a save.
constexpr qint64 kWhole = qint64(320) << 10;
constexpr qint64 kSamples = 16;
constexpr qint64 kSample = qint64(4) << 10;

// The field bytes within the chunk that begins at offset become zero: a value
// a save or the emulator changes leaves the fingerprint as it was.
void blankFields(QByteArray& chunk, qint64 offset) {
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            const qint64 at = field.offset() + i - offset;
            if (at >= 0 && at < chunk.size()) {
                chunk[at] = '\0';
            }
        }
    }
}

} // namespace

namespace {

// Adds count bytes from offset on, the fields' bytes blanked.
Status addBytes(QCryptographicHash& hash, const OpenFile& snapshot, qint64 offset, qint64 count) {
    for (const qint64 end = offset + count; offset < end; offset += kChunk) {
        auto chunk = snapshot.read(offset, static_cast<int>(std::min(kChunk, end - offset)));
        if (!chunk.ok()) {
            return chunk.error();
        }
        blankFields(chunk.value(), offset);
        hash.addData(chunk.value());
    }
    return {};
}

} // namespace

Result<Fingerprint> fingerprintOf(const OpenFile& snapshot) {
    const auto size = snapshot.length();
    if (!size.ok()) {
        return size.error();
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    if (Status adding = addBytes(hash, snapshot, 0, std::min(size.value(), kWhole));
        adding.failed()) {
        return adding.error();
    }
    const qint64 rest = size.value() - kWhole;
    for (qint64 i = 1; rest > 0 && i <= kSamples; ++i) {
        // The i-th sample ends i / kSamples of the way through the rest.
        const qint64 end = kWhole + rest / kSamples * i + (i == kSamples ? rest % kSamples : 0);
        const qint64 count = std::min(kSample, end - kWhole);
        if (Status adding = addBytes(hash, snapshot, end - count, count); adding.failed()) {
            return adding.error();
        }
    }
    return Fingerprint{size.value(), hash.result()};
}

std::optional<Fingerprint> fingerprintAt(FileAccess& files, const QString& fileName) {
    const auto file = OpenFile::open(files, fileName, OpenMode::Read);
    const auto rest = file.ok() ? fingerprintOf(file.value()) : file.error();
    return rest.ok() ? std::optional(rest.value()) : std::nullopt;
}

} // namespace tavrel
