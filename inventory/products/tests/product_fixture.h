#pragma once
// What the product and adjustment tests share: products put in place and read back through the
// store of the main context, on the data folder of a FormEnvironment.

#include "form_fixture.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::inventory::test {

struct Product {
    QString codigo;
    QString descripcion;
    QString linea;
    QString proveedor;
    QString ubicacion;
    int existencia = 0;
    QString pvp; // decimals as Decimal::toString writes them ("12.50")
    QString cto;
    QString bspvp;
    QString bscto;
    QString descext;
    friend bool operator==(const Product&, const Product&) = default;
};

// A product with stock 7, price 10.00, cost 6.00 and its stock values, for the adjustment tests.
extern const Product counted;

// Creates `inventar` (replacing it) with these products, and `ajustes` empty; both closed after.
void createProducts(const std::vector<Product>& products);
// Puts the product into INV (the rest of the record blank).
void putProductInBuffer(const Product& product);
Product productInBuffer();
// The product with that code, read through the store; nothing when there is none.
std::optional<Product> product(const QString& code);

} // namespace orv::inventory::test
