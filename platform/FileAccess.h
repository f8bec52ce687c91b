#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

// How a snapshot is opened. Neither mode creates a file: a missing path is an error.
enum class OpenMode { Read, ReadWrite };

// File access by number: a file is opened under a number from 1 to 255, read and written
// at 1-based byte positions, and closed again. Only regular files open; anything else
// (a folder, a pipe, a device) is refused without blocking. Every failure is an Error
// whose subject is the file's name.
class FileAccess {
public:
    static constexpr int kMaxNumber = 255;

    FileAccess() = default;
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;
    virtual ~FileAccess() = default;

    // The lowest number not in use, or 0 when all are.
    virtual int FreeFile() = 0;
    virtual Status Open(const QString& fileName, int number, OpenMode mode) = 0;
    virtual Result<qint64> Length(int number) = 0;
    // Exactly count bytes from position on; fewer is an InputPastEnd error.
    virtual Result<QByteArray> Read(int number, qint64 position, int count) = 0;
    virtual Status Write(int number, qint64 position, quint8 byte) = 0;
    virtual Status Close(int number) = 0;

    Result<quint8> GetByte(int number, qint64 position);
    // Low byte at position, high byte after it, as a signed 16-bit integer.
    Result<qint16> GetWord(int number, qint64 position);
};

// Closes a file number when it goes out of scope, so that no early return leaves it open.
class FileGuard {
public:
    FileGuard(FileAccess& files, int number) : files_(files), number_(number) {}
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    ~FileGuard() {
        if (number_ != 0) {
            files_.Close(number_);
        }
    }
    // Closes now and reports what closing said; the destructor then does nothing.
    Status close() {
        const int number = number_;
        number_ = 0;
        return files_.Close(number);
    }

private:
    FileAccess& files_;
    int number_;
};

} // namespace tavrel
