/*
 * Runs tasks as coroutines from the Qt event loop. Starting a task or resuming a waiting one only
 * queues a handle; a posted drain later switches to the task's context, resumes the handle and
 * switches back to the main context. A finished task is marked first and freed once the drain's
 * resumptions are over, and then the callbacks waiting for other tasks to end are checked.
 * Instance claims are kept here too, by name.
 */
#include "tasks/task_runner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace orv {

// The coroutine at the bottom of every task: it makes the task's first procedure, awaits it and
// reports what escapes it. Suspends at its end so that the runner destroys it from outside.
struct RootCoroutine {
    struct promise_type {
        RootCoroutine get_return_object() noexcept {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The first procedure is not made until the runner resumes the task, by which time start()
        // has filled in the record.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); } // runRoot catches everything
    };
    std::coroutine_handle<promise_type> handle;
};

// Must outlive the root frame, which holds a plain pointer to it. The factory stays here as long
// as the task, so a lambda's captures remain valid while its coroutine runs.
struct TaskRecord {
    std::unique_ptr<TaskContext> context;
    QString name;
    ProcedureFactory factory;
    std::coroutine_handle<> root;
    bool ended = false;
};

class TaskRunner {
public:
    static TaskRunner& instance() {
        static TaskRunner runner;
        return runner;
    }

    TaskId start(const QString& name, ProcedureFactory factory);
    void queue(TaskContext& task, std::coroutine_handle<> handle);
    void cancel(std::coroutine_handle<> handle);
    // Only marks the record: the root coroutine calls this while still running, so its frame
    // cannot be destroyed yet.
    void ended(TaskRecord& record) { record.ended = true; }
    void report(const QString& name, const QString& what) const;
    void setReporter(TaskFailureReporter reporter) { reporter_ = std::move(reporter); }
    TaskRecord* find(TaskId id) const;
    std::vector<TaskId> running() const;
    void closeDownAll();
    int whenOthersEnded(TaskContext* except, std::function<void()> callback);
    void removeEndWaiter(int token) { endWaiters_.erase(token); }
    bool othersRunning(const TaskContext* except) const;
    void destroyAll();

    std::map<QString, TaskId> claims;

private:
    struct Resume {
        TaskContext* task;
        std::coroutine_handle<> handle;
    };
    struct EndWaiter {
        TaskContext* except;
        std::function<void()> callback;
    };

    void postDrain();
    void drain();
    void removeEnded();
    void notifyEndWaiters();
    QObject* dispatcher();

    std::map<TaskId, std::unique_ptr<TaskRecord>> tasks_;
    std::deque<Resume> queue_;
    std::map<int, EndWaiter> endWaiters_;
    TaskFailureReporter reporter_;
    QPointer<QObject> dispatcher_;
    TaskId nextId_ = 1;
    int nextWaiterToken_ = 0;
    bool drainPosted_ = false;
    // While set, a newly started task is asked to close down at once; cleared when no task is
    // left.
    bool closingAll_ = false;
    bool quitConnected_ = false;
};

namespace {

RootCoroutine runRoot(TaskRecord* record) {
    try {
        // Made inside the try block so that a factory that throws is reported too. Leaving the
        // block destroys the procedure's frame before the task is marked as ended.
        Proc procedure = record->factory();
        co_await std::move(procedure);
    } catch (const TaskCancelled&) {
        qWarning("Task %s ended: it kept waiting after its close-down", qPrintable(record->name));
    } catch (...) {
        TaskRunner::instance().report(record->name, describeException(std::current_exception()));
    }
    TaskRunner::instance().ended(*record);
}

} // namespace

QObject* TaskRunner::dispatcher() {
    // The object is a child of the application and dies with it; the QPointer then reads null and
    // a new one is made.
    if (!dispatcher_) {
        Q_ASSERT_X(QCoreApplication::instance(), "orv::startTask", "tasks need a QCoreApplication");
        dispatcher_ = new QObject(QCoreApplication::instance());
    }
    return dispatcher_;
}

TaskId TaskRunner::start(const QString& name, ProcedureFactory factory) {
    auto record = std::make_unique<TaskRecord>();
    record->context = std::make_unique<TaskContext>();
    record->context->id_ = nextId_++;
    record->name = name;
    record->factory = std::move(factory);
    record->root = runRoot(record.get()).handle;
    TaskId id = record->context->id_;
    TaskContext& context = *record->context;
    std::coroutine_handle<> root = record->root;
    tasks_.emplace(id, std::move(record));
    if (closingAll_)
        context.requestCloseDown();
    if (!quitConnected_) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, dispatcher(),
                         [] { destroyAllTasks(); });
        quitConnected_ = true;
    }
    queue(context, root);
    return id;
}

