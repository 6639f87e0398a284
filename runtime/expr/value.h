#pragma once
// The values a filter expression works with: texts and exact decimal numbers. Dates and times
// are numbers (day numbers, clock values); truth values are the numbers 1 and 0.
//
// Comparison: two numbers compare as numbers. A number and a text compare as numbers when the
// text reads as a number (blanks around allowed: "  12", "12.50", "-3"), otherwise as texts
// with the number written out ("12.50"). Two texts compare as texts, even when both look like
// numbers. Texts compare without their trailing blanks ("abc  " = "abc", "  abc" <> "abc") and
// order by their Windows-1252 bytes, the order of the record keys.
//
// Arithmetic takes a text as the number it reads as, and as 0 when it is no number.

#include "values/decimal.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace orv::expr {

class Value {
public:
    Value() = default; // the empty text

    static Value text(QString text) { return Value(std::move(text)); }
    static Value number(Decimal number) { return Value(number); }
    static Value number(std::int64_t whole) { return Value(Decimal(whole)); }
    static Value truth(bool isTrue) { return number(isTrue ? 1 : 0); }

    bool isNumber() const { return std::holds_alternative<Decimal>(value_); }
    // The text as held, or the number written with its places ("-12.50").
    QString toText() const;
    // The number as held or read from the text; nullopt for a text that is no number and for an
    // invalid Decimal.
    std::optional<Decimal> numeric() const;
    // A filter's verdict: a number other than 0, a text that is not all blanks.
    bool isTrue() const;

private:
    explicit Value(QString text) : value_(std::move(text)) {}
    explicit Value(Decimal number) : value_(number) {}

    std::variant<QString, Decimal> value_;
};

// Negative, zero or positive as a is below, equal to or above b, by the rules above.
int compare(const Value& a, const Value& b);

} // namespace orv::expr
