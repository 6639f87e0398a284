// Standard messages as the user sees them: every message of the catalogue text for text in a real
// box, the error description, the kept file error and the stops.

#include "framework_fixture.h"

#include "data/proveedo.h"
#include "framework/standard_message.h"
#include "storage/messages.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/testing/ui_testing.h"

#include <QMessageBox>
#include <QTest>

#include <optional>

using namespace orv;

// Makes StoreError usable as a column of the error table below. The macro specialises a Qt
// template, so it stands at global scope and spells out the full type name.
Q_DECLARE_METATYPE(orv::store::StoreError)
using orv::framework::testing::answerMessage;
using orv::framework::testing::Environment;

namespace {

// What the task of a test does: set the current error, optionally keep it, raise one message.
struct Call {
    int id = 0;
    QString text1;
    QString text2;
    // Becomes the current error just before the message is raised. A default one stands for an
    // operation that succeeded.
    store::StoreError error;
    bool keep = false;
    // Read only when keep is set: it overwrites the current error once the first one has been
    // kept, as later file operations would.
    store::StoreError errorAfterKeeping;
    // Empty until StandardMessage hands back an answer. A message that ends in a halt leaves it
    // empty, which is how stops() tells the two endings apart.
    std::optional<std::int32_t> answer;
};
// Shared by the test and its task, since startTask gets a plain function with no arguments: input
// goes in and the answer comes out through here.
Call call;

Proc raiseMessage() {
    store::setCurrentError(call.error);
    if (call.keep) {
        // Keeps the first error, then replaces the current one. If the message still shows the
        // first, it took it from the kept report and not from the store.
        KeepFileError();
        store::setCurrentError(call.errorAfterKeeping);
    }
    const std::int32_t answer = co_await StandardMessage(call.id, call.text1, call.text2);
    call.answer = answer;
}

// Replaces the whole record before the task starts, so the answer of an earlier message in the
// same test cannot be mistaken for the new one. The returned id is what the test waits on.
TaskId startMessage(Call made) {
    call = std::move(made);
    return startTask(QStringLiteral("Messages"), &raiseMessage);
}

// The doubled backslash is one character in the string, so the messages are expected to show the
// name with a single one.
const QString Name = QStringLiteral("/srv/tienda/orvanel.db\\!proveedo");
// Held as int because Qt Test checks a streamed value against its column type: the bare enum
// constant would not match an int column, nor box.icon in QTEST.
constexpr int Info = QMessageBox::Information;
constexpr int Warn = QMessageBox::Warning;

} // namespace

// Qt Test calls a slot once for each row of the slot with the same name and the suffix _data; the
// slots without such a partner run once. Each run builds its own Environment first, then starts a
// task that raises the message and plays the user by answering the box.
class StandardMessageTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryMessage_data();
    void showsEveryMessage();
    void describesTheError_data();
    void describesTheError();
    void keptErrorIsShownOnce_data();
    void keptErrorIsShownOnce();
    void keepFileErrorRollsTheFrameBack();
    void stops_data();
    void stops();
    void fileOpeningMessagesComeHere();
};

