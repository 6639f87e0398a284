#pragma once
// What the storage tests share: a fresh data folder and current folder per test, every declared
// file named and registered with the kit as start-up does it, a message handler that records the
// standard messages it is asked for, the "Halt" action replaced, and procedures run as tasks.

#include "store/layout.h"
#include "store/store.h"
#include "tasks/task_runner.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <coroutine>
#include <memory>
#include <vector>

namespace orv::storage::test {

// Registers a test class with the test executable's main (one line after the class).
using TestFactory = std::unique_ptr<QObject> (*)();
int registerTestClass(TestFactory factory);
std::vector<TestFactory>& testClasses();
#define STORAGE_TEST_CLASS(Class)                                                                            \
    static const int registered##Class = ::orv::storage::test::registerTestClass(                            \
        []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); });

// A standard message asked of the handler: its id, its text and the error description the real
// handler would show.
struct RaisedMessage {
    int id;
    QString text1;
    QString error;
    friend bool operator==(const RaisedMessage&, const RaisedMessage&) = default;
};

// "id text1 (error)" per message, for failure reports.
QString describe(const std::vector<RaisedMessage>& messages);

struct RegistryEntry {
    QString label;
    QString name;
    int version;
    friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

// One test's world. Construct it first in every test function.
class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The data directory every declared file is named after (set from "Directorio" as start-up
    // does; the constructor uses a fresh folder).
    void nameFilesAfter(const QString& directorio);
    QString dataDirectory() const { return dataDirectory_; }
    QString databasePath() const;
    QString currentFolder() const { return current_.path(); }

    // The messages the handler was asked for, and the answer it gives to message 2.
    std::vector<RaisedMessage> raised;
    int keyRebuildAnswer = 0;
    int halts = 0;

private:
    QTemporaryDir data_;
    QTemporaryDir current_;
    QString previousFolder_;
    QString dataDirectory_;
};

Environment& environment();

// Runs `procedure` as a task of its own and waits until it has ended; false on a timeout.
bool runTask(ProcedureFactory procedure, int timeoutMs = 5000);
// Starts it without waiting.
TaskId startTestTask(ProcedureFactory procedure);
bool waitForTaskEnd(TaskId id, int timeoutMs = 5000);

// The text a box shows for a message text with "|" line breaks.
QString shown(const QString& text);

// Every entry of the version registry in `folder` (none when it has no registry).
std::vector<RegistryEntry> registryEntries(const QString& folder);

// Creates `file` with `records` filled in by `fill(i)`, through the store directly.
void createWithRecords(const store::FileDecl& file, int records, void (*fill)(int));

// Records of a file, read in this context through the store; -1 when it does not open.
std::int64_t recordsOf(const store::FileDecl& file);

// The child process of the crash test: opens a file through the kit and is killed inside the
// open, after the crash marker was written. Started by the test with crashChildVariable set to
// the data directory.
inline constexpr const char* crashChildVariable = "STORAGE_TEST_CRASH_INSIDE_OPEN";
int runCrashChild(int argc, char** argv);

// A task waits at a gate until the test opens it.
struct Gate {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const {}
};
bool gateWaiting();
void openGate();

} // namespace orv::storage::test
