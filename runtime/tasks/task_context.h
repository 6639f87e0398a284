#pragma once
// The program's threads are tasks: cooperative coroutines on the Qt main thread. Only one runs
// program code at a time, and a switch happens only where a task waits for its next event.
// This header holds what each task keeps apart from the others.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv {

class TaskContext {
public:
    TaskContext() = default;
    TaskContext(const TaskContext&) = delete;
    TaskContext& operator=(const TaskContext&) = delete;
    ~TaskContext();

    // 0 for the main context; tasks count from 1 and numbers are never reused in a run.
    std::uint64_t id() const { return id_; }

    // Close-down: once asked, the task is to run its exit steps and end. Listeners (the task's
    // windows and message boxes) run at the request, in the order they were added; a listener
    // added after the request runs at once.
    bool closingDown() const { return closingDown_; }
    void requestCloseDown();
    int addCloseDownListener(std::function<void()> listener);
    void removeCloseDownListener(int token);

    // One T per task, value-initialised on first use and destroyed with the task. Every type has
    // a slot number of its own for the run, so finding a task's T costs an index, not a lookup:
    // the record store asks for its part on every operation.
    template <class T> T& local() {
        static const std::size_t index = nextLocalSlot();
        if (index >= locals_.size())
            locals_.resize(index + 1);
        auto& slot = locals_[index];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    static std::size_t nextLocalSlot();

    friend void switchToTask(TaskContext&);
    friend class TaskRunner;
    std::uint64_t id_ = 0;
    bool closingDown_ = false;
    int nextListenerToken_ = 0;
    std::map<int, std::function<void()>> closeDownListeners_;
    std::vector<std::shared_ptr<void>> locals_;
    // Contents of the task-private objects while another task runs; empty until first switched out.
    std::vector<std::vector<std::byte>> savedPrivates_;
};

// The task that runs now. Outside any task (start-up, tests) it is the main context.
TaskContext& currentTask();
TaskContext& mainTask();

// Makes `task` the running task: the task-private objects of the one running so far are saved
// into it and those of `task` put in place (zeroed when `task` has never run).
void switchToTask(TaskContext& task);

// Task-private objects live at fixed addresses (the record buffers: code reads `INV.CODIGO`) and
// every task sees its own contents. Register each one once, before the first task switch
// (asserted in debug builds).
void registerTaskPrivate(void* object, std::size_t size);

template <class T> T& taskLocal() {
    return currentTask().local<T>();
}

} // namespace orv