// One row for each message, plus a second for 34 and one for trailing blanks. The buttons column
// adds up button values: 6 is 4 + 2, 65 is 64 + 1 and 70 is 64 + 4 + 2. The default button has to
// be one of the values in the sum, because the test presses it.
void StandardMessageTest::showsEveryMessage_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");

    // The description expected for the FileNotFound error that showsEveryMessage sets for each
    // row. Rows whose text lacks it check that the message leaves the error out.
    const QString E = "File Not Found (2)";
    // Bare literals may fill QString columns because Qt Test converts a streamed const char* to
    // QString.
    QTest::newRow("1 invalid file") << 1 << Name << QString() << "Invalid File"
                                    << "Error: (" + E + ") accessing " + Name +
                                           ".  Press OK to end this application."
                                    << Info << 1 << 1;
    QTest::newRow("2 invalid key") << 2 << Name << QString() << "Invalid Key"
                                   << Name + " key file is invalid.  Do you want to rebuild the key?" << Warn
                                   << 6 << 2;
    QTest::newRow("3 key rebuild error")
        << 3 << Name << QString() << "Key Rebuild Error"
        << "Error: (" + E + ") repairing key for " + Name + ".  Press OK to end this application." << Info
        << 1 << 1;
    QTest::newRow("4 file creation error")
        << 4 << Name << QString() << "File Creation Error"
        << "Error: (" + E + ") creating " + Name + ".  Press OK to end this application." << Info << 1 << 1;
    // There is no blank after the colon in the expected text. The comparison is exact, so the
    // spacing counts as part of the message.
    QTest::newRow("5 opening created file")
        << 5 << Name << QString() << "File Creation Error"
        << "Error: (" + E + ") opening created file:" + Name + ".  Press OK to end this application." << Info
        << 1 << 1;
    // Uses both texts: the first is the field, the second the file it is looked up in.
    QTest::newRow("11 field contents")
        << 11 << "PRO:LINEA"
        << "lineas"
        << "Field Contents Error"
        << "The value for PRO:LINEA must be found in the lineas file." << Info << 1 << 1;
    QTest::newRow("14 record insert")
        << 14 << QString() << QString() << "Record Insert Error"
        << "An error was experienced during the update of record.  Error: " + E + "." << Info << 1 << 1;
    // The first text lands after "Probable Cause", while "the file" earlier in the sentence stays
    // without a name.
    QTest::newRow("15 update operation") << 15 << "proveedo" << QString() << "Update Operation Error"
                                         << "An error (" + E +
                                                ") was experienced when attempting to update a record from "
                                                "the file.  Probable Cause: proveedo."
                                         << Info << 1 << 1;
    QTest::newRow("16 record update retry")
        << 16 << QString() << QString() << "Record Update Error"
        << "An error was experienced changing this record.  Do you want to try to save again?" << Info << 70
        << 64;
    QTest::newRow("17 delete operation")
        << 17 << "proveedo" << QString() << "Delete Operation Error"
        << "An error (" + E + ") was experienced when attempting to delete a record from the file proveedo."
        << Info << 1 << 1;
    // Shares its caption with message 16, although it is raised for a deletion; only the text
    // tells the two apart.
    QTest::newRow("18 delete retry")
        << 18 << QString() << QString() << "Record Update Error"
        << "An error was experienced deleting this record.  Do you want to try to save again?" << Info << 70
        << 64;
    QTest::newRow("19 inserts refused") << 19 << QString() << QString() << "Invalid Request"
                                        << "This procedure was called to insert a record, however inserts "
                                           "are not allowed for this procedure.  "
                                           "Press OK to return to the calling procedure"
                                        << Info << 1 << 1;
    QTest::newRow("20 changes refused") << 20 << QString() << QString() << "Invalid Request"
                                        << "This procedure was called to change a record, however changes "
                                           "are not allowed for this procedure.  "
                                           "Press OK to return to the calling procedure"
                                        << Info << 1 << 1;
    QTest::newRow("21 deletions refused") << 21 << QString() << QString() << "Invalid Request"
                                          << "This procedure was called to delete a record, however "
                                             "deletions are not allowed for this procedure.  "
                                             "Press OK to return to the calling procedure"
                                          << Info << 1 << 1;
    QTest::newRow("24 duplicate key")
        << 24 << "pro:CODKEY" << QString() << "Duplicate Key Error"
        << "Adding this record creates a duplicate entry for the key:pro:CODKEY" << Info << 1 << 1;
    QTest::newRow("26 file load error") << 26 << "uso.txt" << QString() << "File Load Error"
                                        << "uso.txt File Load Error.  Error: " + E + "." << Info << 1 << 1;
    QTest::newRow("27 cancel loading")
        << 27 << "uso.txt" << QString() << "Cancel Request"
        << "Are you certain you want to stop loading uso.txt?" << Warn << 65 << 64;
    QTest::newRow("28 empty text file")
        << 28 << "uso.txt" << QString() << "File Load Error"
        << "uso.txt File Load Error.  The file you've requested contains no text." << Info << 1 << 1;
    QTest::newRow("30 file access") << 30 << Name << QString() << "File Access Error"
                                    << "File (" + Name + ") could not be opened.  Error: " + E + "." << Info
                                    << 1 << 1;
    QTest::newRow("32 confirm delete")
        << 32 << QString() << QString() << "Confirm Delete"
        << "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record."
        << Warn << 65 << 64;
    // Has the same sum of buttons, 70, as messages 16 and 18, but its default is 4 where theirs is
    // 64.
    QTest::newRow("33 update cancelled")
        << 33 << QString() << QString() << "Update Cancelled"
        << "Do you want to save the changes to this record?" << Warn << 70 << 4;
    // The first text is used twice in different case: "Update" gives "update transaction" in
    // mid-sentence and "Update transaction cancelled" at the start of the next one.
    QTest::newRow("34 framing the update of proveedo")
        << 34 << "Update"
        << "proveedo"
        << "Transaction Framing Error"
        << "Error: (" + E +
               ") attempting to frame the update transaction on proveedo.  Update transaction cancelled."
        << Info << 1 << 1;
    // Repeats 34 with another action and file, so that neither word can be fixed in the message:
    // both places must follow "Delete".
    QTest::newRow("34 framing the delete of lineas")
        << 34 << "Delete"
        << "lineas"
        << "Transaction Framing Error"
        << "Error: (" + E +
               ") attempting to frame the delete transaction on lineas.  Delete transaction cancelled."
        << Info << 1 << 1;
    QTest::newRow("35 record retrieval")
        << 35 << "proveedo" << QString() << "Record Retrieval Error"
        << "Error: (" + E +
               ") attempting to access a record from the proveedo file.  Returning to previous window."
        << Info << 1 << 1;
    QTest::newRow("36 view open")
        << 36 << QString() << QString() << "View Open Error"
        << "Error: (" + E + ") attempting to open the current VIEW. Filter and Range Limits ignored." << Info
        << 1 << 1;
    // Takes no text and shows no error. keptErrorIsShownOnce relies on that to check that such a
    // message still clears a kept error.
    QTest::newRow("38 record not updated") << 38 << QString() << QString() << "Record Was Not Updated"
                                           << "This record was changed by another station. Those changes "
                                              "will now be displayed. Use the Ditto Button "
                                              "or Ctrl+' to recall your changes."
                                           << Info << 1 << 1;
    // Fixed-length fields arrive padded. "PRO:LINEA" with three blanks behind it must still give
    // "PRO:LINEA must be found", with a single blank between the words.
    QTest::newRow("texts clipped of trailing blanks")
        << 11 << "PRO:LINEA   "
        << "lineas    "
        << "Field Contents Error"
        << "The value for PRO:LINEA must be found in the lineas file." << Info << 1 << 1;
}

