#include "bench_support.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace orv::benchsupport {

long ownPeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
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
        std::fflush(stderr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("building the files failed");
}

} // namespace orv::benchsupport
