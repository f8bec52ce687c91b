// SPDX-License-Identifier: MIT
#include "tests/BadFiles.h"

#include "snapshot/FieldTable.h"
#include "tests/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tavrel::test {

namespace {

#ifdef Q_OS_WIN
constexpr int kMissingFolder = 76;
#else
// Only this row's expected number depends on the platform; the missing-file row expects the same
// number everywhere.
constexpr int kMissingFolder = 53;
#endif

QList<BadFile> buildBadFiles() {
    // One byte under the minimum, so the expected message names this length and the minimum,
    // shortest + 1.
    const qint64 shortest = snapshotMinimumLength() - 1;
    QList<BadFile> files{
        {"missing", "missing.zst", BadFile::Missing, {}, 53, "missing.zst"},
        // Windows tells a missing folder from a missing file; POSIX does not.
        {"missing folder", "no/such.zst", BadFile::Missing, {}, kMissingFolder, "such.zst"},
        {"folder", "folder.zst", BadFile::Folder, {}, 75, "a folder"},
#ifdef Q_OS_UNIX
        {"fifo", "fifo.zst", BadFile::Fifo, {}, 75, "a pipe"},
        {"character device", "/dev/null", BadFile::Device, {}, 75, "device"},
#endif
        {"empty", "empty.zst", BadFile::Bytes, {}, 62, "has 0 bytes"},
        {"one byte short", "short.zst", BadFile::Bytes, fixtureSnapshot(shortest), 62,
         QStringLiteral("has %1 bytes, but a snapshot has at least %2")
             .arg(shortest)
             .arg(shortest + 1)},
        {"shorter than any signature", "tiny.zst", BadFile::Bytes, "PK", 62, "has 2 bytes"},
        // A compressed snapshot of mostly zeroes is far shorter than a snapshot: it is still
        // told as the archive it is.
        {"small zstd archive", "small.zst", BadFile::Bytes,
         QByteArray("\x28\xB5\x2F\xFD\x24\x00", 6) + QByteArray(300, '\0'), 321,
         "is a Zstandard archive"},
        {"small gzip archive", "small.gz.zst", BadFile::Bytes,
         QByteArray("\x1F\x8B\x08", 3) + QByteArray(200, '\x01'), 321, "is a gzip archive"},
    };
    // Zstandard archives are named *.zst too; none of these is a snapshot.
    const struct {
        const char* row;
        QByteArray head;
        const char* says;
    } archives[] = {
        {"zstd frame", QByteArray("\x28\xB5\x2F\xFD\x24\x00", 6), "is a Zstandard archive"},
        {"zstd skippable frame", QByteArray("\x5E\x2A\x4D\x18", 4), "is a Zstandard archive"},
        {"gzip", QByteArray("\x1F\x8B\x08", 3), "is a gzip archive"},
        {"xz", QByteArray("\xFD\x37\x7A\x58\x5A\x00", 6), "is an xz archive"},
        {"bzip2", QByteArray("BZh9"), "is a bzip2 archive"},
        {"zip", QByteArray("PK\x03\x04", 4), "is a zip archive"},
        {"7-Zip", QByteArray("7z\xBC\xAF\x27\x1C", 6), "is a 7-Zip archive"},
    };
    // Every archive row uses the same name, and make lays the head over a fixture snapshot. The
    // file is therefore as long as a snapshot and is refused for its first bytes, not its size.
    for (const auto& archive : archives) {
        files.push_back(
            {archive.row, "archive.zst", BadFile::Archive, archive.head, 321, archive.says});
    }
    return files;
}

} // namespace

QString BadFile::pathIn(const QString& folder) const {
    // Absolute names such as /dev/null are used as they stand, outside the test's folder.
    return name.startsWith(QLatin1Char('/')) ? name : QDir(folder).filePath(name);
}

bool BadFile::make(const QString& path) const {
    switch (kind) {
    case Missing:
    case Device:
        return true;
    case Folder:
        return QDir().mkpath(path);
    case Fifo:
#ifdef Q_OS_UNIX
        // A FIFO already at the path counts as made too. The Fifo rows exist only on Unix builds.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || QFile::exists(path);
#else
        return false;
#endif
    case Bytes:
        return writeFile(path, bytes);
    case Archive:
        // The head replaces the snapshot's first bytes, so the file keeps the snapshot's length.
        return writeFile(path, bytes + fixtureSnapshot().mid(bytes.size()));
    }
    return false;
}

const QList<BadFile>& badFiles() {
    // Built once, so a row's index picks the same file in every test.
    static const QList<BadFile> files = buildBadFiles();
    return files;
}

MadeBadFile::MadeBadFile(int bad)
    : file(badFiles()[bad]), path(file.pathIn(folder_.path())), made(file.make(path)) {
    // Recorded after make, so unchanged compares against the file as made.
    existed_ = QFileInfo::exists(path);
    // Only a regular file is read: opening a pipe would wait for a writer.
    if (QFileInfo(path).isFile()) {
        contents_ = readFile(path);
    }
}

bool MadeBadFile::unchanged() const {
    if (QFileInfo::exists(path) != existed_) {
        return false;
    }
    // A folder, pipe or device counts as unchanged if it still exists. Only a regular file's bytes
    // are compared.
    return !QFileInfo(path).isFile() || readFile(path) == contents_;
}

void addBadFileRows() {
    QTest::addColumn<int>("bad");
    for (qsizetype i = 0; i < badFiles().size(); ++i) {
        // The row's value is its index into badFiles, which MadeBadFile takes.
        QTest::newRow(qPrintable(badFiles()[i].row)) << static_cast<int>(i);
    }
}

} // namespace tavrel::test
