/*
 * Builds the texts of the maintenance messages and shows them. The text functions are plain and
 * can be used without a window; the coroutines wrap a text in a notice or a question and wait for
 * the user. Questions answer true for Yes alone, so another answer means that nothing is done. The
 * coroutines take their strings by value, so a caller's string may go away while a message is
 * open.
 */
#include "storage/maintenance/maintenance_messages.h"

#include "ui/message.h"

namespace orv::maintenance {
namespace {

// Has a single OK button, which is why the callers drop the answer.
ui::MessageSpec notice(const QString& caption, const QString& text) {
    return {.caption = caption, .text = text, .icon = ui::MessageIcon::SystemLogo, .buttons = ui::ButtonOk};
}

// The caller picks the default button, and with it what a hasty keypress does: Yes for the offers
// to fix a file, No where the fix itself could do damage.
ui::MessageSpec question(const QString& caption, const QString& text, ui::MessageIcon icon,
                         int defaultButton) {
    return {.caption = caption,
            .text = text,
            .icon = icon,
            .buttons = ui::ButtonYes | ui::ButtonNo,
            .defaultButton = defaultButton};
}

} // namespace

// The marker goes into the sentence as it is, so it should be readable as a file name.
QString crashWarningText(const QString& marker) {
    return QStringLiteral("Warning : The program may have crashed attempting to open the file ") + marker +
           QStringLiteral(". Do you wish to have the program attempt ") +
           QStringLiteral("to fix the file ? ");
}

// The error text is placed inside parentheses, after "Error: ".
QString damagedFileWarningText(const QString& fileName, const QString& error) {
    return QStringLiteral("Warning : The file ") + fileName + QStringLiteral(" is damaged (Error: ") + error +
           QStringLiteral("). Do you wish to have the program attempt to fix the file ? ");
}

QString closingNoticeText() {
    return QStringLiteral(
        "This program needs to close while the Fix Utility attempts to fix the file. When the "
        "fix program finishes running you can run this application again.");
}

// The bars split the text into three lines, and the number closes the last one.
QString exclusiveAccessText(int errorCode) {
    return QStringLiteral(
               "This option requires exclusive file access.|Please ensure no other users are in the "
               "system. |An error occured trying to open the file : Error ") +
           QString::number(errorCode);
}

// Differs from exclusiveAccessText in its advice: closing windows of this program helps here,
// while sending other users away would not.
QString heldByThisProgramText(int errorCode) {
    return QStringLiteral(
               "This option requires exclusive file access.|This program itself has the file open: its "
               "frame and main menu keep their files open while it runs, other windows while they are "
               "open. Close the other windows and try again. |An error occured trying to open the file : "
               "Error ") +
           QString::number(errorCode);
}

QString multiTableWarningText() {
    return QStringLiteral("This is a multi-table data file. You can try using Fix, but the results are not "
                          "guarenteed and could damage your file further.  Do you want to continue ? ");
}

// The error code matters for the last text alone. Answer "3" with code 5 gives "Error creating the
// Example file : 5", while "1" and "2" ignore the code. An unexpected answer also ends in the last
// text, so the message is not left blank.
QString exampleFailureText(const QString& kitAnswer, int errorCode) {
    if (kitAnswer == QLatin1String("1"))
        return QStringLiteral("Unable to create the Example file.");
    if (kitAnswer == QLatin1String("2"))
        return QStringLiteral("Not a valid data file.");
    return QStringLiteral("Error creating the Example file : ") + QString::number(errorCode);
}

// Each spec is a named object: GCC 12 destroys a temporary built inside a co_await expression twice.
Task<bool> askToFixAfterCrash(QString marker) {
    const ui::MessageSpec spec = question(QStringLiteral("Warning"), crashWarningText(marker),
                                          ui::MessageIcon::SystemLogo, ui::ButtonYes);
    const int answer = co_await ui::message(spec);
    co_return answer == ui::ButtonYes;
}

Task<bool> askToFixDamagedFile(QString fileName, QString error) {
    // The same caption, icon and default as after a crash; just the reason given in the text
    // differs.
    const ui::MessageSpec spec = question(QStringLiteral("Warning"), damagedFileWarningText(fileName, error),
                                          ui::MessageIcon::SystemLogo, ui::ButtonYes);
    const int answer = co_await ui::message(spec);
    co_return answer == ui::ButtonYes;
}

// Returns once the user has pressed OK, so a caller that awaits it closes the program after the
// text was read.
Task<> tellProgramCloses() {
    const ui::MessageSpec spec = notice(QStringLiteral("Information"), closingNoticeText());
    co_await ui::message(spec);
}

Task<> reportNoExclusiveAccess(int errorCode, bool heldByThisProgram) {
    const ui::MessageSpec spec =
        notice(QStringLiteral("File Access Error"),
               heldByThisProgram ? heldByThisProgramText(errorCode) : exclusiveAccessText(errorCode));
    co_await ui::message(spec);
}

Task<bool> askToFixMultiTableFile() {
    // The default is No, unlike the other two questions, because the text warns that fixing may
    // damage the file further.
    const ui::MessageSpec spec = question(QStringLiteral("Warning"), multiTableWarningText(),
                                          ui::MessageIcon::Exclamation, ui::ButtonNo);
    const int answer = co_await ui::message(spec);
    co_return answer == ui::ButtonYes;
}

Task<> reportExampleFailure(QString kitAnswer, int errorCode) {
    const ui::MessageSpec spec = notice(QStringLiteral("Error"), exampleFailureText(kitAnswer, errorCode));
    co_await ui::message(spec);
}

// The reason goes on a line of its own after the bar, below the path of the tool.
Task<> reportRepairToolNotStarted(QString tool, QString why) {
    const ui::MessageSpec spec =
        notice(QStringLiteral("Error"),
               QStringLiteral("Unable to start the repair program ") + tool + QStringLiteral(".|") + why);
    co_await ui::message(spec);
}

// The error must be the text saved right after the action failed: this function does not ask the
// store for it.
Task<> reportActionFailed(QString name, QString error) {
    const ui::MessageSpec spec =
        notice(QStringLiteral("Error"), QStringLiteral("The file ") + name +
                                            QStringLiteral(" could not be processed.|Error: ") + error);
    co_await ui::message(spec);
}

} // namespace orv::maintenance