void TaskRunner::queue(TaskContext& task, std::coroutine_handle<> handle) {
    queue_.push_back({&task, handle});
    postDrain();
}

void TaskRunner::cancel(std::coroutine_handle<> handle) {
    // A handle whose frame is being destroyed must not be resumed later; OtherTasksEnded calls
    // this from its destructor.
    std::erase_if(queue_, [handle](const Resume& entry) { return entry.handle == handle; });
}

void TaskRunner::postDrain() {
    if (drainPosted_)
        return;
    drainPosted_ = true;
    QMetaObject::invokeMethod(
        dispatcher(), [this] { drain(); }, Qt::QueuedConnection);
}

// Resumes what was queued before this turn; what those resumptions queue waits for the next
// turn, so window events get their turn between tasks.
void TaskRunner::drain() {
    // Cleared before resuming, so that work queued by a task can post the next drain.
    drainPosted_ = false;
    std::size_t count = queue_.size();
    // Three entries at the start mean at most three resumptions, even if the first queues a
    // fourth. cancel() can shorten the queue on the way, hence the empty test.
    for (std::size_t i = 0; i < count && !queue_.empty(); ++i) {
        Resume entry = queue_.front();
        queue_.pop_front();
        switchToTask(*entry.task);
        entry.handle.resume();
        // Event handlers that run between tasks must find the main context's private objects in
        // place.
        switchToTask(mainTask());
    }
    removeEnded();
    notifyEndWaiters();
    if (!queue_.empty())
        postDrain();
}

void TaskRunner::removeEnded() {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (!it->second->ended) {
            ++it;
            continue;
        }
        // Out of the map before any destructor runs. The context is freed at the end of this pass,
        // after the frame that uses it.
        std::unique_ptr<TaskRecord> record = std::move(it->second);
        it = tasks_.erase(it);
        std::erase_if(queue_, [&](const Resume& entry) { return entry.task == record->context.get(); });
        record->root.destroy();
    }
    if (tasks_.empty())
        closingAll_ = false;
}

bool TaskRunner::othersRunning(const TaskContext* except) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [except](const auto& entry) {
        return !entry.second->ended && entry.second->context.get() != except;
    });
}

void TaskRunner::notifyEndWaiters() {
    for (auto it = endWaiters_.begin(); it != endWaiters_.end();) {
        if (othersRunning(it->second.except)) {
            ++it;
            continue;
        }
        // Removed before the call, so a callback runs once at most.
        auto callback = std::move(it->second.callback);
        it = endWaiters_.erase(it);
        callback();
    }
}

int TaskRunner::whenOthersEnded(TaskContext* except, std::function<void()> callback) {
    int token = nextWaiterToken_++;
    endWaiters_.emplace(token, EndWaiter{except, std::move(callback)});
    // Without this nothing would check the waiter when no other task is running. It also means the
    // callback never runs inside this call.
    postDrain();
    return token;
}

void TaskRunner::closeDownAll() {
    // With no tasks the flag stays off; otherwise it would close the next one started.
    closingAll_ = !tasks_.empty();
    // Collected first, because listeners may start tasks and so change the map. Those are asked to
    // close by start().
    std::vector<TaskContext*> contexts;
    for (const auto& [id, record] : tasks_)
        contexts.push_back(record->context.get());
    for (TaskContext* context : contexts)
        context->requestCloseDown();
}

void TaskRunner::report(const QString& name, const QString& what) const {
    if (reporter_)
        reporter_(name, what);
    else
        qCritical("Task %s failed: %s", qPrintable(name), qPrintable(what));
}

TaskRecord* TaskRunner::find(TaskId id) const {
    auto found = tasks_.find(id);
    return found == tasks_.end() || found->second->ended ? nullptr : found->second.get();
}

std::vector<TaskId> TaskRunner::running() const {
    std::vector<TaskId> ids;
    for (const auto& [id, record] : tasks_)
        if (!record->ended)
            ids.push_back(id);
    return ids;
}

