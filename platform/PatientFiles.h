// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <chrono>
#include <functional>

namespace tavrel {

// The files as another program that holds one for a moment leaves them: a virus scanner,
// the search indexer or a backup tool opens a fresh file briefly, and an emulator holds its
// snapshot while it writes it. An open, creation, removal or rename that such a hold keeps
// out is tried again, with growing pauses, for about two seconds before it fails; the
// failure then says so. Every other call and failure passes through as it is.
class PatientFiles final : public FileAccess {
public:
    explicit PatientFiles(FileAccess& inner) : inner_(inner) {}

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
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override {
        return inner_.makeFolder(folder);
    }
    Status flushFolder(const QString& folder) override { return inner_.flushFolder(folder); }
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override {
        return inner_.namesIn(folder, suffix);
    }

private:
    // Tries call until it succeeds, fails otherwise, or the tries are over.
    template <typename Call> auto patiently(Call call) -> decltype(call());
    void wait(std::chrono::milliseconds pause);

    FileAccess& inner_;
};

} // namespace tavrel
