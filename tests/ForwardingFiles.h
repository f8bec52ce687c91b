// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

namespace tavrel::test {

// Passes every call on to another FileAccess: a fake that watches or changes a few calls
// overrides only those.
class ForwardingFiles : public FileAccess {
public:
    explicit ForwardingFiles(FileAccess& inner) : inner_(inner) {}

    int freeFile() override { return inner_.freeFile(); }
    Status open(const QString& fileName, int number, OpenMode mode) override {
        return inner_.open(fileName, number, mode);
    }
    Status create(const QString& fileName, int number) override {
        return inner_.create(fileName, number);
    }
    Result<qint64> length(int number) override { return inner_.length(number); }
    Result<QByteArray> read(int number, qint64 position, int count) override {
        return inner_.read(number, position, count);
    }
    Status write(int number, qint64 position, quint8 byte) override {
        return inner_.write(number, position, byte);
    }
    Status writeBlock(int number, qint64 position, const QByteArray& bytes) override {
        return inner_.writeBlock(number, position, bytes);
    }
    Status flush(int number) override { return inner_.flush(number); }
    Status close(int number) override { return inner_.close(number); }
    Result<FileIdentity> identity(int number) override { return inner_.identity(number); }
    Result<FileIdentity> identityOf(const QString& fileName) override {
        return inner_.identityOf(fileName);
    }
    Status lock(int number, std::chrono::milliseconds wait, Lock kind) override {
        return inner_.lock(number, wait, kind);
    }
    Status remove(const QString& fileName) override { return inner_.remove(fileName); }
    Status rename(const QString& from, const QString& to) override {
        return inner_.rename(from, to);
    }
    Result<QStringList> makeFolder(const QString& folder) override {
        return inner_.makeFolder(folder);
    }
    Status flushFolder(const QString& folder) override { return inner_.flushFolder(folder); }
    Result<QStringList> namesIn(const QString& folder, const QString& suffix) override {
        return inner_.namesIn(folder, suffix);
    }

private:
    FileAccess& inner_;
};

} // namespace tavrel::test
