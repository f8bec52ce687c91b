#include "MemoryFiles.h"

namespace tavrel::test {

int MemoryDisk::FreeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (open_[number].isEmpty()) {
            return number;
        }
    }
    return 0;
}

Status MemoryDisk::Open(const QString& fileName, int number, OpenMode mode) {
    Q_UNUSED(mode);
    if (number < 1 || number > kMaxNumber || !open_[number].isEmpty()) {
        return makeError(ErrorNumber::BadFileName, fileName, QStringLiteral("number in use"));
    }
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName);
    }
    open_[number] = fileName;
    return {};
}

Result<qint64> MemoryDisk::Length(int number) {
    return files.value(open_[number]).size();
}

Result<QByteArray> MemoryDisk::Read(int number, qint64 position, int count) {
    const QByteArray& data = files[open_[number]];
    if (position < 1 || position - 1 + count > data.size()) {
        return makeError(ErrorNumber::InputPastEnd, open_[number]);
    }
    return data.mid(position - 1, count);
}

Status MemoryDisk::Write(int number, qint64 position, quint8 byte) {
    QByteArray& data = files[open_[number]];
    if (position > data.size()) {
        data.resize(position, '\0');
    }
    data[position - 1] = static_cast<char>(byte);
    return {};
}

Status MemoryDisk::Close(int number) {
    open_[number].clear();
    return {};
}

} // namespace tavrel::test
