// Per-operation cost of the two value services a window and a list use most: reading and
// writing a key of a program profile shaped like a shop's quelta.INI (26 placement sections and
// five list layouts), and evaluating a browse's or report's filter for one record, against a
// parse of the same filter for scale.

#include "expr/expression.h"
#include "profile/profile_file.h"
#include "values/fixed_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

using namespace orv;

namespace {

// SeleccInvFac has to stay the last name, because BM_ProfileReadLastSection looks it up as the
// section at the end of the file.
const char* const procedures[] = {
    "Main",         "MenuPtoVta",     "Proveedores",      "Updateproveedo", "Inventario",  "Selectproveedo",
    "Selectlineas", "Updateinventar", "Recepcion",        "Cuadre",         "Apertura",    "Caja",
    "RenglonesVta", "CajaTotal",      "SeleccionaInvVta", "VisualizaVenta", "FormaDePago", "verVentas",
    "Informacion",  "ActLineas",      "actrengfac",       "Configure",      "recibido",    "Ajustes",
    "Avanzada",     "SeleccInvFac"};

const QString productsLayout = QString::fromUtf8(
    "52L(2)|M~CODIGO~@s12@80L(2)|M~DESCRIPCION~@s40@44L(2)|M~LINEA~@s10@44R(2)|M~EXISTENCIA~C(0)@n-7@"
    "68D(34)|M~PVP~C(0)@n-15.2@44L(2)|M~UBICACION~@s10@");

// A profile folder holding a quelta.INI as a shop's program leaves it after a while.
class ShopProfile {
public:
    ShopProfile() : profile_(folder_.filePath(QStringLiteral("quelta.INI"))) {
        for (const char* procedure : procedures) {
            const QString section = QString::fromLatin1(procedure);
            profile_.write(section, u"Maximize", u"No");
            for (const char16_t* key : {u"XPosit", u"YPosit", u"Width", u"Height"})
                profile_.write(section, QStringView(key), u"120");
        }
        // These sections already have their placement keys from the loop above. The layouts add
        // ten long values to the file, two in each of five sections.
        for (const char16_t* section : {u"Proveedores", u"Inventario"}) {
            profile_.write(QStringView(section), u"?Browse:1:ORIG", productsLayout);
            profile_.write(QStringView(section), u"?Browse:1:USER", productsLayout);
        }
        for (const char16_t* section : {u"CajaTotal", u"SeleccionaInvVta", u"verVentas"}) {
            profile_.write(QStringView(section), u"?List:ORIG", productsLayout);
            profile_.write(QStringView(section), u"?List:USER", productsLayout);
        }
    }

    const ProfileFile& profile() const { return profile_; }
    // Read from the disk, so it is the size the file has after the writes.
    qint64 size() const { return QFile(profile_.path()).size(); }

private:
    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // profile takes its path, and it has to outlast the profile.
    QTemporaryDir folder_;
    ProfileFile profile_;
};

// The shop is set up before the loop, so its writes aren't timed. DoNotOptimize keeps the compiler
// from dropping a read whose result nobody uses.
void profileRead(benchmark::State& state, const char16_t* section, const char16_t* key) {
    const ShopProfile shop;
    for (auto _ : state)
        benchmark::DoNotOptimize(shop.profile().read(QStringView(section), QStringView(key)));
    state.SetItemsProcessed(state.iterations());
    state.counters["file_bytes"] = double(shop.size());
}

// The key is stored as "?Browse:1:USER" and asked for in lower case, so this measures a hit only
// as long as the lookup ignores case.
void BM_ProfileReadListLayout(benchmark::State& state) {
    profileRead(state, u"Inventario", u"?browse:1:user");
}
BENCHMARK(BM_ProfileReadListLayout);

void BM_ProfileReadLastSection(benchmark::State& state) {
    profileRead(state, u"SeleccInvFac", u"Height");
}
BENCHMARK(BM_ProfileReadLastSection);

// The section exists and the key doesn't, so this is the cost of a search that finds nothing.
void BM_ProfileReadMissingKey(benchmark::State& state) {
    profileRead(state, u"Caja", u"NoSuchKey");
}
BENCHMARK(BM_ProfileReadMissingKey);

// Each write changes the value, so every iteration locks, rereads and replaces the file.
void BM_ProfileWritePlacement(benchmark::State& state) {
    const ShopProfile shop;
    // Counting up gives 1, 2, 3 and so on, so no write repeats the value before it.
    int position = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shop.profile().write(u"Caja", u"XPosit", QString::number(++position)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWritePlacement)->Unit(benchmark::kMicrosecond);

// ---- filters --------------------------------------------------------------------------------

// The fields the filters read, as they sit in the record buffers.
#pragma pack(push, 1)
struct Record {
    Str<10> LINEA;
    std::int32_t FECHA;
};
#pragma pack(pop)

constexpr std::size_t recordCount = 1024;

// Two of the five spellings are "viveres" in some case and one day in three is 81235. Over 1,024
// records that makes 409 matches for the line filter, a share of about 0.40, and 341 for the day
// filter, about 0.33.
std::vector<Record> records() {
    const char* const lines[] = {"Viveres", "LICORES", "limpieza", "Charcuteria", "VIVERES"};
    std::vector<Record> all(recordCount);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].LINEA = QString::fromLatin1(lines[i % 5]);
        all[i].FECHA = 81234 + std::int32_t(i % 3);
    }
    return all;
}

