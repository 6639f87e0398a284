// The stock report run through its windows on a real `inventar`: no records, cancel, one page,
// and several hundred products read back from the PDF file (groups, order, line totals, grand
// total, the columns under their titles).

#include "framework_fixture.h"

#include "data/inventar.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/print_options.h"
#include "framework/requests.h"
#include "inventory/stock_report/stock_report.h"
#include "report/printing.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/testing/ui_testing.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace orv;
using namespace orv::inventory;
namespace uitest = orv::ui::testing;
using data::INV;

namespace {

// The test's own copy of a record: storeProducts writes it to the file, and the expected totals
// are computed from it afterwards.
struct Product {
    QString code;
    QString description;
    QString line;
    int stock = 0;
    Decimal cost;
    Decimal price;

    // Used both for the stored BSCTO and for the expected totals, so the two agree to the cent.
    Decimal totalCost() const { return (cost * Decimal(stock)).rounded(2); }
};

// Products over four lines and one without a line; costs and prices differ from product to
// product so every figure is told apart.
std::vector<Product> catalogue(int count) {
    static const char* const lines[] = {"BEBIDAS", "ALIMENTOS", "LIMPIEZA", "PAPELERIA"};
    std::vector<Product> products;
    // Starts at 1 because the product without a line, added after the loop, makes up the count:
    // catalogue(5) gives P00001 to P00004 and SINLINEA.
    for (int i = 1; i < count; ++i) {
        // Product 1 has stock 7 - 5 = 2, cost 1.00 + 1.13 = 2.13 and price 2.00 + 1.51 = 3.51, so
        // its total is 4.26. Stock runs from -5 to 54, which brings negative figures into the
        // totals. The descriptions differ for up to 1000 products, as 37 and 1000 share no factor.
        products.push_back(
            {.code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
             .description = QStringLiteral("Producto %1").arg((i * 37) % 1000, 3, 10, QLatin1Char('0')),
             .line = QString::fromLatin1(lines[i % 4]),
             .stock = (i * 7) % 60 - 5,
             .cost = Decimal::fromUnits(100 + (i * 113) % 9000, 2),
             .price = Decimal::fromUnits(200 + (i * 151) % 15000, 2)});
    }
    // Its description sorts last: only the empty line puts it first.
    products.push_back({.code = QStringLiteral("SINLINEA"),
                        .description = QStringLiteral("Zz sin linea"),
                        .stock = 3,
                        .cost = Decimal::fromUnits(111, 2),
                        .price = Decimal::fromUnits(999, 2)});
    return products;
}

// Returns void because a failing QCOMPARE leaves the function with a plain return. An empty list
// still creates the file, which is what the test without records needs.
void storeProducts(const std::vector<Product>& products) {
    QCOMPARE(store::create(data::inventarFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
    store::stream(data::inventarFile);
    for (const Product& product : products) {
        store::clear(data::inventarFile);
        INV.CODIGO = product.code;
        INV.DESCRIPCION = product.description;
        INV.LINEA = product.line;
        INV.EXISTENCIA = std::int16_t(product.stock);
        INV.CTO = product.cost;
        INV.PVP = product.price;
        // The report takes its total from this field, so it is stored along with stock and cost.
        INV.BSCTO = product.totalCost();
        QCOMPARE(store::add(data::inventarFile), store::ErrorCode::None);
    }
    store::flush(data::inventarFile);
    store::close(data::inventarFile);
}

// Turns a printed figure back into a number: "1.234,56" becomes "1234,56", then "1234.56". The
// thousands dots have to go first, or the new decimal point would be removed with them.
Decimal amount(QString shown) {
    shown.remove(QLatin1Char('.'));
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::fromString(shown);
}

// Gives back what the tool wrote to standard output. A tool that cannot be started yields an empty
// string, which then fails the caller's checks.
QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word {
    QString text;
    double xMin = 0;
    double xMax = 0;
};

// The words of the PDF's first page with their horizontal extent, in points.
std::vector<Word> firstPageWords(const QString& pdf) {
    // `-bbox` makes pdftotext write XML with one `word` element per word and its box; `-f 1 -l 1`
    // limits it to the first page, and the final `-` sends the result to standard output.
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
    std::vector<Word> words;
    // atEnd() also becomes true on a parse error, so empty or broken output ends the loop with the
    // words read so far.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"word") {
            // Both attributes are read before readElementText, which moves the reader on to the
            // end of the element, where they are no longer available.
            const double xMin = xml.attributes().value(QLatin1String("xMin")).toDouble();
            const double xMax = xml.attributes().value(QLatin1String("xMax")).toDouble();
            words.push_back({xml.readElementText(), xMin, xMax});
        }
    }
    return words;
}

// Returns the first match in reading order, or null. The pointer leads into `words`, so it holds
// as long as that vector is alive and unchanged.
const Word* findWord(const std::vector<Word>& words, const QString& text) {
    for (const Word& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace

// Qt Test calls init before and cleanup after each test slot, so every test has its own
// environment and PDF folder and can create `inventar` anew.
class StockReportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noRecordsWithoutPreview();
    void cancelDuringGenerationShowsNoRecords();
    void onePageDisablesNavigation();
    void severalHundredProducts();

private:
    // Returns at once with the report running as a task; the tests then wait for its windows.
    TaskId start();
    // Prints every page of the marking preview through the print options; the PDF written.
    QString printAll();

    std::unique_ptr<framework::testing::Environment> environment_;
    // New for each test, so a PDF found in it was written by that test. It stays until the next
    // init replaces it or the object is destroyed.
    std::unique_ptr<QTemporaryDir> pdfFolder_;
};

// The folder has to exist before its path goes into the print settings. With `alwaysPdf` the print
// dialog's OK leads to a file that the tests can read back.
void StockReportTest::init() {
    environment_ = std::make_unique<framework::testing::Environment>();
    pdfFolder_ = std::make_unique<QTemporaryDir>();
    report::setPrintSettings({.pdfFolder = pdfFolder_->path(), .alwaysPdf = true});
    reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
}

// Waits for the tasks before dropping the environment they run in.
void StockReportTest::cleanup() {
    QVERIFY(uitest::waitForAllTasksEnded());
    environment_.reset();
}

TaskId StockReportTest::start() {
    return startTask(existenciasInventarioName, &ExistenciasInventario);
}

namespace {
// With ORVANEL_TEST_OUTPUT set, pictures of the windows go to that folder.
void keepPicture(const ui::Window& window, const QString& name) {
    // An unset variable and an empty one both mean that no pictures are kept.
    if (const QString folder = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !folder.isEmpty()) {
        uitest::savePng(window, QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}
} // namespace

QString StockReportTest::printAll() {
    // Allows 20 seconds, since the preview may have to wait for several hundred products. If it is
    // already open, as in severalHundredProducts, that same window is used.
    ui::Window* preview = uitest::waitForWindow(reports::markingPreviewName, 20000);
    // A window that does not appear gives an empty path, here and at the steps below; the caller
    // checks for that instead of this helper failing the test.
    if (!preview)
        return {};
    keepPicture(*preview, QStringLiteral("marking-preview"));
    preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
    ui::Window* dialog = uitest::waitForWindow(reports::printOptionsName);
    if (!dialog)
        return {};
    keepPicture(*dialog, QStringLiteral("print-options"));
    uitest::click(reports::printOptionsName, reports::PrintOkButton);
    if (!uitest::waitForAllTasksEnded(20000))
        return {};
    // Listed after the tasks have ended, so the file is complete. Anything but exactly one PDF
    // counts as failure and gives an empty path.
    const QStringList written = QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")});
    return written.size() == 1 ? QDir(pdfFolder_->path()).filePath(written.front()) : QString();
}

// An existing but empty file leads to the message alone: neither a preview nor a PDF may follow.
void StockReportTest::noRecordsWithoutPreview() {
    storeProducts({});
    start();
    const framework::testing::AnsweredBox box =
        framework::testing::answerMessage(ui::ButtonOk, QStringLiteral("No Records"));
    QVERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("There are no records available to process."));
    QCOMPARE(box.buttons, int(ui::ButtonOk));
    // The checks for absence come after the task has ended; earlier, a missing preview could just
    // mean that it had not opened yet.
    QVERIFY(uitest::waitForAllTasksEnded());
    QVERIFY(!ui::findWindow(reports::markingPreviewName));
    QVERIFY(QDir(pdfFolder_->path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

void StockReportTest::cancelDuringGenerationShowsNoRecords() {
    // Enough products to keep the generation going while the test finds the progress window, reads
    // it and cancels.
    storeProducts(catalogue(20000));
    start();
    ui::Window* progress = uitest::waitForWindow(existenciasInventarioName);
    QVERIFY(progress);
    QCOMPARE(progress->caption(), QStringLiteral("Generating Report"));
    // Progress above zero shows that records were being processed, so the message that follows
    // comes from the cancel and not from an empty file.
    QVERIFY(uitest::waitUntil([&] { return progress->control(1).value() > 0; }));
    QVERIFY(progress->control(2).text().endsWith(QStringLiteral("% Completed")));
    keepPicture(*progress, QStringLiteral("progress"));
    // Control 4 of the progress window is the one that cancels.
    uitest::click(existenciasInventarioName, 4);
    const framework::testing::AnsweredBox box =
        framework::testing::answerMessage(ui::ButtonOk, QStringLiteral("No Records"));
    QVERIFY(box.shown);
    QVERIFY(uitest::waitForAllTasksEnded());
    QVERIFY(!ui::findWindow(reports::markingPreviewName));
}

void StockReportTest::onePageDisablesNavigation() {
    // Five products in five groups of one, the least favourable case for space: 5 * (470 + 165 +
    // 330) = 4825 mils, with page header and totals 6345, which still fits one page.
    storeProducts(catalogue(5));
    start();
    ui::Window* preview = uitest::waitForWindow(reports::markingPreviewName);
    QVERIFY(preview);
    QCOMPARE(preview->caption(), QStringLiteral(" Report Preview"));
    // Waits for the text because the window can be found before its status is filled in.
    QVERIFY(uitest::waitUntil([&] { return preview->statusText(0) == QStringLiteral("Page 1 of 1"); }));
    // The loop passes the action's name to QVERIFY2, so a failure tells which one was still
    // enabled.
    for (const char* name : {"first", "previous", "next", "last", "jump"})
        QVERIFY2(!preview->clientWidget()->findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!preview->clientWidget()->findChild<QSpinBox*>(QStringLiteral("pageSpin"))->isEnabled());
    preview->clientWidget()->findChild<QAction*>(QStringLiteral("exit"))->trigger();
    QVERIFY(uitest::waitForAllTasksEnded());
    QCOMPARE(SharedResponse, 0); // the main context's own, untouched by the report's task
}

void StockReportTest::severalHundredProducts() {
    // The detail bands alone need 400 * 165 = 66,000 mils, or 66 inches of paper, hence the demand
    // for more than five pages further down.
    const std::vector<Product> products = catalogue(400);
    storeProducts(products);
    start();
    ui::Window* preview = uitest::waitForWindow(reports::markingPreviewName, 20000);
    QVERIFY(preview);
    // Waits for any text at all and then insists on the pattern, so the first status shown must
    // already carry the page count.
    QVERIFY(uitest::waitUntil([&] { return !preview->statusText(0).isEmpty(); }));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Page 1 of (\\d+)$")).match(preview->statusText(0));
    QVERIFY2(pages.hasMatch(), qPrintable(preview->statusText(0)));
    const int pageCount = pages.captured(1).toInt();
    QVERIFY(pageCount > 5);

    const QString pdf = printAll();
    QVERIFY(!pdf.isEmpty());
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so the parts are the pages; skipping empty parts
    // drops the one after the last feed. The PDF must have as many pages as the preview announced.
    QCOMPARE(int(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size()), pageCount);
    QVERIFY(text.contains(QStringLiteral("Bodega La Esquina")));
    QVERIFY(text.contains(QStringLiteral("Informe de Existencias en Inventario")));
    QVERIFY(text.contains(
        QStringLiteral("Todos los Informes que Ud. desee en la Versión Avanzada de Orvanel Punto de Venta")));
    QVERIFY(text.contains(QStringLiteral("Incluye Generador Avanzado de Reportes para el Usuario. Actualice "
                                         "y defina Ud. mismo sus Reportes.")));

    // The groups in line order, the product without a line first and alone in its group.
    const QRegularExpression groupLine(QStringLiteral("^\\s*Línea:\\s*(\\S*)\\s*$"),
                                       QRegularExpression::MultilineOption);
    // With about 100 products to a line, or 16,500 mils, a group runs over a page end. Comparing
    // the whole list thus also shows that its heading is not printed again on the next page.
    QStringList groups;
    for (const auto& match : groupLine.globalMatch(text))
        groups << match.captured(1);
    QCOMPARE(groups, (QStringList{"", "ALIMENTOS", "BEBIDAS", "LIMPIEZA", "PAPELERIA"}));
    // The first heading and the first footer enclose the first group. SINLINEA must lie between
    // them, and the first "P0", with which all the other codes begin, after them.
    const qsizetype firstGroup = text.indexOf(QStringLiteral("Línea:"));
    const qsizetype firstFooter = text.indexOf(QStringLiteral("Total Costo Línea"));
    QVERIFY(text.indexOf(QStringLiteral("SINLINEA")) > firstGroup);
    QVERIFY(text.indexOf(QStringLiteral("SINLINEA")) < firstFooter);
    QVERIFY(text.indexOf(QStringLiteral("P0"), firstGroup) > firstFooter);

    // Every product once.
    for (const Product& product : products)
        QCOMPARE(int(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(product.code)))), 1);

    // Line totals, each the sum of its products, adding up to the grand total.
    std::map<QString, Decimal> expected;
    Decimal expectedGrand = Decimal::fromUnits(0, 2);
    for (const Product& product : products) {
        // The map creates an entry when a line is first met. Rounding after each addition follows
        // the report's own way of adding.
        expected[product.line] = (expected[product.line] + product.totalCost()).rounded(2);
        expectedGrand = (expectedGrand + product.totalCost()).rounded(2);
    }
    // Accepts a minus sign, dots between thousands and two decimals after the comma, as in
    // "-1.234,56". The grand total's label reads differently, so it is not caught here.
    const QRegularExpression lineTotal(QStringLiteral("Total Costo Línea\\s+(-?[\\d.]+,\\d\\d)"));
    std::vector<Decimal> lineTotals;
    Decimal sum = Decimal::fromUnits(0, 2);
    for (const auto& match : lineTotal.globalMatch(text)) {
        lineTotals.push_back(amount(match.captured(1)));
        sum = (sum + lineTotals.back()).rounded(2);
    }
    // Four named lines and the one without a name.
    QCOMPARE(int(lineTotals.size()), 5);
    // The group without a line prints first and holds a single product: 3 * 1.11 = 3.33.
    QCOMPARE(lineTotals.front(), expected[QString()]);
    QCOMPARE(lineTotals[1], expected[QStringLiteral("ALIMENTOS")]);
    const QRegularExpressionMatch grand =
        QRegularExpression(QStringLiteral("Total Costo Inventario:\\s+(-?[\\d.]+,\\d\\d)")).match(text);
    QVERIFY(grand.hasMatch());
    // The printed line totals must add up to the printed grand total, and that sum must equal the
    // one computed from the products. This also covers the lines not compared one by one above.
    QCOMPARE(amount(grand.captured(1)), sum);
    QCOMPARE(sum, expectedGrand);

    // The cost's figures end under "P.V.P" and the price's under "Costo", as the layout places them.
    const std::vector<Word> words = firstPageWords(pdf);
    const Word* priceTitle = findWord(words, QStringLiteral("P.V.P"));
    const Word* costTitle = findWord(words, QStringLiteral("Costo"));
    const Word* cost = findWord(words, QStringLiteral("1,11"));
    const Word* price = findWord(words, QStringLiteral("9,99"));
    QVERIFY(priceTitle && costTitle && cost && price);
    QVERIFY2(std::abs(cost->xMax - priceTitle->xMax) < 4,
             qPrintable(QString::number(cost->xMax - priceTitle->xMax)));
    QVERIFY2(std::abs(price->xMax - costTitle->xMax) < 4,
             qPrintable(QString::number(price->xMax - costTitle->xMax)));
    // Copied now because the temporary folder will be deleted. QFile::copy does not overwrite, so
    // a file of that name from an earlier run stays as it is.
    if (const QString keep = qEnvironmentVariable("ORVANEL_TEST_OUTPUT"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("existencias.pdf")));
}

// Supplies main() with the application object the windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(StockReportTest)
#include "stock_report_test.moc"
