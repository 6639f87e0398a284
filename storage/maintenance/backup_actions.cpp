/*
 * Backs up the database and restores a backup in two stages split by a restart. backUpNow does its
 * work at once and reports the outcome. chooseBackupToRestore takes the user through list and
 * confirmation but replaces nothing: it leaves the chosen path in the system profile, and its true
 * answer tells the caller to end the program. restorePendingBackup picks that path up at the next
 * start, so it has to run before files of the database are opened. The profile entry is what the
 * two stages share.
 */
#include "storage/maintenance/backup_actions.h"

#include "data/compania.h"
#include "data/files.h"
#include "profile/folders.h"
#include "storage/backup/backup.h"
#include "store/store.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/window.h"

#include <QDir>
#include <QLocale>

namespace orv::maintenance {
namespace {

// Derived from the file name of one declared file, so that backing up, listing and restoring all
// work on the same database path.
QString databasePath() {
    return store::splitRecordFileName(store::fileName(data::companiaFile)).databasePath;
}

// The texts are taken by value: the coroutine keeps its own copies while the message is waiting
// for an answer.
Task<> tell(QString caption, QString text, ui::MessageIcon icon) {
    const ui::MessageSpec spec{.caption = caption, .text = text, .icon = icon};
    co_await ui::message(spec);
}

const ui::WindowLayout& restoreLayout() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Restaurar Respaldo"),
        .size = {260, 160},
        .controls = {
            {.number = BackupListControl,
             .kind = ui::ControlKind::List,
             .at = {6, 6, 248, 128},
             .format = QStringLiteral("110L(2)|M~Fecha~@s19@60R(2)|M~Tamaño~@s12@"),
             .anchors = ui::AnchorAll},
            {.number = RestoreChosenButton,
             .kind = ui::ControlKind::Button,
             .at = {120, 140, 64, 15},
             .text = QStringLiteral("&Restaurar"),
             .anchors = ui::AnchorBottom | ui::AnchorRight},
            {.number = RestoreCancelButton,
             .kind = ui::ControlKind::Button,
             .at = {190, 140, 64, 15},
             .text = QStringLiteral("&Cancelar"),
             .anchors = ui::AnchorBottom | ui::AnchorRight},
        }};
    return layout;
}

// Rows keep the order of the backups, which chooseBackup relies on to turn a row number back into
// an entry. The date pattern gives 19 characters, the width of the list's first column. Sizes use
// powers of 1000 and a Spanish decimal comma: 1500000 bytes show as "1,5 MB".
std::vector<QStringList> shownBackups(const QList<backup::BackupEntry>& backups) {
    std::vector<QStringList> rows;
    for (const backup::BackupEntry& entry : backups)
        rows.push_back({entry.taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                        QLocale(QLocale::Spanish).formattedDataSize(entry.size, 1, QLocale::DataSizeSIFormat)});
    return rows;
}

// The backup chosen in the list; empty when the window was left without one.
Task<QString> chooseBackup(QList<backup::BackupEntry> backups) {
    ui::Window window(QString::fromLatin1(restoreWindowName), restoreLayout());
    ui::ListControl& list = window.list(BackupListControl);
    list.setRows(shownBackups(backups));
    // Choices count from 1. The first row is chosen beforehand, so "Restaurar" works without a
    // click in the list.
    list.setChoice(1);
    window.open();
    for (;;) {
        const ui::Event event = co_await window.nextEvent();
        if (event.is(ui::EventKind::CloseDown) || event.is(ui::EventKind::Accepted, RestoreCancelButton))
            co_return QString();
        // Without a valid choice the press is ignored and the window stays open. The range check
        // also guards the index below: with 3 backups, choice 3 reads element 2 and choice 0 reads
        // nothing.
        if (event.is(ui::EventKind::Accepted, RestoreChosenButton) && list.choice() >= 1 &&
            list.choice() <= backups.size())
            co_return backups[list.choice() - 1].file;
    }
}

// The backup to put in place at the next start, in the system profile.
constexpr char16_t pendingRestoreKey[] = u"RestaurarRespaldo";

// "No" is the default button, so replacing the database takes a deliberate answer. Separators are
// made native just for the text; the path that gets stored stays as it was listed.
Task<bool> confirmRestore(QString backupFile) {
    const ui::MessageSpec question{
        .caption = QStringLiteral("Restaurar"),
        .text = QStringLiteral("The database is replaced by the backup %1.|The database as it is now is kept "
                               "beside it. The program closes now and puts the backup in place when it is "
                               "started again. Restore?")
                    .arg(QDir::toNativeSeparators(backupFile)),
        .icon = ui::MessageIcon::Exclamation,
        .buttons = ui::ButtonYes | ui::ButtonNo,
        .defaultButton = ui::ButtonNo};
    const int answer = co_await ui::message(question);
    co_return answer == ui::ButtonYes;
}

QStringList fileLabels() {
    QStringList labels;
    for (const store::FileDecl* file : data::usedFiles())
        labels << QString::fromLatin1(file->label);
    return labels;
}

} // namespace

Task<> backUpNow() {
    const backup::BackupResult made = backup::backUp(databasePath());
    if (made.ok)
        co_await tell(QStringLiteral("Respaldar"),
                      QStringLiteral("The backup was written to %1.").arg(QDir::toNativeSeparators(made.file)),
                      ui::MessageIcon::Information);
    else
        co_await tell(QStringLiteral("Respaldar"), made.error, ui::MessageIcon::Exclamation);
}

Task<bool> chooseBackupToRestore() {
    const QString folder = backup::backupsFolder(databasePath());
    const QList<backup::BackupEntry> backups = backup::listBackups(folder);
    // An empty list ends here with the folder named, so chooseBackup can count on at least one
    // row.
    if (backups.isEmpty()) {
        co_await tell(QStringLiteral("Restaurar"),
                      QStringLiteral("There are no backups in %1.").arg(QDir::toNativeSeparators(folder)),
                      ui::MessageIcon::Information);
        co_return false;
    }
    const QString chosen = co_await chooseBackup(backups);
    if (chosen.isEmpty())
        co_return false;
    const bool confirmed = co_await confirmRestore(chosen);
    // Written after a Yes alone. The value is the complete text from the backup entry, because the
    // next start has nothing else to find the backup by.
    if (confirmed)
        systemProfile().write(u"Orvanel", pendingRestoreKey, chosen);
    co_return confirmed;
}

Task<> restorePendingBackup() {
    const QString chosen = systemProfile().read(u"Orvanel", pendingRestoreKey);
    if (chosen.isEmpty())
        co_return;
    // Cleared before the restore is tried, so a restore that fails or is cut short is not repeated
    // at each following start. After a failure the user has to choose the backup again.
    systemProfile().write(u"Orvanel", pendingRestoreKey, QString());
    const backup::RestoreResult restored = backup::restoreBackup(databasePath(), chosen, fileLabels());
    if (restored.ok)
        co_await tell(QStringLiteral("Restaurar"),
                      QStringLiteral("The backup %1 is now the database. The database it replaced is kept as %2.")
                          .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(restored.keptAs)),
                      ui::MessageIcon::Information);
    else
        co_await tell(QStringLiteral("Restaurar"), restored.error, ui::MessageIcon::Exclamation);
}

} // namespace orv::maintenance
