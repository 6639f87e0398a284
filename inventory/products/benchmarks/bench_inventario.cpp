// The product browse `Inventario` on 10,000, 100,000 and 1,000,000 products, each of its six sort
// orders against hand-written SQLite that fetches the same rows, in the same run: the first page,
// line down, page down, a locator keystroke, and on the two ranged orders the page rebuilt after
// another line or supplier was chosen. Each engine step includes giving the list its rows. Prints
// each pair with its ratio, and the peak memory of a process that browses the whole file.

#include "bench_support.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "inventory/products/products.h"
#include "product_files.h"
#include "store/store.h"
#include "tasks/task.h"
#include "ui/window.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

using namespace orv;
using namespace orv::inventory;

namespace {

const std::vector<std::int64_t> Sizes{10000, 100000, 1000000};
QString dataFolder;

// ---- the orders ---------------------------------------------------------------------------------

// An order as the raw side sees it: its key column, the width of the range's leading component
// (0: no range) and of the component the locator types into, and the characters typed.
struct OrderCase {
    const char* name;
    int order;
    const char* keyColumn;
    int rangeWidth;
    int locatorWidth;
    const char* typed;
};

// The two orders with a range width of 10 are read within one line or supplier. For the rest the
// prefix is empty and the raw bounds take in the whole file.
const OrderCase orderCases[] = {
    {"description", inventario::ByDescription, "DESKEY", 0, 40, "ABCDEFGHIJLMPRSTV"},
    {"code", inventario::ByCode, "CODKEY", 0, 12, "123456789"},
    {"lineDescription", inventario::ByLineDescription, "LINKEY", 10, 40, "ABCGHJLMPRSV"},
    {"lineCode", inventario::ByLineCode, "LINCODKEY", 0, 10, "ABCDFGHJLMPRSTV"},
    {"supplier", inventario::BySupplier, "PROKEY", 10, 40, "ABCGHJLMPRSV"},
    {"location", inventario::ByLocation, "UBIDESKEY", 0, 10, "ABCDEFGHIJKLMNOPQRST"},
};

// Gives the text the fixed width of a key component: upper case, then filled with spaces or cut.
// "Cafe" at width 10 becomes "CAFE" and six spaces. The width counts bytes, not characters.
std::string padded(const QString& text, int width) {
    std::string bytes = text.toUpper().toStdString();
    bytes.resize(static_cast<std::size_t>(width), ' ');
    return bytes;
}

// The range's key prefix: the chosen line's or supplier's code as the key holds it.
std::string rangePrefix(const OrderCase& order, int choice) {
    if (order.rangeWidth == 0)
        return {};
    return padded(order.order == inventario::ByLineDescription ? bench::lineCode(choice)
                                                               : bench::supplierCode(choice),
                  order.rangeWidth);
}

// Sets the field of the line or supplier record that the browse takes its range from. Nothing is
// redrawn until `refreshWindow` runs, and orders without a range are left as they are.
void chooseRange(const OrderCase& order, int choice) {
    if (order.order == inventario::ByLineDescription)
        data::LIN.LINEA = bench::lineCode(choice);
    else if (order.order == inventario::BySupplier)
        data::PRO.CODIGO = bench::supplierCode(choice);
}

// ---- the browse --------------------------------------------------------------------------------

// Runs an engine step to its end; the steps measured here never wait for the user.
template <class T> T runNow(Task<T> task) {
    // A single resume has to carry the task to its end. If it is still not done, it has suspended
    // to wait for something that nobody here would deliver, so it is treated as an error instead
    // of hanging.
    task.handle().resume();
    if (!task.done())
        throw std::logic_error("a browse step waited");
    return task.handle().promise().take();
}

// The benchmarks never enter Qt's event loop, so events that the steps have queued are handled
// when this is called.
void betweenEvents() {
    QCoreApplication::processEvents();
}

// Brings the browse up in the order a running procedure would: files, window, browse, first page.
// Taking it down goes the other way: the browse was built on `procedure`, so it is released before
// `returnStep` closes that procedure's work.
struct BrowseWindow {
    BrowseWindow()
        : procedure(QStringLiteral("Inventario"), inventarioProcedure().window, inventarioProcedure().files) {
        runNow(procedure.prepareFiles());
        procedure.openWindow();
        browse = std::make_unique<browse::Browse>(procedure, inventarioProcedure().browse);
        browse->prepare();
        runNow(browse->refreshWindow());
    }
    ~BrowseWindow() {
        browse.reset();
        procedure.returnStep();
    }
    void handle(ui::EventKind kind, int key = 0, QString text = {}) {
        runNow(
            browse->handle(ui::Event{.kind = kind, .control = inventario::List, .key = key, .text = text}));
    }
    // The tab of the order shown, the range chosen, the page rebuilt as after the user's click.
    void showOrder(const OrderCase& order, int choice = 0) {
        // The range is set before the refresh that reads it. The default choice 0 is also the one
        // the raw steps use for their prefix, so both sides stay on the same rows.
        chooseRange(order, choice);
        procedure.window().control(inventario::Sheet).setChoice(order.order);
        browse->setForceRefresh();
        runNow(browse->refreshWindow());
    }
    void typeKey(char key) {
        // Empties the locator so that each key starts a search of its own: after "A", typing "B"
        // looks for "B" and not "AB". The raw side likewise searches for a single character.
        browse->setLocator({}, 0);
        handle(ui::EventKind::AlertKey, key, QString(QLatin1Char(key)));
    }

