// dbfix: the repair tool of the record store's databases (repair.h). Run by the file maintenance
// utility as a program of its own, detached; it reports on standard output (failures on standard
// error) and in a summary file beside the database, and answers with an ExitCode.

#include "storage/dbfix/command_line.h"
#include "storage/dbfix/repair.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

void write(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void writeSummary(const QString& database, const QString& text) {
    QSaveFile summary(orv::dbfix::summaryFilePath(database));
    if (summary.open(QIODevice::WriteOnly | QIODevice::Text)) {
        summary.write(text.toUtf8());
        summary.commit();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const orv::dbfix::ParsedCommandLine parsed = orv::dbfix::parseCommandLine(application.arguments().mid(1));
    if (parsed.help) {
        write(stdout, orv::dbfix::usageText());
        return orv::dbfix::Repaired;
    }
    if (!parsed.request) {
        write(stderr, QStringLiteral("dbfix: ") + parsed.error + u'\n' + orv::dbfix::usageText());
        return orv::dbfix::BadCommandLine;
    }
    const orv::dbfix::RepairReport report =
        orv::dbfix::repair(*parsed.request, [](const QString& line) { write(stdout, line + u'\n'); });
    const QString text = orv::dbfix::reportText(report);
    write(report.failure.isEmpty() ? stdout : stderr, text);
    writeSummary(report.database, text);
    return report.exitCode;
}
