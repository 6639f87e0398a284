/*
 * Keeps the texts and rules of the numbered message boxes in one constant array and answers
 * questions about them. A caller looks an entry up by id, has its text composed with the details
 * of the moment and, once the user has answered, asks whether the program must end. The array does
 * not change after it is built, so the references and pointers handed out stay usable for the rest
 * of the run.
 */
#include "framework/message_catalogue.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace orv {
namespace {

constexpr auto Info = MessageIcon::Information;
constexpr auto Warn = MessageIcon::Exclamation;
constexpr std::int32_t Ok = ButtonOk;
constexpr std::int32_t YesNo = ButtonYes + ButtonNo;
// Entries 27 and 32 use this set with Cancel as the default, so Enter alone neither stops the load
// nor confirms the deletion.
constexpr std::int32_t OkCancel = ButtonOk + ButtonCancel;
// Entries 16 and 18 default to Cancel and entry 33 to No, so Enter alone never answers Yes here.
constexpr std::int32_t YesNoCancel = ButtonYes + ButtonNo + ButtonCancel;

// clang-format off
const std::array catalogue{
    StandardMessageEntry{1, "Invalid File",
        "Error: ({error}) accessing {text1}.  Press OK to end this application.",
        Info, Ok, ButtonOk, "Invalid File!", 0},
    StandardMessageEntry{2, "Invalid Key",
        "{text1} key file is invalid.  Do you want to rebuild the key?",
        Warn, YesNo, ButtonYes, "Invalid Key!", ButtonNo},
    StandardMessageEntry{3, "Key Rebuild Error",
        "Error: ({error}) repairing key for {text1}.  Press OK to end this application.",
        Info, Ok, ButtonOk, "Error Rebuilding Key!", 0},
    StandardMessageEntry{4, "File Creation Error",
        "Error: ({error}) creating {text1}.  Press OK to end this application.",
        Info, Ok, ButtonOk, "File Creation Error!", 0},
    StandardMessageEntry{5, "File Creation Error",
        "Error: ({error}) opening created file:{text1}.  Press OK to end this application.",
        Info, Ok, ButtonOk, "File Creation Error!", 0},
    StandardMessageEntry{11, "Field Contents Error",
        "The value for {text1} must be found in the {text2} file.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{14, "Record Insert Error",
        "An error was experienced during the update of record.  Error: {error}.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{15, "Update Operation Error",
        "An error ({error}) was experienced when attempting to update a record from the file.  "
        "Probable Cause: {text1}.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{16, "Record Update Error",
        "An error was experienced changing this record.  Do you want to try to save again?",
        Info, YesNoCancel, ButtonCancel, nullptr, 0},
    StandardMessageEntry{17, "Delete Operation Error",
        "An error ({error}) was experienced when attempting to delete a record from the file {text1}.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{18, "Record Update Error",
        "An error was experienced deleting this record.  Do you want to try to save again?",
        Info, YesNoCancel, ButtonCancel, nullptr, 0},
    StandardMessageEntry{19, "Invalid Request",
        "This procedure was called to insert a record, however inserts are not allowed for this "
        "procedure.  Press OK to return to the calling procedure",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{20, "Invalid Request",
        "This procedure was called to change a record, however changes are not allowed for this "
        "procedure.  Press OK to return to the calling procedure",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{21, "Invalid Request",
        "This procedure was called to delete a record, however deletions are not allowed for this "
        "procedure.  Press OK to return to the calling procedure",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{24, "Duplicate Key Error",
        "Adding this record creates a duplicate entry for the key:{text1}",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{26, "File Load Error",
        "{text1} File Load Error.  Error: {error}.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{27, "Cancel Request",
        "Are you certain you want to stop loading {text1}?",
        Warn, OkCancel, ButtonCancel, nullptr, 0},
    StandardMessageEntry{28, "File Load Error",
        "{text1} File Load Error.  The file you've requested contains no text.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{30, "File Access Error",
        "File ({text1}) could not be opened.  Error: {error}.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{32, "Confirm Delete",
        "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.",
        Warn, OkCancel, ButtonCancel, nullptr, 0},
    StandardMessageEntry{33, "Update Cancelled",
        "Do you want to save the changes to this record?",
        Warn, YesNoCancel, ButtonNo, nullptr, 0},
    StandardMessageEntry{34, "Transaction Framing Error",
        "Error: ({error}) attempting to frame the {op} transaction on {text2}.  {text1} transaction cancelled.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{35, "Record Retrieval Error",
        "Error: ({error}) attempting to access a record from the {text1} file.  Returning to previous window.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{36, "View Open Error",
        "Error: ({error}) attempting to open the current VIEW. Filter and Range Limits ignored.",
        Info, Ok, ButtonOk, nullptr, 0},
    StandardMessageEntry{38, "Record Was Not Updated",
        "This record was changed by another station. Those changes will now be displayed. Use the Ditto "
        "Button or Ctrl+' to recall your changes.",
        Info, Ok, ButtonOk, nullptr, 0},
};
// clang-format on

} // namespace

const StandardMessageEntry& standardMessageEntry(int id) {
    // The ids have gaps (5 is followed by 11, which sits at index 5), so an id cannot serve as an
    // index and the table is searched from the front. If two entries shared an id, the first would
    // win and the other would never be found here.
    const auto* found = std::find_if(catalogue.begin(), catalogue.end(),
                                     [id](const StandardMessageEntry& entry) { return entry.id == id; });
    if (found == catalogue.end())
        throw std::out_of_range("standard message " + std::to_string(id) + " is not in the catalogue");
    return *found;
}

// Forms a half-open range with standardMessagesEnd, in the order the table is written. The search
// by id works in any order, but the id order promised to callers does not, so a new entry must go
// in at its place.
const StandardMessageEntry* standardMessagesBegin() {
    return catalogue.data();
}
const StandardMessageEntry* standardMessagesEnd() {
    return catalogue.data() + catalogue.size();
}

// Walks the pattern from left to right, copying plain characters and swapping placeholders for
// their values. In entry 1 the 8 characters "Error: (" are copied, {error} matches at position 8,
// its value is appended and the walk resumes at 15 with the closing bracket. Matching looks at the
// pattern and not at the output, so a text1 that itself reads "{error}" is shown as it stands.
QString composeStandardMessageText(const StandardMessageEntry& entry, const QString& error,
                                   const QString& text1, const QString& text2) {
    const QString pattern = QString::fromUtf8(entry.text);
    // No placeholder is the beginning of another, so at most one matches at a position and the
    // order of the pairs does not matter. In entry 34 a text1 of "Insert" gives "insert" for {op}
    // and "Insert" for {text1}. An argument whose placeholder is not in the pattern is ignored.
    const std::array<std::pair<QString, QString>, 4> values{{
        {QStringLiteral("{error}"), error},
        {QStringLiteral("{text1}"), text1},
        {QStringLiteral("{text2}"), text2},
        {QStringLiteral("{op}"), text1.toLower()},
    }};
    QString text;
    qsizetype at = 0;
    while (at < pattern.size()) {
        const auto value = std::find_if(values.begin(), values.end(), [&](const auto& placeholder) {
            return QStringView(pattern).mid(at).startsWith(placeholder.first);
        });
        // An unknown name in braces is no error: it matches nothing and is copied through
        // character by character.
        if (value == values.end()) {
            text += pattern[at++];
            continue;
        }
        text += value->second;
        at += value->first.size();
    }
    return text;
}

// A missing stopText settles it first: entry 11 has stopsOn 0 but never stops. Entry 1 stops after
// any answer, entry 2 after No but not after Yes.
bool stopsAfter(const StandardMessageEntry& entry, std::int32_t button) {
    return entry.stopText && (entry.stopsOn == 0 || entry.stopsOn == button);
}

} // namespace orv
