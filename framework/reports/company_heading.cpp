/*
 * Holds one process-wide heading string in a function-local static, created on first use and empty
 * until the setter fills it.
 */
#include "framework/reports/company_heading.h"

namespace orv::reports {

namespace {
QString& heading() {
    static QString name;
    return name;
}
} // namespace

QString companyHeading() {
    return heading();
}

void setCompanyHeading(const QString& name) {
    QString kept = name.left(companyHeadingLength);
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    heading() = kept;
}

} // namespace orv::reports