void StandardMessageTest::showsEveryMessage() {
    Environment environment;
    QFETCH(int, id);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(int, defaultButton);
    // The task stops at its co_await with the box open, and the test goes on to answer it. Waiting
    // for the task before answering would never end.
    const TaskId task = startMessage(
        {.id = id, .text1 = text1, .text2 = text2, .error = {.code = store::ErrorCode::FileNotFound}});
    const auto box = answerMessage(defaultButton);
    QVERIFY(box.shown);
    QTEST(box.caption, "caption");
    QTEST(box.text, "text");
    QTEST(box.icon, "icon");
    QTEST(box.buttons, "buttons");
    // Compared with the fetched value, which is also the button pressed: the focus must already be
    // on it when the box appears.
    QCOMPARE(box.focusedButton, defaultButton);
    // Some messages end the application after this answer. They bring up a second box captioned
    // "Halt", which has to be answered too, and the task gets no answer back, so the checks below
    // do not apply to them.
    if (stopsAfter(standardMessageEntry(id), defaultButton)) {
        QVERIFY(answerMessage(ButtonOk, "Halt").shown);
        return;
    }
    QVERIFY(framework::testing::waitForTaskEnd(task));
    QCOMPARE(call.answer, std::optional<std::int32_t>(defaultButton));
}

