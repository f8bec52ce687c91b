// SPDX-License-Identifier: MIT
// What every file layer promises, the real disk's and the memory disk's alike: each test
// runs against both, so that the fakes the crash tables use behave as the disk does, and
// any other system's layer can be held to the same table.
#include "platform/DiskFiles.h"
#include "platform/PathBytes.h"
#ifdef Q_OS_WIN
#include "platform/windows/ReparseKind.h"
#endif
#include "tests/Fixtures.h"
#include "tests/MemoryFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace tavrel;
using namespace tavrel::test;

namespace {

using namespace std::chrono_literals;

// One file layer with a folder of its own to work in.
class Layer {
public:
    explicit Layer(const QString& kind) {
        if (kind == QLatin1String("disk")) {
            files_ = std::make_unique<DiskFiles>();
            folder_ = temporary_.path();
        } else {
            auto memory = std::make_unique<MemoryDisk>();
            memory_ = memory.get();
            files_ = std::move(memory);
            folder_ = QStringLiteral("/layer");
            files_->makeFolder(folder_);
        }
    }
    FileAccess& files() { return *files_; }
    QString path(const QString& name) const { return QDir(folder_).filePath(name); }
    const QString& folder() const { return folder_; }
    // A new file with these bytes, flushed.
    bool put(const QString& name, const QByteArray& bytes) {
        auto file = OpenFile::create(*files_, path(name));
        return file.ok() && file.value().write(0, bytes).ok() && file.value().flush().ok() &&
               file.value().close().ok();
    }
    MemoryDisk* memory() const { return memory_; }
    // How long locks waited: the clock's for the disk, the disk's own count for memory.
    std::chrono::milliseconds waited(const QElapsedTimer& clock) const {
        return memory_ != nullptr ? memory_->waited : std::chrono::milliseconds(clock.elapsed());
    }

private:
    QTemporaryDir temporary_;
    std::unique_ptr<FileAccess> files_;
    MemoryDisk* memory_ = nullptr;
    QString folder_;
};

void addLayerRows() {
    QTest::addColumn<QString>("layer");
    for (const char* layer : {"disk", "memory"}) {
        QTest::newRow(layer) << QString::fromLatin1(layer);
    }
}

int codeOf(const Status& status) {
    return status.failed() ? status.error().code() : 0;
}

} // namespace

class TestFileLayer : public QObject {
    Q_OBJECT

private slots:
    void refusesWhatIsNotThere_data() { addLayerRows(); }
    void refusesWhatIsNotThere();
    void readsWhatWasWritten_data() { addLayerRows(); }
    void readsWhatWasWritten();
    void identityFollowsTheFile_data() { addLayerRows(); }
    void identityFollowsTheFile();
    void anyName_data();
    void anyName();
    void namesAndFolders_data() { addLayerRows(); }
    void namesAndFolders();
    void locks_data();
    void locks();
    void lockWaitsForItsHolder_data() { addLayerRows(); }
    void lockWaitsForItsHolder();
    void reparsePointsAreNamed_data();
    void reparsePointsAreNamed();
};

// Opening a missing file, creating a taken name and reading past the end are errors a
// player can read, with the file's number and name.
void TestFileLayer::refusesWhatIsNotThere() {
    QFETCH(QString, layer);
    Layer files(layer);
    const auto missing = OpenFile::open(files.files(), files.path("missing.zst"), OpenMode::Read);
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().code(), int(ErrorNumber::FileNotFound));
    QCOMPARE(files.files().identityOf(files.path("missing.zst")).error().code(),
             int(ErrorNumber::FileNotFound));
    QVERIFY(files.put("s.zst", "abc"));
    const auto taken = OpenFile::create(files.files(), files.path("s.zst"));
    QVERIFY(!taken.ok());
    QCOMPARE(taken.error().code(), int(ErrorNumber::FileAlreadyExists));
    const auto file = OpenFile::open(files.files(), files.path("s.zst"), OpenMode::Read);
    QVERIFY(file.ok());
    const auto past = file.value().read(2, 5);
    QVERIFY(!past.ok());
    QCOMPARE(past.error().code(), int(ErrorNumber::InputPastEnd));
    QVERIFY(past.error().subject.endsWith(QLatin1String("s.zst")));
    QVERIFY(file.value().write(0, "x").failed()); // opened for reading only
    QCOMPARE(file.value().read(0, 3).value(), QByteArray("abc"));
}

