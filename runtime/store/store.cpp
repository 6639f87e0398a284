// The driver's front end: the task's open files, positions, change watch and current error over
// a back end's session.

#include "store/store.h"

#include "store/backend.h"
#include "store/codec.h"
#include "store/share_lock.h"
#include "tasks/task_context.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::store {
namespace {

using backend::Bound;
using backend::Record;
using backend::Seek;

// An entry outlives the open it was made for: close() drops the table and keeps the rest, and an
// option sent before open() makes an entry with no table. A non-null `table` is therefore what
// marks a file as open, not its presence in the map.
struct FileState {
    std::unique_ptr<backend::Table> table;
    OpenMode mode;
    Seek cursor; // where the next read starts; `forward` is set per read
    // Id of the record that put() and remove() act on; 0 when there is none.
    RecordId current = 0;
    // Set by watch() and used up by the next read, whether that read succeeds or fails.
    bool watchArmed = false;
    bool watched = false;
    // Kept beside `current` because add() can make another record current; the version counts only
    // while both ids agree.
    RecordId watchedId = 0;
    std::int64_t watchedVersion = 0;
    // Wait handed to the next open() that reaches the session, then back to 0.
    int recoverSeconds = 0;
    // Kept across close(), so the next open() hands it to the new table as well.
    bool quickScan = false;
};

struct TaskStore {
    std::unique_ptr<backend::Session> session = backend::makeSession();
    // Declared after the session: the open tables go first.
    std::unordered_map<const FileDecl*, FileState> files;
    // Outcome of the last reported call; a success overwrites an earlier failure with None.
    StoreError error;
};

TaskStore& task() {
    return taskLocal<TaskStore>();
}

// Stores the outcome as the task's current error and returns its code, so a call can end in
// `return report(...)` and leave errorCode() in agreement with what it returned.
ErrorCode report(StoreError error) {
    TaskStore& store = task();
    store.error = std::move(error);
    return store.error.code;
}

ErrorCode report(ErrorCode code) {
    return report(StoreError{code});
}

// Makes the entry when the file has none, which lets options and clear() work on a file that is
// not open. The key is the address of the declaration, so callers must pass the same FileDecl
// object each time.
FileState& stateOf(const FileDecl& file) {
    return task().files[&file];
}

// The state of an open file, or null.
FileState* openState(const FileDecl& file) {
    // Uses find() rather than stateOf(), so that asking about a file does not add an entry for it.
    auto& files = task().files;
    const auto found = files.find(&file);
    return found != files.end() && found->second.table ? &found->second : nullptr;
}

const char* bufferOf(const FileDecl& file) {
    return static_cast<const char*>(file.buffer);
}

// Leaves the cursor alone, so a scan can go on after its current record has been removed. The
// watched id and version may stay stale because `watched` is false.
void forgetCurrent(FileState& state) {
    state.current = 0;
    state.watchArmed = false;
    state.watched = false;
}

// Turns an armed watch into a watch on this record. `watched` must take the flag before it is
// cleared; a read with no watch armed thereby also ends the watch on the record before it.
void noteRead(FileState& state, const Record& record) {
    state.current = record.id;
    state.watched = state.watchArmed;
    state.watchedId = record.id;
    state.watchedVersion = record.version;
    state.watchArmed = false;
}

// The version a write must still find in the row, or null when the current record is not watched.
// The pointer leads into `state`, so it is good only as long as that entry is left unchanged.
const std::int64_t* expectedVersion(const FileState& state) {
    return state.watched && state.watchedId == state.current ? &state.watchedVersion : nullptr;
}

// The database path and table name for a declaration; a file name without a table part falls back
// to the declaration's label.
std::pair<QString, QString> locate(const FileDecl& file) {
    const RecordFileName name = splitRecordFileName(fileName(file));
    return {name.databasePath, name.table.isEmpty() ? QString::fromUtf8(file.label) : name.table};
}

// ---- position strings: "KEYNAME:id:hex of the key value", or "*:id" for physical order ---------

constexpr char hexDigits[] = "0123456789ABCDEF";

// Grows the string once and then writes two digits per byte in place. Bytes go through unsigned
// char because a negative char would index outside the digit table: 0xE9 must give 14 and 9, hence
// "E9".
void appendHex(std::string& out, const std::string& bytes) {
    const std::size_t start = out.size();
    out.resize(start + 2 * bytes.size());
    char* at = out.data() + start;
    for (const char byte : bytes) {
        *at++ = hexDigits[static_cast<unsigned char>(byte) >> 4];
        *at++ = hexDigits[static_cast<unsigned char>(byte) & 0xF];
    }
}

// The value of a hex digit (either case), or -1.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// Accepts an empty string as an empty value. After a false return `bytes` may hold the pairs
// decoded before the bad digit, so callers must not use it.
bool fromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // For "4A" this is 4 << 4 | 10, which is 74.
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

// The parts of a position string; `value` stays empty for physical order.
struct ParsedPosition {
    std::string key; // "*" for physical order
    RecordId id = 0;
    std::string value;
};

// Splits "NAME:17:4A6F" into the key NAME, id 17 and the two bytes 4A 6F, and "*:17" into physical
// order and id 17. It checks the form alone; whether the key and value width suit a file is
// checked in setToKeyPosition().
bool parsePosition(const Position& position, ParsedPosition& out) {
    const std::size_t first = position.find(':');
    if (first == std::string::npos || first == 0)
        return false;
    out.key = position.substr(0, first);
    const std::size_t second = position.find(':', first + 1);
    // Without a second colon `second` is npos and the count becomes huge; substr() cuts it to the
    // end of the string, so "*:17" still gives "17".
    const std::string_view id = std::string_view(position).substr(first + 1, second - first - 1);
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), out.id);
    // The number must fill the whole part: "17x" stops early and an empty part fails to convert,
    // and both are refused.
    if (ec != std::errc() || end != id.data() + id.size())
        return false;
    // A physical position has no value part, so "*:17:4A" is refused.
    if (out.key == "*")
        return second == std::string::npos;
    return second != std::string::npos && fromHex(std::string_view(position).substr(second + 1), out.value);
}

