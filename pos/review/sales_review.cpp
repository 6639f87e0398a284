/*
 * Runs a two-tab window over the sales file and the daily cash file, one list and one row of sum
 * boxes to each tab. A date box stores its choice in a member, which the range and filter of its
 * list read back when that list is refreshed. Once a list's page is rebuilt, its hooks walk the
 * records through the shared buffers VTA or CVV and fill the sum boxes. Files are prepared first,
 * then the window is opened, then the lists are prepared, and only then are events handled.
 */
#include "pos/review/sales_review.h"

#include "data/cuadreve.h"
#include "data/venta.h"
#include "framework/browse/browse.h"
#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sales_report/daily_sales_report.h"
#include "ui/keys.h"
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace orv::pos {
namespace {

using data::CuadreveRecord;
using data::CVV;
using data::VentaRecord;
using data::VTA;
using ui::ControlKind;
using namespace verventas;

// The sums sit under the columns they add up, each ending where its column ends as far as the
// width of its picture lets it.
constexpr int sumsRow = 148;
// A month's sums outgrow their columns: each box holds "99.999.999,99" whole, so the boxes follow one
// another in column order from the sales on, each starting under its own column.
constexpr int monthSumWidth = 52;

// The titles hold accented letters, as in "Día", so they are decoded as UTF-8; Latin-1 would turn
// each such letter into two characters.
ui::ControlLayout tab(int number, const char* title) {
    return {.number = number, .kind = ControlKind::Tab, .text = QString::fromUtf8(title), .parent = Sheet};
}

// Both date boxes hold a day number, the month's too: the picture alone decides whether a day or a
// month is shown. The lower bound keeps the value from falling to 0 or below.
ui::ControlLayout dateSpin(int number, const char* picture, int onTab) {
    return {.number = number,
            .kind = ControlKind::SpinBox,
            .at = {4, 4, 60, 12},
            .picture = QString::fromLatin1(picture),
            .parent = onTab,
            .low = 1};
}

// Both lists take the same rectangle, which works because each belongs to a different tab.
ui::ControlLayout list(int number, const char* format, int onTab) {
    return {.number = number,
            .kind = ControlKind::List,
            .at = {4, 20, 256, 124},
            .format = format,
            .parent = onTab};
}

ui::ControlLayout sum(int number, int x, int width, const char* picture, int onTab) {
    return {.number = number,
            .kind = ControlKind::Entry,
            .at = {x, sumsRow, width, 12},
            .picture = QString::fromLatin1(picture),
            .parent = onTab,
            .readOnly = true};
}

// The month's sum boxes start 54 units apart, 52 of width and 2 of gap: 44, 98, 152, 206. The last
// ends at 258, just inside the list's right edge at 4 + 256 = 260, so a wider box needs all four
// moved.
ui::WindowLayout verVentasWindow() {
    ui::ControlLayout close = browse::bottomButton(CloseButton, 222, 196, "&Cerrar");
    close.isCancel = true;
    return {.caption = QStringLiteral("Visualizar Ventas por Caja Registradora"),
            .size = {276, 214},
            .dialog = true,
            .controls = {
                {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 268, 188}},
                tab(DayTab, "Ventas del Día"),
                dateSpin(Day, "d5", DayTab),
                list(DayList,
                     "35R(2)|M~Operación~@n9@27R(2)|M~Hora~@t3@44L(2)|M~Vendedor~@s15@"
                     "37R(2)|M~SubTotal~@n-12.2@36R(2)|M~Descto~@n-10.2@60R(2)|M~Neto~@n-12.2@",
                     DayTab),
                sum(DaySubTotal, 67, 58, "n-15.2", DayTab),
                sum(DayDiscount, 129, 50, "n-12.2", DayTab),
                sum(DayNet, 183, 60, "n-15.2", DayTab),
                tab(MonthTab, "Ventas del Mes"),
                dateSpin(Month, "d13", MonthTab),
                list(MonthList,
                     "38R(2)|M~Fecha~@d5@46R(2)|M~Venta~@n-15.2@46R(2)|M~Descuento~@n-15.2@"
                     "45R(2)|M~Contado~@n-15.2@60R(2)|M~Crédito~@n-15.2@",
                     MonthTab),
                sum(MonthOperations, 4, 38, "n7", MonthTab),
                sum(MonthSales, 44, monthSumWidth, "n-15.2", MonthTab),
                sum(MonthDiscount, 98, monthSumWidth, "n-15.2", MonthTab),
                sum(MonthCash, 152, monthSumWidth, "n-15.2", MonthTab),
                sum(MonthCredit, 206, monthSumWidth, "n-15.2", MonthTab),
                close,
            }};
}

// A sum accumulated in double, shown rounded to 2 places (half away from zero).
void showSum(ui::Window& window, int control, double sum, const char16_t* picture) {
    // Rounding happens once, on the finished total. Two discounts of 0.0625 add up to 0.125 and
    // show as 0,13; rounded one by one they would give 0,12.
    window.control(control).setText(Picture::parse(picture).formatNumber(Decimal::fromDouble(sum, 2)));
}

// Opens the highlighted sale on a double click and refills the day's three sums when the list is
// rebuilt.
class DaySalesHooks final : public browse::BrowseHooks {
public:
    Task<bool> event(browse::Browse& list, const ui::Event& event) override {
        if (!event.is(ui::EventKind::AlertKey, DayList) || event.key != ui::MouseLeftDouble)
            co_return false;
        // VisualizaVenta takes no arguments: the sale reaches it as the current record fetched
        // here, and the mode through SharedRequest. Without a current record no window opens, yet
        // the double click still counts as handled.
        if (list.getCurrentRecord()) {
            SharedRequest = RequestSelect;
            co_await VisualizaVenta();
        }
        co_return true;
    }

    Task<> pageRebuilt(browse::Browse& list) override {
        double subtotal = 0, discount = 0, net = 0;
        // Each call reads whichever sale the walk has just put in VTA. The totals are captured by
        // reference, which holds because the walk is awaited before this coroutine ends.
        const std::function<void()> add = [&] {
            subtotal += VTA.SUBTOTAL.toDouble();
            discount += VTA.DESCUENTO.toDouble();
            net += VTA.NETO.toDouble();
        };
        const bool read = co_await list.forEachRecord(add);
        // After a failed read the boxes keep their former text, so a partial sum is not shown.
        if (!read)
            co_return;
        // The pictures repeat those given to the boxes in verVentasWindow; a change to one belongs
        // in both places.
        showSum(list.window(), DaySubTotal, subtotal, u"n-15.2");
        showSum(list.window(), DayDiscount, discount, u"n-12.2");
        showSum(list.window(), DayNet, net, u"n-15.2");
    }
};

// The credit total is not computed: the cash sale never sets CVV:CREDITO.
class MonthHooks final : public browse::BrowseHooks {
public:
    Task<> pageRebuilt(browse::Browse& list) override {
        double operations = 0, sales = 0, discount = 0, cash = 0;
        const std::function<void()> add = [&] {
            operations += CVV.OPERACIONES;
            sales += CVV.VENTA.toDouble();
            discount += CVV.DESCUENTO.toDouble();
            cash += CVV.CONTADO.toDouble();
        };
        const bool read = co_await list.forEachRecord(add);
        if (!read)
            co_return;
        ui::Window& window = list.window();
        // The count is added up in double like the amounts, and cut to a whole number for a
        // picture without decimals.
        window.control(MonthOperations).setText(Picture::parse(u"n7").formatNumber(std::trunc(operations)));
        showSum(window, MonthSales, sales, u"n-15.2");
        showSum(window, MonthDiscount, discount, u"n-15.2");
        showSum(window, MonthCash, cash, u"n-15.2");
        showSum(window, MonthCredit, 0, u"n-15.2");
    }
};

// Holds the chosen day and month with the two browses that read them. The settings' range
// functions and the bound names capture this object, so it has to stay at one address while they
// are in use.
class VerVentasWindow : public Procedure {
public:
    void prepareLists() {
        day_.prepare();
        month_.prepare();
    }

    Task<> handle(const ui::Event& event) {
        if (event.is(ui::EventKind::Accepted, CloseButton)) {
            close();
            co_return;
        }
        // The new day is stored and the list refreshed here, so the event does not go on to the
        // browses.
        if (event.control == Day &&
            (event.is(ui::EventKind::NewSelection) || event.is(ui::EventKind::Accepted))) {
            co_await chooseDay();
            co_return;
        }
        // Besides a changed value, taking the focus counts as a choice here, which it does not for
        // the day box.
        if (event.control == Month &&
            (event.is(ui::EventKind::NewSelection) || event.is(ui::EventKind::Accepted) ||
             event.is(ui::EventKind::Selected))) {
            co_await chooseMonth();
            co_return;
        }
        // The month's browse is offered an event only when the day's browse has not handled it.
        const bool handled = co_await day_.handle(event);
        if (!handled)
            co_await month_.handle(event);
    }

protected:
    VerVentasWindow()
        : Procedure(verVentasName, verVentasWindow(), {&data::ventaFile, &data::cuadreveFile}),
          daySettings_(daySales()), monthSettings_(monthRecords()), day_(*this, daySettings_),
          month_(*this, monthSettings_) {
        // These are the names the two filter texts use. The functions read the members at each
        // evaluation, so a new choice needs no new binding.
        scope().bind(u"desdefecha", [this] { return expr::Value::number(std::int64_t(chosenDay_)); });
        scope().bind(u"mesalfa", [this] { return expr::Value::text(mesalfa_); });
        window().control(Day).setValue(chosenDay_);
        window().control(Month).setValue(chosenDay_);
        // Set here as well as in chooseDay, so the report date is already today's when the user
        // picks no day.
        reportDate() = chosenDay_;
        highlightSelectedTab();
    }

    Task<> firstRefresh() override { co_await refresh(); }
    // A refresh the window asks for (focus regained) reads both lists again: the first list's
    // refresh clears the window's flag.
    Task<> refresh() override {
        if (forceRefresh())
            month_.setForceRefresh();
        co_await day_.refreshWindow();
        co_await month_.refreshWindow();
    }
    int firstControl() const override { return DayList; }
    // Only the day's list has listFormats among its settings, so only its layouts are saved.
    void saveTypeSettings() override { day_.saveListFormats(); }

private:
    Task<> chooseDay() {
        // The member is assigned before the refresh because the range and the filter both read it.
        chosenDay_ = window().control(Day).value();
        reportDate() = chosenDay_;
        co_await day_.refreshWindow();
    }

    // The month's list is read again whenever its box is changed or takes the focus, so a day
    // opened or sold on another station since shows up.
    Task<> chooseMonth() {
        mesalfa_ = monthText(window().control(Month).value());
        month_.setForceRefresh();
        co_await month_.refreshWindow();
    }

    // Gives the form in which CVV:MESANO is stored: any day of March 2024 becomes "3/24". A
    // different picture here would match no record.
    static QString monthText(int day) { return Picture::parse(u"d13").formatDate(day); }

    // The day's sales in operation order: only the day's range of the key is read.
    browse::BrowseSettings daySales() {
        // The columns stand in the order of the DayList format in verVentasWindow, six in each;
        // reordering one means reordering the other.
        return {
            .number = 1,
            .list = DayList,
            .file = &data::ventaFile,
            .orders = {{.key = &VentaRecord::FECKEY,
                        .field = &VentaRecord::FECHA,
                        .range =
                            browse::Range{
                                .field = &VentaRecord::FECHA,
                                .value = [this] { return expr::Value::number(std::int64_t(chosenDay_)); }},
                        .filter = QStringLiteral("vta:FECHA = desdefecha")}},
            .columns = {&VentaRecord::OPERACION, &VentaRecord::HORA, &VentaRecord::VENDENOM,
                        &VentaRecord::SUBTOTAL, &VentaRecord::DESCUENTO, &VentaRecord::NETO},
            .listFormats = settings::ListLayoutKeys::List,
            .hooks = browse::makeHooks<DaySalesHooks>()};
    }

    // The month's daily cash records: the month's text leads CVV:MESKEY, so the filter's month is
    // read as that key's range.
    browse::BrowseSettings monthRecords() {
        return {.number = 2,
                .list = MonthList,
                .file = &data::cuadreveFile,
                .orders = {{.key = &CuadreveRecord::MESKEY,
                            .field = &CuadreveRecord::MESANO,
                            .range = browse::Range{.field = &CuadreveRecord::MESANO,
                                                   .value = [this] { return expr::Value::text(mesalfa_); }},
                            .filter = QStringLiteral("UPPER(cvv:MESANO) = UPPER(mesalfa)")}},
                .columns = {&CuadreveRecord::FECHA, &CuadreveRecord::VENTA, &CuadreveRecord::DESCUENTO,
                            &CuadreveRecord::CONTADO, &CuadreveRecord::CREDITO},
                .hooks = browse::makeHooks<MonthHooks>()};
    }

    // The selected tab's caption in dark blue and bold on a light yellow tab; the others as designed.
    void highlightSelectedTab() {
        // A control whose widget is not a QTabWidget is left unstyled.
        if (auto* sheet = qobject_cast<QTabWidget*>(window().control(Sheet).widget()))
            sheet->tabBar()->setStyleSheet(
                QStringLiteral("QTabBar::tab:selected { background: rgb(255, 255, 192); color: rgb(0, 0, "
                               "160); font-weight: 700; }"));
    }

    // The order of these members matters: the month's text is made from the day, and each browse
    // is built on settings declared above it.
    int chosenDay_ = today();
    QString mesalfa_ = monthText(chosenDay_);
    browse::BrowseSettings daySettings_;
    browse::BrowseSettings monthSettings_;
    browse::Browse day_;
    browse::Browse month_;
};

} // namespace

Proc verVentas() {
    Running<VerVentasWindow> review;
    co_await review.prepareFiles();
    review.openWindow();
    review.prepareLists();
    // The close button does not leave this loop itself: handle calls close, and the loop ends when
    // CloseDown arrives.
    for (;;) {
        const ui::Event event = co_await review.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        co_await review.handle(event);
    }
}

} // namespace orv::pos
