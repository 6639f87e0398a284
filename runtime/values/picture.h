#pragma once
// Display pictures: how a value is shown as text and what an entry accepts.
//
// Forms, with or without a leading '@' (the letter's case is kept for text()):
//   sN, SN  text of N characters (both letters alike)          width N
//   nW.P    number W characters wide with P decimals, no sign  width W
//   n-W.P   the same allowing negative values ("n-7": P = 0)   width W
//   d5      date: day without leading zero/month/year: 5/03/24 width 8
//   d13     date: month without leading zero/year: 3/24        width 5
//   t3      time: hour without leading zero, minutes, AM/PM mark, 24-hour clock
//           written as 12-hour: 5:07PM, 12:00AM (midnight)     width 7
// Anything else parses as an invalid picture (kind Invalid) that keeps its text.
//
// Numbers are shown the Venezuelan way: '.' groups thousands, ',' marks decimals ("1.234,56",
// "-0,50", "0"); always P decimals, rounded half away from zero. A whole number (P = 0) whose
// thousands marks do not fit the width is shown without them ("12345" under "n-5"). A number
// that does not fit the width even so, a negative number under a picture without sign, and an
// invalid number show as W '#'.
// Formatting never pads: the caller aligns the text within width().
// Dates and times: 0 shows as an empty text; a value that is no date or time shows as '#'s.
//
// Entries (parse*): leading and trailing blanks are ignored (a text keeps its leading ones, its
// trailing ones are dropped); an empty entry is accepted as the
// empty text, zero, no date or no time. Rejected are: text longer than N or with characters
// Windows-1252 cannot hold; for numbers a minus sign where the picture has none, more decimals
// than P, a value that could not be shown in the width, misplaced grouping marks, anything that is not a
// number. A number's decimal mark is ',' or '.'; with both present the last one is the decimal mark
// and the other groups thousands; a lone '.' followed by exactly three digits groups thousands when
// the picture's P is smaller than 3 ("1.234" is 1234 in an amount), otherwise a lone mark is the
// decimal mark; several equal marks group thousands. Dates are day/month/year (d13: month/year,
// read as the first of that month) with '/', '-' or '.' between the parts and a year of two or
// four digits; a two-digit year yy means 20yy when yy < 80 and 19yy otherwise (a fixed window,
// so the same entry gives the same date on any day); a date that does not exist is rejected.
// Times are "h:mm" with an optional AM/PM mark ("a", "p", "am", "p.m.", any case, blank before
// it optional); with a mark the hour is 1..12, without one 0..23; "h" alone is a whole hour.

#include "values/decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace orv {

// The decimal mark of formatted numbers.
inline constexpr QChar numberDecimalMark = u',';

class Picture {
public:
    enum class Kind { Invalid, Text, Number, Date, Time };

    Picture() = default;
    static Picture parse(QStringView text);

    bool isValid() const { return kind_ != Kind::Invalid; }
    Kind kind() const { return kind_; }
    // The picture as written, without a leading '@': "n-12.2", "S40", "d5".
    const QString& text() const { return text_; }
    // Characters the formatted value can take (entries and list columns size by it).
    int width() const { return width_; }
    int places() const { return places_; }
    bool allowsNegative() const { return signed_; }

    QString formatText(QStringView value) const;
    QString formatNumber(const Decimal& value) const;
    QString formatNumber(double value) const;
    QString formatDate(int day) const;
    QString formatTime(int clock) const;

    // std::nullopt: the entry is rejected.
    std::optional<QString> parseText(QStringView entry) const;
    // The accepted number has exactly places() places.
    std::optional<Decimal> parseNumber(QStringView entry) const;
    std::optional<int> parseDate(QStringView entry) const;
    std::optional<int> parseTime(QStringView entry) const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.text_ == b.text_; }

private:
    Kind kind_ = Kind::Invalid;
    QString text_;
    int width_ = 0;
    int places_ = 0;
    bool signed_ = false;
    int style_ = 0; // the number of d and t pictures
};

} // namespace orv
