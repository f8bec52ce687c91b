/*
 * Wraps another file layer for tests: every Open, Read, Write and Close first goes through step,
 * which appends a text entry to log, counts the call and returns a device I/O error in place of
 * the call when the count matches failAt or has reached failFrom. nameOf supplies the name stored
 * for a number, so an injected error on a read, write or close still names its file.
 */
#include "FaultyFiles.h"

#include <cerrno>

namespace tavrel {

Status FaultyFiles::step(const QString& entry, const QString& fileName) {
    log << entry;
    ++steps_;
    // steps_ is raised first, so calls count from 1: failAt = 3 fails only the third call, while
    // failFrom = 3 fails the third and every one after it.
    if (steps_ == failAt || (failFrom > 0 && steps_ >= failFrom)) {
        return makeError(ErrorNumber::DeviceIO, fileName, qt_error_string(EIO));
    }
    return {};
}

QString FaultyFiles::nameOf(int number) const {
    // A number outside 1..kMaxNumber gives an empty name and never indexes names_.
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

Status FaultyFiles::Close(int number) {
    Status failed = step(QStringLiteral("close %1").arg(number), nameOf(number));
    // The inner close runs even when this call is chosen to fail, and the injected error then wins
    // over what closing said.
    Status closed = inner_.Close(number); // a failed close still frees the number
    return failed ? failed : closed;
}

int FaultyFiles::openCount() const {
    // filter matches the text anywhere in an entry, not only at its start.
    return static_cast<int>(log.filter(QStringLiteral("open ")).size());
}

QStringList FaultyFiles::writes() const {
    return log.filter(QStringLiteral("write "));
}

} // namespace tavrel
