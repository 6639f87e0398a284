/*
 * Drives the sale window from the test's side while the sale runs as a task of its own: starting
 * it, typing lines and payment through their forms, and reading back texts and list cells. The
 * helpers find windows by procedure name, so the sale window must be open before a line or payment
 * is entered.
 */
#include "caja_fixture.h"

#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sale/payment.h"
#include "pos/sale/sale_lines.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QTest>

namespace orv::pos::test {

namespace testing = orv::ui::testing;
namespace line = orv::pos::renglonesvta;
namespace pay = orv::pos::formadepago;
using form::test::startProcedure;
using form::test::waitForTaskEnd;

Proc sell() {
    SharedRequest = RequestInsert;
    co_await Caja();
}

QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text().trimmed();
}

// A failed QVERIFY here returns only from this function: the test is marked failed, but the caller
// goes on.
void enter(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(procedure)));
    // Typing then replaces what the entry already holds instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(procedure)));
}

bool addLineThrough(const QString& code, const QString& quantity) {
    testing::click(sale, caja::InsertLine);
    if (!testing::waitForWindow(lineForm))
        return false;
    enter(lineForm, line::Codigo, code);
    enter(lineForm, line::Cantidad, quantity);
    testing::click(lineForm, line::OkButton);
    return testing::waitForWindowClosed(lineForm);
}

bool payThrough(const QString& amount) {
    testing::click(sale, caja::Process);
    if (!testing::waitForWindow(paymentWindow))
        return false;
    enter(paymentWindow, pay::Entrega, amount);
    testing::click(paymentWindow, pay::OkButton);
    // True means only that the payment window closed; the posting can still fail afterwards and
    // leave the sale window open.
    return testing::waitForWindowClosed(paymentWindow);
}

// Rows and columns count from 1, so row 1, column 1 of the sale's lines reads "ARROZ" for product
// A100.
QString cell(const QString& procedure, int list, int row, int column) {
    return testing::control(procedure, list).window().list(list).cell(row, column).trimmed();
}

int rows(const QString& procedure, int list) {
    return testing::control(procedure, list).window().list(list).rowCount();
}

// `task_` is declared before `window_`, so the task is started before its window is waited for.
Sale::Sale() : task_(startProcedure(sale, &sell)), window_(testing::waitForWindow(sale)) {}

Sale::~Sale() {
    if (ui::findWindow(sale))
        testing::click(sale, caja::CancelButton);
    waitForTaskEnd(task_);
}

bool Sale::closed() {
    return testing::waitForWindowClosed(sale);
}

void Sale::end() {
    waitForTaskEnd(task_);
}

} // namespace orv::pos::test
