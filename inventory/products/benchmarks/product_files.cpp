/*
 * Builds the line, supplier and product files that the benchmarks read, in one folder per file
 * size beside the program. `prepareFiles` hands over three steps: name the files, test whether
 * they are complete, and build them. They share the global file declarations, so `nameFiles` has
 * to run before a file is tested, built or opened. The code functions at the end give the builders
 * and the benchmarks the same codes, which lets a benchmark address a record without searching for
 * it.
 */
#include "product_files.h"

#include "bench_support.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "store/store.h"

#include <QDir>
#include <QFileInfo>


#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace orv::inventory::bench {
namespace {

using data::INV;

// The first ten characters serve as the line's code, so they must differ between names. Fewer
// names than LineCount would leave null pointers at the end.
const std::array<const char*, LineCount> lineNames{
    "VIVERES",    "CHARCUTERIA", "LACTEOS",     "BEBIDAS",      "LICORES",   "LIMPIEZA",    "PERFUMERIA",
    "FERRETERIA", "PAPELERIA",   "JUGUETERIA",  "FARMACIA",     "PANADERIA", "CARNICERIA",  "FRUTERIA",
    "CONGELADOS", "MASCOTAS",    "HOGAR",       "COCINA",       "BAZAR",     "ELECTRICOS",  "PLOMERIA",
    "PINTURAS",   "JARDIN",      "AUTOMOTRIZ",  "DEPORTES",     "CALZADO",   "ROPA",        "BEBES",
    "ENLATADOS",  "GRANOS",      "PASTAS",      "ACEITES",      "SALSAS",    "DULCES",      "GALLETAS",
    "CEREALES",   "CAFE",        "TE",          "SNACKS",       "HIGIENE",   "DESECHABLES", "PILAS",
    "BOMBILLOS",  "CERRAJERIA",  "TORNILLERIA", "HERRAMIENTAS", "VIDRIOS",   "PLASTICOS",   "TEXTILES",
    "VARIOS"};

const std::array<const char*, 40> nouns{
    "ARROZ",    "HARINA",   "AZUCAR",    "CAFE",     "LECHE",      "QUESO", "JAMON",   "ACEITE",
    "JABON",    "CLORO",    "CHAMPU",    "CREMA",    "GALLETA",    "PASTA", "SALSA",   "ATUN",
    "SARDINA",  "MAYONESA", "MARGARINA", "REFRESCO", "JUGO",       "AGUA",  "CERVEZA", "RON",
    "VELA",     "FOSFORO",  "PILA",      "BOMBILLO", "TORNILLO",   "CLAVO", "BROCHA",  "PINTURA",
    "CUADERNO", "LAPIZ",    "BORRADOR",  "PAPEL",    "SERVILLETA", "VASO",  "PLATO",   "CUCHARA"};

const std::array<const char*, 24> brands{
    "PAN",        "MARY",     "POLAR",  "PLUMROSE", "MAVESA", "NESTLE", "COLGATE",    "PALMOLIVE",
    "LAS LLAVES", "ALPINA",   "FLEX",   "NATULAC",  "PEPSI",  "REGINA", "SANTA ROSA", "KRAFT",
    "EVEREADY",   "SYLVANIA", "TRUPER", "MONTANA",  "NORMA",  "MONGOL", "ROSAL",      "CAMPESTRE"};

const std::array<const char*, 16> sizes{"1 KG",   "500 G", "250 G", "2 LT",    "1 LT",   "355 ML",
                                        "12 UND", "6 UND", "3/4",   "1/2 LT",  "GRANDE", "MEDIANO",
                                        "PEQ.",   "X 24",  "X 100", "FAMILIAR"};

template <class Words> const char* pick(const Words& words, std::mt19937_64& random) {
    return words[random() % words.size()];
}

// There are 40 * 24 * 16 * 1000 = 15,360,000 possible texts, so a large file can hold the same
// description twice. The longest has 34 characters, which fits the 40 of the description in the
// browse keys.
QString randomDescription(std::mt19937_64& random) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(pick(nouns, random)), QLatin1String(pick(brands, random)),
             QLatin1String(pick(sizes, random)))
        .arg(random() % 1000);
}

void check(store::ErrorCode code, const char* what) {
    if (code != store::ErrorCode::None)
        throw std::runtime_error(std::string(what) + ": store error " + std::to_string(int(code)));
}

// Opens a file for a bulk load; `finish` ends it. The flush there is checked, so an error it
// reports stops the build and is not lost in the close.
void recreate(const store::FileDecl& file) {
    check(store::create(file), "create");
    check(store::open(file), "open");
    store::stream(file);
}

void finish(const store::FileDecl& file) {
    check(store::flush(file), "flush");
    store::close(file);
}

