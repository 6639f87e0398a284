// The sales review and the daily sales report through their windows, on real record files: the
// sales of a chosen day and their sums, the daily cash records of a chosen month and theirs, a
// sale shown from the day's list, and the report printed from the register read back from its
// PDF, its count and sums against those of the `venta` records written here.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/venta.h"
#include "form_fixture.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/report_preview.h"
#include "pos/review/sales_review.h"
#include "pos/sale/caja.h"
#include "pos/sale/cajatotal.h"
#include "pos/sales_report/daily_sales_report.h"
#include "profile/folders.h"
#include "report/printing.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::form::test;
using namespace orv::pos;
using data::COM;
using data::CVV;
using data::DVT;
using data::VTA;
namespace testing = orv::ui::testing;

namespace {

// A fixed day in the past, so the window, which opens on today, shows none of these sales until
// the date is typed. It has to stay above marchSales, which is built from it at start-up.
const int march15 = dayNumber(QDate(2024, 3, 15));

// Amounts are kept as text so that they become exact decimals, with up to four places where the
// windows show two.
struct Sale {
    int day;
    int operation;
    const char* subtotal;
    const char* discount;
    const char* net;
    QTime time = QTime(9, 5);
};

// There is no credit amount here: createCashDays leaves CVV.CREDITO alone, and the month test
// expects 0,00 in that column.
struct CashDay {
    int day;
    const char* sales;
    const char* discount;
    const char* cash;
    int operations;
};

Decimal amount(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text));
}

// The working date is the day the register's report covers: the report tests pass March 15 and
// look for 15/03/24 in the heading.
void createCompany(int workingDate) {
    storage::testing::addRecord(data::companiaFile, [workingDate] {
        COM.FECHA = workingDate;
        COM.RAZON = QStringLiteral("Bodega La Esquina");
    });
}

// The file is created even for an empty list, so a test about cash days can pass {} and still give
// the window a sales file to open. The operation number also serves as CONSECUTIVO, which keeps it
// different from sale to sale.
void createSales(const std::vector<Sale>& sales) {
    QCOMPARE(store::create(data::ventaFile), store::ErrorCode::None);
    for (const Sale& sale : sales)
        storage::testing::addRecord(data::ventaFile, [&sale] {
            VTA.FECHA = sale.day;
            VTA.OPERACION = sale.operation;
            VTA.CONSECUTIVO = sale.operation;
            VTA.VENDENOM = QStringLiteral("General");
            VTA.HORA = clockOfTime(sale.time);
            VTA.SUBTOTAL = amount(sale.subtotal);
            VTA.DESCUENTO = amount(sale.discount);
            VTA.NETO = amount(sale.net);
        });
}

void createCashDays(const std::vector<CashDay>& days) {
    QCOMPARE(store::create(data::cuadreveFile), store::ErrorCode::None);
    for (const CashDay& day : days)
        storage::testing::addRecord(data::cuadreveFile, [&day] {
            CVV.FECHA = day.day;
            // The month's text is made with the same picture as in the window, since the list
            // finds its records by comparing the two texts.
            CVV.MESANO = Picture::parse(u"d13").formatDate(day.day);
            CVV.VENTA = amount(day.sales);
            CVV.DESCUENTO = amount(day.discount);
            CVV.CONTADO = amount(day.cash);
            CVV.OPERACIONES = day.operations;
        });
}

// What the windows and the report must show for the sales of `day`, computed from the records.
struct DayFigures {
    std::vector<int> operations; // in operation order
    // The expected totals are added as exact decimals with four places, while the window adds
    // doubles. Comparing the two also checks that the doubles still round to the right cents.
    Decimal subtotal = Decimal::fromUnits(0, 4), discount = Decimal::fromUnits(0, 4),
            net = Decimal::fromUnits(0, 4);
};

