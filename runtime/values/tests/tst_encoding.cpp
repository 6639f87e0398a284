// Stored forms of values: Windows-1252 texts, fixed-width fields, decimals, packed fields,
// day numbers and clock values.

#include "values/cp1252.h"
#include "values/daynumber.h"
#include "values/decimal.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <type_traits>

using namespace orv;

namespace {

// Takes only ASCII literals, and gives an invalid Decimal for text fromString refuses, so a typo
// in a test value shows up as a failed comparison.
Decimal dec(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text));
}

// Pre-fills the field with a non-zero pattern so that a byte encodePacked leaves unwritten differs
// from the expected hex. The result of encodePacked is dropped here: a refused value returns the
// pattern untouched, which then fails the caller's comparison.
QByteArray packedBytes(int digits, int places, const Decimal& value, char fill = '\x5A') {
    QByteArray field(static_cast<qsizetype>(packedSize(digits)), fill);
    encodePacked(reinterpret_cast<unsigned char*>(field.data()), digits, places, value);
    return field;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table for the slot of the same name, which then runs once per row
// and reads its columns through QFETCH. Renaming one of a pair without the other separates the
// test from its rows.
class EncodingTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void codePointsOfBytes_data();
    void codePointsOfBytes();
    void textsOfBytes_data();
    void textsOfBytes();
    void everyByteInOneText();
    void unmappableBecomesQuestionMark_data();
    void unmappableBecomesQuestionMark();
    void upperTable_data();
    void upperTable();
    void upperOfText();

    void stringField_data();
    void stringField();
    void cstringField_data();
    void cstringField();
    void zeroedFieldsReadEmpty();
    void fieldComparisonIgnoresTrailingBlanks();

    void decimalFromString_data();
    void decimalFromString();
    void decimalRounding_data();
    void decimalRounding();
    void decimalArithmetic_data();
    void decimalArithmetic();
    void decimalDivision_data();
    void decimalDivision();
    void decimalFromDouble_data();
    void decimalFromDouble();
    void decimalComparesAcrossPlaces();
    void invalidDecimalPropagates();

    void packedEncoding_data();
    void packedEncoding();
    void packedSignNibble_data();
    void packedSignNibble();
    void packedRoundsHalvesAway_data();
    void packedRoundsHalvesAway();
    void packedRefusesWhatDoesNotFit_data();
    void packedRefusesWhatDoesNotFit();
    void packedRejectsBadDigit();
    void packedFieldType();

    void dayNumbers_data();
    void dayNumbers();
    void dateOfDayZeroAndNegative();
    void dayNumbersRoundTrip();
    void clockValues_data();
    void clockValues();
    void clockOutOfRange_data();
    void clockOutOfRange();
    void todayAndNow();
};

void EncodingTest::everyByteRoundTrips() {
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const QString text = fromCp1252(byte);
        QCOMPARE(text.size(), 1);
        QCOMPARE(toCp1252(text), byte);
        // Holds for the bytes Windows-1252 leaves undefined too, since they map to the code point
        // of equal number and back.
        QVERIFY(fitsCp1252(text));
    }
}

void EncodingTest::codePointsOfBytes_data() {
    // clang-format off
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    // 0x80 to 0x9F is where Windows-1252 departs from Latin-1, so these rows need a table, while
    // 0xA0 and above keep their number as code point.
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // The five undefined bytes pass through as C1 control characters instead of being replaced,
    // which lets stored data survive a read and write unchanged.
    QTest::newRow("undefined 81") << 0x81 << 0x81;
    QTest::newRow("undefined 8D") << 0x8D << 0x8D;
    QTest::newRow("undefined 8F") << 0x8F << 0x8F;
    QTest::newRow("undefined 90") << 0x90 << 0x90;
    QTest::newRow("undefined 9D") << 0x9D << 0x9D;
    QTest::newRow("S caron") << 0x8A << 0x160;
    QTest::newRow("Y diaeresis") << 0x9F << 0x178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("n tilde") << 0xF1 << 0xF1;
    QTest::newRow("ascii") << 0x41 << 0x41;
    // clang-format on
}

void EncodingTest::codePointsOfBytes() {
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    // The cast keeps the bit pattern of bytes above 0x7F, whether or not char is signed on the
    // platform.
    QCOMPARE(fromCp1252(std::string(1, static_cast<char>(byte))), QString(QChar(codePoint)));
}

