// Display pictures (showing values and judging entries) and list format strings.

#include "values/daynumber.h"
#include "values/list_format.h"
#include "values/picture.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace orv;

// Checks that values turn into display text, and typed entries into values, by the fixed rules of
// pictures, and that list layouts survive parsing and writing. A test with a matching _data
// function runs once per row of its table and fetches the columns by name; the others run once.
// The picture tests parse a picture from its text and call one format or parse method on it; the
// list tests run ListFormat::parse() and toString() on whole layouts. No values pass from test to
// test. The metatype declaration lets Picture::Kind be a table column and has to precede that use.
Q_DECLARE_METATYPE(orv::Picture::Kind)

namespace {

// Builds expected day numbers from calendar dates, so the tables stay readable. Rows built this
// way rely on dayNumber() being right; the rows that write 4 for 1 January 1801 tie the count to a
// fixed date.
int day(int year, int month, int dayOfMonth) {
    return dayNumber(QDate(year, month, dayOfMonth));
}
// Builds expected clock values. Midnight cannot be 0 here: clock(0, 0) has to show as "12:00AM",
// while a clock of 0 means no time and shows as an empty text.
int clock(int hour, int minute) {
    return clockOfTime(QTime(hour, minute));
}

// Every list format the program's lists are designed with.
const char* const designedFormats[][2] = {
    {"supplier invoices", "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@68R(2)|_M~Monto~C@n-15.2@"},
    {"invoices short", "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@"},
    {"products",
     "52L(2)|M~CODIGO~@s12@80L(2)|M~DESCRIPCION~@s40@44L(2)|M~LINEA~@s10@44R(2)|M~EXISTENCIA~C(0)@n-7@"
     "68D(34)|M~PVP~C(0)@n-15.2@44L(2)|M~UBICACION~@s10@"},
    {"lines",
     "51L(2)|_M~Línea~@s10@90L(2)|_M~Descripción~@s30@36R(2)|_M~Margen~C(0)@n7.2@36R(2)|_M~Impuesto~C(0)@"
     "n7.2@41R(2)|_M~Descuento~C(0)@n7.2@44R(2)|_M~Max Descto~C(0)@n6.2@"},
    {"suppliers", "44L(2)|M~CODIGO~@s10@137L(2)|M~NOMBRE~@s40@80L(2)|M~CIUDAD~@s20@52L(2)|M~TLF~@s12@"},
    {"supplier selection",
     "44L(2)|M~CODIGO~L(2)@s10@80L(2)|M~NOMBRE~L(2)@s40@80L(2)|M~DIR1~L(2)@s35@80L(2)|M~DIR2~L(2)@"
     "s35@80L(2)|M~CIUDAD~L(2)@s20@52L(2)|M~TLF~L(2)@s12@68D(30)|M~SALDO~C(0)@n-15.2@52L(2)|M~RIF~"
     "L(2)@s12@52L(2)|M~NIT~L(2)@s12@"},
    {"invoice lines",
     "36L(2)|_M~Código~@s12@109L(2)|_M~Descripción~@s40@23R(1)|_M~Cant.~R(2)@n5@41R(2)|_M~PVP~@n-10.2@"
     "60R(2)|_M~Costo~@n-12.2@40R(2)|_M~Margen~@n7.1@"},
    {"product selection", "139L|_M~Descripción~@s40@39R(1)|_M~Existencia~R(2)@n-7@60R(2)|_M~PVP~@n-15.2@"},
};

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared among them to
// run. A table function is matched by name alone, the test's name plus _data; if the two names
// drift apart, QFETCH finds no data.
class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void pictureForms_data();
    void pictureForms();
    void formatNumber_data();
    void formatNumber();
    void formatDouble();
    void formatDate_data();
    void formatDate();
    void formatTime_data();
    void formatTime();
    void formatText();
    void wrongKindShowsHashes();
    void parseNumber_data();
    void parseNumber();
    void shownNumbersParseBack_data();
    void shownNumbersParseBack();
    void parseDate_data();
    void parseDate();
    void parseTime_data();
    void parseTime();
    void parseText_data();
    void parseText();

    void designedFormatsRoundTrip_data();
    void designedFormatsRoundTrip();
    void columnsOfAFormat();
    void resizedAndMovedColumns();
    void designedPlaces_data();
    void designedPlaces();
    void malformedFormats_data();
    void malformedFormats();
};

