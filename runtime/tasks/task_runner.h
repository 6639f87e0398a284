#pragma once
// Running procedures as tasks (the program's threads) on the Qt main thread.
//
// Every resumption of a task goes through the event loop and through switchToTask(), so exactly
// one task runs program code at a time and it always sees its own task-private objects. A task
// never resumes inside another task's code: waking a task only queues it.
//
// Close-down: closeDownAllTasks() asks every task to end. Each of its windows then delivers one
// close-down event, so every procedure runs its exit step and returns to its caller, whose own
// window then delivers its close-down event, and so on up to the task's first procedure. Message
// boxes awaited by a closing task answer at once with their escape answer. A procedure that waits
// on a window again after its close-down event gets TaskCancelled thrown from the wait, which
// ends the task (a procedure that ignores close-down cannot keep the program from ending): the
// exception unwinds every procedure of the task, so exit steps that run from destructors (the
// procedure skeleton's) still run, innermost procedure first; code after the waits does not.

#include "tasks/task.h"
#include "tasks/task_context.h"

#include <QString>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace orv {

using TaskId = std::uint64_t;

// Makes the task's first procedure. Called inside the new task, so what it creates belongs there.
using ProcedureFactory = std::function<Proc()>;

// Starts `procedure` on a new task and returns at once, before the procedure runs; the task begins
// on the next turn of the event loop with no request, no response, no file open and zeroed
// task-private objects. `name` (the procedure name) identifies the task in reports and tests.
TaskId startTask(const QString& name, ProcedureFactory procedure);

bool taskRunning(TaskId id);
std::vector<TaskId> runningTasks();
// The name given to startTask(); empty for the main context or an unknown id.
QString taskName(TaskId id);
TaskContext* findTask(TaskId id);

// Queues `handle` to be resumed inside `task` on a later turn of the event loop. An awaiter that
// is destroyed before it was resumed cancels its entry with cancelResume().
void resumeLater(TaskContext& task, std::coroutine_handle<> handle);
void cancelResume(std::coroutine_handle<> handle);

// What escapes a task's first procedure. The default reporter writes to the Qt log with
// qCritical; the window layer installs one that shows a message box.
using TaskFailureReporter = std::function<void(const QString& taskName, const QString& what)>;
void setTaskFailureReporter(TaskFailureReporter reporter);
// The text a reporter is given for a caught exception.
QString describeException(std::exception_ptr failure);

// Thrown by the waits of a task that keeps waiting after its close-down (see above). Not reported
// as a failure.
struct TaskCancelled : std::exception {
    const char* what() const noexcept override { return "task cancelled after close-down"; }
};

// Asks every task to close down; `whenAllEnded` runs (from the event loop) once none is left,
// at once when none is running.
void closeDownAllTasks(std::function<void()> whenAllEnded);

// Awaitable for a procedure that outlives the others (the frame): asks every other task to close
// down and resumes when they have all ended.
struct OtherTasksEnded {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const {}
    ~OtherTasksEnded();

    std::coroutine_handle<> waiter;
    TaskContext* task = nullptr;
    int token = -1;
};
OtherTasksEnded closeDownOtherTasks();

// Destroys every task's suspended frames without resuming them, the newest task first (a task
// started later may live in what an older one holds: every window is in the frame task's
// document area). No code after a suspended wait runs, but the destructors of every procedure's
// locals do, innermost procedure first, each task switched in while its frames go (its
// task-private objects and locals in place). Exit steps that run from destructors therefore do
// run here: the procedure skeleton's (releasing its files, saving its placement while its window
// is still open, setting SharedResponse, closing its window); exit code written after a
// procedure's event loop does not. For the end of the run, while the QApplication still exists;
// connected to QCoreApplication::aboutToQuit by the first startTask().
void destroyAllTasks();

// One instance per name across tasks (the main menu, the cash register): the claim is held by
// the task that made it until the claim object is destroyed. An empty claim (operator bool false)
// means another task holds the name; that task is then instanceHolder(name).
class InstanceClaim {
public:
    InstanceClaim() = default;
    InstanceClaim(InstanceClaim&& other) noexcept;
    InstanceClaim& operator=(InstanceClaim&& other) noexcept;
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;
    ~InstanceClaim();

    explicit operator bool() const { return !name_.isEmpty(); }

private:
    friend InstanceClaim claimInstance(const QString& name);
    explicit InstanceClaim(const QString& name);
    void release();
    QString name_;
};

// Claims `name` for the running task; empty when another task holds it.
InstanceClaim claimInstance(const QString& name);
// The task holding `name`, or 0.
TaskId instanceHolder(const QString& name);

} // namespace orv
