/*
 * Turns CSV text into checked rows for products, lines or suppliers, writes them to the store, and
 * exports the three files as CSV. readCatalogue() picks the kind from the header and gathers
 * errors in the file object instead of stopping at the first; checkReferences() adds those that
 * need other record files. CatalogueImport accepts only a file with a kind and no errors. Its
 * order is begin(), writeRows() until the rows are used up, commit(); a failed row, cancel() or
 * the destructor rolls back. Reads and writes go through the record file's shared buffer, which is
 * cleared before a key or new row is put in.
 */
#include "inventory/catalogue/catalogue.h"

#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "inventory/catalogue/csv.h"
#include "inventory/catalogue/field_text.h"
#include "values/cp1252.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace orv::inventory::catalogue {
namespace {

// Kinds are told apart by address, as in file.kind != &products(). That works because
// catalogueKinds() returns one static list, in which products must stay first.
const CatalogueKind& products() {
    return catalogueKinds()[0];
}

// The columns that tell a kind from the others: products name CODIGO and DESCRIPCION, lines
// LINEA, suppliers CODIGO and NOMBRE; every column must be a field of that file.
QStringList signature(const CatalogueKind& kind) {
    if (kind.file == &data::inventarFile)
        return {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    if (kind.file == &data::proveedoFile)
        return {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
    return {QStringLiteral("LINEA")};
}

// Case is ignored, so a header may say Codigo or CODIGO. The result indexes file.fields.
std::optional<int> fieldNamed(const store::FileDecl& file, const QString& name) {
    for (std::size_t i = 0; i < file.fields.size(); ++i)
        if (name.compare(QLatin1String(file.fields[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return std::nullopt;
}

// The index of each column's field; every column names one (unknownColumns() found none).
std::vector<int> columnsOf(const store::FileDecl& file, const QStringList& header) {
    std::vector<int> columns;
    for (const QString& name : header)
        columns.push_back(*fieldNamed(file, name.trimmed()));
    return columns;
}

// The header's columns that name no field of the file, one error each.
std::vector<CatalogueError> unknownColumns(const CatalogueKind& kind, const csv::Record& header) {
    std::vector<CatalogueError> unknown;
    // Columns are counted from 1 for the user: CODIGO;;PVP is reported as column 2 without a name.
    for (qsizetype column = 0; column < header.values.size(); ++column) {
        const QString name = header.values[column].trimmed();
        if (name.isEmpty())
            unknown.push_back({header.line, {}, QStringLiteral("la columna %1 no tiene nombre").arg(column + 1)});
        else if (!fieldNamed(*kind.file, name))
            unknown.push_back({header.line, name, QStringLiteral("no es un campo de %1").arg(pluralName(kind))});
    }
    return unknown;
}

bool hasSignature(const CatalogueKind& kind, const QStringList& header) {
    for (const QString& name : signature(kind))
        if (!std::any_of(header.begin(), header.end(), [&name](const QString& column) {
                return column.trimmed().compare(name, Qt::CaseInsensitive) == 0;
            }))
            return false;
    return true;
}

// The first kind whose signature the header holds and whose fields it names alone. When each kind
// it has the signature of has columns of other names, the errors name those columns for the kind
// with the fewest of them.
void recogniseHeader(CatalogueFile& result, const csv::Record& header) {
    // The shortest error list so far. Without a value no kind had its signature, and the general
    // message at the end is given.
    std::optional<std::vector<CatalogueError>> nearest;
    // The order of the kinds counts: a product header with a LINEA column has the signature of
    // lines as well, and it is taken as products because they are tried first.
    for (const CatalogueKind& kind : catalogueKinds()) {
        if (!hasSignature(kind, header.values))
            continue;
        std::vector<CatalogueError> unknown = unknownColumns(kind, header);
        if (unknown.empty()) {
            result.kind = &kind;
            result.columns = columnsOf(*kind.file, header.values);
            return;
        }
        // Strictly fewer, so on a tie the kind that stands earlier in the list keeps its errors.
        if (!nearest || unknown.size() < nearest->size())
            nearest = std::move(unknown);
    }
    if (nearest) {
        result.errors = std::move(*nearest);
        return;
    }
    result.errors.push_back(
        {header.line,
         {},
         QStringLiteral("el encabezado no nombra los campos de productos (CODIGO;DESCRIPCION;...), "
                        "líneas (LINEA;...) ni proveedores (CODIGO;NOMBRE;...)")});
}

// Spreadsheets may end every line with separators of empty columns past the last named one.
void dropTrailingBlanks(QStringList& values, qsizetype keep) {
    // Stops at `keep`, because blanks under named columns are real empty values: with three
    // columns, A;;;; is cut to A;; and no further.
    while (values.size() > keep && values.back().trimmed().isEmpty())
        values.removeLast();
}

// Goes from the CSV column to the field index and from there to the declaration. With columns {0,
// 4, 1}, column 2 is field 1 of the record file.
const store::FieldDecl& fieldOf(const CatalogueFile& file, qsizetype column) {
    return file.kind->file->fields[static_cast<std::size_t>(file.columns[static_cast<std::size_t>(column)])];
}

qsizetype codeColumn(const CatalogueFile& file) {
    for (qsizetype column = 0; column < qsizetype(file.columns.size()); ++column)
        if (qstrcmp(fieldOf(file, column).name, file.kind->codeField) == 0)
            return column;
    return -1;
}

// The form in which codes are compared, so that " c1" and "C1" are one code, both for duplicates
// within the file and for references.
QString codeOf(const QString& cell) {
    return upper1252(QStringView(cell).trimmed());
}

// A row of the wrong length gets one error and no check of its values, since they could not be
// matched to columns reliably. An empty refusal() means that the field takes the value.
void checkValues(CatalogueFile& file, const CatalogueRow& row) {
    if (row.values.size() != qsizetype(file.columns.size())) {
        file.errors.push_back({row.line,
                               {},
                               QStringLiteral("tiene %1 valores; el encabezado nombra %2")
                                   .arg(row.values.size())
                                   .arg(file.columns.size())});
        return;
    }
    for (qsizetype column = 0; column < row.values.size(); ++column) {
        const store::FieldDecl& field = fieldOf(file, column);
        const QString reason = refusal(field, row.values[column]);
        if (!reason.isEmpty())
            file.errors.push_back({row.line, QString::fromLatin1(field.name), reason});
    }
}

void checkCode(CatalogueFile& file, const CatalogueRow& row, QHash<QString, int>& seen) {
    const qsizetype column = codeColumn(file);
    // A row that ends before the code column has already been reported by checkValues().
    if (row.values.size() <= column)
        return;
    const QString field = QString::fromLatin1(file.kind->codeField);
    const QString code = codeOf(row.values[column]);
    if (code.isEmpty()) {
        file.errors.push_back({row.line, field, QStringLiteral("falta el código")});
        return;
    }
    const auto first = seen.constFind(code);
    if (first != seen.cend())
        file.errors.push_back(
            {row.line, field, QStringLiteral("el código %1 ya está en la línea %2").arg(code).arg(*first)});
    else
        seen.insert(code, row.line);
}

// Expects file.kind and file.columns to be set and the header to be the first record. The values
// are moved out of `records`, which is of no further use to the caller.
void readRows(CatalogueFile& file, std::vector<csv::Record>& records) {
    if (codeColumn(file) < 0) {
        file.errors.push_back({records.front().line, QString::fromLatin1(file.kind->codeField),
                               QStringLiteral("el encabezado no nombra la columna del código")});
        return;
    }
    QHash<QString, int> seen;
    file.rows.reserve(records.size() - 1);
    for (std::size_t i = 1; i < records.size(); ++i) {
        CatalogueRow row{records[i].line, std::move(records[i].values)};
        dropTrailingBlanks(row.values, qsizetype(file.columns.size()));
        checkValues(file, row);
        checkCode(file, row, seen);
        // Rows with errors are kept too, so that checkReferences() can report on them as well;
        // begin() later refuses the file as a whole.
        file.rows.push_back(std::move(row));
    }
}

// Stable, so that errors on one line stay in the order found: values from left to right, then the
// code, then references.
void sortErrors(CatalogueFile& file) {
    std::stable_sort(file.errors.begin(), file.errors.end(),
                     [](const CatalogueError& a, const CatalogueError& b) { return a.line < b.line; });
}

// Whether a record with that code exists in `key`'s file; answers are kept per code.
class ExistenceCheck {
public:
    ExistenceCheck(const store::KeyDecl& key, const char* field) : key_(key), field_(field) {}

    // An unknown code costs one read, a repeated one none: 1,000 products naming four lines read
    // the lines file four times. The read goes through that file's own buffer and overwrites what
    // was in it.
    bool exists(const QString& code) {
        const auto known = answers_.constFind(code);
        if (known != answers_.cend())
            return *known;
        const store::FileDecl& file = *key_.file;
        store::clear(file);
        writeCell(file.fields[static_cast<std::size_t>(*fieldNamed(file, QLatin1String(field_)))],
                  file.buffer, code);
        const bool found = store::get(key_) == store::ErrorCode::None;
        answers_.insert(code, found);
        return found;
    }

private:
    // Neither is owned. They refer to key declarations and literals that outlive the check.
    const store::KeyDecl& key_;
    const char* field_;
    QHash<QString, bool> answers_;
};

// `column` is the product field that holds the code, `check` looks in the file the code belongs
// to, and `reason` has a %1 for the code.
struct Reference {
    const char* column;
    ExistenceCheck check;
    const char* reason;
};

// A product's stock values and its price with tax follow from its stock, cost, price and tax as
// receiving and sales keep them, to the cent. A file that names what one of them follows from and
// leaves it out gets it worked out for every row; a column the file gives keeps the file's value.
struct Derivation {
    const char* field;
    std::array<const char*, 2> sources;
    // Reads its sources from the product buffer, so it may run only after the row's cells have
    // been written there.
    void (*derive)(data::InventarRecord& product);
};

Decimal units(std::int16_t stock) {
    return Decimal::fromUnits(stock, 0);
}

// derivationsFor() returns indexes into this table, and the import keeps them for its whole run.
const Derivation productDerivations[] = {
    {"BSCTO", {"EXISTENCIA", "CTO"},
     [](data::InventarRecord& product) {
         // A stock of 7 at a cost of 6.00 gives 42.00.
         product.BSCTO = (units(product.EXISTENCIA) * product.CTO.value()).rounded(2);
     }},
    {"BSPVP", {"EXISTENCIA", "PVP"},
     [](data::InventarRecord& product) {
         product.BSPVP = (units(product.EXISTENCIA) * product.PVP.value()).rounded(2);
     }},
    {"PVPIG1", {"PVP", "IGV"},
     [](data::InventarRecord& product) {
         // For a price of 12.50 and a tax of 16.00: 12.50 × 116.00 = 1450.00, divided by 100 gives
         // 14.50. Dividing last means that the result is rounded once.
         product.PVPIG1 = (product.PVP.value() * (Decimal(100) + product.IGV.value())).divided(Decimal(100), 2);
     }},
};

bool namesColumn(const CatalogueFile& file, const char* name) {
    const std::optional<int> field = fieldNamed(*file.kind->file, QLatin1String(name));
    return field && std::find(file.columns.begin(), file.columns.end(), *field) != file.columns.end();
}

// One named source is enough. The header CODIGO;DESCRIPCION;PVP selects BSPVP and PVPIG1 but not
// BSCTO, as neither the stock nor the cost is named. Lines, suppliers and a file without a kind
// get an empty list.
std::vector<std::size_t> derivationsFor(const CatalogueFile& file) {
    std::vector<std::size_t> derivations;
    if (file.kind != &products())
        return derivations;
    for (std::size_t i = 0; i < std::size(productDerivations); ++i) {
        const Derivation& derivation = productDerivations[i];
        if (!namesColumn(file, derivation.field) &&
            std::any_of(derivation.sources.begin(), derivation.sources.end(),
                        [&file](const char* source) { return namesColumn(file, source); }))
            derivations.push_back(i);
    }
    return derivations;
}

} // namespace

// Built on the first call and kept until the program ends. CatalogueFile::kind points into this
// list, so its elements must not move. The last member of each entry is the name
// exportCatalogueTo() gives the file.
const std::vector<CatalogueKind>& catalogueKinds() {
    static const std::vector<CatalogueKind> kinds{
        {&data::inventarFile, &data::InventarRecord::CODKEY, "CODIGO", "productos.csv"},
        {&data::lineasFile, &data::LineasRecord::LINKEY, "LINEA", "lineas.csv"},
        {&data::proveedoFile, &data::ProveedoRecord::CODKEY, "CODIGO", "proveedores.csv"},
    };
    return kinds;
}

QString pluralName(const CatalogueKind& kind) {
    if (kind.file == &data::inventarFile)
        return QStringLiteral("productos");
    if (kind.file == &data::proveedoFile)
        return QStringLiteral("proveedores");
    return QStringLiteral("líneas");
}

CatalogueFile readCatalogue(const QByteArray& bytes) {
    CatalogueFile file;
    const QString text = csv::decode(bytes);
    std::vector<csv::Record> records = csv::split(text, csv::findSeparator(text));
    if (records.empty()) {
        file.errors.push_back({1, {}, QStringLiteral("el archivo está vacío")});
        return file;
    }
    // Empty header cells at the end are dropped before the columns are counted; otherwise each
    // would be reported as a column without a name. At least one value is kept.
    dropTrailingBlanks(records.front().values, 1);
    recogniseHeader(file, records.front());
    // Without a kind the columns mean nothing, so the rows are left unread and just the header's
    // errors are reported.
    if (file.kind)
        readRows(file, records);
    sortErrors(file);
    return file;
}

// Applies to products, whose LINEA and PROVEEDOR name records in other files. Those files have to
// be open; filesToOpen() lists them.
void checkReferences(CatalogueFile& file) {
    if (file.kind != &products())
        return;
    Reference references[] = {
        {"LINEA", ExistenceCheck(data::LineasRecord::LINKEY, "LINEA"), "la línea %1 no existe"},
        {"PROVEEDOR", ExistenceCheck(data::ProveedoRecord::CODKEY, "CODIGO"), "el proveedor %1 no existe"},
    };
    for (Reference& reference : references) {
        const std::optional<int> field = fieldNamed(*file.kind->file, QLatin1String(reference.column));
        const auto at = std::find(file.columns.begin(), file.columns.end(), *field);
        // A product file need not name its lines or suppliers, and then there is nothing to look
        // up.
        if (at == file.columns.end())
            continue;
        const auto column = static_cast<qsizetype>(at - file.columns.begin());
        for (const CatalogueRow& row : file.rows) {
            if (row.values.size() <= column)
                continue;
            const QString code = codeOf(row.values[column]);
            // An empty code is accepted as a product without line or supplier; it is not looked
            // up.
            if (!code.isEmpty() && !reference.check.exists(code))
                file.errors.push_back({row.line, QLatin1String(reference.column),
                                       QString::fromUtf8(reference.reason).arg(code)});
        }
    }
    // Sorted again, because the reference errors were appended after those of readCatalogue().
    sortErrors(file);
}

// Products need lines and suppliers open for checkReferences(), although the import writes to the
// product file alone.
std::vector<const store::FileDecl*> filesToOpen(const CatalogueFile& file) {
    if (!file.kind)
        return {};
    if (file.kind == &products())
        return {&data::inventarFile, &data::lineasFile, &data::proveedoFile};
    return {file.kind->file};
}

// ---- writing ---------------------------------------------------------------------------------

CatalogueImport::CatalogueImport(const CatalogueFile& file, ExistingCodes existing)
    : file_(file), existing_(existing), codeColumn_(file.kind ? codeColumn(file) : -1),
      derivations_(derivationsFor(file)) {}

// An import dropped before commit() leaves nothing behind. After commit() `open_` is false and
// this does nothing.
CatalogueImport::~CatalogueImport() {
    cancel();
}

// Refuses a file with any error, so a catalogue is imported whole or not at all. `open_` records
// that the transaction belongs to this object, which commit() and cancel() rely on.
store::ErrorCode CatalogueImport::begin(int waitSeconds) {
    if (!file_.kind || !file_.errors.empty())
        return store::ErrorCode::AccessDenied;
    const store::ErrorCode error = store::beginTransaction({file_.kind->file}, waitSeconds);
    open_ = error == store::ErrorCode::None;
    return error;
}

// Expects begin() to have succeeded. It goes on from `next_`, so a caller can write in portions:
// 250 rows taken 100 at a time are written as 100, 100 and 50.
store::ErrorCode CatalogueImport::writeRows(qsizetype count) {
    const qsizetype end = std::min(rowCount(), next_ + count);
    for (; next_ < end; ++next_) {
        const store::ErrorCode error = writeRow(file_.rows[static_cast<std::size_t>(next_)]);
        if (error != store::ErrorCode::None) {
            failedLine_ = file_.rows[static_cast<std::size_t>(next_)].line;
            // Undoes the earlier portions too, since they lie in the same transaction.
            cancel();
            return error;
        }
    }
    return store::ErrorCode::None;
}

// A new code is added at once; only a code the file holds already costs a read (the unique key
// refuses the add without writing anything).
store::ErrorCode CatalogueImport::writeRow(const CatalogueRow& row) {
    const store::FileDecl& file = *file_.kind->file;
    // Fields the file does not name get their cleared values; without this a new record would take
    // them from the row before.
    store::clear(file);
    writeCells(row);
    const store::ErrorCode added = store::add(file);
    if (added == store::ErrorCode::None)
        ++counts_.added;
    // A duplicate is the one failure that has a second way; other errors go back to writeRows(),
    // which ends the import.
    return added == store::ErrorCode::DuplicateKey ? writeExisting(row) : added;
}

store::ErrorCode CatalogueImport::writeExisting(const CatalogueRow& row) {
    const store::FileDecl& file = *file_.kind->file;
    // The buffer still holds the row that was refused. It is cleared and given the code alone, and
    // the get then loads the stored record.
    store::clear(file);
    writeCell(fieldOf(file_, codeColumn_), file.buffer, row.values[codeColumn_]);
    const store::ErrorCode found = store::get(*file_.kind->codeKey);
    if (found != store::ErrorCode::None)
        return found;
    if (existing_ == ExistingCodes::Skip) {
        ++counts_.skipped;
        return store::ErrorCode::None;
    }
    // Laid over the stored record, so fields the file does not name keep their values: a file of
    // codes, descriptions and prices leaves the stock as it is.
    writeCells(row);
    ++counts_.updated;
    return store::put(file);
}

// The cells go in first because the derivations read them from the buffer. On an update the other
// source comes from the stored record: a file that gives just the price 12,50 for a product with
// stock 7 sets BSPVP to 87.50. Using INV here is right because derivations exist for products
// alone.
void CatalogueImport::writeCells(const CatalogueRow& row) {
    for (qsizetype column = 0; column < row.values.size(); ++column)
        writeCell(fieldOf(file_, column), file_.kind->file->buffer, row.values[column]);
    for (std::size_t derivation : derivations_)
        productDerivations[derivation].derive(data::INV);
}

// Refused until every row has been written, so that part of a catalogue cannot be made permanent.
store::ErrorCode CatalogueImport::commit() {
    if (!open_ || !finished())
        return store::ErrorCode::AccessDenied;
    // Cleared before the store is asked, so that the destructor makes no rollback afterwards,
    // whatever the answer.
    open_ = false;
    return store::commit();
}

// May be called repeatedly: after a failed row has rolled back, the call from the destructor finds
// `open_` false.
void CatalogueImport::cancel() {
    if (open_)
        store::rollback();
    open_ = false;
}

// Writes all rows as one portion. A step runs only if the one before gave None, and the first
// error is returned. `counts` may be null; it is filled after a failure too, and then tells how
// far the import came, not what is stored.
store::ErrorCode importAll(const CatalogueFile& file, ExistingCodes existing, ImportCounts* counts) {
    CatalogueImport import(file, existing);
    store::ErrorCode error = import.begin();
    if (error == store::ErrorCode::None)
        error = import.writeRows(import.rowCount());
    if (error == store::ErrorCode::None)
        error = import.commit();
    if (counts)
        *counts = import.counts();
    return error;
}

// ---- export ----------------------------------------------------------------------------------

store::ErrorCode exportCatalogue(const CatalogueKind& kind, QByteArray* bytes) {
    const store::FileDecl& file = *kind.file;
    QStringList header;
    for (const store::FieldDecl& field : file.fields)
        header << QString::fromLatin1(field.name);
    QString text = csv::joinRecord(header, u';');
    // Walking by the code key puts the exported rows in the order of their codes.
    store::ErrorCode error = store::setToStart(*kind.codeKey);
    while (error == store::ErrorCode::None && (error = store::next(file)) == store::ErrorCode::None) {
        QStringList values;
        for (const store::FieldDecl& field : file.fields)
            values << readCell(field, file.buffer);
        text += csv::joinRecord(values, u';');
    }
    // RecordNotAvailable is the normal end of the walk. With any other error `bytes` is left
    // untouched, so a partial export is not handed out.
    if (error != store::ErrorCode::RecordNotAvailable)
        return error;
    *bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return store::ErrorCode::None;
}

// Returns one message per file that failed, and an empty list when the three were written. A
// failure in one kind does not stop the others.
QStringList exportCatalogueTo(const QString& folder) {
    if (!QDir().mkpath(folder))
        return {QStringLiteral("%1: no se pudo crear la carpeta").arg(QDir::toNativeSeparators(folder))};
    QStringList failures;
    for (const CatalogueKind& kind : catalogueKinds()) {
        QByteArray bytes;
        if (exportCatalogue(kind, &bytes) != store::ErrorCode::None) {
            failures << QStringLiteral("%1: %2").arg(store::fileName(*kind.file), store::errorDescription());
            continue;
        }
        // QSaveFile writes to a temporary file and replaces the target at commit(), so an earlier
        // export survives a failed write.
        QSaveFile output(QDir(folder).filePath(QString::fromLatin1(kind.fileName)));
        if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
            failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(output.fileName()),
                                                     output.errorString());
    }
    return failures;
}

// Gives "línea 5, PVP: ..." or, for an error that concerns no field, "línea 5: ...".
QString describe(const CatalogueError& error) {
    const QString where = error.field.isEmpty() ? QString() : QStringLiteral(", %1").arg(error.field);
    // The last two texts go in with a single arg() call, so that a %1 inside a column name or a
    // reason stays plain text.
    return QStringLiteral("línea %1%2: %3").arg(error.line).arg(where, error.reason);
}

} // namespace orv::inventory::catalogue
