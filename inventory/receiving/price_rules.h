#pragma once
// How an invoice line's total cost, unit cost, margin and sale price follow from one another, in
// exact decimals. Every result has 2 places; the margin is a margin on the sale price (percent).
// A result that cannot be computed (a division by zero) is nothing: the caller keeps the value
// it had.

#include "values/decimal.h"

#include <optional>

namespace orv::inventory {

struct PriceAndMargin {
    Decimal price;  // a whole number of bolívares, with 2 places
    Decimal margin; // the margin that whole price really gives
};

// total / quantity; nothing for a quantity of 0.
std::optional<Decimal> unitCost(const Decimal& totalCost, int quantity);

// The price rule: cost / (1 - margin / 100) rounded to 2 places, then to a whole number (0.5
// added and the fraction dropped), and the margin that price gives. Nothing for a margin of 100
// or more, which no positive price gives.
std::optional<PriceAndMargin> priceFromMargin(const Decimal& unitCost, const Decimal& margin);

// 100 - cost / price * 100; nothing for a price of 0.
std::optional<Decimal> marginFromPrice(const Decimal& unitCost, const Decimal& price);

// The line's total cost when only the price is known: price * (1 - margin / 100) * quantity.
Decimal totalCostFromPrice(const Decimal& price, const Decimal& margin, int quantity);

// The price with its sales tax (percent); the price itself when the tax is 0.
Decimal finalPrice(const Decimal& price, const Decimal& taxRate);

} // namespace orv::inventory
