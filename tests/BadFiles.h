// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace tavrel::test {

// A file that is no snapshot, as a player might choose or drop one, or a script name: the
// loader, the saver, the window and the CLI all refuse it the same way.
struct BadFile {
    QString row;  // the test row's name
    QString name; // where it lies: in the test's folder, or absolute
    enum Kind { Missing, Folder, Fifo, Device, Bytes, Archive } kind;
    QByteArray bytes; // a Bytes file's contents; an Archive's first bytes, over a snapshot
    int error;        // the error number it is refused with
    QString says;     // what the message says of it

    // The file's path with folder as the test's folder.
    QString pathIn(const QString& folder) const;
    // Puts the file there (nothing for a missing one); false if that failed.
    bool make(const QString& path) const;
};

// Every kind of file a snapshot command must refuse, each with what it says.
const QList<BadFile>& badFiles();

// The bad file of a row, made in a folder of its own, and whether it is still as made.
class MadeBadFile {
    QTemporaryDir folder_; // first: the members below are made in it

public:
    explicit MadeBadFile(int bad);
    const BadFile& file;
    QString path;
    bool made; // false: it could not be made (the test fails)
    // Exists exactly when it did; a regular file's bytes as they were.
    bool unchanged() const;

private:
    bool existed_ = false;
    QByteArray contents_;
};

// Adds a row per bad file to a QtTest data table, with one column "bad": its index.
void addBadFileRows();

} // namespace tavrel::test
