#pragma once
// The locators of a browse: what typed characters do to the text the page is located on. An
// incremental locator builds a text (Backspace takes the last character off); a step locator
// moves to the next entry whose key field starts with the typed character.

#include <QString>

namespace orv::browse {

class IncrementalLocator {
public:
    // The longest length the locator counts; its text is cut to the order's width.
    static constexpr int MaxLength = 255;

    // A typed character (a Space key as " ") added at the current length, the text cut to
    // `width`. False for anything but one printable character: nothing changed.
    bool type(const QString& typed, int width);
    // Backspace: one character off. False when the locator is empty.
    bool erase();
    void clear();
    void set(const QString& text, int length, int width);

    const QString& text() const { return text_; }
    int length() const { return length_; }
    bool empty() const { return length_ == 0 && text_.isEmpty(); }

private:
    QString text_;
    int length_ = 0;
};

// One printable character, as the locators take it.
bool printable(const QString& text);
// A step locator's match: the key field's text starts with the typed character, in upper case.
bool stepMatches(const QString& keyText, const QString& typed);

} // namespace orv::browse
