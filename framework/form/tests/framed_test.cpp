// The framed update and delete of one record against another station (a separate process): what
// each returns, the message it shows, what is stored afterwards and what the buffer holds.

#include "data/detven.h"
#include "data/facitems.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "form_fixture.h"
#include "framework/error_description.h"
#include "framework/form/framed.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QTest>

using namespace orv;
using namespace orv::form;
using namespace orv::form::test;

namespace {

enum class Operation { Update, Delete };

// Filled by the task and read by the test, which owns it on its stack; it must therefore outlive
// the task. A result still at -1 means the operation never came back.
struct FramedRun {
    Operation operation = Operation::Update;
    QString newCode; // the code the update gives the record (empty: keeps it)
    bool readDone = false;
    int result = -1;
    Supplier buffer; // PRO as the operation left it
};

// P1 is the record operated on. P2 must come through each row unchanged, and it also supplies the
// code already taken for the duplicate row.
const Supplier first{"P1", "ACME", "Calle 1", "", "Caracas", "0212"};
const Supplier second{"P2", "BETA", "Calle 2", "", "Valencia", "0241"};

// Reads P1 under a change watch (as the browse does before calling a form), waits at the gate
// while the other station acts, then runs the framed operation on it.
Proc readThenOperate(FramedRun* run) {
    store::open(data::proveedoFile);
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = first.codigo;
    // Set before the read, so the record read next is the one later compared with what is stored.
    // This is what lets the update notice another station's change.
    store::watch(data::proveedoFile);
    store::get(data::ProveedoRecord::CODKEY);
    run->readDone = true;
    // The task stops here with P1 read but nothing written. The test lets the other station act in
    // this gap and then opens the gate, so the order of events doesn't depend on timing.
    co_await Gate{};
    if (run->operation == Operation::Update) {
        data::PRO.DIR1 = QStringLiteral("Nueva 9");
        if (!run->newCode.isEmpty())
            data::PRO.CODIGO = run->newCode;
        run->result = co_await framedUpdate(data::proveedoFile);
    } else {
        run->result = co_await framedDelete(data::proveedoFile);
    }
    // Copied before the file is closed and before the test's own reads through supplier(), which
    // put other records into PRO.
    run->buffer = supplierInBuffer();
    store::close(data::proveedoFile);
}

// Each named procedure rewrites and deletes the one record of its own file.
struct FileRun {
    // The results start at -1, a value that none of the checks accept, so a step that didn't run
    // can't look like a success.
    const store::FileDecl* file = nullptr;
    int updated = -1;
    int deleted = -1;
    std::int64_t left = -1;
};

// Finds the record by position, not by key, so the same steps serve files with quite different
// fields. The buffer isn't changed before the update, which must report a write all the same, and
// the delete then works on that same record.
Proc updateThenDelete(FileRun* run) {
    store::open(*run->file);
    store::setToStart(*run->file);
    store::next(*run->file);
    run->updated = co_await framedUpdate(*run->file);
    run->deleted = co_await framedDelete(*run->file);
    run->left = store::records(*run->file);
    store::close(*run->file);
}

} // namespace

// Lets QtTest carry the enum in a data column and fetch it again. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class FramedTest : public QObject {
    Q_OBJECT

