/*
 * Puts a decorator between the store and its SQLite back end that can make an operation fail on
 * demand. A test arms one slot per kind of fault; the wrapped tables and session consult that slot
 * before they forward a call, and return the armed error instead of calling through. The slots are
 * shared by all sessions of the process and have no lock, so arming belongs where no other thread
 * is using the store. Sessions wrap each table they hand out, and unwrap them again when a frame
 * begins.
 */
#include "store/testing/fault_injection.h"

#include "store/backend.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orv::store::testing {
namespace {

using backend::Record;
using backend::Seek;

struct ArmedFault {
    int passing = 0; // operations of the kind let through before the first failure
    int remaining = 0;
    StoreError error;
};

// Sized by the last enumerator, so a kind added after Fault::Read needs this size changed too.
std::array<ArmedFault, static_cast<std::size_t>(Fault::Read) + 1> armedFaults;

ArmedFault& armed(Fault fault) {
    return armedFaults[static_cast<std::size_t>(fault)];
}

// True, with `error` set, when the operation is to fail now.
bool injected(Fault fault, StoreError& error) {
    ArmedFault& armedFault = armed(fault);
    if (armedFault.remaining <= 0)
        return false;
    if (armedFault.passing > 0) {
        --armedFault.passing;
        return false;
    }
    --armedFault.remaining;
    error = armedFault.error;
    return true;
}

class FaultyTable final : public backend::Table {
public:
    explicit FaultyTable(std::unique_ptr<Table> inner) : inner_(std::move(inner)) {}

    Table& inner() { return *inner_; }

    // The inner table is not called on a fault, so `out` stays as the caller passed it.
    StoreError read(const Seek& seek, Record& out) override {
        StoreError fault;
        return injected(Fault::Read, fault) ? fault : inner_->read(seek, out);
    }
    StoreError readEqual(int key, const std::string& value, Record& out) override {
        StoreError fault;
        return injected(Fault::Read, fault) ? fault : inner_->readEqual(key, value, out);
    }
    StoreError readId(RecordId id, Record& out) override {
        StoreError fault;
        return injected(Fault::Read, fault) ? fault : inner_->readId(id, out);
    }
    // Insert, update and erase draw on the same Write slot: a count of 2 can be used up by one
    // insert and one erase.
    StoreError insert(Record& out) override {
        StoreError fault;
        return injected(Fault::Write, fault) ? fault : inner_->insert(out);
    }
    StoreError update(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion) override {
        StoreError fault;
        return injected(Fault::Write, fault) ? fault : inner_->update(id, expectedVersion, newVersion);
    }
    StoreError erase(RecordId id, const std::int64_t* expectedVersion) override {
        StoreError fault;
        return injected(Fault::Write, fault) ? fault : inner_->erase(id, expectedVersion);
    }
    // Not counted as a read, so a uniqueness check does not use up a fault armed for a record's
    // read.
    StoreError holdsOther(int key, const std::string& value, RecordId except, bool& found) override {
        return inner_->holdsOther(key, value, except, found);
    }
    StoreError scanKeyValues(int key, const std::string& from,
                             const std::function<bool(std::string_view)>& visit) override {
        return inner_->scanKeyValues(key, from, visit);
    }
    StoreError count(std::int64_t& records) override { return inner_->count(records); }
    StoreError build(const BuildProgress& progress) override {
        StoreError fault;
        return injected(Fault::Build, fault) ? fault : inner_->build(progress);
    }
    StoreError pack() override { return inner_->pack(); }
    StoreError stream() override { return inner_->stream(); }
    StoreError flush() override { return inner_->flush(); }
    void setReadAhead(bool on) override { inner_->setReadAhead(on); }
    QStringList findings() const override { return inner_->findings(); }
    bool holdExclusively() override { return inner_->holdExclusively(); }
    void releaseExclusively() override { inner_->releaseExclusively(); }

private:
    std::unique_ptr<Table> inner_;
};

class FaultySession final : public backend::Session {
public:
    StoreError open(const QString& database, const QString& table, const FileDecl& file, OpenMode mode,
                    int waitSeconds, std::unique_ptr<backend::Table>& out) override {
        std::unique_ptr<backend::Table> opened;
        const StoreError error = inner_->open(database, table, file, mode, waitSeconds, opened);
        // Tests the table, not the error: an open can report 46 and still leave the file open, and
        // that table must be wrapped as well.
        if (opened)
            out = std::make_unique<FaultyTable>(std::move(opened));
        return error;
    }
    StoreError create(const QString& database, const QString& table, const FileDecl& file,
                      bool replace) override {
        return inner_->create(database, table, file, replace);
    }
    StoreError convert(const QString& database, const QString& table, const FileDecl& file) override {
        return inner_->convert(database, table, file);
    }
    // The back end below knows its own tables only.
    StoreError begin(std::span<backend::Table* const> tables, int waitSeconds) override {
        std::vector<backend::Table*> inner;
        for (backend::Table* table : tables)
            inner.push_back(&static_cast<FaultyTable*>(table)->inner());
        return inner_->begin(inner, waitSeconds);
    }
    StoreError commit() override {
        StoreError fault;
        if (!injected(Fault::Commit, fault))
            return inner_->commit();
        // The frame must not stay open after a refused commit. The rollback's own result is
        // dropped so that the caller sees the armed error.
        inner_->rollback();
        return fault;
    }
    StoreError rollback() override { return inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }

private:
    // Made directly rather than through the session factory, which after installation makes
    // sessions of this very class.
    std::unique_ptr<backend::Session> inner_ = backend::makeSqliteSession();
};

std::unique_ptr<backend::Session> makeFaultySession() {
    return std::make_unique<FaultySession>();
}

} // namespace

// Arms nothing: until a fault is armed, every call goes straight through.
void installFaultInjection() {
    backend::setSessionFactory(&makeFaultySession);
}

void failNext(Fault fault, int count, const StoreError& error) {
    failAfter(fault, 0, count, error);
}

void failAfter(Fault fault, int passing, int count, const StoreError& error) {
    // Replaces what was armed for the kind instead of adding to it. Negative numbers become 0, and
    // a count of 0 disarms the kind.
    armed(fault) = {std::max(passing, 0), std::max(count, 0), error};
}

void clearFaults() {
    armedFaults = {};
}

} // namespace orv::store::testing
