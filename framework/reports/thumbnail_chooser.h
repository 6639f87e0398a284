#pragma once
// The thumbnails chooser of the marking preview: a pop-up of 14 x 6 small cells. Pointing at a
// cell highlights the rectangle from the top-left cell to it (dark blue, the others white); its
// tip is column, " x ", row, " = " and their product; a click chooses that many pages across and
// down and closes the pop-up.

#include <QWidget>

namespace orv::reports {

class ThumbnailChooser : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 14;
    static constexpr int rows = 6;

    explicit ThumbnailChooser(QWidget* parent = nullptr);

    // Opens below `anchor` (global coordinates of its bottom-left corner).
    void popUp(QPoint at);
    // The cell (1-based column and row) at a point, {0, 0} outside every cell.
    QPoint cellAt(QPoint point) const;
    QRect cellRect(int column, int row) const;
    static QString tipText(int column, int row);
    QPoint highlighted() const { return highlighted_; }

signals:
    void chosen(int across, int down);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint highlighted_{0, 0};
};

} // namespace orv::reports