// The values streamed into a row must follow the addColumn() calls in order and type. This is
// checked when the test runs, not by the compiler, so a new column means touching each row.
void DisplayTest::pictureForms_data() {
    // clang-format off
    QTest::addColumn<QString>("written");
    QTest::addColumn<Picture::Kind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("text");
    using K = Picture::Kind;
    QTest::newRow("s40") << "s40" << K::Text << 40 << 0 << false << "s40";
    QTest::newRow("S40") << "S40" << K::Text << 40 << 0 << false << "S40";
    QTest::newRow("@s20") << "@s20" << K::Text << 20 << 0 << false << "s20";
    QTest::newRow("n-12.2") << "n-12.2" << K::Number << 12 << 2 << true << "n-12.2";
    QTest::newRow("n7.2") << "n7.2" << K::Number << 7 << 2 << false << "n7.2";
    QTest::newRow("n5") << "n5" << K::Number << 5 << 0 << false << "n5";
    QTest::newRow("n-7") << "n-7" << K::Number << 7 << 0 << true << "n-7";
    QTest::newRow("n9") << "n9" << K::Number << 9 << 0 << false << "n9";
    QTest::newRow("n3") << "n3" << K::Number << 3 << 0 << false << "n3";
    QTest::newRow("n7.1") << "n7.1" << K::Number << 7 << 1 << false << "n7.1";
    QTest::newRow("@n-15.2") << "@n-15.2" << K::Number << 15 << 2 << true << "n-15.2";
    QTest::newRow("n6.2") << "n6.2" << K::Number << 6 << 2 << false << "n6.2";
    // The number after d or t selects a style and is no width: d5 is 8 wide because "30/11/24" has
    // eight characters, d13 is 5 for "11/24" and t3 is 7 for "12:00AM". That is why "d6" further
    // down is invalid and not a narrower or wider date.
    QTest::newRow("d5") << "d5" << K::Date << 8 << 0 << false << "d5";
    QTest::newRow("@d5") << "@d5" << K::Date << 8 << 0 << false << "d5";
    QTest::newRow("d13") << "d13" << K::Date << 5 << 0 << false << "d13";
    QTest::newRow("t3") << "t3" << K::Time << 7 << 0 << false << "t3";
    QTest::newRow("@t3") << "@t3" << K::Time << 7 << 0 << false << "t3";
    // From here on the pictures are invalid. Parsing still returns a picture, with width 0, no
    // places and no sign. The whole text has to match: "n7.2x" is not taken as "n7.2" with
    // something left over.
    QTest::newRow("empty") << "" << K::Invalid << 0 << 0 << false << "";
    QTest::newRow("unknown letter") << "x5" << K::Invalid << 0 << 0 << false << "x5";
    QTest::newRow("unknown date form") << "d6" << K::Invalid << 0 << 0 << false << "d6";
    QTest::newRow("zero width") << "s0" << K::Invalid << 0 << 0 << false << "s0";
    QTest::newRow("leading zero") << "n05" << K::Invalid << 0 << 0 << false << "n05";
    QTest::newRow("no places after point") << "n7." << K::Invalid << 0 << 0 << false << "n7.";
    QTest::newRow("trailing garbage") << "n7.2x" << K::Invalid << 0 << 0 << false << "n7.2x";
    // clang-format on
}

void DisplayTest::pictureForms() {
    QFETCH(QString, written);
    QFETCH(Picture::Kind, kind);
    QFETCH(int, width);
    QFETCH(int, places);
    QFETCH(bool, negative);
    QFETCH(QString, text);
    const Picture picture = Picture::parse(written);
    QCOMPARE(picture.kind(), kind);
    QCOMPARE(picture.width(), width);
    QCOMPARE(picture.places(), places);
    QCOMPARE(picture.allowsNegative(), negative);
    // The text matters beyond display, because operator== on pictures compares nothing else: "S40"
    // and "s40" are unequal although they format alike, while "@s20" equals "s20".
    QCOMPARE(picture.text(), text);
}