    Procedure procedure;
    std::unique_ptr<browse::Browse> browse;
};

// ---- the same rows by hand -----------------------------------------------------------------------

class RawOrder {
public:
    // Prepares two queries over one key column: `from_` starts at a given key, `after_` carries on
    // from the last row read. In both, ?1 is the low key, ?2 the high key, itself excluded, and ?3
    // the row count. The column name is pasted into the text because SQL parameters can't stand
    // for names.
    RawOrder(sqlite3* db, const char* keyColumn) {
        const std::string key = keyColumn;
        const std::string select =
            "SELECT id, " + key + ", * FROM inventar WHERE " + key + " >= ?1 AND " + key + " < ?2 ";
        from_ = prepare(db, select + "ORDER BY " + key + ", id LIMIT ?3");
        // Compares key and id together, so rows with equal keys are neither skipped nor repeated.
        // If ids 5 and 9 share a key and 5 was the last row read, the next row is 9. Comparing the
        // key alone would pass over 9.
        after_ = prepare(db, "SELECT id, " + key + ", * FROM inventar WHERE (" + key +
                                 ", id) > (?1, ?4) AND " + key + " < ?2 ORDER BY " + key + ", id LIMIT ?3");
    }
    ~RawOrder() {
        sqlite3_finalize(from_);
        sqlite3_finalize(after_);
    }
    // The rows from `low` on within the range (below `high`).
    int from(const std::string& low, const std::string& high, int rows) {
        // Passes id 0, which tells `run` to leave ?4 alone. The rows read here also set the place
        // from which `after` continues, so a walk begins with this call.
        return run(from_, low, high, rows, 0);
    }
    // The rows after the last one read.
    int after(const std::string& high, int rows) { return run(after_, lastKey_, high, rows, lastId_); }

private:
    static sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and run many times. The
        // length -1 makes it read the text up to its terminating zero.
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return statement;
    }
    int run(sqlite3_stmt* statement, const std::string& low, const std::string& high, int rows,
            std::int64_t id) {
        // Bound as blobs because SQLite sorts any text value before any blob, so text bounds would
        // not compare bytewise with blob keys. SQLITE_TRANSIENT makes SQLite copy the bytes, which
        // `after` needs: it passes `lastKey_` as the low key, and the loop below overwrites that
        // string while the statement is still running.
        sqlite3_bind_blob(statement, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, rows);
        // The statement behind `from` has just three parameters, so there is no fourth to bind
        // there.
        if (id != 0)
            sqlite3_bind_int64(statement, 4, id);
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Every column read as the record codec would, so both sides carry the same rows.
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // DoNotOptimize keeps the compiler from dropping reads whose results are not used.
                if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
            }
            // Overwritten on each row, so the last row's place remains when the loop ends. Columns
            // 0 and 1 are the id and key that both queries select first. A run that finds no row
            // leaves the earlier place standing.
            lastId_ = sqlite3_column_int64(statement, 0);
            lastKey_.assign(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            ++count;
        }
        // Readies the statement for its next run, with the parameters still bound until they are
        // replaced.
        sqlite3_reset(statement);
        return count;
    }

    sqlite3_stmt* from_ = nullptr;
    sqlite3_stmt* after_ = nullptr;
    std::string lastKey_;
    std::int64_t lastId_ = 0;
};

// ---- one file size at a time ---------------------------------------------------------------------

