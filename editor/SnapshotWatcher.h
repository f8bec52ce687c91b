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
// writes is read once, whole. The system tells of changes; nothing polls the file.
class SnapshotWatcher final : public QObject {
    Q_OBJECT

public:
    explicit SnapshotWatcher(QObject* parent = nullptr);

    // Watches this file from now on; the empty name watches none.
    void watch(const QString& fileName);
    // Tells again after another quiet moment, as when the file could not be read yet.
    void askAgainLater();

    std::chrono::milliseconds quietTime{300};

signals:
    void changed();

private:
    void stirred();
    void settled();

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QString fileName_;
};

} // namespace tavrel
