/*
 * Draws a grid of cells and turns mouse positions into a column and row. cellRect holds the grid's
 * geometry; painting uses it directly, while cellAt searches it in reverse for the tips, the
 * highlight and the click. Pointer moves store the cell in highlighted_ and ask for a repaint, and
 * a release reports the choice and closes the widget.
 */
#include "framework/reports/thumbnail_chooser.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace orv::reports {

namespace {
constexpr int cellSize = 14;
constexpr int gap = 2;
constexpr int margin = 4;
const QColor highlight(0, 0, 139);
} // namespace

ThumbnailChooser::ThumbnailChooser(QWidget* parent) : QWidget(parent, Qt::Popup) {
    setObjectName(QStringLiteral("thumbnailChooser"));
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Closing deletes the widget, so it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Width 2*4 + 14*14 + 13*2 = 230, height 2*4 + 6*14 + 5*2 = 102.
    setFixedSize(2 * margin + columns * cellSize + (columns - 1) * gap,
                 2 * margin + rows * cellSize + (rows - 1) * gap);
}

void ThumbnailChooser::popUp(QPoint at) {
    move(at);
    show();
}

QRect ThumbnailChooser::cellRect(int column, int row) const {
    return QRect(margin + (column - 1) * (cellSize + gap), margin + (row - 1) * (cellSize + gap), cellSize,
                 cellSize);
}

QPoint ThumbnailChooser::cellAt(QPoint point) const {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            // The gap to the right and below counts as part of the cell, so the highlight does not
            // flicker between cells: column 1 takes x 4 to 19, column 2 starts at 20.
            if (cellRect(column, row).adjusted(0, 0, gap, gap).contains(point))
                return {column, row};
        }
    }
    return {0, 0};
}

QString ThumbnailChooser::tipText(int column, int row) {
    return QStringLiteral("%1 x %2 = %3").arg(column).arg(row).arg(column * row);
}

bool ThumbnailChooser::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint cell = cellAt(help->pos());
        if (cell.x() > 0)
            QToolTip::showText(help->globalPos(), tipText(cell.x(), cell.y()), this,
                               cellRect(cell.x(), cell.y()));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ThumbnailChooser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QColor(64, 64, 64));
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            // Cells count from 1, so {0, 0} lights none.
            const bool lit = column <= highlighted_.x() && row <= highlighted_.y();
            painter.setBrush(lit ? highlight : QColor(Qt::white));
            // A one-pixel outline is drawn one pixel beyond the given size.
            painter.drawRect(cellRect(column, row).adjusted(0, 0, -1, -1));
        }
    }
}

void ThumbnailChooser::mouseMoveEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell == highlighted_)
        return;
    highlighted_ = cell;
    update();
}

void ThumbnailChooser::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    if (cell.x() > 0)
        emit chosen(cell.x(), cell.y());
    // A release outside the cells also closes, without a choice.
    close();
}

} // namespace orv::reports
