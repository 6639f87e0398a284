/*
 * Works out an invoice line's unit cost, margin, sale price and taxed price from one another.
 * Products are formed before dividing, so no rounded quotient is multiplied up. Divisors that
 * would be zero are tested first, and priceFromMargin checks its rounded price through
 * marginFromPrice.
 */
#include "inventory/receiving/price_rules.h"

namespace orv::inventory {
namespace {

constexpr int Places = 2;

const Decimal hundred(100);

// x + 0.5 with its fraction dropped (towards zero), kept with 2 places.
Decimal wholeNumber(const Decimal& value) {
    const Decimal raised = value.rounded(Places) + Decimal::fromUnits(50, Places);
    if (!raised.isValid())
        return raised;
    return Decimal::fromUnits(raised.units() / 100, 0).rounded(Places);
}

} // namespace

std::optional<Decimal> unitCost(const Decimal& totalCost, int quantity) {
    if (quantity == 0)
        return std::nullopt;
    return totalCost.divided(Decimal(quantity), Places);
}

// A cost of 10.00 at margin 30 gives 1000 / 70 = 14.29, then 14.79 cut to 14.00, whose real margin
// is 400 / 14 = 28.57. A cost of 0 gives price 0, which has no margin, so the requested one is
// kept.
std::optional<PriceAndMargin> priceFromMargin(const Decimal& unitCost, const Decimal& margin) {
    if (!(margin < hundred))
        return std::nullopt;
    const Decimal exact = (unitCost * hundred).divided(hundred - margin, Places);
    const Decimal price = wholeNumber(exact);
    const std::optional<Decimal> given = marginFromPrice(unitCost, price);
    return PriceAndMargin{price, given.value_or(margin.rounded(Places))};
}

std::optional<Decimal> marginFromPrice(const Decimal& unitCost, const Decimal& price) {
    if (price.isZero() || !price.isValid())
        return std::nullopt;
    return ((price - unitCost) * hundred).divided(price, Places);
}

Decimal totalCostFromPrice(const Decimal& price, const Decimal& margin, int quantity) {
    return (price * (hundred - margin) * Decimal(quantity)).divided(hundred, Places);
}

Decimal finalPrice(const Decimal& price, const Decimal& taxRate) {
    if (taxRate.isZero())
        return price.rounded(Places);
    return (price * (hundred + taxRate)).divided(hundred, Places);
}

} // namespace orv::inventory
