/*
 * Holds a page of the view as entries, each with its field bytes, its position and its formatted
 * cells. The constructor lays the queue fields out one after another and so fixes the entry size.
 * A fill reads the view into the record buffer and copies each record out at one end of the page,
 * dropping entries at the other. Changes to the entries raise a flag that the caller takes to
 * learn that the list needs its rows again. The highlighted row is the caller's to keep in step.
 */
#include "framework/browse/page_queue.h"

#include "framework/browse/field_values.h"
#include "framework/field_bindings.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orv::browse {

PageQueue::PageQueue(const store::FileDecl& file, int number, const std::vector<FieldRef>& shown,
                     const std::vector<FieldRef>& carried)
    : file_(file), number_(number), shown_(shown.size()), view_(file) {
    for (FieldRef field : shown)
        addField(field);
    for (FieldRef field : carried)
        addField(field);
}

// Fields are packed without gaps: one of 10 bytes and one of 40 lie at offsets 0 and 10 and make
// an entry of 50. The file is compared by address, so the reference must be to the very
// declaration this queue was built with.
void PageQueue::addField(FieldRef ref) {
    if (&ref.file() != &file_)
        throw std::invalid_argument(std::string("field ") + ref.name() + " is not one of " + file_.label);
    const store::FieldDecl& field = ref.declaration();
    fields_.push_back({&field, entrySize_,
                       QStringLiteral("BRW%1::%2:%3")
                           .arg(number_)
                           .arg(QString::fromLatin1(file_.prefix), QString::fromLatin1(field.name))});
    entrySize_ += fieldBytes(field);
}

// The cells are made again from the bytes kept in each entry, so no record has to be read.
void PageQueue::setPictures(std::vector<Picture> pictures) {
    pictures_ = std::move(pictures);
    for (Entry& entry : entries_)
        entry.cells = format(entry);
    changed_ = true;
}

Fill PageQueue::fill(Direction direction, int rows, int capacity) {
    const bool forward = direction == Direction::Forward;
    Fill result{.unfilled = rows};
    // Every read but the first continues after the one before: the driver may keep its cursor.
    const bool hinted = rows > 1;
    if (hinted)
        store::sendOption(file_, QStringLiteral("QUICKSCAN=on"));
    // A fill from a page entry reads on past the entry at the far end, which the page holds: the
    // records it reads are those that followed that entry when it was read again and skipped.
    if (!entries_.empty())
        result.positionLost =
            view_.pastPosition(forward ? entries_.back().position : entries_.front().position) !=
            store::ErrorCode::None;
    while (result.unfilled > 0) {
        const store::ErrorCode error = forward ? view_.next() : view_.previous();
        // The end of the view is no failure: the rows not found stay counted in `unfilled`.
        if (error == store::ErrorCode::RecordNotAvailable)
            break;
        if (error != store::ErrorCode::None) {
            result.failed = true;
            result.failure = store::currentError();
            return result;
        }
        // Room is made before the new entry goes in. A page of 12 entries whose capacity has
        // shrunk to 10 drops three here and has 10 again after the push.
        while (count() >= capacity && !entries_.empty())
            forward ? entries_.pop_front() : entries_.pop_back();
        forward ? entries_.push_back(readEntry()) : entries_.push_front(readEntry());
        changed_ = true;
        --result.unfilled;
    }
    if (hinted)
        store::sendOption(file_, QStringLiteral("QUICKSCAN=off"));
    return result;
}

void PageQueue::startWithRead() {
    entries_.clear();
    entries_.push_back(readEntry());
    changed_ = true;
}

// Positions tell records apart even when their key values are equal.
int PageQueue::rowOf(const store::Position& position) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&position](const Entry& entry) { return entry.position == position; });
    return found == entries_.end() ? 0 : static_cast<int>(found - entries_.begin()) + 1;
}

void PageQueue::clear() {
    entries_.clear();
    changed_ = true;
}

// `row` must lie between 1 and count(). The highlighted row is left as it was.
void PageQueue::erase(int row) {
    entries_.erase(entries_.begin() + (row - 1));
    changed_ = true;
}

void PageQueue::copyCurrentToRecord() const {
    if (currentValid())
        copyToRecord(entry(current_));
}

// Reading and resetting are one step, so a second call gives false until the page changes again.
bool PageQueue::takeChanged() {
    return std::exchange(changed_, false);
}

std::vector<QStringList> PageQueue::cells() const {
    std::vector<QStringList> rows;
    rows.reserve(entries_.size());
    for (const Entry& entry : entries_)
        rows.push_back(entry.cells);
    return rows;
}

// Names are compared without regard to case. The declared fields are tried first, then the two
// extra names; anything else throws.
expr::Value PageQueue::field(int row, const QString& name) const {
    const Entry& found = entry(row);
    for (const QueueField& field : fields_) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return fieldValue(*field.field, found.fields.data() + field.offset);
    }
    if (name.compare(extraName("MARK"), Qt::CaseInsensitive) == 0)
        return expr::Value::number(std::int64_t(found.mark));
    if (name.compare(extraName("POSITION"), Qt::CaseInsensitive) == 0)
        return expr::Value::text(QString::fromLatin1(found.position));
    throw std::invalid_argument("no page-queue field " + name.toStdString());
}

QStringList PageQueue::fieldNames() const {
    QStringList names;
    for (const QueueField& field : fields_)
        names.append(field.name);
    names.append(extraName("MARK"));
    names.append(extraName("POSITION"));
    return names;
}

// Call this directly after a successful read: the bytes come from the record buffer and the
// position from the view, and both must belong to the same record.
Entry PageQueue::readEntry() const {
    Entry entry;
    entry.fields.resize(entrySize_);
    for (const QueueField& field : fields_)
        std::memcpy(entry.fields.data() + field.offset, fieldData(file_, *field.field),
                    fieldBytes(*field.field));
    entry.position = view_.position();
    entry.cells = format(entry);
    return entry;
}

// Column i shows the i-th shown field in the picture of the list format's column i.
QStringList PageQueue::format(const Entry& entry) const {
    // The shown fields come first in `fields_`, so this limit also keeps the carried ones out of
    // the cells. With 4 shown fields and 3 pictures an entry gets 3 cells.
    const std::size_t shown = std::min(pictures_.size(), shown_);
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(shown));
    for (std::size_t i = 0; i < shown; ++i)
        cells.append(formatField(*fields_[i].field, entry.fields.data() + fields_[i].offset, pictures_[i]));
    return cells;
}

// Other fields of the record buffer keep what they held, so the buffer is not a full copy of the
// entry's record.
void PageQueue::copyToRecord(const Entry& entry) const {
    for (const QueueField& field : fields_)
        std::memcpy(fieldData(file_, *field.field), entry.fields.data() + field.offset,
                    fieldBytes(*field.field));
}

QString PageQueue::extraName(const char* suffix) const {
    return QStringLiteral("BRW%1::%2").arg(number_).arg(QLatin1String(suffix));
}

} // namespace orv::browse
