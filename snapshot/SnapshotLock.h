// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tavrel {

// Takes turns between the copies of the editor and tavrel-cli that read and save one
// snapshot, without holding the snapshot open: locks on empty files of the program's own in
// the data folder, one for the snapshot's name and then one for the file itself, so that
// programs reaching one file by two names (a hard link, a case variant on FAT) take turns
// too. The file's lock is one of a fixed set, chosen by its volume and number: files saved
// anew by rename get new numbers all the time, and a lock file per number would pile up; two
// files sharing a lock only wait for each other now and then. While any program holds a file open,
// Windows refuses to rename another file over it, so an emulator saving by rename would fail for as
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
    // The lock's file for the file itself.
    static QString fileNameFor(const QString& folder, const FileIdentity& file);

    // Lets the turn go now, as going out of scope does.
    Status release();

    SnapshotLock(SnapshotLock&&) noexcept = default;
    SnapshotLock(const SnapshotLock&) = delete;
    SnapshotLock& operator=(const SnapshotLock&) = delete;
    SnapshotLock& operator=(SnapshotLock&&) = delete;
    ~SnapshotLock() = default;

private:
    explicit SnapshotLock(std::optional<OpenFile> name, std::optional<OpenFile> file = {})
        : name_(std::move(name)), file_(std::move(file)) {}

    std::optional<OpenFile> name_; // none for a reader without a data folder
    std::optional<OpenFile> file_; // none where no file has the name
};

} // namespace tavrel