// The inverse of parsePosition() for a key. The 24 characters are enough for a 64-bit number,
// which takes at most 20 with its sign.
Position keyPosition(const KeyDecl& key, RecordId id, const std::string& value) {
    char digits[24];
    const std::string_view number(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, id).ptr - digits));
    Position position;
    // The 2 stands for the two colons. A 4-letter key name with id 17 and a 3-byte value needs 4 +
    // 2 + 2 + 6 = 14 characters.
    position.reserve(std::strlen(key.name) + number.size() + 2 + 2 * value.size());
    position.append(key.name).append(1, ':').append(number).append(1, ':');
    appendHex(position, value);
    return position;
}

// ---- reading -----------------------------------------------------------------------------------

ErrorCode readOn(const FileDecl& file, bool forward) {
    FileState* state = openState(file);
    if (!state)
        return report(ErrorCode::FileNotOpen);
    Seek& cursor = state->cursor;
    // The direction belongs to the read and not to the cursor, so next() and previous() can
    // alternate from the same place.
    cursor.forward = forward;
    Record record;
    const StoreError error = state->table->read(cursor, record);
    if (error.code == ErrorCode::None) {
        // Moves the cursor just past the record read, in the order it already had, since
        // `cursor.key` is not touched. After a failed read the old bound, value and id remain. The
        // swap saves a copy, as `record` is discarded here anyway.
        cursor.bound = Bound::After;
        cursor.value.swap(record.key);
        cursor.id = record.id;
        noteRead(*state, record);
    } else {
        // A failed read uses up the armed watch but leaves the current record, and any watch
        // already held on it, as they were.
        state->watchArmed = false;
    }
    return report(error);
}

// Reads one record directly and makes it current without moving the cursor, so a get() in the
// middle of a scan does not change where next() goes on.
template <class Read> ErrorCode readWith(const FileDecl& file, Read read) {
    FileState* state = openState(file);
    if (!state)
        return report(ErrorCode::FileNotOpen);
    Record record;
    const StoreError error = read(*state->table, record);
    if (error.code == ErrorCode::None)
        noteRead(*state, record);
    else
        state->watchArmed = false;
    return report(error);
}

