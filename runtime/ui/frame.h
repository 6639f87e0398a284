#pragma once
// What the application frame gives the window layer, and the layer's process-wide hooks.

#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>

class QMdiArea;
class QStatusBar;
class QWidget;

namespace orv::ui {

// Task windows become child windows of `area` (nullptr: top-level windows, as in tests).
void setDocumentArea(QMdiArea* area);
QMdiArea* documentArea();

// Where control status texts go for windows without a status bar of their own.
void setFrameStatusBar(QStatusBar* bar);
QStatusBar* frameStatusBar();

// Icon and picture names of the layouts ("~Idea1.ico", "Printer4.ico") to icons. The default
// looks for ":/icons/<name>" and then ":/icons/<name without extension>.png", ignoring a leading
// "~"; an unknown name gives a null icon.
using IconResolver = std::function<QIcon(const QString& name)>;
void setIconResolver(IconResolver resolver);
QIcon resolveIcon(const QString& name);

// Help asked for a topic: F1 on a control whose layout names one (its help id), or a list's or
// form's help button (the procedure's name). Without an action nothing is shown.
using HelpTopicAction = std::function<void(const QString& topic)>;
void setHelpTopicAction(HelpTopicAction action);
void showHelpTopic(const QString& topic);

// Reports what escapes a task in a message box captioned "Program Error" (for the running
// program; without it failures go to the Qt log only).
void reportTaskFailuresInMessageBoxes();

// `rect` moved (not resized) the least it takes to lie inside `bounds`; a rect larger than
// `bounds` keeps to its top-left corner, so its title bar stays within reach.
QRect keptInside(const QRect& rect, const QRect& bounds);
// Where a window `frame` opens is seen: its inside on the screen, as far as the screen shows it.
QRect visibleArea(const QWidget& frame);

// The platform font shown for a layout's font name.
QString platformFontFamily(const QString& layoutFamily);

} // namespace orv::ui
