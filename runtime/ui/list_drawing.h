#pragma once
// How the list control draws its columns as their list format says: each text placed by its
// column's alignment and indent (decimal columns on the decimal mark), underlined texts, and a
// separator line at the right edge of a '|' column, down the whole height of the rows and through
// its heading. Everything here is in pixels; the list control converts the format's units. Not for
// procedures.

#include "values/list_format.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QTableWidget>

#include <vector>

namespace orv::ui::detail {

// Where the texts of a cell or of a heading go in their box.
struct TextPlacement {
    ColumnAlign align = ColumnAlign::Left;
    // Pixels: the text's start from the box's left edge (Left), its end from the right edge
    // (Right), or the decimal mark's distance from the right edge (Decimal); Center has none.
    int indent = 0;
    // Decimal: the mark the texts line up on; a text without it (or a null mark) lines up as if
    // its mark followed its last character.
    QChar decimalMark;
};

struct ColumnLook {
    TextPlacement cells;
    TextPlacement heading;
    bool rightBorder = false;
    bool underlined = false; // the cells' texts; headings are never underlined
};

// A text as drawn in a box: the x of its left edge and what of it shows.
struct PlacedText {
    int x = 0;
    QString text;
};

// The text placed in `box`. Left and Right texts that do not fit between the indent and the far
// edge are cut with an ellipsis there; Center and Decimal texts may use the whole box. A Decimal
// text that would cross one of the box's edges at its mark's place is moved just inside; one
// wider than the box is cut (losing its mark, so it then stands as a text without one).
PlacedText placeText(const QString& text, const QRect& box, const TextPlacement& placement,
                     const QFontMetrics& metrics);

// The table of a list, drawing its cells and headings by the looks of its columns (numbered as
// the model numbers them, wherever the user moved them).
class ListTable : public QTableWidget {
public:
    explicit ListTable(QWidget* parent);

    void setLooks(std::vector<ColumnLook> looks);
    const ColumnLook& look(int column) const;
    // The colour of the separator lines: the style's grid colour.
    QColor separatorColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ColumnLook> looks_;
};

} // namespace orv::ui::detail
