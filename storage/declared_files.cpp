/*
 * Names the declared record files after a data directory and enters the registered ones in the
 * upgrade kit, both by walking tables from data/files.h.
 */
#include "storage/declared_files.h"

#include "data/files.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"

namespace orv::storage {

void nameDeclaredFiles(const QString& dataDirectory) {
    // One database path serves all the files, so it is worked out once; only the label varies from
    // name to name.
    const QString database = store::databasePath(dataDirectory);
    for (const store::FileDecl* file : data::allFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
}

void registerFilesWithKit() {
    UpgradeKit& kit = upgradeKit();
    kit.networkUpdateCheck(QStringLiteral("Win.ini"), QStringLiteral("Orvanl"));
    kit.registerDriver(QStringLiteral("Db"));
    kit.selectFileGroup(QStringLiteral("AllFiles"), 1);
    for (const data::KitRegistration& entry : data::kitRegistrations())
        kit.registerFile(*entry.file, QString::fromLatin1(entry.prefix), QString::fromLatin1(entry.label));
}

} // namespace orv::storage
