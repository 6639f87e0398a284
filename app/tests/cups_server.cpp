/*
 * Runs cupsd as a child process and drives it with the CUPS command-line tools. The constructor
 * checks that the needed programs and files are installed and then calls start(), which writes the
 * configuration, launches the server and polls until it answers or ends. Queue operations and job
 * lists go through runTool(), which points one tool at the server's socket, while written files
 * are read straight from the output folder. A failure at start-up or in a tool leaves its reason
 * in failure_, and an empty failure_ is what running() goes by.
 */
#include "cups_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace orv::app::test {
namespace {

constexpr int startTimeoutMs = 30000;
const QString pdfPrinterDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// Also the target of the bind mount in start(), which needs the file to exist.
const QString pdfBackendSettings = QStringLiteral("/etc/cups/cups-pdf.conf");

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace

// The first thing found missing becomes the failure and the server is not started. cupsd is looked
// for in /usr/sbin, which an ordinary user's PATH often leaves out.
CupsServer::CupsServer() {
    if (!folder_.isValid())
        failure_ = QStringLiteral("no temporary folder");
    else if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty())
        failure_ = QStringLiteral("cupsd is not installed");
    else if (!QFileInfo::exists(pdfBackendSettings) || !QFileInfo::exists(pdfPrinterDriver))
        failure_ = QStringLiteral("cups-pdf is not installed");
    else
        start();
}

CupsServer::~CupsServer() {
    if (daemon_.state() == QProcess::NotRunning)
        return;
    // unshare and sh each replace themselves with the next program, so this signal reaches cupsd
    // itself. It must have ended before folder_ is destroyed, since its spool and logs lie there.
    daemon_.terminate();
    if (!daemon_.waitForFinished(startTimeoutMs))
        daemon_.kill();
    daemon_.waitForFinished();
}

// CUPS takes a name that begins with a slash as a local socket, so the same path serves for Listen
// and for CUPS_SERVER.
QString CupsServer::address() const {
    return folder_.filePath(QStringLiteral("cups.sock"));
}

// Must stay the folder that writeConfiguration() gives cups-pdf as Out.
QString CupsServer::outputFolder() const {
    return folder_.filePath(QStringLiteral("out"));
}

// The filters run as CUPS's own unprivileged user: the folders they pass through are open to it.
void CupsServer::writeConfiguration() const {
    const QDir root(folder_.path());
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "out", "pdfspool"})
        root.mkpath(QString::fromLatin1(sub));
    // A QTemporaryDir is open to its owner alone; this makes it 0755, so that other users can pass
    // through it.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The digits are hexadecimal, one each for owner, user, group and other: everybody may read,
    // write and enter.
    QFile::setPermissions(root.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
    const QString conf = root.filePath(QStringLiteral("conf"));
    // %1 is the configuration folder and %2 the temporary root. What the server writes goes below
    // the root, while its programs and data come from the installed CUPS.
    writeText(conf + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %2/spool\nCacheDir %2/cache\nStateDir %2/state\n"
                             "TempDir %2/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "AccessLog %2/log/access_log\nErrorLog %2/log/error_log\n"
                             "PageLog %2/log/page_log\n")
                  .arg(conf, root.path()));
    // The policy asks for no login, so lpadmin and the other tools can change queues without a
    // password.
    writeText(conf + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(address()));
    // Out and AnonDirName name the same folder, so a job lands there whether or not its user is
    // known.
    writeText(conf + QStringLiteral("/cups-pdf.conf"),
              QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\nLogType 1\n")
                  .arg(root.path()));
}

bool CupsServer::start() {
    writeConfiguration();
    const QString conf = folder_.filePath(QStringLiteral("conf"));
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    // The second "sh" is $0, so the paths after it are $1 to $4. Private propagation keeps the
    // bind mount out of the machine's own view, and && keeps cupsd from starting with the wrong
    // settings if the mount fails. -f holds cupsd in the foreground, as the process that daemon_
    // watches.
    daemon_.start(QStringLiteral("unshare"),
                  {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                   QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("mount --bind \"$1\" \"$2\" && exec cupsd -f -c \"$3\" -s \"$4\""),
                   QStringLiteral("sh"), conf + QStringLiteral("/cups-pdf.conf"), pdfBackendSettings,
                   conf + QStringLiteral("/cupsd.conf"), conf + QStringLiteral("/cups-files.conf")});
    // A process that has ended stops the wait at once instead of using up the timeout; lpstat is
    // not tried before the socket exists.
    const bool answers = QTest::qWaitFor(
        [this] {
            return daemon_.state() == QProcess::NotRunning ||
                   (QFileInfo::exists(address()) && runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}));
        },
        startTimeoutMs);
    if (daemon_.state() == QProcess::NotRunning || !answers) {
        failure_ = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(daemon_.readAll()).trimmed();
        return false;
    }
    // An lpstat that failed while polling left its text here, and running() would read it as a
    // failed start.
    failure_.clear();
    return true;
}

bool CupsServer::runTool(const QString& tool, const QStringList& arguments, QString* output) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), address());
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // A tool that does not start, runs too long, crashes or returns another code than 0 counts as
    // failed.
    const bool ran = process.waitForFinished(startTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
                     process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (!ran)
        failure_ = tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return ran;
}

// The job reaches cups-pdf as PostScript; made through cairo it keeps the text of its fonts, so that
// the PDF cups-pdf writes back can be read as text.
bool CupsServer::addPdfQueue(const QString& queue) {
    // The chain stops at the first tool that fails, whose error is then in failure_. cupsaccept
    // takes back an earlier rejectJobs() on the same queue.
    return runTool(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                    QStringLiteral("-P"), pdfPrinterDriver, QStringLiteral("-o"),
                    QStringLiteral("pdftops-renderer-default=pdftocairo")}) &&
           runTool(QStringLiteral("cupsaccept"), {queue}) && runTool(QStringLiteral("cupsenable"), {queue});
}

// The queue stays listed but takes no new jobs, unlike after removeQueue().
bool CupsServer::rejectJobs(const QString& queue) {
    return runTool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("out of paper"), queue});
}

bool CupsServer::removeQueue(const QString& queue) {
    return runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
}

// lpstat prints a line for each job, so the size of the list is the number of jobs; a failed call
// that prints nothing gives an empty list.
QStringList CupsServer::completedJobs(const QString& queue) {
    QString listed;
    runTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue},
            &listed);
    return listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList CupsServer::writtenFiles() const {
    const QDir out(outputFolder());
    QStringList files;
    // Sorting by time puts the newest first, and Reversed turns that round.
    for (const QFileInfo& file : out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        files << file.absoluteFilePath();
    return files;
}

} // namespace orv::app::test
