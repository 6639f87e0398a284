// The daily opening, driven through its window by control number with real keys and clicks.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "framework/tests/framework_fixture.h"
#include "pos/opening/apertura.h"
#include "pos/opening/business_day.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "ui/focus_highlight.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <vector>

namespace orv::pos::test {
namespace {

using data::COM;
using data::CVV;
using framework::testing::Environment;
using ui::testing::waitForWindow;
using ui::testing::waitUntil;

// A copy of one cash record's fields, taken while the record is in CVV, because reading the next
// record replaces what CVV holds. The two amounts are kept as text, so a check sees the decimals
// too: an empty amount must read "0.00", not just equal zero.
struct CashRecord {
    int fecha = 0;
    QString mesano;
    int horaInicial = 0;
    int facturaInicial = 0;
    int facturaFinal = 0;
    QString contado;
    QString venta;
    int operaciones = 0;
};

// `operacion` is where an opening takes both invoice numbers from, and `razon` shows whether the
// shop's own record was kept or a new one was added.
struct CompanyRecord {
    int fecha = 0;
    int operacion = 0;
    QString razon;
};

// Walks the file in file order and calls `visit` with each record in the file's shared buffer (CVV
// or COM), so `visit` must copy what it needs before it returns. A file that can't be opened
// throws, so that it isn't mistaken for one with no records.
void visitRecords(const store::FileDecl& file, const std::function<void()>& visit) {
    if (store::open(file, {store::Access::ReadOnly, store::Share::DenyNone}) != store::ErrorCode::None)
        throw std::runtime_error("cannot read the test file");
    store::setToStart(file);
    while (store::next(file) == store::ErrorCode::None)
        visit();
    store::close(file);
}

std::vector<CashRecord> cashRecords() {
    std::vector<CashRecord> rows;
    // MESANO is copied raw, with its padding: March 2025 comes out as "3/25 ", five characters.
    visitRecords(data::cuadreveFile, [&rows] {
        rows.push_back({CVV.FECHA,
                        QString::fromLatin1(CVV.MESANO.raw().data(), qsizetype(CVV.MESANO.raw().size())),
                        CVV.HORAINICIAL, CVV.FACTURAINICI, CVV.FACTURAFINAL, CVV.CONTADO.value().toString(),
                        CVV.VENTA.value().toString(), CVV.OPERACIONES});
    });
    return rows;
}

std::vector<CompanyRecord> companies() {
    std::vector<CompanyRecord> rows;
    visitRecords(data::companiaFile, [&rows] {
        rows.push_back({COM.FECHA, COM.OPERACION, COM.RAZON.text()});
    });
    return rows;
}

// Adds one record whose fields are the cleared values except for those `fill` sets. The file is
// closed before the result is checked, so a failed add doesn't leave it open.
void addRecord(const store::FileDecl& file, const std::function<void()>& fill) {
    if (store::open(file) != store::ErrorCode::None)
        throw std::runtime_error("cannot open the test file");
    store::clear(file);
    fill();
    const store::ErrorCode added = store::add(file);
    store::close(file);
    if (added != store::ErrorCode::None)
        throw std::runtime_error("cannot add the test record");
}

// The files of a shop that has worked before: an empty cash file and its company record.
void prepareShop(bool withCompany = true) {
    for (const store::FileDecl* file : {&data::companiaFile, &data::cuadreveFile})
        if (storage::createMissingFile(*file) != store::ErrorCode::None)
            throw std::runtime_error("cannot create the test files");
    // Without this record the company file is empty, which sends the opening through the branch of
    // readOrAddCompany that adds one.
    if (withCompany)
        addRecord(data::companiaFile, [] {
            COM.RAZON = QStringLiteral("Bodega La Esquina");
            // The number an opening must copy to FACTURAINICI and FACTURAFINAL.
            COM.OPERACION = 57;
            COM.FECHA = dayNumber(QDate(2026, 1, 2));
        });
}

int dayOf(int year, int month, int day) {
    return dayNumber(QDate(year, month, day));
}

// Hands the task's number back through `task`, so that the test can wait for its end. The window
// is found by name, so an earlier opening must have ended first: a start beside an open window
// ends at once and the old window would be found.
ui::Window& openAperturaWindow(TaskId& task) {
    task = startTask(QStringLiteral("Apertura"), &Apertura);
    ui::Window* window = waitForWindow(QStringLiteral("Apertura"));
    if (!window)
        throw std::runtime_error("no opening window");
    return *window;
}

ui::Control& dateEntry(ui::Window& window) {
    return window.control(AperturaDateEntry);
}

// Types a date over the entry's text and presses Enter, as a cashier would.
void typeDateAndEnter(ui::Window& window, const QString& date) {
    QWidget* entry = dateEntry(window).widget();
    // Selecting everything first makes the typed date replace the one shown. Return then presses
    // OK, the window's default button, while the focus stays on the entry; gaining the focus again
    // would put today back.
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry, date);
    QTest::keyClick(entry, Qt::Key_Return);
}

void pressOk(ui::Window& window) {
    QTest::mouseClick(window.control(AperturaOkButton).widget(), Qt::LeftButton);
}

// The window got the focus back on the date entry once the message box closed. The test
// platform has no window manager to give the focus back to the frame, so the test does.
bool dateEntryFocusedAgain(ui::Window& window) {
    // Called again and again by QTRY_VERIFY, so it activates the frame only when it isn't active
    // yet and then just reports the focus.
    QWidget* frame = window.frameWidget()->window();
    if (!frame->isActiveWindow())
        QApplication::setActiveWindow(frame);
    return dateEntry(window).hasFocus();
}

// Answers the refusal with OK and returns its text, or an empty string when no box appeared. Until
// the box is answered the opening waits inside openDay and handles no further event of its window.
QString refusalAnswered() {
    const framework::testing::AnsweredBox box =
        framework::testing::answerMessage(ui::ButtonOk, "Error en Apertura");
    return box.shown ? box.text : QString();
}

} // namespace

