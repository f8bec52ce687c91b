// SPDX-License-Identifier: MIT
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace tavrel {

// Tells when another program has written a file: in place, or by renaming a new file over
// it (which ends a plain watch of the path, so the folder is watched too and the path taken
// up again). Tells once the writer has been quiet for a moment, so that a save of many
// writes is read once, whole; but a writer that never stops (an emulator saving every few
// frames) is read all the same, at the latest longestWait after the first change that
// came since the last telling. The system tells of changes; nothing polls the file.
class SnapshotWatcher final : public QObject {
    Q_OBJECT

public:
    explicit SnapshotWatcher(QObject* parent = nullptr);

    // Watches this file from now on; the empty name watches none.
    void watch(const QString& fileName);
    // Tells again after another quiet moment, as when the file could not be read yet.
    void askAgainLater();

    std::chrono::milliseconds quietTime{300};
    // Short enough that what is shown was on the disk less than a second before, long
    // enough that a busy writer costs a few reads a second.
    std::chrono::milliseconds longestWait{700};

signals:
    void changed();

private:
    void stirred();
    void settled();

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QTimer longest_; // started by the first change of a burst, never pushed back
    QString fileName_;
};

} // namespace tavrel
