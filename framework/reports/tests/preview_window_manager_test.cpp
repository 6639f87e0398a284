// The previews and their dialogs on an X server with a window manager (openbox), as a shop's
// desktop runs them: the dialogs open at their own size centred on the preview, the preview keeps
// its place and state (the marking preview stays maximised), and the numeric-pad keys reach the
// marking preview as the X server sends them. Run by with_window_manager.sh.

#include "framework_fixture.h"

#include "framework/reports/marking_preview.h"
#include "framework/reports/report_preview.h"
#include "framework/requests.h"
#include "report/report.h"
#include "tasks/task_runner.h"
#include "ui/testing/ui_testing.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace orv;
using namespace orv::reports;
namespace uitest = orv::ui::testing;

namespace {

// A report of `count` pages, one line on each.
class Pages {
public:
    // The layout's only band fills a page, so each detail call starts a page of its own: a count
    // of 3 gives three pages. The value maps stay empty because the band prints fixed text. The
    // report has to be ended before its queue is handed to a preview.
    explicit Pages(int count) : report_(layout()) {
        report_.begin();
        for (int page = 1; page <= count; ++page)
            report_.detail(report::ValueMap());
        report_.end(report::ValueMap());
    }
    // The reference points into report_ and is good only while this object lives; startPreview
    // copies the queue for its task.
    const report::PreviewQueue& queue() const { return report_.queue(); }

private:
    static report::Layout layout() {
        report::Layout layout;
        layout.name = QStringLiteral("Prueba");
        // Page height less both margins leaves no room for a second band on the same page.
        layout.details = {report::Band{.height = layout.pageHeight - layout.topMargin - layout.bottomMargin,
                                       .items = {report::Text{.text = QStringLiteral("Página")}}}};
        return layout;
    }
    report::Report report_;
};

// Set by the task once its preview has returned, and polled by the tests after they trigger
// "exit". It is global, so init() clears it for each test.
bool previewEnded = false;

// The queue is taken by value: a coroutine keeps its parameters in its own frame, so the copy
// lasts while the task is suspended in the preview.
Proc markingStep(report::PreviewQueue queue) {
    std::int32_t response = ResponseCompleted;
    co_await markAndPrint(queue, QStringLiteral("Prueba"), response);
    previewEnded = true;
}

Proc standardStep(report::PreviewQueue queue) {
    // The temporary preview object lives until the whole co_await expression ends, that is, as
    // long as the preview is awaited.
    co_await ReportPreview(queue);
    previewEnded = true;
}

// Looks the action up by object name at any depth under the client widget; a name that matches
// nothing gives null.
QAction* action(ui::Window* preview, const char* name) {
    return preview->clientWidget()->findChild<QAction*>(QString::fromLatin1(name));
}

// True only when the frame is flagged maximised and also covers the whole viewport of its MDI
// area. The flag alone says nothing about the size reached. A subwindow's geometry is in viewport
// coordinates, so with a viewport of 1000 x 700 it must be exactly 0,0 1000 x 700. A frame that is
// not in an MDI area gives false.
bool filling(const ui::Window& window) {
    const QWidget* frame = window.frameWidget();
    const auto* sub = qobject_cast<const QMdiSubWindow*>(frame);
    const QWidget* viewport = sub && sub->mdiArea() ? sub->mdiArea()->viewport() : nullptr;
    return frame->isMaximized() && viewport && frame->geometry() == viewport->rect();
}

// Keys as a keyboard gives them: through the X server to the window that has the focus. The
// window is activated until the program sees it active (a window manager just started may not
// yet answer the first activation), so the keys cannot reach another window.
bool pressKeys(const QWidget& window, const QStringList& keys) {
    // The preview's frame sits inside a main window, and it is the top-level window that the
    // window manager activates, so its id is the one passed on.
    const QString id = QString::number(window.window()->winId());
    const bool active = uitest::waitUntil([&] {
        if (!window.window()->isActiveWindow())
            QProcess::execute(QStringLiteral("xdotool"), QStringList{"windowactivate", "--sync", id});
        return window.window()->isActiveWindow();
    });
    // No key is sent unless the window became active. A tool that cannot be started gives a
    // negative code, so that also counts as failure.
    return active && QProcess::execute(QStringLiteral("xdotool"), QStringList{"key", "--delay", "50"} + keys) == 0;
}

void keepPicture(const QString& name) {
    // Pictures are taken only when the variable names a folder. The exit code is ignored, so a
    // failed capture does not fail the test.
    if (const QString folder = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !folder.isEmpty()) {
        uitest::handleQueuedEvents(); // drawn before the picture is taken
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QDir(folder).filePath(name + QStringLiteral(".png"))});
    }
}

} // namespace

class PreviewWindowManagerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogsOpenAtTheirSizeCentredOnThePreview_data();
    void dialogsOpenAtTheirSizeCentredOnThePreview();
    void numericPadKeysZoom();

private:
    // The marking preview (maximised) or the standard one.
    ui::Window* startPreview(int pages, bool marking = true);

    // Declared before pages_, so that member destruction too removes the pages first and the
    // environment last.
    std::unique_ptr<framework::testing::Environment> environment_;
    std::unique_ptr<Pages> pages_;
};

void PreviewWindowManagerTest::init() {
    environment_ = std::make_unique<framework::testing::Environment>();
    previewEnded = false;
}

