#pragma once
// The print-options dialog "Print" and the printing of the chosen pages: the printer's name and
// place, all pages / the current page / a range, the copies and the collation (with its
// picture of three copy stacks), then the pages one after another with the progress bar.

#include "report/report.h"
#include "tasks/task.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace orv::reports {

inline const QString printOptionsName = QStringLiteral("PrintOptions");

// Control numbers of the dialog.
enum PrintOptionsControl {
    PrinterNameText = 1,
    PrinterPortText = 2,
    RangeGroup = 3,
    AllPagesOption = 4,
    CurrentPageOption = 5,
    RangeOption = 6,
    FromPrompt = 7,
    FromSpin = 8,
    ToPrompt = 9,
    ToSpin = 10,
    CopiesPrompt = 11,
    CopiesSpin = 12,
    CollateBox = 13,
    CollatePicturePanel = 14,
    PrintToFileBox = 15,
    PrintProgress = 16,
    PrintOkButton = 17,
    PrintCancelButton = 18,
};

inline constexpr int maximumCopies = 99;

// Runs the dialog on `queue` (the marked pages); `currentPage` is 1-based, 0 for none. On OK the
// queue becomes the pages to print with their copies and `procedureResponse` ResponseCompleted
// while they print; in the end it is ResponseCancelled again. Cancel prints nothing.
Proc PrintOptions(report::PreviewQueue& queue, int currentPage, QString jobName,
                  std::int32_t& procedureResponse);

// The collate picture: three copy stacks, collated (3-2-1 in each) or not (1-1-1, 2-2-2, 3-3-3).
class CollatePicture : public QWidget {
    Q_OBJECT
public:
    explicit CollatePicture(QWidget* parent = nullptr);
    void setCollated(bool collated);
    bool collated() const { return collated_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool collated_ = true;
};

} // namespace orv::reports
