/*
 * Runs a sales form as a task, photographs its window and checks the picture for expected colours.
 * The procedure fills the controls, opens the window and then answers events; focusing the date
 * entry sends a Selected event back to it, and its highlight colours the entry. The test has to
 * wait for that colour before saving, since the change happens in the task's own turn. The saved
 * file is then read back and its pixels are counted. A second test checks the blankness helper on
 * an image built by hand.
 */
#include "tasks/task_runner.h"
#include "ui/focus_highlight.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QTest>

using namespace orv;
using namespace orv::ui;
namespace t = orv::ui::testing;

namespace {

// Both the layout's button 26 and the pixel count use this constant, so changing the colour here
// keeps the drawing and the check in step.
const QColor orange(255, 128, 64);

// Builds a nested form: sheet 9 holds tabs 10 and 11, list 12 sits on the first tab, and options
// 15 and 16 sit in group 14 on the second. The parent field names a control by its number, not by
// its index in the list, so renumbering a container means changing its children too.
WindowLayout sampleLayout() {
    const FontSpec verdana{.family = "Verdana"};
    const FontSpec times{.family = "Times New Roman"};
    return {.caption = "Venta en Caja Registradora",
            .size = {330, 230},
            .controls = {
                {.number = 1, .kind = ControlKind::Panel, .at = {4, 4, 322, 40}},
                {.number = 2,
                 .kind = ControlKind::Prompt,
                 .at = {10, 9, 40, 10},
                 .text = "Vendedor:",
                 .font = verdana},
                {.number = 3,
                 .kind = ControlKind::Entry,
                 .at = {52, 8, 20, 11},
                 .picture = "n3",
                 .readOnly = true},
                {.number = 4,
                 .kind = ControlKind::Entry,
                 .at = {76, 8, 90, 11},
                 .picture = "@s20",
                 .readOnly = true},
                {.number = 5,
                 .kind = ControlKind::Prompt,
                 .at = {180, 9, 40, 10},
                 .text = "FECHA:",
                 .font = verdana},
                {.number = 6, .kind = ControlKind::Entry, .at = {222, 8, 50, 11}, .picture = "d5"},
                {.number = 7,
                 .kind = ControlKind::Prompt,
                 .at = {10, 27, 40, 10},
                 .text = "CLIENTE:",
                 .font = verdana},
                {.number = 8, .kind = ControlKind::Entry, .at = {52, 26, 114, 11}, .picture = "s25"},
                {.number = 9, .kind = ControlKind::Sheet, .at = {4, 48, 200, 120}},
                {.number = 10, .kind = ControlKind::Tab, .text = "Renglones", .parent = 9},
                {.number = 11, .kind = ControlKind::Tab, .text = "Opciones", .parent = 9},
                {.number = 12,
                 .kind = ControlKind::List,
                 .at = {2, 2, 190, 96},
                 .format = "80L(2)|M~Descripción~@s40@24R(2)|M~Cant~@n-5@40R(2)|M~Neto~@n-12.2@",
                 .parent = 10},
                {.number = 13,
                 .kind = ControlKind::CheckBox,
                 .at = {6, 6, 100, 12},
                 .text = "Imprimir",
                 .parent = 11},
                {.number = 14,
                 .kind = ControlKind::OptionGroup,
                 .at = {6, 22, 120, 40},
                 .text = "Pago",
                 .parent = 11},
                {.number = 15,
                 .kind = ControlKind::Option,
                 .at = {6, 10, 50, 12},
                 .text = "Efectivo",
                 .parent = 14},
                {.number = 16,
                 .kind = ControlKind::Option,
                 .at = {60, 10, 50, 12},
                 .text = "Tarjeta",
                 .parent = 14},
                {.number = 17,
                 .kind = ControlKind::Prompt,
                 .at = {212, 52, 50, 10},
                 .text = "SubTotal:",
                 .font = times},
                {.number = 18,
                 .kind = ControlKind::Entry,
                 .at = {262, 51, 60, 11},
                 .picture = "n-12.2",
                 .readOnly = true},
                {.number = 19,
                 .kind = ControlKind::Prompt,
                 .at = {212, 68, 50, 10},
                 .text = "Total Neto",
                 .font = times},
                {.number = 20,
                 .kind = ControlKind::Entry,
                 .at = {262, 67, 60, 11},
                 .picture = "n-13.2",
                 .readOnly = true},
                {.number = 21,
                 .kind = ControlKind::DropDown,
                 .at = {212, 86, 110, 12},
                 .text = "Contado|Crédito"},
                {.number = 22, .kind = ControlKind::SpinBox, .at = {212, 104, 50, 12}, .low = 1, .high = 99},
                {.number = 23, .kind = ControlKind::ProgressBar, .at = {212, 122, 110, 10}},
                {.number = 24, .kind = ControlKind::Button, .at = {4, 174, 60, 16}, .text = "&Incorporar"},
                {.number = 25, .kind = ControlKind::Button, .at = {68, 174, 60, 16}, .text = "&Modificar"},
                {.number = 26,
                 .kind = ControlKind::Button,
                 .at = {196, 174, 60, 16},
                 .text = "&Procesar",
                 .background = orange,
                 .textColour = Qt::black},
                {.number = 27,
                 .kind = ControlKind::Button,
                 .at = {262, 174, 60, 16},
                 .text = "&Cancelar",
                 .isCancel = true},
                {.number = 28,
                 .kind = ControlKind::String,
                 .at = {4, 200, 200, 10},
                 .text = "Efectuar Venta de Contado",
                 .picture = "s39"},
            }};
}

// The values are set before open(), so the window appears already filled. Window and highlight are
// locals of the coroutine and live on across each co_await until the loop ends or the task is
// destroyed.
Proc sample() {
    Window window("Caja", sampleLayout());
    window.control(3).setDecimal(Decimal(1));
    window.control(4).setTextValue("General");
    window.control(6).setDay(81904);
    window.control(8).setTextValue("Contado");
    window.list(12).setRows({{"Harina PAN 1 kg", "2", "1.250,00"}, {"Aceite Diana 1 l", "1", "3.480,50"}});
    window.list(12).setChoice(1);
    // The total matches the Neto column of the two rows above: 1.250,00 + 3.480,50 = 4.730,50. It
    // is passed as plain decimal text, with a point and no grouping.
    window.control(18).setDecimal(Decimal::fromString(u"4730.50"));
    window.control(20).setDecimal(Decimal::fromString(u"4730.50"));
    window.control(14).setChoice(1);
    window.control(22).setValue(3);
    window.control(23).setValue(60);
    FocusHighlight highlight;
    window.open();
    for (;;) {
        Event event = co_await window.nextEvent();
        // The highlight has no link to the window of its own here; it learns of a focus change
        // through this call.
        if (event.is(EventKind::Selected))
            highlight.controlSelected(window, event.control);
        if (event.is(EventKind::CloseDown))
            break;
    }
}

// Pixels within `tolerance` of `colour` in every channel (styles shade button faces).
int pixelsNear(const QImage& image, const QColor& colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor pixel = image.pixelColor(x, y);
            // A channel passes when it differs by at most the tolerance, and all three must pass.
            // For orange (255, 128, 64) and tolerance 24 that means red from 231, green 104 to 152
            // and blue 40 to 88.
            if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing in the tests closes the sample window, so its task would still be waiting for events
    // when the next test starts.
    void cleanup() { destroyAllTasks(); }

    void sampleWindowIsDrawn() {
        startTask("Caja", [] { return sample(); });
        Window* window = t::waitForWindow("Caja");
        QVERIFY(window);
        // Focusing the entry leads to a Selected event, which the procedure must receive before
        // the background changes. That is why the next line waits instead of checking at once.
        window->control(6).focus();
        QVERIFY(t::waitUntil([&] { return window->control(6).background() == highlightBackground; }));
        QVERIFY(t::handleQueuedEvents());

        // The build directory macro is a string literal joined to the file name at compile time.
        // The name is fixed, so each run writes to the same file.
        const QString path = QStringLiteral(QT_TESTCASE_BUILDDIR "/ui_sample_window.png");
        QVERIFY(t::savePng(*window, path));
        // Loading the file again checks what was really written to disk, not an image still held
        // in memory.
        QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(!t::isBlank(image));
        // The picture is measured in device pixels and the widget in logical ones: a frame of 400
        // by 300 at a ratio of 2 must give 800 by 600.
        QCOMPARE(image.size(), window->frameWidget()->size() * window->frameWidget()->devicePixelRatio());
        // Tolerance 0 asks for the exact highlight colour, while the button below gets 24 because
        // its face may be shaded. More than 100 pixels means an area, not a few stray dots.
        QVERIFY(pixelsNear(image, highlightBackground, 0) > 100); // the focused date entry
        QVERIFY(pixelsNear(image, orange, 24) > 100);             // the main action button
    }

    // Checks the helper that the test above relies on, in both directions: a uniform image counts
    // as blank, and one differing pixel out of 200 is enough to change the answer.
    void blankImageIsBlank() {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(t::isBlank(image));
        image.setPixelColor(3, 4, Qt::black);
        QVERIFY(!t::isBlank(image));
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The moc include
// follows because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
