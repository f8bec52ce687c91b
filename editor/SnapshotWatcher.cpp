// SPDX-License-Identifier: MIT
#include "editor/SnapshotWatcher.h"

#include <QFileInfo>

namespace tavrel {

// Turns the system's change notices for one file and its folder into a single changed signal. Each
// notice restarts the quiet timer and starts the longest timer if it is idle; whichever fires
// first settles, stopping both before telling. watch sets the file, and askAgainLater asks for one
// more telling.
SnapshotWatcher::SnapshotWatcher(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    longest_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, &SnapshotWatcher::settled);
    connect(&longest_, &QTimer::timeout, this, &SnapshotWatcher::settled);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SnapshotWatcher::stirred);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SnapshotWatcher::stirred);
}

void SnapshotWatcher::watch(const QString& fileName) {
    // Both timers stop first, so a burst still pending for the old file is never told as a change
    // of the new one.
    quiet_.stop();
    longest_.stop();
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty()) {
        watcher_.removePaths(watched);
    }
    fileName_ = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (!fileName_.isEmpty()) {
        // The folder is watched too, so that a file renamed over the path still stirs.
        watcher_.addPath(QFileInfo(fileName_).absolutePath());
        watcher_.addPath(fileName_);
    }
}

void SnapshotWatcher::askAgainLater() {
    quiet_.start(quietTime);
}

void SnapshotWatcher::stirred() {
    // With notices every 100 ms, the 300 ms quiet timer never fires, so the untouched longest
    // timer tells 700 ms after the first notice.
    quiet_.start(quietTime);
    if (!longest_.isActive()) {
        longest_.start(longestWait);
    }
}

void SnapshotWatcher::settled() {
    quiet_.stop();
    longest_.stop();
    // With no file watched, a late timer tells nothing.
    if (fileName_.isEmpty()) {
        return;
    }
    // A file renamed over the old one is a new file: watch it from now on.
    if (!watcher_.files().contains(fileName_) && QFileInfo::exists(fileName_)) {
        watcher_.addPath(fileName_);
    }
    emit changed();
}

} // namespace tavrel
