// The daily closing, driven through its window by control number with real keys and clicks, on
// real record files; another station is a process of its own (count_station).

#include "data/cierres.h"
#include "data/compania.h"
#include "data/cuadreve.h"
#include "framework/tests/framework_fixture.h"
#include "pos/closing/cash_count.h"
#include "pos/closing/cuadre.h"
#include "pos/sales_report/daily_sales_report.h"
#include "profile/folders.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace orv::pos::test {
namespace {

using namespace cuadre;
using data::CVV;
using framework::testing::answerMessage;
using framework::testing::Environment;
using storage::testing::addRecord;
using storage::testing::forEachRecord;
using store::ErrorCode;
namespace uitest = ui::testing;

// One name serves three lookups: starting the task, finding its window, and reading the saved
// placement from the program profile, so the three have to stay the same word.
const QString procedureName = QStringLiteral("Cuadre");

int dayOf(int year, int month, int day) {
    return dayNumber(QDate(year, month, day));
}

// A day's record as the file holds it, the fields the closing must leave alone included.
struct CashDay {
    // Amounts are held as text, so equality also compares the decimals written: "0.00" and "0"
    // would count as different.
    int fecha = 0;
    QString venta, cierre, diferencia, observaciones, contado;
    int operaciones = 0, facturaInicial = 0;
    friend bool operator==(const CashDay&, const CashDay&) = default;
};

// Reads through the shared record CVV, so whatever it held before is overwritten; each record is
// copied out inside the callback, before the next one is read.
std::vector<CashDay> cashDays() {
    std::vector<CashDay> days;
    forEachRecord(data::cuadreveFile, [&days] {
        days.push_back({CVV.FECHA, CVV.VENTA.value().toString(), CVV.CIERRE.value().toString(),
                        CVV.DIFERENCIA.value().toString(), CVV.OBSERVACIONE.text(),
                        CVV.CONTADO.value().toString(), CVV.OPERACIONES, CVV.FACTURAINICI});
    });
    return days;
}

CashDay cashDay(int date) {
    for (const CashDay& day : cashDays())
        if (day.fecha == date)
            return day;
    // A day without a record comes back with date 0 and null texts. A null text does not equal
    // "0.00", so a missing record cannot pass for a day whose cash is still zero.
    return {};
}

// The dates are kept as found, without removing duplicates, so a day closed twice would show as
// two elements and fail the comparison with a one-day list.
std::vector<int> closedDays() {
    std::vector<int> days;
    forEachRecord(data::cierresFile, [&days] { days.push_back(data::CIE.FECHA); });
    return days;
}

// The days a shop's own SQLite tool sees closed, read with plain SQL.
std::vector<int> closedDaysBySql(const QString& database) {
    std::vector<int> days;
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so the close below stands outside
    // this branch; closing a null handle does nothing.
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // If the statement cannot be prepared, query stays null: the loop is skipped, finalizing
        // null does nothing, and the empty result fails a test that expects a closed day.
        sqlite3_prepare_v2(db, "SELECT FECHA FROM cierres ORDER BY FECHA", -1, &query, nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW)
            days.push_back(sqlite3_column_int(query, 0));
        // The statement goes before the connection, because sqlite3_close refuses to close a
        // connection that still has unfinalized statements.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return days;
}

// A shop whose working date is `workingDate`, with the days opened and their sales so far.
struct OpenedDay {
    int date;
    // Written with a decimal point, as Decimal::fromString reads it, and not with the comma the
    // window shows.
    const char* venta;
};
// Fills the shared records COM and CVV, so it has to run before the closing's task starts and
// after the test's Environment exists.
void prepareShop(int workingDate, const std::vector<OpenedDay>& days) {
    addRecord(data::companiaFile, [workingDate] { data::COM.FECHA = workingDate; });
    for (const OpenedDay& day : days)
        addRecord(data::cuadreveFile, [&day] {
            CVV.FECHA = day.date;
            CVV.VENTA = Decimal::fromString(QString::fromLatin1(day.venta));
            CVV.CONTADO = CVV.VENTA.value();
            // Nonzero values in fields that the count does not concern: a closing that cleared or
            // overwrote them would make the before and after CashDay differ.
            CVV.OPERACIONES = 7;
            CVV.FACTURAINICI = 120;
        });
    // Creates the file with no day closed in it. count_station only opens its files and exits with
    // 100 if one does not open, so the file has to be there before any station runs.
    store::createIfMissing(data::cierresFile);
}

// A sale another station posts to the day while the closing is open.
void postSaleElsewhere(int date, const char* neto) {
    // Works in the test's own process with an open and close of its own. The day has to exist
    // already, since the record is fetched by its date and rewritten, not added.
    QCOMPARE(store::open(data::cuadreveFile), ErrorCode::None);
    CVV.FECHA = date;
    QCOMPARE(store::get(data::CuadreveRecord::FECKEY), ErrorCode::None);
    // Adds to the figure just read from the file, not to one the test remembers: 1500.00 with a
    // sale of 20.00 becomes 1520.00. CONTADO is left as it was.
    CVV.VENTA = CVV.VENTA.value() + Decimal::fromString(QString::fromLatin1(neto));
    QCOMPARE(store::put(data::cuadreveFile), ErrorCode::None);
    store::close(data::cuadreveFile);
}

// Returns without waiting, which lets two stations run at the same time; stationResult does the
// waiting. The arguments follow count_station's order: directory, date, sales shown, cash counted.
std::unique_ptr<QProcess> startStation(const QString& dataDirectory, int date, const char* venta,
                                       const char* cash) {
    auto station = std::make_unique<QProcess>();
    station->start(
        QStringLiteral(COUNT_STATION_PATH),
        {dataDirectory, QString::number(date), QString::fromLatin1(venta), QString::fromLatin1(cash)});
    return station;
}

// Gives -1 when the station did not finish within 60 seconds or ended by a crash, since its exit
// code means nothing then.
int stationResult(QProcess& station) {
    return station.waitForFinished(60000) && station.exitStatus() == QProcess::NormalExit ? station.exitCode()
                                                                                          : -1;
}

// The closing window as a cashier uses it.
class ClosingWindow {
public:
    // The window comes up on the closing's own task, so it is waited for. If it does not appear,
    // window_ stays null and the object tests false, which is why tests check it before touching a
    // control. Waiting for the focus on the date keeps the first keys from being sent too early.
    ClosingWindow() {
        task_ = startTask(procedureName, &Cuadre);
        window_ = uitest::waitForWindow(procedureName);
        if (window_)
            QTRY_VERIFY(focused(DateEntry));
    }
    ~ClosingWindow() {
        // A test may already have ended the closing, leaving window_ pointing at a window that is
        // gone. The pointer is therefore only compared with what findWindow returns now, and used
        // only when they match.
        if (window_ && ui::findWindow(procedureName) == window_)
            window_->frameWidget()->close();
        // Waiting here keeps the task from outliving the test's Environment, which is declared
        // before this object and so destroyed after it.
        framework::testing::waitForTaskEnd(task_);
    }
    explicit operator bool() const { return window_ != nullptr; }
    ui::Window& window() { return *window_; }
    ui::Control& control(int number) { return window_->control(number); }
    QString text(int number) { return control(number).text().trimmed(); }

