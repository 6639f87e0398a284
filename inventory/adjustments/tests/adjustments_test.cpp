// The adjustment form driven through its controls: its starting values, OK, Cancel with and
// without a change, a product changed while the form was open, a refused write, Ctrl+'.

#include "data/ajustes.h"
#include "data/inventar.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/adjustments/adjustments.h"
#include "product_fixture.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
using orv::data::INV;
using orv::inventory::test::counted;
using orv::inventory::test::Product;
namespace testing = orv::ui::testing;

namespace {

// The name by which the helpers and tests below look up the form. It is not the title the user
// reads: looksAsDesigned() checks that one as "Ajuste al Inventario".
const QString formWindow = QStringLiteral("Ajustes");

// A caller as the product browse is: the product read under a change watch, the form, its response.
struct AdjustCall {
    QString code = counted.codigo;
    // Set from SharedResponse once the form has returned; -1 marks a call that has not come that
    // far.
    std::int32_t response = -1;
};

// Runs as a task of its own. The watch is set before the read so that the read is the one it
// covers, and the form then starts with the product in INV. The call object belongs to the test,
// so the test has to wait for the task's end before it returns.
Proc callAjustes(AdjustCall* call) {
    co_await storage::useFile(data::inventarFile);
    store::clear(data::inventarFile);
    INV.CODIGO = call->code;
    store::watch(data::inventarFile);
    store::get(data::InventarRecord::CODKEY);
    co_await Ajustes();
    // Copied into the test's object at once, because the tests compare it after the task has
    // ended.
    call->response = SharedResponse;
    storage::releaseFile(data::inventarFile);
}

// Returns once the form's window is there, so a test may touch its controls straight away. The
// lambda holds `call` by reference: the caller keeps it alive until waitForTaskEnd().
TaskId startAdjustment(AdjustCall& call) {
    const TaskId task = startProcedure(QStringLiteral("Caller"), [&call] { return callAjustes(&call); });
    testing::waitForWindow(formWindow);
    return task;
}

// Trimmed, so that comparisons are of the value and not of blanks around it in the control.
QString text(int control) {
    return testing::control(formWindow, control).text().trimmed();
}

// Selecting the old text makes the first key replace it; without that, typing 5 over 7 would leave
// both digits in the entry. A failed QVERIFY returns from this helper, not from the test that
// called it.
void retype(int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(formWindow, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// The stored product's stock and price, and the adjustment records' previous and new stock.
struct Stored {
    int existencia = 0;
    QString pvp;
    // One pair per record, in the order of NUMKEY: {7, 5} is a stock of 7 replaced by 5.
    std::vector<std::pair<int, int>> adjustments;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// Reads what the files hold, whatever the form shows at that moment. The product is dereferenced
// unchecked, so this is for tests in which it still exists; productDeletedWhileOpen() looks at the
// files itself.
Stored stored() {
    const Product product = *test::product(counted.codigo);
    Stored result{product.existencia, product.pvp, {}};
    store::open(data::ajustesFile);
    store::setToStart(data::AjustesRecord::NUMKEY);
    // The pair is copied out on each pass because next() refills the same AJU buffer.
    while (store::next(data::ajustesFile) == store::ErrorCode::None)
        result.adjustments.emplace_back(data::AJU.EXIANT, data::AJU.CANTIDAD);
    store::close(data::ajustesFile);
    return result;
}

// Another writer (a sale, another station) sets the product's stock.
void stockChangedElsewhere(int stock) {
    store::open(data::inventarFile);
    store::clear(data::inventarFile);
    INV.CODIGO = counted.codigo;
    // The record is read before its stock is set, so that the put changes the stock alone and the
    // price stays at 10.00 for the comparisons.
    store::get(data::InventarRecord::CODKEY);
    INV.EXISTENCIA = static_cast<std::int16_t>(stock);
    store::put(data::inventarFile);
    store::close(data::inventarFile);
}

// The product as init() creates it, with no adjustment: the expected state after anything that
// must not write.
const Stored untouched{7, "10.00", {}};

} // namespace

// Each test starts the caller task, works the form through its controls, waits for the task to end
// and compares what the files hold. The tests are independent: init() gives each one a new
// environment with the single product `counted`, stock 7 at 10.00, and the expected values start
// from there.
class AdjustmentsTest : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole run; a test then arms a single fault with failNext().
    void initTestCase() { store::testing::installFaultInjection(); }
    // The environment has to exist before the product is created in it.
    void init() {
        environment = std::make_unique<FormEnvironment>();
        test::createProducts({counted});
    }
    // Qt runs this after a failed test too, so a fault that was armed and not used up does not
    // reach the next test.
    void cleanup() {
        store::testing::clearFaults();
        environment.reset();
    }

    void looksAsDesigned() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        ui::Window* window = ui::findWindow(formWindow);
        // Checked before the caption is read, since the lookup gives a null pointer when there is
        // no such window.
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Ajuste al Inventario"));
        QCOMPARE(text(ajustes::Codigo), counted.codigo);
        QCOMPARE(text(ajustes::Descripcion), counted.descripcion);
        QCOMPARE(text(ajustes::Existencia), QStringLiteral("7"));
        QCOMPARE(text(ajustes::FootText), QStringLiteral("Actualizar Ajuste"));
        QCOMPARE(testing::control(formWindow, ajustes::OkButton).background(), QColor(255, 128, 64));
        snapshot(formWindow, "ajustes");
        // Nothing was typed, so Cancel asks no question and the task can end without an answer.
        testing::click(formWindow, ajustes::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // The entries start with the product's stock and price: OK at once records the count and
    // leaves both as they were.
    void okAtOnceKeepsStockAndPrice() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        QCOMPARE(text(ajustes::Cantidad), QStringLiteral("7"));
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // The pair {7, 7} shows that a record is added even when the new stock equals the old one.
        QCOMPARE(stored(), (Stored{7, "10.00", {{7, 7}}}));
    }

    // 7 at 10.00 becomes 5 at 12.50, and the one record keeps the replaced stock beside the new
    // one: {7, 5}.
    void typedValuesReplaceStockAndPrice() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "5");
        retype(ajustes::Pvp, "12.50");
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        QCOMPARE(stored(), (Stored{5, "12.50", {{7, 5}}}));
    }