// For March 15, marchSales gives operations 2, 3, 4 and a subtotal of 40.3300 + 10.0000 +
// 1234.5678 = 1284.8978, which is shown as 1.284,90.
DayFigures figuresOf(const std::vector<Sale>& sales, int day) {
    DayFigures figures;
    for (const Sale& sale : sales) {
        if (sale.day != day)
            continue;
        figures.operations.push_back(sale.operation);
        figures.subtotal = figures.subtotal + amount(sale.subtotal);
        figures.discount = figures.discount + amount(sale.discount);
        figures.net = figures.net + amount(sale.net);
    }
    // The sales are written out of order on purpose, as 4, 2, 3; the list must bring them back in
    // operation order.
    std::sort(figures.operations.begin(), figures.operations.end());
    return figures;
}

// Rounds the finished total, as the window does, not the single amounts. The default picture suits
// the subtotal and the net; the day's discount box needs "n-12.2".
QString shown(const Decimal& value, const char16_t* picture = u"n-15.2") {
    return Picture::parse(picture).formatNumber(value.rounded(2));
}

// Blanks around the text are dropped, so the padding of a picture does not matter to the
// comparisons.
QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text().trimmed();
}

// Rows and columns count from 1, which is why the loops over expected values pass their index plus
// one.
QString cell(const QString& procedure, int list, int row, int column) {
    return testing::control(procedure, list).window().list(list).cell(row, column).trimmed();
}

int rows(const QString& procedure, int list) {
    return testing::control(procedure, list).window().list(list).rowCount();
}

// The entry's whole text fits between its frame and margins, so none of it is scrolled away.
bool showsWhole(int control) {
    // A control that is not a line edit gives false, so a wrong control number fails the test and
    // does not pass unnoticed.
    auto* edit = qobject_cast<QLineEdit*>(testing::control(verVentasName, control).widget());
    if (!edit)
        return false;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // The style takes the frame's width off the contents, so it is measured from the style itself,
    // and is 0 for an entry drawn without a frame.
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    constexpr int lineEditMargins = 2 * 2; // QLineEdit keeps 2 pixels clear on either side of its text
    // Compares the width of the text in the entry's own font with the room left between the
    // margins, so the check follows whatever font and style the test runs under.
    return edit->fontMetrics().horizontalAdvance(edit->text()) <= contents.width() - lineEditMargins;
}

// Types a date into a date spin box and leaves it, as a user does, not waiting for what follows.
void startTypingDate(int control, const QString& date) {
    auto* box = qobject_cast<QSpinBox*>(testing::control(verVentasName, control).widget());
    QVERIFY(box);
    box->setFocus();
    // The old date is selected so that the typed one replaces it. The Tab afterwards leaves the
    // box, which makes the window take the value.
    box->selectAll();
    testing::keyClicks(verVentasName, control, date);
    testing::keyClick(verVentasName, control, Qt::Key_Tab);
}

// The same, and what the window does with it done.
void typeDate(int control, const QString& date) {
    // Not usable where a message box is expected: the window's handling would still be waiting for
    // the answer. Such a test calls startTypingDate.
    startTypingDate(control, date);
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(verVentasName)));
}

void showTab(int tab) {
    auto* sheet = qobject_cast<QTabWidget*>(testing::control(verVentasName, verventas::Sheet).widget());
    QVERIFY(sheet);
    // The page is chosen by its control number and not by its position, so reordering the tabs
    // does not disturb the tests.
    sheet->setCurrentWidget(testing::control(verVentasName, tab).widget());
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(verVentasName)));
}

// The printed lines, their runs of blanks made one, empty ones left out.
QStringList printedLines(const QString& text) {
    // Column gaps in the text taken from a PDF vary, so each line is reduced to single blanks;
    // expected lines can then be written as "2 9:05AM 10,00 0,00 10,00".
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines.append(line.simplified());
    return lines;
}

