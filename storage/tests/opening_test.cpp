// Opening files for the procedures: open-or-create with its recovery, the usage counts per task
// and the crash marker.

#include "data/files.h"
#include "data/lineas.h"
#include "data/venta.h"
#include "old_layouts.h"
#include "storage/crash_marker.h"
#include "storage/messages.h"
#include "storage/open_file.h"
#include "storage/upgrade_kit.h"
#include "storage_fixture.h"
#include "store/testing/fault_injection.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/cp1252.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <csignal>

namespace orv::storage::test {
namespace {

using store::ErrorCode;
using store::FileDecl;

QString nameOf(const FileDecl& file) {
    return store::fileName(file);
}

// What a procedure saw of a file in its own task.
struct Seen {
    // What a procedure passes here varies: whether its use was counted, whether the whole list was
    // counted, or whether the open answered None.
    bool counted = false;
    bool open = false;
    int count = -1;
    std::int64_t records = -1;
};

Seen seeNow(const FileDecl& file, bool counted) {
    // The store is asked for the number of records only while the file is open; otherwise -1
    // stands for "not open" and cannot be confused with an empty file's 0.
    return {counted, store::isOpen(file), usageCount(file), store::isOpen(file) ? store::records(file) : -1};
}

// Filled by procedures in the order they run and read by the tests afterwards. Both lists are
// file-level, because a procedure has no other way to hand results to its test.
std::vector<Seen> seen;
std::vector<QStringList> linesRead;

// Does not release the file, so the entry shows it as it stands after a first use: open with a
// count of 1 when all went well.
Proc useAndKeep(const FileDecl* file) {
    const bool counted = co_await useFile(*file);
    seen.push_back(seeNow(*file, counted));
}

Proc useAndRelease(const FileDecl* file) {
    const bool counted = co_await useFile(*file);
    seen.push_back(seeNow(*file, counted));
    // Only a counted use is released. After a failed one the second entry simply repeats the state
    // of the first.
    if (counted)
        releaseFile(*file);
    seen.push_back(seeNow(*file, counted));
}

// Uses the file, waits at the gate, and releases it.
Proc useWaitRelease(const FileDecl* file) {
    const bool counted = co_await useFile(*file);
    seen.push_back(seeNow(*file, counted));
    // The file stays open across this wait, which gives another task time to open and close its
    // own instance. The entry after the wait shows whether that disturbed this one.
    co_await Gate{};
    seen.push_back(seeNow(*file, counted));
    releaseFile(*file);
    seen.push_back(seeNow(*file, counted));
}

Proc useAllUsedFiles() {
    std::vector<const FileDecl*> files(data::usedFiles().begin(), data::usedFiles().end());
    Task<std::size_t> counting = useFiles(files);
    const std::size_t counted = co_await std::move(counting);
    // Two rounds over the same list: with n files, file i is found at seen[i] while in use and at
    // seen[n + i] after the release.
    for (const FileDecl* file : files)
        seen.push_back(seeNow(*file, counted == files.size()));
    releaseFiles(files);
    for (const FileDecl* file : files)
        seen.push_back(seeNow(*file, counted == files.size()));
}

Proc openAndKeep(const FileDecl* file, OpenVariant variant) {
    const ErrorCode code = co_await openOrCreate(*file, variant);
    seen.push_back(seeNow(*file, code == ErrorCode::None));
}

// Reads `lineas` in LINKEY order: code, margin, discount, tax, description.
Proc useAndReadLineas() {
    const bool counted = co_await useFile(data::lineasFile);
    seen.push_back(seeNow(data::lineasFile, counted));
    // Starting from a key sets the reading order, so the lines come out sorted by code and not in
    // the order the records were added.
    store::setToStart(data::LineasRecord::LINKEY);
    while (store::next(data::lineasFile) == ErrorCode::None) {
        const data::LineasRecord& lin = data::LIN;
        linesRead.push_back({lin.LINEA.text(), lin.MARGEN.value().toString(),
                             lin.DESCUENTO.value().toString(), lin.IGV.value().toString(),
                             lin.DESCRIPCION.text()});
    }
    // The value to look for goes into the record buffer before get. The result line holds the
    // error code and the code found, so {"DESKEY", "0", "B2"} means that the second key works.
    data::LIN.DESCRIPCION = QStringLiteral("Bebidas");
    const ErrorCode found = store::get(data::LineasRecord::DESKEY);
    linesRead.push_back({QStringLiteral("DESKEY"), QString::number(int(found)), data::LIN.LINEA.text()});
    releaseFile(data::lineasFile);
}

void fillOldLineas(int i) {
    // Deliberately unsorted, so that reading by LINKEY gives A1, B2, C3 while the records lie as
    // B2, A1, C3.
    static const char* const codes[] = {"B2", "A1", "C3"};
    static const char* const names[] = {"Bebidas", "Abarrotes", "Charcutería"};
    oldLIN.LINEA = QString::fromLatin1(codes[i]);
    // Whole numbers that differ per record: B2 gets 25, A1 26 and C3 27, which the upgraded file
    // must show as 25.00, 26.00 and 27.00.
    oldLIN.MARGEN = 25 + i;
    oldLIN.DESCRIPCION = QString::fromUtf8(names[i]);
    // The current layout has no such field, so the upgrade has to drop this value without harm to
    // the others.
    oldLIN.RETIRADO = QStringLiteral("viejo");
}

void fillCodesDifferingInCase(int i) {
    // Two different values under the case-sensitive key, so both adds succeed; they only collide
    // once the declared LINKEY, which ignores case, is built.
    oldLIN.LINEA = i == 0 ? QStringLiteral("a1") : QStringLiteral("A1");
    oldLIN.MARGEN = 10;
}

void fillLineas(int i) {
    static const char* const codes[] = {"A1", "B2"};
    static const char* const names[] = {"Abarrotes", "Bebidas"};
    data::LIN.LINEA = QString::fromLatin1(codes[i]);
    // Each record gets its own description, because the DESKEY lookup has to find B2 by "Bebidas"
    // after the rebuild.
    data::LIN.DESCRIPCION = QString::fromLatin1(names[i]);
}

QString markerDuringOpen;
// Runs inside an open as its interruption hook and copies the marker at that moment, since it can
// no longer be seen once the open is over.
void noteMarker(const FileDecl&) {
    markerDuringOpen = crashMarker();
}

} // namespace

int runCrashChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString directory = qEnvironmentVariable(crashChildVariable);
    // The child has no Environment, so it names and registers the one file it needs; the folder
    // comes from the environment variable its parent sets.
    store::setFileName(data::lineasFile,
                       store::recordFileName(store::databasePath(directory), QStringLiteral("lineas")));
    upgradeKit().registerDriver(QStringLiteral("Db"));
    upgradeKit().registerFile(data::lineasFile, QStringLiteral("lin"), QStringLiteral("lineas"));
    // SIGKILL cannot be caught, so the process ends in the middle of the open without running
    // destructors or any other cleanup that might remove the marker.
    setOpenInterruption([](const FileDecl&) { std::raise(SIGKILL); });
    upgradeKit().open(data::lineasFile);
    return 3; // not reached: the open was to be interrupted
}

class OpeningTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so results of an earlier
    // run cannot be counted in the next.
    void init() {
        seen.clear();
        linesRead.clear();
    }

    void everyMissingFileIsCreatedSilentlyOnFirstUse() {
        Environment world;
        QVERIFY(runTask([] { return useAllUsedFiles(); }));
        const std::size_t files = data::usedFiles().size();
        // One entry per file while in use and one after the release; the indexes below rely on
        // this exact size.
        QCOMPARE(seen.size(), 2 * files);
        for (std::size_t i = 0; i < files; ++i) {
            QVERIFY(seen[i].counted);
            QVERIFY(seen[i].open);
            QCOMPARE(seen[i].count, 1);
            QCOMPARE(seen[i].records, 0);
            QVERIFY(!seen[files + i].open);
            QCOMPARE(seen[files + i].count, 0);
        }
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
        // every file got its entry from the check before its first open, in a registry that the
        // first check created
        std::vector<RegistryEntry> expected;
        // The registry is compared in order as well, so the entries must follow the order of
        // data::usedFiles().
        for (const FileDecl* file : data::usedFiles())
            expected.push_back({upper1252(QString::fromUtf8(file->label)), upper1252(nameOf(*file)), 1});
        QCOMPARE(registryEntries(world.currentFolder()), expected);
    }

    void outdatedLayoutIsUpgradedKeepingItsRecords() {
        Environment world;
        // Both declarations now name the same file on disk: the old one writes it, and the
        // procedure later opens it through data::lineasFile.
        store::setFileName(oldLineasFile, nameOf(data::lineasFile));
        createWithRecords(oldLineasFile, 3, &fillOldLineas);

        QVERIFY(runTask([] { return useAndReadLineas(); }));
        QCOMPARE(seen.size(), 1u);
        QVERIFY(seen[0].counted);
        QCOMPARE(seen[0].records, 3);
        // The margins follow their codes through the change of type, DESCUENTO and IGV start at
        // zero as the old layout lacked them, and the last line shows that DESKEY was built for
        // the old records.
        const std::vector<QStringList> expected{
            {"A1", "26.00", "0.00", "0.00", "Abarrotes"},
            {"B2", "25.00", "0.00", "0.00", "Bebidas"},
            {"C3", "27.00", "0.00", "0.00", "Charcutería"},
            {"DESKEY", "0", "B2"},
        };
        QCOMPARE(linesRead, expected);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
    }

    // The declared LINKEY ignores case, so the two stored codes are one value of a unique key: both
    // records are kept, the file opens, and the user is told which records they are.
    void anOlderLayoutWhoseCodesBecomeDuplicatesKeepsItsRecords() {
        Environment world;
        store::setFileName(caseSensitiveOldLineasFile, nameOf(data::lineasFile));
        createWithRecords(caseSensitiveOldLineasFile, 2, &fillCodesDifferingInCase);

        // Started without waiting for its end, because the task stands still at the message box
        // until the test answers it below.
        const TaskId task = startTestTask([] { return useAndKeep(&data::lineasFile); });
        QMessageBox* box = ui::testing::waitForMessage(QString::fromLatin1(keptRecordsCaption));
        QVERIFY(box);
        QVERIFY2(ui::testing::messageBoxText(box).contains(
                     QStringLiteral("Records 1 and 2 share the value of key LIN:LINKEY")),
                 qPrintable(ui::testing::messageBoxText(box)));
        ui::testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
        QCOMPARE(seen.size(), 1u);
        QVERIFY(seen[0].counted);
        QVERIFY(seen[0].open);
        // Opened anew in the test's own context: both records are still in the file although they
        // share a unique key's value.
        QCOMPARE(recordsOf(data::lineasFile), 2);
    }

    void damagedKeysAreRebuiltOnlyWhenTheUserAgrees_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes rebuilds the keys and the procedure goes on") << int(ui::ButtonYes);
        QTest::newRow("No ends the program") << int(ui::ButtonNo);
    }
    void damagedKeysAreRebuiltOnlyWhenTheUserAgrees() {
        QFETCH(int, answer);
        Environment world;
        // Decides which button the test's handler returns for message 2; on No it returns too, so
        // the procedure goes on and its state can be looked at.
        world.keyRebuildAnswer = answer;
        store::setFileName(fewerKeysLineasFile, nameOf(data::lineasFile));
        createWithRecords(fewerKeysLineasFile, 2, &fillLineas);

        // The version check before the first open shows its box first; only after OK does the open
        // itself fail and raise message 2.
        const TaskId task = startTestTask([] { return useAndReadLineas(); });
        // the version check cannot upgrade a file whose keys alone differ, and says so
        QMessageBox* box = ui::testing::waitForMessage(QString::fromLatin1(upgradeErrorCaption));
        QVERIFY(box);
        const QString name = nameOf(data::lineasFile);
        QCOMPARE(ui::testing::messageBoxText(box), shown("It is not posible to upgrade the file: " +
                                                         upper1252(name) + "|Unrecoverable error :46"));
        ui::testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(waitForTaskEnd(task));

        const std::vector<RaisedMessage> asked{{InvalidKeyMessage, name, "Key File Must Be Rebuilt (46)"}};
        // Message 2 and nothing else in both rows: Yes leads to a good rebuild, and No marks the
        // outcome as stopped, so neither message 3 nor 30 follows.
        QCOMPARE(world.raised, asked);
        QCOMPARE(halts(), 0);
        QCOMPARE(seen.size(), 1u);
        if (answer == ui::ButtonYes) {
            QVERIFY(seen[0].counted);
            QCOMPARE(seen[0].records, 2);
            // The file was written without DESKEY, so a find through it proves that the rebuild
            // added the missing key.
            QCOMPARE(linesRead.back(), (QStringList{"DESKEY", "0", "B2"}));
        } else {
            QVERIFY(!seen[0].counted);
            QVERIFY(!seen[0].open);
            QCOMPARE(seen[0].count, 0);
        }
    }

    void aKeyRebuildThatFailsEndsTheProgram() {
        Environment world;
        world.keyRebuildAnswer = ui::ButtonYes;
        store::setFileName(fewerKeysLineasFile, nameOf(data::lineasFile));
        createWithRecords(fewerKeysLineasFile, 2, &fillLineas);
        // Makes one build fail with a system error, which here is the one rebuildKeys runs after
        // the user's Yes.
        store::testing::failNext(store::testing::Fault::Build, 1,
                                 {ErrorCode::FileSystemError, EIO, QStringLiteral("Input/output error")});

        const TaskId task = startTestTask([] { return useAndReadLineas(); });
        QMessageBox* box = ui::testing::waitForMessage(QString::fromLatin1(upgradeErrorCaption));
        QVERIFY(box);
        ui::testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(waitForTaskEnd(task));

        const QString name = nameOf(data::lineasFile);
        // The second description ends in 5, the system's EIO. It can only appear if the build's
        // error outlived the close in rebuildKeys.
        const std::vector<RaisedMessage> asked{{InvalidKeyMessage, name, "Key File Must Be Rebuilt (46)"},
                                               {KeyRebuildErrorMessage, name, "Input/output error (5)"}};
        QCOMPARE(world.raised, asked);
        QCOMPARE(seen.size(), 1u);
        QVERIFY(!seen[0].counted);
        QVERIFY(!seen[0].open);
        // Read through the declaration with the one key the file was written with, showing that
        // the failed rebuild left both records in place.
        QCOMPARE(recordsOf(fewerKeysLineasFile), 2);
    }

    void aFileIsOpenedAgainByANewTaskAndClosedByIt() {
        Environment world;
        const TaskId first = startTestTask([] { return useWaitRelease(&data::ventaFile); });
        // The first task must have its file open and be parked before the second starts; otherwise
        // the order of the entries checked below would not be certain.
        QVERIFY(ui::testing::waitUntil(&gateWaiting));
        QVERIFY(runTask([] { return useAndRelease(&data::ventaFile); }));
        openGate();
        QVERIFY(waitForTaskEnd(first));

        // The first task adds entries 0, 3 and 4, and the second adds 1 and 2 while the first is
        // parked at the gate.
        QCOMPARE(seen.size(), 5u);
        // the first task: opened, counted once
        QVERIFY(seen[0].open);
        QCOMPARE(seen[0].count, 1);
        // the second task opens its own instance and closes it when its count returns to 0
        QVERIFY(seen[1].open);
        QCOMPARE(seen[1].count, 1);
        QVERIFY(!seen[2].open);
        QCOMPARE(seen[2].count, 0);
        // the first task still has it open until its own release
        QVERIFY(seen[3].open);
        QCOMPARE(seen[3].count, 1);
        QVERIFY(!seen[4].open);
        QCOMPARE(seen[4].count, 0);
    }

    void theCrashMarkerHoldsTheFileOnlyDuringAnOpen() {
        Environment world;
        markerDuringOpen.clear();
        // Set after the Environment is made and before the task runs, so the hook sees the open
        // the procedure causes.
        setOpenInterruption(&noteMarker);
        QVERIFY(runTask([] { return useAndKeep(&data::lineasFile); }));
        QCOMPARE(markerDuringOpen, nameOf(data::lineasFile));
        QCOMPARE(crashMarker(), QString());
    }

    void aCrashInsideAnOpenLeavesTheMarkerForTheNextStart() {
        Environment world;
        QProcess child;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QString::fromLatin1(crashChildVariable), world.dataDirectory());
        child.setProcessEnvironment(variables);
        // The child is this same test program, started without arguments; the variable set above
        // is what tells it the folder to work in.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        // Had the open not been interrupted, the child would return 3, which is a normal exit and
        // fails here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(crashMarker(), nameOf(data::lineasFile));
        // A marker left behind does not hinder the next open, and that open clears it when it
        // completes.
        QVERIFY(runTask([] { return useAndKeep(&data::lineasFile); }));
        QCOMPARE(crashMarker(), QString());
    }

    void probeBringsInAMissingFileThroughTheUpgrade() {
        Environment world;
        QVERIFY(runTask([] { return openAndKeep(&data::lineasFile, OpenVariant::Probe); }));
        QCOMPARE(seen.size(), 1u);
        QVERIFY(seen[0].open);
        QCOMPARE(seen[0].records, 0);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
        // openOrCreate is called without the check useFiles makes first, and the upgrade succeeds,
        // so no version check runs and nothing is entered in the registry.
        QCOMPARE(registryEntries(world.currentFolder()), std::vector<RegistryEntry>{});
    }

    void anUnusableFileEndsTheProgramWithDiskError_data() {
        QTest::addColumn<int>("variant");
        QTest::newRow("prepare") << int(OpenVariant::Prepare);
        QTest::newRow("probe") << int(OpenVariant::Probe);
    }
    void anUnusableFileEndsTheProgramWithDiskError() {
        QFETCH(int, variant);
        Environment world;
        QFile database(world.databasePath());
        QVERIFY(database.open(QIODevice::WriteOnly));
        // The database file exists but its content is no database, so the open fails with 36
        // instead of finding the file missing, and both variants take the same path.
        database.write(QByteArray(4096, 'x'));
        database.close();

        // Static so that the lambda can read it without a capture.
        static OpenVariant chosen;
        chosen = OpenVariant(variant);
        startTestTask([] { return openAndKeep(&data::lineasFile, chosen); });
        QMessageBox* halt = ui::testing::waitForMessage(QStringLiteral("Halt"));
        QVERIFY(halt);
        QCOMPARE(ui::testing::messageBoxText(halt), QString::fromLatin1(diskErrorStopText));
        ui::testing::answerMessage(halt, ui::ButtonOk);
        // The counting halt action returns instead of ending the process, so the test waits for
        // the count to rise after it has answered the box.
        QVERIFY(ui::testing::waitUntil([] { return halts() == 1; }));

        const std::vector<RaisedMessage> asked{
            {FileAccessErrorMessage, nameOf(data::lineasFile), "Invalid Data File (36)"}};
        QCOMPARE(world.raised, asked);
        QVERIFY(seen.empty()); // the procedure never went on
        // The procedure calls openOrCreate directly, so this entry comes from the check after the
        // failed open, which lastAttempts makes once the upgrade did not help.
        const std::vector<RegistryEntry> entries{{"LINEAS", "", 1}};
        QCOMPARE(registryEntries(world.currentFolder()), entries);
    }

    void aFileThatCannotBeCreatedIsReportedAndNotOpen() {
        Environment world;
        // An ordinary file takes the place of the data folder. Nothing can be created beneath it,
        // so neither the upgrade nor the creation can bring the file in.
        QFile blocker(world.dataDirectory() + QStringLiteral("/notafolder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        world.nameFilesAfter(blocker.fileName());

        QVERIFY(runTask([] { return useAndKeep(&data::lineasFile); }));
        QVERIFY(!world.raised.empty());
        // useFile opens with the Prepare variant, so the missing file reaches createSteps, whose
        // failed creation raises message 4.
        QCOMPARE(world.raised.front().id, int(FileCreationErrorMessage));
        QCOMPARE(world.raised.front().text1, nameOf(data::lineasFile));
        QCOMPARE(seen.size(), 1u);
        QVERIFY(!seen[0].counted);
        QVERIFY(!seen[0].open);
        QCOMPARE(seen[0].count, 0);
    }
};

STORAGE_TEST_CLASS(OpeningTest)

} // namespace orv::storage::test

#include "opening_test.moc"
