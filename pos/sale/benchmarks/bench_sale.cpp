// The cash sale at 1,000,000 products, 1,000,000 past sale lines and 1,000,000 stock movements:
// opening `Caja` to its first page of lines, a line inserted through `RenglonesVta` with its
// product looked up, and the posting of a 20-line sale, each beside hand-written SQLite doing the
// same reads and writes in one transaction, in the same run. Prints the medians and their ratios,
// and the longest single step a cashier waits for, at the end.

#include "bench_support.h"
#include "framework_fixture.h"
#include "raw_tables.h"
#include "shop_files.h"

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "framework/form/record_form.h"
#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sale/sale_lines.h"
#include "pos/sale/sale_posting.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace orv;
using benchsupport::RawDatabase;
using benchsupport::Samples;
using benchsupport::Stopwatch;
using benchsupport::RawTable;
using data::COM;
using data::CVV;
using data::DVT;
using data::INV;
using data::TRA;
using data::VTA;
namespace testing = orv::ui::testing;

namespace {

// Times three pieces of a cash sale twice, once through the program and once through RawTable on
// the same database file. The helpers pass data through the global record buffers: readProduct
// fills INV, primeLine turns it into a line in DVT, and prepareSale leaves a finished header in
// VTA for either way of posting. The window benchmarks drive the real controls and wait for a
// visible result before stopping the watch. main builds the shop, adds the open sale's lines and
// then runs the benchmarks, whose samples collect in one global and are printed as medians.
const benchsupport::ShopSizes shop{.products = 1000000, .sales = 50000, .movements = 1000000};
constexpr int cancelledLines = 5; // left under the open sale's number, shown when it opens
constexpr int saleLines = 20;
const QString saleWindow = QStringLiteral("Caja");
const QString lineWindow = QStringLiteral("RenglonesVta");

std::unique_ptr<framework::testing::Environment> environment;
// Opened on the environment's database file, so it is created after the environment and released
// before it.
std::unique_ptr<RawDatabase> raw;
// The fixed seed makes a run with the same benchmarks and iterations draw the same products.
std::mt19937_64 random(12);

// ---- measuring -----------------------------------------------------------------------------------

struct Figures {
    Samples openWindow, openRaw;
    Samples lineWindow, lineRaw, lineStep[4];
    Samples postStore, postRaw, postRawWholeRows;
};
Figures figures;

// Throws instead of returning a status, so a helper several calls deep can stop the measurement it
// belongs to.
void fail(const char* what) {
    throw std::runtime_error(what);
}

// Gives the condition 60 seconds to come true and fails with the given text after that, so a
// window that does not appear ends in a message and not in an endless wait.
void wait(const std::function<bool()>& condition, const char* what) {
    if (!testing::waitUntil(condition, 60000))
        fail(what);
}

void checkStore(store::ErrorCode code, const char* what) {
    if (code != store::ErrorCode::None)
        fail(what);
}

// ---- the sale's lines ------------------------------------------------------------------------------

std::int64_t randomProduct() {
    // The remainder is taken unsigned, so the result lies between 0 and 999,999 and cannot be
    // negative.
    return std::int64_t(random() % std::uint64_t(shop.products));
}

// The product of that code read by hand into its buffer.
void readProduct(RawTable& inventar, const QString& code) {
    // The lookup takes its key from the buffer, so the code has to be set after the clear. On
    // success the product's values are in INV, where primeLine and postRawLine expect them.
    store::clear(data::inventarFile);
    INV.CODIGO = code;
    if (!inventar.get(data::InventarRecord::CODKEY))
        fail("a product of the shop is missing");
}

// The line RenglonesVta makes of the product in the buffer.
void primeLine(std::int32_t operation, std::int16_t quantity) {
    // Needs the product already in INV. Clearing first leaves the fields not set below empty,
    // whatever line was in DVT before.
    store::clear(data::detvenFile);
    DVT.OPERACION = DVT.CONSECUTIVO = operation;
    DVT.FECHA = benchsupport::shopWorkingDate();
    DVT.VENDEDOR = 1;
    DVT.CODIGO = INV.CODIGO.text();
    DVT.DESCRIPCION = INV.DESCRIPCION.text();
    DVT.CANTIDAD = quantity;
    DVT.PVP = INV.PVP.value();
    DVT.IGV = INV.IGV.value();
    DVT.TOTITM = Decimal(quantity) * DVT.PVP.value();
    // The line carries no discount or extra, so its net equals its total: 3 pieces at 2.50 give
    // 7.50 in both.
    DVT.NETO = DVT.TOTITM.value();
}

// Lines under `operation` as RenglonesVta leaves them, written by hand in one transaction; their
// sum.
double addSaleLines(std::int32_t operation, int lines) {
    RawTable detven(*raw, data::detvenFile);
    RawTable inventar(*raw, data::inventarFile);
    double sum = 0;
    // One transaction covers all the lines, so they share a single commit instead of paying for
    // one each.
    raw->exec("BEGIN IMMEDIATE");
    for (int line = 1; line <= lines; ++line) {
        readProduct(inventar, benchsupport::shopProductCode(randomProduct()));
        // Quantities run 2, 3, 1 and then repeat, so five lines carry 2, 3, 1, 2 and 3. None is
        // zero, which postRawLine relies on when it divides by the quantity.
        primeLine(operation, std::int16_t(1 + line % 3));
        detven.add();
        sum += DVT.TOTITM.toDouble();
    }
    raw->exec("COMMIT");
    return sum;
}

// The sale's lines read in key order, as the list's first page and the totals read them.
double rawLinesTotal(RawTable& detven, std::int32_t operation) {
    // Replaces whatever is in DVT, so a caller that has primed a line must add it before calling
    // this. The sum is returned so that callers can keep the reads from being optimised away.
    store::clear(data::detvenFile);
    DVT.OPERACION = operation;
    double net = 0;
    detven.forEach(data::DetvenRecord::OPERKEY, [&] { net += DVT.NETO.toDouble(); });
    return net;
}

// ---- opening the sale window ---------------------------------------------------------------------

Proc sell() {
    // Set inside the task, just before the call, so that Caja starts with the insert request in
    // place.
    SharedRequest = RequestInsert;
    co_await pos::Caja();
}

// Rows on the list's page.
int shownLines() {
    // Dereferences the window without a check, so callers make sure first that it exists.
    return ui::findWindow(saleWindow)->list(pos::caja::Lines).rowCount();
}

QString netShown() {
    return testing::control(saleWindow, pos::caja::Neto).text();
}

// The sale window open with `lines` lines listed and every event of its opening handled.
ui::Window& openSale(int lines) {
    startTask(saleWindow, &sell);
    // The window is tested first because shownLines needs it. Waiting for the exact number of rows
    // means that a list still being filled does not count as open.
    wait([&] { return ui::findWindow(saleWindow) && shownLines() == lines; }, "the sale window did not open");
    ui::Window& window = *ui::findWindow(saleWindow);
    if (!testing::waitForEventsHandled(window, 60000))
        fail("the sale window did not settle");
    return window;
}

void cancelSale() {
    testing::click(saleWindow, pos::caja::CancelButton);
    // Waits for the task to end and not only for the click to be handled, so the next startTask
    // does not meet a sale still closing.
    wait([] { return runningTasks().empty(); }, "the sale window did not close");
}

void openingWindow(benchmark::State& state) {
    for (auto _ : state) {
        const Stopwatch watch;
        openSale(cancelledLines);
        figures.openWindow.add(watch);
        // The time is recorded before cancelSale, which leaves the closing of the window out of
        // it.
        state.SetIterationTime(watch.realMs() / 1000);
        cancelSale();
    }
}

// What opening reads: the company and the defaults, the number of sales, the open sale's lines.
void openingRaw(benchmark::State& state) {
    // The tables are set up once outside the loop, so the samples hold the reads and not the
    // preparation.
    RawTable compania(*raw, data::companiaFile), defaults(*raw, data::defaultFile), venta(*raw, data::ventaFile),
        detven(*raw, data::detvenFile);
    for (auto _ : state) {
        const Stopwatch watch;
        raw->exec("BEGIN");
        compania.first();
        defaults.first();
        const std::int64_t sales = venta.count();
        // The sale to read is the larger of the company's counter and the count plus one. With
        // 50,000 sales and a counter of 49,000 it is 50,001. DoNotOptimize keeps the otherwise
        // unused total, and so the reads behind it.
        benchmark::DoNotOptimize(rawLinesTotal(detven, std::int32_t(std::max<std::int64_t>(COM.OPERACION, sales + 1))));
        raw->exec("COMMIT");
        figures.openRaw.add(watch);
        state.SetIterationTime(watch.realMs() / 1000);
    }
}

// ---- a line through RenglonesVta ------------------------------------------------------------------

ui::Control& lineControl(int number) {
    // Looks the control up on each call, because the line window is opened anew for each line and
    // a kept reference would outlive it.
    return testing::control(lineWindow, number);
}

void typeInto(int number, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(lineControl(number).widget());
    // Focus is given and its events are handled before any key is sent, so that work done on
    // entering the field cannot disturb the typed text.
    edit->setFocus();
    if (!testing::waitForEventsHandled(*ui::findWindow(lineWindow), 60000))
        fail("the line window did not take the focus");
    // Selecting the old content makes the typed text replace it instead of joining it; Return then
    // completes the field.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void settleLineWindow() {
    if (!testing::waitForEventsHandled(*ui::findWindow(lineWindow), 60000))
        fail("the line window did not settle");
}

// The four things a cashier waits for: the line window, the product found for the code typed, the
// quantity taken, the line in the sale's list with the totals.
void insertLine(const QString& code) {
    // Read before the first step, because the last step recognises the added line by the net total
    // having changed from this value.
    const QString netBefore = netShown();
    const std::vector<std::function<void()>> steps{
        [] {
            testing::click(saleWindow, pos::caja::InsertLine);
            wait([] { return ui::findWindow(lineWindow) != nullptr; }, "the line window did not open");
            settleLineWindow();
        },
        [&] {
            typeInto(pos::renglonesvta::Codigo, code);
            wait([] { return !lineControl(pos::renglonesvta::Descripcion).text().trimmed().isEmpty(); },
                 "the product was not found");
            settleLineWindow();
        },
        [] {
            typeInto(pos::renglonesvta::Cantidad, QStringLiteral("1"));
            settleLineWindow();
        },
        [&] {
            testing::click(lineWindow, pos::renglonesvta::OkButton);
            // Both conditions are needed: the line window closing alone does not show that the
            // sale's total has been brought up to date. The inserted line must therefore have a
            // net other than zero.
            wait([&] { return !ui::findWindow(lineWindow) && netShown() != netBefore; }, "the line was not added");
            if (!testing::waitForEventsHandled(*ui::findWindow(saleWindow), 60000))
                fail("the totals were not shown");
        },
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        // Each step has its own watch, while the caller's watch runs over all four. The index ties
        // a step to its label in printFigures, so the two lists must keep the same order.
        const Stopwatch watch;
        steps[step]();
        figures.lineStep[step].add(watch);
    }
}

void lineThroughWindow(benchmark::State& state) {
    // One sale window serves all the iterations, so its list grows by one line each time: the
    // first insertion meets 5 lines and the fifteenth meets 19. Opening and cancelling stay
    // outside the watch.
    openSale(cancelledLines);
    for (auto _ : state) {
        const QString code = benchsupport::shopProductCode(randomProduct());
        const Stopwatch watch;
        insertLine(code);
        figures.lineWindow.add(watch);
        state.SetIterationTime(watch.realMs() / 1000);
    }
    cancelSale();
}

// What a line adds: its product read by code, the line written, the sale's lines read again for
// the list's page and for the totals.
void lineRaw(benchmark::State& state) {
    RawTable inventar(*raw, data::inventarFile), detven(*raw, data::detvenFile);
    // This is the number under which main puts the open sale's lines, so the lines added here join
    // them and each iteration reads one more than the last.
    const std::int32_t operation = benchsupport::shopNextSale(shop);
    for (auto _ : state) {
        const QString code = benchsupport::shopProductCode(randomProduct());
        const Stopwatch watch;
        raw->exec("BEGIN IMMEDIATE");
        readProduct(inventar, code);
        primeLine(operation, 1);
        // The line must be added before the totals are read, because rawLinesTotal clears the
        // buffer that holds it.
        detven.add();
        benchmark::DoNotOptimize(rawLinesTotal(detven, operation));
        benchmark::DoNotOptimize(rawLinesTotal(detven, operation));
        raw->exec("COMMIT");
        figures.lineRaw.add(watch);
        state.SetIterationTime(watch.realMs() / 1000);
    }
}

// ---- the posting ---------------------------------------------------------------------------------

std::int32_t nextPosted = benchsupport::shopNextSale(shop) + 1;

// A new sale of 20 lines with its header as Caja leaves it for the posting.
void prepareSale() {
    // Uses up a number and leaves the header in VTA, where postSale and postRaw find it. The
    // company is read before the header is filled because the sale's date comes from COM.
    const std::int32_t operation = nextPosted++;
    const double subtotal = addSaleLines(operation, saleLines);
    pos::readFirst(data::companiaFile);
    store::clear(data::ventaFile);
    VTA.FECHA = COM.FECHA;
    VTA.OPERACION = VTA.CONSECUTIVO = operation;
    VTA.VENDENUM = 1;
    VTA.CLIENTE = QStringLiteral("Contado");
    VTA.SUBTOTAL = subtotal;
    VTA.NETO = subtotal;
}

const store::FileDecl* const postedFiles[] = {&data::companiaFile, &data::cuadreveFile, &data::detvenFile,
                                              &data::inventarFile, &data::transaFile,   &data::ventaFile};

void postingStore(benchmark::State& state) {
    // The files are opened once for the whole loop, so opening them is not part of any posting's
    // time.
    for (const store::FileDecl* file : postedFiles)
        checkStore(store::open(*file), "opening the sale's files");
    for (auto _ : state) {
        state.PauseTiming();
        // Writing the 20 lines is preparation, kept out of both the benchmark's own timing, by the
        // pause, and the sample, by starting the watch afterwards.
        prepareSale();
        state.ResumeTiming();
        const Stopwatch watch;
        const pos::SalePostingResult posted = pos::postSale(clockNow());
        figures.postStore.add(watch);
        // A refused posting would do less work and give a misleading time, so anything but Posted
        // stops the run.
        if (posted.outcome != pos::SalePosting::Posted)
            fail("the sale was not posted");
    }
    for (const store::FileDecl* file : postedFiles)
        store::close(*file);
}

// Only the three tables whose existing rows are updated take the rewrite mode. The other three are
// only read or added to, so the mode would make no difference to them.
struct RawSaleTables {
    explicit RawSaleTables(benchsupport::Rewrite rewrite)
        : compania(*raw, data::companiaFile, rewrite), cuadreve(*raw, data::cuadreveFile, rewrite),
          inventar(*raw, data::inventarFile, rewrite) {}
    RawTable compania, cuadreve, inventar;
    RawTable detven{*raw, data::detvenFile}, transa{*raw, data::transaFile}, venta{*raw, data::ventaFile};
};

// One line of the sale taken off its product, and its movement.
void postRawLine(RawSaleTables& tables, const data::DetvenRecord& line, int time) {
    readProduct(tables.inventar, line.CODIGO.text());
    // Kept before INV is overwritten, because the movement records the stock on both sides of the
    // sale: 10 in stock and 3 sold give ANTERIOR 10, CANTIDAD 3 and ACTUAL 7.
    const std::int16_t before = INV.EXISTENCIA;
    INV.EXISTENCIA = std::int16_t(before - line.CANTIDAD);
    INV.ULTVENTA = VTA.FECHA;
    // The stock's value at selling price falls by the line's total, and its value at cost by the
    // quantity times the unit cost, each rounded to two decimals.
    INV.BSPVP = (INV.BSPVP.value() - line.TOTITM.value()).rounded(2);
    INV.BSCTO = (INV.BSCTO.value() - Decimal(line.CANTIDAD) * INV.CTO.value()).rounded(2);
    tables.inventar.put();
    store::clear(data::transaFile);
    TRA.CODIGO = INV.CODIGO.text();
    TRA.DESCRIPCION = INV.DESCRIPCION.text();
    TRA.FECHA = VTA.FECHA;
    // Both parts are trimmed so that no padding comes between the formatted date and the product's
    // code.
    TRA.MESANO = Picture::parse(u"d13").formatDate(VTA.FECHA).trimmed() + INV.CODIGO.text().trimmed();
    TRA.OPERACION = QStringLiteral("Venta");
    TRA.DOCUMENTO = QString::number(VTA.OPERACION);
    TRA.QUIEN = QStringLiteral("Vendedor 1");
    TRA.HORA = time;
    TRA.ANTERIOR = before;
    TRA.CANTIDAD = line.CANTIDAD;
    TRA.ACTUAL = INV.EXISTENCIA;
    TRA.CTO = INV.CTO.value();
    // The unit price is worked back from the net: 5.61 for 3 pieces gives 1.87. The quantity must
    // not be zero.
    TRA.PVP = line.NETO.value().divided(Decimal(line.CANTIDAD), 2);
    TRA.CONSECUTIVO = VTA.OPERACION;
    TRA.INSTALACION = COM.FIA;
    tables.transa.add();
}

// The same reads and writes as the posting: the sale's lines, each product and a movement per
// line, the company's counter, the day's cash record, the sale's keys looked up and the sale added.
void postRaw(RawSaleTables& tables, int time) {
    raw->exec("BEGIN IMMEDIATE");
    std::vector<data::DetvenRecord> lines;
    store::clear(data::detvenFile);
    DVT.OPERACION = VTA.OPERACION;
    // DVT holds one line at a time, so each is copied out during the walk and the products are
    // updated from the copies afterwards.
    tables.detven.forEach(data::DetvenRecord::OPERKEY, [&] { lines.push_back(DVT); });
    for (const data::DetvenRecord& line : lines)
        postRawLine(tables, line, time);
    tables.compania.first();
    // The counter moves to one past this sale but never backwards: posting 50,010 makes it at
    // least 50,011, and a higher value stays.
    COM.OPERACION = std::max(COM.OPERACION, VTA.OPERACION + 1);
    tables.compania.put();
    store::clear(data::cuadreveFile);
    CVV.FECHA = VTA.FECHA;
    // The totals are added to an existing cash record of that date; without one this part is
    // skipped and no record is made.
    if (tables.cuadreve.get(data::CuadreveRecord::FECKEY)) {
        CVV.VENTA = (CVV.VENTA.value() + VTA.NETO.value()).rounded(2);
        CVV.CONTADO = (CVV.CONTADO.value() + VTA.NETO.value()).rounded(2);
        CVV.DESCUENTO = (CVV.DESCUENTO.value() + VTA.DESCUENTO.value()).rounded(2);
        CVV.OPERACIONES = std::int16_t(CVV.OPERACIONES + 1);
        tables.cuadreve.put();
    }
    VTA.HORA = time;
    VTA.VENDENOM = QStringLiteral("General");
    // These lookups are part of the work being compared and also a check: a key already present
    // stops the run before the sale is added.
    for (const store::KeyDecl* key : {&data::VentaRecord::FECKEY, &data::VentaRecord::OPERKEY,
                                      &data::VentaRecord::CONKEY, &data::VentaRecord::VENKEY})
        if (tables.venta.exists(*key))
            fail("the raw sale's number is taken");
    tables.venta.add();
    raw->exec("COMMIT");
}

// Does the work for both raw variants. The tables are built once with the chosen mode, and the
// sale is prepared outside the watch as in postingStore, so the samples can be compared.
void postingRaw(benchmark::State& state, benchsupport::Rewrite rewrite, Samples& samples) {
    RawSaleTables tables(rewrite);
    for (auto _ : state) {
        state.PauseTiming();
        prepareSale();
        state.ResumeTiming();
        const Stopwatch watch;
        postRaw(tables, clockNow());
        samples.add(watch);
    }
}

// Shares its name with the three-argument function above; the signature guarded expects selects
// this one at registration.
void postingRaw(benchmark::State& state) {
    postingRaw(state, benchsupport::Rewrite::ChangedColumns, figures.postRaw);
}

void postingRawWholeRows(benchmark::State& state) {
    postingRaw(state, benchsupport::Rewrite::WholeRow, figures.postRawWholeRows);
}

// ---- the table of ratios -------------------------------------------------------------------------

void printRow(const char* work, const Samples& engine, const Samples& hand) {
    // Real time comes first and processor time second, each as engine, raw and their ratio. The
    // last column is the engine's slowest sample, which a median would hide.
    std::printf("%-46s %10.2f %10.2f %7.2f %10.2f %10.2f %7.2f %8.2f\n", work, engine.realMedian(), hand.realMedian(),
                engine.realMedian() / hand.realMedian(), engine.cpuMedian(), hand.cpuMedian(),
                engine.cpuMedian() / hand.cpuMedian(), engine.realMax());
}

void printFigures() {
    std::printf("\nmedians in ms; engine = the program's own path, raw = hand-written SQLite, same run\n");
    std::printf("%-46s %10s %10s %7s %10s %10s %7s %8s\n", "work", "engine", "raw", "ratio", "engine cpu", "raw cpu",
                "ratio", "max");
    printRow("opening Caja to its first page (5 lines)", figures.openWindow, figures.openRaw);
    printRow("a line inserted with product lookup", figures.lineWindow, figures.lineRaw);
    printRow("posting of a 20-line sale", figures.postStore, figures.postRaw);
    // The same engine samples are set against the second raw variant, which shows how much of the
    // gap comes from rewriting whole rows.
    printRow("  raw rewriting whole rows, as the store does", figures.postStore, figures.postRawWholeRows);
    const char* const steps[] = {"  line window open", "  code typed, product found", "  quantity typed",
                                 "  OK: line listed, totals shown"};
    std::printf("\nthe line's steps, each one a key press or click of the cashier (ms)\n");
    std::printf("%-46s %10s %10s %10s\n", "step", "median", "cpu", "max");
    for (std::size_t step = 0; step < 4; ++step)
        std::printf("%-46s %10.2f %10.2f %10.2f\n", steps[step], figures.lineStep[step].realMedian(),
                    figures.lineStep[step].cpuMedian(), figures.lineStep[step].realMax());
}

} // namespace

