#include "framework/browse/distribution.h"

#include "values/cp1252.h"

#include <algorithm>
#include <cstdint>

namespace orv::browse {
namespace {

constexpr std::size_t NumberChars = 4;

std::string padded(std::string_view text, std::size_t width) {
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string_view clipped(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::int64_t base() {
    return static_cast<std::int64_t>(distributionAlphabet().size()) + 1;
}

// The place of `c` in the alphabet held as a 255-character blank-padded text: letters 1..N, a
// blank N + 1 (the first blank of the padding), anything else 0.
std::int64_t letterIndex(char c) {
    const std::string_view alphabet = distributionAlphabet();
    if (c == ' ')
        return static_cast<std::int64_t>(alphabet.size()) + 1;
    std::size_t at = alphabet.find(c);
    return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

// The four characters read as a base-(N + 1) number; those past the last non-blank add nothing.
std::int64_t fourAsNumber(const std::string& four) {
    const std::size_t length = clipped(four).size();
    std::int64_t number = 0;
    for (std::size_t i = 0; i < NumberChars; ++i)
        number = number * base() + (i < length ? letterIndex(four[i]) : 0);
    return number;
}

// Four base-(N + 1) digits, most significant first, each digit d as the d-th letter (0 as the
// first). A value outside the four digits' range (a highest value that sorts below the lowest
// under these rules) gives digits clamped to the alphabet.
std::string numberAsFour(std::int64_t number) {
    const std::string_view alphabet = distributionAlphabet();
    std::string four(NumberChars, alphabet.front());
    for (std::size_t i = NumberChars; i-- > 0;) {
        std::int64_t digit =
            std::clamp<std::int64_t>(number % base(), 1, static_cast<std::int64_t>(alphabet.size()));
        four[i] = alphabet[static_cast<std::size_t>(digit - 1)];
        number /= base();
    }
    return four;
}

std::string fourAfter(const std::string& text, std::size_t prefix) {
    return upper1252(padded(std::string_view(text).substr(std::min(prefix, text.size())), NumberChars));
}

} // namespace

std::string_view distributionAlphabet() {
    return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

Distribution keyDistribution(std::string_view low, std::string_view high, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    const std::string lowText = padded(low, w);
    std::string highText(clipped(high));
    if (highText.size() < w)
        highText.resize(w + 1, distributionAlphabet().back());
    else
        highText = padded(highText, w);

    std::size_t prefixLength = 0;
    while (prefixLength < w && lowText[prefixLength] == highText[prefixLength])
        ++prefixLength;
    const std::string prefix = lowText.substr(0, prefixLength);
    const std::string lowFour = fourAfter(lowText, prefixLength);
    const std::string highFour = fourAfter(highText, prefixLength);

    const std::int64_t lowNum = fourAsNumber(lowFour);
    const std::int64_t step = (fourAsNumber(highFour) - lowNum) / (DistributionStops - 1);

    Distribution stops;
    stops.front() = padded(prefix + lowFour, w);
    for (int k = 2; k < DistributionStops; ++k)
        stops[static_cast<std::size_t>(k - 1)] = padded(prefix + numberAsFour(lowNum + step * (k - 1)), w);
    stops.back() = padded(prefix + highFour, w);
    return stops;
}

int thumbPosition(const Distribution& stops, std::string_view key) {
    const std::string upperKey = upper1252(padded(key, stops.front().size()));
    for (int k = 1; k <= DistributionStops; ++k) {
        if (stops[static_cast<std::size_t>(k - 1)] >= upperKey)
            return k < 2 ? 0 : k;
    }
    return DistributionStops + 1;
}

} // namespace orv::browse