void EncodingTest::textsOfBytes_data() {
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("PROVEEDOR 12") << QStringLiteral("PROVEEDOR 12");
    // The literal is split after \xF1 because a hex escape takes in every hex digit that follows:
    // joined, the "a" would become part of the escape. The "5" after \x80 and the "C" after \x93
    // are split off for the same reason.
    QTest::newRow("latin letters") << QByteArray("Pe\xF1" "a \xC1ngel") << QStringLiteral(u"Pe\u00F1a \u00C1ngel");
    QTest::newRow("euro first") << QByteArray("\x80" "5") << QStringLiteral(u"\u20AC5");
    QTest::newRow("quotes around") << QByteArray("\x93" "Caf\xE9\x94") << QStringLiteral(u"\u201CCaf\u00E9\u201D");
    QTest::newRow("dash last") << QByteArray("a\x96") << QStringLiteral(u"a\u2013");
    QTest::newRow("undefined bytes kept") << QByteArray("x\x81y\x9D") << QStringLiteral(u"x\u0081y\u009D");
    // clang-format on
}

void EncodingTest::textsOfBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The length is passed explicitly, so the conversion covers exactly the bytes of the row and
    // does not depend on a terminator.
    QCOMPARE(fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))), text);
}

// Each byte of a text becomes the character it is on its own, wherever it stands.
void EncodingTest::everyByteInOneText() {
    // The string carries its own length, so the zero byte pushed first does not end the text.
    std::string bytes;
    QString text;
    for (int value = 0; value < 256; ++value) {
        bytes.push_back(static_cast<char>(value));
        text += fromCp1252(std::string(1, static_cast<char>(value)));
    }
    // Compares converting a whole run with converting byte by byte, so a shortcut for longer texts
    // that treats some byte differently is caught here.
    QCOMPARE(fromCp1252(bytes), text);
}

void EncodingTest::unmappableBecomesQuestionMark_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // One question mark per character: two ideographs give two, although they take six bytes in
    // UTF-8.
    QTest::newRow("cjk") << QString::fromUtf8("a日本") << QByteArray("a??");
    // U+1F600 occupies two QChars in the QString but must yield a single question mark, so the
    // encoder has to consume a surrogate pair as a unit.
    QTest::newRow("pair is one character") << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // Byte 0x80 already stands for the euro sign, so U+0080 has no byte of its own. U+0081 does
    // fit, because byte 0x81 is undefined and maps to it.
    QTest::newRow("C1 with a character") << QString(QChar(0x80)) << QByteArray("?");
    QTest::newRow("spanish") << QString::fromUtf8("Año €") << QByteArray("A\xF1o \x80");
    // clang-format on
}

void EncodingTest::unmappableBecomesQuestionMark() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(toCp1252(text)), expected);
    // Whether the text fits is derived from the expected bytes, so a row must not use a genuine
    // question mark in its text: that text would fit, yet be expected not to.
    QCOMPARE(fitsCp1252(text), !expected.contains('?'));
}

void EncodingTest::upperTable_data() {
    // clang-format off
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("upper");
    QTest::newRow("a") << int('a') << int('A');
    QTest::newRow("z") << int('z') << int('Z');
    QTest::newRow("A stays") << int('A') << int('A');
    QTest::newRow("digit stays") << int('7') << int('7');
    // Most accented letters lie 0x20 above their capital, as 0xE0 and 0xC0 do, but the rows below
    // show why subtracting 0x20 over the whole range would be wrong.
    QTest::newRow("a grave") << 0xE0 << 0xC0;
    QTest::newRow("n tilde") << 0xF1 << 0xD1;
    QTest::newRow("thorn") << 0xFE << 0xDE;
    // Subtracting 0x20 would turn the division sign into 0xD7, the multiplication sign.
    QTest::newRow("division sign stays") << 0xF7 << 0xF7;
    // Sharp s has no single-byte capital in the code page, and the capital of the micro sign is a
    // Greek letter outside it, so both stay.
    QTest::newRow("sharp s stays") << 0xDF << 0xDF;
    QTest::newRow("micro stays") << 0xB5 << 0xB5;
    // The capital of 0xFF sits at 0x9F, in the range specific to Windows-1252. The usual offset
    // would give 0xDF, sharp s.
    QTest::newRow("y diaeresis") << 0xFF << 0x9F;
    // In the 0x80 to 0x9F range the distance between small letter and capital is 0x10, not 0x20.
    QTest::newRow("s caron") << 0x9A << 0x8A;
    QTest::newRow("oe") << 0x9C << 0x8C;
    QTest::newRow("z caron") << 0x9E << 0x8E;
    QTest::newRow("E acute stays") << 0xC9 << 0xC9;
    QTest::newRow("euro stays") << 0x80 << 0x80;
    // clang-format on
}

