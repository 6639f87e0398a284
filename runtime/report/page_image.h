#pragma once
// Page images: one file per page, a small header and a QPicture.
//
// The picture is recorded in mils (1000 units per inch, origin at the page's top-left corner),
// with fonts sized in mils too. A QPicture keeps font sizes in points converted at the
// resolution it was recorded under (the platform's default logical DPI at the time), so the
// header stores that resolution: replaying on a device of the same logical DPI keeps texts
// and positions together, and renderPage() takes care of devices with another one.
//
// A page is recorded in layers drawn one over the other: its body, then what is added after the
// page was written (the report's page footers, drawn once the page count is known).
//
// File layout (QDataStream, big-endian): the 8 bytes "ORVPAGE2", quint32 units per inch (1000),
// qint32 page width and height in those units, qint32 recording DPI, then each layer's QPicture
// data as a QByteArray (length-prefixed), the body first; appendLayer() adds one at the end.

#include <QPicture>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace orv::report {

class PageImage {
public:
    PageImage() = default;
    PageImage(QPicture picture, QSize sizeInMils);

    // False when the file cannot be read or is not a page image; the image is then empty.
    bool load(const QString& fileName);
    bool save(const QString& fileName) const;

    // Adds a layer, recorded like the body, to the page image file `fileName`.
    static bool appendLayer(const QString& fileName, const QPicture& layer);

    bool isNull() const { return size_.isEmpty(); }
    QSize sizeInMils() const { return size_; }
    int recordingDpi() const { return recordingDpi_; }
    // Height divided by width; 0 for an empty image.
    double aspectRatio() const;
    // The body, then the layers added to it, in drawing order.
    const std::vector<QPicture>& layers() const { return layers_; }

private:
    std::vector<QPicture> layers_;
    QSize size_;
    int recordingDpi_ = 0;
};

// Draws the whole page scaled to `target` (in the painter's current coordinates). Vector
// replay when the device's logical DPI is the recording DPI (printers and PDF files are set up
// so), otherwise through an image at the target's device size. Paints no background.
void renderPage(const PageImage& page, QPainter& painter, const QRectF& target);

} // namespace orv::report