void TaskRunner::destroyAll() {
    auto tasks = std::move(tasks_);
    tasks_.clear();
    queue_.clear();
    // Newest first: a task started later may live in what an older one holds (every window is in
    // the frame task's document area), so its exit steps must run while that still exists.
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
        // Destructors of the task's locals must see its own private objects and per-task data.
        switchToTask(*it->second->context);
        it->second->root.destroy();
        switchToTask(mainTask());
    }
    closingAll_ = false;
    // Callbacks such as the one given to closeDownAllTasks() run here; a waiting task's own entry
    // was withdrawn when its frame was destroyed.
    notifyEndWaiters();
}

TaskId startTask(const QString& name, ProcedureFactory procedure) {
    return TaskRunner::instance().start(name, std::move(procedure));
}

bool taskRunning(TaskId id) {
    return TaskRunner::instance().find(id) != nullptr;
}

std::vector<TaskId> runningTasks() {
    return TaskRunner::instance().running();
}

QString taskName(TaskId id) {
    TaskRecord* record = TaskRunner::instance().find(id);
    return record ? record->name : QString();
}

TaskContext* findTask(TaskId id) {
    TaskRecord* record = TaskRunner::instance().find(id);
    return record ? record->context.get() : nullptr;
}

void resumeLater(TaskContext& task, std::coroutine_handle<> handle) {
    TaskRunner::instance().queue(task, handle);
}

void cancelResume(std::coroutine_handle<> handle) {
    TaskRunner::instance().cancel(handle);
}

void setTaskFailureReporter(TaskFailureReporter reporter) {
    TaskRunner::instance().setReporter(std::move(reporter));
}

QString describeException(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// The request covers the calling task too, so the callback also waits for that one to end. With no
// tasks it still runs, on the next drain.
void closeDownAllTasks(std::function<void()> whenAllEnded) {
    TaskRunner& runner = TaskRunner::instance();
    runner.closeDownAll();
    runner.whenOthersEnded(nullptr, std::move(whenAllEnded));
}

bool OtherTasksEnded::await_ready() const {
    return !TaskRunner::instance().othersRunning(&currentTask());
}

void OtherTasksEnded::await_suspend(std::coroutine_handle<> handle) {
    waiter = handle;
    task = &currentTask();
    TaskRunner& runner = TaskRunner::instance();
    for (TaskId id : runner.running()) {
        TaskContext* other = findTask(id);
        if (other != task)
            other->requestCloseDown();
    }
    TaskContext* self = task;
    // Resumes through the queue, so that the waiting task continues with its own context in place.
    token = runner.whenOthersEnded(self, [self, handle] { resumeLater(*self, handle); });
}

// Covers a frame destroyed while waiting: before the callback has fired the waiter is withdrawn,
// and between that and the resumption the queued handle is.
OtherTasksEnded::~OtherTasksEnded() {
    if (!waiter)
        return;
    TaskRunner::instance().removeEndWaiter(token);
    cancelResume(waiter);
}

OtherTasksEnded closeDownOtherTasks() {
    return {};
}

void destroyAllTasks() {
    TaskRunner::instance().destroyAll();
}

InstanceClaim::InstanceClaim(const QString& name) : name_(name) {}

// The source is left with an empty name, which means it holds nothing and releases nothing.
InstanceClaim::InstanceClaim(InstanceClaim&& other) noexcept : name_(std::exchange(other.name_, {})) {}

InstanceClaim& InstanceClaim::operator=(InstanceClaim&& other) noexcept {
    if (this != &other) {
        release();
        name_ = std::exchange(other.name_, {});
    }
    return *this;
}

InstanceClaim::~InstanceClaim() {
    release();
}

void InstanceClaim::release() {
    if (!name_.isEmpty())
        TaskRunner::instance().claims.erase(name_);
    name_.clear();
}

InstanceClaim claimInstance(const QString& name) {
    auto& claims = TaskRunner::instance().claims;
    auto held = claims.find(name);
    // A second claim is refused even to the task that holds the name; the caller gets an empty
    // claim.
    if (held != claims.end())
        return {};
    claims.emplace(name, currentTask().id());
    return InstanceClaim(name);
}

// 0 also comes back for a claim made in the main context, whose id is 0.
TaskId instanceHolder(const QString& name) {
    const auto& claims = TaskRunner::instance().claims;
    auto held = claims.find(name);
    return held == claims.end() ? 0 : held->second;
}

} // namespace orv
