#pragma once
// The list control: a page of rows shown in the columns of a list format string. It never scrolls
// on its own: moving the highlight inside the page raises NewSelection, and every request to go
// beyond the page raises a scroll event for the procedure to answer by refilling the rows:
//   Up on the first row, mouse wheel up, scroll-bar arrow up   ScrollLineUp
//   Down on the last row, wheel down, arrow down               ScrollLineDown
//   Page Up / Page Down, clicks on the scroll bar's track       ScrollPageUp / ScrollPageDown
//   Ctrl+Home / Ctrl+End                                       ScrollTop / ScrollBottom
//   dragging the scroll bar's thumb and letting it go          ScrollDrag, value 0..100
// The user may drag the columns to other places in the header while the list shows as many
// columns as designed; each keeps its heading, rows' text, alignment and width. Sideways the list
// scrolls itself: when its columns are wider than the control it shows a
// horizontal scroll bar, and Left, Right and a sideways wheel move the columns into view.
// Clicks on a row highlight it and raise NewSelection with key MouseLeft or MouseRight and, as
// value, the column clicked (1-based, in designed order; 0 beside the columns). Keys
// that yield a character and are not alerted otherwise raise AlertKey with that character, so a
// locator can follow typing.

#include "ui/control.h"
#include "values/list_format.h"

#include <vector>

namespace orv::ui {

class ListControl : public Control {
public:
    // The columns, in the order the format lists them. A format that says where its columns were
    // designed ("#n#", see values/list_format.h) must have as many columns as the list's designed
    // format (the layout's); such a format, or a text that does not parse, leaves the format as it
    // was and returns false.
    bool setFormat(const QString& format);
    // The format as the list shows it now: the columns in the order the user dragged them to, each
    // moved one with its designed place, and with the widths the user dragged.
    QString formatText() const;
    // The columns in designed order: column i shows the rows' text i, wherever it is shown.
    const ListFormat& format() const;

    // The rows of the page, each with one display text per column in designed order (already
    // formatted). The highlight stays on the same row number (or the last row).
    void setRows(std::vector<QStringList> rows);
    int rowCount() const;
    QString cell(int row, int column) const; // 1-based, column in designed order

    // How many rows fit in the control as it is now sized (at least 1).
    int visibleRows() const;

    // Whether the columns are wider than the control, so that its horizontal scroll bar shows
    // (and takes its height from the rows).
    bool horizontalScrollBarShown() const;

    // The vertical scroll bar, shown on request only; thumb position 0..100 (101: at the end).
    void setScrollBarShown(bool shown);
    bool scrollBarShown() const;
    void setThumb(int position);
    int thumb() const;

protected:
    ListControl(Window& window, const ControlLayout& layout, QWidget* widget);

private:
    bool setCell(int row, int column, const QString& text);
};

} // namespace orv::ui
