// The previews and the print options, driven through their windows: marks, the page moves, the
// print-options dialog and what reaches the PDF file, the thumbnails chooser and the magnifier.

#include "framework_fixture.h"

#include "framework/reports/magnifier.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/page_selection.h"
#include "framework/reports/page_view.h"
#include "framework/reports/preview_shell.h"
#include "framework/reports/print_options.h"
#include "framework/reports/report_preview.h"
#include "framework/reports/thumbnail_chooser.h"
#include "framework/requests.h"
#include "report/printing.h"
#include "tasks/task_runner.h"
#include "ui/testing/ui_testing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orv;
using namespace orv::reports;
namespace uitest = orv::ui::testing;

namespace {

// Pages that each say which page they are: "PAGINA-1", "PAGINA-2" ...
class TaggedPages {
public:
    // Each detail() call makes one page, because the band of layout() is as high as the page
    // between its margins; TaggedPages(3) gives PAGINA-1 to PAGINA-3.
    explicit TaggedPages(int count) : report_(layout()) {
        report_.begin();
        for (int page = 1; page <= count; ++page) {
            report::ValueMap values;
            values.set(QStringLiteral("TAG"), QStringLiteral("PAGINA-%1").arg(page));
            report_.detail(values);
        }
        report_.end(report::ValueMap());
    }
    // A reference into report_: the tests copy the queue into their task and keep this object in
    // pages_ until the tasks have ended.
    const report::PreviewQueue& queue() const { return report_.queue(); }

private:
    static report::Layout layout() {
        report::Layout layout;
        layout.name = QStringLiteral("Prueba");
        layout.details = {
            report::Band{.height = layout.pageHeight - layout.topMargin - layout.bottomMargin,
                         .items = {report::Field{
                             .x = 500, .y = 500, .name = QStringLiteral("TAG"), .font = {.points = 28}}}}};
        return layout;
    }
    report::Report report_;
};

struct Outcome {
    bool ended = false;
    std::int32_t response = 0;
    std::int32_t request = -1;
};
// Shared between the task under test, which fills it, and the test function, which waits on ended.
// init() resets it; otherwise the ended flag of the test before would satisfy the next wait at
// once.
Outcome outcome;

// Takes the queue by value, so the coroutine owns its copy while it waits.
Proc markingStep(report::PreviewQueue queue) {
    // Starts as completed, so a cancelled outcome proves that markAndPrint() changed it.
    std::int32_t response = ResponseCompleted;
    co_await markAndPrint(queue, QStringLiteral("Prueba"), response);
    // The response is stored before ended is set, since a test reads it as soon as ended is true.
    outcome.response = response;
    outcome.ended = true;
}

Proc standardPreview(report::PreviewQueue queue) {
    co_await ReportPreview(queue);
    outcome.response = SharedResponse;
    outcome.ended = true;
}

// Finds the action by object name and gives null when the window has none, so callers must use
// names the preview has.
QAction* action(ui::Window* window, const char* name) {
    return window->clientWidget()->findChild<QAction*>(QString::fromLatin1(name));
}

PageGridView* grid(ui::Window* window) {
    return window->clientWidget()->findChild<PageGridView*>();
}

// Clicks the mark icon of the page shown in grid cell `cell` (0-based).
void clickMark(ui::Window* window, int cell) {
    // The grid must be showing and hold that cell, since the index is used as it is; cell 0 is the
    // first page shown.
    PageGridView* view = grid(window);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->markRect(view->cells()[std::size_t(cell)]).center());
}

// The print options have handled every event their controls gave them.
bool optionsSettled() {
    ui::Window* options = uitest::waitForWindow(printOptionsName);
    return options && uitest::waitForEventsHandled(*options);
}

// Replaces a spin field's text the way a user types it, then leaves it.
void typeInto(int control, const QString& digits) {
    // Ctrl+A selects the old text, so the digits replace it, and Tab leaves the field, which
    // finishes the entry. QVERIFY returns from this helper alone: after a failure the calling test
    // goes on, already marked as failed.
    QWidget* box = uitest::control(printOptionsName, control).widget();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, digits);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(optionsSettled());
}

// With ORVANEL_TEST_OUTPUT set, pictures of the widgets go to that folder.
void keepPicture(QWidget* widget, const QString& name) {
    if (const QString folder = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !folder.isEmpty()) {
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}

} // namespace

