/*
 * Holds the process-wide message handler, words the messages storage raises itself, and shows
 * them. A standard message goes through standardMessage, which awaits the installed handler and
 * passes the pressed button back. The upgrade and kept-records messages bypass the handler and go
 * straight to ui::message as an information box with only an OK button, and their coroutines
 * resume once that box is answered. Within the texts, '|' separates the lines.
 */
#include "storage/messages.h"

#include "ui/message.h"

#include <stdexcept>

namespace orv::storage {
namespace {

MessageHandler installedHandler = nullptr;

// Lines named in one box; the rest are counted.
constexpr qsizetype keptRecordsShown = 8;

QString keptRecordsText(const QString& name, const QStringList& findings) {
    // Ten findings give eight lines and then "... and 2 more."; with eight or fewer, mid() returns
    // the whole list and no counting line is added.
    QStringList lines = findings.mid(0, keptRecordsShown);
    if (findings.size() > keptRecordsShown)
        lines << QStringLiteral("... and %1 more.").arg(findings.size() - keptRecordsShown);
    return name + QStringLiteral(" holds records the program keeps as it found them:|") + lines.join(u'|') +
           QStringLiteral("|Correct them in the program or with the tool that wrote them.");
}

} // namespace

void setMessageHandler(MessageHandler handler) {
    installedHandler = handler;
}

MessageHandler messageHandler() {
    return installedHandler;
}

Task<int> standardMessage(int id, QString text1) {
    // Tested at each message, because setMessageHandler(nullptr) can remove the handler at any
    // time between two messages.
    if (!installedHandler)
        throw std::logic_error("no handler for the standard messages of file opening is installed");
    Task<int> asking = installedHandler(id, std::move(text1));
    const int answer = co_await std::move(asking);
    co_return answer;
}

QString upgradeImpossibleText(const QString& name, int errorCode) {
    // The number follows the colon without a space: error 46 ends the text with "Unrecoverable
    // error :46", which the key rebuild test compares in full.
    return QStringLiteral("It is not posible to upgrade the file: ") + name +
           QStringLiteral("|Unrecoverable error :") + QString::number(errorCode);
}

QString noFileNameText() {
    return QStringLiteral("It was not posible to generate the name of the file.");
}

QString noVersionInformationText(const QString& name) {
    return QStringLiteral("It is not posible to upgrade the file: ") + name +
           QStringLiteral("|There is no valid information of version.");
}

Task<> upgradeErrorMessage(QString text) {
    ui::MessageSpec spec{.caption = QString::fromLatin1(upgradeErrorCaption),
                         .text = std::move(text),
                         .icon = ui::MessageIcon::Information,
                         .buttons = ui::ButtonOk,
                         .defaultButton = ui::ButtonOk};
    ui::MessageAwaiter box = ui::message(std::move(spec));
    co_await box;
}

Task<> keptRecordsMessage(QString name, QStringList findings) {
    // Ending here before a box is built lets openOrCreate pass on the findings of a good open
    // without testing them first.
    if (findings.isEmpty())
        co_return;
    ui::MessageSpec spec{.caption = QString::fromLatin1(keptRecordsCaption),
                         .text = keptRecordsText(name, findings),
                         .icon = ui::MessageIcon::Information,
                         .buttons = ui::ButtonOk,
                         .defaultButton = ui::ButtonOk};
    ui::MessageAwaiter box = ui::message(std::move(spec));
    co_await box;
}

} // namespace orv::storage