// The open state of the file a key belongs to, with the key's index; null when not open (the
// current error then says why).
FileState* keyState(const KeyDecl& key, int& index) {
    if (!key.file) {
        // A key that belongs to no file is reported with the same code as a key its file does not
        // list.
        report(ErrorCode::InvalidKeyLength);
        return nullptr;
    }
    FileState* state = openState(*key.file);
    index = keyIndex(*key.file, key);
    if (!state)
        report(ErrorCode::FileNotOpen);
    else if (index < 0)
        report(ErrorCode::InvalidKeyLength);
    // With a valid index `state` can still be null, for a file that is not open; that error has
    // been reported above.
    return index < 0 ? nullptr : state;
}

// Sets the starting place without reading: the record is looked for by the next next() or
// previous(), and the current record stays as it is.
ErrorCode setCursor(const FileDecl& file, Seek seek) {
    FileState* state = openState(file);
    if (!state)
        return report(ErrorCode::FileNotOpen);
    state->cursor = std::move(seek);
    return report(ErrorCode::None);
}

// At or past a position string of `key`.
ErrorCode setToKeyPosition(const KeyDecl& key, const Position& position, Bound bound) {
    int index = 0;
    if (!keyState(key, index))
        return errorCode();
    ParsedPosition parsed;
    // Refuses a position taken from another key, and one whose value is not exactly as wide as
    // this key: a 4-byte key needs 8 hex digits.
    if (!parsePosition(position, parsed) || parsed.key != key.name ||
        parsed.value.size() != keyWidth(*key.file, key))
        return report(ErrorCode::InvalidKeyLength);
    return setCursor(*key.file, Seek{index, bound, true, std::move(parsed.value), parsed.id});
}

// Write access to an open file: the state, or null with the error reported.
FileState* writableState(const FileDecl& file) {
    FileState* state = openState(file);
    if (!state)
        report(ErrorCode::FileNotOpen);
    else if (state->mode.access != Access::ReadWrite)
        report(ErrorCode::AccessDenied);
    else
        return state;
    return nullptr;
}

// Runs a build or pack: through a deny-all open, or through a shared one while nobody else has the
// file open (63 otherwise).
template <class Work> ErrorCode exclusively(const FileDecl& file, Work work) {
    FileState* state = writableState(file);
    if (!state)
        return errorCode();
    // A deny-all open already keeps others out, so there is no lock to raise or to lower
    // afterwards.
    if (state->mode.share == Share::DenyAll)
        return report(work(*state->table));
    if (!state->table->holdExclusively())
        return report(ErrorCode::ExclusiveAccessRequired);
    // The result is held until the lock is shared again, so a failed build or pack gives up the
    // exclusive hold just as a successful one does.
    const StoreError error = work(*state->table);
    state->table->releaseExclusively();
    return report(error);
}

// While this is null, makeSession() gives SQLite sessions.
backend::SessionFactory sessionFactory = nullptr;

ErrorCode createTable(const FileDecl& file, bool replace) {
    if (fileName(file).isEmpty())
        return report(ErrorCode::FileNotFound);
    const auto [database, table] = locate(file);
    return report(task().session->create(database, table, file, replace));
}

} // namespace

namespace backend {

// A task makes its session together with its TaskStore, so a factory set later has no effect on
// tasks that already have one.
void setSessionFactory(SessionFactory factory) {
    sessionFactory = factory;
}

std::unique_ptr<Session> makeSession() {
    return sessionFactory ? sessionFactory() : makeSqliteSession();
}

} // namespace backend

// ---- the current error -------------------------------------------------------------------------

const StoreError& currentError() {
    return task().error;
}

void setCurrentError(const StoreError& error) {
    task().error = error;
}

ErrorCode errorCode() {
    return task().error.code;
}

// A file system error shows the system's own text when there is one; other codes, and a file
// system error without text, use the fixed text of the code.
QString errorText() {
    const StoreError& error = task().error;
    return error.code == ErrorCode::FileSystemError && !error.systemText.isEmpty() ? error.systemText
                                                                                   : errorText(error.code);
}

// Chosen like the text, but by a nonzero system code, so the two can fall back independently.
int errorNumber() {
    const StoreError& error = task().error;
    return error.code == ErrorCode::FileSystemError && error.systemCode != 0 ? error.systemCode
                                                                             : static_cast<int>(error.code);
}

