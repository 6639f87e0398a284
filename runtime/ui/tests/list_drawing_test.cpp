// The list control as drawn: the lists are photographed under the offscreen platform and the
// pixels of their texts and lines are found in the pictures.
#include "test_procedures.h"

#include "tasks/task_runner.h"
#include "ui/list_drawing.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::test;
namespace t = orv::ui::testing;

namespace {

// Cells are photographed from the table's viewport and headings from the header's viewport, two
// surfaces with coordinates of their own.
enum class Part { Cells, Heading };
enum class Edge { Left, Right };

// The list control of a window of its own showing `rows` in the columns of `format`, open and drawn.
ListControl& openList(const QString& format, std::vector<QStringList> rows, Script& script) {
    // The window is larger than the list, and the list is wide enough for the two-column formats
    // used below.
    const WindowLayout layout{
        .caption = "Lista",
        .size = {300, 90},
        .controls = {{.number = 1, .kind = ControlKind::List, .at = {4, 4, 290, 80}, .format = format}}};
    // Set before the task starts, so that the procedure finds it in the script. The rows are
    // captured by value because the function outlives this call's parameter.
    script.prepare = [rows](Window& window) { window.list(1).setRows(rows); };
    // The layout is copied into the task, but the script is shared: it belongs to the caller and
    // must stay alive while the procedure uses it.
    startTask("Lista", [layout, &script] { return recordEvents("Lista", layout, &script); });
    Window* window = t::waitForWindow("Lista");
    // The function returns a reference and so has no null to report a timeout with.
    if (!window)
        throw std::runtime_error("window did not open");
    return window->list(1);
}

QTableWidget& tableOf(ListControl& list) {
    // Relies on the list control's focus widget being the table itself; the cast's result is not
    // checked.
    return *qobject_cast<QTableWidget*>(list.focusWidget());
}

int pixels(ListControl& list, int units) {
    // Expected distances are converted with the window's own units, so the tests hold whatever
    // size the font gives a unit.
    return list.window().units().toPixelsX(units);
}

// What the part shows, as drawn now.
QImage photograph(QTableWidget& table, Part part) {
    QWidget* surface = part == Part::Cells ? table.viewport() : table.horizontalHeader()->viewport();
    return surface->grab().toImage();
}

// The box of `column` (designed order) in the part's photograph; for cells, in `row` (0-based).
QRect boxOf(QTableWidget& table, Part part, int column, int row = 0) {
    // visualRect is in viewport coordinates, the same as the photograph of the cells, so the box
    // can be used on the picture directly. The index names the column by its model position,
    // wherever the header shows it.
    if (part == Part::Cells)
        return table.visualRect(table.model()->index(row, column));
    QHeaderView* header = table.horizontalHeader();
    // The header also takes the model's column number here, not the visible position. There is one
    // heading per column, so `row` plays no part.
    return {header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height()};
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    // The differences of the three channels are added, giving 0 for equal colours and 765 for
    // black against white.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// The bounding box of the pixels in `area` far from its background (the colour of its top left
// corner, which no text of these tests reaches). The area's bottom row and right column are left
// out: a heading's borders are there (and separator lines), and no text.
QRect inkIn(const QImage& image, const QRect& area) {
    // Sampling the background per area lets the same search work on a highlighted row as on a
    // plain one.
    const QColor background = image.pixelColor(area.topLeft());
    // Starts as a null rectangle, which a union ignores, so the first pixel found becomes the box.
    // If none is found it stays null, with left 0 and right -1.
    QRect ink;
    // QRect::bottom() and right() are the last pixels inside, so `<` leaves them out: a box 80
    // wide from x 0 is searched from 0 to 78. On white, a grey of 200 differs by 165 and counts as
    // ink; a grey of 210 differs by 135 and does not.
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            if (!near(image.pixelColor(x, y), background, 150))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// How far the text of `column` is from its box's `edge`.
int distanceFromEdge(QTableWidget& table, Part part, int column, Edge edge) {
    // Row 1 is measured because row 0 is the highlighted one. A list must therefore have at least
    // two rows when its cells are measured; for headings the row is ignored.
    const QRect box = boxOf(table, part, column, 1);
    const QRect ink = inkIn(photograph(table, part), box);
    // Both distances grow inwards: in a box from 0 to 79, ink that ends at 73 is 6 from the right
    // edge.
    return edge == Edge::Left ? ink.left() - box.left() : box.right() - ink.right();
}

// Where the decimal mark of `text`, drawn in `row`, is: its text's first pixel, less that
// character's bearing, plus the width of what comes before the mark.
int markX(QTableWidget& table, int row, const QString& text) {
    const QRect ink = inkIn(photograph(table, Part::Cells), boxOf(table, Part::Cells, 0, row));
    const QFontMetrics metrics(table.font());
    const qsizetype mark = text.indexOf(u',');
    // For "1.234,56" the width of "1.234" is added. A text without a mark, such as "12", adds its
    // whole width, since the mark would follow its last digit.
    return ink.left() - metrics.leftBearing(text.front()) +
           metrics.horizontalAdvance(mark < 0 ? text : text.left(mark));
}

bool columnOfColour(const QImage& image, int x, int top, int bottom, const QColor& colour) {
    // Both ends are included and the colour must match exactly, so a single differing pixel means
    // there is no unbroken line.
    for (int y = top; y <= bottom; ++y)
        if (image.pixelColor(x, y) != colour)
            return false;
    return true;
}

} // namespace

// Every slot that needs a list opens one of its own, and most slots take their cases from the
// _data function of the same name.
class ListDrawingTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well as after each plain slot. The tasks go first, so that
    // deletions deferred while they are destroyed are carried out before the next row opens a
    // window of the same name.
    void cleanup() {
        destroyAllTasks();
        t::deleteDeferredObjects();
    }

    // Each row compares a column with a reference column that differs only in its indent.
    void textsStandWhereTheirPlacementSays_data() {
        // `units` is how much further in the tested column's text stands than the reference's,
        // measured from `edge`; 0 means both stand alike.
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("tested");
        QTest::addColumn<Part>("part");
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("resizedTo"); // pixels of the tested column; 0: as designed
        QTest::newRow("L(4) starts 4 units in")
            << "80L(0)~HH~@s10@80L(4)~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Left << 4 << 0;
        QTest::newRow("L without an indent is L(0)")
            << "80L(0)~HH~@s10@80L~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Left << 0 << 0;
        QTest::newRow("R(4) ends 4 units in")
            << "80R(0)~HH~@s10@80R(4)~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Right << 4 << 0;
        // Indents of 0 and 4 must give the same place, so the expected difference is 0.
        QTest::newRow("C ignores the indent")
            << "80C(0)~HH~@s10@80C(4)~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Left << 0 << 0;
        // "HH" has no decimal mark, so its end takes the mark's place, 10 units from the right
        // edge: 10 more than R(0).
        QTest::newRow("D text without a mark ends at the mark's place")
            << "80R(0)~HH~@s10@80D(10)~HH~@n-7@" << 0 << 1 << Part::Cells << Edge::Right << 10 << 0;
        // The numbers between # signs decide the column index: the R(4) column is written first
        // but has #2#, so it is column 1, the tested one.
        QTest::newRow("moved R(4) column")
            << "80R(4)#2#~HH~@s10@80R(0)#1#~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Right << 4 << 0;
        // Widening the column to 200 pixels moves its right edge, and the text must keep its 4
        // units from the new edge.
        QTest::newRow("resized R(4) column")
            << "80R(0)~HH~@s10@80R(4)M~HH~@s10@" << 0 << 1 << Part::Cells << Edge::Right << 4 << 200;
        QTest::newRow("heading follows the column's L(4)")
            << "80L(0)~HH~@s10@80L(4)~HH~@s10@" << 0 << 1 << Part::Heading << Edge::Left << 4 << 0;
        QTest::newRow("heading with its own R(4)")
            << "80L(0)~HH~R(0)@s10@80L(0)~HH~R(4)@s10@" << 0 << 1 << Part::Heading << Edge::Right << 4 << 0;
        // The heading's C(0) must win over the L(4) of its cells, so it stands like the heading of
        // a column centred throughout.
        QTest::newRow("heading's own C beside L(4) cells")
            << "80C(0)~HH~@s10@80L(4)~HH~C(0)@s10@" << 0 << 1 << Part::Heading << Edge::Left << 0 << 0;
        QTest::newRow("heading follows the column's D(10) at its end")
            << "80R(0)~HH~@s10@80D(10)~HH~@n-7.2@" << 0 << 1 << Part::Heading << Edge::Right << 10 << 0;
    }
    void textsStandWhereTheirPlacementSays() {
        QFETCH(QString, format);
        QFETCH(int, reference);
        QFETCH(int, tested);
        QFETCH(Part, part);
        QFETCH(Edge, edge);
        QFETCH(int, units);
        QFETCH(int, resizedTo);
        Script script;
        // Cells and headings alike show "HH", so the letters' own side bearings are equal in both
        // columns and cancel out in the subtraction below.
        ListControl& list = openList(format, {{"HH", "HH"}, {"HH", "HH"}}, script);
        QTableWidget& table = tableOf(list);
        // Resized before the pictures are taken; the reference column keeps its designed width.
        if (resizedTo > 0)
            table.horizontalHeader()->resizeSection(tested, resizedTo);
        QCOMPARE(distanceFromEdge(table, part, tested, edge) - distanceFromEdge(table, part, reference, edge),
                 pixels(list, units));
    }

    void decimalMarksLineUp_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("fewer decimals") << "12,5";
        QTest::newRow("fewer whole digits") << "1,00";
        QTest::newRow("no decimal mark") << "12";
    }
    void decimalMarksLineUp() {
        QFETCH(QString, text);
        const QString reference = "1.234,56";
        Script script;
        // The reference is row 0, the text under test row 1. D(20) asks for the mark 20 units from
        // the right edge of a column 120 units wide.
        ListControl& list = openList("120D(20)~Monto~C(0)@n-12.2@", {{reference}, {text}}, script);
        QTableWidget& table = tableOf(list);
        // The comparison between rows would also pass if both marks were equally misplaced, so the
        // reference is checked against the column's box too. left() + width() is the edge just
        // past the last pixel, one more than right().
        const QRect box = boxOf(table, Part::Cells, 0);
        QCOMPARE(markX(table, 1, text), markX(table, 0, reference));
        // Within a pixel: where a character's ink first passes the threshold depends on its anti-aliasing.
        QVERIFY(std::abs(markX(table, 0, reference) - (box.left() + box.width() - pixels(list, 20))) <= 1);
    }