void EncodingTest::upperTable() {
    QFETCH(int, byte);
    QFETCH(int, upper);
    // Both sides are compared as unsigned char, so a signed char cannot turn values above 0x7F
    // negative on one side only.
    QCOMPARE(static_cast<unsigned char>(upper1252(static_cast<char>(byte))),
             static_cast<unsigned char>(upper));
}

void EncodingTest::upperOfText() {
    // Sharp s is not expanded to SS as QString::toUpper would do, so the text keeps its length and
    // still fits a field of fixed width.
    QCOMPARE(upper1252(QStringView(u"Ñandú straße µ ÿ œ")), QString::fromUtf8("ÑANDÚ STRAßE µ Ÿ Œ"));
    // The first character has a capital in Unicode but lies outside Windows-1252, so it must come
    // back unchanged, like the ideograph.
    QCOMPARE(upper1252(QStringView(u"ǆ日")), QString::fromUtf8("ǆ日"));
    QCOMPARE(upper1252(std::string_view("abc\xE9")), std::string("ABC\xC9"));
}

void EncodingTest::stringField_data() {
    // clang-format off
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");
    // Str pads with blanks up to its full width and drops trailing blanks when read, so "abc" in
    // five bytes is stored as "abc" and two blanks and read as "abc".
    QTest::newRow("padded") << "abc" << QByteArray("abc  ") << "abc";
    QTest::newRow("cut") << "abcdefg" << QByteArray("abcde") << "abcde";
    QTest::newRow("leading blanks kept") << "  ab" << QByteArray("  ab ") << "  ab";
    QTest::newRow("empty") << "" << QByteArray("     ") << "";
    // Five letters fill the field exactly because the width counts Windows-1252 bytes. In UTF-8
    // the accented letter would take two bytes and the text would be cut.
    QTest::newRow("accented") << QString::fromUtf8("Línea") << QByteArray("L\xEDnea") << QString::fromUtf8("Línea");
    // clang-format on
}

void EncodingTest::stringField() {
    QFETCH(QString, assigned);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    Str<5> field;
    // The field has not been given a value before this, so the assignment itself must write all
    // five bytes, padding included.
    field = assigned;
    QCOMPARE(QByteArray(field.bytes, 5), stored);
    QCOMPARE(field.text(), read);
    QCOMPARE(field.isBlank(), read.trimmed().isEmpty());
    // raw() spans the full width with its padding, unlike text(), which stops before the trailing
    // blanks.
    QCOMPARE(QByteArray(field.raw().data(), qsizetype(field.raw().size())), stored);
}

void EncodingTest::cstringField_data() {
    // clang-format off
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");
    // The explicit length of 5 keeps the zero bytes in the expected value. Without it QByteArray
    // would stop at the first one.
    QTest::newRow("short") << "ab" << QByteArray("ab\0\0\0", 5) << "ab";
    // One byte is reserved for the terminator, so a CStr<5> holds at most four characters: seven
    // are cut to "abcd".
    QTest::newRow("cut before the terminator") << "abcdefg" << QByteArray("abcd\0", 5) << "abcd";
    // The terminator marks the end here, so trailing blanks are part of the text. The same input
    // in a Str would lose them.
    QTest::newRow("trailing blanks kept") << "a  " << QByteArray("a  \0\0", 5) << "a  ";
    QTest::newRow("empty") << "" << QByteArray(5, '\0') << "";
    // clang-format on
}

void EncodingTest::cstringField() {
    QFETCH(QString, assigned);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    CStr<5> field;
    field.assign(assigned);
    QCOMPARE(QByteArray(field.bytes, 5), stored);
    QCOMPARE(field.text(), read);
    // For CStr, raw() ends before the terminator and so varies in length. Reading it as Latin-1 is
    // enough because the rows are plain ASCII.
    QCOMPARE(QString::fromLatin1(field.raw().data(), qsizetype(field.raw().size())), read);
    QCOMPARE(field.isBlank(), read.trimmed().isEmpty());
}

// A record cleared to zero bytes has never been padded with blanks, yet its text fields must still
// read as empty.
void EncodingTest::zeroedFieldsReadEmpty() {
    Str<4> text{};
    CStr<4> ctext{};
    QCOMPARE(text.text(), QString());
    QVERIFY(text.isBlank());
    QCOMPARE(ctext.text(), QString());
    // clear() writes blanks, not zeros, which brings a zeroed Str to the same bytes as assigning
    // an empty text.
    text.clear();
    QCOMPARE(QByteArray(text.bytes, 4), QByteArray("    "));
    const char unterminated[3] = {'a', 'b', 'c'};
    // With no terminator in the buffer, readCString must stop at the given size and not run past
    // the array.
    QCOMPARE(readCString(unterminated, 3), QString("abc"));
}

