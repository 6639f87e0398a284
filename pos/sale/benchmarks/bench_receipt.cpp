// The receipt of a 20-line sale among 1,000,000 past sale lines: the time from starting it to its
// preview page shown, beside the time hand-written SQLite takes to read the sale's lines in the
// same run. Prints both and their ratio at the end.

#include "bench_support.h"
#include "raw_tables.h"
#include "framework_fixture.h"

#include "data/compania.h"
#include "data/detven.h"
#include "data/venta.h"
#include "framework/reports/report_preview.h"
#include "pos/sale/receipt.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace orv;

namespace {

// Fills the sale-line table with 50,001 sales of 20 lines, prints the last one through the
// program's own receipt, then reads the same lines with raw SQLite. The record buffers are shared:
// fillDetven writes through DVT, printSale leaves the header in COM and VTA for the receipt, and
// the raw read takes its key from DVT. The table must be filled before the benchmark runs, and the
// results stay in a global so that main can print them afterwards.
constexpr int linesPerSale = 20;
constexpr int pastSales = 50000; // 1,000,000 lines
constexpr std::int32_t sale = pastSales + 1;
constexpr int waitLimitMs = 60000;

struct Figures {
    double previewMs = 0;
    double rawMs = 0;
    long rows = 0;
};
Figures figures;

std::unique_ptr<framework::testing::Environment> environment;

void fillDetven() {
    store::create(data::detvenFile);
    store::open(data::detvenFile);
    store::stream(data::detvenFile);
    for (std::int32_t operation = 1; operation <= sale; ++operation) {
        for (int line = 0; line < linesPerSale; ++line) {
            // The buffer is shared by all the lines, so it is cleared to keep one line's values
            // out of the next.
            store::clear(data::detvenFile);
            data::DVT.OPERACION = operation;
            data::DVT.CONSECUTIVO = operation;
            data::DVT.CODIGO = QStringLiteral("P%1").arg(line);
            data::DVT.DESCRIPCION = QStringLiteral("Producto %1").arg(line);
            data::DVT.CANTIDAD = std::int16_t(line % 3 + 1);
            data::DVT.PVP = Decimal::fromUnits(150 + line * 37, 2);
            data::DVT.TOTITM = Decimal(data::DVT.CANTIDAD) * data::DVT.PVP.value();
            store::add(data::detvenFile);
        }
        // The stream is flushed and begun again every 20,000 lines. Sale 50,001 falls after the
        // last such point, so the flush after the loop is what ends its stream.
        if (operation % 1000 == 0) {
            store::flush(data::detvenFile);
            store::stream(data::detvenFile);
        }
    }
    store::flush(data::detvenFile);
    store::close(data::detvenFile);
}

bool runUntil(const std::function<bool()>& condition) {
    return framework::testing::runEventLoopUntil(condition, waitLimitMs);
}

Proc printSale() {
    data::COM.RAZON = QStringLiteral("Bodega La Esquina");
    data::VTA.OPERACION = sale;
    data::VTA.FECHA = 81000;
    co_await pos::ComprobanteVenta();
}

void receipt(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        startTask(pos::comprobanteVentaName, &printSale);
        const bool shown = runUntil([] {
            const ui::Window* preview = ui::findWindow(reports::reportPreviewName);
            return preview && preview->statusText(0) == QStringLiteral("Page 1 of 1");
        });
        // runUntil returns false once the 60 seconds have passed, and the figures then keep their
        // zeros.
        if (!shown) {
            state.SkipWithError("the preview did not show");
            return;
        }
        // The time is taken before the preview is closed, so closing it is not counted.
        // SetIterationTime expects seconds, hence the division.
        figures.previewMs = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(figures.previewMs / 1000);
        ui::findWindow(reports::reportPreviewName)->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
        // The receipt's task has to end before DVT is filled for the raw read, because both use
        // the same buffers.
        runUntil([] { return runningTasks().empty(); });

        data::DVT.OPERACION = sale;
        const store::KeyValue key = store::keyValue(data::DetvenRecord::OPERKEY).value_or(store::KeyValue());
        // The clock restarts once the key is built, so only the raw read is timed.
        clock.restart();
        figures.rows = benchsupport::readRowsByKey(store::databasePath(environment->dataDirectory()),
                                                    "detven", "OPERKEY", key);
        figures.rawMs = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["preview_ms"] = figures.previewMs;
    state.counters["raw_sqlite_ms"] = figures.rawMs;
}

} // namespace

BENCHMARK(receipt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so the default has to be set before
    // that; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir settings;
    benchsupport::useOwnSettingsFolders(settings.path());
    environment = std::make_unique<framework::testing::Environment>();
    fillDetven();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-44s %12s %12s %8s\n", "receipt of 20 lines among 1,000,000", "receipt ms", "raw ms", "ratio");
    // A raw time of zero prints a ratio of 0.0 instead of dividing by it.
    std::printf("%-44s %12.1f %12.3f %8.1f\n", "to its preview page", figures.previewMs, figures.rawMs,
                figures.rawMs > 0 ? figures.previewMs / figures.rawMs : 0.0);
    std::printf("lines read raw: %ld\n", figures.rows);
    environment.reset();
    benchmark::Shutdown();
    return 0;
}