// Empty when there is no error. Otherwise the number follows the text in brackets: a build refused
// for want of exclusive access ends in " (63)".
QString errorDescription() {
    if (errorCode() == ErrorCode::None)
        return {};
    return errorText() + QStringLiteral(" (") + QString::number(errorNumber()) + QStringLiteral(")");
}

// ---- opening -----------------------------------------------------------------------------------

ErrorCode open(const FileDecl& file, OpenMode mode) {
    FileState& state = stateOf(file);
    if (state.table)
        return report(ErrorCode::FileAlreadyOpen);
    if (fileName(file).isEmpty())
        return report(ErrorCode::FileNotFound);
    const auto [database, table] = locate(file);
    // Taken and reset in one step before the open is tried, so the wait serves this attempt even
    // if it fails. The two refusals above leave it in place for a later open.
    const int wait = std::exchange(state.recoverSeconds, 0);
    const StoreError error = task().session->open(database, table, file, mode, wait, state.table);
    // Goes by the table and not by the error code: whenever the session hands over a table, the
    // file counts as open and needs fresh state, even if an error is reported with it.
    if (state.table) {
        state.mode = mode;
        state.cursor = Seek{};
        forgetCurrent(state);
        state.table->setReadAhead(state.quickScan);
    }
    return report(error);
}

ErrorCode create(const FileDecl& file) {
    return createTable(file, true);
}

ErrorCode createIfMissing(const FileDecl& file) {
    return createTable(file, false);
}

ErrorCode close(const FileDecl& file) {
    FileState* state = openState(file);
    if (!state)
        return report(ErrorCode::FileNotOpen);
    // Resetting the table closes it, while the map entry stays with its options. The old cursor
    // stays too, and is replaced at the next open().
    state->table.reset();
    forgetCurrent(*state);
    return report(ErrorCode::None);
}

bool isOpen(const FileDecl& file) {
    return openState(file) != nullptr;
}

// Asks by lock path and table name, not through this task's own map, and leaves the current error
// unchanged.
bool openInThisProcess(const FileDecl& file) {
    const auto [database, table] = locate(file);
    return heldInThisProcess(lockPathFor(database), table);
}

NumberHold::NumberHold() = default;
// Moving the lock empties the source, but a plain integer would keep its value, so the number is
// exchanged for 0 to leave both members of `other` in agreement.
NumberHold::NumberHold(NumberHold&& other) noexcept
    : lock_(std::move(other.lock_)), number_(std::exchange(other.number_, 0)) {}

// Taking over the other lock lets go of the one held here before.
NumberHold& NumberHold::operator=(NumberHold&& other) noexcept {
    lock_ = std::move(other.lock_);
    number_ = std::exchange(other.number_, 0);
    return *this;
}

NumberHold::~NumberHold() = default;

bool NumberHold::held() const {
    return lock_ != nullptr;
}

void NumberHold::release() {
    lock_.reset();
    number_ = 0;
}

ErrorCode holdNumber(const FileDecl& file, std::int32_t number, NumberHold& hold) {
    // The earlier hold is given up first, so after any failure `hold` is empty rather than still
    // holding its old number.
    hold.release();
    if (fileName(file).isEmpty())
        return report(ErrorCode::FileNotFound);
    const auto [database, table] = locate(file);
    auto lock = std::make_unique<NumberLock>();
    if (StoreError error = lock->acquire(lockPathFor(database), table, number); error.code != ErrorCode::None)
        return report(std::move(error));
    // The lock goes into `hold` only once it is acquired, so held() is true for nothing less.
    hold.lock_ = std::move(lock);
    hold.number_ = number;
    return report(ErrorCode::None);
}

QStringList findings(const FileDecl& file) {
    const FileState* state = openState(file);
    return state ? state->table->findings() : QStringList();
}

ErrorCode convert(const FileDecl& file) {
    if (openState(file))
        return report(ErrorCode::FileAlreadyOpen);
    if (fileName(file).isEmpty())
        return report(ErrorCode::FileNotFound);
    const auto [database, table] = locate(file);
    return report(task().session->convert(database, table, file));
}

