// SPDX-License-Identifier: MIT
#include "tests/FaultyFiles.h"

#include <QRegularExpression>

#include <cerrno>

namespace tavrel::test {

Status FaultyFiles::step(const QString& entry, const QString& fileName) {
    log << entry;
    ++steps_;
    if (beforeStep) {
        beforeStep(steps_);
    }
    if (steps_ == failAt || (failFrom > 0 && steps_ >= failFrom) ||
        (crashAfter > 0 && steps_ > crashAfter)) {
        return makeError(ErrorNumber::DeviceIO, fileName, qt_error_string(EIO));
    }
    return {};
}

QString FaultyFiles::nameOf(int number) const {
    return number >= 1 && number <= kMaxNumber ? names_[number] : QString();
}

Status FaultyFiles::open(const QString& fileName, int number, OpenMode mode) {
    if (Status failed = step(QStringLiteral("open %1 %2").arg(fileName).arg(number), fileName)) {
        return failed;
    }
    Status opened = ForwardingFiles::open(fileName, number, mode);
    if (!opened && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return opened;
}

Status FaultyFiles::create(const QString& fileName, int number) {
    if (Status failed = step(QStringLiteral("create %1 %2").arg(fileName).arg(number), fileName)) {
        return failed;
    }
    Status created = ForwardingFiles::create(fileName, number);
    if (!created && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return created;
}

Result<qint64> FaultyFiles::length(int number) {
    if (Status failed = step(QStringLiteral("length %1").arg(number), nameOf(number))) {
        return *failed;
    }
    return ForwardingFiles::length(number);
}

Result<QByteArray> FaultyFiles::read(int number, qint64 position, int count) {
    const QString entry = QStringLiteral("read %1 %2 %3").arg(number).arg(position).arg(count);
    if (Status failed = step(entry, nameOf(number))) {
        return *failed;
    }
    return ForwardingFiles::read(number, position, count);
}

Status FaultyFiles::write(int number, qint64 position, quint8 byte) {
    const QString entry = QStringLiteral("write %1 %2").arg(number).arg(position);
    if (Status failed = step(entry, nameOf(number))) {
        return failed;
    }
    return ForwardingFiles::write(number, position, byte);
}

Status FaultyFiles::writeBlock(int number, qint64 position, const QByteArray& bytes) {
    const QString entry =
        QStringLiteral("write %1 %2 %3").arg(number).arg(position).arg(bytes.size());
    if (Status failed = step(entry, nameOf(number))) {
        return failed;
    }
    return ForwardingFiles::writeBlock(number, position, bytes);
}

Status FaultyFiles::flush(int number) {
    if (Status failed = step(QStringLiteral("flush %1").arg(number), nameOf(number))) {
        return failed;
    }
    return ForwardingFiles::flush(number);
}

Status FaultyFiles::close(int number) {
    Status failed = step(QStringLiteral("close %1").arg(number), nameOf(number));
    if (crashAfter > 0 && steps_ > crashAfter) {
        return failed; // a dead program closes nothing
    }
    Status closed = ForwardingFiles::close(number); // a failed close still frees the number
    return failed ? failed : closed;
}

Result<FileIdentity> FaultyFiles::identity(int number) {
    if (Status failed = step(QStringLiteral("identity %1").arg(number), nameOf(number))) {
        return *failed;
    }
    return ForwardingFiles::identity(number);
}

Result<FileIdentity> FaultyFiles::identityOf(const QString& fileName) {
    if (Status failed = step(QStringLiteral("stat %1").arg(fileName), fileName)) {
        return *failed;
    }
    return ForwardingFiles::identityOf(fileName);
}

Status FaultyFiles::lock(int number, std::chrono::milliseconds wait, Lock kind) {
    const QString entry = kind == Lock::Shared ? QStringLiteral("lock shared %1").arg(number)
                                               : QStringLiteral("lock %1").arg(number);
    if (Status failed = step(entry, nameOf(number))) {
        return failed;
    }
    return ForwardingFiles::lock(number, wait, kind);
}

Status FaultyFiles::remove(const QString& fileName) {
    if (Status failed = step(QStringLiteral("remove %1").arg(fileName), fileName)) {
        return failed;
    }
    return ForwardingFiles::remove(fileName);
}

Status FaultyFiles::rename(const QString& from, const QString& to) {
    if (Status failed = step(QStringLiteral("rename %1 %2").arg(from, to), to)) {
        return failed;
    }
    return ForwardingFiles::rename(from, to);
}

Result<QStringList> FaultyFiles::makeFolder(const QString& folder) {
    if (Status failed = step(QStringLiteral("mkdir %1").arg(folder), folder)) {
        return *failed;
    }
    return ForwardingFiles::makeFolder(folder);
}

Status FaultyFiles::flushFolder(const QString& folder) {
    if (Status failed = step(QStringLiteral("flush folder %1").arg(folder), folder)) {
        return failed;
    }
    return ForwardingFiles::flushFolder(folder);
}

Result<QStringList> FaultyFiles::namesIn(const QString& folder, const QString& suffix) {
    if (Status failed = step(QStringLiteral("list %1").arg(folder), folder)) {
        return *failed;
    }
    return ForwardingFiles::namesIn(folder, suffix);
}

QStringList FaultyFiles::writes() const {
    return log.filter(QRegularExpression(QStringLiteral("^write ")));
}

QList<Step> stepsIn(const QStringList& calls) {
    QList<Step> steps;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        steps.push_back({static_cast<int>(i) + 1, calls[i]});
    }
    return steps;
}

QList<Step> stepsOf(FaultyFiles& files, const std::function<void()>& action,
                    const QRegularExpression& endsBefore) {
    const qsizetype before = files.log.size();
    action();
    QStringList calls = files.log.mid(before);
    if (endsBefore.isValid() && !endsBefore.pattern().isEmpty()) {
        const qsizetype end = calls.lastIndexOf(endsBefore);
        calls = end < 0 ? QStringList() : calls.mid(0, end); // no end: no steps to trust
    }
    return stepsIn(calls);
}

} // namespace tavrel::test
