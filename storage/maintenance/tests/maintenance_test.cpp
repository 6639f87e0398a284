// The file maintenance utility driven through its window by control number, as a user would: the
// list and its marks, the actions and their exclusive opens, the crash-marker flow of the start-up
// and Fix handing the database to the repair tool (a stand-in that records its command line, and
// the real dbfix on a damaged database).

#include "data/compania.h"
#include "data/files.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "storage/crash_marker.h"
#include "storage/maintenance/arreglar_archivos.h"
#include "storage/maintenance/backup_actions.h"
#include "storage/maintenance/maintenance_messages.h"
#include "storage/maintenance/progress_window.h"
#include "storage/maintenance/repair_tool.h"
#include "storage/messages.h"
#include "storage/testing/storage_testing.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/frame.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <stdexcept>

namespace orv::maintenance::test {
namespace {

using store::ErrorCode;
namespace testing = ui::testing;

// The names by which the helpers below find the windows; `holder` is both the task and the window
// that keepLineasOpen runs.
const QString utility = QString::fromLatin1(procedureName);
const QString progress = QString::fromLatin1(progressProcedure);
const QString holder = QStringLiteral("OtraVentana");

// Rows and columns count from 1, as cell() takes them; labelOfRow and clickOnList subtract 1 where
// they index usedFiles() or the Qt table. Column 2, read in highlightedFile, holds the label.
constexpr int lineasRow = 12; // rows in label order: ajustes is 1
constexpr int inventarRow = 11;
constexpr int columnMark = 1;
constexpr int columnRecords = 3;
constexpr int columnPhysicalName = 4;

// Throws instead of using QVERIFY, which on failure returns just from the function it stands in: a
// helper would end early and the test would carry on without its files.
void createUsedFiles() {
    for (const store::FileDecl* file : data::usedFiles()) {
        if (store::create(*file) != ErrorCode::None)
            throw std::runtime_error("cannot create a test file");
    }
}

void addLines(int count) {
    if (store::open(data::lineasFile) != ErrorCode::None)
        throw std::runtime_error("cannot open lineas");
    for (int i = 0; i < count; ++i) {
        store::clear(data::lineasFile);
        data::LIN.LINEA = QStringLiteral("L%1").arg(i);
        store::add(data::lineasFile);
    }
    store::close(data::lineasFile);
}

void addProducts(int count) {
    if (store::open(data::inventarFile) != ErrorCode::None)
        throw std::runtime_error("cannot open inventar");
    store::stream(data::inventarFile);
    for (int i = 0; i < count; ++i) {
        store::clear(data::inventarFile);
        // The number is padded to four digits, so 7 gives P0007 and 299 gives P0299, the code the
        // repair test looks up. A second call starts again at P0000: the backup test adds 3, then
        // 5, and finds 5 records, not 8.
        data::INV.CODIGO = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        data::INV.DESCRIPCION = QStringLiteral("Producto %1").arg(i);
        store::add(data::inventarFile);
    }
    store::flush(data::inventarFile);
    store::close(data::inventarFile);
}

// The sum of the rows' versions: a rebuild of the keys counts every row's version up.
std::int64_t versionSum(const QString& database, const char* table) {
    // Reads through a read-only connection of its own, beside the store's. The table name is
    // pasted into the SQL because SQLite binds values, not identifiers.
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT total(ver) FROM ") + table).c_str(), -1, &query, nullptr);
    // total() yields 0 for a table without rows, where sum() would yield NULL. If the query could
    // not be prepared, stepping the null statement is an error too, so -1 stands for a failed
    // read.
    const std::int64_t sum = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return sum;
}

// Static, so the reference handed out stays valid for as long as a window uses it. The button does
// nothing: keepLineasOpen reacts to CloseDown and no other event.
const ui::WindowLayout& holderLayout() {
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Otra ventana"),
        .size = {120, 40},
        .controls = {
            {.number = 1, .kind = ui::ControlKind::Button, .at = {30, 12, 60, 15}, .text = "Listo"}}};
    return layout;
}

// Another task's window that has `lineas` open until it is closed.
Proc keepLineasOpen() {
    // The file is opened before the window, so a test that has seen the window knows the file is
    // held. At the end the file is closed while the window object still exists, as that is
    // destroyed with the coroutine; tests wait for the window to go before they try the action
    // again.
    store::open(data::lineasFile);
    ui::Window window(holder, holderLayout());
    window.open();
    for (;;) {
        const ui::Event event = co_await window.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
    }
    store::close(data::lineasFile);
}

// Asked for afresh on each use, so no helper keeps a reference to a control whose window has gone.
// The utility's window must be open or about to open, since the result of the wait is used
// unchecked.
ui::ListControl& fileList() {
    return testing::waitForWindow(utility)->list(FileListControl);
}

QString cell(int row, int column) {
    return fileList().cell(row, column);
}

// The label of the file the list highlights.
QString highlightedFile() {
    ui::ListControl& list = fileList();
    return list.cell(list.choice(), 2);
}

// The list shows the files in the order of usedFiles(), so row 12 is its element 11.
QString labelOfRow(int row) {
    return QString::fromUtf8(data::usedFiles()[static_cast<std::size_t>(row - 1)]->label);
}

// A key to the list, once the utility has taken every event the key raised.
void pressOnList(Qt::Key key) {
    testing::keyClick(utility, FileListControl, key);
    if (!testing::waitUntil([] { return !testing::waitForWindow(utility)->hasPendingEvent(); }))
        throw std::runtime_error("the utility does not take its events");
}

// Moves the list's highlight to `row` with the keys: Home, then Down.
void highlight(int row) {
    // For row 12 this is Home and eleven presses of Down (`next` runs from 2 to 12); for row 1
    // Home is enough. The check afterwards stops the test here if a key was lost, rather than
    // letting an action run on the wrong file.
    pressOnList(Qt::Key_Home);
    for (int next = 2; next <= row; ++next)
        pressOnList(Qt::Key_Down);
    if (highlightedFile() != labelOfRow(row))
        throw std::runtime_error("the highlight is not where the keys took it");
}

// A mouse press (a double click when `twice`) on the cell of the list, once the utility has taken
// every event it raised.
void clickOnList(int row, int column, bool twice = false) {
    // findChild looks at descendants and not at the widget itself, so a control that is itself the
    // table is picked up by the cast that follows.
    auto* table = fileList().widget()->findChild<QTableWidget*>();
    if (!table)
        table = qobject_cast<QTableWidget*>(fileList().widget());
    if (!table)
        throw std::runtime_error("the list is no table");
    // visualItemRect answers in the viewport's coordinates, so the mouse events below go to the
    // viewport; sent to the table, they would be off by its header and frame.
    const QPoint at = table->visualItemRect(table->item(row - 1, column - 1)).center();
    // A double click's first press arrives as a click of its own (QTest's double click has none).
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    if (!testing::waitUntil([] { return !testing::waitForWindow(utility)->hasPendingEvent(); }))
        throw std::runtime_error("the utility does not take its events");
}

// Toggling an already marked row unmarks it. The highlight stays on the row, so a test that needs
// it elsewhere must move it afterwards.
void toggleMark(int row) {
    highlight(row);
    pressOnList(Qt::Key_Space);
}

// Presses an action's button and waits for its progress window to come and go.
bool runAction(int button) {
    // Suits runs that raise no message box: an unanswered box keeps the progress window open and
    // the second wait would fail. Tests that expect a message click the button themselves and wait
    // for the window after answering.
    testing::click(utility, button);
    return testing::waitForWindow(progress) && testing::waitForWindowClosed(progress);
}

// Null means either that no box came or that its text differs; the warning prints the text found,
// which the caller's QVERIFY on a pointer could not show. The expected text goes through
// ui::messageText first, so that both sides are compared in the form the box displays. The box is
// left open for the caller to answer.
QMessageBox* expectMessage(const QString& caption, const QString& text) {
    QMessageBox* box = testing::waitForMessage(caption);
    if (box && testing::messageBoxText(box) != ui::messageText(text))
        qWarning() << "message text:" << testing::messageBoxText(box);
    return box && testing::messageBoxText(box) == ui::messageText(text) ? box : nullptr;
}

// Wraps the awaited restore in a Proc, the kind of function startTask runs, so a test can play the
// program's start without the rest of it.
Proc restoreAtStart() {
    co_await restorePendingBackup();
}

// The text of the next message box with this caption, answered with `button`.
QString answered(const QString& caption, int button) {
    QMessageBox* box = testing::waitForMessage(caption);
    if (!box)
        return {};
    // The text is read before the answer, since answering closes the box. An empty result means no
    // box came, so callers check for a text or its beginning.
    const QString text = testing::messageBoxText(box);
    testing::answerMessage(box, button);
    return text;
}

// Counts in the database file itself, without opening `inventar` in the store; -1 tells a table
// that cannot be read from an empty one, which gives 0.
std::int64_t productCount(const QString& database) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM inventar", -1, &query, nullptr);
    const std::int64_t count = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return count;
}

