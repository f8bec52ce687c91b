// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <array>

namespace tavrel::test {

// One call about to be passed on: how a log shows it ("write 1 4454", "stat NAME"), the
// file it concerns, and whether it makes, removes or opens for writing a name.
struct Call {
    QString entry;
    QString file;
    bool writesName = false;
};

// Passes every call on to another FileAccess. A fake that watches or changes calls
// overrides before(), which sees each one first and can fail it: this is the one list of
// the calls.
class ForwardingFiles : public FileAccess {
public:
    explicit ForwardingFiles(FileAccess& inner) : inner_(inner) {}

    int freeFile() override { return inner_.freeFile(); }
    Status open(const QString& fileName, int number, OpenMode mode) override;
    Status create(const QString& fileName, int number) override;
    Result<qint64> length(int number) override;
    Result<QByteArray> read(int number, qint64 position, int count) override;
    Status write(int number, qint64 position, quint8 byte) override;
    Status writeBlock(int number, qint64 position, const QByteArray& bytes) override;
    Status flush(int number) override;
    Status close(int number) override;
    Result<FileIdentity> identity(int number) override;
    Result<FileIdentity> identityOf(const QString& fileName) override;
    Status lock(int number, std::chrono::milliseconds wait, Lock kind) override;
    Status remove(const QString& fileName) override;
    Status rename(const QString& from, const QString& to) override;
    Result<QStringList> makeFolder(const QString& folder) override;
    Status flushFolder(const QString& folder) override;
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override;

protected:
    // Sees each call before it is passed on; an error fails the call, which then does
    // nothing (but a close, see closesWhenFailed).
    virtual Status before(const Call& call) {
        Q_UNUSED(call);
        return {};
    }
    // Whether a close that before() failed still frees the number, as a failing close does.
    virtual bool closesWhenFailed() const { return true; }

private:
    QString nameOf(int number) const;
    Call about(int number, QString entry) const { return {std::move(entry), nameOf(number)}; }

    FileAccess& inner_;
    std::array<QString, kMaxNumber + 1> names_; // the file open under each number
};

} // namespace tavrel::test