// Each test sets up its own Environment and shop, and waits for the opening's task to end before
// the Environment goes out of scope, unless a check fails first.
class AperturaTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowOpensOnTodayWithTheDateHighlighted() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QCOMPARE(window.caption(), QStringLiteral("Apertura de Operaciones Diarias"));
        QCOMPARE(window.control(AperturaDatePrompt).text(), QStringLiteral("Apertura de Fecha:"));
        QCOMPARE(dateEntry(window).day(), today());
        QTRY_COMPARE(dateEntry(window).background(), ui::highlightBackground);
        // The highlight covers the entry's own colour only while it has the focus, so moving to OK
        // must bring back the orange of the layout.
        window.control(AperturaOkButton).focus();
        QTRY_COMPARE(dateEntry(window).background(), QColor(255, 128, 64));
        window.frameWidget()->close();
        QVERIFY(framework::testing::waitForTaskEnd(task));
    }

    void openingTodayCreatesTheDaysCashRecordAndSetsTheWorkingDate() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        // Taken before the click, so that HORAINICIAL must lie between this reading and the one
        // made in the check.
        const int before = clockNow();
        pressOk(window);
        QVERIFY(framework::testing::waitForTaskEnd(task));
        const std::vector<CashRecord> cash = cashRecords();
        QCOMPARE(cash.size(), std::size_t(1));
        QCOMPARE(cash.front().fecha, today());
        QCOMPARE(cash.front().mesano, Picture::parse(u"d13").formatDate(today()).leftJustified(5));
        QVERIFY(cash.front().horaInicial >= before && cash.front().horaInicial <= clockNow());
        QCOMPARE(cash.front().facturaInicial, 57);
        QCOMPARE(cash.front().facturaFinal, 57);
        QCOMPARE(cash.front().contado, QStringLiteral("0.00"));
        QCOMPARE(cash.front().operaciones, 0);
        const std::vector<CompanyRecord> company = companies();
        QCOMPARE(company.size(), std::size_t(1));
        QCOMPARE(company.front().fecha, today());
        // The name survives because the opening reads the company record and puts it back with
        // only the date changed.
        QCOMPARE(company.front().razon, QStringLiteral("Bodega La Esquina"));
        // openDay sets this only after the writes have been committed.
        QCOMPARE(workingDateDisplay, today());
    }

    void openingTodayTwiceIsRefusedAndTheWindowStaysOnTheDate() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        pressOk(openAperturaWindow(task));
        // The first task must have ended, or the second start would find the window still open and
        // end without showing one.
        QVERIFY(framework::testing::waitForTaskEnd(task));
        ui::Window& window = openAperturaWindow(task);
        pressOk(window);
        QCOMPARE(refusalAnswered(), ui::messageText(QString::fromUtf8(dayAlreadyOpenedText)));
        QTRY_VERIFY(dateEntryFocusedAgain(window));
        QVERIFY(window.isOpen());
        // dayAlreadyOpened finds the day by FECKEY before any write begins, so the count stays at
        // one.
        QCOMPARE(cashRecords().size(), std::size_t(1));
        window.frameWidget()->close();
        QVERIFY(framework::testing::waitForTaskEnd(task));
    }

    // An opening is refused only when its date has a record already; the date isn't compared with
    // the working date. Here COM.FECHA goes from 2 January 2026 back to 15 March 2025.
    void aPastDateWithoutARecordIsOpenedAndMovesTheWorkingDateBack() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QTRY_VERIFY(dateEntry(window).hasFocus());
        typeDateAndEnter(window, QStringLiteral("15/03/25"));
        QVERIFY(framework::testing::waitForTaskEnd(task));
        const std::vector<CashRecord> cash = cashRecords();
        QCOMPARE(cash.size(), std::size_t(1));
        QCOMPARE(cash.front().fecha, dayOf(2025, 3, 15));
        QCOMPARE(cash.front().mesano, QStringLiteral("3/25 "));
        QCOMPARE(companies().front().fecha, dayOf(2025, 3, 15));
    }

    void withNoCompanyRecordOpeningCreatesOneHoldingOnlyTheDate() {
        Environment environment;
        prepareShop(false);
        TaskId task = 0;
        pressOk(openAperturaWindow(task));
        QVERIFY(framework::testing::waitForTaskEnd(task));
        const std::vector<CompanyRecord> company = companies();
        // The added record is the current one when the new date is put, so the put rewrites it and
        // the file still holds one record.
        QCOMPARE(company.size(), std::size_t(1));
        QCOMPARE(company.front().fecha, today());
        QCOMPARE(company.front().operacion, 0);
        QCOMPARE(company.front().razon, QString());
        const std::vector<CashRecord> cash = cashRecords();
        QCOMPARE(cash.size(), std::size_t(1));
        // The new company record has OPERACION 0, and both invoice numbers are copied from it.
        QCOMPARE(cash.front().facturaInicial, 0);
        QCOMPARE(cash.front().facturaFinal, 0);
    }

    void afterARefusalAnotherDateStartsWithEmptyTotals() {
        Environment environment;
        prepareShop();
        // Today's record has amounts of 1500.00 and 12 operations. The lookup that refuses today
        // reads it into CVV, so buildCashRecord must clear the buffer first, or these totals would
        // be carried into the next date opened.
        addRecord(data::cuadreveFile, [] {
            CVV.FECHA = today();
            CVV.CONTADO = Decimal::fromUnits(150000, 2);
            CVV.VENTA = Decimal::fromUnits(150000, 2);
            CVV.OPERACIONES = 12;
        });
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QTRY_VERIFY(dateEntry(window).hasFocus());
        QTest::keyClick(dateEntry(window).widget(), Qt::Key_Return);
        QVERIFY(!refusalAnswered().isEmpty());
        // The focus must be back before typing, since gaining it sets the entry to today and would
        // overwrite the new date.
        QTRY_VERIFY(dateEntryFocusedAgain(window));
        typeDateAndEnter(window, QStringLiteral("2/01/26"));
        QVERIFY(framework::testing::waitForTaskEnd(task));
        const std::vector<CashRecord> cash = cashRecords();
        QCOMPARE(cash.size(), std::size_t(2));
        // File order follows the adding of records, not their dates, so the new record is the last
        // one.
        QCOMPARE(cash.back().fecha, dayOf(2026, 1, 2));
        QCOMPARE(cash.back().contado, QStringLiteral("0.00"));
        QCOMPARE(cash.back().venta, QStringLiteral("0.00"));
        QCOMPARE(cash.back().operaciones, 0);
        QCOMPARE(cash.front().operaciones, 12);
    }

    // A date other than today is only taken when OK follows without leaving the entry first.
    void theDateGoesBackToTodayWhenTheEntryGetsTheFocusAgain() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QTRY_VERIFY(dateEntry(window).hasFocus());
        QWidget* entry = dateEntry(window).widget();
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, QStringLiteral("10/10/25"));
        QTest::keyClick(entry, Qt::Key_Tab);
        QTRY_VERIFY(window.control(AperturaOkButton).hasFocus());
        // Shows that the typed date was really taken on leaving the entry; without this, the later
        // check for today would also pass if the typing had been ignored.
        QTRY_COMPARE(dateEntry(window).day(), dayOf(2025, 10, 10));
        // Shift+Tab goes back from OK to the entry, whose Selected event makes the opening set
        // today again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(dateEntry(window).hasFocus());
        QTRY_COMPARE(dateEntry(window).day(), today());
        QCOMPARE(dateEntry(window).text(), Picture::parse(u"d5").formatDate(today()));
        window.frameWidget()->close();
        QVERIFY(framework::testing::waitForTaskEnd(task));
    }

    void aDateTheEntryRefusesIsNotOpened() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QTRY_VERIFY(dateEntry(window).hasFocus());
        QWidget* entry = dateEntry(window).widget();
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        // 31 February doesn't exist, so there is no day to open.
        QTest::keyClicks(entry, QStringLiteral("31/02/26"));
        pressOk(window);
        // Nothing is expected to happen, so the test waits until the click has been handled;
        // checking sooner would pass whatever the click did.
        QVERIFY(ui::testing::waitForEventsHandled(window));
        QVERIFY(window.isOpen());
        QCOMPARE(cashRecords().size(), std::size_t(0));
        window.frameWidget()->close();
        QVERIFY(framework::testing::waitForTaskEnd(task));
    }

    void cancelWritesNothing() {
        Environment environment;
        prepareShop();
        TaskId task = 0;
        ui::Window& window = openAperturaWindow(task);
        QTest::mouseClick(window.control(AperturaCancelButton).widget(), Qt::LeftButton);
        QVERIFY(framework::testing::waitForTaskEnd(task));
        QCOMPARE(cashRecords().size(), std::size_t(0));
        // Cancel closes the window without going through openDay, so the company keeps the date
        // prepareShop gave it.
        QCOMPARE(companies().front().fecha, dayOf(2026, 1, 2));
    }

    void aSecondStartBringsTheOpenWindowToTheFront() {
        Environment environment;
        prepareShop();
        TaskId first = 0;
        ui::Window& window = openAperturaWindow(first);
        const TaskId second = startTask(QStringLiteral("Apertura"), &Apertura);
        // The second task ends by itself: its SingleInstance finds the name taken and Apertura
        // returns before it builds a window.
        QVERIFY(framework::testing::waitForTaskEnd(second));
        int windows = 0;
        for (ui::Window* open : ui::openWindows())
            windows += open->procedure() == QStringLiteral("Apertura") ? 1 : 0;
        QCOMPARE(windows, 1);
        // The second start must leave the first task waiting on its window as before.
        QVERIFY(taskRunning(first));
        window.frameWidget()->close();
        QVERIFY(framework::testing::waitForTaskEnd(first));
    }
};

} // namespace orv::pos::test

// Supplies main, which creates the application object and runs the private slots as tests. The moc
// file is included below because a class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(orv::pos::test::AperturaTest)
#include "apertura_test.moc"