// Saves the window's picture where ORVANEL_SCREENSHOTS names a folder, for a person to look at.
void saveShot(const ui::Window& window, const QString& name) {
    // With the variable unset nothing is saved, and a picture that cannot be written gives a
    // warning, not a failed test.
    const QString folder = qEnvironmentVariable("ORVANEL_SCREENSHOTS");
    if (!folder.isEmpty() && !testing::savePng(window, QDir(folder).filePath(name + QStringLiteral(".png"))))
        qWarning() << "cannot save" << name;
}

// Icons as the program finds them: its drawings by name, whatever the extension.
QIcon drawing(const QString& name) {
    // A leading "~" and any folder are dropped, then the last extension: "~lista.ico" becomes
    // ":/icons/lista.svg". A name without a drawing gives a null icon.
    const QString base = QFileInfo(name.startsWith(u'~') ? name.mid(1) : name).completeBaseName();
    const QString path = QStringLiteral(":/icons/") + base + QStringLiteral(".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Text that ends in a line break splits into one empty part too many: "a\nb\n" gives "a", "b"
    // and "", and the last is removed. Empty lines in the middle stay, so an empty argument would
    // still show.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace

// Each test works in an Environment of its own, built by init() and dropped by cleanup(). The
// crash marker and the tool's path are reset separately, so that one test's settings do not reach
// the next.
class MaintenanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<storage::testing::Environment> world_;

    QString database() const { return world_->databasePath(); }
    QString inCurrentFolder(const QString& name) const {
        return QDir(world_->currentFolder()).filePath(name);
    }
    QString inDataFolder(const QString& name) const { return QDir(world_->dataDirectory()).filePath(name); }
    // Exists once the recording tool has run, so its absence at the end of a test stands for "no
    // tool was launched".
    QString argumentsFile() const { return inCurrentFolder(QStringLiteral("arguments.txt")); }

    // A stand-in for the repair tool that writes the arguments it was given, one per line.
    void installRecordingTool() {
        // The script writes to a ".part" file and then renames it. The tests poll for
        // arguments.txt from another process, and the rename makes it appear with its whole
        // content instead of half written.
        const QString script = inCurrentFolder(QStringLiteral("recording-dbfix"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.part\"\n"
                                  "mv \"%1.part\" \"%1\"\n")
                       .arg(argumentsFile())
                       .toUtf8());
        // Closed before the script is used: buffered text reaches the disk here at the latest, and
        // Linux refuses to execute a file that is still open for writing.
        file.close();
        // The script is launched directly as a program, so it needs the execute permission, which
        // a newly created file does not have.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setRepairToolPath(script);
    }

    // A tool that cannot start: a launch would fail at once and say so before the progress window
    // closes, so a progress window closed with no message means no launch.
    void installUnstartableTool() { setRepairToolPath(inCurrentFolder(QStringLiteral("no-repair-tool"))); }

    // The real repair tool without its window (it would wait for a user to close it).
    void installRealToolWithoutWindow() {
        // "$@" in quotes passes the arguments on one by one, so paths with blanks stay whole, and
        // /Q is added after them. exec replaces the shell, leaving the tool as the one process.
        const QString script = inCurrentFolder(QStringLiteral("dbfix-without-window"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("#!/bin/sh\nexec \"%1\" \"$@\" /Q\n").arg(QStringLiteral(DBFIX_PATH)).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setRepairToolPath(script);
    }

    // Returns without waiting for a window, because with a crash marker set the first thing to
    // appear is a warning.
    TaskId startUtility() { return startTask(utility, &ArreglarArchivos); }

private slots:
    // The environment comes first, as the recording script is written to its folder. With that
    // script in place a Fix cannot reach the real tool unless the test installs it.
    void init() {
        world_ = std::make_unique<storage::testing::Environment>();
        storage::clearCrashMarker();
        installRecordingTool();
    }

    // Tasks go first, as their windows and open files still use the environment, which is dropped
    // last. The empty path brings back the default tool, since the scripts belong to the
    // environment's folder.
    void cleanup() {
        destroyAllTasks();
        storage::clearCrashMarker();
        setRepairToolPath({});
        world_.reset();
    }

    void exclusiveActionsWhileAnotherWindowHasTheFileOpenShowX_data() {
        QTest::addColumn<int>("button");
        // A test row's value must have the very type its column was declared with, hence the int()
        // around the enum values.
        QTest::newRow("Build") << int(BuildButton);
        QTest::newRow("Pack") << int(PackButton);
        QTest::newRow("Release") << int(ReleaseButton);
    }

    void exclusiveActionsWhileAnotherWindowHasTheFileOpenShowX() {
        QFETCH(int, button);
        createUsedFiles();
        addLines(5);
        // Taken before the press, to show afterwards that a refused action left every record as it
        // was.
        const std::int64_t versions = versionSum(database(), "lineas");
        startTask(holder, &keepLineasOpen);
        QVERIFY(testing::waitForWindow(holder));
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(lineasRow);

        testing::click(utility, button);
        // The holder is a task of this same program, which has a message of its own; a file held
        // by another process gives exclusiveAccessText, as anotherProgramHoldingTheFileShowsX
        // checks.
        QMessageBox* box = expectMessage(QStringLiteral("File Access Error"),
                                         heldByThisProgramText(static_cast<int>(ErrorCode::FileLocked)));
        QVERIFY(box);
        // Taken while the message is still open, because the progress window closes once it is
        // answered.
        if (button == BuildButton)
            saveShot(*testing::waitForWindow(progress), QStringLiteral("progreso"));
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(testing::waitForWindowClosed(progress));

        QCOMPARE(versionSum(database(), "lineas"), versions);
        // "?" is what the list shows for a file whose records have not been counted, so the
        // refused action did not fill in the row either.
        QCOMPARE(cell(lineasRow, columnRecords), QStringLiteral("?"));

        // Once the other window has closed the file, the same press does its work.
        testing::waitForWindow(holder)->post(ui::EventKind::CloseDown);
        QVERIFY(testing::waitForWindowClosed(holder));
        QVERIFY(runAction(button));
        QVERIFY(!testing::waitForMessage({}, 0)); // an action's messages come before its progress closes
        QCOMPARE(cell(lineasRow, columnRecords), QStringLiteral("5"));
        if (button == BuildButton) // a rebuild of the keys counts every record's version up
            QVERIFY(versionSum(database(), "lineas") > versions);
    }

    // The numbers tell which data is in place: 3 products are in the backup and 5 in the database
    // afterwards. Both rounds choose the same backup; the first start is refused because `lineas`
    // is open and leaves 5, the second puts back 3.
    void aBackupMadeWithRespaldarIsPutBackAtTheStartAfterRestaurarUnlessAFileIsOpen() {
        createUsedFiles();
        addProducts(3);
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        testing::click(utility, BackupButton);
        const QString made = answered(QStringLiteral("Respaldar"), ui::ButtonOk);
        QVERIFY2(made.startsWith(QStringLiteral("The backup was written to ") +
                                 QDir::toNativeSeparators(inDataFolder(QStringLiteral("respaldos/orvanel-")))),
                 qPrintable(made));
        testing::click(utility, CloseButton);
        QVERIFY(testing::waitForAllTasksEnded());
        addProducts(5);
        QCOMPARE(productCount(database()), 5);

        // The refused round must come first, since it leaves the 5 products in place. After a
        // successful restore there would be 3, and the comparisons with 5 in the other round would
        // fail.
        for (bool otherWindowOpen : {true, false}) {
            startUtility();
            QVERIFY(testing::waitForWindow(utility));
            testing::click(utility, RestoreButton);
            ui::Window* list = testing::waitForWindow(QString::fromLatin1(restoreWindowName));
            QVERIFY(list);
            QCOMPARE(list->list(BackupListControl).rowCount(), 1);
            testing::click(QString::fromLatin1(restoreWindowName), RestoreChosenButton);
            QVERIFY(!answered(QStringLiteral("Restaurar"), ui::ButtonYes).isEmpty());
            QVERIFY(testing::waitForAllTasksEnded()); // the program ends
            // Choosing a backup changes no data: the count is still 5 after the program was told
            // to end, and the restore itself is left to the next start.
            QVERIFY(programMustEnd());
            QCOMPARE(productCount(database()), 5);

            if (otherWindowOpen) {
                startTask(holder, &keepLineasOpen);
                QVERIFY(testing::waitForWindow(holder));
            }
            startTask(QStringLiteral("Inicio"), &restoreAtStart);
            const QString outcome = answered(QStringLiteral("Restaurar"), ui::ButtonOk);
            if (otherWindowOpen) {
                QVERIFY2(outcome.startsWith(QStringLiteral("The file lineas is open on this or another station.")),
                         qPrintable(outcome));
                QCOMPARE(productCount(database()), 5);
                testing::waitForWindow(holder)->post(ui::EventKind::CloseDown);
            } else {
                QVERIFY2(outcome.startsWith(QStringLiteral("The backup ")), qPrintable(outcome));
            }
            QVERIFY(testing::waitForAllTasksEnded());
        }
        QCOMPARE(productCount(database()), 3);
        // The replaced database is kept beside the restored one. There is one such copy after two
        // rounds, so the refused start made none.
        QCOMPARE(QDir(world_->dataDirectory()).entryList({QStringLiteral("orvanel.db.antes-de-restaurar-*")}).size(), 1);
        // Chosen once, restored once: the next start restores nothing.
        startTask(QStringLiteral("Inicio"), &restoreAtStart);
        QVERIFY(testing::waitForAllTasksEnded());
        QVERIFY(!testing::waitForMessage(QStringLiteral("Restaurar"), 200));
    }

    // Another program (here a child process) holding the file: X asks to make sure no other user
    // is in the system.
    void anotherProgramHoldingTheFileShowsX() {
        createUsedFiles();
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        // The child opens `lineas` itself after the fork, so the file is held by another process
        // and not by a task of this one.
        const pid_t child = ::fork();
        if (child == 0) {
            const bool opened = store::open(data::lineasFile) == ErrorCode::None;
            // One byte reports the outcome, '1' for opened and '0' for not. The child then pauses
            // with the file open until it is killed.
            [[maybe_unused]] const auto written = ::write(ready[1], opened ? "1" : "0", 1);
            ::pause();
            ::_exit(0);
        }
        char opened = 0;
        // Blocks until the child has reported, so Build cannot be pressed before the file is held.
        QCOMPARE(::read(ready[0], &opened, 1), ssize_t(1));
        QCOMPARE(opened, '1');
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(lineasRow);

        testing::click(utility, BuildButton);
        QMessageBox* box = expectMessage(QStringLiteral("File Access Error"),
                                         exclusiveAccessText(static_cast<int>(ErrorCode::FileLocked)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // Checked after the child has been killed and reaped: a failing QVERIFY returns from the
        // test at once and would leave the child paused with the file open.
        QVERIFY(box);
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(testing::waitForWindowClosed(progress));
    }

    void actionsApplyToMarkedRowsOrTheHighlightedOne_data() {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<QList<int>>("processed");
        QTest::newRow("no row marked: the highlighted row")
            << QList<int>{} << inventarRow << QList<int>{inventarRow};
        QTest::newRow("marked rows, not the highlighted one") << QList<int>{2, 6} << 1 << QList<int>{2, 6};
        // Marking row 2 twice leaves it unmarked, so no row is marked and the highlighted row 1 is
        // processed.
        QTest::newRow("a row marked twice is not marked") << QList<int>{2, 2} << 1 << QList<int>{1};
    }

    void actionsApplyToMarkedRowsOrTheHighlightedOne() {
        QFETCH(QList<int>, marked);
        QFETCH(int, highlighted);
        QFETCH(QList<int>, processed);
        createUsedFiles();
        addProducts(7);
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        // Marks first, highlight second: toggleMark takes the highlight along to each row it
        // marks.
        for (int row : marked)
            toggleMark(row);
        highlight(highlighted);

        QVERIFY(runAction(InfoButton));

        // All 17 rows are checked, so an action that touched a row too many fails as well. A
        // processed row shows its file name and its count, 7 for inventar and 0 for the others;
        // the rest keep an empty name and "?".
        for (int row = 1; row <= 17; ++row) {
            const store::FileDecl& file = *data::usedFiles()[row - 1];
            const bool done = processed.contains(row);
            QCOMPARE(cell(row, columnPhysicalName), done ? store::fileName(file) : QString());
            QCOMPARE(cell(row, columnRecords),
                     done ? (row == inventarRow ? QStringLiteral("7") : QStringLiteral("0"))
                          : QStringLiteral("?"));
            // An odd number of toggles leaves a mark, an even number none: row 2 in {2, 2} counts
            // 2 and has no mark, rows 2 and 6 in {2, 6} keep theirs after the action.
            QCOMPARE(cell(row, columnMark).isEmpty(), marked.count(row) % 2 == 0);
        }
    }

    // Records another program wrote with one code twice, or with a value a field cannot hold, are
    // kept by the rebuild, which tells which they are instead of failing.
    void buildKeepsWhatAnotherProgramWroteAndTellsIt() {
        createUsedFiles();
        addProducts(3);
        const QString database = store::splitRecordFileName(store::fileName(data::inventarFile)).databasePath;
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
        // The index of the key is dropped first so that it cannot refuse a second P0001. The three
        // products are records 1 to 3 (P0000 to P0002) and the inserted one is record 4, hence
        // "Records 2 and 4" for the shared code and "Record 3" for the text in EXISTENCIA.
        const int rc = sqlite3_exec(db,
                                    "DROP INDEX inventar_CODKEY; "
                                    "INSERT INTO inventar (CODIGO, DESCRIPCION) VALUES ('P0001', 'otra'); "
                                    "UPDATE inventar SET EXISTENCIA = 'mucho' WHERE CODIGO = 'P0002'",
                                    nullptr, nullptr, nullptr);
        // Closed before the utility starts, since a second connection to the database could stand
        // in the way of the rebuild. The result is checked afterwards, so the connection is closed
        // even when the statements failed.
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(inventarRow);
        testing::click(utility, BuildButton);
        QMessageBox* box = testing::waitForMessage(QString::fromLatin1(storage::keptRecordsCaption));
        QVERIFY(box);
        const QString text = testing::messageBoxText(box);
        QVERIFY2(text.contains(QStringLiteral("Records 2 and 4 share the value of key INV:CODKEY")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Record 3: its field EXISTENCIA")), qPrintable(text));
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(testing::waitForWindowClosed(progress));
        // Three products and the inserted one: the rebuild dropped neither of the two that share a
        // code.
        QCOMPARE(cell(inventarRow, columnRecords), QStringLiteral("4"));
    }

    // No files are created here. The error is shown in the row instead of a message, which is why
    // runAction can see the progress window come and go without an answer.
    void infoOnAMissingFileShowsTheError() {
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(inventarRow);
        QVERIFY(runAction(InfoButton));
        QCOMPARE(cell(inventarRow, columnRecords), QStringLiteral("?"));
        QCOMPARE(cell(inventarRow, columnPhysicalName), QStringLiteral("Error : 2"));
    }

    // A click on a row's mark marks or unmarks it, a double click anywhere on the row too; a click
    // on another column only highlights the row.
    void theMouseMarks() {
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        QVERIFY(!fileList().tip().isEmpty());

        clickOnList(3, columnMark);
        QVERIFY(!cell(3, columnMark).isEmpty());
        clickOnList(4, columnRecords);
        QCOMPARE(highlightedFile(), labelOfRow(4));
        QVERIFY(cell(4, columnMark).isEmpty());
        // The double click is aimed at a column where its first press just highlights, so the row
        // is toggled once, by the double click.
        clickOnList(6, columnPhysicalName, true);
        QVERIFY(!cell(6, columnMark).isEmpty());
        clickOnList(3, columnMark);
        QVERIFY(cell(3, columnMark).isEmpty());
        QVERIFY(!cell(6, columnMark).isEmpty());
    }

    void markAllAndNone() {
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        testing::click(utility, MarkAllButton);
        // The click returns before the utility has necessarily redrawn the list, so one cell is
        // polled first; the loop then checks every row.
        QVERIFY(testing::waitUntil([] { return !cell(17, columnMark).isEmpty(); }));
        for (int row = 1; row <= 17; ++row)
            QVERIFY(!cell(row, columnMark).isEmpty());
        testing::click(utility, UnmarkAllButton);
        QVERIFY(testing::waitUntil([] { return cell(1, columnMark).isEmpty(); }));
        for (int row = 1; row <= 17; ++row)
            QVERIFY(cell(row, columnMark).isEmpty());
    }

    void crashWarningNoLetsTheProgramStart() {
        const QString marker = store::fileName(data::companiaFile);
        storage::setCrashMarker(marker);
        const TaskId task = startUtility();

        QMessageBox* box = expectMessage(QStringLiteral("Warning"), crashWarningText(marker));
        QVERIFY(box);
        QCOMPARE(testing::messageBoxButtons(box), ui::ButtonYes | ui::ButtonNo);
        // Here Yes has the focus, so Enter leads to the repair; the question about the multi-table
        // file in the Fix test below has it on No.
        QCOMPARE(testing::messageBoxFocusedButton(box), static_cast<int>(ui::ButtonYes));
        testing::answerMessage(box, ui::ButtonNo);

        // Declining ends the utility's task without its window having opened, and programMustEnd()
        // stays false so that the start can go on.
        QVERIFY(testing::waitUntil([task] { return !taskRunning(task); }));
        QVERIFY(!ui::findWindow(utility));
        QVERIFY(!programMustEnd());
        QVERIFY(!QFile::exists(argumentsFile()));
    }

    void crashWarningYesFixesTheFileAndEndsTheProgram() {
        createUsedFiles();
        // In capitals, the marker still has to be matched to its file: the flow must reach the
        // same database and example as with the name as the store gives it.
        const QString marker = store::fileName(data::companiaFile).toUpper();
        storage::setCrashMarker(marker);
        startTask(holder, &keepLineasOpen); // another task of the program, to be ended
        QVERIFY(testing::waitForWindow(holder));
        startUtility();

        QMessageBox* warning = expectMessage(QStringLiteral("Warning"), crashWarningText(marker));
        QVERIFY(warning);
        testing::answerMessage(warning, ui::ButtonYes);
        QMessageBox* notice = expectMessage(QStringLiteral("Information"), closingNoticeText());
        QVERIFY(notice);
        testing::answerMessage(notice, ui::ButtonOk);
        QMessageBox* multiTable = expectMessage(QStringLiteral("Warning"), multiTableWarningText());
        QVERIFY(multiTable);
        testing::answerMessage(multiTable, ui::ButtonYes);

        // The tool runs detached and nothing reports its end, so the file it leaves is polled for.
        QVERIFY(testing::waitUntil([this] { return QFile::exists(argumentsFile()); }));
        const QString example = inDataFolder(QStringLiteral("orvanel.dbe"));
        QCOMPARE(readLines(argumentsFile()), repairToolArguments(database(), example));
        QVERIFY(QFile::exists(example));
        // The marker is gone once the repair has been handed over; left in place, it would bring
        // the same warning at the next start.
        QVERIFY(storage::crashMarker().isEmpty());
        QVERIFY(programMustEnd());
        QVERIFY(testing::waitForAllTasksEnded());
    }

    void fixOnATableOfAMultiTableFileAsksF0AndNoStops() {
        createUsedFiles();
        installUnstartableTool();
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(inventarRow);
        testing::click(utility, FixButton);

        QMessageBox* box = expectMessage(QStringLiteral("Warning"), multiTableWarningText());
        QVERIFY(box);
        QCOMPARE(testing::messageBoxFocusedButton(box), static_cast<int>(ui::ButtonNo));
        testing::answerMessage(box, ui::ButtonNo);
        QVERIFY(testing::waitForWindowClosed(progress));

        // The question comes before the example file is made, so No leaves nothing behind in the
        // data folder.
        QVERIFY(!QFile::exists(inDataFolder(QStringLiteral("orvanel.dbe"))));
        QVERIFY(!testing::waitForMessage({}, 0));
        QVERIFY(!QFile::exists(argumentsFile()));
    }

    void fixHandsEachDatabaseOverOnce() {
        createUsedFiles();
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        // Both tables live in the same database, so the two marks must lead to one question and
        // one launch. Were there a second question, the progress window would wait for its answer
        // and not close.
        toggleMark(inventarRow);
        toggleMark(lineasRow);
        testing::click(utility, FixButton);
        QMessageBox* box = expectMessage(QStringLiteral("Warning"), multiTableWarningText());
        QVERIFY(box);
        testing::answerMessage(box, ui::ButtonYes);
        QVERIFY(testing::waitForWindowClosed(progress));
        QVERIFY(!testing::waitForMessage(QStringLiteral("Warning"), 0));
        QVERIFY(testing::waitUntil([this] { return QFile::exists(argumentsFile()); }));
        QCOMPARE(readLines(argumentsFile()).value(0), database());
    }

    // Each row pairs a state the test sets up with the message it must bring; the code in the
    // text, "1" or "2", tells the two failures apart.
    void fixWithoutAnExampleFile_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("F1: the folder cannot take it")
            << "no folder" << exampleFailureText(QStringLiteral("1"), 0);
        QTest::newRow("F2: not a data file")
            << "not a database" << exampleFailureText(QStringLiteral("2"), 0);
    }

    void fixWithoutAnExampleFile() {
        QFETCH(QString, state);
        QFETCH(QString, text);
        installUnstartableTool();
        if (state == QLatin1String("no folder")) {
            // The files are named after a folder that does not exist, so the example file has
            // nowhere to be written.
            world_->nameFilesAfter(inDataFolder(QStringLiteral("no such folder")));
        } else {
            QFile junk(database());
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // 4096 bytes of "x" lack the header that starts every SQLite database, so the file is
            // there but cannot be read as one.
            junk.write(QByteArray(4096, 'x'));
        }
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(inventarRow);
        testing::click(utility, FixButton);
        QMessageBox* multiTable = expectMessage(QStringLiteral("Warning"), multiTableWarningText());
        QVERIFY(multiTable);
        testing::answerMessage(multiTable, ui::ButtonYes);

        QMessageBox* box = expectMessage(QStringLiteral("Error"), text);
        QVERIFY(box);
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(testing::waitForWindowClosed(progress));
        // With a tool that cannot start, a launch would have raised a second message; none is
        // open, so Fix stopped at the missing example.
        QVERIFY(!testing::waitForMessage({}, 0));
        QVERIFY(!QFile::exists(argumentsFile()));
    }

    // At its design size the window shows every file.
    void theWindowShowsEveryFile() {
        createUsedFiles();
        addProducts(7);
        // Set before the utility starts, so that its window finds the drawings while it is built,
        // and cleared at the end because the resolver is not part of the environment.
        ui::setIconResolver(&drawing);
        startUtility();
        ui::Window* window = testing::waitForWindow(utility);
        QVERIFY(window);
        QVERIFY(fileList().visibleRows() >= 17);
        QCOMPARE(fileList().rowCount(), 17);
        QCOMPARE(window->caption(), QStringLiteral("Arreglar Archivos Orvanel Punto de Venta"));
        QVERIFY(!testing::isBlank(testing::grab(*window)));
        saveShot(*window, QStringLiteral("arreglar_archivos"));
        toggleMark(inventarRow);
        toggleMark(lineasRow);
        QVERIFY(runAction(InfoButton));
        saveShot(*window, QStringLiteral("arreglar_archivos_info"));
        ui::setIconResolver({});
    }

    void endKeysReachTheFirstAndLastFile_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("file");
        QTest::newRow("End") << int(Qt::Key_End) << "vtacpra";
        // Page Down gets as far as End because the window shows all 17 rows at once, so a single
        // page covers the list.
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "vtacpra";
        QTest::newRow("Home") << int(Qt::Key_Home) << "ajustes";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "ajustes";
    }

    void endKeysReachTheFirstAndLastFile() {
        QFETCH(int, key);
        QFETCH(QString, file);
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        // Starts from row 11, so neither end is highlighted beforehand and the key itself must
        // have moved the highlight.
        highlight(inventarRow);
        pressOnList(static_cast<Qt::Key>(key));
        QCOMPARE(highlightedFile(), file);
    }

    void fixRepairsADamagedDatabaseWithTheRepairTool() {
        createUsedFiles();
        // 300 products fill enough pages for the query below, which takes the table's sixth leaf
        // page (OFFSET 5). The damage then lies inside the data, with readable pages before and
        // after it.
        addProducts(300);
        // The header of one page of the products overwritten: the engine reports it damaged.
        sqlite3* db = nullptr;
        sqlite3_open_v2(database().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat "
                           "WHERE name = 'inventar' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 5",
                           -1, &query, nullptr);
        QCOMPARE(sqlite3_step(query), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(query, 0);
        const qint64 pageSize = sqlite3_column_int64(query, 1);
        sqlite3_finalize(query);
        sqlite3_close(db);
        QFile file(database());
        // SQLite numbers its pages from 1, so page 9 with 4096-byte pages starts at 8 * 4096 =
        // 32768. ReadWrite keeps the file's content, where WriteOnly alone would empty it.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize));
        // Twelve bytes spoil the start of this page and leave the rest of the file as it was, so
        // the records on other pages can still be saved.
        file.write(QByteArray(12, '\xA5'));
        file.close();
        installRealToolWithoutWindow();
        startUtility();
        QVERIFY(testing::waitForWindow(utility));
        highlight(inventarRow);

        testing::click(utility, FixButton);
        QMessageBox* box = expectMessage(QStringLiteral("Warning"), multiTableWarningText());
        QVERIFY(box);
        testing::answerMessage(box, ui::ButtonYes);
        QVERIFY(testing::waitForWindowClosed(progress));
        const QString summary = database() + QStringLiteral(".dbfix.txt");
        // The progress window closes as soon as the tool is launched, so the summary file is the
        // sign that the repair has finished; the real tool gets up to 30 seconds.
        QVERIFY(testing::waitUntil([&] { return QFile::exists(summary); }, 30000));

        const QStringList report = readLines(summary);
        QVERIFY2(
            report.filter(QStringLiteral("Repaired, but records could not be saved in: inventar")).size() ==
                1,
            qPrintable(report.join(u'\n')));
        // The damaged database is kept under another name beside the repaired one.
        QCOMPARE(QDir(world_->dataDirectory()).entryList({QStringLiteral("orvanel.db.damaged-*")}).size(), 1);
        QCOMPARE(store::open(data::inventarFile), ErrorCode::None);
        const std::int64_t saved = store::records(data::inventarFile);
        // The records of the overwritten page are lost, so fewer than 300 remain, but one page
        // must not cost 50 or more.
        QVERIFY(saved > 250 && saved < 300);
        // The last product added lies beyond the damaged page. Finding it by its code shows that
        // the key works again, and its description that the record came through whole.
        data::INV.CODIGO = QStringLiteral("P0299");
        QCOMPARE(store::get(data::InventarRecord::CODKEY), ErrorCode::None);
        QCOMPARE(data::INV.DESCRIPCION.text(), QStringLiteral("Producto 299"));
        store::close(data::inventarFile);
    }
};

} // namespace orv::maintenance::test

// The moc output is included below because the class with Q_OBJECT is defined in this source and
// not in a header.
QTEST_MAIN(orv::maintenance::test::MaintenanceTest)
#include "maintenance_test.moc"
