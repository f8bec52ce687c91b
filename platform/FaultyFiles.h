#pragma once

#include "FileAccess.h"

#include <QStringList>

#include <array>

namespace tavrel {

// A test seam: passes every call on to another FileAccess, records it ("open NAME 1",
// "read 1 4408 1", "write 1 4454", "close 1"), and makes chosen calls fail with the error a
// failing disk gives, so that every failure a load or save can meet can be shown to be safe.
class FaultyFiles : public FileAccess {
public:
    explicit FaultyFiles(FileAccess& inner) : inner_(inner) {}

    QStringList log;
    int failAt = 0;   // this open, read, write or close fails (1-based); 0: none
    int failFrom = 0; // this one and every later one fails; 0: none

    int steps() const { return steps_; }
    int openCount() const;
    QStringList writes() const; // the "write" entries of the log

    int FreeFile() override { return inner_.FreeFile(); }
    Status Open(const QString& fileName, int number, OpenMode mode) override;
    Result<qint64> Length(int number) override { return inner_.Length(number); }
    Result<QByteArray> Read(int number, qint64 position, int count) override;
    Status Write(int number, qint64 position, quint8 byte) override;
    Status Close(int number) override;

private:
    // Records the call; the injected error if this call is to fail.
    Status step(const QString& entry, const QString& fileName);
    QString nameOf(int number) const;

    FileAccess& inner_;
    int steps_ = 0;
    std::array<QString, kMaxNumber + 1> names_;
};

} // namespace tavrel
