/*
 * Runs small layouts through the report writer and checks what comes out, mostly by reading back
 * the PDF that print() makes from the page queue. A layout and a list of ValueMap records go
 * through runReport(), which calls begin(), detail() and end() in that order; printed() turns the
 * queue into a PDF, and pdfLines(), pdfWords() and pdfInfo() read it with the external programs
 * pdftotext and pdfinfo, which must be installed. The tests share one PDF folder and one set of
 * print settings, so a test that points printing elsewhere sets the shared folder again.
 */
#include "report/page_image.h"
#include "report/printing.h"
#include "report/report.h"
#include "values/daynumber.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;
using namespace orv::report;

namespace {

struct Product {
    QString line;
    QString code;
    // May be negative: -3 units at 1.50 give a total cost of -4.50, which lowers the sums.
    std::int64_t stock;
    QString cost; // per unit, "12.50"
};

// A product record as the stock report hands it to the writer.
ValueMap productValues(const Product& product, const ValueProvider* reportValues) {
    // The map keeps only a pointer to reportValues, so that provider must outlive every record
    // made here. It answers the names not set below, such as EMPRESA in the page header.
    ValueMap values(reportValues);
    const Decimal cost = Decimal::fromString(product.cost);
    values.set(QStringLiteral("LINEA"), product.line);
    values.set(QStringLiteral("CODIGO"), product.code);
    values.set(QStringLiteral("EXISTENCIA"), product.stock);
    values.set(QStringLiteral("CTO"), cost);
    // The sums add up this rounded product, not the unit cost, so each total equals the sum of the
    // amounts printed above it.
    values.set(QStringLiteral("BSCTO"), (cost * Decimal(product.stock)).rounded(2));
    return values;
}

// Names and pictures are read as Latin-1, so pass plain ASCII here. Accented texts go through
// text() or QStringLiteral, because their UTF-8 bytes would come out as wrong letters. The
// vertical offset is left at its default; a field on a lower row of its band has to be written out
// in full.
Field field(Mils x, const char* name, const char* picture, Align align = Align::Left, Mils width = 0) {
    return Field{.x = x,
                 .width = width,
                 .name = QString::fromLatin1(name),
                 .picture = QString::fromLatin1(picture),
                 .align = align};
}

Text text(Mils x, const QString& content) {
    return Text{.x = x, .text = content};
}

// A stock list grouped by line, with a sum per line and a grand total.
Layout stockLayout() {
    Layout layout;
    layout.name = QStringLiteral("Existencias");
    layout.pageHeader = {
        600,
        {Text{.width = 7500,
              .text = QStringLiteral("Informe de Existencias en Inventario"),
              .font = {.points = 14, .bold = true},
              .align = Align::Center},
         Field{.y = 300, .name = QStringLiteral("EMPRESA"), .picture = QStringLiteral("@s40")}}};
    // The column headings sit in the group header, on a second row 220 mils down, so they print
    // again for every line of products and not once per page. The break value and the value shown
    // are both LINEA.
    layout.groups = {{QStringLiteral("LINEA"),
                      {450,
                       {text(0, QStringLiteral("Línea:")), field(600, "LINEA", "@s10"),
                        Text{.x = 83, .y = 220, .text = QStringLiteral("Código")},
                        Text{.x = 3354, .y = 220, .text = QStringLiteral("Existencia")},
                        Text{.x = 5958, .y = 220, .text = QStringLiteral("Total Costo")}}},
                      {300,
                       {text(3354, QStringLiteral("Total Costo Línea")),
                        field(5719, "TOTALLINEA", "@n-15.2", Align::Right, 1000)}}}};
    layout.details = {{200,
                       {field(83, "CODIGO", "@s12"), field(3594, "EXISTENCIA", "@n-5", Align::Right, 400),
                        field(5719, "BSCTO", "@n-15.2", Align::Right, 1000)}}};
    layout.totals = {500,
                     {Rule{.y = 50},
                      Text{.x = 3354, .y = 150, .text = QStringLiteral("Total Costo Inventario:")},
                      Field{.x = 5719,
                            .y = 150,
                            .width = 1000,
                            .name = QStringLiteral("GRANTOTAL"),
                            .picture = QStringLiteral("@n-15.2"),
                            .align = Align::Right}}};
    // The last number says which group an accumulator belongs to: 0 is the first (here the only)
    // group, so TOTALLINEA starts again for each line, while -1 keeps GRANTOTAL and PRODUCTOS
    // running over the whole report. PRODUCTOS has no source name because it counts records; no
    // band prints it, and it is read through accumulated().
    layout.accumulators = {{QStringLiteral("TOTALLINEA"), Accumulator::Kind::Sum, QStringLiteral("BSCTO"), 0},
                           {QStringLiteral("GRANTOTAL"), Accumulator::Kind::Sum, QStringLiteral("BSCTO"), -1},
                           {QStringLiteral("PRODUCTOS"), Accumulator::Kind::Count, {}, -1}};
    return layout;
}

// A short page with room for exactly eight details between its header and footer.
Layout shortPageLayout() {
    Layout layout;
    layout.name = QStringLiteral("Corto");
    // The page breaks expected by the tests rest on these heights. 3000 less two margins of 250
    // leaves 2500; the header takes 300 and the footer 200, so 2000 remain, which is eight rows of
    // 250. The totals band is also 250 high and so uses up one row. Changing any of these numbers
    // moves the breaks in several tests.
    layout.pageHeight = 3000;
    layout.topMargin = 250;
    layout.bottomMargin = 250;
    layout.pageHeader = {300, {text(0, QStringLiteral("Cabecera"))}};
    layout.pageFooter = {200, {text(0, QStringLiteral("Pie"))}};
    layout.details = {{250, {field(0, "CODIGO", "@s12")}}};
    layout.totals = {250, {text(0, QStringLiteral("Totales"))}};
    return layout;
}

ValueMap codeValues(int number) {
    ValueMap values;
    // Pads to three digits with zeros: 1 gives P001 and 17 gives P017.
    values.set(QStringLiteral("CODIGO"), QStringLiteral("P%1").arg(number, 3, 10, QLatin1Char('0')));
    return values;
}

// Returns the program's standard output. When it cannot be started, runs longer than a minute or
// exits with an error, the result is a marker text with its error output instead, so that the
// failing comparison in the test shows the cause.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started, so a tool that
    // is not installed ends here too.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text as `pdftotext -layout` reads it, one entry per non-blank line, blanks collapsed.
QStringList pdfLines(const QString& pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    // Page numbers start at 1; the default 0 leaves out the range, and the whole document is read.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    QStringList lines;
    for (const QString& line : tool(QStringLiteral("pdftotext"), arguments).split(QLatin1Char('\n'))) {
        // pdftotext ends each page with a form feed. Both trimmed() and simplified() treat it as a
        // blank, so it neither makes a line of its own nor sticks to the first text of the next
        // page.
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    }
    return lines;
}

// Gives the rest of the line that starts with the key and a colon, or an empty string when there
// is none. The multiline option lets ^ and $ match at each line of the output; without it only a
// key on the first line could be found.
QString pdfInfo(const QString& pdf, const QString& key) {
    const QRegularExpression pattern(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                     QRegularExpression::MultilineOption);
    return pattern.match(tool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Gives 0 when pdfinfo fails, since the missing entry does not convert to a number.
int pdfPageCount(const QString& pdf) {
    return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

// The words of a PDF page (1-based) with their horizontal extent in points, as pdftotext -bbox
// reads them, in reading order.
struct PdfWord {
    QString text;
    double xMin = 0;
    double xMax = 0;
};

std::vector<PdfWord> pdfWords(const QString& pdf, int page) {
    const QString html = tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                               QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Captures xMin, xMax and the word in that order, so the word is group 3 below. The word is
    // taken as it stands in the HTML: an ampersand would still read as its entity, which matters
    // when comparing texts that hold such characters.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (const auto& match : word.globalMatch(html))
        words.push_back({match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    return words;
}

// Prints every record through the first detail band and stops at the first call that fails, so
// errorString() still tells about that call. The closing values are those the totals band is
// printed with.
bool runReport(Report& report, const std::vector<ValueMap>& records, const ValueProvider& closing) {
    if (!report.begin())
        return false;
    for (const auto& record : records) {
        if (!report.detail(record))
            return false;
    }
    return report.end(closing);
}

std::vector<ValueMap> products(const std::vector<Product>& list, const ValueProvider* reportValues) {
    std::vector<ValueMap> records;
    for (const auto& product : list)
        records.push_back(productValues(product, reportValues));
    return records;
}

// Codes run from 1 while the vector starts at 0, so the record at index 6 holds P007.
std::vector<ValueMap> codes(int count) {
    std::vector<ValueMap> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(codeValues(i));
    return records;
}

// Bounding box of the dark pixels of an image.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels lighter than middle grey are left out, so the faint edge of smoothed letters
            // does not widen the box. Uniting with the initial null rectangle gives the other
            // rectangle, so the first dark pixel sets the box; an image without any leaves it
            // null.
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase() once before the others, and a slot whose
// name ends in _data just before its namesake, which then runs once per row. A failed check
// returns from its slot at once, so whatever must happen in any case has to come before the check.
class TestReport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir pdfFolder_;
    // Report-wide values: the fallback of the product records and also the values given to end()
    // in the stock tests.
    ValueMap company_;

    // Prints the report's queue under the layout's name and returns the PDF's path. A failure only
    // logs a warning here; it becomes a test failure when the caller compares what it reads from
    // the file.
    QString printed(const Report& report, const PrintOptions& options = {}) {
        const PrintResult result = print(report.queue(), report.layout().name, options);
        if (!result.ok)
            qWarning() << "print failed:" << result.error;
        return result.pdfFile;
    }

private slots:
    void initTestCase() {
        QVERIFY(pdfFolder_.isValid());
        setPrintSettings({pdfFolder_.path(), true});
        company_.set(QStringLiteral("EMPRESA"), QStringLiteral("Bodega La Esquina, C.A."));
    }

    // Follows four records through one group level. The amounts are 5.00, 2 x 1000.00 = 2000.00,
    // -3 x 1.50 = -4.50 and 10 x 0.25 = 2.50; line A sums to 1995.50 and the whole report to
    // 2003.00. The first record has no line name, yet it still gets a group header and footer of
    // its own.
    void groupsAndTotalsPrintInOrder() {
        Report report(stockLayout());
        const auto records =
            products({{QString(), QStringLiteral("SINLINEA"), 1, QStringLiteral("5.00")},
                      {QStringLiteral("A"), QStringLiteral("A-1"), 2, QStringLiteral("1000.00")},
                      {QStringLiteral("A"), QStringLiteral("A-2"), -3, QStringLiteral("1.50")},
                      {QStringLiteral("B"), QStringLiteral("B-1"), 10, QStringLiteral("0.25")}},
                     &company_);
        QVERIFY2(runReport(report, records, company_), qPrintable(report.errorString()));
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(report.accumulated(QStringLiteral("GRANTOTAL")), Value(Decimal::fromString(u"2003.00")));
        // Values compare by type first and then by content, so the count has to be given as a
        // 64-bit integer; a Decimal of 4 would not be equal.
        QCOMPARE(report.accumulated(QStringLiteral("PRODUCTOS")), Value(std::int64_t(4)));

        const QString pdf = printed(report);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfLines(pdf), (QStringList{
                                    "Informe de Existencias en Inventario",
                                    "Bodega La Esquina, C.A.",
                                    "Línea:",
                                    "Código Existencia Total Costo",
                                    "SINLINEA 1 5,00",
                                    "Total Costo Línea 5,00",
                                    "Línea: A",
                                    "Código Existencia Total Costo",
                                    "A-1 2 2.000,00",
                                    "A-2 -3 -4,50",
                                    "Total Costo Línea 1.995,50",
                                    "Línea: B",
                                    "Código Existencia Total Costo",
                                    "B-1 10 2,50",
                                    "Total Costo Línea 2,50",
                                    "Total Costo Inventario: 2.003,00",
                                }));
    }

    // Each band prints one value, so the expected list is the exact order of the bands. Line a
    // sums to 1 + 2 = 3 and line b to 4, then the zone closes with 7. When the zone changes to Sur
    // the line is still b, but the inner group closes and opens again all the same, and its sum
    // starts over: 8 for the line, 8 for the zone.
    void nestedGroupsCloseInnermostFirst() {
        Layout layout;
        layout.name = QStringLiteral("Zonas");
        layout.groups = {
            {QStringLiteral("ZONA"), {200, {field(0, "ZONA", "")}}, {200, {field(0, "SUMAZONA", "n-7")}}},
            {QStringLiteral("LINEA"),
             {200, {field(1000, "LINEA", "")}},
             {200, {field(1000, "SUMALINEA", "n-7")}}}};
        layout.details = {{200, {field(2000, "N", "n-7")}}};
        layout.accumulators = {{QStringLiteral("SUMAZONA"), Accumulator::Kind::Sum, QStringLiteral("N"), 0},
                               {QStringLiteral("SUMALINEA"), Accumulator::Kind::Sum, QStringLiteral("N"), 1}};
        const struct {
            const char* zone;
            const char* line;
            std::int64_t n;
        } rows[] = {{"Norte", "a", 1}, {"Norte", "a", 2}, {"Norte", "b", 4}, {"Sur", "b", 8}};
        std::vector<ValueMap> records;
        for (const auto& row : rows) {
            ValueMap values;
            values.set(QStringLiteral("ZONA"), QString::fromLatin1(row.zone));
            values.set(QStringLiteral("LINEA"), QString::fromLatin1(row.line));
            values.set(QStringLiteral("N"), row.n);
            records.push_back(values);
        }
        Report report(layout);
        QVERIFY2(runReport(report, records, ValueMap()), qPrintable(report.errorString()));
        QCOMPARE(pdfLines(printed(report)),
                 (QStringList{"Norte", "a", "1", "2", "3", "b", "4", "4", "7", "Sur", "b", "8", "8", "8"}));
    }

    // Eight rows fit on a page and the totals band takes one. Seven details and the totals fill
    // page 1; with eight details the totals go to page 2 alone; 17 details split as 8, 8 and 1,
    // with the totals below the last one.
    void pageBreaks_data() {
        QTest::addColumn<int>("details");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("lastPage");
        QTest::newRow("no details") << 0 << 1 << QStringList{"Cabecera", "Totales", "Pie"};
        QTest::newRow("details and totals fill the page") << 7 << 1 << QStringList{};
        QTest::newRow("totals move to the next page") << 8 << 2 << QStringList{"Cabecera", "Totales", "Pie"};
        QTest::newRow("one detail over") << 9 << 2 << QStringList{"Cabecera", "P009", "Totales", "Pie"};
        QTest::newRow("three pages") << 17 << 3 << QStringList{"Cabecera", "P017", "Totales", "Pie"};
    }

    void pageBreaks() {
        QFETCH(int, details);
        QFETCH(int, pages);
        QFETCH(QStringList, lastPage);
        Report report(shortPageLayout());
        QVERIFY2(runReport(report, codes(details), ValueMap()), qPrintable(report.errorString()));
        QCOMPARE(report.pageCount(), pages);
        QCOMPARE(report.queue().size(), pages);
        const QString pdf = printed(report);
        QCOMPARE(pdfPageCount(pdf), pages);
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = pdfLines(pdf, page);
            QCOMPARE(lines.value(0), QStringLiteral("Cabecera"));
            QCOMPARE(lines.value(lines.size() - 1), QStringLiteral("Pie"));
            // A page that is not the last holds eight details between its header and footer, ten
            // lines in all.
            if (page < pages)
                QCOMPARE(lines.size(), 8 + 2);
        }
        // An empty list in the data row means the last page's lines are not compared as a whole;
        // the page counts and the header and footer checks above still apply.
        if (!lastPage.isEmpty())
            QCOMPARE(pdfLines(pdf, pages), lastPage);
    }

    void groupHeaderStaysWithItsFirstDetail() {
        Layout layout = shortPageLayout();
        // The group has a header one row high and an empty footer, so closing G1 takes no room.
        layout.groups = {{QStringLiteral("GRUPO"), {250, {field(0, "GRUPO", "")}}, {}}};
        std::vector<ValueMap> records = codes(7);
        for (int i = 0; i < 7; ++i)
            records[std::size_t(i)].set(QStringLiteral("GRUPO"),
                                        i < 6 ? QStringLiteral("G1") : QStringLiteral("G2"));
        // G1's header and six details take 7 of the 8 rows: G2's header would fit, its detail not.
        Report report(layout);
        // G2's header and P007 need 500 together but only 250 are left, so both move to page 2 and
        // page 1 ends with P006 and an empty row.
        QVERIFY2(runReport(report, records, ValueMap()), qPrintable(report.errorString()));
        const QString pdf = printed(report);
        QCOMPARE(pdfLines(pdf, 1).last(2), (QStringList{"P006", "Pie"}));
        QCOMPARE(pdfLines(pdf, 2), (QStringList{"Cabecera", "G2", "P007", "Totales", "Pie"}));
    }

    // The view's key ignores case, so lines written "BEBIDAS", "bebidas" and "Bebidas " come
    // mixed: they are one group, headed once by the first detail's value.
    void groupsBreakWithoutRegardToCase() {
        // The sums show that the running total is not reset between the spellings: 1 + 2 + 4 = 7
        // for the first group, with a trailing blank in its third value, and 8 + 16 = 24 for the
        // second.
        Layout layout = stockLayout();
        const auto records =
            products({{QStringLiteral("BEBIDAS"), QStringLiteral("B-1"), 1, QStringLiteral("1.00")},
                      {QStringLiteral("bebidas"), QStringLiteral("B-2"), 1, QStringLiteral("2.00")},
                      {QStringLiteral("Bebidas "), QStringLiteral("B-3"), 1, QStringLiteral("4.00")},
                      {QStringLiteral("Dulces"), QStringLiteral("D-1"), 1, QStringLiteral("8.00")},
                      {QStringLiteral("DULCES"), QStringLiteral("D-2"), 1, QStringLiteral("16.00")}},
                     &company_);
        Report report(layout);
        QVERIFY2(runReport(report, records, company_), qPrintable(report.errorString()));
        const QStringList lines = pdfLines(printed(report));
        QCOMPARE(lines.filter(QStringLiteral("Línea:")), (QStringList{"Línea: BEBIDAS", "Línea: Dulces"}));
        QCOMPARE(lines.filter(QStringLiteral("Total Costo Línea")),
                 (QStringList{"Total Costo Línea 7,00", "Total Costo Línea 24,00"}));
    }

    // Page footers know the report's page count: each page says which of how many it is.
    void pageFootersNumberThePages() {
        Layout layout = shortPageLayout();
        layout.pageFooter = {
            200,
            {PageNumber{
                .x = 0, .width = 3000, .pattern = QStringLiteral("Página %1 de %2"), .align = Align::Right}}};
        Report report(layout);
        // 17 details make three pages of 8, 8 and 1. The first two are full long before the total
        // is known, yet their footers must also say 3.
        QVERIFY2(runReport(report, codes(17), ValueMap()), qPrintable(report.errorString()));
        QCOMPARE(report.pageCount(), 3);
        const QString pdf = printed(report);
        QCOMPARE(pdfPageCount(pdf), 3);
        for (int page = 1; page <= 3; ++page)
            QCOMPARE(pdfLines(pdf, page).last(), QStringLiteral("Página %1 de 3").arg(page));
    }

    // A right-aligned value ends at its box's right edge every time it prints, and each page
    // sets its texts in the layout's fonts from its first text on (here the page header's font
    // is the one the previous page ended with).
    void textsKeepTheirFontsAndPlacesOnEveryPage() {
        Layout layout = shortPageLayout();
        layout.details = {
            {250, {field(0, "CODIGO", "@s12"), field(2000, "MONTO", "n-9.2", Align::Right, 1500)}}};
        // Ten records split into eight and two, so the amount is checked on both pages.
        std::vector<ValueMap> records = codes(10);
        for (auto& record : records)
            record.set(QStringLiteral("MONTO"), Decimal::fromString(u"1234.5"));
        Report report(layout);
        QVERIFY2(runReport(report, records, ValueMap()), qPrintable(report.errorString()));
        const QString pdf = printed(report);
        QCOMPARE(pdfPageCount(pdf), 2);
        // The box ends 0.5 in + 2 in + 1.5 in from the page's left edge: at 288 points.
        constexpr double boxRight = 4.0 * 72;
        std::vector<double> headerWidths;
        int amounts = 0;
        for (int page = 1; page <= 2; ++page) {
            for (const PdfWord& word : pdfWords(pdf, page)) {
                if (word.text == u"Cabecera")
                    headerWidths.push_back(word.xMax - word.xMin);
                // The picture shows 1234.5 with a point for thousands, a decimal comma and two
                // decimals.
                if (word.text != u"1.234,50")
                    continue;
                ++amounts;
                QVERIFY2(qAbs(word.xMax - boxRight) < 1, qPrintable(QString::number(word.xMax)));
            }
        }
        QCOMPARE(amounts, 10);
        // Must come before the next check, which reads both entries: one heading per page is
        // expected.
        QCOMPARE(int(headerWidths.size()), 2);
        // Equal widths of the same word stand for an equal font; a page that began in another font
        // or size would give another width.
        QVERIFY2(qAbs(headerWidths[0] - headerWidths[1]) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(headerWidths[0]).arg(headerWidths[1])));
    }

    // The second argument of detail() picks the band: the plain one shows the description alone,
    // the taller one adds the quantity on a second row. The first record also has a quantity, but
    // band 0 has no field for it, so it does not appear.
    void detailBandIsChosenPerRecord() {
        const Field description{.name = QStringLiteral("DESCRIPCION"), .picture = QStringLiteral("@s40")};
        Layout layout;
        layout.name = QStringLiteral("Ticket");
        layout.details = {
            {200, {description}},
            {400,
             {description,
              Field{.y = 200, .name = QStringLiteral("CANTIDAD"), .picture = QStringLiteral("n-4")},
              Text{.x = 500, .y = 200, .text = QStringLiteral("x")}}}};
        ValueMap one;
        one.set(QStringLiteral("DESCRIPCION"), QStringLiteral("Harina"));
        one.set(QStringLiteral("CANTIDAD"), std::int64_t(1));
        ValueMap three;
        three.set(QStringLiteral("DESCRIPCION"), QStringLiteral("Arroz"));
        three.set(QStringLiteral("CANTIDAD"), std::int64_t(3));
        Report report(layout);
        QVERIFY(report.begin());
        QVERIFY(report.detail(one, 0));
        QVERIFY(report.detail(three, 1));
        QVERIFY(report.end(ValueMap()));
        QCOMPARE(pdfLines(printed(report)), (QStringList{"Harina", "Arroz", "3 x"}));
    }

    void aMissingDetailBandFailsTheReport() {
        Report report(shortPageLayout());
        QVERIFY(report.begin());
        // The layout has band 0 only.
        QVERIFY(!report.detail(codeValues(1), 1));
        QVERIFY2(report.errorString().contains(QStringLiteral("no detail band 1")),
                 qPrintable(report.errorString()));
        // Band 0 exists, so this call would be fine by itself. It is refused because the earlier
        // failure sticks, and end() is refused for the same reason.
        QVERIFY(!report.detail(codeValues(2)));
        QVERIFY(!report.end(ValueMap()));
    }

    // A detail() before begin() fails, but that does not spoil the report: begin() still works and
    // clears the error. end() without details makes the one page, and a detail() after it fails
    // without adding another.
    void callsOutOfTurnFail() {
        Report report(shortPageLayout());
        QVERIFY(!report.detail(codeValues(1)));
        QVERIFY(!report.errorString().isEmpty());
        QVERIFY(report.begin());
        QVERIFY(report.errorString().isEmpty());
        QVERIFY(report.end(ValueMap()));
        QVERIFY(!report.detail(codeValues(1)));
        QCOMPARE(report.pageCount(), 1);
    }

    void pageImagesRemovedOnClose_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("close") << false;
        QTest::newRow("destruction") << true;
    }

    void pageImagesRemovedOnClose() {
        QFETCH(bool, destroy);
        auto report = std::make_unique<Report>(shortPageLayout());
        // Twenty details fill two pages and put four on the third, where the totals also fit.
        QVERIFY(runReport(*report, codes(20), ValueMap()));
        // A copy, because close() empties the report's own queue and destroying the report would
        // leave a reference dangling. The names are needed afterwards to see that the files are
        // gone.
        const PreviewQueue queue = report->queue();
        QCOMPARE(queue.size(), 3);
        const QString folder = QFileInfo(queue.front()).absolutePath();
        for (const QString& page : queue)
            QVERIFY(QFileInfo::exists(page));
        if (destroy) {
            report.reset();
        } else {
            report->close();
            QVERIFY(report->queue().isEmpty());
        }
        for (const QString& page : queue)
            QVERIFY(!QFileInfo::exists(page));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void copiesAndCollate_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("firstCodes");
        // Ten details make two pages that start with P001 and P009, so these codes tell which page
        // was printed. Collated copies repeat the whole set (1, 2, 1, 2), the others repeat each
        // page (1, 1, 2, 2).
        QTest::newRow("one copy") << 1 << true << QStringList{"P001", "P009"};
        QTest::newRow("two copies collated") << 2 << true << QStringList{"P001", "P009", "P001", "P009"};
        QTest::newRow("two copies not collated") << 2 << false << QStringList{"P001", "P001", "P009", "P009"};
        QTest::newRow("no copies count as one") << 0 << false << QStringList{"P001", "P009"};
    }

    void copiesAndCollate() {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, firstCodes);
        Report report(shortPageLayout());
        QVERIFY(runReport(report, codes(10), ValueMap()));
        QCOMPARE(report.pageCount(), 2);
        std::vector<std::pair<int, int>> progress;
        const PrintResult result =
            print(report.queue(), report.layout().name, {copies, collate},
                  [&progress](int printed, int total) { progress.emplace_back(printed, total); });
        QVERIFY2(result.ok, qPrintable(result.error));
        const int pages = int(firstCodes.size());
        QCOMPARE(result.pagesPrinted, pages);
        QCOMPARE(pdfPageCount(result.pdfFile), pages);
        QStringList seen;
        // Entry 0 of a page's lines is the header text, so entry 1 is its first code.
        for (int page = 1; page <= pages; ++page)
            seen.append(pdfLines(result.pdfFile, page).value(1));
        QCOMPARE(seen, firstCodes);
        // Progress is reported once per printed page, copies included, and the last report has
        // both numbers equal to the total.
        QCOMPARE(int(progress.size()), pages);
        QCOMPARE(progress.back(), std::make_pair(pages, pages));
    }