// The values are decimal strings with '.' as the mark, read by Decimal::fromString(). That makes
// 1234.565 a true tie at two places, which a double could not hold exactly.
void DisplayTest::formatNumber_data() {
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount") << "n-12.2" << "1234.56" << "1.234,56";
    QTest::newRow("negative amount") << "n-12.2" << "-1234.56" << "-1.234,56";
    QTest::newRow("zero") << "n-12.2" << "0" << "0,00";
    QTest::newRow("below one") << "n-12.2" << "-0.5" << "-0,50";
    QTest::newRow("rounded half away") << "n-12.2" << "1234.565" << "1.234,57";
    // The sign is decided after rounding: -0.004 becomes 0.00 at two places and loses its minus.
    // Deciding it earlier would show "-0,00".
    QTest::newRow("tiny negative rounds to zero") << "n-12.2" << "-0.004" << "0,00";
    QTest::newRow("millions") << "n-15.2" << "1234567.8" << "1.234.567,80";
    QTest::newRow("one digit too wide") << "n-15.2" << "9999999999.99" << "###############";
    QTest::newRow("fits exactly") << "n-15.2" << "-999999999.99" << "-999.999.999,99";
    QTest::newRow("one decimal") << "n7.1" << "12.25" << "12,3";
    QTest::newRow("no sign in picture") << "n7.2" << "-1" << "#######";
    QTest::newRow("stock") << "n-7" << "-32768" << "-32.768";
    QTest::newRow("stock too wide") << "n-7" << "-3276800" << "#######";
    // Whole numbers get two tries. 9999 fits five characters as "9.999"; 10000 would need six as
    // "10.000", so it is shown as "10000"; 100000 has six digits even without the mark and ends as
    // '#'s. The n-5 rows do the same with the minus counted, so -1000 loses its mark and -10000 no
    // longer fits.
    QTest::newRow("quantity") << "n5" << "9999" << "9.999";
    QTest::newRow("quantity without its mark") << "n5" << "10000" << "10000";
    QTest::newRow("quantity too wide") << "n5" << "100000" << "#####";
    QTest::newRow("stock with its mark") << "n-5" << "9999" << "9.999";
    QTest::newRow("stock without its mark") << "n-5" << "32767" << "32767";
    QTest::newRow("negative stock with its mark") << "n-5" << "-999" << "-999";
    QTest::newRow("negative stock without its mark") << "n-5" << "-1000" << "-1000";
    QTest::newRow("negative stock too wide") << "n-5" << "-10000" << "#####";
    // With decimals there is no second try. "1.234,56" needs eight characters, and although
    // "1234,56" would fit the seven, the result is '#'s. An amount is therefore never shown
    // without its thousands mark.
    QTest::newRow("amount keeps its marks") << "n7.2" << "1234.56" << "#######";
    QTest::newRow("one decimal keeps its marks") << "n7.1" << "12345.6" << "#######";
    QTest::newRow("operation") << "n9" << "1234567" << "1.234.567";
    QTest::newRow("seller") << "n3" << "7" << "7";
    // "x" is no number, so the Decimal is invalid. It shows as six '#', the picture's width, and
    // not as zero or as an empty text.
    QTest::newRow("invalid value") << "n6.2" << "x" << "######";
    // clang-format on
}

void DisplayTest::formatNumber() {
    QFETCH(QString, picture);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(Picture::parse(picture).formatNumber(Decimal::fromString(value)), shown);
}

void DisplayTest::formatDouble() {
    const Picture amount = Picture::parse(u"n-12.2");
    // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value would
    // give "2,67". The expected "2,68" requires the conversion to treat the number as the decimal
    // it was written as.
    QCOMPARE(amount.formatNumber(2.675), QString("2,68"));
    QCOMPARE(amount.formatNumber(-1234.5), QString("-1.234,50"));
    // A double can be no number at all or far too large for the width. Both cases end in the same
    // full row of '#'s as a Decimal that does not fit.
    QCOMPARE(amount.formatNumber(std::numeric_limits<double>::quiet_NaN()), QString("############"));
    QCOMPARE(amount.formatNumber(1e30), QString("############"));
}

void DisplayTest::formatDate_data() {
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("shown");
    QTest::newRow("d5 day without zero") << "d5" << day(2024, 3, 5) << "5/03/24";
    QTest::newRow("d5 two-digit day") << "@d5" << day(2024, 11, 30) << "30/11/24";
    QTest::newRow("d5 year 2000") << "d5" << day(2000, 1, 1) << "1/01/00";
    QTest::newRow("d5 1999") << "d5" << day(1999, 12, 31) << "31/12/99";
    // d13 drops the day, so 5 March 2024 shows as "3/24". Reading that text back gives 1 March, as
    // the "month and year" row of parseDate_data() expects; a date does not survive the trip
    // through this picture.
    QTest::newRow("d13 month without zero") << "d13" << day(2024, 3, 5) << "3/24";
    QTest::newRow("d13 two-digit month") << "d13" << day(2024, 11, 1) << "11/24";
    // Day 4 is 1 January 1801, and its two-digit year looks just like 2001. An entry of "1/01/01"
    // is read as 2001, since 01 is below 80, so dates outside 1980 to 2079 do not come back from
    // their shown form.
    QTest::newRow("day 4") << "d5" << 4 << "1/01/01";
    QTest::newRow("no date") << "d5" << 0 << "";
    QTest::newRow("negative") << "d5" << -5 << "########";
    // clang-format on
}

void DisplayTest::formatDate() {
    QFETCH(QString, picture);
    // This local hides the helper day() for the rest of the function. Expected values that need
    // the helper belong in the data function.
    QFETCH(int, day);
    QFETCH(QString, shown);
    QCOMPARE(Picture::parse(picture).formatDate(day), shown);
}