// Blanks the record buffer: zero bytes throughout, then spaces in text and memo fields. It works
// on a closed file too, and does not change the current error.
void clear(const FileDecl& file) {
    auto* buffer = static_cast<char*>(file.buffer);
    std::memset(buffer, 0, file.bufferSize);
    for (const FieldDecl& field : file.fields) {
        // Covers all elements of an array field: a size of 10 with 3 elements fills 30 bytes.
        // Widening to size_t first keeps the product from overflowing an int.
        if (field.type == FieldType::String || field.type == FieldType::Memo)
            std::memset(buffer + field.offset, ' ', std::size_t(field.size) * field.elements);
    }
    // The buffer no longer holds the record that was read, so a put() now gets RecordNotAvailable
    // instead of overwriting that record with blanks. The cursor is kept.
    forgetCurrent(stateOf(file));
}

// ---- positioning and reading -------------------------------------------------------------------

ErrorCode setToStart(const FileDecl& file) {
    // Key index -1 stands for physical order.
    return setCursor(file, Seek{-1, Bound::Start});
}

ErrorCode setToStart(const KeyDecl& key) {
    int index = 0;
    if (!keyState(key, index))
        return errorCode();
    return setCursor(*key.file, Seek{index, Bound::Start});
}

ErrorCode setToValue(const KeyDecl& key) {
    int index = 0;
    if (!keyState(key, index))
        return errorCode();
    const FileDecl& file = *key.file;
    // The result is dereferenced unchecked, which relies on KeyUse::Seek giving a value where the
    // plain use in get() may give none.
    return setCursor(file,
                     Seek{index, Bound::Value, true, *encodeKey(file, key, bufferOf(file), KeyUse::Seek)});
}

ErrorCode setToPosition(const KeyDecl& key, const Position& position) {
    return setToKeyPosition(key, position, Bound::At);
}

ErrorCode setPastPosition(const KeyDecl& key, const Position& position) {
    return setToKeyPosition(key, position, Bound::After);
}

ErrorCode setToRecord(const FileDecl& file, RecordId id) {
    // The bound is At, so the read that follows starts with this record itself and not after it.
    return setCursor(file, Seek{-1, Bound::At, true, {}, id});
}

ErrorCode next(const FileDecl& file) {
    return readOn(file, true);
}

ErrorCode previous(const FileDecl& file) {
    return readOn(file, false);
}

ErrorCode get(const KeyDecl& key) {
    int index = 0;
    if (!keyState(key, index))
        return errorCode();
    const FileDecl& file = *key.file;
    // The value comes from the key's fields in the buffer, so the caller fills those in before the
    // call.
    const std::optional<std::string> value = encodeKey(file, key, bufferOf(file));
    if (!value)
        return report(ErrorCode::RecordNotFound); // a left-out value is in no record of the key
    return readWith(
        file, [&](backend::Table& table, Record& record) { return table.readEqual(index, *value, record); });
}

ErrorCode get(const FileDecl& file, RecordId id) {
    return readWith(file, [&](backend::Table& table, Record& record) { return table.readId(id, record); });
}

ErrorCode get(const FileDecl& file, const Position& position) {
    ParsedPosition parsed;
    // Checked before parsing, so a closed file is reported as such even when the position is
    // malformed too.
    if (!openState(file))
        return report(ErrorCode::FileNotOpen);
    if (!parsePosition(position, parsed))
        return report(ErrorCode::RecordNotFound);
    // Only the id decides which record is read. The key name and value must be well formed but are
    // not compared, so a record whose key has changed since is still found.
    return get(file, parsed.id);
}

// Needs no open file: an unknown file gives 0, and so does a closed one, because close() clears
// the current record.
RecordId recordId(const FileDecl& file) {
    const auto& files = task().files;
    const auto found = files.find(&file);
    return found == files.end() ? 0 : found->second.current;
}

