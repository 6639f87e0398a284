/*
 * Turns a picture string into display and entry rules, then applies them both ways. Picture::parse
 * fills the kind, width, places and style, and each format or parse method serves only its own
 * kind. Formatting answers a value it cannot show with a row of hashes as wide as the picture,
 * while entry parsing answers std::nullopt. A day or clock of 0 stands for blank in both
 * directions. Numbers pass through fittedNumber both ways, so an accepted entry is one that can be
 * displayed.
 */
#include "values/picture.h"

#include "values/cp1252.h"
#include "values/daynumber.h"

#include <QRegularExpression>

#include <algorithm>

namespace orv {
namespace {

constexpr QChar groupMark = u'.';
constexpr QChar decimalMark = numberDecimalMark;
constexpr int dayMonthYear = 5;
constexpr int monthYear = 13;
constexpr int hoursMinutesMark = 3;
// Two-digit years below this are of the 2000s, the others of the 1900s.
constexpr int centuryPivot = 80;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// A count written without leading zeros, at most six digits; -1 otherwise.
int readCount(QStringView text) {
    if (text.isEmpty() || text.size() > 6 || !allDigits(text) || (text.size() > 1 && text[0] == u'0'))
        return -1;
    return text.toInt();
}

QString hashes(int width) {
    return QString(width, u'#');
}

// "1.234.567,89": the magnitude of `value` in groups of three, with its places after the mark.
QString groupedNumber(const Decimal& value) {
    const QString plain = (value.isNegative() ? -value : value).toString();
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    QString text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Counted from the right: in "1234567" a mark goes before index 1 and index 4, where 6 and
        // 3 digits remain.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += groupMark;
        text += whole[i];
    }
    if (point >= 0)
        text += decimalMark + plain.mid(point + 1);
    return value.isNegative() ? u'-' + text : text;
}

// The text of `value` in at most `width` characters: grouped when that fits; a whole number
// without its thousands marks when only that fits; std::nullopt when neither does.
std::optional<QString> fittedNumber(const Decimal& value, int width) {
    const QString grouped = groupedNumber(value);
    if (grouped.size() <= width)
        return grouped;
    if (value.places() > 0)
        return std::nullopt;
    // At width 5, 12345 is "12.345" when grouped, one too long, and comes out as "12345"; a minus
    // sign counts towards the width too.
    QString plain = grouped;
    plain.remove(groupMark);
    if (plain.size() <= width)
        return plain;
    return std::nullopt;
}

int fullYear(int written, qsizetype digits) {
    if (digits == 4)
        return written;
    // "79" gives 2079 and "80" gives 1980.
    return written < centuryPivot ? 2000 + written : 1900 + written;
}

std::optional<int> dayOf(int year, int month, int day) {
    const int number = dayNumber(QDate(year, month, day));
    // 0 means a blank date to the callers, so it must not pass as the result of a typed date.
    if (number == 0)
        return std::nullopt;
    return number;
}

// An entered number's digits before and after its decimal mark, grouping marks removed.
struct NumberParts {
    QString whole;
    QString fraction;
};

// The digits of a whole part with `group` between every three digits from the right;
// std::nullopt when a group is misplaced or holds anything but digits.
std::optional<QString> ungrouped(QStringView whole, QChar group) {
    const auto groups = whole.split(group);
    // The leading group needs its own emptiness test because allDigits is true for an empty text.
    // ".234.567" is refused here, and so is "1234.567,8" for its four leading digits.
    if (groups.size() > 1 && (groups.front().isEmpty() || groups.front().size() > 3))
        return std::nullopt;
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!allDigits(groups[i]) || (i > 0 && groups[i].size() != 3))
            return std::nullopt;
        digits += groups[i];
    }
    return digits;
}

// Where an entered number's decimal mark is (-1: none) and which mark groups its thousands
// (null: none), by the rules stated in the header.
struct Marks {
    qsizetype decimal = -1;
    QChar group;
};

Marks marksOf(QStringView number, int places) {
    const qsizetype lastPeriod = number.lastIndexOf(u'.');
    const qsizetype lastComma = number.lastIndexOf(u',');
    // With both marks present the later one is the decimal mark, so "1.234,5" and "1,234.5" both
    // mean 1234.5.
    if (lastPeriod >= 0 && lastComma >= 0)
        return lastPeriod > lastComma ? Marks{lastPeriod, u','} : Marks{lastComma, u'.'};
    const qsizetype last = std::max(lastPeriod, lastComma);
    if (last < 0)
        return {};
    const QChar mark = number[last];
    const bool lone = number.count(mark) == 1;
    // "1.234" reads as 1234 in a picture with two places but as 1.234 in one with three. A lone
    // comma gets no such exception.
    const bool thousandsPeriod = mark == u'.' && number.size() - last - 1 == 3 && places < 3;
    if (lone && !thousandsPeriod)
        return Marks{last, QChar()};
    return Marks{-1, mark};
}

