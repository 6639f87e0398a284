/*
 * Turns the argument list into a repair request, an error text or a call for help. A single pass
 * sorts each word by its prefix, and the first word that fits no option becomes the database. What
 * was left out is filled in after the pass, since the example's default derives from the
 * database's name, and both paths are then made absolute.
 */
#include "storage/dbfix/command_line.h"

#include <QDir>
#include <QFileInfo>

namespace orv::dbfix {
namespace {

bool isOption(const QString& word, QStringView name) {
    return word.startsWith(name, Qt::CaseInsensitive);
}

QString defaultExample(const QString& database) {
    const QFileInfo info(database);
    // Only the last extension is replaced: "copia.v2.db" gives "copia.v2.dbe". A name without one
    // gets .dbe appended.
    if (info.suffix().isEmpty())
        return database + QStringLiteral(".dbe");
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".dbe"));
}

ParsedCommandLine failure(const QString& error) {
    return {std::nullopt, error};
}

bool asksForHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("/?");
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    RepairRequest request;
    for (const QString& argument : arguments) {
        // Help wins over whatever came before it, provided no earlier argument was refused, and
        // the rest is not looked at.
        if (asksForHelp(argument)) {
            return {std::nullopt, {}, true};
        } else if (isOption(argument, u"/E:")) {
            request.example = argument.mid(3);
        } else if (argument.compare(u"/K", Qt::CaseInsensitive) == 0) {
            continue;
        } else if (isOption(argument, u"/W:")) {
            bool number = false;
            request.waitSeconds = argument.mid(3).toInt(&number);
            // An empty text, a text that is no number and one too large for an int all leave
            // number false. Zero is accepted.
            if (!number || request.waitSeconds < 0)
                return failure(QStringLiteral("the wait must be a number of seconds: ") + argument);
        } else if (argument.compare(u"/Q", Qt::CaseInsensitive) == 0) {
            request.withoutWindow = true;
        } else if (isOption(argument, u"/Y:")) {
            request.confirmedName = argument.mid(3);
        } else if (request.database.isEmpty() && !argument.isEmpty()) {
            request.database = argument;
        } else {
            return failure(QStringLiteral("unexpected argument ") + argument);
        }
    }
    if (request.database.isEmpty())
        return failure(QStringLiteral("no database named"));
    if (request.example.isEmpty())
        request.example = defaultExample(request.database);
    // Relative paths are resolved against the current folder here, so that later steps do not
    // depend on it.
    request.database = QFileInfo(request.database).absoluteFilePath();
    request.example = QFileInfo(request.example).absoluteFilePath();
    return {request, {}};
}

QString usageText() {
    return QStringLiteral(
        "usage: dbfix <database> [/E:<example file>] [/K] [/W:<seconds>] [/Y:<file name>] [/Q]\n"
        "       dbfix --help\n"
        "\n"
        "Salvages every readable record of a damaged database of the point-of-sale program into a\n"
        "copy of its example file (an empty database of the declared structure, made by the\n"
        "program's file maintenance), keeps the damaged file beside it as\n"
        "<database>.damaged-<date>-<time> and puts the repaired one in its place. A database that\n"
        "is not damaged, or of which not one record can be read, is left as it is.\n"
        "\n"
        "  /E:<file>     the example file (default: the database's name ending in .dbe)\n"
        "  /K            keep the damaged file (it always is kept)\n"
        "  /W:<seconds>  how long to wait for every program and station to close the database\n"
        "                (default 600)\n"
        "  /Y:<name>     repair a file not named orvanel.db, or another program's database: the\n"
        "                file's name without its folder, as a confirmation\n"
        "  /Q            no window: report on the standard output only (the window shows what\n"
        "                the repair waits for, lets it be cancelled, and shows the summary)\n"
        "\n"
        "Each argument is taken whole: a path with blanks is one argument. The summary is written\n"
        "to <database>.dbfix.txt.\n");
}

} // namespace orv::dbfix
