// SPDX-License-Identifier: MIT
// Load and Save through the real file system on a snapshot of the smallest size, on one of
// 300 KiB (as large as snapshots get) and on a 1 GiB sparse one: a load should cost no more
// on the large file, since only the forty fields are read; a save reads a snapshot whole
// twice for its fingerprint (before its first write and after its flush), and of a larger
// file a bounded part, and writes only the forty fields. tavrel-cli's show, set, copy and heal
// beside each other. Bytes are counted twice: at the file-access layer, and (on Linux) by the
// kernel's per-process I/O counters, which would also see hidden buffering.
#include "cli/Cli.h"
#include "platform/DiskFiles.h"
#include "snapshot/Process.h"
#include "tests/ForwardingFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>

namespace {

using namespace tavrel;

// Counts the bytes that pass through file access into the snapshot, the history and anything
// else (the undo record), passing every call on. With flushing off, nothing waits for the disk,
// so that the cost of flushing shows as the difference.
class CountingFiles final : public test::ForwardingFiles {
public:
    CountingFiles(FileAccess& inner, QString snapshot, bool flushing)
        : ForwardingFiles(inner), snapshot_(std::move(snapshot)), flushing_(flushing) {}
    qint64 readBytes = 0;
    qint64 writtenBytes = 0;
    qint64 recordBytes = 0;
    qint64 historyReadBytes = 0;
    qint64 historyWrittenBytes = 0;

protected:
    Status before(const test::Call& call) override {
        if (call.kind == test::Call::Read) {
            count_(call.file, readBytes, historyReadBytes) += call.bytes;
        } else if (call.kind == test::Call::Write) {
            count_(call.file, writtenBytes, historyWrittenBytes) += call.bytes;
        }
        return {};
    }
    bool passesOn(const test::Call& call) const override {
        return flushing_ ||
               (call.kind != test::Call::Flush && call.kind != test::Call::FlushFolder);
    }

private:
    enum class Kind { Snapshot, History, Record };
    Kind kindOf(const QString& name) const {
        if (name == snapshot_) {
            return Kind::Snapshot;
        }
        return name.contains(QStringLiteral("/history/")) ? Kind::History : Kind::Record;
    }
    qint64& count_(const QString& name, qint64& snapshot, qint64& history) {
        switch (kindOf(name)) {
        case Kind::Snapshot:
            return snapshot;
        case Kind::History:
            return history;
        case Kind::Record:
            break;
        }
        return recordBytes;
    }

    QString snapshot_;
    bool flushing_;
};

// rchar and wchar of /proc/self/io: bytes this process read and wrote through the kernel.
std::pair<qint64, qint64> kernelBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    qint64 read = 0;
    qint64 written = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            read = value;
        } else if (key == "wchar:") {
            written = value;
        }
    }
    return {read, written};
}

QString makeSnapshot(const QTemporaryDir& dir, qint64 length) {
    QString path = dir.filePath(QStringLiteral("bench-%1.zst").arg(length));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(length)) { // sparse where it can be
        return {};
    }
    return path;
}

