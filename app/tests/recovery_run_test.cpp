// The recovery of the start-up through the real program: `quelta` started as a shop starts it, on
// an X server of the test's own, its messages answered with key presses as a user answers them.

#include "app_fixture.h"
#include "data/lineas.h"
#include "profile/folders.h"
#include "store/store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>
#include <stdexcept>

namespace orv::app::test {
namespace {

// Xvfb on a display number it picks itself.
class XServer {
public:
    XServer() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        server_.start();
        if (server_.waitForStarted() && server_.waitForReadyRead(30000))
            display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~XServer() {
        server_.kill();
        server_.waitForFinished();
    }
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

class Program {
public:
    Program(const XServer& x, const QString& currentFolder) : display_(x.display()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" SYSTEM_LEAKS_PATH));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(currentFolder);
        process_.setProgram(QStringLiteral(QUELTA_PATH));
        process_.start();
    }
    ~Program() {
        process_.kill();
        process_.waitForFinished();
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    bool endedWith(int code) { return process_.waitForFinished(30000) && process_.exitCode() == code; }

    // The id of the shown window with exactly this title; empty when there is none.
    QString window(const QString& title) const {
        const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), u'^' + title + u'$'});
        return found.section(u'\n', 0, 0);
    }
    // Waits until the window shows or the program ends.
    QString awaitWindow(const QString& title) const {
        QString id;
        for (QDeadlineTimer limit(60000); id.isEmpty() && running() && !limit.hasExpired();)
            id = window(title);
        return id;
    }
    // Answers the message box with this title by `keys` once it shows; false when it did not.
    bool answer(const QString& title, const QString& keys) const {
        const QString box = awaitWindow(title);
        if (!box.isEmpty())
            press(box, keys);
        return !box.isEmpty();
    }
    // After a "Yes" to the offer of a repair: W2 acknowledged and, since every record file is a
    // table of the one database, F0 answered "Yes". False when one of them did not come.
    bool acceptTheHandOver() const {
        return answer(QStringLiteral("Information"), QStringLiteral("Return")) &&
               answer(QStringLiteral("Warning"), QStringLiteral("s"));
    }

    // "E&xit" of the frame's "&File" menu, once the frame shows.
    void exitThroughTheFrame() const {
        const QString frame = awaitWindow(QStringLiteral("Orvanel Punto de Venta"));
        if (frame.isEmpty())
            return;
        press(frame, QStringLiteral("alt+f x"));
    }
    // `keys`: xdotool's key names, separated by blanks, pressed one after the other.
    void press(const QString& windowId, const QString& keys) const {
        xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId,
                            QStringLiteral("key"), QStringLiteral("--clearmodifiers")} +
                keys.split(u' '));
    }

private:
    QString xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished();
        return QString::fromLatin1(tool.readAllStandardOutput().trimmed());
    }

    QString display_;
    mutable QProcess process_;
};

// Overwrites the header of the table's root page: the engine reports it damaged.
void damageRootOf(const QString& database, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(database).constData(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = ?1",
        -1, &query, nullptr);
    sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    const qint64 at = found ? (sqlite3_column_int64(query, 0) - 1) * sqlite3_column_int64(query, 1) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    QFile file(database);
    if (at < 0 || !file.open(QIODevice::ReadWrite) || !file.seek(at))
        throw std::runtime_error("cannot damage the database");
    file.write(QByteArray(12, '\xA5'));
}

void runSql(const QString& database, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(database).constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A data folder whose `lineas` holds one line.
void makeLineas(const AppEnvironment& environment) {
    environment.nameFilesAsStartUpDoes();
    addRecord(data::lineasFile, [] { data::LIN.LINEA = "VIVERES"; });
}

QString lineasName() {
    return store::fileName(data::lineasFile);
}

// The crash marker of the program `quelta` (the test's own executable has another name).
void setMarker(const QString& value) {
    systemProfile().write(u"quelta", u"BadFile", value);
}
QString marker() {
    return systemProfile().read(u"quelta", u"BadFile");
}

// The frame placement is saved by the frame's own exit step: written only when the run went on
// to the frame and ended through it.
bool frameEndedItself() {
    return !programProfile().read(u"Main", u"XPosit").isEmpty();
}

} // namespace

class RecoveryRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!x_.display().isEmpty(), "Xvfb did not start"); }

    void crashWarningYesHandsTheFileToTheRepairTool() {
        AppEnvironment environment;
        makeLineas(environment);
        setMarker(lineasName());
        Program program(x_, environment.currentFolder());
        QVERIFY(program.answer(QStringLiteral("Warning"), QStringLiteral("s")));
        QVERIFY2(program.acceptTheHandOver(), "W2 or F0 was not shown");
        QVERIFY(program.endedWith(0));
        QCOMPARE(marker(), QString());
        QVERIFY2(QFileInfo::exists(QDir(environment.dataDirectory()).filePath(QStringLiteral("orvanel.dbe"))),
                 "no example file was made for the repair");
    }

    void crashWarningNoGoesOnWithTheStartUp() {
        AppEnvironment environment;
        makeLineas(environment);
        setMarker(lineasName());
        Program program(x_, environment.currentFolder());
        QVERIFY(program.answer(QStringLiteral("Warning"), QStringLiteral("n")));
        program.exitThroughTheFrame();
        QVERIFY(program.endedWith(0));
        QVERIFY2(frameEndedItself(), "the run did not go on to the frame");
        QCOMPARE(marker(), QString());
    }

    // The declarations of the record files damaged: no file of the database opens. The start-up
    // offers the repair as after a crash, and the repair tool mends the database.
    void aDamagedCentralFileIsOfferedToTheRepairTool() {
        AppEnvironment environment;
        makeLineas(environment);
        const QString database = store::splitRecordFileName(lineasName()).databasePath;
        damageRootOf(database, "orv_files");
        Program program(x_, environment.currentFolder());
        QVERIFY(program.answer(QStringLiteral("Warning"), QStringLiteral("s")));
        QVERIFY2(program.acceptTheHandOver(), "W2 or F0 was not shown");
        QVERIFY(program.endedWith(0));
        const QString summary = database + QStringLiteral(".dbfix.txt");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(summary), 60000);
        QFile text(summary);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(text.readAll());
        QVERIFY2(report.contains(QStringLiteral("lineas: 1 record saved")), qPrintable(report));
        QCOMPARE(store::open(data::lineasFile), store::ErrorCode::None);
        store::close(data::lineasFile);
    }

    void invalidKeyYesRebuildsAndGoesOn_data() {
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("an index dropped") << false;
        QTest::newRow("an index overwritten on disk") << true;
    }

    void invalidKeyYesRebuildsAndGoesOn() {
        QFETCH(bool, overwritten);
        AppEnvironment environment;
        makeLineas(environment);
        const QString database = store::splitRecordFileName(lineasName()).databasePath;
        if (overwritten)
            damageRootOf(database, "lineas_LINKEY");
        else
            runSql(database, "DROP INDEX lineas_LINKEY");
        Program program(x_, environment.currentFolder());
        QVERIFY(program.answer(QStringLiteral("Invalid Key"), QStringLiteral("s")));
        program.exitThroughTheFrame();
        QVERIFY(program.endedWith(0));
        QVERIFY2(frameEndedItself(), "the run did not go on to the frame");
        QCOMPARE(store::open(data::lineasFile), store::ErrorCode::None);
        store::close(data::lineasFile);
    }

private:
    XServer x_;
};

} // namespace orv::app::test

QTEST_MAIN(orv::app::test::RecoveryRunTest)
#include "recovery_run_test.moc"
