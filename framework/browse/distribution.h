#pragma once
// The key distribution of a sort order: 100 stops spread between the lowest and the highest
// value of the key field in the view, from which the scroll thumb's position is found by string
// comparison instead of counting records, and to which a thumb drag jumps.
//
// Texts here are Windows-1252 bytes, as the record buffers hold them.

#include <array>
#include <string>
#include <string_view>

namespace orv::browse {

inline constexpr int DistributionStops = 100;

// Stop k (1-based) is element k - 1; each stop is exactly `width` bytes (blank-padded or cut).
using Distribution = std::array<std::string, DistributionStops>;

// The letters the stops are written with: the characters the runtime classifies as upper-case
// letters, in ascending order (A to Z with the plain character tables).
std::string_view distributionAlphabet();

// The 100 stops for a key field of `width` characters whose lowest value in the view is `low`
// and highest `high` (as stored, blank-padded or not):
//  - `high` without trailing blanks shorter than `width` is extended with the last letter of the
//    alphabet to width + 1 characters;
//  - the prefix is the leading characters (up to `width`) in which low and high, blank-padded,
//    agree exactly; it keeps low's own characters;
//  - the four characters after the prefix, blank-padded and upper-cased, are read as numbers in
//    base N + 1 (N letters): a letter counts its 1-based place in the alphabet, a blank within the
//    four counts N + 1, any other character 0, and characters past the four's last non-blank
//    character count 0;
//  - stop 1 is prefix + low's four, stop 100 prefix + high's four, stop k in between the prefix
//    and the four base-(N + 1) digits of lowNum + step * (k - 1), step = (highNum - lowNum) / 99
//    truncated, each digit d written as the d-th letter (0 as the first).
Distribution keyDistribution(std::string_view low, std::string_view high, int width);

// The thumb position of a highlighted record whose key field is `key`: the first k (1..100)
// whose stop is not below the upper-cased, blank-padded key field (byte order); 0 when that k is
// below 2, 101 when no stop qualifies.
int thumbPosition(const Distribution& stops, std::string_view key);

} // namespace orv::browse
