#pragma once
// Page images: one file per page, a small header and a QPicture.
//
// The picture is recorded in mils (1000 units per inch, origin at the page's top-left corner),
// with fonts sized in mils too. A QPicture keeps font sizes in points converted at the
// resolution it was recorded under (the platform's default logical DPI at the time), so the
// header stores that resolution: replaying on a device of the same logical DPI keeps texts
// and positions together, and renderPage() takes care of devices with another one.
//
// File layout (QDataStream, big-endian): the 8 bytes "ORVPAGE1", quint32 units per inch (1000),
// qint32 page width and height in those units, qint32 recording DPI, then the QPicture data.

#include <QPicture>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace orv::report {

class PageImage {
public:
    PageImage() = default;
    PageImage(QPicture picture, QSize sizeInMils);

    // False when the file cannot be read or is not a page image; the image is then empty.
    bool load(const QString& fileName);
    bool save(const QString& fileName) const;

    bool isNull() const { return size_.isEmpty(); }
    QSize sizeInMils() const { return size_; }
    int recordingDpi() const { return recordingDpi_; }
    // Height divided by width; 0 for an empty image.
    double aspectRatio() const;
    const QPicture& picture() const { return picture_; }

private:
    QPicture picture_;
    QSize size_;
    int recordingDpi_ = 0;
};

// Draws the whole page scaled to `target` (in the painter's current coordinates). Vector
// replay when the device's logical DPI is the recording DPI (printers and PDF files are set up
// so), otherwise through an image at the target's device size. Paints no background.
void renderPage(const PageImage& page, QPainter& painter, const QRectF& target);

} // namespace orv::report
