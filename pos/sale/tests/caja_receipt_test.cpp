// The receipt of a cash sale as the defaults say: printed without asking, on request, or never;
// the printed receipt read back from its PDF; the sale posted whatever happens to the receipt.

#include "caja_fixture.h"
#include "framework/reports/report_preview.h"
#include "pos/sale/caja.h"
#include "report/printing.h"
#include "shop_fixture.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace orv;
using namespace orv::pos::test;
using form::test::FormEnvironment;
using form::test::shown;
namespace testing = orv::ui::testing;

namespace {

enum class Receipt {
    Printed,       // the preview shown, "print" chosen
    LeftUnprinted, // the preview shown, left with "exit"
    NotShown,
};

} // namespace

Q_DECLARE_METATYPE(Receipt)

class CajaReceiptTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pdfFolder_ = std::make_unique<QTemporaryDir>();
        report::setPrintSettings({.pdfFolder = pdfFolder_->path(), .alwaysPdf = true});
    }

    // The sale of three lines (one unit, three units, one unit returned) processed with each
    // receipt setting; the question's answer where it is asked (0: not asked).
    void receiptAsTheDefaultsSay_data() {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<int>("answer");
        QTest::addColumn<Receipt>("receipt");
        QTest::newRow("Siempre") << "Siempre" << 0 << Receipt::Printed;
        QTest::newRow("Siempre, preview left without printing") << "Siempre" << 0 << Receipt::LeftUnprinted;
        QTest::newRow("Opcional, Yes") << "Opcional" << int(ui::ButtonYes) << Receipt::Printed;
        QTest::newRow("Opcional, No") << "Opcional" << int(ui::ButtonNo) << Receipt::NotShown;
        QTest::newRow("Nunca") << "Nunca" << 0 << Receipt::NotShown;
    }
    void receiptAsTheDefaultsSay() {
        QFETCH(QString, ticket);
        QFETCH(int, answer);
        QFETCH(Receipt, receipt);
        FormEnvironment world;
        createShop({.ticket = ticket});
        Sale selling;
        QVERIFY(selling.addLine("A100", "1"));
        QVERIFY(selling.addLine("B200", "3"));
        QVERIFY(selling.addLine("A100", "-1"));
        QTRY_COMPARE(text(sale, pos::caja::Neto), QStringLiteral("99,99"));
        QVERIFY(selling.pay("100"));
        if (answer != 0)
            answerQuestion(answer);
        if (receipt != Receipt::NotShown) {
            ui::Window* preview = testing::waitForWindow(reports::reportPreviewName, 20000);
            QVERIFY(preview);
            const QString choice =
                receipt == Receipt::Printed ? QStringLiteral("print") : QStringLiteral("exit");
            preview->clientWidget()->findChild<QAction*>(choice)->trigger();
        }
        // No question and no preview held the sale back: it is posted and its window closed.
        QVERIFY(selling.closed());
        selling.end();
        QCOMPARE(count(data::ventaFile), 1);
        QCOMPARE(productState("B200").stock, 1);
        const QStringList written = QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(written.size(), receipt == Receipt::Printed ? 1 : 0);
        if (receipt == Receipt::Printed)
            checkReceipt(pdfRows(QDir(pdfFolder_->path()).filePath(written.front())));
    }

private:
    // The question as the defaults' "Opcional" asks it: an exclamation, Yes and No, Yes the default.
    static void answerQuestion(int answer) {
        QMessageBox* question = testing::waitForMessage(QStringLiteral("Pregunta:"));
        QVERIFY(question);
        QCOMPARE(testing::messageBoxText(question), shown(QString::fromUtf8(pos::ReceiptQuestion)));
        QCOMPARE(question->icon(), QMessageBox::Warning);
        QCOMPARE(testing::messageBoxButtons(question), ui::ButtonYes + ui::ButtonNo);
        QCOMPARE(testing::messageBoxFocusedButton(question), int(ui::ButtonYes));
        testing::answerMessage(question, answer);
    }

    // The sale's number and date, one row for the unit, two for the three units and the returned
    // one, and the sale's totals.
    static void checkReceipt(const QStringList& rows) {
        const QString all = rows.join(QLatin1Char('\n'));
        QVERIFY2(rows.value(0) == QStringLiteral("BODEGA"), qPrintable(all));
        const auto ticket = std::find_if(rows.begin(), rows.end(),
                                         [](const QString& row) { return row.startsWith(u"Ticket:"); });
        QVERIFY2(ticket != rows.end() && ticket->startsWith(u"Ticket: 5 Fecha: 15/03/24"), qPrintable(all));
        const int first = rows.indexOf(QStringLiteral("ARROZ 2,0000"));
        QVERIFY2(first > 4, qPrintable(all));
        QCOMPARE(rows.mid(first + 1, 4),
                 (QStringList{"CAFE", "3 x 33,33 99,99", "ARROZ", "-1 x 2,00 -2,00"}));
        for (const char* total :
             {"SubTotal Venta: 99,99", "Descuento: 0,00", "Impuesto: 0,00", "Neto Esta Venta: 99,99"})
            QVERIFY2(rows.indexOf(QString::fromLatin1(total)) > first + 4, total);
    }

    std::unique_ptr<QTemporaryDir> pdfFolder_;
};

QTEST_MAIN(CajaReceiptTest)
#include "caja_receipt_test.moc"
