// SPDX-License-Identifier: MIT
#include "snapshot/Fingerprint.h"

#include "snapshot/FieldTable.h"

#include <QCryptographicHash>

#include <algorithm>

namespace tavrel {

namespace {

// Large enough that the calls cost nothing beside the reading, small enough to stay cheap.
constexpr qint64 kChunk = qint64(1) << 20;

// The field bytes within the chunk that begins at position (1-based) become zero: a value
// a save or the emulator changes leaves the fingerprint as it was.
void blankFields(QByteArray& chunk, qint64 position) {
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            const qint64 at = field.position + i - position;
            if (at >= 0 && at < chunk.size()) {
                chunk[at] = '\0';
            }
        }
    }
}

} // namespace

Result<Fingerprint> fingerprintOf(const OpenFile& snapshot) {
    const auto size = snapshot.length();
    if (!size.ok()) {
        return size.error();
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (qint64 position = 1; position <= size.value(); position += kChunk) {
        const auto count = static_cast<int>(std::min(kChunk, size.value() - position + 1));
        auto chunk = snapshot.read(position, count);
        if (!chunk.ok()) {
            return chunk.error();
        }
        blankFields(chunk.value(), position);
        hash.addData(chunk.value());
    }
    return Fingerprint{size.value(), hash.result()};
}

} // namespace tavrel