    // The control has the keyboard focus; the test platform has no window manager to give the
    // focus back to the window once a message box closed, so the test does.
    bool focused(int number) {
        QWidget* frame = window_->frameWidget()->window();
        if (!frame->isActiveWindow())
            QApplication::setActiveWindow(frame);
        // The activation requested above may take effect only once events have run, so a first
        // call can answer false; callers repeat it through QTRY_VERIFY.
        return control(number).hasFocus();
    }
    // Types over the entry's text and ends it with Enter.
    void type(int number, const QString& text) {
        control(number).focus();
        QTRY_VERIFY(focused(number));
        // What leaving the previous control does (a day looked up and shown) is done first.
        QVERIFY(uitest::waitForEventsHandled(*window_));
        QWidget* entry = control(number).widget();
        // Selecting everything first makes the keys replace the old text whatever the entry's own
        // selection was. A test about that selection has to send its keys itself.
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    // Enter on the cash moves to the notes, and the wait lets the difference be worked out before
    // a caller reads it. Notes are typed where that Enter led, and are left without an ending key,
    // so the focus stays there until the test moves it.
    void count(const QString& cash, const QString& notes = {}) {
        type(CashEntry, cash);
        QVERIFY(uitest::waitForEventsHandled(*window_));
        if (notes.isEmpty())
            return;
        QTRY_VERIFY(focused(NotesText));
        QTest::keyClicks(control(NotesText).widget(), notes);
    }
    void pressOk() { QTest::mouseClick(control(OkButton).widget(), Qt::LeftButton); }
    // Ok pressed and the count confirmed, with what another station does happening just before
    // the press or while the cashier is asked.
    void pressOkWith(bool whileAsked, const std::function<void()>& elsewhere);
    // Waits for the task to end instead of just looking at the window, so files read afterwards
    // hold what the closing left.
    bool closed() { return framework::testing::waitForTaskEnd(task_); }

private:
    TaskId task_ = 0;
    // Not owned. It is null if the window never appeared, and may no longer be valid once the task
    // has ended.
    ui::Window* window_ = nullptr;
};

// Today opened with 1500.00 of sales, and its closing window open with 1480,50 counted.
struct CountedDay {
    // Runs after the members below are built, so the shop is ready and the window open. The count
    // leaves a difference of 1480.50 - 1500.00 = -19.50, which the tests using this start from.
    CountedDay() {
        if (closing)
            closing.count(QStringLiteral("1480,50"));
    }
    // The order of these members matters: the data directory first, then the records, then the
    // window that reads them. Destruction goes the other way, so the closing ends before its
    // directory is released.
    Environment environment;
    // Exists only to run prepareShop between the two other members; the comma expression makes its
    // value true.
    bool prepared = (prepareShop(today(), {{today(), "1500.00"}}), true);
    ClosingWindow closing;
};

// The question and the notice that the sales changed share this caption, so a shown box does not
// prove which of the two it was. Tests that care compare its text as well.
framework::testing::AnsweredBox confirm(int answer) {
    return answerMessage(answer, QString::fromUtf8(cuadreWarningCaption));
}

// With whileAsked false the other station acts first, Ok is pressed, and the box that follows is
// left for the caller. With it true, Ok is pressed, the other station acts while the question is
// open, and the question is then accepted.
void ClosingWindow::pressOkWith(bool whileAsked, const std::function<void()>& elsewhere) {
    if (!whileAsked)
        elsewhere();
    pressOk();
    if (!whileAsked)
        return;
    // Without this wait the other station could act before the question is up, and the row would
    // only repeat the "before Ok" case.
    QVERIFY(uitest::waitForMessage(QString::fromUtf8(cuadreWarningCaption)));
    elsewhere();
    QVERIFY(confirm(ui::ButtonOk).shown);
}

// Rows of the tests of what another station does while the window is open.
void whenElsewhereRows() {
    QTest::addColumn<bool>("whileAsked");
    QTest::newRow("before Ok") << false;
    QTest::newRow("while asked") << true;
}

// Closes the box with Ok and gives its text, or a null text if none came, which then fails the
// comparison. Expected texts go through ui::messageText, as the constants hold their lines
// separated by "|".
QString told(const char* caption) {
    const framework::testing::AnsweredBox box = answerMessage(ui::ButtonOk, QString::fromUtf8(caption));
    return box.shown ? box.text : QString();
}

// No message box opened by the window's last events.
bool noMessageShown(ui::Window& window) {
    // Pending events are handled first, because a box about to open would otherwise be missed. If
    // they cannot be handled in time the answer is false, so a stuck window does not pass for a
    // quiet one.
    if (!uitest::waitForEventsHandled(window))
        return false;
    // Looks at every top-level widget of the program, not just the closing's own; a box that still
    // exists but is hidden does not count.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            return false;
    return true;
}

// An accepted day is recognised by disabled entries, which is a different state from readOnly():
// the sales and the difference are readOnly on an open day too. The date and the buttons are not
// part of the check.
bool readOnlyShown(ClosingWindow& closing) {
    return !closing.control(CashEntry).enabled() && !closing.control(DifferenceEntry).enabled() &&
           !closing.control(NotesText).enabled();
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot named like it with
// _data. Each test makes its own Environment and files, so none relies on what another stored.
class CuadreTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test opens a record file; init runs before every test and every data
    // row, so a fault armed but never reached does not strike the next one.
    void initTestCase() { store::testing::installFaultInjection(); }
    void init() { store::testing::clearFaults(); }

    void theWindowShowsTheWorkingDaysFiguresAtOnce() {
        Environment environment;
        const int working = dayOf(2026, 3, 14);
        // Different sales on the two days tell which record was read: the window opens with the
        // working day's 1.500,00 although its date entry and the report date already say today.
        prepareShop(working, {{working, "1500.00"}, {today(), "99.00"}});
        ClosingWindow closing;
        QVERIFY(closing);
        QCOMPARE(closing.window().caption(), QStringLiteral("Cuadre de Caja"));
        QCOMPARE(closing.text(DateString), QStringLiteral("Cuadre de Caja de Fecha:"));
        QCOMPARE(closing.text(SalesPrompt), QStringLiteral("Venta del Día:"));
        QCOMPARE(closing.text(CashPrompt), QStringLiteral("Dinero en Caja:"));
        QCOMPARE(closing.text(DifferencePrompt), QStringLiteral("Diferencia:"));
        QCOMPARE(closing.text(NotesString), QStringLiteral("Observaciones:"));
        QCOMPARE(closing.text(OkButton), QStringLiteral("&Ok"));
        QCOMPARE(closing.text(CancelButton), QStringLiteral("&Cancelar"));
        QVERIFY(closing.text(Notice).contains(QStringLiteral("Versión Avanzada")));
        QVERIFY(closing.control(Notice).readOnly());
        QCOMPARE(closing.control(DateEntry).day(), today());
        QCOMPARE(reportDate(), today());
        QCOMPARE(closing.text(SalesEntry), QStringLiteral("1.500,00"));
        QVERIFY(closing.control(SalesEntry).readOnly());
        QVERIFY(closing.control(DifferenceEntry).readOnly());
    }

    // The date entry is marked changed: leaving it untouched still looks its day up. The day
    // chosen is the program-wide report date.
    void leavingTheUntouchedDateLooksItsDayUp() {
        Environment environment;
        const int working = dayOf(2026, 3, 14);
        prepareShop(working, {{working, "1500.00"}, {today(), "99.00"}});
        ClosingWindow closing;
        QVERIFY(closing);
        // Tab alone, with nothing typed: the sales go from the working day's 1.500,00 to today's
        // 99,00, which only a lookup of the untouched date can cause.
        QTest::keyClick(closing.control(DateEntry).widget(), Qt::Key_Tab);
        QTRY_COMPARE(closing.text(SalesEntry), QStringLiteral("99,00"));
        QTRY_VERIFY(closing.focused(CashEntry));
        closing.control(DateEntry).focus();
        QTRY_VERIFY(closing.focused(DateEntry));
        closing.type(DateEntry, Picture::parse(u"d5").formatDate(working));
        QTRY_COMPARE(closing.text(SalesEntry), QStringLiteral("1.500,00"));
        QCOMPARE(reportDate(), working);
    }

    // Tabbing from the date to the cash looks the day up and shows its figures again: what the
    // cashier types then replaces the amount shown, as on any arrival in an entry.
    void theCashTypedAfterTheLookupReplacesTheAmountShown() {
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        ClosingWindow closing;
        QVERIFY(closing);
        QTest::keyClick(closing.control(DateEntry).widget(), Qt::Key_Tab);
        QTRY_VERIFY(closing.focused(CashEntry));
        QVERIFY(uitest::waitForEventsHandled(closing.window()));
        // Typed without selecting first, unlike type(), so the entry itself has to replace the
        // amount shown. The wait before it matters, because figures shown again later could
        // overwrite the keys or drop the selection.
        QTest::keyClicks(closing.control(CashEntry).widget(), QStringLiteral("1480,50"));
        QTest::keyClick(closing.control(CashEntry).widget(), Qt::Key_Return);
        QTRY_COMPARE(closing.text(DifferenceEntry), QStringLiteral("-19,50"));
    }

    // venta, stored and cierre are in the file's form with a point; cash and shown are as typed
    // and displayed, with a comma. The difference is cash minus sales, so a shortfall is negative:
    // 1480.50 - 1500.00 = -19.50.
    void theCountIsStoredWithTheDifferenceShown_data() {
        QTest::addColumn<QString>("venta");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("cierre");
        QTest::newRow("a shortfall") << "1500.00"
                                     << "1480,50"
                                     << "-19,50"
                                     << "-19.50"
                                     << "1480.50";
        // In "1.300" the point groups thousands: the amount stored is 1300.00, and 1300.00 -
        // 1234.56 = 65.44.
        QTest::newRow("a surplus") << "1234.56"
                                   << "1.300"
                                   << "65,44"
                                   << "65.44"
                                   << "1300.00";
        QTest::newRow("exactly the sales") << "1500.00"
                                           << "1500"
                                           << "0,00"
                                           << "0.00"
                                           << "1500.00";
        // Zero sales is still an opened day that can be counted: 20.05 - 0.00 = 20.05.
        QTest::newRow("no sales, cash in the till") << "0.00"
                                                    << "20,05"
                                                    << "20,05"
                                                    << "20.05"
                                                    << "20.05";
    }
    void theCountIsStoredWithTheDifferenceShown() {
        QFETCH(QString, venta);
        QFETCH(QString, cash);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, cierre);
        Environment environment;
        // The day before is there to show that only the counted day's record is written. The
        // pointer from qPrintable lives until the end of this statement, which is long enough for
        // prepareShop to read it.
        prepareShop(today(), {{today(), qPrintable(venta)}, {today() - 1, "10.00"}});
        const CashDay before = cashDay(today());
        {
            ClosingWindow closing;
            QVERIFY(closing);
            closing.count(cash, QStringLiteral("Sin novedad"));
            QCOMPARE(closing.text(DifferenceEntry), shown);
            closing.pressOk();
            const framework::testing::AnsweredBox asked = confirm(ui::ButtonOk);
            QCOMPARE(asked.text, ui::messageText(QString::fromUtf8(confirmCountText)));
            QCOMPARE(asked.buttons, ui::ButtonOk | ui::ButtonNo);
            QCOMPARE(asked.icon, int(QMessageBox::Warning));
            QVERIFY(closing.closed());
        }
        // Starts from the record as it was and changes just the three fields the count writes, so
        // the comparison also fails if the sales, CONTADO or the invoice and operation fields were
        // touched.
        CashDay expected = before;
        expected.cierre = cierre;
        expected.diferencia = stored;
        expected.observaciones = QStringLiteral("Sin novedad");
        QCOMPARE(cashDay(today()), expected);
        QCOMPARE(cashDay(today() - 1).cierre, QStringLiteral("0.00"));
        QCOMPARE(closedDays(), std::vector<int>{today()});
        QCOMPARE(closedDaysBySql(environment.databasePath()), std::vector<int>{today()});
    }

