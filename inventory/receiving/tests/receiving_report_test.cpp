// The receiving report run through its windows on real `facitems`, `facturas` and `proveedo`
// files and read back from its PDF: only the invoice's own lines (those of the invoices before
// and after it are not printed), their totals, the header, the receiver and the checker's line;
// an invoice without lines gives "No Records".

#include "data/facitems.h"
#include "data/facturas.h"
#include "form_fixture.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/print_options.h"
#include "inventory/receiving/receiving_report.h"
#include "report/printing.h"
#include "store/store.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
using orv::data::FAC;
using orv::data::FFD;
namespace testing = orv::ui::testing;

namespace {

// Stores five invoice lines, a supplier and a posted invoice, runs the report and the receiver
// window as tasks, and compares what they leave with literal text. init() rebuilds the
// environment, the PDF folder and these records before each test, so no test leans on another's
// output. The report takes its invoice from reportInvoiceNumber() and the receiver window starts
// from receiverName(), so both are set before startProcedure(). printAll() leads from the preview
// through the print options to a PDF, and printedLine() searches the text taken from it.
struct Item {
    const char* invoice;
    const char* code;
    const char* description;
    int quantity;
    const char* price;
    const char* cost;
    const char* total;
    const char* margin;
};

// F-100's three lines between the lines of the invoices before and after it in the key.
const std::vector<Item> items{
    {"F-099", "Z9", "NO DEBE SALIR ANTES", 9, "9.00", "9.00", "81.00", "0.00"},
    {"F-100", "A1", "AZUCAR REFINADA", 2, "143.00", "100.00", "200.00", "30.07"},
    {"f-100", "B2", "CAFE MOLIDO", 10, "150.00", "120.00", "120.50", "20.00"},
    {"F-100", "C3", "HARINA PAN", 3, "13.00", "10.00", "30.00", "23.08"},
    {"F-101", "Y8", "NO DEBE SALIR DESPUES", 8, "8.00", "8.00", "64.00", "0.00"},
};

void check(store::ErrorCode code) {
    QCOMPARE(code, store::ErrorCode::None);
}

// The buffer is cleared before each line so that no field carries over from the one before. Totals
// are stored as given, not computed: CAFE MOLIDO has 10 units at 120.00 but 120.50 in TOTCTO, so
// the 120,50 expected on the report has to come from the stored field.
void createItems() {
    check(store::create(data::facitemsFile));
    check(store::open(data::facitemsFile));
    for (const Item& item : items) {
        store::clear(data::facitemsFile);
        FFD.NUMERO = QString::fromLatin1(item.invoice);
        FFD.CODIGO = QString::fromLatin1(item.code);
        FFD.DESCRIPCION = QString::fromLatin1(item.description);
        FFD.CANTIDAD = static_cast<std::int16_t>(item.quantity);
        FFD.PVP = Decimal::fromString(QString::fromLatin1(item.price));
        FFD.CTO = Decimal::fromString(QString::fromLatin1(item.cost));
        FFD.TOTCTO = Decimal::fromString(QString::fromLatin1(item.total));
        FFD.MARGEN = Decimal::fromString(QString::fromLatin1(item.margin));
        check(store::add(data::facitemsFile));
    }
    store::close(data::facitemsFile);
}

// NOMBRE stays blank here, so the supplier's name expected on the report has to be found through
// PROVEEDOR, which must match the code that init() gives the supplier.
void createPostedInvoice() {
    check(store::open(data::facturasFile));
    store::clear(data::facturasFile);
    FAC.NUMERO = QStringLiteral("F-100");
    FAC.PROVEEDOR = QStringLiteral("P1");
    FAC.FECHA = dayNumber(QDate(2026, 3, 1));
    FAC.RECIBIDA = QStringLiteral("JOSEFINA PEREZ");
    FAC.PROCESADA = QStringLiteral("S");
    check(store::add(data::facturasFile));
    store::close(data::facturasFile);
}

// The printed line that starts with `start`, its runs of blanks made one.
QString printedLine(const QString& text, const QString& start) {
    // The first match from the top wins. With no match the result is an empty string, which then
    // shows as the actual value in the caller's failed QCOMPARE.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (simple.startsWith(start))
            return simple;
    }
    return {};
}

} // namespace

class ReceivingReportTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        environment = std::make_unique<FormEnvironment>();
        // A new folder for each test lets printAll() take the one PDF in it as this run's, and
        // lets the test of the invoice without lines demand that there is none.
        pdfFolder = std::make_unique<QTemporaryDir>();
        report::setPrintSettings({.pdfFolder = pdfFolder->path(), .alwaysPdf = true});
        reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
        createSuppliers({{.codigo = "P1", .nombre = "DISTRIBUIDORA EL LLANO"}});
        createItems();
        createPostedInvoice();
    }
    void cleanup() {
        // A window or report still running would go on using the environment, so the tasks have to
        // end before it is destroyed.
        QVERIFY(testing::waitForAllTasksEnded());
        environment.reset();
    }

    void printsTheInvoiceLinesOnly() {
        reportInvoiceNumber() = QStringLiteral("F-100");
        startProcedure(imprirecepName, &imprirecep);
        const QString pdf = printAll();
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Bodega La Esquina")));
        QVERIFY(text.contains(QStringLiteral("Recepción de Mercancía por Factura")));
        QCOMPARE(printedLine(text, QStringLiteral("Factura:")), QStringLiteral("Factura: F-100 Fecha: 1/03/26"));
        QCOMPARE(printedLine(text, QStringLiteral("Proveedor:")), QStringLiteral("Proveedor: DISTRIBUIDORA EL LLANO"));
        QCOMPARE(printedLine(text, QStringLiteral("A1")), QStringLiteral("A1 AZUCAR REFINADA 2 143,00 100,00 200,00 30,07"));
        // This line is stored under f-100 while the report is asked for F-100, so the invoice
        // number has to match without regard to case.
        QCOMPARE(printedLine(text, QStringLiteral("B2")), QStringLiteral("B2 CAFE MOLIDO 10 150,00 120,00 120,50 20,00"));
        QCOMPARE(printedLine(text, QStringLiteral("C3")), QStringLiteral("C3 HARINA PAN 3 13,00 10,00 30,00 23,08"));
        QVERIFY(!text.contains(QStringLiteral("NO DEBE SALIR")));
        // 2 + 10 + 3 = 15 units and 200.00 + 120.50 + 30.00 = 350.50. Quantity times cost would
        // give 1430.00 instead, so this also pins the total to the stored amounts.
        QCOMPARE(printedLine(text, QStringLiteral("Totales:")), QStringLiteral("Totales: 15 350,50"));
        QCOMPARE(printedLine(text, QStringLiteral("Recibido por:")), QStringLiteral("Recibido por: JOSEFINA PEREZ"));
        QCOMPARE(printedLine(text, QStringLiteral("Chequeado por:")),
                 QStringLiteral("Chequeado por: ____________________________"));
    }

    void invoiceWithoutLinesGivesNoRecords() {
        // F-0995 sorts after F-099 and before F-100, so there are lines on both sides of the place
        // where its own would be. A report that took the next line without checking its number
        // would print F-100's.
        reportInvoiceNumber() = QStringLiteral("F-0995");
        startProcedure(imprirecepName, &imprirecep);
        QCOMPARE(answerMessage(QStringLiteral("No Records"), ui::ButtonOk),
                 QStringLiteral("There are no records available to process."));
        QVERIFY(testing::waitForAllTasksEnded());
        QVERIFY(!ui::findWindow(reports::markingPreviewName));
        QVERIFY(QDir(pdfFolder->path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }

    // The window starts with the last name of the run; what its entry holds when it closes, by
    // " OK" or by its close box, is the new one.
    void receiverNameIsAskedAgain_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK") << false;
        QTest::newRow("close box") << true;
    }
    void receiverNameIsAskedAgain() {
        QFETCH(bool, closeBox);
        receiverName() = QStringLiteral("ANA");
        startProcedure(recibidoName, &recibido);
        ui::Window* window = testing::waitForWindow(recibidoName);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Recepción de Factura"));
        QCOMPARE(window->control(recibidoControls::Prompt).text(), QStringLiteral("Recibido por:"));
        QCOMPARE(window->control(recibidoControls::OkButton).text(), QStringLiteral(" OK"));
        QCOMPARE(window->control(recibidoControls::Name).text().trimmed(), QStringLiteral("ANA"));
        snapshot(recibidoName, "recibido");
        auto* edit = qobject_cast<QLineEdit*>(window->control(recibidoControls::Name).widget());
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        // Of the 26 characters typed, the first 20 are expected back. selectAll() before this
        // makes the typing replace ANA instead of adding to it.
        QTest::keyClicks(edit, QStringLiteral("JOSEFINA PEREZ DE LA TORRE"));
        if (closeBox)
            window->frameWidget()->close();
        else
            testing::click(recibidoName, recibidoControls::OkButton);
        QVERIFY(testing::waitForAllTasksEnded());
        QCOMPARE(receiverName().trimmed(), QStringLiteral("JOSEFINA PEREZ DE LA"));
    }

private:
    // Prints every page of the marking preview through the print options; the PDF written.
    QString printAll() {
        // The preview gets 20 seconds to appear. A step that does not come returns an empty path,
        // because QVERIFY returns no value and cannot be used in a function that must give one;
        // the caller's isEmpty() check makes it a failure.
        ui::Window* preview = testing::waitForWindow(reports::markingPreviewName, 20000);
        if (!preview)
            return {};
        snapshot(reports::markingPreviewName, "imprirecep");
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
        if (!testing::waitForWindow(reports::printOptionsName))
            return {};
        testing::click(reports::printOptionsName, reports::PrintOkButton);
        if (!testing::waitForAllTasksEnded(20000))
            return {};
        // Listed after the tasks have ended, so that the PDF is complete. No file, or more than
        // one, also gives an empty path.
        const QStringList written = QDir(pdfFolder->path()).entryList({QStringLiteral("*.pdf")});
        return written.size() == 1 ? QDir(pdfFolder->path()).filePath(written.front()) : QString();
    }

    std::unique_ptr<FormEnvironment> environment;
    std::unique_ptr<QTemporaryDir> pdfFolder;
};

QTEST_MAIN(ReceivingReportTest)
#include "receiving_report_test.moc"
