#pragma once
// A shop's data folder at benchmark size: products, past sales with their lines, stock movements,
// posted supplier invoices with their lines and purchase records, the company record, the defaults,
// a cash record per day and some shortage records. Built once with raw SQLite in the store's own
// tables, kept beside the benchmark program, and copied into the benchmark's data folder for each
// run, so that what one run writes never counts in the next.

#include <QString>

#include <cstdint>

namespace orv::benchsupport {

inline constexpr int LinesPerSale = 20;
inline constexpr int LinesPerInvoice = 10;
inline constexpr int SalesPerDay = 100;

struct ShopSizes {
    std::int64_t products = 0;
    std::int64_t sales = 0;     // `venta`, numbered 1 on; LinesPerSale lines each in `detven`
    std::int64_t movements = 0; // `transa`
    std::int64_t invoices = 0;  // `facturas` and `compras`; LinesPerInvoice lines each in `facitems`
};

// Builds the shop of these sizes beside the program unless it is there already (in a child
// process, so that the building counts in no benchmark's memory), then copies its database to
// `databasePath`, where the declared files of the caller are named. Throws std::runtime_error on
// failure.
void prepareShop(const ShopSizes& sizes, const QString& databasePath);

// The code of the n-th product (from 0); every product has at least 1,000 units in stock.
QString shopProductCode(std::int64_t n);
// The shop's working date (COM:FECHA), its day opened (a cash record), and the next sale number.
int shopWorkingDate();
std::int32_t shopNextSale(const ShopSizes& sizes);
// The number of the n-th posted invoice (from 0).
QString shopInvoiceNumber(std::int64_t n);

} // namespace orv::benchsupport
