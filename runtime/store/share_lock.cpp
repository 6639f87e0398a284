/*
 * Decides who may have a labelled table open, and in which mode, through one-byte locks on a
 * separate lock file. ShareLock::acquire takes the label's gate, tests and takes the bytes its
 * mode needs, frees the gate, and repeats on a conflict until its time is up. The locks belong to
 * the open file description, so the object's descriptor carries them and closing it drops them. A
 * count per label, guarded by a mutex, records what this process holds and must rise and fall with
 * the locks. NumberLock uses a separate range of positions to lock a single number of a label.
 */
#include "store/share_lock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace orv::store {
namespace {

// Offsets within a label's four bytes. Each opener holds Open, shared or, for DenyAll,
// exclusively; Writer and DeniesWriters are held shared as marks that the opposite kind of opener
// looks for. Gate is held only while these change.
enum Byte : off_t { Gate = 0, Open = 1, Writer = 2, DeniesWriters = 3, BytesPerLabel = 4 };

// An injective position for labels of up to eight ASCII characters (7 bits each); longer or other
// labels hash into the space above, where a collision costs at most a false share conflict.
off_t labelBase(const QString& label) {
    const QByteArray bytes = label.toUtf8();
    std::uint64_t code = 0;
    // Zero bytes are refused because they would add nothing to the code: a label with a leading
    // zero byte would get the position of the label without it.
    const bool small =
        bytes.size() <= 8 && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; });
    if (small) {
        // "AB" gives 65 * 128 + 66 = 8386, so its bytes start at 8386 * 4 = 33544. Eight
        // characters fill 56 bits at most.
        for (char c : bytes)
            code = (code << 7) | static_cast<unsigned char>(c);
    } else {
        code = 0xCBF29CE484222325ull;
        for (char c : bytes)
            code = (code ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        // Keeps 56 bits of the hash and sets bit 56, which no short label reaches. Times four, the
        // result stays below 2^59, clear of the positions from numberByte.
        code = (code & ((1ull << 56) - 1)) | (1ull << 56);
    }
    return static_cast<off_t>(code * BytesPerLabel);
}

struct flock lockAt(off_t at, short type) {
    struct flock lock;
    // The zeroed structure also sets l_pid to 0, which the F_OFD_ commands require.
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return lock;
}

