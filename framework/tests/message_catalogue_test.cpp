// The catalogue text for text: every message with sample texts, against the texts as the users
// must read them.

#include "framework/error_description.h"
#include "framework/message_catalogue.h"

#include <QTest>

#include <set>

using namespace orv;

Q_DECLARE_METATYPE(orv::MessageIcon)
Q_DECLARE_METATYPE(orv::FileErrorReport)

class MessageCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void composesEveryMessage_data();
    void composesEveryMessage();
    void catalogueHoldsExactlyTheRaisedIds();
    void stopsFollowTheirAnswers_data();
    void stopsFollowTheirAnswers();
    void placeholderValuesAreNotScannedAgain();
    void describesErrors_data();
    void describesErrors();
};

namespace {
const QString Error = QStringLiteral("File Not Found (2)");
const QString Name = QStringLiteral("/srv/tienda/orvanel.db\\!proveedo");
constexpr auto Info = MessageIcon::Information;
constexpr auto Warn = MessageIcon::Exclamation;
} // namespace

void MessageCatalogueTest::composesEveryMessage_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");

    QTest::newRow("1 invalid file") << 1 << Name << QString() << "Invalid File"
                                    << "Error: (File Not Found (2)) accessing " + Name +
                                           ".  Press OK to end this application."
                                    << Info << 1 << 1;
    QTest::newRow("2 invalid key") << 2 << Name << QString() << "Invalid Key"
                                   << Name + " key file is invalid.  Do you want to rebuild the key?" << Warn
                                   << 6 << 2;
    QTest::newRow("3 key rebuild error")
        << 3 << Name << QString() << "Key Rebuild Error"
        << "Error: (File Not Found (2)) repairing key for " + Name + ".  Press OK to end this application."
        << Info << 1 << 1;
    QTest::newRow("4 file creation error")
        << 4 << Name << QString() << "File Creation Error"
        << "Error: (File Not Found (2)) creating " + Name + ".  Press OK to end this application." << Info
        << 1 << 1;
    QTest::newRow("5 opening created file")
        << 5 << Name << QString() << "File Creation Error"
        << "Error: (File Not Found (2)) opening created file:" + Name + ".  Press OK to end this application."
        << Info << 1 << 1;
    QTest::newRow("11 field contents")
        << 11 << "PRO:LINEA"
        << "lineas"
        << "Field Contents Error"
        << "The value for PRO:LINEA must be found in the lineas file." << Info << 1 << 1;
    QTest::newRow("14 record insert")
        << 14 << QString() << QString() << "Record Insert Error"
        << "An error was experienced during the update of record.  Error: File Not Found (2)." << Info << 1
        << 1;
    QTest::newRow("15 update operation")
        << 15 << "proveedo" << QString() << "Update Operation Error"
        << "An error (File Not Found (2)) was experienced when attempting to update a record from the file.  "
           "Probable Cause: proveedo."
        << Info << 1 << 1;
    QTest::newRow("16 record update retry")
        << 16 << QString() << QString() << "Record Update Error"
        << "An error was experienced changing this record.  Do you want to try to save again?" << Info << 70
        << 64;
    QTest::newRow("17 delete operation")
        << 17 << "proveedo" << QString() << "Delete Operation Error"
        << "An error (File Not Found (2)) was experienced when attempting to delete a record from the file "
           "proveedo."
        << Info << 1 << 1;
    QTest::newRow("18 delete retry")
        << 18 << QString() << QString() << "Record Update Error"
        << "An error was experienced deleting this record.  Do you want to try to save again?" << Info << 70
        << 64;
    QTest::newRow("19 inserts refused")
        << 19 << QString() << QString() << "Invalid Request"
        << "This procedure was called to insert a record, however inserts are not allowed for this "
           "procedure.  Press OK to return to the calling procedure"
        << Info << 1 << 1;
    QTest::newRow("20 changes refused")
        << 20 << QString() << QString() << "Invalid Request"
        << "This procedure was called to change a record, however changes are not allowed for this "
           "procedure.  Press OK to return to the calling procedure"
        << Info << 1 << 1;
    QTest::newRow("21 deletions refused")
        << 21 << QString() << QString() << "Invalid Request"
        << "This procedure was called to delete a record, however deletions are not allowed for this "
           "procedure.  Press OK to return to the calling procedure"
        << Info << 1 << 1;
    QTest::newRow("24 duplicate key")
        << 24 << "pro:CODKEY" << QString() << "Duplicate Key Error"
        << "Adding this record creates a duplicate entry for the key:pro:CODKEY" << Info << 1 << 1;
    QTest::newRow("26 file load error")
        << 26 << "uso.txt" << QString() << "File Load Error"
        << "uso.txt File Load Error.  Error: File Not Found (2)." << Info << 1 << 1;
    QTest::newRow("27 cancel loading")
        << 27 << "uso.txt" << QString() << "Cancel Request"
        << "Are you certain you want to stop loading uso.txt?" << Warn << 65 << 64;
    QTest::newRow("28 empty text file")
        << 28 << "uso.txt" << QString() << "File Load Error"
        << "uso.txt File Load Error.  The file you've requested contains no text." << Info << 1 << 1;
    QTest::newRow("30 file access") << 30 << Name << QString() << "File Access Error"
                                    << "File (" + Name + ") could not be opened.  Error: File Not Found (2)."
                                    << Info << 1 << 1;
    QTest::newRow("32 confirm delete")
        << 32 << QString() << QString() << "Confirm Delete"
        << "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record."
        << Warn << 65 << 64;
    QTest::newRow("33 update cancelled")
        << 33 << QString() << QString() << "Update Cancelled"
        << "Do you want to save the changes to this record?" << Warn << 70 << 4;
    QTest::newRow("34 framing update")
        << 34 << "Update"
        << "proveedo"
        << "Transaction Framing Error"
        << "Error: (File Not Found (2)) attempting to frame the update transaction on proveedo.  Update "
           "transaction cancelled."
        << Info << 1 << 1;
    QTest::newRow("34 framing delete")
        << 34 << "Delete"
        << "lineas"
        << "Transaction Framing Error"
        << "Error: (File Not Found (2)) attempting to frame the delete transaction on lineas.  Delete "
           "transaction cancelled."
        << Info << 1 << 1;
    QTest::newRow("35 record retrieval")
        << 35 << "proveedo" << QString() << "Record Retrieval Error"
        << "Error: (File Not Found (2)) attempting to access a record from the proveedo file.  Returning to "
           "previous window."
        << Info << 1 << 1;
    QTest::newRow("36 view open")
        << 36 << QString() << QString() << "View Open Error"
        << "Error: (File Not Found (2)) attempting to open the current VIEW. Filter and Range Limits ignored."
        << Info << 1 << 1;
    QTest::newRow("38 record not updated")
        << 38 << QString() << QString() << "Record Was Not Updated"
        << "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
           "Button or Ctrl+' to recall your changes."
        << Info << 1 << 1;
}

