// The paged browse over `proveedo` by name (the supplier list) against hand-written SQLite that
// fetches the same rows, in the same run, on 10,000 and 1,000,000 suppliers with random names:
// the first page, line down and page down and page up at the page's edge, a locator keystroke,
// a thumb drag to 50 and the refresh after an update. Each engine step includes giving the list
// its rows. Prints each pair and its ratio, the locator keystroke with the list repainted, and
// the process's peak memory after each file size.
//
// The files are built once by a child process and kept beside the program
// (bench_browse_data/<count>), so that the peak memory shown is the browsing's alone.

#include "bench_support.h"
#include "data/proveedo.h"
#include "framework/browse/browse.h"
#include "store/store.h"
#include "tasks/task.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/window.h"
#include "values/cp1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace orv;
using orv::data::PRO;

namespace {

constexpr int ListControl = 1;
constexpr int ChangeButton = 4;
constexpr std::size_t NameWidth = 40;
const std::vector<std::int64_t> Sizes{10000, 100000, 1000000};
QString programFolder;

// ---- the files -----------------------------------------------------------------------------------

QString dataFolder(std::int64_t suppliers) {
    return programFolder + QStringLiteral("/bench_browse_data/%1").arg(suppliers);
}

void nameFile(std::int64_t suppliers) {
    QDir().mkpath(dataFolder(suppliers));
    store::setFileName(data::proveedoFile, store::recordFileName(store::databasePath(dataFolder(suppliers)),
                                                                 QStringLiteral("proveedo")));
}

QString randomName(std::mt19937_64& random) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ      ";
    const std::size_t length = 6 + random() % 30;
    QString name;
    for (std::size_t i = 0; i < length; ++i)
        name.append(QLatin1Char(letters[random() % (i == 0 ? 26 : sizeof letters - 1)]));
    return name;
}

bool fileHolds(std::int64_t suppliers) {
    if (store::open(data::proveedoFile) != store::ErrorCode::None)
        return false;
    const bool complete = store::records(data::proveedoFile) == suppliers;
    store::close(data::proveedoFile);
    return complete;
}

void buildFile(std::int64_t suppliers) {
    std::mt19937_64 random(static_cast<std::uint64_t>(suppliers));
    if (store::create(data::proveedoFile) != store::ErrorCode::None ||
        store::open(data::proveedoFile) != store::ErrorCode::None)
        throw std::runtime_error("cannot create proveedo");
    store::stream(data::proveedoFile);
    for (std::int64_t i = 0; i < suppliers; ++i) {
        store::clear(data::proveedoFile);
        PRO.CODIGO = QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0'));
        PRO.NOMBRE = randomName(random);
        PRO.CIUDAD = QStringLiteral("CARACAS");
        PRO.TLF = QStringLiteral("0212-5550000");
        if (store::add(data::proveedoFile) != store::ErrorCode::None)
            throw std::runtime_error("cannot add a supplier");
    }
    store::flush(data::proveedoFile);
    store::close(data::proveedoFile);
}

// Builds the missing files in a child process.
void makeFiles() {
    benchsupport::makeFilesInChild(
        Sizes, {.records = "suppliers", .name = nameFile, .holds = fileHolds, .build = buildFile});
}

// ---- the browse ---------------------------------------------------------------------------------

Proc unchangedUpdate() {
    SharedRequest = RequestNone;
    SharedResponse = ResponseCompleted;
    co_return;
}

browse::BrowseSettings supplierList() {
    browse::BrowseSettings list;
    list.file = &data::proveedoFile;
    list.orders = {{.key = &data::ProveedoRecord::NOMKEY,
                    .field = &data::ProveedoRecord::NOMBRE,
                    .locator = browse::LocatorKind::Incremental,
                    .locatorLength = 30}};
    list.columns = {&data::ProveedoRecord::CODIGO, &data::ProveedoRecord::NOMBRE,
                    &data::ProveedoRecord::CIUDAD, &data::ProveedoRecord::TLF};
    list.buttons = {.insert = 3, .change = ChangeButton, .remove = 5, .close = 8};
    list.update = &unchangedUpdate;
    return list;
}