private slots:
    // An empty `station` means no other station acts, and an empty `caption` means no message box
    // is expected. Across the update rows the result is 0 for written, 1 for an error, 2 for a
    // record changed elsewhere and 3 for a record that is gone; the delete rows use 0 and 1.
    void framedOperation_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QStringList>("station");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedDir1"); // of P1; "-" when P1 is gone
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("bufferName");

        const QString written = QStringLiteral("Nueva 9");
        QTest::newRow("update written") << Operation::Update << QStringList{} << QString() << 0 << QString()
                                        << QString() << written << "ACME"
                                        << "ACME";
        // The station changes NOMBRE while the task holds a new DIR1. The update must not
        // overwrite it: DIR1 stays "Calle 1", and the buffer gets the other station's name because
        // the record is read again.
        QTest::newRow("update after another station changed the record")
            << Operation::Update << QStringList{"change", "proveedo", "P1", "NOMBRE", "OTRO NOMBRE"}
            << QString() << 2 << "Record Was Not Updated"
            << "This record was changed by another station. Those changes will now be displayed. Use the "
               "Ditto Button or Ctrl+' to recall your changes."
            << "Calle 1"
            << "OTRO NOMBRE"
            << "OTRO NOMBRE";
        // The 3500 milliseconds must outlast the time the update keeps trying for its frame; with
        // a shorter hold it would get through and no box would appear.
        QTest::newRow("update while another station holds a frame")
            << Operation::Update << QStringList{"hold", "proveedo", "3500"} << QString() << 1
            << "Transaction Framing Error"
            << "Error: (File Is Already Locked (32)) attempting to frame the update transaction on proveedo. "
               " "
               "Update transaction cancelled."
            << "Calle 1"
            << "ACME"
            << "ACME";
        // P1 is given the code P2, which the key refuses. The whole update is undone, so DIR1
        // stays "Calle 1" too.
        QTest::newRow("update to the code of another supplier")
            << Operation::Update << QStringList{} << "P2" << 1 << "Update Operation Error"
            << "An error (Creates Duplicate Key (40)) was experienced when attempting to update a record "
               "from "
               "the file.  Probable Cause: proveedo."
            << "Calle 1"
            << "ACME"
            << "ACME";
        // With P1 gone, storedDir1 is "-" and the empty storedName isn't compared.
        QTest::newRow(
            "update of a record another station deleted: message 35 says it is gone, the buffer is kept")
            << Operation::Update << QStringList{"delete", "proveedo", "P1"} << QString() << 3
            << "Record Retrieval Error"
            << "Error: (Record Not Found (35)) attempting to access a record from the proveedo file.  "
               "Returning "
               "to previous window."
            << "-"
            << ""
            << "ACME";
        // Unlike the holding station, a reader doesn't stop the frame from starting; it stops the
        // commit. That is why the caption is the update error and not the framing error, and the
        // stored record must still be the old one.
        QTest::newRow("update whose commit another program's reading blocks")
            << Operation::Update << QStringList{"read", "proveedo", "3500"} << QString() << 1
            << "Update Operation Error"
            << "An error (File Is Already Locked (32)) was experienced when attempting to update a record "
               "from "
               "the file.  Probable Cause: proveedo."
            << "Calle 1"
            << "ACME"
            << "ACME";
        // Deleting leaves the buffer alone: it still holds ACME though the record is gone.
        QTest::newRow("delete done") << Operation::Delete << QStringList{} << QString() << 0 << QString()
                                     << QString() << "-"
                                     << ""
                                     << "ACME";
        // A delete answers 1 here, where an update of a record deleted elsewhere answers 3.
        QTest::newRow("delete of a record another station deleted")
            << Operation::Delete << QStringList{"delete", "proveedo", "P1"} << QString() << 1
            << "Delete Operation Error"
            << "An error (Record Not Found (35)) was experienced when attempting to delete a record from the "
               "file proveedo."
            << "-"
            << ""
            << "ACME";
        QTest::newRow("delete while another station holds a frame")
            << Operation::Delete << QStringList{"hold", "proveedo", "3500"} << QString() << 1
            << "Transaction Framing Error"
            << "Error: (File Is Already Locked (32)) attempting to frame the delete transaction on proveedo. "
               " "
               "Delete transaction cancelled."
            << "Calle 1"
            << "ACME"
            << "ACME";
    }

    void framedOperation() {
        QFETCH(Operation, operation);
        QFETCH(QStringList, station);
        QFETCH(QString, newCode);
        QFETCH(int, result);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, storedDir1);
        QFETCH(QString, storedName);
        QFETCH(QString, bufferName);

        // Declared before the station holder, so it is destroyed after it: the process ends while
        // the environment still stands.
        FormEnvironment world;
        createSuppliers({first, second});
        FramedRun run{.operation = operation, .newCode = newCode};
        const TaskId task = startProcedure("Framed", [&run] { return readThenOperate(&run); });
        // Once the task waits at the gate, P1 has been read; a station started sooner could act
        // before that read.
        QVERIFY(ui::testing::waitUntil([] { return gateWaiting(); }));

        std::unique_ptr<Station> holder;
        // "hold" and "read" must still be in force during the operation, so their process is kept
        // running. "change" and "delete" must be over by then, so they run to their end first.
        if (!station.isEmpty() &&
            (station.first() == QLatin1String("hold") || station.first() == QLatin1String("read"))) {
            holder = std::make_unique<Station>(station);
            // Without this wait the gate could open before the other process has its lock.
            QVERIFY(holder->held());
        } else if (!station.isEmpty()) {
            // A station that failed would leave the data as it was, and the row would test
            // something else.
            QCOMPARE(runStation(station), 0);
        }
        openGate();
        if (!caption.isEmpty())
            QCOMPARE(answerMessage(caption, ui::ButtonOk), shown(text));
        QVERIFY(waitForTaskEnd(task));
        // The holder must finish its own transaction without an error, and the file is free again
        // before the checks below read it.
        if (holder)
            QCOMPARE(holder->finish(), 0);

        QCOMPARE(run.result, result);
        QCOMPARE(run.buffer.nombre, bufferName);
        // Holds for refused and failed operations as well: no file error is left behind and no
        // transaction stays open.
        QVERIFY(keptFileError.empty());
        QVERIFY(!store::inTransaction());
        const std::optional<Supplier> stored = supplier(first.codigo);
        // A missing P1 is shown as "-", which keeps it apart from a record with an empty DIR1.
        QCOMPARE(stored ? stored->dir1 : QStringLiteral("-"), storedDir1);
        if (stored)
            QCOMPARE(stored->nombre, storedName);
        QCOMPARE(supplier(second.codigo), std::optional<Supplier>(second));
    }

    // The framed update and delete of each file the forms write act on that file.
    void eachWrittenFile_data() {
        // `which` is an index into the array in eachWrittenFile, so the rows must keep the order
        // of that array.
        QTest::addColumn<int>("which");
        QTest::newRow("proveedo") << 0;
        QTest::newRow("lineas") << 1;
        QTest::newRow("inventar") << 2;
        QTest::newRow("facitems") << 3;
        QTest::newRow("detven") << 4;
    }

    void eachWrittenFile() {
        QFETCH(int, which);
        const store::FileDecl* files[] = {&data::proveedoFile, &data::lineasFile, &data::inventarFile,
                                          &data::facitemsFile, &data::detvenFile};
        FormEnvironment world;
        FileRun run{.file = files[which]};
        // The environment creates three files, and inventar, facitems and detven aren't among them
        // all; creating the file here treats the five alike.
        QCOMPARE(store::create(*run.file), store::ErrorCode::None);
        QCOMPARE(store::open(*run.file), store::ErrorCode::None);
        // One blank record is enough: nothing in the task depends on field values.
        store::clear(*run.file);
        QCOMPARE(store::add(*run.file), store::ErrorCode::None);
        store::close(*run.file);

        const TaskId task = startProcedure("Named", [&run] { return updateThenDelete(&run); });
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(run.updated, int(UpdateWritten));
        QCOMPARE(run.deleted, int(DeleteDone));
        // Zero records left shows that the delete reached this file and not just that it reported
        // success.
        QCOMPARE(run.left, std::int64_t(0));
    }
};

QTEST_MAIN(FramedTest)
#include "framed_test.moc"
