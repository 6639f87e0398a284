// The previews' arithmetic: the grid without zoom, moving between pages, the status texts, the
// marks and the print choices, the progress percentage.

#include "framework/reports/magnifier.h"
#include "framework/reports/page_selection.h"
#include "framework/reports/preview_display.h"
#include "framework/reports/report_run.h"

#include <QTest>

using namespace orv;
using namespace orv::reports;

// addColumn<PageChoice>() and QFETCH carry the choice as a metatype, which needs the type
// declared; the macro has to stand outside every namespace and before the first use.
Q_DECLARE_METATYPE(orv::reports::PageChoice)

namespace {

// Each entry is the page's own number, so after a removal or a reordering the queue still tells
// which pages are left: pages(3) joins to 1,2,3.
report::PreviewQueue pages(int count) {
    report::PreviewQueue queue;
    for (int page = 1; page <= count; ++page)
        queue.append(QString::number(page));
    return queue;
}

QString joined(const report::PreviewQueue& queue) {
    return queue.join(QLatin1Char(','));
}

// Reads one flag per page: "101" gives true, false, true. A character other than 1 means unmarked.
std::vector<bool> marksFrom(const QString& flags) {
    std::vector<bool> marks;
    for (const QChar c : flags)
        marks.push_back(c == QLatin1Char('1'));
    return marks;
}

} // namespace

// QTest pairs each test slot with the slot of the same name plus _data, which supplies its rows;
// renaming one of a pair alone would separate them.
class LogicTest : public QObject {
    Q_OBJECT
private slots:
    void gridCells_data();
    void gridCells();
    void navigation_data();
    void navigation();
    void statusText_data();
    void statusText();
    void zoom_data();
    void zoom();
    void keepMarkedPages_data();
    void keepMarkedPages();
    void pagesToPrint_data();
    void pagesToPrint();
    void rangeRules_data();
    void rangeRules();
    void progress_data();
    void progress();
    void magnifierPlace_data();
    void magnifierPlace();
};

// Both expected rectangles leave 75 on each side of the 1000 wide preview (100 + 75 = 175) and
// keep clear of the pointer: 200 lies above 383, and 600 lies below 76 + 300 = 376.
void LogicTest::magnifierPlace_data() {
    QTest::addColumn<int>("pointerY");
    QTest::addColumn<QRect>("expected");
    // A preview of 1000 x 660 at (100, 50): 850 wide, 300 high, 75 from its left edge.
    QTest::newRow("pointer in the upper part: magnifier below") << 200 << QRect(175, 383, 850, 300);
    QTest::newRow("pointer in the lower part: magnifier near the top") << 600 << QRect(175, 76, 850, 300);
}

void LogicTest::magnifierPlace() {
    QFETCH(int, pointerY);
    QFETCH(QRect, expected);
    QCOMPARE(magnifierGeometry(QRect(100, 50, 1000, 660), pointerY), expected);
}

void LogicTest::gridCells_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QRect>("firstCell");
    QTest::addColumn<QRect>("lastCell");
    // (W - (3A - 1)) / A by (H - (3D - 1)) / D, then shrunk to the page's shape.
    QTest::newRow("one page, taller than the cell: width shrinks")
        << QSize(800, 600) << 1 << 1 << 1.25 << false << QRect(0, 0, 478, 598) << QRect(0, 0, 478, 598);
    // The cell is 798 x 598 before shrinking; 598 / 1.25 = 478 gives the width. Centring puts the
    // left edge at (800 - 478) / 2 = 161 and the top at (600 - 598) / 2 = 1.
    QTest::newRow("one page, wider cell centred")
        << QSize(800, 600) << 1 << 1 << 1.25 << true << QRect(161, 1, 478, 598) << QRect(161, 1, 478, 598);
    QTest::newRow("two across: height shrinks")
        << QSize(400, 800) << 2 << 1 << 1.25 << false << QRect(0, 0, 197, 246) << QRect(200, 0, 197, 246);
    // (603 - 5) / 2 = 299 wide and (1000 - 5) / 2 = 497 high shrinks to a square of 299, and the
    // next cell begins at 299 + 3 = 302 both ways, so the gap is measured from the shrunk cell.
    QTest::newRow("two by two, gaps of 3")
        << QSize(603, 1000) << 2 << 2 << 1.0 << false << QRect(0, 0, 299, 299) << QRect(302, 302, 299, 299);
}

void LogicTest::gridCells() {
    QFETCH(QSize, area);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(double, aspect);
    QFETCH(bool, centred);
    QFETCH(QRect, firstCell);
    QFETCH(QRect, lastCell);
    // Inside the class the slot's name hides the free function, so the call names its namespace.
    const std::vector<QRect> cells = orv::reports::gridCells(area, across, down, aspect, centred);
    QCOMPARE(int(cells.size()), across * down);
    QCOMPARE(cells.front(), firstCell);
    QCOMPARE(cells.back(), lastCell);
}