void EncodingTest::fieldComparisonIgnoresTrailingBlanks() {
    Str<8> code;
    code = QString("AB1");
    QVERIFY(code == QString("AB1"));
    QVERIFY(code == QString("AB1   "));
    // Only trailing blanks are ignored: a leading blank and a difference in case both make the
    // values unequal.
    QVERIFY(!(code == QString(" AB1")));
    QVERIFY(!(code == QString("ab1")));
    CStr<8> other;
    // The CStr stores the blank, as the trailing blanks row of cstringField shows, so here it is
    // the comparison that disregards it.
    other = QString("AB1 ");
    QVERIFY(other == QString("AB1"));
}

void EncodingTest::decimalFromString_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // empty: invalid
    QTest::addColumn<int>("places");
    // The number of places comes from the digits written after the point, so "-1234.56" has 2 and
    // "12." has 0.
    QTest::newRow("negative amount") << "-1234.56" << "-1234.56" << 2;
    QTest::newRow("whole") << "42" << "42" << 0;
    QTest::newRow("plus and blanks") << " +7.5 " << "7.5" << 1;
    QTest::newRow("leading point") << ".5" << "0.5" << 1;
    QTest::newRow("trailing point") << "12." << "12" << 0;
    // This is 2^63 - 1, the largest value; one more is refused in the "beyond 64 bits" row.
    QTest::newRow("largest") << "9223372036854775807" << "9223372036854775807" << 0;
    QTest::newRow("eighteen places") << "1.000000000000000001" << "1.000000000000000001" << 18;
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << "" << 0;
    // Nineteen places are refused outright and not rounded to the limit of 18.
    QTest::newRow("nineteen places") << "0.0000000000000000001" << "" << 0;
    QTest::newRow("comma") << "1,5" << "" << 0;
    QTest::newRow("letters") << "12a" << "" << 0;
    QTest::newRow("sign only") << "-" << "" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("two points") << "1.2.3" << "" << 0;
    // clang-format on
}

void EncodingTest::decimalFromString() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(int, places);
    const Decimal value = Decimal::fromString(text);
    QCOMPARE(value.isValid(), !written.isEmpty());
    QCOMPARE(value.toString(), written);
    // In rows for invalid text the places column is only filler, so it is checked for valid values
    // alone.
    if (value.isValid())
        QCOMPARE(value.places(), places);
}

void EncodingTest::decimalRounding_data() {
    // clang-format off
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("rounded");
    // Halves round away from zero: 2.345 is 234.5 hundredths and becomes 235, and -2.345 becomes
    // -2.35.
    QTest::newRow("half up") << "2.345" << 2 << "2.35";
    QTest::newRow("half away below zero") << "-2.345" << 2 << "-2.35";
    QTest::newRow("below half") << "2.344" << 2 << "2.34";
    QTest::newRow("to whole") << "0.5" << 0 << "1";
    QTest::newRow("to whole negative") << "-0.5" << 0 << "-1";
    // A negative value that rounds to nothing loses its sign, so "-0.00" never appears.
    QTest::newRow("small negative to zero") << "-0.004" << 2 << "0.00";
    QTest::newRow("more places") << "1.5" << 4 << "1.5000";
    QTest::newRow("carry") << "9.995" << 2 << "10.00";
    // clang-format on
}

void EncodingTest::decimalRounding() {
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(QString, rounded);
    QCOMPARE(Decimal::fromString(value).rounded(places).toString(), rounded);
}

void EncodingTest::decimalArithmetic_data() {
    // clang-format off
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("operation");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result"); // empty: invalid
    QTest::newRow("sum keeps larger places") << "1.5" << QChar('+') << "2.25" << "3.75";
    QTest::newRow("difference") << "1.00" << QChar('-') << "2.5" << "-1.50";
    QTest::newRow("product adds places") << "1.25" << QChar('*') << "1.5" << "1.875";
    QTest::newRow("product of negatives") << "-2.5" << QChar('*') << "-4" << "10.0";
    // Nine and ten places would make 19, one above the limit. The exact product is 15 units at 19
    // places, and rounding to 18 turns 1.5 units into 2.
    QTest::newRow("product capped at 18 places") << "0.000000001" << QChar('*') << "0.0000000015" << "0.000000000000000002";
    // The exact product has 8 places and about 1.5e22 units, beyond 64 bits. At 5 places it would
    // still need about 1.5e19, so 4 is the most that fits below 9.2e18.
    QTest::newRow("product drops places to fit") << "12345678.1234" << QChar('*') << "12345678.1234" << "152415768326597.3456";
    // With no places left to give up, a product that is too large becomes invalid instead of
    // wrapping round.
    QTest::newRow("product overflow") << "9223372036854775807" << QChar('*') << "2" << "";
    QTest::newRow("sum overflow") << "9223372036854775807" << QChar('+') << "1" << "";
    // clang-format on
}

