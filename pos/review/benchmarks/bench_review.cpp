// The sales review and the daily sales report over 1,000,000 sales of 1,000 days (1,000 a day)
// and their 1,000 daily cash records: the day list's first page with the day's three sums, the
// month list with its sums, and the daily report of a day to its first preview page, each beside
// hand-written SQLite reading the same rows through the same index, in the same run. The report's
// time is split into the store's read of the day, the laying out of its pages, the preview of
// those pages and the rest. Prints the medians of the iterations and their ratios at the end.

#include "framework_fixture.h"

#include "data/cuadreve.h"
#include "data/venta.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/report_preview.h"
#include "pos/review/sales_review.h"
#include "pos/sales_report/daily_sales_report.h"
#include "report/report.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace orv;
using data::CVV;
using data::VTA;

namespace {

constexpr int dayCount = 1000;
constexpr int salesPerDay = 1000;
constexpr int waitLimitMs = 120000;
const int lastDay = today();
const int firstDay = lastDay - dayCount + 1;

// The times of the iterations; the median is reported, as the machine may be busy now and then.
struct Samples {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double median() const {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Pair {
    Samples program;
    Samples raw;
    long rows = 0;
    double ratio() const { return raw.median() > 0 ? program.median() / raw.median() : 0; }
};
Pair dayFigures, monthFigures, reportFigures;
Samples storeReadMs, layoutMs, previewMs;
int reportPages = 0;

std::unique_ptr<framework::testing::Environment> environment;
// The hand-written reads' own connection, open for the whole run as the program's is.
sqlite3* rawDb = nullptr;

double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

void fillVenta() {
    store::create(data::ventaFile);
    store::open(data::ventaFile);
    store::stream(data::ventaFile);
    std::int32_t operation = 0;
    for (int day = firstDay; day <= lastDay; ++day) {
        for (int sale = 0; sale < salesPerDay; ++sale) {
            store::clear(data::ventaFile);
            VTA.FECHA = day;
            VTA.OPERACION = ++operation;
            VTA.CONSECUTIVO = operation;
            VTA.VENDENUM = 1;
            VTA.VENDENOM = QStringLiteral("General");
            VTA.CLIENTE = QStringLiteral("Contado");
            VTA.HORA = 3240001 + sale * 2000;
            VTA.SUBTOTAL = Decimal::fromUnits(10000 + (operation * 37) % 900000, 4);
            VTA.DESCUENTO = Decimal::fromUnits((operation * 13) % 5000, 4);
            VTA.NETO = VTA.SUBTOTAL.value() - VTA.DESCUENTO.value();
            store::add(data::ventaFile);
        }
        store::flush(data::ventaFile);
        store::stream(data::ventaFile);
    }
    store::flush(data::ventaFile);
    store::close(data::ventaFile);
}

void fillCuadreve() {
    store::create(data::cuadreveFile);
    store::open(data::cuadreveFile);
    store::stream(data::cuadreveFile);
    for (int day = firstDay; day <= lastDay; ++day) {
        store::clear(data::cuadreveFile);
        CVV.FECHA = day;
        CVV.MESANO = Picture::parse(u"d13").formatDate(day);
        CVV.VENTA = Decimal::fromUnits(day % 100000 * 100, 2);
        CVV.CONTADO = CVV.VENTA.value();
        CVV.OPERACIONES = salesPerDay;
        store::add(data::cuadreveFile);
    }
    store::flush(data::cuadreveFile);
    store::close(data::cuadreveFile);
}

// The key values that bound a range: from `low` (included) to `high` (excluded).
struct KeyBounds {
    store::KeyValue low, high;
};

KeyBounds dayBounds(int day) {
    store::clear(data::ventaFile);
    VTA.FECHA = day;
    const store::KeyValue low = store::keyValue(data::VentaRecord::FECKEY).value_or(store::KeyValue());
    VTA.FECHA = day + 1;
    return {low, store::keyValue(data::VentaRecord::FECKEY).value_or(store::KeyValue())};
}

KeyBounds monthBounds(const QString& month) {
    store::clear(data::cuadreveFile);
    CVV.MESANO = month;
    const store::KeyValue low = store::keyValue(data::CuadreveRecord::MESKEY).value_or(store::KeyValue());
    CVV.FECHA = std::numeric_limits<std::int32_t>::max();
    CVV.NUMERO = 255;
    store::KeyValue high = store::keyValue(data::CuadreveRecord::MESKEY).value_or(store::KeyValue());
    high.push_back('\xff');
    return {low, high};
}

// A column read in its stored type (numbers are not made texts), reduced to a number to keep.
std::size_t columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return std::size_t(sqlite3_column_int64(statement, column) & 1);
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column) > 0 ? 1 : 0;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return std::size_t(sqlite3_column_bytes(statement, column));
    default:
        return 0;
    }
}

