// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <vector>

namespace tavrel::test {

// One call about to be passed on: how a log shows it ("write 1 4453", "stat NAME"), the
// file it concerns, whether it makes, removes or opens for writing a name, and the bytes it
// reads or writes. An open file shows in the log by the lowest number not in use when it
// was opened, as a file-by-number API gives them.
struct Call {
    enum Kind {
        Open,
        Create,
        Read,
        Write,
        Flush,
        Identity,
        Lock,
        Close,
        Stat,
        Name,
        Remove,
        Rename,
        MakeFolder,
        FlushFolder,
        List
    };
    Kind kind;
    QString entry;
    QString file;
    bool writesName = false;
    qint64 bytes = 0;
};

// Passes every call on to another FileAccess, and every call on a file it opened on to that
// file. A fake that watches or changes calls overrides before(), which sees each one first
// and can fail it: this is the one list of the calls.
class ForwardingFiles : public FileAccess {
public:
    explicit ForwardingFiles(FileAccess& inner) : inner_(inner) {}

    Result<std::unique_ptr<FileHandle>> open(const QString& fileName, OpenMode mode) override;
    Result<std::unique_ptr<FileHandle>> create(const QString& fileName) override;
    Result<FileIdentity> identityOf(const QString& fileName) override;
    QString knownName(const QString& fileName) override;
    ReadOnly readOnly(const QString& fileName) override { return inner_.readOnly(fileName); }
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;

    // Whether a file opened here is still open (a load or save that ended must leave none).
    bool anyOpen() const;

protected:
    // Sees each call before it is passed on; an error fails the call, which then does
    // nothing (but a close, see closesWhenFailed).
    virtual Status before(const Call& call) {
        Q_UNUSED(call);
        return {};
    }
    // Whether a close that before() failed still closes the file, as a failing close does.
    virtual bool closesWhenFailed() const { return true; }
    // Whether the call, which before() let through, is passed on at all, or only seems done.
    virtual bool passesOn(const Call& call) const {
        Q_UNUSED(call);
        return true;
    }

private:
    class Handle;
    Result<std::unique_ptr<FileHandle>> opened(Result<std::unique_ptr<FileHandle>> inner,
                                               const QString& fileName, int number);
    int freeNumber();

    FileAccess& inner_;
    std::vector<bool> inUse_; // the numbers the log shows open files by
};

} // namespace tavrel::test
