/*
 * Does fixed-point decimal arithmetic on a 64-bit count of units and a number of decimal places,
 * the value being units divided by 10^places. Operands are scaled and combined as 128-bit
 * integers, rounded at most once with halves away from zero, and narrowed back to 64 bits. Bad
 * text, overflow and a zero divisor yield the invalid value, which later arithmetic passes on, so
 * a chain of calculations can be checked at its end.
 */
#include "values/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace orv {
namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t unitsLimit = std::numeric_limits<std::int64_t>::max();
// 2^127 - 1, built in steps because 1 << 127 would not fit the signed type.
constexpr Wide wideLimit = ((Wide(1) << 126) - 1) * 2 + 1;
// 10^38 is the largest power of ten a signed 128-bit integer holds.
constexpr int widePowerLimit = 38;

constexpr Wide powerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

constexpr Wide magnitude(Wide value) {
    return value < 0 ? -value : value;
}

bool placesInRange(int places) {
    return places >= 0 && places <= Decimal::maxPlaces;
}

// numerator / denominator, halves away from zero; the denominator is not zero.
Wide divideRounded(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    // Division truncates towards zero, so the step is outwards: -25 / 10 gives -2 remainder -5,
    // and 2 * 5 >= 10 makes it -3.
    if (2 * magnitude(remainder) >= magnitude(denominator))
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return quotient;
}

// Units of 10^-from expressed in units of 10^-to; exact when scaling up. Callers keep |units|
// below 10^19 and the step at most 18 places, so scaling up cannot overflow.
Wide rescale(Wide units, int from, int to) {
    // operator* passes products far above 10^19, but only ever to scale them down.
    if (to >= from)
        return units * powerOfTen(to - from);
    return divideRounded(units, powerOfTen(from - to));
}

bool fitsUnits(Wide units) {
    // The limit is symmetric: the lowest 64-bit value is refused, so negating accepted units
    // cannot overflow.
    return magnitude(units) <= unitsLimit;
}

// Parses "[sign]digits[.digits][e[sign]digits]" (the form std::to_chars writes) into
// mantissa * 10^exponent.
struct Scientific {
    Wide mantissa = 0;
    int exponent = 0;
};

// Characters are not validated, so infinities and NaN must be filtered out before. "1.25e-07"
// gives mantissa 125 and exponent -2 - 7 = -9.
std::optional<Scientific> readScientific(std::string_view text) {
    Scientific number;
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        number.mantissa = number.mantissa * 10 + (text[i] - '0');
        if (afterPoint)
            --number.exponent;
    }
    if (i < text.size()) {
        int exponent = 0;
        const char* begin = text.data() + i + 1;
        // std::from_chars accepts a minus sign but no plus, which std::to_chars writes for
        // positive exponents.
        if (begin < text.data() + text.size() && *begin == '+')
            ++begin;
        if (std::from_chars(begin, text.data() + text.size(), exponent).ec != std::errc())
            return std::nullopt;
        number.exponent += exponent;
    }
    if (negative)
        number.mantissa = -number.mantissa;
    return number;
}

} // namespace

Decimal Decimal::invalid() {
    return Decimal(0, -1);
}

Decimal Decimal::fromUnits(std::int64_t units, int places) {
    if (!placesInRange(places) || !fitsUnits(units))
        return invalid();
    return Decimal(units, places);
}

// The places come from the digits written, so "-12.50" is -1250 units with 2 places. "5." and ".5"
// are accepted, while a lone point, an exponent or a digit beyond maxPlaces makes the result
// invalid.
Decimal Decimal::fromString(QStringView text) {
    const QStringView number = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == u'-' || number[i] == u'+'))
        negative = number[i++] == u'-';
    Wide units = 0;
    int digits = 0;
    int places = -1; // digits after the point; -1 before it
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c == u'.' && places < 0) {
            places = 0;
            continue;
        }
        // A second point also ends up here, since the branch above takes only the first.
        if (c < u'0' || c > u'9')
            return invalid();
        units = units * 10 + (c.unicode() - u'0');
        ++digits;
        if (places >= 0)
            ++places;
        // Checked at each digit, so the 128-bit total cannot overflow however long the text is.
        if (!fitsUnits(units) || places > maxPlaces)
            return invalid();
    }
    if (digits == 0)
        return invalid();
    return Decimal(static_cast<std::int64_t>(negative ? -units : units), std::max(places, 0));
}

Decimal Decimal::fromDouble(double value, int places) {
    if (!std::isfinite(value) || !placesInRange(places))
        return invalid();
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    const auto number = readScientific(std::string_view(shortest, written.ptr));
    if (!number)
        return invalid();
    const int shift = number->exponent + places;
    if (shift >= 0) {
        // The shift test must come first, because powerOfTen overflows beyond 38. Dividing the
        // limit tests the product without computing it.
        if (shift > widePowerLimit || magnitude(number->mantissa) > wideLimit / powerOfTen(shift))
            return invalid();
        const Wide units = number->mantissa * powerOfTen(shift);
        return fitsUnits(units) ? Decimal(static_cast<std::int64_t>(units), places) : invalid();
    }
    if (-shift > widePowerLimit) // the shortest form has at most 17 digits: far below a half
        return Decimal(0, places);
    return Decimal(static_cast<std::int64_t>(divideRounded(number->mantissa, powerOfTen(-shift))), places);
}

