// Code generation: the number a code stands for, its numeral, and the free code found in the file.

#include "data/inventar.h"
#include "inventory/products/code_generation.h"
#include "product_fixture.h"
#include "store/store.h"

#include <QTest>

using namespace orv;
using namespace orv::inventory;
using orv::data::INV;
using test::Product;

namespace {

// Products with these codes, described "P" + a running number so that their description order is
// the order given; the first one's description is "P000".
std::vector<Product> productsCoded(const QStringList& codes) {
    // The running number is padded to three digits with zeros, so "P010" sorts after "P009" as
    // text. Without the padding "P10" would come before "P2", and the rows that pick a start
    // product by its description would start from another one.
    std::vector<Product> products;
    for (int i = 0; i < codes.size(); ++i)
        products.push_back(
            {.codigo = codes[i], .descripcion = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))});
    return products;
}

// Both ends are included: numbered(10, 480, 10) gives the 48 codes 10, 20, ... 480. The step must
// be positive, or the loop would not end as intended.
QStringList numbered(int from, int to, int step) {
    QStringList codes;
    for (int code = from; code <= to; code += step)
        codes.append(QString::number(code));
    return codes;
}

} // namespace

// The two conversions are tested on plain text, the search for a free code on a small `inventar`
// file, and the whole generation on the record buffer. QtTest runs init and cleanup around each
// data row, so no row sees the products of another.
class CodeGenerationTest : public QObject {
    Q_OBJECT

private slots:
    void init() { environment = std::make_unique<form::test::FormEnvironment>(); }
    void cleanup() { environment.reset(); }

