/*
 * Runs a repair on a worker thread and shows its progress and outcome. The constructor only builds
 * the widgets; start() creates the thread, whose lines and report come back as calls queued to the
 * window's thread, so the widgets and done_ are touched there alone. In the other direction goes
 * the atomic cancel flag, which the button, closeEvent and the destructor set and which the repair
 * asks for through a callback.
 */
#include "storage/dbfix/repair_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace orv::dbfix {

RepairWindow::RepairWindow(RepairRequest request, std::function<void(const RepairReport&)> finished)
    : request_(std::move(request)), finished_(std::move(finished)), status_(new QLabel(this)),
      summary_(new QPlainTextEdit(this)), button_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("dbfix: ") + request_.database);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setText(QStringLiteral("Repairing ") + request_.database + QStringLiteral("..."));
    summary_->setReadOnly(true);
    summary_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    summary_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(summary_, 1);
    layout->addWidget(button_, 0, Qt::AlignRight);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (done_)
            close();
        else
            cancelRequested_ = true;
    });
    resize(640, 360);
}

RepairWindow::~RepairWindow() {
    cancelRequested_ = true;
    // worker_ is null when start() was never called. The wait has to end before the members go,
    // since the thread still reads request_ and cancelRequested_ through this.
    if (worker_)
        worker_->wait();
}

void RepairWindow::start() {
    worker_ = QThread::create([this] {
        const RepairReport report = repair(
            request_,
            [this](const QString& line) { QMetaObject::invokeMethod(this, [this, line] { say(line); }); },
            [this] { return cancelRequested_.load(); });
        QMetaObject::invokeMethod(this, [this, report] { finish(report); });
    });
    worker_->setParent(this);
    worker_->start();
}

QString RepairWindow::statusText() const {
    return status_->text();
}

QString RepairWindow::summaryText() const {
    return summary_->toPlainText();
}

void RepairWindow::closeEvent(QCloseEvent* event) {
    if (done_)
        return event->accept();
    // Closing early only asks for the cancellation and the window stays; a later close is accepted
    // once finish() has set done_.
    cancelRequested_ = true;
    event->ignore();
}

void RepairWindow::finish(const RepairReport& report) {
    // Set before finished_ is called, so that a callback that closes the window is not turned away
    // by closeEvent.
    done_ = true;
    status_->setText(report.failure.isEmpty() ? QStringLiteral("The repair is over.")
                                              : QStringLiteral("The database was not repaired."));
    summary_->setPlainText(reportText(report));
    summary_->show();
    button_->setText(QStringLiteral("&Close"));
    finished_(report);
}

void RepairWindow::say(const QString& line) {
    status_->setText(line);
}

} // namespace orv::dbfix
