#pragma once
// What the form tests (and the tests of the form instances) add to the shared test environment
// (storage/testing): the files of the supplier and line windows created empty, records put in
// place and read back through the store, another station as a separate process, and the message
// boxes answered.

#include "data/facturas.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "storage/testing/storage_testing.h"
#include "store/layout.h"
#include "tasks/task_runner.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orv::form::test {

using storage::testing::Gate;
using storage::testing::gateWaiting;
using storage::testing::halts;
using storage::testing::openGate;
using storage::testing::waitForTaskEnd;

class FormEnvironment : public storage::testing::Environment {
public:
    // The files the supplier and line windows use (proveedo, facturas, lineas) are created empty.
    FormEnvironment();
    ~FormEnvironment();
};

struct Supplier {
    QString codigo;
    QString nombre;
    QString dir1;
    QString dir2;
    QString ciudad;
    QString tlf;
    friend bool operator==(const Supplier&, const Supplier&) = default;
};

struct Line {
    QString linea;
    QString descripcion;
    QString margen; // decimals as written by Decimal::toString ("12.50")
    QString igv;
    QString descuento;
    QString maxdescto;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Invoice {
    QString numero;
    QString proveedor;
    int fecha = 0;
    QString monto;
};

// Each creates the file (replacing it) with these records, through the store of the main context.
void createSuppliers(const std::vector<Supplier>& suppliers);
void createLines(const std::vector<Line>& lines);
void createInvoices(const std::vector<Invoice>& invoices);

// Every record of the file in the order of its first key, read through the main context's store.
std::vector<Supplier> suppliers();
std::vector<Line> lines();
std::int64_t invoiceCount();
// The supplier with that code; nothing when there is none.
std::optional<Supplier> supplier(const QString& code);
// The stored change counter (`ver`) of the supplier with that code, read with SQLite itself; -1
// when there is none.
std::int64_t supplierVersion(const QString& code);

Supplier supplierInBuffer();
void putSupplierInBuffer(const Supplier& supplier);

// Another station: a separate process of form_station on this test's data folder.
class Station {
public:
    // "change", "delete" or "hold" and their arguments after the data folder.
    explicit Station(const QStringList& arguments);
    ~Station();
    // Waits until a holding station has its frame.
    bool held();
    // Waits for the end; the station's exit code (the store's error code), -1 on a time-out.
    int finish();

private:
    std::unique_ptr<QProcess> process_;
};
// Runs a station to its end and gives its exit code.
int runStation(const QStringList& arguments);

// Starts `procedure` as a task of its own (as a menu button does).
TaskId startProcedure(const QString& name, ProcedureFactory procedure);

// The next message box with this caption: its text as shown, after pressing `button`. Empty (and
// a test failure noted by the caller) when no such box came.
QString answerMessage(const QString& caption, int button);
// Saves the newest window of `procedure` as `name`.png in the folder named by the environment
// variable ORVANEL_SHOTS, when it is set (for looking at the windows; never in the repository).
void snapshot(const QString& procedure, const QString& name);

// The text a box shows for a message text with "|" line breaks.
QString shown(const QString& text);

// The text of a PDF file as `pdftotext -layout` reads it (columns kept apart by blanks).
QString pdfText(const QString& pdf);

} // namespace orv::form::test
