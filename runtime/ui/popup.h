#pragma once
// Pop-up menus, awaited without a nested event loop:
//
//   int item = co_await ui::popup(window, "&Incorporar|&Modificar|~&Eliminar|-|~&Seleccionar");
//
// Items are separated by "|"; "-" is a separator line (it takes no number), a leading "~" greys
// an item out. The answer is the chosen item's 1-based number among the items that are not
// separators, 0 when the menu was dismissed. The menu opens at the mouse pointer.

#include "tasks/task_context.h"

#include <QString>

#include <coroutine>
#include <memory>

class QMenu;

namespace orv::ui {

class Window;

class PopupAwaiter {
public:
    PopupAwaiter(Window& window, QString items);
    ~PopupAwaiter();
    PopupAwaiter(const PopupAwaiter&) = delete;
    PopupAwaiter& operator=(const PopupAwaiter&) = delete;

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter);
    int await_resume() const { return answer_; }

private:
    void finish(int answer);

    Window& window_;
    QString items_;
    TaskContext* task_ = nullptr;
    std::coroutine_handle<> waiter_;
    std::unique_ptr<QMenu> menu_;
    int answer_ = 0;
    int closeDownListener_ = -1;
};

[[nodiscard]] inline PopupAwaiter popup(Window& window, QString items) {
    return PopupAwaiter(window, std::move(items));
}

} // namespace orv::ui
