#pragma once
// What the tests of storage and of the layers above share: one test's world of fresh folders with
// the declared files prepared as start-up prepares them, a gate a task waits at until the test
// opens it, and records put in place and read back through the store of the test's own context.

#include "store/layout.h"
#include "tasks/task_runner.h"

#include <QString>
#include <QTemporaryDir>

#include <coroutine>
#include <cstdint>
#include <functional>

namespace orv::storage::testing {

enum class DeclaredFiles {
    Prepared,      // named after the data folder and registered with the kit, as start-up does
    LeftToStartUp, // the kit emptied: the test runs the start-up that prepares them
};

// One test's world; construct it first in every test function. Fresh data and current folders
// (the version registry lives in the current one), the program's and the system's profiles
// removed, the record buffers registered, and the "Halt" action counted instead of ending the
// test. Its end ends every task, closes every file of the test's context and goes back to the
// folder the test started in.
class Environment {
public:
    explicit Environment(DeclaredFiles files = DeclaredFiles::Prepared);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The data directory every declared file is named after (set from "Directorio" as start-up
    // does; the constructor uses the fresh folder).
    void nameFilesAfter(const QString& directorio);
    QString dataDirectory() const { return dataDirectory_; }
    QString databasePath() const;
    QString currentFolder() const { return current_.path(); }

private:
    QTemporaryDir data_;
    QTemporaryDir current_;
    QString previousFolder_;
    QString dataDirectory_;
};

// The halts the "Halt" box would have ended the program with, since the environment was made.
int halts();

// Waits until the task has ended; false on a timeout.
bool waitForTaskEnd(TaskId id, int timeoutMs = 10000);
// Runs `procedure` as a task of its own named `name` and waits until it has ended.
bool runTask(const QString& name, ProcedureFactory procedure, int timeoutMs = 10000);

// A task waits at the gate until the test opens it (one gate, one waiting task at a time).
struct Gate {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const {}
};
bool gateWaiting();
void openGate();

// Creates `file` (replacing it) with `records` records, each made by `fill(i)` in a cleared buffer.
void createWithRecords(const store::FileDecl& file, int records, void (*fill)(int));
// Creates the file when it is missing and adds one record, made by `fill` in a cleared buffer.
void addRecord(const store::FileDecl& file, const std::function<void()>& fill);
// Records of the file; -1 when it does not open.
std::int64_t recordsOf(const store::FileDecl& file);
// Visits every record of the file in file order (the file is opened read-only, shared, and closed
// again). Answers the number of records, -1 when the file does not open.
std::int64_t forEachRecord(const store::FileDecl& file, const std::function<void()>& visit = {});

} // namespace orv::storage::testing
