#include "profile/profile_file.h"

#include "profile/profile_text.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <memory>
#include <optional>

namespace orv {
namespace {

constexpr int lockWaitMs = 5000;
constexpr int lockPollMs = 5;

// The lock taken within lockWaitMs. Tried again every few milliseconds rather than with the lock
// file's own doubling pauses, under which a writer waiting among busy ones sleeps ever longer while
// the others keep taking the lock, and gives up.
bool lockSoon(QLockFile& lock) {
    const QDeadlineTimer deadline(lockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(lockPollMs);
    }
    return true;
}

struct Snapshot {
    QByteArray bytes;
    std::shared_ptr<const ProfileText> text;
};

// The last text read or written per path; shared by every ProfileFile of the process.
class SnapshotCache {
public:
    std::shared_ptr<const ProfileText> textOf(const QString& path, const QByteArray& bytes) {
        QMutexLocker locker(&mutex_);
        Snapshot& snapshot = snapshots_[path];
        if (!snapshot.text || snapshot.bytes != bytes) {
            snapshot.text = std::make_shared<const ProfileText>(
                ProfileText::parse(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
            snapshot.bytes = bytes;
        }
        return snapshot.text;
    }

    void remember(const QString& path, QByteArray bytes, ProfileText text) {
        QMutexLocker locker(&mutex_);
        snapshots_[path] = {std::move(bytes), std::make_shared<const ProfileText>(std::move(text))};
    }

private:
    QMutex mutex_;
    QHash<QString, Snapshot> snapshots_;
};

SnapshotCache& cache() {
    static SnapshotCache instance;
    return instance;
}

// The file's bytes; empty for a missing file; nullopt when it exists but cannot be read.
std::optional<QByteArray> contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

QString ProfileFile::read(QStringView section, QStringView key, const QString& defaultValue) const {
    const std::optional<QByteArray> bytes = contentsOf(path_);
    if (!bytes || bytes->isEmpty())
        return defaultValue;
    return cache().textOf(path_, *bytes)->value(section, key).value_or(defaultValue);
}

bool ProfileFile::write(QStringView section, QStringView key, QStringView value) const {
    if (!ProfileText::canStore(section, key, value))
        return false;
    return edit([&](ProfileText& text) { return text.setValue(section, key, value); });
}

bool ProfileFile::removeKey(QStringView section, QStringView key) const {
    return edit([&](ProfileText& text) { return text.removeKey(section, key); });
}

bool ProfileFile::removeSection(QStringView section) const {
    return edit([&](ProfileText& text) { return text.removeSection(section); });
}

template <class Edit> bool ProfileFile::edit(Edit change) const {
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lockSoon(lock))
        return false;
    const std::optional<QByteArray> before = contentsOf(path_);
    if (!before)
        return false;
    ProfileText text = *cache().textOf(path_, *before);
    if (!change(text))
        return true;
    const std::string serialized = text.serialize();
    QByteArray after(serialized.data(), qsizetype(serialized.size()));
    if (!replaceFile(path_, after))
        return false;
    cache().remember(path_, std::move(after), std::move(text));
    return true;
}

} // namespace orv
