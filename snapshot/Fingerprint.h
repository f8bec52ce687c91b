// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QByteArray>

namespace tavrel {

// What a snapshot is besides its forty values: its length and a digest of every other byte.
// Two files with one fingerprint are one snapshot as far as a save is concerned, whatever
// the file system calls them; a file cut short, stretched or written anew has another.
struct Fingerprint {
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const Fingerprint&) const = default;
};

// Reads the whole file once: the cost of a fingerprint grows with the file.
Result<Fingerprint> fingerprintOf(const OpenFile& snapshot);

} // namespace tavrel
