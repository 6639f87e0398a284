// The cash sale's posting against a station killed while it posts: the database reopened after
// the kill holds the whole sale (every product, every movement, the counter, the day's cash record
// and the sale) or nothing of it.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "form_fixture.h"
#include "pos/sale/sale_posting.h"
#include "storage/testing/storage_testing.h"
#include "store/store.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace orv;
using data::COM;
using data::CVV;
using data::DVT;
using data::INV;
using data::TRA;
using data::VTA;
using storage::testing::forEachRecord;

namespace {

constexpr int Lines = 20;
constexpr std::int32_t Operation = 41;
constexpr int WorkingDate = 81000;

QString code(int line) {
    return QStringLiteral("P%1").arg(line + 1, 2, 10, QLatin1Char('0'));
}

Decimal price(int line) {
    return Decimal::fromUnits(125 + 100 * line, 2);
}

Decimal cost(int line) {
    return Decimal::fromUnits(60 + 70 * line, 2);
}

// Quantities of 1 to 3, and a returned unit on one line.
std::int16_t quantity(int line) {
    return static_cast<std::int16_t>(line == 7 ? -1 : line % 3 + 1);
}

QString cents(const Decimal& amount) {
    return amount.rounded(2).toString();
}

Decimal discount(int line) {
    return Decimal::fromUnits(line % 2 == 0 ? 0 : 50, 2);
}

void fillProduct(int line) {
    INV.CODIGO = code(line);
    INV.DESCRIPCION = QStringLiteral("PRODUCTO %1").arg(line + 1);
    INV.EXISTENCIA = static_cast<std::int16_t>(40 + line);
    INV.PVP = price(line);
    INV.CTO = cost(line);
    INV.BSPVP = Decimal(40 + line) * price(line);
    INV.BSCTO = Decimal(40 + line) * cost(line);
}

void fillLine(int line) {
    DVT.OPERACION = Operation;
    DVT.CONSECUTIVO = Operation;
    DVT.FECHA = WorkingDate;
    DVT.CODIGO = code(line);
    DVT.DESCRIPCION = QStringLiteral("PRODUCTO %1").arg(line + 1);
    DVT.CANTIDAD = quantity(line);
    DVT.PVP = price(line);
    DVT.TOTITM = Decimal(quantity(line)) * price(line);
    DVT.DESCUENTO = discount(line);
    DVT.NETO = DVT.TOTITM.value() - discount(line);
}

void fillCompany(int) {
    COM.FECHA = WorkingDate;
    COM.OPERACION = Operation;
    COM.RAZON = QStringLiteral("BODEGA");
}

void fillCashRecord(int) {
    CVV.FECHA = WorkingDate;
    CVV.VENTA = Decimal::fromUnits(1000, 2);
}

void createSaleWaitingToBePosted() {
    storage::testing::createWithRecords(data::inventarFile, Lines, &fillProduct);
    storage::testing::createWithRecords(data::detvenFile, Lines, &fillLine);
    storage::testing::createWithRecords(data::companiaFile, 1, &fillCompany);
    storage::testing::createWithRecords(data::cuadreveFile, 1, &fillCashRecord);
    storage::testing::createWithRecords(data::transaFile, 0, nullptr);
    storage::testing::createWithRecords(data::ventaFile, 0, nullptr);
}

// The station's command line: the data folder, the posting mode and the sale's totals.
QStringList stationArguments(const QString& directory) {
    Decimal subtotal, discounts;
    for (int line = 0; line < Lines; ++line) {
        subtotal = subtotal + Decimal(quantity(line)) * price(line);
        discounts = discounts + discount(line);
    }
    return {directory, QStringLiteral("post"), subtotal.toString(), discounts.toString(),
            (subtotal - discounts).toString()};
}

struct Product {
    QString code;
    int stock;
    QString bspvp, bscto;
    int lastSale;
    friend bool operator==(const Product&, const Product&) = default;
};

struct Movement {
    QString code;
    int before, quantity, after;
    QString document;
    friend bool operator==(const Movement&, const Movement&) = default;
};

// What a sale's posting touches, as the database holds it.
struct Books {
    std::vector<Product> products;
    std::vector<Movement> movements;
    std::int32_t counter = 0;
    int cashOperations = 0;
    QString cashSales;
    std::vector<std::int32_t> sales;
    QString salesNet;
    std::int64_t lines = 0;
    friend bool operator==(const Books&, const Books&) = default;
};

Books booksOnFile() {
    Books books;
    forEachRecord(data::inventarFile, [&books] {
        books.products.push_back({INV.CODIGO.text().trimmed(), INV.EXISTENCIA, cents(INV.BSPVP.value()),
                                  cents(INV.BSCTO.value()), INV.ULTVENTA});
    });
    forEachRecord(data::transaFile, [&books] {
        books.movements.push_back({TRA.CODIGO.text().trimmed(), TRA.ANTERIOR, TRA.CANTIDAD, TRA.ACTUAL,
                                   TRA.DOCUMENTO.text().trimmed()});
    });
    forEachRecord(data::companiaFile, [&books] { books.counter = COM.OPERACION; });
    forEachRecord(data::cuadreveFile, [&books] {
        books.cashOperations = CVV.OPERACIONES;
        books.cashSales = cents(CVV.VENTA.value());
    });
    forEachRecord(data::ventaFile, [&books] {
        books.sales.push_back(VTA.OPERACION);
        books.salesNet = cents(VTA.NETO.value());
    });
    books.lines = forEachRecord(data::detvenFile);
    return books;
}

// The books as the whole sale leaves them, from the books before it.
Books postedOnto(Books books, const QString& net) {
    for (int line = 0; line < Lines; ++line) {
        Product& product = books.products[static_cast<std::size_t>(line)];
        const int after = product.stock - quantity(line);
        books.movements.push_back(
            {product.code, product.stock, quantity(line), after, QString::number(Operation)});
        product.stock = after;
        product.bspvp = cents(Decimal::fromString(product.bspvp) - Decimal(quantity(line)) * price(line));
        product.bscto = cents(Decimal::fromString(product.bscto) - Decimal(quantity(line)) * cost(line));
        product.lastSale = WorkingDate;
    }
    books.counter = Operation + 1;
    books.cashOperations += 1;
    books.cashSales = cents(Decimal::fromString(books.cashSales) + Decimal::fromString(net));
    books.sales = {Operation};
    books.salesNet = cents(Decimal::fromString(net));
    return books;
}

// The database file as the station found it, put back before each run (with no journal a killed
// station may have left beside it).
class Snapshot {
public:
    explicit Snapshot(const QString& database)
        : database_(database), copy_(database + QStringLiteral(".before")) {
        QFile::remove(copy_);
        QVERIFY(QFile::copy(database_, copy_));
    }
    void putBack() const {
        for (const QString& left : {database_, database_ + QStringLiteral("-journal")})
            QFile::remove(left);
        QVERIFY(QFile::copy(copy_, database_));
    }

private:
    QString database_;
    QString copy_;
};

// A station started on the sale; answers once it is about to post.
bool startPosting(QProcess& station, const QStringList& arguments) {
    station.start(QStringLiteral(SALE_STATION_PATH), arguments);
    while (!station.canReadLine())
        if (!station.waitForReadyRead(30000))
            return false;
    return station.readLine() == "posting\n";
}

// The microseconds the station took for a whole posting.
qint64 postingTime(QProcess& station) {
    station.waitForFinished(60000);
    const QByteArray said = station.readLine().trimmed();
    return said.startsWith("posted ") ? said.mid(7).toLongLong() : -1;
}

} // namespace