// QTest calls init() before and cleanup() after each test function and each data row, so no row
// sees the windows, PDF files or outcome of another.
class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printedPages_data();
    void printedPages();
    void currentPageAfterRemovals();
    void currentPageRemovedDisablesItsOption();
    void everythingUnmarkedPrintsNothing();
    void exitPrintsNothing();
    void onePageDisablesNavigation_data();
    void onePageDisablesNavigation();
    void standardPreviewMovesAndZooms();
    void thumbnailsChooserSetsTheGrid();
    void magnifierFollowsThePointer();
    void keysZoomAndScroll();
    void collatePictureFollowsTheBox();
    void onePageRangeStaysOnItsPage();

private:
    ui::Window* startMarking(int pages);
    QStringList printedTags(); // tags of the pages of every PDF written, in order

    std::unique_ptr<framework::testing::Environment> environment_;
    std::unique_ptr<QTemporaryDir> pdfFolder_;
    std::unique_ptr<TaggedPages> pages_;
};

void PreviewTest::init() {
    environment_ = std::make_unique<framework::testing::Environment>();
    pdfFolder_ = std::make_unique<QTemporaryDir>();
    // With alwaysPdf set, printing writes PDF files to the temporary folder, where printedTags()
    // reads them back; no printer is needed.
    report::setPrintSettings({.pdfFolder = pdfFolder_->path(), .alwaysPdf = true});
    outcome = {};
}

void PreviewTest::cleanup() {
    const bool ended = uitest::waitForAllTasksEnded();
    // The names of leftover tasks and windows are written before QVERIFY, because a failing
    // QVERIFY returns from cleanup() at once. That return also leaves pages_ and environment_
    // standing under tasks that still run.
    for (TaskId id : runningTasks())
        qWarning() << "still running:" << taskName(id);
    for (ui::Window* w : ui::openWindows())
        qWarning() << "open:" << w->procedure();
    QVERIFY(ended);
    pages_.reset();
    environment_.reset();
}

// Gives null when the preview does not appear, which is why each test checks the result before
// using it. pages_ keeps the report alive, while the task's lambda carries its own copy of the
// queue.
ui::Window* PreviewTest::startMarking(int count) {
    pages_ = std::make_unique<TaggedPages>(count);
    startTask(QStringLiteral("marking"), [queue = pages_->queue()] { return markingStep(queue); });
    return uitest::waitForWindow(markingPreviewName);
}

QStringList PreviewTest::printedTags() {
    QStringList tags;
    const QDir folder(pdfFolder_->path());
    // QDir::Time lists the newest file first; Reversed turns that round, so the tags come in the
    // order of printing.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        QProcess text;
        // Runs the pdftotext program, which has to be on the path; the dash sends its text to
        // standard output.
        text.start(QStringLiteral("pdftotext"), {folder.filePath(name), QStringLiteral("-")});
        text.waitForFinished();
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so splitting there gives one part per page,
        // and the empty part after the last one is dropped.
        for (const QString& page : all.split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch tag = QRegularExpression(QStringLiteral("PAGINA-\\d+")).match(page);
            // "PAGINA-" has 7 characters, so mid(7) leaves the number: PAGINA-12 gives 12.
            if (tag.hasMatch())
                tags << tag.captured().mid(7);
        }
    }
    return tags;
}

void PreviewTest::printedPages_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QList<int>>("unmarked");
    QTest::addColumn<int>("range"); // 0 all pages; otherwise from * 10 + to
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("unmarking page 2 of 3 prints 1 and 3")
        << 3 << QList<int>{2} << 0 << 1 << true << QStringList{"1", "3"};
    QTest::newRow("2 copies of 2 pages without collate")
        << 2 << QList<int>{} << 0 << 2 << false << QStringList{"1", "1", "2", "2"};
    QTest::newRow("2 copies of 2 pages collated")
        << 2 << QList<int>{} << 0 << 2 << true << QStringList{"1", "2", "1", "2"};
    // 32 means 3 in the from field and 2 in the to field. Entered in that order, the second is
    // below the first and pulls it down to 2, so page 2 is printed.
    QTest::newRow("range 3 to 2 prints page 2") << 3 << QList<int>{} << 32 << 1 << true << QStringList{"2"};
}