void DisplayTest::formatTime_data() {
    // clang-format off
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("shown");
    QTest::newRow("afternoon") << clock(17, 7) << "5:07PM";
    QTest::newRow("morning") << clock(9, 5) << "9:05AM";
    // Hours 0 and 12 both show as 12 and differ only in the mark: AM for midnight, PM for noon.
    // Other afternoon hours lose 12, so 17:07 is "5:07PM".
    QTest::newRow("midnight") << clock(0, 0) << "12:00AM";
    QTest::newRow("noon") << clock(12, 0) << "12:00PM";
    QTest::newRow("last minute") << lastClock << "11:59PM";
    QTest::newRow("no time") << 0 << "";
    // One past lastClock shows as seven '#', the width of t3. The clock does not wrap round to
    // midnight.
    QTest::newRow("beyond the day") << lastClock + 1 << "#######";
    // clang-format on
}

void DisplayTest::formatTime() {
    QFETCH(int, clock);
    QFETCH(QString, shown);
    QCOMPARE(Picture::parse(u"t3").formatTime(clock), shown);
}

void DisplayTest::formatText() {
    const Picture picture = Picture::parse(u"s5");
    // Showing a text cuts it silently at N characters. Entering one is stricter: parseText()
    // rejects "abcdef" under the same picture, so nothing typed is lost unnoticed.
    QCOMPARE(picture.formatText(u"abcdefg"), QString("abcde"));
    QCOMPARE(picture.formatText(u" ab   "), QString(" ab"));
}

// Each method checks the picture's kind itself: the format calls answer with '#'s across the
// picture's width and the parse calls with std::nullopt. The entries "1" and "a" would be fine
// under a matching picture, so only the kind can cause the rejection.
void DisplayTest::wrongKindShowsHashes() {
    QCOMPARE(Picture::parse(u"s4").formatNumber(Decimal(1)), QString("####"));
    QCOMPARE(Picture::parse(u"n4").formatDate(4), QString("####"));
    QVERIFY(!Picture::parse(u"d5").parseNumber(u"1"));
    QVERIFY(!Picture::parse(u"zz").parseText(u"a"));
}

void DisplayTest::parseNumber_data() {
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("value"); // empty: rejected
    QTest::newRow("as shown") << "n-12.2" << "1.234,56" << "1234.56";
    QTest::newRow("comma decimal") << "n-12.2" << "1234,56" << "1234.56";
    QTest::newRow("period decimal") << "n-12.2" << "1234.56" << "1234.56";
    // A lone '.' before three digits depends on the picture. With two places "1.234" is read as
    // 1234; under n-10.3, further down, the same entry is 1.234 because three decimals are allowed
    // there.
    QTest::newRow("period thousands") << "n-12.2" << "1.234" << "1234.00";
    QTest::newRow("several thousands") << "n-15.2" << "1.234.567" << "1234567.00";
    QTest::newRow("grouped with period decimal") << "n-15.2" << "1,234.56" << "1234.56";
    QTest::newRow("one decimal") << "n-12.2" << "1,5" << "1.50";
    QTest::newRow("leading mark") << "n-12.2" << ",5" << "0.50";
    QTest::newRow("trailing mark") << "n-12.2" << "12," << "12.00";
    QTest::newRow("negative") << "n-12.2" << "-5" << "-5.00";
    QTest::newRow("blanks around") << "n-12.2" << "  42 " << "42.00";
    QTest::newRow("empty is zero") << "n-12.2" << "" << "0.00";
    QTest::newRow("leading zeros") << "n5" << "007" << "7";
    QTest::newRow("stock thousands") << "n-7" << "1.234" << "1234";
    QTest::newRow("largest that fits") << "n5" << "9999" << "9999";
    QTest::newRow("three places period decimal") << "n-10.3" << "1.234" << "1.234";
    QTest::newRow("minus without sign") << "n7.2" << "-5" << "";
    // The minus is judged on the entry and not on the resulting value, so "-0" is refused under a
    // picture without sign even though it amounts to zero.
    QTest::newRow("minus zero without sign") << "n7.2" << "-0" << "";
    // A lone ',' gets no such treatment as a lone '.': it is the decimal mark, so "1,234" has
    // three decimals, one more than the picture takes. It is rejected and not read as 1234.
    QTest::newRow("too many decimals") << "n-12.2" << "1,234" << "";
    QTest::newRow("decimals in a whole picture") << "n-7" << "1,5" << "";
    QTest::newRow("shown without its mark") << "n5" << "10000" << "10000";
    // The width limit applies to the number as it would be shown and not to what was typed.
    // "-1.000" has six characters, but -1000 can be shown in five without its mark. "1234,56"
    // under n7.2, two rows down, is the opposite case: seven characters typed, eight needed to
    // show it.
    QTest::newRow("negative shown without its mark") << "n-5" << "-1.000" << "-1000";
    QTest::newRow("too many digits") << "n5" << "100000" << "";
    QTest::newRow("amount that only fits without marks") << "n7.2" << "1234,56" << "";
    QTest::newRow("too wide with sign") << "n-7" << "-3276800" << "";
    QTest::newRow("amount too wide") << "n-15.2" << "1000000000000" << "";
    QTest::newRow("letters") << "n-12.2" << "12a" << "";
    QTest::newRow("words") << "n-12.2" << "abc" << "";
    QTest::newRow("mark only") << "n-12.2" << "." << "";
    QTest::newRow("sign only") << "n-12.2" << "-" << "";
    QTest::newRow("double sign") << "n-12.2" << "--5" << "";
    QTest::newRow("plus sign") << "n-12.2" << "+5" << "";
    // Grouping needs one to three digits first and exactly three in each later group. "1.23.4"
    // breaks this with "23", "1.234.56,7" with "56" and "1234.567,8" with the four digits in
    // front. In "1,2,3" the repeated commas count as grouping marks, and the groups are too short.
    QTest::newRow("misplaced group") << "n-12.2" << "1.23.4" << "";
    QTest::newRow("short last group") << "n-15.2" << "1.234.56,7" << "";
    QTest::newRow("long first group") << "n-15.2" << "1234.567,8" << "";
    QTest::newRow("two decimal marks") << "n-15.2" << "1,2,3" << "";
    QTest::newRow("inner blank") << "n-12.2" << "1 234" << "";
    // clang-format on
}