void PreviewWindowManagerTest::cleanup() {
    // Tasks must be over before what they run in is taken away. On a timeout QVERIFY returns from
    // here and neither object is reset.
    QVERIFY(uitest::waitForAllTasksEnded());
    pages_.reset();
    environment_.reset();
}

// Gives null when the window does not appear, is not shown or, for the marking preview, does not
// fill its area in time; callers check this before using it.
ui::Window* PreviewWindowManagerTest::startPreview(int pages, bool marking) {
    pages_ = std::make_unique<Pages>(pages);
    // Though this is a reference, the lambdas below capture by value and so hold a queue of their
    // own.
    const report::PreviewQueue& queue = pages_->queue();
    if (marking)
        startTask(QStringLiteral("marking"), [queue] { return markingStep(queue); });
    else
        startTask(QStringLiteral("standard"), [queue] { return standardStep(queue); });
    ui::Window* preview = uitest::waitForWindow(marking ? markingPreviewName : reportPreviewName);
    if (!preview || !uitest::waitUntil([&] { return preview->frameWidget()->isVisible(); }))
        return nullptr;
    // Without this wait a test could record the frame's place before maximising has finished, and
    // later see a move that no dialog caused.
    if (marking && !uitest::waitUntil([&] { return filling(*preview); }))
        return nullptr;
    return preview;
}

void PreviewWindowManagerTest::dialogsOpenAtTheirSizeCentredOnThePreview_data() {
    QTest::addColumn<bool>("marking");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    // The number depends on the dialog: 3 and 4 are OK and Cancel in the jump dialogs, 5 and 6 in
    // the thumbnails one.
    QTest::addColumn<int>("button"); // OK or Cancel
    QTest::newRow("jump, OK") << true << "jump"
                              << "JumpPageNumber" << 3;
    QTest::newRow("jump, Cancel") << true << "jump"
                                  << "JumpPageNumber" << 4;
    QTest::newRow("thumbnails, OK") << true << "showThumbnails"
                                    << "PagesToShow" << 5;
    QTest::newRow("thumbnails, Cancel") << true << "showThumbnails"
                                        << "PagesToShow" << 6;
    QTest::newRow("standard jump, Cancel") << false << "jump"
                                           << "JumpReportPage" << 4;
    QTest::newRow("standard display, OK") << false << "changeDisplay"
                                          << "ChangeReportDisplay" << 5;
}

void PreviewWindowManagerTest::dialogsOpenAtTheirSizeCentredOnThePreview() {
    QFETCH(bool, marking);
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(int, button);
    ui::Window* preview = startPreview(3, marking);
    QVERIFY(preview);
    // Taken before the dialog opens, then compared both while it is open and after it has closed.
    const QRect previewPlace = preview->frameWidget()->geometry();
    action(preview, qPrintable(command))->trigger();
    ui::Window* shown = uitest::waitForWindow(dialog);
    QVERIFY(shown);
    QWidget* frame = shown->frameWidget();
    QVERIFY(uitest::waitUntil([&] { return frame->isVisible(); }));
    keepPicture(QStringLiteral("dialog-") + dialog);
    QVERIFY(!frame->isMaximized());
    // The larger of hint and minimum is taken for each axis: a hint of 300 x 120 with a minimum of
    // 320 x 100 expects 320 x 120.
    QCOMPARE(shown->clientWidget()->size(), shown->clientWidget()->sizeHint().expandedTo(shown->clientWidget()->minimumSize()));
    const QPoint dialogCentre = frame->geometry().center();
    const QPoint previewCentre = preview->frameWidget()->geometry().center();
    // Integer centres lose half a pixel on even sizes, hence the small tolerance. It is the sum of
    // both axes: 1 and 1 passes, 2 and 1 does not.
    QVERIFY2((dialogCentre - previewCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("dialog centre %1,%2, preview centre %3,%4")
                            .arg(dialogCentre.x())
                            .arg(dialogCentre.y())
                            .arg(previewCentre.x())
                            .arg(previewCentre.y())));
    QCOMPARE(preview->frameWidget()->geometry(), previewPlace);

    uitest::click(dialog, button);
    QVERIFY(uitest::waitForWindowClosed(dialog));
    // The dialog being closed does not show that the preview has carried on; its page text does,
    // so the place and state are checked after that.
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0).startsWith(QStringLiteral("Page")); }));
    keepPicture(QStringLiteral("after-") + dialog);
    QCOMPARE(preview->frameWidget()->geometry(), previewPlace);
    QCOMPARE(preview->frameWidget()->isMaximized(), marking);
    // Ending the preview lets its task finish, which cleanup() waits for.
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return previewEnded; }));
}

void PreviewWindowManagerTest::numericPadKeysZoom() {
    ui::Window* preview = startPreview(2);
    QVERIFY(preview);
    QVERIFY(pressKeys(*preview->frameWidget(), {QStringLiteral("KP_Add")}));
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("Zoom (Page Width)"); }));
    keepPicture(QStringLiteral("keypad-plus"));
    // This step starts from the page-width zoom reached above, so the order of the two keys
    // matters.
    QVERIFY(pressKeys(*preview->frameWidget(), {QStringLiteral("KP_Subtract")}));
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("No Zoom"); }));
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return previewEnded; }));
}

QTEST_MAIN(PreviewWindowManagerTest)
#include "preview_window_manager_test.moc"
