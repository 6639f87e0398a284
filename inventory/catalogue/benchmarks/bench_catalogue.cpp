// The catalogue import of 100,000 products: reading and checking the CSV file, then writing it
// through the record store in one transaction; beside it the same rows inserted by hand-written
// SQLite (one prepared statement, one transaction, a unique index on the code) into a table of
// the same columns in the same database, in the same run. Prints both and their ratio at the end.

#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "inventory/catalogue/catalogue.h"
#include "store/store.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace orv;
using namespace orv::inventory::catalogue;

namespace {

constexpr int productCount = 100000;

// Milliseconds, filled in by importProducts() and printed by main() after the run.
struct Figures {
    double checkMs = 0;
    double writeMs = 0;
    double rawMs = 0;
};
Figures figures;

// Shared by createShop() and rawInsert(), so that both work in one database. The directory is
// deleted with this object when the process ends.
std::unique_ptr<QTemporaryDir> folder;

// Codes are padded to seven digits, such as P0000042, and decimals use a comma. The lines and the
// suppliers PRO0 to PRO24 are those createShop() adds; any other would be reported by
// checkReferences() and spoil the run.
QByteArray productFile() {
    static const char* const lines[] = {"ALIMENTOS", "BEBIDAS", "LIMPIEZA", "VIVERES"};
    QByteArray bytes = "CODIGO;DESCRIPCION;LINEA;PROVEEDOR;UBICACION;EXISTENCIA;PVP;CTO;IGV;MARGEN\r\n";
    // 7919 shares no factor with 100,000, so the numbers in the descriptions run through each
    // value once and do not follow the order of the codes.
    for (int i = 0; i < productCount; ++i)
        bytes += QStringLiteral("P%1;Producto número %2;%3;PRO%4;EST-%5;%6;%7,50;%8,25;16,00;30,00\r\n")
                     .arg(i, 7, 10, QLatin1Char('0'))
                     .arg((i * 7919) % productCount)
                     .arg(QLatin1String(lines[i % 4]))
                     .arg(i % 25)
                     .arg(i % 40)
                     .arg(i % 500)
                     .arg(10 + i % 900)
                     .arg(8 + i % 700)
                     .toUtf8();
    return bytes;
}

// Leaves the three files open: checkReferences() looks up lines and suppliers in them and
// importAll() writes the products.
void createShop() {
    folder = std::make_unique<QTemporaryDir>();
    const QString database = store::databasePath(folder->path());
    for (const store::FileDecl* file : {&data::inventarFile, &data::lineasFile, &data::proveedoFile}) {
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
        store::create(*file);
        store::open(*file);
    }
    for (const char* line : {"ALIMENTOS", "BEBIDAS", "LIMPIEZA", "VIVERES"}) {
        store::clear(data::lineasFile);
        data::LIN.LINEA = QString::fromLatin1(line);
        store::add(data::lineasFile);
    }
    // 25 suppliers, to match the i % 25 in productFile().
    for (int i = 0; i < 25; ++i) {
        store::clear(data::proveedoFile);
        data::PRO.CODIGO = QStringLiteral("PRO%1").arg(i);
        store::add(data::proveedoFile);
    }
}

// The same rows, as the parsed file holds them, into a plain table of the same columns.
double rawInsert(const CatalogueFile& file) {
    sqlite3* db = nullptr;
    sqlite3_open(store::databasePath(folder->path()).toUtf8().constData(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE raw (CODIGO TEXT, DESCRIPCION TEXT, LINEA TEXT, PROVEEDOR TEXT, UBICACION TEXT, "
        "EXISTENCIA INTEGER, PVP REAL, CTO REAL, IGV REAL, MARGEN REAL);"
        "CREATE UNIQUE INDEX raw_codigo ON raw (CODIGO);",
        nullptr, nullptr, nullptr);
    // Started after the table and its index exist, so creating them is not charged to the inserts.
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO raw VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const CatalogueRow& row : file.rows) {
        // Columns 0 to 4 are text, 5 is the whole-number stock and 6 to 9 are decimals. SQLite
        // counts parameters from 1, hence column + 1.
        for (int column = 0; column < 5; ++column) {
            const QByteArray text = row.values[column].toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `text` is gone
            // before the statement is stepped.
            sqlite3_bind_text(insert, column + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(insert, 6, row.values[5].toInt());
        for (int column = 6; column < 10; ++column)
            sqlite3_bind_double(insert, column + 1,
                                QString(row.values[column]).replace(u',', u'.').toDouble());
        sqlite3_step(insert);
        // A statement that was stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// Building the file and the shop lies outside both timings. The raw insert runs after the import
// and is measured apart, so the reported iteration time is checking plus writing.
void importProducts(benchmark::State& state) {
    const QByteArray bytes = productFile();
    createShop();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CatalogueFile file = readCatalogue(bytes);
        checkReferences(file);
        figures.checkMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        const store::ErrorCode error = importAll(file, ExistingCodes::Update);
        figures.writeMs = timer.nsecsElapsed() / 1e6;
        // A run with errors or missing products would give figures for less work, so it is
        // reported as an error.
        if (!file.errors.empty() || error != store::ErrorCode::None ||
            store::records(data::inventarFile) != productCount)
            state.SkipWithError("the import did not write every product");
        figures.rawMs = rawInsert(file);
        // Google Benchmark takes seconds here, while the figures are in milliseconds.
        state.SetIterationTime((figures.checkMs + figures.writeMs) / 1000);
    }
}

} // namespace

// A single iteration: a second would update 100,000 existing products instead of adding them, and
// would find the table `raw` already there.
BENCHMARK(importProducts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so that the comparison can be printed after the benchmark
// has filled in the figures.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The first ratio sets reading, checking and writing against the raw insert; the last one sets
    // writing alone against it.
    const double importMs = figures.checkMs + figures.writeMs;
    std::printf("\n%-36s %10s %10s %10s %10s %8s %8s\n", "catalogue import, 100,000 products", "read ms",
                "write ms", "import ms", "raw ms", "ratio", "write/raw");
    std::printf("%-36s %10.0f %10.0f %10.0f %10.0f %8.2f %8.2f\n", "", figures.checkMs, figures.writeMs,
                importMs, figures.rawMs, importMs / figures.rawMs, figures.writeMs / figures.rawMs);
    return 0;
}
