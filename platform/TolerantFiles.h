// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <utility>

namespace tavrel {

// The files, tolerant of two things no save can help: another program's brief hold, and a
// folder the system will not flush. Holds first: a virus scanner,
// the search indexer or a backup tool opens a fresh file briefly, and an emulator holds its
// snapshot while it writes it. An open, creation, removal or rename that such a hold keeps
// out is tried again, with growing pauses, for about two seconds before it fails; the
// failure then says so. A folder whose list of names the system will not flush (FAT, some
// network shares) is no failure, as nothing can be done about it, but the user is told so
// once for each folder (takeNotices). Every other call and failure passes through as it is.
class TolerantFiles final : public FileAccess {
public:
    explicit TolerantFiles(FileAccess& inner) : inner_(inner) {}

    // How often, and after what pauses: 20 ms, doubling up to 400 ms, ten tries in all.
    static constexpr int kTries = 10;
    static constexpr std::chrono::milliseconds kFirstPause{20};
    static constexpr std::chrono::milliseconds kLongestPause{400};
    // Waits between tries; tests count the pauses instead.
    std::function<void(std::chrono::milliseconds)> pause;

    Result<std::unique_ptr<FileHandle>> open(const QString& fileName, OpenMode mode) override;
    Result<std::unique_ptr<FileHandle>> create(const QString& fileName) override;
    Result<FileIdentity> identityOf(const QString& fileName) override {
        return inner_.identityOf(fileName);
    }
    QString knownName(const QString& fileName) override { return inner_.knownName(fileName); }
    ReadOnly readOnly(const QString& fileName) override { return inner_.readOnly(fileName); }
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override {
        return inner_.makeFolder(folder);
    }
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override {
        return inner_.namesIn(folder, suffix);
    }

    // What the user is to be told since the last call: each folder that could not be
    // flushed, once.
    QStringList takeNotices() { return std::exchange(notices_, {}); }

private:
    // Tries call until it succeeds, fails otherwise, or the tries are over.
    template <typename Call> auto patiently(Call call) -> decltype(call());
    void wait(std::chrono::milliseconds pause);

    FileAccess& inner_;
    QSet<QString> unflushed_; // the folders already told about
    QStringList notices_;
};

} // namespace tavrel
