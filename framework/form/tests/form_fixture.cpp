/*
 * Prepares data and helper processes for the form tests, and checks results behind the forms'
 * backs. Records travel between plain structs of text and the shared buffers PRO, LIN and FAC: to
 * write a file it is recreated, then each record is cleared, filled and added; to read it, a store
 * call fills the buffer and a struct is copied from it. The record helpers open the file and close
 * it again themselves, and they overwrite its buffer on the way. A FormEnvironment has to exist
 * before a Station starts, because the station gets its data folder from it.
 */
#include "form_fixture.h"

#include "framework/standard_message.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QDir>
#include <QMessageBox>

#include <sqlite3.h>

#include <stdexcept>

namespace orv::form::test {
namespace {

// Set by the constructor and cleared by the destructor of FormEnvironment, so one environment is
// meant to be alive at a time. Null means a Station can't be started.
FormEnvironment* current = nullptr;

// Preparation that goes wrong throws here, so a test doesn't carry on with half-made data. The
// text joins the step and the numeric code, as in "open: store error 32".
void check(store::ErrorCode code, const char* what) {
    if (code != store::ErrorCode::None)
        throw std::runtime_error(std::string(what) + ": store error " + std::to_string(int(code)));
}

// Creates `file` empty and opens it in the main context.
void recreate(const store::FileDecl& file) {
    // The file may still be open in this context; it is closed first so that the create doesn't
    // meet its own open file.
    if (store::isOpen(file))
        store::close(file);
    check(store::create(file), "create");
    check(store::open(file), "open");
}

void addRecord(const store::FileDecl& file) {
    check(store::add(file), "add");
}

// An amount left empty gives a default Decimal and is never parsed, so tests can leave amounts
// out.
Decimal decimal(const QString& text) {
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

// `read` copies the current record out of the shared buffer, so it has to run after each next and
// before the following one overwrites it. An empty file gives an empty vector.
template <class Row, class Read> std::vector<Row> readAll(const store::FileDecl& file, Read read) {
    std::vector<Row> rows;
    check(store::open(file), "open");
    store::setToStart(file.keys.front());
    while (store::next(file) == store::ErrorCode::None)
        rows.push_back(read());
    store::close(file);
    return rows;
}

// Amounts come back as the text of the stored value, which can differ from the text handed to
// createLines. Expected lines have to be written in that form to compare equal.
Line lineInBuffer() {
    using data::LIN;
    return {LIN.LINEA.text(),           LIN.DESCRIPCION.text(),           LIN.MARGEN.value().toString(),
            LIN.IGV.value().toString(), LIN.DESCUENTO.value().toString(), LIN.MAXDESCTO.value().toString()};
}

} // namespace

FormEnvironment::FormEnvironment() {
    current = this;
    framework::install();
    // The files the supplier and line windows use exist, empty, as after the program's first run.
    for (const store::FileDecl* file : {&data::proveedoFile, &data::facturasFile, &data::lineasFile})
        check(store::create(*file), "create");
}

// This body runs before the base class is taken down, so no station can be started on the folder
// of an environment that is ending.
FormEnvironment::~FormEnvironment() {
    current = nullptr;
}

// ---- records -----------------------------------------------------------------------------------

void putSupplierInBuffer(const Supplier& supplier) {
    using data::PRO;
    PRO.CODIGO = supplier.codigo;
    PRO.NOMBRE = supplier.nombre;
    PRO.DIR1 = supplier.dir1;
    PRO.DIR2 = supplier.dir2;
    PRO.CIUDAD = supplier.ciudad;
    PRO.TLF = supplier.tlf;
}

Supplier supplierInBuffer() {
    using data::PRO;
    return {PRO.CODIGO.text(), PRO.NOMBRE.text(), PRO.DIR1.text(),
            PRO.DIR2.text(),   PRO.CIUDAD.text(), PRO.TLF.text()};
}

void createSuppliers(const std::vector<Supplier>& suppliers) {
    recreate(data::proveedoFile);
    for (const Supplier& supplier : suppliers) {
        // Supplier covers just part of the record. Without the clear, the other fields, such as
        // SALDO or FECHA, would keep what an earlier use left in the buffer.
        store::clear(data::proveedoFile);
        putSupplierInBuffer(supplier);
        addRecord(data::proveedoFile);
    }
    store::close(data::proveedoFile);
}

void createLines(const std::vector<Line>& lines) {
    using data::LIN;
    recreate(data::lineasFile);
    for (const Line& line : lines) {
        store::clear(data::lineasFile);
        LIN.LINEA = line.linea;
        LIN.DESCRIPCION = line.descripcion;
        LIN.MARGEN = decimal(line.margen);
        LIN.IGV = decimal(line.igv);
        LIN.DESCUENTO = decimal(line.descuento);
        LIN.MAXDESCTO = decimal(line.maxdescto);
        addRecord(data::lineasFile);
    }
    store::close(data::lineasFile);
}

void createInvoices(const std::vector<Invoice>& invoices) {
    using data::FAC;
    recreate(data::facturasFile);
    for (const Invoice& invoice : invoices) {
        store::clear(data::facturasFile);
        FAC.NUMERO = invoice.numero;
        FAC.PROVEEDOR = invoice.proveedor;
        FAC.FECHA = invoice.fecha;
        FAC.MONTO = decimal(invoice.monto);
        addRecord(data::facturasFile);
    }
    store::close(data::facturasFile);
}

std::vector<Supplier> suppliers() {
    return readAll<Supplier>(data::proveedoFile, supplierInBuffer);
}

std::vector<Line> lines() {
    return readAll<Line>(data::lineasFile, lineInBuffer);
}

std::int64_t invoiceCount() {
    check(store::open(data::facturasFile), "open");
    const std::int64_t count = store::records(data::facturasFile);
    store::close(data::facturasFile);
    return count;
}

// The key is looked up from the buffer: clear it, put the code in, then get by CODKEY. PRO is
// overwritten, so a caller that needs its old contents copies them first.
std::optional<Supplier> supplier(const QString& code) {
    check(store::open(data::proveedoFile), "open");
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = code;
    std::optional<Supplier> found;
    if (store::get(data::ProveedoRecord::CODKEY) == store::ErrorCode::None)
        found = supplierInBuffer();
    store::close(data::proveedoFile);
    return found;
}

// Goes round the store with a read-only connection, so PRO and the store's own state stay as they
// were. The database path is the first part of the file's record name.
std::int64_t supplierVersion(const QString& code) {
    const QString database = store::splitRecordFileName(store::fileName(data::proveedoFile)).databasePath;
    sqlite3* db = nullptr;
    std::int64_t version = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray wanted = code.toUtf8();
        // In SQL, NULL = '' is not true; ifnull lets an empty code find a record whose CODIGO is
        // NULL.
        if (sqlite3_prepare_v2(db, "SELECT ver FROM proveedo WHERE ifnull(CODIGO, '') = ?1", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, wanted.constData(), int(wanted.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                version = sqlite3_column_int64(statement, 0);
        }
        // Also reached when the prepare failed; finalizing a null statement does nothing.
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return version;
}

// ---- stations ----------------------------------------------------------------------------------

Station::Station(const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
    if (!current)
        throw std::logic_error("no form test environment");
    // Standard error goes straight to the test's own output, while standard output stays readable
    // for held().
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The folder goes in after the command: {"hold", "proveedo", "3500"} becomes hold DIR proveedo
    // 3500. The list must not be empty.
    process_->start(QStringLiteral(FORM_STATION_PATH),
                    QStringList{arguments.first(), current->dataDirectory()} + arguments.mid(1));
    if (!process_->waitForStarted())
        throw std::runtime_error("the station did not start");
}

Station::~Station() {
    // Ends a station that a failed check left running, so it doesn't keep its lock into the next
    // test.
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished();
    }
}

bool Station::held() {
    // Waits for a whole line, in turns of up to five seconds. A station that ends without printing
    // also leaves the loop; the empty line read then gives false.
    while (!process_->canReadLine() && process_->state() == QProcess::Running)
        process_->waitForReadyRead(5000);
    return QString::fromUtf8(process_->readLine()).trimmed() == QLatin1String("held");
}

int Station::finish() {
    // A crash gives -1 too, so it can't pass for one of the store's error codes.
    if (!process_->waitForFinished(30000) || process_->exitStatus() != QProcess::NormalExit)
        return -1;
    return process_->exitCode();
}

int runStation(const QStringList& arguments) {
    return Station(arguments).finish();
}

// ---- tasks and messages ------------------------------------------------------------------------

TaskId startProcedure(const QString& name, ProcedureFactory procedure) {
    return startTask(name, std::move(procedure));
}

QString answerMessage(const QString& caption, int button) {
    QMessageBox* box = ui::testing::waitForMessage(caption);
    if (!box)
        return {};
    // The text is taken before the button is pressed, as the box may be gone afterwards.
    const QString text = ui::testing::messageBoxText(box);
    ui::testing::answerMessage(box, button);
    return text;
}

QString shown(const QString& text) {
    return ui::messageText(text);
}

QString pdfText(const QString& pdf) {
    QProcess process;
    // Needs pdftotext on the search path; "-" sends the text to standard output. If the program
    // can't start, the result is empty.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void snapshot(const QString& procedure, const QString& name) {
    const QString folder = qEnvironmentVariable("ORVANEL_SHOTS");
    ui::Window* window = ui::findWindow(procedure);
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    ui::testing::savePng(*window, QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace orv::form::test
