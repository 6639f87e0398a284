// The upgrade kit's operations and the version check with its registry.

#include "data/files.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "data/version_registry.h"
#include "old_layouts.h"
#include "profile/folders.h"
#include "storage/crash_marker.h"
#include "storage/messages.h"
#include "storage/open_file.h"
#include "storage/upgrade_kit.h"
#include "storage/version_check.h"
#include "storage_fixture.h"
#include "store/testing/fault_injection.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <sqlite3.h>

#include <memory>
#include <set>

namespace orv::storage::test {
namespace {

using store::ErrorCode;
using store::FileDecl;

// The full stored name, database and table together, as the store holds it for this declaration at
// the moment. A later setFileName changes the answer, so tests call this after they have named
// their files.
QString nameOf(const FileDecl& file) {
    return store::fileName(file);
}
// The form in which the registry keeps names and the version check shows them.
QString upperNameOf(const FileDecl& file) {
    return upper1252(store::fileName(file));
}

// The procedures below return nothing to the test, so they leave their findings here: one element
// per finished run, in the order the tasks ran. A test that runs two checks therefore expects two
// elements. Being file-level, the lists outlive a test and init() has to empty them.
std::vector<bool> openAfterCheck;
std::vector<ErrorCode> codes;

// Runs the version check alone, without opening the file afterwards. The tests expect false from
// it even when the check has just created the file, because the check must leave the file closed
// for the opening that follows.
Proc check(const FileDecl* file, CheckMoment moment) {
    co_await versionCheck(*file, moment);
    openAfterCheck.push_back(store::isOpen(*file));
}

// Goes through the counted opening, which includes the version check. The state is recorded before
// the release, since afterwards the file may be closed again; true needs both a successful count
// and an open file.
Proc use(const FileDecl* file) {
    const bool counted = co_await useFile(*file);
    openAfterCheck.push_back(counted && store::isOpen(*file));
    releaseFile(*file);
}

// The path is taken by value because a coroutine's parameters live in its own frame. The lambda
// that starts it, and the copy it captured, may be gone before the task has finished.
Proc forget(QString databasePath) {
    co_await forgetVersionEntries(std::move(databasePath));
}

// Records the code that openWithRecovery returns as well as the open state, then closes the file
// so that the test can count its records or remove the database afterwards.
Proc recover(const FileDecl* file) {
    const ErrorCode code = co_await openWithRecovery(*file);
    codes.push_back(code);
    openAfterCheck.push_back(store::isOpen(*file));
    if (store::isOpen(*file))
        store::close(*file);
}

// For i = 0 this sets LINEA to "1" and DESCRIPCION to "Línea 1", for i = 1 to "2" and "Línea 2".
// The accented letter puts a character outside ASCII into the stored data.
void fillLineas(int i) {
    data::LIN.LINEA = QString::number(i + 1);
    data::LIN.DESCRIPCION = QStringLiteral("Línea %1").arg(i + 1);
}

// Fills the separate buffer of the older layout. LINEA differs from record to record as in
// fillLineas, while MARGEN is the same 10 throughout.
void fillOldLineas(int i) {
    oldLIN.LINEA = QString::number(i + 1);
    oldLIN.MARGEN = 10;
}

// What the version check showed through its display.
struct ShownByCheck {
    int displays = 0;
    QStringList texts;
    // Each call replaces the pair, so this holds the latest one, whereas texts and progress grow
    // with every call.
    std::vector<int> versions; // stored, current
    std::vector<int> progress;
};
// Kept apart from the display object, which is handed over by unique_ptr and may be destroyed
// before the test looks at the results. A test that uses it assigns {} first.
ShownByCheck shownByCheck;

// Holds no state of its own; each call writes straight to shownByCheck.
class RecordingDisplay final : public UpgradeDisplay {
public:
    void showText(const QString& text) override { shownByCheck.texts << text; }
    void showVersions(int stored, int current) override { shownByCheck.versions = {stored, current}; }
    void showProgress(int percent) override { shownByCheck.progress.push_back(percent); }
};

// The factory given to setUpgradeDisplay. Counting here lets a test tell a check that opened no
// display (0) from one that opened a display and showed nothing.
std::unique_ptr<UpgradeDisplay> openRecordingDisplay() {
    ++shownByCheck.displays;
    return std::make_unique<RecordingDisplay>();
}

void closeEverything() {
    for (const FileDecl* file : data::allFiles()) {
        if (store::isOpen(*file))
            store::close(*file);
    }
}

// Removes the data of every file: the database and its journal.
void removeDatabase(const Environment& world) {
    // Files are closed first so that no declaration stays open on a database that is gone. The
    // version registry is a database of its own in the current folder and survives this, which is
    // how the tests get a file that is missing but still registered.
    closeEverything();
    QFile::remove(world.databasePath());
    // SQLite would take a leftover rollback journal beside a new database of the same name for an
    // interrupted transaction and try to roll it back.
    QFile::remove(world.databasePath() + QStringLiteral("-journal"));
}

// Table names of an SQLite database and the rows of one of them (-1 when it has no such table).
std::set<QString> tablesOf(const QString& path) {
    // Reads through SQLite itself rather than the store, so the result does not depend on the code
    // under test. A database that cannot be opened gives an empty set; the read-only flag also
    // keeps SQLite from creating one.
    std::set<QString> tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement,
                           nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            tables.insert(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        // Finalizing comes before the close, because sqlite3_close refuses a connection that still
        // has statements. Both calls accept null.
        sqlite3_finalize(statement);
    }
    // Also needed when the open failed, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return tables;
}

std::int64_t rowsOf(const QString& path, const QString& table) {
    sqlite3* db = nullptr;
    // Stays -1 when the database cannot be opened or the table is absent, so a result of 0 proves
    // that the table exists and is empty.
    std::int64_t rows = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table).toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// A folder this process cannot write in, or empty when there is none (as root nearly any).
QString readOnlyFolder() {
    // The candidates are tried in order and the first one that is a folder without write
    // permission for this process wins. When all are writable or absent the result is empty, and
    // the caller skips its test.
    for (const QString& candidate :
         {QStringLiteral("/proc/self"), QStringLiteral("/sys"), QStringLiteral("/")}) {
        const QFileInfo folder(candidate);
        if (folder.isDir() && !folder.isWritable())
            return candidate;
    }
    return {};
}

// What upgradeBringsTheStoredFileInLine prepares before it calls upgrade. OpenHere is the
// SameLayout file, additionally opened by the test itself. The values travel through the test data
// table as int and are cast back.
enum class Stored { Nothing, SameLayout, OlderLayout, OpenHere };

} // namespace

// Each test builds an Environment, prepares stored files, runs one of the procedures above as a
// task, and then compares records, registry entries and raised messages. Where the task will stop
// at a message box, the test starts it without waiting, answers the box and only then waits for
// the end. QtTest runs a function once per row when a slot of the same name ending in _data
// supplies rows.
class UpgradeTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so the lists hold the results
    // of a single run.
    void init() {
        openAfterCheck.clear();
        codes.clear();
    }

