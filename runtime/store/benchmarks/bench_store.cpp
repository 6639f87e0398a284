// The record store against hand-written SQLite on the same tables, in the same run: get by a
// unique key, a 20-record page through a key with duplicates, add, put and a sale-sized
// transaction over five files, on 100,000 and 1,000,000 product records. Prints each pair and
// its ratio at the end.

#include "store/codec.h"
#include "store/store.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace orv;
using namespace orv::store;

namespace {

// ---- declarations shaped like the program's files ----------------------------------------------

#pragma pack(push, 1)
struct Inventar {
    Str<12> CODIGO;
    Str<40> DESCRIPCION;
    Str<12> PROCODIGO;
    std::int16_t UNIDAD;
    Str<8> UNINOMBRE;
    Str<10> LINEA;
    Str<10> UBICACION;
    std::int16_t EXISTENCIA;
    Packed<11, 2> PVP, PVPIG1, PVPIGV2, PVPIGV3;
    std::uint8_t PERMITEPVP;
    std::int16_t MINIMO;
    Str<2> TROQUELADO;
    std::int16_t OPTIMO;
    Packed<11, 2> PVP1, PVP2, PVP3;
    Packed<5, 2> MARGEN1, MARGEN2, MARGEN3;
    Packed<11, 2> BSPVP, CTO, BSCTO, CTOANT;
    std::int32_t ULTCOMPRA;
    Str<10> PROVEEDOR;
    Str<40> NOMBRE;
    std::int32_t ULTVENTA;
    Packed<5, 2> DESCUENTO;
    Str<1> ETIQUETAS, SERIALES, VENCIMIENTO;
    Str<60> INSTRUCCIONE;
    Packed<5, 2> IGV, MARGEN, IGV2, IGV3, COMISION;
    std::int32_t INSTALACION;
    Str<1> LISTAPRECIO;
};
static_assert(sizeof(Inventar) == 322);
struct InventarBuffer {
    Inventar record;
    Str<512> DESCEXT;
};

struct Linea {
    std::int32_t OPERACION;
    std::int16_t LINEA;
    Str<12> CODIGO;
    Str<40> DESCRIPCION;
    std::int16_t CANTIDAD;
    Packed<11, 4> PVP, NETO;
};
struct Movimiento {
    Str<12> CODIGO;
    Str<40> DESCRIPCION;
    std::int32_t FECHA;
    Str<17> MESANO;
    std::int16_t ANTERIOR, CANTIDAD, ACTUAL;
    Packed<11, 2> PVP;
};
struct Venta {
    std::int32_t FECHA;
    std::int32_t OPERACION;
    Str<25> CLIENTE;
    Packed<11, 4> NETO;
};
struct Caja {
    std::int32_t FECHA;
    std::int16_t OPERACIONES;
    Packed<11, 2> VENTA;
};
#pragma pack(pop)

InventarBuffer inventar;
Linea linea;
Movimiento movimiento;
Venta venta;
Caja caja;

#define FIELD(S, F, T, ...)                                                                                  \
    FieldDecl {                                                                                              \
#F, offsetof(S, F), FieldType::T, __VA_ARGS__                                                        \
    }
constexpr FieldDecl inventarFields[] = {
    FIELD(Inventar, CODIGO, String, 12),
    FIELD(Inventar, DESCRIPCION, String, 40),
    FIELD(Inventar, PROCODIGO, String, 12),
    FIELD(Inventar, UNIDAD, Short, 2),
    FIELD(Inventar, UNINOMBRE, String, 8),
    FIELD(Inventar, LINEA, String, 10),
    FIELD(Inventar, UBICACION, String, 10),
    FIELD(Inventar, EXISTENCIA, Short, 2),
    FIELD(Inventar, PVP, Decimal, 6, 11, 2),
    FIELD(Inventar, PVPIG1, Decimal, 6, 11, 2),
    FIELD(Inventar, PVPIGV2, Decimal, 6, 11, 2),
    FIELD(Inventar, PVPIGV3, Decimal, 6, 11, 2),
    FIELD(Inventar, PERMITEPVP, Byte, 1),
    FIELD(Inventar, MINIMO, Short, 2),
    FIELD(Inventar, TROQUELADO, String, 2),
    FIELD(Inventar, OPTIMO, Short, 2),
    FIELD(Inventar, PVP1, Decimal, 6, 11, 2),
    FIELD(Inventar, PVP2, Decimal, 6, 11, 2),
    FIELD(Inventar, PVP3, Decimal, 6, 11, 2),
    FIELD(Inventar, MARGEN1, Decimal, 3, 5, 2),
    FIELD(Inventar, MARGEN2, Decimal, 3, 5, 2),
    FIELD(Inventar, MARGEN3, Decimal, 3, 5, 2),
    FIELD(Inventar, BSPVP, Decimal, 6, 11, 2),
    FIELD(Inventar, CTO, Decimal, 6, 11, 2),
    FIELD(Inventar, BSCTO, Decimal, 6, 11, 2),
    FIELD(Inventar, CTOANT, Decimal, 6, 11, 2),
    FIELD(Inventar, ULTCOMPRA, Long, 4),
    FIELD(Inventar, PROVEEDOR, String, 10),
    FIELD(Inventar, NOMBRE, String, 40),
    FIELD(Inventar, ULTVENTA, Long, 4),
    FIELD(Inventar, DESCUENTO, Decimal, 3, 5, 2),
    FIELD(Inventar, ETIQUETAS, String, 1),
    FIELD(Inventar, SERIALES, String, 1),
    FIELD(Inventar, VENCIMIENTO, String, 1),
    FIELD(Inventar, INSTRUCCIONE, String, 60),
    FIELD(Inventar, IGV, Decimal, 3, 5, 2),
    FIELD(Inventar, MARGEN, Decimal, 3, 5, 2),
    FIELD(Inventar, IGV2, Decimal, 3, 5, 2),
    FIELD(Inventar, IGV3, Decimal, 3, 5, 2),
    FIELD(Inventar, COMISION, Decimal, 3, 5, 2),
    FIELD(Inventar, INSTALACION, Long, 4),
    FIELD(Inventar, LISTAPRECIO, String, 1),
    FieldDecl{"DESCEXT", sizeof(Inventar), FieldType::Memo, 512},
};
constexpr FieldDecl lineaFields[] = {
    FIELD(Linea, OPERACION, Long, 4),      FIELD(Linea, LINEA, Short, 2),
    FIELD(Linea, CODIGO, String, 12),      FIELD(Linea, DESCRIPCION, String, 40),
    FIELD(Linea, CANTIDAD, Short, 2),      FIELD(Linea, PVP, Decimal, 6, 11, 4),
    FIELD(Linea, NETO, Decimal, 6, 11, 4),
};
constexpr FieldDecl movimientoFields[] = {
    FIELD(Movimiento, CODIGO, String, 12), FIELD(Movimiento, DESCRIPCION, String, 40),
    FIELD(Movimiento, FECHA, Long, 4),     FIELD(Movimiento, MESANO, String, 17),
    FIELD(Movimiento, ANTERIOR, Short, 2), FIELD(Movimiento, CANTIDAD, Short, 2),
    FIELD(Movimiento, ACTUAL, Short, 2),   FIELD(Movimiento, PVP, Decimal, 6, 11, 2),
};
constexpr FieldDecl ventaFields[] = {
    FIELD(Venta, FECHA, Long, 4),
    FIELD(Venta, OPERACION, Long, 4),
    FIELD(Venta, CLIENTE, String, 25),
    FIELD(Venta, NETO, Decimal, 6, 11, 4),
};
constexpr FieldDecl cajaFields[] = {FIELD(Caja, FECHA, Long, 4), FIELD(Caja, OPERACIONES, Short, 2),
                                    FIELD(Caja, VENTA, Decimal, 6, 11, 2)};
#undef FIELD

extern const FileDecl inventarFile, lineaFile, movimientoFile, ventaFile, cajaFile;

enum : std::uint16_t { CODIGO = 0, DESCRIPCION = 1, PROCODIGO = 2, LINEA = 5, UBICACION = 6, PROVEEDOR = 27 };
constexpr KeyComponent invCod[] = {{CODIGO}}, invLin[] = {{LINEA}, {DESCRIPCION}},
                       invLinCod[] = {{LINEA}, {CODIGO}}, invDes[] = {{DESCRIPCION}},
                       invPro[] = {{PROVEEDOR}, {DESCRIPCION}}, invCodPro[] = {{PROCODIGO}},
                       invUbi[] = {{UBICACION}, {DESCRIPCION}};
const KeyDecl inventarKeys[] = {
    {"CODKEY", invCod, true, true, false, &inventarFile},
    {"LINKEY", invLin, false, true, false, &inventarFile},
    {"LINCODKEY", invLinCod, false, true, false, &inventarFile},
    {"DESKEY", invDes, false, true, false, &inventarFile},
    {"PROKEY", invPro, false, true, false, &inventarFile},
    {"CODPROKEY", invCodPro, false, true, false, &inventarFile},
    {"UBIDESKEY", invUbi, false, true, false, &inventarFile},
};
constexpr KeyComponent linCon[] = {{0}, {1}}, linCod[] = {{2}}, linDes[] = {{3}};
const KeyDecl lineaKeys[] = {{"CONKEY", linCon, false, true, false, &lineaFile},
                             {"CODKEY", linCod, false, true, false, &lineaFile},
                             {"DESKEY", linDes, false, true, false, &lineaFile}};
constexpr KeyComponent movMes[] = {{3}, {2}}, movCod[] = {{0}, {2}}, movDes[] = {{1}, {2}};
const KeyDecl movimientoKeys[] = {{"MESKEY", movMes, false, true, false, &movimientoFile},
                                  {"CODKEY", movCod, false, true, false, &movimientoFile},
                                  {"DESKEY", movDes, false, true, false, &movimientoFile}};
constexpr KeyComponent venFec[] = {{0}, {1}}, venOpe[] = {{1}};
const KeyDecl ventaKeys[] = {{"FECKEY", venFec, true, true, false, &ventaFile},
                             {"OPERKEY", venOpe, true, true, false, &ventaFile}};
constexpr KeyComponent cajFec[] = {{0}};
const KeyDecl cajaKeys[] = {{"FECKEY", cajFec, true, true, false, &cajaFile}};

const FileDecl inventarFile = {"inventar",   "INV",     sizeof(Inventar),      inventarFields,
                               inventarKeys, &inventar, sizeof(InventarBuffer)};
const FileDecl lineaFile = {"detven", "DVT", sizeof(Linea), lineaFields, lineaKeys, &linea, sizeof(Linea)};
const FileDecl movimientoFile = {"transa",       "TRA",       sizeof(Movimiento), movimientoFields,
                                 movimientoKeys, &movimiento, sizeof(Movimiento)};
const FileDecl ventaFile = {"venta", "VTA", sizeof(Venta), ventaFields, ventaKeys, &venta, sizeof(Venta)};
const FileDecl cajaFile = {"cuadreve", "CVV", sizeof(Caja), cajaFields, cajaKeys, &caja, sizeof(Caja)};
const FileDecl* const allFiles[] = {&inventarFile, &lineaFile, &movimientoFile, &ventaFile, &cajaFile};

// ---- data --------------------------------------------------------------------------------------

QString productCode(std::int64_t i) {
    return QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0'));
}

QString description(std::int64_t i) {
    static const char* const words[] = {"TORNILLO", "CLAVO", "ARANDELA", "TUERCA", "BISAGRA", "CANDADO",
                                        "MARTILLO", "PINZA", "CABLE",    "TUBO",   "LLAVE",   "PINTURA"};
    return QStringLiteral("%1 %2 %3 MM").arg(words[i % 12]).arg(words[(i / 12) % 12]).arg(i % 997);
}

void primeProduct(std::int64_t i) {
    clear(inventarFile);
    Inventar& r = inventar.record;
    r.CODIGO = productCode(i);
    r.DESCRIPCION = description(i);
    r.PROCODIGO = QStringLiteral("X%1").arg(i % 50000);
    r.UNIDAD = 1;
    r.UNINOMBRE = QStringLiteral("UNIDAD");
    r.LINEA = QStringLiteral("LINEA%1").arg(i % 50);
    r.UBICACION = QStringLiteral("PASILLO%1").arg(i % 20);
    r.EXISTENCIA = static_cast<std::int16_t>(i % 500);
    r.PVP = Decimal::fromUnits(1000 + i % 100000, 2);
    r.PVPIG1 = Decimal::fromUnits(1160 + i % 100000, 2);
    r.CTO = Decimal::fromUnits(700 + i % 90000, 2);
    r.BSPVP = Decimal::fromUnits((1000 + i % 100000) * (i % 500), 2);
    r.MARGEN1 = Decimal::fromUnits(3000, 2);
    r.IGV = Decimal::fromUnits(1600, 2);
    r.ULTCOMPRA = 80000 + static_cast<std::int32_t>(i % 3000);
    r.PROVEEDOR = QStringLiteral("PROV%1").arg(i % 300);
    r.NOMBRE = QStringLiteral("DISTRIBUIDORA NUMERO %1").arg(i % 300);
    r.INSTRUCCIONE = QStringLiteral("Guardar en lugar seco");
    r.ETIQUETAS = QStringLiteral("S");
}

// ---- hand-written SQLite on the same tables ----------------------------------------------------

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

struct RawDatabase {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;