void run(benchmark::State& state, bool save) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir, state.range(0));
    if (path.isEmpty()) {
        state.SkipWithError("cannot create the snapshot");
        return;
    }
    DiskFiles disk;
    CountingFiles files(disk, path, state.range(1) != 0);
    NoScreenPointer pointer;
    Process process(files, pointer, dir.filePath(QStringLiteral("undo")));
    MemoryFields fields;
    if (process.LoadSnapshot(fields, path).failed()) {
        state.SkipWithError("cannot load the snapshot");
        return;
    }
    files.readBytes = 0;
    files.writtenBytes = 0;
    files.recordBytes = 0;
    files.historyReadBytes = 0;
    files.historyWrittenBytes = 0;
    const auto [kernelRead, kernelWritten] = kernelBytes();
    bool odd = false;
    for (auto _ : state) {
        if (save) {
            // A value that changes every time, as a player's save does: each gets an entry.
            odd = !odd;
            fields.setText(QStringLiteral("p1LVL"),
                           odd ? QStringLiteral("11") : QStringLiteral("12"));
            benchmark::DoNotOptimize(process.SaveSnapshot(fields, path).ok());
        } else {
            benchmark::DoNotOptimize(process.LoadSnapshot(fields, path).failed());
        }
    }
    const auto [kernelReadAfter, kernelWrittenAfter] = kernelBytes();
    const auto perOperation = benchmark::Counter::kAvgIterations;
    state.counters["read_bytes"] = benchmark::Counter(double(files.readBytes), perOperation);
    state.counters["written_bytes"] = benchmark::Counter(double(files.writtenBytes), perOperation);
    state.counters["record_bytes"] = benchmark::Counter(double(files.recordBytes), perOperation);
    state.counters["history_read_bytes"] =
        benchmark::Counter(double(files.historyReadBytes), perOperation);
    state.counters["history_written_bytes"] =
        benchmark::Counter(double(files.historyWrittenBytes), perOperation);
    state.counters["os_read_bytes"] =
        benchmark::Counter(double(kernelReadAfter - kernelRead), perOperation);
    state.counters["os_written_bytes"] =
        benchmark::Counter(double(kernelWrittenAfter - kernelWritten), perOperation);
}

void BM_LoadSnapshot(benchmark::State& state) {
    run(state, false);
}
void BM_SaveSnapshot(benchmark::State& state) {
    run(state, true);
}

// A tavrel-cli command run in this process as a script runs it, on the smallest snapshot;
// each saving one changes values every time, so that each writes a history entry as well.
// What copy, heal and revert cost beside show and set.
int runCli(const QStringList& arguments) {
    QString sink;
    QTextStream out(&sink);
    QTextStream err(&sink);
    DiskFiles files;
    return tavrel::cli::run(arguments, out, err, files);
}

void BM_Cli(benchmark::State& state, const char* command) {
    QTemporaryDir dir;
    const QString path = makeSnapshot(dir, snapshotMinimumLength());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    if (path.isEmpty() || runCli({"set", path, "p1LVL=11", "p3LVL=33", "p1MaxHP=500"}) != 0) {
        state.SkipWithError("cannot make the snapshot");
        return;
    }
    const QString name = QString::fromLatin1(command);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        QStringList arguments{name, path};
        if (name == QLatin1String("set")) {
            arguments << (odd ? QStringLiteral("p2LVL=11") : QStringLiteral("p2LVL=12"));
        } else if (name == QLatin1String("copy")) {
            arguments << path << QStringLiteral("--slot")
                      << (odd ? QStringLiteral("1:2") : QStringLiteral("3:2"));
        } else if (name == QLatin1String("heal")) {
            state.PauseTiming(); // wounded again first, so that each heal changes a value
            runCli({"set", path, "p1CurHP=1"});
            state.ResumeTiming();
            arguments << QStringLiteral("--slot") << QStringLiteral("1");
        }
        if (runCli(arguments) != 0) {
            state.SkipWithError("the command failed");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_Cli, show, "show");
BENCHMARK_CAPTURE(BM_Cli, set, "set");
BENCHMARK_CAPTURE(BM_Cli, copy, "copy");
BENCHMARK_CAPTURE(BM_Cli, heal, "heal");
// Each revert takes back the save before it (the first, the set that made the snapshot).
BENCHMARK_CAPTURE(BM_Cli, revert, "revert");

// The smallest snapshot there is; registered before main, so taken from the table then.
const qint64 kSmallest = snapshotMinimumLength();
constexpr qint64 kTypical = qint64(300) * 1024;
constexpr qint64 kOneGiB = qint64(1) << 30;

} // namespace

// Second argument: 1 flushes to the disk as a save must, 0 leaves that out to show its cost.
BENCHMARK(BM_LoadSnapshot)->Args({kSmallest, 1})->Args({kOneGiB, 1});
BENCHMARK(BM_SaveSnapshot)
    ->Args({kSmallest, 1})
    ->Args({kTypical, 1})
    ->Args({kOneGiB, 1})
    ->Args({kSmallest, 0})
    ->Args({kOneGiB, 0});

BENCHMARK_MAIN();
