// The adjustment posting: product and adjustment record written together or not at all, the
// product changed elsewhere never overwritten.

#include "data/ajustes.h"
#include "data/inventar.h"
#include "framework/form/framed.h"
#include "inventory/adjustments/posting.h"
#include "product_fixture.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"

#include <QTest>

#include <cstring>
#include <stdexcept>

using namespace orv;
using namespace orv::inventory;
using orv::data::AJU;
using orv::data::INV;
using test::counted;
using test::Product;

namespace {

// Fixed day and clock values in place of the current ones, so that a posted record can be compared
// whole.
constexpr int Date = 81000;
constexpr int Time = 3600001;

// A copy of the adjustment fields, independent of the AJU buffer. The decimals are kept as text,
// so that an expected "12.50" also fixes the number of decimal places.
struct AdjustmentRecord {
    QString codigo, descripcion;
    int fecha = 0, hora = 0, pvpid = 0, exiant = 0, cantidad = 0, numero = 0;
    QString pvp, cto, bspvpant, bsctoant;
    friend bool operator==(const AdjustmentRecord&, const AdjustmentRecord&) = default;
};

// Walks `ajustes` in the order of NUMKEY and leaves the file open as init() opened it. Each row is
// copied because next() refills AJU.
std::vector<AdjustmentRecord> adjustments() {
    std::vector<AdjustmentRecord> rows;
    store::setToStart(data::AjustesRecord::NUMKEY);
    while (store::next(data::ajustesFile) == store::ErrorCode::None)
        rows.push_back({AJU.CODIGO.text(), AJU.DESCRIPCION.text(), AJU.FECHA, AJU.HORA, AJU.PVPID, AJU.EXIANT,
                        AJU.CANTIDAD, AJU.NUMERO, AJU.PVP.value().toString(), AJU.CTO.value().toString(),
                        AJU.BSPVPANT.value().toString(), AJU.BSCTOANT.value().toString()});
    return rows;
}

// The product read as the browse hands it over, and the adjustment the user typed for it.
Adjustment typed(const QString& code, int stock, const QString& price) {
    store::clear(data::inventarFile);
    INV.CODIGO = code;
    // Thrown because the QtTest checks return without a value and cannot be used in a function
    // that returns one.
    if (store::get(data::InventarRecord::CODKEY) != store::ErrorCode::None)
        throw std::runtime_error("no such product");
    // The record id and the bytes in `shown` come from the same read, so together they describe
    // one state of the product. A later write makes `shown` differ from the file, and that
    // difference is what the posting looks for.
    Adjustment adjustment{.product = store::recordId(data::inventarFile),
                          .shown = QByteArray(reinterpret_cast<const char*>(&INV), sizeof INV),
                          .stock = static_cast<std::int16_t>(stock),
                          .date = Date,
                          .time = Time};
    adjustment.price = Decimal::fromString(price);
    return adjustment;
}

} // namespace

