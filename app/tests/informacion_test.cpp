// The information viewer: the three documents, the progress window's steps, messages 26, 27, 28.

#include "app/informacion.h"
#include "app/text_file.h"
#include "app_fixture.h"
#include "profile/folders.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace orv::app::test {

using ui::testing::waitForWindow;
using ui::testing::waitUntil;

namespace {

// Opening truncates, so a test can write a document again with other content. It throws because a
// QVERIFY would return from this helper alone and let the test go on.
void writeDocument(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write the test document");
}

// Goes into the current folder, where findTextFile() looks first.
void writeDocument(const char* name, const QByteArray& content) {
    writeDocument(QDir::current().filePath(QString::fromLatin1(name)), content);
}

// `count` lines of exactly 100 bytes with their line end: "Línea 1", "Línea 2", ...
QByteArray numberedLines(int count) {
    QByteArray text;
    // The padding is counted in bytes, after the conversion to UTF-8: "Línea 1" has 7 characters
    // but 8 bytes, so 91 dots follow it and the line end makes 100.
    for (int line = 1; line <= count; ++line)
        text += QStringLiteral("Línea %1").arg(line).toUtf8().leftJustified(99, '.') + '\n';
    return text;
}

// The last line of numberedLines(count) without its line end, as a list shows it. The padding must
// stay the same in both functions.
QString lastLineOf(int count) {
    return QString::fromUtf8(QStringLiteral("Línea %1").arg(count).toUtf8().leftJustified(99, '.'));
}

// The base that the tests start from, with 2, 3 and 2 lines; a test that needs a longer, empty or
// missing document changes that one afterwards. The licence ends its lines with CR LF, the others
// with LF.
void writeAllDocuments() {
    writeDocument(licenceFileName, "LICENCIA\r\nLicencia MIT\r\n");
    writeDocument(upgradeFileName, "ACTUALIZAR\nPaso 1\nPaso 2\n");
    writeDocument(usageFileName, "USO\nMenú principal\n");
}

// Loading starts with the viewer, so the documents must be written before this call. The task goes
// back through the parameter because closeViewer() needs it, and a missing window throws since a
// reference cannot be null.
ui::Window& openViewer(TaskId& task) {
    task = startProcedure(QStringLiteral("Informacion"), &Informacion);
    ui::Window* window = waitForWindow(QStringLiteral("Informacion"));
    if (!window)
        throw std::runtime_error("no information window");
    return *window;
}

// Every document is loaded or given up: the last one read (uso.txt) shows its lines or is
// disabled, and no progress window is open.
bool loadingDone(ui::Window& viewer) {
    return waitUntil(
        [&viewer] {
            const ui::ListControl& usage = viewer.list(UsageList);
            // A missing progress window proves nothing by itself, as there is none before loading
            // starts either; the state of the last list decides.
            return !ui::findWindow(QStringLiteral("Progress")) && (usage.rowCount() > 0 || !usage.enabled());
        },
        10000);
}

// The viewer has taken every event that input raised, and done what they ask.
bool eventsTaken(ui::Window& viewer) {
    // Input still in Qt's queue has not yet raised its event in the viewer, so the queue is
    // emptied first; otherwise hasPendingEvent() could be false too early.
    return ui::testing::handleQueuedEvents() && waitUntil([&viewer] { return !viewer.hasPendingEvent(); });
}

// The progress window of the third document, once the first two are in their lists.
ui::Window* usageProgress(ui::Window& viewer) {
    ui::Window* progress = nullptr;
    waitUntil([&] {
        // The progress windows are all found under the same name, so the two filled lists tell
        // that this one belongs to uso.txt.
        progress = ui::findWindow(QStringLiteral("Progress"));
        return progress && viewer.list(LicenceList).rowCount() > 0 && viewer.list(UpgradeList).rowCount() > 0;
    });
    return progress;
}

// The last line a list holds, as the user reaches it with Ctrl+End.
QString lastShownLine(ui::Window& window, int list) {
    // The list holds just the rows it has room for, as the resize test shows, so its last row is
    // the end of the document only after Ctrl+End. Rows and columns count from 1.
    ui::ListControl& control = window.list(list);
    control.focus();
    QTest::keyClick(control.focusWidget(), Qt::Key_End, Qt::ControlModifier);
    // An empty text matches no line of the documents, so the caller's comparison shows the
    // failure.
    if (!eventsTaken(window))
        return {};
    return control.cell(control.rowCount(), 1);
}

// Waits for the task and not just for the window, so that what the viewer stores on closing is
// there to be read. The window must not be used afterwards.
void closeViewer(ui::Window& window, TaskId task) {
    window.frameWidget()->close();
    QVERIFY(waitForTaskEnd(task));
}

} // namespace

