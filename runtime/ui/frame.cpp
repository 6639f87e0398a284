/*
 * Keeps the state the windows share about their frame in function-local statics, reached through
 * setters and getters, and adds helpers for failure boxes, window placement and fonts. Until the
 * setters are called the pointers are null, icons come from the resources and help requests do
 * nothing.
 */
#include "ui/frame.h"

#include "tasks/task_runner.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

namespace orv::ui {
namespace {

// QPointer becomes null when the widget is destroyed, so the getter cannot return a dangling
// pointer.
QPointer<QMdiArea>& area() {
    static QPointer<QMdiArea> documentArea;
    return documentArea;
}

QPointer<QStatusBar>& statusBar() {
    static QPointer<QStatusBar> bar;
    return bar;
}

IconResolver& resolver() {
    static IconResolver current;
    return current;
}

HelpTopicAction& helpTopicAction() {
    static HelpTopicAction action;
    return action;
}

// "~tick.ico" tries :/icons/tick.ico, then :/icons/tick.png; if neither exists the icon is null.
QIcon resourceIcon(const QString& name) {
    QString bare = name.startsWith(u'~') ? name.mid(1) : name;
    for (const QString& candidate :
         {":/icons/" + bare, ":/icons/" + QFileInfo(bare).completeBaseName() + ".png"})
        if (QFile::exists(candidate))
            return QIcon(candidate);
    return {};
}

} // namespace

void connectDocumentArea(QMdiArea* documentArea); // window.cpp: activation events

void setDocumentArea(QMdiArea* documentArea) {
    area() = documentArea;
    if (!documentArea)
        return;
    // Each window opens at its own size and place: a maximised window does not pass its state to
    // the one activated next (a small dialog over a maximised preview would fill the frame, and
    // the preview be restored to a small window).
    documentArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connectDocumentArea(documentArea);
}

QMdiArea* documentArea() {
    return area();
}

void setFrameStatusBar(QStatusBar* bar) {
    statusBar() = bar;
}

QStatusBar* frameStatusBar() {
    return statusBar();
}

void setIconResolver(IconResolver iconResolver) {
    resolver() = std::move(iconResolver);
}

QIcon resolveIcon(const QString& name) {
    if (name.isEmpty())
        return {};
    // An installed resolver replaces the resource lookup: it gets the name with any leading ~, and
    // its null result is not retried.
    return resolver() ? resolver()(name) : resourceIcon(name);
}

void setHelpTopicAction(HelpTopicAction action) {
    helpTopicAction() = std::move(action);
}

void showHelpTopic(const QString& topic) {
    if (helpTopicAction())
        helpTopicAction()(topic);
}

void reportTaskFailuresInMessageBoxes() {
    setTaskFailureReporter([](const QString& taskName, const QString& what) {
        qCritical("Task %s failed: %s", qPrintable(taskName), qPrintable(what));
        QWidget* parent = area() ? area()->window() : nullptr;
        // The two-argument arg() fills both places in one pass, so a "%1" inside the error text
        // stays as it is.
        auto* box = new QMessageBox(
            QMessageBox::Critical, QStringLiteral("Program Error"),
            QStringLiteral("%1 ended because of an unexpected error:\n%2").arg(taskName, what),
            QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Non-modal with show() returns at once, so the reporter does not wait for the user;
        // closing the box deletes it.
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

QRect keptInside(const QRect& rect, const QRect& bounds) {
    QRect kept = rect;
    // With bounds 0 to 99, a width of 30 and left 90, the left becomes 70. A width of 120 gives
    // -20, which max lifts to 0: an oversized rectangle keeps its left edge visible.
    kept.moveLeft(std::max(bounds.left(), std::min(rect.left(), bounds.right() - rect.width() + 1)));
    kept.moveTop(std::max(bounds.top(), std::min(rect.top(), bounds.bottom() - rect.height() + 1)));
    return kept;
}

QRect visibleArea(const QWidget& frame) {
    const QScreen* screen = frame.screen();
    // Expects a top-level widget: a child's geometry is relative to its parent, not to the screen.
    const QRect inside = frame.geometry();
    return screen ? inside.intersected(screen->availableGeometry()) : inside;
}

QString platformFontFamily(const QString& layoutFamily) {
    static const std::pair<const char*, const char*> substitutes[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Verdana", "DejaVu Sans"},
        {"FixedSys", "Liberation Mono"},
        {"Courier New", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Microsoft Sans Serif", "DejaVu Sans"},
    };
    // Whole names are compared, ignoring case: "ARIAL" is replaced, "Arial Narrow" passes through
    // unchanged.
    for (const auto& [windowsName, platformName] : substitutes)
        if (layoutFamily.compare(QLatin1String(windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(platformName);
    return layoutFamily;
}

} // namespace orv::ui
