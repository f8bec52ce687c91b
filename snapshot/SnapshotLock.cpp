// SPDX-License-Identifier: MIT
#include "snapshot/SnapshotLock.h"

#include "platform/PathBytes.h"

#include <QCryptographicHash>

namespace tavrel {

namespace {

// Opens the lock's file, making it the first time. It is never written, so it needs no
// flush of its own: one lost in a power cut is made again.
Result<OpenFile> openLockFile(FileAccess& files, const QString& folder, const QString& name) {
    for (int tries = 0;; ++tries) {
        auto opened = OpenFile::open(files, name, OpenMode::OwnFile);
        if (opened.ok() || !isMissing(opened.error()) || tries == 2) {
            return opened;
        }
        // Durable, as the data folder it may make holds the undo records too.
        if (Status making = makeDurableFolder(files, folder); making.failed()) {
            return making.error();
        }
        auto created = OpenFile::create(files, name);
        if (created.ok() || created.error().number != ErrorNumber::FileAlreadyExists) {
            return created;
        }
        // Another copy made it the moment before: open that one.
    }
}

} // namespace

QString SnapshotLock::fileNameFor(const QString& folder, const QString& knownName) {
    const QByteArray digest =
        QCryptographicHash::hash(encodePath(knownName), QCryptographicHash::Sha1);
    return folder + QLatin1Char('/') + QString::fromLatin1(digest.toHex().left(24)) +
           QStringLiteral(".lock");
}

// As many as two programs' turns at unrelated files rarely meet in.
constexpr quint64 kFileLocks = 64;

QString SnapshotLock::fileNameFor(const QString& folder, const FileIdentity& file) {
    const quint64 mixed = (file.device * 0x9E3779B97F4A7C15U) ^ file.inode;
    return folder +
           QStringLiteral("/file-%1.lock").arg(mixed % kFileLocks, 2, 10, QLatin1Char('0'));
}

namespace {

Status lockFor(const OpenFile& file, const QString& snapshot, Lock kind,
               std::chrono::milliseconds wait) {
    Status locking = file.lock(wait, kind);
    if (locking.failed() && locking.error().number == ErrorNumber::PermissionDenied) {
        locking.error().subject = snapshot; // held: the player knows the snapshot, not the lock
    }
    return locking;
}

} // namespace

// The name's lock first, the file's second, always in that order, so that two programs
// never each hold one the other waits for. A reader that cannot make a lock's file (a data
// folder that cannot be written) reads without it: only saves need it.
Result<SnapshotLock> SnapshotLock::take(FileAccess& files, const QString& folder,
                                        const QString& snapshot, Lock kind,
                                        std::chrono::milliseconds wait) {
    auto name = openLockFile(files, folder, fileNameFor(folder, files.knownName(snapshot)));
    if (!name.ok()) {
        if (kind == Lock::Shared) {
            return SnapshotLock(std::nullopt);
        }
        return name.error();
    }
    if (Status locking = lockFor(name.value(), snapshot, kind, wait); locking.failed()) {
        return locking.error();
    }
    const auto identity = files.identityOf(snapshot);
    if (!identity.ok()) {
        if (isMissing(identity.error())) {
            return SnapshotLock(std::move(name.value())); // the load says there is no file
        }
        return identity.error();
    }
    auto file = openLockFile(files, folder, fileNameFor(folder, identity.value()));
    if (!file.ok()) {
        if (kind == Lock::Shared) {
            return SnapshotLock(std::move(name.value()));
        }
        return file.error();
    }
    if (Status locking = lockFor(file.value(), snapshot, kind, wait); locking.failed()) {
        return locking.error();
    }
    return SnapshotLock(std::move(name.value()), std::move(file.value()));
}

Status SnapshotLock::release() {
    const Status file = file_ ? file_->close() : Status{};
    const Status name = name_ ? name_->close() : Status{};
    return file.failed() ? file : name;
}

} // namespace tavrel
