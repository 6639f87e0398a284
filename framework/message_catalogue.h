#pragma once
// The numbered standard messages: what each box shows and what follows it. Pure data and text
// composition; showing the box is StandardMessage's business (standard_message.h).

#include "ui/message.h"

#include <QString>

#include <cstdint>

namespace orv {

// Message-box button codes (a set of buttons is the sum of its codes) and icons: those of the
// window layer. Standard messages use the information icon (system icon 32516) and the
// exclamation icon (32515).
using ui::ButtonCancel;
using ui::ButtonNo;
using ui::ButtonOk;
using ui::ButtonYes;
using ui::MessageIcon;

struct StandardMessageEntry {
    int id;
    const char* caption;
    // The text with the placeholders {error}, {text1}, {text2} and {op} (text1 in lower case).
    const char* text;
    MessageIcon icon;
    std::int32_t buttons;       // sum of button codes
    std::int32_t defaultButton; // the one focused on opening, answering Enter
    // Text of the "Halt" box that ends the program after this message, or nullptr.
    const char* stopText;
    // The answer that leads to the stop; 0 means any answer.
    std::int32_t stopsOn;
};

// The entry for `id`; throws std::out_of_range for an id this program never raises.
const StandardMessageEntry& standardMessageEntry(int id);

// Every entry, in id order.
const StandardMessageEntry* standardMessagesBegin();
const StandardMessageEntry* standardMessagesEnd();

// The text of the box: the entry's text with its placeholders filled in one pass (a filled-in
// value is never scanned again). The caller passes the texts already clipped.
QString composeStandardMessageText(const StandardMessageEntry& entry, const QString& error,
                                   const QString& text1, const QString& text2);

// Whether answering `button` to this message ends the program.
bool stopsAfter(const StandardMessageEntry& entry, std::int32_t button);

} // namespace orv
