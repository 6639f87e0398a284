/*
 * Builds the repair tool's command line and launches it detached, in the database's folder and
 * with its output discarded. The path comes from one static string that setRepairToolPath fills;
 * while it is empty, repairToolPath falls back to the default.
 */
#include "storage/maintenance/repair_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace orv::maintenance {
namespace {

QString& chosenTool() {
    static QString path;
    return path;
}

} // namespace

QString repairToolPath() {
    if (!chosenTool().isEmpty())
        return chosenTool();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dbfix"));
}

void setRepairToolPath(const QString& path) {
    chosenTool() = path;
}

QStringList repairToolArguments(const QString& database, const QString& example) {
    return {database, QStringLiteral("/E:") + example, QStringLiteral("/K")};
}

bool startRepairTool(const QString& database, const QString& example, QString& why) {
    QProcess tool;
    tool.setProgram(repairToolPath());
    tool.setArguments(repairToolArguments(database, example));
    tool.setWorkingDirectory(QFileInfo(database).absolutePath());
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    // The call returns once the launch has succeeded or failed, so true says nothing about how the
    // repair went.
    if (tool.startDetached())
        return true;
    why = tool.errorString();
    return false;
}

} // namespace orv::maintenance
