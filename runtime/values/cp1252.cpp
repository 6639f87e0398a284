#include "values/cp1252.h"

#include <array>
#include <optional>

namespace orv {
namespace {

// Code points of bytes 0x80..0x9F; the five undefined bytes keep their own value.
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return highControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> byteOf(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Calls `visit(codePoint, utf16Length)` for each code point; an unpaired surrogate is one
// code point of its own (and has no Windows-1252 byte).
template <typename Visit> void forEachCodePoint(QStringView text, Visit visit) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(c, text[i + 1]), 2);
            ++i;
        } else {
            visit(char32_t(c.unicode()), 1);
        }
    }
}

} // namespace

// Windows-1252 is Latin-1 but for 0x80..0x9F: the text is converted as Latin-1 in one go and
// those bytes are put right afterwards.
QString fromCp1252(std::string_view bytes) {
    QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QChar* out = nullptr;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80 || byte > 0x9F)
            continue;
        if (!out)
            out = text.data();
        out[i] = QChar(highControls[byte - 0x80]);
    }
    return text;
}

std::string toCp1252(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    forEachCodePoint(text, [&](char32_t codePoint, int) {
        bytes.push_back(static_cast<char>(byteOf(codePoint).value_or('?')));
    });
    return bytes;
}

bool fitsCp1252(QStringView text) {
    bool fits = true;
    forEachCodePoint(text, [&](char32_t codePoint, int) { fits = fits && byteOf(codePoint).has_value(); });
    return fits;
}

char upper1252(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<char>(b - 0x10);
    case 0xFF: // ÿ
        return static_cast<char>(0x9F);
    default: // ß, µ and everything without a capital
        return byte;
    }
}

std::string upper1252(std::string_view bytes) {
    std::string upper(bytes);
    for (char& byte : upper)
        byte = upper1252(byte);
    return upper;
}

QString upper1252(QStringView text) {
    QString upper;
    upper.reserve(text.size());
    qsizetype position = 0;
    forEachCodePoint(text, [&](char32_t codePoint, int length) {
        if (const auto byte = byteOf(codePoint))
            upper.append(QChar(codePointOf(static_cast<unsigned char>(upper1252(static_cast<char>(*byte))))));
        else
            upper.append(text.mid(position, length));
        position += length;
    });
    return upper;
}

} // namespace orv