struct Session {
    explicit Session(std::int64_t products) : products(products) {
        // The names must be set before the window is made, because `prepareFiles` works with the
        // files they point to. The raw side then opens the same database on a read-only connection
        // of its own.
        bench::nameFiles(dataFolder, products);
        window = std::make_unique<BrowseWindow>();
        if (sqlite3_open_v2(bench::databaseOf(dataFolder, products).toUtf8().constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
    }
    // The order matters: clearing `raw` finalizes its statements, and `sqlite3_close` refuses to
    // close a connection that still has some.
    ~Session() {
        window.reset();
        raw.clear();
        sqlite3_close(db);
    }
    // Made on first use and kept for the session, so the statements of an order are prepared once
    // per file size and the place of the last row survives between calls.
    RawOrder& rawOrder(const OrderCase& order) {
        std::unique_ptr<RawOrder>& made = raw[order.keyColumn];
        if (!made)
            made = std::make_unique<RawOrder>(db, order.keyColumn);
        return *made;
    }
    int rows() const { return window->browse->rows(); }

    std::int64_t products;
    std::unique_ptr<BrowseWindow> window;
    sqlite3* db = nullptr;
    std::map<std::string, std::unique_ptr<RawOrder>> raw;
};

std::unique_ptr<Session> session;

// Gives the session for this size, with the order's tab shown. If the order is already on show,
// the page stays wherever the last step left it, so a step that needs a certain starting row must
// go there itself.
Session& sessionFor(std::int64_t products, const OrderCase& order) {
    if (!session || session->products != products) {
        // The old window must let go of its files before the new session gives the same file
        // declarations other names.
        session.reset();
        session = std::make_unique<Session>(products);
    }
    if (session->window->browse->sortOrder() != order.order)
        session->window->showOrder(order);
    return *session;
}

// The byte 0xFF occurs in no UTF-8 text, so a text key that begins with the prefix sorts below
// this bound. With an empty prefix the bound lies above all text keys.
std::string rangeEnd(const std::string& prefix) {
    return prefix + "\xFF";
}

// ---- the steps -----------------------------------------------------------------------------------

using Step = void (*)(benchmark::State&, const OrderCase*);

void firstPageEngine(benchmark::State& state, const OrderCase* order) {
    // Fetched before the loop, so opening the files and switching the order are not part of the
    // time measured.
    BrowseWindow& list = *sessionFor(state.range(0), *order).window;
    for (auto _ : state)
        list.handle(ui::EventKind::ScrollTop);
}

void firstPageRaw(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    const std::string prefix = rangePrefix(*order, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.rawOrder(*order).from(prefix, rangeEnd(prefix), s.rows()));
}

// Steps that move on through the order; near the end of the range both sides start over (not
// timed), and the event loop gets its turn now and then outside the time measured.
template <class Move, class Restart>
void walk(benchmark::State& state, int steps, Move move, Restart restart) {
    // Starting at `steps` makes the first pass call `restart`. With 100 steps, timing pauses
    // before the first move, after move 64 for events alone, and after move 100 to start over.
    // With 0 steps, each move is preceded by a restart.
    int done = steps;
    for (auto _ : state) {
        if (done >= steps || done % 64 == 0) {
            state.PauseTiming();
            betweenEvents();
            if (done >= steps) {
                restart();
                done = 0;
            }
            state.ResumeTiming();
        }
        move();
        ++done;
    }
}

// How many steps fit in the range: the chosen line or supplier holds about 1/50 or 1/500 of the file.
int stepsIn(const Session& s, const OrderCase& order, int rowsPerStep) {
    // Products are dealt to lines and suppliers at random, so these sizes are averages. For 10,000
    // products a line holds about 200 and a supplier about 20.
    const std::int64_t inRange = order.order == inventario::ByLineDescription ? s.products / bench::LineCount
                                 : order.order == inventario::BySupplier ? s.products / bench::SupplierCount
                                                                         : s.products;
    // Half the average leaves room for a smaller range, and for the page read at the restart. With
    // 20 rows per step, a line of 200 gives 5 steps and a supplier of 20 gives 10 / 20 = 0, so
    // that walk restarts before each move.
    return static_cast<int>(inRange / 2 / rowsPerStep);
}

void lineDownEngine(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    walk(
        state, stepsIn(s, *order, 1), [&] { s.window->handle(ui::EventKind::ScrollLineDown); },
        [&] {
            // Moves the selection from the top to the last line of the page, with 20 rows by 19
            // steps. From there each timed line down has to bring in a new row, which is the work
            // the raw side does.
            s.window->handle(ui::EventKind::ScrollTop);
            for (int row = 1; row < s.rows(); ++row)
                s.window->handle(ui::EventKind::ScrollLineDown);
        });
}

void lineDownRaw(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    const std::string prefix = rangePrefix(*order, 0);
    // Taken before the walk, so preparing the statements is not timed. The restart reads one page,
    // after which `after` fetches the row just below it.
    RawOrder& raw = s.rawOrder(*order);
    walk(
        state, stepsIn(s, *order, 1), [&] { benchmark::DoNotOptimize(raw.after(rangeEnd(prefix), 1)); },
        [&] { raw.from(prefix, rangeEnd(prefix), s.rows()); });
}

void pageDownEngine(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    // A step covers a whole page here, so the count of steps is divided by the rows shown.
    walk(
        state, stepsIn(s, *order, s.rows()), [&] { s.window->handle(ui::EventKind::ScrollPageDown); },
        [&] { s.window->handle(ui::EventKind::ScrollTop); });
}

void pageDownRaw(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    const std::string prefix = rangePrefix(*order, 0);
    RawOrder& raw = s.rawOrder(*order);
    walk(
        state, stepsIn(s, *order, s.rows()),
        [&] { benchmark::DoNotOptimize(raw.after(rangeEnd(prefix), s.rows())); },
        [&] { raw.from(prefix, rangeEnd(prefix), s.rows()); });
}

char typedKey(const OrderCase& order, std::mt19937_64& random) {
    const std::string keys = order.typed;
    return keys[random() % keys.size()];
}

void locatorEngine(benchmark::State& state, const OrderCase* order) {
    BrowseWindow& list = *sessionFor(state.range(0), *order).window;
    // Both sides seed with 7, so they go through the same sequence of typed keys.
    std::mt19937_64 random(7);
    for (auto _ : state)
        list.typeKey(typedKey(*order, random));
}

void locatorRaw(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    const std::string prefix = rangePrefix(*order, 0);
    std::mt19937_64 random(7);
    for (auto _ : state) {
        // The lowest key that can start with the typed character: for "A" in a ranged order, the
        // 10 bytes of the prefix, then "A" and 39 spaces. The upper bound stays the end of the
        // range, so the page fills up with rows beyond the letter, as a browse page does.
        const std::string low =
            prefix + padded(QString(QLatin1Char(typedKey(*order, random))), order->locatorWidth);
        benchmark::DoNotOptimize(s.rawOrder(*order).from(low, rangeEnd(prefix), s.rows()));
    }
}

// Another line or supplier chosen: the page rebuilt from the start of the new range.
void rangeRebuildEngine(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    int choice = 0;
    for (auto _ : state) {
        // Steps of 7 share no factor with 50 or 500, so each choice comes up once before any
        // repeats. For the lines it runs 7, 14, up to 49, then 56 % 50 = 6.
        choice = (choice + 7) %
                 (order->order == inventario::ByLineDescription ? bench::LineCount : bench::SupplierCount);
        chooseRange(*order, choice);
        runNow(s.window->browse->refreshWindow());
    }
    // Back to choice 0, which the other steps assume. `sessionFor` would not do it, since the
    // order itself has not changed.
    s.window->showOrder(*order);
}

void rangeRebuildRaw(benchmark::State& state, const OrderCase* order) {
    Session& s = sessionFor(state.range(0), *order);
    int choice = 0;
    for (auto _ : state) {
        // The same sequence of choices as on the browse side, so both fetch the same ranges.
        choice = (choice + 7) %
                 (order->order == inventario::ByLineDescription ? bench::LineCount : bench::SupplierCount);
        const std::string prefix = rangePrefix(*order, choice);
        benchmark::DoNotOptimize(s.rawOrder(*order).from(prefix, rangeEnd(prefix), s.rows()));
    }
}

// ---- memory --------------------------------------------------------------------------------------

constexpr const char* MemoryWalkOption = "--memory-walk";

// Every order shown in turn, each paged through (the ranged ones over their range, the others a
// tenth of the file), a locator keystroke per typed character, every line and supplier chosen.
void walkWholeFile(std::int64_t products) {
    for (const OrderCase& order : orderCases) {
        Session& s = sessionFor(products, order);
        // `stepsIn` covers half a range, so doubling it pages through about all of it. For 10,000
        // products and 20 rows, a line gives 5 * 2 = 10 pages, and an order without a range 10,000
        // / 10 / 20 = 50.
        const int pages =
            order.rangeWidth ? stepsIn(s, order, s.rows()) * 2 : static_cast<int>(products / 10 / s.rows());
        for (int page = 0; page < pages; ++page) {
            s.window->handle(ui::EventKind::ScrollPageDown);
            betweenEvents();
        }
        for (const char key : std::string(order.typed))
            s.window->typeKey(key);
        // Runs as many times as there are suppliers for both ranged orders; the remainder below
        // takes the lines round again. Without a range the condition fails at once.
        for (int choice = 0; order.rangeWidth && choice < bench::SupplierCount; ++choice) {
            chooseRange(order,
                        choice % (order.order == inventario::ByLineDescription ? bench::LineCount
                                                                               : bench::SupplierCount));
            runNow(s.window->browse->refreshWindow());
            betweenEvents();
        }
    }
    session.reset();
    // The number stands alone on standard output because `walkEverySize` takes all that the
    // process prints as the peak. Closing the session first does not lower it, as a peak never
    // falls.
    std::printf("%ld\n", benchsupport::ownPeakKilobytes());
}

// Each size gets a process of its own: within one process the peak of a larger file would hide
// that of a smaller one. The files must exist already, since the memory walk does not build them.
QStringList walkEverySize(const char* program) {
    QStringList peaks;
    for (std::int64_t products : Sizes) {
        QProcess walk;
        walk.start(QString::fromLocal8Bit(program),
                   {QString::fromLatin1(MemoryWalkOption), QString::number(products)});
        // -1 waits without a time limit, as a walk through the largest file can outlast the
        // default one.
        walk.waitForFinished(-1);
        peaks.append(QStringLiteral("  %1 products: VmHWM %2 KiB")
                         .arg(products, 9)
                         .arg(QString::fromLatin1(walk.readAllStandardOutput().trimmed()), 7));
    }
    return peaks;
}

// ---- the report of pairs -------------------------------------------------------------------------

class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Collects the times under their full names while the usual console lines are printed, for
        // `Finalize` to pair up. They are per iteration, in the microseconds set by
        // `registerPair`.
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %10s %10s %7s\n", "step (products)", "browse us", "raw us", "ratio");
        for (const auto& [name, engineTime] : times_) {
            // Each pair is found from its browse half. "code/lineDown/engine/10000" leads to
            // "code/lineDown/raw/10000" and is printed as "code/lineDown/10000"; the 7 is the
            // length of "/engine". If a filter left out either half, the pair gets no line.
            const std::size_t at = name.find("/engine");
            if (at == std::string::npos)
                continue;
            std::string rawName = name;
            rawName.replace(at, 7, "/raw");
            const auto raw = times_.find(rawName);
            const std::string label = name.substr(0, at) + name.substr(at + 7);
            if (raw == times_.end())
                continue;
            std::printf("%-44s %10.2f %10.2f %7.2f\n", label.c_str(), engineTime, raw->second,
                        engineTime / raw->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

// The address of `order` is kept until the benchmarks run, so it must refer to an element of
// `orderCases` and not to a local copy.
void registerPair(const char* step, Step engine, Step raw, const OrderCase& order, std::int64_t products) {
    for (const auto& [side, function] : {std::pair{"engine", engine}, std::pair{"raw", raw}})
        benchmark::RegisterBenchmark((std::string(order.name) + "/" + step + "/" + side).c_str(), function,
                                     &order)
            ->Arg(products)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir configuration;
    qputenv("ORVANEL_CONFIG_DIR", configuration.path().toUtf8());
    dataFolder = bench::folderBeside(argv[0]);
    // The branch taken by the processes that `walkEverySize` starts. It comes before the files are
    // prepared and the benchmarks registered, so the peak is that of browsing alone.
    if (argc == 3 && std::string(argv[1]) == MemoryWalkOption) {
        QApplication application(argc, argv);
        walkWholeFile(std::stoll(argv[2]));
        return 0;
    }
    bench::prepareFiles(dataFolder, Sizes);
    // Looked up before `benchmark::Initialize`, which removes the flags it knows from argv. A run
    // narrowed by a filter skips the memory walks and their report.
    const bool chosen = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_filter");
    });
    const QStringList peaks = chosen ? QStringList() : walkEverySize(argv[0]);
    QApplication application(argc, argv);
    for (std::int64_t products : Sizes) {
        for (const OrderCase& order : orderCases) {
            registerPair("firstPage", firstPageEngine, firstPageRaw, order, products);
            registerPair("lineDown", lineDownEngine, lineDownRaw, order, products);
            registerPair("pageDown", pageDownEngine, pageDownRaw, order, products);
            registerPair("locatorKey", locatorEngine, locatorRaw, order, products);
            if (order.rangeWidth)
                registerPair("rangeRebuild", rangeRebuildEngine, rangeRebuildRaw, order, products);
        }
    }
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The session holds a window, which has to go before the QApplication does.
    session.reset();
    benchmark::Shutdown();
    if (!chosen)
        std::printf("\npeak memory of a process that browses the file in every order\n%s\n",
                    qPrintable(peaks.join(u'\n')));
}
