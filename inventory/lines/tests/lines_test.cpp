// The product-line windows driven through their controls by number.

#include "data/inventar.h"
#include "data/lineas.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/lines/lines.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
namespace testing = orv::ui::testing;

namespace {

// These must equal the `.procedure` names in the browse and form settings, because the windows are
// looked up by them.
const QString listWindow = QStringLiteral("Selectlineas");
const QString formWindow = QStringLiteral("ActLineas");

// The values run code, description, margin, tax, fixed discount, maximum discount. They are stored
// text with a decimal point, whereas the screen shows and takes a decimal comma.
const Line viveres{"VIVERES", "Víveres y abarrotes", "25.00", "12.00", "0.00", "5.00"};
const Line limpieza{"LIMPIEZA", "Artículos de limpieza", "30.00", "12.00", "2.50", "10.00"};
// At 18 characters this code fits the form's 20-character entry but not the list's 10-character
// column.
const Line longCode{"FERRETERIA-GENERAL", "Ferretería", "20.00", "0.00", "0.00", "0.00"};

// Carries the request into the calling coroutine and the response back out. It must outlive the
// task, which writes `response` only after the form has ended.
struct LineCall {
    std::int32_t request = RequestChange;
    QString code; // the line to read; an insert starts from a clear buffer
    std::int32_t response = -1;
};

// Plays the part of a calling procedure: it holds the `lineas` file in use, prepares the record
// buffer, passes the request through SharedRequest and releases the file once the form is done.
// Clearing first means an insert sees no leftovers from an earlier record.
Proc callActLineas(LineCall* call) {
    co_await storage::useFile(data::lineasFile);
    store::clear(data::lineasFile);
    if (call->request != RequestInsert) {
        // The key is read from the buffer, so the code has to be in place before the get.
        data::LIN.LINEA = call->code;
        store::watch(data::lineasFile);
        store::get(data::LineasRecord::LINKEY);
    }
    SharedRequest = call->request;
    co_await ActLineas();
    // Copied as soon as the form returns, since SharedResponse is shared state that a later
    // procedure may overwrite.
    call->response = SharedResponse;
    storage::releaseFile(data::lineasFile);
}

// The coroutine receives a pointer, which is copied into its own frame, so it does not depend on
// the lambda's capture staying alive. The LineCall itself still has to.
TaskId startLineCall(LineCall& call) {
    return startProcedure(QStringLiteral("Caller"), [&call] { return callActLineas(&call); });
}

QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text();
}

// Selecting everything first makes the typed keys replace the old content instead of adding to it.
// The keys go through the widget, so the entry's picture applies as it would for a user. A failed
// QVERIFY leaves only this helper, not the test that called it.
void retype(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// Rows and columns count from 1. A missing window gives an empty list, which lets waitUntil poll
// this before the browse is up. Trimming removes the padding around the cells.
QStringList listColumn(int column) {
    ui::Window* window = ui::findWindow(listWindow);
    QStringList cells;
    if (!window)
        return cells;
    ui::ListControl& list = window->list(selectlineas::List);
    for (int row = 1; row <= list.rowCount(); ++row)
        cells << list.cell(row, column).trimmed();
    return cells;
}

} // namespace

