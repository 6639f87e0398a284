/*
 * Paints a table whose cell and heading texts are cut and placed column by column. The looks given
 * to setLooks() are the shared state: the cell delegate, the heading view and the table's own
 * paintEvent() read them through look() at each paint. Delegate and header both let the style draw
 * the background first, then ask placeText() what part of the text shows and at which x, and draw
 * just that. The separators go on top, drawn by the header in its sections and by the table over
 * its finished rows.
 */
#include "ui/list_drawing.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orv::ui::detail {
namespace {

// The part of `text` before its decimal mark: all of it when it has none.
QString beforeMark(const QString& text, QChar mark) {
    // The last mark counts: with ',' as mark, "1,234,50" gives "1,234". A null mark takes the same
    // path as a missing one.
    const qsizetype at = mark.isNull() ? -1 : text.lastIndexOf(mark);
    return at < 0 ? text : text.left(at);
}

// Where a text may be drawn in its box: from left up to right (exclusive).
struct Span {
    int left = 0;
    int right = 0;
};

// For a box at x 10, 100 wide, with indent 8, Left gives 18..110 and Right 10..102. An indent
// wider than the box is held at the far edge, so the span becomes empty instead of negative.
Span spanOf(const QRect& box, const TextPlacement& placement) {
    // Not box.right(), which is the last pixel inside the box and so one less than the exclusive
    // edge needed here.
    const int right = box.left() + box.width();
    switch (placement.align) {
    case ColumnAlign::Left:
        return {std::min(box.left() + placement.indent, right), right};
    case ColumnAlign::Right:
        return {box.left(), std::max(box.left(), right - placement.indent)};
    case ColumnAlign::Center:
    case ColumnAlign::Decimal:
        break;
    }
    return {box.left(), right};
}

// Where the placement puts the left edge of `shown`, `advance` pixels wide, before it is kept
// inside its span.
int intendedX(const QString& shown, int advance, const QRect& box, const TextPlacement& placement,
              const QFontMetrics& metrics) {
    const int right = box.left() + box.width();
    switch (placement.align) {
    case ColumnAlign::Left:
        return box.left() + placement.indent;
    case ColumnAlign::Right:
        return right - placement.indent - advance;
    case ColumnAlign::Center:
        return box.left() + (box.width() - advance) / 2;
    case ColumnAlign::Decimal:
        // Just the part before the mark is measured, so the mark itself starts at the indent. In a
        // box 0..100 with indent 20, "12.5" whose "12" is 14 pixels wide starts at 66 and its mark
        // at 80.
        return right - placement.indent - metrics.horizontalAdvance(beforeMark(shown, placement.decimalMark));
    }
    return box.left();
}

// Disabled is tested first, so a disabled list looks disabled in the active window too.
QPalette::ColorGroup colourGroup(QStyle::State state) {
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

void drawSeparator(QPainter& painter, const QColor& colour, int x, int top, int bottom) {
    painter.save();
    painter.setPen(colour);
    painter.drawLine(x, top, x, bottom);
    painter.restore();
}

// Draws the cells: the style's background, highlight and focus frame, then the text where the
// column's look places it, in the colour of a highlighted or a plain row.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ListTable& table) : QStyledItemDelegate(&table), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The text is taken out before the style draws the item; left in, it would appear twice,
        // once at the style's own place.
        const QString text = item.text;
        item.text.clear();
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        const ColumnLook& look = table_.look(index.column());
        QFont font = item.font;
        // Underlining is set before the metrics are made, so the text is measured in the very font
        // it is drawn with.
        font.setUnderline(look.underlined);
        const QFontMetrics metrics(font);
        const PlacedText placed = placeText(text, item.rect, look.cells, metrics);
        const QPalette::ColorRole role =
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        // Intersecting keeps the clip the view has already set; replacing it could paint outside
        // the area being updated.
        painter->setClipRect(item.rect, Qt::IntersectClip);
        painter->setFont(font);
        painter->setPen(item.palette.color(colourGroup(item.state), role));
        // TextDontClip lets glyphs that reach past their advance width show whole; the clip set
        // above still holds them inside the cell.
        painter->drawText(
            QRect(placed.x, item.rect.top(), metrics.horizontalAdvance(placed.text), item.rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, placed.text);
        painter->restore();
    }

private:
    const ListTable& table_;
};

// Draws each heading as the style does, with its label where the column's heading look places it
// and the column's separator line.
class ListHeader : public QHeaderView {
public:
    explicit ListHeader(ListTable& table) : QHeaderView(Qt::Horizontal, &table), table_(table) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