// The rows of `table` whose key lies in the bounds, in key order, every column read; at most
// `limit` of them.
long readRaw(const char* table, const char* key, const KeyBounds& bounds, int limit = -1) {
    const QByteArray sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 >= ?1 AND %2 < ?2 ORDER BY %2, id LIMIT ?3")
            .arg(QLatin1String(table), QLatin1String(key))
            .toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(rawDb, sql.constData(), -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, bounds.low.data(), int(bounds.low.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, bounds.high.data(), int(bounds.high.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, limit);
    long rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            bytes += columnValue(statement, c);
        ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(statement);
    return rows;
}

bool runUntil(const std::function<bool()>& condition) {
    return framework::testing::runEventLoopUntil(condition, waitLimitMs);
}

ui::Window* review() {
    return ui::findWindow(pos::verVentasName);
}

// Chooses a date in the review's spin box as a user does and waits until the review has handled
// it: the list filled and the sums shown. The time taken; -1 when the list stayed empty or `sum`
// shows nothing summed.
double choose(int spin, int day, int list, int sum) {
    ui::Window* window = review();
    QElapsedTimer clock;
    clock.start();
    qobject_cast<QSpinBox*>(window->control(spin).widget())->setValue(day);
    const bool handled = ui::testing::waitForEventsHandled(*window, waitLimitMs);
    const double ms = elapsedMs(clock);
    const bool shown = window->list(list).rowCount() > 0 && window->control(sum).text().trimmed() != u"0,00";
    return handled && shown ? ms : -1;
}

// The same rows as the list and its sums: its first page and the whole range.
double readRawPageAndRange(const char* table, const char* key, const KeyBounds& bounds, int pageRows,
                           long& rows) {
    QElapsedTimer clock;
    clock.start();
    readRaw(table, key, bounds, pageRows);
    rows = readRaw(table, key, bounds);
    return elapsedMs(clock);
}

void daySales(benchmark::State& state) {
    int day = lastDay - 500;
    for (auto _ : state) {
        const double ms = choose(pos::verventas::Day, ++day, pos::verventas::DayList, pos::verventas::DayNet);
        if (ms < 0) {
            state.SkipWithError("the day's sums did not show");
            return;
        }
        state.SetIterationTime(ms / 1000);
        dayFigures.program.add(ms);
        const int pageRows = review()->list(pos::verventas::DayList).rowCount();
        dayFigures.raw.add(readRawPageAndRange("venta", "FECKEY", dayBounds(day), pageRows, dayFigures.rows));
    }
}

void monthRecords(benchmark::State& state) {
    QDate month = dateOfDay(lastDay).addMonths(-20);
    for (auto _ : state) {
        month = month.addMonths(1);
        const double ms = choose(pos::verventas::Month, dayNumber(month), pos::verventas::MonthList,
                                 pos::verventas::MonthSales);
        if (ms < 0) {
            state.SkipWithError("the month's sums did not show");
            return;
        }
        state.SetIterationTime(ms / 1000);
        monthFigures.program.add(ms);
        const int pageRows = review()->list(pos::verventas::MonthList).rowCount();
        monthFigures.raw.add(readRawPageAndRange(
            "cuadreve", "MESKEY", monthBounds(Picture::parse(u"d13").formatDate(dayNumber(month))), pageRows,
            monthFigures.rows));
    }
}

// The day's sales read through the store of an open file, as the report's view reads them (no
// windows, no filter).
double storeRead(int day) {
    store::open(data::ventaFile);
    QElapsedTimer clock;
    clock.start();
    store::clear(data::ventaFile);
    VTA.FECHA = day;
    store::setToValue(data::VentaRecord::FECKEY);
    long rows = 0;
    while (store::next(data::ventaFile) == store::ErrorCode::None && VTA.FECHA == day)
        ++rows;
    const double ms = elapsedMs(clock);
    store::close(data::ventaFile);
    benchmark::DoNotOptimize(rows);
    return ms;
}

report::PreviewQueue previewedPages;

Proc previewOnly() {
    co_await reports::ReportPreview(previewedPages);
}

// The time from starting a preview of `queue` to its first page shown; -1 when it did not show.
double previewTime(const report::PreviewQueue& queue) {
    previewedPages = queue;
    QElapsedTimer clock;
    clock.start();
    startTask(QStringLiteral("previewOnly"), &previewOnly);
    ui::Window* preview = nullptr;
    const bool shown = runUntil([&preview] {
        preview = ui::findWindow(reports::reportPreviewName);
        return preview && preview->statusText(0).startsWith(QStringLiteral("Page 1 of"));
    });
    const double ms = elapsedMs(clock);
    if (preview)
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
    runUntil([] { return ui::findWindow(reports::reportPreviewName) == nullptr; });
    return shown ? ms : -1;
}

// The report's pages for 1,000 sales laid out and written, with no file and no window, then
// those pages alone in the preview.
void layOutAndPreview() {
    report::Report pages(pos::dailySalesLayout());
    QElapsedTimer clock;
    clock.start();
    pages.begin();
    report::ValueMap values;
    for (int sale = 1; sale <= salesPerDay; ++sale) {
        values.set(QStringLiteral("VTA:OPERACION"), std::int64_t(sale));
        values.set(QStringLiteral("VTA:HORA"), std::int64_t(3240001 + sale * 2000));
        values.set(QStringLiteral("VTA:SUBTOTAL"), Decimal::fromUnits(10000 + sale * 37, 4));
        values.set(QStringLiteral("VTA:DESCUENTO"), Decimal::fromUnits(sale * 13, 4));
        values.set(QStringLiteral("VTA:NETO"), Decimal::fromUnits(10000 + sale * 24, 4));
        pages.detail(values);
    }
    pages.end(values);
    layoutMs.add(elapsedMs(clock));
    previewMs.add(previewTime(pages.queue()));
    pages.close();
}

void dailyReport(benchmark::State& state) {
    int day = lastDay - 300;
    for (auto _ : state) {
        pos::reportDate() = ++day;
        QElapsedTimer clock;
        clock.start();
        startTask(pos::informeVentaDiariaName, &pos::InformeVentaDiaria);
        const bool shown = runUntil([] {
            const ui::Window* preview = ui::findWindow(reports::reportPreviewName);
            return preview && preview->statusText(0).startsWith(QStringLiteral("Page 1 of"));
        });
        if (!shown) {
            state.SkipWithError("the preview did not show");
            return;
        }
        const double ms = elapsedMs(clock);
        reportFigures.program.add(ms);
        state.SetIterationTime(ms / 1000);
        ui::Window* preview = ui::findWindow(reports::reportPreviewName);
        reportPages = preview->statusText(0).section(QLatin1Char(' '), 3).toInt();
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
        runUntil([] { return ui::findWindow(reports::reportPreviewName) == nullptr; });

        clock.restart();
        reportFigures.rows = readRaw("venta", "FECKEY", dayBounds(day));
        reportFigures.raw.add(elapsedMs(clock));
        storeReadMs.add(storeRead(day));
        layOutAndPreview();
    }
}

void printFigures() {
    std::printf("\n%-52s %10s %10s %8s %6s\n", "1,000,000 sales over 1,000 days", "program ms", "raw ms",
                "ratio", "rows");
    const auto line = [](const char* what, const Pair& pair) {
        std::printf("%-52s %10.1f %10.2f %8.1f %6ld\n", what, pair.program.median(), pair.raw.median(),
                    pair.ratio(), pair.rows);
    };
    line("day list's first page and its three sums", dayFigures);
    line("month list and its sums", monthFigures);
    line("daily report of 1,000 sales to its first preview page", reportFigures);
    const double rest =
        reportFigures.program.median() - storeReadMs.median() - layoutMs.median() - previewMs.median();
    std::printf(
        "the report's time: the store's read of the day %.1f ms, its %d pages laid out %.1f ms, the "
        "preview to its first page %.1f ms, the rest (progress window, 25 sales a timer event, filter) "
        "%.1f ms\n",
        storeReadMs.median(), reportPages, layoutMs.median(), previewMs.median(), rest);
}

} // namespace

BENCHMARK(daySales)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(monthRecords)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(dailyReport)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    environment = std::make_unique<framework::testing::Environment>();
    reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
    fillVenta();
    fillCuadreve();
    sqlite3_open_v2(store::databasePath(environment->dataDirectory()).toUtf8().constData(), &rawDb,
                    SQLITE_OPEN_READONLY, nullptr);
    startTask(pos::verVentasName, &pos::verVentas);
    if (!runUntil([] { return review() && !review()->control(pos::verventas::DayNet).text().isEmpty(); })) {
        std::fprintf(stderr, "the sales review did not open\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printFigures();
    ui::testing::click(pos::verVentasName, pos::verventas::CloseButton);
    runUntil([] { return runningTasks().empty(); });
    sqlite3_close(rawDb);
    environment.reset();
    benchmark::Shutdown();
    return 0;
}
