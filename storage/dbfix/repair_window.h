#pragma once
// The repair tool's window: what the repair waits for while a program or station still has the
// database open, with "Cancel" to give up the wait, then the summary with "Close". The maintenance
// utility starts the tool detached, without a console: this window is how the user learns what
// became of the database.
//
// The repair runs on a thread of its own (the program's store is used by that thread alone); it
// hands its lines and its report to the window's thread.

#include "storage/dbfix/command_line.h"
#include "storage/dbfix/repair.h"

#include <QWidget>

#include <atomic>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace orv::dbfix {

class RepairWindow : public QWidget {
    Q_OBJECT

public:
    // `finished` is told the report once the repair has ended (the window stays open).
    RepairWindow(RepairRequest request, std::function<void(const RepairReport&)> finished);
    // Cancels a wait that still runs and waits for the repair to end.
    ~RepairWindow() override;

    // Starts the repair.
    void start();
    bool done() const { return done_; }
    QString statusText() const;
    QString summaryText() const;
    QPushButton* button() const { return button_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void say(const QString& line);
    void finish(const RepairReport& report);

    RepairRequest request_;
    std::function<void(const RepairReport&)> finished_;
    QLabel* status_;
    QPlainTextEdit* summary_;
    QPushButton* button_;
    std::atomic<bool> cancelRequested_ = false;
    bool done_ = false;
    QThread* worker_ = nullptr;
};

} // namespace orv::dbfix
