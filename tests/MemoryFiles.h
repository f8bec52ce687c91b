#pragma once

#include "FileAccess.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace tavrel::test {

// Files in memory that record every operation ("open p 1", "read 1 4408 1", "write 1 4454",
// "close 1") and can make the Nth operation fail as the operating system would.
class MemoryFiles final : public FileAccess {
public:
    QHash<QString, QByteArray> disk;
    QStringList log;
    int failAt = 0;   // 1-based count of operations; 0 never fails
    int failFrom = 0; // every operation from this one on fails; 0 never

    int FreeFile() override;
    Status Open(const QString& fileName, int number, OpenMode mode) override;
    Result<qint64> Length(int number) override;
    Result<QByteArray> Read(int number, qint64 position, int count) override;
    Status Write(int number, qint64 position, quint8 byte) override;
    Status Close(int number) override;

    int openCount() const;
    QStringList writes() const; // the "write" entries of the log

private:
    Status step(const QString& entry);

    std::array<QString, kMaxNumber + 1> open_;
    int steps_ = 0;
};

} // namespace tavrel::test