ui::WindowLayout supplierWindow() {
    return {
        .caption = "Actualizar Proveedores",
        .size = {340, 200},
        .controls = {
            {.number = ListControl,
             .kind = ui::ControlKind::List,
             .at = {4, 4, 332, 170},
             .format = "44L(2)|M~CODIGO~@s10@137L(2)|M~NOMBRE~@s40@80L(2)|M~CIUDAD~@s20@52L(2)|M~TLF~@s12@"},
            {.number = 3, .kind = ui::ControlKind::Button, .at = {4, 180, 50, 14}, .text = "&Incorporar"},
            {.number = ChangeButton,
             .kind = ui::ControlKind::Button,
             .at = {60, 180, 50, 14},
             .text = "&Modificar"},
            {.number = 5, .kind = ui::ControlKind::Button, .at = {116, 180, 50, 14}, .text = "&Eliminar"},
            {.number = 8, .kind = ui::ControlKind::Button, .at = {172, 180, 50, 14}, .text = "&Cerrar"}}};
}

// Runs an engine step to its end; the steps measured here never wait for the user.
template <class T> T runNow(Task<T> task) {
    task.handle().resume();
    if (!task.done())
        throw std::logic_error("a browse step waited");
    return task.handle().promise().take();
}

// What the event loop does between two of the user's events (painting the list, the window's
// own housekeeping); without it Qt's posted events would pile up.
void betweenEvents() {
    QCoreApplication::processEvents();
}

struct BrowseWindow {
    BrowseWindow() : settings(supplierList()), procedure(QStringLiteral("Proveedores"), supplierWindow()) {
        procedure.openWindow();
        browse = std::make_unique<browse::Browse>(procedure, settings);
        browse->prepare();
        runNow(browse->refreshWindow());
    }
    bool handle(ui::EventKind kind, int control = ListControl, int key = 0, int value = 0,
                QString text = {}) {
        return runNow(browse->handle(
            ui::Event{.kind = kind, .control = control, .key = key, .value = value, .text = text}));
    }

    browse::BrowseSettings settings;
    Procedure procedure;
    std::unique_ptr<browse::Browse> browse;
};

// ---- the same rows by hand -----------------------------------------------------------------------

// The key value as the store keeps it: the name upper-cased and blank-padded.
std::string nameKey(const QString& name) {
    std::string key = upper1252(toCp1252(name));
    key.resize(NameWidth, ' ');
    return key;
}

