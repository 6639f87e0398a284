/*
 * Adds a page footer to a report layout and supplies the values it shows. The two halves meet only
 * through the value names: the layout's fields ask for them, and madeNow() sets them. A report
 * therefore needs both calls, or the day and time fields have no value from here.
 */
#include "framework/reports/report_footer.h"

#include "values/daynumber.h"

#include <algorithm>

namespace orv::reports {

namespace {

using report::Mils;

constexpr Mils footerHeight = 200;
const report::Font footerFont{.points = 8};

report::Field runField(Mils x, const QString& name, const QString& picture) {
    return report::Field{.x = x, .y = 40, .name = name, .picture = picture, .font = footerFont};
}

} // namespace

report::Layout withReportFooter(report::Layout layout) {
    const Mils width = layout.pageWidth - layout.leftMargin - layout.rightMargin;
    // The footer's height is taken out of the margin: 500 becomes 300, and 120 becomes 0 rather
    // than -80.
    layout.bottomMargin = std::max<Mils>(0, layout.bottomMargin - footerHeight);
    layout.pageFooter =
        report::Band{.height = footerHeight,
                     .items = {runField(0, reportDayValue, QStringLiteral("@d5")),
                               runField(600, reportClockValue, QStringLiteral("@t3")),
                               report::PageNumber{.x = 0,
                                                  .y = 40,
                                                  .width = width,
                                                  .pattern = QStringLiteral("Página %1 de %2"),
                                                  .font = footerFont,
                                                  .align = report::Align::Right}}};
    return layout;
}

report::ValueMap madeNow(const report::ValueProvider* fallback) {
    report::ValueMap values(fallback);
    // Day and clock are read once here, so every page shows the same moment.
    values.set(reportDayValue, std::int64_t(today()));
    values.set(reportClockValue, std::int64_t(clockNow()));
    return values;
}

} // namespace orv::reports