    // Cancel asks message 33 only after a change; Yes confirms, No leaves, Cancel goes back.
    void cancel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // 0: no question comes
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("posted");
        QTest::newRow("nothing typed") << "" << 0 << int(ResponseCancelled) << false;
        QTest::newRow("typed, No") << "3" << int(ui::ButtonNo) << int(ResponseCancelled) << false;
        // Yes ends as OK does: the response is Completed and the adjustment is stored.
        QTest::newRow("typed, Yes") << "3" << int(ui::ButtonYes) << int(ResponseCompleted) << true;
    }
    void cancel() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(int, response);
        QFETCH(bool, posted);
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        if (!typed.isEmpty())
            retype(ajustes::Cantidad, typed);
        testing::click(formWindow, ajustes::CancelButton);
        if (answer != 0)
            QCOMPARE(answerMessage("Update Cancelled", answer),
                     shown("Do you want to save the changes to this record?"));
        // In the row without an answer this also proves that no question came: an open message
        // would keep the task from ending.
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, response);
        QCOMPARE(stored(), posted ? (Stored{3, "10.00", {{7, 3}}}) : untouched);
    }

    // Cancel at the question returns to the form with the 3 still typed. The OK that follows posts
    // it, which shows that the abandoned Cancel leaves the form fully usable.
    void cancelQuestionCancelledGoesBack() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "3");
        testing::click(formWindow, ajustes::CancelButton);
        answerMessage("Update Cancelled", ui::ButtonCancel);
        QVERIFY(ui::findWindow(formWindow));
        QCOMPARE(text(ajustes::Cantidad), QStringLiteral("3"));
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(stored(), (Stored{3, "10.00", {{7, 3}}}));
    }

    // A sale took stock while the form was open: message 38, the stock shown as it is now, the
    // typed value kept; confirmed again, the adjustment replaces the stock it saw.
    void productChangedWhileOpen() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "5");
        // Done after the form has read the product, so that OK finds 6 where the form was shown 7.
        stockChangedElsewhere(6);
        testing::click(formWindow, ajustes::OkButton);
        QCOMPARE(
            answerMessage("Record Was Not Updated", ui::ButtonOk),
            shown("This record was changed by another station. Those changes will now be displayed. Use the "
                  "Ditto Button or Ctrl+' to recall your changes."));
        // The form refreshes its display after the message closes, so the new stock is waited for
        // instead of compared at once.
        QVERIFY(testing::waitUntil([] { return text(ajustes::Existencia) == "6"; }));
        QCOMPARE(text(ajustes::Cantidad), QStringLiteral("5"));
        // The 6 comes from the other writer; the empty list shows that the first OK added no
        // record.
        QCOMPARE(stored(), (Stored{6, "10.00", {}}));
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // {6, 5} and not {7, 5}: the second OK works from the product as displayed after the
        // message.
        QCOMPARE(stored(), (Stored{5, "10.00", {{6, 5}}}));
    }

    // The product was deleted while the form was open: message 35, the form ends, nothing written.
    void productDeletedWhileOpen() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "5");
        // The result 0 confirms the deletion before OK is clicked; otherwise the posting would
        // still find the product.
        QCOMPARE(runStation({"delete", "inventar", counted.codigo}), 0);
        testing::click(formWindow, ajustes::OkButton);
        QCOMPARE(
            answerMessage("Record Retrieval Error", ui::ButtonOk),
            shown("Error: (Record Not Found (35)) attempting to access a record from the inventar file.  "
                  "Returning to previous window."));
        QVERIFY(waitForTaskEnd(task));
        // OK was clicked, yet the response is Cancelled, because the form ended without posting.
        QCOMPARE(call.response, ResponseCancelled);
        QVERIFY(!test::product(counted.codigo));
        store::open(data::ajustesFile);
        QCOMPARE(store::records(data::ajustesFile), 0);
        store::close(data::ajustesFile);
    }

    // A write the system refuses: message 14, the form stays open and nothing is written.
    void refusedWriteLeavesBothFiles() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "5");
        // Armed for one write only, so the second OK below meets no fault and posts.
        store::testing::failNext(store::testing::Fault::Write, 1,
                        {store::ErrorCode::FileSystemError, 28, "No space left on device"});
        testing::click(formWindow, ajustes::OkButton);
        // The text and the number in the message are the ones given to failNext(): "No space left
        // on device" and 28.
        QCOMPARE(answerMessage("Record Insert Error", ui::ButtonOk),
                 shown("An error was experienced during the update of record.  Error: No space left on "
                       "device (28)."));
        QVERIFY(ui::findWindow(formWindow));
        QCOMPARE(stored(), untouched);
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(stored(), (Stored{5, "10.00", {{7, 5}}}));
    }

    // Another station holds its frame longer than the wait: message 34, nothing written, the form
    // stays; confirmed again after that station let go, the adjustment is posted.
    void frameHeldByAnotherStation() {
        AdjustCall call;
        const TaskId task = startAdjustment(call);
        retype(ajustes::Cantidad, "5");
        Station holder({"hold", "inventar", "3500"});
        // The other station must have its frame before OK is clicked, or the posting would go
        // through.
        QVERIFY(holder.held());
        testing::click(formWindow, ajustes::OkButton);
        QCOMPARE(answerMessage("Transaction Framing Error", ui::ButtonOk),
                 shown("Error: (File Is Already Locked (32)) attempting to frame the insert transaction on "
                       "ajustes.  Insert transaction cancelled."));
        QVERIFY(ui::findWindow(formWindow));
        QCOMPARE(stored(), untouched);
        // Waits for the other station to end, so that its frame no longer stands in the way of the
        // second OK.
        QCOMPARE(holder.finish(), 0);
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(stored(), (Stored{5, "10.00", {{7, 5}}}));
    }

    // Ctrl+' recalls the last adjustment confirmed in the run.
    void dittoRecallsTheLastAdjustment() {
        AdjustCall first;
        TaskId task = startAdjustment(first);
        retype(ajustes::Cantidad, "4");
        testing::click(formWindow, ajustes::OkButton);
        QVERIFY(waitForTaskEnd(task));
        // A stock of 8 differs from the 4 just confirmed. With equal values the test could not
        // tell a recalled entry from the one the form starts with.
        stockChangedElsewhere(8);
        AdjustCall second;
        task = startAdjustment(second);
        QCOMPARE(text(ajustes::Cantidad), QStringLiteral("8"));
        testing::keyClick(formWindow, ajustes::Cantidad, Qt::Key_Apostrophe, Qt::ControlModifier);
        QVERIFY(testing::waitUntil([] { return text(ajustes::Cantidad) == "4"; }));
        // The recalled 4 counts as a change from the 8 shown at the start, so Cancel asks its
        // question here and No has to answer it.
        testing::click(formWindow, ajustes::CancelButton);
        answerMessage("Update Cancelled", ui::ButtonNo);
        QVERIFY(waitForTaskEnd(task));
    }

private:
    // Made by init() and destroyed by cleanup(), so that no test sees the files of the one before.
    std::unique_ptr<FormEnvironment> environment;
};

QTEST_MAIN(AdjustmentsTest)
#include "adjustments_test.moc"
