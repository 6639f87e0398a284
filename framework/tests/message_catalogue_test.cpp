// The catalogue as data: which ids exist, which stop, how placeholders and error descriptions
// are filled in. The texts themselves are checked in real boxes (standard_message_test.cpp).

#include "framework/error_description.h"
#include "framework/message_catalogue.h"

#include <QTest>

#include <set>

using namespace orv;

// Lets FileErrorReport be a test data column for addColumn and QFETCH. The macro has to stand
// outside every namespace, hence the qualified name.
Q_DECLARE_METATYPE(orv::FileErrorReport)

class MessageCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void catalogueHoldsExactlyTheRaisedIds();
    void stopsFollowTheirAnswers_data();
    void stopsFollowTheirAnswers();
    void placeholderValuesAreNotScannedAgain();
    void describesErrors_data();
    void describesErrors();
};

namespace {
const QString Error = QStringLiteral("File Not Found (2)");
} // namespace

void MessageCatalogueTest::catalogueHoldsExactlyTheRaisedIds() {
    std::set<int> ids;
    // Collected into a set, so the order of the catalogue's entries does not matter to the
    // comparison.
    for (const auto* entry = standardMessagesBegin(); entry != standardMessagesEnd(); ++entry)
        ids.insert(entry->id);
    const std::set<int> raised{1,  2,  3,  4,  5,  11, 14, 15, 16, 17, 18, 19, 20,
                               21, 24, 26, 27, 28, 30, 32, 33, 34, 35, 36, 38};
    QCOMPARE(ids, raised);
    // 22 lies between ids that exist, so the lookup has to match exactly and not settle for a
    // neighbour.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, standardMessageEntry(22));
}

// An empty stopText marks a row that returns to its caller. Id 2 appears twice because its outcome
// depends on the button: 4 (No) stops, 2 (Yes) goes on.
void MessageCatalogueTest::stopsFollowTheirAnswers_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stopText");

    QTest::newRow("1 stops") << 1 << 1 << "Invalid File!";
    QTest::newRow("2 answered no stops") << 2 << 4 << "Invalid Key!";
    QTest::newRow("2 answered yes returns") << 2 << 2 << QString();
    QTest::newRow("3 stops") << 3 << 1 << "Error Rebuilding Key!";
    QTest::newRow("4 stops") << 4 << 1 << "File Creation Error!";
    QTest::newRow("5 stops") << 5 << 1 << "File Creation Error!";
    QTest::newRow("30 returns to its caller") << 30 << 1 << QString();
    QTest::newRow("35 returns") << 35 << 1 << QString();
}

void MessageCatalogueTest::stopsFollowTheirAnswers() {
    QFETCH(int, id);
    QFETCH(int, button);
    QFETCH(QString, stopText);
    const StandardMessageEntry& entry = standardMessageEntry(id);
    QCOMPARE(stopsAfter(entry, button), !stopText.isEmpty());
    // Compared just for rows that stop: entry 2 has its stop text even when the answer is Yes and
    // the row expects none.
    if (!stopText.isEmpty())
        QCOMPARE(QString::fromUtf8(entry.stopText), stopText);
}

// The values look like placeholders themselves. Replacing one after the other would turn "{text2}"
// into "{error}" and that into "File Not Found (2)"; both must come out as they were passed.
void MessageCatalogueTest::placeholderValuesAreNotScannedAgain() {
    const QString text = composeStandardMessageText(standardMessageEntry(11), Error, "{text2}", "{error}");
    QCOMPARE(text, QStringLiteral("The value for {text2} must be found in the {error} file."));
}

void MessageCatalogueTest::describesErrors_data() {
    QTest::addColumn<FileErrorReport>("kept");
    QTest::addColumn<FileErrorReport>("current");
    QTest::addColumn<QString>("description");

    const FileErrorReport none;
    const FileErrorReport notFound{35, "Record Not Found", 0, {}};
    const FileErrorReport locked{32, "File Is Already Locked      ", 0, {}};
    // Code 90 is described by the driver's code and text, so this reads "No space left on device
    // (28)" and not "File System Error (90)".
    const FileErrorReport diskFull{90, "File System Error", 28, "No space left on device"};
    const FileErrorReport changed{89, "Record Changed By Another Station", 0, {}};

    QTest::newRow("current error") << none << notFound << "Record Not Found (35)";
    QTest::newRow("current text clipped") << none << locked << "File Is Already Locked (32)";
    QTest::newRow("current 90 uses the driver") << none << diskFull << "No space left on device (28)";
    QTest::newRow("kept error first") << changed << notFound << "Record Changed By Another Station (89)";
    QTest::newRow("kept 90 uses the driver") << diskFull << notFound << "No space left on device (28)";
    // The limit covers the whole description: 200 characters plus " (5)" are cut to 150, and the
    // code is lost with the rest.
    QTest::newRow("cut to 150") << none << FileErrorReport{5, QString(200, 'x'), 0, {}} << QString(150, 'x');
    // Shows the order of the two steps. The cut at 150 leaves 140 x and 10 blanks, which clipping
    // then removes; clipping first would find "tail (5)" at the end and leave the blanks in.
    QTest::newRow("cut then clipped")
        << none << FileErrorReport{5, QString(140, 'x') + QString(20, ' ') + "tail", 0, {}}
        << QString(140, 'x');
}

void MessageCatalogueTest::describesErrors() {
    QFETCH(FileErrorReport, kept);
    QFETCH(FileErrorReport, current);
    QTEST(composeErrorDescription(kept, current), "description");
}

// No application object is created, as these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(MessageCatalogueTest)
#include "message_catalogue_test.moc"