Position position(const FileDecl& file) {
    // A file that is not open or is read in physical order gives "*:" and the current id, which is
    // "*:0" when no record is current.
    const FileState* state = openState(file);
    if (!state || state->cursor.key < 0)
        return "*:" + std::to_string(recordId(file));
    const KeyDecl& key = file.keys[static_cast<std::size_t>(state->cursor.key)];
    // When the current record is the one the cursor stands on, its key value as read is used,
    // because the program may have changed the key fields in the buffer since. After a get() or
    // add() of another record the ids differ, and the value is encoded from the buffer instead.
    if (state->cursor.bound == Bound::After && state->cursor.id == state->current)
        return keyPosition(key, state->current, state->cursor.value); // as stored
    return position(key);
}

// Pairs the current id with the key value now in the buffer, so changed key fields show up in the
// result.
Position position(const KeyDecl& key) {
    if (!key.file)
        return {};
    const FileDecl& file = *key.file;
    return keyPosition(key, recordId(file), *encodeKey(file, key, bufferOf(file), KeyUse::Seek));
}

// ---- writing -----------------------------------------------------------------------------------

ErrorCode add(const FileDecl& file) {
    FileState* state = writableState(file);
    if (!state)
        return errorCode();
    Record record;
    const StoreError error = state->table->insert(record);
    if (error.code == ErrorCode::None) {
        // Drops any watch, armed or held, before the new record becomes current; a put() right
        // after add() is therefore made without an expected version. The cursor does not move to
        // the new record.
        forgetCurrent(*state);
        state->current = record.id;
    }
    return report(error);
}

ErrorCode put(const FileDecl& file) {
    FileState* state = writableState(file);
    if (!state)
        return errorCode();
    if (state->current == 0)
        return report(ErrorCode::RecordNotAvailable);
    // The new version goes to a local because the expected one is passed as a pointer to
    // `watchedVersion`, which must not change while the table is using it.
    std::int64_t version = 0;
    const StoreError error = state->table->update(state->current, expectedVersion(*state), version);
    // Keeps a watch usable for a second put(): had the old version 5 stayed after a write that
    // made it 6, that put() would take the task's own change for someone else's.
    if (error.code == ErrorCode::None)
        state->watchedVersion = version;
    return report(error);
}

ErrorCode remove(const FileDecl& file) {
    FileState* state = writableState(file);
    if (!state)
        return errorCode();
    if (state->current == 0)
        return report(ErrorCode::RecordNotAvailable);
    const StoreError error = state->table->erase(state->current, expectedVersion(*state));
    // On failure the record stays current, so the call can be repeated; on success a second
    // remove() gets RecordNotAvailable.
    if (error.code == ErrorCode::None)
        forgetCurrent(*state);
    return report(error);
}

// Tells whether a record other than the current one has the buffer's value for this key; leaving
// out the current one keeps a record from counting as its own duplicate. False is also returned on
// failure, so errorCode() is needed to tell the two apart.
bool duplicate(const KeyDecl& key) {
    int index = 0;
    FileState* state = keyState(key, index);
    if (!state)
        return false;
    const std::optional<std::string> value = encodeKey(*key.file, key, bufferOf(*key.file));
    bool found = false;
    // Without a value the record is left out of the key, so there is nothing to compare and the
    // answer is false with no error.
    if (value)
        report(state->table->holdsOther(index, *value, state->current, found));
    else
        report(ErrorCode::None);
    return found;
}

// Empty when the buffer's record is left out of the key. The file need not be open, but `key.file`
// must be set, as it is not checked here.
std::optional<KeyValue> keyValue(const KeyDecl& key) {
    return encodeKey(*key.file, key, bufferOf(*key.file));
}

ErrorCode scanKeyValues(const KeyDecl& key, const std::function<bool(std::string_view value)>& visit) {
    int index = 0;
    FileState* state = keyState(key, index);
    if (!state)
        return errorCode();
    // A copy made before the scan, so the starting value holds even if `visit` changes the buffer.
    // The scan does not use or move the file's cursor.
    const std::string from = *encodeKey(*key.file, key, bufferOf(*key.file), KeyUse::Seek);
    return report(state->table->scanKeyValues(index, from, visit));
}

// Returns -1 on failure, which keeps it apart from an empty file's 0.
std::int64_t records(const FileDecl& file) {
    FileState* state = openState(file);
    if (!state) {
        report(ErrorCode::FileNotOpen);
        return -1;
    }
    std::int64_t count = 0;
    return report(state->table->count(count)) == ErrorCode::None ? count : -1;
}