void PreviewTest::printedPages() {
    QFETCH(int, pageCount);
    QFETCH(QList<int>, unmarked);
    QFETCH(int, range);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QStringList, printed);
    ui::Window* preview = startMarking(pageCount);
    QVERIFY(preview);
    for (int page : unmarked) {
        // Each page is reached from page 1 by page - 1 steps: page 2 takes one "next". The wait
        // for the status text matters, because a click before the move is done would unmark the
        // page still shown.
        action(preview, "first")->trigger();
        for (int step = 1; step < page; ++step)
            action(preview, "next")->trigger();
        const QString shown = QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
        QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == shown; }));
        clickMark(preview, 0);
    }
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitForWindow(printOptionsName));
    if (range != 0) {
        uitest::click(printOptionsName, RangeOption);
        // The dialog handles the option click in its own task, so the test waits until the fields
        // accept typing.
        QVERIFY(uitest::waitUntil([] { return uitest::control(printOptionsName, FromSpin).enabled(); }));
        typeInto(FromSpin, QString::number(range / 10));
        typeInto(ToSpin, QString::number(range % 10));
    }
    // With one copy the collate box is disabled, and a click on it below would have no effect.
    if (copies != 1) {
        typeInto(CopiesSpin, QString::number(copies));
        QVERIFY(uitest::waitUntil([] { return uitest::control(printOptionsName, CollateBox).enabled(); }));
    }
    // The box starts ticked, so a single click switches collating off.
    if (!collate)
        uitest::click(printOptionsName, CollateBox);
    QVERIFY(optionsSettled());
    uitest::click(printOptionsName, PrintOkButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    // The marking path reports cancelled even when pages were printed; the PDF files read in the
    // next line are the proof of printing.
    QCOMPARE(outcome.response, ResponseCancelled);
    QCOMPARE(printedTags(), printed);
}

void PreviewTest::currentPageAfterRemovals() {
    ui::Window* preview = startMarking(3);
    QVERIFY(preview);
    clickMark(preview, 0); // page 1 off
    action(preview, "last")->trigger();
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Page 3 of 3"); }));
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitForWindow(printOptionsName));
    // Without page 1 the queue holds pages 2 and 3, and the current page has moved from place 3 to
    // place 2. Printing the current page must still give the tag 3.
    QVERIFY(uitest::control(printOptionsName, CurrentPageOption).enabled());
    uitest::click(printOptionsName, CurrentPageOption);
    QVERIFY(optionsSettled());
    uitest::click(printOptionsName, PrintOkButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QCOMPARE(printedTags(), QStringList{"3"});
}

void PreviewTest::currentPageRemovedDisablesItsOption() {
    ui::Window* preview = startMarking(3);
    QVERIFY(preview);
    action(preview, "next")->trigger();
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Page 2 of 3"); }));
    // The page removed is the one on display, so there is no current page to offer: the option is
    // disabled, all pages is chosen, and the to field holds 2, the number of pages left.
    clickMark(preview, 0);
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitForWindow(printOptionsName));
    QVERIFY(!uitest::control(printOptionsName, CurrentPageOption).enabled());
    QCOMPARE(uitest::control(printOptionsName, RangeGroup).choice(), int(PageChoice::All));
    QCOMPARE(uitest::control(printOptionsName, ToSpin).value(), 2);
    uitest::click(printOptionsName, PrintCancelButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QVERIFY(printedTags().isEmpty());
}

void PreviewTest::everythingUnmarkedPrintsNothing() {
    ui::Window* preview = startMarking(3);
    QVERIFY(preview);
    action(preview, "unmarkAll")->trigger();
    action(preview, "print")->trigger();
    // No page is left to print, so the task ends by itself; waiting for the options window here
    // would fail.
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QVERIFY(!ui::findWindow(printOptionsName));
    QVERIFY(printedTags().isEmpty());
}

void PreviewTest::exitPrintsNothing() {
    ui::Window* preview = startMarking(2);
    QVERIFY(preview);
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QVERIFY(!ui::findWindow(printOptionsName));
    QCOMPARE(outcome.response, ResponseCancelled);
    QVERIFY(printedTags().isEmpty());
}

void PreviewTest::onePageDisablesNavigation_data() {
    QTest::addColumn<bool>("marking");
    QTest::addColumn<QStringList>("navigation");
    QTest::newRow("marking preview") << true << QStringList{"first", "previous", "next", "last", "jump"};
    // The standard preview has no "first" and "last" actions; naming them here would make action()
    // return null in the loop that checks them.
    QTest::newRow("standard preview") << false << QStringList{"previous", "next", "jump"};
}

void PreviewTest::onePageDisablesNavigation() {
    QFETCH(bool, marking);
    QFETCH(QStringList, navigation);
    pages_ = std::make_unique<TaggedPages>(1);
    const report::PreviewQueue queue = pages_->queue();
    if (marking)
        startTask(QStringLiteral("marking"), [queue] { return markingStep(queue); });
    else
        startTask(QStringLiteral("standard"), [queue] { return standardPreview(queue); });
    ui::Window* preview = uitest::waitForWindow(marking ? markingPreviewName : reportPreviewName);
    QVERIFY(preview);
    QVERIFY(uitest::waitForEventsHandled(*preview));
    for (const QString& name : navigation)
        QVERIFY2(!action(preview, name.toLatin1().constData())->isEnabled(), qPrintable(name));
    QVERIFY(!preview->clientWidget()->findChild<QSpinBox*>(QStringLiteral("pageSpin"))->isEnabled());
    QCOMPARE(preview->statusText(0), QStringLiteral("Page 1 of 1"));
    QCOMPARE(preview->statusText(1), QStringLiteral("No Zoom"));
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
}