// Bytes written at an offset (counted from 0) read back there; the length is the identity's size;
// a file removed while open still reads through its handle.
void TestFileLayer::readsWhatWasWritten() {
    QFETCH(QString, layer);
    Layer files(layer);
    QVERIFY(files.put("s.zst", "0123456789"));
    const auto file = OpenFile::open(files.files(), files.path("s.zst"), OpenMode::ReadWrite);
    QVERIFY(file.ok());
    QCOMPARE(codeOf(file.value().write(2, "ab")), 0);
    QCOMPARE(codeOf(file.value().flush()), 0);
    QCOMPARE(file.value().readAll(100, {}).value(), QByteArray("01ab456789"));
    QCOMPARE(file.value().getWord(2).value(), qint16(0x6261));
    QCOMPARE(file.value().length().value(), qint64(10));
    QVERIFY(!file.value().readAll(9, QStringLiteral("too large")).ok());
    QCOMPARE(codeOf(files.files().remove(files.path("s.zst"))), 0);
    QCOMPARE(file.value().read(0, 4).value(), QByteArray("01ab"));
}

// Two opens of a file agree on its identity; a file renamed over a name takes the name's
// identity with it, and the name's old file is gone.
void TestFileLayer::identityFollowsTheFile() {
    QFETCH(QString, layer);
    Layer files(layer);
    QVERIFY(files.put("s.zst", "old"));
    QVERIFY(files.put("s.zst.new", "newer"));
    const auto first = OpenFile::open(files.files(), files.path("s.zst"), OpenMode::Read);
    const auto second = OpenFile::open(files.files(), files.path("s.zst"), OpenMode::ReadWrite);
    QVERIFY(first.ok() && second.ok());
    const FileIdentity old = first.value().identity().value();
    QVERIFY(old.sameFile(second.value().identity().value()));
    QCOMPARE(old.size, qint64(3));
    // An open file's size is the file's now, through whichever handle it grew, as a save's
    // checks of a file another program stretches need it; the file is still the same one.
    QCOMPARE(codeOf(second.value().write(3, "est")), 0);
    for (const OpenFile* each : {&first.value(), &second.value()}) {
        const FileIdentity grown = each->identity().value();
        QCOMPARE(grown.size, qint64(6));
        QVERIFY(grown.sameFile(old));
    }
    const FileIdentity moving = files.files().identityOf(files.path("s.zst.new")).value();
    QVERIFY(!old.sameFile(moving));
    if (layer == "disk" && underWine()) {
        QSKIP("wine refuses to rename over a file another handle holds open, which Windows 10 "
              "allows on NTFS: unproven here");
    }
    QCOMPARE(codeOf(files.files().rename(files.path("s.zst.new"), files.path("s.zst"))), 0);
    const FileIdentity now = files.files().identityOf(files.path("s.zst")).value();
    QVERIFY(now.sameFile(moving));
    QVERIFY(!now.sameFile(old));
    QCOMPARE(first.value().read(0, 6).value(), QByteArray("oldest")); // still the old file
}

void TestFileLayer::anyName_data() {
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QString>("name"); // relative to the layer's folder
    const QString deep = QStringList(6, QString(48, QLatin1Char('d'))).join(QLatin1Char('/'));
    for (const char* layer : {"disk", "memory"}) {
        const QString kind = QString::fromLatin1(layer);
        QTest::addRow("%s, accented", layer) << kind << QStringLiteral("Gr\u00f6\u00dfe.zst");
        QTest::addRow("%s, Japanese", layer)
            << kind << QStringLiteral("\u30d1\u30fc\u30c6\u30a3/\u30bb\u30fc\u30d6.zst");
        QTest::addRow("%s, a path of more than 300 characters", layer)
            << kind << deep + QStringLiteral("/party.zst");
#ifdef Q_OS_UNIX
        // A Unix name is bytes: a folder and a file named in no valid UTF-8.
        QTest::addRow("%s, bytes that are not UTF-8", layer)
            << kind << decodePath(QByteArrayLiteral("j\xF6rg/s\xFF.zst"));
#endif
    }
}

