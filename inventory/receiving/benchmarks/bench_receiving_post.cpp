// The posting of a 200-line supplier invoice at 1,000,000 products, 100,000 posted invoices with
// 1,000,000 invoice lines and 1,000,000 stock movements, beside hand-written SQLite doing the same
// reads and writes in one transaction, in the same run. Prints the medians and their ratio.

#include "bench_support.h"
#include "raw_tables.h"
#include "shop_files.h"
#include "storage/testing/storage_testing.h"

#include "data/compras.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "inventory/receiving/receipt_posting.h"
#include "store/store.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace orv;
using benchsupport::RawDatabase;
using benchsupport::RawTable;
using benchsupport::Samples;
using benchsupport::Stopwatch;
using data::FAC;
using data::FFD;
using data::INV;

namespace {

// prepareShop builds the shop from these counts, and prepareInvoice draws product numbers below
// shop.products, so both must use the same sizes or a product lookup fails.
const benchsupport::ShopSizes shop{.products = 1000000, .movements = 1000000, .invoices = 100000};
constexpr int invoiceLines = 200;
const QString receiver = QStringLiteral("JOSEFINA");

// Made in main once the application object exists, and reset there in the opposite order. The
// benchmark functions and the raw tables reach the database through these globals, so none of them
// may run before main has set both.
std::unique_ptr<storage::testing::Environment> environment;
std::unique_ptr<RawDatabase> raw;
// The fixed seed makes a run draw the same sequence of products as the run before it. The
// benchmarks share the generator, so each one carries on from where the last one stopped.
std::mt19937_64 random(14);
// Shared by all the benchmarks, so no two prepared invoices get the same number. The raw posting
// stops when a number is already in facturas.
std::int64_t nextInvoice = 0;

// One set of samples for each way of posting, filled inside the benchmark loops and read by
// printRow after they have all run.
struct Figures {
    Samples store, raw, rawWholeRows, rawCountingEachLine;
};
Figures figures;

// Throwing leaves the benchmark function at once, so no further invoice is posted on top of a step
// that went wrong.
void fail(const char* what) {
    throw std::runtime_error(what);
}

// A new invoice's 200 lines as actrengfac leaves them, written by hand in one transaction, and the
// invoice as the receiving form hands it to the posting.
inventory::Receipt prepareInvoice() {
    // The counter is padded to seven digits, so 12 gives N0000012, and it moves on with each call.
    const QString number = QStringLiteral("N%1").arg(nextInvoice++, 7, 10, QLatin1Char('0'));
    RawTable facitems(*raw, data::facitemsFile), inventar(*raw, data::inventarFile);
    inventory::ReceiptTotals totals;
    // One transaction around the 200 lines means one commit instead of 200. None of this is
    // measured, since the callers prepare the invoice while timing is paused.
    raw->exec("BEGIN IMMEDIATE");
    for (int line = 0; line < invoiceLines; ++line) {
        // The record buffers are global and still hold the previous line, so each is cleared
        // before its key is set.
        store::clear(data::inventarFile);
        // The remainder lies between 0 and 999,999. The same product may be drawn twice for one
        // invoice, in which case the second line raises the stock that the first one left.
        INV.CODIGO = benchsupport::shopProductCode(std::int64_t(random() % std::uint64_t(shop.products)));
        if (!inventar.get(data::InventarRecord::CODKEY))
            fail("a product of the shop is missing");
        store::clear(data::facitemsFile);
        FFD.NUMERO = number;
        FFD.CODIGO = INV.CODIGO.text();
        FFD.DESCRIPCION = INV.DESCRIPCION.text();
        FFD.FECHA = benchsupport::shopWorkingDate();
        FFD.CANTIDAD = std::int16_t(1 + line % 10);
        FFD.CTO = INV.CTO.value();
        FFD.PVP = INV.PVP.value();
        FFD.TOTCTO = Decimal(FFD.CANTIDAD) * INV.CTO.value();
        FFD.TOTPVP = Decimal(FFD.CANTIDAD) * INV.PVP.value();
        facitems.add();
        // Summed from the value read back out of the field, so the invoice's amount agrees with
        // what its lines store.
        totals.lineCost += FFD.TOTCTO.value();
        ++totals.lines;
    }
    raw->exec("COMMIT");
    // The header is only put together in the buffer here and is not added to facturas. Adding it
    // is part of the posting being measured.
    store::clear(data::facturasFile);
    FAC.NUMERO = number;
    FAC.PROVEEDOR = QStringLiteral("P0001");
    FAC.NOMBRE = QStringLiteral("DISTRIBUIDORA 1");
    FAC.FECHA = FAC.VENCE = benchsupport::shopWorkingDate();
    FAC.MONTO = totals.lineCost;
    return {.header = FAC,
            .totals = totals,
            .receiver = receiver,
            .date = benchsupport::shopWorkingDate(),
            .time = clockNow()};
}

// The files the store's posting works on. They are opened before the measured loop and closed
// after it, so neither cost enters the figures.
const store::FileDecl* const postedFiles[] = {&data::facturasFile, &data::facitemsFile, &data::inventarFile,
                                              &data::comprasFile,  &data::transaFile,   &data::fallasdiFile};

void postingStore(benchmark::State& state) {
    for (const store::FileDecl* file : postedFiles)
        if (store::open(*file) != store::ErrorCode::None)
            fail("opening the invoice's files");
    for (auto _ : state) {
        state.PauseTiming();
        const inventory::Receipt receipt = prepareInvoice();
        state.ResumeTiming();
        // The printed medians come from this stopwatch, not from the benchmark library's own
        // timer. It starts after the invoice is prepared and is read before the outcome is
        // checked.
        const Stopwatch watch;
        const inventory::ReceiptOutcome outcome = inventory::postReceipt(receipt);
        figures.store.add(watch);
        if (outcome.result != inventory::ReceiptResult::Posted)
            fail("the invoice was not posted");
    }
    for (const store::FileDecl* file : postedFiles)
        store::close(*file);
}

// The rewrite mode applies to inventar alone, the one table whose rows are updated; the others are
// only read, added to or deleted from. The raw database must be open before this is built.
struct RawReceiptTables {
    explicit RawReceiptTables(benchsupport::Rewrite rewrite) : inventar(*raw, data::inventarFile, rewrite) {}
    RawTable inventar;
    RawTable facturas{*raw, data::facturasFile}, facitems{*raw, data::facitemsFile}, compras{*raw, data::comprasFile},
        transa{*raw, data::transaFile}, fallasdi{*raw, data::fallasdiFile};
};

// The picture is parsed again at each call. A raw posting calls this once for the purchase and
// once per line, 201 times for 200 lines, and that time is part of its figure.
QString monthAndYear(int date) {
    return Picture::parse(u"d13").formatDate(date);
}

// Leaves FAC holding the posted header, which postRawLine then reads for the supplier and the
// document number. It must therefore run before the lines.
void addRawHeaderAndPurchase(RawReceiptTables& tables, const inventory::Receipt& receipt) {
    FAC.NUMERO = receipt.header.NUMERO.text();
    if (tables.facturas.get(data::FacturasRecord::NUMKEY))
        fail("the raw invoice's number is taken");
    // The lookup used FAC as its buffer, so the whole header is set again from the receipt before
    // the posting's own fields are filled in.
    FAC = receipt.header;
    FAC.SALDO = FAC.MONTO.value();
    FAC.PROCESADA = QStringLiteral("S");
    FAC.RECIBIDA = receipt.receiver;
    tables.facturas.add();
    using data::CPR;
    store::clear(data::comprasFile);
    CPR.FECHA = receipt.date;
    CPR.FACTURA = FAC.NUMERO.text();
    CPR.MES = monthAndYear(receipt.date);
    CPR.PROVEEDOR = FAC.PROVEEDOR.text();
    CPR.NOMBRE = FAC.NOMBRE.text();
    CPR.MONTO = FAC.MONTO.value();
    tables.compras.add();
}

// The line's product raised by it, its movement numbered by the movements before it, and the
// product's shortage record deleted.
void postRawLine(RawReceiptTables& tables, const inventory::Receipt& receipt, const data::FacitemsRecord& line,
                 std::int64_t movements) {
    store::clear(data::inventarFile);
    INV.CODIGO = line.CODIGO.text();
    if (!tables.inventar.get(data::InventarRecord::CODKEY))
        fail("a product of the shop is missing");
    // Kept before the stock is overwritten, because the movement records both sides: 5 in stock
    // and a line of 3 give ANTERIOR 5, CANTIDAD 3 and ACTUAL 8.
    const std::int16_t previous = INV.EXISTENCIA;
    INV.EXISTENCIA = std::int16_t(previous + line.CANTIDAD);
    // The stock values are worked out again for all the units at the new price and cost, not
    // raised by the line's amount: 8 units at 12.50 give 100.00, whatever the earlier 5 were
    // valued at.
    const Decimal units(INV.EXISTENCIA);
    INV.PVP = line.PVP.value();
    INV.BSPVP = (units * line.PVP.value()).rounded(2);
    INV.CTO = line.CTO.value();
    INV.BSCTO = (units * line.CTO.value()).rounded(2);
    INV.ULTCOMPRA = receipt.date;
    INV.PROVEEDOR = FAC.PROVEEDOR.text();
    tables.inventar.put();
    using data::TRA;
    store::clear(data::transaFile);
    TRA.MESANO = monthAndYear(receipt.date) + INV.CODIGO.text().trimmed();
    TRA.CODIGO = INV.CODIGO.text();
    TRA.DESCRIPCION = INV.DESCRIPCION.text();
    TRA.FECHA = receipt.date;
    TRA.OPERACION = QStringLiteral("Compra");
    TRA.DOCUMENTO = FAC.NUMERO.text();
    TRA.QUIEN = receipt.receiver;
    TRA.HORA = receipt.time;
    TRA.ANTERIOR = previous;
    TRA.CANTIDAD = line.CANTIDAD;
    TRA.ACTUAL = INV.EXISTENCIA;
    TRA.CTO = line.CTO.value();
    TRA.PVP = line.PVP.value();
    // The number is the count of movements before this one, so with 1,000,000 in the table the
    // first line gets 1000000.
    TRA.CONSECUTIVO = std::int32_t(movements);
    tables.transa.add();
    data::FAL.CODIGO = INV.CODIGO.text();
    if (tables.fallasdi.get(data::FallasdiRecord::CODKEY))
        tables.fallasdi.remove();
}

// Tells how a movement finds its number. Both ways give the same numbers and differ only in the
// cost of counting.
enum class Counting { Once, EachLine };

// The same reads and writes as the posting: the header looked up and added, the purchase record,
// the invoice's lines, and per line its product, a movement and the shortage record. The movements
// are counted once and numbered on from there, or counted again for each line as the posting does.
void postRaw(RawReceiptTables& tables, const inventory::Receipt& receipt, Counting counting) {
    // Takes SQLite's write lock at the start, so no other connection can add a movement between
    // the count and the commit.
    raw->exec("BEGIN IMMEDIATE");
    addRawHeaderAndPurchase(tables, receipt);
    std::vector<data::FacitemsRecord> lines;
    store::clear(data::facitemsFile);
    FFD.NUMERO = FAC.NUMERO.text();
    // Each row arrives in the shared FFD buffer, so it is copied out. The reading is finished
    // before the first product is written.
    tables.facitems.forEach(data::FacitemsRecord::NUMKEY, [&] { lines.push_back(FFD); });
    std::int64_t movements = tables.transa.count();
    for (const data::FacitemsRecord& line : lines) {
        // The fresh count includes the movement just added, so it equals the running number:
        // 1000000 for the first line, 1000001 for the second. The increment below only matters
        // when counting once.
        if (counting == Counting::EachLine)
            movements = tables.transa.count();
        postRawLine(tables, receipt, line, movements++);
    }
    raw->exec("COMMIT");
}

// The tables are built once, before the loop, so their setup stays out of the samples.
void postingRaw(benchmark::State& state, Counting counting, benchsupport::Rewrite rewrite, Samples& samples) {
    RawReceiptTables tables(rewrite);
    for (auto _ : state) {
        state.PauseTiming();
        const inventory::Receipt receipt = prepareInvoice();
        state.ResumeTiming();
        const Stopwatch watch;
        postRaw(tables, receipt, counting);
        samples.add(watch);
    }
}

void postingRaw(benchmark::State& state) {
    postingRaw(state, Counting::Once, benchsupport::Rewrite::ChangedColumns, figures.raw);
}

void postingRawWholeRows(benchmark::State& state) {
    postingRaw(state, Counting::Once, benchsupport::Rewrite::WholeRow, figures.rawWholeRows);
}

void postingRawCountingEachLine(benchmark::State& state) {
    postingRaw(state, Counting::EachLine, benchsupport::Rewrite::ChangedColumns, figures.rawCountingEachLine);
}

// A ratio above 1 means the store is slower: 30 ms against 20 ms prints 1.50. Real time comes
// first, then processor time.
void printRow(const char* work, const Samples& engine, const Samples& hand) {
    std::printf("%-50s %10.2f %10.2f %7.2f %10.2f %10.2f %7.2f\n", work, engine.realMedian(), hand.realMedian(),
                engine.realMedian() / hand.realMedian(), engine.cpuMedian(), hand.cpuMedian(),
                engine.cpuMedian() / hand.cpuMedian());
}

} // namespace

