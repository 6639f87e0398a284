/*
 * Shows one report page enlarged in a window owned by a coroutine task. The preview and the task
 * share a MagnifierLink: through it the preview asks for the close and moves the focus, while the
 * task publishes its view and waits on closed(). A close requested before the task starts ends it
 * before the page is loaded.
 */
#include "framework/reports/magnifier.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace orv::reports {

namespace {

constexpr double widthShare = 0.85;
constexpr double heightDivisor = 2.2;
constexpr double leftShare = 0.075;
constexpr double edgeShare = 0.04;

Proc Magnifier(std::shared_ptr<MagnifierLink> link, QString pageFile, QRect geometry) {
    if (link->closeRequested())
        co_return;
    report::PageImage page;
    page.load(pageFile);
    MagnifierView view(std::move(page), geometry);
    link->setView(&view);
    const int listener = currentTask().addCloseDownListener([link] { link->requestClose(); });
    view.show();
    co_await link->closed();
    currentTask().removeCloseDownListener(listener);
    link->setView(nullptr);
}

} // namespace

MagnifierView::MagnifierView(report::PageImage page, QRect geometry)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      page_(std::move(page)) {
    setObjectName(magnifierName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(geometry);
}

void MagnifierView::setFocusHeight(double fraction) {
    focusHeight_ = std::clamp(fraction, 0.0, 1.0);
    update();
}

void MagnifierView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!page_.isNull()) {
        const double scale = double(width()) / page_.sizeInMils().width();
        const double pageHeight = page_.sizeInMils().height() * scale;
        const double hidden = std::max(0.0, pageHeight - height());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // An 8500 x 11000 mil page in an 850 x 409 window scales to 1100 high, so 691 are hidden
        // and focus 0.5 draws the page from -345.5.
        report::renderPage(page_, painter, QRectF(0, -hidden * focusHeight_, width(), pageHeight));
    }
    painter.setPen(QPen(QColor(0, 0, 139), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void MagnifierLink::requestClose() {
    closeRequested_ = true;
    if (waiter_ && task_) {
        // Emptying waiter_ keeps a second request from resuming the coroutine twice and leaves
        // ~Closed nothing to cancel.
        resumeLater(*task_, std::exchange(waiter_, {}));
    }
}

void MagnifierLink::Closed::await_suspend(std::coroutine_handle<> waiter) {
    link.waiter_ = waiter;
    link.task_ = &currentTask();
}

MagnifierLink::Closed::~Closed() {
    // Still set when the coroutine is destroyed while it waits with no close requested.
    if (link.waiter_) {
        cancelResume(link.waiter_);
        link.waiter_ = {};
    }
}

QRect magnifierGeometry(const QRect& area, int pointerY) {
    const int width = int(area.width() * widthShare);
    const int height = int(area.height() / heightDivisor);
    const int left = area.left() + int(area.width() * leftShare);
    const int edge = int(area.height() * edgeShare);
    const bool pointerInUpperHalf = pointerY < area.top() + area.height() / 2;
    // In a 1000 x 900 area at the origin the window is 850 x 409: a pointer at 200 puts its top at
    // 899 - 36 - 409 = 454, a pointer at 600 puts it at 36.
    const int top = pointerInUpperHalf ? area.bottom() - edge - height : area.top() + edge;
    return QRect(left, top, width, height);
}

TaskId startMagnifier(std::shared_ptr<MagnifierLink> link, QString pageFile, QRect geometry) {
    return startTask(magnifierName,
                     [link, pageFile, geometry] { return Magnifier(link, pageFile, geometry); });
}

} // namespace orv::reports
