// The receiving report of one invoice of 10 lines, through its windows, at 1,000 and at 100,000
// invoices of 10 lines each: the time from starting the report to its first preview page drawn,
// beside the time the same lines take to read by their key with hand-written SQLite, in the same
// run. Prints both and their ratio at each size.

#include "bench_support.h"
#include "raw_tables.h"
#include "framework_fixture.h"

#include "data/facitems.h"
#include "data/facturas.h"
#include "data/proveedo.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/page_view.h"
#include "inventory/receiving/receiving_report.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace orv;

namespace {

// Few enough for a single page, which receivingReport relies on when it waits for "Page 1 of 1".
constexpr int linesPerInvoice = 10;
// Ten minutes, so that a report that hangs ends the wait instead of blocking the run.
constexpr int waitLimitMs = 600000;

struct Figures {
    double firstPageMs = 0;
    double rawMs = 0;
    long rows = 0;
};
// Keyed by the number of invoices. The map's order prints the smaller size first, and a reference
// to one entry stays valid when another is added.
std::map<int, Figures> figures;

QString invoiceNumber(int invoice) {
    return QStringLiteral("F%1").arg(invoice, 7, 10, QLatin1Char('0'));
}

// Creates both files and fills them, then closes them, so the report starts with neither left open
// by the setup.
void fill(int invoices) {
    store::create(data::facitemsFile);
    store::create(data::facturasFile);
    store::open(data::facitemsFile);
    store::open(data::facturasFile);
    store::stream(data::facitemsFile);
    store::stream(data::facturasFile);
    for (int invoice = 0; invoice < invoices; ++invoice) {
        store::clear(data::facturasFile);
        data::FAC.NUMERO = invoiceNumber(invoice);
        data::FAC.PROVEEDOR = QStringLiteral("P1");
        data::FAC.RECIBIDA = QStringLiteral("JOSEFINA");
        store::add(data::facturasFile);
        for (int line = 0; line < linesPerInvoice; ++line) {
            store::clear(data::facitemsFile);
            data::FFD.NUMERO = invoiceNumber(invoice);
            data::FFD.CODIGO = QStringLiteral("C%1").arg(line);
            data::FFD.DESCRIPCION = QStringLiteral("Producto %1").arg(line);
            data::FFD.CANTIDAD = std::int16_t(line + 1);
            data::FFD.TOTCTO = Decimal::fromUnits(1000 + line, 2);
            store::add(data::facitemsFile);
        }
        // Flushes and starts streaming again after every 5,000 invoices, which is 50,000 lines.
        // With 1,000 invoices this is not reached and the flush after the loop does the work; with
        // 100,000 it happens 20 times.
        if (invoice % 5000 == 4999) {
            store::flush(data::facitemsFile);
            store::flush(data::facturasFile);
            store::stream(data::facitemsFile);
            store::stream(data::facturasFile);
        }
    }
    store::flush(data::facitemsFile);
    store::flush(data::facturasFile);
    store::close(data::facitemsFile);
    store::close(data::facturasFile);
}

// Gets the key in the form the store encodes it, so the raw read looks for the same value. It
// overwrites the FFD buffer, and closes the file again before the report is started.
std::string encodedKey(const QString& number) {
    store::open(data::facitemsFile);
    store::clear(data::facitemsFile);
    data::FFD.NUMERO = number;
    const std::string key = store::keyValue(data::FacitemsRecord::NUMKEY).value_or(std::string());
    store::close(data::facitemsFile);
    return key;
}

// Runs the event loop as the program does until `condition` holds; false after the wait limit.
bool runUntil(const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer waited;
    waited.start();
    // Tested once before the loop, so a condition that already holds costs no timer tick. After
    // that it is tested every millisecond, and before the time limit, so one met late still
    // counts.
    bool met = condition();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || waited.elapsed() > waitLimitMs)
            loop.quit();
    });
    if (!met) {
        check.start(1);
        loop.exec();
    }
    return met;
}

void receivingReport(benchmark::State& state) {
    const int invoices = int(state.range(0));
    // Each size gets its own environment, made before the files are filled and gone when the
    // function returns.
    framework::testing::Environment environment;
    fill(invoices);
    // An invoice from the middle of the file, F0000500 of 1,000, so the lines are not at either
    // end of the key.
    const QString number = invoiceNumber(invoices / 2);
    inventory::reportInvoiceNumber() = number;
    const std::string key = encodedKey(number);
    Figures& measured = figures[invoices];
    for (auto _ : state) {
        QElapsedTimer clock;
        // Started before the task, so opening the report's windows and reading its lines both
        // count.
        clock.start();
        startTask(inventory::imprirecepName, &inventory::imprirecep);
        // The result is not looked at here, because the search for the window just below tells a
        // timeout from success.
        runUntil([] { return ui::findWindow(reports::markingPreviewName) != nullptr; });
        ui::Window* preview = ui::findWindow(reports::markingPreviewName);
        if (!preview || !runUntil([&] { return preview->statusText(0) == u"Page 1 of 1"; })) {
            state.SkipWithError("the preview did not show");
            return;
        }
        // repaint draws at once, where update would only queue the drawing, so the time includes
        // the page being painted.
        if (auto* grid = preview->clientWidget()->findChild<reports::PageGridView*>())
            grid->repaint();
        measured.firstPageMs = double(clock.nsecsElapsed()) / 1e6;
        // The library expects seconds, so 250 ms is passed as 0.25.
        state.SetIterationTime(measured.firstPageMs / 1000);
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
        // Waits for the report to end before the raw read, so the two do not overlap. This wait is
        // in neither figure.
        runUntil([] { return runningTasks().empty(); });
        clock.restart();
        measured.rows = benchsupport::readRowsByKey(store::databasePath(environment.dataDirectory()),
                                                    "facitems", "NUMKEY", key);
        measured.rawMs = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["first_page_ms"] = measured.firstPageMs;
    state.counters["raw_sqlite_ms"] = measured.rawMs;
}

} // namespace

// One iteration per size, timed by the value the function sets, not by the library's clock.
BENCHMARK(receivingReport)->Arg(1000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before QApplication is built, which picks its platform then. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir settings;
    benchsupport::useOwnSettingsFolders(settings.path());
    reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-36s %12s %12s %8s %6s\n", "receiving report, one invoice", "report ms", "raw ms", "ratio",
                "lines");
    // A skipped run leaves its entry at zero, and the ratio is then printed as 0.0 instead of
    // dividing by zero.
    for (const auto& [invoices, measured] : figures)
        std::printf("%-36s %12.1f %12.3f %8.1f %6ld\n", qPrintable(QStringLiteral("at %1 invoices").arg(invoices)),
                    measured.firstPageMs, measured.rawMs,
                    measured.rawMs > 0 ? measured.firstPageMs / measured.rawMs : 0.0, measured.rows);
    benchmark::Shutdown();
    return 0;
}
