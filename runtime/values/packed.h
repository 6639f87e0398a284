#pragma once
// Packed decimal fields, DECIMAL(d,p) of the record layouts.
//
// Layout: (d + 2) / 2 bytes. The high half of the first byte is the sign, the low half the first
// digit, each further byte two digits, most significant first; the last p digits are decimals.
// DECIMAL(11,2) is 6 bytes, (7,2) 4, (5,2) 3, (13,2) 7. For an even d the first digit half is an
// extra leading digit that is always written 0.
// The sign half is written 0 for positive (and zero) and 0xF for negative; any non-zero sign half
// is read as negative. A digit half above 9 makes the read value invalid (Decimal::isValid()).
//
// Storing rounds half away from zero to p places. A value whose rounded magnitude needs more than
// d digits, or an invalid Decimal, is refused: the store reports false and the field keeps its
// previous bytes, so nothing wrong is ever written silently.

#include "values/decimal.h"

#include <cstddef>
#include <cstdint>

namespace orv {

constexpr std::size_t packedSize(int digits) {
    return static_cast<std::size_t>(digits + 2) / 2;
}

bool encodePacked(unsigned char* out, int digits, int places, const Decimal& value);
// The same for a value already in units of the field's places (12.34 in DECIMAL(7,2) is 1234).
bool encodePackedUnits(unsigned char* out, int digits, std::int64_t units);
Decimal decodePacked(const unsigned char* in, int digits, int places);
// The largest magnitude a DECIMAL(d,p) holds: d nines, p of them decimals.
Decimal largestPacked(int digits, int places);

template <int Digits, int Places> struct Packed {
    static_assert(Digits >= 1 && Digits <= 18);
    static_assert(Places >= 0 && Places <= Digits);
    static constexpr int digits = Digits;
    static constexpr int places = Places;

    unsigned char bytes[(Digits + 2) / 2];

    // False (field unchanged) when the value does not fit or is invalid.
    bool assign(const Decimal& value) { return encodePacked(bytes, Digits, Places, value); }
    bool assign(double value) { return assign(Decimal::fromDouble(value, Places)); }
    Packed& operator=(const Decimal& value) {
        assign(value);
        return *this;
    }
    Packed& operator=(double value) {
        assign(value);
        return *this;
    }
    Decimal value() const { return decodePacked(bytes, Digits, Places); }
    double toDouble() const { return value().toDouble(); }
    void clear() { assign(Decimal()); }
};

} // namespace orv
