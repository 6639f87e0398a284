// The stock report over 100,000 products, through its windows: the time from starting the report
// to the first preview page drawn, and to the last page drawn after "Last page(s)"; beside them
// the time the same rows take to read in LINKEY order with hand-written SQLite, in the same run.
// Prints both and their ratios at the end.

#include "bench_support.h"
#include "framework_fixture.h"

#include "data/inventar.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/page_view.h"
#include "inventory/stock_report/stock_report.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace orv;

namespace {

// Rows that fillInventar adds; it is also the modulus of the description formula there, so a new
// count must stay free of the factor 7919 for the descriptions to remain distinct.
constexpr int productCount = 100000;
// Ten minutes, allowed to each wait separately rather than to the whole run.
constexpr int waitLimitMs = 600000;

// Written by stockReport and printed by main once the benchmark has run. The times stay 0 when a
// run is skipped before reaching them, and main guards its divisions for that case.
struct Figures {
    double firstPageMs = 0;
    double lastPageMs = 0;
    double rawMs = 0;
    int pages = 0;
    long rows = 0;
};
Figures figures;

// Global because stockReport needs its data directory, while main creates it after the
// QApplication and resets it before the application is destroyed.
std::unique_ptr<framework::testing::Environment> environment;

// Writes the rows with formulas instead of random numbers, so two runs measure the same data. The
// largest product, 99,999 * 7919 = 791,892,081, still fits an int.
void fillInventar() {
    static const char* const lines[] = {"",         "ALIMENTOS", "BEBIDAS",    "CHARCUTERIA", "FERRETERIA",
                                        "LIMPIEZA", "PAPELERIA", "PERFUMERIA", "VIVERES"};
    store::create(data::inventarFile);
    store::open(data::inventarFile);
    store::stream(data::inventarFile);
    for (int i = 0; i < productCount; ++i) {
        store::clear(data::inventarFile);
        data::INV.CODIGO = QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
        // 7919 shares no factor with 100,000, so each description occurs once, and consecutive
        // rows land far apart in the key: row 1 gets 007919, row 2 gets 015838, row 13 wraps round
        // to 002947.
        data::INV.DESCRIPCION =
            QStringLiteral("Producto %1").arg((i * 7919) % productCount, 6, 10, QLatin1Char('0'));
        // The nine names, the empty one included, take turns: the empty line gets 11,112 rows and
        // the other eight 11,111 each.
        data::INV.LINEA = QString::fromLatin1(lines[i % 9]);
        data::INV.EXISTENCIA = std::int16_t(i % 250);
        // Units are hundredths: costs run from 1.00 (row 0) to at most 500.99.
        const Decimal cost = Decimal::fromUnits(100 + (i * 37) % 50000, 2);
        data::INV.CTO = cost;
        data::INV.PVP = Decimal::fromUnits(150 + (i * 53) % 80000, 2);
        // The report prints and adds up this stored product and does not multiply for itself. Row
        // 3 costs 1.00 + 1.11 = 2.11 and has a stock of 3, so it stores 6.33.
        data::INV.BSCTO = (cost * Decimal(i % 250)).rounded(2);
        store::add(data::inventarFile);
        // Flushes after rows 4999, 9999 and so on, and starts streaming again for the next batch.
        // Row 99,999 meets the condition too, so the flush after the loop ends a batch without
        // rows.
        if (i % 5000 == 4999) {
            store::flush(data::inventarFile);
            store::stream(data::inventarFile);
        }
    }
    store::flush(data::inventarFile);
    store::close(data::inventarFile);
}

// Every row of `inventar` in LINKEY order (duplicates in record order), every column read.
long readRaw(const QString& database) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM inventar ORDER BY LINKEY, id", -1, &statement, nullptr);
    long rows = 0;
    // A checksum of no meaning in itself: it gives each column read a result that is used.
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // Reading by the stored type avoids conversions that would add to the raw time; nulls
            // add nothing.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                bytes += std::size_t(sqlite3_column_int64(statement, c) & 1);
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, c) > 0 ? 1 : 0;
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                bytes += std::size_t(sqlite3_column_bytes(statement, c));
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    // Keeps the compiler from dropping the sum, and with it the work of reading the columns.
    benchmark::DoNotOptimize(bytes);
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool runUntil(const std::function<bool()>& condition) {
    return framework::testing::runEventLoopUntil(condition, waitLimitMs);
}

