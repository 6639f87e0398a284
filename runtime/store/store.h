#pragma once
// The record-file driver: keyed record files over one SQLite database per data directory.
//
// Every operation works on the calling task's own instance of a file (its open state, current
// record, position in a key, change watch) and on the file's record buffer (FileDecl::buffer):
// reads place the record there, writes take it from there. Every operation leaves its result as
// the task's current error (errorCode(), errorText(), errorDescription()); 0 means success.
// No statement stays open when an operation returns, except the read-ahead of a quick scan
// (sendOption "QUICKSCAN=on"), which ends with "QUICKSCAN=off", with any other operation on the
// same database, or when the event loop next runs.
//
// The tables stay readable and writable by other programs (a shop's own SQLite tool): one column
// per field, texts in UTF-8 without trailing blanks, numbers as numbers. Besides them each table
// holds id (the record position), ver (counts rewrites: the change watch), chk (a checksum of the
// row, so that damage inside a page is reported as 36 instead of read as data) and one BLOB column
// per key. Another program cannot compute chk or the key columns; it should leave them (and id
// and ver) alone. A trigger of plain SQL marks each row it rewrites (ver moves on, so a watching
// station gets 89, and chk becomes NULL); rows it inserts have no chk either. Such a row waits for
// its keys: the next open with write access computes its key values and checksum from its
// columns, and so does every add, put or duplicate() of a file with a unique key before it
// writes, in the same transaction, so a unique key holds whatever wrote the other rows. Until
// then a waiting row is found by position, and by its keys under the values it had when this
// program last wrote it. A duplicate that exists all the same (another program wrote two equal
// values) never stops the file: the first record in record order keeps the value in the key, the
// others are kept and left out of that key until one changes, and findings() says so.
// A value another program wrote is read as its field holds it, rounded half away from zero to a
// decimal's places; one the field cannot hold (beyond its digits or its type's range, or a text
// in a numeric column) is never read as another number: a read of that record in physical order
// gives 36 and the row stays as written; it is left out of every key, so that no list stops at it,
// but its unique key values stay taken (an add or put of one gives 40, duplicate() sees it); build
// and convert keep it, and findings() names it after every open and build.
// Texts longer than their field are cut to it.

#include "store/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv::store {

enum class ErrorCode : int {
    None = 0,
    FileNotFound = 2,              // no database, or no table for the label in it
    AccessDenied = 5,              // the system refused access, or a write through a read-only open
    FileLocked = 32,               // a share conflict with another holder, or a frame not had in time
    RecordNotAvailable = 33,       // end of file, or nothing to read
    RecordNotFound = 35,           // no record with that key value or at that position
    InvalidDataFile = 36,          // not a database, or damaged
    FileNotOpen = 37,              // the task has not opened the file
    DuplicateKey = 40,             // a unique key would be duplicated: nothing written
    KeyFileMustBeRebuilt = 46,     // stored keys differ from the declared ones, or are damaged
    InvalidRecordDeclaration = 47, // stored layout differs from the declared one (or is not storable)
    FileAlreadyOpen = 52,          // the task has the file open already (it stays open)
    ExclusiveAccessRequired = 63,  // build and pack need the file opened deny-all
    InvalidKeyLength = 88,         // a key that cannot be stored, or a position of another key
    RecordChanged = 89,            // the watched record was changed or deleted by someone else
    FileSystemError = 90,          // an operating-system or database-engine failure
};

// The runtime's text for a code: "File Not Found" for 2 and so on; empty for 0.
QString errorText(ErrorCode code);

// ---- the task's current error ------------------------------------------------------------------
struct StoreError {
    ErrorCode code = ErrorCode::None;
    int systemCode = 0; // 90 only: errno or the SQLite extended result code
    QString systemText; // 90 only: the system's description
};

const StoreError& currentError();
void setCurrentError(const StoreError& error);

// Keeps the task's current error across calls that set their own (a close after a failure, a
// rollback, a check): the error in force when it was made is the current one again when it goes.
class KeptError {
public:
    KeptError() : kept_(currentError()) {}
    ~KeptError() { setCurrentError(kept_); }
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;

private:
    StoreError kept_;
};

ErrorCode errorCode();
// The runtime's text, or for 90 the system's description.
QString errorText();
// The code as messages show it: for 90 the system's code, otherwise the store's code.
int errorNumber();
// errorText() + " (" + errorNumber() + ")"; empty when there is no error.
QString errorDescription();

// ---- file names --------------------------------------------------------------------------------
// The data directory from the profile's "Directorio": trailing blanks removed; an empty value
// means the program's data folder ($XDG_DATA_HOME/orvanel).
QString dataDirectory(const QString& directorio);
// `directory` + the platform's separator + "orvanel.db".
QString databasePath(const QString& directory);
// The record file's name as messages, the crash marker and the version registry use it:
// the database path, a backslash, "!" and the label ("/srv/tienda/orvanel.db\!inventar").
QString recordFileName(const QString& databasePath, const QString& label);
struct RecordFileName {
    QString databasePath;
    QString table; // empty when the name holds no "\!"
};
// Splits at the last "\!"; a name without one is a database path alone.
RecordFileName splitRecordFileName(const QString& name);

