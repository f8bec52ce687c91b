// SPDX-License-Identifier: MIT
#include "tests/ForwardingFiles.h"

namespace tavrel::test {

QString ForwardingFiles::nameOf(int number) const {
    return number >= 1 && number <= kMaxNumber ? names_[number] : QString();
}

Status ForwardingFiles::open(const QString& fileName, int number, OpenMode mode) {
    const QString entry = QStringLiteral("open %1 %2").arg(fileName).arg(number);
    if (Status failed = before({entry, fileName, mode != OpenMode::Read})) {
        return failed;
    }
    Status opened = inner_.open(fileName, number, mode);
    if (!opened && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return opened;
}

Status ForwardingFiles::create(const QString& fileName, int number) {
    if (Status failed =
            before({QStringLiteral("create %1 %2").arg(fileName).arg(number), fileName, true})) {
        return failed;
    }
    Status created = inner_.create(fileName, number);
    if (!created && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return created;
}

Result<qint64> ForwardingFiles::length(int number) {
    if (Status failed = before(about(number, QStringLiteral("length %1").arg(number)))) {
        return *failed;
    }
    return inner_.length(number);
}

Result<QByteArray> ForwardingFiles::read(int number, qint64 position, int count) {
    const QString entry = QStringLiteral("read %1 %2 %3").arg(number).arg(position).arg(count);
    if (Status failed = before(about(number, entry))) {
        return *failed;
    }
    return inner_.read(number, position, count);
}

Status ForwardingFiles::write(int number, qint64 position, quint8 byte) {
    if (Status failed =
            before(about(number, QStringLiteral("write %1 %2").arg(number).arg(position)))) {
        return failed;
    }
    return inner_.write(number, position, byte);
}

Status ForwardingFiles::writeBlock(int number, qint64 position, const QByteArray& bytes) {
    const QString entry =
        QStringLiteral("write %1 %2 %3").arg(number).arg(position).arg(bytes.size());
    if (Status failed = before(about(number, entry))) {
        return failed;
    }
    return inner_.writeBlock(number, position, bytes);
}

Status ForwardingFiles::flush(int number) {
    if (Status failed = before(about(number, QStringLiteral("flush %1").arg(number)))) {
        return failed;
    }
    return inner_.flush(number);
}

Status ForwardingFiles::close(int number) {
    Status failed = before(about(number, QStringLiteral("close %1").arg(number)));
    if (failed && !closesWhenFailed()) {
        return failed;
    }
    Status closed = inner_.close(number);
    return failed ? failed : closed;
}

Result<FileIdentity> ForwardingFiles::identity(int number) {
    if (Status failed = before(about(number, QStringLiteral("identity %1").arg(number)))) {
        return *failed;
    }
    return inner_.identity(number);
}

Result<FileIdentity> ForwardingFiles::identityOf(const QString& fileName) {
    if (Status failed = before({QStringLiteral("stat %1").arg(fileName), fileName})) {
        return *failed;
    }
    return inner_.identityOf(fileName);
}

Status ForwardingFiles::lock(int number, std::chrono::milliseconds wait, Lock kind) {
    const QString entry = kind == Lock::Shared ? QStringLiteral("lock shared %1").arg(number)
                                               : QStringLiteral("lock %1").arg(number);
    if (Status failed = before(about(number, entry))) {
        return failed;
    }
    return inner_.lock(number, wait, kind);
}

Status ForwardingFiles::remove(const QString& fileName) {
    if (Status failed = before({QStringLiteral("remove %1").arg(fileName), fileName, true})) {
        return failed;
    }
    return inner_.remove(fileName);
}

Status ForwardingFiles::rename(const QString& from, const QString& to) {
    if (Status failed = before({QStringLiteral("rename %1 %2").arg(from, to), to, true})) {
        return failed;
    }
    return inner_.rename(from, to);
}

Result<QStringList> ForwardingFiles::makeFolder(const QString& folder) {
    if (Status failed = before({QStringLiteral("mkdir %1").arg(folder), folder, true})) {
        return *failed;
    }
    return inner_.makeFolder(folder);
}

Status ForwardingFiles::flushFolder(const QString& folder) {
    if (Status failed = before({QStringLiteral("flush folder %1").arg(folder), folder})) {
        return failed;
    }
    return inner_.flushFolder(folder);
}

Result<QStringList> ForwardingFiles::namesIn(const QString& folder, const QString& suffix) {
    if (Status failed = before({QStringLiteral("list %1").arg(folder), folder})) {
        return *failed;
    }
    return inner_.namesIn(folder, suffix);
}

} // namespace tavrel::test