// The sales of the days before and after March 15 must stay out of the list and the sums. In each
// record the net is the subtotal less the discount, as in 1234.5678 - 0.1250 = 1234.4428.
const std::vector<Sale> marchSales{
    {march15 - 1, 1, "99.00", "0.00", "99.00"},
    {march15, 4, "40.3300", "1.0000", "39.3300", QTime(16, 40)},
    {march15, 2, "10.0000", "0.0000", "10.0000"},
    {march15, 3, "1234.5678", "0.1250", "1234.4428", QTime(12, 0)},
    {march15 + 1, 5, "7.00", "0.00", "7.00"},
};

} // namespace

// Lets QTest carry these vectors in the columns of its data tables. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Sale>)
Q_DECLARE_METATYPE(std::vector<CashDay>)

class ReviewTest : public QObject {
    Q_OBJECT

private slots:
    // The fault layer is installed once for the whole run; a test then asks for the failures it
    // wants and init clears them.
    void initTestCase() { store::testing::installFaultInjection(); }
    // Runs before each data row, not just each test, so every row starts with new files. Faults go
    // first, or one left over from the row before could strike while the environment is being set
    // up.
    void init() {
        store::testing::clearFaults();
        environment = std::make_unique<FormEnvironment>();
        pdfFolder = std::make_unique<QTemporaryDir>();
        // Printing goes to a PDF in a temporary folder, where the report test can find it and read
        // it back.
        report::setPrintSettings({.pdfFolder = pdfFolder->path(), .alwaysPdf = true});
        reports::setCompanyHeading(QStringLiteral("Bodega La Esquina"));
        // The file of sale lines is created for every test, though only the double-click test adds
        // a line to it.
        QCOMPARE(store::create(data::detvenFile), store::ErrorCode::None);
    }
    void cleanup() {
        // Tasks have to end before the environment goes, because a procedure still running would
        // be using its windows and files.
        QVERIFY(testing::waitForAllTasksEnded());
        environment.reset();
    }

