// Error texts and record file names.

#include "store/store.h"

#include <QDir>
#include <QStandardPaths>

#include <unordered_map>

namespace orv::store {
namespace {

// Keyed by the declaration's address, so a name belongs to one FileDecl object and a copy of that
// object has none. The map is built on the first call.
std::unordered_map<const FileDecl*, QString>& fileNames() {
    static std::unordered_map<const FileDecl*, QString> names;
    return names;
}

// Two characters, a backslash and an exclamation mark; joining and splitting both use this
// constant, so they stay in step.
const QString tableSeparator = QStringLiteral("\\!");

} // namespace

// The switch has no default, so a compiler can warn when an enumerator lacks its text.
QString errorText(ErrorCode code) {
    switch (code) {
    case ErrorCode::None:
        return {};
    case ErrorCode::FileNotFound:
        return QStringLiteral("File Not Found");
    case ErrorCode::AccessDenied:
        return QStringLiteral("Access Denied");
    case ErrorCode::FileLocked:
        return QStringLiteral("File Is Already Locked");
    case ErrorCode::RecordNotAvailable:
        return QStringLiteral("Record Not Available");
    case ErrorCode::RecordNotFound:
        return QStringLiteral("Record Not Found");
    case ErrorCode::InvalidDataFile:
        return QStringLiteral("Invalid Data File");
    case ErrorCode::FileNotOpen:
        return QStringLiteral("File Not Open");
    case ErrorCode::DuplicateKey:
        return QStringLiteral("Creates Duplicate Key");
    case ErrorCode::KeyFileMustBeRebuilt:
        return QStringLiteral("Key File Must Be Rebuilt");
    case ErrorCode::InvalidRecordDeclaration:
        return QStringLiteral("Invalid Record Declaration");
    case ErrorCode::FileAlreadyOpen:
        return QStringLiteral("File Already Open");
    case ErrorCode::ExclusiveAccessRequired:
        return QStringLiteral("Exclusive Access Required");
    case ErrorCode::InvalidKeyLength:
        return QStringLiteral("Invalid Key Length");
    case ErrorCode::RecordChanged:
        return QStringLiteral("Record Changed By Another Station");
    case ErrorCode::FileSystemError:
        return QStringLiteral("File System Error");
    }
    // Reached only by a value outside the enumerators above; it gives an empty text, as None does.
    return {};
}

// Drops trailing blanks only, as a blank-padded field leaves them: "/data" plus two blanks goes
// from 7 characters to 5. An empty or all-blank text falls back to the user's data location.
QString dataDirectory(const QString& directorio) {
    qsizetype end = directorio.size();
    while (end > 0 && directorio.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end > 0)
        return directorio.left(end);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/orvanel");
}

// Adds a separator only where one is absent, so "/data" and "/data/" name the same database.
QString databasePath(const QString& directory) {
    const QString separator = QDir::separator();
    return directory.endsWith(separator) ? directory + QStringLiteral("orvanel.db")
                                         : directory + separator + QStringLiteral("orvanel.db");
}

QString recordFileName(const QString& databasePath, const QString& label) {
    return databasePath + tableSeparator + label;
}

// Undoes recordFileName. The last separator counts, so a path may contain the same two characters
// but a label may not. A name without a separator comes back whole, with an empty label.
RecordFileName splitRecordFileName(const QString& name) {
    const qsizetype at = name.lastIndexOf(tableSeparator);
    if (at < 0)
        return {name, {}};
    return {name.left(at), name.mid(at + tableSeparator.size())};
}

void setFileName(const FileDecl& file, const QString& name) {
    fileNames()[&file] = name;
}

// Looks up with find, because operator[] would add an empty entry for each declaration asked
// about.
QString fileName(const FileDecl& file) {
    const auto found = fileNames().find(&file);
    return found == fileNames().end() ? QString() : found->second;
}

} // namespace orv::store
