// Several stations on one data directory: the other station is a separate process (station.cpp).

#include "sample_files.h"
#include "store/store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace orv::store {
// QCOMPARE finds this overload through the namespace of ErrorCode and prints the number of a code
// when a comparison fails. The text must come from qstrdup because the test library frees it with
// delete[].
char* toString(ErrorCode code) {
    return qstrdup(QByteArray::number(static_cast<int>(code)));
}
} // namespace orv::store

using namespace orv;
using namespace orv::store;
using namespace orv::store::testing;

// The tests and the other process keep step through pipes. A line printed by the station tells
// that it has reached its state, and a line written to it lets it go, so no test depends on how
// fast a process starts. What is checked afterwards is the return codes here, the station's exit
// code and the contents of the shared files.
class StationsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;

    std::unique_ptr<QProcess> startStation(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The station expects its command first and the directory second, so the path is put in
        // after the first argument: {"put", "W", "DE LA OTRA"} becomes put DIR W "DE LA OTRA".
        process->start(QStringLiteral(STATION_PATH),
                       QStringList{arguments.first(), dir_->path()} + arguments.mid(1));
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns a pointer, hence the lambda. A failed start is recorded and the process is still
        // returned.
        [&] { QVERIFY(process->waitForStarted()); }();
        return process;
    }

    // The station's first line of output.
    static QString lineOf(QProcess& process) {
        // Each wait is limited to 5 seconds but the loop goes on while the process lives, so a
        // slow machine does not fail the test. When the process ends without a full line, whatever
        // it left is returned, possibly an empty text.
        while (!process.canReadLine() && process.state() == QProcess::Running)
            process.waitForReadyRead(5000);
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    static void finish(QProcess& process) {
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        nameFiles(dir_->path());
        QCOMPARE(create(sampleFile), ErrorCode::None);
    }

    void cleanup() {
        // A test that fails halfway returns with its files still open, so each one is asked before
        // it is closed.
        for (const FileDecl* file : {&sampleFile, &lineFile, &counterFile}) {
            if (isOpen(*file))
                close(*file);
        }
    }

    void sameUniqueKeysAtOnce() {
        const int count = 300;
        // Both stations add U0 to U299. However the 600 adds interleave, each code must succeed
        // once and be refused once, which gives 300 and 300 over the two reports.
        auto first = startStation({"add", "0", QString::number(count)});
        auto second = startStation({"add", "0", QString::number(count)});
        int ok = 0, duplicates = 0;
        for (QProcess* process : {first.get(), second.get()}) {
            finish(*process);
            const QString line = lineOf(*process);
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("ok=(\\d+) dup=(\\d+) other=(\\d+)")).match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            ok += match.captured(1).toInt();
            duplicates += match.captured(2).toInt();
            QVERIFY2(match.captured(3).toInt() == 0, qPrintable(line));
        }
        QCOMPARE(ok, count);
        QCOMPARE(duplicates, count);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), count);
    }

    void watchAgainstAnotherStation() {
        QCOMPARE(open(sampleFile), ErrorCode::None);
        clear(sampleFile);
        sample.record.CODIGO = QStringLiteral("W");
        QCOMPARE(add(sampleFile), ErrorCode::None);
        QCOMPARE(watch(sampleFile), ErrorCode::None);
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        auto other = startStation({"put", "W", "DE LA OTRA"});
        finish(*other);
        QCOMPARE(other->exitCode(), 0);
        sample.record.NOMBRE = QStringLiteral("MIO");
        // The other station rewrote the record after it was read here under watch, so the put is
        // refused. Watching and reading again picks up the other station's name, and the same
        // change then goes through.
        QCOMPARE(put(sampleFile), ErrorCode::RecordChanged);
        QCOMPARE(watch(sampleFile), ErrorCode::None);
        QCOMPARE(get(sampleFile, recordId(sampleFile)), ErrorCode::None);
        QCOMPARE(sample.record.NOMBRE.text(), QStringLiteral("DE LA OTRA"));
        sample.record.NOMBRE = QStringLiteral("MIO");
        QCOMPARE(put(sampleFile), ErrorCode::None);
    }

    void frameHeldByAnotherStation() {
        auto other = startStation({"hold"});
        QCOMPARE(lineOf(*other), QStringLiteral("held"));
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(beginTransaction({&sampleFile}, 1), ErrorCode::FileLocked);
        // The wait asked for is 1 second; 900 ms leaves room for timer rounding and still tells a
        // real wait from an immediate refusal.
        QVERIFY(waited.elapsed() >= 900);
        // The other station holds its frame until told to let go: the refusal came from the wait.
        QCOMPARE(other->state(), QProcess::Running);
        other->write("release\n");
        finish(*other);
        QCOMPARE(other->exitCode(), 0);
        QCOMPARE(beginTransaction({&sampleFile}, 1), ErrorCode::None);
        QCOMPARE(commit(), ErrorCode::None);
    }

    void exclusiveOpens_data() {
        QTest::addColumn<QString>("otherMode");
        QTest::addColumn<bool>("exclusiveHere");
        QTest::newRow("deny-all here while the other station has it open") << "shared" << true;
        QTest::newRow("open here while the other station has it deny-all") << "exclusive" << false;
        QTest::newRow("deny-all on both stations") << "exclusive" << true;
    }

    void exclusiveOpens() {
        QFETCH(QString, otherMode);
        QFETCH(bool, exclusiveHere);
        auto other = startStation({"open", otherMode});
        // Reading this line first makes sure that the other station has the file before the open
        // below is tried.
        QCOMPARE(lineOf(*other), QStringLiteral("open 0"));
        const OpenMode mode{Access::ReadWrite, exclusiveHere ? Share::DenyAll : Share::DenyNone};
        QCOMPARE(open(sampleFile, mode), ErrorCode::FileLocked);
        other->write("release\n");
        finish(*other);
        QCOMPARE(open(sampleFile, mode), ErrorCode::None);
    }

    void exclusiveOpenElsewhereWhileOpenHere() {
        QCOMPARE(open(sampleFile), ErrorCode::None);
        auto other = startStation({"open", "exclusive"});
        QCOMPARE(lineOf(*other), QStringLiteral("open 32"));
        finish(*other);
    }

    // A station killed at any moment inside a transaction over three files leaves each reopened
    // database with the whole transaction or none of it.
    void killedInsideTransactions() {
        QCOMPARE(create(lineFile), ErrorCode::None);
        QCOMPARE(create(counterFile), ErrorCode::None);
        QCOMPARE(open(counterFile), ErrorCode::None);
        // The station reads this one counter record at the start of each sale, so it has to exist
        // before the first run.
        counter = {1, 0, 0};
        QCOMPARE(add(counterFile), ErrorCode::None);
        close(counterFile);
        QRandomGenerator random(20240611);
        int committedRuns = 0;
        int killedMidTransaction = 0;
        // SQLite keeps this rollback journal beside the database while a transaction is being
        // written. Finding it after the kill shows that a transaction was cut short, and it must
        // be looked for before the files are opened again, because recovery removes it.
        const QString journal = databasePath(dir_->path()) + QStringLiteral("-journal");
        for (int run = 0; run < 300; ++run) {
            // Killed at a random moment once it has posted, however long the station took to start.
            auto station = startStation({"post"});
            QCOMPARE(lineOf(*station), QStringLiteral("posted"));
            QThread::msleep(random.bounded(0u, 20u));
            station->kill();
            QVERIFY(station->waitForFinished(5000));
            killedMidTransaction += QFileInfo::exists(journal) ? 1 : 0;
            const int before = counter.TOTAL;
            checkWholeTransactions();
            // A failed QCOMPARE inside checkWholeTransactions returns from that function alone, so
            // the loop has to ask whether the test has failed.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after run %1").arg(run)));
            committedRuns += counter.TOTAL > before ? 1 : 0;
        }
        // The kills land at random, so these two floors make sure that enough runs hit each case;
        // without them the test could pass having cut no transaction at all.
        QVERIFY2(committedRuns > 30, qPrintable(QString::number(committedRuns)));
        QVERIFY2(killedMidTransaction > 30, qPrintable(QString::number(killedMidTransaction)));
    }

private:
    // The counter is the reference for the other two files. With TOTAL at 3 there must be 3
    // records and LINEAS must be 60, matching 60 stored lines; any other mix means that a part of
    // a sale survived.
    void checkWholeTransactions() {
        for (const FileDecl* file : {&sampleFile, &lineFile, &counterFile})
            QCOMPARE(open(*file), ErrorCode::None);
        setToStart(counterFile);
        QCOMPARE(next(counterFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), std::int64_t(counter.TOTAL));
        QCOMPARE(records(lineFile), std::int64_t(counter.LINEAS));
        QCOMPARE(counter.LINEAS, 20 * counter.TOTAL);
        line.SERIE = counter.TOTAL;
        // Lines are numbered from 1, so 0 places the reading just before the first line of the
        // last sale.
        line.LINEA = 0;
        setToValue(lineKey());
        int lines = 0;
        while (next(lineFile) == ErrorCode::None && line.SERIE == counter.TOTAL)
            ++lines;
        QCOMPARE(lines, counter.TOTAL > 0 ? 20 : 0);
        for (const FileDecl* file : {&sampleFile, &lineFile, &counterFile})
            close(*file);
    }
};

QTEST_GUILESS_MAIN(StationsTest)
#include "tst_stations.moc"