    // The chosen day's sales in operation order, only those of the day, and their sums; the day
    // becomes the report date.
    void daySalesAndTheirSums_data() {
        QTest::addColumn<std::vector<Sale>>("sales");
        QTest::newRow("three sales among the days around") << marchSales;
        QTest::newRow("a day without sales") << std::vector<Sale>{{march15 - 1, 1, "5.00", "0.00", "5.00"}};
        // Each discount of 0.0625 has an exact binary form, so the sum is 0.125 with no error and
        // really tests the half case: it must show 0,13. The subtotals, 1.125, must show 1,13.
        QTest::newRow("sums rounded half away from zero") << std::vector<Sale>{
            {march15, 1, "0.5625", "0.0625", "0.5000"}, {march15, 2, "0.5625", "0.0625", "0.5000"}};
    }
    void daySalesAndTheirSums() {
        QFETCH(std::vector<Sale>, sales);
        createSales(sales);
        // The window opens both files, so the cash file must exist even though this test looks
        // only at sales.
        createCashDays({});
        const DayFigures expected = figuresOf(sales, march15);
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        QCOMPARE(text(verVentasName, verventas::Day), Picture::parse(u"d5").formatDate(today()));
        typeDate(verventas::Day, QStringLiteral("15/03/24"));
        // The list is filled by a task, so the row count is retried until it fits; the cells are
        // compared once the rows are there.
        QTRY_COMPARE(rows(verVentasName, verventas::DayList), int(expected.operations.size()));
        for (std::size_t row = 0; row < expected.operations.size(); ++row)
            QCOMPARE(cell(verVentasName, verventas::DayList, int(row) + 1, 1),
                     QString::number(expected.operations[row]));
        // Only the first sum needs retrying. The hook writes the three boxes one after another
        // without waiting in between, so the other two are filled by the time this one is.
        QTRY_COMPARE(text(verVentasName, verventas::DaySubTotal), shown(expected.subtotal));
        QCOMPARE(text(verVentasName, verventas::DayDiscount), shown(expected.discount, u"n-12.2"));
        QCOMPARE(text(verVentasName, verventas::DayNet), shown(expected.net));
        QCOMPARE(reportDate(), march15);
        snapshot(verVentasName, QStringLiteral("verventas-day"));
        testing::click(verVentasName, verventas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // The chosen month's daily cash records in date order, none of the months around, and their
    // sums; the credit total stays 0.
    void monthRecordsAndTheirSums_data() {
        // The neighbours sit on the edges of the month: march1 - 1 is February 29, 2024 and march1
        // + 31 is April 1. Neither may appear in the list or count in the sums.
        const int march1 = dayNumber(QDate(2024, 3, 1));
        QTest::addColumn<std::vector<CashDay>>("days");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("sums"); // operations, sales, discount, cash
        QTest::newRow("opened days without sales")
            << std::vector<CashDay>{{march1 - 1, "50.00", "1.00", "49.00", 3},
                                    {march1 + 1, "0.00", "0.00", "0.00", 0},
                                    {march1, "0.00", "0.00", "0.00", 0},
                                    {march1 + 31, "8.00", "0.00", "8.00", 1}}
            << QStringList{"1/03/24", "2/03/24"} << QStringList{"0", "0,00", "0,00", "0,00"};
        // Records are given out of date order. The sums leave out the April day: operations 12 + 0
        // + 3 = 15 and sales 1500.25 + 0.00 + 1234.56 = 2734.81, shown as 2.734,81.
        QTest::newRow("days with sales")
            << std::vector<CashDay>{{march1 + 30, "1500.25", "10.00", "1490.25", 12},
                                    {march1, "0.00", "0.00", "0.00", 0},
                                    {march1 + 14, "1234.56", "0.13", "1234.43", 3},
                                    {march1 + 31, "8.00", "0.00", "8.00", 1}}
            << QStringList{"1/03/24", "15/03/24", "31/03/24"}
            << QStringList{"15", "2.734,81", "10,13", "2.724,68"};
    }
    void monthRecordsAndTheirSums() {
        QFETCH(std::vector<CashDay>, days);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, sums);
        createSales({});
        createCashDays(days);
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        // The month's box is on the second tab, which has to be on top before the box can take the
        // focus and the typed keys.
        showTab(verventas::MonthTab);
        QCOMPARE(text(verVentasName, verventas::Month), Picture::parse(u"d13").formatDate(today()));
        // Only a month is typed. Which day of March the box then holds does not matter, since the
        // window turns it back into the month's text.
        typeDate(verventas::Month, QStringLiteral("3/24"));
        QTRY_COMPARE(rows(verVentasName, verventas::MonthList), int(dates.size()));
        for (int row = 0; row < dates.size(); ++row) {
            QCOMPARE(cell(verVentasName, verventas::MonthList, row + 1, 1), dates[row]);
            QCOMPARE(cell(verVentasName, verventas::MonthList, row + 1, 5), QStringLiteral("0,00"));
        }
        QTRY_COMPARE(text(verVentasName, verventas::MonthOperations), sums[0]);
        QCOMPARE(text(verVentasName, verventas::MonthSales), sums[1]);
        QCOMPARE(text(verVentasName, verventas::MonthDiscount), sums[2]);
        QCOMPARE(text(verVentasName, verventas::MonthCash), sums[3]);
        QCOMPARE(text(verVentasName, verventas::MonthCredit), QStringLiteral("0,00"));
        snapshot(verVentasName, QStringLiteral("verventas-month"));
        testing::click(verVentasName, verventas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // A busy month's sums, eight digits before the decimals, are shown whole in their boxes, as
    // are the day's sums of a busy day.
    void busySumsShowWhole() {
        const int march1 = dayNumber(QDate(2024, 3, 1));
        // Two sales of 9999999.99 add up to 19.999.999,98, a longer text than either amount alone;
        // it is the sum that has to fit in the box.
        createSales({{march15, 1, "9999999.99", "999999.99", "9999999.99"},
                     {march15, 2, "9999999.99", "999999.99", "9999999.99"}});
        // The sales amounts are chosen to add up to 99.999.999,99, the widest value the month's
        // boxes are laid out for; the operations give 30000 + 2000 = 32.000.
        createCashDays({{march1, "88888888.88", "8888888.88", "88888888.88", 30000},
                        {march1 + 1, "11111111.11", "1111111.11", "11111111.11", 2000}});
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        typeDate(verventas::Day, QStringLiteral("15/03/24"));
        QTRY_COMPARE(text(verVentasName, verventas::DayNet), QStringLiteral("19.999.999,98"));
        showTab(verventas::MonthTab);
        typeDate(verventas::Month, QStringLiteral("3/24"));
        QTRY_COMPARE(text(verVentasName, verventas::MonthSales), QStringLiteral("99.999.999,99"));
        QCOMPARE(text(verVentasName, verventas::MonthOperations), QStringLiteral("32.000"));
        // Each box is measured with the text it now holds, the zero credit total included. On
        // failure the message shows the text that did not fit.
        for (const int sum :
             {verventas::DaySubTotal, verventas::DayDiscount, verventas::DayNet, verventas::MonthOperations,
              verventas::MonthSales, verventas::MonthDiscount, verventas::MonthCash, verventas::MonthCredit})
            QVERIFY2(showsWhole(sum), qPrintable(text(verVentasName, sum)));
        testing::click(verVentasName, verventas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // A day another station opens while the month is shown comes into the list and its sums when
    // the month's box takes the focus again.
    void monthReadAgainWhenItsBoxTakesTheFocus() {
        const int march1 = dayNumber(QDate(2024, 3, 1));
        createSales({});
        createCashDays({{march1, "10.00", "0.00", "10.00", 1}});
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        showTab(verventas::MonthTab);
        typeDate(verventas::Month, QStringLiteral("3/24"));
        QTRY_COMPARE(rows(verVentasName, verventas::MonthList), 1);
        // The record goes straight to the file without passing through the window, as if another
        // station had written it.
        storage::testing::addRecord(data::cuadreveFile, [march1] {
            CVV.FECHA = march1 + 1;
            CVV.MESANO = QStringLiteral("3/24");
            CVV.VENTA = amount("5.50");
            CVV.CONTADO = amount("5.50");
            CVV.OPERACIONES = 2;
        });
        // The focus first moves to the list to show that this alone reads nothing again: the count
        // stays at 1. It also means the month's box can gain the focus afresh below.
        testing::control(verVentasName, verventas::MonthList).widget()->setFocus();
        QVERIFY(testing::waitForEventsHandled(*ui::findWindow(verVentasName)));
        QCOMPARE(rows(verVentasName, verventas::MonthList), 1);
        // Taking the focus is enough, with no change of value, to read the month again. The sums
        // then cover both days: 1 + 2 = 3 operations and 10.00 + 5.50 = 15,50.
        testing::control(verVentasName, verventas::Month).widget()->setFocus();
        QTRY_COMPARE(rows(verVentasName, verventas::MonthList), 2);
        QTRY_COMPARE(text(verVentasName, verventas::MonthOperations), QStringLiteral("3"));
        QCOMPARE(text(verVentasName, verventas::MonthSales), QStringLiteral("15,50"));
        testing::click(verVentasName, verventas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // The day list opens in the user's layout kept under the window's section; F8 shows the
    // designed one and back; both are kept when the window is closed by its close box.
    void dayListLayoutsWithF8() {
        const QString designed =
            QStringLiteral("35R(2)|M~Operación~@n9@27R(2)|M~Hora~@t3@44L(2)|M~Vendedor~@s15@"
                           "37R(2)|M~SubTotal~@n-12.2@36R(2)|M~Descto~@n-10.2@60R(2)|M~Neto~@n-12.2@");
        // Differs from the designed layout only in the width of the Vendedor column, 90 in place
        // of 44.
        const QString user =
            QStringLiteral("35R(2)|M~Operación~@n9@27R(2)|M~Hora~@t3@90L(2)|M~Vendedor~@s15@"
                           "37R(2)|M~SubTotal~@n-12.2@36R(2)|M~Descto~@n-10.2@60R(2)|M~Neto~@n-12.2@");
        // Written before the procedure starts, because the window takes its layout from the
        // profile when it opens.
        programProfile().write(verVentasName, u"?List:USER", user);
        createSales(marchSales);
        createCashDays({});
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        // Kept as a reference so the checks after each F8 see the list's current format. It is not
        // used once the window has been told to close.
        const ui::ListControl& list =
            testing::control(verVentasName, verventas::DayList).window().list(verventas::DayList);
        QCOMPARE(list.formatText(), user);
        testing::keyClick(verVentasName, verventas::DayList, Qt::Key_F8);
        QTRY_COMPARE(list.formatText(), designed);
        testing::keyClick(verVentasName, verventas::DayList, Qt::Key_F8);
        QTRY_COMPARE(list.formatText(), user);
        // Closes the window by its frame and not by the button, so the layouts must be saved on
        // this way out too.
        ui::findWindow(verVentasName)->frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
        // The test never wrote the ORIG entry, so finding it shows that the window saved the
        // designed layout as well as the user's.
        QCOMPARE(programProfile().read(verVentasName, u"?List:ORIG"), designed);
        QCOMPARE(programProfile().read(verVentasName, u"?List:USER"), user);
    }

    // A double click shows the highlighted sale with its lines, read-only; coming back reads both
    // lists again.
    void doubleClickShowsTheSale() {
        createSales(marchSales);
        createCashDays({});
        // Only operation 3 gets a line, so seeing its description in the view proves that the
        // lines belong to the sale that was opened.
        storage::testing::addRecord(data::detvenFile, [] {
            DVT.OPERACION = 3;
            DVT.DESCRIPCION = QStringLiteral("CAFE MOLIDO");
            DVT.CANTIDAD = 2;
            DVT.TOTITM = amount("1234.5678");
            DVT.DESCUENTO = amount("0.1250");
            DVT.NETO = amount("1234.4428");
        });
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        typeDate(verventas::Day, QStringLiteral("15/03/24"));
        QTRY_COMPARE(rows(verVentasName, verventas::DayList), 3);
        // The list starts on operation 2, the first of 2, 3, 4; one step down highlights operation
        // 3, the sale the double click must open.
        testing::keyClick(verVentasName, verventas::DayList, Qt::Key_Down);
        QVERIFY(testing::waitForEventsHandled(*ui::findWindow(verVentasName)));
        testing::doubleClick(verVentasName, verventas::DayList);
        const QString view = QStringLiteral("VisualizaVenta");
        QVERIFY(testing::waitForWindow(view));
        QCOMPARE(text(view, caja::Operacion), QStringLiteral("3"));
        QTRY_COMPARE(cell(view, caja::Lines, 1, 1), QStringLiteral("CAFE MOLIDO"));
        QCOMPARE(text(view, caja::Neto), QStringLiteral("1.234,44"));
        // Written while the sale is on view. It is dated today because the month's box was never
        // changed and still stands at the current month.
        storage::testing::addRecord(data::cuadreveFile, [] {
            CVV.FECHA = today();
            CVV.MESANO = Picture::parse(u"d13").formatDate(today());
        });
        testing::click(view, caja::CancelButton);
        QVERIFY(testing::waitForWindowClosed(view));
        // Back in the review, both lists are read again: today's month shows the day opened meanwhile.
        QTRY_COMPARE(rows(verVentasName, verventas::MonthList), 1);
        QCOMPARE(rows(verVentasName, verventas::DayList), 3);
        testing::click(verVentasName, verventas::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // "&Imprimir" of the register prints the working date's sales: headings, a row per sale in
    // operation order, and the totals row; a day without sales prints the headings and zeros.
    // The register's list is read again after the report.
    void dailyReportFromTheRegister_data() {
        QTest::addColumn<std::vector<Sale>>("sales");
        QTest::addColumn<QStringList>("details");
        // The rows come in operation order, not in the order written. The middle sale also fixes
        // two details: noon prints as 12:00PM, and 1234.5678 is rounded to 1.234,57.
        QTest::newRow("a day with sales")
            << marchSales
            << QStringList{"2 9:05AM 10,00 0,00 10,00", "3 12:00PM 1.234,57 0,13 1.234,44",
                           "4 4:40PM 40,33 1,00 39,33"};
        QTest::newRow("a day without sales")
            << std::vector<Sale>{{march15 - 1, 1, "5.00", "0.00", "5.00"}} << QStringList{};
    }
    void dailyReportFromTheRegister() {
        QFETCH(std::vector<Sale>, sales);
        QFETCH(QStringList, details);
        createCompany(march15);
        createSales(sales);
        // The trailing underscore is there because register is a reserved word in C++.
        const QString register_ = QStringLiteral("CajaTotal");
        const TaskId task = startProcedure(register_, &CajaTotal);
        QVERIFY(testing::waitForWindow(register_));
        testing::click(register_, cajatotal::PrintButton);
        ui::Window* preview = testing::waitForWindow(reports::reportPreviewName, 20000);
        QVERIFY(preview);
        snapshot(reports::reportPreviewName, QStringLiteral("venta-diaria"));
        // Another station sells meanwhile: the register shows that sale once the report is done.
        storage::testing::addRecord(data::ventaFile, [] {
            VTA.FECHA = march15;
            VTA.OPERACION = 99;
            VTA.CONSECUTIVO = 99;
        });
        // Printing is started through the preview's own action, after the new sale was added. The
        // report had already been made, so its totals must not include operation 99.
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
        QVERIFY(testing::waitForWindowClosed(reports::reportPreviewName, 20000));
        QTRY_COMPARE(QDir(pdfFolder->path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
        const QString pdf =
            QDir(pdfFolder->path())
                .filePath(QDir(pdfFolder->path()).entryList({QStringLiteral("*.pdf")}).front());
        const QStringList lines = printedLines(pdfText(pdf));
        // Five is the least a report can have: four heading lines and the totals, which is what
        // remains for a day without sales.
        QVERIFY2(lines.size() >= 5, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(0, 4), (QStringList{"Bodega La Esquina", "Informe de Venta Diaria", "15/03/24",
                                               "Operación Hora SubTotal Descuento Neto"}));
        QCOMPARE(lines.mid(4, details.size()), details);
        const DayFigures expected = figuresOf(sales, march15);
        QCOMPARE(lines.value(4 + details.size()),
                 QStringLiteral("Totales %1 %2 %3 %4")
                     .arg(expected.operations.size())
                     .arg(shown(expected.subtotal), shown(expected.discount), shown(expected.net)));
        QVERIFY(lines.value(5 + details.size()).contains(QStringLiteral("Página 1 de 1")));
        // Copies are kept only when a folder is named in the environment. The number of details
        // goes into the file name, so the two data rows, with 3 and 0, do not share a name.
        if (const QString keep = qEnvironmentVariable("ORVANEL_SHOTS"); !keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("venta-diaria-%1.pdf").arg(details.size())));
        QCOMPARE(reportDate(), march15);
        // One more than the report counted: the sale added during the preview shows up only
        // because the register reads its list again.
        QTRY_COMPARE(text(register_, cajatotal::Count), QString::number(expected.operations.size() + 1));
        testing::click(register_, cajatotal::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // A sale's read refused while the day's list is summed: message 35 names "venta" over the
    // list already shown and no sums, then the window closes.
    void aRefusedReadWhileSummingTheDayCloses_data() {
        // The page takes reads 1 to 4 and the sums start at the fifth. Letting 4 through refuses
        // the first sale, 6 the third, and 7 the read that would have found the end of the day.
        QTest::addColumn<int>("passing"); // reads let through after the day is typed
        // The list reads its page of three sales in four reads first.
        const int beforeTheSums = 4;
        QTest::newRow("the first sale") << beforeTheSums;
        QTest::newRow("the last sale") << beforeTheSums + 2;
        QTest::newRow("past the last sale") << beforeTheSums + 3;
    }
    void aRefusedReadWhileSummingTheDayCloses() {
        QFETCH(int, passing);
        createSales(marchSales);
        createCashDays({});
        const TaskId task = startProcedure(verVentasName, &verVentas);
        QVERIFY(testing::waitForWindow(verVentasName));
        // Whatever the box shows before the day is typed is remembered, so the test can tell that
        // the failed sum left it alone.
        const QString noSums = text(verVentasName, verventas::DaySubTotal);
        // Set only after the window is open, so the reads made while opening do not use up the
        // ones let through.
        store::testing::failAfter(store::testing::Fault::Read, passing, 1,
                                  {store::ErrorCode::FileSystemError, 5, "Input/output error"});
        // The typing must not wait for the window to finish, since the window itself is waiting
        // for the message box to be answered.
        startTypingDate(verventas::Day, QStringLiteral("15/03/24"));
        QMessageBox* box = testing::waitForMessage(QStringLiteral("Record Retrieval Error"));
        QVERIFY(box);
        QVERIFY(testing::messageBoxText(box).contains(QStringLiteral("from the venta file")));
        // The page was read before the sums began, so the three sales are already listed while the
        // sum box still holds its earlier text.
        QCOMPARE(rows(verVentasName, verventas::DayList), 3);
        QCOMPARE(text(verVentasName, verventas::DaySubTotal), noSums);
        testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(testing::waitForWindowClosed(verVentasName));
        QVERIFY(waitForTaskEnd(task));
    }

    // A sale's read refused while the daily report reads the day's sales: message 35 names
    // "venta", nothing is printed and the register stays open.
    void aRefusedReadEndsTheDailyReport_data() {
        // The counts start at the sales themselves here, with no page read first: 0 refuses the
        // first sale, 2 the third, and 3 the read after it.
        QTest::addColumn<int>("passing"); // reads let through after "&Imprimir"
        QTest::newRow("the first sale") << 0;
        QTest::newRow("the last sale") << 2;
        QTest::newRow("past the last sale") << 3;
    }
    void aRefusedReadEndsTheDailyReport() {
        QFETCH(int, passing);
        createCompany(march15);
        createSales(marchSales);
        const QString register_ = QStringLiteral("CajaTotal");
        const TaskId task = startProcedure(register_, &CajaTotal);
        QVERIFY(testing::waitForWindow(register_));
        // The register reads its own list on opening, so the fault is set afterwards and only the
        // report's reads are counted.
        store::testing::failAfter(store::testing::Fault::Read, passing, 1,
                                  {store::ErrorCode::FileSystemError, 5, "Input/output error"});
        testing::click(register_, cajatotal::PrintButton);
        QVERIFY(answerMessage(QStringLiteral("Record Retrieval Error"), ui::ButtonOk)
                    .contains(QStringLiteral("from the venta file")));
        // The failure ends the report alone: its window closes, neither a preview nor a PDF
        // appears, and the register can still be closed in the usual way.
        QVERIFY(testing::waitForWindowClosed(informeVentaDiariaName));
        QVERIFY(!ui::findWindow(reports::reportPreviewName));
        QVERIFY(QDir(pdfFolder->path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
        QVERIFY(ui::findWindow(register_));
        testing::click(register_, cajatotal::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

private:
    // Both are made anew in init, so each data row has its own record files and its own folder for
    // PDFs.
    std::unique_ptr<FormEnvironment> environment;
    std::unique_ptr<QTemporaryDir> pdfFolder;
};

// Supplies the main function with a QApplication, which the widgets need. The moc file is included
// after it because the test class, with its Q_OBJECT, is declared in this source file and not in a
// header.
QTEST_MAIN(ReviewTest)
#include "review_test.moc"
