/*
 * Reads a value as text, number or verdict and puts two values in order. compare() goes by number
 * when at least one side is a number and both can be read as one, and otherwise by trimmed text.
 */
#include "expr/value.h"

#include "values/cp1252.h"

namespace orv::expr {
namespace {

QStringView withoutTrailingBlanks(QStringView text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

int sign(auto difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int compareTexts(QStringView a, QStringView b) {
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    if (a == b)
        return 0;
    // std::string compares its chars as unsigned bytes.
    const int byBytes = sign(toCp1252(a).compare(toCp1252(b)));
    // Different texts can give equal bytes; comparing their UTF-16 units then keeps 0 for equal
    // texts alone.
    return byBytes != 0 ? byBytes : sign(a.compare(b));
}

int compareNumbers(const Decimal& a, const Decimal& b) {
    // An unordered result would come out as 0, but compare() passes only numbers that numeric()
    // found valid.
    const std::partial_ordering order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

QString Value::toText() const {
    if (const Decimal* number = std::get_if<Decimal>(&value_))
        return number->toString();
    return std::get<QString>(value_);
}

std::optional<Decimal> Value::numeric() const {
    const Decimal* held = std::get_if<Decimal>(&value_);
    const Decimal number = held ? *held : Decimal::fromString(std::get<QString>(value_));
    if (!number.isValid())
        return std::nullopt;
    return number;
}

bool Value::isTrue() const {
    if (const Decimal* number = std::get_if<Decimal>(&value_))
        return number->isValid() && !number->isZero();
    return !withoutTrailingBlanks(std::get<QString>(value_)).isEmpty();
}

int compare(const Value& a, const Value& b) {
    if (a.isNumber() || b.isNumber()) {
        const std::optional<Decimal> x = a.numeric();
        const std::optional<Decimal> y = b.numeric();
        if (x && y)
            return compareNumbers(*x, *y);
    }
    // Also reached when one side is a number: 'abc' against 5 compares "abc" with "5".
    return compareTexts(a.toText(), b.toText());
}

} // namespace orv::expr
