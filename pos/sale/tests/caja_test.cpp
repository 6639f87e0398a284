// The cash sale through its window, on real record files: the header it starts from, the lines and
// totals, and the posting field by field, all of it or none of it.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sale/cajatotal.h"
#include "pos/sale/payment.h"
#include "pos/sale/sale_lines.h"
#include "caja_fixture.h"
#include "product_fixture.h"
#include "shop_fixture.h"
#include "storage/testing/storage_testing.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/daynumber.h"

#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace orv;
using namespace orv::form::test;
using namespace orv::pos;
using namespace orv::pos::test;
using data::COM;
using data::CVV;
using data::DEF;
using data::DVT;
using data::INV;
using data::TRA;
using data::VTA;
using inventory::test::createProducts;
namespace testing = orv::ui::testing;
namespace line = orv::pos::renglonesvta;
namespace pay = orv::pos::formadepago;

class CajaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { store::testing::installFaultInjection(); }
    void init() { store::testing::clearFaults(); }

    // The header from the company record; the number never below the sales on file plus one.
    void headerFromTheCompany_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("pastSales");
        QTest::addColumn<QString>("operation");
        QTest::newRow("counter ahead of the sales") << 5 << 2 << "5";
        QTest::newRow("counter below the sales") << 2 << 4 << "5";
    }
    void headerFromTheCompany() {
        QFETCH(int, counter);
        QFETCH(int, pastSales);
        QFETCH(QString, operation);
        FormEnvironment world;
        createShop({.counter = counter, .pastSales = pastSales});
        Sale selling;
        QVERIFY(selling.opened());
        QCOMPARE(text(sale, caja::Operacion), operation);
        QCOMPARE(text(sale, caja::Cliente), QStringLiteral("Contado"));
        QCOMPARE(text(sale, caja::VendeNum), QStringLiteral("1"));
        QCOMPARE(text(sale, caja::Fecha), QStringLiteral("15/03/24"));
        QCOMPARE(text(sale, caja::ActionText), QStringLiteral("Efectuar Venta de Contado"));
        QCOMPARE(text(sale, caja::Neto), QStringLiteral("0,00"));
    }

    // A sale with two lines posted as the tables give it: every product, movement, the counter, the
    // day's cash record and the sale.
    void saleIsPostedFieldByField() {
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("A100", "3"));
        QVERIFY(selling.addLine("B200", "1"));
        QTRY_COMPARE(text(sale, caja::SubTotal), QStringLiteral("39,33"));
        QCOMPARE(text(sale, caja::Neto), QStringLiteral("39,33"));
        snapshot(sale, QStringLiteral("caja"));
        QVERIFY(selling.pay("50"));
        QVERIFY(selling.closed());
        selling.end();

        QCOMPARE(productState("A100"), (ProductState{7, "14.00", "10.50", workingDate}));
        QCOMPARE(productState("B200"), (ProductState{3, "99.99", "60.00", workingDate}));
        store::open(data::transaFile);
        store::setToStart(data::TransaRecord::CODKEY);
        check(store::next(data::transaFile));
        QCOMPARE(TRA.CODIGO.text().trimmed(), QStringLiteral("A100"));
        QCOMPARE(TRA.DESCRIPCION.text().trimmed(), QStringLiteral("ARROZ"));
        QCOMPARE(TRA.FECHA, workingDate);
        QCOMPARE(TRA.MESANO.text().trimmed(), QStringLiteral("3/24A100"));
        QCOMPARE(TRA.OPERACION.text().trimmed(), QStringLiteral("Venta"));
        QCOMPARE(TRA.DOCUMENTO.text(), QStringLiteral("5"));
        QCOMPARE(TRA.QUIEN.text().trimmed(), QStringLiteral("Vendedor 1"));
        QCOMPARE(int(TRA.ANTERIOR), 10);
        QCOMPARE(int(TRA.CANTIDAD), 3);
        QCOMPARE(int(TRA.ACTUAL), 7);
        QCOMPARE(amount(TRA.CTO.value()), QStringLiteral("1.50"));
        QCOMPARE(amount(TRA.PVP.value()), QStringLiteral("2.00"));
        QCOMPARE(TRA.CONSECUTIVO, 5);
        QCOMPARE(TRA.INSTALACION, 3);
        check(store::next(data::transaFile));
        QCOMPARE(TRA.CODIGO.text().trimmed(), QStringLiteral("B200"));
        QCOMPARE(TRA.MESANO.text().trimmed(), QStringLiteral("3/24B200"));
        QCOMPARE(store::next(data::transaFile), store::ErrorCode::RecordNotAvailable);
        store::close(data::transaFile);

        readStoredFirst(data::companiaFile);
        QCOMPARE(COM.OPERACION, 6);
        QCOMPARE(COM.RAZON.text().trimmed(), QStringLiteral("BODEGA"));
        readStoredFirst(data::cuadreveFile);
        QCOMPARE(amount(CVV.VENTA.value()), QStringLiteral("40.33"));
        QCOMPARE(amount(CVV.CONTADO.value()), QStringLiteral("39.33"));
        QCOMPARE(amount(CVV.DESCUENTO.value()), QStringLiteral("0.00"));
        QCOMPARE(int(CVV.OPERACIONES), 1);
        readStoredFirst(data::ventaFile);
        QCOMPARE(VTA.OPERACION, 5);
        QCOMPARE(VTA.CONSECUTIVO, 5);
        QCOMPARE(VTA.FECHA, workingDate);
        QCOMPARE(int(VTA.VENDENUM), 1);
        QCOMPARE(VTA.VENDENOM.text().trimmed(), QStringLiteral("General"));
        QCOMPARE(VTA.CLIENTE.text().trimmed(), QStringLiteral("Contado"));
        QCOMPARE(amount(VTA.SUBTOTAL.value()), QStringLiteral("39.33"));
        QCOMPARE(amount(VTA.NETO.value()), QStringLiteral("39.33"));
        QCOMPARE(int(VTA.IMPRESA), 0);
        QVERIFY(VTA.HORA > 0);
    }

    // No lines, the receipt question answered No, a day without opening, the counter below the
    // sales: the sale is added, the counter ends one above it, the cash record as the day has it.
    void saleWithoutLines_data() {
        QTest::addColumn<Shop>("shop");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("operations"); // CVV:OPERACIONES after
        QTest::newRow("no lines") << Shop{} << 5 << 1;
        QTest::newRow("counter below the sales") << Shop{.counter = 1, .pastSales = 3} << 4 << 1;
        QTest::newRow("day not opened") << Shop{.dayOpened = false} << 5 << -1;
        QTest::newRow("receipt optional, answered No") << Shop{.ticket = "Opcional"} << 5 << 1;
    }
    void saleWithoutLines() {
        QFETCH(Shop, shop);
        QFETCH(int, operation);
        QFETCH(int, operations);
        FormEnvironment world;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.opened());
        testing::click(sale, caja::Process);
        QVERIFY(testing::waitForWindow(paymentWindow));
        QCOMPARE(text(paymentWindow, pay::Neto), QStringLiteral("0,00"));
        testing::click(paymentWindow, pay::OkButton);
        if (shop.ticket == QStringLiteral("Opcional"))
            QCOMPARE(answerMessage(QStringLiteral("Pregunta:"), ui::ButtonNo),
                     shown(QString::fromUtf8(ReceiptQuestion)));
        QVERIFY(selling.closed());
        selling.end();
        readStoredFirst(data::companiaFile);
        QCOMPARE(COM.OPERACION, operation + 1);
        QCOMPARE(count(data::ventaFile), shop.pastSales + 1);
        if (operations >= 0) {
            readStoredFirst(data::cuadreveFile);
            QCOMPARE(int(CVV.OPERACIONES), operations);
        } else {
            QCOMPARE(count(data::cuadreveFile), 0);
        }
    }

    // A line of quantity 0 moves nothing and logs a unit price of 0.
    void lineOfNothingLogsPriceZero() {
        FormEnvironment world;
        createShop({});
        Sale selling;
        QVERIFY(selling.addLine("A100", "0"));
        QVERIFY(selling.pay("0"));
        QVERIFY(selling.closed());
        selling.end();
        QCOMPARE(productState("A100"), (ProductState{10, "20.00", "15.00", workingDate}));
        readStoredFirst(data::transaFile);
        QCOMPARE(int(TRA.CANTIDAD), 0);
        QCOMPARE(amount(TRA.PVP.value()), QStringLiteral("0.00"));
    }

    // The payment cancelled: back on the line list, nothing written.
    void cancelledPaymentWritesNothing() {
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("A100", "1"));
        testing::click(sale, caja::Process);
        QVERIFY(testing::waitForWindow(paymentWindow));
        testing::click(paymentWindow, pay::CancelButton);
        QVERIFY(testing::waitForWindowClosed(paymentWindow));
        QTRY_COMPARE(ui::findWindow(sale)->focusedControl(), caja::Lines);
        checkNothingPosted(shop);
    }

    // A cancelled sale leaves its lines; the next sale takes the same number and shows them.
    void cancelledLinesComeBack() {
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        {
            Sale selling;
            QVERIFY(selling.addLine("A100", "2"));
        }
        checkNothingPosted(shop);
        Sale next;
        QCOMPARE(text(sale, caja::Operacion), QStringLiteral("5"));
        QTRY_COMPARE(testing::control(sale, caja::Lines).window().list(caja::Lines).cell(1, 1).trimmed(),
                     QStringLiteral("ARROZ"));
        QCOMPARE(text(sale, caja::Neto), QStringLiteral("4,00"));
    }

    // A step of the posting refused: nothing of it is kept, the window stays, and the next
    // "&Procesar" posts the sale once. A sale of one line writes its product, its movement, the
    // company record, the day's cash record and last the sale.
    void failedPostingPostsNothing_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("passing"); // writes let through first
        const int write = int(store::testing::Fault::Write);
        QTest::newRow("the product's rewrite") << write << 0;
        QTest::newRow("the sale's add, the last write") << write << 4;
        QTest::newRow("the commit") << int(store::testing::Fault::Commit) << 0;
    }
    void failedPostingPostsNothing() {
        QFETCH(int, fault);
        QFETCH(int, passing);
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("A100", "3"));
        store::testing::failAfter(store::testing::Fault(fault), passing, 1,
                                  {store::ErrorCode::FileSystemError, 28, "No space left on device"});
        QVERIFY(selling.pay("10"));
        QVERIFY(!answerMessage(QStringLiteral("Record Insert Error"), ui::ButtonOk).isEmpty());
        QVERIFY(ui::findWindow(sale));
        checkNothingPosted(shop);
        QVERIFY(selling.pay("10"));
        QVERIFY(selling.closed());
        selling.end();
        QCOMPARE(productState("A100"), (ProductState{7, "14.00", "10.50", workingDate}));
        QCOMPARE(count(data::transaFile), 1);
        QCOMPARE(count(data::ventaFile), 1);
        readStoredFirst(data::companiaFile);
        QCOMPARE(COM.OPERACION, 6);
    }

    // A line's read refused while the sale totals its lines after a new line: standard message 35
    // names the lines' file over the list already refreshed and the old totals, then the window
    // closes as cancelled and nothing is posted; the lines stay and the next sale shows them.
    void aRefusedReadWhileTotallingEndsTheSale_data() {
        QTest::addColumn<int>("passing"); // reads let through after the line form's Ok
        // The line form reads its product once, the list its page of two lines in four reads.
        const int beforeTheTotals = 5;
        QTest::newRow("the first line") << beforeTheTotals;
        QTest::newRow("the new line") << beforeTheTotals + 1;
        QTest::newRow("past the last line") << beforeTheTotals + 2;
    }
    void aRefusedReadWhileTotallingEndsTheSale() {
        QFETCH(int, passing);
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("A100", "2"));
        QCOMPARE(text(sale, caja::Neto), QStringLiteral("4,00"));
        testing::click(sale, caja::InsertLine);
        QVERIFY(testing::waitForWindow(lineForm));
        enter(lineForm, line::Codigo, QStringLiteral("B200"));
        enter(lineForm, line::Cantidad, QStringLiteral("1"));
        store::testing::failAfter(store::testing::Fault::Read, passing, 1,
                                  {store::ErrorCode::FileSystemError, 5, "Input/output error"});
        testing::click(lineForm, line::OkButton);
        QMessageBox* box = testing::waitForMessage(QStringLiteral("Record Retrieval Error"));
        QVERIFY(box);
        QVERIFY(testing::messageBoxText(box).contains(QStringLiteral("from the detven file")));
        QCOMPARE(rows(sale, caja::Lines), 2);
        QCOMPARE(text(sale, caja::Neto), QStringLiteral("4,00"));
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(selling.closed());
        selling.end();
        checkNothingPosted(shop);
        QCOMPARE(count(data::detvenFile), 2);
        Sale next;
        QTRY_COMPARE(text(sale, caja::Neto), QStringLiteral("37,33"));
    }

    // A product deleted, or one whose stock the sale would take out of its range, while the sale
    // was open: the posting stops naming the product and nothing is posted.
    void refusedPostingPostsNothing_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("product gone") << true << "1";
        QTest::newRow("stock beyond 32767") << false << "-1";
    }
    void refusedPostingPostsNothing() {
        QFETCH(bool, deleted);
        QFETCH(QString, quantity);
        FormEnvironment world;
        const Shop shop;
        createShop(shop);
        Sale selling;
        QVERIFY(selling.addLine("B200", quantity));
        store::open(data::inventarFile);
        store::clear(data::inventarFile);
        INV.CODIGO = QStringLiteral("B200");
        check(store::get(data::InventarRecord::CODKEY));
        INV.EXISTENCIA = 32767;
        check(deleted ? store::remove(data::inventarFile) : store::put(data::inventarFile));
        store::close(data::inventarFile);
        QVERIFY(selling.pay("40"));
        QVERIFY(answerMessage(QString(), ui::ButtonOk).contains(QStringLiteral("B200")));
        QVERIFY(ui::findWindow(sale));
        checkNothingPosted(shop);
        if (!deleted)
            QCOMPARE(productState("B200").stock, 32767);
    }

    // The register lists the working date's sales with their count; a new sale sold from it is
    // listed and highlighted, and a double click shows it with its lines, nothing to edit.
    void registerOfTheDay() {
        FormEnvironment world;
        createShop({.counter = 3, .pastSales = 0});
        addTodaysSales(2);
        const QString register_ = QStringLiteral("CajaTotal");
        const TaskId task = startProcedure(register_, &CajaTotal);
        QVERIFY(testing::waitForWindow(register_));
        QTRY_COMPARE(text(register_, cajatotal::Count), QStringLiteral("2"));
        QCOMPARE(text(register_, cajatotal::Fecha), QStringLiteral("15/03/24"));
        QCOMPARE(rows(register_, cajatotal::List), 2);
        testing::click(register_, cajatotal::InsertButton);
        QVERIFY(testing::waitForWindow(sale));
        QCOMPARE(text(sale, caja::Operacion), QStringLiteral("3"));
        QVERIFY(addLineThrough("A100", "1"));
        QVERIFY(payThrough("2"));
        QVERIFY(testing::waitForWindowClosed(sale));
        QTRY_COMPARE(text(register_, cajatotal::Count), QStringLiteral("3"));
        QCOMPARE(cell(register_, cajatotal::List, 3, 1), QStringLiteral("3"));
        QCOMPARE(cell(register_, cajatotal::List, 3, 5), QStringLiteral("2,00"));
        snapshot(register_, QStringLiteral("cajatotal"));

        const QString view = QStringLiteral("VisualizaVenta");
        testing::doubleClick(register_, cajatotal::List);
        QVERIFY(testing::waitForWindow(view));
        QCOMPARE(text(view, caja::Operacion), QStringLiteral("3"));
        QTRY_COMPARE(cell(view, caja::Lines, 1, 1), QStringLiteral("ARROZ"));
        QCOMPARE(text(view, caja::Neto), QStringLiteral("2,00"));
        QVERIFY(!testing::control(view, caja::Operacion).widget()->isEnabled() ||
                qobject_cast<QLineEdit*>(testing::control(view, caja::Operacion).widget())->isReadOnly());
        snapshot(view, QStringLiteral("visualizaventa"));
        testing::click(view, caja::CancelButton);
        QVERIFY(testing::waitForWindowClosed(view));
        testing::click(register_, cajatotal::CloseButton);
        waitForTaskEnd(task);
        QCOMPARE(count(data::ventaFile), 3);
    }
};

QTEST_MAIN(CajaTest)
#include "caja_test.moc"
