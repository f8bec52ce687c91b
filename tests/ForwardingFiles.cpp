// SPDX-License-Identifier: MIT
#include "tests/ForwardingFiles.h"

#include <algorithm>

namespace tavrel::test {

// A file opened through ForwardingFiles: each call goes through its before() first.
class ForwardingFiles::Handle final : public FileHandle {
public:
    Handle(ForwardingFiles& owner, std::unique_ptr<FileHandle> inner, QString name, int number)
        : owner_(owner), inner_(std::move(inner)), name_(std::move(name)), number_(number) {}
    // What was not closed (a killed program's files) the inner file closes, as the system
    // does: no call of the program's.
    ~Handle() override { owner_.inUse_[std::size_t(number_)] = false; }

    Result<QByteArray> read(qint64 offset, int count) override {
        const QString entry = QStringLiteral("read %1 %2 %3").arg(number_).arg(offset).arg(count);
        // count is passed to before() as the call's bytes, as well as showing in the entry.
        if (Status fault = pass(Call::Read, entry, count); fault.failed()) {
            return fault.error();
        }
        return inner_->read(offset, count);
    }
    Status write(qint64 offset, const QByteArray& bytes) override {
        // A byte shows as "write 1 4453" (at that offset), a block with its size.
        QString entry = QStringLiteral("write %1 %2").arg(number_).arg(offset);
        // A one-byte write carries no size, so a field write matches "write N OFFSET"; two bytes
        // at 4453 on file 1 log as "write 1 4453 2".
        if (bytes.size() != 1) {
            entry += QLatin1Char(' ') + QString::number(bytes.size());
        }
        if (Status fault = pass(Call::Write, entry, bytes.size()); fault.failed()) {
            return fault;
        }
        return inner_->write(offset, bytes);
    }
    Status flush() override {
        if (Status fault = pass(Call::Flush, QStringLiteral("flush %1").arg(number_));
            fault.failed()) {
            return fault;
        }
        // before() let the flush through, yet passesOn() may still decide it only seems done: then
        // nothing reaches the inner file and success is returned, leaving the written bytes
        // unflushed below.
        return owner_.passesOn(about(Call::Flush, {})) ? inner_->flush() : Status{};
    }
    Result<FileIdentity> identity() override {
        if (Status fault = pass(Call::Identity, QStringLiteral("identity %1").arg(number_));
            fault.failed()) {
            return fault.error();
        }
        return inner_->identity();
    }
    Status lock(std::chrono::milliseconds wait, Lock kind) override {
        const QString entry = kind == Lock::Shared ? QStringLiteral("lock shared %1").arg(number_)
                                                   : QStringLiteral("lock %1").arg(number_);
        if (Status fault = pass(Call::Lock, entry); fault.failed()) {
            return fault;
        }
        return inner_->lock(wait, kind);
    }
    Status close() override {
        // Closing twice does nothing harmful: once inner_ is gone, a later close makes no call and
        // logs nothing.
        if (!inner_) {
            return {};
        }
        Status fault = pass(Call::Close, QStringLiteral("close %1").arg(number_));
        // When closesWhenFailed() is false, the failed close leaves the inner file open, as when
        // the program dies before closing; otherwise the inner file is closed anyway and the
        // injected error is returned instead of the close's own status.
        if (fault.failed() && !owner_.closesWhenFailed()) {
            return fault;
        }
        Status closed = inner_->close();
        inner_.reset();
        return fault.failed() ? fault : closed;
    }

private:
    Call about(Call::Kind kind, QString entry, qint64 bytes = 0) const {
        // Calls on an open file never make or remove a name, so writesName is false for all of
        // them.
        return {kind, std::move(entry), name_, false, bytes};
    }
    Status pass(Call::Kind kind, QString entry, qint64 bytes = 0) {
        // A call on a closed handle fails here, reaching neither before() nor the inner file, so
        // it leaves no log entry.
        if (!inner_) {
            return makeError(ErrorNumber::BadFileName, name_, QStringLiteral("closed"));
        }
        return owner_.before(about(kind, std::move(entry), bytes));
    }

