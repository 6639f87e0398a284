#pragma once
// The program's help: a window of its own showing the user's guide (the application help file
// of the start-up stands for it), opened by the frame's Help menu, the help buttons of lists and
// forms, and F1 on a field that names a help topic.

class QString;
class QWidget;

namespace orv::app {

enum class HelpTopic {
    Contents, // the guide from its table of contents
    Search,   // the guide with the search field ready for a word
    HowToUse, // how to use the help window itself
};

// Shows the help window (one for the run, beside `frame`) at `topic`, bringing it to the front.
void showHelp(QWidget* frame, HelpTopic topic);

// Shows the help window at the guide's entry for `topic` (a field's help id); a topic the guide
// has no entry for (a window's name) shows it from its contents.
void showHelpTopic(QWidget* frame, const QString& topic);

// The open help window, or nullptr.
QWidget* helpWindow();

} // namespace orv::app
