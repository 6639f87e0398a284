/*
 * Keeps one help window with a guide, a search line and a message label, built on the first
 * request and reused while it stays open. Requests for a topic or an anchor end in a scroll of the
 * guide and then in bringToFront, which fits the window to the frame before showing it. Closing
 * destroys the window, and the guarded pointer in openHelp then turns null, so a later request
 * builds a new one.
 */
#include "app/help_window.h"

#include "ui/frame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orv::app {
namespace {

// Walks the text fragments of each block for one that carries the anchor. The check comes before
// scrolling because scrolling to an unknown anchor would leave the guide where it was.
bool hasAnchor(const QTextDocument& document, const QString& name) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return true;
    return false;
}

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* frame) : QWidget(frame, Qt::Window) {
        setObjectName(QStringLiteral("HelpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Ayuda de Orvanel Punto de Venta"));
        resize(640, 560);
        auto* searchRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("&Buscar:"), this);
        search_ = new QLineEdit(this);
        search_->setPlaceholderText(QStringLiteral("Escriba una palabra y pulse Intro"));
        label->setBuddy(search_);
        auto* next = new QPushButton(QStringLiteral("&Siguiente"), this);
        auto* contents = new QPushButton(QStringLiteral("&Contenido"), this);
        searchRow->addWidget(label);
        searchRow->addWidget(search_, 1);
        searchRow->addWidget(next);
        searchRow->addWidget(contents);
        guide_ = new QTextBrowser(this);
        guide_->setOpenLinks(true);
        guide_->setSource(QUrl(QStringLiteral("qrc:/help/ayuda.html")));
        notFound_ = new QLabel(this);
        auto* column = new QVBoxLayout(this);
        column->addLayout(searchRow);
        column->addWidget(guide_, 1);
        column->addWidget(notFound_);
        connect(search_, &QLineEdit::returnPressed, this, [this] { findNext(); });
        connect(next, &QPushButton::clicked, this, [this] { findNext(); });
        connect(contents, &QPushButton::clicked, this, [this] { show(HelpTopic::Contents); });
    }

    // This overload hides QWidget::show inside the class, which is why bringToFront calls the base
    // one by its qualified name.
    void show(HelpTopic topic) {
        switch (topic) {
        case HelpTopic::Contents:
            showAnchor(QStringLiteral("contenido"));
            break;
        case HelpTopic::Search:
            // The guide keeps its place here; the old word is selected so that typing replaces it.
            notFound_->clear();
            search_->setFocus();
            search_->selectAll();
            bringToFront();
            break;
        case HelpTopic::HowToUse:
            showAnchor(QStringLiteral("ayuda"));
            break;
        }
    }

    void showTopic(const QString& topic) {
        showAnchor(hasAnchor(*guide_->document(), topic) ? topic : QStringLiteral("contenido"));
    }

    void showAnchor(const QString& anchor) {
        notFound_->clear();
        guide_->scrollToAnchor(anchor);
        // Focus goes to the guide so that the arrow and page keys scroll it at once.
        guide_->setFocus();
        bringToFront();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    // Inside what the user sees of the frame: made smaller when the frame is, and moved back into
    // it when it lies outside (it opens centred on the frame).
    void bringToFront() {
        if (QWidget* frame = parentWidget()) {
            const QRect bounds = ui::visibleArea(*frame);
            // Before the window manager has framed it, its frame will be as wide as the frame's.
            const QSize decorations = (isVisible() ? frameGeometry().size() - size()
                                                   : frame->frameGeometry().size() - frame->size());
            // The size set here excludes the decorations, so they are taken off the bounds first.
            // With bounds of 1000 by 500 and decorations of 10 by 40 the limit is 990 by 460, and
            // a window of 640 by 560 becomes 640 by 460.
            resize(size().boundedTo(bounds.size() - decorations));
            // The rectangle includes the decorations because move() places a top-level window by
            // its outer frame. Before the first showing its corner means nothing, and moveCenter
            // gives it a place.
            QRect framed(isVisible() ? frameGeometry().topLeft() : QPoint(), size() + decorations);
            if (!isVisible())
                framed.moveCenter(bounds.center());
            move(ui::keptInside(framed, bounds).topLeft());
        }
        QWidget::show();
        raise();
        activateWindow();
    }

    // Finds the word after the cursor, going round to the beginning once.
    void findNext() {
        const QString word = search_->text().trimmed();
        notFound_->clear();
        if (word.isEmpty())
            return;
        // A match moves the guide's cursor, so repeating the search steps on to the next one.
        if (guide_->find(word))
            return;
        guide_->moveCursor(QTextCursor::Start);
        if (!guide_->find(word))
            notFound_->setText(QStringLiteral("No se encontró «%1» en la ayuda.").arg(word));
    }

    QLineEdit* search_;
    QTextBrowser* guide_;
    QLabel* notFound_;
};

QPointer<HelpWindow>& openHelp() {
    static QPointer<HelpWindow> window;
    return window;
}

// `frame` becomes the parent only when a window is made; one already open keeps the parent it has.
HelpWindow& helpWindowBeside(QWidget* frame) {
    if (!openHelp())
        openHelp() = new HelpWindow(frame);
    return *openHelp();
}

} // namespace

void showHelp(QWidget* frame, HelpTopic topic) {
    helpWindowBeside(frame).show(topic);
}

void showHelpTopic(QWidget* frame, const QString& topic) {
    helpWindowBeside(frame).showTopic(topic);
}

QWidget* helpWindow() {
    return openHelp();
}

} // namespace orv::app
