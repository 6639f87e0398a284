/*
 * Does the arithmetic of a preview: which pages are shown, how paging moves, the zoom scale and
 * the grid's rectangles. The paging methods all build on step(), so a change of zoom or grid
 * alters how far they move.
 */
#include "framework/reports/preview_display.h"

#include <algorithm>

namespace orv::reports {

namespace {
constexpr int gap = 3;
}

QString zoomText(ZoomMode mode) {
    switch (mode) {
    case ZoomMode::None:
        return QStringLiteral("No Zoom");
    case ZoomMode::PageWidth:
        return QStringLiteral("Zoom (Page Width)");
    case ZoomMode::Percent50:
        return QStringLiteral("Zoom (50%)");
    case ZoomMode::Percent75:
        return QStringLiteral("Zoom (75%)");
    case ZoomMode::Percent100:
        return QStringLiteral("Zoom (100%)");
    case ZoomMode::Percent200:
        return QStringLiteral("Zoom (200%)");
    case ZoomMode::Percent300:
        return QStringLiteral("Zoom (300%)");
    }
    return {};
}

double zoomFactor(ZoomMode mode, int availableWidth, int pageWidth) {
    switch (mode) {
    case ZoomMode::None:
        return 1.0;
    case ZoomMode::PageWidth:
        // A page 800 pixels wide with 1200 available gives 1.5; a page without width falls back to
        // 1.0 instead of dividing by zero.
        return pageWidth > 0 ? double(availableWidth) / pageWidth : 1.0;
    case ZoomMode::Percent50:
        return 0.5;
    case ZoomMode::Percent75:
        return 0.75;
    case ZoomMode::Percent100:
        return 1.0;
    case ZoomMode::Percent200:
        return 2.0;
    case ZoomMode::Percent300:
        return 3.0;
    }
    return 1.0;
}

int clampToRange(int value, int low, int high) {
    // A range whose high is below its low collapses to low, so jumpTo in an empty preview gives
    // page 1, not 0.
    return std::max(low, std::min(value, std::max(low, high)));
}

int PreviewDisplay::step() const {
    return zoomed() ? 1 : across * down;
}

int PreviewDisplay::lastShown() const {
    return std::min(pageCount, currentPage + step() - 1);
}

void PreviewDisplay::nextPages() {
    // With 10 pages and a step of 4 the first page goes 1, 5, 9 and then stays, as 13 does not
    // exist.
    if (currentPage + step() <= pageCount)
        currentPage += step();
}

void PreviewDisplay::previousPages() {
    currentPage = std::max(1, currentPage - step());
}

void PreviewDisplay::lastPages() {
    // Fills the whole grid: 10 pages with a step of 4 start at 7, where repeated "next" from page
    // 1 would end at 9.
    currentPage = std::max(1, pageCount - step() + 1);
}

void PreviewDisplay::setGrid(int newAcross, int newDown) {
    across = clampToRange(newAcross, 1, maxAcross);
    down = clampToRange(newDown, 1, maxDown);
    zoom = ZoomMode::None;
}

QString PreviewDisplay::statusText() const {
    const int last = lastShown();
    // Also covers an empty preview, where last is 0 and the text reads "Page 1 of 0".
    if (last <= currentPage)
        return QStringLiteral("Page %1 of %2").arg(currentPage).arg(pageCount);
    return QStringLiteral("Pages %1-%2 of %3").arg(currentPage).arg(last).arg(pageCount);
}

std::vector<QRect> gridCells(QSize area, int across, int down, double aspectRatio, bool centred) {
    across = std::max(1, across);
    down = std::max(1, down);
    int width = std::max(1, (area.width() - (gap * across - 1)) / across);
    int height = std::max(1, (area.height() - (gap * down - 1)) / down);
    if (aspectRatio > 0) {
        // Only one side shrinks. A cell of 264 x 300 has the ratio 1.14; for a page of 1.294 the
        // height is the limit and the width becomes 231.
        if (aspectRatio > double(height) / width)
            width = std::max(1, int(height / aspectRatio));
        else
            height = std::max(1, int(width * aspectRatio));
    }
    QPoint origin(0, 0);
    if (centred) {
        const int gridWidth = across * width + gap * (across - 1);
        const int gridHeight = down * height + gap * (down - 1);
        // A grid larger than the area, possible once cells are held at 1 pixel, starts at the
        // corner instead of at a negative offset.
        origin = QPoint(std::max(0, (area.width() - gridWidth) / 2),
                        std::max(0, (area.height() - gridHeight) / 2));
    }
    std::vector<QRect> cells;
    cells.reserve(std::size_t(across * down));
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column)
            cells.emplace_back(origin.x() + column * (width + gap), origin.y() + row * (height + gap), width,
                               height);
    }
    return cells;
}

} // namespace orv::reports