void DisplayTest::parseNumber() {
    QFETCH(QString, picture);
    QFETCH(QString, entry);
    QFETCH(QString, value);
    const auto parsed = Picture::parse(picture).parseNumber(entry);
    // The accepted value is compared as text, which also checks its number of places: "12," has to
    // give "12.00" and not just an equal 12. When acceptance itself is wrong, this check ends the
    // test before the text is looked at.
    QCOMPARE(parsed.has_value(), !value.isEmpty());
    if (parsed)
        QCOMPARE(parsed->toString(), value);
}

// Values here need exactly as many decimals as their picture, because the parsed number has the
// picture's places and is compared as text. "1000" under n-12.2 would come back as "1000.00".
void DisplayTest::shownNumbersParseBack_data() {
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("value");
    QTest::newRow("amount") << "n-15.2" << "-98765432.10";
    QTest::newRow("thousand") << "n-12.2" << "1000.00";
    QTest::newRow("whole thousands") << "n-7" << "-12345";
    QTest::newRow("one decimal") << "n7.1" << "1234.5";
    QTest::newRow("zero") << "n6.2" << "0.00";
    QTest::newRow("quantity") << "n5" << "1234";
    QTest::newRow("stock without its mark") << "n-5" << "-9999";
    // clang-format on
}

void DisplayTest::shownNumbersParseBack() {
    QFETCH(QString, picture);
    QFETCH(QString, value);
    const Picture shown = Picture::parse(picture);
    // What formatNumber() shows has to be an entry parseNumber() accepts, with the same value.
    // 1234 under n5 becomes "1.234", whose lone '.' is read as grouping since the picture has no
    // decimals; -9999 under n-5 is shown and read without a mark.
    const auto parsed = shown.parseNumber(shown.formatNumber(Decimal::fromString(value)));
    QVERIFY(parsed.has_value());
    QCOMPARE(parsed->toString(), value);
}

