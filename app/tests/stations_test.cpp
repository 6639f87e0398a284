// Several stations starting the program at the same moment on one empty data folder, each in a
// process of its own, as the tills of a shop do on its first morning.

#include "app/startup.h"
#include "data/compania.h"
#include "data/default.h"
#include "data/files.h"
#include "storage/declared_files.h"
#include "store/store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace orv::app::test {
namespace {

// Four processes per round and fifteen rounds make sixty starts, because how they interleave
// varies from run to run and one round could miss a clash.
constexpr int stationCount = 4;
constexpr int rounds = 15;
// Applies to each single wait, not to a whole round.
constexpr int stationTimeoutMs = 90000;

// Members are destroyed in reverse order, so the process is ended before the two folders it was
// using are removed.
struct Station {
    QTemporaryDir config;
    QTemporaryDir current;
    QProcess process;
};

// Returns -1 when the file cannot be opened, so a missing file fails the comparison with 1 and
// stays distinct from an empty one, which gives 0.
std::int64_t recordsOf(const store::FileDecl& file) {
    if (store::open(file, {store::Access::ReadOnly, store::Share::DenyNone}) != store::ErrorCode::None)
        return -1;
    const std::int64_t count = store::records(file);
    store::close(file);
    return count;
}

} // namespace

class StationsTest : public QObject {
    Q_OBJECT

private slots:
    void stationsStartingAtOnceOnAnEmptyFolderMakeOneOfEach() {
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir data;
            std::vector<std::unique_ptr<Station>> stations;
            for (int i = 0; i < stationCount; ++i) {
                auto station = std::make_unique<Station>();
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                // Its own configuration and working folders keep a station from meeting the others
                // there; the data folder passed as the argument is the one they are all given.
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), station->config.path());
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
                station->process.setProcessEnvironment(environment);
                station->process.setWorkingDirectory(station->current.path());
                station->process.start(QStringLiteral(STATION_PATH), {data.path()});
                stations.push_back(std::move(station));
            }
            for (auto& station : stations) {
                QVERIFY(station->process.waitForStarted());
                // The buffer is checked before waiting, since waitForReadyRead reports new data
                // only: a line that had already arrived would otherwise be waited for until the
                // timeout. The loop also covers a line arriving in pieces.
                while (!station->process.canReadLine())
                    QVERIFY(station->process.waitForReadyRead(stationTimeoutMs));
                QCOMPARE(station->process.readLine().trimmed(), QByteArray("ready"));
            }
            // No station is told to go until all four have reported ready, so the time taken to
            // launch a process does not decide the order.
            for (auto& station : stations)
                station->process.write("go\n");
            // Every station keeps its files open until all have said how their start went.
            QStringList said;
            for (auto& station : stations) {
                while (!station->process.canReadLine())
                    QVERIFY(station->process.waitForReadyRead(stationTimeoutMs));
                said << QString::fromUtf8(station->process.readLine().trimmed());
            }
            for (auto& station : stations) {
                station->process.write("end\n");
                QVERIFY(station->process.waitForFinished(stationTimeoutMs));
            }
            // Compared only after every station has finished; a single different answer makes the
            // lists differ.
            QCOMPARE(said, QStringList(stationCount, QStringLiteral("menu")));
            storage::nameDeclaredFiles(data.path());
            // Two records would mean that two stations each added the first one, and 0 that none
            // did.
            QCOMPARE(recordsOf(data::companiaFile), std::int64_t(1));
            QCOMPARE(recordsOf(data::defaultFile), std::int64_t(1));
        }
    }
};

} // namespace orv::app::test

QTEST_GUILESS_MAIN(orv::app::test::StationsTest)
#include "stations_test.moc"