void MessageCatalogueTest::composesEveryMessage() {
    QFETCH(int, id);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    const StandardMessageEntry& entry = standardMessageEntry(id);
    QTEST(QString::fromUtf8(entry.caption), "caption");
    QTEST(composeStandardMessageText(entry, Error, text1, text2), "text");
    QTEST(entry.icon, "icon");
    QTEST(int(entry.buttons), "buttons");
    QTEST(int(entry.defaultButton), "defaultButton");
}

void MessageCatalogueTest::catalogueHoldsExactlyTheRaisedIds() {
    std::set<int> ids;
    for (const auto* entry = standardMessagesBegin(); entry != standardMessagesEnd(); ++entry)
        ids.insert(entry->id);
    const std::set<int> raised{1,  2,  3,  4,  5,  11, 14, 15, 16, 17, 18, 19, 20,
                               21, 24, 26, 27, 28, 30, 32, 33, 34, 35, 36, 38};
    QCOMPARE(ids, raised);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, standardMessageEntry(22));
}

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
    if (!stopText.isEmpty())
        QCOMPARE(QString::fromUtf8(entry.stopText), stopText);
}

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
    const FileErrorReport diskFull{90, "File System Error", 28, "No space left on device"};
    const FileErrorReport changed{89, "Record Changed By Another Station", 0, {}};

    QTest::newRow("current error") << none << notFound << "Record Not Found (35)";
    QTest::newRow("current text clipped") << none << locked << "File Is Already Locked (32)";
    QTest::newRow("current 90 uses the driver") << none << diskFull << "No space left on device (28)";
    QTest::newRow("kept error first") << changed << notFound << "Record Changed By Another Station (89)";
    QTest::newRow("kept 90 uses the driver") << diskFull << notFound << "No space left on device (28)";
    QTest::newRow("cut to 150") << none << FileErrorReport{5, QString(200, 'x'), 0, {}} << QString(150, 'x');
    QTest::newRow("cut then clipped")
        << none << FileErrorReport{5, QString(140, 'x') + QString(20, ' ') + "tail", 0, {}}
        << QString(140, 'x');
}

void MessageCatalogueTest::describesErrors() {
    QFETCH(FileErrorReport, kept);
    QFETCH(FileErrorReport, current);
    QTEST(composeErrorDescription(kept, current), "description");
}

QTEST_APPLESS_MAIN(MessageCatalogueTest)
#include "message_catalogue_test.moc"
