/*
 * Builds the product data that tests start from and reads it back for their checks. Both
 * directions go through the shared `INV` record buffer: a Product is copied into it before each
 * add, and copied out of it after a successful get. A call that changes or reads products
 * therefore replaces what the buffer held before. Store errors during setup are thrown as
 * exceptions, so a test doesn't go on with half its data.
 */
#include "product_fixture.h"

#include "data/ajustes.h"
#include "data/inventar.h"
#include "store/store.h"

#include <stdexcept>
#include <string>

namespace orv::inventory::test {
namespace {

using data::INV;

void check(store::ErrorCode code, const char* what) {
    if (code != store::ErrorCode::None)
        throw std::runtime_error(std::string(what) + ": store error " + std::to_string(int(code)));
}

// An empty text, the default of a Product's fields, stands for a default Decimal and is not
// parsed.
Decimal decimal(const QString& text) {
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

} // namespace

// The stock values follow from the others: 7 x 10.00 = 70.00 and 7 x 6.00 = 42.00. Change them
// together.
const Product counted{.codigo = "C1",
                      .descripcion = "CAFE MOLIDO",
                      .existencia = 7,
                      .pvp = "10.00",
                      .cto = "6.00",
                      .bspvp = "70.00",
                      .bscto = "42.00"};

void putProductInBuffer(const Product& product) {
    store::clear(data::inventarFile);
    INV.CODIGO = product.codigo;
    INV.DESCRIPCION = product.descripcion;
    INV.LINEA = product.linea;
    INV.PROVEEDOR = product.proveedor;
    INV.UBICACION = product.ubicacion;
    // The record keeps the stock in 16 bits, so test values must stay within -32768 to 32767.
    INV.EXISTENCIA = static_cast<std::int16_t>(product.existencia);
    INV.PVP = decimal(product.pvp);
    INV.CTO = decimal(product.cto);
    INV.BSPVP = decimal(product.bspvp);
    INV.BSCTO = decimal(product.bscto);
    INV.DESCEXT = product.descext;
}

// The values are matched to Product's fields by position. Nearly all are strings, so a changed
// field order would compile and silently mix them up.
Product productInBuffer() {
    return {INV.CODIGO.text(),
            INV.DESCRIPCION.text(),
            INV.LINEA.text(),
            INV.PROVEEDOR.text(),
            INV.UBICACION.text(),
            INV.EXISTENCIA,
            INV.PVP.value().toString(),
            INV.CTO.value().toString(),
            INV.BSPVP.value().toString(),
            INV.BSCTO.value().toString(),
            INV.DESCEXT.text()};
}

void createProducts(const std::vector<Product>& products) {
    for (const store::FileDecl* file : {&data::inventarFile, &data::ajustesFile}) {
        // A file left open by an earlier step is closed before it is created anew.
        if (store::isOpen(*file))
            store::close(*file);
        check(store::create(*file), "create");
    }
    check(store::open(data::inventarFile), "open");
    for (const Product& product : products) {
        putProductInBuffer(product);
        check(store::add(data::inventarFile), "add");
    }
    store::close(data::inventarFile);
}

std::optional<Product> product(const QString& code) {
    // A file that was already open stays open, and one opened here is closed again. The lookup
    // overwrites `INV`.
    const bool wasOpen = store::isOpen(data::inventarFile);
    if (!wasOpen)
        check(store::open(data::inventarFile), "open");
    store::clear(data::inventarFile);
    INV.CODIGO = code;
    std::optional<Product> found;
    if (store::get(data::InventarRecord::CODKEY) == store::ErrorCode::None)
        found = productInBuffer();
    if (!wasOpen)
        store::close(data::inventarFile);
    return found;
}

} // namespace orv::inventory::test
