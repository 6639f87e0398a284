// The sale receipt of the sale in the buffers, printed through the standard preview to a PDF file
// and read back with pdftotext.

#include "shop_fixture.h"
#include "framework_fixture.h"

#include "data/compania.h"
#include "data/detven.h"
#include "data/venta.h"
#include "framework/reports/report_preview.h"
#include "pos/sale/receipt.h"
#include "report/printing.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orv;
using data::DVT;
using data::VTA;
using pos::test::pdfRows;
namespace uitest = orv::ui::testing;

namespace {

// Prints one sale through the real preview and compares the text of the resulting PDF row by row.
// The detail lines go into the detven file first; a task then fills the company and sale buffers
// and awaits the receipt procedure, which takes its data from there and from the file. The test
// triggers the preview's print action, and the print settings turn that into a PDF in a temporary
// folder. A second, smaller test checks the receipt's control text without printing.
constexpr std::int32_t Operation = 12;

// Each line carries its own operation number, so that lines of other sales can be stored beside
// those of the printed one.
struct Sold {
    std::int32_t operation;
    const char* description;
    int quantity;
    const char* price;
};

void storeLines(const std::vector<Sold>& lines) {
    QCOMPARE(store::create(data::detvenFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::detvenFile), store::ErrorCode::None);
    for (const Sold& sold : lines) {
        // Starts from a cleared buffer, so that no value assigned for the previous line gets into
        // this one.
        store::clear(data::detvenFile);
        DVT.OPERACION = sold.operation;
        DVT.DESCRIPCION = QString::fromLatin1(sold.description);
        DVT.CANTIDAD = static_cast<std::int16_t>(sold.quantity);
        DVT.PVP = Decimal::fromString(QString::fromLatin1(sold.price));
        DVT.TOTITM = Decimal(sold.quantity) * DVT.PVP.value();
        QCOMPARE(store::add(data::detvenFile), store::ErrorCode::None);
    }
    store::close(data::detvenFile);
}

// The sale as the cash register has it when it prints: company and header in the buffers.
Proc printSale() {
    data::COM.RAZON = QStringLiteral("Bodega La Esquina");
    data::COM.DIRECCION = QStringLiteral("Calle Real 12");
    data::COM.DIR2 = QStringLiteral("Valencia");
    VTA.OPERACION = Operation;
    VTA.FECHA = 81000;
    // The totals are set here, not summed, but agree with the stored lines: 2.00 + 3 x 5.50 + 0.00
    // = 18.50, less 1.00 gives 17.50.
    VTA.SUBTOTAL = Decimal::fromString(u"18.50");
    VTA.DESCUENTO = Decimal::fromString(u"1.00");
    VTA.NETO = Decimal::fromString(u"17.50");
    co_await pos::ComprobanteVenta();
}

} // namespace

class ReceiptTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        environment_ = std::make_unique<framework::testing::Environment>();
        // A new folder for each test, so that the count of PDF files covers this test's printing
        // alone.
        pdfFolder_ = std::make_unique<QTemporaryDir>();
        report::setPrintSettings({.pdfFolder = pdfFolder_->path(), .alwaysPdf = true});
    }
    void cleanup() {
        // Tasks have to end before the environment they run in is reset.
        QVERIFY(uitest::waitForAllTasksEnded());
        environment_.reset();
    }

    // One row for a single unit, two rows (quantity, "x", price, amount) for 3 and for -1; the
    // lines of the sales before and after are left out; the totals and the closing lines at the end.
    void printedToPdf() {
        storeLines({{Operation, "ARROZ BLANCO", 1, "2.00"},
                    {Operation, "CAFE MOLIDO", 3, "5.50"},
                    {7, "OTRA VENTA", 1, "9.99"},
                    {Operation + 1, "VENTA SIGUIENTE", 1, "9.99"},
                    {Operation, "AZUCAR", -1, "0.00"}});
        startTask(pos::comprobanteVentaName, &printSale);
        ui::Window* preview = uitest::waitForWindow(reports::reportPreviewName, 20000);
        QVERIFY(preview);
        // The action is found by its object name. Nothing here closes the preview, so the wait
        // below also needs it to end after printing.
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
        QVERIFY(uitest::waitForAllTasksEnded(20000));
        const QStringList written = QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(written.size(), 1);
        const QStringList rows = pdfRows(QDir(pdfFolder_->path()).filePath(written.front()));
        // Gives the index of a row equal to the whole text, or -1. As first is above 5, a later ">
        // first" also fails for a missing row.
        const auto at = [&rows](const QString& row) { return rows.indexOf(row); };
        QVERIFY2(at("Bodega La Esquina") == 0, qPrintable(rows.join('\n')));
        QCOMPARE(rows[1], QString());
        QCOMPARE(rows[2], QStringLiteral("Calle Real 12"));
        QVERIFY(rows.join(QString()).indexOf(QChar(7)) < 0);
        // Only the beginning is compared; the date and the time after it are left open.
        QVERIFY(rows[4].startsWith(QStringLiteral("Ticket: 12 Fecha:")));
        QVERIFY(rows[5].startsWith(QStringLiteral("Hora:")));
        const int first = at(QStringLiteral("ARROZ BLANCO 2,0000"));
        QVERIFY2(first > 5, qPrintable(rows.join('\n')));
        QCOMPARE(rows.mid(first + 1, 4), (QStringList{"CAFE MOLIDO", "3 x 5,50 16,50", "AZUCAR", "-1 x 0,00 0,00"}));
        // Both foreign lines have quantity 1, so they would appear in the one-row form searched
        // for here.
        QCOMPARE(at(QStringLiteral("OTRA VENTA 9,9900")), -1);
        QCOMPARE(at(QStringLiteral("VENTA SIGUIENTE 9,9900")), -1);
        QVERIFY(at(QStringLiteral("SubTotal Venta: 18,50")) > first);
        QVERIFY(at(QStringLiteral("Descuento: 1,00")) > first);
        QVERIFY(at(QStringLiteral("Impuesto: 0,00")) > first);
        QVERIFY(at(QStringLiteral("Neto Esta Venta: 17,50")) > first);
        QVERIFY(at(QStringLiteral("Recuerde Presentar su Ticket")) > first);
        QVERIFY(at(QStringLiteral("Para Realizar Devoluciones")) > first);
        // QFile::copy does not overwrite, so a ticket.pdf already in that folder stays as it is.
        if (const QString keep = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !keep.isEmpty())
            QFile::copy(QDir(pdfFolder_->path()).filePath(written.front()), QDir(keep).filePath("ticket.pdf"));
    }

    void controlCharactersPrintAsBlanks() {
        // Each of the 20 characters becomes one blank, so the length is kept; the first two are
        // the character 7 that the PDF must not contain.
        QCOMPARE(pos::printable(pos::receiptControlText()), QString(20, QLatin1Char(' ')));
        QCOMPARE(pos::receiptControlText().left(2), QString(2, QChar(7)));
    }

private:
    std::unique_ptr<framework::testing::Environment> environment_;
    std::unique_ptr<QTemporaryDir> pdfFolder_;
};

QTEST_MAIN(ReceiptTest)
#include "receipt_test.moc"
