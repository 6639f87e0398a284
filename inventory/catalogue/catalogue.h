#pragma once
// The catalogue as CSV files a spreadsheet reads and writes: products (`inventar`), product lines
// (`lineas`) and suppliers (`proveedo`).
//
// A file read here has a header row naming fields by their column names in the database, in any
// case and order; the columns it names tell which of the three files it fills (an error names each
// column that is no field of the file the others name). Fields it leaves out keep their values in
// records it updates and start blank or zero in records it adds, but for what follows from the
// fields it gives: a product's stock values at cost and at sale price (BSCTO = EXISTENCIA x CTO,
// BSPVP = EXISTENCIA x PVP) and its price with tax (PVPIG1 = PVP x (100 + IGV) / 100), to the
// cent, when the file gives one of the fields they follow from and leaves them out. Texts
// may be UTF-8 (with or without a byte-order mark) or Windows-1252; the separator is ";" or ",",
// whichever the header row uses; decimals take a comma or a point. Values are quoted as
// spreadsheets quote them ("a;b", "say ""hi""").
//
// Everything is checked before anything is written: a file with any error is not imported.
// Writing goes through the record store, so keys are computed as every other write computes them.

#include "store/layout.h"
#include "store/store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orv::inventory::catalogue {

// What the export writes and the import recognises; the export's file names.
struct CatalogueKind {
    const store::FileDecl* file;
    const store::KeyDecl* codeKey; // unique, on the one field `codeField`
    const char* codeField;
    const char* fileName; // "productos.csv"
};
const std::vector<CatalogueKind>& catalogueKinds();
// The kind's records as the user names them: "productos", "líneas", "proveedores".
QString pluralName(const CatalogueKind& kind);

// One problem of the file: the line it starts on (1 is the header), the column's field name
// (empty for a whole row or the header) and the reason, in the words the user reads.
struct CatalogueError {
    int line = 0;
    QString field;
    QString reason;
};

struct CatalogueRow {
    int line = 0;
    QStringList values; // one per column of the header, as written (decimals not yet converted)
};

struct CatalogueFile {
    const CatalogueKind* kind = nullptr; // nullptr: the header names no known file
    std::vector<int> columns;            // per column, the index of its field in kind->file->fields
    std::vector<CatalogueRow> rows;
    std::vector<CatalogueError> errors; // in line order
};

// Reads and checks a whole file: its encoding, header, every value against its field (length,
// Windows-1252, the number the field's picture takes) and codes repeated within the file.
CatalogueFile readCatalogue(const QByteArray& bytes);
// Adds the errors that need the database: product lines and suppliers the products name that do
// not exist. The caller has `lineas` and `proveedo` open when the file holds products.
void checkReferences(CatalogueFile& file);
// The files a catalogue file needs open: its own, and for products the lines and suppliers.
std::vector<const store::FileDecl*> filesToOpen(const CatalogueFile& file);

enum class ExistingCodes { Update, Skip };

struct ImportCounts {
    std::int64_t added = 0;
    std::int64_t updated = 0;
    std::int64_t skipped = 0;
};

// Writes a checked file without errors in one transaction frame, a slice of rows at a time, so
// that a window can show progress and offer Cancel between slices. The file's own record file is
// open in this task. Until commit() nothing is visible to anyone else; a failed write, a
// cancel() or destroying the import before commit() leaves the database as it was.
class CatalogueImport {
public:
    CatalogueImport(const CatalogueFile& file, ExistingCodes existing);
    ~CatalogueImport();
    CatalogueImport(const CatalogueImport&) = delete;
    CatalogueImport& operator=(const CatalogueImport&) = delete;

    // 32 when another holder keeps its frame past `waitSeconds`; 5 when the file has errors.
    store::ErrorCode begin(int waitSeconds = 2);
    // Writes up to `count` further rows; on failure the frame is rolled back and failedLine()
    // names the row.
    store::ErrorCode writeRows(qsizetype count);
    bool finished() const { return next_ == rowCount(); }
    qsizetype rowsWritten() const { return next_; }
    qsizetype rowCount() const { return qsizetype(file_.rows.size()); }
    int failedLine() const { return failedLine_; }
    store::ErrorCode commit();
    void cancel();
    const ImportCounts& counts() const { return counts_; }

private:
    store::ErrorCode writeRow(const CatalogueRow& row);
    store::ErrorCode writeExisting(const CatalogueRow& row);
    // The row's cells into the record buffer, and what follows from them.
    void writeCells(const CatalogueRow& row);

    const CatalogueFile& file_;
    ExistingCodes existing_;
    qsizetype codeColumn_;
    std::vector<std::size_t> derivations_; // the fields worked out for every row
    qsizetype next_ = 0;
    int failedLine_ = 0;
    bool open_ = false;
    ImportCounts counts_;
};

// The whole import at once (the command line): every row or none.
store::ErrorCode importAll(const CatalogueFile& file, ExistingCodes existing, ImportCounts* counts = nullptr);

// The file's records in key order, in the form readCatalogue reads: UTF-8 with a byte-order mark,
// ";" between values, decimal commas, every field under its column name. The file is open; a
// record that cannot be read fails the export (its error) and leaves `bytes` alone.
store::ErrorCode exportCatalogue(const CatalogueKind& kind, QByteArray* bytes);

// Writes each kind's export into `folder` (made when missing) under the kind's file name, each
// file whole or not at all; the three record files are open. Answers what failed, one text per
// file; empty when all three were written.
QStringList exportCatalogueTo(const QString& folder);

// "línea 12, DESCRIPCION: ..." as the command line prints it.
QString describe(const CatalogueError& error);

} // namespace orv::inventory::catalogue