// Waits until the preview shows `status` and its page area has been drawn.
bool shown(ui::Window* preview, const QRegularExpression& status) {
    if (!runUntil([&] { return status.match(preview->statusText(0)).hasMatch(); }))
        return false;
    // repaint() draws before it returns, where update() would only queue the drawing, so a clock
    // read after this call includes the painted page.
    if (auto* grid = preview->clientWidget()->findChild<reports::PageGridView*>())
        grid->repaint();
    return true;
}

// One clock runs from the start of the task through both pages, so the last-page time contains the
// first-page time. Closing the preview and the raw read come after both readings and count in
// neither.
void stockReport(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        startTask(inventory::existenciasInventarioName, &inventory::ExistenciasInventario);
        // The result is not needed: the window is looked up again below, and a null pointer there
        // ends the run with an error.
        runUntil([] { return ui::findWindow(reports::markingPreviewName) != nullptr; });
        ui::Window* preview = ui::findWindow(reports::markingPreviewName);
        if (!preview || !shown(preview, QRegularExpression(QStringLiteral("^Page 1 of (\\d+)$")))) {
            state.SkipWithError("the preview did not show");
            return;
        }
        const double first = double(clock.nsecsElapsed()) / 1e6;
        // Takes the number that ends the status text, so "Page 1 of 1852" gives 1852; the wait for
        // the last page is built from it.
        figures.pages =
            QRegularExpression(QStringLiteral("(\\d+)$")).match(preview->statusText(0)).captured(1).toInt();
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("last"))->trigger();
        if (!shown(preview, QRegularExpression(QStringLiteral("^Page %1 of").arg(figures.pages)))) {
            state.SkipWithError("the last page did not show");
            return;
        }
        const double last = double(clock.nsecsElapsed()) / 1e6;
        // The benchmark library expects seconds here, hence the division of the milliseconds by
        // 1000.
        state.SetIterationTime(last / 1000);
        figures.firstPageMs = first;
        figures.lastPageMs = last;
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
        // Waits for the report's task to finish so that it does not compete with the raw read
        // timed next.
        runUntil([] { return runningTasks().empty(); });

        clock.restart();
        figures.rows = readRaw(store::databasePath(environment->dataDirectory()));
        figures.rawMs = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["first_page_ms"] = figures.firstPageMs;
    state.counters["last_page_ms"] = figures.lastPageMs;
    state.counters["raw_sqlite_ms"] = figures.rawMs;
    state.counters["pages"] = figures.pages;
}

} // namespace

// Manual time makes the library report the value given to SetIterationTime instead of the whole
// loop body, which also holds the raw read. One iteration suits Figures, which keeps a single run.
BENCHMARK(stockReport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform while being constructed; a value
    // already set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir settings;
    // Redirects the settings before the environment and the report run, to a folder that is
    // removed when main ends.
    benchsupport::useOwnSettingsFolders(settings.path());
    environment = std::make_unique<framework::testing::Environment>();
    reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
    fillInventar();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-40s %12s %12s %8s\n", "stock report, 100,000 products", "report ms", "raw ms", "ratio");
    std::printf("%-40s %12.1f %12.1f %8.1f\n", "to the first preview page", figures.firstPageMs,
                figures.rawMs, figures.rawMs > 0 ? figures.firstPageMs / figures.rawMs : 0.0);
    std::printf("%-40s %12.1f %12.1f %8.1f\n", "to the last page", figures.lastPageMs, figures.rawMs,
                figures.rawMs > 0 ? figures.lastPageMs / figures.rawMs : 0.0);
    std::printf("rows read raw: %ld, pages: %d\n", figures.rows, figures.pages);
    environment.reset();
    benchmark::Shutdown();
    return 0;
}
