// Load and Save through the real file system on a snapshot of the smallest size and on a
// 1 GiB sparse one: neither should cost more on the large file, since only the forty
// fields are read and written. Bytes are counted twice: at the file-access layer, and (on
// Linux) by the kernel's per-process I/O counters, which would also see hidden buffering.
#include "DiskFiles.h"
#include "Process.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace tavrel;

// Counts the bytes that pass through file access, passing every call on.
class CountingFiles final : public FileAccess {
public:
    explicit CountingFiles(FileAccess& inner) : inner_(inner) {}
    qint64 read = 0;
    qint64 written = 0;

    int FreeFile() override { return inner_.FreeFile(); }
    Status Open(const QString& name, int number, OpenMode mode) override {
        return inner_.Open(name, number, mode);
    }
    Result<qint64> Length(int number) override { return inner_.Length(number); }
    Result<QByteArray> Read(int number, qint64 position, int count) override {
        read += count;
        return inner_.Read(number, position, count);
    }
    Status Write(int number, qint64 position, quint8 byte) override {
        ++written;
        return inner_.Write(number, position, byte);
    }
    Status Close(int number) override { return inner_.Close(number); }

private:
    FileAccess& inner_;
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
    CountingFiles files(disk);
    NoScreenPointer pointer;
    Process process(files, pointer);
    MemoryFields fields;
    if (process.LoadSnapshot(fields, path)) {
        state.SkipWithError("cannot load the snapshot");
        return;
    }
    files.read = 0;
    files.written = 0;
    const auto [kernelRead, kernelWritten] = kernelBytes();
    for (auto _ : state) {
        if (save) {
            benchmark::DoNotOptimize(process.SaveSnapshot(fields, path).ok());
        } else {
            benchmark::DoNotOptimize(process.LoadSnapshot(fields, path).has_value());
        }
    }
    const auto [kernelReadAfter, kernelWrittenAfter] = kernelBytes();
    const auto perOperation = benchmark::Counter::kAvgIterations;
    state.counters["read_bytes"] = benchmark::Counter(double(files.read), perOperation);
    state.counters["written_bytes"] = benchmark::Counter(double(files.written), perOperation);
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

constexpr qint64 kSmallest = 11675;
constexpr qint64 kOneGiB = qint64(1) << 30;

} // namespace

BENCHMARK(BM_LoadSnapshot)->Arg(kSmallest)->Arg(kOneGiB);
BENCHMARK(BM_SaveSnapshot)->Arg(kSmallest)->Arg(kOneGiB);

BENCHMARK_MAIN();
