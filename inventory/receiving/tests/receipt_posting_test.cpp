// The receipt posting on real record files: stock, cost and price applied to the product as it is
// on file, one movement per line, the shortage record removed, the invoice posted once, and
// nothing at all written when any part of it fails.

#include "data/compras.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "inventory/receiving/receipt_posting.h"
#include "product_fixture.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTest>

#include <algorithm>
#include <memory>

#include <vector>

using namespace orv;
using namespace orv::inventory;
using data::FAC;
using data::FFD;
using data::INV;
using data::TRA;
using store::ErrorCode;

namespace {

// Date and time are fixed, so the date stored with the purchase can be compared exactly.
constexpr int PostingDate = 81000;
constexpr int PostingTime = 3600001;

// The rows are filled by position, so the order of the fields matters. The text is only pointed to
// and must stay alive until createLines has returned.
struct Line {
    const char* number;
    const char* code;
    int quantity;
    const char* cost; // unit cost
    const char* price;
    const char* totalCost;
};

// A copy of one movement record, needed because TRA is overwritten by the next read. The defaulted
// comparison covers every field, so whole lists can be compared at once.
struct Movement {
    QString code;
    int before, quantity, after, sequence;
    QString cost, price, document, who, operation;
    friend bool operator==(const Movement&, const Movement&) = default;
};

// The product file is not in this list: test::createProducts provides it, and the tests open and
// close it separately.
const std::vector<const store::FileDecl*> receivingFiles = {&data::facturasFile, &data::facitemsFile,
                                                            &data::comprasFile,  &data::transaFile,
                                                            &data::fallasdiFile};

// In one frame, so that a fixture of many lines costs one commit.
void createLines(const std::vector<Line>& lines) {
    QCOMPARE(store::create(data::facitemsFile), ErrorCode::None);
    QCOMPARE(store::open(data::facitemsFile), ErrorCode::None);
    QCOMPARE(store::beginTransaction({&data::facitemsFile}, 2), ErrorCode::None);
    for (const Line& line : lines) {
        // All lines go through the one FFD buffer, so it is cleared before each is filled.
        store::clear(data::facitemsFile);
        FFD.NUMERO = QString::fromLatin1(line.number);
        FFD.CODIGO = QString::fromLatin1(line.code);
        // The quantity is narrowed to 16 bits, so a test line must stay between -32768 and 32767.
        FFD.CANTIDAD = static_cast<std::int16_t>(line.quantity);
        FFD.CTO = Decimal::fromString(QString::fromLatin1(line.cost));
        FFD.PVP = Decimal::fromString(QString::fromLatin1(line.price));
        FFD.TOTCTO = Decimal::fromString(QString::fromLatin1(line.totalCost));
        QCOMPARE(store::add(data::facitemsFile), ErrorCode::None);
    }
    QCOMPARE(store::commit(), ErrorCode::None);
}

void addShortage(const char* code) {
    store::clear(data::fallasdiFile);
    data::FAL.CODIGO = QString::fromLatin1(code);
    QCOMPARE(store::add(data::fallasdiFile), ErrorCode::None);
}

// Builds the header in the shared FAC buffer, so whatever an earlier read left in FAC is gone
// after this call. PROCESADA is not set, and lineDone and the totals are left for the test to fill
// in.
Receipt receiptFor(const char* number, const char* amount) {
    store::clear(data::facturasFile);
    FAC.NUMERO = QString::fromLatin1(number);
    FAC.PROVEEDOR = QStringLiteral("P1");
    FAC.NOMBRE = QStringLiteral("DISTRIBUIDORA EL LLANO");
    FAC.MONTO = Decimal::fromString(QString::fromLatin1(amount));
    return {.header = FAC, .receiver = QStringLiteral("JOSEFINA"), .date = PostingDate, .time = PostingTime};
}

// Walks the file from its start without a key, so the tests can rely on the rows standing in the
// order they were added. Any code other than None ends the walk.
std::vector<Movement> movements() {
    std::vector<Movement> rows;
    store::setToStart(data::transaFile);
    while (store::next(data::transaFile) == ErrorCode::None)
        rows.push_back({TRA.CODIGO.text(), TRA.ANTERIOR, TRA.CANTIDAD, TRA.ACTUAL, TRA.CONSECUTIVO,
                        TRA.CTO.value().toString(), TRA.PVP.value().toString(), TRA.DOCUMENTO.text(),
                        TRA.QUIEN.text(), TRA.OPERACION.text()});
    return rows;
}

// Looks the code up by key and overwrites the FAL buffer; any code other than None counts as not
// listed.
bool shortageListed(const char* code) {
    data::FAL.CODIGO = QString::fromLatin1(code);
    return store::get(data::FallasdiRecord::CODKEY) == ErrorCode::None;
}

// Loads the stored invoice into FAC when it is found. Checks on other FAC fields that follow this
// call therefore see what is on file, not what the test put there.
bool invoiceProcessed(const char* number) {
    FAC.NUMERO = QString::fromLatin1(number);
    return store::get(data::FacturasRecord::NUMKEY) == ErrorCode::None && FAC.PROCESADA.text() == QLatin1String("S");
}

// For a test that holds the file closed: opens it, asks, and closes it again so that the next run
// can create it anew. A file that cannot be opened counts as not processed.
bool invoiceProcessedOnFile() {
    if (store::open(data::facturasFile) != ErrorCode::None)
        return false;
    const bool processed = invoiceProcessed("F-100");
    store::close(data::facturasFile);
    return processed;
}

} // namespace