class SalePostingTest : public QObject {
    Q_OBJECT

private slots:
    // A station killed at random moments of a 20-line posting: each reopened database holds all of
    // the sale or none of it. The moments spread over the time a whole posting takes, and a
    // little past it.
    void aKilledPostingIsAllOrNothing() {
        constexpr int Runs = 300;
        form::test::FormEnvironment environment;
        createSaleWaitingToBePosted();
        const Snapshot before(environment.databasePath());
        const Books untouched = booksOnFile();
        const QStringList arguments = stationArguments(environment.dataDirectory());
        const Books whole = postedOnto(untouched, arguments[4]);

        QProcess unhindered;
        QVERIFY(startPosting(unhindered, arguments));
        const qint64 wholePosting = postingTime(unhindered);
        QCOMPARE(unhindered.exitCode(), int(pos::SalePosting::Posted));
        QVERIFY(wholePosting > 0);
        QVERIFY(booksOnFile() == whole);

        int posted = 0, stopped = 0;
        for (int run = 0; run < Runs; ++run) {
            before.putBack();
            QProcess station;
            QVERIFY(startPosting(station, arguments));
            QThread::usleep(QRandomGenerator::global()->bounded(wholePosting * 5 / 4 + 1));
            station.kill();
            QVERIFY(station.waitForFinished(60000));
            const Books books = booksOnFile();
            const bool kept = !books.sales.empty();
            QVERIFY2(books == (kept ? whole : untouched), qPrintable(QStringLiteral("run %1").arg(run)));
            (station.exitStatus() == QProcess::CrashExit && !kept ? stopped : posted) += 1;
        }
        qInfo("%d of %d runs posted before the kill, %d stopped by it (a whole posting: %lld us)", posted,
              Runs, stopped, wholePosting);
        QVERIFY(stopped > 0);
    }
};

QTEST_MAIN(SalePostingTest)
#include "sale_posting_test.moc"
