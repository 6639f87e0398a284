#pragma once
// What a print preview shows: the current page, how many pages across and down without zoom,
// the zoom mode, and the texts of its status bar. Plain state, shared by the standard preview and
// the marking preview; the windows draw from it.

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace orv::reports {

enum class ZoomMode { None, PageWidth, Percent50, Percent75, Percent100, Percent200, Percent300 };

inline constexpr ZoomMode zoomModes[] = {ZoomMode::None,      ZoomMode::PageWidth,  ZoomMode::Percent50,
                                         ZoomMode::Percent75, ZoomMode::Percent100, ZoomMode::Percent200,
                                         ZoomMode::Percent300};

// The zoom zone of the status bar: "No Zoom", "Zoom (Page Width)", "Zoom (50%)" ...
QString zoomText(ZoomMode mode);
// The scale of the zoomed page against its size at the screen's resolution: 0.5 ... 3.0, and for
// page width the width available divided by the page's width (both in pixels).
double zoomFactor(ZoomMode mode, int availableWidth, int pageWidth);

// A spin field's rule: a value above the range becomes the maximum, one below the minimum.
int clampToRange(int value, int low, int high);

struct PreviewDisplay {
    int pageCount = 0;
    int currentPage = 1; // 1-based; the first page shown without zoom
    int across = 1;
    int down = 1;
    int maxAcross = 10;
    int maxDown = 10;
    ZoomMode zoom = ZoomMode::None;

    bool zoomed() const { return zoom != ZoomMode::None; }
    // Pages one step of "next" or "previous" moves by: 1 zoomed, across x down without zoom.
    int step() const;
    // Pages shown now, first to last (the last never beyond the page count).
    int firstShown() const { return currentPage; }
    int lastShown() const;
    bool navigable() const { return pageCount > 1; }

    // "next" moves only when the new first page exists; "previous" never goes before page 1.
    void nextPages();
    void previousPages();
    void firstPages() { currentPage = 1; }
    // Zoomed: the last page; without zoom the last page minus across x down plus one, at least 1.
    void lastPages();
    void jumpTo(int page) { currentPage = clampToRange(page, 1, pageCount); }
    // Changing across or down returns to no zoom.
    void setGrid(int newAcross, int newDown);

    // "Page n of total" with one page shown, else "Pages first-last of total".
    QString statusText() const;
    QString zoomStatus() const { return zoomText(zoom); }
};

// The cells of the grid without zoom in an area of `area` pixels: the area is divided into
// across x down cells with gaps of 3 (cell width (W - (3A - 1)) / A, height (H - (3D - 1)) / D),
// each cell shrunk to the page's aspect ratio (height / width), laid out from the top-left corner
// or, with `centred`, with the whole grid centred in the area. Row by row, left to right.
std::vector<QRect> gridCells(QSize area, int across, int down, double aspectRatio, bool centred);

} // namespace orv::reports