    // The number is read from the front of the code and ends at the first character that can't
    // continue it: "12B" gives 12 and "1.2.3" gives 1.2. A code that doesn't begin with a number,
    // such as "A7", counts as 0.
    void numberOfCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::newRow("blank") << ""
                               << "0";
        QTest::newRow("plain") << "35"
                               << "35";
        QTest::newRow("letter first") << "A7"
                                      << "0";
        QTest::newRow("letters after digits") << "12B"
                                              << "12";
        QTest::newRow("negative with fraction") << "-3.5"
                                                << "-3.5";
        QTest::newRow("leading blanks") << "  40"
                                        << "40";
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        QTest::newRow("fraction's trailing zeros") << "1.50"
                                                   << "1.5";
        QTest::newRow("fraction of zeros") << "8.00"
                                           << "8";
        QTest::newRow("fraction with a leading zero") << "3.05"
                                                      << "3.05";
        // A point needs digits on both sides. With none after it the whole part stands alone (5),
        // and with none before it, as in ".5" below, there is no number at all and the result is
        // 0.
        QTest::newRow("point without digits") << "5.X"
                                              << "5";
        QTest::newRow("point first") << ".5"
                                     << "0";
        QTest::newRow("minus alone") << "-"
                                     << "0";
        // Zero has one numeral, without a sign, while "-0.25" below keeps its minus although its
        // whole part is zero.
        QTest::newRow("minus zero") << "-0"
                                    << "0";
        QTest::newRow("small negative fraction") << "-0.25"
                                                 << "-0.25";
        QTest::newRow("second point ends the number") << "1.2.3"
                                                      << "1.2";
        // Twelve digits must come back digit for digit, neither rounded nor written with an
        // exponent.
        QTest::newRow("twelve digits") << "999999999999"
                                       << "999999999999";
    }
    // The two functions are checked as a pair: the text is turned into a number and the number
    // back into its shortest numeral.
    void numberOfCode() {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QCOMPARE(codeNumeral(codeNumber(code)), number);
    }

    // The expected code is the number of a start product plus 10, and 10 more as long as the
    // result is taken. With 35 and 45 in the file the steps are 35, 45 (taken), 55. An empty file
    // starts from 0 and gives 10.
    void freeCode_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty file") << QStringList() << "ANY"
                                    << "10";
        QTest::newRow("35 with 45 taken") << QStringList{"35", "45"} << "P000"
                                          << "55";
        // "P000X" falls between P000 (code 10) and P001 (code 35). The search starts from the next
        // product, so it tries 45 (taken) and then 55; starting from 10 it would have given 20.
        QTest::newRow("description between products") << QStringList{"10", "35", "45"} << "P000X"
                                                      << "55";
        QTest::newRow("description in other case") << QStringList{"35", "45"} << "p000"
                                                   << "55";
        // No product follows "Z", so the last one by description is the start: P001 with code 10,
        // which gives 20. Starting from 35 would give 45.
        QTest::newRow("after the last description") << QStringList{"35", "10"} << "Z"
                                                    << "20";
        QTest::newRow("A7 counts from 0") << QStringList{"A7", "10", "20"} << "P000"
                                          << "30";
        QTest::newRow("12B counts from 12") << QStringList{"12B", "22"} << "P000"
                                            << "32";
        QTest::newRow("negative fraction") << QStringList{"-3.5", "6.5"} << "P000"
                                           << "16.5";
        // Codes sort as text, so 200, 2000 and 201 stand between 20 and 30. They must be passed
        // over without being mistaken for the candidates: 20 taken, 30 taken, 40 free.
        QTest::newRow("longer codes between candidates")
            << QStringList{"10", "20", "200", "2000", "201", "30"} << "P000"
            << "40";
        QTest::newRow("dense run past new lengths") << numbered(10, 1000, 10) << "P000"
                                                    << "1010";
        // "P050" is the 51st product, code 510, so the candidates run from 520 up to 1000 before
        // 1010 is free.
        QTest::newRow("dense run from its middle") << numbered(10, 1000, 10) << "P050"
                                                   << "1010";
        QTest::newRow("gap in a dense run") << (numbered(10, 480, 10) + numbered(500, 1000, 10)) << "P000"
                                            << "490";
        // The 91 codes 2000 to 2090 stand between 20 and 30 in text order. The free 30 must be
        // found beyond them, and in the next row the taken 30 must be noticed.
        QTest::newRow("many codes before the next candidate")
            << (QStringList{"10", "20"} + numbered(2000, 2090, 1)) << "P000"
            << "30";
        QTest::newRow("many codes before a taken candidate")
            << (QStringList{"10", "20", "30"} + numbered(2000, 2090, 1)) << "P000"
            << "40";
        // 999999999995 + 10 is 1000000000005, thirteen digits. The result is then an empty code,
        // and freeCode still reports no error.
        QTest::newRow("candidates outgrow the code") << QStringList{"999999999995"} << "P000"
                                                     << "";
    }
    // The file has to be open before freeCode is called, and the call must leave its HELD option
    // at OFF.
    void freeCode() {
        QFETCH(QStringList, codes);
        QFETCH(QString, description);
        QFETCH(QString, code);
        test::createProducts(productsCoded(codes));
        QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
        const GeneratedCode generated = inventory::freeCode(description);
        QCOMPARE(generated.error, store::ErrorCode::None);
        QCOMPARE(generated.code, code);
        QCOMPARE(store::sendOption(data::inventarFile, QStringLiteral("HELD")), QStringLiteral("OFF"));
        store::close(data::inventarFile);
    }

    // The record as typed and primed stays, with the code set; the file is left as it was.
    void generateCodeKeepsTheTypedRecord() {
        // The typed description equals that of the stored product 35, so the new code is 35 + 10 =
        // 45.
        test::createProducts(productsCoded({"35"}));
        QCOMPARE(store::open(data::inventarFile), store::ErrorCode::None);
        // The decimals are spelled out as "0.00" because the products are compared as text and
        // productInBuffer writes a zero price that way; an empty string would not match.
        const Product typed{.descripcion = "P000",
                            .linea = "LIN",
                            .proveedor = "PRO",
                            .pvp = "0.00",
                            .cto = "0.00",
                            .bspvp = "0.00",
                            .bscto = "0.00",
                            .descext = "largo"};
        test::putProductInBuffer(typed);
        QCOMPARE(generateCode(), store::ErrorCode::None);
        Product expected = typed;
        expected.codigo = "45";
        QCOMPARE(test::productInBuffer(), expected);
        // Generating a code searches the file, but no record may remain the current one, and the
        // record count below shows that nothing was added.
        QCOMPARE(store::recordId(data::inventarFile), 0);
        QCOMPARE(store::records(data::inventarFile), 1);
        store::close(data::inventarFile);
    }

private:
    std::unique_ptr<form::test::FormEnvironment> environment;
};

QTEST_MAIN(CodeGenerationTest)
#include "code_generation_test.moc"
