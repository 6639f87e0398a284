// Reading column values into fields: decimals stored as REAL come back exactly for every value a
// field of their places holds, values another program wrote with more places round half away from
// zero, and a value the field cannot hold is refused instead of read as another number.

#include "store/codec.h"
#include "values/packed.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

using namespace orv::store;

// Data tables keep each cell as a meta type, so ColumnValue has to be declared at global scope
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(ColumnValue)

namespace {

// Multiplies whole numbers, so the result is exact where a floating pow might not be. Exponents up
// to 18 fit in 64 bits; 19 would overflow. The widest field here, of 18 digits, just fits.
constexpr std::int64_t powerOfTen(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The size gives half a byte to each digit and one half byte more, rounded up: 11 digits take (11
// + 2) / 2 = 6 bytes, 4 digits take 3. Places decide the column's SQL type, so a decimal without
// places is declared INTEGER and can hold 18 digits exactly.
ColumnDecl decimalColumn(int digits, int places) {
    return {"VALOR",
            FieldType::Decimal,
            0,
            static_cast<std::uint16_t>((digits + 2) / 2),
            static_cast<std::uint8_t>(digits),
            static_cast<std::uint8_t>(places),
            places > 0 ? "REAL" : "INTEGER"};
}

// Digits and places stay 0 because the range of a whole number comes from its type. Any type other
// than Byte and Short is given 4 bytes, so a wider type would need its own branch.
ColumnDecl wholeColumn(FieldType type) {
    const std::uint16_t size = type == FieldType::Byte ? 1 : type == FieldType::Short ? 2 : 4;
    return {"VALOR", type, 0, size, 0, 0, "INTEGER"};
}

// This builder and the two after it fill the slot that belongs to their kind and leave the others
// zero or empty, so a reader that looks at the wrong slot gets 0 and not the right number by luck.
ColumnValue real(double value) {
    return {ColumnValue::Kind::Real, 0, value, {}};
}

ColumnValue integer(std::int64_t value) {
    return {ColumnValue::Kind::Integer, value, 0, {}};
}

ColumnValue text(const char* value) {
    return {ColumnValue::Kind::Text, 0, 0, value};
}

// The REAL this store writes for `units` of a field with `places` (as the store's encoder does).
double storedReal(std::int64_t units, int places) {
    // Both operands are exact doubles while units stay below 2^53 (about 9.007e15), which 15
    // digits do. The single division then gives the double nearest to the decimal value: 1250
    // units with 2 places become 1250.0 / 100.0 = 12.5.
    return static_cast<double>(units) / static_cast<double>(powerOfTen(places));
}

// The first units of a field whose REAL does not read back as written; nullopt when all do.
template <class Units> std::optional<std::int64_t> firstInexact(int digits, int places, Units units) {
    const ColumnDecl column = decimalColumn(digits, places);
    std::optional<std::int64_t> wrong;
    // The generator cannot be stopped from here, so once a value has failed the test on wrong
    // skips the rest cheaply. A refused read counts as a failure too, since an empty optional
    // differs from any number.
    units([&](std::int64_t value) {
        if (!wrong && fieldValue(column, real(storedReal(value, places))) != value)
            wrong = value;
    });
    return wrong;
}

// A row of one column.
struct OneColumn {
    // Gives RowCodec::decode the column(index) call it reads a row through. The index is ignored,
    // so a file declared with more than one field would get the same value in each.
    ColumnValue value;
    ColumnValue column(std::size_t) const { return value; }
};

} // namespace

// Checks the conversion alone, without a database: values are built by hand, read through
// fieldValue or RowCodec, and compared with units computed in whole numbers. Each test runs once
// per row of the _data function that carries its name.
class CodecTest : public QObject {
    Q_OBJECT

private slots:
    // Fields of up to seven digits: every value they hold, both signs.
    void everyValueOfASmallFieldComesBackExactly_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("places");
        // Seven digits is about as far as trying all values stays quick: DECIMAL(7,2) already
        // means 19,999,999 reads, against 199,999 for DECIMAL(5,2).
        QTest::newRow("DECIMAL(5,2)") << 5 << 2;
        QTest::newRow("DECIMAL(7,2)") << 7 << 2;
        QTest::newRow("DECIMAL(7,4)") << 7 << 4;
    }

    void everyValueOfASmallFieldComesBackExactly() {
        QFETCH(int, digits);
        QFETCH(int, places);
        const std::int64_t largest = powerOfTen(digits) - 1;
        const auto wrong = firstInexact(digits, places, [&](auto check) {
            for (std::int64_t units = -largest; units <= largest; ++units)
                check(units);
        });
        QCOMPARE(wrong, std::optional<std::int64_t>());
    }

    // Wider fields: the values near the ends and near every power of ten, and a million others.
    void valuesOfAWideFieldComeBackExactly_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("places");
        QTest::newRow("DECIMAL(11,2)") << 11 << 2;
        QTest::newRow("DECIMAL(11,4)") << 11 << 4;
        QTest::newRow("DECIMAL(13,2)") << 13 << 2;
        QTest::newRow("DECIMAL(15,2), the widest REAL field") << 15 << 2;
        QTest::newRow("DECIMAL(15,6)") << 15 << 6;
    }

