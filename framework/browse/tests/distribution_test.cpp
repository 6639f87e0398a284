// The key distribution: the 100 thumb stops built from the lowest and highest key value of a view,
// and the thumb position of a key field among them.

#include "framework/browse/distribution.h"

#include <QTest>

using namespace orv::browse;

namespace {

// Stops are numbered from 1 as in the expected lists, while the array starts at 0, so k = 1 reads
// element 0 and k = 100 reads element 99; k = 0 would wrap to a huge index.
QString stop(const Distribution& stops, int k) {
    return QString::fromLatin1(stops[static_cast<std::size_t>(k - 1)]);
}

} // namespace

class DistributionTest : public QObject {
    Q_OBJECT

private slots:
    void stops_data();
    void stops();
    void everyStopHasTheKeyWidth();
    void stopsNeverDescend();
    void thumb_data();
    void thumb();
};

// Each row fixes both ends, the step next to each end and the middle. The rows show which
// characters vary: "GARCIA LUIS" and "GARCIA PEDRO" share seven, the next four run from LUIS to
// PEDR, and one blank fills the width of 12. What follows those four in a key is dropped.
void DistributionTest::stops_data() {
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("expected"); // stops 1, 2, 50, 99, 100

    QTest::newRow("no common prefix, highest extended with Z")
        << QByteArray("ABBOT") << QByteArray("ZUNIGA") << 10
        << QStringList{"ABBO      ", "AIBY      ", "MUTS      ", "ZNKW      ", "ZUNI      "};
    QTest::newRow("shared prefix of seven characters")
        << QByteArray("GARCIA LUIS") << QByteArray("GARCIA PEDRO") << 12
        << QStringList{"GARCIA LUIS ", "GARCIA LVGT ", "GARCIA NLUN ", "GARCIA PDFI ", "GARCIA PEDR "};
    QTest::newRow("highest one letter, lowest's blanks add nothing")
        << QByteArray("A") << QByteArray("B") << 5
        << QStringList{"A    ", "AANS ", "AZRM ", "BZIZ ", "BZZZ "};
    // Only one character is left after the five-character prefix, so the stops run from blank to Z
    // in the sixth place and neighbours can be equal, as stops 99 and 100 are.
    QTest::newRow("a single value: prefix is the whole value")
        << QByteArray("PEREZ") << QByteArray("PEREZ") << 6
        << QStringList{"PEREZ ", "PEREZA", "PEREZM", "PEREZZ", "PEREZZ"};
    QTest::newRow("a blank inside the four counts as N + 1")
        << QByteArray("AB CD") << QByteArray("AC") << 5
        << QStringList{"AB CD", "ACAJL", "ACMIR", "ACZPE", "ACZZZ"};
    QTest::newRow("lower-case lowest keeps its prefix, upper-cases its four")
        << QByteArray("garcia") << QByteArray("gasol") << 8
        << QStringList{"gaRCIA  ", "gaRCSS  ", "gaRVRS  ", "gaSOAJ  ", "gaSOLZ  "};
}

void DistributionTest::stops() {
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(int, width);
    QFETCH(QStringList, expected);
    const Distribution stops = keyDistribution(low.toStdString(), high.toStdString(), width);
    // The order here must match the five values in the expected column, because the lists are
    // compared element by element.
    const QStringList actual{stop(stops, 1), stop(stops, 2), stop(stops, 50), stop(stops, 99),
                             stop(stops, 100)};
    QCOMPARE(actual, expected);
}

void DistributionTest::everyStopHasTheKeyWidth() {
    // Both ends are much shorter than 40, so the width can only come from padding.
    const Distribution stops = keyDistribution("A", "ZZZZZZZZZZZZZZZZZZZZ", 40);
    for (const std::string& each : stops)
        QCOMPARE(each.size(), std::size_t(40));
}

void DistributionTest::stopsNeverDescend() {
    const Distribution stops = keyDistribution("ALFARO", "ZAMORA", 40);
    // Equal neighbours are allowed, since close ends give repeated stops. The number printed on
    // failure is the 1-based number of the earlier stop of the pair.
    for (std::size_t k = 1; k < stops.size(); ++k)
        QVERIFY2(stops[k - 1] <= stops[k], qPrintable(QString::number(k)));
}

// The position is the number of the first stop not below the key, except that a key at or below
// stop 1 gives 0 and one above stop 100 gives 101. ABBOT is above ABBO but below stop 2, AIBY, so
// it gives 2.
void DistributionTest::thumb_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("position");

    QTest::newRow("below the first stop") << QByteArray("A") << 0;
    QTest::newRow("equal to the first stop") << QByteArray("ABBO") << 0;
    QTest::newRow("just above the first stop") << QByteArray("ABBOT") << 2;
    QTest::newRow("equal to stop 50") << QByteArray("MUTS") << 50;
    QTest::newRow("lower case compares upper-cased") << QByteArray("muts") << 50;
    QTest::newRow("equal to the last stop") << QByteArray("ZUNI") << 100;
    QTest::newRow("above every stop") << QByteArray("ZZ") << 101;
}

void DistributionTest::thumb() {
    QFETCH(QByteArray, key);
    QFETCH(int, position);
    // These are the ends and width of the first row of stops_data(), so the positions can be
    // checked against the stops listed there.
    const Distribution stops = keyDistribution("ABBOT", "ZUNIGA", 10);
    QCOMPARE(thumbPosition(stops, key.toStdString()), position);
}

QTEST_APPLESS_MAIN(DistributionTest)
#include "distribution_test.moc"
