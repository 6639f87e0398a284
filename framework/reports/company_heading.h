#pragma once
// The company name for report headings: a process-wide value of 40 characters that the main menu
// fills from `COM.RAZON` when it opens and the reports print in their page headers.

#include <QString>

namespace orv::reports {

inline constexpr int companyHeadingLength = 40;

QString companyHeading();
// Keeps at most 40 characters, trailing blanks removed.
void setCompanyHeading(const QString& name);

} // namespace orv::reports
