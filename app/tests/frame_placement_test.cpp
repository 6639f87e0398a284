// Places kept across runs on a display of the test's own with a window manager, as on a
// desktop: the manager frames every window of its own, and a place restored must be the place
// saved, run after run.

#include "app/configure.h"
#include "app/frame.h"
#include "app/help_window.h"
#include "app_fixture.h"
#include "profile/folders.h"
#include "settings/placement.h"
#include "ui/frame.h"
#include "ui/testing/managed_display.h"
#include "ui/testing/ui_testing.h"
#include "ui/units.h"
#include "ui/window.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <memory>

namespace orv::app::test {
namespace {

// The window manager has put its decorations around the window.
bool framedByTheManager(const QWidget& window) {
    return window.isVisible() && window.frameGeometry().top() < window.geometry().top();
}

QStringList storedPlace(const QString& section) {
    const ProfileFile profile = programProfile();
    QStringList values;
    for (const char* key : {"XPosit", "YPosit", "Width", "Height", "Maximize"})
        values << profile.read(section, QString::fromLatin1(key));
    return values;
}

// Writes "KEY=value" pairs into the section, as a shop's profile could hold them.
void store(const QString& section, const QStringList& pairs) {
    const ProfileFile profile = programProfile();
    for (const QString& pair : pairs)
        profile.write(section, pair.section(u'=', 0, 0), pair.section(u'=', 1));
}

// Where the stored place of the frame puts its inside, in pixels.
QRect storedFrameGeometry() {
    const QStringList place = storedPlace(QStringLiteral("Main"));
    return ui::DialogUnits::standard().toPixels(
        ui::DialogRect{place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt()});
}

const ui::WindowLayout& cajaLayout() {
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Venta en Caja Registradora"),
        .size = {160, 90},
        .controls = {{.number = 1, .kind = ui::ControlKind::Entry, .at = {8, 8, 60, 10}, .picture = "s20"}}};
    return layout;
}

} // namespace

class FramePlacementTest : public QObject {
    Q_OBJECT

public:
    explicit FramePlacementTest(const ui::testing::ManagedDisplay& display) : display_(display) {}

private slots:
    void init() {
        if (!display_.running())
            QSKIP(qPrintable(display_.failure()));
    }

    // Three runs: each opens the frame where the one before closed it.
    void theFrameReopensWhereItClosed() {
        AppEnvironment environment;
        QStringList firstStored;
        QRect firstRestored;
        for (int run = 0; run < 3; ++run) {
            const TaskId program = startProgram();
            QVERIFY(program != 0);
            QMainWindow* frame = runningFrame();
            QTRY_VERIFY(framedByTheManager(*frame));
            if (run == 1)
                firstRestored = frame->geometry();
            if (run == 2)
                QTRY_COMPARE(frame->geometry(), firstRestored);
            QVERIFY(closeProgram(program));
            if (run == 0)
                firstStored = storedPlace(QStringLiteral("Main"));
            QCOMPARE(storedPlace(QStringLiteral("Main")), firstStored);
        }
    }

    // A stored place puts the frame there, its title bar on the screen above it.
    void theFrameOpensAtTheStoredPlace() {
        AppEnvironment environment;
        store(QStringLiteral("Main"), {"XPosit=40", "YPosit=30", "Width=500", "Height=300", "Maximize=No"});
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QMainWindow* frame = runningFrame();
        QTRY_VERIFY(framedByTheManager(*frame));
        const QRect stored = ui::DialogUnits::standard().toPixels(ui::DialogRect{40, 30, 500, 300});
        QTRY_COMPARE(frame->geometry(), stored);
        QVERIFY(frame->frameGeometry().top() >= 0);
        QVERIFY(closeProgram(program));
        QCOMPARE(storedPlace(QStringLiteral("Main")), (QStringList{"40", "30", "500", "300", "No"}));
    }