// A description is a text followed by a code in brackets. The rows cover the store's own text, the
// driver's text, and one that is too long.
void StandardMessageTest::describesTheError_data() {
    QTest::addColumn<store::StoreError>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("35 record not found")
        << store::StoreError{.code = store::ErrorCode::RecordNotFound}
        << "Error: (Record Not Found (35)) attempting to access a record from the "
           "proveedo file.  Returning to previous window.";
    // When the driver supplies a text, it and its code 28 take the place of the store's own text
    // and its 90.
    QTest::newRow("90 with the driver's own text and code")
        << store::StoreError{.code = store::ErrorCode::FileSystemError,
                             .systemCode = 28,
                             .systemText = "No space left on device"}
        << "Error: (No space left on device (28)) attempting to access a record from the proveedo file.  "
           "Returning to previous window.";
    // The limit covers the whole description, code included: 160 letters plus " (5)" make 164
    // characters, and the cut at 150 leaves only letters. The bracket that follows belongs to the
    // message.
    QTest::newRow("cut to 150 characters")
        << store::StoreError{.code = store::ErrorCode::FileSystemError,
                             .systemCode = 5,
                             .systemText = QString(160, 'x')}
        << "Error: (" + QString(150, 'x') +
               ") attempting to access a record from the proveedo file.  Returning to previous window.";
}

void StandardMessageTest::describesTheError() {
    Environment environment;
    QFETCH(store::StoreError, error);
    // Message and file name stay the same for every row, so a difference in the text can come only
    // from the description of the error.
    const TaskId task = startMessage({.id = 35, .text1 = "proveedo", .error = error});
    QTEST(answerMessage(ButtonOk).text, "text");
    QVERIFY(framework::testing::waitForTaskEnd(task));
    QCOMPARE(call.answer, std::optional<std::int32_t>(ButtonOk));
}

// The first message either shows the kept error or has no place for it. Both must use it up, or it
// would turn up in some later, unrelated message.
void StandardMessageTest::keptErrorIsShownOnce_data() {
    QTest::addColumn<int>("firstId");
    QTest::addColumn<QString>("firstText");

    QTest::newRow("shown by the next message") << 15
                                               << "An error (Record Changed By Another Station (89)) was "
                                                  "experienced when attempting to update a record "
                                                  "from the file.  Probable Cause: proveedo.";
    QTest::newRow("cleared by a message that shows no error")
        << 38
        << "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
           "Button "
           "or Ctrl+' to recall your changes.";
}

void StandardMessageTest::keptErrorIsShownOnce() {
    Environment environment;
    QFETCH(int, firstId);
    // A failed rewrite kept 89; the later operations succeeded.
    TaskId task = startMessage({.id = firstId,
                                .text1 = "proveedo",
                                .error = {.code = store::ErrorCode::RecordChanged},
                                .keep = true,
                                .errorAfterKeeping = {}});
    QTEST(answerMessage(ButtonOk).text, "firstText");
    QVERIFY(framework::testing::waitForTaskEnd(task));
    // Code 0 means that nothing is kept. It is checked before the second message, which could
    // otherwise hide a late clearing.
    QCOMPARE(keptFileError.code, 0);

    // Raised without keeping anything, with 35 as the current error. Had the 89 survived the first
    // message, it would show here in place of 35.
    task = startMessage({.id = 17, .text1 = "proveedo", .error = {.code = store::ErrorCode::RecordNotFound}});
    QCOMPARE(
        answerMessage(ButtonOk).text,
        QStringLiteral("An error (Record Not Found (35)) was experienced when attempting to delete a record "
                       "from the file proveedo."));
    QVERIFY(framework::testing::waitForTaskEnd(task));
}

namespace {

// The defaults are values the test rejects: a transaction still open and a count of -1. If the
// task leaves early because the file did not open, the test fails instead of passing on untouched
// values.
struct FrameOutcome {
    FileErrorReport kept;
    bool inTransactionAfter = true;
    std::int64_t recordsAfter = -1;
};
FrameOutcome frameOutcome;

// Clears the whole record buffer first, so both adds differ from a blank record only in the code.
void fillSupplier(const char* code) {
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = QString::fromLatin1(code);
}

Proc addTwiceInAFrame() {
    const std::vector<const store::FileDecl*> files{&data::proveedoFile};
    const std::size_t counted = co_await storage::useFiles(files);
    // One file was asked for, so any other count means it is not open, and nothing may be written.
    if (counted != 1)
        co_return;
    store::beginTransaction({&data::proveedoFile}, 2);
    fillSupplier("P001");
    // This add succeeds inside the frame. It is here to be undone: the count of 0 expected later
    // shows that the rollback took it back along with the refused one.
    store::add(data::proveedoFile);
    fillSupplier("P001");
    store::add(data::proveedoFile); // 40: the key is taken
    // Has to copy error 40 before it rolls back, as the rollback is a store operation of its own.
    // The three values read next show both effects.
    KeepFileError();
    frameOutcome.kept = keptFileError;
    frameOutcome.inTransactionAfter = store::inTransaction();
    frameOutcome.recordsAfter = store::records(data::proveedoFile);
    // Gives back what useFiles took, with the same list, after the last read of the file.
    storage::releaseFiles(files);
}

} // namespace