    // An accepted day opens read-only, with a zero difference too, and after the files were
    // closed and opened again by a new task.
    void anAcceptedDayOpensReadOnly() {
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        {
            ClosingWindow closing;
            QVERIFY(closing);
            // Here the point is a decimal mark, unlike in "1.300": the entry is later shown as
            // 1.500,00. The difference is zero, so a zero DIFERENCIA alone cannot mean that the
            // day is still open.
            closing.count(QStringLiteral("1500.00"));
            closing.pressOk();
            QVERIFY(confirm(ui::ButtonOk).shown);
            QVERIFY(closing.closed());
        }
        // With no task running, the next window starts from the files and not from anything the
        // first closing kept.
        QVERIFY(runningTasks().empty());
        // A sale of the working date after the count still adds to the day's sales; the
        // difference stored stays as it was accepted.
        postSaleElsewhere(today(), "20.00");
        ClosingWindow closing;
        QVERIFY(closing);
        QVERIFY(readOnlyShown(closing));
        QCOMPARE(closing.text(SalesEntry), QStringLiteral("1.520,00"));
        QCOMPARE(closing.text(CashEntry), QStringLiteral("1.500,00"));
        QCOMPARE(closing.text(DifferenceEntry), QStringLiteral("0,00"));
        // On an accepted day Ok asks nothing and leaves the window open; Cancelar ends it, and the
        // day is still closed only once.
        closing.pressOk();
        QVERIFY(noMessageShown(closing.window()));
        QVERIFY(closing.window().isOpen());
        QTest::mouseClick(closing.control(CancelButton).widget(), Qt::LeftButton);
        QVERIFY(closing.closed());
        QCOMPARE(closedDays(), std::vector<int>{today()});
    }

