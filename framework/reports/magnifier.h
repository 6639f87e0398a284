#pragma once
// The magnifier of the marking preview: while the pointer is over a page of the grid, a window
// shows that page larger. It runs on a task of its own; the preview asks it to close (the close
// is queued to its task) when the pointer leaves the page, and it closes too when its task is
// closed down. The window never takes the focus or the pointer from the preview.

#include "report/page_image.h"
#include "tasks/task.h"
#include "tasks/task_context.h"
#include "tasks/task_runner.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <coroutine>
#include <memory>

namespace orv::reports {

inline const QString magnifierName = QStringLiteral("Magnifier");

// The page, drawn across the window's width; the part shown follows the pointer's height on the
// page (0 top .. 1 bottom).
class MagnifierView : public QWidget {
public:
    MagnifierView(report::PageImage page, QRect geometry);
    void setFocusHeight(double fraction);
    double focusHeight() const { return focusHeight_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    report::PageImage page_;
    double focusHeight_ = 0;
};

// Shared by the preview and the magnifier's task.
class MagnifierLink {
public:
    // Queues the close to the magnifier's task (at once effective when it has not shown yet).
    void requestClose();
    bool closeRequested() const { return closeRequested_; }
    MagnifierView* view() const { return view_; }

    // For the magnifier's task.
    struct Closed {
        MagnifierLink& link;
        bool await_ready() const { return link.closeRequested_; }
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const {}
        ~Closed();
    };
    Closed closed() { return Closed{*this}; }
    void setView(MagnifierView* view) { view_ = view; }

private:
    bool closeRequested_ = false;
    QPointer<MagnifierView> view_;
    std::coroutine_handle<> waiter_;
    TaskContext* task_ = nullptr;
};

// Where the magnifier goes for a preview area `area` (screen coordinates) and the pointer's
// height in it: 85 % of its width, its height / 2.2, 7.5 % of its width from its left edge, in
// the lower part when the pointer is in the upper half and near the top otherwise.
QRect magnifierGeometry(const QRect& area, int pointerY);

// Starts the magnifier of `pageFile` on a task of its own.
TaskId startMagnifier(std::shared_ptr<MagnifierLink> link, QString pageFile, QRect geometry);

} // namespace orv::reports
