// The sales review and the daily sales report over 1,000,000 sales of 1,000 days (1,000 a day)
// and their 1,000 daily cash records: the day list's first page with the day's three sums, the
// month list with its sums, and the daily report of a day to its first preview page, each beside
// hand-written SQLite reading the same rows through the same index, in the same run. The report's
// time is split into the store's read of the day, the laying out of its pages and the rest (the
// windows and the preview). Prints the figures and their ratios at the end.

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
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

using namespace orv;
using data::CVV;
using data::VTA;

namespace {

constexpr int dayCount = 1000;
constexpr int salesPerDay = 1000;
constexpr int waitLimitMs = 120000;
const int lastDay = today();
const int firstDay = lastDay - dayCount + 1;

struct Pair {
    double programMs = 0;
    double rawMs = 0;
    long rows = 0;
    double ratio() const { return rawMs > 0 ? programMs / rawMs : 0; }
};
Pair dayFigures, monthFigures, reportFigures;
double storeReadMs = 0, layoutMs = 0;
int reportPages = 0;

std::unique_ptr<framework::testing::Environment> environment;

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

// The rows of `table` whose key lies in the bounds, in key order, every column read; at most
// `limit` of them.
long readRaw(const char* table, const char* key, const KeyBounds& bounds, int limit = -1) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(store::databasePath(environment->dataDirectory()).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE %2 >= ?1 AND %2 < ?2 ORDER BY %2, id LIMIT ?3")
                               .arg(QLatin1String(table), QLatin1String(key))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, bounds.low.data(), int(bounds.low.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, bounds.high.data(), int(bounds.high.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, limit);
    long rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            bytes += std::size_t(sqlite3_column_bytes(statement, c));
        ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool runUntil(const std::function<bool()>& condition) {
    return framework::testing::runEventLoopUntil(condition, waitLimitMs);
}

ui::Window* review() {
    return ui::findWindow(pos::verVentasName);
}

// Chooses a date in the review's spin box as a user does and waits until the list and `sum` show
// it; the time taken.
double choose(int spin, int day, int list, int sum) {
    ui::Window* window = review();
    window->control(sum).setText({});
    QElapsedTimer clock;
    clock.start();
    qobject_cast<QSpinBox*>(window->control(spin).widget())->setValue(day);
    const bool shown = runUntil([&] { return !window->control(sum).text().isEmpty(); });
    const double ms = elapsedMs(clock);
    return shown && window->list(list).rowCount() > 0 ? ms : -1;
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
        dayFigures.programMs = ms;
        const int pageRows = review()->list(pos::verventas::DayList).rowCount();
        dayFigures.rawMs = readRawPageAndRange("venta", "FECKEY", dayBounds(day), pageRows, dayFigures.rows);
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
        monthFigures.programMs = ms;
        const int pageRows = review()->list(pos::verventas::MonthList).rowCount();
        monthFigures.rawMs = readRawPageAndRange("cuadreve", "MESKEY",
                                                 monthBounds(Picture::parse(u"d13").formatDate(dayNumber(month))),
                                                 pageRows, monthFigures.rows);
    }
}

// The day's sales read through the store, as the report's view reads them (no windows).
double storeRead(int day) {
    QElapsedTimer clock;
    clock.start();
    store::open(data::ventaFile);
    store::clear(data::ventaFile);
    VTA.FECHA = day;
    store::setToValue(data::VentaRecord::FECKEY);
    long rows = 0;
    while (store::next(data::ventaFile) == store::ErrorCode::None && VTA.FECHA == day)
        ++rows;
    store::close(data::ventaFile);
    benchmark::DoNotOptimize(rows);
    return elapsedMs(clock);
}

// The report's pages for 1,000 sales laid out and written, with no file and no window.
double layOut() {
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
    const double ms = elapsedMs(clock);
    pages.close();
    return ms;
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
        reportFigures.programMs = elapsedMs(clock);
        state.SetIterationTime(reportFigures.programMs / 1000);
        ui::Window* preview = ui::findWindow(reports::reportPreviewName);
        reportPages = preview->statusText(0).section(QLatin1Char(' '), 3).toInt();
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
        runUntil([] { return ui::findWindow(reports::reportPreviewName) == nullptr; });

        clock.restart();
        reportFigures.rows = readRaw("venta", "FECKEY", dayBounds(day));
        reportFigures.rawMs = elapsedMs(clock);
        storeReadMs = storeRead(day);
        layoutMs = layOut();
    }
}

void printFigures() {
    std::printf("\n%-52s %10s %10s %8s %6s\n", "1,000,000 sales over 1,000 days", "program ms", "raw ms", "ratio",
                "rows");
    const auto line = [](const char* what, const Pair& pair) {
        std::printf("%-52s %10.1f %10.2f %8.1f %6ld\n", what, pair.programMs, pair.rawMs, pair.ratio(), pair.rows);
    };
    line("day list's first page and its three sums", dayFigures);
    line("month list and its sums", monthFigures);
    line("daily report of 1,000 sales to its first preview page", reportFigures);
    std::printf("the report's time: the store's read of the day %.1f ms, its %d pages laid out %.1f ms, the rest "
                "(windows, filter, preview) %.1f ms\n",
                storeReadMs, reportPages, layoutMs, reportFigures.programMs - storeReadMs - layoutMs);
}

} // namespace

BENCHMARK(daySales)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(monthRecords)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(dailyReport)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    environment = std::make_unique<framework::testing::Environment>();
    reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
    fillVenta();
    fillCuadreve();
    startTask(pos::verVentasName, &pos::verVentas);
    if (!runUntil([] { return review() && !review()->control(pos::verventas::DayNet).text().isEmpty(); })) {
        std::fprintf(stderr, "the sales review did not open\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    printFigures();
    review()->close();
    runUntil([] { return runningTasks().empty(); });
    environment.reset();
    benchmark::Shutdown();
    return 0;
}