// Most tests follow one course: an AppEnvironment, the documents, openViewer(), loadingDone() and
// closeViewer(). Messages that come up during loading are answered before loadingDone(). The last
// three tests call the file search, the line decoding and the step reader directly, without a
// viewer.
class InformacionTest : public QObject {
    Q_OBJECT

private slots:
    void theThreeDocumentsLoadIntoTheirTabs() {
        AppEnvironment environment;
        writeAllDocuments();
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        QVERIFY(loadingDone(window));
        QCOMPARE(window.caption(), QStringLiteral("Información"));
        QCOMPARE(window.control(LicenceTab).text(), QStringLiteral("Licencia y Términos de Uso"));
        QCOMPARE(window.control(UpgradeTab).text(), QStringLiteral("Cómo Actualizar el Sistema"));
        QCOMPARE(window.control(UsageTab).text(), QStringLiteral("Cómo Utilizar el Sistema"));
        // This document has CR LF line ends, so an exact match also shows that the CR is dropped.
        QTRY_COMPARE(window.list(LicenceList).cell(2, 1), QStringLiteral("Licencia MIT"));
        // Three lines give three rows: the line end after the last one adds no empty row.
        QCOMPARE(window.list(UpgradeList).rowCount(), 3);
        QCOMPARE(window.list(UsageList).cell(2, 1), QStringLiteral("Menú principal"));
        // An enabled list means that its document was not given up.
        for (int list : {LicenceList, UpgradeList, UsageList})
            QVERIFY(window.control(list).enabled());
        closeViewer(window, task);
    }

    // The user enlarges the viewer: the text grows with it and shows more lines, "&Cerrar" keeps
    // its corner, and the viewer reopens at that size.
    void aResizedViewerGrowsItsTextAndReopensAtThatSize() {
        AppEnvironment environment;
        writeAllDocuments();
        // Two lines would fit at once; with 300 there are more waiting to fill the space that the
        // larger list gains.
        writeDocument(licenceFileName, numberedLines(300));
        TaskId task = 0;
        // A pointer, because the test opens a second viewer later and points it there.
        ui::Window* window = &openViewer(task);
        QVERIFY(loadingDone(*window));
        QWidget* list = window->control(LicenceList).widget();
        QWidget* close = window->control(InformacionCloseButton).widget();
        const QSize listBefore = list->size();
        const QPoint closeBefore = close->pos();
        const int rowsBefore = window->list(LicenceList).rowCount();
        const QSize growth(120, 90);
        QWidget* frame = window->frameWidget();
        frame->resize(frame->size() + growth);
        // The whole growth goes to the list, and the button moves by the same amount, so it keeps
        // its distance from the corner.
        QTRY_COMPARE(list->size(), listBefore + growth);
        QCOMPARE(close->pos(), closeBefore + QPoint(growth.width(), growth.height()));
        QTRY_VERIFY(window->list(LicenceList).rowCount() > rowsBefore);
        // Taken while the window still exists; the profile is read after closing, when the size
        // has been stored.
        const ui::DialogRect enlarged = window->placement().normal;
        closeViewer(*window, task);
        const ProfileFile profile = programProfile();
        QCOMPARE(profile.read(u"Informacion", u"Width").toInt(), enlarged.width);
        QCOMPARE(profile.read(u"Informacion", u"Height").toInt(), enlarged.height);
        QVERIFY(enlarged.width > 400 && enlarged.height > 238);
        // A new viewer, which must take its size from the profile alone.
        window = &openViewer(task);
        QTRY_COMPARE(window->placement().normal, enlarged);
        QVERIFY(loadingDone(*window));
        closeViewer(*window, task);
    }