// The name each file is opened and created under, fixed at start-up; shared by all tasks.
// A name without "\!" names the database and the file's own label is the table.
void setFileName(const FileDecl& file, const QString& name);
QString fileName(const FileDecl& file);

// ---- opening -----------------------------------------------------------------------------------
enum class Access : std::uint8_t { ReadWrite, ReadOnly };
enum class Share : std::uint8_t { DenyNone, DenyWrite, DenyAll };
struct OpenMode {
    Access access = Access::ReadWrite;
    Share share = Share::DenyNone;
};

// 2 no database or no table; 5 no permission (for read/write access also a write-protected
// database, or a folder where its journal cannot be made); 32 a share conflict (another task or process holds
// the file in a mode that excludes this one); 36 not a database; 46 keys differ or are damaged
// (the file is left open: build may follow); 47 layout differs; 52 already open in this task;
// 88 a declared key cannot be stored; 90 a system failure.
ErrorCode open(const FileDecl& file, OpenMode mode = {});
// Creates the table empty with the declared layout (the database too when missing; never its
// folder: 2 when that is missing), replacing a stored table of that label. Fails with 32 while anyone has the
// file open. Leaves it closed.
ErrorCode create(const FileDecl& file);
// Creates the table empty with the declared layout (the database too when missing) unless the
// database holds a table of that label already, which is left as it is whatever its state.
// Stations doing so at once make one table between them. Nobody's open is disturbed.
ErrorCode createIfMissing(const FileDecl& file);
ErrorCode close(const FileDecl& file);
bool isOpen(const FileDecl& file);
// Whether a task of this process (this one or another) has the file open: after a share conflict
// (32), whether the holder is this program itself.
bool openInThisProcess(const FileDecl& file);
// Rebuilds the stored table into the declared layout, keeping every record field by field (by
// column name; fields new to the layout start blank or zero), then rebuilds every key.
// The file must not be open in this task; fails with 32 while anyone else has it open.
ErrorCode convert(const FileDecl& file);

// What the last open with write access or the last build of the file in this task kept as it
// found it, one line each: records sharing a unique key's value (all kept), records holding a
// value their fields cannot hold. Empty when the file is not open.
QStringList findings(const FileDecl& file);

// ---- the record buffer -------------------------------------------------------------------------
// Blanks the record buffer (texts blank, numbers zero, memo blank) and forgets the current record.
void clear(const FileDecl& file);

// ---- positioning and reading -------------------------------------------------------------------
using RecordId = std::int64_t; // the record position; 0 means none
// A position string: printable ASCII, at most 512 characters for keys of up to 230 bytes (longer
// for the few wider keys, which no browse lists; keys are at most 1024 bytes).
using Position = std::string;

// Physical order (record positions ascending), before the first record for next() and after the
// last for previous().
ErrorCode setToStart(const FileDecl& file);
// Key order from its start: next() reads the first record, previous() the last.
ErrorCode setToStart(const KeyDecl& key);
// Key order from the key value in the record buffer: next() reads the first record whose key is
// not below it, previous() the last one whose key is not above it.
ErrorCode setToValue(const KeyDecl& key);
// Key order from a position string of that key: next() and previous() read the record at that
// position first when it is still there, else its neighbour in that direction. 88 when the
// position belongs to another key.
ErrorCode setToPosition(const KeyDecl& key, const Position& position);
// Key order from a position string of that key, past it: next() reads the first record after
// that position and previous() the last one before it, whether or not a record is still there.
// 88 as for setToPosition.
ErrorCode setPastPosition(const KeyDecl& key, const Position& position);
// Physical order from a record position: next() reads that record first.
ErrorCode setToRecord(const FileDecl& file, RecordId id);
// 33 at the end (nothing is read), 37 not open, 36/90 failures.
ErrorCode next(const FileDecl& file);
ErrorCode previous(const FileDecl& file);

// The first record (in record order) whose key equals the key value in the buffer; 35 if none.
ErrorCode get(const KeyDecl& key);
ErrorCode get(const FileDecl& file, RecordId id);
// Re-reads the record a position string (of any key, or physical) was taken from; 35 if gone.
ErrorCode get(const FileDecl& file, const Position& position);

// The current record: the last one read, added or rewritten by this task; 0 after clear().
RecordId recordId(const FileDecl& file);
// Position string of the current record in the order last set (physical when none was set).
Position position(const FileDecl& file);
// Position string in `key` of the record in the buffer, at the current record position.
Position position(const KeyDecl& key);

// ---- writing -----------------------------------------------------------------------------------
// Adds the buffer as a new record, which becomes the current one. 40 when a unique key would be
// duplicated: nothing is written and the buffer keeps its values. 5 on a read-only open.
ErrorCode add(const FileDecl& file);
// Rewrites the current record from the buffer. 33 with no current record, 35 when it is gone,
// 89 when it was read under a change watch and has changed or gone since; 40 as for add.
ErrorCode put(const FileDecl& file);
// Deletes the current record; errors as for put.
ErrorCode remove(const FileDecl& file);
// True when another record than the current one holds the buffer's value of the unique key.
bool duplicate(const KeyDecl& key);
// Number of records; -1 on error.
std::int64_t records(const FileDecl& file);

