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

Status FaultyFiles::Open(const QString& fileName, int number, OpenMode mode) {
    if (Status failed = step(QStringLiteral("open %1 %2").arg(fileName).arg(number), fileName)) {
        return failed;
    }
    Status opened = inner_.Open(fileName, number, mode);
    if (!opened && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return opened;
}

Status FaultyFiles::Create(const QString& fileName, int number) {
    if (Status failed = step(QStringLiteral("create %1 %2").arg(fileName).arg(number), fileName)) {
        return failed;
    }
    Status created = inner_.Create(fileName, number);
    if (!created && number >= 1 && number <= kMaxNumber) {
        names_[number] = fileName;
    }
    return created;
}

Result<qint64> FaultyFiles::Length(int number) {
    if (Status failed = step(QStringLiteral("length %1").arg(number), nameOf(number))) {
        return *failed;
    }
    return inner_.Length(number);
}

Result<QByteArray> FaultyFiles::Read(int number, qint64 position, int count) {
    const QString entry = QStringLiteral("read %1 %2 %3").arg(number).arg(position).arg(count);
    if (Status failed = step(entry, nameOf(number))) {
        return *failed;
    }
    return inner_.Read(number, position, count);
}

Status FaultyFiles::Write(int number, qint64 position, quint8 byte) {
    const QString entry = QStringLiteral("write %1 %2").arg(number).arg(position);
    if (Status failed = step(entry, nameOf(number))) {
        return failed;
    }
    return inner_.Write(number, position, byte);
}

Status FaultyFiles::WriteBlock(int number, qint64 position, const QByteArray& bytes) {
    const QString entry =
        QStringLiteral("write %1 %2 %3").arg(number).arg(position).arg(bytes.size());
    if (Status failed = step(entry, nameOf(number))) {
        return failed;
    }
    return inner_.WriteBlock(number, position, bytes);
}

Status FaultyFiles::Flush(int number) {
    if (Status failed = step(QStringLiteral("flush %1").arg(number), nameOf(number))) {
        return failed;
    }
    return inner_.Flush(number);
}

Status FaultyFiles::Close(int number) {
    Status failed = step(QStringLiteral("close %1").arg(number), nameOf(number));
    if (crashAfter > 0 && steps_ > crashAfter) {
        return failed; // a dead program closes nothing
    }
    Status closed = inner_.Close(number); // a failed close still frees the number
    return failed ? failed : closed;
}

Result<FileIdentity> FaultyFiles::Identity(int number) {
    if (Status failed = step(QStringLiteral("identity %1").arg(number), nameOf(number))) {
        return *failed;
    }
    return inner_.Identity(number);
}

Result<FileIdentity> FaultyFiles::IdentityOf(const QString& fileName) {
    if (Status failed = step(QStringLiteral("stat %1").arg(fileName), fileName)) {
        return *failed;
    }
    return inner_.IdentityOf(fileName);
}

Status FaultyFiles::Lock(int number, std::chrono::milliseconds wait) {
    if (Status failed = step(QStringLiteral("lock %1").arg(number), nameOf(number))) {
        return failed;
    }
    return inner_.Lock(number, wait);
}

Status FaultyFiles::Remove(const QString& fileName) {
    if (Status failed = step(QStringLiteral("remove %1").arg(fileName), fileName)) {
        return failed;
    }
    return inner_.Remove(fileName);
}

Status FaultyFiles::MakeFolder(const QString& folder) {
    if (Status failed = step(QStringLiteral("mkdir %1").arg(folder), folder)) {
        return failed;
    }
    return inner_.MakeFolder(folder);
}

Status FaultyFiles::FlushFolder(const QString& folder) {
    if (Status failed = step(QStringLiteral("flush folder %1").arg(folder), folder)) {
        return failed;
    }
    return inner_.FlushFolder(folder);
}

int FaultyFiles::openCount() const {
    return static_cast<int>(log.filter(QRegularExpression(QStringLiteral("^open "))).size());
}

QStringList FaultyFiles::writes() const {
    return log.filter(QRegularExpression(QStringLiteral("^write ")));
}

} // namespace tavrel::test
