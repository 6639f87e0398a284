// The supplier windows driven through their controls by number, with another station working on
// the same data folder as a separate process.

#include "data/facturas.h"
#include "data/proveedo.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/suppliers/suppliers.h"
#include "settings/list_layout.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
namespace testing = orv::ui::testing;

namespace {

// Windows are found by procedure name, not by caption: the browse's caption is "Actualizar
// Proveedores", and the form's changes with the request.
const QString browseWindow = QStringLiteral("Proveedores");
const QString formWindow = QStringLiteral("Updateproveedo");

// Codes and names sort the same way in these three, so a test that must tell code order from name
// order needs another supplier, as selectproveedoStepLocator adds.
const Supplier acme{"P1", "ACME", "Calle 1", "Piso 2", "Caracas", "0212"};
const Supplier beta{"P2", "BETA", "Calle 2", "", "Valencia", "0241"};
const Supplier cosmos{"P3", "COSMOS", "Calle 3", "", "Maracay", "0243"};

// A caller of the supplier form: the record read under a change watch (as the browse does), the
// request, the form, and what the caller sees afterwards.
struct FormCall {
    // Chooses the path in callUpdateproveedo: an insert starts from values placed in the buffer,
    // other requests read the record first.
    std::int32_t request = RequestChange;
    Supplier start; // the record to read (by its code) or, for an insert, the starting values
    // Stays -1 until the form has returned and callUpdateproveedo copies SharedResponse, so it
    // means something only after the task has ended.
    std::int32_t response = -1;
    Supplier buffer;
};

// The coroutine keeps only the pointer, so the FormCall must outlive the task. The tests hold it
// in a local and wait for the task to end before they read the results or leave.
Proc callUpdateproveedo(FormCall* call) {
    co_await storage::useFile(data::proveedoFile);
    store::clear(data::proveedoFile);
    if (call->request == RequestInsert) {
        // There is no record on file to read or watch yet; the form opens on exactly these values.
        putSupplierInBuffer(call->start);
    } else {
        data::PRO.CODIGO = call->start.codigo;
        // The watch comes before the read so that the record is read under it. The tests for
        // changes made by another station depend on that.
        store::watch(data::proveedoFile);
        store::get(data::ProveedoRecord::CODKEY);
    }
    // Request and response pass through shared variables. The request is therefore set after the
    // wait for the file, directly before the call, and the response is copied directly after it,
    // before another procedure can replace it.
    SharedRequest = call->request;
    co_await Updateproveedo();
    call->response = SharedResponse;
    // The buffer is copied while the file is still in use by this caller, then the file is
    // released to balance useFile above.
    call->buffer = supplierInBuffer();
    storage::releaseFile(data::proveedoFile);
}

// A caller of a selection list: the list called with RequestSelect on the record left in the
// buffer, and what the caller gets back.
struct SelectCall {
    // Must be set by the test, because callSelection calls it without checking for null.
    Proc (*list)() = nullptr;
    Supplier start; // left in the buffer for the list to open on
    std::int32_t response = -1;
    Supplier chosen;
};

// Unlike callUpdateproveedo this reads nothing: the starting supplier is only put in the buffer,
// and the list has to find its row from there. The SelectCall must live until the task ends, as
// only its address is kept.
Proc callSelection(SelectCall* call) {
    co_await storage::useFile(data::proveedoFile);
    store::clear(data::proveedoFile);
    putSupplierInBuffer(call->start);
    SharedRequest = RequestSelect;
    co_await call->list();
    call->response = SharedResponse;
    call->chosen = supplierInBuffer();
    storage::releaseFile(data::proveedoFile);
}

// Shows the tab `tab` (1-based) of a sheet as a click on it would.
void chooseTab(const QString& procedure, int sheet, int tab) {
    // Tabs count from 1 here and from 0 in QTabWidget, so tab 2 sets index 1. A failed QVERIFY
    // leaves only this helper; the calling test goes on, already marked as failed.
    auto* tabs = qobject_cast<QTabWidget*>(testing::control(procedure, sheet).widget());
    QVERIFY(tabs);
    tabs->setCurrentIndex(tab - 1);
}

// The lambda is not a coroutine itself. It passes the address of call on to one, so nothing in the
// coroutine's frame refers to the lambda, but call must still outlive the task.
TaskId startFormCall(FormCall& call) {
    return startProcedure(QStringLiteral("Caller"), [&call] { return callUpdateproveedo(&call); });
}

TaskId startBrowse() {
    return startProcedure(browseWindow, [] { return Proveedores(); });
}

ui::Window* waitForForm() {
    return testing::waitForWindow(formWindow);
}

QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text();
}

