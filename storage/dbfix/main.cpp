// dbfix: the repair tool of the record store's databases (repair.h). Run by the file maintenance
// utility as a program of its own, detached; it shows its window (repair_window.h) unless /Q is
// given or there is no display, reports on standard output (failures on standard error) and in a
// summary file beside the database, and answers with an ExitCode.

#include "storage/dbfix/command_line.h"
#include "storage/dbfix/repair.h"
#include "storage/dbfix/repair_window.h"

#include <QApplication>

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

// A window needs a display: a console run (no display) reports on its output alone.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void reportFinished(const orv::dbfix::RepairReport& report) {
    const QString text = orv::dbfix::reportText(report);
    write(report.failure.isEmpty() ? stdout : stderr, text);
    writeSummary(report.database, text);
}

int repairInConsole(int argc, char** argv, const orv::dbfix::RepairRequest& request) {
    QCoreApplication application(argc, argv);
    const orv::dbfix::RepairReport report =
        orv::dbfix::repair(request, [](const QString& line) { write(stdout, line + u'\n'); });
    reportFinished(report);
    return report.exitCode;
}

int repairInWindow(int argc, char** argv, const orv::dbfix::RepairRequest& request) {
    QApplication application(argc, argv);
    int exitCode = orv::dbfix::NotRepaired;
    orv::dbfix::RepairWindow window(request, [&exitCode](const orv::dbfix::RepairReport& report) {
        reportFinished(report);
        exitCode = report.exitCode;
    });
    window.show();
    window.start();
    application.exec();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    const orv::dbfix::ParsedCommandLine parsed = orv::dbfix::parseCommandLine(arguments);
    if (parsed.help) {
        write(stdout, orv::dbfix::usageText());
        return orv::dbfix::Repaired;
    }
    if (!parsed.request) {
        write(stderr, QStringLiteral("dbfix: ") + parsed.error + u'\n' + orv::dbfix::usageText());
        return orv::dbfix::BadCommandLine;
    }
    if (parsed.request->withoutWindow || !displayAvailable())
        return repairInConsole(argc, argv, *parsed.request);
    return repairInWindow(argc, argv, *parsed.request);
}
