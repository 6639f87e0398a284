#pragma once
// The widgets the previews show pages with: the grid of pages without zoom, the single zoomed
// page, and the mark icon. They only draw and report the pointer; what a click means is the
// preview procedure's business.

#include "report/page_image.h"
#include "report/report.h"

#include <QCache>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace orv::reports {

// The page images of a preview queue, read when first shown; the most recent ones are kept, and
// the grid's renderings at their cell size.
class PageCache {
public:
    explicit PageCache(report::PreviewQueue queue);

    int pageCount() const { return int(queue_.size()); }
    // The page image file of page `number` (1-based).
    QString fileName(int number) const { return queue_.value(number - 1); }
    // 1-based. An unreadable file gives an empty image (drawn as a blank page).
    const report::PageImage& page(int number);
    // The page drawn on white at `size` pixels.
    QPixmap rendered(int number, QSize size);
    // Of page 1, measured once; 11/8.5 when there is no readable first page.
    double aspectRatio();
    // Page 1's size at the screen's resolution (`dpi` dots per inch).
    QSize pagePixels(int dpi);

private:
    report::PreviewQueue queue_;
    QCache<int, report::PageImage> pages_;
    QCache<QString, QPixmap> renderings_;
    report::PageImage empty_;
    double aspectRatio_ = 0;
};

// The 20 x 20 icon that shows whether a page is marked for printing.
inline constexpr int markIconSize = 20;
void drawMarkIcon(QPainter& painter, const QRect& rect, bool marked);

// Pages first.. in a grid of across x down cells (preview_display.h gridCells), optionally
// centred and with a mark icon at each cell's top right.
class PageGridView : public QWidget {
    Q_OBJECT
public:
    PageGridView(PageCache& cache, QWidget* parent = nullptr);

    // `marks`: one flag per page, or nullptr for a preview without marks.
    void showPages(int first, int across, int down, const std::vector<bool>* marks, bool centred);
    // The cell of each page shown, in widget coordinates; the page is first + index.
    const std::vector<QRect>& cells() const { return cells_; }
    int firstPage() const { return first_; }
    QRect markRect(const QRect& cell) const;
    // The page under `point`, 0 for none.
    int pageAt(QPoint point) const;

signals:
    void pageClicked(int page);
    void markClicked(int page);
    // The pointer went into the cell of `page` (0: out of every cell).
    void pointerOverPage(int page);
    // The pointer moved over the cell of `page`, at `height` of it (0 top .. 1 bottom).
    void pointerMoved(int page, double height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layoutCells();
    void pointerAt(int page);

    PageCache& cache_;
    const std::vector<bool>* marks_ = nullptr;
    std::vector<QRect> cells_;
    int first_ = 1;
    int across_ = 1;
    int down_ = 1;
    bool centred_ = false;
    int pointerPage_ = 0;
};

// One page at a scale, with its mark icon beside it when the preview has marks. Shown inside a
// scroll area.
class ZoomedPageView : public QWidget {
    Q_OBJECT
public:
    ZoomedPageView(PageCache& cache, QWidget* parent = nullptr);

    // `pagePixels`: the page's size at the scale shown.
    void showPage(int page, QSize pagePixels, const std::vector<bool>* marks);
    int page() const { return page_; }
    QRect pageRect() const;
    QRect markRect() const;

signals:
    void pageClicked(int page);
    void markClicked(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PageCache& cache_;
    const std::vector<bool>* marks_ = nullptr;
    QSize pagePixels_;
    int page_ = 1;
};

} // namespace orv::reports