double Decimal::toDouble() const {
    if (!isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // Units beyond 2^53 may already be rounded by the conversion to double.
    return static_cast<double>(units_) / static_cast<double>(powerOfTen(places_));
}

QString Decimal::toString() const {
    if (!isValid())
        return {};
    const auto absolute = static_cast<std::uint64_t>(units_ < 0 ? -units_ : units_);
    // Padding to places + 1 digits guarantees one before the point: -5 units with 2 places go from
    // "5" to "005" to "-0.05".
    QString digits = QString::number(absolute).rightJustified(places_ + 1, u'0');
    if (places_ > 0)
        digits.insert(digits.size() - places_, u'.');
    return units_ < 0 ? u'-' + digits : digits;
}

// Asking for more places is exact but can overflow: 10^18 units with 0 places cannot become 10^19
// units with 1 place, so the result is invalid.
Decimal Decimal::rounded(int places) const {
    if (!isValid() || !placesInRange(places))
        return invalid();
    const Wide units = rescale(units_, places_, places);
    return fitsUnits(units) ? Decimal(static_cast<std::int64_t>(units), places) : invalid();
}

Decimal Decimal::divided(const Decimal& divisor, int places) const {
    if (!isValid() || !divisor.isValid() || divisor.units_ == 0 || !placesInRange(places))
        return invalid();
    // (u / 10^p) / (v / 10^q) in units of 10^-places is u * 10^(q + places - p) / v.
    const int exponent = divisor.places_ + places - places_;
    // Scaling precedes the single division, so the result is rounded once. 1 / 0.3 to 2 places has
    // exponent 1 + 2 - 0 = 3, and 1000 / 3 gives 333 units, or 3.33.
    Wide numerator = units_;
    Wide denominator = divisor.units_;
    if (exponent >= 0) {
        // A numerator beyond 128 bits over a 64-bit divisor could never fit 64 bits either.
        if (magnitude(numerator) > wideLimit / powerOfTen(exponent))
            return invalid();
        numerator *= powerOfTen(exponent);
    } else {
        // Scaling the divisor up instead of the numerator down keeps every digit until the
        // rounding: 1.2345 / 2 to 1 place is 12345 / 2000, giving 6 units, or 0.6.
        denominator *= powerOfTen(-exponent);
    }
    const Wide units = divideRounded(numerator, denominator);
    return fitsUnits(units) ? Decimal(static_cast<std::int64_t>(units), places) : invalid();
}

Decimal Decimal::operator-() const {
    return isValid() ? Decimal(-units_, places_) : invalid();
}

namespace {

Decimal sumOf(const Decimal& a, const Decimal& b, int sign) {
    if (!a.isValid() || !b.isValid())
        return Decimal::invalid();
    // The larger number of places makes both rescalings exact: 1.5 + 2.25 is 150 + 225 = 375 units
    // with 2 places.
    const int places = std::max(a.places(), b.places());
    const Wide sum = rescale(a.units(), a.places(), places) + sign * rescale(b.units(), b.places(), places);
    return fitsUnits(sum) ? Decimal::fromUnits(static_cast<std::int64_t>(sum), places) : Decimal::invalid();
}

} // namespace

Decimal operator+(const Decimal& a, const Decimal& b) {
    return sumOf(a, b, 1);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    return sumOf(a, b, -1);
}

// Keeps as many places as fit, trading them for range down to the larger of the operands' places;
// if even that overflows, the result is invalid. 1.25 * 1.5 is 1875 units with 3 places.
Decimal operator*(const Decimal& a, const Decimal& b) {
    if (!a.isValid() || !b.isValid())
        return Decimal::invalid();
    const Wide product = Wide(a.units()) * Wide(b.units());
    const int exactPlaces = a.places() + b.places();
    const int fewestPlaces = std::max(a.places(), b.places());
    for (int places = std::min(exactPlaces, Decimal::maxPlaces); places >= fewestPlaces; --places) {
        // Each attempt starts from the exact product, so roundings do not add up.
        const Wide units = rescale(product, exactPlaces, places);
        if (fitsUnits(units))
            return Decimal::fromUnits(static_cast<std::int64_t>(units), places);
    }
    return Decimal::invalid();
}

std::partial_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (!a.isValid() || !b.isValid())
        return std::partial_ordering::unordered;
    // Comparison is by value, so 1.5 and 1.50 are equivalent despite their different places.
    const int places = std::max(a.places(), b.places());
    const Wide left = rescale(a.units(), a.places(), places);
    const Wide right = rescale(b.units(), b.places(), places);
    return left < right ? std::partial_ordering::less
                        : (left > right ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Unordered is not equal to 0, so an invalid value differs even from another invalid one;
    // comparing with invalid() cannot detect it.
    return (a <=> b) == 0;
}

} // namespace orv