// Replaces the text of an entry as a user would: select all, type.
void retype(const QString& procedure, int control, const QString& value) {
    // The selection makes the first typed character replace the old text. An empty value would
    // type nothing and leave the old text in place, so this helper cannot clear an entry.
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// A window that is not open gives an empty result, the same as a list without rows. A test that
// expects an empty list must therefore check the window separately.
QStringList listColumn(const QString& procedure, int list, int column) {
    ui::Window* window = ui::findWindow(procedure);
    QStringList cells;
    if (!window)
        return cells;
    ui::ListControl& control = window->list(list);
    // Rows count from 1 in the list control, so the last one is rowCount itself.
    for (int row = 1; row <= control.rowCount(); ++row)
        cells << control.cell(row, column).trimmed();
    return cells;
}

// The browse's window is open and its list shows `rows` suppliers.
bool browseShows(int rows) {
    // The window is awaited first and its rows after it, since the list may still be filling when
    // the window appears.
    return testing::waitForWindow(browseWindow) && testing::waitUntil([rows] {
               return listColumn(browseWindow, proveedores::List, 2).size() == rows;
           });
}

} // namespace

// Qt Test runs the slots in the order they are declared, within one process, which is what keeps
// dittoRecallsBlanksOnFirstUse ahead of the tests that confirm a form. Each test makes its own
// FormEnvironment and suppliers or invoices, and waits for its task to end before these go out of
// scope.
class SuppliersTest : public QObject {
    Q_OBJECT

private slots:
    // First, while the form has not been confirmed yet in this run.
    void dittoRecallsBlanksOnFirstUse() {
        FormEnvironment world;
        createSuppliers({acme});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(waitForForm());
        // Ctrl+' recalls the entry's value from the last confirmed form. Nothing has been
        // confirmed yet, so "Calle 1" gives way to a blank.
        testing::keyClick(formWindow, updateproveedo::Dir1, Qt::Key_Apostrophe, Qt::ControlModifier);
        QVERIFY(testing::waitUntil([] { return text(formWindow, updateproveedo::Dir1).isEmpty(); }));
        // The recall touches only the entry it was pressed in; the name keeps the value read from
        // the record.
        QCOMPARE(text(formWindow, updateproveedo::Nombre), acme.nombre);
        testing::click(formWindow, updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
    }

    void browseShowsSuppliersByName() {
        FormEnvironment world;
        // Created out of order, so that the sorted list can only come from the name key and not
        // from the order of creation.
        createSuppliers({cosmos, acme, beta});
        const TaskId task = startBrowse();
        ui::Window* window = testing::waitForWindow(browseWindow);
        QVERIFY(window);
        QVERIFY(
            testing::waitUntil([] { return listColumn(browseWindow, proveedores::List, 2).size() == 3; }));
        QCOMPARE(window->caption(), QStringLiteral("Actualizar Proveedores"));
        QCOMPARE(listColumn(browseWindow, proveedores::List, 2), (QStringList{"ACME", "BETA", "COSMOS"}));
        QCOMPARE(listColumn(browseWindow, proveedores::List, 1), (QStringList{"P1", "P2", "P3"}));
        // A plain call has no use for selecting, so the button is hidden;
        // proveedoresAsASelectionList expects the opposite under RequestSelect.
        QVERIFY(testing::control(browseWindow, proveedores::SelectButton).hidden());
        snapshot(browseWindow, "proveedores");
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // Adding a supplier whose code exists (keys ignore case), or whose code another station
    // added while the form was open: message 24, the form stays with the typed values.
    void insertWithExistingCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("addedByStation");
        // "p1" collides with the stored "P1" because the key ignores case, and the form must still
        // show it in lower case afterwards.
        QTest::newRow("a code in the file, typed in lower case") << "p1" << false;
        QTest::newRow("a code another station added meanwhile") << "P5" << true;
    }

    void insertWithExistingCode() {
        QFETCH(QString, code);
        QFETCH(bool, addedByStation);
        FormEnvironment world;
        createSuppliers({acme});
        const TaskId task = startBrowse();
        QVERIFY(testing::waitForWindow(browseWindow));
        testing::click(browseWindow, proveedores::InsertButton);
        ui::Window* window = waitForForm();
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Adicionar Proveedor"));
        retype(formWindow, updateproveedo::Codigo, code);
        retype(formWindow, updateproveedo::Nombre, "NUEVO");
        snapshot(formWindow, "updateproveedo-insert");
        // The station adds the code after it was typed but before OK, so the duplicate does not
        // exist until the form tries to save.
        if (addedByStation)
            QCOMPARE(runStation({"add", "proveedo", code}), 0);
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(answerMessage("Duplicate Key Error", ui::ButtonOk),
                 shown("Adding this record creates a duplicate entry for the key:pro:CODKEY"));
        QVERIFY(ui::findWindow(formWindow));
        QCOMPARE(text(formWindow, updateproveedo::Codigo), code);
        QCOMPARE(text(formWindow, updateproveedo::Nombre), QStringLiteral("NUEVO"));
        // The focus moves through events after the message closes, so it is polled for. It must
        // return to the entry that holds the duplicate code.
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == updateproveedo::Codigo; }));

        // A free code lets the same form, still open with its typed name, complete the insert
        // without starting over.
        retype(formWindow, updateproveedo::Codigo, "P9");
        testing::click(formWindow, updateproveedo::OkButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
        // Acme and the new supplier make 2; with the P5 added by the station there are 3.
        QCOMPARE(suppliers().size(), std::size_t(addedByStation ? 3 : 2));
        QCOMPARE(supplier("P9")->nombre, QStringLiteral("NUEVO"));
        // The browse reads its page again once the form has closed, which may take a moment, so
        // the new name is polled for.
        QVERIFY(testing::waitUntil(
            [] { return listColumn(browseWindow, proveedores::List, 2).contains("NUEVO"); }));
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // Another station changed the record after the browse read it: message 38, the other
    // station's values shown, Ctrl+' recalls ours, OK writes what is shown.
    void changeAfterAnotherStationChanged() {
        FormEnvironment world;
        createSuppliers({acme, beta});
        const TaskId task = startBrowse();
        QVERIFY(browseShows(2));
        // The button acts on the highlighted row, the first by name, which is ACME; waiting for
        // both rows first makes sure there is one.
        testing::click(browseWindow, proveedores::ChangeButton);
        ui::Window* window = waitForForm();
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Modificar Proveedor"));
        QCOMPARE(text(formWindow, updateproveedo::Nombre), acme.nombre);
        // Runs while the form already holds the record, and changes only the name. The form's copy
        // is now older than the stored record.
        QCOMPARE(runStation({"change", "proveedo", "P1", "NOMBRE", "ACME DEL OTRO"}), 0);

        retype(formWindow, updateproveedo::Dir1, "Mi Calle 5");
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(answerMessage("Record Was Not Updated", ui::ButtonOk),
                 shown("This record was changed by another station. Those changes will now be displayed. Use "
                       "the Ditto Button or Ctrl+' to recall your changes."));
        QVERIFY(
            testing::waitUntil([] { return text(formWindow, updateproveedo::Nombre) == "ACME DEL OTRO"; }));
        // The typed address has given way to the stored one, because the form now shows the other
        // station's record as a whole.
        QCOMPARE(text(formWindow, updateproveedo::Dir1), acme.dir1);
        // The refused save must not have written the typed address either.
        QCOMPARE(supplier("P1")->dir1, acme.dir1);

        // Only the address is recalled. The name is left as the other station wrote it, so the
        // second OK saves a mix of both changes.
        testing::keyClick(formWindow, updateproveedo::Dir1, Qt::Key_Apostrophe, Qt::ControlModifier);
        QVERIFY(testing::waitUntil([] { return text(formWindow, updateproveedo::Dir1) == "Mi Calle 5"; }));
        testing::click(formWindow, updateproveedo::OkButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
        const Supplier stored = *supplier("P1");
        // The name from the other station and the address from this form both survive, which shows
        // that neither save overwrote the other.
        QCOMPARE(stored.nombre, QStringLiteral("ACME DEL OTRO"));
        QCOMPARE(stored.dir1, QStringLiteral("Mi Calle 5"));
        QCOMPARE(stored.dir2, acme.dir2);
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // Another station holds its frame longer than the 2-second wait: message 34, nothing
    // written, then the retry question 16.
    void frameHeldByAnotherStation_data() {
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("storedDir1");
        // No gives up the save and ends the form as cancelled, so the address on file stays as it
        // was.
        QTest::newRow("No ends the formWindow") << int(ui::ButtonNo) << int(ResponseCancelled) << acme.dir1;
        QTest::newRow("Yes after the frame ended writes")
            << int(ui::ButtonYes) << int(ResponseCompleted) << QStringLiteral("Otra 7");
    }

    void frameHeldByAnotherStation() {
        QFETCH(int, retry);
        QFETCH(int, response);
        QFETCH(QString, storedDir1);
        FormEnvironment world;
        createSuppliers({acme});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(waitForForm());
        // Taken before the attempt, so that even a write leaving the same values behind would be
        // noticed.
        const std::int64_t version = supplierVersion("P1");
        retype(formWindow, updateproveedo::Dir1, "Otra 7");
        // The hold of 3000 ms outlasts the form's wait of 2 seconds by about one. The check of
        // held() makes sure that the frame exists before OK is pressed; otherwise the save could
        // simply succeed.
        Station holder({"hold", "proveedo", "3000"});
        QVERIFY(holder.held());
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(answerMessage("Transaction Framing Error", ui::ButtonOk),
                 shown("Error: (File Is Already Locked (32)) attempting to frame the update transaction on "
                       "proveedo.  Update transaction cancelled."));
        QCOMPARE(supplierVersion("P1"), version);
        // Waits for the holder to end while the retry question is still unanswered. Answering Yes
        // earlier could run into the same lock again.
        QCOMPARE(holder.finish(), 0);
        QCOMPARE(answerMessage("Record Update Error", retry),
                 shown("An error was experienced changing this record.  Do you want to try to save again?"));
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, response);
        QCOMPARE(supplier("P1")->dir1, storedDir1);
    }

    // Confirming a change without editing anything writes nothing (even while another station
    // holds a frame) and still completes.
    void unchangedConfirmationWritesNothing() {
        FormEnvironment world;
        createSuppliers({acme});
        const std::int64_t version = supplierVersion("P1");
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(waitForForm());
        // The frame would block a write, so a form that tried one would have to wait or report an
        // error instead of completing.
        Station holder({"hold", "proveedo", "3000"});
        QVERIFY(holder.held());
        testing::click(formWindow, updateproveedo::OkButton);
        // The limit of 1500 ms is shorter than both the 2-second wait for a frame and the 3000 ms
        // hold, so a form that waited for the frame could not pass.
        QVERIFY(waitForTaskEnd(task, 1500));
        QCOMPARE(call.response, ResponseCompleted);
        // The caller gets the record back complete, as if it had been saved.
        QCOMPARE(call.buffer, acme);
        QCOMPARE(holder.finish(), 0);
        QCOMPARE(supplierVersion("P1"), version);
    }

    // Deleting a record another station deleted meanwhile: message 32 without the form, then 17
    // with the error description and the retry question 18.
    void deleteOfRecordAnotherStationDeleted() {
        FormEnvironment world;
        createSuppliers({acme, beta});
        const TaskId task = startBrowse();
        QVERIFY(browseShows(2));
        testing::click(browseWindow, proveedores::DeleteButton);
        // The station must delete only once the question is open. Deleting earlier would make the
        // browse find the row missing and never ask, which is the case of
        // actionOnARowAnotherStationDeleted.
        QVERIFY(testing::waitForMessage("Confirm Delete"));
        QCOMPARE(runStation({"delete", "proveedo", "P1"}), 0);
        QCOMPARE(
            answerMessage("Confirm Delete", ui::ButtonOk),
            shown("You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
                  "record."));
        QVERIFY(!ui::findWindow(formWindow));
        QCOMPARE(
            answerMessage("Delete Operation Error", ui::ButtonOk),
            shown("An error (Record Not Found (35)) was experienced when attempting to delete a record from "
                  "the file proveedo."));
        // No ends the attempts; the record is gone, so trying again could not succeed.
        QCOMPARE(answerMessage("Record Update Error", ui::ButtonNo),
                 shown("An error was experienced deleting this record.  Do you want to try to save again?"));
        // Although the delete failed, the browse must refresh and drop the row that no longer
        // exists.
        QVERIFY(testing::waitUntil(
            [] { return listColumn(browseWindow, proveedores::List, 2) == QStringList{"BETA"}; }));
        QCOMPARE(suppliers(), std::vector<Supplier>{beta});
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // Change or delete on a row another station deleted since the page was read: the browse says
    // why (35 or 17, with the read's error) without calling the form, and the page loses the row.
    void actionOnARowAnotherStationDeleted_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Both rows meet the same read error, 35, but each button reports it in the words of its
        // own operation.
        QTest::newRow("change")
            << int(proveedores::ChangeButton) << "Record Retrieval Error"
            << "Error: (Record Not Found (35)) attempting to access a record from the proveedo "
               "file.  Returning to previous window.";
        QTest::newRow("delete")
            << int(proveedores::DeleteButton) << "Delete Operation Error"
            << "An error (Record Not Found (35)) was experienced when attempting to delete a "
               "record from the file proveedo.";
    }

    void actionOnARowAnotherStationDeleted() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        FormEnvironment world;
        createSuppliers({acme, beta});
        const TaskId task = startBrowse();
        QVERIFY(browseShows(2));
        // The browse still shows P1 from its earlier read, and the highlight is on it, so the
        // button acts on a row without a record.
        QCOMPARE(runStation({"delete", "proveedo", "P1"}), 0);
        testing::click(browseWindow, button);
        QCOMPARE(answerMessage(caption, ui::ButtonOk), shown(text));
        QVERIFY(testing::waitUntil(
            [] { return listColumn(browseWindow, proveedores::List, 2) == QStringList{"BETA"}; }));
        // The form must not appear for either button, since there is no record to hand to it.
        QVERIFY(!ui::findWindow(formWindow));
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // Changing in the form a record another station deleted: message 35 says it is gone, and the
    // form leaves without writing.
    void changeOfARecordAnotherStationDeleted() {
        FormEnvironment world;
        createSuppliers({acme, beta});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(waitForForm());
        QCOMPARE(runStation({"delete", "proveedo", "P1"}), 0);
        // The edit forces a real write. Confirming without one writes nothing, as
        // unchangedConfirmationWritesNothing shows, and would not put this case to the test.
        retype(formWindow, updateproveedo::Dir1, "Otra 7");
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(
            answerMessage("Record Retrieval Error", ui::ButtonOk),
            shown("Error: (Record Not Found (35)) attempting to access a record from the proveedo file.  "
                  "Returning to previous window."));
        QVERIFY(waitForTaskEnd(task));
        // The form ends as cancelled without a retry question, and the deleted supplier is not
        // written back.
        QCOMPARE(call.response, ResponseCancelled);
        QCOMPARE(suppliers(), std::vector<Supplier>{beta});
    }

    // The delete request asks message 32 without showing the form; a supplier with invoices is
    // deleted all the same and its invoices stay.
    void deleteConfirmation_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("response");
        QTest::addColumn<int>("left");
        // One of the two suppliers is left after the delete, and both after Cancel.
        QTest::newRow("OK deletes the supplier and leaves its invoices")
            << int(ui::ButtonOk) << int(ResponseCompleted) << 1;
        QTest::newRow("Cancel deletes nothing") << int(ui::ButtonCancel) << int(ResponseCancelled) << 2;
    }

    void deleteConfirmation() {
        QFETCH(int, answer);
        QFETCH(int, response);
        QFETCH(int, left);
        FormEnvironment world;
        createSuppliers({acme, beta});
        // Both invoices belong to the supplier being deleted, so a count of 2 afterwards shows
        // that the delete did not reach them, whatever the answer was.
        createInvoices({{"F1", "P1", 80000, "10.00"}, {"F2", "P1", 80001, "20.00"}});
        FormCall call{.request = RequestDelete, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(testing::waitForMessage("Confirm Delete"));
        QVERIFY(!ui::findWindow(formWindow));
        // The message text is not compared here; deleteOfRecordAnotherStationDeleted does that.
        // Only the answer matters.
        answerMessage("Confirm Delete", answer);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, response);
        QCOMPARE(int(suppliers().size()), left);
        QCOMPARE(invoiceCount(), std::int64_t(2));
        QCOMPARE(halts(), 0);
    }

    // A blank supplier code can be added once; the second is a duplicate.
    void blankCodeOnlyOnce() {
        FormEnvironment world;
        createSuppliers({acme});
        // The values follow the order of the Supplier fields: a blank code, then the name, with
        // the rest left at their defaults. They reach the form through the buffer, so nothing has
        // to be typed before OK.
        FormCall first{.request = RequestInsert, .start = {"", "SIN CODIGO"}};
        TaskId task = startFormCall(first);
        QVERIFY(waitForForm());
        testing::click(formWindow, updateproveedo::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(first.response, ResponseCompleted);

        // A different name with the same blank code shows that the code alone decides what counts
        // as a duplicate.
        FormCall second{.request = RequestInsert, .start = {"", "OTRO SIN CODIGO"}};
        task = startFormCall(second);
        QVERIFY(waitForForm());
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(answerMessage("Duplicate Key Error", ui::ButtonOk),
                 shown("Adding this record creates a duplicate entry for the key:pro:CODKEY"));
        testing::click(formWindow, updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(second.response, ResponseCancelled);
        // Cancel does not clear the buffer; the caller still finds the values of the refused
        // insert there.
        QCOMPARE(second.buffer.nombre, QStringLiteral("OTRO SIN CODIGO"));
        // Acme and the first blank supplier; the second attempt left nothing behind.
        QCOMPARE(suppliers().size(), std::size_t(2));
        QCOMPARE(supplier("")->nombre, QStringLiteral("SIN CODIGO"));
    }

    // Changing the code to another supplier's: the write fails with message 15 and the error
    // description, then the retry question; Cancel goes back to the form.
    void codeChangedToAnotherSuppliers() {
        FormEnvironment world;
        createSuppliers({acme, beta});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        ui::Window* window = waitForForm();
        QVERIFY(window);
        // P2 belongs to beta. An insert reports a duplicate with a message of its own, but a
        // change meets it as an error of the write.
        retype(formWindow, updateproveedo::Codigo, "P2");
        testing::click(formWindow, updateproveedo::OkButton);
        QCOMPARE(
            answerMessage("Update Operation Error", ui::ButtonOk),
            shown("An error (Creates Duplicate Key (40)) was experienced when attempting to update a record "
                  "from the file.  Probable Cause: proveedo."));
        // Cancel differs from No: here the form stays open for correction, while No in
        // frameHeldByAnotherStation ends it.
        QCOMPARE(answerMessage("Record Update Error", ui::ButtonCancel),
                 shown("An error was experienced changing this record.  Do you want to try to save again?"));
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == updateproveedo::Codigo; }));
        QCOMPARE(text(formWindow, updateproveedo::Codigo), QStringLiteral("P2"));

        retype(formWindow, updateproveedo::Codigo, "P7");
        testing::click(formWindow, updateproveedo::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // There are still two suppliers and P1 is gone, so the save gave the existing record a new
        // code and did not add another. The other fields of acme are unchanged.
        QCOMPARE(suppliers(),
                 (std::vector<Supplier>{{"P2", "BETA", "Calle 2", "", "Valencia", "0241"},
                                        {"P7", "ACME", "Calle 1", "Piso 2", "Caracas", "0212"}}));
    }

    // The invoice list shows the invoices of the code in the form, and follows an edited code
    // only when it is refreshed (the tab change).
    void invoiceListFollowsTheCode() {
        FormEnvironment world;
        createSuppliers({acme, beta});
        // The invoice of P2 lies between the two of P1, so a list that ignored the range would
        // show it at once.
        createInvoices(
            {{"F1", "P1", 80000, "10.00"}, {"F2", "P2", 80001, "20.00"}, {"F3", "P1", 80002, "1234.50"}});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        QVERIFY(waitForForm());
        chooseTab(formWindow, updateproveedo::Sheet, 2);
        QVERIFY(testing::waitUntil([] {
            return listColumn(formWindow, updateproveedo::Invoices, 1) == QStringList{"F1", "F3"};
        }));
        // The amounts are shown with a comma for decimals and a point for thousands: 1234.50
        // becomes "1.234,50".
        QCOMPARE(listColumn(formWindow, updateproveedo::Invoices, 3), (QStringList{"10,00", "1.234,50"}));
        snapshot(formWindow, "updateproveedo-invoices");

        chooseTab(formWindow, updateproveedo::Sheet, 1);
        retype(formWindow, updateproveedo::Codigo, "P2");
        // The Tab key leaves the entry, so the new code is accepted, yet the next check still
        // finds the invoices of P1. Accepting an entry alone does not refresh the list.
        testing::keyClick(formWindow, updateproveedo::Codigo, Qt::Key_Tab);
        QCOMPARE(listColumn(formWindow, updateproveedo::Invoices, 1), (QStringList{"F1", "F3"}));
        chooseTab(formWindow, updateproveedo::Sheet, 2);
        // Returning to the invoice tab refreshes the list, which now takes P2 as its range value
        // although the form has not been saved.
        QVERIFY(testing::waitUntil(
            [] { return listColumn(formWindow, updateproveedo::Invoices, 1) == QStringList{"F2"}; }));
        testing::click(formWindow, updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // The supplier exists only in the form, with the code P5. Its list must be limited by that
    // code even before the record is saved.
    void invoiceListOfANewSupplierIsEmpty() {
        FormEnvironment world;
        // Neither invoice belongs to P5. The one with a blank code would show up if the range used
        // a blank value instead of the code in the form.
        createInvoices({{"F1", "P1", 80000, "10.00"}, {"F2", "", 80001, "5.00"}});
        FormCall call{.request = RequestInsert, .start = {"P5", "NUEVO"}};
        const TaskId task = startFormCall(call);
        ui::Window* window = waitForForm();
        QVERIFY(window);
        chooseTab(formWindow, updateproveedo::Sheet, 2);
        // An empty list looks the same before and after it is filled, so polling for it would
        // prove nothing. Letting the window handle its events gives unwanted rows the chance to
        // appear.
        QVERIFY(testing::waitForEventsHandled(*window));
        QCOMPARE(listColumn(formWindow, updateproveedo::Invoices, 1), QStringList());
        testing::click(formWindow, updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
    }

    // Enter in the last entry moves on instead of confirming; Escape in an entry moves back one
    // control instead of closing the form.
    void enterAndEscapeMoveBetweenControls() {
        FormEnvironment world;
        createSuppliers({acme});
        FormCall call{.request = RequestChange, .start = acme};
        const TaskId task = startFormCall(call);
        ui::Window* window = waitForForm();
        QVERIFY(window);
        // Starts in the last entry of the first tab; the next stop expected after it is the OK
        // button, not an entry or the invoice list.
        testing::control(formWindow, updateproveedo::Tlf).focus();
        testing::keyClick(formWindow, updateproveedo::Tlf, Qt::Key_Return);
        QVERIFY(
            testing::waitUntil([window] { return window->focusedControl() == updateproveedo::OkButton; }));
        // From Nombre one step back is Codigo; the prompt numbered between them does not count.
        testing::control(formWindow, updateproveedo::Nombre).focus();
        testing::keyClick(formWindow, updateproveedo::Nombre, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == updateproveedo::Codigo; }));
        // Pending events are handled first, so that a form about to close or a message about to
        // open would have done so before the next two checks.
        QVERIFY(testing::waitForEventsHandled(*window));
        QVERIFY(ui::findWindow(formWindow));
        QVERIFY(!testing::waitForMessage({}, 0));
        testing::click(formWindow, updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
    }

    // On the name tab a typed letter jumps to the next supplier whose name starts with it; the
    // select button hands it to the caller.
    void selectproveedoStepLocator() {
        FormEnvironment world;
        // BRAVO is fourth by code but third by name, and it gives the name tab a second name
        // starting with B.
        createSuppliers({acme, beta, cosmos, {"P4", "BRAVO", "", "", "", ""}});
        SelectCall call{.list = &Selectproveedo};
        const TaskId task = startProcedure("Caller", [&call] { return callSelection(&call); });
        ui::Window* window = testing::waitForWindow("Selectproveedo");
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Select a proveedo Record"));
        QVERIFY(testing::waitUntil(
            [] { return listColumn("Selectproveedo", selectproveedo::List, 1).size() == 4; }));
        // The list opens on its first tab, in code order, as the first order in
        // makeSelectproveedo.
        QCOMPARE(listColumn("Selectproveedo", selectproveedo::List, 1),
                 (QStringList{"P1", "P2", "P3", "P4"}));
        chooseTab("Selectproveedo", selectproveedo::Sheet, 2);
        QVERIFY(testing::waitUntil([] {
            return listColumn("Selectproveedo", selectproveedo::List, 2).mid(0, 2) ==
                   QStringList{"ACME", "BETA"};
        }));
        snapshot("Selectproveedo", "selectproveedo");
        // A small letter is enough to find BETA, so the locator ignores case.
        testing::keyClicks("Selectproveedo", selectproveedo::List, "b");
        QVERIFY(testing::waitUntil([] {
            ui::ListControl& list = ui::findWindow("Selectproveedo")->list(selectproveedo::List);
            return list.cell(list.choice(), 2).trimmed() == "BETA";
        }));
        // The same letter again moves on to the next name with it instead of staying on BETA or
        // searching for "bb".
        testing::keyClicks("Selectproveedo", selectproveedo::List, "b");
        QVERIFY(testing::waitUntil([] {
            ui::ListControl& list = ui::findWindow("Selectproveedo")->list(selectproveedo::List);
            return list.cell(list.choice(), 2).trimmed() == "BRAVO";
        }));
        testing::click("Selectproveedo", selectproveedo::SelectButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        QCOMPARE(call.chosen.codigo, QStringLiteral("P4"));
    }

    // Called with RequestSelect the browse opens on the caller's supplier with its select
    // button; a double click chooses.
    void proveedoresAsASelectionList() {
        FormEnvironment world;
        createSuppliers({acme, beta, cosmos});
        // Beta is neither the first nor the last row, so a list that ignored the buffer would not
        // open on it by chance.
        SelectCall call{.list = &Proveedores, .start = beta};
        const TaskId task = startProcedure("Caller", [&call] { return callSelection(&call); });
        QVERIFY(testing::waitForWindow(browseWindow));
        QVERIFY(testing::waitUntil([] {
            ui::ListControl& list = ui::findWindow(browseWindow)->list(proveedores::List);
            return list.rowCount() > 0 && list.cell(list.choice(), 2).trimmed() == "BETA";
        }));
        QVERIFY(!testing::control(browseWindow, proveedores::SelectButton).hidden());
        // The double click takes the place of the select button and falls on the row already
        // highlighted.
        testing::doubleClick(browseWindow, proveedores::List);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // Comparing the whole supplier, not just its code, shows that the full record is left in
        // the buffer.
        QCOMPARE(call.chosen, beta);
    }

    // The list formats are kept in the section "Proveedores" under the two browse keys.
    void listFormatsKeptUnderProveedores() {
        // Opening and closing the browse once is all it takes to have the formats stored; no
        // column is resized.
        FormEnvironment world;
        createSuppliers({acme});
        const TaskId task = startBrowse();
        QVERIFY(testing::waitForWindow(browseWindow));
        testing::click(browseWindow, proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
        // Index 2 is the list, after the sheet and the tab, in the control order of
        // proveedoresWindow. Changing that order changes what is read here.
        const QString designed = proveedoresProcedure().window.controls.at(2).format;
        // The last argument differs from the designed format on purpose: if it came back from
        // original(), the comparison below would fail.
        const settings::ListLayout kept("Proveedores", settings::ListLayoutKeys::Browse, "not kept");
        QCOMPARE(kept.original(), designed);
        QVERIFY(kept.user().startsWith("44L(2)|M~CODIGO~"));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SuppliersTest)
#include "suppliers_test.moc"