    void pdfFileNames_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("stem");
        QTest::newRow("report name") << "Existencias"
                                     << "Existencias";
        // The leading dots disappear and each slash becomes an underscore, so the name cannot lead
        // out of the folder.
        QTest::newRow("separators replaced") << "../Ventas/Diarias"
                                             << "_Ventas_Diarias";
        QTest::newRow("empty name") << ""
                                    << "Informe";
    }

    void pdfFileNames() {
        QFETCH(QString, job);
        QFETCH(QString, stem);
        // A fresh folder per row, so the first print meets no file of the same name and must come
        // out without a number.
        QTemporaryDir folder;
        setPrintSettings({folder.path(), true});
        Report report(shortPageLayout());
        QVERIFY(runReport(report, codes(1), ValueMap()));
        const PrintResult first = print(report.queue(), job);
        const PrintResult second = print(report.queue(), job);
        // The shared folder is set again before the results are checked, since a failed check
        // would leave the slot and later tests would print into a folder that is gone.
        setPrintSettings({pdfFolder_.path(), true});
        QVERIFY2(first.ok && second.ok, qPrintable(first.error + second.error));
        QVERIFY(first.pdfFile != second.pdfFile);
        QVERIFY(!first.pdfFile.contains(QStringLiteral(" (2)")));
        // The time stamp goes down to the second. Two prints within one second get the same stamp
        // and the second file is marked (2); when the clock moves on between them the stamps
        // differ and there is no mark, which is why that part is optional.
        const QRegularExpression name(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(stem) +
            QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d( \\(2\\))?\\.pdf")));
        for (const QString& file : {first.pdfFile, second.pdfFile}) {
            const QFileInfo info(file);
            QCOMPARE(info.absolutePath(), QDir(folder.path()).absolutePath());
            QVERIFY2(name.match(info.fileName()).hasMatch(), qPrintable(info.fileName()));
        }
    }

    void printingToAFolderThatCannotBeMadeFails() {
        QTemporaryDir scratch;
        QFile blocker(scratch.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of the requested folder is a plain file, so the folder cannot be created
        // whatever the user's rights are.
        setPrintSettings({blocker.fileName() + QStringLiteral("/pdf"), true});
        Report report(shortPageLayout());
        QVERIFY(runReport(report, codes(1), ValueMap()));
        const PrintResult result = print(report.queue(), report.layout().name);
        setPrintSettings({pdfFolder_.path(), true});
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.pdfFile.isEmpty());
        QCOMPARE(result.pagesPrinted, 0);
    }

    void emptyQueuePrintsNothing() {
        const PrintResult result = print({}, QStringLiteral("Nada"));
        // Printing nothing counts as success but makes no file, so a caller that wants to open the
        // PDF has to look at pdfFile and not at ok alone.
        QVERIFY(result.ok);
        QVERIFY(result.pdfFile.isEmpty());
        QCOMPARE(result.pagesPrinted, 0);
    }

    void pdfPageSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("points");
        // Layouts measure in thousandths of an inch and PDF in 72nds: 8500 gives 8.5 x 72 = 612
        // points. pdfinfo adds the paper name itself, for letter on its side as well.
        QTest::newRow("letter") << 8500 << 11000 << "612 x 792 pts (letter)";
        QTest::newRow("narrow receipt") << 4000 << 6000 << "288 x 432 pts";
        QTest::newRow("wide page") << 11000 << 8500 << "792 x 612 pts (letter)";
    }

    void pdfPageSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, points);
        Layout layout = shortPageLayout();
        layout.pageWidth = width;
        layout.pageHeight = height;
        Report report(layout);
        QVERIFY(runReport(report, codes(1), ValueMap()));
        QCOMPARE(pdfInfo(printed(report), QStringLiteral("Page size")), points);
    }

    void currentPrinterNamesThePdfFolder() {
        // Relies on the shared PDF folder being the current setting, as initTestCase() and the
        // tests that change it leave it.
        const PrinterDescription printer = currentPrinter();
        QVERIFY(printer.pdf);
        QCOMPARE(printer.name, QStringLiteral("PDF"));
        QCOMPARE(printer.port, QDir::toNativeSeparators(pdfFolder_.path()));
    }

    void formatValue_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("shown");
        // Pictures work with and without the leading @. Number pictures group with a point and use
        // a decimal comma, and they fill up decimals: -0.5 shows as -0,50 and the whole number 7
        // under a two-decimal picture as 7,00.
        QTest::newRow("amount") << Value(Decimal::fromString(u"1234.56")) << "@n-15.2"
                                << "1.234,56";
        QTest::newRow("negative amount") << Value(Decimal::fromString(u"-0.5")) << "n-15.2"
                                         << "-0,50";
        QTest::newRow("whole number under an amount") << Value(std::int64_t(7)) << "n10.2"
                                                      << "7,00";
        QTest::newRow("text loses its blanks") << Value(QStringLiteral("  Arroz  ")) << "@s10"
                                               << "Arroz";
        QTest::newRow("text cut to its picture") << Value(QStringLiteral("Harina PAN")) << "s6"
                                                 << "Harina";
        QTest::newRow("date") << Value(std::int64_t(dayNumber(QDate(2024, 3, 5)))) << "@d5"
                              << "5/03/24";
        // Day number 0 stands for no date and shows as nothing.
        QTest::newRow("no date") << Value(std::int64_t(0)) << "d5"
                                 << "";
        QTest::newRow("empty value") << Value() << "n-15.2"
                                     << "";
        // Without a picture a decimal keeps its own notation, with a decimal point.
        QTest::newRow("no picture") << Value(Decimal::fromString(u"12.50")) << ""
                                    << "12.50";
    }

    void formatValue() {
        QFETCH(Value, value);
        QFETCH(QString, picture);
        QFETCH(QString, shown);
        // Qualified because inside this class the plain name means the test slot.
        QCOMPARE(report::formatValue(value, picture), shown);
    }

    void pageImageFiles() {
        Report report(shortPageLayout());
        QVERIFY(runReport(report, codes(1), ValueMap()));
        PageImage page;
        QVERIFY(page.load(report.queue().front()));
        QCOMPARE(page.sizeInMils(), QSize(8500, 3000));
        QCOMPARE(page.recordingDpi(), QPicture().logicalDpiY());
        // The ratio is height over width, about 0.353 for this wide page.
        QCOMPARE(page.aspectRatio(), 3000.0 / 8500.0);

        QTemporaryDir scratch;
        const QString notAPage = scratch.filePath(QStringLiteral("other.opg"));
        QFile other(notAPage);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("ORVPAGE0 not a page image");
        other.close();
        // The object still holds the page loaded above. A failed load must not leave that page
        // behind, so it is null afterwards.
        QVERIFY(!page.load(notAPage));
        QVERIFY(page.isNull());
        QVERIFY(!page.load(scratch.filePath(QStringLiteral("missing.opg"))));
    }

    // Texts land where the layout puts them whatever the target device's logical DPI.
    void renderingKeepsTextsInPlace_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("recording resolution") << QPicture().logicalDpiY();
        QTest::newRow("300 dpi image") << 300;
        QTest::newRow("72 dpi image") << 72;
    }

    void renderingKeepsTextsInPlace() {
        QFETCH(int, dpi);
        Layout layout = shortPageLayout();
        layout.pageHeader = {};
        layout.pageFooter = {};
        layout.totals = {};
        layout.details = {
            {1000, {Text{.x = 1000, .y = 500, .text = QStringLiteral("MMMM"), .font = {.points = 36}}}}};
        Report report(layout);
        QVERIFY(runReport(report, codes(1), ValueMap()));
        PageImage page;
        QVERIFY(page.load(report.queue().front()));

        // The page is 8500 by 3000 mils, so 850 by 300 pixels makes one pixel 10 mils in every row
        // of the data.
        QImage image(850, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Qt stores the resolution in dots per metre, and an inch is 0.0254 m. This changes only
        // the logical DPI that font sizes in points refer to, not the number of pixels, so the
        // letters must come out equally large at 72 and at 300.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            renderPage(page, painter, QRectF(0, 0, 850, 300));
        }
        // At 100 pixels per inch: left margin 0.5 in + 1 in; the text's top at 0.25 in + 0.5 in and
        // the capitals' top below it by the ascent less the cap height of 36 points of Liberation
        // Serif (0.891 and 0.662 of 0.5 in), their height the cap height.
        const QRect ink = inkBounds(image);
        // In pixels: left 150; top 75 + (0.891 - 0.662) x 50 = 86; height 0.662 x 50 = 33. Three
        // pixels either way allow for rounding and the blank beside the first letter.
        QVERIFY2(qAbs(ink.left() - 150) <= 3, qPrintable(QString::number(ink.left())));
        QVERIFY2(qAbs(ink.top() - 86) <= 3, qPrintable(QString::number(ink.top())));
        QVERIFY2(qAbs(ink.height() - 33) <= 3, qPrintable(QString::number(ink.height())));
    }
};

// Also creates the application object, which the fonts need. The moc file is included because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
