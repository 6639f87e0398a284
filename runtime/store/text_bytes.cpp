/*
 * Tabulates the Windows-1252 code page once and converts texts with it in both directions. The
 * first call that needs the tables builds them from the value layer's functions; after that they
 * are only read. Going to UTF-8 is one lookup per byte, while the way back decodes a sequence to a
 * code point and searches a sorted list for its byte.
 */
#include "store/text_bytes.h"

#include "values/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv::store {
namespace {

struct Utf8Form {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

// Stops at three bytes, since the code points come from a 16-bit QChar. U+20AC, for example, gives
// 0xE2 0x82 0xAC.
std::size_t encodeUtf8(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

struct Tables {
    std::array<Utf8Form, 256> utf8;
    std::array<char, 256> upper;
    // Code point -> byte for the code points above 0x7F that the code page holds, sorted.
    std::vector<std::pair<char32_t, char>> bytes;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const char32_t codePoint = fromCp1252(std::string_view(&byte, 1)).at(0).unicode();
            utf8[b].length = static_cast<std::uint8_t>(encodeUtf8(codePoint, utf8[b].bytes.data()));
            upper[b] = upper1252(byte);
            if (b >= 0x80)
                bytes.emplace_back(codePoint, byte);
        }
        std::sort(bytes.begin(), bytes.end());
    }

    char byteOf(char32_t codePoint) const {
        if (codePoint < 0x80)
            return static_cast<char>(codePoint);
        // The char in the searched pair is a filler: the comparison looks at the code point alone.
        const auto found = std::lower_bound(bytes.begin(), bytes.end(), std::pair(codePoint, char(0)),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return found != bytes.end() && found->first == codePoint ? found->second : '?';
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input yields U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8)
        return 0xFFFD;
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t codePoint = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks a sequence is not consumed, so an ASCII letter after a cut-off
        // sequence still comes through as itself.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return codePoint;
}

} // namespace

void appendUtf8(std::string_view bytes, std::string& out) {
    const Tables& t = tables();
    for (char byte : bytes) {
        // char may be signed, and 0xE9 would then index at -23 without the cast.
        const Utf8Form& form = t.utf8[static_cast<unsigned char>(byte)];
        out.append(form.bytes.data(), form.length);
    }
}

// A sequence shrinks to one byte, so the limit counts characters and a cut never splits one.
// Nothing is added after the text: a caller that needs padding or a terminator uses the returned
// count.
std::size_t writeCp1252(std::string_view text, char* field, std::size_t size) {
    // ASCII, most of any text, is the same in both: the leading run of it is copied at once.
    const std::size_t room = std::min(text.size(), size);
    std::size_t i = 0;
    while (i < room && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    std::copy_n(text.data(), i, field);
    const Tables& t = tables();
    std::size_t written = i;
    while (i < text.size() && written < size) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            field[written++] = text[i++];
            continue;
        }
        field[written++] = t.byteOf(nextCodePoint(text, i));
    }
    return written;
}

char upperByte(char byte) {
    return tables().upper[static_cast<unsigned char>(byte)];
}

} // namespace orv::store