void DisplayTest::parseDate_data() {
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("day"); // -1: rejected
    QTest::newRow("as shown") << "d5" << "5/03/24" << day(2024, 3, 5);
    QTest::newRow("four-digit year") << "d5" << "05/3/2024" << day(2024, 3, 5);
    QTest::newRow("dashes") << "d5" << "5-3-24" << day(2024, 3, 5);
    QTest::newRow("points") << "d5" << "5.3.24" << day(2024, 3, 5);
    QTest::newRow("leap day 2000") << "d5" << "29/02/00" << day(2000, 2, 29);
    QTest::newRow("79 is 2079") << "d5" << "1/1/79" << day(2079, 1, 1);
    QTest::newRow("80 is 1980") << "d5" << "1/1/80" << day(1980, 1, 1);
    QTest::newRow("1 January 1801") << "d5" << "1/1/1801" << 4;
    QTest::newRow("empty is no date") << "d5" << "  " << 0;
    // 1900 is divisible by 100 but not by 400 and had no 29 February, unlike 2000 in the leap day
    // row above.
    QTest::newRow("29 February 1900") << "d5" << "29/02/1900" << -1;
    QTest::newRow("29 February 2023") << "d5" << "29/02/23" << -1;
    QTest::newRow("31 April") << "d5" << "31/04/24" << -1;
    QTest::newRow("day 32") << "d5" << "32/01/24" << -1;
    QTest::newRow("month 13") << "d5" << "5/13/24" << -1;
    QTest::newRow("day zero") << "d5" << "0/01/24" << -1;
    // This date exists, but with 1 January 1801 as day 4 it lies before day 1, the first day an
    // entry can give.
    QTest::newRow("before day 1") << "d5" << "27/12/1800" << -1;
    QTest::newRow("three-digit year") << "d5" << "1/1/024" << -1;
    QTest::newRow("no year") << "d5" << "5/03" << -1;
    QTest::newRow("garbage") << "d5" << "ayer" << -1;
    QTest::newRow("month and year") << "d13" << "3/24" << day(2024, 3, 1);
    QTest::newRow("two-digit month") << "d13" << "11/24" << day(2024, 11, 1);
    QTest::newRow("month 13 of d13") << "d13" << "13/24" << -1;
    QTest::newRow("full date in d13") << "d13" << "5/03/24" << -1;
    // clang-format on
}

void DisplayTest::parseDate() {
    QFETCH(QString, picture);
    QFETCH(QString, entry);
    QFETCH(int, day);
    const auto parsed = Picture::parse(picture).parseDate(entry);
    // Folding a rejection into -1 lets one int column hold both outcomes. An entry of blanks is
    // accepted and gives 0, which is a different result from being rejected.
    QCOMPARE(parsed.value_or(-1), day);
}

void DisplayTest::parseTime_data() {
    // clang-format off
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("clock"); // -1: rejected
    QTest::newRow("as shown") << "5:07PM" << clock(17, 7);
    QTest::newRow("blank and lower case") << "5:07 pm" << clock(17, 7);
    QTest::newRow("dotted mark") << "9 a.m." << clock(9, 0);
    QTest::newRow("midnight") << "12:00AM" << clock(0, 0);
    QTest::newRow("noon") << "12:30PM" << clock(12, 30);
    QTest::newRow("24-hour") << "17:30" << clock(17, 30);
    QTest::newRow("whole hour") << "8" << clock(8, 0);
    QTest::newRow("empty is no time") << "" << 0;
    // "17:30" is accepted alone, but a mark limits the hour to 1..12, even where the mark agrees
    // with the hour. The same limit rejects "0:00AM"; midnight with a mark is "12:00AM".
    QTest::newRow("24-hour with mark") << "17:30PM" << -1;
    QTest::newRow("hour zero with mark") << "0:00AM" << -1;
    QTest::newRow("minute 60") << "5:60" << -1;
    QTest::newRow("hour 25") << "25:00" << -1;
    QTest::newRow("one-digit minutes") << "5:7" << -1;
    QTest::newRow("garbage") << "tarde" << -1;
    // clang-format on
}

void DisplayTest::parseTime() {
    QFETCH(QString, entry);
    QFETCH(int, clock);
    QCOMPARE(Picture::parse(u"t3").parseTime(entry).value_or(-1), clock);
}

void DisplayTest::parseText_data() {
    // clang-format off
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("fits") << "abcde" << "abcde" << true;
    // Trailing blanks are dropped before the length is measured, so eight typed characters pass
    // under s5. Leading blanks stay in the text and count towards its length.
    QTest::newRow("trailing blanks ignored") << "ab      " << "ab" << true;
    QTest::newRow("leading blanks kept") << " ab" << " ab" << true;
    // The limit counts characters and not bytes: this word has five characters but takes six bytes
    // in UTF-8.
    QTest::newRow("accented") << QString::fromUtf8("Línea") << QString::fromUtf8("Línea") << true;
    QTest::newRow("too long") << "abcdef" << "" << false;
    QTest::newRow("not in the code page") << QString::fromUtf8("日") << "" << false;
    // clang-format on
}

void DisplayTest::parseText() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const auto parsed = Picture::parse(u"s5").parseText(entry);
    QCOMPARE(parsed.has_value(), accepted);
    if (parsed)
        QCOMPARE(*parsed, text);
}

void DisplayTest::designedFormatsRoundTrip_data() {
    // clang-format off
    QTest::addColumn<QString>("format");
    // The first string of each pair names the row, the second is the format; fromUtf8() is needed
    // for the accented headers. Other tests pick formats by index (0, 2, 5 and 7), so new ones
    // belong at the end of the table.
    for (const auto& [name, format] : designedFormats)
        QTest::newRow(name) << QString::fromUtf8(format);
    // clang-format on
}

