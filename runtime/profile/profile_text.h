#pragma once
// The text of a profile file held as its lines, with the lookup and edit rules of the profile
// functions. Every line is kept as written, so a rewrite changes only the lines an edit touches.
//
// Lines (leading blanks, that is spaces and tabs, are skipped before a line is classified):
// - "[name]" starts a section; the name is the text up to the first "]", without blanks around
//   it; anything after the "]" is ignored. A "[" without a "]" is an ordinary unknown line.
// - a line starting with ";" is a comment;
// - any other line with a "=" is a key: the name is the text before the first "=", the value
//   the text after it, both without blanks around them. Everything else inside the value stays
//   as written: further "=", ";", quotes, backslashes, commas;
// - anything else (blank lines, text without "=", keys before the first section) is kept on
//   rewrite and has no meaning.
// Section and key names compare after removing the blanks around them, without regard to case
// (the Windows-1252 upper-case table).
//
// Duplicates: a read consults the first section of a name and the first key of a name in it;
// a write changes that key or, when absent, adds the key at the end of that section's keys.
// Removing a key or a section removes every occurrence, so a removed key never reads back from
// a later duplicate.
//
// A value written with blanks around it reads back without them, as with the profile functions.
// Lines end in LF or CRLF; a rewrite keeps the ending of the file's first line (LF for a new
// file) and ends the last line too.

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class ProfileText {
public:
    static ProfileText parse(std::string_view windows1252);
    std::string serialize() const;

    // Whether setValue can store these so that value() finds the key again: names not empty, in
    // Windows-1252, with no line break; a section name without "]"; a key name without "=" and
    // not starting with "[" or ";"; a value without a line break. A value's characters that
    // Windows-1252 cannot hold are written as '?' (so a crash marker naming a folder outside the
    // code page is still set, only spelt with '?').
    static bool canStore(QStringView section, QStringView key, QStringView value);

    std::optional<QString> value(QStringView section, QStringView key) const;

    // Each returns whether the text changed.
    bool setValue(QStringView section, QStringView key, QStringView value);
    bool removeKey(QStringView section, QStringView key);
    bool removeSection(QStringView section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;
        Kind kind = Kind::Other;
        QString name; // section or key name, normalised for comparison
    };

    static Line classify(QString text);
    static Line keyLine(QStringView key, QStringView value);
    qsizetype firstSection(const QString& name) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    qsizetype afterLastKey(qsizetype header) const;
    void appendSection(QStringView section, QStringView key, QStringView value);
    // Removes the lines `doomed` selects, the header included, from every section of that name.
    bool removeFromSections(const QString& section, const std::function<bool(const Line&)>& doomed);

    std::vector<Line> lines_;
    bool crlf_ = false;
};

} // namespace orv
