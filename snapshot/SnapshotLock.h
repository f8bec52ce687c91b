// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tavrel {

// Takes turns between the copies of the editor and tavrel-cli that read and save one
// snapshot, without holding the snapshot open: a lock on an empty file of the program's own,
// one per snapshot name, in the data folder. While any program holds a file open, Windows
// refuses to rename another file over it, so an emulator saving by rename would fail for as
// long as a save waited with the snapshot open; the snapshot itself is opened only inside
// the turn, while its bytes are read or written.
class SnapshotLock {
public:
    // The snapshot's turn, once no holder of the other kind (or, for Exclusive, any holder)
    // has it, waiting at most wait. Readers that cannot make the lock's file (a data folder
    // that cannot be written) read without one: only saves need it.
    static Result<SnapshotLock> take(FileAccess& files, const QString& folder,
                                     const QString& snapshot, Lock kind,
                                     std::chrono::milliseconds wait);
    // Stands for a turn the caller has already taken.
    static SnapshotLock alreadyHeld() { return SnapshotLock(std::nullopt); }
    // The lock's file for the snapshot known by that name.
    static QString fileNameFor(const QString& folder, const QString& knownName);

    // Lets the turn go now, as going out of scope does.
    Status release() { return file_ ? file_->close() : Status{}; }

    SnapshotLock(SnapshotLock&&) noexcept = default;
    SnapshotLock(const SnapshotLock&) = delete;
    SnapshotLock& operator=(const SnapshotLock&) = delete;
    SnapshotLock& operator=(SnapshotLock&&) = delete;
    ~SnapshotLock() = default;

private:
    explicit SnapshotLock(std::optional<OpenFile> file) : file_(std::move(file)) {}

    std::optional<OpenFile> file_; // none for a reader without a data folder
};

} // namespace tavrel