    explicit RawDatabase(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384",
                     nullptr, nullptr, nullptr);
    }
    ~RawDatabase() {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt*& statement = statements[sql];
        if (!statement)
            sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return statement;
    }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// A hand-written program's row: values in native form, read column by column.
struct RawRow {
    std::vector<Value> values;
    void read(sqlite3_stmt* statement) {
        const int columns = sqlite3_column_count(statement);
        values.resize(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            Value& value = values[static_cast<std::size_t>(i)];
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(statement, i));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(statement, i);
                break;
            case SQLITE_NULL:
                value = std::monostate();
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                value = std::string(text ? text : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
            }
            }
        }
    }
    void bind(sqlite3_stmt* statement, int first) const {
        int parameter = first;
        for (const Value& value : values) {
            if (std::holds_alternative<std::monostate>(value))
                sqlite3_bind_null(statement, parameter++);
            else if (const auto* i = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(statement, parameter++, *i);
            else if (const auto* d = std::get_if<double>(&value))
                sqlite3_bind_double(statement, parameter++, *d);
            else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_blob(statement, parameter++, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
    }
};

std::string padded(const QString& text, int width) {
    std::string bytes = text.toUpper().toStdString();
    bytes.resize(static_cast<std::size_t>(width), ' ');
    return bytes;
}

std::string columnList(const FileDecl& file) {
    std::string list;
    for (const FieldDecl& field : file.fields) {
        for (int i = 1; i <= field.elements; ++i)
            list += std::string(list.empty() ? "" : ", ") + "\"" + field.name + "\"";
    }
    return list;
}

std::string selectAll(const FileDecl& file) {
    return "SELECT id, ver, chk, " + columnList(file) + " FROM " + file.label;
}

// The same row as a hand-written program keeps it: every column, key columns included.
RawRow rawRowOf(RawDatabase& raw, const FileDecl& file, std::int64_t id) {
    sqlite3_stmt* statement = raw.prepare("SELECT * FROM " + std::string(file.label) + " WHERE id = ?1");
    sqlite3_bind_int64(statement, 1, id);
    RawRow row;
    if (sqlite3_step(statement) == SQLITE_ROW)
        row.read(statement);
    sqlite3_reset(statement);
    row.values.erase(row.values.begin()); // id
    return row;
}

std::string insertSql(RawDatabase& raw, const std::string& table) {
    sqlite3_stmt* columns = raw.prepare("SELECT * FROM " + table + " LIMIT 0");
    std::string names, values;
    for (int i = 1; i < sqlite3_column_count(columns); ++i) {
        names += std::string(i > 1 ? ", " : "") + "\"" + sqlite3_column_name(columns, i) + "\"";
        values += std::string(i > 1 ? ", " : "") + "?" + std::to_string(i);
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

std::string updateSql(RawDatabase& raw, const std::string& table) {
    sqlite3_stmt* columns = raw.prepare("SELECT * FROM " + table + " LIMIT 0");
    std::string sets;
    int i = 1;
    for (; i < sqlite3_column_count(columns); ++i)
        sets += std::string(i > 1 ? ", " : "") + "\"" + sqlite3_column_name(columns, i) + "\" = ?" +
                std::to_string(i);
    return "UPDATE " + table + " SET " + sets + " WHERE id = ?" + std::to_string(i);
}

// ---- the data set ------------------------------------------------------------------------------

struct DataSet {
    QTemporaryDir dir;
    std::int64_t products = 0;
    std::unique_ptr<RawDatabase> raw;
    std::int64_t nextAdd = 0;
    std::int32_t nextSale = 1;
};

void createFiles(DataSet& set) {
    const QString database = databasePath(set.dir.path());
    for (const FileDecl* file : allFiles) {
        setFileName(*file, recordFileName(database, QString::fromUtf8(file->label)));
        create(*file);
        open(*file);
    }
}

void fillProducts(DataSet& set) {
    stream(inventarFile);
    for (std::int64_t i = 0; i < set.products; ++i) {
        primeProduct(i * 7919 % set.products);
        add(inventarFile);
        if (i % 50000 == 49999) {
            flush(inventarFile);
            stream(inventarFile);
        }
    }
    flush(inventarFile);
    clear(cajaFile);
    caja.FECHA = 80000;
    add(cajaFile);
}

DataSet& dataSet(std::int64_t products) {
    static std::map<std::int64_t, std::unique_ptr<DataSet>> sets;
    auto& set = sets[products];
    if (!set) {
        for (auto& [size, other] : sets) {
            if (other && size != products) {
                other->raw.reset();
                for (const FileDecl* file : allFiles)
                    close(*file);
                other.reset();
            }
        }
        set = std::make_unique<DataSet>();
        set->products = products;
        set->nextAdd = products;
        QElapsedTimer timer;
        timer.start();
        createFiles(*set);
        fillProducts(*set);
        std::fprintf(stderr, "built %lld products in %.1f s\n", static_cast<long long>(products),
                     timer.elapsed() / 1000.0);
        set->raw = std::make_unique<RawDatabase>(databasePath(set->dir.path()));
    }
    return *set;
}

std::int64_t randomProduct(std::mt19937_64& random, const DataSet& set) {
    return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(set.products));
}

// ---- benchmarks --------------------------------------------------------------------------------

void getByCodkeyStore(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    std::mt19937_64 random(1);
    for (auto _ : state) {
        inventar.record.CODIGO = productCode(randomProduct(random, set));
        if (get(inventarKeys[0]) != ErrorCode::None)
            state.SkipWithError("get failed");
    }
}

void getByCodkeyRaw(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    std::mt19937_64 random(1);
    sqlite3_stmt* statement = set.raw->prepare(selectAll(inventarFile) + " WHERE CODKEY = ?1");
    RawRow row;
    for (auto _ : state) {
        const std::string key = padded(productCode(randomProduct(random, set)), 12);
        sqlite3_bind_blob(statement, 1, key.data(), 12, SQLITE_STATIC);
        if (sqlite3_step(statement) != SQLITE_ROW)
            state.SkipWithError("raw get failed");
        row.read(statement);
        sqlite3_reset(statement);
    }
}

void pageByDeskeyStore(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    std::mt19937_64 random(2);
    for (auto _ : state) {
        inventar.record.DESCRIPCION = description(randomProduct(random, set));
        setToValue(inventarKeys[3]);
        sendOption(inventarFile, QStringLiteral("QUICKSCAN=on"));
        for (int i = 0; i < 20; ++i)
            next(inventarFile);
        sendOption(inventarFile, QStringLiteral("QUICKSCAN=off"));
    }
}

void pageByDeskeyRaw(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    std::mt19937_64 random(2);
    sqlite3_stmt* statement =
        set.raw->prepare(selectAll(inventarFile) + " WHERE DESKEY >= ?1 ORDER BY DESKEY, id LIMIT 20");
    RawRow row;
    for (auto _ : state) {
        const std::string key = padded(description(randomProduct(random, set)), 40);
        sqlite3_bind_blob(statement, 1, key.data(), 40, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW)
            row.read(statement);
        sqlite3_reset(statement);
    }
}

void addStore(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        primeProduct(set.nextAdd++);
        state.ResumeTiming();
        if (add(inventarFile) != ErrorCode::None)
            state.SkipWithError("add failed");
    }
}

// A hand-written program's row for the product in the buffer, with the same column and key
// values the store writes, as such a program would have them ready: ver, chk (none), the fields,
// the keys.
struct ValueSink {
    RawRow& row;
    void integer(std::int64_t value) { row.values.emplace_back(value); }
    void real(double value) { row.values.emplace_back(value); }
    void text(std::string_view value) { row.values.emplace_back(std::string(value)); }
};

void fillRawRow(RowCodec& codec, RawRow& row) {
    row.values = {std::int64_t(1), std::monostate()};
    ValueSink sink{row};
    const char* buffer = reinterpret_cast<const char*>(&inventar);
    codec.encode(buffer, sink);
    for (const KeyDecl& key : inventarKeys)
        row.values.emplace_back(*encodeKey(inventarFile, key, buffer));
}

void addRaw(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    sqlite3_stmt* statement = set.raw->prepare(insertSql(*set.raw, "inventar"));
    RowCodec codec(inventarFile);
    RawRow row;
    for (auto _ : state) {
        state.PauseTiming();
        primeProduct(set.nextAdd++);
        fillRawRow(codec, row);
        state.ResumeTiming();
        row.bind(statement, 1);
        if (sqlite3_step(statement) != SQLITE_DONE)
            state.SkipWithError("raw add failed");
        sqlite3_reset(statement);
    }
}

void putStore(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    get(inventarFile, RecordId(set.products / 2));
    for (auto _ : state) {
        inventar.record.EXISTENCIA++;
        if (put(inventarFile) != ErrorCode::None)
            state.SkipWithError("put failed");
    }
}

void putRaw(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    const std::int64_t id = set.products / 2 + 1;
    RawRow row = rawRowOf(*set.raw, inventarFile, id);
    sqlite3_stmt* statement = set.raw->prepare(updateSql(*set.raw, "inventar"));
    const int idParameter = static_cast<int>(row.values.size()) + 1;
    for (auto _ : state) {
        row.values[0] = std::get<std::int64_t>(row.values[0]) + 1; // ver
        row.bind(statement, 1);
        sqlite3_bind_int64(statement, idParameter, id);
        if (sqlite3_step(statement) != SQLITE_DONE)
            state.SkipWithError("raw put failed");
        sqlite3_reset(statement);
    }
}

// One sale: 20 products read and rewritten, 20 lines and 20 stock movements added, the day's cash
// record rewritten and the sale added, all in one transaction over the five files.
void saleStore(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    std::mt19937_64 random(3);
    for (auto _ : state) {
        const std::int32_t sale = set.nextSale++;
        beginTransaction({&inventarFile, &lineaFile, &movimientoFile, &ventaFile, &cajaFile}, 2);
        for (std::int16_t i = 1; i <= 20; ++i) {
            inventar.record.CODIGO = productCode(randomProduct(random, set));
            get(inventarKeys[0]);
            const std::int16_t before = inventar.record.EXISTENCIA;
            inventar.record.EXISTENCIA = static_cast<std::int16_t>(before - 1);
            put(inventarFile);
            linea = {sale, i, inventar.record.CODIGO, inventar.record.DESCRIPCION, 1, {}, {}};
            linea.PVP = inventar.record.PVP.value();
            add(lineaFile);
            movimiento = {
                inventar.record.CODIGO, inventar.record.DESCRIPCION, 80000, {}, before, 1, before, {}};
            movimiento.MESANO = QStringLiteral("3/24") + inventar.record.CODIGO.text();
            add(movimientoFile);
        }
        caja.FECHA = 80000;
        get(cajaKeys[0]);
        caja.OPERACIONES++;
        put(cajaFile);
        clear(ventaFile);
        venta.FECHA = 80000;
        venta.OPERACION = sale;
        add(ventaFile);
        if (commit() != ErrorCode::None)
            state.SkipWithError("sale failed");
    }
}

std::string bigEndianKey(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value) ^ 0x80000000u;
    return {char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
}

struct RawSale {
    sqlite3_stmt* product;
    sqlite3_stmt* rewriteProduct;
    sqlite3_stmt* addLine;
    sqlite3_stmt* addMovement;
    sqlite3_stmt* cash;
    sqlite3_stmt* rewriteCash;
    sqlite3_stmt* addSale;
};

void rawSaleLine(RawSale& s, const DataSet& set, std::mt19937_64& random, std::int32_t sale, int line,
                 RawRow& row) {
    const QString code = productCode(randomProduct(random, set));
    const std::string key = padded(code, 12);
    sqlite3_bind_blob(s.product, 1, key.data(), 12, SQLITE_STATIC);
    sqlite3_step(s.product);
    row.read(s.product);
    const std::int64_t id = std::get<std::int64_t>(row.values[0]);
    sqlite3_reset(s.product);
    row.values.erase(row.values.begin());
    const std::int64_t stock = std::get<std::int64_t>(row.values[9]); // EXISTENCIA after ver, chk
    row.values[9] = stock - 1;
    row.values[0] = std::get<std::int64_t>(row.values[0]) + 1;
    row.values[1] = std::monostate();
    row.bind(s.rewriteProduct, 1);
    sqlite3_bind_int64(s.rewriteProduct, static_cast<int>(row.values.size()) + 1, id);
    sqlite3_step(s.rewriteProduct);
    sqlite3_reset(s.rewriteProduct);
    const std::string codeText = code.toStdString();
    const std::string& descriptionText = std::get<std::string>(row.values[3]);
    const std::string descriptionKey = padded(QString::fromStdString(descriptionText), 40);
    const std::string day("\x80\x01\x38\x80", 4);
    const std::string lineKey = bigEndianKey(sale) + std::string{char(0x80), char(line)};
    const RawRow lineRow{{std::int64_t(1), std::monostate(), std::int64_t(sale), std::int64_t(line), codeText,
                          descriptionText, std::int64_t(1), 10.5, 10.5, lineKey, key, descriptionKey}};
    lineRow.bind(s.addLine, 1);
    sqlite3_step(s.addLine);
    sqlite3_reset(s.addLine);
    const std::string month = "3/24" + codeText;
    const RawRow movementRow{{std::int64_t(1), std::monostate(), codeText, descriptionText,
                              std::int64_t(80000), month, stock, std::int64_t(1), stock, 10.5,
                              padded(QString::fromStdString(month), 17) + day, key + day,
                              descriptionKey + day}};
    movementRow.bind(s.addMovement, 1);
    sqlite3_step(s.addMovement);
    sqlite3_reset(s.addMovement);
}

void saleRaw(benchmark::State& state) {
    DataSet& set = dataSet(state.range(0));
    RawDatabase& raw = *set.raw;
    RawSale s{raw.prepare("SELECT * FROM inventar WHERE CODKEY = ?1"),
              raw.prepare(updateSql(raw, "inventar")),
              raw.prepare(insertSql(raw, "detven")),
              raw.prepare(insertSql(raw, "transa")),
              raw.prepare("SELECT * FROM cuadreve WHERE FECKEY = ?1"),
              raw.prepare(updateSql(raw, "cuadreve")),
              raw.prepare(insertSql(raw, "venta"))};
    std::mt19937_64 random(3);
    RawRow row;
    for (auto _ : state) {
        const std::int32_t sale = set.nextSale++;
        raw.exec("BEGIN IMMEDIATE");
        for (int i = 1; i <= 20; ++i)
            rawSaleLine(s, set, random, sale, i, row);
        const std::string day("\x80\x01\x38\x80", 4);
        sqlite3_bind_blob(s.cash, 1, day.data(), 4, SQLITE_STATIC);
        sqlite3_step(s.cash);
        row.read(s.cash);
        const std::int64_t id = std::get<std::int64_t>(row.values[0]);
        sqlite3_reset(s.cash);
        row.values.erase(row.values.begin());
        row.values[0] = std::get<std::int64_t>(row.values[0]) + 1;
        row.values[1] = std::monostate();
        row.bind(s.rewriteCash, 1);
        sqlite3_bind_int64(s.rewriteCash, static_cast<int>(row.values.size()) + 1, id);
        sqlite3_step(s.rewriteCash);
        sqlite3_reset(s.rewriteCash);
        char keys[16];
        const std::uint32_t fecha = 80000u ^ 0x80000000u,
                            operation = static_cast<std::uint32_t>(sale) ^ 0x80000000u;
        for (int b = 0; b < 4; ++b) {
            keys[b] = keys[12 + b] = static_cast<char>(fecha >> (24 - 8 * b));
            keys[4 + b] = keys[8 + b] = static_cast<char>(operation >> (24 - 8 * b));
        }
        const RawRow saleRow{{std::int64_t(1), std::monostate(), std::int64_t(80000), std::int64_t(sale), "",
                              0.0, std::string(keys, 8), std::string(keys + 8, 4)}};
        saleRow.bind(s.addSale, 1);
        sqlite3_step(s.addSale);
        sqlite3_reset(s.addSale);
        raw.exec("COMMIT");
    }
}

// ---- the report of pairs -----------------------------------------------------------------------

class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    // Real time includes the waits for the disk (every commit is synchronised), which other work
    // on the machine makes vary; the processor time beside it is the store's own cost.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s %12s %12s %8s\n", "work (products)", "store us", "raw us", "ratio",
                    "store cpu", "raw cpu", "ratio");
        for (const auto& [name, store] : times_) {
            const std::size_t at = name.find("Store");
            if (at == std::string::npos)
                continue;
            const auto raw = times_.find(name.substr(0, at) + "Raw" + name.substr(at + 5));
            if (raw == times_.end())
                continue;
            std::printf("%-28s %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f\n",
                        (name.substr(0, at) + name.substr(at + 5)).c_str(), store.real, raw->second.real,
                        store.real / raw->second.real, store.cpu, raw->second.cpu,
                        store.cpu / raw->second.cpu);
        }
    }

private:
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> times_;
};

void registerPair(const char* name, void (*store)(benchmark::State&), void (*raw)(benchmark::State&),
                  std::int64_t products) {
    benchmark::RegisterBenchmark((std::string(name) + "Store").c_str(), store)
        ->Arg(products)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(name) + "Raw").c_str(), raw)
        ->Arg(products)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    // Each data set is built once: every pair runs on 100,000 products, then on 1,000,000.
    for (std::int64_t products : {100000, 1000000}) {
        registerPair("getByCodkey", getByCodkeyStore, getByCodkeyRaw, products);
        registerPair("page20ByDeskey", pageByDeskeyStore, pageByDeskeyRaw, products);
        registerPair("add", addStore, addRaw, products);
        registerPair("put", putStore, putRaw, products);
        registerPair("sale5files20lines", saleStore, saleRaw, products);
    }
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