    void aFileOverTwentyThousandBytesLoadsOverSeveralTimerSteps() {
        AppEnvironment environment;
        writeAllDocuments();
        constexpr int lines = 2000; // 200000 bytes: ten steps
        writeDocument(usageFileName, numberedLines(lines));
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        QVERIFY(usageProgress(window));
        QStringList seen;
        // Collects each different progress text until the window is gone. The inner wait ends when
        // the text changes or the window is no longer the same one.
        while (ui::Window* progress = ui::findWindow(QStringLiteral("Progress"))) {
            const QString text = progress->control(ProgressText).text();
            if (seen.isEmpty() || seen.back() != text)
                seen.append(text);
            QVERIFY(waitUntil([&] {
                ui::Window* now = ui::findWindow(QStringLiteral("Progress"));
                // The pointers are compared first, so a closed window (null) ends the wait and is
                // never asked for its text.
                return now != progress || now->control(ProgressText).text() != text;
            }));
        }
        // Polling can miss some of the ten steps, so four different texts are enough to prove that
        // the file was not read in one go.
        QVERIFY2(seen.size() >= 4, qPrintable(seen.join(u',')));
        // The number before the per cent sign is compared, 20 for "20% Completed", and each must
        // be larger than the one before.
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i].section(u'%', 0, 0).toInt() > seen[i - 1].section(u'%', 0, 0).toInt());
        // The end of the file has arrived, so no step was lost.
        QCOMPARE(lastShownLine(window, UsageList), lastLineOf(lines));
        closeViewer(window, task);
    }

    void theProgressWindowReadsFileInItsCaption() {
        AppEnvironment environment;
        writeAllDocuments();
        // 300000 bytes make fifteen steps, which leaves the progress window open long enough to be
        // looked at.
        writeDocument(usageFileName, numberedLines(3000));
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        ui::Window* progress = usageProgress(window);
        QVERIFY(progress);
        QCOMPARE(progress->caption(), QStringLiteral("Reading File"));
        QCOMPARE(progress->control(ProgressCancelButton).text(), QStringLiteral("Cancel"));
        QVERIFY(loadingDone(window));
        closeViewer(window, task);
    }

    void withUsoTxtMissingTheOtherTabsStillShowTheirText() {
        AppEnvironment environment;
        writeAllDocuments();
        // Removed after all three were written, so the loading of the other two is not affected.
        QFile::remove(QString::fromLatin1(usageFileName));
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        // The message has to be answered before loadingDone(), as uso.txt counts as given up once
        // its list is disabled.
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("File Load Error")),
                 QStringLiteral("uso.txt File Load Error.  Error: File Not Found (2)."));
        QVERIFY(loadingDone(window));
        QCOMPARE(window.list(LicenceList).cell(1, 1), QStringLiteral("LICENCIA"));
        QCOMPARE(window.list(UpgradeList).cell(1, 1), QStringLiteral("ACTUALIZAR"));
        QCOMPARE(window.list(UsageList).rowCount(), 0);
        QVERIFY(!window.control(UsageList).enabled());
        closeViewer(window, task);
    }

    void anEmptyFileSaysItHasNoText() {
        AppEnvironment environment;
        writeAllDocuments();
        // The empty document is the second, so the enabled third list shows that loading went on
        // after the message.
        writeDocument(upgradeFileName, QByteArray());
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("File Load Error")),
                 QStringLiteral("Upgrade.txt File Load Error.  The file you've requested contains no text."));
        QVERIFY(loadingDone(window));
        QVERIFY(!window.control(UpgradeList).enabled());
        QVERIFY(window.control(UsageList).enabled());
        closeViewer(window, task);
    }

    // `stopped` tells whether the end of the document must be missing from the list afterwards.
    void cancelConfirmedStopsLoadingAndKeepsTheLinesRead_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("OK stops") << int(ui::ButtonOk) << true;
        QTest::newRow("Cancel goes on") << int(ui::ButtonCancel) << false;
    }
    void cancelConfirmedStopsLoadingAndKeepsTheLinesRead() {
        QFETCH(int, answer);
        QFETCH(bool, stopped);
        AppEnvironment environment;
        writeAllDocuments();
        constexpr int lines = 50000; // 5 MB: 250 steps
        writeDocument(usageFileName, numberedLines(lines));
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        ui::Window* progress = usageProgress(window);
        QVERIFY(progress);
        // Past 0% a part of the file has been read, so there are lines for the cancelled load to
        // keep.
        QVERIFY(waitUntil(
            [progress] { return progress->control(ProgressText).text() != QStringLiteral("0% Completed"); }));
        QTest::mouseClick(progress->control(ProgressCancelButton).widget(), Qt::LeftButton);
        QMessageBox* box = ui::testing::waitForMessage(QStringLiteral("Cancel Request"));
        QVERIFY(box);
        QCOMPARE(ui::testing::messageBoxText(box),
                 QStringLiteral("Are you certain you want to stop loading uso.txt?"));
        QCOMPARE(ui::testing::messageBoxButtons(box), int(ui::ButtonOk | ui::ButtonCancel));
        // With the focus on Cancel, the Enter key alone lets the loading go on.
        QCOMPARE(ui::testing::messageBoxFocusedButton(box), int(ui::ButtonCancel));
        ui::testing::answerMessage(box, answer);
        // Both answers lead here: the loading ends early in one row and at the end of the file in
        // the other.
        QVERIFY(loadingDone(window));
        QVERIFY(window.list(UsageList).rowCount() > 0);
        // True for the row that stopped, where the last line shown is an earlier one than the
        // file's last.
        QCOMPARE(lastShownLine(window, UsageList) != lastLineOf(lines), stopped);
        closeViewer(window, task);
    }

    void switchingTabsDoesNotLoadAgain() {
        AppEnvironment environment;
        writeAllDocuments();
        // 50000 bytes need three steps, so a second load would bring up a progress window for the
        // loop to find.
        writeDocument(usageFileName, numberedLines(500));
        TaskId task = 0;
        ui::Window& window = openViewer(task);
        QVERIFY(loadingDone(window));
        auto* sheet = qobject_cast<QTabWidget*>(window.control(InformacionSheet).widget());
        QVERIFY(sheet);
        // Starts with the tab farthest from the first, so that each click changes the tab, and
        // ends on the first.
        for (int tab : {2, 1, 0}) {
            QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {}, sheet->tabBar()->tabRect(tab).center());
            QVERIFY(eventsTaken(window));
            QCOMPARE(ui::findWindow(QStringLiteral("Progress")), nullptr);
        }
        // Qt counts tabs from 0 and choice() from 1: tab 0 is choice 1.
        QCOMPARE(window.control(InformacionSheet).choice(), 1);
        closeViewer(window, task);
    }

    // The copies are added from the lowest rank to the highest, and each new one must win over
    // those already there.
    void documentsAreFoundInTheCurrentFolderFirstThenBesideTheProgramThenInTheDataFolders() {
        AppEnvironment environment;
        const QString name = QStringLiteral("informacion_test_document.txt");
        const QDir installed(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/orvanel"));
        // The data folder may not exist yet; mkpath(".") creates the folder itself.
        QVERIFY(installed.mkpath(QStringLiteral(".")));
        writeDocument(installed.filePath(name), "installed\n");
        QCOMPARE(findTextFile(name), installed.filePath(name));
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        writeDocument(beside, "beside\n");
        QCOMPARE(findTextFile(name), beside);
        writeDocument(QDir::current().filePath(name), "current\n");
        QCOMPARE(findTextFile(name), QDir::current().absoluteFilePath(name));
        // The copies beside the program and in the data folder would outlast this test, so all are
        // removed; with none left the search gives an empty name.
        QFile::remove(beside);
        QFile::remove(name);
        QFile::remove(installed.filePath(name));
        QCOMPARE(findTextFile(name), QString());
    }

    void linesAreDecodedAndCut_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("UTF-8 with CR LF") << QByteArray("Cómo usar\r\n") << QStringLiteral("Cómo usar");
        // The byte F1 followed by "o" is not valid UTF-8, so the line is read as Windows-1252,
        // where F1 is "ñ".
        QTest::newRow("Windows-1252") << QByteArray("A\xF1o nuevo\n") << QStringLiteral("Año nuevo");
        // 300 characters are cut to the first 255.
        QTest::newRow("longer than 255") << QByteArray(300, 'x') << QString(255, u'x');
        QTest::newRow("no line end") << QByteArray("fin") << QStringLiteral("fin");
    }
    void linesAreDecodedAndCut() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QCOMPARE(decodeTextLine(bytes), line);
    }

    // A step of 20000 bytes holds 200 of the 100-byte lines, so 450 lines come as 200, 200 and 50.
    // After the first step 20000 of 45000 bytes are read, 44.4 per cent, reported as 44.
    void aStepReadsWholeLinesUntilTwentyThousandBytes() {
        AppEnvironment environment;
        writeDocument("pasos.txt", numberedLines(450)); // 45000 bytes
        TextFileReader reader;
        QCOMPARE(reader.open(findTextFile(QStringLiteral("pasos.txt"))), store::ErrorCode::None);
        QCOMPARE(reader.readStep(textStepBytes).size(), 200);
        QCOMPARE(reader.percentRead(), 44);
        QCOMPARE(reader.readStep(textStepBytes).size(), 200);
        QCOMPARE(reader.readStep(textStepBytes).size(), 50);
        QVERIFY(reader.atEnd());
        QCOMPARE(reader.percentRead(), 100);
    }
};

} // namespace orv::app::test

// The macro defines main(), which has to stand outside the namespace, so the class is named in
// full.
QTEST_MAIN(orv::app::test::InformacionTest)
#include "informacion_test.moc"