void EncodingTest::decimalArithmetic() {
    QFETCH(QString, a);
    QFETCH(QChar, operation);
    QFETCH(QString, b);
    QFETCH(QString, result);
    const Decimal left = Decimal::fromString(a);
    const Decimal right = Decimal::fromString(b);
    // Any operation other than plus and minus is taken as a product, so a new operator in the
    // table needs a branch here.
    const Decimal value = operation == u'+' ? left + right : operation == u'-' ? left - right : left * right;
    QCOMPARE(value.toString(), result);
}

void EncodingTest::decimalDivision_data() {
    // clang-format off
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("result");
    QTest::newRow("thirds") << "10" << "3" << 2 << "3.33";
    QTest::newRow("rounds half away") << "2" << "3" << 2 << "0.67";
    QTest::newRow("negative") << "-2" << "3" << 2 << "-0.67";
    // The exact quotient is -0.125, a half in the third place, so it goes away from zero to -0.13.
    QTest::newRow("negative divisor") << "1" << "-8" << 2 << "-0.13";
    // The places of the result are those asked for and do not follow from the operands: 100.00 by
    // 0.25 at 0 places is "400".
    QTest::newRow("divisor with places") << "100.00" << "0.25" << 0 << "400";
    QTest::newRow("fewer places than the dividend") << "1.23456" << "1" << 2 << "1.23";
    QTest::newRow("many places") << "1" << "3" << 18 << "0.333333333333333333";
    QTest::newRow("zero divisor") << "1" << "0.00" << 2 << "";
    // The quotient is 10^21, which at 18 places would take 10^39 units, so the result is invalid.
    QTest::newRow("result too large") << "1000" << "0.000000000000000001" << 18 << "";
    // clang-format on
}

void EncodingTest::decimalDivision() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, places);
    QFETCH(QString, result);
    QCOMPARE(Decimal::fromString(a).divided(Decimal::fromString(b), places).toString(), result);
}

void EncodingTest::decimalFromDouble_data() {
    // clang-format off
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("result");
    // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Expecting 2.68 means the rounding works on the decimal digits as written.
    QTest::newRow("as written, not binary") << 2.675 << 2 << "2.68";
    QTest::newRow("negative half") << -1.005 << 2 << "-1.01";
    // The sum is 0.30000000000000004 as a double, and the excess disappears at 2 places.
    QTest::newRow("accumulated sum") << 0.1 + 0.2 << 2 << "0.30";
    QTest::newRow("large amount") << 123456789.125 << 2 << "123456789.13";
    QTest::newRow("tiny") << 1e-30 << 2 << "0.00";
    QTest::newRow("whole") << 5.0 << 0 << "5";
    QTest::newRow("too large") << 1e300 << 2 << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "";
    // clang-format on
}

void EncodingTest::decimalFromDouble() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, result);
    const Decimal decimal = Decimal::fromDouble(value, places);
    QCOMPARE(decimal.toString(), result);
    // An invalid value is not equal to itself, so the round trip through double can only be
    // compared for valid ones.
    if (decimal.isValid())
        QCOMPARE(Decimal::fromDouble(decimal.toDouble(), places), decimal);
}

void EncodingTest::decimalComparesAcrossPlaces() {
    QCOMPARE(dec("1.5"), dec("1.50"));
    // Scales must be aligned before comparing: the bare units are 105 and 15, which would order
    // these two the wrong way round.
    QVERIFY(dec("1.05") < dec("1.5"));
    QVERIFY(dec("-1.5") < dec("-1.49"));
    QVERIFY(dec("10") > dec("9.999"));
    QVERIFY(dec("0.00").isZero());
    QVERIFY(!dec("0.01").isZero());
    QCOMPARE(Decimal(7), dec("7.000"));
    QCOMPARE(dec("-1234.56").toDouble(), -1234.56);
}

