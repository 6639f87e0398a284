// How the cash register's windows are entered and what they show after a sale: the requests the
// sale refuses, one sale window and one register at a time, a sale whose number another sale
// already took, the register's column layouts and its list after a sale.

#include "caja_fixture.h"
#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sale/cajatotal.h"
#include "pos/sale/sale_lines.h"
#include "profile/folders.h"
#include "shop_fixture.h"
#include "storage/testing/storage_testing.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/list_format.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

using namespace orv;
using namespace orv::pos::test;
using data::VTA;
using form::test::answerMessage;
using form::test::FormEnvironment;
using form::test::startProcedure;
using form::test::waitForTaskEnd;
namespace caja = orv::pos::caja;
namespace cajatotal = orv::pos::cajatotal;
namespace testing = orv::ui::testing;

namespace {

const QString register_ = QStringLiteral("CajaTotal");
const QString designedRegisterFormat =
    QStringLiteral("36R(2)|M~Operación~@n-9@39R(2)|M~Hora~@t3@47R(2)|M~SubTotal~@n-12.2@45R(2)|M~Descto~@n-"
                   "10.2@60R(2)|M~Neto~@n-12.2@");

std::int32_t requested = RequestInsert;
std::int32_t answered = ResponseCompleted;

Proc (*requestedProcedure)() = &pos::Caja;

// The requested procedure called with the requested request, its response kept.
Proc callAsRequested() {
    SharedRequest = requested;
    co_await requestedProcedure();
    answered = SharedResponse;
}

// The frame of the only open window of the procedure; null when there is none or more than one.
QWidget* onlyFrame(const QString& procedure) {
    QWidget* found = nullptr;
    for (ui::Window* window : ui::openWindows()) {
        if (window->procedure() != procedure)
            continue;
        if (found)
            return nullptr;
        found = window->frameWidget()->window();
    }
    return found;
}

// The procedure started a second time while its window is behind another one or minimized: the
// second start ends at once and the first window is in front, whole and active.
void checkBroughtToFront(const QString& procedure, ProcedureFactory start, bool minimized) {
    QWidget* first = onlyFrame(procedure);
    QVERIFY(first);
    if (minimized)
        first->showMinimized();
    QTRY_VERIFY(QApplication::activeWindow() != first);
    const TaskId second = startProcedure(procedure, start);
    QVERIFY(waitForTaskEnd(second));
    QCOMPARE(onlyFrame(procedure), first);
    QTRY_COMPARE(QApplication::activeWindow(), first);
    QVERIFY(!first->isMinimized());
}

void addSaleOfTheDay(std::int32_t operation, std::int32_t consecutive, int date) {
    storage::testing::addRecord(data::ventaFile, [=] {
        VTA.FECHA = date;
        VTA.OPERACION = operation;
        VTA.CONSECUTIVO = consecutive;
        VTA.CLIENTE = QStringLiteral("OTRA");
    });
}

void removeSale(std::int32_t operation) {
    check(store::open(data::ventaFile));
    store::clear(data::ventaFile);
    VTA.OPERACION = operation;
    check(store::get(data::VentaRecord::OPERKEY));
    check(store::remove(data::ventaFile));
    store::close(data::ventaFile);
}

ui::ListControl& registerList() {
    return testing::control(register_, cajatotal::List).window().list(cajatotal::List);
}

QString highlightedSale() {
    return registerList().cell(registerList().choice(), 1).trimmed();
}

int firstColumnWidth() {
    return ListFormat::parse(registerList().formatText())->columns[0].width;
}

} // namespace

class CajaWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // A change or a delete asked of the sale, and any request asked of the sale's view, is refused
    // with its message before any window; nothing is written and the caller hears it was cancelled.
    void refusedRequests_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("refusal");
        const QString view = QStringLiteral("VisualizaVenta");
        QTest::newRow("sale, change") << sale << int(RequestChange) << "called to change a record";
        QTest::newRow("sale, delete") << sale << int(RequestDelete) << "called to delete a record";
        QTest::newRow("view, insert") << view << int(RequestInsert) << "called to insert a record";
        QTest::newRow("view, change") << view << int(RequestChange) << "called to change a record";
        QTest::newRow("view, delete") << view << int(RequestDelete) << "called to delete a record";
    }
    void refusedRequests() {
        QFETCH(QString, procedure);
        QFETCH(int, request);
        QFETCH(QString, refusal);
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        requested = request;
        requestedProcedure = procedure == sale ? &pos::Caja : &pos::VisualizaVenta;
        answered = ResponseCompleted;
        const TaskId task = startProcedure(procedure, &callAsRequested);
        QVERIFY(answerMessage(QStringLiteral("Invalid Request"), ui::ButtonOk).contains(refusal));
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(answered, ResponseCancelled);
        QVERIFY(!ui::findWindow(procedure));
        checkNothingPosted(shop);
    }

    // The header is only shown: the sale opens on its lines, where Insert starts one.
    void opensOnItsLines() {
        FormEnvironment world;
        createShop({});
        Sale selling;
        QVERIFY(selling.opened());
        QTRY_VERIFY(testing::control(sale, caja::Lines).hasFocus());
        testing::keyClickFocused(Qt::Key_Insert);
        QVERIFY(testing::waitForWindow(lineForm));
        testing::click(lineForm, pos::renglonesvta::CancelButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
    }

    // Another sale already holds the sale's date and number, its number, or its consecutive: the
    // posting names that key, posts nothing and leaves the window open; once the other sale is
    // gone, "&Procesar" posts the sale once.
    void aTakenKeyIsNamed_data() {
        QTest::addColumn<int>("operation"); // of the other sale
        QTest::addColumn<int>("consecutive");
        QTest::addColumn<int>("daysBefore");
        QTest::addColumn<QString>("key");
        QTest::newRow("date and number") << 5 << 99 << 0 << "vta:FECKEY";
        QTest::newRow("number") << 5 << 99 << 1 << "vta:OPERKEY";
        QTest::newRow("consecutive") << 99 << 5 << 1 << "vta:CONKEY";
    }
    void aTakenKeyIsNamed() {
        QFETCH(int, operation);
        QFETCH(int, consecutive);
        QFETCH(int, daysBefore);
        QFETCH(QString, key);
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("A100", "3"));
        addSaleOfTheDay(operation, consecutive, workingDate - daysBefore);
        QVERIFY(selling.pay("10"));
        QCOMPARE(answerMessage(QStringLiteral("Duplicate Key Error"), ui::ButtonOk),
                 QStringLiteral("Adding this record creates a duplicate entry for the key:") + key);
        QVERIFY(ui::findWindow(sale));
        QTRY_COMPARE(ui::findWindow(sale)->focusedControl(), caja::Lines);
        checkNothingPosted({.pastSales = 1});

        removeSale(operation);
        QVERIFY(selling.pay("10"));
        QVERIFY(selling.closed());
        selling.end();
        QCOMPARE(productState("A100").stock, 7);
        QCOMPARE(count(data::transaFile), 1);
        readStoredFirst(data::ventaFile);
        QCOMPARE(VTA.OPERACION, 5);
        QCOMPARE(count(data::ventaFile), 1);
        readStoredFirst(data::companiaFile);
        QCOMPARE(data::COM.OPERACION, 6);
    }

    void oneWindowAtATime_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("minimized");
        QTest::newRow("sale behind another window") << sale << false;
        QTest::newRow("sale minimized") << sale << true;
        QTest::newRow("register behind another window") << register_ << false;
        QTest::newRow("register minimized") << register_ << true;
    }
    // Started again while open, the sale and the register each bring their window to the front
    // and end at once; the sale keeps its lines.
    void oneWindowAtATime() {
        QFETCH(QString, procedure);
        QFETCH(bool, minimized);
        FormEnvironment world;
        createShop({});
        const bool selling = procedure == sale;
        requested = RequestInsert;
        requestedProcedure = &pos::Caja;
        const TaskId first =
            selling ? startProcedure(sale, &callAsRequested) : startProcedure(register_, &pos::CajaTotal);
        QVERIFY(testing::waitForWindow(procedure));
        if (selling)
            QVERIFY(addLineThrough("A100", "2"));
        // The other one of the two comes in front.
        const TaskId other =
            selling ? startProcedure(register_, &pos::CajaTotal) : startProcedure(sale, &callAsRequested);
        QVERIFY(testing::waitForWindow(selling ? register_ : sale));
        checkBroughtToFront(procedure, selling ? &callAsRequested : &pos::CajaTotal, minimized);
        if (selling)
            QCOMPARE(cell(sale, caja::Lines, 1, 1), QStringLiteral("ARROZ"));
        for (const QString& open : {sale, register_})
            testing::click(open, open == sale ? caja::CancelButton : cajatotal::CloseButton);
        QVERIFY(waitForTaskEnd(first));
        QVERIFY(waitForTaskEnd(other));
    }

    // F8 switches the register's list between the layout the user left and the designed one; the
    // closing keeps both in the register's section.
    void registerLayoutsOnF8() {
        FormEnvironment world;
        createShop({});
        const QString user = QString(designedRegisterFormat).replace(0, 2, QStringLiteral("70"));
        programProfile().write(register_, u"?List:USER", user);
        const TaskId task = startProcedure(register_, &pos::CajaTotal);
        QVERIFY(testing::waitForWindow(register_));
        QVERIFY(std::abs(firstColumnWidth() - 70) <= 1);
        testing::keyClick(register_, cajatotal::List, Qt::Key_F8);
        QTRY_VERIFY(std::abs(firstColumnWidth() - 36) <= 1);
        testing::keyClick(register_, cajatotal::List, Qt::Key_F8);
        QTRY_VERIFY(std::abs(firstColumnWidth() - 70) <= 1);
        const QString shown = registerList().formatText();
        testing::click(register_, cajatotal::CloseButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(programProfile().read(register_, u"?List:ORIG"), designedRegisterFormat);
        QCOMPARE(programProfile().read(register_, u"?List:USER"), shown);
    }

    // With more of the day's sales than the list shows, a new sale numbered between them is
    // highlighted once it is processed; a cancelled one leaves the highlight where it was.
    void registerShowsTheNewSale_data() {
        QTest::addColumn<bool>("insertKey"); // the sale started with Insert on the list, not the button
        QTest::addColumn<bool>("processed");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("counted");
        QTest::newRow("processed") << false << true << QStringLiteral("52") << QStringLiteral("52");
        QTest::newRow("started with Insert, processed")
            << true << true << QStringLiteral("52") << QStringLiteral("52");
        QTest::newRow("cancelled") << false << false << QStringLiteral("3") << QStringLiteral("51");
    }
    void registerShowsTheNewSale() {
        QFETCH(bool, insertKey);
        QFETCH(bool, processed);
        QFETCH(QString, highlighted);
        QFETCH(QString, counted);
        FormEnvironment world;
        createShop({.counter = 40});
        addTodaysSales(30);
        for (std::int32_t number = 60; number <= 80; ++number)
            addSaleOfTheDay(number, number, workingDate);
        const TaskId task = startProcedure(register_, &pos::CajaTotal);
        QVERIFY(testing::waitForWindow(register_));
        QTRY_COMPARE(text(register_, cajatotal::Count), QStringLiteral("51"));
        QVERIFY(registerList().visibleRows() < 31);
        testing::keyClick(register_, cajatotal::List, Qt::Key_Down);
        testing::keyClick(register_, cajatotal::List, Qt::Key_Down);
        QTRY_COMPARE(highlightedSale(), QStringLiteral("3"));
        if (insertKey)
            testing::keyClick(register_, cajatotal::List, Qt::Key_Insert);
        else
            testing::click(register_, cajatotal::InsertButton);
        QVERIFY(testing::waitForWindow(sale));
        QCOMPARE(text(sale, caja::Operacion), QStringLiteral("52"));
        QVERIFY(addLineThrough("A100", "1"));
        if (processed)
            QVERIFY(payThrough("2"));
        else
            testing::click(sale, caja::CancelButton);
        QVERIFY(testing::waitForWindowClosed(sale));
        QTRY_COMPARE(text(register_, cajatotal::Count), counted);
        QTRY_COMPARE(highlightedSale(), highlighted);
        testing::click(register_, cajatotal::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }
};

QTEST_MAIN(CajaWindowsTest)
#include "caja_windows_test.moc"