void DisplayTest::designedFormatsRoundTrip() {
    QFETCH(QString, format);
    const auto parsed = ListFormat::parse(format);
    QVERIFY(parsed.has_value());
    // The output has to equal the input character for character. Differences that look alike on
    // screen, such as a header placement "C" against "C(0)", must therefore be kept apart by the
    // parsed form.
    QCOMPARE(parsed->toString(), format);
    for (const ListColumn& column : parsed->columns)
        QVERIFY2(column.picture.isValid(), qPrintable(column.picture.text()));
}

void DisplayTest::columnsOfAFormat() {
    const auto format = ListFormat::parse(QString::fromUtf8(designedFormats[0][1]));
    QVERIFY(format.has_value());
    QCOMPARE(format->columns.size(), std::size_t(3));
    const ListColumn& number = format->columns[0];
    QCOMPARE(number.width, 44);
    QCOMPARE(number.placement.align, ColumnAlign::Left);
    QCOMPARE(number.indent(), 2);
    QCOMPARE(number.flags, QString("|_M"));
    QVERIFY(number.rightBorder() && number.resizable() && number.underlined());
    QCOMPARE(number.header, QString::fromUtf8("Número"));
    QVERIFY(!number.headerPlacement.has_value());
    // Without a placement after its header, the header follows the column's own placement, here
    // left with an indent of 2.
    QCOMPARE(number.effectiveHeaderPlacement(), number.placement);
    QCOMPARE(number.picture.text(), QString("s10"));
    const ListColumn& date = format->columns[1];
    QCOMPARE(date.placement.align, ColumnAlign::Right);
    QCOMPARE(date.effectiveHeaderPlacement(), (ColumnPlacement{ColumnAlign::Center, 0}));
    QCOMPARE(date.picture.kind(), Picture::Kind::Date);
    const ListColumn& amount = format->columns[2];
    // "C" without brackets is kept as an absent indent, while the date column's "C(0)" holds a
    // real 0. Merging the two would lose the notation when the format is written.
    QCOMPARE(amount.headerPlacement, (std::optional<ColumnPlacement>{{ColumnAlign::Center, std::nullopt}}));
    QCOMPARE(amount.picture.width(), 15);

    const auto products = ListFormat::parse(QString::fromUtf8(designedFormats[2][1]));
    QVERIFY(products.has_value());
    QCOMPARE(products->columns[4].placement, (ColumnPlacement{ColumnAlign::Decimal, 34}));
    QVERIFY(!products->columns[4].underlined());
    const auto selection = ListFormat::parse(QString::fromUtf8(designedFormats[7][1]));
    QVERIFY(selection.has_value());
    QCOMPARE(selection->columns[0].placement, (ColumnPlacement{ColumnAlign::Left, std::nullopt}));
    // indent() turns the absent indent into 0 for callers, while the placement still records that
    // none was written.
    QCOMPARE(selection->columns[0].indent(), 0);
}

void DisplayTest::resizedAndMovedColumns() {
    auto format = ListFormat::parse(QString::fromUtf8(designedFormats[0][1]));
    QVERIFY(format.has_value());
    format->columns[0].width = 60;
    std::swap(format->columns[1], format->columns[2]);
    // Columns carry their header, flags and picture along when they are swapped. Moving them adds
    // no designed place marks; those appear in the text only if the flags contain them.
    QCOMPARE(format->toString(),
             QString::fromUtf8("60L(2)|_M~Número~@s10@68R(2)|_M~Monto~C@n-15.2@64R(2)|_M~Fecha~C(0)@d5@"));
    // After the swap, index 1 is the Monto column, so the number and date columns remain and must
    // survive another round of writing and parsing.
    format->columns.erase(format->columns.begin() + 1);
    QCOMPARE(ListFormat::parse(format->toString()), format);
}

void DisplayTest::designedPlaces_data() {
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("places");
    // Places count from 1. A column without a mark stands for its own position, which is why this
    // unmarked format reads as 1, 2, 3.
    QTest::newRow("none moved") << QString::fromUtf8(designedFormats[0][1]) << QList<int>{1, 2, 3};
    QTest::newRow("last to the front")
        << QString::fromUtf8("68R(2)|_M#3#~Monto~C@n-15.2@44L(2)|_M#1#~Número~@s10@64R(2)|_M#2#~Fecha~C(0)@d5@")
        << QList<int>{3, 1, 2};
    QTest::newRow("two swapped, one in place")
        << QString::fromUtf8("64R(2)|_M#2#~Fecha~C(0)@d5@44L(2)|_M#1#~Número~@s10@68R(2)|_M~Monto~C@n-15.2@")
        << QList<int>{2, 1, 3};
    // The mark says nothing new here, as the column already stands in place 1, yet it must be
    // written back and not tidied away.
    QTest::newRow("place written where it was designed") << "10L#1#@s1@20L@s2@" << QList<int>{1, 2};
    QTest::newRow("place among the flags") << "10L|#2#M@s1@20L_#1#@s2@" << QList<int>{2, 1};
    QTest::newRow("place before a header placement") << "10L(2)#2#~B~C(0)@s1@20L#1#~A~@s2@"
                                                     << QList<int>{2, 1};
    // clang-format on
}