    // The prefix cannot be worked out from the label, which is why it is listed: vtarjeta has VTJ,
    // ajuslib has AJL and venefec has VEN1 with a digit. The registered label is the declared one
    // in upper case.
    void registrationKeepsPrefixAndLabelInUpperCase_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("registeredLabel");
        QTest::newRow("pedidos") << "pedidos"
                                 << "PED"
                                 << "PEDIDOS";
        QTest::newRow("tags") << "tags"
                              << "TAG"
                              << "TAGS";
        QTest::newRow("vtarjeta") << "vtarjeta"
                                  << "VTJ"
                                  << "VTARJETA";
        QTest::newRow("ajuslib") << "ajuslib"
                                 << "AJL"
                                 << "AJUSLIB";
        QTest::newRow("venefec") << "venefec"
                                 << "VEN1"
                                 << "VENEFEC";
        QTest::newRow("librocli") << "librocli"
                                  << "LIB"
                                  << "LIBROCLI";
        QTest::newRow("inventar, as every other file") << "inventar"
                                                       << "INV"
                                                       << "INVENTAR";
    }
    void registrationKeepsPrefixAndLabelInUpperCase() {
        QFETCH(QString, label);
        QFETCH(QString, prefix);
        QFETCH(QString, registeredLabel);
        Environment world;
        const UpgradeKit::Registration* entry = upgradeKit().registration(*data::fileByLabel(label));
        // A failed QVERIFY returns from the test, so the null pointer is not used below.
        QVERIFY(entry);
        QCOMPARE(entry->prefix, prefix);
        QCOMPARE(entry->label, registeredLabel);
        QCOMPARE(entry->driver, QStringLiteral("DB"));
        // As many registrations as declared files, so adding a file to data::allFiles() without
        // registering it fails here.
        QCOMPARE(upgradeKit().registrations().size(), data::allFiles().size());
    }

    // The values are written to the system profile and read back through the kit. What links the
    // two is the section name, which must be the same in both places.
    void networkUpdateCheckReadsItsSection() {
        Environment world;
        QVERIFY(systemProfile().write(u"Orvanl", u"netpath", u"\\\\servidor\\orvanel"));
        QVERIFY(systemProfile().write(u"Orvanl", u"localpath", u"C:\\orvanel"));
        upgradeKit().networkUpdateCheck(QStringLiteral("Win.ini"), QStringLiteral("Orvanl"));
        QCOMPARE(upgradeKit().networkPath(), QStringLiteral("\\\\servidor\\orvanel"));
        QCOMPARE(upgradeKit().localPath(), QStringLiteral("C:\\orvanel"));
    }

    void programFileNameIsTheExecutablesName() {
        Environment world;
        // Depends on the name of the test executable; renaming that target means changing this
        // text.
        QCOMPARE(upgradeKit().programFileName(), QStringLiteral("storage_tests"));
    }

    // A plain open neither creates the file nor recovers it: the caller gets FileNotFound, and the
    // store's own error code says the same. The empty crash marker shows that the marker does not
    // outlast an open that has returned, even one that failed.
    void theKitsOpenLeavesAMissingFileToItsCaller() {
        Environment world;
        QCOMPARE(upgradeKit().open(data::lineasFile), ErrorCode::FileNotFound);
        QCOMPARE(store::errorCode(), ErrorCode::FileNotFound);
        QVERIFY(!store::isOpen(data::lineasFile));
        QCOMPARE(crashMarker(), QString());
    }

    // The outcome column is the number of the error code that upgrade returns, and records is the
    // count found afterwards through the current declaration. The older layout is written with
    // three records and the current one with two, so the counts tell which preparation a row had.
    void upgradeBringsTheStoredFileInLine_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("records");
        QTest::newRow("a missing file is created empty") << int(Stored::Nothing) << 0 << 0;
        QTest::newRow("a file as declared is left alone") << int(Stored::SameLayout) << 0 << 2;
        QTest::newRow("an older layout is rebuilt with its records") << int(Stored::OlderLayout) << 0 << 3;
        QTest::newRow("a file open in this task is not touched") << int(Stored::OpenHere) << 52 << 2;
    }
    void upgradeBringsTheStoredFileInLine() {
        QFETCH(int, stored);
        QFETCH(int, outcome);
        QFETCH(int, records);
        Environment world;
        // Points the old declaration at the same stored name as the current one. In the
        // OlderLayout row three records are written through the old declaration, upgrade is called
        // for data::lineasFile, and the three must then be readable through the new layout.
        store::setFileName(oldLineasFile, nameOf(data::lineasFile));
        if (Stored(stored) == Stored::OlderLayout)
            createWithRecords(oldLineasFile, 3, &fillOldLineas);
        else if (Stored(stored) != Stored::Nothing)
            createWithRecords(data::lineasFile, 2, &fillLineas);
        if (Stored(stored) == Stored::OpenHere)
            QCOMPARE(store::open(data::lineasFile), ErrorCode::None);

        QCOMPARE(int(upgradeKit().upgrade(data::lineasFile)), outcome);
        QCOMPARE(crashMarker(), QString());
        if (Stored(stored) == Stored::OpenHere) {
            // A refused upgrade must leave the caller's file open. It is closed here because the
            // checks below, shared by all rows, expect a closed file.
            QVERIFY(store::isOpen(data::lineasFile));
            store::close(data::lineasFile);
        }
        QVERIFY(!store::isOpen(data::lineasFile));
        QCOMPARE(recordsOf(data::lineasFile), records);
    }

    void upgradeRefusesAFileItDoesNotKnow() {
        Environment world;
        store::setFileName(oldLineasFile, nameOf(data::lineasFile));
        // The old declaration shares the stored name but was never registered, so the kit goes by
        // the declaration and not by the name. The refusal comes before anything is created, as
        // the absent database shows.
        QCOMPARE(upgradeKit().upgrade(oldLineasFile), ErrorCode::InvalidRecordDeclaration);
        QVERIFY(!QFile::exists(world.databasePath()));
    }

    // The check makes an entry only when it had to bring the file into being. A file that opens
    // keeps its two records, and the registry stays without any entry.
    void aFileThatOpensIsNotTouchedAndGetsNoEntry() {
        Environment world;
        createWithRecords(data::lineasFile, 2, &fillLineas);
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QCOMPARE(openAfterCheck, std::vector<bool>{false});
        QCOMPARE(registryEntries(world.currentFolder()), std::vector<RegistryEntry>{});
        QCOMPARE(recordsOf(data::lineasFile), 2);
    }

    void theCheckShowsItsWorkOnlyForAFileThatDoesNotOpen() {
        Environment world;
        shownByCheck = {};
        setUpgradeDisplay(&openRecordingDisplay);
        createWithRecords(data::lineasFile, 2, &fillLineas);
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QCOMPARE(shownByCheck.displays, 0);

        // The first check made no entry, so the file is now both missing and unregistered. That is
        // why the stored version shown below is 0 beside the current one.
        removeDatabase(world);
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QCOMPARE(shownByCheck.displays, 1);
        QCOMPARE(shownByCheck.texts, QStringList{"File: " + upperNameOf(data::lineasFile)});
        QCOMPARE(shownByCheck.versions, (std::vector<int>{0, data::currentFileVersion}));
        QCOMPARE(shownByCheck.progress, (std::vector<int>{25, 50, 100}));
    }

    // BeforeFirstOpen registers the file under its full name, AfterFailedOpen under an empty one.
    // The second check therefore does not find the entry of the first, treats the file as new and
    // creates it without a message.
    void eachKindOfCheckKeepsItsOwnEntry() {
        Environment world;
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QCOMPARE(recordsOf(data::lineasFile), 0); // created by the check
        // Without the removal the second check would find a file that opens and would make no
        // entry.
        removeDatabase(world);
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::AfterFailedOpen); }));
        QCOMPARE(recordsOf(data::lineasFile), 0);

        QCOMPARE(openAfterCheck, (std::vector<bool>{false, false}));
        const std::vector<RegistryEntry> entries{{"LINEAS", "", 1},
                                                 {"LINEAS", upperNameOf(data::lineasFile), 1}};
        QCOMPARE(registryEntries(world.currentFolder()), entries);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
    }

    // A registry entry that cannot be written costs only the entry: the file is still created,
    // and the next check makes the entry.
    void aRegistryEntryThatCannotBeWrittenIsMadeByTheNextCheck() {
        Environment world;
        // Makes a store write fail as on a full disk. The data file is still created, so the
        // failure falls on the registry entry; the empty message list shows that the user is not
        // told of it.
        store::testing::failNext(
            store::testing::Fault::Write, 1,
            {ErrorCode::FileSystemError, ENOSPC, QStringLiteral("No space left on device")});
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::AfterFailedOpen); }));
        QCOMPARE(recordsOf(data::lineasFile), 0);
        QCOMPARE(registryEntries(world.currentFolder()), std::vector<RegistryEntry>{});
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});

        // The file has to be missing again, or the next check would have no reason to make the
        // entry.
        removeDatabase(world);
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::AfterFailedOpen); }));
        QCOMPARE(recordsOf(data::lineasFile), 0);
        const std::vector<RegistryEntry> entries{{"LINEAS", "", 1}};
        QCOMPARE(registryEntries(world.currentFolder()), entries);
    }

    // The first use creates the file and its entry; removing the database then leaves an entry
    // without a file. Unlike a file that was never registered, this one is reported to the user.
    void aFileGoneMissingShowsThatItHasNoVersionInformation() {
        Environment world;
        QVERIFY(runTask([] { return use(&data::lineasFile); }));
        removeDatabase(world);

        // Started without waiting, because the task stays at the message box until the test
        // answers it. runTask here would only run into its timeout.
        const TaskId task = startTestTask([] { return use(&data::lineasFile); });
        QMessageBox* box = ui::testing::waitForMessage(QString::fromLatin1(upgradeErrorCaption));
        QVERIFY(box);
        QCOMPARE(ui::testing::messageBoxText(box),
                 shown("It is not posible to upgrade the file: " + upperNameOf(data::lineasFile) +
                       "|There is no valid information of version."));
        QCOMPARE(ui::testing::messageBoxButtons(box), int(ui::ButtonOk));
        ui::testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(waitForTaskEnd(task));
        // the opening then has the kit create it, without a message
        QCOMPARE(openAfterCheck, (std::vector<bool>{true, true}));
        QCOMPARE(recordsOf(data::lineasFile), 0);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
        // Still a single entry: creating the file again after the message does not add a second
        // one.
        QCOMPARE(registryEntries(world.currentFolder()).size(), 1u);
    }

    void forgettingADatabaseKeepsTheEntriesOfOtherDatabasesAndTheNamelessOnes() {
        Environment world;
        const QString otherDatabase = QDir(world.dataDirectory()).filePath(QStringLiteral("otra.db"));
        // Puts this file into a database of its own, so that removeDatabase, which deletes only
        // world.databasePath(), and the forgetting below both pass it by.
        store::setFileName(data::proveedoFile, store::recordFileName(otherDatabase, QStringLiteral("proveedo")));
        QVERIFY(runTask([] { return check(&data::proveedoFile, CheckMoment::BeforeFirstOpen); }));
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        removeDatabase(world);
        // By now the registry holds three entries: PROVEEDO under its name in the other database,
        // LINEAS under its name, and LINEAS with an empty name. Forgetting the main database may
        // take only the second of them.
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::AfterFailedOpen); }));
        removeDatabase(world);

        const QString database = world.databasePath();
        QVERIFY(runTask([database] { return forget(database); }));
        const std::vector<RegistryEntry> entries{{"LINEAS", "", 1},
                                                 {"PROVEEDO", upperNameOf(data::proveedoFile), 1}};
        QCOMPARE(registryEntries(world.currentFolder()), entries);
        // the first use of the file in the new database is silent: no U3 waits for an answer
        QVERIFY(runTask([] { return use(&data::lineasFile); }));
        QCOMPARE(recordsOf(data::lineasFile), 0);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
    }

    // A name of nothing but blanks counts as no name. The check reports this in a box and ends
    // without making a registry entry, so the test has to answer the box before it waits for the
    // task.
    void aFileWithoutANameCannotBeChecked() {
        Environment world;
        store::setFileName(data::lineasFile, QStringLiteral("   "));
        const TaskId task =
            startTestTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); });
        QMessageBox* box = ui::testing::waitForMessage(QString::fromLatin1(upgradeErrorCaption));
        QVERIFY(box);
        QCOMPARE(ui::testing::messageBoxText(box),
                 shown("It was not posible to generate the name of the file."));
        ui::testing::answerMessage(box, ui::ButtonOk);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(registryEntries(world.currentFolder()), std::vector<RegistryEntry>{});
    }

    // The registry lies in the current folder while the data file keeps its place. After the move
    // the check sees an empty registry, so the missing file counts as new.
    void theRegistryFollowsTheCurrentFolder() {
        Environment world;
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        const QString first = world.currentFolder();
        removeDatabase(world);

        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QCOMPARE(versionRegistryFolder(), elsewhere.path());
        // a new, empty registry: no U3, the file is created again and gets its entry there
        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QCOMPARE(recordsOf(data::lineasFile), 0);
        const std::vector<RegistryEntry> entries{{"LINEAS", upperNameOf(data::lineasFile), 1}};
        QCOMPARE(registryEntries(elsewhere.path()), entries);
        // Both registries hold the same entry, because the name in it is that of the data file,
        // which did not move.
        QCOMPARE(registryEntries(first), entries);
        // Done before the function ends: elsewhere is destroyed ahead of world and deletes its
        // folder, which should no longer be the current one by then.
        QVERIFY(QDir::setCurrent(first));
    }

    void aFolderThatCannotBeWrittenKeepsTheRegistryInTheConfigurationFolder() {
        Environment world;
        const QString readOnly = readOnlyFolder();
        if (readOnly.isEmpty())
            QSKIP("every folder can be written by this user");
        QVERIFY(QDir::setCurrent(readOnly));
        QCOMPARE(versionRegistryFolder(), configFolder());
        // A stored name joins the database path and the table with a backslash and an exclamation
        // mark, here File.upg and Version.
        QCOMPARE(versionRegistryName(), configFolder() + QStringLiteral("/File.upg\\!Version"));
    }

    void fileNamesInTheRegistryAreUpperCaseWithoutBlanks_data() {
        QTest::addColumn<QString>("directorio"); // after the test's own data folder, when not empty
        QTest::addColumn<bool>("inDataFolder");
        QTest::newRow("trailing blanks in the directory") << QStringLiteral("/Datos   ") << false;
        QTest::newRow("empty directory: the data folder") << QString() << true;
        QTest::newRow("blank directory: the data folder") << QStringLiteral("   ") << true;
    }
    void fileNamesInTheRegistryAreUpperCaseWithoutBlanks() {
        QFETCH(QString, directorio);
        QFETCH(bool, inDataFolder);
        Environment world;
        // The folder the files should end up in. For "/Datos   " this is Datos inside the test's
        // data directory without the blanks; for an empty or blank directory it is dataFolder().
        const QString folder = inDataFolder ? dataFolder() : world.dataDirectory() + directorio.trimmed();
        QVERIFY(QDir().mkpath(folder));
        // The directory is passed on with its blanks, since removing them is what is being tested.
        world.nameFilesAfter(inDataFolder ? directorio : world.dataDirectory() + directorio);
        // Two rows share dataFolder(). A database left there would make the file open, and the
        // check would then make no entry to compare.
        removeDatabase(world);
        QCOMPARE(world.databasePath(), folder + QStringLiteral("/orvanel.db"));

        QVERIFY(runTask([] { return check(&data::lineasFile, CheckMoment::BeforeFirstOpen); }));
        QVERIFY(QFile::exists(folder + QStringLiteral("/orvanel.db")));
        const QString expected = upper1252(folder + QStringLiteral("/orvanel.db\\!lineas"));
        const std::vector<RegistryEntry> entries{{"LINEAS", expected, 1}};
        QCOMPARE(registryEntries(world.currentFolder()), entries);
        removeDatabase(world);
    }

    // The registry goes through the same recovering open as any data file: it is missing at first
    // and has to be created, without a message.
    void theVersionRegistryIsCreatedAndOpened() {
        Environment world;
        store::setFileName(data::versionFile, versionRegistryName());
        const bool ended = runTask([] { return recover(&data::versionFile); });
        // Checked before the result of the wait, so that a failure report lists the messages that
        // may explain it.
        QVERIFY2(world.raised.empty(), qPrintable(describe(world.raised)));
        QVERIFY(ended);
        QCOMPARE(codes, std::vector<ErrorCode>{ErrorCode::None});
        QVERIFY(QFile::exists(world.currentFolder() + QStringLiteral("/File.upg")));
    }

    // A missing file is no error for this way of opening: it returns None with the new, empty file
    // open and raises no message, unlike the kit's own open, which returns FileNotFound.
    void openWithRecoveryCreatesAMissingFile() {
        Environment world;
        QVERIFY(runTask([] { return recover(&data::lineasFile); }));
        QCOMPARE(codes, std::vector<ErrorCode>{ErrorCode::None});
        QCOMPARE(openAfterCheck, std::vector<bool>{true});
        QCOMPARE(recordsOf(data::lineasFile), 0);
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
    }

    // Another station or task has the file open past the wait: it is there and in use, which no
    // recovery changes, so nothing is reported and the program goes on.
    void openWithRecoveryLeavesAFileInUseAlone() {
        Environment world;
        QCOMPARE(createMissingFile(data::lineasFile), ErrorCode::None);
        // Opened by the test itself, outside the task, so that the task meets a file in use by
        // someone else.
        QCOMPARE(store::open(data::lineasFile), ErrorCode::None);
        // The open waits for the other user before it gives up with FileLocked, so this run gets
        // 30 seconds instead of the default 10.
        const bool ended = runTask([] { return recover(&data::lineasFile); }, 30000);
        // Closed before the checks, because a failing one returns from the test at once and would
        // leave the file open for the tests after it.
        store::close(data::lineasFile);
        QVERIFY(ended);
        QCOMPARE(codes, std::vector<ErrorCode>{ErrorCode::FileLocked});
        QCOMPARE(world.raised, std::vector<RaisedMessage>{});
        QCOMPARE(halts(), 0);
    }

    void openWithRecoveryStopsOnAnOlderLayoutItCannotRead() {
        Environment world;
        // the stored file is of another layout and not registered under its declaration: the
        // kit cannot rebuild it, so the open ends with standard message 1
        upgradeKit().reset();
        store::setFileName(oldLineasFile, nameOf(data::lineasFile));
        createWithRecords(oldLineasFile, 1, &fillOldLineas);
        QVERIFY(runTask([] { return recover(&data::lineasFile); }));
        // The handler must get the stored name as its text, with the store's error still set to
        // the reason. The same reason then comes back as the return code, and the file stays
        // closed.
        const std::vector<RaisedMessage> asked{
            {InvalidFileMessage, nameOf(data::lineasFile), "Invalid Record Declaration (47)"}};
        QCOMPARE(world.raised, asked);
        QCOMPARE(codes, std::vector<ErrorCode>{ErrorCode::InvalidRecordDeclaration});
        QCOMPARE(openAfterCheck, std::vector<bool>{false});
    }

    // The answer is one string with two uses: the path of the example file on success, otherwise
    // the digit 1 or 2 for the reason it could not be made.
    void exampleFileAnswersAsTheRepairExpects_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a registered file: the example's path") << "registered"
                                                               << "path";
        QTest::newRow("no folder to create it in: 1") << "no folder"
                                                      << "1";
        QTest::newRow("an unregistered file: 2") << "unregistered"
                                                 << "2";
        QTest::newRow("a database that is not one: 2") << "not a database"
                                                       << "2";
    }
    void exampleFileAnswersAsTheRepairExpects() {
        QFETCH(QString, state);
        QFETCH(QString, answer);
        Environment world;
        const FileDecl* file = &data::lineasFile;
        if (state == "registered") {
            createWithRecords(data::lineasFile, 2, &fillLineas);
        } else if (state == "no folder") {
            world.nameFilesAfter(world.dataDirectory() + QStringLiteral("/missing"));
        } else if (state == "unregistered") {
            store::setFileName(oldLineasFile, nameOf(data::lineasFile));
            // Same stored name, but a declaration the kit has no registration for.
            file = &oldLineasFile;
        } else {
            // A text file under the database's name. It is written out and closed when the object
            // leaves this block, before the kit looks at it.
            QFile database(world.databasePath());
            QVERIFY(database.open(QIODevice::WriteOnly));
            database.write("this is no database");
        }
        const QString example = exampleFilePath(world.databasePath());
        // The example lies beside the database, with an "e" added to its name: orvanel.db gives
        // orvanel.dbe.
        QCOMPARE(example, world.dataDirectory() + QStringLiteral("/orvanel.dbe"));

        const QString answered = upgradeKit().createExampleFile(*file);
        if (answer != "path") {
            QCOMPARE(answered, answer);
            // A failed attempt must not leave a partial example behind.
            QVERIFY(!QFile::exists(example));
            return;
        }
        QCOMPARE(answered, example);
        const std::set<QString> tables = tablesOf(example);
        // The example covers every declared file, not only the one asked for, and each of its
        // tables must exist and be empty. A row count of -1 would mean a missing table.
        for (const FileDecl* declared : data::allFiles()) {
            QVERIFY2(tables.count(QString::fromUtf8(declared->label)), declared->label);
            QCOMPARE(rowsOf(example, QString::fromUtf8(declared->label)), 0);
        }
        QCOMPARE(recordsOf(data::lineasFile), 2); // the data stay as they were
        // a second example replaces the first
        QCOMPARE(upgradeKit().createExampleFile(*file), example);
        QCOMPARE(rowsOf(example, QStringLiteral("lineas")), 0);
    }
};

// Has to follow the class definition, since the factory it registers constructs an UpgradeTest.
STORAGE_TEST_CLASS(UpgradeTest)

} // namespace orv::storage::test

#include "upgrade_test.moc"
