// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <optional>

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

// The fingerprint of the file the name stands for now, opened for reading only; nothing where
// it cannot be opened or read, which is never proof that it is any particular file.
std::optional<Fingerprint> fingerprintAt(FileAccess& files, const QString& fileName);

} // namespace tavrel
