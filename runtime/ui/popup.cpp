/*
 * Builds a menu from a string of items and suspends the caller until one is chosen, the menu is
 * dismissed or the task closes down. All three end in finish(), where the first to arrive clears
 * waiter_ and so turns the later ones away.
 */
#include "ui/popup.h"

#include "tasks/task_runner.h"
#include "ui/window.h"

#include <QCursor>
#include <QMenu>

namespace orv::ui {

PopupAwaiter::PopupAwaiter(Window& window, QString items) : window_(window), items_(std::move(items)) {}

PopupAwaiter::~PopupAwaiter() {
    if (!waiter_)
        return;
    cancelResume(waiter_);
    task_->removeCloseDownListener(closeDownListener_);
    menu_.reset();
}

// When this returns true no menu is built and the caller gets the initial answer_, 0.
bool PopupAwaiter::await_ready() const {
    return currentTask().closingDown() || !window_.isOpen();
}

void PopupAwaiter::await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    task_ = &currentTask();
    menu_ = std::make_unique<QMenu>(window_.clientWidget());
    int number = 0;
    for (const QString& item : items_.split(u'|', Qt::SkipEmptyParts)) {
        if (item == u"-") {
            menu_->addSeparator();
            continue;
        }
        bool greyed = item.startsWith(u'~');
        QAction* action = menu_->addAction(greyed ? item.mid(1) : item);
        action->setEnabled(!greyed);
        // Greyed items take a number too, separators do not: in "A|-|~B|C", C is 3.
        int chosen = ++number;
        QObject::connect(action, &QAction::triggered, menu_.get(), [this, chosen] { finish(chosen); });
    }
    // Dismissing reports after a choice would have been made: triggered follows aboutToHide.
    QObject::connect(menu_.get(), &QMenu::aboutToHide, menu_.get(), [this] {
        QMetaObject::invokeMethod(
            menu_.get(), [this] { finish(0); }, Qt::QueuedConnection);
    });
    closeDownListener_ = task_->addCloseDownListener([this] { finish(0); });
    menu_->popup(QCursor::pos());
}

void PopupAwaiter::finish(int answer) {
    if (!waiter_)
        return;
    answer_ = answer;
    task_->removeCloseDownListener(std::exchange(closeDownListener_, -1));
    // Deleted later because this may run inside one of the menu's own signals.
    menu_.release()->deleteLater();
    resumeLater(*task_, std::exchange(waiter_, {}));
}

} // namespace orv::ui
