#pragma once
// What several benchmarks need beside Google Benchmark: the process's own peak memory, the
// building of large benchmark files in a child process, and folders of their own for the program's
// settings.

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace orv::benchsupport {

// The process's own peak memory in KiB: VmHWM of /proc/self/status (ru_maxrss would do as well
// but for a process started by another: Linux carries the starter's peak across exec). -1 when it
// cannot be read.
long ownPeakKilobytes();

// The files of one size of a benchmark: `name` names them, `holds` tells whether they are already
// there with that many records, `build` makes them.
struct FileMaker {
    const char* records; // "suppliers", "products": named in the progress line
    std::function<void(std::int64_t)> name;
    std::function<bool(std::int64_t)> holds;
    std::function<void(std::int64_t)> build;
};

// Makes the files of every size that are not there yet, in a child process, so that what the
// building takes counts in no benchmark's memory; a line per size built on standard error. Throws
// std::runtime_error when the child fails.
void makeFilesInChild(const std::vector<std::int64_t>& sizes, const FileMaker& maker);

// Wall-clock and processor time since construction.
class Stopwatch {
public:
    Stopwatch();
    double realMs() const;
    double cpuMs() const;

private:
    QElapsedTimer clock_;
    double cpuStart_;
};

// The times of the iterations of one piece of work, for medians when the work is too uneven (a
// disk's commit, a window) for a mean to say much.
struct Samples {
    std::vector<double> real, cpu;
    void add(const Stopwatch& watch);
    double realMedian() const;
    double cpuMedian() const;
    double realMax() const;
};

// Runs a benchmark whose failures throw std::exception, reporting a failure as the benchmark's
// error: an exception must not cross Google Benchmark, which would end the program before the
// benchmark's folders are removed.
template <void (*Body)(benchmark::State&)> void guarded(benchmark::State& state) {
    try {
        Body(state);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

// Points the program's configuration folder (ORVANEL_CONFIG_DIR) and data home (XDG_DATA_HOME) at
// folders inside `root`, unless they are set already, so that a benchmark writes its settings
// neither into the user's folders nor into another run's. Call before the first window opens.
void useOwnSettingsFolders(const QString& root);

} // namespace orv::benchsupport
