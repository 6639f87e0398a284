/*
 * Lists the sales of the company's working date and lets the user add, view or print from there.
 * CajaTotal reads the company record first, and COM.FECHA then serves as the list's range, the
 * date of a new sale and the date of the report. The browse calls the hooks for input and after a
 * page is rebuilt; the sale to be viewed is handed to VisualizaVenta in the VTA buffer.
 */
#include "pos/sale/cajatotal.h"

#include "data/compania.h"
#include "data/venta.h"
#include "framework/browse/browse.h"
#include "framework/requests.h"
#include "pos/sale/caja.h"
#include "pos/sales_report/daily_sales_report.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/keys.h"
#include "ui/single_instance.h"
#include "ui/window.h"
#include "values/picture.h"

namespace orv::pos {
namespace {

using data::COM;
using data::VentaRecord;
using data::VTA;
using namespace cajatotal;

ui::WindowLayout cajaTotalWindow() {
    using ui::ControlKind;
    ui::ControlLayout insert = browse::bottomButton(InsertButton, 4, 170, "&Incorporar");
    insert.isDefault = true;
    ui::ControlLayout close = browse::bottomButton(CloseButton, 252, 170, "&Cerrar");
    close.isCancel = true;
    return {.caption = QStringLiteral("Registro de Operaciones"),
            .size = {310, 190},
            .controls = {
                {.number = Caption,
                 .kind = ControlKind::String,
                 .at = {6, 6, 130, 10},
                 .text = QStringLiteral("Operaciones Efectuadas en Fecha:")},
                {.number = Fecha, .kind = ControlKind::Entry, .at = {140, 4, 50, 12}, .picture = QStringLiteral("d5"),
                 .readOnly = true},
                {.number = List,
                 .kind = ControlKind::List,
                 .at = {4, 20, 302, 144},
                 .format = "36R(2)|M~Operación~@n-9@39R(2)|M~Hora~@t3@47R(2)|M~SubTotal~@n-12.2@"
                           "45R(2)|M~Descto~@n-10.2@60R(2)|M~Neto~@n-12.2@",
                 .anchors = ui::AnchorAll},
                insert,
                browse::bottomButton(PrintButton, 58, 170, "&Imprimir"),
                {.number = Count, .kind = ControlKind::Entry, .at = {150, 171, 40, 12}, .picture = QStringLiteral("n-7"),
                 .readOnly = true},
                close,
            }};
}

class CajaTotalHooks final : public browse::BrowseHooks {
public:
    Task<bool> event(browse::Browse& list, const ui::Event& event) override {
        if (event.is(ui::EventKind::Accepted, PrintButton)) {
            co_await printTheDay(list);
            co_return true;
        }
        if (!event.is(ui::EventKind::AlertKey, List) || event.key != ui::MouseLeftDouble)
            co_return false;
        // Loads the selected sale into VTA, which VisualizaVenta shows. When there is no record to
        // load, nothing opens, yet the double click still counts as handled.
        if (list.getCurrentRecord()) {
            // Resets the shared request, so that the view, which serves no insert, change or
            // delete, does not start under one left by an earlier procedure.
            SharedRequest = RequestNone;
            co_await VisualizaVenta();
        }
        co_return true;
    }

    // Puts the new record inside the list's range; Caja clears VTA and sets the same date again
    // when it primes its header.
    void primeInsert(browse::Browse&) override { VTA.FECHA = COM.FECHA; }

    // The report of the working date, then the list read again (a sale may have come meanwhile).
    static Task<> printTheDay(browse::Browse& list) {
        // InformeVentaDiaria takes no argument, so its date has to be set beforehand.
        reportDate() = COM.FECHA;
        co_await InformeVentaDiaria();
        list.setForceRefresh();
        co_await list.refreshWindow();
    }

    Task<> pageRebuilt(browse::Browse& list) override {
        int counted = 0;
        const std::function<void()> count = [&counted] { ++counted; };
        const bool read = co_await list.forEachRecord(count);
        // A count from a broken-off read is thrown away: if it stops after 5 of 12 sales, the
        // entry keeps its earlier text instead of showing 5.
        if (read)
            list.window().control(Count).setText(Picture::parse(u"n-7").formatNumber(static_cast<double>(counted)));
        list.window().control(Fecha).setText(Picture::parse(u"d5").formatDate(COM.FECHA));
    }
};

// Offers insert and close alone, with Caja as the update procedure, so a sale can be added here
// but not changed or deleted. The range takes its value from the COM buffer, which must be filled
// before the browse runs.
browse::BrowseProcedure makeCajaTotal() {
    return {.procedure = QStringLiteral("CajaTotal"),
            .window = cajaTotalWindow(),
            .files = {&data::companiaFile, &data::ventaFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::ventaFile,
                       .orders = {{.key = &VentaRecord::FECKEY,
                                   .field = &VentaRecord::FECHA,
                                   .range = browse::Range{.field = &VentaRecord::FECHA,
                                                          .value = browse::fieldSource(&data::CompaniaRecord::FECHA)}}},
                       .columns = {&VentaRecord::OPERACION, &VentaRecord::HORA, &VentaRecord::SUBTOTAL,
                                   &VentaRecord::DESCUENTO, &VentaRecord::NETO},
                       .buttons = {.insert = InsertButton, .close = CloseButton},
                       .update = &Caja,
                       .popup = {{"&Incorporar", browse::Action::Insert}},
                       .listFormats = settings::ListLayoutKeys::List,
                       .hooks = browse::makeHooks<CajaTotalHooks>()}};
}

const browse::BrowseProcedure& cajaTotalProcedure() {
    static const browse::BrowseProcedure procedure = makeCajaTotal();
    return procedure;
}

} // namespace

// The working date is the company's, read before the list takes it as its range.
Proc CajaTotal() {
    ui::SingleInstance instance(QStringLiteral("CajaTotal"));
    if (!instance)
        co_return;
    // The company file is opened here because readFirst needs it before runBrowse starts. It is
    // released after the browse has ended, and only if the opening succeeded.
    const bool opened = co_await storage::useFile(data::companiaFile);
    if (opened) {
        readFirst(data::companiaFile);
        co_await browse::runBrowse(cajaTotalProcedure());
        storage::releaseFile(data::companiaFile);
    }
}

} // namespace orv::pos
