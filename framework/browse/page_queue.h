#pragma once
// The page queue of a browse: the entries of the page the list shows, at most a page's rows,
// each a copy of the queue fields of one record of the view with its position. Filling reads the
// view on from the entry at the far end of the page in one direction; each call says how many
// rows to read and how many the page holds. It shows nothing and asks nothing: the caller reports
// what a fill returns. No widget is involved, so it runs in tests on a file alone.

#include "expr/value.h"
#include "framework/browse/view.h"
#include "framework/field_ref.h"
#include "store/layout.h"
#include "store/store.h"
#include "values/picture.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace orv::browse {

enum class Direction : std::uint8_t { Forward, Backward };

struct Entry {
    std::string fields;
    std::uint8_t mark = 0; // BRWn::MARK, never set by this program
    store::Position position;
    QStringList cells; // the shown fields as the list shows them, formatted once
};

// What a fill did.
struct Fill {
    int unfilled = 0; // the rows asked for that the view did not have
    // Repositioning past the far entry failed (message 36); the reads went on from where the
    // view stood.
    bool positionLost = false;
    // A read failed other than at the end of the view (message 35), with the store's error then.
    bool failed = false;
    store::StoreError failure;
};

class PageQueue {
public:
    // The queue fields: the shown ones first (formatted into the cells), then the carried ones,
    // named BRW<number>::<prefix>:<field>. Throws std::invalid_argument for a field that is not
    // `file`'s.
    PageQueue(const store::FileDecl& file, int number, const std::vector<FieldRef>& shown,
              const std::vector<FieldRef>& carried);

    View& view() { return view_; }
    const View& view() const { return view_; }

    // The pictures of the shown columns (as many as the list format has, at most the shown
    // fields); the entries are formatted again.
    void setPictures(std::vector<Picture> pictures);

    // Reads up to `rows` records on from the entry at the far end of the page in `direction`
    // (from where the view stands when the page is empty) and adds each at that end, dropping
    // entries at the other end so that the page never holds more than `capacity`.
    Fill fill(Direction direction, int rows, int capacity);
    // The record the view has just read, as the only entry.
    void startWithRead();

    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    // Row `row` (1-based).
    const Entry& entry(int row) const { return entries_.at(static_cast<std::size_t>(row - 1)); }
    const Entry& front() const { return entries_.front(); }
    // The row of the entry at `position`; 0 when the page has none.
    int rowOf(const store::Position& position) const;
    void clear();
    void erase(int row);

    // The highlighted row, 1-based; 0 when the page is empty.
    int current() const { return current_; }
    void setCurrent(int row) { current_ = row; }
    bool currentValid() const { return current_ >= 1 && current_ <= count(); }
    // The highlighted entry's fields into the record buffer (nothing when none is highlighted).
    void copyCurrentToRecord() const;

    // The page changed since the last call: the list is to be given its rows again.
    bool takeChanged();
    std::vector<QStringList> cells() const;

    // Entry `row`'s queue field `name` ("BRW1::PRO:NOMBRE", "BRW1::MARK", "BRW1::POSITION").
    expr::Value field(int row, const QString& name) const;
    QStringList fieldNames() const;

private:
    struct QueueField {
        const store::FieldDecl* field;
        std::size_t offset;
        QString name;
    };

    void addField(FieldRef field);
    Entry readEntry() const;
    QStringList format(const Entry& entry) const;
    void copyToRecord(const Entry& entry) const;
    QString extraName(const char* suffix) const;

    const store::FileDecl& file_;
    int number_;
    std::vector<QueueField> fields_;
    std::size_t shown_;
    std::size_t entrySize_ = 0;
    std::vector<Picture> pictures_;
    View view_;
    std::deque<Entry> entries_;
    int current_ = 0;
    bool changed_ = false;
};

} // namespace orv::browse
