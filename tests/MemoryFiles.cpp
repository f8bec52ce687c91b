#include "MemoryFiles.h"

namespace tavrel::test {

Status MemoryFiles::step(const QString& entry) {
    log << entry;
    ++steps_;
    if (steps_ == failAt || (failFrom > 0 && steps_ >= failFrom)) {
        return makeError(ErrorNumber::DeviceIO, entry, QStringLiteral("Input/output error"));
    }
    return {};
}

int MemoryFiles::FreeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (open_[number].isEmpty()) {
            return number;
        }
    }
    return 0;
}

Status MemoryFiles::Open(const QString& fileName, int number, OpenMode mode) {
    Q_UNUSED(mode);
    if (Status failed = step(QStringLiteral("open %1 %2").arg(fileName).arg(number))) {
        return failed;
    }
    if (number < 1 || number > kMaxNumber || !open_[number].isEmpty()) {
        return makeError(ErrorNumber::BadFileName, fileName, QStringLiteral("number in use"));
    }
    if (!disk.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName);
    }
    open_[number] = fileName;
    return {};
}

Result<qint64> MemoryFiles::Length(int number) {
    return disk.value(open_[number]).size();
}

Result<QByteArray> MemoryFiles::Read(int number, qint64 position, int count) {
    if (Status failed =
            step(QStringLiteral("read %1 %2 %3").arg(number).arg(position).arg(count))) {
        return *failed;
    }
    const QByteArray& data = disk[open_[number]];
    if (position < 1 || position - 1 + count > data.size()) {
        return makeError(ErrorNumber::InputPastEnd, open_[number]);
    }
    return data.mid(position - 1, count);
}

Status MemoryFiles::Write(int number, qint64 position, quint8 byte) {
    if (Status failed = step(QStringLiteral("write %1 %2").arg(number).arg(position))) {
        return failed;
    }
    QByteArray& data = disk[open_[number]];
    if (position > data.size()) {
        data.resize(position, '\0');
    }
    data[position - 1] = static_cast<char>(byte);
    return {};
}

Status MemoryFiles::Close(int number) {
    Status result = step(QStringLiteral("close %1").arg(number));
    open_[number].clear();
    return result;
}

int MemoryFiles::openCount() const {
    return static_cast<int>(log.filter(QStringLiteral("open ")).size());
}

QStringList MemoryFiles::writes() const {
    return log.filter(QStringLiteral("write "));
}

} // namespace tavrel::test
