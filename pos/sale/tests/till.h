#pragma once
// A till without a window: a sale opened, its lines added and the sale posted through the same
// number taking, totals and posting as the sale window, on the task's own open files. For the
// tests' other stations (sale_station) and other tasks.

#include "store/store.h"
#include "values/decimal.h"

#include <QString>

#include <vector>

namespace orv::pos::test {

struct TillProduct {
    QString code;
    QString description;
    Decimal price;
};

// compania, cuadreve, detven, inventar, transa and venta.
const std::vector<const store::FileDecl*>& tillFiles();
// The till's files opened in the task.
bool openTillFiles();
// The products on file in code order.
std::vector<TillProduct> productsOnFile();
// The company read and a new sale primed in VTA with a number of its own, held in `number`.
bool openSale(store::NumberHold& number);
// A line of the sale in VTA added to `detven`; `discountUnits` whole units off the line.
bool addLine(const TillProduct& product, int quantity, int discountUnits);
// The sale's totals from its lines, then the posting; a posting that finds the files busy is tried
// again, as a cashier pressing again would.
bool postOpenSale();

} // namespace orv::pos::test
