/*
 * Converts between QStrings and fixed-size Windows-1252 byte fields. Both writers go through
 * writePadded, which converts, cuts and then fills the field to its end, so no earlier bytes
 * survive. The readers first find where the text ends, before trailing blanks and zeros for STRING
 * and at the first zero byte for CSTRING, and only then convert back.
 */
#include "values/fixed_text.h"

#include "values/cp1252.h"

#include <algorithm>
#include <cstring>

namespace orv {
namespace {

std::string_view withoutTrailing(std::string_view bytes, std::string_view padding) {
    const auto last = bytes.find_last_not_of(padding);
    return last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
}

QStringView withoutTrailingBlanks(QStringView text) {
    qsizetype size = text.size();
    while (size > 0 && text[size - 1] == u' ')
        --size;
    return text.first(size);
}

bool onlyBlanks(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

// Writes the text's bytes, cut to `capacity`, and fills the rest of the field with `fill`.
void writePadded(char* field, std::size_t size, std::size_t capacity, QStringView text, char fill) {
    const std::string bytes = toCp1252(text);
    // Cutting comes after the conversion because the capacity counts field bytes, not QString
    // characters.
    const std::size_t used = std::min(bytes.size(), capacity);
    std::memcpy(field, bytes.data(), used);
    std::memset(field + used, fill, size - used);
}

} // namespace

void writeString(char* field, std::size_t size, QStringView text) {
    writePadded(field, size, size, text, ' ');
}

QString readString(const char* field, std::size_t size) {
    // The explicit length 2 keeps the zero byte in the padding set; a plain literal would end
    // before it.
    return fromCp1252(withoutTrailing(std::string_view(field, size), std::string_view(" \0", 2)));
}

void writeCString(char* field, std::size_t size, QStringView text) {
    // Holding back one byte leaves room for the terminator; size must be at least 1, or the
    // subtraction wraps.
    writePadded(field, size, size - 1, text, '\0');
}

std::string_view rawCString(const char* field, std::size_t size) {
    const std::string_view bytes(field, size);
    return bytes.substr(0, bytes.find('\0'));
}

QString readCString(const char* field, std::size_t size) {
    return fromCp1252(rawCString(field, size));
}

bool isBlankString(const char* field, std::size_t size) {
    return withoutTrailing(std::string_view(field, size), std::string_view(" \0", 2)).empty();
}

bool isBlankCString(const char* field, std::size_t size) {
    return onlyBlanks(rawCString(field, size));
}

bool equalIgnoringTrailingBlanks(QStringView a, QStringView b) {
    return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
}

} // namespace orv
