#include "storage/dbfix/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace orv::dbfix {
namespace {

// Where one argument holding several words starts an option: blanks followed by /E:, /W: or a /K
// that ends there.
const QRegularExpression optionStart(QStringLiteral(R"(\s+(?=/[EW]:|/K(\s|$)))"),
                                     QRegularExpression::CaseInsensitiveOption);

QStringList words(const QStringList& arguments) {
    QStringList out;
    for (const QString& argument : arguments) {
        for (const QString& piece : argument.split(optionStart)) {
            const QString word = piece.trimmed();
            if (!word.isEmpty())
                out.push_back(word);
        }
    }
    return out;
}

bool isOption(const QString& word, QStringView name) {
    return word.startsWith(name, Qt::CaseInsensitive);
}

void appendPart(QString& path, const QString& part) {
    path = path.isEmpty() ? part : path + QLatin1Char(' ') + part;
}

QString defaultExample(const QString& database) {
    const QFileInfo info(database);
    if (info.suffix().isEmpty())
        return database + QStringLiteral(".dbe");
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".dbe"));
}

ParsedCommandLine failure(const QString& error) {
    return {std::nullopt, error};
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    RepairRequest request;
    QString* reading = &request.database; // the path the next plain word belongs to
    for (const QString& word : words(arguments)) {
        if (isOption(word, u"/E:")) {
            request.example = word.mid(3);
            reading = &request.example;
        } else if (word.compare(u"/K", Qt::CaseInsensitive) == 0) {
            reading = nullptr;
        } else if (isOption(word, u"/W:")) {
            bool number = false;
            request.waitSeconds = word.mid(3).toInt(&number);
            if (!number || request.waitSeconds < 0)
                return failure(QStringLiteral("the wait must be a number of seconds: ") + word);
            reading = nullptr;
        } else if (reading) {
            appendPart(*reading, word);
        } else {
            return failure(QStringLiteral("unexpected argument ") + word);
        }
    }
    if (request.database.isEmpty())
        return failure(QStringLiteral("no database named"));
    if (request.example.isEmpty())
        request.example = defaultExample(request.database);
    request.database = QFileInfo(request.database).absoluteFilePath();
    request.example = QFileInfo(request.example).absoluteFilePath();
    return {request, {}};
}

QString usageText() {
    return QStringLiteral("usage: dbfix <database> /E:<example file> /K [/W:<seconds>]\n"
                          "Salvages every readable record of a damaged database into a copy of its "
                          "example file\n(an empty database of the declared structure), keeps the "
                          "damaged file beside it and puts\nthe repaired one in its place.\n");
}

} // namespace orv::dbfix
