#pragma once
// Opening record files for the procedures: the open-or-create routine and the usage counts.
//
// Each task has its own usage count per file and its own open instance of it: a procedure of a
// new task opens a file even while another task has it open, and closes it when its own task's
// count drops back to 0. Only one task runs at a time, so the counts need no locks.
//
//   std::vector<const store::FileDecl*> files{&data::lineasFile, &data::ventaFile};
//   const std::size_t counted = co_await storage::useFiles(files);
//   ...
//   files.resize(counted);
//   storage::releaseFiles(files);

#include "store/layout.h"
#include "store/store.h"
#include "tasks/task.h"

#include <cstddef>
#include <vector>

namespace orv::storage {

enum class OpenVariant {
    Prepare, // a procedure starts using the file: a missing file is created
    Probe,   // start-up, the frame, the main menu: a missing file the upgrade cannot bring in is a
             // failure like any other
};

// Opens the file read/write, deny none, through the kit, mending what it can: a missing file is
// upgraded or created, an outdated one upgraded, damaged keys rebuilt when the user agrees. What
// cannot be mended ends the program (standard messages 1 to 5, or 30 and "Disk Error"). Records
// the open (or a key rebuild) kept as it found them are told in a message of their own first.
// Answers 0 or 52 with the file open; another error only under a message handler that returns
// after a stop (tests), with the file not open.
Task<store::ErrorCode> openOrCreate(const store::FileDecl& file, OpenVariant variant);

// The use-file step for each file in turn: the files whose count is 0 get the version check
// (before a first open) and then the open-or-create routine (prepare); each count goes up by
// one. Answers how many of `files` were counted, in order: all of them, unless an open failed
// under a returning stop handler.
Task<std::size_t> useFiles(std::vector<const store::FileDecl*> files);
Task<bool> useFile(const store::FileDecl& file);

// Counts down each file, in order; a file whose count drops to 0 is closed. A count that is
// already 0 stays 0.
void releaseFiles(const std::vector<const store::FileDecl*>& files);
void releaseFile(const store::FileDecl& file);

// This task's count for the file.
int usageCount(const store::FileDecl& file);

} // namespace orv::storage
