#pragma once
// Fixed-width texts of record buffers, in Windows-1252.
//
// STRING(n) -> Str<N>: exactly N bytes, padded on the right with blanks, no terminator.
// CSTRING(n) -> CStr<N>: at most N-1 bytes followed by a zero byte; the rest of the field is zero.
// Both are standard-layout, alignof 1, sizeof N, with the single member `bytes`, so they sit at
// their exact offsets inside packed record structs. They are trivial: a record cleared with `{}`
// or memset holds zeros, which read as an empty text.
//
// Assigning a text converts it to Windows-1252 ('?' for what the code page cannot hold) and cuts
// what does not fit. Reading a Str removes trailing blanks (and trailing zero bytes, so a zeroed
// buffer reads as empty); reading a CStr stops at the first zero byte. Comparisons with a QString
// ignore trailing blanks on both sides.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string_view>

namespace orv {

// Layout-driven forms on raw field bytes (the codec of the record store uses these).
void writeString(char* field, std::size_t size, QStringView text);
QString readString(const char* field, std::size_t size);
void writeCString(char* field, std::size_t size, QStringView text);
QString readCString(const char* field, std::size_t size);
// Bytes of a CSTRING up to its terminator (or the whole field when it has none).
std::string_view rawCString(const char* field, std::size_t size);
// True when the text holds only blanks (a CSTRING: before its terminator).
bool isBlankString(const char* field, std::size_t size);
bool isBlankCString(const char* field, std::size_t size);
// Equality of two texts ignoring trailing blanks of either.
bool equalIgnoringTrailingBlanks(QStringView a, QStringView b);

template <std::size_t N> struct Str {
    static_assert(N > 0);
    char bytes[N];

    Str& operator=(QStringView text) {
        assign(text);
        return *this;
    }
    Str& operator=(const QString& text) { return *this = QStringView(text); }
    void assign(QStringView text) { writeString(bytes, N, text); }
    QString text() const { return readString(bytes, N); }
    // All N bytes, padding included.
    std::string_view raw() const { return std::string_view(bytes, N); }
    void clear() { writeString(bytes, N, {}); }
    bool isBlank() const { return isBlankString(bytes, N); }
    bool operator==(QStringView other) const { return equalIgnoringTrailingBlanks(text(), other); }
    bool operator==(const QString& other) const { return *this == QStringView(other); }
    bool operator==(const Str& other) const { return text() == other.text(); }
};

template <std::size_t N> struct CStr {
    static_assert(N > 0);
    char bytes[N];

    CStr& operator=(QStringView text) {
        assign(text);
        return *this;
    }
    CStr& operator=(const QString& text) { return *this = QStringView(text); }
    void assign(QStringView text) { writeCString(bytes, N, text); }
    QString text() const { return readCString(bytes, N); }
    // The bytes before the terminator.
    std::string_view raw() const { return rawCString(bytes, N); }
    void clear() { writeCString(bytes, N, {}); }
    bool isBlank() const { return isBlankCString(bytes, N); }
    bool operator==(QStringView other) const { return equalIgnoringTrailingBlanks(text(), other); }
    bool operator==(const QString& other) const { return *this == QStringView(other); }
    bool operator==(const CStr& other) const { return equalIgnoringTrailingBlanks(text(), other.text()); }
};

} // namespace orv
