#pragma once
// Failures on purpose, for tests that must see how a caller handles a read or write the system refuses:
// a decorator of the back end (store/backend.h) between the store and SQLite that makes the next
// operations of a kind fail. The store checks an operation's own preconditions before it reaches
// the back end (37, 5, 33, 63 come as usual); the decorator then fails it before anything changes
// and reports the armed error as the operation's own. A refused commit rolls the frame back, as a
// commit the database refuses does. A refused read leaves the record buffer as it was.

#include "store/store.h"

#include <cstdint>

namespace orv::store::testing {

// Puts the decorator under every task's store made from now on. Call it before the process's first
// store operation (the main context's store is made then and kept).
void installFaultInjection();

enum class Fault : std::uint8_t {
    Write,  // add, put, remove
    Commit, // commit of a transaction frame
    Build,  // build
    Read,   // a record's read: next, previous, get by key value or by position
};
// Makes the next `count` operations of a kind fail with `error`, in whichever task runs them.
void failNext(Fault fault, int count, const StoreError& error);
// The same after `passing` operations of the kind have gone through unharmed.
void failAfter(Fault fault, int passing, int count, const StoreError& error);
// Disarms every fault not yet used.
void clearFaults();

} // namespace orv::store::testing