    ForwardingFiles& owner_;
    std::unique_ptr<FileHandle> inner_; // none once closed
    QString name_;
    int number_;
};

bool ForwardingFiles::anyOpen() const {
    // A handle that was closed but not yet destroyed still counts, because only its destructor
    // frees its number.
    return std::find(inUse_.begin(), inUse_.end(), true) != inUse_.end();
}

int ForwardingFiles::freeNumber() {
    // Numbering starts at 1 and index 0 stays unused; the lowest free number is taken, so with 1
    // and 3 in use the next file gets 2, and with every number taken the vector grows by one.
    std::size_t number = 1;
    while (number < inUse_.size() && inUse_[number]) {
        ++number;
    }
    if (number >= inUse_.size()) {
        inUse_.resize(number + 1);
    }
    inUse_[number] = true;
    return static_cast<int>(number);
}

Result<std::unique_ptr<FileHandle>>
ForwardingFiles::opened(Result<std::unique_ptr<FileHandle>> inner, const QString& fileName,
                        int number) {
    if (!inner.ok()) {
        // The inner open failed, so the number is freed at once for the next open.
        inUse_[std::size_t(number)] = false;
        return inner.error();
    }
    return std::unique_ptr<FileHandle>(
        std::make_unique<Handle>(*this, std::move(inner.value()), fileName, number));
}

Result<std::unique_ptr<FileHandle>> ForwardingFiles::open(const QString& fileName, OpenMode mode) {
    // The number is taken before before() so the log entry can show it; a failed call gives it
    // back.
    const int number = freeNumber();
    const QString entry = QStringLiteral("open %1 %2").arg(fileName).arg(number);
    // An open counts as writing the name unless it is read-only.
    if (Status fault = before({Call::Open, entry, fileName, mode != OpenMode::Read});
        fault.failed()) {
        inUse_[std::size_t(number)] = false;
        return fault.error();
    }
    return opened(inner_.open(fileName, mode), fileName, number);
}

Result<std::unique_ptr<FileHandle>> ForwardingFiles::create(const QString& fileName) {
    const int number = freeNumber();
    const QString entry = QStringLiteral("create %1 %2").arg(fileName).arg(number);
    if (Status fault = before({Call::Create, entry, fileName, true}); fault.failed()) {
        inUse_[std::size_t(number)] = false;
        return fault.error();
    }
    return opened(inner_.create(fileName), fileName, number);
}

Result<FileIdentity> ForwardingFiles::identityOf(const QString& fileName) {
    if (Status fault = before({Call::Stat, QStringLiteral("stat %1").arg(fileName), fileName});
        fault.failed()) {
        return fault.error();
    }
    return inner_.identityOf(fileName);
}

// Not a step of a load or save: it names, and cannot fail.
QString ForwardingFiles::knownName(const QString& fileName) {
    return inner_.knownName(fileName);
}

Status ForwardingFiles::remove(const QString& fileName) {
    if (Status fault =
            before({Call::Remove, QStringLiteral("remove %1").arg(fileName), fileName, true});
        fault.failed()) {
        return fault;
    }
    return inner_.remove(fileName);
}

Status ForwardingFiles::rename(const QString& from, const QString& to) {
    // The call's file is the target, the name the rename writes.
    if (Status fault =
            before({Call::Rename, QStringLiteral("rename %1 %2").arg(from, to), to, true});
        fault.failed()) {
        return fault;
    }
    return inner_.rename(from, to);
}

Result<QStringList> ForwardingFiles::makeFolder(const QString& folder) {
    if (Status fault =
            before({Call::MakeFolder, QStringLiteral("mkdir %1").arg(folder), folder, true});
        fault.failed()) {
        return fault.error();
    }
    return inner_.makeFolder(folder);
}

Status ForwardingFiles::flushFolder(const QString& folder) {
    const Call call{Call::FlushFolder, QStringLiteral("flush folder %1").arg(folder), folder};
    if (Status fault = before(call); fault.failed()) {
        return fault;
    }
    // As with a file's flush, a fake may let this seem done without flushing the folder.
    return passesOn(call) ? inner_.flushFolder(folder) : Status{};
}

Result<QStringList> ForwardingFiles::namesIn(const QString& folder, const QString& suffix) {
    if (Status fault = before({Call::List, QStringLiteral("list %1").arg(folder), folder});
        fault.failed()) {
        return fault.error();
    }
    return inner_.namesIn(folder, suffix);
}

} // namespace tavrel::test