void StandardMessageTest::keepFileErrorRollsTheFrameBack() {
    Environment environment;
    QVERIFY(framework::testing::runTask("Frame", &addTwiceInAFrame));
    QCOMPARE(frameOutcome.kept.code, 40);
    QCOMPARE(frameOutcome.kept.text, QStringLiteral("Creates Duplicate Key"));
    QVERIFY(!frameOutcome.inTransactionAfter);
    // Not 1: the first, accepted supplier must be gone as well.
    QCOMPARE(frameOutcome.recordsAfter, std::int64_t(0));
}

// Pairs an answer with the text of the halt it leads to. Message 2 appears twice because the
// answer decides: No halts, Yes returns to the caller.
void StandardMessageTest::stops_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("haltText"); // empty: the message returns

    QTest::newRow("1") << 1 << int(ButtonOk) << "Invalid File!";
    QTest::newRow("2 answered No") << 2 << int(ButtonNo) << "Invalid Key!";
    QTest::newRow("2 answered Yes") << 2 << int(ButtonYes) << QString();
    QTest::newRow("3") << 3 << int(ButtonOk) << "Error Rebuilding Key!";
    QTest::newRow("4") << 4 << int(ButtonOk) << "File Creation Error!";
    QTest::newRow("5") << 5 << int(ButtonOk) << "File Creation Error!";
    // The same OK that halts after 1, 3, 4 and 5 returns here, leaving the caller to deal with the
    // file that could not be opened.
    QTest::newRow("30 returns to storage") << 30 << int(ButtonOk) << QString();
}

void StandardMessageTest::stops() {
    Environment environment;
    QFETCH(int, id);
    QFETCH(int, answer);
    QFETCH(QString, haltText);
    const TaskId task =
        startMessage({.id = id, .text1 = Name, .error = {.code = store::ErrorCode::InvalidDataFile}});
    QVERIFY(answerMessage(answer).shown);
    if (haltText.isEmpty()) {
        QVERIFY(framework::testing::waitForTaskEnd(task));
        QCOMPARE(call.answer, std::optional<std::int32_t>(answer));
        // Counted as well as seen, because a halt could happen without its box being noticed. The
        // count has to start at 0 for each row, as earlier rows do halt.
        QCOMPARE(framework::testing::halts(), 0);
        return;
    }
    const auto halt = answerMessage(ButtonOk, "Halt");
    QCOMPARE(halt.text, haltText);
    QCOMPARE(framework::testing::halts(), 1);
    // The task never got past its co_await: code after a stopping message must not run.
    QVERIFY(!call.answer.has_value());
}

namespace {

std::optional<int> openingAnswer;

// Raises the message through the storage layer's own entry point instead of StandardMessage, to
// show that both lead to the same box.
Proc raiseOpeningMessage() {
    store::setCurrentError({.code = store::ErrorCode::AccessDenied});
    const int answer = co_await storage::standardMessage(storage::FileAccessErrorMessage, Name);
    openingAnswer = answer;
}

} // namespace

void StandardMessageTest::fileOpeningMessagesComeHere() {
    Environment environment;
    const TaskId task = startTask("Opening", &raiseOpeningMessage);
    // Looks for the box by caption. The wording expected below is that of message 30, with Access
    // Denied (5) as the error.
    const auto box = answerMessage(ButtonOk, "File Access Error");
    QCOMPARE(box.text, "File (" + Name + ") could not be opened.  Error: Access Denied (5).");
    QVERIFY(framework::testing::waitForTaskEnd(task));
    QCOMPARE(openingAnswer, std::optional<int>(ButtonOk));
}

// Supplies main with a QApplication, which message boxes need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(StandardMessageTest)
#include "standard_message_test.moc"