// True when the lock was taken; false on a conflict; errno set on a failure.
bool tryLock(int fd, off_t at, short type) {
    struct flock lock = lockAt(at, type);
    // Does not wait. On a byte this description has already locked, success replaces the lock's
    // type, which makeExclusive and makeShared rely on.
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool isConflict(int error) {
    return error == EAGAIN || error == EACCES;
}

// True when some other description holds a lock on the byte.
bool heldByOthers(int fd, off_t at) {
    // Probing with a write lock finds both shared and exclusive holders. Locks of the same
    // description never count as a conflict.
    struct flock lock = lockAt(at, F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Each label gets a slot of 2^32 positions above 2^62, picked by 29 bits of its hash. The cast
// keeps negative numbers inside the slot: -1 becomes 4294967295. Labels that share a slot also
// share its number locks, which can cause a false conflict.
off_t numberByte(const QString& label, std::int32_t number) {
    constexpr std::uint64_t numbersBase = 1ull << 62;
    constexpr int slotBits = 29;
    std::uint32_t hash = 2166136261u;
    for (const char c : label.toUtf8())
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const std::uint64_t slot = hash & ((1u << slotBits) - 1);
    return static_cast<off_t>(numbersBase + (slot << 32) + static_cast<std::uint32_t>(number));
}

StoreError systemError(int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return {ErrorCode::AccessDenied, error, QString::fromLocal8Bit(std::strerror(error))};
    return {ErrorCode::FileSystemError, error, QString::fromLocal8Bit(std::strerror(error))};
}

enum class Outcome { Taken, Conflict, Failed };

// The caller must hold the gate: testing one byte and locking another are two steps, and two
// openers could otherwise both pass the test. On a conflict or failure the bytes already taken
// stay locked for the caller to drop.
Outcome takeModeLocks(int fd, off_t base, OpenMode mode) {
    const bool exclusive = mode.share == Share::DenyAll;
    if (!tryLock(fd, base + Open, exclusive ? F_WRLCK : F_RDLCK))
        return isConflict(errno) ? Outcome::Conflict : Outcome::Failed;
    // An exclusive Open byte already shuts out every other opener, so the two marks are not
    // needed.
    if (exclusive)
        return Outcome::Taken;
    if (mode.access == Access::ReadWrite) {
        if (heldByOthers(fd, base + DeniesWriters))
            return Outcome::Conflict;
        if (!tryLock(fd, base + Writer, F_RDLCK))
            return isConflict(errno) ? Outcome::Conflict : Outcome::Failed;
    }
    // An opener that writes and denies writing to others holds both marks; its own Writer lock
    // does not show up in this test.
    if (mode.share == Share::DenyWrite) {
        if (heldByOthers(fd, base + Writer))
            return Outcome::Conflict;
        if (!tryLock(fd, base + DeniesWriters, F_RDLCK))
            return isConflict(errno) ? Outcome::Conflict : Outcome::Failed;
    }
    return Outcome::Taken;
}

void unlockAll(int fd, off_t base) {
    struct flock lock = lockAt(base, F_UNLCK);
    // Covers all four bytes, the gate included, so a releaseGate that follows finds nothing left
    // to unlock.
    lock.l_len = BytesPerLabel;
    fcntl(fd, F_OFD_SETLK, &lock);
}

// The gate is held for microseconds by whoever opens the same label; wait for it briefly.
bool takeGate(int fd, off_t base) {
    QDeadlineTimer deadline(2000);
    while (!tryLock(fd, base + Gate, F_WRLCK)) {
        if (!isConflict(errno) || deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

void releaseGate(int fd, off_t base) {
    struct flock lock = lockAt(base + Gate, F_UNLCK);
    fcntl(fd, F_OFD_SETLK, &lock);
}

// The share locks this process holds, by lock file (device and inode) and label: OFD locks of one
// process conflict like any others, so the locks cannot tell whether the holder is this process.
using HeldKey = std::tuple<dev_t, ino_t, off_t>;
// Never destroyed: locks kept by static state are released after static destruction began.
std::map<HeldKey, int>& heldHere() {
    static auto* held = new std::map<HeldKey, int>;
    return *held;
}
// The repair tool takes its locks on a thread of its own.
std::mutex& heldHereMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Device and inode identify the lock file, so different paths to it give the same key.
std::optional<HeldKey> heldKey(int fd, off_t base) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return HeldKey{status.st_dev, status.st_ino, base};
}

} // namespace

bool heldInThisProcess(const QString& lockPath, const QString& label) {
    // Opened without O_CREAT: where no lock file exists, nothing is held. Closing this descriptor
    // leaves the process's other locks alone, as they belong to other descriptions.
    const int fd = ::open(lockPath.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::optional<HeldKey> key = heldKey(fd, labelBase(label));
    ::close(fd);
    const std::lock_guard guard(heldHereMutex());
    return key && heldHere().contains(*key);
}

NumberLock::~NumberLock() {
    release();
}

void NumberLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Gives up any earlier number first, so after a failure the object holds nothing. A conflict is
// reported at once, without waiting.
StoreError NumberLock::acquire(const QString& lockPath, const QString& label, std::int32_t number) {
    release();
    const int fd = ::open(lockPath.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemError(errno);
    if (!tryLock(fd, numberByte(label, number), F_WRLCK)) {
        const int error = errno;
        ::close(fd);
        return isConflict(error) ? StoreError{ErrorCode::FileLocked} : systemError(error);
    }
    fd_ = fd;
    return {};
}

QString lockPathFor(const QString& databasePath) {
    return databasePath + QStringLiteral(".lock");
}

// The source is left with -1, so its destructor does nothing. The count in heldHere needs no
// change, being kept by file and label, not by object.
ShareLock::ShareLock(ShareLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), base_(other.base_) {}

ShareLock& ShareLock::operator=(ShareLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        base_ = other.base_;
    }
    return *this;
}

ShareLock::~ShareLock() {
    release();
}

void ShareLock::release() {
    if (fd_ < 0)
        return;
    // The key comes from fstat, so it must be read before the descriptor is closed. Entries are
    // erased at zero because heldInThisProcess tests only for their presence.
    if (const std::optional<HeldKey> key = heldKey(fd_, base_)) {
        const std::lock_guard guard(heldHereMutex());
        if (auto held = heldHere().find(*key); held != heldHere().end() && --held->second == 0)
            heldHere().erase(held);
    }
    ::close(fd_);
    fd_ = -1;
}

StoreError ShareLock::acquire(const QString& lockPath, const QString& label, OpenMode mode, int waitSeconds) {
    release();
    const QByteArray path = lockPath.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemError(errno);
    const off_t base = labelBase(label);
    // Zero or negative seconds mean a single attempt.
    QDeadlineTimer deadline(std::max(waitSeconds, 0) * 1000);
    for (;;) {
        if (!takeGate(fd, base)) {
            const int error = errno;
            ::close(fd);
            return isConflict(error) ? StoreError{ErrorCode::FileLocked} : systemError(error);
        }
        const Outcome outcome = takeModeLocks(fd, base, mode);
        // Saved here because the unlocking calls below may overwrite errno.
        const int error = errno;
        if (outcome != Outcome::Taken)
            unlockAll(fd, base);
        releaseGate(fd, base);
        if (outcome == Outcome::Taken) {
            fd_ = fd;
            base_ = base;
            if (const std::optional<HeldKey> key = heldKey(fd_, base_)) {
                const std::lock_guard guard(heldHereMutex());
                ++heldHere()[*key];
            }
            return {};
        }
        // Only conflicts are retried; a system failure ends the wait at once.
        if (outcome == Outcome::Failed || deadline.hasExpired()) {
            ::close(fd);
            return outcome == Outcome::Failed ? systemError(error) : StoreError{ErrorCode::FileLocked};
        }
        QThread::msleep(50);
    }
}

} // namespace orv::store

namespace orv::store {

// Succeeds only while no other description, even one in this process, has the label open. When
// refused, the shared lock stays as it was.
bool ShareLock::makeExclusive() {
    if (fd_ < 0 || !takeGate(fd_, base_))
        return false;
    const bool taken = tryLock(fd_, base_ + Open, F_WRLCK);
    releaseGate(fd_, base_);
    return taken;
}

// Needs no gate: turning one's own exclusive lock into a shared one cannot conflict with anybody.
void ShareLock::makeShared() {
    if (fd_ >= 0)
        tryLock(fd_, base_ + Open, F_RDLCK);
}

} // namespace orv::store
