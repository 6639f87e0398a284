#pragma once
// What the storage tests add to the shared test environment (storage/testing): a message handler
// that records the standard messages it is asked for, faults injected into the store, procedures
// run as tasks of one name, and the version registry read back.

#include "storage/testing/storage_testing.h"
#include "store/layout.h"
#include "store/store.h"
#include "tasks/task_runner.h"

#include <QObject>
#include <QString>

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

using testing::createWithRecords;
using testing::Gate;
using testing::gateWaiting;
using testing::halts;
using testing::openGate;
using testing::recordsOf;
using testing::waitForTaskEnd;

// One test's world. Construct it first in every test function.
class Environment : public testing::Environment {
public:
    Environment();
    ~Environment();

    // The messages the handler was asked for, and the answer it gives to message 2.
    std::vector<RaisedMessage> raised;
    int keyRebuildAnswer = 0;
};

Environment& environment();

// Runs `procedure` as a task of its own and waits until it has ended; false on a timeout.
bool runTask(ProcedureFactory procedure, int timeoutMs = 10000);
// Starts it without waiting.
TaskId startTestTask(ProcedureFactory procedure);

// The text a box shows for a message text with "|" line breaks.
QString shown(const QString& text);

// Every entry of the version registry in `folder` (none when it has no registry).
std::vector<RegistryEntry> registryEntries(const QString& folder);

// The child process of the crash test: opens a file through the kit and is killed inside the
// open, after the crash marker was written. Started by the test with crashChildVariable set to
// the data directory.
inline constexpr const char* crashChildVariable = "STORAGE_TEST_CRASH_INSIDE_OPEN";
int runCrashChild(int argc, char** argv);

} // namespace orv::storage::test