class RawList {
public:
    explicit RawList(const QString& database) {
        if (sqlite3_open_v2(database.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
        const std::string columns =
            "SELECT id, NOMKEY, ver, chk, CODIGO, NOMBRE, DIR1, DIR2, CIUDAD, TLF, SALDO, RIF, "
            "NIT, ULTIMACOMPRA, FECHA, RECLAMOS, DIASCREDITO, DCTNORMAL, DCTADICIONAL, "
            "PRONTOPAGO, DESPACHODIAS, INSTALACION FROM proveedo ";
        first_ = prepare(columns + "ORDER BY NOMKEY, id LIMIT ?1");
        last_ = prepare(columns + "ORDER BY NOMKEY DESC, id DESC LIMIT ?1");
        after_ = prepare(columns + "WHERE (NOMKEY, id) > (?1, ?2) ORDER BY NOMKEY, id LIMIT ?3");
        before_ = prepare(columns + "WHERE (NOMKEY, id) < (?1, ?2) ORDER BY NOMKEY DESC, id DESC LIMIT ?3");
        from_ = prepare(columns + "WHERE NOMKEY >= ?1 ORDER BY NOMKEY, id LIMIT ?2");
        byId_ = prepare(columns + "WHERE id = ?1");
    }
    ~RawList() {
        for (sqlite3_stmt* statement : {first_, last_, after_, before_, from_, byId_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    int firstPage(int rows) { return run(first_, {}, 0, rows, true); }
    int lastPage(int rows) { return run(last_, {}, 0, rows, false); }
    // The rows after the page's last row, or before its first.
    int after(int rows) { return run(after_, last_key_, last_id_, rows, true, true); }
    int before(int rows) { return run(before_, first_key_, first_id_, rows, false, true); }
    int from(const std::string& key, int rows) { return run(from_, key, 0, rows, true, false, true); }
    int record(std::int64_t id) {
        sqlite3_bind_int64(byId_, 1, id);
        int found = 0;
        while (sqlite3_step(byId_) == SQLITE_ROW)
            found += consume(byId_);
        sqlite3_reset(byId_);
        return found;
    }
    std::int64_t firstId() const { return first_id_; }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return statement;
    }

    int run(sqlite3_stmt* statement, const std::string& key, std::int64_t id, int rows, bool forward,
            bool keyed = false, bool keyOnly = false) {
        int parameter = 1;
        if (keyed || keyOnly)
            sqlite3_bind_blob(statement, parameter++, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
        if (keyed)
            sqlite3_bind_int64(statement, parameter++, id);
        sqlite3_bind_int(statement, parameter, rows);
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            consume(statement);
            const std::int64_t rowId = sqlite3_column_int64(statement, 0);
            std::string rowKey(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            // Rows come in key order forward and in reverse key order backward: the first row read
            // bounds the page at one end, each further one moves the other end.
            std::string& fixedKey = forward ? first_key_ : last_key_;
            std::int64_t& fixedId = forward ? first_id_ : last_id_;
            if (count == 0) {
                fixedKey = rowKey;
                fixedId = rowId;
            }
            (forward ? last_key_ : first_key_) = rowKey;
            (forward ? last_id_ : first_id_) = rowId;
            ++count;
        }
        sqlite3_reset(statement);
        return count;
    }

    // Reads every column as the record codec would, so both sides carry the same rows.
    int consume(sqlite3_stmt* statement) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
        }
        return 1;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *first_ = nullptr, *last_ = nullptr, *after_ = nullptr, *before_ = nullptr, *from_ = nullptr,
                 *byId_ = nullptr;
    std::string first_key_, last_key_;
    std::int64_t first_id_ = 0, last_id_ = 0;
};

// ---- one file size at a time ---------------------------------------------------------------------

struct Session {
    explicit Session(std::int64_t suppliers) : suppliers(suppliers) {
        nameFile(suppliers);
        if (store::open(data::proveedoFile) != store::ErrorCode::None)
            throw std::runtime_error("cannot open proveedo");
        window = std::make_unique<BrowseWindow>();
        raw = std::make_unique<RawList>(store::databasePath(dataFolder(suppliers)));
    }
    ~Session() {
        window.reset();
        raw.reset();
        store::close(data::proveedoFile);
    }
    int rows() const { return window->browse->rows(); }

    std::int64_t suppliers;
    std::unique_ptr<BrowseWindow> window;
    std::unique_ptr<RawList> raw;
};

std::unique_ptr<Session> session;

Session& sessionFor(std::int64_t suppliers) {
    if (!session || session->suppliers != suppliers) {
        session.reset();
        session = std::make_unique<Session>(suppliers);
    }
    return *session;
}

// ---- memory --------------------------------------------------------------------------------------

constexpr const char* MemoryWalkOption = "--memory-walk";

// Browses the whole file (every page from the first to the last, a locator keystroke per letter,
// thumb drags, refreshes after updates) and prints the process's peak memory: ru_maxrss, then
// VmHWM, in KiB.
void walkWholeFile(std::int64_t suppliers) {
    Session& s = sessionFor(suppliers);
    BrowseWindow& list = *s.window;
    for (std::int64_t page = 0; page < suppliers / s.rows(); ++page) {
        list.handle(ui::EventKind::ScrollPageDown);
        betweenEvents();
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        list.browse->setLocator({}, 0);
        list.handle(ui::EventKind::AlertKey, ListControl, letter, 0, QString(QLatin1Char(letter)));
        betweenEvents();
    }
    for (int position = 2; position < 100; ++position) {
        list.handle(ui::EventKind::ScrollDrag, ListControl, 0, position);
        betweenEvents();
    }
    for (int update = 0; update < 100; ++update) {
        list.handle(ui::EventKind::Accepted, ChangeButton);
        betweenEvents();
    }
    session.reset();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %ld\n", usage.ru_maxrss, benchsupport::ownPeakKilobytes());
}

// Each size walked by a process of its own, started before this one has grown.
QStringList walkEverySize(const char* program) {
    QStringList peaks;
    for (std::int64_t suppliers : Sizes) {
        QProcess walk;
        walk.start(QString::fromLocal8Bit(program),
                   {QString::fromLatin1(MemoryWalkOption), QString::number(suppliers)});
        walk.waitForFinished(-1);
        const QList<QByteArray> values = walk.readAllStandardOutput().trimmed().split(' ');
        peaks.append(QStringLiteral("  %1 suppliers: ru_maxrss %2 KiB, VmHWM %3 KiB")
                         .arg(suppliers, 9)
                         .arg(QString::fromLatin1(values.value(0)), 7)
                         .arg(QString::fromLatin1(values.value(1)), 7));
    }
    return peaks;
}

// Every iteration moves on from where the last one stopped; near the end of the file the list is
// taken back (not timed) to where the walk starts. The event loop gets its turn now and then,
// outside the time measured.
template <class Step, class Restart>
void walk(benchmark::State& state, std::int64_t steps, Step step, Restart restart) {
    std::int64_t done = steps;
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
        step();
        ++done;
    }
}

template <class Step> void repeat(benchmark::State& state, Step step) {
    walk(state, std::numeric_limits<std::int64_t>::max(), step, [] {});
}

void firstPageEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    repeat(state, [&] { list.handle(ui::EventKind::ScrollTop); });
}

void firstPageRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.raw->firstPage(s.rows()));
}

