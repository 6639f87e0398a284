/*
 * Opens, uses and closes the connection that Database owns; open() closes an earlier one first, so
 * one object can serve several files.
 */
#include "storage/dbfix/sqlite_handles.h"

namespace orv::dbfix {

int Database::open(const QString& path, int flags) {
    close();
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    // SQLite mostly gives a handle for a failed open too, which then holds the error text.
    if (db_) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
    }
    return rc;
}

void Database::close() {
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

QString Database::errorText() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
}

int Database::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace orv::dbfix