// Each test sets up its own FormEnvironment and lines, so none relies on records left by another.
class LinesTest : public QObject {
    Q_OBJECT

private slots:
    // The list shows the first 10 characters of the code and the percentages with their pictures.
    void listShowsLinesByCode() {
        FormEnvironment world;
        // Added out of code order, so the sorted result below can only come from the browse's key.
        createLines({viveres, longCode, limpieza});
        const TaskId task = startProcedure(listWindow, [] { return Selectlineas(); });
        ui::Window* window = testing::waitForWindow(listWindow);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Seleccionar o Actualizar Líneas del Inventario"));
        // Waiting for all three rows keeps the comparisons below from reading a list that is still
        // being filled.
        QVERIFY(testing::waitUntil([] { return listColumn(1).size() == 3; }));
        QCOMPARE(listColumn(1), (QStringList{"FERRETERIA", "LIMPIEZA", "VIVERES"}));
        // Values follow the sorted rows: 20.00 belongs to FERRETERIA, 30.00 to LIMPIEZA and 25.00
        // to VIVERES.
        QCOMPARE(listColumn(3), (QStringList{"20,00", "30,00", "25,00"}));
        QCOMPARE(listColumn(5), (QStringList{"0,00", "2,50", "0,00"}));
        QCOMPARE(listColumn(6), (QStringList{"0,00", "10,00", "5,00"}));
        // No select request was made, so this is the maintenance form of the browse and choosing a
        // line is not offered.
        QVERIFY(testing::control(listWindow, selectlineas::SelectButton).hidden());
        snapshot(listWindow, "selectlineas");
        testing::click(listWindow, selectlineas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // "&Eliminar" deletes the highlighted line at once, without the confirmation message, even
    // while products use it; they keep its code.
    void deleteWithoutConfirmation() {
        FormEnvironment world;
        createLines({viveres, limpieza});
        // One product refers to LIMPIEZA. Its file is closed again before the browse starts, so
        // the browse works without it being open here.
        QCOMPARE(store::create(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
        store::clear(data::inventarFile);
        data::INV.CODIGO = QStringLiteral("10");
        data::INV.LINEA = QStringLiteral("LIMPIEZA");
        QCOMPARE(store::add(data::inventarFile), store::ErrorCode::None);
        store::close(data::inventarFile);
        const TaskId task = startProcedure(listWindow, [] { return Selectlineas(); });
        QVERIFY(testing::waitForWindow(listWindow));
        // LIMPIEZA sorts first and is the highlighted row, so the delete needs no row to be picked
        // beforehand.
        QVERIFY(testing::waitUntil([] { return listColumn(1) == QStringList{"LIMPIEZA", "VIVERES"}; }));
        testing::click(listWindow, selectlineas::DeleteButton);
        QVERIFY(testing::waitUntil([] { return listColumn(1) == QStringList{"VIVERES"}; }));
        // The row is already gone at this point; the short wait gives a late message the chance to
        // show up and fail the test.
        QVERIFY(!testing::waitForMessage({}, 50));
        QVERIFY(!ui::findWindow(formWindow));
        QCOMPARE(lines(), std::vector<Line>{viveres});
        // Reads the product back from disk order: the delete was neither blocked by it nor passed
        // on to it.
        QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(store::setToStart(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(store::next(data::inventarFile), store::ErrorCode::None);
        QCOMPARE(data::INV.LINEA.text(), QStringLiteral("LIMPIEZA"));
        store::close(data::inventarFile);
        testing::click(listWindow, selectlineas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // An insert shows "Incorporar Línea" at the foot, keeps the layout's caption and stores what
    // the pictures accept; the same code again is a duplicate of lin:LINKEY.
    void insertAndDuplicate() {
        FormEnvironment world;
        createLines({viveres});
        // The code stays empty because an insert reads no record.
        LineCall call{.request = RequestInsert};
        TaskId task = startLineCall(call);
        ui::Window* window = testing::waitForWindow(formWindow);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Actualizar Línea del Inventario"));
        QCOMPARE(text(formWindow, actlineas::RequestText), QStringLiteral("Incorporar Línea"));
        QCOMPARE(testing::control(formWindow, actlineas::OkButton).background(), QColor(255, 128, 64));
        retype(formWindow, actlineas::Linea, "BEBIDAS");
        retype(formWindow, actlineas::Descripcion, "Bebidas y licores");
        // The margin's picture accepts a minus sign, and "-3,5" is stored as "-3.50".
        retype(formWindow, actlineas::Margen, "-3,5");
        retype(formWindow, actlineas::Descuento, "1,25");
        retype(formWindow, actlineas::MaxDescto, "7");
        retype(formWindow, actlineas::Igv, "16");
        snapshot(formWindow, "actlineas-insert");
        testing::click(formWindow, actlineas::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // The tax comes before the two discounts here, though it was typed after them: "16"
        // becomes 16.00 in fourth place, "1,25" becomes 1.25 in fifth.
        const Line bebidas{"BEBIDAS", "Bebidas y licores", "-3.50", "16.00", "1.25", "7.00"};
        // The new line is expected first although it was added second, as BEBIDAS sorts before
        // VIVERES.
        QCOMPARE(lines(), (std::vector<Line>{bebidas, viveres}));

        LineCall again{.request = RequestInsert};
        task = startLineCall(again);
        QVERIFY(testing::waitForWindow(formWindow));
        // Typed in lower case, it still collides with the stored BEBIDAS.
        retype(formWindow, actlineas::Linea, "bebidas");
        testing::click(formWindow, actlineas::OkButton);
        QCOMPARE(answerMessage("Duplicate Key Error", ui::ButtonOk),
                 shown("Adding this record creates a duplicate entry for the key:lin:LINKEY"));
        // Answering the message leaves the form open, so it takes a cancel to end the task. The
        // response is then a cancellation and the file still holds two lines.
        testing::click(formWindow, actlineas::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(again.response, ResponseCancelled);
        QCOMPARE(lines().size(), std::size_t(2));
    }

    // The maximum-discount picture takes no minus sign: the entry is refused and nothing is
    // written until it holds a value the picture accepts.
    void maximumDiscountRefusesAMinus() {
        FormEnvironment world;
        createLines({viveres});
        LineCall call{.request = RequestChange, .code = viveres.linea};
        const TaskId task = startLineCall(call);
        ui::Window* window = testing::waitForWindow(formWindow);
        QVERIFY(window);
        QCOMPARE(text(formWindow, actlineas::RequestText), QStringLiteral("Modificar Línea"));
        retype(formWindow, actlineas::MaxDescto, "-5");
        testing::click(formWindow, actlineas::OkButton);
        // The focus coming back to the entry shows the refusal. Letting the pending events finish
        // first means that a close already under way would be noticed by the next check.
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == actlineas::MaxDescto; }));
        QVERIFY(testing::waitForEventsHandled(*window));
        QVERIFY(ui::findWindow(formWindow));
        QCOMPARE(lines(), std::vector<Line>{viveres});

        // The same form goes on after the refusal; "6,5" fits the picture and is stored as "6.50".
        retype(formWindow, actlineas::MaxDescto, "6,5");
        testing::click(formWindow, actlineas::OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        QCOMPARE(lines().front().maxdescto, QStringLiteral("6.50"));
    }

    // Enter moves to the next field in tab order, which is the table's, not the screen's.
    void enterFollowsTheTabOrder() {
        FormEnvironment world;
        createLines({viveres});
        LineCall call{.request = RequestChange, .code = viveres.linea};
        const TaskId task = startLineCall(call);
        ui::Window* window = testing::waitForWindow(formWindow);
        QVERIFY(window);
        // Starts at Margen, number 6. On screen the tax entry is next, but Enter goes on to 8 and
        // 10 and reaches the tax entry, 12, last.
        testing::control(formWindow, actlineas::Margen).focus();
        testing::keyClick(formWindow, actlineas::Margen, Qt::Key_Return);
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == actlineas::Descuento; }));
        // Sent to whichever control has the focus, so each step also depends on the previous move
        // having really happened.
        testing::keyClickFocused(Qt::Key_Return);
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == actlineas::MaxDescto; }));
        testing::keyClickFocused(Qt::Key_Return);
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == actlineas::Igv; }));
        testing::click(formWindow, actlineas::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be
// included at the end of this same file.
QTEST_MAIN(LinesTest)
#include "lines_test.moc"
