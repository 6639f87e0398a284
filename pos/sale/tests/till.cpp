/*
 * Carries a sale from its number to its posting with no window, through the record buffers of the
 * task's open files. The steps hand data on in those buffers: opening a sale reads the company
 * into COM and primes VTA, a line copies its number and day from VTA and COM into DVT, and posting
 * totals and posts the sale VTA holds. So the files must be opened first, and loading another
 * record into VTA between the steps would change the sale being built.
 */
#include "till.h"

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "pos/sale/caja.h"
#include "pos/sale/sale_number.h"
#include "pos/sale/sale_posting.h"
#include "values/daynumber.h"

namespace orv::pos::test {
namespace {

using data::COM;
using data::DVT;
using data::INV;
using data::VTA;
using store::ErrorCode;

// Tries of a step that found the files busy past the store's own wait.
constexpr int Attempts = 20;

// Starting from FileLocked makes the step run at least once. Any other outcome, success or error,
// ends the loop, and after 20 locked tries the caller gets FileLocked.
template <class Step> ErrorCode whileBusy(Step step) {
    ErrorCode outcome = ErrorCode::FileLocked;
    for (int attempt = 0; attempt < Attempts && outcome == ErrorCode::FileLocked; ++attempt)
        outcome = step();
    return outcome;
}

} // namespace

const std::vector<const store::FileDecl*>& tillFiles() {
    static const std::vector<const store::FileDecl*> files{&data::companiaFile, &data::cuadreveFile,
                                                           &data::detvenFile,   &data::inventarFile,
                                                           &data::transaFile,   &data::ventaFile};
    return files;
}

bool openTillFiles() {
    for (const store::FileDecl* file : tillFiles())
        if (store::open(*file) != ErrorCode::None)
            return false;
    return true;
}

std::vector<TillProduct> productsOnFile() {
    std::vector<TillProduct> products;
    store::setToStart(data::InventarRecord::CODKEY);
    // An error ends the loop just as the end of the file does, so a failed read gives a shorter
    // list.
    while (store::next(data::inventarFile) == ErrorCode::None)
        products.push_back({INV.CODIGO.text(), INV.DESCRIPCION.text(), INV.PVP.value()});
    return products;
}

bool openSale(store::NumberHold& number) {
    readFirst(data::companiaFile);
    store::clear(data::ventaFile);
    VTA.FECHA = COM.FECHA;
    VTA.VENDENUM = 1;
    VTA.CLIENTE = QStringLiteral("Contado");
    // The caller's `number` keeps the operation number taken, so it has to live until the sale is
    // posted.
    return whileBusy([&] { return takeSaleNumber(number); }) == ErrorCode::None;
}

bool addLine(const TillProduct& product, int quantity, int discountUnits) {
    store::clear(data::detvenFile);
    DVT.OPERACION = VTA.OPERACION;
    DVT.CONSECUTIVO = VTA.OPERACION;
    DVT.FECHA = COM.FECHA;
    DVT.VENDEDOR = 1;
    DVT.CODIGO = product.code;
    DVT.DESCRIPCION = product.description;
    DVT.CANTIDAD = static_cast<std::int16_t>(quantity);
    DVT.PVP = product.price;
    // Three at 2.00 with 1 unit off give TOTITM 6.00 and NETO 5.00.
    DVT.TOTITM = Decimal::fromUnits(quantity, 0) * product.price;
    DVT.DESCUENTO = Decimal::fromUnits(discountUnits, 0);
    DVT.NETO = DVT.TOTITM.value() - DVT.DESCUENTO.value();
    return whileBusy([] { return store::add(data::detvenFile); }) == ErrorCode::None;
}

bool postOpenSale() {
    if (whileBusy(&computeTotals) != ErrorCode::None)
        return false;
    // Only FrameFailed leads to another try, with a fresh clock reading, so a posted sale isn't
    // posted twice.
    SalePosting outcome = SalePosting::FrameFailed;
    for (int attempt = 0; attempt < Attempts && outcome == SalePosting::FrameFailed; ++attempt)
        outcome = postSale(clockNow()).outcome;
    return outcome == SalePosting::Posted;
}

} // namespace orv::pos::test