// The order of registration matters: lineRaw leaves lines under the open sale's number, while
// openSale waits for exactly five, so the window benchmarks come first. Those that call
// SetIterationTime need UseManualTime; the postings pause the library's timer instead.
BENCHMARK(benchsupport::guarded<openingWindow>)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<openingRaw>)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<lineThroughWindow>)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<lineRaw>)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<postingStore>)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<postingRaw>)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::guarded<postingRawWholeRows>)->Iterations(25)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir settings;
    benchsupport::useOwnSettingsFolders(settings.path());
    int status = 0;
    try {
        environment = std::make_unique<framework::testing::Environment>();
        benchsupport::prepareShop(shop, environment->databasePath());
        raw = std::make_unique<RawDatabase>(environment->databasePath());
        // Goes through raw, so it has to follow the opening of the database, and it must precede
        // the benchmarks because openSale waits for these lines.
        addSaleLines(benchsupport::shopNextSale(shop), cancelledLines);
        benchmark::RunSpecifiedBenchmarks();
        printFigures();
    } catch (const std::exception& failure) {
        // A failure that reaches this point skips the table of figures, and the program returns 1
        // after the same cleanup as a successful run.
        std::fprintf(stderr, "bench_sale: %s\n", failure.what());
        status = 1;
    }
    // The connection is closed before the environment that supplied its database is destroyed, and
    // both go while QApplication still exists.
    raw.reset();
    environment.reset();
    benchmark::Shutdown();
    return status;
}
