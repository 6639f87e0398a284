/*
 * Builds a made-up shop of linked tables once for each set of sizes, keeps it in a folder beside
 * the program, and hands each caller a copy of its database. prepareShop() has a child process run
 * build() when the folder bears no completion mark; build() names the files, then runs the fill
 * functions in a fixed order. Each passes fillTable() a function that sets the global record
 * buffer for row i. Rows are computed from their number, apart from draws on one shared random
 * generator, and the tables agree because they use the same formulas.
 */
#include "shop_files.h"

#include "bench_support.h"
#include "raw_tables.h"

#include "data/compania.h"
#include "data/compras.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detven.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "store/store.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <array>
#include <random>
#include <stdexcept>

namespace orv::benchsupport {
namespace {

using data::INV;

// Also the divisor for the size of that list: 1000 products give 10 rows, for products 0, 100 and
// so on to 900.
constexpr std::int64_t ShortageEvery = 100; // every 100th product is on the shortage list

const std::array<const char*, 24> nouns{"ARROZ",  "HARINA",   "AZUCAR", "CAFE",    "LECHE",  "QUESO",
                                        "JAMON",  "ACEITE",   "JABON",  "CLORO",   "CHAMPU", "GALLETA",
                                        "PASTA",  "SALSA",    "ATUN",   "SARDINA", "JUGO",   "AGUA",
                                        "VELA",   "BOMBILLO", "CLAVO",  "PINTURA", "PAPEL",  "VASO"};
const std::array<const char*, 12> brands{"PAN",    "MARY",  "POLAR",  "MAVESA", "NESTLE", "COLGATE",
                                         "ALPINA", "PEPSI", "REGINA", "KRAFT",  "TRUPER", "ROSAL"};

// The noun changes with each product and the brand after every 24, so the pair repeats after 288.
// Product 25 becomes "HARINA MARY 25".
QString description(std::int64_t n) {
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(nouns[std::size_t(n % 24)]), QLatin1String(brands[std::size_t(n / 24 % 12)]))
        .arg(n % 997);
}

// Prices and costs follow from the code alone, so every table agrees on them without a lookup.
Decimal priceOf(std::int64_t n) {
    // Runs from 100 to 99999 units and then starts again. The cost below has a shorter cycle,
    // 69900 against 99900, so the gap between the two is not constant.
    return Decimal::fromUnits(100 + n % 99900, 2);
}

Decimal costOf(std::int64_t n) {
    return Decimal::fromUnits(70 + n % 69900, 2);
}

QString monthAndYear(int date) {
    return Picture::parse(u"d13").formatDate(date).trimmed();
}

// Sales run backwards in time: numbers 0 to SalesPerDay - 1 fall on the day before the working
// date, the next SalesPerDay a day earlier. The working date itself has none.
int pastDay(std::int64_t sale) {
    return shopWorkingDate() - 1 - int(sale / SalesPerDay);
}

void fillProducts(const QString& database, std::int64_t products) {
    fillTable(database, data::inventarFile, products, [](std::int64_t n) {
        // Between 1000 and 1999, which fits 16 bits. The two value fields below are this stock
        // times price and cost.
        const std::int16_t stock = std::int16_t(1000 + n % 1000);
        INV.CODIGO = shopProductCode(n);
        INV.DESCRIPCION = description(n);
        INV.LINEA = QStringLiteral("LINEA%1").arg(n % 50);
        INV.UBICACION = QStringLiteral("P%1").arg(n % 20);
        // Padded to four digits: 7 gives P0007. Invoices and purchases form their supplier in the
        // same way, from the same 500.
        INV.PROVEEDOR = QStringLiteral("P%1").arg(n % 500, 4, 10, QLatin1Char('0'));
        INV.UNIDAD = 1;
        INV.EXISTENCIA = stock;
        INV.PVP = priceOf(n);
        INV.CTO = costOf(n);
        INV.BSPVP = Decimal(stock) * priceOf(n);
        INV.BSCTO = Decimal(stock) * costOf(n);
        INV.IGV = Decimal::fromUnits(1200, 2);
    });
}

void fillSales(const QString& database, const ShopSizes& sizes, std::mt19937_64& random) {
    using data::DVT;
    // Each sale owns LinesPerSale rows in succession: the division gives the sale and the
    // remainder its line, counted from 1.
    fillTable(database, data::detvenFile, sizes.sales * LinesPerSale, [&](std::int64_t i) {
        const std::int64_t sale = i / LinesPerSale;
        // Needs at least one product. Each row draws twice, here and for the quantity; adding or
        // moving a draw changes all the random data after it.
        const std::int64_t product = std::int64_t(random() % std::uint64_t(sizes.products));
        DVT.OPERACION = DVT.CONSECUTIVO = std::int32_t(sale + 1);
        DVT.FECHA = pastDay(sale);
        DVT.LINEA = std::int16_t(i % LinesPerSale + 1);
        DVT.CODIGO = shopProductCode(product);
        DVT.DESCRIPCION = description(product);
        DVT.CANTIDAD = std::int16_t(1 + random() % 3);
        DVT.PVP = priceOf(product);
        DVT.TOTITM = DVT.NETO = Decimal(DVT.CANTIDAD) * priceOf(product);
        DVT.VENDEDOR = 1;
    });
    fillTable(database, data::ventaFile, sizes.sales, [](std::int64_t sale) {
        using data::VTA;
        VTA.OPERACION = VTA.CONSECUTIVO = std::int32_t(sale + 1);
        VTA.FECHA = pastDay(sale);
        VTA.VENDENUM = 1;
        VTA.VENDENOM = QStringLiteral("General");
        VTA.CLIENTE = QStringLiteral("Contado");
        // Sales of one day are 60000 apart, and the count starts over with each day.
        VTA.HORA = 3600000 + int(sale % SalesPerDay) * 60000;
    });
    // One row more than the full days of sales: day 0 is the working date, still without
    // operations, and day d matches the sales for which pastDay() goes back d days. Sales of three
    // full days give four rows.
    fillTable(database, data::cuadreveFile, sizes.sales / SalesPerDay + 1, [](std::int64_t day) {
        using data::CVV;
        CVV.FECHA = shopWorkingDate() - int(day);
        CVV.MESANO = monthAndYear(CVV.FECHA);
        CVV.OPERACIONES = day == 0 ? 0 : SalesPerDay;
    });
}

void fillMovements(const QString& database, const ShopSizes& sizes, std::mt19937_64& random) {
    fillTable(database, data::transaFile, sizes.movements, [&](std::int64_t i) {
        using data::TRA;
        const std::int64_t product = std::int64_t(random() % std::uint64_t(sizes.products));
        TRA.CODIGO = shopProductCode(product);
        TRA.DESCRIPCION = description(product);
        // 2000 movements to a day, going backwards from the day before the working date.
        TRA.FECHA = shopWorkingDate() - 1 - int(i / 2000);
        // Month and product code joined in one field; both are trimmed, so no padding stands
        // between or after them.
        TRA.MESANO = monthAndYear(TRA.FECHA) + TRA.CODIGO.text().trimmed();
        TRA.OPERACION = i % 4 == 0 ? QStringLiteral("Compra") : QStringLiteral("Venta");
        // Twenty movements share a document: 0 to 19 have "1", 20 to 39 have "2".
        TRA.DOCUMENTO = QString::number(i / 20 + 1);
        TRA.ANTERIOR = std::int16_t(1000 + i % 1000);
        TRA.CANTIDAD = 1;
        TRA.ACTUAL = std::int16_t(TRA.ANTERIOR - 1);
        TRA.PVP = priceOf(product);
        TRA.CTO = costOf(product);
        TRA.CONSECUTIVO = std::int32_t(i);
    });
}

void fillInvoices(const QString& database, const ShopSizes& sizes, std::mt19937_64& random) {
    // Twenty invoices to a day, the newest first. Number, supplier, date and amount are computed
    // again by the same formulas for the purchases below, so a change here has to be made there
    // too.
    fillTable(database, data::facturasFile, sizes.invoices, [](std::int64_t n) {
        using data::FAC;
        FAC.NUMERO = shopInvoiceNumber(n);
        FAC.PROVEEDOR = QStringLiteral("P%1").arg(n % 500, 4, 10, QLatin1Char('0'));
        FAC.NOMBRE = QStringLiteral("DISTRIBUIDORA %1").arg(n % 500);
        FAC.FECHA = FAC.VENCE = shopWorkingDate() - 1 - int(n / 20);
        FAC.MONTO = FAC.SALDO = Decimal::fromUnits(100000 + n % 1000, 2);
        FAC.PROCESADA = QStringLiteral("S");
        FAC.RECIBIDA = QStringLiteral("JOSEFINA");
    });
    fillTable(database, data::facitemsFile, sizes.invoices * LinesPerInvoice, [&](std::int64_t i) {
        using data::FFD;
        const std::int64_t product = std::int64_t(random() % std::uint64_t(sizes.products));
        FFD.NUMERO = shopInvoiceNumber(i / LinesPerInvoice);
        FFD.CODIGO = shopProductCode(product);
        FFD.DESCRIPCION = description(product);
        // Dividing by the lines first gives the invoice, whose day is then found as in the invoice
        // itself, so the lines carry its date.
        FFD.FECHA = shopWorkingDate() - 1 - int(i / LinesPerInvoice / 20);
        FFD.CANTIDAD = std::int16_t(1 + i % 10);
        FFD.PVP = priceOf(product);
        FFD.CTO = costOf(product);
        FFD.TOTCTO = Decimal(FFD.CANTIDAD) * costOf(product);
        FFD.PROCESADO = 1;
    });
    fillTable(database, data::comprasFile, sizes.invoices, [](std::int64_t n) {
        using data::CPR;
        CPR.FECHA = shopWorkingDate() - 1 - int(n / 20);
        CPR.FACTURA = shopInvoiceNumber(n);
        CPR.MES = monthAndYear(CPR.FECHA);
        CPR.PROVEEDOR = QStringLiteral("P%1").arg(n % 500, 4, 10, QLatin1Char('0'));
        CPR.MONTO = Decimal::fromUnits(100000 + n % 1000, 2);
    });
}

void fillCompanyAndDefaults(const QString& database, const ShopSizes& sizes) {
    fillTable(database, data::companiaFile, 1, [&](std::int64_t) {
        data::COM.FECHA = shopWorkingDate();
        // The first number after the filled sales, which run from 1 to sizes.sales.
        data::COM.OPERACION = shopNextSale(sizes);
        data::COM.FIA = 1;
        data::COM.RAZON = QStringLiteral("BODEGA LA ESQUINA");
    });
    fillTable(database, data::defaultFile, 1, [](std::int64_t) { data::DEF.IMPRITICKET = QStringLiteral("Nunca"); });
    // Row n stands for product n * ShortageEvery, and its code and description are formed as in
    // the product table.
    fillTable(database, data::fallasdiFile, sizes.products / ShortageEvery, [](std::int64_t n) {
        data::FAL.CODIGO = shopProductCode(n * ShortageEvery);
        data::FAL.DESCRIPCION = description(n * ShortageEvery);
        data::FAL.FECHA = shopWorkingDate() - 1;
    });
}

// build() gives each of these its place in the shop's database before filling begins. A table
// added to the fill functions belongs here too.
const store::FileDecl* const shopFiles[] = {&data::inventarFile, &data::detvenFile,   &data::ventaFile,
                                            &data::cuadreveFile, &data::transaFile,   &data::facturasFile,
                                            &data::facitemsFile, &data::comprasFile,  &data::companiaFile,
                                            &data::defaultFile,  &data::fallasdiFile};

// Only the sizes are in the name. After a change to what the fill functions write, a folder
// already marked complete is still used as it is until it is deleted.
QString folderOf(const ShopSizes& sizes) {
    return QStringLiteral("%1/bench_shop_data/%2-%3-%4-%5")
        .arg(QCoreApplication::applicationDirPath())
        .arg(sizes.products)
        .arg(sizes.sales)
        .arg(sizes.movements)
        .arg(sizes.invoices);
}

QString completeMark(const QString& folder) {
    return folder + QStringLiteral("/complete");
}

void build(const QString& folder, const ShopSizes& sizes) {
    // Whatever an interrupted build left behind has no mark and is thrown away whole, not
    // continued.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString database = store::databasePath(folder);
    for (const store::FileDecl* file : shopFiles)
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
    // The fixed seed gives the same sequence on every run. The generator is passed by reference
    // from one fill to the next, so their order is part of the data.
    std::mt19937_64 random(20261221);
    fillProducts(database, sizes.products);
    fillSales(database, sizes, random);
    fillMovements(database, sizes, random);
    fillInvoices(database, sizes, random);
    fillCompanyAndDefaults(database, sizes);
    // Comes last: the mark's existence is the whole test for a finished shop, and an exception in
    // a fill leaves none.
    QFile mark(completeMark(folder));
    if (!mark.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot mark the shop complete");
}

} // namespace

void prepareShop(const ShopSizes& sizes, const QString& databasePath) {
    const QString folder = folderOf(sizes);
    // One entry makes one build; the callbacks ignore the number, which serves only the progress
    // line. Naming is left empty because build() names the files itself, in the child, so the
    // parent's file names stay as they were.
    makeFilesInChild({sizes.products}, {.records = "products and the rest of a shop",
                                        .name = [](std::int64_t) {},
                                        .holds = [&](std::int64_t) { return QFile::exists(completeMark(folder)); },
                                        .build = [&](std::int64_t) { build(folder, sizes); }});
    // QFile::copy does not overwrite, so an earlier copy has to go first. The kept database stays
    // untouched by what the benchmarks write.
    QFile::remove(databasePath);
    if (!QFile::copy(store::databasePath(folder), databasePath))
        throw std::runtime_error("cannot copy the shop's database");
    // On the disk before anything is measured: the writing back of the copy would slow the first
    // benchmark's commits.
    QFile copy(databasePath);
    // A read-only handle is enough: fsync writes out the file's pending data whichever handle
    // wrote it.
    if (!copy.open(QIODevice::ReadOnly) || ::fsync(copy.handle()) != 0)
        throw std::runtime_error("cannot write the shop's database to the disk");
}

// Codes go in tens from 10: product 0 is "10", product 41 is "420".
QString shopProductCode(std::int64_t n) {
    return QString::number(10 * (n + 1));
}

int shopWorkingDate() {
    // A fixed day, so the ages of the records do not depend on when the benchmark runs.
    return dayNumber(QDate(2026, 12, 21));
}

std::int32_t shopNextSale(const ShopSizes& sizes) {
    return std::int32_t(sizes.sales + 1);
}

// Padded to seven digits: 42 gives F0000042, so text order is number order up to 9999999.
QString shopInvoiceNumber(std::int64_t n) {
    return QStringLiteral("F%1").arg(n, 7, 10, QLatin1Char('0'));
}

} // namespace orv::benchsupport