        const ColumnLook& look = table_.look(logicalIndex);
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        // The style's label area supplies the height alone. The width is the whole section's, so
        // that a heading is placed from the same edges as the cells below it.
        const PlacedText placed =
            placeText(option.text, QRect(rect.left(), label.top(), rect.width(), label.height()),
                      look.heading, painter->fontMetrics());
        // The label's box is shrunk to the placed text and aligned left, which makes the style
        // draw it exactly at placed.x. Eliding is off because placeText() has already cut the
        // text.
        option.rect = QRect(placed.x, label.top(), painter->fontMetrics().horizontalAdvance(placed.text),
                            label.height());
        option.text = placed.text;
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = Qt::ElideNone;
        style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
        if (look.rightBorder)
            drawSeparator(*painter, table_.separatorColour(), rect.right(), rect.top(), rect.bottom());
        painter->restore();
    }

private:
    const ListTable& table_;
};

} // namespace

// First the text is cut to the room its alignment leaves, then its place is worked out from what
// remains, and last that place is kept inside the span. Cutting has to come first, since the width
// and the decimal mark of the shown text decide the x.
PlacedText placeText(const QString& text, const QRect& box, const TextPlacement& placement,
                     const QFontMetrics& metrics) {
    const Span span = spanOf(box, placement);
    const int room = span.right - span.left;
    QString shown =
        metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
    if (metrics.horizontalAdvance(shown) > room) // too little room even for an ellipsis
        shown.clear();
    const int advance = metrics.horizontalAdvance(shown);
    // In a box 0..50 with decimal indent 30, a text 40 wide with 28 before its mark is meant to
    // start at -8; it is moved to 0, the allowed range being 0..10. The max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    const int x = std::clamp(intendedX(shown, advance, box, placement, metrics), span.left,
                             std::max(span.left, span.right - advance));
    return {x, std::move(shown)};
}

ListTable::ListTable(QWidget* parent) : QTableWidget(parent) {
    // setItemDelegate() takes no ownership; the table frees the delegate because it is its parent.
    setItemDelegate(new CellDelegate(*this));
    setHorizontalHeader(new ListHeader(*this));
}

void ListTable::setLooks(std::vector<ColumnLook> looks) {
    looks_ = std::move(looks);
    // Rows and headings are painted on two separate viewports, so each needs its own update.
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// A column without a look, as before the first setLooks(), gets the default one. The reference may
// point into looks_, so it must not be kept across a setLooks() call.
const ColumnLook& ListTable::look(int column) const {
    static const ColumnLook plain;
    return column >= 0 && static_cast<std::size_t>(column) < looks_.size()
               ? looks_[static_cast<std::size_t>(column)]
               : plain;
}

QColor ListTable::separatorColour() const {
    QStyleOption option;
    option.initFrom(this);
    // The style hint carries the colour as a plain int; fromRgba() keeps its alpha, which the
    // QColor constructor from QRgb ignores.
    return QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

// The separator lines go down the whole viewport, below the last row too, so a short page keeps
// its columns marked.
void ListTable::paintEvent(QPaintEvent* event) {
    // The rows are painted first, as their backgrounds would otherwise cover the lines.
    QTableWidget::paintEvent(event);
    QPainter painter(viewport());
    const QColor colour = separatorColour();
    for (int column = 0; column < columnCount(); ++column) {
        if (!look(column).rightBorder || isColumnHidden(column))
            continue;
        // The position follows both sideways scrolling and moved columns. The last pixel inside
        // the column is used, matching the line the header draws at rect.right().
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        drawSeparator(painter, colour, x, 0, viewport()->height() - 1);
    }
}

} // namespace orv::ui::detail