void EncodingTest::invalidDecimalPropagates() {
    const Decimal bad = Decimal::invalid();
    QVERIFY(!(bad + dec("1")).isValid());
    QVERIFY(!(dec("1") * bad).isValid());
    // Invalid values behave like NaN: they equal nothing, themselves included, and are neither
    // less nor greater. Code must ask isValid() and not compare with invalid().
    QVERIFY(!(bad == bad));
    QVERIFY(!(bad < dec("1")) && !(bad > dec("1")));
    QVERIFY(std::isnan(bad.toDouble()));
    QVERIFY(!Decimal::fromUnits(1, 19).isValid());
    // The smallest 64-bit integer is refused although it fits the type: its magnitude, 2^63, is
    // one more than the largest positive value.
    QVERIFY(!Decimal(std::numeric_limits<std::int64_t>::min()).isValid());
    QVERIFY(!Decimal(std::numeric_limits<std::uint64_t>::max()).isValid());
    QCOMPARE(Decimal(std::numeric_limits<std::int64_t>::max()).toString(), QString("9223372036854775807"));
}

void EncodingTest::packedEncoding_data() {
    // clang-format off
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("hex");
    // The first nibble is the sign and each further nibble is one digit, without a stored point:
    // 1234.56 in 11 digits is 0 followed by 00000123456, six bytes in all.
    QTest::newRow("11,2 amount") << 11 << 2 << "1234.56" << QByteArray("000000123456");
    QTest::newRow("11,2 negative") << 11 << 2 << "-1234.56" << QByteArray("f00000123456");
    QTest::newRow("11,2 zero") << 11 << 2 << "0" << QByteArray("000000000000");
    QTest::newRow("11,2 largest") << 11 << 2 << "999999999.99" << QByteArray("099999999999");
    QTest::newRow("11,2 most negative") << 11 << 2 << "-999999999.99" << QByteArray("f99999999999");
    QTest::newRow("7,2 largest") << 7 << 2 << "99999.99" << QByteArray("09999999");
    QTest::newRow("5,2 rate") << 5 << 2 << "16.5" << QByteArray("001650");
    QTest::newRow("5,2 largest") << 5 << 2 << "999.99" << QByteArray("099999");
    QTest::newRow("11,4 largest") << 11 << 4 << "9999999.9999" << QByteArray("099999999999");
    QTest::newRow("13,2 largest") << 13 << 2 << "99999999999.99" << QByteArray("09999999999999");
    QTest::newRow("7,4 largest") << 7 << 4 << "999.9999" << QByteArray("09999999");
    QTest::newRow("11,0 largest") << 11 << 0 << "99999999999" << QByteArray("099999999999");
    // Six digits and a sign make seven nibbles, so a zero nibble after the sign fills up the
    // fourth byte.
    QTest::newRow("even digits lead with zero") << 6 << 2 << "-9999.99" << QByteArray("f0999999");
    // clang-format on
}

void EncodingTest::packedEncoding() {
    QFETCH(int, digits);
    QFETCH(int, places);
    QFETCH(QString, value);
    QFETCH(QByteArray, hex);
    const Decimal decimal = Decimal::fromString(value);
    QCOMPARE(packedBytes(digits, places, decimal).toHex(), hex);
    // Decoding starts from the hex in the table and not from the encoder's output, so a mistake
    // shared by both directions cannot cancel out.
    const QByteArray field = QByteArray::fromHex(hex);
    const Decimal read = decodePacked(reinterpret_cast<const unsigned char*>(field.data()), digits, places);
    QCOMPARE(read, decimal);
    // Equality ignores places, so they are checked separately: "0" goes in with 0 places and must
    // come back with the 2 of the field.
    QCOMPARE(read.places(), places);
}

void EncodingTest::packedSignNibble_data() {
    // clang-format off
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("value");
    // Encoding writes F for negatives, but reading must also accept D, 1 and C as minus. C is a
    // plus sign in common packed decimal formats, so a decoder borrowed from elsewhere would get
    // that row wrong.
    QTest::newRow("F negative") << QByteArray("f01250") << "-12.50";
    QTest::newRow("D negative") << QByteArray("d01250") << "-12.50";
    QTest::newRow("1 negative") << QByteArray("101250") << "-12.50";
    QTest::newRow("C negative") << QByteArray("c01250") << "-12.50";
    QTest::newRow("0 positive") << QByteArray("001250") << "12.50";
    // clang-format on
}

void EncodingTest::packedSignNibble() {
    QFETCH(QByteArray, hex);
    QFETCH(QString, value);
    const QByteArray field = QByteArray::fromHex(hex);
    QCOMPARE(decodePacked(reinterpret_cast<const unsigned char*>(field.data()), 5, 2).toString(), value);
}