// One walk through 7 pages with 3 across: 1-3, then 4-6 by PageDown, page 4 when zoomed, page 5 by
// "next", which moves by one under zoom, 5-7 back in the grid, and page 6 by clicking the second
// cell.
void PreviewTest::standardPreviewMovesAndZooms() {
    pages_ = std::make_unique<TaggedPages>(7);
    startTask(QStringLiteral("standard"), [queue = pages_->queue()] { return standardPreview(queue); });
    ui::Window* preview = uitest::waitForWindow(reportPreviewName);
    QVERIFY(preview);
    QCOMPARE(preview->caption(), QStringLiteral("Report Preview"));
    auto* across = preview->clientWidget()->findChild<QSpinBox*>(QStringLiteral("acrossSpin"));
    across->setValue(3);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Pages 1-3 of 7"); }));
    keepPicture(preview->frameWidget(), QStringLiteral("standard-preview"));
    QTest::keyClick(grid(preview), Qt::Key_PageDown);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Pages 4-6 of 7"); }));
    action(preview, "zoom4")->trigger(); // 100 percent
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("Zoom (100%)"); }));
    QCOMPARE(preview->statusText(0), QStringLiteral("Page 4 of 7"));
    keepPicture(preview->frameWidget(), QStringLiteral("standard-preview-zoomed"));
    QVERIFY(action(preview, "zoom4")->isChecked());
    action(preview, "next")->trigger();
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Page 5 of 7"); }));
    auto* zoomed = preview->clientWidget()->findChild<ZoomedPageView*>();
    // A click toggles the zoom: on the zoomed page it returns to the grid, which starts at the
    // page just shown; on a grid cell it zooms that page.
    QTest::mouseClick(zoomed, Qt::LeftButton, {}, zoomed->pageRect().center());
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("No Zoom"); }));
    QCOMPARE(preview->statusText(0), QStringLiteral("Pages 5-7 of 7"));
    QTest::mouseClick(grid(preview), Qt::LeftButton, {}, grid(preview)->cells()[1].center());
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("Zoom (Page Width)"); }));
    QCOMPARE(preview->statusText(0), QStringLiteral("Page 6 of 7"));
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    // Completed means that the user chose to print; this preview leaves the printing to its
    // caller, so no PDF is looked for here.
    QCOMPARE(outcome.response, ResponseCompleted);
}

void PreviewTest::thumbnailsChooserSetsTheGrid() {
    ui::Window* preview = startMarking(10);
    QVERIFY(preview);
    action(preview, "thumbnails")->trigger();
    QVERIFY(uitest::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* chooser = qobject_cast<ThumbnailChooser*>(QApplication::activePopupWidget());
    QVERIFY(chooser);
    QCOMPARE(ThumbnailChooser::tipText(3, 2), QStringLiteral("3 x 2 = 6"));
    // cellRect() and highlighted() use the same pair, 3 across and 2 down, and the chosen grid has
    // 3 x 2 = 6 cells, hence pages 1-6.
    const QPoint cell = chooser->cellRect(3, 2).center();
    QTest::mouseMove(chooser, cell);
    QVERIFY(uitest::waitUntil([&] { return chooser->highlighted() == QPoint(3, 2); }));
    keepPicture(chooser, QStringLiteral("thumbnails-chooser"));
    QTest::mouseClick(chooser, Qt::LeftButton, {}, cell);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Pages 1-6 of 10"); }));
    QCOMPARE(int(grid(preview)->cells().size()), 6);
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
}

void PreviewTest::magnifierFollowsThePointer() {
    ui::Window* preview = startMarking(2);
    QVERIFY(preview);
    PageGridView* view = grid(preview);
    QVERIFY(uitest::waitForEventsHandled(*preview));
    // The magnifier is both a task and a top-level widget, each under magnifierName; the test
    // looks at the two separately, so a widget left behind by an ended task is noticed.
    const auto magnifierRunning = [] {
        for (TaskId id : runningTasks())
            if (taskName(id) == magnifierName)
                return true;
        return false;
    };
    const auto magnifierShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == magnifierName && widget->isVisible())
                return true;
        return false;
    };
    QTest::mouseMove(view, view->cells()[0].center());
    QVERIFY(uitest::waitUntil(magnifierShown));
    QVERIFY(magnifierRunning());
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == magnifierName)
            keepPicture(widget, QStringLiteral("magnifier"));
    // Two pixels inside the view's lower right corner the pointer is off the page, which ends the
    // magnifier.
    QTest::mouseMove(view, QPoint(view->width() - 2, view->height() - 2));
    QVERIFY(uitest::waitUntil([&] { return !magnifierRunning(); }));
    QVERIFY(!magnifierShown());
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
}

