/*
 * Shows one page of rows in a table and turns keys, wheel, clicks and scroll bar actions into
 * events posted to the window; it does no vertical scrolling of its own. The program answers with
 * setRows, setChoice and setThumb. Columns and cells are stored in designed order, and only the
 * header knows the order on screen, so column numbers stay the same when columns are moved. A
 * format has to be set before rows, because new cells take their alignment from it.
 */
#include "ui/list_control.h"

#include "ui/controls_internal.h"
#include "ui/keys.h"
#include "ui/list_drawing.h"
#include "ui/window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QWheelEvent>

#include <cstdlib>

namespace orv::ui {
namespace {

using detail::ColumnLook;
using detail::ListTable;
using detail::TextPlacement;

// Decimal falls back to right alignment here, since Qt has no alignment on a decimal mark; the
// mark itself goes to the table through setLooks.
Qt::Alignment cellAlignment(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Right:
    case ColumnAlign::Decimal:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The widget of a list: the page's table and a scroll bar of its own that only reports.
class ListWidget : public QWidget {
public:
    explicit ListWidget(QWidget* parent)
        : QWidget(parent), table(new ListTable(this)), bar(new QScrollBar(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(table);
        layout->addWidget(bar);
        // The table's own vertical bar stays off because the table holds just the current page;
        // `bar` stands for the position in the whole list.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setShowGrid(false);
        table->setWordWrap(false);
        // With auto-scroll on, making column 0 current in highlight() could scroll the columns
        // back to the left.
        table->setAutoScroll(false);
        table->verticalHeader()->hide();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
        table->horizontalHeader()->setHighlightSections(false);
        table->horizontalHeader()->setSectionsClickable(false);
        bar->setRange(0, 100);
        bar->setPageStep(10);
        // Without tracking, setSliderPosition moves the thumb without triggering another slider
        // action, so the thumb can be put back from inside barAction.
        bar->setTracking(false);
        bar->hide();
        setFocusProxy(table);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The header's height as the rows see it: asking the header for its size hint measures every
    // heading again after each change of the rows. Forgotten when the format, the font or the
    // style changes.
    int headerHeight() {
        // isVisibleTo ignores whether the window itself is on screen yet, so the height is right
        // before the first show.
        if (!table->horizontalHeader()->isVisibleTo(table))
            return 0;
        if (headerHeight_ < 0)
            headerHeight_ = table->horizontalHeader()->sizeHint().height();
        return headerHeight_;
    }
    void forgetHeaderHeight() { headerHeight_ = -1; }

    ListTable* table;
    QScrollBar* bar;
    ListFormat format;               // in designed order: column i of the table
    std::size_t designedColumns = 0; // of the layout's format
    // The position last set by the program, 0 to 100; the slider is put back to it after each user
    // action.
    int thumb = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            forgetHeaderHeight();
        QWidget::changeEvent(event);
    }

private:
    // -1 means not measured yet; headerHeight() fills it at the next call.
    int headerHeight_ = -1;
};

// The working half of the list: it filters the table's input before the table sees it. A filter
// result of true means the input ends here, false lets Qt's table handle it as usual.
class ListControlImpl : public ListControl {
public:
    ListControlImpl(Window& window, const ControlLayout& layout, ListWidget* list)
        : ListControl(window, layout, list) {
        list_ = list;
        // Has to come before setFormat, which compares the column count of a format naming
        // designed places with this number. It stays 0 when the layout's format cannot be parsed.
        if (auto designed = ListFormat::parse(layout.format))
            list->designedColumns = designed->columns.size();
        setFormat(layout.format);
        applyColours();
        // Keys arrive at the table, mouse and wheel at its viewport, so the filter sits on both.
        list->table->installEventFilter(&filter_);
        list->table->viewport()->installEventFilter(&filter_);
        filter_.owner = this;
        QObject::connect(list->bar, &QScrollBar::actionTriggered, list,
                         [this](int action) { barAction(action); });
        QObject::connect(list->bar, &QScrollBar::sliderReleased, list, [this] { dragReleased(); });
    }

    // Rows count from 1 for the program, and Qt's -1 for no current row becomes 0.
    int choice() const override { return list_ ? list_->table->currentRow() + 1 : 0; }
    void setChoice(int choice) override {
        if (!list_)
            return;
        // A number outside the page clears the highlight instead of being clamped to the nearest
        // row. No event is posted from here.
        if (choice < 1 || choice > list_->table->rowCount())
            list_->table->setCurrentCell(-1, -1);
        else
            list_->table->setCurrentCell(choice - 1, 0);
    }
    // Gives the first designed column of the highlighted row, even if another column is shown
    // first; empty without a highlight.
    QString text() const override { return cell(choice(), 1); }
    QWidget* focusWidget() const override { return list_ ? list_->table : nullptr; }

private:
    struct Filter : QObject {
        ListControlImpl* owner = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override { return owner->filtered(watched, event); }
    };

    bool filtered(QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent&>(*event));
        case QEvent::Wheel:
            return wheel(static_cast<QWheelEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Presses count on the viewport only, because rowAt and columnAt expect its
            // coordinates.
            return watched == list_->table->viewport() && click(static_cast<QMouseEvent&>(*event));
        default:
            return false;
        }
    }

    bool key(const QKeyEvent& event) {
        int code = keyCode(event);
        int row = list_->table->currentRow();
        int last = list_->table->rowCount() - 1;
        switch (code) {
        case UpKey:
            // Inside the page the highlight moves at once; at the edge the program is asked for
            // another line. With five rows, Down on row index 3 highlights index 4, and Down again
            // posts ScrollLineDown. Without a highlight `row` is -1, so both arrows ask the
            // program.
            return row > 0 ? highlight(row - 1, code) : post(EventKind::ScrollLineUp, code);
        case DownKey:
            return row >= 0 && row < last ? highlight(row + 1, code) : post(EventKind::ScrollLineDown, code);
        case PageUpKey:
            return post(EventKind::ScrollPageUp, code);
        case PageDownKey:
            return post(EventKind::ScrollPageDown, code);
        case HomeKey:
        case CtrlKey + HomeKey:
            return post(EventKind::ScrollTop, code);
        case EndKey:
        case CtrlKey + EndKey:
            return post(EventKind::ScrollBottom, code);
        case LeftKey:
        case RightKey:
            return scrollSideways(code == LeftKey ? QAbstractSlider::SliderSingleStepSub
                                                  : QAbstractSlider::SliderSingleStepAdd);
        default:
            break;
        }
        QString text = event.text();
        // Enter, Escape and Ctrl+letter carry control characters or no text, so they fail this
        // test and go on to the table. A printable character without a key code of its own is
        // still posted, with key 0 and its text.
        if (text.size() == 1 && text[0].isPrint()) {
            window_.post(
                Event{.kind = EventKind::AlertKey, .control = layout_.number, .key = code, .text = text});
            return true;
        }
        return false;
    }

    // A mostly sideways turn of the wheel scrolls the columns, as the table does it.
    bool wheel(const QWheelEvent& event) {
        QPoint turn = event.angleDelta();
        if (std::abs(turn.x()) > std::abs(turn.y()))
            return false;
        // One wheel event asks for one line however far the wheel turned.
        return post(turn.y() > 0 ? EventKind::ScrollLineUp : EventKind::ScrollLineDown, 0);
    }

    // Left and Right move the columns into view, not the highlight across cells.
    bool scrollSideways(QAbstractSlider::SliderAction action) {
        list_->table->horizontalScrollBar()->triggerAction(action);
        return true;
    }

    // A right click where no row is (an empty list, the blank area below the rows) still asks
    // for the popup; the highlight stays where it was.
    bool click(const QMouseEvent& event) {
        int row = list_->table->rowAt(event.position().toPoint().y());
        const bool right = event.button() == Qt::RightButton;
        // A left press on the blank area is swallowed without an event, so the table cannot change
        // the highlight.
        if (row < 0)
            return right ? post(EventKind::NewSelection, MouseRight) : true;
        // The event's value is the designed column number, from 1, even after columns were moved;
        // it is 0 to the right of the last column. A double click is posted with the same code as
        // a single one.
        return highlight(row, right ? MouseRight : MouseLeft, list_->table->columnAt(event.position().toPoint().x()) + 1);
    }

    // Posts NewSelection even if the row was already current. Keys leave `column` at 0, meaning
    // that no column was pointed at.
    bool highlight(int row, int code, int column = 0) {
        list_->table->setCurrentCell(row, 0);
        return post(EventKind::NewSelection, code, column);
    }

    // Always returns true, so that the input handlers can return it as "handled".
    bool post(EventKind kind, int code, int value = 0) {
        window_.post(Event{.kind = kind, .control = layout_.number, .key = code, .value = value});
        return true;
    }

    void barAction(int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            post(EventKind::ScrollLineUp, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            post(EventKind::ScrollLineDown, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            post(EventKind::ScrollPageUp, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            post(EventKind::ScrollPageDown, 0);
            break;
        case QAbstractSlider::SliderToMinimum:
            post(EventKind::ScrollTop, 0);
            break;
        case QAbstractSlider::SliderToMaximum:
            post(EventKind::ScrollBottom, 0);
            break;
        default:
            return; // a drag reports when it ends
        }
        // The thumb moves only when the procedure sets it.
        list_->bar->setSliderPosition(list_->thumb);
    }

    void dragReleased() {
        // The position has to be read before the next line puts the thumb back; the event carries
        // it as a value from 0 to 100.
        post(EventKind::ScrollDrag, 0, list_->bar->sliderPosition());
        list_->bar->setSliderPosition(list_->thumb);
    }

    // Becomes null when Qt deletes the widget first; choice, setChoice and focusWidget check for
    // that.
    QPointer<ListWidget> list_;
    Filter filter_;
};

// An unchecked cast, valid because createListControl gives list controls a ListWidget; null stays
// null.
ListWidget* listWidget(QWidget* widget) {
    return static_cast<ListWidget*>(widget);
}

TextPlacement inPixels(const ColumnPlacement& placement, QChar decimalMark, const DialogUnits& units) {
    return {.align = placement.align,
            .indent = units.toPixelsX(placement.indent.value_or(0)),
            .decimalMark = decimalMark};
}

// Only numbers have a decimal mark; the texts of other pictures and the headings line up on their
// ends in a Decimal column.
ColumnLook lookOf(const ListColumn& column, const DialogUnits& units) {
    const QChar mark = column.picture.kind() == Picture::Kind::Number ? numberDecimalMark : QChar();
    return {.cells = inPixels(column.placement, mark, units),
            .heading = inPixels(column.effectiveHeaderPlacement(), QChar(), units),
            .rightBorder = column.rightBorder(),
            .underlined = column.underlined()};
}

std::vector<ColumnLook> looksOf(const ListFormat& format, const DialogUnits& units) {
    std::vector<ColumnLook> looks;
    for (const ListColumn& column : format.columns)
        looks.push_back(lookOf(column, units));
    return looks;
}

// A format that says where its columns were designed must have the designed number of columns,
// or its places would name rows' texts that do not exist or leave some out.
bool fitsDesign(const ListFormat& format, std::size_t designedColumns) {
    return !format.hasSourceColumns() || format.columns.size() == designedColumns;
}

// The format's columns in designed order, without their designed places.
ListFormat inDesignedOrder(const ListFormat& format) {
    ListFormat designed;
    designed.columns.resize(format.columns.size());
    for (std::size_t place = 0; place < format.columns.size(); ++place) {
        // Designed places count from 1. If the text lists places 3, 1, 2, its first column goes to
        // index 2, its second to 0 and its third to 1. This relies on each number from 1 to the
        // column count occurring once.
        ListColumn& column = designed.columns[static_cast<std::size_t>(format.sourceColumnAt(place) - 1)];
        column = format.columns[place];
        column.setSourceColumn(std::nullopt);
    }
    return designed;
}

// Shows the table's columns (in designed order) at the places `shown` lists them. Columns can be
// moved only while they are the designed ones: their places are written as designed places.
void placeColumns(ListWidget& list, const ListFormat& shown) {
    QHeaderView* header = list.table->horizontalHeader();
    for (std::size_t place = 0; place < shown.columns.size(); ++place)
        header->moveSection(header->visualIndex(shown.sourceColumnAt(place) - 1), static_cast<int>(place));
    header->setSectionsMovable(shown.columns.size() == list.designedColumns);
}

} // namespace

ListControl::ListControl(Window& window, const ControlLayout& layout, QWidget* widget)
    : Control(window, layout, widget) {}

// Returns false and leaves the list as it was if the text cannot be parsed, the widget is gone or
// the columns do not fit the design.
bool ListControl::setFormat(const QString& text) {
    const auto parsed = ListFormat::parse(text);
    ListWidget* list = listWidget(widget());
    if (!parsed || !list || !fitsDesign(*parsed, list->designedColumns))
        return false;
    list->format = inDesignedOrder(*parsed);
    ListTable* table = list->table;
    const auto& columns = list->format.columns;
    table->setColumnCount(static_cast<int>(columns.size()));
    bool headers = false;
    for (int i = 0; i < table->columnCount(); ++i) {
        const ListColumn& column = columns[i];
        auto* header = new QTableWidgetItem(column.header);
        header->setTextAlignment(cellAlignment(column.effectiveHeaderPlacement().align));
        table->setHorizontalHeaderItem(i, header);
        table->horizontalHeader()->setSectionResizeMode(i, column.resizable() ? QHeaderView::Interactive
                                                                              : QHeaderView::Fixed);
        table->setColumnWidth(i, window().units().toPixelsX(column.width));
        // One column with a heading is enough to show the header for all.
        headers = headers || column.hasHeader;
        // Rows already on the page keep their items, and setCell sets the alignment only on new
        // ones, so existing cells are realigned here.
        for (int row = 0; row < table->rowCount(); ++row) {
            if (QTableWidgetItem* item = table->item(row, i))
                item->setTextAlignment(cellAlignment(column.placement.align));
        }
    }
    table->setLooks(looksOf(list->format, window().units()));
    // Needs the new column count in place, and uses the parsed format because list->format no
    // longer holds the places.
    placeColumns(*list, *parsed);
    table->horizontalHeader()->setVisible(headers);
    list->forgetHeaderHeight();
    return true;
}

const ListFormat& ListControl::format() const {
    return listWidget(widget())->format;
}

// Writes the format as the user now sees it, with moved and resized columns. A designed place is
// written only where a column is not at its own: the order 1 0 2 gives places 2 and 1 to the first
// two and none to the third.
QString ListControl::formatText() const {
    ListWidget* list = listWidget(widget());
    const QHeaderView* header = list->table->horizontalHeader();
    ListFormat shown;
    for (int place = 0; place < header->count(); ++place) {
        const int designed = header->logicalIndex(place);
        ListColumn column = list->format.columns[static_cast<std::size_t>(designed)];
        column.width = window().units().toUnitsX(list->table->columnWidth(designed));
        if (designed != place)
            column.setSourceColumn(designed + 1);
        shown.columns.push_back(std::move(column));
    }
    return shown.toString();
}

// The cells the page had keep their items and only take the new texts; rows are added or removed
// for the difference in count. The table hears of the changed texts once, as one change of the
// whole page, instead of once per cell.
void ListControl::setRows(std::vector<QStringList> rows) {
    ListWidget* list = listWidget(widget());
    if (!list)
        return;
    QTableWidget* table = list->table;
    // Read before the row count changes, since removing rows can move the current row.
    int highlighted = table->currentRow();
    int count = static_cast<int>(rows.size());
    // Stays outside the signal blocker, because the view has to hear of added and removed rows.
    table->setRowCount(count);
    bool changed = false;
    {
        const QSignalBlocker quiet(table->model());
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                changed =
                    setCell(row, column, column < rows[row].size() ? rows[row].at(column) : QString()) ||
                    changed;
    }
    // The blocker's scope has ended, so this signal gets out. `changed` implies at least one row
    // and one column, which makes both corner indexes valid.
    if (changed) {
        QAbstractItemModel* model = table->model();
        emit model->dataChanged(model->index(0, 0), model->index(count - 1, table->columnCount() - 1));
    }
    // The highlight keeps its place on the page: on the fifth row with three rows left it goes to
    // 3, and with none before it goes to 1. An empty page clears it.
    setChoice(count == 0 ? 0 : std::clamp(highlighted + 1, 1, count));
}

// False when the cell already showed the text.
bool ListControl::setCell(int row, int column, const QString& text) {
    ListWidget* list = listWidget(widget());
    QTableWidget* table = list->table;
    if (QTableWidgetItem* item = table->item(row, column)) {
        if (item->text() == text)
            return false;
        item->setText(text);
        return true;
    }
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(
        cellAlignment(list->format.columns[static_cast<std::size_t>(column)].placement.align));
    table->setItem(row, column, item);
    return true;
}

int ListControl::rowCount() const {
    ListWidget* list = listWidget(widget());
    return list ? list->table->rowCount() : 0;
}

// Row and column count from 1, the column in designed order. Numbers outside the page give an
// empty text.
QString ListControl::cell(int row, int column) const {
    ListWidget* list = listWidget(widget());
    QTableWidgetItem* item = list ? list->table->item(row - 1, column - 1) : nullptr;
    return item ? item->text() : QString();
}

int ListControl::visibleRows() const {
    ListWidget* list = listWidget(widget());
    if (!list)
        return 1;
    QTableWidget* table = list->table;
    int available = list->height() - 2 * table->frameWidth() - list->headerHeight();
    if (horizontalScrollBarShown())
        available -= table->horizontalScrollBar()->sizeHint().height();
    // Counts whole rows only. A height of 200 with a frame of 1, a header of 22 and rows of 18
    // leaves 176, so 9 rows; a sideways bar of 16 leaves 160, so 8. It is at least 1, even for a
    // list too small for a row.
    return std::max(1, available / table->verticalHeader()->defaultSectionSize());
}

// Worked out from the sizes rather than read from the table's bar, which the table only shows or
// hides when it next lays itself out (not before the window is shown).
bool ListControl::horizontalScrollBarShown() const {
    ListWidget* list = listWidget(widget());
    if (!list)
        return false;
    QTableWidget* table = list->table;
    int columns = 0;
    for (int i = 0; i < table->columnCount(); ++i)
        columns += table->columnWidth(i);
    int width = list->width() - 2 * table->frameWidth();
    // The list's own bar takes its width from the table, so showing it can bring up the sideways
    // bar and cost a row.
    if (list->bar->isVisibleTo(list))
        width -= list->bar->sizeHint().width();
    return columns > width;
}

void ListControl::setScrollBarShown(bool shown) {
    if (ListWidget* list = listWidget(widget()))
        list->bar->setVisible(shown);
}

bool ListControl::scrollBarShown() const {
    ListWidget* list = listWidget(widget());
    return list && list->bar->isVisibleTo(list);
}

void ListControl::setThumb(int position) {
    ListWidget* list = listWidget(widget());
    if (!list)
        return;
    // Kept beside the slider because barAction and dragReleased restore the slider from it; 150 is
    // stored as 100.
    list->thumb = std::clamp(position, 0, 100);
    list->bar->setSliderPosition(list->thumb);
}

int ListControl::thumb() const {
    ListWidget* list = listWidget(widget());
    return list ? list->thumb : 0;
}

namespace detail {

std::unique_ptr<Control> createListControl(Window& window, const ControlLayout& layout, QWidget* parent) {
    // The new widget is a Qt child of `parent`, which deletes it along with itself.
    return std::make_unique<ListControlImpl>(window, layout, new ListWidget(parent));
}

} // namespace detail
} // namespace orv::ui