// Calls postAdjustment() without the form and checks its result, the task's error, the INV buffer
// and both files. Each test starts with C1, stock 7, and C2, stock 3, in a new environment.
class PostingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { store::testing::installFaultInjection(); }
    void init() {
        environment = std::make_unique<form::test::FormEnvironment>();
        test::createProducts({counted, {.codigo = "C2", .descripcion = "AZUCAR", .existencia = 3}});
        // Both files stay open for the whole test: postAdjustment() expects them so, and typed()
        // and adjustments() read through them.
        QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(store::open(data::ajustesFile), store::ErrorCode::None);
    }
    void cleanup() {
        // Cleared before the environment goes, so that taking it down does not run into a fault
        // still armed.
        store::testing::clearFaults();
        environment.reset();
    }

    void postsProductAndRecord() {
        QCOMPARE(postAdjustment(typed("C1", 5, "12.50")), PostingResult::Posted);
        // The stock values stay those of the stock before the posting, 7 × 10.00 = 70.00 and 7 ×
        // 6.00 = 42.00, since the product gets a new stock and sale price and nothing else.
        const Product expected{.codigo = "C1",
                               .descripcion = "CAFE MOLIDO",
                               .existencia = 5,
                               .pvp = "12.50",
                               .cto = "6.00",
                               .bspvp = "70.00",
                               .bscto = "42.00"};
        QCOMPARE(test::product("C1"), expected);
        // In the order of the struct's fields, the four numbers after the clock value are PVPID 1,
        // the replaced stock 7, the new stock 5 and NUMERO 1. The last two texts repeat the
        // product's stock values.
        const std::vector<AdjustmentRecord> expectedRecords{
            {"C1", "CAFE MOLIDO", Date, Time, 1, 7, 5, 1, "12.50", "6.00", "70.00", "42.00"}};
        QCOMPARE(adjustments(), expectedRecords);
    }

    // The number is the count of records plus one, so it repeats after a deletion.
    void numbersCountTheRecords() {
        QCOMPARE(postAdjustment(typed("C1", 5, "1.00")), PostingResult::Posted);
        QCOMPARE(postAdjustment(typed("C2", 0, "2.00")), PostingResult::Posted);
        QCOMPARE(postAdjustment(typed("C1", 8, "1.00")), PostingResult::Posted);
        // The three postings got 1, 2 and 3. With number 2 removed two records are left, so the
        // next posting counts 2 + 1 and becomes a second 3.
        AJU.NUMERO = 2;
        // The record has to be read first, because remove() takes away the one last read.
        QCOMPARE(store::get(data::AjustesRecord::NUMKEY), store::ErrorCode::None);
        QCOMPARE(store::remove(data::ajustesFile), store::ErrorCode::None);
        QCOMPARE(postAdjustment(typed("C2", 4, "2.00")), PostingResult::Posted);
        std::vector<int> numbers;
        for (const AdjustmentRecord& record : adjustments())
            numbers.push_back(record.numero);
        QCOMPARE(numbers, (std::vector<int>{1, 3, 3}));
    }

    // The faults strike at both ends of the posting: at the first write, and when everything is
    // written and just the commit remains.
    void failureLeavesBothFilesAsTheyWere_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("product rewrite refused") << int(store::testing::Fault::Write);
        QTest::newRow("commit after the add refused") << int(store::testing::Fault::Commit);
    }
    void failureLeavesBothFilesAsTheyWere() {
        QFETCH(int, fault);
        // Built before the fault is armed, so that the fault is left for the posting itself.
        const Adjustment adjustment = typed("C1", 5, "12.50");
        store::testing::failNext(store::testing::Fault(fault), 1, {store::ErrorCode::FileSystemError, 13, "disk full"});
        QCOMPARE(postAdjustment(adjustment), PostingResult::Failed);
        QCOMPARE(store::errorCode(), store::ErrorCode::FileSystemError);
        // A failed posting has to close its frame; one left open would take in whatever the task
        // writes next.
        QVERIFY(!store::inTransaction());
        // Compared byte for byte, memo included as far as it lies in INV: after a failure the
        // buffer is again exactly what the user was shown.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&INV), sizeof INV), adjustment.shown);
        // Disarmed before the files are read back, so that the checks below see the stored state
        // and nothing else.
        store::testing::clearFaults();
        QCOMPARE(test::product("C1"), counted);
        QCOMPARE(store::records(data::ajustesFile), 0);
    }

    // A sale (or any other writer) changed the product after the form showed it: nothing is written
    // and the buffer holds the product as it is now; posted again from there, the adjustment
    // records the stock it really replaced.
    void productChangedMeanwhileIsNotOverwritten() {
        const Adjustment adjustment = typed("C1", 5, "12.50");
        // The put plays the other writer. The buffer is then set back to the bytes shown, so the
        // posting can learn of the change from the file alone and not from a 6 left over in INV.
        INV.EXISTENCIA = 6;
        QCOMPARE(store::put(data::inventarFile), store::ErrorCode::None);
        std::memcpy(&INV, adjustment.shown.constData(), sizeof INV);
        QCOMPARE(postAdjustment(adjustment), PostingResult::Changed);
        QCOMPARE(INV.EXISTENCIA, std::int16_t(6));
        QCOMPARE(store::records(data::ajustesFile), 0);
        QCOMPARE(test::product("C1")->existencia, 6);

        // typed() reads the product anew, so `shown` now holds the stock 6 and agrees with the
        // file. The posting goes through and records 6 as the stock replaced.
        QCOMPARE(postAdjustment(typed("C1", 5, "12.50")), PostingResult::Posted);
        QCOMPARE(adjustments().front().exiant, 6);
        QCOMPARE(test::product("C1")->existencia, 5);
    }

    // The product was deleted after the form showed it: nothing is written.
    void productDeletedMeanwhile() {
        const Adjustment adjustment = typed("C1", 5, "12.50");
        // Deletes the product that typed() has just read, leaving the adjustment with the id of a
        // record that is gone.
        QCOMPARE(store::remove(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(postAdjustment(adjustment), PostingResult::Gone);
        QCOMPARE(store::errorCode(), store::ErrorCode::RecordNotFound);
        QVERIFY(!store::inTransaction());
        QCOMPARE(store::records(data::ajustesFile), 0);
    }

    // Another station holds a frame on the database: nothing is written.
    void frameNotHad() {
        const Adjustment adjustment = typed("C1", 5, "12.50");
        form::test::Station holder(
            {QStringLiteral("hold"), QStringLiteral("inventar"), QStringLiteral("3500")});
        // Without this check a station that came too late would let the posting through, and the
        // test would fail for the wrong reason.
        QVERIFY(holder.held());
        QCOMPARE(postAdjustment(adjustment), PostingResult::FrameFailed);
        QCOMPARE(store::errorCode(), store::ErrorCode::FileLocked);
        // The other station is done before the files are read, so that the comparison cannot meet
        // its frame.
        holder.finish();
        QCOMPARE(test::product("C1"), counted);
        QCOMPARE(store::records(data::ajustesFile), 0);
    }

private:
    std::unique_ptr<form::test::FormEnvironment> environment;
};

QTEST_MAIN(PostingTest)
#include "posting_test.moc"