void PreviewTest::keysZoomAndScroll() {
    ui::Window* preview = startMarking(3);
    QVERIFY(preview);
    QVERIFY(uitest::waitForEventsHandled(*preview));
    QTest::keyClick(grid(preview), Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("Zoom (Page Width)"); }));
    auto* scroll = preview->clientWidget()->findChild<QScrollArea*>();
    QScrollBar* bar = scroll->verticalScrollBar();
    // With a maximum of 0 the End and Home checks would pass without any scrolling, so the test
    // waits until the page is higher than the scroll area.
    QVERIFY(uitest::waitUntil([&] { return bar->maximum() > 0; }));
    QTest::keyClick(scroll, Qt::Key_End);
    // The scroll keys act while the key event is handled, so these values are compared at once;
    // the page moves go through the window's events and need a wait.
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(scroll, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(scroll, Qt::Key_Down);
    QCOMPARE(bar->value(), 25);
    QTest::keyClick(scroll, Qt::Key_PageDown);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Page 2 of 3"); }));
    auto* zoomed = preview->clientWidget()->findChild<ZoomedPageView*>();
    // Page 2 loses its mark in the zoomed view. The options then show that marks changed there
    // count as those of the grid do: no current page, and 1 and 3 printed.
    QTest::mouseClick(zoomed, Qt::LeftButton, {}, zoomed->markRect().center());
    QTest::keyClick(scroll, Qt::Key_Minus, Qt::KeypadModifier);
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("No Zoom"); }));
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitForWindow(printOptionsName));
    QVERIFY(!uitest::control(printOptionsName, CurrentPageOption).enabled());
    uitest::click(printOptionsName, PrintOkButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(printedTags(), (QStringList{"1", "3"}));
}

void PreviewTest::collatePictureFollowsTheBox() {
    ui::Window* preview = startMarking(2);
    QVERIFY(preview);
    action(preview, "print")->trigger();
    ui::Window* dialog = uitest::waitForWindow(printOptionsName);
    QVERIFY(dialog);
    QCOMPARE(dialog->caption(), QStringLiteral("Print"));
    QVERIFY(!uitest::control(printOptionsName, CollateBox).enabled());
    QVERIFY(!uitest::control(printOptionsName, PrintToFileBox).enabled());
    QVERIFY(!uitest::control(printOptionsName, FromSpin).enabled());
    QCOMPARE(uitest::control(printOptionsName, PrinterPortText).text(),
             QStringLiteral("on ") + pdfFolder_->path());
    auto* picture = dialog->clientWidget()->findChild<CollatePicture*>();
    QVERIFY(picture->collated());
    typeInto(CopiesSpin, QStringLiteral("3"));
    QVERIFY(uitest::waitUntil([] { return uitest::control(printOptionsName, CollateBox).enabled(); }));
    // The picture starts collated with its box ticked, so one click turns both over; more than one
    // copy is needed first to enable the box.
    uitest::click(printOptionsName, CollateBox);
    QVERIFY(uitest::waitUntil([&] { return !picture->collated(); }));
    uitest::click(printOptionsName, PrintCancelButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QVERIFY(printedTags().isEmpty());
}

// The range fields of a one-page report reach page 1 only.
void PreviewTest::onePageRangeStaysOnItsPage() {
    ui::Window* preview = startMarking(1);
    QVERIFY(preview);
    action(preview, "print")->trigger();
    QVERIFY(uitest::waitForWindow(printOptionsName));
    uitest::click(printOptionsName, RangeOption);
    QVERIFY(uitest::waitUntil([] { return uitest::control(printOptionsName, ToSpin).enabled(); }));
    for (int spin : {FromSpin, ToSpin}) {
        auto* box = qobject_cast<QSpinBox*>(uitest::control(printOptionsName, spin).widget());
        QVERIFY(box);
        QCOMPARE(box->maximum(), 1);
    }
    uitest::click(printOptionsName, PrintCancelButton);
    QVERIFY(uitest::waitUntil([] { return outcome.ended; }));
    QVERIFY(printedTags().isEmpty());
}

// Creates the QApplication that the windows and the simulated mouse and key events need.
QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
