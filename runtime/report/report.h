#pragma once
// The report writer: lays the bands of a Layout into pages, record by record, and records each
// page as a page image file in a temporary folder of its own. The preview queue lists those files
// in printing order; closing (or destroying) the report removes them.
//
// Use: begin(); detail(values) once per record; end(values); then show or print queue().
// Page headers are printed with the values of the band that opens the page; page footers with
// those of the band that closed it (each page image is written when its page is full, and its
// footer added when the report ends, once the number of pages is known); group footers with
// the values of the last detail of their group; the totals band with the values given to end().
// Each detail() and end() asks the provider once for every name the layout uses and keeps the
// answers, so later bands never see a buffer that moved on. Needs a QGuiApplication (fonts).

#include "report/layout.h"
#include "values/decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <variant>

namespace orv::report {

// A value to show: a text, a whole number (also day numbers and clock values for the "d" and "t"
// pictures) or a decimal. Empty (monostate) shows as nothing.
using Value = std::variant<std::monostate, QString, std::int64_t, Decimal>;

// Values of the names a layout's fields use, as the caller holds them at the moment of asking:
// one provider answers every name (record fields and report-wide values such as the company
// heading alike).
class ValueProvider {
public:
    virtual ~ValueProvider() = default;
    virtual Value value(const QString& name) const = 0;
};

// Values kept by name; a name not kept is asked of `fallback` (report-wide values under
// per-record ones), or is empty without one.
class ValueMap : public ValueProvider {
public:
    explicit ValueMap(const ValueProvider* fallback = nullptr) : fallback_(fallback) {}
    void set(const QString& name, Value value) { values_.insert(name, std::move(value)); }
    Value value(const QString& name) const override;

private:
    QHash<QString, Value> values_;
    const ValueProvider* fallback_;
};

// Page image file names in printing order. Previews remove entries; printing may repeat them.
using PreviewQueue = QStringList;

class Report {
public:
    explicit Report(Layout layout);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Starts the run: makes the folder for the page images. False (see errorString()) when it
    // cannot be made.
    bool begin();
    // Prints details[band] for the record whose values `record` gives, after the group footers
    // and headers its break values call for. Adds the record to the accumulators first, so a
    // detail band showing an accumulator shows it including this record.
    bool detail(const ValueProvider& record, std::size_t band = 0);
    // Closes the open groups, prints the totals band and the last page's footer. A report
    // without details still gets one page with its header and totals.
    bool end(const ValueProvider& values);
    // Removes the page images and empties the queue.
    void close();

    const PreviewQueue& queue() const;
    // Pages written so far (those in the queue); their footers are there once the report ended.
    int pageCount() const;
    // The accumulator's value now (a Sum is a Decimal, a Count a whole number); empty for a name
    // the layout does not declare.
    Value accumulated(const QString& name) const;
    const Layout& layout() const;
    // Why the last failing call failed; once failed, the report stays failed.
    QString errorString() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A value shown through a picture, blanks at both ends removed; see Field.
QString formatValue(const Value& value, const QString& picture);

} // namespace orv::report
