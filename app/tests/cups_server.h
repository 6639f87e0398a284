#pragma once
// A CUPS server of the test's own: cupsd with its configuration, spool and logs in a temporary
// folder, listening only on a socket there, and queues whose cups-pdf backend writes the jobs as
// PDF files into a folder of the test. The machine's own print service is never used.
//
// cups-pdf reads its settings from /etc/cups alone, so the server runs in a mount namespace of its
// own in which the test's settings are bound over that file; the machine's file is left as it is.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orv::app::test {

class CupsServer {
public:
    // Starts the server and waits until it answers; running() tells whether it did.
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool running() const { return failure_.isEmpty(); }
    // Why the server could not be started.
    QString failure() const { return failure_; }
    // What CUPS_SERVER names for the program under test.
    QString address() const;
    // Where the cups-pdf queues write their jobs.
    QString outputFolder() const;

    // A cups-pdf queue, enabled and accepting jobs (made again when it exists).
    bool addPdfQueue(const QString& queue);
    bool rejectJobs(const QString& queue);
    bool removeQueue(const QString& queue);
    // The jobs of the queue that CUPS finished, as `lpstat -W completed` lists them.
    QStringList completedJobs(const QString& queue);
    // The PDF files the queues wrote, oldest first.
    QStringList writtenFiles() const;

private:
    void writeConfiguration() const;
    bool start();
    // Runs a CUPS command-line tool against this server; false (and failure() set) when it fails.
    bool runTool(const QString& tool, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir folder_;
    QProcess daemon_;
    QString failure_;
};

} // namespace orv::app::test