void LogicTest::navigation_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("expected");
    QTest::newRow("next by one page") << 5 << 1 << 1 << false << 1 << "next" << 2;
    QTest::newRow("next by across x down") << 10 << 2 << 2 << false << 1 << "next" << 5;
    // 5 + 4 = 9 is beyond page 8, so the grid stays; in the next row 1 + 4 = 5 still exists among
    // 7 pages, and the grid has three of them to show.
    QTest::newRow("next only when the new first page exists") << 8 << 2 << 2 << false << 5 << "next" << 5;
    QTest::newRow("next onto a partly filled grid") << 7 << 2 << 2 << false << 1 << "next" << 5;
    QTest::newRow("next zoomed moves by one") << 8 << 2 << 2 << true << 5 << "next" << 6;
    QTest::newRow("previous never before page 1") << 8 << 2 << 2 << false << 3 << "previous" << 1;
    QTest::newRow("previous zoomed") << 8 << 2 << 2 << true << 3 << "previous" << 2;
    // 10 - 4 + 1 = 7 puts pages 7 to 10 in the grid; with 3 pages the same sum gives 0 and becomes
    // 1.
    QTest::newRow("last without zoom") << 10 << 2 << 2 << false << 1 << "last" << 7;
    QTest::newRow("last at least 1") << 3 << 2 << 2 << false << 1 << "last" << 1;
    QTest::newRow("last zoomed") << 10 << 2 << 2 << true << 1 << "last" << 10;
    QTest::newRow("first") << 10 << 2 << 2 << false << 7 << "first" << 1;
    QTest::newRow("jump above the range") << 10 << 1 << 1 << false << 1 << "jump 40" << 10;
    QTest::newRow("jump below the range") << 10 << 1 << 1 << false << 4 << "jump 0" << 1;
}

void LogicTest::navigation() {
    QFETCH(int, pageCount);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(bool, zoomed);
    QFETCH(int, start);
    QFETCH(QString, move);
    QFETCH(int, expected);
    PreviewDisplay display{.pageCount = pageCount, .currentPage = start, .across = across, .down = down};
    display.zoom = zoomed ? ZoomMode::PageWidth : ZoomMode::None;
    // The last branch takes the number behind the space: "jump 40" calls jumpTo(40), so a misspelt
    // move would end up as jumpTo(0).
    if (move == u"next")
        display.nextPages();
    else if (move == u"previous")
        display.previousPages();
    else if (move == u"last")
        display.lastPages();
    else if (move == u"first")
        display.firstPages();
    else
        display.jumpTo(move.section(QLatin1Char(' '), 1).toInt());
    QCOMPARE(display.currentPage, expected);
}

void LogicTest::statusText_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("across");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one page shown") << 5 << 2 << 1 << false << "Page 2 of 5";
    // 2 + 3 - 1 = 4 is the last page shown; from page 4 the sum is 6 and is cut to 5, and when
    // first and last are the same the singular form is used.
    QTest::newRow("several shown") << 5 << 2 << 3 << false << "Pages 2-4 of 5";
    QTest::newRow("grid cut at the last page") << 5 << 4 << 3 << false << "Pages 4-5 of 5";
    QTest::newRow("only the last page left") << 5 << 5 << 3 << false << "Page 5 of 5";
    QTest::newRow("zoomed") << 5 << 2 << 3 << true << "Page 2 of 5";
}

void LogicTest::statusText() {
    QFETCH(int, pageCount);
    QFETCH(int, current);
    QFETCH(int, across);
    QFETCH(bool, zoomed);
    QFETCH(QString, expected);
    PreviewDisplay display{.pageCount = pageCount, .currentPage = current, .across = across, .down = 1};
    display.zoom = zoomed ? ZoomMode::Percent100 : ZoomMode::None;
    QCOMPARE(display.statusText(), expected);
}

void LogicTest::zoom_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    QTest::newRow("no zoom") << int(ZoomMode::None) << "No Zoom" << 1.0;
    QTest::newRow("page width: window over page width")
        << int(ZoomMode::PageWidth) << "Zoom (Page Width)" << 1.5;
    QTest::newRow("50") << int(ZoomMode::Percent50) << "Zoom (50%)" << 0.5;
    QTest::newRow("75") << int(ZoomMode::Percent75) << "Zoom (75%)" << 0.75;
    QTest::newRow("100") << int(ZoomMode::Percent100) << "Zoom (100%)" << 1.0;
    QTest::newRow("200") << int(ZoomMode::Percent200) << "Zoom (200%)" << 2.0;
    QTest::newRow("300") << int(ZoomMode::Percent300) << "Zoom (300%)" << 3.0;
}

void LogicTest::zoom() {
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(double, factor);
    QCOMPARE(zoomText(ZoomMode(mode)), text);
    // 1200 / 800 = 1.5 is expected for the page width mode alone; the others must ignore both
    // widths.
    QCOMPARE(zoomFactor(ZoomMode(mode), 1200, 800), factor);
}

