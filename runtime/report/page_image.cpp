/*
 * Stores a recorded page as a binary file and draws it back at a chosen size. save() writes a
 * header and the layers, appendLayer() adds a further layer to that file, and load() reads both
 * back in the same order. renderPage() replays the layers directly when the device has the
 * recording DPI; otherwise it replays them into an image that claims that DPI and paints the
 * image.
 */
#include "report/page_image.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace orv::report {

namespace {

constexpr char magic[8] = {'O', 'R', 'V', 'P', 'A', 'G', 'E', '2'};
constexpr quint32 unitsPerInch = 1000;
constexpr double metersPerInch = 0.0254;

// The logical DPI a QPicture converts font sizes at while it records.
int pictureDpi() {
    return QPicture().logicalDpiY();
}

bool sameDpi(const QPaintDevice& device, int dpi) {
    return device.logicalDpiX() == dpi && device.logicalDpiY() == dpi;
}

void replay(const PageImage& page, QPainter& painter, const QRectF& target) {
    const QSize size = page.sizeInMils();
    painter.save();
    painter.translate(target.topLeft());
    // Mils become target units here: a page 8500 wide drawn into a target 850 wide gets a factor
    // of 0.1.
    painter.scale(target.width() / size.width(), target.height() / size.height());
    for (const QPicture& layer : page.layers())
        painter.drawPicture(0, 0, layer);
    painter.restore();
}

// For devices of another logical DPI: replay into an image that has the recording DPI.
void replayThroughImage(const PageImage& page, QPainter& painter, const QRectF& target) {
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    // The image gets as many pixels as the target covers on the device, with the painter's own
    // transform and the pixel ratio counted in.
    const QSize pixels = (painter.transform().mapRect(target).size() * pixelRatio).toSize();
    if (pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // QImage holds its resolution in dots per metre: 96 DPI gives 3779.5, rounded to 3780, which
    // reads back as 96.
    const int dotsPerMeter = qRound(page.recordingDpi() / metersPerInch);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        // The block ends this painter before the finished image is drawn.
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(painter.renderHints());
        replay(page, imagePainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    painter.drawImage(target, image);
}

QByteArray pictureBytes(const QPicture& picture) {
    return QByteArray(picture.data(), qsizetype(picture.size()));
}

} // namespace

PageImage::PageImage(QPicture picture, QSize sizeInMils) : size_(sizeInMils), recordingDpi_(pictureDpi()) {
    layers_.push_back(std::move(picture));
}

bool PageImage::appendLayer(const QString& fileName, const QPicture& layer) {
    QFile file(fileName);
    // The header must already be there from save(), since only the layer's bytes are written here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QDataStream out(&file);
    out << pictureBytes(layer);
    // File writes are buffered, so a full disk may show up only at the flush.
    return out.status() == QDataStream::Ok && file.flush();
}

bool PageImage::load(const QString& fileName) {
    *this = PageImage();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    char tag[sizeof magic];
    quint32 units = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 dpi = 0;
    if (in.readRawData(tag, sizeof tag) != sizeof tag || memcmp(tag, magic, sizeof magic) != 0)
        return false;
    in >> units >> width >> height >> dpi;
    if (in.status() != QDataStream::Ok || units != unitsPerInch || width <= 0 || height <= 0 || dpi <= 0)
        return false;
    std::vector<QPicture> layers;
    while (!in.atEnd()) {
        QByteArray bytes;
        in >> bytes;
        // A layer cut short sets the stream's status, so a truncated file is refused as a whole.
        if (in.status() != QDataStream::Ok || bytes.isEmpty())
            return false;
        QPicture layer;
        layer.setData(bytes.constData(), uint(bytes.size()));
        layers.push_back(std::move(layer));
    }
    if (layers.empty())
        return false;
    // Members are set only once everything has been read, so each failure above leaves the empty
    // image made at the start.
    layers_ = std::move(layers);
    size_ = QSize(width, height);
    recordingDpi_ = dpi;
    return true;
}

bool PageImage::save(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.writeRawData(magic, sizeof magic);
    // load() reads these fields in this order and with these widths; change both together.
    out << unitsPerInch << qint32(size_.width()) << qint32(size_.height()) << qint32(recordingDpi_);
    for (const QPicture& layer : layers_)
        out << pictureBytes(layer);
    return out.status() == QDataStream::Ok && file.flush();
}

double PageImage::aspectRatio() const {
    return isNull() ? 0.0 : double(size_.height()) / size_.width();
}

void renderPage(const PageImage& page, QPainter& painter, const QRectF& target) {
    // An empty page has no size to divide by in replay().
    if (page.isNull() || target.isEmpty())
        return;
    if (sameDpi(*painter.device(), page.recordingDpi()))
        replay(page, painter, target);
    else
        replayThroughImage(page, painter, target);
}

} // namespace orv::report