// Designed places are read from the flags and written back byte for byte; setSourceColumn()
// replaces or removes them and keeps the other flags.
void DisplayTest::designedPlaces() {
    QFETCH(QString, format);
    QFETCH(QList<int>, places);
    const auto parsed = ListFormat::parse(format);
    QVERIFY(parsed.has_value());
    QCOMPARE(parsed->toString(), format);
    QList<int> read;
    // sourceColumnAt() takes an index from 0 and returns a place from 1. For the "last to the
    // front" row, index 0 gives 3.
    for (std::size_t place = 0; place < parsed->columns.size(); ++place)
        read.append(parsed->sourceColumnAt(place));
    QCOMPARE(read, places);

    // Strips the marks from the expected text. It would also strip a header that contains digits
    // between two '#', so the rows must not use such headers.
    static const QRegularExpression mark(QStringLiteral("#[0-9]+#"));
    ListFormat unmarked = *parsed;
    for (ListColumn& column : unmarked.columns) {
        // 7 is beyond the columns of each row and is given to all of them. That works because a
        // single column knows nothing of its neighbours; range and repetition are judged when a
        // whole format is parsed.
        column.setSourceColumn(7);
        QCOMPARE(column.sourceColumn(), std::optional<int>(7));
        column.setSourceColumn(std::nullopt);
        QVERIFY(!column.sourceColumn().has_value());
    }
    QCOMPARE(unmarked.toString(), QString(format).remove(mark));
}

// One defect is enough to reject the whole format; the columns before it are not returned.
void DisplayTest::malformedFormats_data() {
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::newRow("empty") << "";
    QTest::newRow("cut picture") << "44L(2)|M~CODIGO~@s10";
    QTest::newRow("cut header") << "44L(2)|M~CODI";
    QTest::newRow("no width") << "L(2)|M~A~@s1@";
    // The width is kept as an int, so "044" would be written back as "44" and the round trip would
    // no longer be exact.
    QTest::newRow("leading zero width") << "044L(2)|M~A~@s1@";
    QTest::newRow("unknown alignment") << "44X(2)|M~A~@s1@";
    QTest::newRow("unclosed indent") << "44L(2|M~A~@s1@";
    QTest::newRow("empty indent") << "44L()|M~A~@s1@";
    QTest::newRow("text after the header") << "44L(2)|M~A~x@s1@";
    QTest::newRow("bad header indent") << "44L(2)|M~A~C(x)@s1@";
    QTest::newRow("trailing text") << "44L(2)|M~A~@s1@x";
    QTest::newRow("last character cut") << QString::fromUtf8(designedFormats[5][1]).chopped(1);
    // The first 100 characters hold four complete columns and end in "80L(" of the fifth. A cut at
    // 96 would fall between two columns and leave a valid format, so changing this format can
    // defeat the row.
    QTest::newRow("cut inside a column") << QString::fromUtf8(designedFormats[5][1]).left(100);
    QTest::newRow("designed place beyond the columns") << "10L#3#@s1@20L#1#@s2@";
    QTest::newRow("designed place 0") << "10L#0#@s1@20L#1#@s2@";
    QTest::newRow("designed place repeated") << "10L#2#@s1@20L#2#@s2@";
    // The unmarked first column counts as place 1, so the mark on the second claims a place
    // already taken. Together the places must use each number from 1 to the column count once.
    QTest::newRow("designed place taken by an unmarked column") << "10L@s1@20L#1#@s2@";
    QTest::newRow("designed place with a leading zero") << "10L#02#@s1@20L#1#@s2@";
    QTest::newRow("designed place not closed") << "10L#2@s1@20L#1#@s2@";
    QTest::newRow("designed place empty") << "10L##@s1@20L@s2@";
    QTest::newRow("designed place not a number") << "10L#2x#@s1@20L#1#@s2@";
    QTest::newRow("two designed places") << "10L#2##1#@s1@20L#1#@s2@";
    // clang-format on
}

void DisplayTest::malformedFormats() {
    QFETCH(QString, format);
    QVERIFY(!ListFormat::parse(format).has_value());
}

// Runs the tests without creating an application object, so nothing tested here may depend on one.
// The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(DisplayTest)
#include "tst_display.moc"
