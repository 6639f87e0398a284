// The payment window as the sale calls it: the amount due from VTA.NETO, the outcome in
// SharedRequest.

#include "data/venta.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "pos/sale/payment.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::form::test;
using namespace orv::pos;
namespace testing = orv::ui::testing;
namespace pago = orv::pos::formadepago;

namespace {

const QString window = QStringLiteral("FormaDePago");
Decimal dueNet;
std::int32_t outcome = -1;
std::int32_t response = -1;

Proc callPayment() {
    data::VTA.NETO = dueNet;
    co_await FormaDePago();
    outcome = SharedRequest;
    response = SharedResponse;
}

TaskId openPayment(const char* net) {
    dueNet = Decimal::fromString(QString::fromLatin1(net));
    outcome = response = -1;
    const TaskId task = startProcedure("Caja", &callPayment);
    testing::waitForWindow(window);
    return task;
}

QString shownText(int control) {
    return testing::control(window, control).text().trimmed();
}

QLineEdit* typeInto(int control, const QString& amount) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(window, control).widget());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, amount);
    return edit;
}

void typeEntrega(const QString& amount) {
    QTest::keyClick(typeInto(pago::Entrega, amount), Qt::Key_Return);
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(window)));
}

// OK was refused: no outcome, the focus on Entrega; then the payment is cancelled.
void expectRefusal(TaskId task) {
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(window)));
    QCOMPARE(outcome, -1);
    QVERIFY(testing::control(window, pago::Entrega).hasFocus());
    testing::click(window, pago::CancelButton);
    QVERIFY(waitForTaskEnd(task));
    QCOMPARE(outcome, PaymentCancelled);
}

} // namespace

class PaymentTest : public QObject {
    Q_OBJECT

private slots:
    // The amount due to the cent, and the change starting at minus it.
    void opening_data() {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("neto");
        QTest::addColumn<QString>("vuelto");
        QTest::newRow("10.005") << "10.005" << "10,01" << "-10,01";
        QTest::newRow("10.0049") << "10.0049" << "10,00" << "-10,00";
        QTest::newRow("nothing due") << "0" << "0,00" << "0,00";
    }
    void opening() {
        QFETCH(QString, net);
        QFETCH(QString, neto);
        QFETCH(QString, vuelto);
        FormEnvironment world;
        const TaskId task = openPayment(net.toLatin1().constData());
        QCOMPARE(shownText(pago::Neto), neto);
        QCOMPARE(shownText(pago::Entrega), QStringLiteral("0,00"));
        QCOMPARE(shownText(pago::Vuelto), vuelto);
        snapshot(window, QStringLiteral("formadepago"));
        QCOMPARE(testing::control(window, pago::Entrega).statusText(),
                 QStringLiteral("Introduzca Monto Recibido por la Venta"));
        QCOMPARE(testing::control(window, pago::Entrega).tip(), QStringLiteral("Introduzca Monto Entregado por el Cliente"));
        testing::click(window, pago::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(outcome, PaymentCancelled);
        QCOMPARE(response, ResponseCancelled);
    }

    // OK takes an amount that covers the net and refuses one cent less; the outcome is in
    // SharedRequest, SharedResponse is cancelled either way.
    void okNeedsTheWholeNet_data() {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("entrega"); // empty: nothing typed
        QTest::addColumn<QString>("vuelto");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly the net") << "10.005" << "10,01" << "0,00" << true;
        QTest::newRow("one cent short") << "10.005" << "10,00" << "-0,01" << false;
        QTest::newRow("more than the net") << "12.50" << "20" << "7,50" << true;
        QTest::newRow("nothing due, nothing typed") << "0" << "" << "0,00" << true;
    }
    void okNeedsTheWholeNet() {
        QFETCH(QString, net);
        QFETCH(QString, entrega);
        QFETCH(QString, vuelto);
        QFETCH(bool, accepted);
        FormEnvironment world;
        const TaskId task = openPayment(net.toLatin1().constData());
        if (!entrega.isEmpty())
            typeEntrega(entrega);
        QCOMPARE(shownText(pago::Vuelto), vuelto);
        testing::click(window, pago::OkButton);
        if (accepted) {
            QVERIFY(waitForTaskEnd(task));
            QCOMPARE(outcome, PaymentAccepted);
            QCOMPARE(response, ResponseCancelled);
            return;
        }
        expectRefusal(task);
    }

    // A short amount is refused as soon as it is entered: the focus stays on Entrega.
    void shortAmountKeepsTheFocus() {
        FormEnvironment world;
        const TaskId task = openPayment("5");
        typeEntrega("4");
        QCOMPARE(shownText(pago::Vuelto), QStringLiteral("-1,00"));
        QVERIFY(testing::control(window, pago::Entrega).hasFocus());
        testing::click(window, pago::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // An amount typed into Entrega as the user finds it replaces the amount shown: at once when
    // the window opens, and after a short amount was refused.
    void typedAmountReplacesTheShownOne_data() {
        QTest::addColumn<QString>("refused"); // empty: typed at once
        QTest::newRow("at once") << "";
        QTest::newRow("after a short amount") << "100";
    }
    void typedAmountReplacesTheShownOne() {
        QFETCH(QString, refused);
        FormEnvironment world;
        const TaskId task = openPayment("250");
        QVERIFY(testing::waitForEventsHandled(*ui::findWindow(window)));
        for (const QString& amount : {refused, QStringLiteral("300")}) {
            if (amount.isEmpty())
                continue;
            QVERIFY(testing::control(window, pago::Entrega).hasFocus());
            testing::keyClicks(window, pago::Entrega, amount);
            testing::keyClick(window, pago::Entrega, Qt::Key_Return);
            QVERIFY(testing::waitForEventsHandled(*ui::findWindow(window)));
        }
        QCOMPARE(shownText(pago::Entrega), QStringLiteral("300,00"));
        QCOMPARE(shownText(pago::Vuelto), QStringLiteral("50,00"));
        testing::click(window, pago::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // OK checks the change as shown: one typed into Vuelto directly is what counts.
    void typedChangeIsChecked() {
        FormEnvironment world;
        const TaskId task = openPayment("5");
        typeEntrega("10");
        QCOMPARE(shownText(pago::Vuelto), QStringLiteral("5,00"));
        typeInto(pago::Vuelto, "-1");
        testing::click(window, pago::OkButton);
        expectRefusal(task);
    }

    // Closing the window by its frame is a cancelled payment.
    void closedWindowIsCancelled() {
        FormEnvironment world;
        const TaskId task = openPayment("5");
        ui::findWindow(window)->post(ui::EventKind::CloseDown);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(outcome, PaymentCancelled);
        QCOMPARE(response, ResponseCancelled);
    }
};

QTEST_MAIN(PaymentTest)
#include "payment_test.moc"