void buildLines() {
    recreate(data::lineasFile);
    for (int n = 0; n < LineCount; ++n) {
        // Clears the fields left from the record before, so those not set below don't carry over.
        store::clear(data::lineasFile);
        data::LIN.LINEA = lineCode(n);
        data::LIN.DESCRIPCION = QString::fromLatin1(lineNames[static_cast<std::size_t>(n)]);
        check(store::add(data::lineasFile), "add a line");
    }
    finish(data::lineasFile);
}

void buildSuppliers(std::mt19937_64& random) {
    recreate(data::proveedoFile);
    for (int n = 0; n < SupplierCount; ++n) {
        store::clear(data::proveedoFile);
        data::PRO.CODIGO = supplierCode(n);
        // Names come from 24 brands, so many suppliers share one; the code tells them apart.
        data::PRO.NOMBRE = QStringLiteral("DISTRIBUIDORA %1 C.A.").arg(QLatin1String(pick(brands, random)));
        data::PRO.CIUDAD = QStringLiteral("CARACAS");
        check(store::add(data::proveedoFile), "add a supplier");
    }
    finish(data::proveedoFile);
}

void buildProducts(std::int64_t products, std::mt19937_64& random) {
    recreate(data::inventarFile);
    for (std::int64_t n = 0; n < products; ++n) {
        store::clear(data::inventarFile);
        INV.CODIGO = productCode(n);
        INV.DESCRIPCION = randomDescription(random);
        INV.LINEA = lineCode(static_cast<int>(random() % LineCount));
        INV.PROVEEDOR = supplierCode(static_cast<int>(random() % SupplierCount));
        // Letters A to T and digits 0 to 9 give 200 places, and the letters are those the location
        // locator types.
        INV.UBICACION =
            QStringLiteral("%1-%2").arg(QChar(u'A' + static_cast<int>(random() % 20))).arg(random() % 10);
        INV.EXISTENCIA = static_cast<std::int16_t>(random() % 200);
        // Units are hundredths: 100 to 99,999 makes prices from 1.00 to 999.99, and the cost below
        // runs from 0.50 to 500.49. The two are drawn separately, so a cost can exceed its price.
        INV.PVP = Decimal::fromUnits(static_cast<std::int64_t>(100 + random() % 99900), 2);
        INV.CTO = Decimal::fromUnits(static_cast<std::int64_t>(50 + random() % 50000), 2);
        check(store::add(data::inventarFile), "add a product");
    }
    finish(data::inventarFile);
}

// Looks at the products alone, which is enough because they are built last: a full count means
// that the lines and suppliers were finished before. A build that broke off leaves a different
// count, and a file that doesn't open counts as not there.
bool filesHold(std::int64_t products) {
    if (store::open(data::inventarFile) != store::ErrorCode::None)
        return false;
    const bool complete = store::records(data::inventarFile) == products;
    store::close(data::inventarFile);
    return complete;
}

void buildFiles(std::int64_t products) {
    // Seeded with the size, so building a size again draws the same numbers. Suppliers and
    // products take from one sequence, so changing the draws of the first changes the contents of
    // the second.
    std::mt19937_64 random(static_cast<std::uint64_t>(products));
    buildLines();
    buildSuppliers(random);
    buildProducts(products, random);
}

} // namespace

QString folderBeside(const char* program) {
    return QFileInfo(QString::fromLocal8Bit(program)).absolutePath() + QStringLiteral("/bench_products_data");
}

QString databaseOf(const QString& folder, std::int64_t products) {
    return store::databasePath(QStringLiteral("%1/%2").arg(folder).arg(products));
}

// Points the three global declarations at one database, so the last call decides which size is in
// use. Call it while the files are closed.
void nameFiles(const QString& folder, std::int64_t products) {
    QDir().mkpath(QStringLiteral("%1/%2").arg(folder).arg(products));
    const QString database = databaseOf(folder, products);
    for (const store::FileDecl* file : {&data::inventarFile, &data::lineasFile, &data::proveedoFile})
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
}

void prepareFiles(const QString& folder, const std::vector<std::int64_t>& sizes) {
    // The test and the build receive just the product count; they find the right folder through
    // the names set by the first step.
    benchsupport::makeFilesInChild(sizes,
                                   {.records = "products",
                                    .name = [&folder](std::int64_t products) { nameFiles(folder, products); },
                                    .holds = filesHold,
                                    .build = buildFiles});
}

// Ordinal 0 gives "10" and 9,999 gives "100000", which leaves nine free codes between neighbours.
QString productCode(std::int64_t n) {
    return QString::number(10 * (n + 1));
}

// Cut to ten characters, the width of the line in the browse keys: "CHARCUTERIA" becomes
// "CHARCUTERI".
QString lineCode(int n) {
    return QString::fromLatin1(lineNames[static_cast<std::size_t>(n)]).left(10);
}

// Counts from 1 with four digits: 0 gives "P0001" and 41 gives "P0042". The zeros make text order
// agree with number order.
QString supplierCode(int n) {
    return QStringLiteral("P%1").arg(n + 1, 4, 10, QLatin1Char('0'));
}

} // namespace orv::inventory::bench