    void decliningKeepsTheWindowOnTheCashAndWritesNothing_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("No") << false;
        QTest::newRow("Escape") << true;
    }
    void decliningKeepsTheWindowOnTheCashAndWritesNothing() {
        QFETCH(bool, byEscape);
        CountedDay day;
        QVERIFY(day.closing);
        const std::vector<CashDay> before = cashDays();
        day.closing.pressOk();
        if (byEscape) {
            // The key goes to whatever has the focus, so the question has to be up first; sent
            // earlier, Escape would reach the closing window, where it closes or moves the focus.
            QVERIFY(uitest::waitForMessage(QString::fromUtf8(cuadreWarningCaption)));
            uitest::keyClickFocused(Qt::Key_Escape);
        } else {
            QVERIFY(confirm(ui::ButtonNo).shown);
        }
        QTRY_VERIFY(day.closing.focused(CashEntry));
        QVERIFY(day.closing.window().isOpen());
        QCOMPARE(day.closing.text(DifferenceEntry), QStringLiteral("-19,50"));
        QCOMPARE(cashDays(), before);
        QVERIFY(closedDays().empty());
    }

    void aDayWithoutOpeningKeepsThePreviousFigures() {
        CountedDay day;
        QVERIFY(day.closing);
        ClosingWindow& closing = day.closing;
        // No record exists for this date. The count of today stays on screen beside it, which is
        // why the Ok pressed below must not store those figures.
        closing.type(DateEntry, QStringLiteral("1/01/25"));
        QCOMPARE(told(cuadreErrorCaption), ui::messageText(QString::fromUtf8(noOpeningText)));
        QTRY_VERIFY(closing.focused(DateEntry));
        QCOMPARE(closing.text(SalesEntry), QStringLiteral("1.500,00"));
        QCOMPARE(closing.text(CashEntry), QStringLiteral("1.480,50"));
        QCOMPARE(closing.text(DifferenceEntry), QStringLiteral("-19,50"));
        // Ok does not count the figures shown under a date that is not theirs: leaving the date
        // looks it up again, and nothing is asked.
        closing.pressOk();
        QCOMPARE(told(cuadreErrorCaption), ui::messageText(QString::fromUtf8(noOpeningText)));
        QVERIFY(noMessageShown(closing.window()));
        QTRY_VERIFY(closing.focused(DateEntry));
        QVERIFY(closedDays().empty());
    }

