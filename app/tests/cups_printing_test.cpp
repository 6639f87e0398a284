// Reports printed through a real CUPS server of the test's own with a cups-pdf queue: the frame's
// print set-up lists the queue, the stock report chosen there reaches it and comes back as a PDF
// with its pages and totals, and a queue that refuses the job or has gone says so while the report
// is kept in the PDF folder. Skipped only when the server cannot be started.

#include "app_fixture.h"
#include "cups_server.h"

#include "data/inventar.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/print_options.h"
#include "inventory/stock_report/stock_report.h"
#include "report/printing.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orv;
using namespace orv::app::test;
namespace uitest = orv::ui::testing;
using data::INV;

namespace {

// The one name under which the queue is created, found in the set-up dialog and set in the print
// settings.
const QString queue = QStringLiteral("Caja_PDF");
constexpr int jobTimeoutMs = 60000;
// Codes run from C0000 to C0149, and the print test looks for C0149 as the last one, so the two
// change together.
constexpr int productCount = 150; // several pages

// Product i: stock i % 9, cost (i + 1) units of 0,25: the grand total of the costs is known.
void storeProducts() {
    QCOMPARE(store::create(data::inventarFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
    for (int i = 0; i < productCount; ++i) {
        // INV is one shared record: each pass fills it anew before add() stores it.
        store::clear(data::inventarFile);
        INV.CODIGO = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        INV.DESCRIPCION = QStringLiteral("Artículo %1").arg(i);
        INV.LINEA = i % 2 ? QStringLiteral("BEBIDAS") : QStringLiteral("VIVERES");
        INV.EXISTENCIA = std::int16_t(i % 9);
        // Amounts are whole cents. For i = 10 the stock is 1, the cost 2,75, the price 5,50 and
        // the stock's value 2,75.
        const Decimal cost = Decimal::fromUnits(25 * (i + 1), 2);
        INV.CTO = cost;
        INV.PVP = Decimal::fromUnits(50 * (i + 1), 2);
        INV.BSCTO = (cost * Decimal(i % 9)).rounded(2);
        QCOMPARE(store::add(data::inventarFile), store::ErrorCode::None);
    }
    store::close(data::inventarFile);
}

// Adds in whole cents, apart from the Decimal arithmetic that filled the records: product 1 gives
// 25 * 2 * 1 = 50, product 2 gives 25 * 3 * 2 = 150. All 150 products come to 1123750 cents, or
// 11.237,50 on the report.
Decimal expectedGrandTotal() {
    std::int64_t cents = 0;
    for (int i = 0; i < productCount; ++i)
        cents += std::int64_t(25) * (i + 1) * (i % 9);
    return Decimal::fromUnits(cents, 2);
}

// An amount as the report shows it: "1.234,50".
Decimal shownAmount(QString shown) {
    // The dots go first: after the comma has become a dot, removing dots would take the decimal
    // point too. "11.237,50" becomes "11237,50" and then "11237.50".
    shown.remove(QLatin1Char('.'));
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::fromString(shown);
}

// -layout keeps the text placed as on the page, so an amount follows the label it is printed
// beside; "-" sends the text to standard output. If the tool cannot run the result is empty, and
// the checks on the text fail.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext ends each page with a form feed, so the part after the last one is empty and is
// skipped: "a\fb\f" counts 2, an empty text 0.
int pageCount(const QString& text) {
    return int(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size());
}

// Null until the dialog is visible, which lets QTRY_VERIFY poll it.
QPrintDialog* openPrintDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The printer list is recognised by holding the queue; null means that no list in the dialog
// offers it.
QComboBox* printerList(QPrintDialog& dialog) {
    for (QComboBox* list : dialog.findChildren<QComboBox*>())
        if (list->findText(queue) >= 0)
            return list;
    return nullptr;
}

} // namespace

// One server serves the whole run, while init() sets up the queue, the PDF folder and the print
// settings before each test and each data row. Jobs and files of earlier tests therefore stay on
// the server.
class CupsPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void theSetUpListsTheQueueAndTheStockReportPrintedThereComesOutOfIt();
    void aQueueThatRefusesOrHasGoneSaysSoAndTheReportIsKept_data();
    void aQueueThatRefusesOrHasGoneSaysSoAndTheReportIsKept();

private:
    // Runs the stock report to its print options and confirms them; the preview's page count.
    int printStockReport();

    std::unique_ptr<CupsServer> server_;
    // Replaced by init(); the old folder is deleted then, with the reports kept in it.
    std::unique_ptr<QTemporaryDir> pdfFolder_;
};

void CupsPrintingTest::initTestCase() {
    server_ = std::make_unique<CupsServer>();
    // A skip in initTestCase() skips every test of the class.
    if (!server_->running())
        QSKIP(qPrintable(QStringLiteral("no CUPS server of the test's own: ") + server_->failure()));
    // The program under test runs in this process, so its CUPS calls find the server through this
    // variable. runTool() sets it separately for its own child processes.
    qputenv("CUPS_SERVER", server_->address().toLocal8Bit());
}

void CupsPrintingTest::init() {
    // Opens the queue again whatever the row before did to it, rejected or removed.
    QVERIFY2(server_->addPdfQueue(queue), qPrintable(server_->failure()));
    pdfFolder_ = std::make_unique<QTemporaryDir>();
    // No printer is named, so a choice made by an earlier test does not carry over.
    report::setPrintSettings({.pdfFolder = pdfFolder_->path()});
}

int CupsPrintingTest::printStockReport() {
    startProcedure(inventory::existenciasInventarioName, &inventory::ExistenciasInventario);
    ui::Window* preview = uitest::waitForWindow(reports::markingPreviewName, 20000);
    // The window can be there before its status line is filled, and the page count is read from
    // that line. Returning 0 makes the callers' check for more than one page fail.
    if (!preview || !uitest::waitUntil([&] { return !preview->statusText(0).isEmpty(); }))
        return 0;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Page 1 of (\\d+)$")).match(preview->statusText(0));
    preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
    if (!uitest::waitForWindow(reports::printOptionsName))
        return 0;
    uitest::click(reports::printOptionsName, reports::PrintOkButton);
    // A status such as "Page 1 of 4" gives 4; one that did not match captured nothing, which
    // converts to 0.
    return pages.captured(1).toInt();
}

void CupsPrintingTest::theSetUpListsTheQueueAndTheStockReportPrintedThereComesOutOfIt() {
    AppEnvironment environment;
    const TaskId program = startProgram();
    QVERIFY(program != 0);
    storeProducts();
    frameAction(QStringLiteral("P&rint Setup..."))->trigger();
    QTRY_VERIFY(openPrintDialog());
    QPrintDialog* dialog = openPrintDialog();
    QComboBox* printers = printerList(*dialog);
    QVERIFY2(printers, "the print set-up does not list the queue");
    printers->setCurrentIndex(printers->findText(queue));
    dialog->accept();
    // Accepting the dialog must have carried the choice into the report settings, which
    // printStockReport() then prints with.
    QCOMPARE(report::currentPrinter().name, queue);
    QVERIFY(!report::currentPrinter().pdf);

    const int pages = printStockReport();
    QVERIFY(pages > 1);
    QVERIFY(uitest::waitForWindowClosed(reports::printOptionsName, jobTimeoutMs));
    // Exactly one job holds because no earlier test completes one on this server. The backend has
    // ended by the time the job is listed as completed, so its file is looked for without a
    // further wait.
    QTRY_COMPARE_WITH_TIMEOUT(server_->completedJobs(queue).size(), 1, jobTimeoutMs);
    QCOMPARE(server_->writtenFiles().size(), 1);
    const QString text = pdfText(server_->writtenFiles().front());
    QCOMPARE(pageCount(text), pages);
    QVERIFY(text.contains(QStringLiteral("Informe de Existencias en Inventario")));
    // The code of the last product: the report went through the file to its end.
    QVERIFY(text.contains(QStringLiteral("C0149")));
    const QRegularExpressionMatch grand =
        QRegularExpression(QStringLiteral("Total Costo Inventario:\\s+(\\S+)")).match(text);
    QVERIFY(grand.hasMatch());
    QCOMPARE(shownAmount(grand.captured(1)), expectedGrandTotal());
    // A job the queue took leaves no copy in the PDF folder.
    QVERIFY(QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    QVERIFY(closeProgram(program));
}

void CupsPrintingTest::aQueueThatRefusesOrHasGoneSaysSoAndTheReportIsKept_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("refusing jobs") << false;
    QTest::newRow("removed") << true;
}

void CupsPrintingTest::aQueueThatRefusesOrHasGoneSaysSoAndTheReportIsKept() {
    QFETCH(bool, removed);
    AppEnvironment environment;
    environment.nameFilesAsStartUpDoes();
    storeProducts();
    // Names the queue without the dialog, which could not offer it once removed.
    report::setPrintSettings({.pdfFolder = pdfFolder_->path(), .printerName = queue});
    QVERIFY2(removed ? server_->removeQueue(queue) : server_->rejectJobs(queue), qPrintable(server_->failure()));
    // The output folder still holds what earlier tests printed, so the check at the end compares
    // with this count.
    const int filesBefore = int(server_->writtenFiles().size());

    const int pages = printStockReport();
    QVERIFY(pages > 1);
    const QString message = answerMessage(ui::ButtonOk, QStringLiteral("Print"));
    QVERIFY2(message.startsWith(QStringLiteral("The printer %1 did not take the report: ").arg(queue)),
             qPrintable(message));
    // No program frame was started here, so there is none to close; the test waits for the
    // report's task instead.
    QVERIFY(uitest::waitForAllTasksEnded(jobTimeoutMs));
    const QStringList kept = QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(kept.size(), 1);
    // The name of the kept file is not known beforehand: it is taken from the folder, and the
    // message must show its full path.
    QVERIFY2(message.contains(QDir::toNativeSeparators(QDir(pdfFolder_->path()).filePath(kept.front()))),
             qPrintable(message));
    const QString text = pdfText(QDir(pdfFolder_->path()).filePath(kept.front()));
    QCOMPARE(pageCount(text), pages);
    QVERIFY(text.contains(QStringLiteral("Total Costo Inventario:")));
    QCOMPARE(int(server_->writtenFiles().size()), filesBefore);
}

QTEST_MAIN(CupsPrintingTest)
#include "cups_printing_test.moc"
