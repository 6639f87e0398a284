#include "values/packed.h"

#include <cstring>
#include <limits>

namespace orv {
namespace {

constexpr unsigned char negativeSign = 0xF;

// Nibble i of the field: 0 is the sign, 1 the first digit, each further one the next digit.
unsigned char nibble(const unsigned char* bytes, std::size_t i) {
    const unsigned char byte = bytes[i / 2];
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

std::int64_t powerOfTen(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

Decimal largestPacked(int digits, int places) {
    return Decimal::fromUnits(powerOfTen(digits) - 1, places);
}

bool encodePacked(unsigned char* out, int digits, int places, const Decimal& value) {
    const Decimal stored = value.rounded(places);
    return stored.isValid() && encodePackedUnits(out, digits, stored.units());
}

// Two digits a byte from the last one back; the first byte holds the sign half and the first digit.
bool encodePackedUnits(unsigned char* out, int digits, std::int64_t units) {
    if (units > powerOfTen(digits) - 1 || units < 1 - powerOfTen(digits))
        return false;
    const std::size_t size = packedSize(digits);
    std::uint64_t rest =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::memset(out, 0, size);
    for (std::size_t i = size - 1; i > 0 && rest > 0; --i) {
        out[i] = static_cast<unsigned char>((rest / 10 % 10) << 4 | rest % 10);
        rest /= 100;
    }
    out[0] = static_cast<unsigned char>((units < 0 ? negativeSign << 4 : 0) | rest % 10);
    return true;
}

Decimal decodePacked(const unsigned char* in, int digits, int places) {
    const std::size_t nibbles = 2 * packedSize(digits);
    // At most 19 digits (an even count has an extra leading one), within 64 unsigned bits.
    std::uint64_t units = 0;
    for (std::size_t i = 1; i < nibbles; ++i) {
        const unsigned char digit = nibble(in, i);
        if (digit > 9)
            return Decimal::invalid();
        units = units * 10 + digit;
    }
    if (units > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Decimal::invalid();
    const auto magnitude = static_cast<std::int64_t>(units);
    return Decimal::fromUnits(nibble(in, 0) != 0 ? -magnitude : magnitude, places);
}

} // namespace orv
