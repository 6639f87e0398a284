// The start-up sequence, the frame and the main menu, driven as a user drives them: real key
// presses and clicks on the running program.

#include "app/courtesy.h"
#include "app/frame.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/menu.h"
#include "app/menu_procedures.h"
#include "app/program.h"
#include "app/startup.h"
#include "app_fixture.h"
#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/lineas.h"
#include "data/transa.h"
#include "data/venta.h"
#include "framework/reports/company_heading.h"
#include "framework/requests.h"
#include "inventory/suppliers/suppliers.h"
#include "profile/folders.h"
#include "storage/crash_marker.h"
#include "store/store.h"
#include "ui/focus_highlight.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <vector>

namespace orv::app::test {

using ui::testing::waitForWindow;
using ui::testing::waitUntil;

namespace {

// Runs the whole program inside the test process and judges it by its windows, tasks, record files
// and profiles. The usual path is an AppEnvironment, startProgram(), the steps of a user and
// closeProgram(); where a message is expected before the menu, the start-up task is started
// directly and its boxes are answered in turn. Tasks and windows move on through the event loop,
// so results are mostly polled, not read at once. Record buffers, the shared request and the
// hand-over record are global, so a test sets or clears what it relies on first.
struct CompanyRow {
    int fecha = 0;
    int operacion = 0;
    QString razon;
};

// forEachRecord() brings each record into the one buffer data::COM before it calls the lambda, so
// the fields are copied out there; the next record overwrites them.
std::vector<CompanyRow> companies() {
    std::vector<CompanyRow> rows;
    forEachRecord(data::companiaFile, [&rows] {
        rows.push_back({data::COM.FECHA, data::COM.OPERACION, data::COM.RAZON.text()});
    });
    return rows;
}

ui::Window& menu() {
    ui::Window* window = waitForWindow(QStringLiteral("MenuPtoVta"));
    // An exception, because QVERIFY fails by a plain `return;` and cannot stand in a function that
    // returns a reference.
    if (!window)
        throw std::runtime_error("no main menu");
    return *window;
}

// Counts by procedure name, not by caption: the main menu and the frame both carry the title
// "Orvanel Punto de Venta".
int windowsOf(const QString& procedure) {
    int count = 0;
    for (ui::Window* window : ui::openWindows())
        count += window->procedure() == procedure ? 1 : 0;
    return count;
}

// Counted apart from windows, since a task can be running before its window opens or without
// opening one.
int tasksNamed(const QString& name) {
    int count = 0;
    for (TaskId id : runningTasks())
        count += taskName(id) == name ? 1 : 0;
    return count;
}

// The newest task running now; tasks started later have higher numbers.
TaskId newestTask() {
    const std::vector<TaskId> running = runningTasks();
    // With nothing running the result is 0, and laterTasksEnded() then waits for all tasks of the
    // name, as real ids are above 0.
    return running.empty() ? 0 : *std::max_element(running.begin(), running.end());
}

// Waits until every task named `name` started after task `since` has ended.
bool laterTasksEnded(const QString& name, TaskId since) {
    // `since` has to be taken before the tasks are started. With since = 5, tasks 6 and 7 of that
    // name are waited for and task 3 may go on running. When no later task exists the wait
    // succeeds at once.
    return waitUntil([&] {
        const std::vector<TaskId> running = runningTasks();
        return std::none_of(running.begin(), running.end(),
                            [&](TaskId id) { return id > since && taskName(id) == name; });
    });
}

// The main menu window has the keyboard focus, as after the frame opened it.
bool menuHasFocus() {
    // Asks for the real Qt focus inside the menu's frame, because the simulated keys are sent to
    // QApplication::focusWidget() and would otherwise reach another window or none.
    return waitUntil([] {
        QWidget* focus = QApplication::focusWidget();
        ui::Window* window = ui::findWindow(QStringLiteral("MenuPtoVta"));
        return focus && window && window->frameWidget()->isAncestorOf(focus);
    });
}

void altKey(Qt::Key key) {
    // Needs a focus widget: callers first wait with menuHasFocus() or check focusWidget()
    // themselves.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
}

// What the maintenance stand-in saw when the start-up handed over to it.
struct HandOver {
    bool ran = false;
    QString marker;
    bool databaseExisted = false;
};
HandOver handOver;

Proc maintenanceStandIn() {
    handOver.ran = true;
    handOver.marker = storage::crashMarker();
    handOver.databaseExisted =
        QFileInfo::exists(store::splitRecordFileName(store::fileName(data::companiaFile)).databasePath);
    co_return;
}

Proc startUpWithStandIn() {
    co_await startUp(&maintenanceStandIn);
}

// A caller that asks for the menu as a selection: the one-instance rule does not apply to it.
Proc menuAsSelection() {
    // Set in the same task directly before the call, so that no other task runs in between and
    // takes or changes the shared request.
    SharedRequest = RequestSelect;
    co_await MenuPtoVta();
}

// QDesktopServices calls its handler by slot name, which takes a QObject with a slot named as in
// the "open" given to setUrlHandler(). The address is only recorded and no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void firstRunOnAnEmptyDataDirectory() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        QCOMPARE(window.caption(), QStringLiteral("Orvanel Punto de Venta"));
        QCOMPARE(window.control(MenuDateEntry).day(), today());
        QCOMPARE(window.control(MenuCompanyEntry).textValue(), QStringLiteral("Empresa Modelo"));
        QCOMPARE(reports::companyHeading(), QStringLiteral("Empresa Modelo"));
        // An empty folder gets one company record, operation 1 with today's date, and one record
        // of defaults. The files of lines, sales and transactions are readable but empty.
        const std::vector<CompanyRow> rows = companies();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front().razon, QStringLiteral("Empresa Modelo"));
        QCOMPARE(rows.front().operacion, 1);
        QCOMPARE(rows.front().fecha, today());
        // Without a callback forEachRecord() serves as a counter: its result is the number of
        // records passed.
        QCOMPARE(forEachRecord(data::defaultFile), std::int64_t(1));
        for (const store::FileDecl* file : {&data::lineasFile, &data::ventaFile, &data::transaFile})
            QCOMPARE(forEachRecord(*file), std::int64_t(0));
        QVERIFY(QFileInfo::exists(store::databasePath(environment.dataDirectory())));
        QCOMPARE(runningFrame()->windowTitle(), QStringLiteral("Orvanel Punto de Venta"));
        QVERIFY(closeProgram(program));
        // An ordinary close must not go through the halt action, which is kept for fatal errors.
        QCOMPARE(halts(), 0);
    }

    // A configured folder that is missing may be a share that is not mounted: the start-up says so
    // and makes nothing, where an empty shop there would look like the real one.
    void aMissingConfiguredFolderIsReportedNotMade() {
        AppEnvironment environment;
        const QString folder = environment.dataDirectory() + QStringLiteral("/red/tienda");
        systemProfile().write(u"Orvanel", u"Directorio", folder);
        // Started directly because the menu is not expected: the start-up waits at its first
        // message until the test answers it.
        startTask(QStringLiteral("Main"), &StartUpAndMain);
        const QString text = answerMessage(ui::ButtonOk, QStringLiteral("File Creation Error"));
        QVERIFY2(text.startsWith(QStringLiteral("Error: (File Not Found (2)) creating ") + folder +
                                 QStringLiteral("/orvanel.db\\!compania.")),
                 qPrintable(text));
        // The boxes come one after the other, so this one shows only after the creation error has
        // been answered; the halt is counted after this answer.
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("Halt")), QStringLiteral("File Creation Error!"));
        QTRY_COMPARE(halts(), 1);
        // Two levels are missing, "red" and "tienda" below it. Looking for the upper one also
        // catches a path that was made only in part.
        QVERIFY(!QFileInfo::exists(environment.dataDirectory() + QStringLiteral("/red")));
        QVERIFY(!ui::findWindow(QStringLiteral("MenuPtoVta")));
    }

    void aLongConfiguredFolderIsTakenWhole() {
        AppEnvironment environment;
        // 90 letters on top of the data directory's own path: if the setting were cut on its way,
        // the database would not be found in this folder.
        const QString folder = environment.dataDirectory() + u'/' + QString(90, u'd');
        QVERIFY(QDir().mkpath(folder));
        systemProfile().write(u"Orvanel", u"Directorio", folder);
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QVERIFY(QFileInfo::exists(store::databasePath(folder)));
        QVERIFY(closeProgram(program));
    }

    // Without a configured folder the program's own data folder is made, nested as it may be.
    void theProgramsDataFolderIsMadeWhenMissing() {
        AppEnvironment environment;
        // The variable belongs to the process, so its old value is put back before the first
        // QVERIFY. A failing check returns at once and would leave the changed folder to the tests
        // that follow; for that reason the results are kept in `made` and `closed` until then.
        const QString home = qEnvironmentVariable("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (environment.dataDirectory() + QStringLiteral("/casa/datos")).toUtf8());
        systemProfile().write(u"Orvanel", u"Directorio", QString());
        const TaskId program = startProgram();
        const bool made =
            QFileInfo::exists(environment.dataDirectory() + QStringLiteral("/casa/datos/orvanel/orvanel.db"));
        const bool closed = closeProgram(program);
        qputenv("XDG_DATA_HOME", home.toUtf8());
        QVERIFY(program != 0);
        QVERIFY(made);
        QVERIFY(closed);
    }

    // A write-protected database fails where it is opened, with the open's own message.
    void aWriteProtectedDatabaseStopsAtItsOpen() {
        AppEnvironment environment;
        // One full run first, so that the second start finds an existing database and fails at
        // opening it, not at creating it.
        QVERIFY(closeProgram(startProgram()));
        QFile database(store::databasePath(environment.dataDirectory()));
        QVERIFY(database.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const TaskId program = startTask(QStringLiteral("Main"), &StartUpAndMain);
        const QString text = answerMessage(ui::ButtonOk, QStringLiteral("File Access Error"));
        // Write permission returns before the text is checked, since a failed check would leave
        // the function here.
        QVERIFY(database.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(text.endsWith(QStringLiteral("could not be opened.  Error: Access Denied (5).")),
                 qPrintable(text));
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("Halt")), QStringLiteral("Disk Error"));
        QTRY_COMPARE(halts(), 1);
        QVERIFY(taskRunning(program)); // stopped at its halt, as the program would end there
    }

    void aSecondRunKeepsTheCompanyRecord() {
        AppEnvironment environment;
        TaskId program = startProgram();
        QVERIFY(closeProgram(program));
        program = startProgram();
        QVERIFY(program != 0);
        // The first start created the record; a count of 2 would mean that the second start added
        // another without looking for it.
        QCOMPARE(companies().size(), std::size_t(1));
        QVERIFY(closeProgram(program));
    }

    // The current folder's version registry remembers the files of the data folder that was at
    // that path before; the new one has lost none of them.
    void aNewDataFolderWhereAnOldOneWasStartsWithoutAMessage() {
        AppEnvironment environment;
        TaskId program = startProgram();
        QVERIFY(closeProgram(program));
        // Emptied only after the program has closed, so no file is removed while open. QDir::Files
        // leaves subfolders as they are.
        QDir data(environment.dataDirectory());
        for (const QString& name : data.entryList(QDir::Files))
            QVERIFY(data.remove(name));
        program = startProgram();
        QVERIFY(program != 0);
        // A running menu does not rule out a message box beside it, so the visible top-level
        // widgets are searched as well.
        const auto boxes = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(boxes.begin(), boxes.end(),
                             [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); }));
        QCOMPARE(forEachRecord(data::cuadreveFile), std::int64_t(0));
        QCOMPARE(companies().size(), std::size_t(1));
        QVERIFY(closeProgram(program));
        QCOMPARE(halts(), 0);
    }

    void theCrashMarkerHandsOverToMaintenanceBeforeAnyFileIsOpened() {
        AppEnvironment environment;
        handOver = {};
        const QString marker = QStringLiteral("/srv/tienda/orvanel.db\\!inventar");
        storage::setCrashMarker(marker);
        // startUp() alone opens no main menu and ends by itself, so the test waits for the end of
        // the task and not for a window.
        QVERIFY(waitForTaskEnd(startProcedure(QStringLiteral("StartUp"), &startUpWithStandIn), 10000));
        QVERIFY(handOver.ran);
        QCOMPARE(handOver.marker, marker);
        // The environment is new, so a database at this moment could only come from a file opened
        // before the hand-over.
        QVERIFY(!handOver.databaseExisted);
        QCOMPARE(forEachRecord(data::lineasFile), std::int64_t(0)); // the start-up went on after it
    }

    // The real utility: its crash warning answered "No" lets the program start as usual.
    void aCrashWarningAnsweredNoLetsTheProgramStart() {
        AppEnvironment environment;
        storage::setCrashMarker(QStringLiteral("/srv/tienda/orvanel.db\\!inventar"));
        const TaskId program = startTask(QStringLiteral("Main"), &StartUpAndMain);
        QMessageBox* warning = ui::testing::waitForMessage(QStringLiteral("Warning"), 10000);
        QVERIFY(warning);
        QVERIFY(ui::testing::messageBoxText(warning).startsWith(
            QStringLiteral("Warning : The program may have crashed attempting to open the file ")));
        // The start-up stands still at this box; the menu can be waited for only once "No" has
        // been given.
        ui::testing::answerMessage(warning, ui::ButtonNo);
        QVERIFY(ui::testing::waitForWindow(QStringLiteral("MenuPtoVta"), 10000));
        QVERIFY(closeProgram(program));
    }

    void withoutACrashMarkerMaintenanceIsNotRun() {
        AppEnvironment environment;
        // An earlier test may have left `ran` true, which would fail the check below although
        // nothing ran.
        handOver = {};
        QVERIFY(waitForTaskEnd(startProcedure(QStringLiteral("StartUp"), &startUpWithStandIn), 10000));
        QVERIFY(!handOver.ran);
    }

    void puntoDeVentaTwiceGivesOneMenuBroughtToTheFront() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QAction* pointOfSale = frameAction(QStringLiteral("&Punto de Venta"));
        QVERIFY(pointOfSale);
        QCOMPARE(pointOfSale->statusTip(), QStringLiteral("Ingresar al Sistema"));
        // Another window is put in front first. Were the menu still the active one, the last check
        // would pass even if nothing had been raised.
        startProcedure(QStringLiteral("Configure"), menuProcedure(MenuConfigurationButton)->start);
        QVERIFY(waitForWindow(QStringLiteral("Configure")));
        // Taken after "Configure" and before the triggers, so that both new menu tasks have higher
        // numbers and the menu already running does not count.
        const TaskId beforeTriggers = newestTask();
        pointOfSale->trigger();
        pointOfSale->trigger();
        // Each trigger starts a task that finds the open menu and ends. The counts below mean
        // something only when both have ended; before that a second task could still be there.
        QVERIFY(laterTasksEnded(QStringLiteral("MenuPtoVta"), beforeTriggers));
        QCOMPARE(windowsOf(QStringLiteral("MenuPtoVta")), 1);
        QCOMPARE(tasksNamed(QStringLiteral("MenuPtoVta")), 1);
        QMdiArea* area = runningFrame()->findChild<QMdiArea*>();
        QTRY_COMPARE(area->activeSubWindow(), qobject_cast<QMdiSubWindow*>(menu().frameWidget()));
        QVERIFY(closeProgram(program));
    }

    void calledWithRequestSelectTheMenuOpensBesideTheRunningOne() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        // The task is named "Selection", so the second menu is counted by its window's procedure
        // and not by a task name.
        startProcedure(QStringLiteral("Selection"), &menuAsSelection);
        QTRY_COMPARE(windowsOf(QStringLiteral("MenuPtoVta")), 2);
        const TaskId beforeTrigger = newestTask();
        frameAction(QStringLiteral("&Punto de Venta"))->trigger();
        // The menu item still follows the one-instance rule: its task ends and the count stays at
        // the 2 windows already open.
        QVERIFY(laterTasksEnded(QStringLiteral("MenuPtoVta"), beforeTrigger));
        QCOMPARE(windowsOf(QStringLiteral("MenuPtoVta")), 2);
        QVERIFY(closeProgram(program));
    }

    void buttonsWithoutTheirProcedureAreDisabledAndSaySo() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        // The table decides what is expected: an entry without a start function must be a disabled
        // button with the fixed tip. An entry that gains its procedure is then checked as an
        // enabled one with no change here.
        for (const MenuProcedure& entry : menuProcedures()) {
            const ui::Control& button = window.control(entry.button);
            QCOMPARE(button.enabled(), entry.start != nullptr);
            if (!entry.start)
                QCOMPARE(button.widget()->toolTip(), QString::fromUtf8(notAvailableTip));
        }
        QCOMPARE(window.control(MenuOpeningButton).widget()->toolTip(),
                 QStringLiteral("Abrir Operaciones del Día en Caja Registradora"));
        for (int iconButton : {MenuOpeningButton, MenuConfigurationButton, MenuCashRegisterButton,
                               MenuSalesReviewButton, MenuSuppliersButton, MenuMaintenanceButton})
            QVERIFY(!static_cast<QAbstractButton*>(window.control(iconButton).widget())->icon().isNull());
        QVERIFY(closeProgram(program));
    }

    void altPTakesTurnsAmongTheButtonsSharingItAndEnterPresses() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        QVERIFY(menuHasFocus());
        // Moves off the first button, so that the first Alt+P has a visible effect. The focus then
        // goes Configuration, Opening, Suppliers and back to Opening: a shared letter wraps round
        // and presses nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // away from "A&pertura Caja"
        QTRY_COMPARE(window.focusedControl(), int(MenuConfigurationButton));
        altKey(Qt::Key_P);
        QTRY_COMPARE(window.focusedControl(), int(MenuOpeningButton));
        altKey(Qt::Key_P);
        QTRY_COMPARE(window.focusedControl(), int(MenuSuppliersButton));
        altKey(Qt::Key_P);
        QTRY_COMPARE(window.focusedControl(), int(MenuOpeningButton));
        // The menu has taken what the keys raised: a press would have started its procedure by now.
        QVERIFY(ui::testing::handleQueuedEvents());
        QVERIFY(waitUntil([&window] { return !window.hasPendingEvent(); }));
        // Shows that the three Alt+P only moved the focus. Without the waits above, zero could
        // also mean that the press had not been handled yet.
        QCOMPARE(tasksNamed(QStringLiteral("Apertura")), 0);
        QCOMPARE(windowsOf(QStringLiteral("Apertura")), 0);
        QCOMPARE(windowsOf(QStringLiteral("MenuPtoVta")), 1);
        QCOMPARE(tasksNamed(QStringLiteral("MenuPtoVta")), 1);
        // Return presses the button the last Alt+P selected, Opening, and so "Apertura" is the
        // window that comes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(waitForWindow(QStringLiteral("Apertura")));
        QVERIFY(closeProgram(program));
    }

    void aLetterOnlyOneButtonHasPressesIt() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QVERIFY(menuHasFocus());
        // G belongs to one button only, so the key presses it at once, where the shared P merely
        // selects.
        altKey(Qt::Key_G);
        QVERIFY(waitForWindow(QStringLiteral("Configure")));
        QVERIFY(closeProgram(program));
    }

    void aLetterTheMenuLacksGoesToTheFramesMenuBar() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QVERIFY(menuHasFocus());
        altKey(Qt::Key_H);
        QMenuBar* bar = runningFrame()->menuBar();
        QTRY_VERIFY(bar->activeAction() != nullptr);
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("&Help"));
        // Escape twice: the first closes the dropped-down menu, the second leaves the menu bar, so
        // that the program is not closed with a menu still open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(closeProgram(program));
    }

    void withNoMenuOpenAltPStartsIt() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        menu().frameWidget()->close();
        QVERIFY(ui::testing::waitForWindowClosed(QStringLiteral("MenuPtoVta")));
        // The closed menu took the focus with it. The frame gets it by hand, as altKey() needs a
        // widget to send the key to.
        runningFrame()->activateWindow();
        runningFrame()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        // With no menu window to claim the letter, P reaches "&Punto de Venta" in the frame's menu
        // bar.
        altKey(Qt::Key_P);
        QVERIFY(waitForWindow(QStringLiteral("MenuPtoVta")));
        QVERIFY(closeProgram(program));
    }

    void aDayOpenedFromTheMenuBecomesTheDateTheMenuShows() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        QTest::mouseClick(window.control(MenuOpeningButton).widget(), Qt::LeftButton);
        ui::Window* opening = waitForWindow(QStringLiteral("Apertura"));
        QVERIFY(opening);
        QTRY_VERIFY(opening->control(2).hasFocus());
        QWidget* date = opening->control(2).widget();
        // Selects the date already in the entry, so that the typed one replaces it instead of
        // being added to it.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        // Read with the day first and a two-digit year: 1 December 2026, not 12 January.
        QTest::keyClicks(date, QStringLiteral("1/12/26"));
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(ui::testing::waitForWindowClosed(QStringLiteral("Apertura")));
        QTRY_COMPARE(window.control(MenuDateEntry).day(), dayNumber(QDate(2026, 12, 1)));
        // The menu could show the new day from memory alone; this reads it back from the company
        // record.
        QCOMPARE(companies().front().fecha, dayNumber(QDate(2026, 12, 1)));
        QVERIFY(closeProgram(program));
    }

    void theSelectedButtonIsHighlighted() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        QVERIFY(menuHasFocus());
        QTRY_COMPARE(window.control(MenuOpeningButton).background(), ui::highlightBackground);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(window.control(MenuConfigurationButton).background(), ui::highlightBackground);
        // An invalid colour means that the button has no background of its own: the highlight was
        // taken off when the focus left, not just added to the next button.
        QVERIFY(!window.control(MenuOpeningButton).background().isValid());
        QVERIFY(closeProgram(program));
    }

    void theCourtesyLinkOpensTheMakersSite() {
        AppEnvironment environment;
        systemProfile().write(u"Orvanel", u"Fabricante", u"Sistemas Caribe");
        systemProfile().write(u"Orvanel", u"SitioWeb", u"https://caribe.example/");
        UrlCatcher catcher;
        // Registered for the whole process under the scheme "https", and taken back below while
        // `catcher` still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::Window& window = menu();
        QWidget* label = window.control(MenuMakerText).widget();
        QCOMPARE(window.control(MenuMakerText).text(), QStringLiteral("Sistemas Caribe"));
        const QPoint centre = label->geometry().center();
        // childAt() gives the topmost child at that point, here a separate area laid over the
        // label, and it is this area that takes the click. The label's geometry is in its parent's
        // coordinates, so its centre can be passed on unchanged.
        QWidget* area = label->parentWidget()->childAt(centre);
        QVERIFY(area && area != label);
        QCOMPARE(area->geometry(), label->geometry());
        QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://caribe.example/"))});
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QVERIFY(closeProgram(program));
    }

    void theFramesMenusCarryTheirTips_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("tip");
        // The item texts keep their "&", because frameAction() is given them exactly as they stand
        // in the menus.
        QTest::newRow("print setup") << "P&rint Setup..."
                                     << "Setup Printer";
        QTest::newRow("exit") << "E&xit"
                              << "Exit this application";
        QTest::newRow("cut") << "Cu&t"
                             << "Remove item to Windows Clipboard";
        QTest::newRow("copy") << "&Copy"
                              << "Copy item to Windows Clipboard";
        QTest::newRow("paste") << "&Paste"
                               << "Paste contents of Windows Clipboard";
        QTest::newRow("tile") << "T&ile"
                              << "Make all open windows visible";
        QTest::newRow("cascade") << "&Cascade"
                                 << "Stack all open windows";
        QTest::newRow("arrange icons") << "&Arrange Icons"
                                       << "Align all window icons";
        QTest::newRow("contents") << "&Contents"
                                  << "View the contents of the help file";
        QTest::newRow("search") << "&Search for Help On..."
                                << "Search for help on a subject";
        QTest::newRow("how to use help") << "&How to Use Help"
                                         << "How to use Windows Help";
        QTest::newRow("punto de venta") << "&Punto de Venta"
                                        << "Ingresar al Sistema";
    }
    void theFramesMenusCarryTheirTips() {
        QFETCH(QString, item);
        QFETCH(QString, tip);
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QAction* action = frameAction(item);
        QVERIFY(action);
        QCOMPARE(action->statusTip(), tip);
        QVERIFY(closeProgram(program));
    }

    // Qt's own dialogs speak Spanish once the program is prepared; the frame's menus keep the
    // English texts they were given.
    void qtsOwnTextsAreSpanishAndTheMenusKeepTheirs() {
        AppEnvironment environment;
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Checked before any start of the program in this test, so the Spanish texts do not depend
        // on the frame being open.
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        // The mark of the shortcut letter is dropped, so that "&Sí" and "Sí" both pass.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        // Finding the items by their English texts is the check itself: a translated menu would
        // give no action.
        QVERIFY(frameAction(QStringLiteral("P&rint Setup...")));
        QVERIFY(frameAction(QStringLiteral("&Cascade")));
        QVERIFY(closeProgram(program));
    }

    void theHelpItemsOpenTheProgramsGuide() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        frameAction(QStringLiteral("&Search for Help On..."))->trigger();
        QWidget* help = helpWindow();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->windowTitle().startsWith(QStringLiteral("Ayuda")));
        frameAction(QStringLiteral("&Contents"))->trigger();
        // The same pointer means that the open guide is used again and no second window is made.
        QCOMPARE(helpWindow(), help);
        QVERIFY(closeProgram(program));
    }

    void aListsHelpButtonOpensTheGuide() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        ui::testing::click(QStringLiteral("MenuPtoVta"), MenuSuppliersButton);
        QVERIFY(ui::testing::waitForWindow(QStringLiteral("Proveedores")));
        ui::testing::click(QStringLiteral("Proveedores"), inventory::proveedores::HelpButton);
        // Polled, as the button is handled by the list's own task; the frame's help items, by
        // contrast, have opened the guide when trigger() returns.
        QTRY_VERIFY(helpWindow() && helpWindow()->isVisible());
        QVERIFY(closeProgram(program));
    }

    void copyAndPasteActOnTheFocusedEntry() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        startProcedure(QStringLiteral("Configure"), menuProcedure(MenuConfigurationButton)->start);
        ui::Window* configure = waitForWindow(QStringLiteral("Configure"));
        QVERIFY(configure);
        // Copy and Paste act on the focused entry, so the name entry must have the focus before
        // either is triggered.
        QTRY_VERIFY(configure->control(4).hasFocus());
        QWidget* name = configure->control(4).widget();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        frameAction(QStringLiteral("&Copy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Empresa Modelo"));
        // End drops the selection and puts the cursor behind the text, so the paste appends and
        // the name stands there twice. With the text still selected, the paste would replace it
        // and leave it once.
        QTest::keyClick(name, Qt::Key_End);
        frameAction(QStringLiteral("&Paste"))->trigger();
        QCOMPARE(configure->control(4).text(), QStringLiteral("Empresa ModeloEmpresa Modelo"));
        QVERIFY(closeProgram(program));
    }

    void tileLaysTheWindowsSideBySide() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        startProcedure(QStringLiteral("Avanzada"), menuProcedure(MenuAdvancedButton)->start);
        ui::Window* advanced = waitForWindow(QStringLiteral("Avanzada"));
        QVERIFY(advanced);
        frameAction(QStringLiteral("T&ile"))->trigger();
        // Tiled windows may touch but not overlap. A second window is needed for this, as the menu
        // alone could not show it.
        QTRY_VERIFY(!menu().frameWidget()->geometry().intersects(advanced->frameWidget()->geometry()));
        QVERIFY(closeProgram(program));
    }

    void theIconsTheWindowsNameHaveDrawings_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"~Idea1.ico", "Set.ico", "Book04.ico", "Labels.ico", "Dad.ico", "Wrench.ico",
                                 "Clearq.ico", "Copy.ico"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theIconsTheWindowsNameHaveDrawings() {
        QFETCH(QString, name);
        QVERIFY(!programIcon(name).pixmap(32, 32).isNull());
    }

    void theBackgroundPictureIsShownWhenItExists() {
        AppEnvironment environment;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        // Saved before the start, because the frame takes the picture while it is being set up.
        QVERIFY(picture.save(QDir(configFolder()).filePath(QStringLiteral("fondo.bmp")), "BMP"));
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        QMdiArea* area = runningFrame()->findChild<QMdiArea*>();
        // A brush made from a picture has the texture style; a plain colour would give a solid
        // pattern.
        QCOMPARE(area->background().style(), Qt::TexturePattern);
        QVERIFY(closeProgram(program));
        // Removed so that a later start using this folder gets its plain background again.
        QFile::remove(QDir(configFolder()).filePath(QStringLiteral("fondo.bmp")));
    }

    void closingTheFrameSavesThePlacementsAndEndsEveryTask() {
        AppEnvironment environment;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        startProcedure(QStringLiteral("Avanzada"), menuProcedure(MenuAdvancedButton)->start);
        QVERIFY(waitForWindow(QStringLiteral("Avanzada")));
        QVERIFY(closeProgram(program));
        QVERIFY(runningTasks().empty());
        // Read only after the close, which is when the placements are written.
        const ProfileFile profile = programProfile();
        for (const char* section : {"Main", "MenuPtoVta", "Avanzada"})
            QVERIFY2(!profile.read(QString::fromLatin1(section), u"Width").isEmpty(), section);
    }
};

} // namespace orv::app::test

// Makes the QApplication and runs the private slots as tests. The moc output is included after it
// because the Q_OBJECT classes are declared in this source and not in a header.
QTEST_MAIN(orv::app::test::StartupTest)
#include "startup_test.moc"
