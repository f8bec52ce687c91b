#pragma once

#include "FileAccess.h"

#include <QFile>

#include <array>
#include <memory>

namespace tavrel {

// File access by number on the real file system. Reads and writes go straight to the file,
// unbuffered, so a load or save touches only the bytes it asks for.
class DiskFiles final : public FileAccess {
public:
    int FreeFile() override;
    Status Open(const QString& fileName, int number, OpenMode mode) override;
    Result<qint64> Length(int number) override;
    Result<QByteArray> Read(int number, qint64 position, int count) override;
    Status Write(int number, qint64 position, quint8 byte) override;
    Status Close(int number) override;

private:
    QFile* file(int number) const;
    Error badNumber(int number) const;
    Error seekError(const QFile& f, qint64 position) const;

    std::array<std::unique_ptr<QFile>, kMaxNumber + 1> files_;
};

} // namespace tavrel