// Each test starts from new files with two products, writes its invoice lines with createLines,
// posts, and then reads the files back. Most tests call postReceipt directly; two start the
// station program as separate processes on the same data directory.
class ReceiptPostingTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run; a fault only strikes after failNext has armed it.
    void initTestCase() { store::testing::installFaultInjection(); }
    void init() {
        // The environment comes first because the files are created in it, and its directory is
        // what the station processes are given.
        environment = std::make_unique<form::test::FormEnvironment>();
        // A1 starts below zero, so a receipt has to carry its stock across zero. B2 starts seven
        // pieces short of 32767, the largest 16-bit stock.
        test::createProducts({{.codigo = "A1", .descripcion = "AZUCAR", .existencia = -2, .pvp = "9.00", .cto = "5.00"},
                              {.codigo = "B2", .descripcion = "CAFE", .existencia = 32760}});
        QCOMPARE(store::open(data::inventarFile), ErrorCode::None);
        for (const store::FileDecl* file : receivingFiles) {
            // The line file is left out because createLines creates and opens it with the lines of
            // each test.
            if (file != &data::facitemsFile) {
                QCOMPARE(store::create(*file), ErrorCode::None);
                QCOMPARE(store::open(*file), ErrorCode::None);
            }
        }
    }
    void cleanup() {
        // A fault that a failed test left armed must not strike while the environment is torn down
        // or in the next test.
        store::testing::clearFaults();
        environment.reset();
    }

    void postsStockCostPriceMovementAndRemovesTheShortage() {
        // F-099 and F-101 lie on either side of the invoice and must not be posted. The line under
        // "f-100" does belong to it: numbers match whatever their case.
        createLines({{"F-099", "A1", 4, "1.00", "2", "4.00"},
                     {"F-100", "A1", 5, "10.00", "15", "50.00"},
                     {"f-100", "A1", 2, "11.00", "16", "22.00"},
                     {"F-101", "A1", 7, "1.00", "2", "7.00"}});
        addShortage("A1");
        // B2 is not on the invoice, so its shortage must still be listed at the end.
        addShortage("B2");
        Receipt receipt = receiptFor("F-100", "72.00");
        receipt.totals.lineCost = Decimal::fromString(u"72.00");
        int linesDone = 0;
        receipt.lineDone = [&linesDone] { ++linesDone; };
        QCOMPARE(postReceipt(receipt).result, ReceiptResult::Posted);
        // The callback runs once for each line of this invoice, not for the four lines on file.
        QCOMPARE(linesDone, 2);
        const std::optional<test::Product> sugar = test::product(QStringLiteral("A1"));
        QVERIFY(sugar);
        QCOMPARE(sugar->existencia, 5); // -2 + 5 + 2
        QCOMPARE(sugar->cto, QStringLiteral("11.00"));
        QCOMPARE(sugar->pvp, QStringLiteral("16.00"));
        // The whole stock is valued at the last line's cost and price, not at what was paid: 5 *
        // 11.00 = 55.00 and 5 * 16.00 = 80.00, while the two lines cost 72.00 together.
        QCOMPARE(sugar->bscto, QStringLiteral("55.00"));
        QCOMPARE(sugar->bspvp, QStringLiteral("80.00"));
        QCOMPARE(sugar->proveedor, QStringLiteral("P1"));
        // The movements form a chain: the stock after the first, -2 + 5 = 3, is the stock before
        // the second. Both carry the number from the header, the line under "f-100" too.
        const std::vector<Movement> expected = {
            {"A1", -2, 5, 3, 0, "10.00", "15.00", "F-100", "JOSEFINA", "Compra"},
            {"A1", 3, 2, 5, 1, "11.00", "16.00", "F-100", "JOSEFINA", "Compra"}};
        QCOMPARE(movements(), expected);
        QVERIFY(!shortageListed("A1"));
        QVERIFY(shortageListed("B2"));
        // This call also loads the stored invoice into FAC for the three checks after it.
        QVERIFY(invoiceProcessed("F-100"));
        QCOMPARE(FAC.SALDO.value().toString(), QStringLiteral("72.00"));
        QCOMPARE(FAC.RECIBIDA.text(), QStringLiteral("JOSEFINA"));
        QCOMPARE(FAC.NOMBRE.text(), QStringLiteral("DISTRIBUIDORA EL LLANO"));
        QCOMPARE(store::records(data::comprasFile), 1);
        store::setToStart(data::comprasFile);
        QCOMPARE(store::next(data::comprasFile), ErrorCode::None);
        QCOMPARE(data::CPR.FACTURA.text(), QStringLiteral("F-100"));
        QCOMPARE(data::CPR.MONTO.value().toString(), QStringLiteral("72.00"));
        QCOMPARE(data::CPR.FECHA, PostingDate);
    }

    void anInvoiceIsPostedOnce() {
        createLines({{"F-100", "A1", 5, "10.00", "15", "50.00"}});
        QCOMPARE(postReceipt(receiptFor("F-100", "50.00")).result, ReceiptResult::Posted);
        // The second receipt is built anew and its header does not say processed, so the refusal
        // has to come from the record on file.
        QCOMPARE(postReceipt(receiptFor("F-100", "50.00")).result, ReceiptResult::AlreadyProcessed);
        // -2 + 5 = 3; a second posting would have made it 8.
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, 3);
        QCOMPARE(movements().size(), std::size_t(1));
        QCOMPARE(store::records(data::comprasFile), 1);
    }

    // Each line's movement is numbered by the movements before it, those already on file included.
    void movementsAreNumberedOnFromThoseOnFile() {
        // Three movements of B2 are put on file first, yet the line of A1 gets number 3: the count
        // runs over the whole file, not per product.
        for (int earlier = 0; earlier < 3; ++earlier) {
            store::clear(data::transaFile);
            TRA.CODIGO = QStringLiteral("B2");
            QCOMPARE(store::add(data::transaFile), ErrorCode::None);
        }
        createLines({{"F-100", "A1", 5, "10.00", "15", "50.00"}, {"F-100", "B2", 1, "3.00", "4", "3.00"}});
        QCOMPARE(postReceipt(receiptFor("F-100", "53.00")).result, ReceiptResult::Posted);
        const std::vector<Movement> rows = movements();
        QCOMPARE(rows.size(), std::size_t(5));
        QCOMPARE(rows[3].code, QStringLiteral("A1"));
        QCOMPARE(rows[3].sequence, 3);
        QCOMPARE(rows[4].code, QStringLiteral("B2"));
        QCOMPARE(rows[4].sequence, 4);
    }

    // Two stations posting the same invoice at the same moment: it is posted exactly once.
    void twoStationsPostAnInvoiceOnce() {
        createLines({{"F-100", "A1", 5, "10.00", "15", "50.00"}});
        // The stations are to work on the files alone, so this process lets go of all of them
        // first.
        for (const store::FileDecl* file : receivingFiles)
            store::close(*file);
        store::close(data::inventarFile);
        std::vector<std::unique_ptr<QProcess>> stations;
        // Both are started before either is waited for, so that their postings can overlap.
        for (int station = 0; station < 2; ++station) {
            stations.push_back(std::make_unique<QProcess>());
            stations.back()->start(QStringLiteral(RECEIPT_STATION_PATH),
                                   {environment->dataDirectory(), QStringLiteral("F-100")});
        }
        std::vector<int> results;
        for (const std::unique_ptr<QProcess>& station : stations) {
            // The time limit turns two stations waiting on each other into a failed test instead
            // of a hang.
            QVERIFY(station->waitForFinished(60000));
            results.push_back(station->exitCode());
        }
        // Either station may win, so the exit codes, which are ReceiptResult values, are sorted
        // before they are compared.
        std::sort(results.begin(), results.end());
        QCOMPARE(results, (std::vector<int>{int(ReceiptResult::Posted), int(ReceiptResult::AlreadyProcessed)}));
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, 3);
        QCOMPARE(store::open(data::transaFile), ErrorCode::None);
        QCOMPARE(store::records(data::transaFile), 1);
    }

    // A station killed at random moments of a 50-line posting: each time all of it or none of it.
    void aKilledPostingIsAllOrNothing() {
        constexpr int Lines = 50, Runs = 300;
        int posted = 0;
        for (int run = 0; run < Runs; ++run) {
            // Every run starts from new files, so what the run before posted cannot count in this
            // one.
            store::close(data::inventarFile);
            for (const store::FileDecl* file : receivingFiles) {
                store::close(*file);
                QCOMPARE(store::create(*file), ErrorCode::None);
            }
            test::createProducts({{.codigo = "A1", .descripcion = "AZUCAR", .existencia = -2}});
            // Fifty lines of one piece each take the stock from -2 to 48, so a posting cut short
            // would show as a number in between.
            createLines(std::vector<Line>(Lines, {"F-100", "A1", 1, "1.00", "2", "1.00"}));
            // createLines leaves its file open; the others were only created in this run.
            store::close(data::facitemsFile);
            QProcess station;
            station.start(QStringLiteral(RECEIPT_STATION_PATH), {environment->dataDirectory(), QStringLiteral("F-100")});
            // The random delay is to count from a running process, not from the request to start
            // one.
            QVERIFY(station.waitForStarted());
            // Between 0 and 39999 microseconds, so the kill can fall before, during or after the
            // posting.
            QThread::usleep(QRandomGenerator::global()->bounded(40000)); // the moment of the kill
            station.kill();
            // The files are read only once the process is really gone.
            QVERIFY(station.waitForFinished(60000));
            // The mark on the invoice decides which outcome is expected, and stock and movements
            // must both agree with it: 48 and 50, or -2 and 0.
            const bool processed = invoiceProcessedOnFile();
            posted += processed ? 1 : 0;
            QCOMPARE(test::product(QStringLiteral("A1"))->existencia, processed ? Lines - 2 : -2);
            QCOMPARE(store::open(data::transaFile), ErrorCode::None);
            QCOMPARE(store::records(data::transaFile), processed ? Lines : 0);
            store::close(data::transaFile);
        }
        // Shows whether the delays still reach both outcomes; 0 or 300 would mean that only one of
        // them was tried.
        qInfo("%d of %d runs posted before the kill", posted, Runs);
    }

    void anUnprocessedHeaderIsRewritten() {
        createLines({{"F-100", "A1", 5, "10.00", "15", "50.00"}});
        // The header is already on file but not marked as processed. The posting must take over
        // that record, so the count stays at one.
        store::clear(data::facturasFile);
        FAC.NUMERO = QStringLiteral("F-100");
        FAC.REFERENCIA = QStringLiteral("PEDIDO 7");
        QCOMPARE(store::add(data::facturasFile), ErrorCode::None);
        QCOMPARE(postReceipt(receiptFor("F-100", "50.00")).result, ReceiptResult::Posted);
        QCOMPARE(store::records(data::facturasFile), 1);
        QVERIFY(invoiceProcessed("F-100"));
    }

    // Every row posts two lines, the first always A1. The fault and the result travel as int and
    // are cast back in the test.
    void failuresPostNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("fault"); // -1: none
        QTest::addColumn<int>("armedAfterLines");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("named");
        const int failed = int(ReceiptResult::Failed);
        const int write = int(store::testing::Fault::Write);
        QTest::newRow("header write") << "A1" << 5 << write << 0 << failed << "";
        // The fault is armed when the first line is done, so stock already written for A1 has to
        // be taken back.
        QTest::newRow("second line's product write") << "A1" << 5 << write << 1 << failed << "";
        // Here every write has succeeded, and only the final commit fails.
        QTest::newRow("commit") << "A1" << 5 << int(store::testing::Fault::Commit) << 0 << failed << "";
        // 32760 + 8 = 32768 is one too many; the next row adds 7, reaches 32767 exactly and must
        // be posted.
        QTest::newRow("stock past 32767") << "B2" << 8 << -1 << 0 << int(ReceiptResult::StockTooLarge) << "B2 CAFE";
        QTest::newRow("stock exactly 32767") << "B2" << 7 << -1 << 0 << int(ReceiptResult::Posted) << "";
        // The fixture has no ZZ, so the outcome can name only the code, where the row for B2 gives
        // the description too.
        QTest::newRow("product gone") << "ZZ" << 1 << -1 << 0 << int(ReceiptResult::ProductGone) << "ZZ";
    }
    void failuresPostNothing() {
        QFETCH(QString, code);
        QFETCH(int, quantity);
        QFETCH(int, fault);
        QFETCH(int, armedAfterLines);
        QFETCH(int, result);
        QFETCH(QString, named);
        // Holds the bytes that the second line points to while createLines reads them.
        const QByteArray second = code.toLatin1();
        createLines({{"F-100", "A1", 5, "10.00", "15", "50.00"}, {"F-100", second.constData(), quantity, "1", "2", "5"}});
        addShortage("A1");
        Receipt receipt = receiptFor("F-100", "55.00");
        const auto arm = [fault] {
            store::testing::failNext(store::testing::Fault(fault), 1,
                                     {store::ErrorCode::FileSystemError, 13, "disk full"});
        };
        int linesDone = 0;
        receipt.lineDone = [&] {
            // The count is raised before it is compared, so it starts at 1 and a row with 0 never
            // arms here.
            if (++linesDone == armedAfterLines)
                arm();
        };
        // Armed only now, because the writes of createLines and addShortage would have used up the
        // single fault. Rows with -1 do not arm at all.
        if (fault >= 0 && armedAfterLines == 0)
            arm();
        const ReceiptOutcome outcome = postReceipt(receipt);
        // A fault that did not strike must not hit the reads below.
        store::testing::clearFaults();
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.product, named);
        const bool posted = outcome.result == ReceiptResult::Posted;
        // Has to come before invoiceProcessed, which reloads FAC: the buffer the posting leaves
        // behind must not say processed after a failure either.
        QCOMPARE(FAC.PROCESADA.text(), posted ? QStringLiteral("S") : QString());
        QCOMPARE(invoiceProcessed("F-100"), posted);
        QCOMPARE(store::records(data::comprasFile), posted ? 1 : 0);
        QCOMPARE(movements().size(), posted ? std::size_t(2) : std::size_t(0));
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, posted ? 3 : -2);
        // The shortage is removed with the posting or not at all.
        QCOMPARE(shortageListed("A1"), !posted);
    }

private:
    // Held by pointer so that init can build a new one for each test and cleanup can destroy it.
    std::unique_ptr<form::test::FormEnvironment> environment;
};

QTEST_MAIN(ReceiptPostingTest)
#include "receipt_posting_test.moc"
