// Several tills selling at once on one data folder: every open sale keeps an operation number of
// its own and its own lines, every sale posts, and a till that dies gives its number back. The
// other tills are other tasks of this process or other processes (sale_station).

#include "caja_fixture.h"
#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "pos/sale/caja.h"
#include "pos/sale/sale_number.h"
#include "product_fixture.h"
#include "storage/testing/storage_testing.h"
#include "store/store.h"
#include "till.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/daynumber.h"

#include <QDate>
#include <QProcess>
#include <QTest>

#include <map>
#include <memory>

using namespace orv;
using namespace orv::form::test;
using namespace orv::pos;
using namespace orv::pos::test;
using data::COM;
using data::CVV;
using data::DVT;
using data::INV;
using data::VTA;
using inventory::test::createProducts;
using inventory::test::Product;
using storage::testing::addRecord;
using storage::testing::forEachRecord;
namespace testing = orv::ui::testing;

namespace {

const int workingDate = dayNumber(QDate(2024, 3, 15));

// A failing QCOMPARE returns only from this helper: the failure is recorded, but the calling
// function goes on with its next line.
void check(store::ErrorCode code) {
    QCOMPARE(code, store::ErrorCode::None);
}

// The two numbers are given apart so that a case can put a sale on file whose running number
// differs from its operation number.
struct SaleOnFile {
    int operacion;
    int consecutivo;
};
using SalesOnFile = QList<SaleOnFile>;

// The tests' figures rest on these stocks and prices: three ARROZ come to 6.00 and leave 7, one
// CAFE comes to 33.33 and leaves 3.
const std::vector<Product> twoProducts{
    {.codigo = "A100", .descripcion = "ARROZ", .existencia = 10, .pvp = "2.00", .cto = "1.50"},
    {.codigo = "B200", .descripcion = "CAFE", .existencia = 4, .pvp = "33.33", .cto = "20.00"}};

// The company with its counter, the day opened, the products and these sales on file.
void createShop(int counter, const std::vector<Product>& products, const SalesOnFile& sales = {}) {
    createProducts(products);
    addRecord(data::companiaFile, [&] {
        COM.FECHA = workingDate;
        COM.OPERACION = counter;
    });
    addRecord(data::cuadreveFile, [] { CVV.FECHA = workingDate; });
    // These files are created here even when no record follows, because openTillFiles gives up on
    // the first file it can't open.
    for (const store::FileDecl* file : {&data::detvenFile, &data::transaFile, &data::ventaFile})
        check(store::create(*file));
    for (const SaleOnFile& sale : sales)
        addRecord(data::ventaFile, [&] {
            // Dated the day before, the past sales matter to the choice of a number without being
            // sales of the working day.
            VTA.FECHA = workingDate - 1;
            VTA.OPERACION = sale.operacion;
            VTA.CONSECUTIVO = sale.consecutivo;
        });
}

// Another till of this process: it takes its number, adds one line of CAFE and posts when the
// gate opens.
struct OtherTill {
    std::int32_t number = 0;
    bool posted = false;
};
// Shared between the test and the other task: the task writes its number and outcome here, and the
// test reads them once the task waits at the gate or has ended.
OtherTill otherTill;

// `number` is a local of the coroutine, so the hold lasts across the wait at the gate and through
// the posting. An early co_return leaves `posted` false and never reaches the gate, which makes
// the wait in startOtherTill fail.
Proc otherTillSale() {
    otherTill = {};
    store::NumberHold number;
    if (!openTillFiles() || !openSale(number))
        co_return;
    otherTill.number = number.number();
    // Products come in code order, A100 then B200, so index 1 is CAFE.
    if (!addLine(productsOnFile().at(1), 1, 0))
        co_return;
    // Here the sale is open, with its number held and its line on file, and it stays so until the
    // test opens the gate.
    co_await storage::testing::Gate{};
    otherTill.posted = postOpenSale();
}

TaskId startOtherTill() {
    const TaskId task = startProcedure(QStringLiteral("OtraCaja"), &otherTillSale);
    // QTRY_VERIFY leaves its function with a plain return, which a function returning a TaskId
    // can't contain, so it sits in a lambda. Once the wait succeeds, the other till's number and
    // line are in place and the test can rely on them.
    [] { QTRY_VERIFY(storage::testing::gateWaiting()); }();
    return task;
}

// "CODE:QUANTITY" of every line of the sale, in the order added.
QStringList linesOf(std::int32_t operation) {
    QStringList lines;
    forEachRecord(data::detvenFile, [&] {
        if (DVT.OPERACION == operation)
            lines << DVT.CODIGO.text().trimmed() + ':' + QString::number(DVT.CANTIDAD);
    });
    return lines;
}

struct Sold {
    QString descuento;
    QString neto;
};

// Keyed by operation number, so two sales stored under one number would fall into one entry and
// the tests' size checks would show it. Amounts are rounded to two decimals to compare as text,
// such as "6.00".
std::map<std::int32_t, Sold> salesOnFile() {
    std::map<std::int32_t, Sold> sales;
    forEachRecord(data::ventaFile, [&] {
        sales[VTA.OPERACION] = {VTA.DESCUENTO.value().rounded(2).toString(),
                                VTA.NETO.value().rounded(2).toString()};
    });
    return sales;
}

// Gives 0 when there is no company record; with several, the last one read would win.
std::int32_t counterOnFile() {
    std::int32_t counter = 0;
    forEachRecord(data::companiaFile, [&] { counter = COM.OPERACION; });
    return counter;
}

// The day's cash record: operations, sales, discounts, cash.
struct CashDay {
    int operaciones = 0;
    QString venta;
    QString descuento;
    QString contado;
};

CashDay cashDayOnFile() {
    CashDay day;
    forEachRecord(data::cuadreveFile, [&] {
        day = {CVV.OPERACIONES, CVV.VENTA.value().rounded(2).toString(),
               CVV.DESCUENTO.value().rounded(2).toString(), CVV.CONTADO.value().rounded(2).toString()};
    });
    return day;
}

// A code that isn't on file gives 0, the same as a product sold out.
int stockOf(const QString& code) {
    int stock = 0;
    forEachRecord(data::inventarFile, [&] {
        if (INV.CODIGO.text().trimmed() == code)
            stock = INV.EXISTENCIA;
    });
    return stock;
}

// Runs the station program as a child process, for what a task of this process can't show: tills
// with memory of their own, and a till that dies without any cleanup.
class SaleStation {
public:
    explicit SaleStation(const QStringList& arguments) {
        // The station's errors go straight to the test's own error output, which leaves standard
        // output to the lines nextLine reads.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(SALE_STATION_PATH), arguments);
        process_.waitForStarted();
    }
    // A failed check leaves the test early, so a station still running is ended here and waited
    // for; otherwise it could go on using the data folder.
    ~SaleStation() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }
    // The station's next line of output; empty when it ended first.
    QString nextLine() {
        // Waits for a complete line, not just some bytes. A wait that runs out is started again
        // while the process runs, and lines already buffered are still handed out after it has
        // ended.
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(30000);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
};

} // namespace