// Any name a player's snapshot has, in any script and however deep (past Windows' old limit
// of 260 characters), is made, written, read, known and renamed under that name.
void TestFileLayer::anyName() {
    QFETCH(QString, layer);
    QFETCH(QString, name);
    Layer files(layer);
    const QString path = files.path(name);
    QVERIFY(files.files().makeFolder(QFileInfo(path).path()).ok());
    QVERIFY(files.put(name, "party"));
    auto file = OpenFile::open(files.files(), path, OpenMode::ReadWrite);
    QVERIFY2(file.ok(), qPrintable(file.ok() ? QString() : file.error().text()));
    QCOMPARE(file.value().read(0, 5).value(), QByteArray("party"));
    QCOMPARE(codeOf(file.value().write(0, "P")), 0);
    QCOMPARE(codeOf(file.value().close()), 0);
    QCOMPARE(files.files().knownName(path), QDir::cleanPath(path));
    const QString renamed = path + QStringLiteral(".\u00e9t\u00e9");
    QCOMPARE(codeOf(files.files().rename(path, renamed)), 0);
    const auto again = OpenFile::open(files.files(), renamed, OpenMode::Read);
    QVERIFY(again.ok());
    QCOMPARE(again.value().read(0, 5).value(), QByteArray("Party"));
    QCOMPARE(
        files.files().namesIn(QFileInfo(path).path(), QStringLiteral(".\u00e9t\u00e9")).value(),
        QStringList(QFileInfo(renamed).fileName()));
}

// New folders are reported outermost first; names are listed sorted, by suffix; a name
// reached through "." and ".." is known by one name.
void TestFileLayer::namesAndFolders() {
    QFETCH(QString, layer);
    Layer files(layer);
    const QString inner = files.path("a/b");
    const auto made = files.files().makeFolder(inner);
    QVERIFY(made.ok());
    QCOMPARE(made.value(), QStringList({files.path("a"), inner}));
    QCOMPARE(files.files().makeFolder(inner).value(), QStringList());
    QCOMPARE(codeOf(files.files().flushFolder(files.folder())), 0);
    for (const char* name : {"a/b/2.rec", "a/b/1.rec", "a/b/other.txt"}) {
        QVERIFY(files.put(QString::fromLatin1(name), "x"));
    }
    QCOMPARE(files.files().namesIn(inner, QStringLiteral(".rec")).value(),
             QStringList({"1.rec", "2.rec"}));
    QCOMPARE(files.files().namesIn(files.path("none"), QStringLiteral(".rec")).value(),
             QStringList());
    QCOMPARE(files.files().knownName(files.path("a/./b/../b/1.rec")),
             files.files().knownName(files.path("a/b/1.rec")));
    if (layer == QLatin1String("disk")) {
        // The system's own reason, not a guess at one.
        const auto refused = files.files().makeFolder(files.path("a/b/1.rec/c"));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().text().contains(QStringLiteral("cannot create this folder: ")),
                 qPrintable(refused.error().text()));
    }
}

void TestFileLayer::locks_data() {
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("held");     // by another open file: Lock, or -1 for none
    QTest::addColumn<int>("wanted");   // Lock
    QTest::addColumn<QString>("says"); // empty: the lock is had
    const int shared = int(Lock::Shared);
    const int exclusive = int(Lock::Exclusive);
    const struct {
        const char* name;
        int held;
        int wanted;
        const char* says;
    } cases[] = {
        {"shared, none held", -1, shared, ""},
        {"exclusive, none held", -1, exclusive, ""},
        {"shared beside a reader", shared, shared, ""},
        {"exclusive beside a reader", shared, exclusive, "is reading it"},
        {"shared beside a save", exclusive, shared, "is saving it"},
        {"exclusive beside a save", exclusive, exclusive, "is saving it"},
    };
    for (const char* layer : {"disk", "memory"}) {
        for (const auto& each : cases) {
            QTest::addRow("%s, %s", layer, each.name)
                << QString::fromLatin1(layer) << each.held << each.wanted
                << QString::fromLatin1(each.says);
        }
    }
}