// std::nullopt when the marks are not where thousands and decimals can be.
std::optional<NumberParts> splitNumber(QStringView number, int places) {
    const Marks marks = marksOf(number, places);
    const QStringView whole = marks.decimal < 0 ? number : number.left(marks.decimal);
    const QStringView fraction = marks.decimal < 0 ? QStringView() : number.mid(marks.decimal + 1);
    const auto digits =
        marks.group.isNull() ? std::optional<QString>(whole.toString()) : ungrouped(whole, marks.group);
    // Without a grouping mark the whole part arrives unchecked, so its digits are tested here. A
    // lone "." leaves both sides empty and is refused.
    if (!digits || !allDigits(*digits) || !allDigits(fraction) || (digits->isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    return NumberParts{*digits, fraction.toString()};
}

} // namespace

Picture Picture::parse(QStringView text) {
    Picture picture;
    // The leading '@' is not kept in the stored text, so "@s10" and "s10" give the same picture.
    const QStringView body = text.startsWith(u'@') ? text.mid(1) : text;
    picture.text_ = body.toString();
    if (body.isEmpty())
        return picture;
    const QChar letter = body[0].toLower();
    QStringView rest = body.mid(1);
    if (letter == u's') {
        picture.width_ = readCount(rest);
        picture.kind_ = picture.width_ > 0 ? Kind::Text : Kind::Invalid;
    } else if (letter == u'n') {
        picture.signed_ = rest.startsWith(u'-');
        if (picture.signed_)
            rest = rest.mid(1);
        const qsizetype point = rest.indexOf(u'.');
        picture.width_ = readCount(point < 0 ? rest : rest.left(point));
        picture.places_ = point < 0 ? 0 : readCount(rest.mid(point + 1));
        const bool valid =
            picture.width_ > 0 && picture.places_ >= 0 && picture.places_ <= Decimal::maxPlaces;
        picture.kind_ = valid ? Kind::Number : Kind::Invalid;
    } else if (letter == u'd' || letter == u't') {
        picture.style_ = readCount(rest);
        const bool date = letter == u'd';
        if (date && (picture.style_ == dayMonthYear || picture.style_ == monthYear)) {
            picture.kind_ = Kind::Date;
            // The widths fit the longest texts: "31/12/99" is 8 characters and "12/99" is 5.
            picture.width_ = picture.style_ == dayMonthYear ? 8 : 5;
        } else if (!date && picture.style_ == hoursMinutesMark) {
            picture.kind_ = Kind::Time;
            picture.width_ = 7;
        }
    }
    // A failed readCount leaves -1 in a field, so an invalid picture is reset to zeros and its
    // hashes come out as an empty text.
    if (picture.kind_ == Kind::Invalid) {
        picture.width_ = 0;
        picture.places_ = 0;
        picture.signed_ = false;
        picture.style_ = 0;
    }
    return picture;
}

QString Picture::formatText(QStringView value) const {
    if (kind_ != Kind::Text)
        return hashes(width_);
    // Cutting precedes trimming, since the cut can expose blanks: "ab  cd" at width 4 gives "ab".
    QStringView shown = value.left(width_);
    while (shown.endsWith(u' '))
        shown.chop(1);
    return shown.toString();
}

QString Picture::formatNumber(const Decimal& value) const {
    if (kind_ != Kind::Number)
        return hashes(width_);
    const Decimal shown = value.rounded(places_);
    // The sign is tested after rounding, so -0.004 with two places becomes 0 and is shown even by
    // an unsigned picture.
    if (!shown.isValid() || (shown.isNegative() && !signed_))
        return hashes(width_);
    return fittedNumber(shown, width_).value_or(hashes(width_));
}

QString Picture::formatNumber(double value) const {
    return formatNumber(Decimal::fromDouble(value, places_));
}

QString Picture::formatDate(int day) const {
    if (kind_ != Kind::Date)
        return hashes(width_);
    if (day == 0)
        return {};
    const QDate date = dateOfDay(day);
    if (!date.isValid())
        return hashes(width_);
    const QString month = QString::number(date.month());
    const QString year = QString::number(date.year() % 100).rightJustified(2, u'0');
    if (style_ == monthYear)
        return month + u'/' + year;
    return QString::number(date.day()) + u'/' + month.rightJustified(2, u'0') + u'/' + year;
}

QString Picture::formatTime(int clock) const {
    if (kind_ != Kind::Time)
        return hashes(width_);
    if (clock == 0)
        return {};
    const QTime time = timeOfClock(clock);
    if (!time.isValid())
        return hashes(width_);
    // Hours 0 and 12 both show as 12; AM or PM comes from the 24-hour value, so 0:05 is "12:05AM"
    // and 13:05 is "1:05PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + u':' + QString::number(time.minute()).rightJustified(2, u'0') +
           (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QString> Picture::parseText(QStringView entry) const {
    QStringView text = entry;
    while (text.endsWith(u' '))
        text.chop(1);
    // A text that is too long is refused, not cut as in formatText; trailing blanks were dropped
    // first so that padding does not count.
    if (kind_ != Kind::Text || text.size() > width_ || !fitsCp1252(text))
        return std::nullopt;
    return text.toString();
}

std::optional<Decimal> Picture::parseNumber(QStringView entry) const {
    if (kind_ != Kind::Number)
        return std::nullopt;
    QStringView number = entry.trimmed();
    // An empty entry counts as zero, held with the picture's places.
    if (number.isEmpty())
        return Decimal::fromUnits(0, places_);
    const bool negative = number.startsWith(u'-');
    if (negative && !signed_)
        return std::nullopt;
    if (negative)
        number = number.mid(1);
    const auto parts = splitNumber(number, places_);
    // Surplus decimals are refused rather than rounded, so "1,239" fails with two places.
    if (!parts || parts->fraction.size() > places_)
        return std::nullopt;
    const QString whole = parts->whole.isEmpty() ? QStringLiteral("0") : parts->whole;
    const QString plain = (negative ? QStringLiteral("-") : QString()) + whole + u'.' + parts->fraction;
    // Rounding loses no digit here because the fraction length was checked; it only pads, so "1,5"
    // with two places becomes 150 units.
    const Decimal value = Decimal::fromString(plain).rounded(places_);
    // A width of 5 with two places refuses "1234,50", whose grouped form "1.234,50" needs 8
    // characters.
    if (!value.isValid() || !fittedNumber(value, width_))
        return std::nullopt;
    return value;
}

std::optional<int> Picture::parseDate(QStringView entry) const {
    if (kind_ != Kind::Date)
        return std::nullopt;
    const QStringView text = entry.trimmed();
    if (text.isEmpty())
        return 0;
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^(\d{1,2})[/.-](\d{2}|\d{4})$)"));
    const auto match = (style_ == monthYear ? monthFirst : dayFirst).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The year is the last group of both patterns and the month the one before it, so the same
    // indexing serves both; a month-year entry gets day 1.
    const int last = match.lastCapturedIndex();
    const int year = fullYear(match.capturedView(last).toInt(), match.capturedLength(last));
    const int month = match.capturedView(last - 1).toInt();
    const int day = style_ == monthYear ? 1 : match.capturedView(1).toInt();
    return dayOf(year, month, day);
}

std::optional<int> Picture::parseTime(QStringView entry) const {
    if (kind_ != Kind::Time)
        return std::nullopt;
    const QStringView text = entry.trimmed();
    if (text.isEmpty())
        return 0;
    // The a or p may stand alone or be written like "p.m.", and the minutes are optional, so "3p"
    // is a full entry.
    static const QRegularExpression clockTime(
        QStringLiteral(R"(^(\d{1,2})(?:[:.](\d{2}))?\s*(?:([AaPp])\.?\s*(?:[Mm]\.?)?)?$)"));
    const auto match = clockTime.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.capturedView(1).toInt();
    const int minute = match.capturedView(2).isEmpty() ? 0 : match.capturedView(2).toInt();
    const QStringView mark = match.capturedView(3);
    if (!mark.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 % 12 is 0, so "12a" becomes hour 0 and "12p" hour 12, while "3p" becomes 15.
        hour = hour % 12 + (mark.compare(u"p", Qt::CaseInsensitive) == 0 ? 12 : 0);
    }
    const QTime time(hour, minute);
    // Catches what the pattern lets through, such as hour 25 or minute 75.
    if (!time.isValid())
        return std::nullopt;
    return clockOfTime(time);
}

} // namespace orv
