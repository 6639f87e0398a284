/*
 * Keeps the text typed into an incremental locator together with its counted length, and compares
 * characters for a step locator.
 */
#include "framework/browse/locator.h"

#include "values/cp1252.h"

#include <algorithm>

namespace orv::browse {

bool printable(const QString& text) {
    return text.size() == 1 && text[0].isPrint();
}

bool stepMatches(const QString& keyText, const QString& typed) {
    return upper1252(keyText.left(1)) == upper1252(typed);
}

bool IncrementalLocator::type(const QString& typed, int width) {
    if (!printable(typed))
        return false;
    // The width cuts the text but not the count: with width 3, "gar" and a typed "z" stay "gar"
    // while the length becomes 4.
    text_ = (text_.left(length_) + typed).left(width);
    length_ = std::min(length_ + 1, MaxLength);
    return true;
}

bool IncrementalLocator::erase() {
    if (length_ == 0)
        return false;
    --length_;
    text_ = text_.left(length_);
    return true;
}

void IncrementalLocator::clear() {
    text_.clear();
    length_ = 0;
}

void IncrementalLocator::set(const QString& text, int length, int width) {
    text_ = text.left(width);
    length_ = std::clamp(length, 0, MaxLength);
}

} // namespace orv::browse