ErrorCode watch(const FileDecl& file) {
    FileState* state = openState(file);
    if (!state)
        return report(ErrorCode::FileNotOpen);
    // Takes effect on the record read next, not on the one already current.
    state->watchArmed = true;
    return report(ErrorCode::None);
}

// ---- maintenance -------------------------------------------------------------------------------

namespace {
// One receiver for the whole process, unlike the files and errors, which are kept per task. As a
// local static it is made on first use, whatever the order in which other statics start.
RepairProgress& repairReceiver() {
    static RepairProgress receiver;
    return receiver;
}
} // namespace

void setRepairProgress(RepairProgress progress) {
    repairReceiver() = std::move(progress);
}

const RepairProgress& repairProgress() {
    return repairReceiver();
}

ErrorCode build(const FileDecl& file, const BuildProgress& progress) {
    return exclusively(file, [&](backend::Table& table) { return table.build(progress); });
}

ErrorCode pack(const FileDecl& file) {
    return exclusively(file, [](backend::Table& table) { return table.pack(); });
}

// Asks for write access but, unlike build() and pack(), not for exclusive use; flush() is content
// with any open file.
ErrorCode stream(const FileDecl& file) {
    FileState* state = writableState(file);
    return state ? report(state->table->stream()) : errorCode();
}

ErrorCode flush(const FileDecl& file) {
    FileState* state = openState(file);
    return state ? report(state->table->flush()) : report(ErrorCode::FileNotOpen);
}

// ---- transaction frame -------------------------------------------------------------------------

ErrorCode beginTransaction(std::initializer_list<const FileDecl*> files, int waitSeconds) {
    // Transactions do not nest: a second begin is refused and the running one is left as it is.
    if (task().session->inTransaction())
        return report(ErrorCode::AccessDenied);
    std::vector<backend::Table*> tables;
    for (const FileDecl* file : files) {
        // Every file is checked before the session begins, so one that is closed or read-only
        // stops the call with no transaction started.
        FileState* state = writableState(*file);
        if (!state)
            return errorCode();
        tables.push_back(state->table.get());
    }
    return report(task().session->begin(tables, waitSeconds));
}

ErrorCode commit() {
    if (!task().session->inTransaction())
        return report(ErrorCode::AccessDenied);
    return report(task().session->commit());
}

ErrorCode rollback() {
    // Refused outside a transaction with the same code that commit() gives there.
    if (!task().session->inTransaction())
        return report(ErrorCode::AccessDenied);
    return report(task().session->rollback());
}

bool inTransaction() {
    return task().session->inTransaction();
}

// ---- driver options ----------------------------------------------------------------------------

// Read in place: a browse sends its quick-scan hints around every multi-record read.
QString sendOption(const FileDecl& file, const QString& option) {
    // Options do not fail: the current error is cleared first, and an unknown name just gets an
    // empty answer.
    report(ErrorCode::None);
    const QStringView text = QStringView(option).trimmed();
    if (text.compare(u"HELD", Qt::CaseInsensitive) == 0)
        return QStringLiteral("OFF");
    const qsizetype equals = text.indexOf(u'=');
    // Spaces around both parts are dropped, so " QuickScan = on " gives "QuickScan" and "on".
    // Without an equals sign the value is empty, which turns QUICKSCAN off and sets RECOVER to 0.
    const QStringView name = (equals < 0 ? text : text.first(equals)).trimmed();
    const QStringView value = equals < 0 ? QStringView() : text.sliced(equals + 1).trimmed();
    // Makes an entry for a file not yet open, so that options sent ahead are there for open() to
    // use.
    FileState& state = stateOf(file);
    if (name.compare(u"QUICKSCAN", Qt::CaseInsensitive) == 0) {
        state.quickScan = value.compare(u"ON", Qt::CaseInsensitive) == 0;
        if (state.table)
            state.table->setReadAhead(state.quickScan);
    } else if (name.compare(u"RECOVER", Qt::CaseInsensitive) == 0) {
        // Text that is not a number converts to 0, and a negative number is raised to 0.
        state.recoverSeconds = std::max(value.toInt(), 0);
    }
    return {};
}

} // namespace orv::store
