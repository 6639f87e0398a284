#pragma once
// A supplier invoice posted to stock as one transaction: its header marked processed, a purchase
// record, and for every line the product read again and raised by the line's quantity with the
// line's cost and price, a stock movement, and the product's shortage record deleted. All of it is
// kept, or none of it.

#include "data/facturas.h"
#include "values/decimal.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orv::inventory {

// Sums over the invoice's lines.
struct ReceiptTotals {
    Decimal lineCost = Decimal::fromUnits(0, 2);
    Decimal exempt = Decimal::fromUnits(0, 2);
    Decimal taxed = Decimal::fromUnits(0, 2);
    Decimal taxable = Decimal::fromUnits(0, 2);
    Decimal tax = Decimal::fromUnits(0, 2);
    int lines = 0;
};

struct Receipt {
    data::FacturasRecord header; // as typed on the form; NOMBRE is the supplier's name shown
    ReceiptTotals totals;
    QString receiver; // who received the goods
    int date = 0;     // day number of the posting
    int time = 0;     // clock value of the posting
    std::function<void()> lineDone; // after each line, for the progress bar
};

enum class ReceiptResult {
    Posted,           // everything written; FAC holds the header as written
    AlreadyProcessed, // the invoice was posted meanwhile (by another station); nothing written
    FrameFailed,      // the frame could not be had (the task's error says why); nothing written
    ProductGone,      // a line names no product on file; nothing written
    StockTooLarge,    // a line would take a stock past 32767; nothing written
    Failed,           // a read or write failed (the task's error says why); nothing written
};

struct ReceiptOutcome {
    ReceiptResult result = ReceiptResult::Posted;
    QString product; // ProductGone, StockTooLarge: the line's product code (and description)
};

// `facturas`, `facitems`, `inventar`, `compras`, `transa` and `fallasdi` open in the task. When
// nothing is posted the `facturas` buffer holds `receipt.header` again.
ReceiptOutcome postReceipt(const Receipt& receipt);

} // namespace orv::inventory