    // A task window of its own (no document area) restored as a procedure restores it, at once
    // after opening: it reopens where it was.
    void aWindowOfItsOwnReopensWhereItWas() {
        AppEnvironment environment;
        ui::Placement closedAt;
        {
            ui::Window window(QStringLiteral("Caja"), cajaLayout());
            window.open();
            QTRY_VERIFY(framedByTheManager(*window.frameWidget()));
            window.setPlacement({.normal = {60, 50, 180, 100}});
            QTRY_COMPARE(window.placement().normal, (ui::DialogRect{60, 50, 180, 100}));
            closedAt = window.placement();
            settings::savePlacement(window);
        }
        ui::Window window(QStringLiteral("Caja"), cajaLayout());
        window.open();
        settings::restorePlacement(window);
        QTRY_VERIFY(framedByTheManager(*window.frameWidget()));
        QTRY_COMPARE(window.placement(), closedAt);
        QCOMPARE(window.frameWidget()->geometry().topLeft(), window.units().toPixels(60, 50));
    }

    // The help window opens inside what is seen of the frame, smaller when the frame is small,
    // also when the frame reaches below the screen.
    void theHelpWindowOpensInsideTheVisibleFrame_data() {
        QTest::addColumn<QStringList>("mainPlace");
        QTest::newRow("small frame") << QStringList{"XPosit=30", "YPosit=20", "Width=360", "Height=220"};
        QTest::newRow("frame below the screen")
            << QStringList{"XPosit=300", "YPosit=260", "Width=520", "Height=360"};
    }
    void theHelpWindowOpensInsideTheVisibleFrame() {
        QFETCH(QStringList, mainPlace);
        AppEnvironment environment;
        store(QStringLiteral("Main"), mainPlace);
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QMainWindow* frame = runningFrame();
        QTRY_VERIFY(framedByTheManager(*frame));
        QTRY_COMPARE(frame->geometry(), storedFrameGeometry());
        frameAction(QStringLiteral("&Contents"))->trigger();
        QWidget* help = helpWindow();
        QVERIFY(help);
        QTRY_VERIFY(framedByTheManager(*help));
        const QRect visible = ui::visibleArea(*frame);
        QTRY_VERIFY2(visible.contains(help->frameGeometry()),
                     qPrintable(QStringLiteral("help at %1,%2 %3x%4 outside %5,%6 %7x%8")
                                    .arg(help->frameGeometry().x())
                                    .arg(help->frameGeometry().y())
                                    .arg(help->frameGeometry().width())
                                    .arg(help->frameGeometry().height())
                                    .arg(visible.x())
                                    .arg(visible.y())
                                    .arg(visible.width())
                                    .arg(visible.height())));
        QVERIFY(closeProgram(program));
    }

    // A task window whose stored place lies beyond the document area (kept from a larger frame)
    // opens inside what the area shows.
    void aTaskWindowStoredBeyondTheAreaOpensInsideIt() {
        AppEnvironment environment;
        store(QStringLiteral("Main"), {"XPosit=40", "YPosit=30", "Width=560", "Height=300"});
        store(QStringLiteral("Configure"), {"XPosit=900", "YPosit=700", "Maximize=No"});
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QTRY_VERIFY(framedByTheManager(*runningFrame()));
        // The window manager has given the frame its stored place (and the area its size).
        QTRY_COMPARE(runningFrame()->geometry(), storedFrameGeometry());
        const TaskId task = startProcedure(QStringLiteral("Configure"), &Configure);
        ui::Window* window = ui::testing::waitForWindow(QStringLiteral("Configure"));
        QVERIFY(window);
        QWidget* sub = window->frameWidget();
        QVERIFY(sub->parentWidget());
        QTRY_VERIFY(sub->parentWidget()->rect().contains(sub->geometry()));
        window->frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
        QVERIFY(closeProgram(program));
    }

private:
    const ui::testing::ManagedDisplay& display_;
};

} // namespace orv::app::test

int main(int argc, char** argv) {
    const orv::ui::testing::ManagedDisplay display;
    QApplication application(argc, argv);
    orv::app::test::FramePlacementTest test(display);
    return QTest::qExec(&test, argc, argv);
}

#include "frame_placement_test.moc"
