// The price rules of an invoice line on their own: whole-number prices, the margin the whole price
// really gives, the cost from a price, the final price, and what cannot be computed.

#include "inventory/receiving/price_rules.h"

#include <QTest>

using namespace orv;
using namespace orv::inventory;

namespace {

// Lets a cost be written as a plain literal; the data rows go through QString columns instead.
Decimal d(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text));
}

// Folds a missing result into the word "none", so one text column can expect either a number or no
// result. The comparison is on text, so the two decimals count as well: "20" would not match
// "20.00".
QString text(const std::optional<Decimal>& value) {
    return value ? value->toString() : QStringLiteral("none");
}

} // namespace

// Qt Test runs each test slot once per row of the slot named like it with _data added. The slots
// carry the names of the functions they test, so the calls inside the class need the inventory::
// prefix; without it the slot itself would be found.
class PriceRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The column "given" is the margin worked back from the whole price, which differs from the
    // margin asked for as soon as rounding moves the price.
    void priceFromMargin_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("given");
        // 100 / 0.7 = 142.857… → 142.86 → 143; 100 - 100 / 143 * 100 = 30.069…
        QTest::newRow("cost 100 margin 30") << "100.00" << "30.00" << "143.00" << "30.07";
        // 120 / 0.8 is exactly 150, so nothing is rounded and the margin comes back unchanged.
        QTest::newRow("exact price") << "120.00" << "20.00" << "150.00" << "20.00";
        // 10 / 0.75 = 13.333… → 13.33 → 13; 100 - 10 / 13 * 100 = 23.076…
        QTest::newRow("fraction below a half") << "10.00" << "25.00" << "13.00" << "23.08";
        // 0.99 / 0.5 = 1.98 → 2
        QTest::newRow("fraction above a half") << "0.99" << "50.00" << "2.00" << "50.50";
        // 2.25 / 0.5 = 4.50 → 5: a half goes up
        QTest::newRow("half") << "2.25" << "50.00" << "5.00" << "55.00";
        // 99.40 goes down to 99, below the cost: 100 - 99.40 / 99 * 100 = -0.404…, so a margin of
        // zero can come back negative.
        QTest::newRow("no margin") << "99.40" << "0.00" << "99.00" << "-0.40";
        // the cents are rounded before the whole number is taken: 2.4984… → 2.50 → 3
        QTest::newRow("cents rounded first") << "2.00" << "19.95" << "3.00" << "33.33";
        // a negative margin gives a price below the cost
        QTest::newRow("negative margin") << "100.00" << "-25.00" << "80.00" << "-25.00";
        // cost 0: the price is 0 and the margin cannot be worked out from it: kept
        QTest::newRow("no cost") << "0.00" << "30.00" << "0.00" << "30.00";
    }
    void priceFromMargin() {
        QFETCH(QString, cost);
        QFETCH(QString, margin);
        QFETCH(QString, price);
        QFETCH(QString, given);
        const std::optional<PriceAndMargin> priced =
            inventory::priceFromMargin(Decimal::fromString(cost), Decimal::fromString(margin));
        // QVERIFY leaves the slot when there is no result, so the lines below do not dereference
        // an empty optional.
        QVERIFY(priced);
        QCOMPARE(priced->price.toString(), price);
        QCOMPARE(priced->margin.toString(), given);
    }

    // A margin of 100 divides by zero; above it the price would be negative.
    void marginOfAHundredOrMoreGivesNoPrice_data() {
        QTest::addColumn<QString>("margin");
        QTest::newRow("100") << "100.00";
        // 50 / (1 - 1.5) would be -100.
        QTest::newRow("150") << "150.00";
    }
    void marginOfAHundredOrMoreGivesNoPrice() {
        QFETCH(QString, margin);
        QVERIFY(!inventory::priceFromMargin(d("50.00"), Decimal::fromString(margin)));
    }

    // The margin is a share of the price, not of the cost: 30 earned on a price of 150 is 20,
    // where a share of the cost 120 would be 25.
    void marginFromPrice_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("margin");
        QTest::newRow("120 at 150") << "120.00" << "150.00" << "20.00";
        // 0.01 / 8 * 100 = 0.125, and 100 - 0.125 = 99.875 goes up to 99.88.
        QTest::newRow("rounded half away") << "0.01" << "8.00" << "99.88";
        QTest::newRow("below cost") << "150.00" << "100.00" << "-50.00";
        // A margin of 100 is a valid result here, although priceFromMargin gives no price for it.
        QTest::newRow("no cost") << "0.00" << "10.00" << "100.00";
        // The price is the divisor, so a price of zero leaves no margin to give.
        QTest::newRow("no price") << "10.00" << "0.00" << "none";
    }
    void marginFromPrice() {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, margin);
        QCOMPARE(text(inventory::marginFromPrice(Decimal::fromString(cost), Decimal::fromString(price))), margin);
    }

    void totalCostFromPrice_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("total");
        // 150 * 0.8 = 120 for one piece, times 10.
        QTest::newRow("price 150 margin 20 quantity 10") << "150.00" << "20.00" << 10 << "1200.00";
        // 9.99 * 0.6667 * 3 = 19.98099…
        QTest::newRow("rounded to cents") << "9.99" << "33.33" << 3 << "19.98";
        // The quantity only multiplies here, so zero gives a real total of 0.00; in unitCost it
        // divides and gives no result.
        QTest::newRow("no quantity") << "150.00" << "20.00" << 0 << "0.00";
    }
    void totalCostFromPrice() {
        QFETCH(QString, price);
        QFETCH(QString, margin);
        QFETCH(int, quantity);
        QFETCH(QString, total);
        QCOMPARE(inventory::totalCostFromPrice(Decimal::fromString(price), Decimal::fromString(margin), quantity)
                     .toString(),
                 total);
    }

    void unitCost_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("cost");
        QTest::newRow("1200 for 10") << "1200.00" << 10 << "120.00";
        // 10 / 16 = 0.625, a half cent that goes up.
        QTest::newRow("rounded half away") << "10.00" << 16 << "0.63";
        QTest::newRow("thirds") << "10.00" << 3 << "3.33";
        QTest::newRow("two thirds") << "20.00" << 3 << "6.67";
        // With both total and quantity negative the signs cancel, and the cost of a piece stays
        // positive.
        QTest::newRow("returned goods") << "-10.00" << -4 << "2.50";
        QTest::newRow("no quantity") << "10.00" << 0 << "none";
    }
    void unitCost() {
        QFETCH(QString, total);
        QFETCH(int, quantity);
        QFETCH(QString, cost);
        QCOMPARE(text(inventory::unitCost(Decimal::fromString(total), quantity)), cost);
    }

    void finalPrice_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("final");
        // The tax is a percentage added on top: 143 * 1.12 = 160.16.
        QTest::newRow("143 with tax 12") << "143.00" << "12.00" << "160.16";
        QTest::newRow("exempt") << "143.00" << "0.00" << "143.00";
        // 0.50 * 1.05 = 0.525, again a half cent that goes up.
        QTest::newRow("rounded half away") << "0.50" << "5.00" << "0.53";
        QTest::newRow("tax with cents") << "100.00" << "16.50" << "116.50";
    }
    void finalPrice() {
        QFETCH(QString, price);
        QFETCH(QString, tax);
        QFETCH(QString, final);
        QCOMPARE(inventory::finalPrice(Decimal::fromString(price), Decimal::fromString(tax)).toString(), final);
    }
};

// The class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(PriceRulesTest)
#include "price_rules_test.moc"
