/*
 * Lays details out into pages and records each page as an image file. The layout is compiled once
 * into bands whose fonts, pictures and value names are already resolved; after that each detail is
 * read into a snapshot of values, compared with the previous one for group breaks, and placed
 * below the last band. Calls go begin(), detail() for each record, end(); the page files live
 * until close(), the next begin() or the destructor. Page footers are added as a second layer in
 * end(), when the page count is known. The first failure is kept and stops the run.
 */
#include "report/report.h"

#include "report/page_image.h"
#include "values/cp1252.h"
#include "values/picture.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QTemporaryDir>
#include <optional>

namespace orv::report {

namespace {

using Snapshot = std::vector<Value>;

constexpr double pointsPerInch = 72.0;

// Fonts are sized in mils so that the picture's coordinates stay in mils.
QFont qtFont(const Font& font) {
    QFont result(fontFamily(font.face));
    // 10 points become 10 * 1000 / 72 = 138.9, so 139 mils. The lower bound of 1 is there because
    // Qt refuses a pixel size of zero.
    result.setPixelSize(std::max(1, qRound(font.points * milsPerInch / pointsPerInch)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Unhinted advances scale linearly, so aligned texts stay aligned at any rendering size.
    result.setHintingPreference(QFont::PreferNoHinting);
    // Texts are set from the glyphs' own advances, without kerning or ligatures, as printed
    // reports have always been: a text is as wide as its characters, and recording it costs
    // far less than shaping it. Scripts that cannot be shown without shaping are still shaped.
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}

// Compares fonts as declared, before substitution, so two faces that end up in the same family
// still get an entry each.
bool sameFont(const Font& a, const Font& b) {
    return a.face == b.face && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

// The texts of a report repeat (quantities, prices, the titles of every group), and measuring
// a text shapes it: widths already measured are kept, up to this many per font.
constexpr qsizetype keptWidths = 4096;

struct FontEntry {
    Font declared;
    QFont font;
    QFontMetricsF metrics;
    qreal ascent = 0;
    QHash<QString, qreal> widths;

    qreal width(const QString& text) {
        const auto kept = widths.constFind(text);
        if (kept != widths.constEnd())
            return *kept;
        // A full cache is emptied in one go instead of tracking which widths are old; texts still
        // in use are simply measured again.
        if (widths.size() >= keptWidths)
            widths.clear();
        const qreal measured = metrics.horizontalAdvance(text);
        widths.insert(text, measured);
        return measured;
    }
};

// Where a field's value comes from: the caller's values of the current snapshot, or an
// accumulator of the layout.
struct Slot {
    bool accumulator = false;
    // Position in valueNames, and so in each Snapshot, or in State::accumulators, depending on the
    // flag above.
    int index = 0;
};

// The placement shared by the three kinds of text. `font` is an index into State::fonts, which
// stays valid because entries are only ever appended there.
struct DrawnText {
    Mils x = 0;
    Mils y = 0;
    Mils width = 0;
    Align align = Align::Left;
    int font = 0;
};

struct CompiledText {
    DrawnText place;
    QString text;
};

struct CompiledField {
    DrawnText place;
    Picture picture;
    Slot slot;
};

struct CompiledPageNumber {
    DrawnText place;
    QString pattern;
};

using CompiledItem = std::variant<CompiledText, CompiledField, Rule, Box, CompiledPageNumber>;

struct CompiledBand {
    Mils height = 0;
    std::vector<CompiledItem> items;
};

struct CompiledGroup {
    // An index into the snapshot: a group breaks on the caller's values, not on an accumulator,
    // even when one has the same name.
    int breakSlot = 0;
    CompiledBand header;
    CompiledBand footer;
};

struct CompiledAccumulator {
    Accumulator::Kind kind = Accumulator::Kind::Sum;
    // Snapshot index of the summed value; stays -1 for a Count, which reads no value.
    int fieldSlot = -1;
    int restartGroup = -1;
};

// Numbers held as text are parsed too, so they can be summed and shown through number pictures.
// Kinds of value not listed here give nullopt.
std::optional<Decimal> asDecimal(const Value& value) {
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return *decimal;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return Decimal(*whole);
    if (const auto* text = std::get_if<QString>(&value))
        return Decimal::fromString(*text);
    return std::nullopt;
}

QString plainText(const Value& value) {
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return QString::number(*whole);
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return decimal->toString();
    return {};
}

// Break values as a key orders them: texts upper-cased through the Windows-1252 table and
// without trailing blanks, numbers by their value.
bool sameBreakValue(const Value& a, const Value& b) {
    const auto* textA = std::get_if<QString>(&a);
    const auto* textB = std::get_if<QString>(&b);
    // The key rules below are for a pair of texts; any other pair is left to the variant's own
    // comparison, in which two missing values are equal.
    if (!textA || !textB)
        return a == b;
    QStringView keyA(*textA);
    QStringView keyB(*textB);
    while (keyA.endsWith(u' '))
        keyA.chop(1);
    while (keyB.endsWith(u' '))
        keyB.chop(1);
    // "ABC  " and "abc" belong to one group. Lengths are compared first, which spares the
    // upper-casing when they differ.
    return keyA.size() == keyB.size() && upper1252(keyA) == upper1252(keyB);
}

// Date and time pictures take a whole number, so fractions are rounded away; a value that is no
// valid number counts as 0.
int asClockOrDay(const Value& value) {
    const auto number = asDecimal(value);
    return number && number->isValid() ? int(number->rounded(0).units()) : 0;
}

QString format(const Value& value, const Picture& picture) {
    // A missing value prints nothing, whatever the picture; without this test a date picture would
    // be given 0 and a number picture an invalid number.
    if (std::holds_alternative<std::monostate>(value))
        return {};
    switch (picture.kind()) {
    case Picture::Kind::Text:
        // Trimming matters for alignment: drawText() measures the text it gets, and padding left
        // by the picture would push a right-aligned figure away from its edge.
        return picture.formatText(plainText(value)).trimmed();
    case Picture::Kind::Number:
        return picture.formatNumber(asDecimal(value).value_or(Decimal::invalid())).trimmed();
    case Picture::Kind::Date:
        return picture.formatDate(asClockOrDay(value)).trimmed();
    case Picture::Kind::Time:
        return picture.formatTime(asClockOrDay(value)).trimmed();
    case Picture::Kind::Invalid:
        break;
    }
    return plainText(value).trimmed();
}

} // namespace

// A name in the map's own values hides the same name in the fallback, even when the value held is
// empty. The fallback is asked only for names not found here.
Value ValueMap::value(const QString& name) const {
    const auto found = values_.constFind(name);
    if (found != values_.constEnd())
        return *found;
    return fallback_ ? fallback_->value(name) : Value();
}

// Parses the picture on each call; fields of a layout keep theirs parsed from compileBand().
QString formatValue(const Value& value, const QString& picture) {
    return format(value, Picture::parse(picture));
}

struct Report::State {
    // compile() appends to the containers below, so it runs just once, here; reset() clears the
    // run and leaves the compiled layout alone.
    explicit State(Layout declared) : layout(std::move(declared)) { compile(); }

    Layout layout;

    // Compiled layout.
    std::vector<FontEntry> fonts;
    // Each distinct value name once. A name's position is its slot, and take() fills snapshots in
    // this same order.
    QStringList valueNames;
    QHash<QString, int> accumulatorIndex;
    std::vector<CompiledAccumulator> accumulators;
    CompiledBand pageHeader;
    CompiledBand pageFooter;
    CompiledBand totals;
    std::vector<CompiledGroup> groups;
    std::vector<CompiledBand> details;

    // The run.
    std::unique_ptr<QTemporaryDir> folder;
    PreviewQueue queue;
    QString error;
    // Both lists run parallel to `accumulators`; each accumulator uses the one for its kind and
    // the other entry stays at zero.
    std::vector<Decimal> sums;
    std::vector<std::int64_t> counts;
    // The last detail's values: break values are compared against them, and closing group footers
    // print them.
    Snapshot previous;
    bool hasPrevious = false;
    // The page being laid out. The painter is declared after the picture it records into, so it
    // ends first.
    std::unique_ptr<QPicture> picture;
    std::unique_ptr<QPainter> pagePainter;
    // What draws now: the page's painter, or a footer's while the report ends; null between.
    QPainter* painter = nullptr;
    // The values each written page's footer is drawn with when the report ends.
    std::vector<Snapshot> footerValues;
    // Top of the next band, in mils from the page's top edge.
    Mils cursor = 0;
    // The font the painter has, as an index into fonts; -1 before the page's first text.
    int painterFont = -1;
    // The page being drawn, from 1, and the report's page count once it has ended (0 before).
    int pageNumber = 0;
    int pageTotal = 0;
    // Set as soon as end() starts, so no detail can follow even while closing bands are being
    // drawn.
    bool ended = false;

    void compile();
    int fontIndex(const Font& font);
    int valueSlot(const QString& name);
    Slot fieldSlot(const QString& name);
    DrawnText drawnText(Mils x, Mils y, Mils width, Align align, const Font& font);
    CompiledBand compileBand(const Band& band);

    bool failed() const { return !error.isEmpty(); }
    bool fail(const QString& why);
    bool running();
    void reset();
    Snapshot take(const ValueProvider& provider) const;
    Value slotValue(const Slot& slot, const Snapshot& values) const;

    Mils bodyTop() const { return layout.topMargin + pageHeader.height; }
    // With the default page and a footer of 500, the body ends at 11000 - 500 - 500 = 10000; the
    // footer starts exactly there.
    Mils bodyBottom() const { return layout.pageHeight - layout.bottomMargin - pageFooter.height; }
    Mils contentWidth() const { return layout.pageWidth - layout.leftMargin - layout.rightMargin; }

    bool ensureRoom(Mils height, const Snapshot& values);
    bool place(const CompiledBand& band, const Snapshot& values);
    void openPage(const Snapshot& values);
    bool closePage(const Snapshot& values);
    bool drawFooters();
    void draw(const CompiledBand& band, Mils top, const Snapshot& values);
    void drawText(const DrawnText& place, Mils top, const QString& text);
    void drawRule(const Rule& rule, Mils top);
    void drawBox(const Box& box, Mils top);

    std::size_t changedGroup(const Snapshot& values) const;
    bool closeGroups(std::size_t fromLevel);
    bool openGroups(std::size_t fromLevel, Mils followingHeight, const Snapshot& values);
    void accumulate(const Snapshot& values);
};

void Report::State::compile() {
    // Accumulators come before the bands: fieldSlot() looks names up in this index, and a field
    // compiled earlier would be taken for a caller's value.
    for (const auto& declared : layout.accumulators) {
        accumulatorIndex.insert(declared.name, int(accumulators.size()));
        // Goes straight to the caller's values, so an accumulator may have the same name as the
        // field it sums.
        const int slot = declared.kind == Accumulator::Kind::Sum ? valueSlot(declared.field) : -1;
        accumulators.push_back({declared.kind, slot, declared.restartGroup});
    }
    pageHeader = compileBand(layout.pageHeader);
    pageFooter = compileBand(layout.pageFooter);
    totals = compileBand(layout.totals);
    for (const auto& group : layout.groups)
        groups.push_back({valueSlot(group.breakField), compileBand(group.header), compileBand(group.footer)});
    for (const auto& band : layout.details)
        details.push_back(compileBand(band));
}

// Finds or adds the entry for a declared font. Metrics and ascent are worked out once per font
// here, and texts refer to the entry by index while drawing.
int Report::State::fontIndex(const Font& font) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (sameFont(fonts[i].declared, font))
            return int(i);
    }
    const QFont qt = qtFont(font);
    const QFontMetricsF metrics(qt);
    fonts.push_back({font, qt, metrics, metrics.ascent(), {}});
    return int(fonts.size() - 1);
}

int Report::State::valueSlot(const QString& name) {
    const auto at = valueNames.indexOf(name);
    if (at >= 0)
        return int(at);
    valueNames.append(name);
    return int(valueNames.size() - 1);
}

// An accumulator hides a caller's value of the same name, as Field promises.
Slot Report::State::fieldSlot(const QString& name) {
    const auto accumulator = accumulatorIndex.constFind(name);
    if (accumulator != accumulatorIndex.constEnd())
        return {true, *accumulator};
    return {false, valueSlot(name)};
}

DrawnText Report::State::drawnText(Mils x, Mils y, Mils width, Align align, const Font& font) {
    return {x, y, width, align, fontIndex(font)};
}

// Resolves fonts, pictures and names once per layout, so printing a detail needs no parsing or
// name lookup. Item order is kept, since later items are drawn over earlier ones.
CompiledBand Report::State::compileBand(const Band& band) {
    CompiledBand compiled{band.height, {}};
    for (const auto& item : band.items) {
        if (const auto* text = std::get_if<Text>(&item)) {
            compiled.items.emplace_back(
                CompiledText{drawnText(text->x, text->y, text->width, text->align, text->font), text->text});
        } else if (const auto* field = std::get_if<Field>(&item)) {
            compiled.items.emplace_back(
                CompiledField{drawnText(field->x, field->y, field->width, field->align, field->font),
                              Picture::parse(field->picture), fieldSlot(field->name)});
        } else if (const auto* number = std::get_if<PageNumber>(&item)) {
            compiled.items.emplace_back(CompiledPageNumber{
                drawnText(number->x, number->y, number->width, number->align, number->font),
                number->pattern});
        } else if (const auto* rule = std::get_if<Rule>(&item)) {
            compiled.items.emplace_back(*rule);
        } else {
            compiled.items.emplace_back(std::get<Box>(item));
        }
    }
    return compiled;
}

bool Report::State::fail(const QString& why) {
    // The first error is the cause; later ones would only be its consequences. Returning false
    // lets callers fail and return in one statement.
    if (!failed())
        error = why;
    return false;
}

// Between begin() and end(), and not failed.
bool Report::State::running() {
    // A call made too early or too late is recorded as an error like any other, and it lasts until
    // begin() or close() resets the state.
    if (!folder)
        return fail(QStringLiteral("The report has not begun"));
    if (ended)
        return fail(QStringLiteral("The report has ended"));
    return !failed();
}

void Report::State::reset() {
    painter = nullptr;
    // The painter goes before the picture it records into; a painter must not outlive its device.
    pagePainter.reset();
    picture.reset();
    footerValues.clear();
    // Destroying the QTemporaryDir deletes the folder with the page images, so the queue that
    // names them is emptied as well.
    folder.reset();
    queue.clear();
    error.clear();
    // Sized from the compiled accumulators, so compile() must have run before the first reset().
    sums.assign(accumulators.size(), Decimal());
    counts.assign(accumulators.size(), 0);
    previous.clear();
    hasPrevious = false;
    cursor = 0;
    pageNumber = 0;
    pageTotal = 0;
    ended = false;
}

// Copies every value the layout uses, because footers are drawn later, when the caller's record
// may already hold the next detail.
Snapshot Report::State::take(const ValueProvider& provider) const {
    Snapshot values;
    values.reserve(std::size_t(valueNames.size()));
    for (const auto& name : valueNames)
        values.push_back(provider.value(name));
    return values;
}

Value Report::State::slotValue(const Slot& slot, const Snapshot& values) const {
    if (!slot.accumulator)
        return values[std::size_t(slot.index)];
    // Accumulators are read as they stand at the moment of drawing, unlike the snapshot's values.
    // What prints therefore depends on when accumulate() and closeGroups() run.
    const auto index = std::size_t(slot.index);
    if (accumulators[index].kind == Accumulator::Kind::Count)
        return counts[index];
    return sums[index];
}

// Makes sure a page is open with `height` mils free, or a fresh page when nothing smaller will do.
// With the body ending at 10000 and the cursor at 9900, a band of 200 would reach 10100, so the
// page is closed. `values` serve both the closed page's footer and the new page's header.
bool Report::State::ensureRoom(Mils height, const Snapshot& values) {
    if (!painter) {
        openPage(values);
        return true;
    }
    // A band taller than the body goes on a fresh page all the same, cut at its bottom.
    if (cursor + height <= bodyBottom() || cursor <= bodyTop())
        return true;
    if (!closePage(values))
        return false;
    openPage(values);
    return true;
}

// Draws a band at the cursor and moves the cursor past it. Even an empty band opens a page when
// none is open, so a report without details still gets one page from its totals.
bool Report::State::place(const CompiledBand& band, const Snapshot& values) {
    if (!ensureRoom(band.height, values))
        return false;
    draw(band, cursor, values);
    cursor += band.height;
    return true;
}

void Report::State::openPage(const Snapshot& values) {
    picture = std::make_unique<QPicture>();
    picture->setBoundingRect(QRect(0, 0, layout.pageWidth, layout.pageHeight));
    pagePainter = std::make_unique<QPainter>(picture.get());
    painter = pagePainter.get();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A new painter has its default font, so the first text must set its own.
    painterFont = -1;
    // footerValues grows by one per closed page: after two closed pages, the next is number 3.
    pageNumber = int(footerValues.size()) + 1;
    cursor = layout.topMargin;
    draw(pageHeader, cursor, values);
    // The cursor is now at bodyTop(), by which ensureRoom() recognises a page with no band on it
    // yet.
    cursor += pageHeader.height;
}

// Writes the page's body; its footer is added when the report ends.
bool Report::State::closePage(const Snapshot& values) {
    // The recording is complete only once the painter has ended, so this comes before the picture
    // is moved into the page image.
    painter->end();
    painter = nullptr;
    pagePainter.reset();
    const PageImage page(std::move(*picture), QSize(layout.pageWidth, layout.pageHeight));
    picture.reset();
    // Kept for drawFooters(), which pairs this list with the queue by index.
    footerValues.push_back(values);
    // The number is padded to five digits: page 1 is page00001.opg.
    const QString fileName =
        folder->filePath(QStringLiteral("page%1.opg").arg(pageNumber, 5, 10, QLatin1Char('0')));
    if (!page.save(fileName))
        return fail(QStringLiteral("Cannot write the page image %1").arg(QDir::toNativeSeparators(fileName)));
    // Queued only after the file is written. A failed write leaves the two lists uneven, but also
    // an error that keeps drawFooters() from running.
    queue.append(fileName);
    return true;
}

// Adds each page's footer to its image, now that the page count is known.
bool Report::State::drawFooters() {
    pageTotal = int(footerValues.size());
    for (int index = 0; index < pageTotal; ++index) {
        QPicture footer;
        // The footer layer uses the same page coordinates as the body, so both can be replayed
        // with one transform.
        footer.setBoundingRect(QRect(0, 0, layout.pageWidth, layout.pageHeight));
        QPainter footerPainter(&footer);
        footerPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter = &footerPainter;
        // Each footer has its own painter, so the font remembered from the previous one no longer
        // holds.
        painterFont = -1;
        pageNumber = index + 1;
        // The footer's place is fixed at the body's lower limit, however little of the page was
        // filled.
        draw(pageFooter, bodyBottom(), footerValues[std::size_t(index)]);
        // Ends the recording before its bytes are appended to the file.
        footerPainter.end();
        painter = nullptr;
        const QString& fileName = queue[index];
        if (!PageImage::appendLayer(fileName, footer))
            return fail(
                QStringLiteral("Cannot write the page image %1").arg(QDir::toNativeSeparators(fileName)));
    }
    return true;
}

// Draws a band's items with their positions counted from `top`. Nothing is clipped here, and the
// cursor is left to the caller.
void Report::State::draw(const CompiledBand& band, Mils top, const Snapshot& values) {
    for (const auto& item : band.items) {
        if (const auto* text = std::get_if<CompiledText>(&item))
            drawText(text->place, top, text->text);
        else if (const auto* field = std::get_if<CompiledField>(&item))
            drawText(field->place, top, format(slotValue(field->slot, values), field->picture));
        else if (const auto* number = std::get_if<CompiledPageNumber>(&item))
            drawText(number->place, top,
                     number->pattern.arg(QString::number(pageNumber), QString::number(pageTotal)));
        else if (const auto* rule = std::get_if<Rule>(&item))
            drawRule(*rule, top);
        else
            drawBox(std::get<Box>(item), top);
    }
}

void Report::State::drawText(const DrawnText& place, Mils top, const QString& text) {
    if (text.isEmpty())
        return;
    FontEntry& entry = fonts[std::size_t(place.font)];
    qreal left = layout.leftMargin + place.x;
    if (place.align != Align::Left) {
        // For a text 400 wide at x 7000 with width 0, room is -400: right-aligned it starts 400
        // before the anchor, centred 200 before it. The same formula works for a real box, and a
        // text wider than its box spills out of it.
        const qreal room = place.width - entry.width(text);
        left += place.align == Align::Right ? room : room / 2;
    }
    // Every font change is a record of its own in the page image: only changes are made.
    if (place.font != painterFont) {
        painter->setFont(entry.font);
        painterFont = place.font;
    }
    // Layouts give the top of a text but Qt draws from the baseline, hence the ascent.
    painter->drawText(QPointF(left, top + place.y + entry.ascent), text);
}

void Report::State::drawRule(const Rule& rule, Mils top) {
    // With the default margins the content is 7500 wide, so a rule at x 1000 without a length gets
    // 6500.
    const Mils length = rule.length > 0 ? rule.length : contentWidth() - rule.x;
    const qreal left = layout.leftMargin + rule.x;
    // The pen is centred on its line: a rule at 200 with thickness 10 is drawn at 205 and covers
    // 200 to 210. The flat cap keeps it from running past its ends.
    const qreal y = top + rule.y + rule.thickness / 2.0;
    painter->setPen(QPen(Qt::black, rule.thickness, Qt::SolidLine, Qt::FlatCap));
    painter->drawLine(QLineF(left, y, left + length, y));
}

void Report::State::drawBox(const Box& box, Mils top) {
    const qreal inset = box.thickness / 2.0;
    // Half the thickness is taken off at each side: a box 1000 wide with a line of 10 becomes a
    // rectangle of 990 starting at 5, whose outer edges fall on 0 and 1000.
    const QRectF rect(layout.leftMargin + box.x + inset, top + box.y + inset, box.width - box.thickness,
                      box.height - box.thickness);
    painter->setPen(QPen(Qt::black, box.thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
}

// The outermost group whose break value differs from the previous detail's; groups.size()
// when none does.
std::size_t Report::State::changedGroup(const Snapshot& values) const {
    // Searched from the outside in, because a break takes all inner groups with it: if the outer
    // value changes and the inner one does not, both still close. Needs a previous detail, which
    // callers check through hasPrevious.
    for (std::size_t level = 0; level < groups.size(); ++level) {
        const auto slot = std::size_t(groups[level].breakSlot);
        if (!sameBreakValue(values[slot], previous[slot]))
            return level;
    }
    return groups.size();
}

// Footers from the innermost group out to `fromLevel`, each with the values of its last detail;
// an accumulator restarts right after the footer of its group.
bool Report::State::closeGroups(std::size_t fromLevel) {
    // The test comes before the decrement, so the unsigned level is never used below zero: three
    // groups from level 1 visit 2, then 1. With fromLevel at groups.size() nothing closes.
    for (std::size_t level = groups.size(); level-- > fromLevel;) {
        if (!place(groups[level].footer, previous))
            return false;
        for (std::size_t i = 0; i < accumulators.size(); ++i) {
            // Restarting on the group's own level is enough for outer breaks too, since these pass
            // through each inner level first. An index of -1 matches no level.
            if (accumulators[i].restartGroup == int(level)) {
                sums[i] = Decimal();
                counts[i] = 0;
            }
        }
    }
    return true;
}

// Headers from `fromLevel` to the innermost group, kept on one page with the band that follows.
bool Report::State::openGroups(std::size_t fromLevel, Mils followingHeight, const Snapshot& values) {
    if (fromLevel >= groups.size())
        return true;
    // Headers of 300 and 200 before a detail of 150 ask for 650 at once, so no header is left
    // alone at the foot of a page. If the sum exceeds the whole body, place() breaks pages band by
    // band.
    Mils height = followingHeight;
    for (std::size_t level = fromLevel; level < groups.size(); ++level)
        height += groups[level].header.height;
    if (!ensureRoom(height, values))
        return false;
    for (std::size_t level = fromLevel; level < groups.size(); ++level) {
        if (!place(groups[level].header, values))
            return false;
    }
    return true;
}

// Runs after the new groups' headers and before the detail band: headers show figures without this
// detail, and the detail band shows them with it included.
void Report::State::accumulate(const Snapshot& values) {
    for (std::size_t i = 0; i < accumulators.size(); ++i) {
        if (accumulators[i].kind == Accumulator::Kind::Count)
            ++counts[i];
        else if (const auto number = asDecimal(values[std::size_t(accumulators[i].fieldSlot)]))
            sums[i] += *number;
    }
}

Report::Report(Layout layout) : state_(std::make_unique<State>(std::move(layout))) {
    // Gives the running values their size, so accumulated() can be asked before begin().
    state_->reset();
}

Report::~Report() {
    close();
}

bool Report::begin() {
    State& s = *state_;
    // A new run discards the previous one, page files included.
    s.reset();
    s.folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvanel-report-XXXXXX"));
    // The folder object stays in place when this fails; the recorded error is what makes running()
    // refuse details.
    if (!s.folder->isValid())
        return s.fail(
            QStringLiteral("Cannot make a folder for the page images: %1").arg(s.folder->errorString()));
    return true;
}

// Order matters here: old groups close with the previous values and their accumulators restart,
// new groups open, the detail is added to the accumulators, and its band is placed.
bool Report::detail(const ValueProvider& record, std::size_t band) {
    State& s = *state_;
    if (!s.running())
        return false;
    // Checked before anything is drawn or added up. An unknown band ends the run like any other
    // failure.
    if (band >= s.details.size())
        return s.fail(QStringLiteral("The layout has no detail band %1").arg(band));
    Snapshot values = s.take(record);
    // The first detail has nothing to compare with and opens every group from level 0.
    const std::size_t level = s.hasPrevious ? s.changedGroup(values) : 0;
    if (s.hasPrevious && !s.closeGroups(level))
        return false;
    if (!s.openGroups(level, s.details[band].height, values))
        return false;
    s.accumulate(values);
    if (!s.place(s.details[band], values))
        return false;
    // Replaced last, since closeGroups() above still needs the detail before this one.
    s.previous = std::move(values);
    s.hasPrevious = true;
    return true;
}

bool Report::end(const ValueProvider& values) {
    State& s = *state_;
    if (!s.running())
        return false;
    s.ended = true;
    const Snapshot closing = s.take(values);
    // Group footers print the last detail's values, while the totals take those given to end(). By
    // the time the totals print, accumulators tied to a group are back at zero.
    if (s.hasPrevious && !s.closeGroups(0))
        return false;
    if (!s.place(s.totals, closing))
        return false;
    // Footers are drawn only if the last page was written, as each of them is appended to an
    // existing file.
    return s.closePage(closing) && s.drawFooters();
}

void Report::close() {
    // Deletes the page files, so anything that still reads them, such as a preview or a print job,
    // must be done first.
    state_->reset();
}

// The reference follows the report: the list grows during the run and is emptied by begin() and
// close(). A copy keeps the names but not the files.
const PreviewQueue& Report::queue() const {
    return state_->queue;
}

int Report::pageCount() const {
    // Counts written pages; the one still being laid out is not included.
    return int(state_->queue.size());
}

Value Report::accumulated(const QString& name) const {
    const auto index = state_->accumulatorIndex.constFind(name);
    if (index == state_->accumulatorIndex.constEnd())
        return {};
    // The empty snapshot is enough because an accumulator's slot never reads it.
    return state_->slotValue({true, *index}, {});
}

const Layout& Report::layout() const {
    return state_->layout;
}

QString Report::errorString() const {
    return state_->error;
}

} // namespace orv::report
