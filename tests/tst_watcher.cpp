// SPDX-License-Identifier: MIT
#include "editor/SnapshotWatcher.h"
#include "tests/Fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tavrel;
using namespace tavrel::test;

// The watcher under a writer that never stops, as an emulator saving every few frames: it
// must tell all the same, a few times a second, and nothing once the writer is done.
class TestWatcher : public QObject {
    Q_OBJECT

private slots:
    void followsABusyWriter_data();
    void followsABusyWriter();
};

void TestWatcher::followsABusyWriter_data() {
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<int>("every"); // ms between two writes
    QTest::newRow("in place every 20 ms") << false << 20;
    QTest::newRow("by rename every 20 ms") << true << 20;
    QTest::newRow("in place every 250 ms") << false << 250;
    QTest::newRow("by rename every 250 ms") << true << 250;
}

void TestWatcher::followsABusyWriter() {
    QFETCH(bool, byRename);
    QFETCH(int, every);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.zst"));
    int written = 0; // what the file holds: the number of the last write
    const auto write = [&] {
        const QByteArray bytes = QByteArray::number(++written);
        const QString target = byRename ? path + QStringLiteral(".new") : path;
        TAVREL_CHECK_WRITE(target, bytes);
        if (byRename) {
            QVERIFY(renameOver(target, path));
        }
    };
    write();

    SnapshotWatcher watcher;
    watcher.watch(path);
    QElapsedTimer clock;
    struct Told {
        qint64 at;
        int read;        // what the file held when told
        int writtenThen; // the writer's last write by then
    };
    QList<Told> told;
    connect(&watcher, &SnapshotWatcher::changed, this, [&] {
        told << Told{clock.elapsed(), readFile(path).toInt(), written};
    });

    constexpr qint64 writing = 3000;
    QTimer writer;
    connect(&writer, &QTimer::timeout, this, write);
    clock.start();
    writer.start(every);
    QTest::qWait(int(writing));
    writer.stop();
    const qsizetype whileWriting = told.size();

    // What was shown is never older than a second: told soon after the first write, and
    // then again at least once a second (with room for a slow machine's timers).
    const qint64 slack = 400;
    QVERIFY2(!told.isEmpty(), "nothing was told while the writer kept writing");
    QVERIFY2(told.first().at <= 1000 + slack, qPrintable(QString::number(told.first().at)));
    for (qsizetype i = 1; i < whileWriting; ++i) {
        QVERIFY2(
            told[i].at - told[i - 1].at <= 1000 + slack,
            qPrintable(
                QStringLiteral("%1 ms between two tellings").arg(told[i].at - told[i - 1].at)));
    }
    QVERIFY2(writing - told[whileWriting - 1].at <= 1000 + slack,
             qPrintable(QString::number(told[whileWriting - 1].at)));
    // ... and no more often than the bound allows: a few reads a second.
    QVERIFY2(whileWriting <= writing / watcher.longestWait.count() + 1,
             qPrintable(QStringLiteral("%1 tellings").arg(whileWriting)));
    for (const Told& t : std::as_const(told)) {
        QVERIFY(t.read >= 1 && t.read <= t.writtenThen);
    }

    // Once the writer is done, its last write is told once, and then nothing comes.
    QTRY_VERIFY(told.size() > whileWriting && told.last().read == written);
    const qsizetype settled = told.size();
    QTest::qWait(1500);
    QCOMPARE(told.size(), settled);
}

QTEST_GUILESS_MAIN(TestWatcher)
#include "tst_watcher.moc"
