/*
 * Draws report pages as a grid of cells or as one zoomed page, and turns mouse input into page and
 * mark signals. Both views take their pages from a shared PageCache, which loads page files on
 * demand and also keeps finished grid pixmaps. Page numbers are 1-based throughout, with 0 for no
 * page. The marks belong to the caller: the views only read them through a pointer and report
 * clicks, so the owner must change them and have the view repainted.
 */
#include "framework/reports/page_view.h"

#include "framework/reports/preview_display.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace orv::reports {

namespace {

constexpr int keptPages = 64;
constexpr int keptRenderingBytes = 64 * 1024 * 1024;
constexpr double letterAspect = 11.0 / 8.5;
constexpr int markGap = 4;

} // namespace

PageCache::PageCache(report::PreviewQueue queue)
    : queue_(std::move(queue)), pages_(keptPages), renderings_(keptRenderingBytes) {}

// The reference points into the cache and holds only until the entry is evicted, so use it before
// asking for another page. A number out of range gives the empty page.
const report::PageImage& PageCache::page(int number) {
    if (number < 1 || number > pageCount())
        return empty_;
    if (const report::PageImage* kept = pages_.object(number))
        return *kept;
    auto* loaded = new report::PageImage;
    loaded->load(queue_[number - 1]);
    // The page is kept however the load went, so its file is not read again until the entry is
    // evicted.
    pages_.insert(number, loaded);
    return *loaded;
}

QPixmap PageCache::rendered(int number, QSize size) {
    // The size is part of the key, so a resized grid renders anew and pixmaps of the old size age
    // out.
    const QString key = QStringLiteral("%1:%2x%3").arg(number).arg(size.width()).arg(size.height());
    if (const QPixmap* kept = renderings_.object(key))
        return *kept;
    auto* pixmap = new QPixmap(size);
    pixmap->fill(Qt::white);
    {
        QPainter painter(pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        report::renderPage(page(number), painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Copied before the insert because the cache takes ownership and deletes at once a pixmap
    // whose cost exceeds the whole limit. The copy shares the pixel data.
    const QPixmap result = *pixmap;
    // Cost is counted in bytes at 4 per pixel: an 850 x 1100 page costs 3,740,000, so 17 of them
    // fit in the 64 MiB limit.
    renderings_.insert(key, pixmap, std::max<qsizetype>(1, qsizetype(size.width()) * size.height() * 4));
    return result;
}

double PageCache::aspectRatio() {
    // Height over width of page 1, worked out once and used for every cell; letter size stands in
    // when page 1 gives no usable ratio.
    if (aspectRatio_ <= 0) {
        const double ratio = page(1).aspectRatio();
        aspectRatio_ = ratio > 0 ? ratio : letterAspect;
    }
    return aspectRatio_;
}

QSize PageCache::pagePixels(int dpi) {
    QSize mils = page(1).sizeInMils();
    if (mils.isEmpty())
        mils = QSize(8500, 11000);
    // A mil is a thousandth of an inch, so 8500 x 11000 mils at 96 dpi give 816 x 1056 pixels.
    return QSize(qRound(mils.width() * dpi / 1000.0), qRound(mils.height() * dpi / 1000.0));
}

void drawMarkIcon(QPainter& painter, const QRect& rect, bool marked) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel outline inside rect.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (marked) {
        QPainterPath tick;
        tick.moveTo(rect.left() + rect.width() * 0.22, rect.top() + rect.height() * 0.52);
        tick.lineTo(rect.left() + rect.width() * 0.42, rect.top() + rect.height() * 0.74);
        tick.lineTo(rect.left() + rect.width() * 0.80, rect.top() + rect.height() * 0.26);
        painter.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.restore();
}

PageGridView::PageGridView(PageCache& cache, QWidget* parent) : QWidget(parent), cache_(cache) {
    // Without tracking, move events would arrive only while a button is held, and the magnifier
    // could not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(shade);
}

void PageGridView::showPages(int first, int across, int down, const std::vector<bool>* marks, bool centred) {
    first_ = first;
    across_ = across;
    down_ = down;
    // Kept as a pointer, not copied: the vector must outlive its use here and have an entry for
    // every page shown. Null means no mark icons.
    marks_ = marks;
    centred_ = centred;
    layoutCells();
    update();
}

void PageGridView::layoutCells() {
    cells_ = gridCells(size(), across_, down_, cache_.aspectRatio(), centred_);
    // The last screen may have fewer pages than cells: with 10 pages and first_ at 9, two cells
    // are kept. The other methods rely on this when they turn a cell index into a page number.
    const int shown = std::max(0, cache_.pageCount() - first_ + 1);
    if (int(cells_.size()) > shown)
        cells_.resize(std::size_t(shown));
}

QRect PageGridView::markRect(const QRect& cell) const {
    // right() is the last pixel inside the cell, hence the + 1, which leaves exactly markGap
    // pixels free beside the icon.
    return QRect(cell.right() - markIconSize - markGap + 1, cell.top() + markGap, markIconSize, markIconSize);
}

int PageGridView::pageAt(QPoint point) const {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].contains(point))
            return first_ + int(i);
    }
    return 0;
}

void PageGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const QRect& cell = cells_[i];
        // Cells outside the exposed area are skipped, which also avoids rendering their pages.
        if (!event->rect().intersects(cell))
            continue;
        const int page = first_ + int(i);
        painter.drawPixmap(cell.topLeft(), cache_.rendered(page, cell.size()));
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (marks_)
            drawMarkIcon(painter, markRect(cell), (*marks_)[std::size_t(page - 1)]);
    }
}

void PageGridView::resizeEvent(QResizeEvent*) {
    layoutCells();
}

void PageGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int page = pageAt(at);
    if (page == 0)
        return;
    // The icon lies inside the cell, so it is tested first; otherwise a click on it would count as
    // a click on the page.
    if (marks_ && markRect(cells_[std::size_t(page - first_)]).contains(at))
        emit markClicked(page);
    else
        emit pageClicked(page);
}

void PageGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int page = pageAt(at);
    // The change of page is announced before the height on it, and also when the pointer enters
    // the gap between cells.
    pointerAt(page);
    if (page == 0)
        return;
    const QRect& cell = cells_[std::size_t(page - first_)];
    // 0 at the top of the cell and nearing 1 at its bottom: 50 pixels down a 200 pixel cell gives
    // 0.25.
    emit pointerMoved(page, double(at.y() - cell.top()) / std::max(1, cell.height()));
}

void PageGridView::leaveEvent(QEvent*) {
    pointerAt(0);
}

void PageGridView::pointerAt(int page) {
    // Signals only a change of page, so moving about within one cell does not repeat it.
    if (page == pointerPage_)
        return;
    pointerPage_ = page;
    emit pointerOverPage(page);
}

ZoomedPageView::ZoomedPageView(PageCache& cache, QWidget* parent) : QWidget(parent), cache_(cache) {
    setFocusPolicy(Qt::NoFocus);
}

void ZoomedPageView::showPage(int page, QSize pagePixels, const std::vector<bool>* marks) {
    page_ = page;
    pagePixels_ = pagePixels;
    marks_ = marks;
    // The icon stands in a strip to the right of the paper, not on it, so the widget is widened by
    // the icon and a gap on both sides.
    const int markRoom = marks ? markIconSize + 2 * markGap : 0;
    setFixedSize(pagePixels.width() + markRoom, pagePixels.height());
    update();
}

QRect ZoomedPageView::pageRect() const {
    return QRect(QPoint(0, 0), pagePixels_);
}

QRect ZoomedPageView::markRect() const {
    return QRect(pagePixels_.width() + markGap, markGap, markIconSize, markIconSize);
}

// The exposed part of the page is drawn into a pixmap first: a page replayed straight onto a
// child widget inside a scroll area came out blank, and the part is all a repaint needs.
void ZoomedPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const QRect paper = pageRect();
    const QRect exposed = event->rect().intersected(paper);
    if (!exposed.isEmpty()) {
        QPixmap part(exposed.size());
        part.fill(Qt::white);
        {
            QPainter partPainter(&part);
            partPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                       QPainter::SmoothPixmapTransform);
            // The page is shifted so that the exposed corner falls on the pixmap's origin: with
            // exposed starting at (100, 300) the page is drawn from (-100, -300) at full size, and
            // the pixmap clips the rest.
            report::renderPage(cache_.page(page_), partPainter, QRectF(paper.translated(-exposed.topLeft())));
        }
        painter.drawPixmap(exposed.topLeft(), part);
    }
    if (marks_)
        drawMarkIcon(painter, markRect(), (*marks_)[std::size_t(page_ - 1)]);
}

void ZoomedPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Paper and icon do not overlap here; a click on the grey strip around the icon does nothing.
    if (marks_ && markRect().contains(at))
        emit markClicked(page_);
    else if (pageRect().contains(at))
        emit pageClicked(page_);
}

} // namespace orv::reports