// Binds the record buffer's fields and the selected line and day, the way a procedure binds them.
struct FilterScope {
    Record buffer{};
    Str<10> selectedLine{};
    expr::Scope fields;
    // Declared after `fields` because it is built on that scope: a filter parsed against
    // `procedure` can use the field names as well as `desdefecha`.
    expr::Scope procedure{&fields};

    FilterScope() {
        selectedLine = QStringLiteral("viveres");
        fields.bind(u"INV:LINEA", [this] { return expr::Value::text(buffer.LINEA.text()); });
        fields.bind(u"VTA:FECHA", [this] { return expr::Value::number(std::int64_t(buffer.FECHA)); });
        fields.bind(u"LIN:LINEA", [this] { return expr::Value::text(selectedLine.text()); });
        // The middle one of the three days that records() deals out.
        procedure.bind(u"desdefecha", [] { return expr::Value::number(81235); });
    }
};

void filterPerRecord(benchmark::State& state, const char16_t* text) {
    FilterScope scope;
    const expr::Expression filter = expr::Expression::parse(QStringView(text), scope.procedure);
    // A filter that doesn't parse is reported as the benchmark's error; the return is needed
    // because SkipWithError doesn't leave the function.
    if (!filter.isValid()) {
        state.SkipWithError(qPrintable(filter.error().toString()));
        return;
    }
    const std::vector<Record> all = records();
    std::size_t next = 0;
    std::int64_t passed = 0;
    for (auto _ : state) {
        // The bindings read the buffer when the filter is evaluated, so overwriting it in place is
        // enough to move to the next record without parsing again. The copy is part of the time
        // measured.
        std::memcpy(&scope.buffer, &all[next], sizeof(Record));
        next = (next + 1) % all.size();
        // Adding up the results keeps each evaluation in use and gives the share that shows
        // whether the filter picks the expected records.
        passed += filter.matches();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["passed_share"] = double(passed) / double(state.iterations());
}

void BM_FilterLinePerRecord(benchmark::State& state) {
    filterPerRecord(state, u"UPPER(inv:LINEA) = UPPER(lin:LINEA)");
}
BENCHMARK(BM_FilterLinePerRecord);

void BM_FilterDayPerRecord(benchmark::State& state) {
    filterPerRecord(state, u"vta:FECHA = desdefecha");
}
BENCHMARK(BM_FilterDayPerRecord);

// The scope is built once outside the loop. Each iteration parses the line filter anew and also
// destroys the resulting expression, so both are in the figure.
void BM_FilterParse(benchmark::State& state) {
    FilterScope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            expr::Expression::parse(u"UPPER(inv:LINEA) = UPPER(lin:LINEA)", scope.procedure));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilterParse);

} // namespace

BENCHMARK_MAIN();