// The iteration counts are fixed, so each benchmark posts a known number of invoices. They share
// one database, which grows by 200 movements with each invoice, or 2,000 over ten.
BENCHMARK(benchsupport::guarded<postingStore>)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<postingRaw>)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<postingRawWholeRows>)->Iterations(10)->Unit(benchmark::kMillisecond);
// Only three iterations, since each invoice here counts the whole movements table 200 times.
BENCHMARK(benchsupport::guarded<postingRawCountingEachLine>)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir settings;
    benchsupport::useOwnSettingsFolders(settings.path());
    int status = 0;
    try {
        environment = std::make_unique<storage::testing::Environment>();
        // The shop is filled before the raw connection is opened on the same database file, and
        // both are ready before the first benchmark runs.
        benchsupport::prepareShop(shop, environment->databasePath());
        raw = std::make_unique<RawDatabase>(environment->databasePath());
        benchmark::RunSpecifiedBenchmarks();
        std::printf("\nmedians in ms; store = the posting's own code, raw = hand-written SQLite, same run\n");
        std::printf("%-50s %10s %10s %7s %10s %10s %7s\n", "work", "store", "raw", "ratio", "store cpu", "raw cpu",
                    "ratio");
        printRow("posting of a 200-line invoice", figures.store, figures.raw);
        printRow("  raw rewriting whole product rows, as the store does", figures.store, figures.rawWholeRows);
        printRow("  raw counting the movements for each line", figures.store, figures.rawCountingEachLine);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_receiving_post: %s\n", failure.what());
        status = 1;
    }
    // The raw connection goes before the environment whose database it has open. Both are released
    // here, while the application object still exists, and not after main as globals.
    raw.reset();
    environment.reset();
    benchmark::Shutdown();
    return status;
}