    void valuesOfAWideFieldComeBackExactly() {
        QFETCH(int, digits);
        QFETCH(int, places);
        const std::int64_t largest = powerOfTen(digits) - 1;
        const auto wrong = firstInexact(digits, places, [&](auto check) {
            // Both ends of the range, where a double has the fewest spare bits. For 11 digits this
            // covers 99999999999 down to 99999900000 and the same values negated.
            for (std::int64_t units = 0; units < 100000; ++units) {
                check(largest - units);
                check(units - largest);
            }
            // Around each power of ten the count of digits changes. With exponent 1 the values run
            // from -490 to 510, so zero and small negatives are covered here as well.
            for (int exponent = 1; exponent < digits; ++exponent) {
                for (std::int64_t offset = -500; offset <= 500; ++offset)
                    check(powerOfTen(exponent) + offset);
            }
            // The seed comes from the row, 1102 for DECIMAL(11,2), so a failing value turns up
            // again on the next run and each row draws its own sequence.
            std::mt19937_64 random(digits * 100 + places);
            std::uniform_int_distribution<std::int64_t> any(-largest, largest);
            for (int i = 0; i < 1000000; ++i)
                check(any(random));
        });
        QCOMPARE(wrong, std::optional<std::int64_t>());
    }

    void valuesWrittenByAnotherProgram_data() {
        QTest::addColumn<ColumnValue>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("units"); // -1: the field cannot hold it
        const auto row = [](const char* name, ColumnValue value, int digits, int places, qint64 units) {
            QTest::newRow(name) << value << digits << places << units;
        };
        row("a half at the places rounds up", real(0.125), 5, 2, 13);
        row("a negative half rounds away from zero", real(-0.125), 5, 2, -13);
        // The double nearest to 2.675 lies slightly below it, so rounding the binary value would
        // give 267. Expecting 268 ties the rounding to the decimal digits as written; 1.005 below
        // is the same case.
        row("2.675 as written, not as its binary value", real(2.675), 11, 2, 268);
        row("1.005 as written", real(1.005), 11, 2, 101);
        row("-1.005 as written", real(-1.005), 11, 2, -101);
        row("just below a half rounds down", real(1.00499), 11, 2, 100);
        row("just above a half rounds up", real(1.00501), 11, 2, 101);
        row("a half at four places", real(0.00005), 7, 4, 1);
        row("more places on the largest DECIMAL(11,2)", real(999999999.994), 11, 2, 99999999999);
        // The range has to be checked after rounding: 99999999999.5 units round to 100000000000,
        // which is twelve digits. The row before it stops at .4 and still fits.
        row("a half above the largest DECIMAL(11,2)", real(999999999.995), 11, 2, -1);
        row("more places in DECIMAL(11,4)", real(1234567.12345), 11, 4, 12345671235);
        // 4936553455221.725 * 100 is 493655345522172.44 in binary
        row("a half that the binary product misses", real(4936553455221.725), 15, 2, 493655345522173);
        row("a half that the binary product overshoots", real(17954985080.08655), 15, 4, 179549850800866);
        row("a half in a whole-number decimal", real(2.5), 11, 0, 3);
        row("a negative half in a whole-number decimal", real(-2.5), 11, 0, -3);
        row("an integer in a decimal with places", integer(42), 11, 2, 4200);
        row("the largest DECIMAL(11,2) as an integer", integer(999999999), 11, 2, 99999999900);
        row("an integer beyond the digits", integer(1000000000), 11, 2, -1);
        // 9000000000000000000 fits in 64 bits but a hundred times as much does not, so the scaling
        // must notice the overflow and not wrap to some number that looks valid.
        row("an integer beyond 64 bits once scaled", integer(9000000000000000000), 11, 2, -1);
        row("a number written as text", text("12.345"), 11, 2, 1235);
        row("a negative number written as text", text(" -7.5 "), 11, 0, -8);
        row("a text that is no number", text("doce"), 11, 2, -1);
        row("a number followed by letters", text("12abc"), 11, 2, -1);
        row("an empty text is zero", text(""), 11, 2, 0);
        row("a blank text is zero", text("   "), 11, 2, 0);
        row("NULL is zero", ColumnValue{}, 11, 2, 0);
        row("infinity", real(std::numeric_limits<double>::infinity()), 11, 2, -1);
        row("beyond 64 bits", real(1e300), 11, 2, -1);
    }

