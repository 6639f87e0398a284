/*
 * Makes a text control clickable by laying a transparent sibling widget over its label. The
 * maker's name and site come from the installation settings, with built-in defaults, and the site
 * is asked for again on each click.
 */
#include "app/courtesy.h"

#include "app/installation_settings.h"
#include "ui/control.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QWidget>

namespace orv::app {
namespace {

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
    // The widget that took the press also gets the release, even when the pointer has left it, so
    // the position is tested: dragging away cancels the click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            QDesktopServices::openUrl(makerSite());
    }
};

} // namespace

QString makerName() {
    return installationSetting(QStringLiteral("Fabricante"), QString::fromUtf8(defaultMakerName));
}

QUrl makerSite() {
    return QUrl::fromUserInput(
        installationSetting(QStringLiteral("SitioWeb"), QString::fromUtf8(defaultMakerSite)));
}

void attachCourtesyLink(ui::Control& text) {
    if (QWidget* label = text.widget())
        new CourtesyArea(label);
}

} // namespace orv::app
