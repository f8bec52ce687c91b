// SPDX-License-Identifier: MIT
#include "platform/TolerantFiles.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"

#include <QThread>

#include <algorithm>

namespace tavrel {

namespace {

// The error of a Status or a Result, if it failed.
template <typename Outcome> const Error* errorOf(const Outcome& outcome) {
    return outcome.failed() ? &outcome.error() : nullptr;
}

// The failure once the tries are over, told as a hold that lasted, with what to do.
Error heldTooLong(Error error) {
    error.detail += QLatin1Char('\n') +
                    PlatformText::tr("Another program (perhaps the emulator, a virus scanner, the "
                                     "search indexer or a backup tool) held the file for more "
                                     "than two seconds. Try again when it has let it go.");
    return error;
}

} // namespace

// Calls the pause hook when one is set, so tests can count the pauses without sleeping; otherwise
// it blocks this thread for the whole pause.
void TolerantFiles::wait(std::chrono::milliseconds pause) {
    if (this->pause) {
        this->pause(pause);
    } else {
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    }
}

template <typename Call> auto TolerantFiles::patiently(Call call) -> decltype(call()) {
    // With kFirstPause 20 ms and kLongestPause 400 ms, the nine waits between ten tries are 20,
    // 40, 80, 160, 320, 400, 400, 400 and 400 ms, about 2.2 seconds in all.
    std::chrono::milliseconds pause = kFirstPause;
    for (int tried = 1;; ++tried) {
        auto done = call();
        const Error* error = errorOf(done);
        // A success, or any failure that is not another program's hold, goes back to the caller at
        // once and untouched, so only a hold is ever tried again.
        if (error == nullptr || !error->heldByAnother) {
            return done;
        }
        // The last try returns without waiting, and its error gains the advice about the hold.
        if (tried == kTries) {
            return heldTooLong(*error);
        }
        wait(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

Result<std::unique_ptr<FileHandle>> TolerantFiles::open(const QString& fileName, OpenMode mode) {
    return patiently([&] { return inner_.open(fileName, mode); });
}

Result<std::unique_ptr<FileHandle>> TolerantFiles::create(const QString& fileName) {
    return patiently([&] { return inner_.create(fileName); });
}

Status TolerantFiles::remove(const QString& fileName) {
    return patiently([&] { return inner_.remove(fileName); });
}

Status TolerantFiles::rename(const QString& from, const QString& to) {
    return patiently([&] { return inner_.rename(from, to); });
}

Status TolerantFiles::flushFolder(const QString& folder) {
    Status flushing = inner_.flushFolder(folder);
    // Only a flush the file system does not offer is absorbed; a success or any other failure goes
    // back as it is.
    if (flushing.ok() || !flushing.error().notOffered) {
        return flushing;
    }
    // unflushed_ lets each folder be reported once for as long as this object lives, and notices_
    // keeps the text until takeNotices empties it.
    if (!unflushed_.contains(folder)) {
        unflushed_.insert(folder);
        notices_ << PlatformText::tr("%1: the system does not put this folder's list of files on "
                                     "the disk when asked (%2), as on some USB sticks and "
                                     "network shares. Saves go on as before, but a power cut "
                                     "right after one may take back what it did. To be safe "
                                     "from that, keep the editor's data folder on the "
                                     "computer's own disk (TAVREL_DATA_HOME names it).")
                        .arg(shownPath(flushing.error().subject), flushing.error().detail);
    }
    // The flush counts as done, so the save that asked for it carries on.
    return {};
}

} // namespace tavrel