// ---- key values --------------------------------------------------------------------------------
// A key value as the key stores it, for comparisons between key values only: byte order is key
// order (texts upper-cased and blank-padded, numbers order-preserving). Nothing for a value the
// key leaves out (every component blank or zero).
using KeyValue = std::string;
std::optional<KeyValue> keyValue(const KeyDecl& key); // of the record buffer
// The stored values of `key`, in key order from the first one not below the record buffer's, each
// passed to `visit` until it returns false or the key ends; no record is read and the buffer, the
// current record and the position are left alone. Far cheaper per record than next(): for a
// search along the key. `visit` must not call the store.
ErrorCode scanKeyValues(const KeyDecl& key, const std::function<bool(std::string_view value)>& visit);

// The next read of this file remembers the record's version; a put or remove of that record
// then fails with 89 if anyone changed it meanwhile.
ErrorCode watch(const FileDecl& file);

// ---- maintenance -------------------------------------------------------------------------------
// The first open that may write a file puts right the rows another program wrote (it computes
// their keys and checksums), in one go. When there are such rows, the receiver set here is
// called on the opening task with the rows done and the rows to put right: once before the
// work, after each part of it, and last with done equal to the total (also when the work
// stopped early). Process-wide; empty: nobody is told.
using RepairProgress = std::function<void(const FileDecl& file, std::int64_t done, std::int64_t total)>;
void setRepairProgress(RepairProgress progress);
const RepairProgress& repairProgress();
// Called per key with the percentage of that key done; returning false cancels the build.
using BuildProgress = std::function<bool(const KeyDecl& key, int percent)>;
// Rebuilds every declared key from the records (the key columns, their indexes and the stored key
// declaration). Needs the file to itself: a deny-all open, or a shared one while nobody else (no
// other task, no other station) has it open; 63 otherwise. 36 when a record is damaged; a cancelled build
// gives 46. A failed build leaves the file as it was. Duplicates of a unique key and unfit values are kept
// (see the top) and named in findings().
ErrorCode build(const FileDecl& file, const BuildProgress& progress = {});
// Gives the space of deleted records back (the whole database is compacted). Needs the file to
// itself as build does (63).
ErrorCode pack(const FileDecl& file);
// Batches the following writes of the task on this database in one transaction until flush()
// (or close); inside a transaction frame both do nothing. Never keep a stream across an event.
ErrorCode stream(const FileDecl& file);
ErrorCode flush(const FileDecl& file);

// ---- transaction frame -------------------------------------------------------------------------
// Opens a frame over the given open files (of one database), waiting at most `waitSeconds` for
// another holder's frame to end (32 after that). Every write of the task until commit() or
// rollback() is part of it. 5 when a frame is open already or a file is open read-only.
ErrorCode beginTransaction(std::initializer_list<const FileDecl*> files, int waitSeconds);
ErrorCode commit();
ErrorCode rollback();
bool inTransaction();

// ---- held numbers ------------------------------------------------------------------------------
// A number of a file taken by one task while a window of it uses the number (an open sale's
// operation number), so that no other task or station takes it meanwhile. Nothing is written to
// any table: the hold is a lock beside the database that the system gives back when the holding
// process ends, however it ends, so a station that dies leaves no number behind. A hold says
// nothing of the records: whether the number is used in the file is the caller's to check.
class NumberLock;
class NumberHold {
public:
    NumberHold();
    NumberHold(NumberHold&& other) noexcept;
    NumberHold& operator=(NumberHold&& other) noexcept;
    ~NumberHold();

    bool held() const;
    std::int32_t number() const { return number_; } // 0 when nothing is held
    void release();

private:
    friend ErrorCode holdNumber(const FileDecl& file, std::int32_t number, NumberHold& hold);
    std::unique_ptr<NumberLock> lock_;
    std::int32_t number_ = 0;
};

// Takes `number` of the file (which need not be open) into `hold`, giving up what `hold` held
// before. 32 when another hold of any task or process has it (nothing is held then); 2 when the
// file has no name; 5 or 90 when the lock cannot be taken. Never waits.
ErrorCode holdNumber(const FileDecl& file, std::int32_t number, NumberHold& hold);

// ---- driver options ----------------------------------------------------------------------------
// "QUICKSCAN=on|off": read ahead while a sequence of next()/previous() runs.
// "RECOVER=n": the next open of the file waits up to n seconds for a conflicting holder to leave.
// "FULLBUILD=on", "IGNORESTATUS=ON|OFF": accepted; builds are always full and nothing is held.
// "HELD": answers "OFF" (records are never held). Options are case-insensitive; others answer "".
QString sendOption(const FileDecl& file, const QString& option);

} // namespace orv::store
