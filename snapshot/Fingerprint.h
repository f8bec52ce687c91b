// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QByteArray>

namespace tavrel {

// What a snapshot is besides its forty values: its length and a digest of every other byte
// (of a file larger than any snapshot, of its first part and evenly spread samples of the
// rest).
// Two files with one fingerprint are one snapshot as far as a save is concerned, whatever
// the file system calls them; a file cut short, stretched or written anew has another.
struct Fingerprint {
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const Fingerprint&) const = default;
};

// Reads a snapshot whole, and at most a bounded part of any larger file.
Result<Fingerprint> fingerprintOf(const OpenFile& snapshot);

} // namespace tavrel
