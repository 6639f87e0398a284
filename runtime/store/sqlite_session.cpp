// The SQLite back end's session: one connection per database the task uses, kept while any of
// the task's files in it is open.

#include "store/backend.h"
#include "store/codec.h"
#include "store/share_lock.h"
#include "store/sqlite_maintenance.h"
#include "store/sqlite_table.h"

#include <QFileInfo>

#include <map>

namespace orv::store::backend {
namespace {

bool failed(const StoreError& error) {
    return error.code != ErrorCode::None;
}

// A database this process may not write, one whose write permission is off for everyone (refused
// even to a superuser: the shop write-protected it), or one in a folder where its journal cannot
// be made.
bool writeProtected(const QString& database, Connection& connection) {
    // The shared bits are tested as well as SQLite's own answer: a file with mode 0444 has none of
    // the three write bits and is refused even when this process could open it for writing. The
    // folder counts too, because SQLite creates its journal beside the database.
    const QFileInfo info(database);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return sqlite3_db_readonly(connection.handle(), "main") == 1 || !(info.permissions() & writable) ||
           !QFileInfo(info.absolutePath()).isWritable();
}

// The folder of a database to be made: it must be there (a missing one may be an unmounted share).
bool folderExists(const QString& database) {
    return QFileInfo(QFileInfo(database).absolutePath()).isDir();
}

// Connections are shared by path. connect() makes or finds one, each open SqliteTable counts
// itself in its `users`, and release() closes it once no table and no transaction needs it. A
// transaction belongs to one connection, so a task has at most one frame at a time here.
class SqliteSession final : public Session {
public:
    ~SqliteSession() override = default;

    StoreError open(const QString& database, const QString& table, const FileDecl& file, OpenMode mode,
                    int waitSeconds, std::unique_ptr<Table>& out) override;
    StoreError create(const QString& database, const QString& table, const FileDecl& file,
                      bool replace) override;
    StoreError convert(const QString& database, const QString& table, const FileDecl& file) override;

    StoreError begin(std::span<Table* const> tables, int waitSeconds) override;
    StoreError commit() override;
    StoreError rollback() override;
    bool inTransaction() const override { return frame_ != nullptr; }

private:
    StoreError connect(const QString& database, bool create, Connection*& out);
    StoreError createMissing(const QString& database, const QString& table, const FileDecl& file);
    void release(Connection& connection);
    // Runs `work` on the database with the label locked deny-all for this moment.
    template <class Work>
    StoreError exclusively(const QString& database, const QString& table, const FileDecl& file, bool create,
                           Work work);