    void valuesWrittenByAnotherProgram() {
        QFETCH(ColumnValue, value);
        QFETCH(int, digits);
        QFETCH(int, places);
        QFETCH(qint64, units);
        // No row expects a real -1, which is what leaves that number free to mean a refused value.
        const std::optional<std::int64_t> expected =
            units == -1 ? std::nullopt : std::optional<std::int64_t>(units);
        QCOMPARE(fieldValue(decimalColumn(digits, places), value), expected);
    }

    // A decimal read from its column is packed into the record buffer as encodePacked packs it.
    void decimalsReadArePacked_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("places");
        QTest::newRow("DECIMAL(4,0), an even count of digits") << 4 << 0;
        QTest::newRow("DECIMAL(5,2)") << 5 << 2;
        QTest::newRow("DECIMAL(11,2)") << 11 << 2;
        QTest::newRow("DECIMAL(18,0), the widest") << 18 << 0;
    }

    void decimalsReadArePacked() {
        QFETCH(int, digits);
        QFETCH(int, places);
        const auto size = static_cast<std::uint16_t>((digits + 2) / 2);
        const orv::store::FieldDecl fields[] = {{"VALOR", 0, FieldType::Decimal, size,
                                                 static_cast<std::uint8_t>(digits),
                                                 static_cast<std::uint8_t>(places)}};
        char buffer[16];
        const orv::store::FileDecl file{"prueba", "PRU", size, fields, {}, buffer, size};
        const RowCodec codec(file);
        const std::int64_t largest = powerOfTen(digits) - 1;
        // Zero, both signs, a trailing zero and the two ends. For DECIMAL(4,0) the derived values
        // are 9999 / 7 = 1428 and -3333, so all of them fit the narrowest row too.
        for (const std::int64_t units : {std::int64_t(0), std::int64_t(1), std::int64_t(-1), std::int64_t(10),
                                         std::int64_t(-305), largest / 7, -largest / 3, largest, -largest}) {
            // The fill makes a byte that decode leaves unwritten show up in the comparison, and it
            // wipes the bytes of the value before.
            std::memset(buffer, 0x5A, sizeof buffer);
            // The value arrives in the kind its column would store. An 18-digit number has to come
            // as an integer, since a double could not hold 999999999999999999 exactly.
            OneColumn row{places > 0 ? real(storedReal(units, places)) : integer(units)};
            QVERIFY(codec.decode(row, buffer));
            unsigned char packed[16];
            QVERIFY(orv::encodePacked(packed, digits, places, orv::Decimal::fromUnits(units, places)));
            QCOMPARE(QByteArray(buffer, size), QByteArray(reinterpret_cast<const char*>(packed), size));
        }
    }

    void wholeNumbers_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<ColumnValue>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("number");
        const auto row = [](const char* name, FieldType type, ColumnValue value, bool fits, qint64 number) {
            // The field type travels through the table as an int and is cast back in the test,
            // which spares declaring a second meta type.
            QTest::newRow(name) << int(type) << value << fits << number;
        };
        row("BYTE 255", FieldType::Byte, integer(255), true, 255);
        row("BYTE 256", FieldType::Byte, integer(256), false, 0);
        row("BYTE -1", FieldType::Byte, integer(-1), false, 0);
        row("SHORT 32767", FieldType::Short, integer(32767), true, 32767);
        row("SHORT -32768", FieldType::Short, integer(-32768), true, -32768);
        row("SHORT 32768", FieldType::Short, integer(32768), false, 0);
        row("SHORT -32769", FieldType::Short, integer(-32769), false, 0);
        row("LONG 2147483647", FieldType::Long, integer(2147483647), true, 2147483647);
        row("LONG 2147483648", FieldType::Long, integer(2147483648), false, 0);
        row("LONG -2147483649", FieldType::Long, integer(-2147483649), false, 0);
        row("LONG from a half rounds away from zero", FieldType::Long, real(-2.5), true, -3);
        row("LONG from a REAL beyond its range", FieldType::Long, real(3e9), false, 0);
        row("SHORT from a number as text", FieldType::Short, text("7"), true, 7);
        row("SHORT from a text that is no number", FieldType::Short, text("7x"), false, 0);
        row("BYTE from NULL", FieldType::Byte, ColumnValue{}, true, 0);
    }

    void wholeNumbers() {
        QFETCH(int, type);
        QFETCH(ColumnValue, value);
        QFETCH(bool, fits);
        QFETCH(qint64, number);
        const std::optional<std::int64_t> read = fieldValue(wholeColumn(FieldType(type)), value);
        // Rows that do not fit carry a 0 that means nothing, so the number is compared only after
        // the read is known to have produced one.
        QCOMPARE(read.has_value(), fits);
        if (fits)
            QCOMPARE(*read, number);
    }
};

QTEST_GUILESS_MAIN(CodecTest)
#include "tst_codec.moc"
