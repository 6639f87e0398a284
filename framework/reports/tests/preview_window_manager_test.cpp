// The marking preview and its dialogs on an X server with a window manager (openbox), as a shop's
// desktop runs them: the dialogs open at their own size centred on the maximised preview, the
// preview stays maximised after them, and the numeric-pad keys reach the preview as the X server
// sends them. Run by with_window_manager.sh.

#include "framework_fixture.h"

#include "framework/reports/marking_preview.h"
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
    explicit Pages(int count) : report_(layout()) {
        report_.begin();
        for (int page = 1; page <= count; ++page)
            report_.detail(report::ValueMap());
        report_.end(report::ValueMap());
    }
    const report::PreviewQueue& queue() const { return report_.queue(); }

private:
    static report::Layout layout() {
        report::Layout layout;
        layout.name = QStringLiteral("Prueba");
        layout.details = {report::Band{.height = layout.pageHeight - layout.topMargin - layout.bottomMargin,
                                       .items = {report::Text{.text = QStringLiteral("Página")}}}};
        return layout;
    }
    report::Report report_;
};

bool previewEnded = false;

Proc markingStep(report::PreviewQueue queue) {
    std::int32_t response = ResponseCompleted;
    co_await markAndPrint(queue, QStringLiteral("Prueba"), response);
    previewEnded = true;
}

QAction* action(ui::Window* preview, const char* name) {
    return preview->clientWidget()->findChild<QAction*>(QString::fromLatin1(name));
}

bool filling(const ui::Window& window) {
    const QWidget* frame = window.frameWidget();
    const auto* sub = qobject_cast<const QMdiSubWindow*>(frame);
    const QWidget* viewport = sub && sub->mdiArea() ? sub->mdiArea()->viewport() : nullptr;
    return frame->isMaximized() && viewport && frame->geometry() == viewport->rect();
}

// Keys as a keyboard gives them: through the X server to the window that has the focus.
bool pressKeys(const QWidget& window, const QStringList& keys) {
    const QString id = QString::number(window.window()->winId());
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{"windowactivate", "--sync", id}) == 0 &&
           QProcess::execute(QStringLiteral("xdotool"), QStringList{"key", "--delay", "50"} + keys) == 0;
}

void keepPicture(const QString& name) {
    if (const QString folder = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !folder.isEmpty()) {
        uitest::processEventsFor(200); // drawn, and the drawing on the X server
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
    ui::Window* startPreview(int pages);

    std::unique_ptr<framework::testing::Environment> environment_;
    std::unique_ptr<Pages> pages_;
};

void PreviewWindowManagerTest::init() {
    environment_ = std::make_unique<framework::testing::Environment>();
    previewEnded = false;
}

void PreviewWindowManagerTest::cleanup() {
    QVERIFY(uitest::waitForAllTasksEnded());
    pages_.reset();
    environment_.reset();
}

ui::Window* PreviewWindowManagerTest::startPreview(int pages) {
    pages_ = std::make_unique<Pages>(pages);
    startTask(QStringLiteral("marking"), [queue = pages_->queue()] { return markingStep(queue); });
    ui::Window* preview = uitest::waitForWindow(markingPreviewName);
    if (!preview || !uitest::waitUntil([&] { return filling(*preview); }))
        return nullptr;
    return preview;
}

void PreviewWindowManagerTest::dialogsOpenAtTheirSizeCentredOnThePreview_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("ok");
    QTest::newRow("jump, OK") << "jump" << "JumpPageNumber" << true;
    QTest::newRow("jump, Cancel") << "jump" << "JumpPageNumber" << false;
    QTest::newRow("thumbnails, OK") << "showThumbnails" << "PagesToShow" << true;
    QTest::newRow("thumbnails, Cancel") << "showThumbnails" << "PagesToShow" << false;
}

void PreviewWindowManagerTest::dialogsOpenAtTheirSizeCentredOnThePreview() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(bool, ok);
    ui::Window* preview = startPreview(3);
    QVERIFY(preview);
    action(preview, qPrintable(command))->trigger();
    ui::Window* shown = uitest::waitForWindow(dialog);
    QVERIFY(shown);
    QWidget* frame = shown->frameWidget();
    QVERIFY(uitest::waitUntil([&] { return frame->isVisible(); }));
    keepPicture(QStringLiteral("dialog-") + dialog);
    QVERIFY(!frame->isMaximized());
    QCOMPARE(shown->clientWidget()->size(), shown->clientWidget()->sizeHint().expandedTo(shown->clientWidget()->minimumSize()));
    const QPoint dialogCentre = frame->geometry().center();
    const QPoint previewCentre = preview->frameWidget()->geometry().center();
    QVERIFY2((dialogCentre - previewCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("dialog centre %1,%2, preview centre %3,%4")
                            .arg(dialogCentre.x())
                            .arg(dialogCentre.y())
                            .arg(previewCentre.x())
                            .arg(previewCentre.y())));
    QVERIFY(filling(*preview));

    const int okButton = dialog == QStringLiteral("JumpPageNumber") ? 3 : 5;
    uitest::click(dialog, ok ? okButton : okButton + 1);
    QVERIFY(uitest::waitForWindowClosed(dialog));
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0).startsWith(QStringLiteral("Page")); }));
    keepPicture(QStringLiteral("after-") + dialog);
    QVERIFY(filling(*preview));
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return previewEnded; }));
}

void PreviewWindowManagerTest::numericPadKeysZoom() {
    ui::Window* preview = startPreview(2);
    QVERIFY(preview);
    QVERIFY(pressKeys(*preview->frameWidget(), {QStringLiteral("KP_Add")}));
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("Zoom (Page Width)"); }));
    keepPicture(QStringLiteral("keypad-plus"));
    QVERIFY(pressKeys(*preview->frameWidget(), {QStringLiteral("KP_Subtract")}));
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(1) == QStringLiteral("No Zoom"); }));
    action(preview, "exit")->trigger();
    QVERIFY(uitest::waitUntil([] { return previewEnded; }));
}

QTEST_MAIN(PreviewWindowManagerTest)
#include "preview_window_manager_test.moc"