void EncodingTest::packedRoundsHalvesAway_data() {
    // clang-format off
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("stored");
    QTest::newRow("half up") << "1.005" << "1.01";
    QTest::newRow("half away below zero") << "-1.005" << "-1.01";
    QTest::newRow("below half") << "1.0049" << "1.00";
    // Without this rule the field would hold a negative zero, whose bytes differ from those of a
    // plain zero.
    QTest::newRow("negative to zero has no sign") << "-0.001" << "0.00";
    QTest::newRow("rounds up to the largest") << "999.985" << "999.99";
    // clang-format on
}

void EncodingTest::packedRoundsHalvesAway() {
    QFETCH(QString, assigned);
    QFETCH(QString, stored);
    Packed<5, 2> field{};
    QVERIFY(field.assign(Decimal::fromString(assigned)));
    QCOMPARE(field.value().toString(), stored);
    if (stored == "0.00")
        QCOMPARE(field.bytes[0], static_cast<unsigned char>(0));
}

void EncodingTest::packedRefusesWhatDoesNotFit_data() {
    // clang-format off
    QTest::addColumn<QString>("assigned");
    QTest::newRow("one digit too many") << "1000";
    // 999.995 has a value below 1000 but rounds to 1000.00, six digits for a field of five. The
    // size must therefore be checked after rounding.
    QTest::newRow("rounds beyond the largest") << "999.995";
    QTest::newRow("negative beyond") << "-1000.00";
    QTest::newRow("invalid") << "abc";
    // clang-format on
}

void EncodingTest::packedRefusesWhatDoesNotFit() {
    QFETCH(QString, assigned);
    const QByteArray before = QByteArray::fromHex("001250");
    QByteArray field = before;
    QVERIFY(
        !encodePacked(reinterpret_cast<unsigned char*>(field.data()), 5, 2, Decimal::fromString(assigned)));
    // A refused value must leave the old bytes whole, so the check has to come before the first
    // write.
    QCOMPARE(field, before);
}

void EncodingTest::packedRejectsBadDigit() {
    // The third nibble is A, which is no decimal digit, so the whole field is invalid and not just
    // that position.
    const QByteArray field = QByteArray::fromHex("00a250");
    QVERIFY(!decodePacked(reinterpret_cast<const unsigned char*>(field.data()), 5, 2).isValid());
    // Ten bytes have room for a sign and nineteen digits, one more than the eighteen declared. The
    // spare nibble is 9 here, and nineteen nines would also exceed 64 bits, so no valid value may
    // come out.
    const QByteArray wide = QByteArray::fromHex("09999999999999999999");
    QVERIFY(!decodePacked(reinterpret_cast<const unsigned char*>(wide.data()), 18, 0).isValid());
}

void EncodingTest::packedFieldType() {
    // These checks run at compile time. The size is half the digits, rounded down, plus one: 11
    // digits take 6 bytes and 7 take 4. With an alignment of 1 such fields can follow one another
    // in a record without padding.
    static_assert(sizeof(Packed<11, 2>) == 6 && sizeof(Packed<7, 2>) == 4 && sizeof(Packed<5, 2>) == 3);
    static_assert(sizeof(Packed<11, 4>) == 6 && sizeof(Packed<13, 2>) == 7 && sizeof(Packed<7, 4>) == 4);
    static_assert(sizeof(Packed<11, 0>) == 6 && alignof(Packed<11, 2>) == 1);
    static_assert(std::is_standard_layout_v<Packed<11, 2>> && std::is_trivially_copyable_v<Packed<11, 2>>);
    static_assert(sizeof(Str<12>) == 12 && alignof(Str<12>) == 1 && std::is_standard_layout_v<Str<12>>);
    static_assert(sizeof(CStr<12>) == 12 && alignof(CStr<12>) == 1 && std::is_standard_layout_v<CStr<12>>);
    Packed<11, 2> amount{};
    // Assigning a double rounds to the places of the field by the same decimal rule as fromDouble,
    // so the half goes up to 1234.57.
    amount = 1234.565;
    QCOMPARE(amount.value(), dec("1234.57"));
    QCOMPARE(amount.toDouble(), 1234.57);
    amount = dec("-3");
    QCOMPARE(amount.value().toString(), QString("-3.00"));
    amount = 1e12; // refused: the field keeps -3.00
    QCOMPARE(amount.value().toString(), QString("-3.00"));
    QCOMPARE(largestPacked(11, 2).toString(), QString("999999999.99"));
}

