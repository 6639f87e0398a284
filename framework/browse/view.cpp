/*
 * Steps through one file in key order by combining the store driver's positioning with a range
 * check and a filter. The positioning methods only place the driver; read() then moves one way
 * until a record passes, the range ends or the driver reports an error. The range value is held
 * both as a value, to be written into the record buffer, and as normalised bytes, to be compared
 * with records. A key must be set before a text range, because its case rule shapes those bytes.
 */
#include "framework/browse/view.h"

#include "framework/browse/field_values.h"
#include "values/cp1252.h"

#include <cstring>
#include <vector>

namespace orv::browse {

// The key and filter are kept as pointers and must outlive their use here. An invalid filter
// becomes null, so read() needs only a null test.
void View::setOrder(const store::KeyDecl& key, const expr::Expression* filter) {
    key_ = &key;
    filter_ = filter && filter->isValid() ? filter : nullptr;
}

void View::setRange(const store::FieldDecl* field, const expr::Value& value) {
    rangeField_ = field;
    rangeValue_ = value;
    if (!field)
        return;
    // Writing the value in the field's own storage form first lets inRange() compare it byte for
    // byte with a record.
    std::vector<char> scratch(fieldBytes(*field));
    writeField(*field, scratch.data(), value);
    rangeBytes_ = comparable(scratch.data());
}

store::ErrorCode View::reset() {
    atStart_ = true;
    return ranged() ? boundRange(false) : store::setToStart(*key_);
}

store::ErrorCode View::toValue() {
    atStart_ = false;
    if (ranged())
        writeField(*rangeField_, fieldData(file_, *rangeField_), rangeValue_);
    return store::setToValue(*key_);
}

store::ErrorCode View::toPosition(const store::Position& position) {
    atStart_ = false;
    return store::setToPosition(*key_, position);
}

store::ErrorCode View::pastPosition(const store::Position& position) {
    atStart_ = false;
    return store::setPastPosition(*key_, position);
}

// Positions at the range value with every other key component at its lowest (or highest)
// value: the first (or last) record of the range. The record buffer is left as it was.
store::ErrorCode View::boundRange(bool high) {
    std::vector<std::string> kept;
    // The key fields are saved because positioning works from the record buffer, which is about to
    // be overwritten.
    for (const store::KeyComponent& component : key_->components) {
        const store::FieldDecl& field = file_.fields[component.field];
        kept.emplace_back(fieldData(file_, field), fieldBytes(field));
    }
    writeField(*rangeField_, fieldData(file_, *rangeField_), rangeValue_);
    // Component 0 is skipped because it holds the range value, so the range field has to be the
    // key's leading component.
    for (std::size_t i = 1; i < key_->components.size(); ++i) {
        const store::FieldDecl& field = file_.fields[key_->components[i].field];
        if (high)
            setHighest(field, fieldData(file_, field), key_->caseInsensitive);
        else
            setLowest(field, fieldData(file_, field));
    }
    const store::ErrorCode error = store::setToValue(*key_);
    // The fields are put back even when positioning failed, and only after setToValue() has read
    // them.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const store::FieldDecl& field = file_.fields[key_->components[i].field];
        std::memcpy(fieldData(file_, field), kept[i].data(), kept[i].size());
    }
    return error;
}

store::ErrorCode View::read(bool forward) {
    // reset() placed a ranged view at its low end, where a backward read would leave the range at
    // once, so the first one moves to the high end.
    if (atStart_ && !forward && ranged()) {
        if (const store::ErrorCode error = boundRange(true); error != store::ErrorCode::None)
            return error;
    }
    atStart_ = false;
    for (;;) {
        const store::ErrorCode error = forward ? store::next(file_) : store::previous(file_);
        if (error != store::ErrorCode::None)
            return error;
        // Records come in key order, so the first one outside the range ends the view, whereas a
        // record the filter rejects is only skipped.
        if (ranged() && !inRange())
            return store::ErrorCode::RecordNotAvailable;
        if (!filter_ || filter_->matches())
            return store::ErrorCode::None;
    }
}

bool View::inRange() const {
    return comparable(fieldData(file_, *rangeField_)) == rangeBytes_;
}

// The field's bytes as the key compares them: texts blank-padded (upper-cased for a
// case-insensitive key), numbers as stored.
std::string View::comparable(const char* data) const {
    std::string bytes(data, fieldBytes(*rangeField_));
    if (!isTextField(*rangeField_))
        return bytes;
    // Bytes after the terminator are not part of the text. With a width of 5 and a
    // case-insensitive key, "ab", a zero and "xy" is cut to "ab", padded to five characters and
    // compared as "AB   ".
    if (rangeField_->type == store::FieldType::CString)
        bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    for (char& byte : bytes)
        byte = byte == '\0' ? ' ' : byte;
    bytes.resize(fieldBytes(*rangeField_), ' ');
    return key_->caseInsensitive ? upper1252(bytes) : bytes;
}

} // namespace orv::browse
