#pragma once
// The repair tool of the record files, "dbfix": a program of its own beside the program's
// executable (storage/dbfix). It is started detached and never waited for.

#include <QString>
#include <QStringList>

namespace orv::maintenance {

// "dbfix" in the program's own folder, unless another tool was set.
QString repairToolPath();
// Another tool in its place (tests); empty restores the default.
void setRepairToolPath(const QString& path);

// The tool's command line after its name, one argument per part so that paths with blanks stay
// whole: the database, "/E:" followed by its example file, and "/K".
QStringList repairToolArguments(const QString& database, const QString& example);

// Starts the tool on the database without waiting for it, in the database's folder; false with
// `why` set when it could not be started.
bool startRepairTool(const QString& database, const QString& example, QString& why);

} // namespace orv::maintenance