void LogicTest::keepMarkedPages_data() {
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("page 2 of 3 unmarked") << "101" << 1 << "1,3" << 1;
    // Pages 1 and 3 go, both before page 4, so it becomes page 2 of the new queue.
    QTest::newRow("removals before the current page lower it") << "0101" << 4 << "2,4" << 2;
    // 0 is no page number and so can say that the current page is gone.
    QTest::newRow("the current page removed: none") << "101" << 2 << "1,3" << 0;
    QTest::newRow("removals after it leave it") << "1100" << 2 << "1,2" << 2;
    QTest::newRow("everything unmarked") << "000" << 3 << "" << 0;
}

void LogicTest::keepMarkedPages() {
    QFETCH(QString, marks);
    QFETCH(int, current);
    QFETCH(QString, kept);
    QFETCH(int, currentAfter);
    report::PreviewQueue queue = pages(int(marks.size()));
    // The call shortens the queue in place, so it has to come before the comparison of what is
    // left.
    QCOMPARE(orv::reports::keepMarkedPages(queue, marksFrom(marks), current), currentAfter);
    QCOMPARE(joined(queue), kept);
}

void LogicTest::pagesToPrint_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<PageChoice>("choice");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("printed");
    QTest::newRow("all pages") << 3 << PageChoice::All << 1 << 3 << 1 << 1 << true << "1,2,3";
    QTest::newRow("current page") << 3 << PageChoice::Current << 1 << 3 << 2 << 1 << true << "2";
    QTest::newRow("range") << 5 << PageChoice::Range << 2 << 4 << 1 << 1 << true << "2,3,4";
    // A range whose end lies before its start gives the page of its end, not an empty print.
    QTest::newRow("range 3 to 2 prints page 2") << 3 << PageChoice::Range << 3 << 2 << 1 << 1 << true << "2";
    QTest::newRow("2 copies collated") << 2 << PageChoice::All << 1 << 2 << 1 << 2 << true << "1,2,1,2";
    QTest::newRow("2 copies not collated") << 2 << PageChoice::All << 1 << 2 << 1 << 2 << false << "1,1,2,2";
    QTest::newRow("3 copies of a range collated")
        << 4 << PageChoice::Range << 2 << 3 << 1 << 3 << true << "2,3,2,3,2,3";
}

void LogicTest::pagesToPrint() {
    QFETCH(int, pageCount);
    QFETCH(PageChoice, choice);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, current);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, printed);
    const PrintChoice options{.pages = choice, .from = from, .to = to, .copies = copies, .collate = collate};
    QCOMPARE(joined(orv::reports::pagesToPrint(pages(pageCount), options, current)), printed);
}

void LogicTest::rangeRules_data() {
    QTest::addColumn<bool>("fromField");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("beeps");
    QTest::addColumn<int>("fromAfter");
    QTest::addColumn<int>("toAfter");
    QTest::newRow("from within its rule") << true << 2 << 4 << false << 2 << 4;
    // The field just entered wins and moves the other, with a beep: 4 in `from` raises `to` from 2
    // to 4, and 2 in `to` lowers `from` from 3 to 2.
    QTest::newRow("from above to: to follows") << true << 4 << 2 << true << 4 << 4;
    QTest::newRow("to below from: from follows") << false << 3 << 2 << true << 2 << 2;
    // 9 is cut to the page count of 5 without a beep, since `from` is 1 and did not have to
    // follow.
    QTest::newRow("to above the page count is the count") << false << 1 << 9 << false << 1 << 5;
}

void LogicTest::rangeRules() {
    QFETCH(bool, fromField);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, beeps);
    QFETCH(int, fromAfter);
    QFETCH(int, toAfter);
    PrintChoice choice{.pages = PageChoice::Range, .from = from, .to = to};
    // The return value tells whether to beep; the call also changes choice, which the next two
    // lines check.
    QCOMPARE(fromField ? fromEntered(choice, 5) : toEntered(choice, 5), beeps);
    QCOMPARE(choice.from, fromAfter);
    QCOMPARE(choice.to, toAfter);
}

void LogicTest::progress_data() {
    // The rows wrap their numbers in qint64() because QTest checks the streamed type against the
    // column's, and a plain int would not match.
    QTest::addColumn<qint64>("processed");
    QTest::addColumn<qint64>("toProcess");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << qint64(300) << "  0% Completed";
    // 2 x 100 / 300 is 0.67 and shows as 0; 100 gives 33, and 310 gives 103, which is cut to 100.
    QTest::newRow("fraction dropped") << qint64(2) << qint64(300) << "  0% Completed";
    QTest::newRow("two digits") << qint64(100) << qint64(300) << " 33% Completed";
    QTest::newRow("all") << qint64(300) << qint64(300) << "100% Completed";
    QTest::newRow("records added meanwhile: at most 100") << qint64(310) << qint64(300) << "100% Completed";
    QTest::newRow("nothing counted") << qint64(5) << qint64(0) << "  0% Completed";
}

void LogicTest::progress() {
    QFETCH(qint64, processed);
    QFETCH(qint64, toProcess);
    QFETCH(QString, text);
    QCOMPARE(percentText(percentDone(processed, toProcess)), text);
}

// No application object is created: the functions tested here calculate and need no window. The
// moc file below is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(LogicTest)
#include "logic_test.moc"