void EncodingTest::dayNumbers_data() {
    // clang-format off
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    // Day 1 is 29 December 1800, so 30 and 31 December are 2 and 3 and the new year starts at 4.
    QTest::newRow("1 January 1801 is day 4") << QDate(1801, 1, 1) << 4;
    QTest::newRow("first representable") << QDate(1800, 12, 29) << 1;
    // Zero doubles as the number for "no date", which is why 28 December 1800 and everything
    // before it share it.
    QTest::newRow("day zero is no date") << QDate(1800, 12, 28) << 0;
    QTest::newRow("before the range") << QDate(1700, 1, 1) << 0;
    QTest::newRow("28 February 1900") << QDate(1900, 2, 28) << 36221;
    // 1900 was not a leap year, so 1 March comes directly after 36221. Counting a 29 February
    // would shift every later day by one.
    QTest::newRow("1 March 1900 follows 28 February") << QDate(1900, 3, 1) << 36222;
    QTest::newRow("29 February 1900 does not exist") << QDate(1900, 2, 29) << 0;
    QTest::newRow("29 February 2000") << QDate(2000, 2, 29) << 72746;
    QTest::newRow("29 February 2024") << QDate(2024, 2, 29) << 81512;
    QTest::newRow("5 March 2024") << QDate(2024, 3, 5) << 81517;
    QTest::newRow("invalid date") << QDate() << 0;
    // clang-format on
}

void EncodingTest::dayNumbers() {
    QFETCH(QDate, date);
    QFETCH(int, day);
    QCOMPARE(dayNumber(date), day);
    // Zero stands for many dates, so only positive numbers can be turned back.
    if (day > 0)
        QCOMPARE(dateOfDay(day), date);
}

void EncodingTest::dateOfDayZeroAndNegative() {
    QVERIFY(!dateOfDay(0).isValid());
    QVERIFY(!dateOfDay(-1).isValid());
}

void EncodingTest::dayNumbersRoundTrip() {
    // Steps of 97 days reach from the end of 1800 to about 2129 and land on changing days and
    // months, passing the century years with and without a leap day.
    for (int day = 1; day < 120000; day += 97)
        QCOMPARE(dayNumber(dateOfDay(day)), day);
}

void EncodingTest::clockValues_data() {
    // clang-format off
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("clock");
    // The clock counts hundredths of a second since midnight plus one, which leaves 0 free for "no
    // time".
    QTest::newRow("midnight is 1") << QTime(0, 0) << 1;
    QTest::newRow("last hundredth") << QTime(23, 59, 59, 990) << 8640000;
    // 12:30 is 45000 seconds, so 4500000 hundredths, plus one.
    QTest::newRow("half past noon") << QTime(12, 30) << 4500001;
    // 1.015 seconds is 101 whole hundredths, and plus one gives 102. The remaining 5 milliseconds
    // are cut, not rounded.
    QTest::newRow("milliseconds below a hundredth dropped") << QTime(0, 0, 1, 15) << 102;
    QTest::newRow("no time") << QTime() << 0;
    // clang-format on
}

void EncodingTest::clockValues() {
    QFETCH(QTime, time);
    QFETCH(int, clock);
    QCOMPARE(clockOfTime(time), clock);
    if (clock > 0)
        QCOMPARE(clockOfTime(timeOfClock(clock)), clock);
}

void EncodingTest::clockOutOfRange_data() {
    // clang-format off
    QTest::addColumn<int>("clock");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
    // A day has 24 * 3600 * 100 = 8640000 hundredths, and that number is the last valid clock
    // value because counting starts at 1.
    QTest::newRow("past midnight") << 8640001;
    // clang-format on
}

void EncodingTest::clockOutOfRange() {
    QFETCH(int, clock);
    QVERIFY(!timeOfClock(clock).isValid());
}

void EncodingTest::todayAndNow() {
    // The date is read on both sides of today(), so the test still passes when midnight falls
    // between the calls.
    const QDate before = QDate::currentDate();
    const int day = today();
    const QDate after = QDate::currentDate();
    QVERIFY(dateOfDay(day) == before || dateOfDay(day) == after);
    const int startClock = clockOfTime(QTime::currentTime());
    const int clock = clockNow();
    QVERIFY(clock >= startClock || clock < 100); // a midnight in between starts again at 1
    QVERIFY(clock >= 1 && clock <= lastClock);
}

// Generates a main() without creating an application object, which suffices since nothing here
// needs an event loop. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_APPLESS_MAIN(EncodingTest)
#include "tst_encoding.moc"
