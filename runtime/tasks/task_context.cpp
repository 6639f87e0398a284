/*
 * Keeps apart what belongs to each task and swaps it when another task takes over. Objects
 * registered as task-private stay at their addresses; a switch copies their bytes out to the task
 * being left and copies in those of the next one. Saved contents are matched to objects by
 * registration order, so registration has to be over before the first switch.
 */
#include "tasks/task_context.h"

#include <QtGlobal>

#include <cstring>

namespace orv {
namespace {

struct PrivateRegion {
    void* object;
    std::size_t size;
};

std::vector<PrivateRegion>& privateRegions() {
    static std::vector<PrivateRegion> regions;
    return regions;
}

// Null stands for the main context.
TaskContext* running = nullptr;
bool switchedOnce = false; // the task-private regions are fixed from the first switch on

void saveInto(std::vector<std::vector<std::byte>>& saved) {
    const auto& regions = privateRegions();
    saved.resize(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        auto* bytes = static_cast<const std::byte*>(regions[i].object);
        saved[i].assign(bytes, bytes + regions[i].size);
    }
}

void restoreFrom(const std::vector<std::vector<std::byte>>& saved) {
    const auto& regions = privateRegions();
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // A task that has not been switched out yet has nothing saved and starts with zeroed
        // objects.
        if (i < saved.size() && saved[i].size() == regions[i].size)
            std::memcpy(regions[i].object, saved[i].data(), regions[i].size);
        else
            std::memset(regions[i].object, 0, regions[i].size);
    }
}

} // namespace

std::size_t TaskContext::nextLocalSlot() {
    static std::size_t next = 0;
    return next++;
}

TaskContext::~TaskContext() {
    // Keeps `running` from pointing at a destroyed context.
    if (running == this)
        switchToTask(mainTask());
}

void TaskContext::requestCloseDown() {
    if (closingDown_)
        return;
    closingDown_ = true;
    // A listener may remove itself or others while running: walk by token.
    for (int token = 0; token < nextListenerToken_; ++token) {
        auto found = closeDownListeners_.find(token);
        if (found != closeDownListeners_.end()) {
            // Called through a copy, because a listener that removes itself destroys the stored
            // function.
            auto listener = found->second;
            listener();
        }
    }
}

int TaskContext::addCloseDownListener(std::function<void()> listener) {
    int token = nextListenerToken_++;
    if (closingDown_)
        listener();
    closeDownListeners_.emplace(token, std::move(listener));
    return token;
}

void TaskContext::removeCloseDownListener(int token) {
    closeDownListeners_.erase(token);
}

TaskContext& mainTask() {
    static TaskContext main;
    return main;
}

TaskContext& currentTask() {
    return running ? *running : mainTask();
}

void switchToTask(TaskContext& task) {
    TaskContext& from = currentTask();
    if (&from == &task)
        return;
    // Saving comes first: both steps work on the same addresses, and restoring would overwrite the
    // old task's contents.
    saveInto(from.savedPrivates_);
    restoreFrom(task.savedPrivates_);
    running = &task;
    switchedOnce = true;
}

// The object is saved and restored as raw bytes, so it must be trivially copyable and outlive the
// switches.
void registerTaskPrivate(void* object, std::size_t size) {
    Q_ASSERT_X(!switchedOnce, "registerTaskPrivate", "registered after a task switch");
    privateRegions().push_back({object, size});
}

} // namespace orv
