#pragma once
// What several benchmarks need beside Google Benchmark: the process's own peak memory, and the
// building of large benchmark files in a child process.

#include <cstdint>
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

} // namespace orv::benchsupport
