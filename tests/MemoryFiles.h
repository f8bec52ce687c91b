#pragma once

#include "FaultyFiles.h"

#include <QHash>

#include <array>

namespace tavrel::test {

// Files held in memory, by name.
class MemoryDisk final : public FileAccess {
public:
    QHash<QString, QByteArray> files;

    int FreeFile() override;
    Status Open(const QString& fileName, int number, OpenMode mode) override;
    Result<qint64> Length(int number) override;
    Result<QByteArray> Read(int number, qint64 position, int count) override;
    Status Write(int number, qint64 position, quint8 byte) override;
    Status Close(int number) override;

private:
    std::array<QString, kMaxNumber + 1> open_;
};

struct MemoryDiskHolder {
    MemoryDisk memory;
};

// Files in memory that record every call and can be made to fail (see FaultyFiles).
class MemoryFiles final : private MemoryDiskHolder, public FaultyFiles {
public:
    MemoryFiles() : FaultyFiles(memory) {}
    QHash<QString, QByteArray>& disk = memory.files;
};

} // namespace tavrel::test