// A lock is had beside what it may share with; otherwise it is refused once its wait is
// over, saying who holds the file, and leaves nothing held: once the holder lets go, a save's
// lock is had at once.
void TestFileLayer::locks() {
    QFETCH(QString, layer);
    QFETCH(int, held);
    QFETCH(int, wanted);
    QFETCH(QString, says);
    Layer files(layer);
    QVERIFY(files.put("s.zst", "snapshot"));
    const QString path = files.path("s.zst");
    std::optional<OpenFile> holder;
    if (held >= 0) {
        auto opened = OpenFile::open(files.files(), path, OpenMode::Read);
        QVERIFY(opened.ok());
        holder.emplace(std::move(opened.value()));
        QCOMPARE(codeOf(holder->lock(0ms, Lock(held))), 0);
    }
    const auto wanting = OpenFile::open(files.files(), path, OpenMode::ReadWrite);
    QVERIFY(wanting.ok());
    QElapsedTimer clock;
    clock.start();
    const Status locking = wanting.value().lock(60ms, Lock(wanted));
    if (says.isEmpty()) {
        QCOMPARE(codeOf(locking), 0);
        return;
    }
    QCOMPARE(codeOf(locking), int(ErrorNumber::PermissionDenied));
    QVERIFY2(locking.error().text().contains(says), qPrintable(locking.error().text()));
    QVERIFY(files.waited(clock) >= 60ms);
    QCOMPARE(codeOf(holder->close()), 0);
    const auto another = OpenFile::open(files.files(), path, OpenMode::ReadWrite);
    QCOMPARE(codeOf(another.value().lock(0ms, Lock::Exclusive)), 0);
}

// A save's lock waits for a save that holds the file, and is had once that one lets go.
void TestFileLayer::lockWaitsForItsHolder() {
    QFETCH(QString, layer);
    Layer files(layer);
    QVERIFY(files.put("s.zst", "snapshot"));
    const QString path = files.path("s.zst");
    auto holder = OpenFile::open(files.files(), path, OpenMode::ReadWrite);
    QVERIFY(holder.ok());
    QCOMPARE(codeOf(holder.value().lock(0ms, Lock::Exclusive)), 0);
    const auto wanting = OpenFile::open(files.files(), path, OpenMode::ReadWrite);
    // The holder lets go a while after the lock is asked for, never before: a lock that did
    // not wait would be refused.
    std::atomic<bool> asking = false;
    std::thread lettingGo;
    if (files.memory() != nullptr) {
        files.memory()->whileWaiting = [&](std::chrono::milliseconds) { holder.value().close(); };
    } else {
        lettingGo = std::thread([&] {
            while (!asking) {
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(50ms);
            holder.value().close();
        });
    }
    QElapsedTimer waited;
    waited.start();
    asking = true;
    const Status locking = wanting.value().lock(5000ms, Lock::Exclusive);
    const qint64 took = waited.elapsed();
    if (lettingGo.joinable()) {
        lettingGo.join();
    }
    QCOMPARE(codeOf(locking), 0);
    QVERIFY2(files.memory() != nullptr || took >= 40, qPrintable(QString::number(took)));
}

void TestFileLayer::reparsePointsAreNamed_data() {
    QTest::addColumn<quint32>("tag");
    QTest::addColumn<QString>("named");
    QTest::newRow("symbolic link") << 0xA000000Cu << "a symbolic link";
    QTest::newRow("junction") << 0xA0000003u << "a junction";
    QTest::newRow("cloud placeholder") << 0x9000001Au << "cloud storage";
    QTest::newRow("cloud placeholder with its provider's flags") << 0x9000701Au << "cloud storage";
    QTest::newRow("deduplicated file") << 0x80000013u << "deduplicated";
    QTest::newRow("unknown") << 0x80000099u << "tag 0x80000099";
}

// A file of the program's own that is a reparse point is refused as what it is: not every
// one is a link. Wine makes none, so the words are tested alone.
void TestFileLayer::reparsePointsAreNamed() {
#ifdef Q_OS_WIN
    QFETCH(quint32, tag);
    QFETCH(QString, named);
    QVERIFY2(reparseKind(tag).contains(named), qPrintable(reparseKind(tag)));
#else
    QSKIP("reparse points are Windows's");
#endif
}

QTEST_APPLESS_MAIN(TestFileLayer)
#include "tst_filelayer.moc"