    void escapeAndEnter_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        // Control numbers start at 1, so 0 is free to mean that no control is left to have the
        // focus.
        QTest::addColumn<int>("focusAfter"); // 0: the window closed
        QTest::newRow("Escape on the date closes") << DateEntry << int(Qt::Key_Escape) << 0;
        QTest::newRow("Escape on Ok closes") << OkButton << int(Qt::Key_Escape) << 0;
        QTest::newRow("Escape on Cancelar closes") << CancelButton << int(Qt::Key_Escape) << 0;
        QTest::newRow("Escape on the cash goes back to the date")
            << CashEntry << int(Qt::Key_Escape) << DateEntry;
        QTest::newRow("Escape on the notes goes back to the cash")
            << NotesText << int(Qt::Key_Escape) << CashEntry;
        QTest::newRow("Enter on the date goes to the cash") << DateEntry << int(Qt::Key_Return) << CashEntry;
        QTest::newRow("Enter on the cash goes to the notes") << CashEntry << int(Qt::Key_Return) << NotesText;
    }
    void escapeAndEnter() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, focusAfter);
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        ClosingWindow closing;
        QVERIFY(closing);
        closing.control(from).focus();
        QTRY_VERIFY(closing.focused(from));
        QTest::keyClick(closing.control(from).widget(), Qt::Key(key));
        if (focusAfter == 0) {
            QVERIFY(closing.closed());
        } else {
            QTRY_VERIFY(closing.focused(focusAfter));
            QVERIFY(noMessageShown(closing.window()));
        }
        QVERIFY(closedDays().empty());
    }

    void thePlacementIsSavedUnderCuadre() {
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        ClosingWindow closing;
        QVERIFY(closing);
        // Only the first two values, the position, are checked, and only after the task has ended,
        // when the placement has been written to the profile.
        closing.window().setPlacement({.normal = {30, 20, 262, 156}});
        QTest::mouseClick(closing.control(CancelButton).widget(), Qt::LeftButton);
        QVERIFY(closing.closed());
        QCOMPARE(programProfile().read(procedureName, u"XPosit"), QStringLiteral("30"));
        QCOMPARE(programProfile().read(procedureName, u"YPosit"), QStringLiteral("20"));
    }

    void aFailedWriteIsReportedAndTheDayStaysOpen_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("a write refused") << int(store::testing::Fault::Write);
        QTest::newRow("the commit refused") << int(store::testing::Fault::Commit);
    }
    void aFailedWriteIsReportedAndTheDayStaysOpen() {
        QFETCH(int, fault);
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        const std::vector<CashDay> before = cashDays();
        ClosingWindow closing;
        QVERIFY(closing);
        closing.count(QStringLiteral("1480,50"));
        closing.pressOk();
        // Armed after Ok and before the answer, so it strikes the writing that follows the
        // confirmation. The count of 1 makes it fail once, which lets the second attempt below
        // succeed.
        store::testing::failNext(store::testing::Fault(fault), 1,
                                 {ErrorCode::FileSystemError, 28, QStringLiteral("No space left on device")});
        QVERIFY(confirm(ui::ButtonOk).shown);
        const QString report = told(cuadreErrorCaption);
        QVERIFY2(report.contains(QStringLiteral("el Día sigue sin Cuadrar")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("No space left on device (28)")), qPrintable(report));
        QVERIFY(closing.window().isOpen());
        // Both files are checked: a refused write or commit has to leave the day's record as it
        // was and the day absent from the closed ones, never one without the other.
        QCOMPARE(cashDays(), before);
        QVERIFY(closedDays().empty());
        // The same count accepted once the disk has room again.
        closing.pressOk();
        QVERIFY(confirm(ui::ButtonOk).shown);
        QVERIFY(closing.closed());
        QCOMPARE(cashDay(today()).diferencia, QStringLiteral("-19.50"));
        QCOMPARE(closedDays(), std::vector<int>{today()});
    }

    // A sale posted on another station while the window is open: the new sales figure is shown
    // and the difference computed from it before anything is accepted, whether the sale came
    // before Ok or while the cashier was being asked.
    void aSaleMeanwhileIsShownBeforeAccepting_data() { whenElsewhereRows(); }
    void aSaleMeanwhileIsShownBeforeAccepting() {
        QFETCH(bool, whileAsked);
        CountedDay day;
        QVERIFY(day.closing);
        ClosingWindow& closing = day.closing;
        // The cash counted stays 1480.50 while the sales rise to 1520.00, so the difference has to
        // go from -19.50 to -39.50.
        closing.pressOkWith(whileAsked, [] { postSaleElsewhere(today(), "20.00"); });
        QCOMPARE(told(cuadreWarningCaption), ui::messageText(QString::fromUtf8(salesChangedText)));
        QCOMPARE(closing.text(SalesEntry), QStringLiteral("1.520,00"));
        QCOMPARE(closing.text(DifferenceEntry), QStringLiteral("-39,50"));
        // In the "while asked" row the question was already answered with Ok, and still nothing
        // may be stored: that answer was given for the old difference. The Ok below asks again.
        QCOMPARE(cashDay(today()).cierre, QStringLiteral("0.00"));
        QVERIFY(closedDays().empty());
        closing.pressOk();
        QVERIFY(confirm(ui::ButtonOk).shown);
        QVERIFY(closing.closed());
        const CashDay stored = cashDay(today());
        QCOMPARE(stored.venta, QStringLiteral("1520.00"));
        QCOMPARE(stored.cierre, QStringLiteral("1480.50"));
        QCOMPARE(stored.diferencia, QStringLiteral("-39.50"));
    }

    // Another station accepted the day while this window was open: told, and the day shown
    // read-only with that station's count.
    void aDayAcceptedElsewhereIsShownReadOnly_data() { whenElsewhereRows(); }
    void aDayAcceptedElsewhereIsShownReadOnly() {
        QFETCH(bool, whileAsked);
        CountedDay day;
        QVERIFY(day.closing);
        ClosingWindow& closing = day.closing;
        closing.pressOkWith(whileAsked, [&day] {
            // Waiting for the station inside the callback makes sure its count is stored before
            // the test goes on. It counted 1510.00 against 1500.00, so the window has to drop its
            // own 1.480,50 and show 1.510,00 and 10,00.
            std::unique_ptr<QProcess> station =
                startStation(day.environment.dataDirectory(), today(), "1500.00", "1510.00");
            QCOMPARE(stationResult(*station), int(CountResult::Accepted));
        });
        QCOMPARE(told(cuadreErrorCaption), ui::messageText(QString::fromUtf8(acceptedElsewhereText)));
        QTRY_VERIFY(readOnlyShown(closing));
        QCOMPARE(closing.text(CashEntry), QStringLiteral("1.510,00"));
        QCOMPARE(closing.text(DifferenceEntry), QStringLiteral("10,00"));
        QCOMPARE(cashDay(today()).cierre, QStringLiteral("1510.00"));
        QCOMPARE(closedDays(), std::vector<int>{today()});
    }

    // Two stations accepting the same day at the same moment: one count is stored, the other
    // station is told the day was accepted.
    void twoStationsAcceptADayOnce() {
        Environment environment;
        prepareShop(today(), {{today(), "1500.00"}});
        const char* const counts[] = {"1480.50", "1500.00"};
        std::vector<std::unique_ptr<QProcess>> stations;
        // Both are started before either is waited for, so their acceptances can overlap; waiting
        // inside this loop would run them one after the other.
        for (const char* cash : counts)
            stations.push_back(startStation(environment.dataDirectory(), today(), "1500.00", cash));
        std::vector<int> results;
        for (const std::unique_ptr<QProcess>& station : stations)
            results.push_back(stationResult(*station));
        std::vector<int> sorted = results;
        // Either station may win, so the results are compared sorted, which needs Accepted to be
        // numbered below AlreadyAccepted in CountResult. The unsorted list is kept to find the
        // winner.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (std::vector<int>{int(CountResult::Accepted), int(CountResult::AlreadyAccepted)}));
        const QString winner = QString::fromLatin1(counts[results[0] == int(CountResult::Accepted) ? 0 : 1]);
        const CashDay stored = cashDay(today());
        QCOMPARE(stored.cierre, winner);
        QCOMPARE(stored.diferencia,
                 differenceOf(Decimal::fromString(winner), Decimal::fromUnits(150000, 2)).toString());
        // count_station puts its cash into the note, so cash, difference and note agree only if
        // all three come from the same station.
        QCOMPARE(stored.observaciones, QStringLiteral("Estación ") + winner);
        QCOMPARE(closedDays(), std::vector<int>{today()});
    }
};

} // namespace orv::pos::test

// Supplies main with the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(orv::pos::test::CuadreTest)
#include "cuadre_test.moc"
