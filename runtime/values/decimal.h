#pragma once
// Exact decimal numbers for amounts, rates and quantities.
//
// A Decimal is a signed 64-bit count of units of 10^-places, places 0..18; intermediate results
// use 128-bit integers. Rounding is always half away from zero.
//
// A result that cannot be held (overflow, division by zero, a text that is not a number, a double
// that is not finite or too large) is an invalid Decimal: isValid() is false, arithmetic with it
// stays invalid, it compares unordered with everything and toString() gives an empty text. Code
// that stores a Decimal (packed fields) refuses an invalid one.
//
// Places of results: + and - keep the larger places of the operands; * adds them, capped at 18
// and, when the exact product does not fit 64 bits, rounded down towards the larger operand places
// before the result is declared invalid; divided() rounds to the places asked for.

#include <QString>
#include <QStringView>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace orv {

class Decimal {
public:
    static constexpr int maxPlaces = 18;

    constexpr Decimal() = default;
    // A whole number, no places; invalid when it is outside +-(2^63 - 1).
    template <std::integral T>
    explicit constexpr Decimal(T whole)
        : units_(fitsWhole(whole) ? static_cast<std::int64_t>(whole) : 0),
          places_(fitsWhole(whole) ? 0 : -1) {}
    // Use fromDouble, which says how many places to keep.
    template <std::floating_point T> Decimal(T) = delete;

    // units * 10^-places; invalid when places is outside 0..18.
    static Decimal fromUnits(std::int64_t units, int places);
    // "-1234.56", "+7", "0.5", ".5", "12." with blanks around; the places are the digits written
    // after the point (at most 18). Anything else is invalid.
    static Decimal fromString(QStringView text);
    // The double rounded half away from zero to `places`. The double is first read as the
    // shortest decimal text that gives it back (up to 17 significant digits), so 2.675 rounds
    // to 2.68 as written, not to 2.67 as its binary value would.
    static Decimal fromDouble(double value, int places);
    static Decimal invalid();

    bool isValid() const { return places_ >= 0; }
    bool isZero() const { return isValid() && units_ == 0; }
    bool isNegative() const { return isValid() && units_ < 0; }
    std::int64_t units() const { return units_; }
    int places() const { return places_; }

    double toDouble() const;
    // "-1234.56": a minus sign when negative, always `places` digits after a point, no grouping.
    QString toString() const;

    // The value with exactly `places` places, halves away from zero (more places scale exactly).
    Decimal rounded(int places) const;
    // this / divisor rounded half away from zero to `places`; invalid for a zero divisor.
    Decimal divided(const Decimal& divisor, int places) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    // Numeric comparison across places: 1.5 == 1.50. Invalid values are unequal to everything.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::partial_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    template <std::integral T> static constexpr bool fitsWhole(T whole) {
        constexpr auto limit = std::numeric_limits<std::int64_t>::max();
        if constexpr (std::is_signed_v<T>)
            return whole >= -limit && whole <= limit;
        else
            return whole <= static_cast<std::make_unsigned_t<std::int64_t>>(limit);
    }

    constexpr Decimal(std::int64_t units, int places) : units_(units), places_(places) {}

    std::int64_t units_ = 0;
    int places_ = 0; // -1: invalid
};

} // namespace orv
