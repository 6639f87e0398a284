/*
 * Turns Windows-1252 bytes into a list of classified lines, answers lookups on that list and edits
 * it line by line before turning it back into bytes. Parsing gives each line a kind and a
 * normalised name; lookups compare these, so a name must be normalised before it reaches
 * firstSection, findKey or removeFromSections. Positions are indexes into lines_ and hold until
 * the next insertion or removal. setValue does not check what it is given: canStore is a separate
 * check to be made before it.
 */
#include "profile/profile_text.h"

#include "values/cp1252.h"

namespace orv {
namespace {

// QString::trimmed would be too much here: it also strips a non-breaking space, which must stay in
// a value.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QString normalised(QStringView name) {
    return upper1252(withoutBlanks(name));
}

bool hasLineBreak(QStringView text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

// "[A]\nx=1" and "[A]\nx=1\n" give the same two lines, since the loop ends once start reaches the
// size; empty input gives no lines.
ProfileText ProfileText::parse(std::string_view windows1252) {
    ProfileText result;
    const QString text = fromCp1252(windows1252);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        const bool endsInCr = line.endsWith(u'\r');
        if (endsInCr)
            line.chop(1);
        // The first line alone decides, and its CR counts only with an LF after it: a text that is
        // just "x\r" leaves crlf_ false.
        if (result.lines_.empty())
            result.crlf_ = endsInCr && end < all.size();
        result.lines_.push_back(classify(line.toString()));
        start = end + 1;
    }
    return result;
}

std::string ProfileText::serialize() const {
    const QStringView newline = crlf_ ? u"\r\n" : u"\n";
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += newline;
    }
    return toCp1252(text);
}

bool ProfileText::canStore(QStringView section, QStringView key, QStringView value) {
    const QStringView sectionName = withoutBlanks(section);
    const QStringView keyName = withoutBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;
    if (!fitsCp1252(sectionName) || !fitsCp1252(keyName))
        return false;
    if (hasLineBreak(sectionName) || hasLineBreak(keyName) || hasLineBreak(value))
        return false;
    // "[A]B]" would read back as section A, and key "x=y" with value 1 as key x with value "y=1".
    if (sectionName.contains(u']') || keyName.contains(u'='))
        return false;
    return !keyName.startsWith(u'[') && !keyName.startsWith(u';');
}

std::optional<QString> ProfileText::value(QStringView section, QStringView key) const {
    const qsizetype header = firstSection(normalised(section));
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, normalised(key));
    if (line < 0)
        return std::nullopt;
    const QStringView text(lines_[line].text);
    // findKey returns only Key lines, so there is a "=" to find; for "x=" the slice is empty and
    // the result is an empty string, not nullopt.
    return withoutBlanks(text.sliced(text.indexOf(u'=') + 1)).toString();
}

bool ProfileText::setValue(QStringView section, QStringView key, QStringView value) {
    const qsizetype header = firstSection(normalised(section));
    if (header < 0) {
        appendSection(section, key, value);
        return true;
    }
    const qsizetype existing = findKey(header, normalised(key));
    if (existing < 0) {
        lines_.insert(lines_.begin() + afterLastKey(header), keyLine(key, value));
        return true;
    }
    // The key keeps its spelling in the file; only the value changes.
    const QStringView written(lines_[existing].text);
    Line replaced = keyLine(written.first(written.indexOf(u'=')), value);
    // Whole lines are compared, so setting 1 over "x = 1" still counts as a change, to "x=1".
    if (replaced.text == lines_[existing].text)
        return false;
    lines_[existing] = std::move(replaced);
    return true;
}

bool ProfileText::removeKey(QStringView section, QStringView key) {
    const QString keyName = normalised(key);
    return removeFromSections(normalised(section), [&](const Line& line) {
        return line.kind == Kind::Key && line.name == keyName;
    });
}

bool ProfileText::removeSection(QStringView section) {
    return removeFromSections(normalised(section), [](const Line&) { return true; });
}

bool ProfileText::removeFromSections(const QString& section, const std::function<bool(const Line&)>& doomed) {
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool inSection = false;
    for (Line& line : lines_) {
        if (line.kind == Kind::Section)
            inSection = line.name == section;
        // doomed must see the line before it is moved from. Lines above the first header have
        // inSection false and are kept.
        if (!(inSection && doomed(line)))
            kept.push_back(std::move(line));
    }
    const bool changed = kept.size() != lines_.size();
    lines_ = std::move(kept);
    return changed;
}

ProfileText::Line ProfileText::classify(QString text) {
    const QStringView content = withoutBlanks(text);
    if (content.startsWith(u';'))
        return {std::move(text), Kind::Other, {}};
    if (content.startsWith(u'[')) {
        const qsizetype close = content.indexOf(u']');
        if (close > 0) {
            // The name is copied out before text is moved, because content is a view into text.
            QString name = normalised(content.sliced(1, close - 1));
            return {std::move(text), Kind::Section, std::move(name)};
        }
        return {std::move(text), Kind::Other, {}};
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return {std::move(text), Kind::Other, {}};
    QString name = normalised(content.first(equals));
    return {std::move(text), Kind::Key, std::move(name)};
}

ProfileText::Line ProfileText::keyLine(QStringView key, QStringView value) {
    QString name = normalised(key);
    QString text = withoutBlanks(key).toString();
    text.append(u'=').append(value);
    return {std::move(text), Kind::Key, std::move(name)};
}

qsizetype ProfileText::firstSection(const QString& name) const {
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        if (lines_[i].kind == Kind::Section && lines_[i].name == name)
            return i;
    }
    return -1;
}

qsizetype ProfileText::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < qsizetype(lines_.size()) && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype ProfileText::findKey(qsizetype header, const QString& key) const {
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && lines_[i].name == key)
            return i;
    }
    return -1;
}

// For "[A]", "x=1", "; note" with the header at 0 this gives 2, above the comment; in a section
// without keys it gives the line just below the header.
qsizetype ProfileText::afterLastKey(qsizetype header) const {
    qsizetype position = header + 1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key)
            position = i + 1;
    }
    return position;
}

void ProfileText::appendSection(QStringView section, QStringView key, QStringView value) {
    // A blank line sets the new section apart, unless the last line is already blank or there are
    // no lines yet.
    if (!lines_.empty() && !withoutBlanks(lines_.back().text).isEmpty())
        lines_.push_back({});
    const QStringView name = withoutBlanks(section);
    lines_.push_back({QString(u'[').append(name).append(u']'), Kind::Section, upper1252(name)});
    lines_.push_back(keyLine(key, value));
}

} // namespace orv