    void separatorLinesMarkTheirColumns_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("resizedTo");
        QTest::addColumn<bool>("line");
        // Two columns of equal width and indent, of which only the first has the `|` that asks for
        // a line.
        const QString format = "60L(2)|M~A~@s5@60L(2)M~B~@s5@";
        QTest::newRow("column with a separator") << format << 0 << 0 << true;
        QTest::newRow("column without one") << format << 1 << 0 << false;
        QTest::newRow("resized column with a separator") << format << 0 << 100 << true;
        // Column 0 is again the one numbered #1#, here written second, and the line must go with
        // it.
        QTest::newRow("moved column with a separator")
            << "60L(2)M#2#~B~@s5@60L(2)|M#1#~A~@s5@" << 0 << 0 << true;
    }
    void separatorLinesMarkTheirColumns() {
        QFETCH(QString, format);
        QFETCH(int, column);
        QFETCH(int, resizedTo);
        QFETCH(bool, line);
        Script script;
        // A single row leaves empty space below it, which the line has to cross as well.
        ListControl& list = openList(format, {{"ANA", "ROSA"}}, script);
        QTableWidget& table = tableOf(list);
        if (resizedTo > 0)
            table.horizontalHeader()->resizeSection(column, resizedTo);
        // Valid because the list control's table is a ListTable; the cast is needed for
        // separatorColour().
        auto& drawn = static_cast<ui::detail::ListTable&>(table);
        const QImage cells = photograph(table, Part::Cells);
        // The line is expected on the last pixel column inside the box, the column that inkIn
        // leaves out of its search.
        const int x = boxOf(table, Part::Cells, column).right();
        // Through the highlighted row and the empty space below the rows alike.
        QCOMPARE(columnOfColour(cells, x, 0, cells.height() - 1, drawn.separatorColour()), line);
        // The cells' x is used again for the heading, so the line must be continuous from the
        // heading down.
        const QImage heading = photograph(table, Part::Heading);
        QCOMPARE(columnOfColour(heading, x, 0, heading.height() - 1, drawn.separatorColour()), line);
    }

    // Column 0 is underlined, column 1 is not; both show the same texts.
    void underlineMarksTheCellsOnly_data() {
        QTest::addColumn<Part>("part");
        QTest::addColumn<bool>("underlined");
        QTest::newRow("cells") << Part::Cells << true;
        QTest::newRow("headings") << Part::Heading << false;
    }
    void underlineMarksTheCellsOnly() {
        QFETCH(Part, part);
        QFETCH(bool, underlined);
        Script script;
        ListControl& list =
            openList("80L(2)_~ama~@s10@80L(2)~ama~@s10@", {{"ama", "ama"}, {"ama", "ama"}}, script);
        QTableWidget& table = tableOf(list);
        const QImage image = photograph(table, part);
        const QRect markedBox = boxOf(table, part, 0, 1);
        const QRect plainBox = boxOf(table, part, 1, 1);
        // "ama" has no descenders, so any ink below the plain text's bottom can only be the
        // underline. Both boxes come from the same picture and row.
        const QRect marked = inkIn(image, markedBox);
        const QRect plain = inkIn(image, plainBox);
        QCOMPARE(marked.bottom() > plain.bottom(), underlined);
        // Both columns are L(2), so underlining must not shift where the text begins.
        QCOMPARE(marked.left() - markedBox.left(), plain.left() - plainBox.left());
    }

    void highlightedRowLooksSelected() {
        Script script;
        ListControl& list =
            openList("60L(2)|~A~@s5@60D(10)_~B~@n-7.2@", {{"ANA", "1,00"}, {"ROSA", "2,00"}}, script);
        QTableWidget& table = tableOf(list);
        // choice() counts from 1, so this is row 0, the row examined below.
        QCOMPARE(list.choice(), 1);
        const QImage image = photograph(table, Part::Cells);
        // The palette may give an inactive window other highlight colours, so the group has to
        // match the window's state at the time of the picture.
        const QPalette::ColorGroup group = table.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        // Column 0 is left-aligned with a separator and column 1 is decimal and underlined; the
        // highlight must hold for both ways of drawing.
        for (int column = 0; column < 2; ++column) {
            const QRect box = boxOf(table, Part::Cells, column, 0);
            QVERIFY(near(image.pixelColor(box.left() + 1, box.top() + 1),
                         table.palette().color(group, QPalette::Highlight), 24)); // the style shades it
            const QRect ink = inkIn(image, box);
            bool highlightedText = false;
            // One exact match is enough: anti-aliasing blends the edges of the letters with the
            // background, so only fully covered pixels show the pure text colour.
            for (int x = ink.left(); x <= ink.right(); ++x)
                for (int y = ink.top(); y <= ink.bottom(); ++y)
                    highlightedText =
                        highlightedText ||
                        image.pixelColor(x, y) == table.palette().color(group, QPalette::HighlightedText);
            QVERIFY(highlightedText);
        }
    }

    // The box is 60 pixels wide from x 10; a text that fits would stand as its placement says.
    void textsTooWideStayInTheirBox_data() {
        QTest::addColumn<ColumnAlign>("align");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("fromLeft");  // where the text starts; -1: not checked
        QTest::addColumn<int>("fromRight"); // where it ends; -1: not checked
        const QString wide = "MMMMMMMMMMMMMMMMMMMM";
        QTest::newRow("left text is cut before the right edge")
            << ColumnAlign::Left << 6 << wide << true << 6 << -1;
        QTest::newRow("right text is cut at its indent")
            << ColumnAlign::Right << 6 << wide << true << -1 << 6;
        QTest::newRow("centred text is cut") << ColumnAlign::Center << 6 << wide << true << -1 << -1;
        QTest::newRow("decimal text is cut")
            << ColumnAlign::Decimal << 6 << "1.234.567.890.123,45" << true << -1 << -1;
        // The mark's place would be 40 pixels from the right, at x 30, which leaves 20 pixels for
        // "1.234". The text is moved to start at the box's left edge and is not cut.
        QTest::newRow("decimal text crossing the left edge moves inside")
            << ColumnAlign::Decimal << 40 << "1.234,5" << false << 0 << -1;
        // With indent 0 the mark's place is the right edge itself, at x 70, so ",50" would fall
        // outside; the text is moved left until it ends there.
        QTest::newRow("decimal text crossing the right edge moves inside")
            << ColumnAlign::Decimal << 0 << "12,50" << false << -1 << 0;
        // 80 pixels of indent exceed the 60 of the box, so not even one letter can stay whole.
        QTest::newRow("indent wider than the box leaves no room")
            << ColumnAlign::Left << 80 << "A" << true << -1 << -1;
    }
    void textsTooWideStayInTheirBox() {
        QFETCH(ColumnAlign, align);
        QFETCH(int, indent);
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QFETCH(int, fromLeft);
        QFETCH(int, fromRight);
        const QRect box(10, 0, 60, 14);
        const QFontMetrics metrics(QApplication::font());
        // Calls the placement directly, without a window, so box and indent are plain pixels here
        // and no unit conversion is involved.
        const ui::detail::PlacedText placed = ui::detail::placeText(
            text, box, {.align = align, .indent = indent, .decimalMark = u','}, metrics);
        const int advance = metrics.horizontalAdvance(placed.text);
        QCOMPARE(placed.text != text, cut);
        // A cut text ends in an ellipsis, or is empty where not even that has room.
        if (cut)
            QVERIFY(placed.text.isEmpty() || placed.text.endsWith(QChar(0x2026)));
        // These two bounds hold for every row, including those whose exact position is not
        // checked. The right bound is 70, the edge just past the box's last pixel.
        QVERIFY(placed.x >= box.left());
        QVERIFY(placed.x + advance <= box.left() + box.width());
        if (fromLeft >= 0)
            QCOMPARE(placed.x - box.left(), fromLeft);
        if (fromRight >= 0)
            QCOMPARE(box.left() + box.width() - (placed.x + advance), fromRight);
    }
};

// Supplies a main with a QApplication, which the windows and QApplication::font() need before the
// first slot runs.
QTEST_MAIN(ListDrawingTest)
#include "list_drawing_test.moc"
