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
        if (Status made = makeDurableFolder(files, folder)) {
            return *made;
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

Result<SnapshotLock> SnapshotLock::take(FileAccess& files, const QString& folder,
                                        const QString& snapshot, Lock kind,
                                        std::chrono::milliseconds wait) {
    auto file = openLockFile(files, folder, fileNameFor(folder, files.knownName(snapshot)));
    if (!file.ok()) {
        if (kind == Lock::Shared) {
            return SnapshotLock(std::nullopt);
        }
        return file.error();
    }
    if (Status locked = file.value().lock(wait, kind)) {
        Error refused = *locked;
        if (refused.number == ErrorNumber::PermissionDenied) {
            refused.subject = snapshot; // held: the player knows the snapshot, not the lock
        }
        return refused;
    }
    return SnapshotLock(std::move(file.value()));
}

} // namespace tavrel