    // Owns the connections. release() finds the entry through Connection::path(), so the key must
    // stay the same string that was given to Connection::open().
    std::map<QString, std::unique_ptr<Connection>> connections_;
    // Points into connections_ without owning. It is null outside a transaction, and while set it
    // keeps release() from closing that connection even if its last table is closed.
    Connection* frame_ = nullptr;
};

// `create` matters only when the path has no connection yet; one already open is handed out as it
// is. A failed open leaves no entry behind, so a later call tries again.
StoreError SqliteSession::connect(const QString& database, bool create, Connection*& out) {
    auto found = connections_.find(database);
    if (found == connections_.end()) {
        std::unique_ptr<Connection> opened;
        if (StoreError error = Connection::open(database, create, opened); failed(error))
            return error;
        found = connections_.emplace(database, std::move(opened)).first;
    }
    out = found->second.get();
    return {};
}

// May destroy the connection, so the caller must not touch the reference afterwards. Safe to call
// after any piece of work: it does nothing while a table or the frame still uses the connection.
void SqliteSession::release(Connection& connection) {
    if (connection.users > 0 || &connection == frame_)
        return;
    connections_.erase(connection.path());
}

StoreError SqliteSession::open(const QString& database, const QString& table, const FileDecl& file,
                               OpenMode mode, int waitSeconds, std::unique_ptr<Table>& out) {
    if (const ErrorCode invalid = validateDeclaration(file); invalid != ErrorCode::None)
        return {invalid};
    // Tested before the lock and the connection, so a missing database is reported as such and not
    // as a locking or SQLite error.
    if (!QFileInfo(database).isFile())
        return {ErrorCode::FileNotFound};
    ShareLock lock;
    if (StoreError error = lock.acquire(lockPathFor(database), table, mode, waitSeconds); failed(error))
        return error;
    Connection* connection = nullptr;
    if (StoreError error = connect(database, false, connection); failed(error))
        return error;
    // Needs the connection, since SQLite itself is asked whether it opened the file read-only. No
    // table counts as a user yet, so the connection has to be released by hand on this path.
    if (mode.access == Access::ReadWrite && writeProtected(database, *connection)) {
        release(*connection);
        return {ErrorCode::AccessDenied};
    }
    // The table takes over the share lock and holds it for its lifetime. Its destructor calls back
    // into this session, so the session must outlive the tables it hands out.
    auto opened = std::make_unique<SqliteTable>(*connection, file, table, mode, std::move(lock),
                                                [this](Connection& c) { release(c); });
    StoreError error = opened->verify();
    if (!failed(error))
        error = opened->repairUnchecked();
    // A table whose indexes need rebuilding is handed out together with the error, so that the
    // caller has something to call build() on. After another error `opened` is destroyed on
    // return, which drops its user count, its lock and, if unused, the connection.
    if (!failed(error) || error.code == ErrorCode::KeyFileMustBeRebuilt)
        out = std::move(opened);
    return error;
}

template <class Work>
StoreError SqliteSession::exclusively(const QString& database, const QString& table, const FileDecl& file,
                                      bool create, Work work) {
    if (const ErrorCode invalid = validateDeclaration(file); invalid != ErrorCode::None)
        return {invalid};
    if (create && !folderExists(database))
        return {ErrorCode::FileNotFound};
    if (!create && !QFileInfo(database).isFile())
        return {ErrorCode::FileNotFound};
    ShareLock lock;
    // Waits zero seconds: if the label is in use elsewhere, the work is refused at once. The lock
    // is a local declared before the connection is fetched and lasts until return, so it still
    // holds while release() closes the connection.
    if (StoreError error = lock.acquire(lockPathFor(database), table, {Access::ReadWrite, Share::DenyAll}, 0);
        failed(error))
        return error;
    Connection* connection = nullptr;
    if (StoreError error = connect(database, create, connection); failed(error))
        return error;
    const StoreError error = work(*connection, schemaOf(file, table));
    release(*connection);
    return error;
}

// Unlike exclusively(), this takes no share lock on the label. The other checks are the same as
// for a creating call there.
StoreError SqliteSession::createMissing(const QString& database, const QString& table, const FileDecl& file) {
    if (const ErrorCode invalid = validateDeclaration(file); invalid != ErrorCode::None)
        return {invalid};
    if (!folderExists(database))
        return {ErrorCode::FileNotFound};
    Connection* connection = nullptr;
    if (StoreError error = connect(database, true, connection); failed(error))
        return error;
    const StoreError error = createMissingTable(*connection, schemaOf(file, table), file);
    release(*connection);
    return error;
}

StoreError SqliteSession::create(const QString& database, const QString& table, const FileDecl& file,
                                 bool replace) {
    if (!replace)
        return createMissing(database, table, file);
    // Replacing a table needs the label to itself, hence the deny-all route; creating only what is
    // missing does not.
    return exclusively(database, table, file, true, [&](Connection& connection, const TableSchema& schema) {
        return createTable(connection, schema, file);
    });
}

StoreError SqliteSession::convert(const QString& database, const QString& table, const FileDecl& file) {
    return exclusively(database, table, file, false, [&](Connection& connection, const TableSchema& schema) {
        return convertTable(connection, schema, file);
    });
}

StoreError SqliteSession::begin(std::span<Table* const> tables, int waitSeconds) {
    Connection* connection = nullptr;
    for (Table* table : tables) {
        // The cast is unchecked: the tables passed in must come from this back end.
        Connection* own = &static_cast<SqliteTable*>(table)->connection();
        if (connection && own != connection)
            return {ErrorCode::AccessDenied}; // one frame covers one database
        connection = own;
    }
    // Reached with no connection when the list of tables is empty.
    if (!connection)
        return {ErrorCode::FileNotOpen};
    // frame_ is set only after the transaction has really begun, so inTransaction() stays false
    // after a failed or timed-out start.
    const StoreError error = connection->beginFrame(waitSeconds);
    if (!failed(error))
        frame_ = connection;
    return error;
}

StoreError SqliteSession::commit() {
    // frame_ is cleared first because release() refuses to close the frame's connection. If the
    // task closed its tables during the transaction, this is where the connection finally goes.
    // Call it only with a transaction open, as the pointer is used without a test.
    Connection* connection = std::exchange(frame_, nullptr);
    const StoreError error = connection->commitFrame();
    release(*connection);
    return error;
}

StoreError SqliteSession::rollback() {
    // The same order and precondition as in commit().
    Connection* connection = std::exchange(frame_, nullptr);
    const StoreError error = connection->rollbackFrame();
    release(*connection);
    return error;
}

} // namespace

std::unique_ptr<Session> makeSqliteSession() {
    return std::make_unique<SqliteSession>();
}

} // namespace orv::store::backend
