/*
 * Builds a small shop's record files for the sale tests and reads back what a posting did to them.
 * createShop comes first, as the other helpers that use record files open ones it has made.
 * Records pass through the shared global buffers (COM, CVV, INV, VTA), so each read replaces what
 * a buffer held before. The helpers that open a file close it again, and the fields are read from
 * the buffer afterwards.
 */
#include "shop_fixture.h"

#include "product_fixture.h"
#include "storage/testing/storage_testing.h"
#include "values/daynumber.h"

#include <QDate>
#include <QProcess>
#include <QTest>

namespace orv::pos::test {

using data::COM;
using data::CVV;
using data::DEF;
using data::INV;
using data::VTA;
using inventory::test::createProducts;

const int workingDate = dayNumber(QDate(2024, 3, 15));

// A failed QCOMPARE marks the test as failed but returns from this function only, so the caller
// runs on.
void check(store::ErrorCode code) {
    QCOMPARE(code, store::ErrorCode::None);
}

void createEmpty(const store::FileDecl& file) {
    check(store::create(file));
}

// Each product's balances equal its stock times the unit price and cost: B200 has 4 x 33.33 =
// 133.32 and 4 x 20.00 = 80.00.
void createShop(const Shop& shop) {
    createProducts({{.codigo = "A100",
                     .descripcion = "ARROZ",
                     .existencia = 10,
                     .pvp = "2.00",
                     .cto = "1.50",
                     .bspvp = "20.00",
                     .bscto = "15.00"},
                    {.codigo = "B200",
                     .descripcion = "CAFE",
                     .existencia = 4,
                     .pvp = "33.33",
                     .cto = "20.00",
                     .bspvp = "133.32",
                     .bscto = "80.00"}});
    storage::testing::addRecord(data::companiaFile, [&] {
        COM.FECHA = workingDate;
        COM.OPERACION = shop.counter;
        COM.FIA = 3;
        COM.RAZON = QStringLiteral("BODEGA");
    });
    storage::testing::addRecord(data::defaultFile, [&] { DEF.IMPRITICKET = shop.ticket; });
    // With the day opened, the cash record starts at 1.00 rather than zero, so a posting that
    // overwrote the total would differ from one that added to it.
    if (shop.dayOpened)
        storage::testing::addRecord(data::cuadreveFile, [] {
            CVV.FECHA = workingDate;
            CVV.VENTA = Decimal::fromString(u"1.00");
        });
    else
        createEmpty(data::cuadreveFile);
    createEmpty(data::detvenFile);
    createEmpty(data::transaFile);
    createEmpty(data::ventaFile);
    check(store::open(data::ventaFile));
    for (int number = 1; number <= shop.pastSales; ++number) {
        store::clear(data::ventaFile);
        // Dated one day number before the working date, which keeps past sales apart from those of
        // addTodaysSales, also numbered from 1.
        VTA.FECHA = workingDate - 1;
        VTA.OPERACION = number;
        VTA.CONSECUTIVO = number;
        check(store::add(data::ventaFile));
    }
    store::close(data::ventaFile);
}

QString amount(const Decimal& value) {
    return value.rounded(2).toString();
}

std::int64_t count(const store::FileDecl& file) {
    store::open(file);
    const std::int64_t records = store::records(file);
    store::close(file);
    return records;
}

void readStoredFirst(const store::FileDecl& file) {
    check(store::open(file));
    store::setToStart(file);
    check(store::next(file));
    store::close(file);
}

// Looks the product up by its code key; a failed read gives a default ProductState.
ProductState productState(const QString& code) {
    store::open(data::inventarFile);
    store::clear(data::inventarFile);
    INV.CODIGO = code;
    const store::ErrorCode read = store::get(data::InventarRecord::CODKEY);
    store::close(data::inventarFile);
    if (read != store::ErrorCode::None)
        return {};
    return {INV.EXISTENCIA, amount(INV.BSPVP.value()), amount(INV.BSCTO.value()), INV.ULTVENTA};
}

// Needs a shop created with dayOpened, because it reads the first cash record, and no call to
// addTodaysSales before it, because the sales must still number pastSales.
void checkNothingPosted(const Shop& shop) {
    QCOMPARE(productState("A100"), (ProductState{10, "20.00", "15.00", 0}));
    QCOMPARE(count(data::transaFile), 0);
    readStoredFirst(data::companiaFile);
    QCOMPARE(COM.OPERACION, shop.counter);
    readStoredFirst(data::cuadreveFile);
    QCOMPARE(int(CVV.OPERACIONES), 0);
    QCOMPARE(amount(CVV.VENTA.value()), QStringLiteral("1.00"));
    QCOMPARE(count(data::ventaFile), shop.pastSales);
}

// Adds to the sales file alone: three sales net 3.00 there, while the cash record and the counter
// stay as they were.
void addTodaysSales(int sales) {
    check(store::open(data::ventaFile));
    for (int number = 1; number <= sales; ++number) {
        store::clear(data::ventaFile);
        VTA.FECHA = workingDate;
        VTA.OPERACION = number;
        VTA.CONSECUTIVO = number;
        VTA.NETO = Decimal::fromString(u"1.00");
        check(store::add(data::ventaFile));
    }
    store::close(data::ventaFile);
}

// Needs pdftotext on the path; the final "-" sends the text to standard output, and -layout keeps
// columns of one printed line in one row.
QStringList pdfRows(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    QStringList rows;
    for (const QString& row : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        rows.append(row.simplified());
    return rows;
}

} // namespace orv::pos::test
