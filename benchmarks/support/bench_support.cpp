/*
 * Times work on two clocks, reads the process's peak memory from the kernel, and sets up files and
 * settings folders for a benchmark. A Stopwatch starts both clocks when it is constructed;
 * Samples::add reads them one after the other into two parallel vectors, from which the medians
 * and the maximum are worked out on demand.
 */
#include "bench_support.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace orv::benchsupport {
namespace {

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds joined as milliseconds: 2 s and 500000 ns give 2000.5. The clock
    // sums all threads, so it can outrun wall time.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the samples in their order. An even count gives the upper middle
// value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

Stopwatch::Stopwatch() : cpuStart_(processorMs()) {
    clock_.start();
}

double Stopwatch::realMs() const {
    return double(clock_.nsecsElapsed()) / 1e6;
}

double Stopwatch::cpuMs() const {
    return processorMs() - cpuStart_;
}

void Samples::add(const Stopwatch& watch) {
    real.push_back(watch.realMs());
    cpu.push_back(watch.cpuMs());
}

double Samples::realMedian() const {
    return median(real);
}

double Samples::cpuMedian() const {
    return median(cpu);
}

double Samples::realMax() const {
    return real.empty() ? 0 : *std::max_element(real.begin(), real.end());
}

long ownPeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The label is six characters, hence mid(6); "   5120 kB" is then trimmed and split to
        // 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

void makeFilesInChild(const std::vector<std::int64_t>& sizes, const FileMaker& maker) {
    const pid_t child = fork();
    if (child == 0) {
        for (std::int64_t records : sizes) {
            maker.name(records);
            if (maker.holds(records))
                continue;
            QElapsedTimer timer;
            timer.start();
            maker.build(records);
            std::fprintf(stderr, "built %lld %s in %.1f s\n", static_cast<long long>(records), maker.records,
                         timer.elapsed() / 1000.0);
        }
        // _exit runs no exit handlers or static destructors inherited from the parent, and flushes
        // no streams, so this is done by hand.
        std::fflush(stderr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("building the files failed");
}

void useOwnSettingsFolders(const QString& root) {
    if (qEnvironmentVariableIsEmpty("ORVANEL_CONFIG_DIR"))
        qputenv("ORVANEL_CONFIG_DIR", (root + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
}

} // namespace orv::benchsupport
