#include "app/courtesy.h"

#include "profile/folders.h"
#include "ui/control.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QWidget>

namespace orv::app {
namespace {

QString setting(const char* key, const char* defaultValue) {
    const QString value = systemProfile().read(u"Orvanel", QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? QString::fromUtf8(defaultValue) : value;
}

class CourtesyArea : public QWidget {
public:
    explicit CourtesyArea(QWidget* over) : QWidget(over->parentWidget()) {
        setGeometry(over->geometry());
        setCursor(Qt::PointingHandCursor);
        setToolTip(makerSite().toString());
        raise();
        show();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            QDesktopServices::openUrl(makerSite());
    }
};

} // namespace

QString makerName() {
    return setting("Fabricante", defaultMakerName);
}

QUrl makerSite() {
    return QUrl::fromUserInput(setting("SitioWeb", defaultMakerSite));
}

void attachCourtesyLink(ui::Control& text) {
    if (QWidget* label = text.widget())
        new CourtesyArea(label);
}

} // namespace orv::app