// QFETCH and addColumn need the type registered with Qt's meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(SalesOnFile)

class TillsTest : public QObject {
    Q_OBJECT

private slots:
    // The number a new sale takes: as on one till, then past the numbers other open sales hold
    // and those of sales on file.
    void numberTaken_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<SalesOnFile>("sales");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<int>("taken");
        QTest::newRow("one till, the counter") << 5 << SalesOnFile{{1, 1}, {2, 2}} << QList<int>{} << 5;
        QTest::newRow("one till, counter below the sales")
            << 2 << SalesOnFile{{1, 1}, {2, 2}, {3, 3}, {4, 4}} << QList<int>{} << 5;
        QTest::newRow("numbers held by open sales") << 5 << SalesOnFile{} << QList<int>{5, 6} << 7;
        // Number 4 is free here, yet 6 is expected: the choice isn't simply the first gap from the
        // counter upwards.
        QTest::newRow("a sale on file at the start")
            << 3 << SalesOnFile{{1, 1}, {2, 2}, {3, 3}, {5, 5}} << QList<int>{} << 6;
        // Both obstacles in a row: 5 is held by an open sale and 6 is on file, which leaves 7.
        QTest::newRow("held, then on file") << 5 << SalesOnFile{{1, 1}, {6, 6}} << QList<int>{5} << 7;
        // The sale on file has operation 9 and running number 5. A running number blocks too, so 5
        // is passed over, while operation 9 doesn't push the new number up to 10.
        QTest::newRow("running number on file") << 5 << SalesOnFile{{9, 5}} << QList<int>{} << 6;
    }
    void numberTaken() {
        QFETCH(int, counter);
        QFETCH(SalesOnFile, sales);
        QFETCH(QList<int>, held);
        QFETCH(int, taken);
        FormEnvironment world;
        createShop(counter, twoProducts, sales);
        // The holds stay in this vector until the test ends; letting one go before takeSaleNumber
        // runs would free its number and change the expected result.
        std::vector<store::NumberHold> holds(held.size());
        for (qsizetype i = 0; i < held.size(); ++i)
            check(store::holdNumber(data::ventaFile, held[i], holds[i]));
        check(store::open(data::ventaFile));
        check(store::open(data::companiaFile));
        // The counter has to be in COM before the number is taken, and COM.OPERACION is checked
        // afterwards as well.
        readFirst(data::companiaFile);
        store::NumberHold number;
        check(takeSaleNumber(number));
        QCOMPARE(number.number(), taken);
        QCOMPARE(VTA.OPERACION, taken);
        QCOMPARE(VTA.CONSECUTIVO, taken);
        QCOMPARE(COM.OPERACION, taken);
        store::NumberHold again;
        // A second hold on the same number is refused even within one task, which shows the number
        // is really held and not merely written to the buffers. After the release below, the same
        // call succeeds.
        QCOMPARE(store::holdNumber(data::ventaFile, taken, again), store::ErrorCode::FileLocked);
        number.release();
        check(store::holdNumber(data::ventaFile, taken, again));
    }

    // The sale window and another till of this process, opened in either order: different
    // numbers, each sale only its own line, both posted, the counter past both.
    void twoSalesAtOnce_data() {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("the window first") << true;
        QTest::newRow("the other till first") << false;
    }
    // The counter starts at 5, so whichever till opens first gets 5 and the other 6. In both
    // orders the other till posts before the window does.
    void twoSalesAtOnce() {
        QFETCH(bool, windowFirst);
        FormEnvironment world;
        createShop(5, twoProducts);
        std::unique_ptr<Sale> selling;
        TaskId other = 0;
        if (windowFirst) {
            selling = std::make_unique<Sale>();
            other = startOtherTill();
        } else {
            other = startOtherTill();
            selling = std::make_unique<Sale>();
        }
        const std::int32_t windowNumber = windowFirst ? 5 : 6;
        QCOMPARE(text(sale, caja::Operacion), QString::number(windowNumber));
        QCOMPARE(otherTill.number, windowFirst ? 6 : 5);
        QVERIFY(selling->addLine("A100", "3"));
        QTRY_COMPARE(text(sale, caja::Neto), QStringLiteral("6,00"));
        QCOMPARE(rows(sale, caja::Lines), 1);
        // Until now both sales were open together. The other till posts and ends before the window
        // is paid, so the window's posting meets stock, cash record and counter that have already
        // changed.
        storage::testing::openGate();
        QVERIFY(waitForTaskEnd(other));
        QVERIFY(otherTill.posted);
        QVERIFY(selling->pay("6"));
        QVERIFY(selling->closed());
        selling.reset();

        const std::map<std::int32_t, Sold> sales = salesOnFile();
        QCOMPARE(sales.size(), std::size_t(2));
        QCOMPARE(sales.at(windowNumber).neto, QStringLiteral("6.00"));
        QCOMPARE(sales.at(otherTill.number).neto, QStringLiteral("33.33"));
        QCOMPARE(linesOf(windowNumber), QStringList{"A100:3"});
        QCOMPARE(linesOf(otherTill.number), QStringList{"B200:1"});
        // With the window first, 6 is posted before 5; the later posting of the lower number must
        // leave the counter at 7.
        QCOMPARE(counterOnFile(), 7);
        QCOMPARE(stockOf("A100"), 7);
        QCOMPARE(stockOf("B200"), 3);
        const CashDay day = cashDayOnFile();
        QCOMPARE(day.operaciones, 2);
        // 6.00 from the window and 33.33 from the other till.
        QCOMPARE(day.venta, QStringLiteral("39.33"));
    }

    // A sale cancelled while another till holds the next number: its number is free again and the
    // next sale takes it with its lines; once the other till posted above it, the counter rules.
    void cancelledBesideAnOpenSale() {
        FormEnvironment world;
        createShop(5, twoProducts);
        auto first = std::make_unique<Sale>();
        QVERIFY(first->addLine("A100", "1"));
        const TaskId other = startOtherTill();
        QCOMPARE(otherTill.number, 6);
        // Closing the window unpaid cancels the sale. Its number 5 is free again, but its line
        // stays in detven under that number, which is why the next sale shows ARROZ.
        first.reset();
        {
            Sale next;
            QCOMPARE(text(sale, caja::Operacion), QStringLiteral("5"));
            QTRY_COMPARE(cell(sale, caja::Lines, 1, 1), QStringLiteral("ARROZ"));
            QCOMPARE(rows(sale, caja::Lines), 1);
        }
        // By now `next` has been closed unpaid too, so 5 is free again. The other till posts 6 and
        // moves the counter to 7, and the sale opened afterwards starts from there instead of
        // going back to 5.
        storage::testing::openGate();
        QVERIFY(waitForTaskEnd(other));
        QVERIFY(otherTill.posted);
        QCOMPARE(counterOnFile(), 7);
        Sale afterwards;
        QCOMPARE(text(sale, caja::Operacion), QStringLiteral("7"));
        QCOMPARE(rows(sale, caja::Lines), 0);
        // The cancelled line is still on file under 5; the sale numbered 7 doesn't pick it up.
        QCOMPARE(linesOf(5), QStringList{"A100:1"});
    }

    // A station killed with its sale open: its number is free, and the next sale shows its line.
    void deadStationReleasesItsNumber() {
        FormEnvironment world;
        createShop(5, twoProducts);
        SaleStation station({world.dataDirectory(), QStringLiteral("hold")});
        // The station prints its number once it has one, so reading this line also makes the test
        // wait until the number is held.
        QCOMPARE(station.nextLine(), QStringLiteral("5"));
        {
            // With the station alive, 5 is taken and this sale gets 6 with no lines. It closes at
            // the end of the block, before the station is killed.
            Sale beside;
            QCOMPARE(text(sale, caja::Operacion), QStringLiteral("6"));
            QCOMPARE(rows(sale, caja::Lines), 0);
        }
        // A killed process runs none of its destructors, so the hold can't be given back by the
        // station's own code. The wait makes sure the process is gone before the next sale looks
        // for a number, and CrashExit confirms that it didn't end by itself.
        station.process().kill();
        QVERIFY(station.process().waitForFinished());
        QCOMPARE(station.process().exitStatus(), QProcess::CrashExit);
        Sale next;
        QCOMPARE(text(sale, caja::Operacion), QStringLiteral("5"));
        QTRY_COMPARE(cell(sale, caja::Lines, 1, 1), QStringLiteral("ARROZ"));
    }

    // Four stations selling 100 sales each over 20 shared products at once: every sale its own
    // number and exactly its own lines, the stock and the day's cash record as the sales add up,
    // the counter past every number.
    void stationsSellAtOnce() {
        constexpr int stations = 4, salesEach = 100, startStock = 2000;
        FormEnvironment world;
        std::vector<Product> products;
        // Codes run from P01 to P20, padded to two digits, at prices from 1.25 to 20.25.
        for (int i = 1; i <= 20; ++i)
            products.push_back({.codigo = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                                .descripcion = QStringLiteral("PRODUCTO %1").arg(i),
                                .existencia = startStock,
                                .pvp = QStringLiteral("%1.25").arg(i),
                                .cto = QStringLiteral("1.00")});
        createShop(1, products);
        // All four stations are started before the first line is read, so reading their output one
        // station after another doesn't make them sell in turn.
        std::vector<std::unique_ptr<SaleStation>> running;
        for (int station = 1; station <= stations; ++station)
            running.push_back(std::make_unique<SaleStation>(
                QStringList{world.dataDirectory(), QStringLiteral("sell"), QString::number(station),
                            QString::number(salesEach)}));

        std::map<std::int32_t, QStringList> sold;
        std::map<QString, int> soldOf;
        int lines = 0;
        for (const auto& station : running) {
            // A line is the sale's number and then its lines: "12 P03:2 P07:1" stores two entries
            // under 12, adds 2 to P03 and 1 to P07 and raises `lines` by 2. A number printed
            // before, by this station or another, fails the check.
            for (QString line = station->nextLine(); !line.isEmpty(); line = station->nextLine()) {
                QStringList parts = line.split(' ');
                const std::int32_t number = parts.takeFirst().toInt();
                QVERIFY2(!sold.contains(number), qPrintable(line));
                sold[number] = parts;
                for (const QString& part : parts)
                    soldOf[part.section(':', 0, 0)] += part.section(':', 1).toInt();
                lines += int(parts.size());
            }
            // An empty line must mean that the station has ended by itself with code 0, not that
            // it printed a blank line while still selling.
            QCOMPARE(station->process().state(), QProcess::NotRunning);
            QCOMPARE(station->process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(station->process().exitCode(), 0);
        }
        QCOMPARE(sold.size(), std::size_t(stations * salesEach));

        const std::map<std::int32_t, Sold> sales = salesOnFile();
        QCOMPARE(sales.size(), sold.size());
        std::map<std::int32_t, QStringList> onFile;
        std::map<std::int32_t, double> netOfLines;
        forEachRecord(data::detvenFile, [&] {
            onFile[DVT.OPERACION] << DVT.CODIGO.text().trimmed() + ':' + QString::number(DVT.CANTIDAD);
            netOfLines[DVT.OPERACION] += DVT.NETO.value().toDouble();
        });
        // Compares what the stations said they sold with what is on file: a line lost, added,
        // stored under another number or out of order makes the maps differ.
        QCOMPARE(onFile, sold);
        Decimal total = Decimal::fromUnits(0, 2), discounts = Decimal::fromUnits(0, 2);
        for (const auto& [number, sale] : sales) {
            // The line amounts are summed as doubles and rounded to two decimals before the
            // comparison, so binary fractions don't show. A sale without lines makes at() throw.
            QCOMPARE(sale.neto, Decimal::fromDouble(netOfLines.at(number), 2).toString());
            total = total + Decimal::fromString(sale.neto);
            discounts = discounts + Decimal::fromString(sale.descuento);
        }
        // A product that no station sold gets 0 from soldOf, so its stock has to be untouched.
        for (const Product& product : products)
            QCOMPARE(stockOf(product.codigo), startStock - soldOf[product.codigo]);
        // One stock movement for each line sold, whichever station sold it.
        QCOMPARE(forEachRecord(data::transaFile), std::int64_t(lines));
        const CashDay day = cashDayOnFile();
        QCOMPARE(day.operaciones, stations * salesEach);
        QCOMPARE(day.venta, total.toString());
        QCOMPARE(day.contado, total.toString());
        QCOMPARE(day.descuento, discounts.toString());
        // The map is ordered, so its last key is the highest number sold.
        QVERIFY(counterOnFile() > sold.rbegin()->first);
    }
};

QTEST_MAIN(TillsTest)
#include "tills_test.moc"
