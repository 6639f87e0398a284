// Code generation's search for a free code on 10,000, 100,000 and 1,000,000 products whose codes
// are the multiples of 10 (a shop whose codes all came from code generation): from the lowest
// description, from the middle one in description order, and from the description of the product
// coded 10, where the run to the first free code is the whole file.

#include "data/inventar.h"
#include "inventory/products/code_generation.h"
#include "product_files.h"
#include "store/store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

using namespace orv;
using namespace orv::inventory;
using orv::data::INV;

namespace {

const std::vector<std::int64_t> Sizes{10000, 100000, 1000000};
QString dataFolder;

struct Start {
    const char* name;
    QString (*description)(std::int64_t products);
};

// Leaves INV on the record with that zero-based ordinal in description order: ordinal 0 reads one
// record, ordinal 5000 reads 5001. The caller relies on the record staying in INV after the
// return.
QString descriptionAt(std::int64_t ordinal) {
    store::setToStart(data::InventarRecord::DESKEY);
    store::sendOption(data::inventarFile, QStringLiteral("QUICKSCAN=on"));
    for (std::int64_t read = 0; read <= ordinal; ++read) {
        if (store::next(data::inventarFile) != store::ErrorCode::None)
            throw std::runtime_error("cannot read inventar");
    }
    store::sendOption(data::inventarFile, QStringLiteral("QUICKSCAN=off"));
    return INV.DESCRIPCION.text();
}

QString lowestDescription(std::int64_t) {
    return descriptionAt(0);
}

QString middleDescription(std::int64_t products) {
    return descriptionAt(products / 2);
}

QString descriptionOfCode10(std::int64_t) {
    store::clear(data::inventarFile);
    // The code goes in after the clear, because `get` looks the record up by the key field held in
    // INV.
    INV.CODIGO = bench::productCode(0);
    if (store::get(data::InventarRecord::CODKEY) != store::ErrorCode::None)
        throw std::runtime_error("no product coded 10");
    return INV.DESCRIPCION.text();
}

const Start starts[] = {
    {"lowest", lowestDescription}, {"middle", middleDescription}, {"code10", descriptionOfCode10}};

// The file must be named for this size before it is opened, so both happen in the constructor.
struct OpenFile {
    explicit OpenFile(std::int64_t products) : products(products) {
        bench::nameFiles(dataFolder, products);
        if (store::open(data::inventarFile) != store::ErrorCode::None)
            throw std::runtime_error("cannot open inventar");
    }
    ~OpenFile() { store::close(data::inventarFile); }
    std::int64_t products;
};

// Kept between calls, since the benchmark library may call a function several times while it
// settles the iteration count.
std::unique_ptr<OpenFile> openFile;

void freeCodeSearch(benchmark::State& state, const Start* start) {
    const std::int64_t products = state.range(0);
    if (!openFile || openFile->products != products) {
        // Closes the old file first. Without this line the new one would be opened first, and the
        // old object's destructor would then close it, as both work on the same `inventarFile`.
        openFile.reset();
        openFile = std::make_unique<OpenFile>(products);
    }
    const QString description = start->description(products);
    // Must come before the search, while INV still holds the record that `description` has just
    // read.
    const QString startCode = INV.CODIGO.text();
    GeneratedCode generated;
    for (auto _ : state)
        generated = freeCode(description);
    if (generated.error != store::ErrorCode::None)
        state.SkipWithError("a read failed");
    state.SetLabel(QStringLiteral("from %1 (code %2): %3")
                       .arg(QString::fromLatin1(start->name), startCode, generated.code)
                       .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir configuration;
    qputenv("ORVANEL_CONFIG_DIR", configuration.path().toUtf8());
    dataFolder = bench::folderBeside(argv[0]);
    bench::prepareFiles(dataFolder, Sizes);
    QCoreApplication application(argc, argv);
    // Sizes form the outer loop, so the three starts of one size run one after another on the same
    // open file.
    for (std::int64_t products : Sizes) {
        for (const Start& start : starts)
            benchmark::RegisterBenchmark((std::string("freeCode/") + start.name).c_str(), freeCodeSearch,
                                         &start)
                ->Arg(products)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the file while `application` still exists; left to the static's own destructor, it
    // would close after main had ended.
    openFile.reset();
    benchmark::Shutdown();
}