void lineDownEngine(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    BrowseWindow& list = *s.window;
    walk(
        state, s.suppliers - 2 * s.rows(), [&] { list.handle(ui::EventKind::ScrollLineDown); },
        [&] {
            list.handle(ui::EventKind::ScrollTop);
            for (int row = 1; row < s.rows(); ++row)
                list.handle(ui::EventKind::ScrollLineDown);
        });
}

void lineDownRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    walk(
        state, s.suppliers - 2 * s.rows(), [&] { benchmark::DoNotOptimize(s.raw->after(1)); },
        [&] { s.raw->firstPage(s.rows()); });
}

void pageDownEngine(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    BrowseWindow& list = *s.window;
    walk(
        state, s.suppliers / s.rows() - 2, [&] { list.handle(ui::EventKind::ScrollPageDown); },
        [&] { list.handle(ui::EventKind::ScrollTop); });
}

void pageDownRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    walk(
        state, s.suppliers / s.rows() - 2, [&] { benchmark::DoNotOptimize(s.raw->after(s.rows())); },
        [&] { s.raw->firstPage(s.rows()); });
}

void pageUpEngine(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    BrowseWindow& list = *s.window;
    walk(
        state, s.suppliers / s.rows() - 2, [&] { list.handle(ui::EventKind::ScrollPageUp); },
        [&] { list.handle(ui::EventKind::ScrollBottom); });
}

void pageUpRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    walk(
        state, s.suppliers / s.rows() - 2, [&] { benchmark::DoNotOptimize(s.raw->before(s.rows())); },
        [&] { s.raw->lastPage(s.rows()); });
}

QString randomLetter(std::mt19937_64& random) {
    return QString(QChar(u'A' + static_cast<int>(random() % 26)));
}

// A first letter typed into the empty locator.
void typeLetter(BrowseWindow& list, std::mt19937_64& random) {
    list.browse->setLocator({}, 0);
    const QString letter = randomLetter(random);
    list.handle(ui::EventKind::AlertKey, ListControl, letter[0].unicode(), 0, letter);
}

void locatorEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    std::mt19937_64 random(7);
    repeat(state, [&] { typeLetter(list, random); });
}

void locatorRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    std::mt19937_64 random(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.raw->from(nameKey(randomLetter(random)), s.rows()));
}

// The keystroke as the user sees it: the engine's step and the list painted, once the event loop
// has had its turn after the previous one.
void locatorRepaintedEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    std::mt19937_64 random(7);
    QWidget* widget = list.browse->list().widget();
    for (auto _ : state) {
        state.PauseTiming();
        betweenEvents();
        state.ResumeTiming();
        typeLetter(list, random);
        widget->repaint();
    }
}

// What the list control takes to show a new page of rows: part of every engine step above. The
// page shown and the same rows in reverse order take turns, so that every row changes.
void listSetRowsEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    ui::ListControl& control = list.browse->list();
    std::vector<QStringList> rows;
    for (int row = 1; row <= control.rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= static_cast<int>(control.format().columns.size()); ++column)
            cells.append(control.cell(row, column));
        rows.push_back(cells);
    }
    const std::vector<QStringList> reversed(rows.rbegin(), rows.rend());
    bool turn = false;
    repeat(state, [&] {
        control.setRows(turn ? reversed : rows);
        turn = !turn;
    });
}

// What the engine pays each time it reads R from the list.
void listVisibleRowsEngine(benchmark::State& state) {
    ui::ListControl& control = sessionFor(state.range(0)).window->browse->list();
    repeat(state, [&] { benchmark::DoNotOptimize(control.visibleRows()); });
}

void thumbDragEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    repeat(state, [&] { list.handle(ui::EventKind::ScrollDrag, ListControl, 0, 50); });
}

void thumbDragRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    const browse::Distribution* stops = s.window->browse->distribution();
    if (!stops)
        throw std::logic_error("no distribution");
    const std::string stop = upper1252((*stops)[49]);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.raw->from(stop, s.rows()));
}

// The change button with an update procedure that completes: the record is read again, the page
// rebuilt from it and the distribution computed.
void refreshAfterUpdateEngine(benchmark::State& state) {
    BrowseWindow& list = *sessionFor(state.range(0)).window;
    list.handle(ui::EventKind::ScrollDrag, ListControl, 0, 50);
    repeat(state, [&] { list.handle(ui::EventKind::Accepted, ChangeButton); });
}

void refreshAfterUpdateRaw(benchmark::State& state) {
    Session& s = sessionFor(state.range(0));
    s.raw->from(nameKey(QStringLiteral("M")), s.rows());
    const std::int64_t id = s.raw->firstId();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.raw->record(id));
        benchmark::DoNotOptimize(s.raw->from(nameKey(QStringLiteral("M")), s.rows()));
        benchmark::DoNotOptimize(s.raw->lastPage(1));
        benchmark::DoNotOptimize(s.raw->firstPage(1));
    }
}

// ---- the report of pairs -------------------------------------------------------------------------

// Each pair with its ratio; beside it the step without the list's own share (listSetRows of the
// same size), which is the list control's work rather than the engine's.
class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %10s %10s %7s %14s %7s\n", "step (suppliers)", "browse us", "raw us", "ratio",
                    "without list", "ratio");
        for (const auto& [name, engineTime] : times_) {
            const std::size_t at = name.find("Engine");
            if (at == std::string::npos || name.rfind("list", 0) == 0)
                continue;
            const std::string size = name.substr(at + 6);
            const std::string label = name.substr(0, at) + size;
            const auto raw = times_.find(name.substr(0, at) + "Raw" + size);
            const auto list = times_.find("listSetRowsEngine" + size);
            if (raw == times_.end() || list == times_.end()) {
                std::printf("%-30s %10.2f\n", label.c_str(), engineTime);
                continue;
            }
            const double without = engineTime - list->second;
            std::printf("%-30s %10.2f %10.2f %7.2f %14.2f %7.2f\n", label.c_str(), engineTime, raw->second,
                        engineTime / raw->second, without, without / raw->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

void registerPair(const char* name, void (*engine)(benchmark::State&), void (*raw)(benchmark::State&),
                  std::int64_t suppliers) {
    benchmark::RegisterBenchmark((std::string(name) + "Engine").c_str(), engine)
        ->Arg(suppliers)
        ->Unit(benchmark::kMicrosecond);
    if (raw)
        benchmark::RegisterBenchmark((std::string(name) + "Raw").c_str(), raw)
            ->Arg(suppliers)
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir configuration;
    qputenv("ORVANEL_CONFIG_DIR", configuration.path().toUtf8());
    programFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    if (argc == 3 && std::string(argv[1]) == MemoryWalkOption) {
        QApplication application(argc, argv);
        walkWholeFile(std::stoll(argv[2]));
        return 0;
    }
    makeFiles();
    // A run of chosen benchmarks (--benchmark_filter) leaves out the memory walks.
    const bool chosen = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_filter");
    });
    const QStringList peaks = chosen ? QStringList() : walkEverySize(argv[0]);

    QApplication application(argc, argv);
    for (std::int64_t suppliers : Sizes) {
        registerPair("firstPage", firstPageEngine, firstPageRaw, suppliers);
        registerPair("lineDown", lineDownEngine, lineDownRaw, suppliers);
        registerPair("pageDown", pageDownEngine, pageDownRaw, suppliers);
        registerPair("pageUp", pageUpEngine, pageUpRaw, suppliers);
        registerPair("locatorKey", locatorEngine, locatorRaw, suppliers);
        registerPair("locatorKeyRepainted", locatorRepaintedEngine, nullptr, suppliers);
        registerPair("thumbDrag50", thumbDragEngine, thumbDragRaw, suppliers);
        registerPair("listSetRows", listSetRowsEngine, nullptr, suppliers);
        registerPair("listVisibleRows", listVisibleRowsEngine, nullptr, suppliers);
        registerPair("refreshAfterUpdate", refreshAfterUpdateEngine, refreshAfterUpdateRaw, suppliers);
    }
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    session.reset();
    benchmark::Shutdown();
    if (!chosen)
        std::printf("\npeak memory of a process that browses the whole file\n%s\n",
                    qPrintable(peaks.join(u'\n')));
}
