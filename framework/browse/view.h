#pragma once
// The view of a browse: the browsed file read in the order of one key, restricted to the records
// whose key starts with the range value (a ranged order reads only that key range) and that pass
// the filter. Every read places the record in the file's record buffer; nothing stays open
// between reads but the driver's position.

#include "expr/expression.h"
#include "expr/value.h"
#include "store/layout.h"
#include "store/store.h"

#include <string>

namespace orv::browse {

class View {
public:
    explicit View(const store::FileDecl& file) : file_(file) {}

    // The key to read in; `filter` null or invalid: no filter. Keeps the range.
    void setOrder(const store::KeyDecl& key, const expr::Expression* filter);
    // The key's leading field must equal `value` (as the key compares it); null: no range.
    void setRange(const store::FieldDecl* field, const expr::Value& value);
    bool ranged() const { return rangeField_ != nullptr; }

    // At the start: next() reads the first record of the view, previous() the last one.
    store::ErrorCode reset();
    // From the key fields in the record buffer (a ranged view first sets the leading field to
    // the range value): next() reads the first record whose key is not below them.
    store::ErrorCode toValue();
    // next() and previous() read the record at `position` first when it is still there.
    store::ErrorCode toPosition(const store::Position& position);
    // next() and previous() read on past `position`: its neighbour in their direction.
    store::ErrorCode pastPosition(const store::Position& position);
    // 33 (RecordNotAvailable) past the end of the view; other codes as the driver's reads.
    store::ErrorCode next() { return read(true); }
    store::ErrorCode previous() { return read(false); }
    // Position string of the record read last.
    store::Position position() const { return store::position(file_); }
    const store::KeyDecl& key() const { return *key_; }

private:
    store::ErrorCode read(bool forward);
    store::ErrorCode boundRange(bool high);
    bool inRange() const;
    std::string comparable(const char* data) const;

    const store::FileDecl& file_;
    const store::KeyDecl* key_ = nullptr;
    const expr::Expression* filter_ = nullptr;
    const store::FieldDecl* rangeField_ = nullptr;
    expr::Value rangeValue_;
    std::string rangeBytes_; // the range value as comparable() gives it
    bool atStart_ = false;   // reset and not read since: previous() bounds the range from above
};

} // namespace orv::browse
