/*
 * Imports one catalogue file or exports the whole catalogue from the command line, with results on
 * standard output, problems on standard error and the outcome as an exit code. Arguments are
 * checked first, then the data folder is prepared, and only then are files opened. An import
 * parses its input before opening the store, because what was read decides which store files are
 * needed. Both commands keep those files open through a scoped object, so early returns close them
 * too.
 */
#include "app/catalogue_command.h"

#include "app/startup.h"
#include "inventory/catalogue/catalogue.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstring>

namespace orv::app {
namespace {

using namespace inventory::catalogue;

constexpr int exitDone = 0;
constexpr int exitFileErrors = 1;
constexpr int exitFailure = 2;
constexpr int exitUsage = 64;

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Opens the files, or says which one could not be opened; every file opened is closed again. A
// missing file is created empty, as the procedures that use it would create it.
class OpenFiles {
public:
    // Stops at the first file that fails, leaving the earlier ones in opened_ for the destructor.
    // Callers must test failure() before using the files, since the constructor reports nothing
    // else.
    explicit OpenFiles(std::vector<const store::FileDecl*> files) {
        for (const store::FileDecl* file : files) {
            if (store::open(*file) == store::ErrorCode::FileNotFound)
                storage::createMissingFile(*file);
            // A first open that worked is not repeated. Otherwise this is the second try, after
            // the missing file was created, and its error is the one reported.
            if (!store::isOpen(*file) && store::open(*file) != store::ErrorCode::None) {
                failure_ = QStringLiteral("%1: %2").arg(store::fileName(*file), store::errorDescription());
                return;
            }
            opened_.push_back(file);
        }
    }
    ~OpenFiles() {
        for (const store::FileDecl* file : opened_)
            store::close(*file);
    }
    // A copy would close the same files a second time.
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
    const QString& failure() const { return failure_; }

private:
    std::vector<const store::FileDecl*> opened_;
    QString failure_;
};

int importFile(const QString& path) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        err() << path << ": " << input.errorString() << Qt::endl;
        return exitFailure;
    }
    CatalogueFile file = readCatalogue(input.readAll());
    OpenFiles files(filesToOpen(file));
    if (!files.failure().isEmpty()) {
        err() << files.failure() << Qt::endl;
        return exitFailure;
    }
    // Runs with the store files open and before the errors are printed and counted, so that one
    // bad row is enough to stop the import before importAll.
    checkReferences(file);
    for (const CatalogueError& error : file.errors)
        err() << path << ": " << describe(error) << Qt::endl;
    if (!file.errors.empty()) {
        err() << QStringLiteral("No se importó nada: %1 errores.").arg(file.errors.size()) << Qt::endl;
        return exitFileErrors;
    }
    ImportCounts counts;
    // Existing codes are updated without a choice, so the result line has no count of skipped
    // rows.
    if (importAll(file, ExistingCodes::Update, &counts) != store::ErrorCode::None) {
        err() << path << ": " << store::errorDescription() << Qt::endl;
        return exitFailure;
    }
    out() << QStringLiteral("%1: %2 nuevos, %3 actualizados.").arg(path).arg(counts.added).arg(counts.updated)
          << Qt::endl;
    return exitDone;
}

int exportFolder(const QString& folder) {
    std::vector<const store::FileDecl*> all;
    for (const CatalogueKind& kind : catalogueKinds())
        all.push_back(kind.file);
    OpenFiles files(all);
    if (!files.failure().isEmpty()) {
        err() << files.failure() << Qt::endl;
        return exitFailure;
    }
    const QStringList failures = exportCatalogueTo(folder);
    for (const QString& failure : failures)
        err() << failure << Qt::endl;
    // One failure gives exit code 2 and no list of files, so the paths on standard output appear
    // only when the whole export worked.
    if (!failures.isEmpty())
        return exitFailure;
    for (const CatalogueKind& kind : catalogueKinds())
        out() << QDir(folder).filePath(QString::fromLatin1(kind.fileName)) << Qt::endl;
    return exitDone;
}

} // namespace

// Looks at every position, while runCatalogueCommand accepts the option only in the first. With
// `quelta x --import` this answers true, and the run then ends with the usage text and code 64.
bool isCatalogueCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--import") == 0 || std::strcmp(argv[i], "--export") == 0)
            return true;
    return false;
}

int runCatalogueCommand(const QStringList& arguments) {
    // The three arguments are the program's name, the option and the path. This test also lets the
    // last line treat whatever is not "--import" as an export.
    if (arguments.size() != 3 || (arguments[1] != u"--import" && arguments[1] != u"--export")) {
        err() << QStringLiteral("uso: quelta --import ARCHIVO | quelta --export CARPETA") << Qt::endl;
        return exitUsage;
    }
    prepareDataFolder();
    return arguments[1] == u"--import" ? importFile(arguments[2]) : exportFolder(arguments[2]);
}

} // namespace orv::app
