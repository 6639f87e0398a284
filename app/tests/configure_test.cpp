// The configuration window, driven through its controls by number with real keys and clicks.

#include "app/configure.h"
#include "app/help_window.h"
#include "app/menu.h"
#include "app/menu_procedures.h"
#include "app_fixture.h"
#include "data/compania.h"
#include "data/default.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace orv::app::test {

using ui::testing::waitForWindow;

namespace {

// A copy of the company fields the tests compare, independent of the record buffer COM, which each
// read overwrites.
struct Company {
    QString razon;
    QString nombre;
    QString rif;
    int operacion = 0;
};

// Reads the file afresh at each call, so it shows what is stored and not what a window holds.
// Without records the vector is empty, so a test checks the size before it calls front() where
// that is in doubt.
std::vector<Company> companies() {
    std::vector<Company> rows;
    forEachRecord(data::companiaFile, [&rows] {
        rows.push_back(
            {data::COM.RAZON.text(), data::COM.NOMBRE.text(), data::COM.RIF.text(), data::COM.OPERACION});
    });
    return rows;
}

// Empty when the file has no record; with several, the last one read would win.
QString ticketChoice() {
    QString choice;
    forEachRecord(data::defaultFile, [&choice] { choice = data::DEF.IMPRITICKET.text(); });
    return choice;
}

// A shop that has run the program before: its company and defaults records.
void prepareShop(AppEnvironment& environment) {
    environment.nameFilesAsStartUpDoes();
    // RIF is left unset, which lets theCloseBoxWritesNothing expect it empty. OPERACION gets a
    // value that the tests never type, so a save that lost it would be noticed.
    addRecord(data::companiaFile, [] {
        data::COM.RAZON = QStringLiteral("Bodega La Esquina");
        data::COM.NOMBRE = QStringLiteral("Ana Pérez");
        data::COM.OPERACION = 41;
    });
    addRecord(data::defaultFile, [] { data::DEF.IMPRITICKET = QStringLiteral("Siempre"); });
}

// The task's number goes out through `task` because the window is the result. A missing window is
// thrown, since QVERIFY returns without a value and cannot be used in a function that must return
// a reference.
ui::Window& openConfigure(TaskId& task) {
    task = startProcedure(QStringLiteral("Configure"), &Configure);
    ui::Window* window = waitForWindow(QStringLiteral("Configure"));
    if (!window)
        throw std::runtime_error("no configuration window");
    return *window;
}

// Ctrl+A selects the old text so that the first key replaces it. The entry is not left afterwards:
// the new text is still being edited when the caller takes its next step.
void typeInto(ui::Window& window, int entry, const QString& text) {
    QWidget* widget = window.control(entry).widget();
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    typeText(widget, text);
}

// How the user reaches a button.
enum class Press { Mnemonic, Click, SlowClick };

} // namespace

// Each test prepares its records before it opens the window, since the window shows what it finds
// then. What was saved is read back only after the task has ended.
class ConfigureTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowShowsTheRecordsWithTheFocusOnTheCompanyName() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        QCOMPARE(window.caption(), QStringLiteral("Configuración Sistema"));
        QCOMPARE(window.control(ConfigureNameEntry).text(), QStringLiteral("Bodega La Esquina"));
        QCOMPARE(window.control(ConfigureOwnerEntry).text(), QStringLiteral("Ana Pérez"));
        QCOMPARE(window.control(ConfigureTicketList).text(), QStringLiteral("Siempre"));
        // Focus arrives through the event loop some time after the window appears, hence the
        // retry.
        QTRY_VERIFY(window.control(ConfigureNameEntry).hasFocus());
        QCOMPARE(window.control(ConfigureCompanyTab).text(), QStringLiteral("Información Empresa"));
        QCOMPARE(window.control(ConfigureParametersTab).text(), QStringLiteral("Parámetros Generales"));
        QCOMPARE(window.control(ConfigureFirstAdvertLine).text(), QStringLiteral("En la Versión Avanzada:"));
        // The advert's lines have consecutive control numbers, so adding 7 to the first gives the
        // eighth.
        QCOMPARE(window.control(ConfigureFirstAdvertLine + 7).text(),
                 QStringLiteral("Manejo Completo del aspecto Fiscal."));
        window.frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
    }

    void aCompanyNameTypedAndFinalisedReachesTheMenu() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        typeInto(window, ConfigureNameEntry, QStringLiteral("Ferretería El Tornillo"));
        // The name entry is still being edited at this point; the click has to make the window
        // accept the text before it saves.
        QTest::mouseClick(window.control(ConfigureFinishButton).widget(), Qt::LeftButton);
        QVERIFY(waitForTaskEnd(task));
        const std::vector<Company> rows = companies();
        // One record means the existing one was changed and no second one added.
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front().razon, QStringLiteral("Ferretería El Tornillo"));
        QCOMPARE(rows.front().nombre, QStringLiteral("Ana Pérez"));
        // The value from prepareShop survives, so fields left untouched in the window keep what
        // was stored.
        QCOMPARE(rows.front().operacion, 41);
        // The menu starts only after Configure has ended, so the name it shows comes from the
        // saved record.
        const TaskId menuTask = startProcedure(QStringLiteral("MenuPtoVta"), &MenuPtoVta);
        ui::Window* menu = waitForWindow(QStringLiteral("MenuPtoVta"));
        QVERIFY(menu);
        QCOMPARE(menu->control(MenuCompanyEntry).textValue(), QStringLiteral("Ferretería El Tornillo"));
        menu->frameWidget()->close();
        QVERIFY(waitForTaskEnd(menuTask));
    }

    void theCloseBoxWritesNothing() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        typeInto(window, ConfigureNameEntry, QStringLiteral("Otro Nombre"));
        // Enter completes the entry, so the test covers values the window has already accepted as
        // well as text still being typed.
        QTest::keyClick(window.control(ConfigureNameEntry).widget(), Qt::Key_Return);
        typeInto(window, ConfigureRifEntry, QStringLiteral("J-12345678-9"));
        QTest::keyClick(window.control(ConfigureRifEntry).widget(), Qt::Key_Return);
        window.frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
        const std::vector<Company> rows = companies();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front().razon, QStringLiteral("Bodega La Esquina"));
        // prepareShop stores no RIF, so any text here would have come from the abandoned window.
        QCOMPARE(rows.front().rif, QString());
        QCOMPARE(ticketChoice(), QStringLiteral("Siempre"));
    }

    void choosingNuncaStoresNunca() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        // Turns to the second tab first, because a widget on a page that is not shown cannot take
        // the keyboard focus.
        window.control(ConfigureSheet).setChoice(2);
        auto* list = qobject_cast<QComboBox*>(window.control(ConfigureTicketList).widget());
        QVERIFY(list);
        list->setFocus();
        // The stored choice is "Siempre", and one step down the list is "Nunca".
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("Nunca"));
        QTest::keyClick(list, Qt::Key_F, Qt::AltModifier); // "&Finalizar"
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(ticketChoice(), QStringLiteral("Nunca"));
    }

    // Enter and Escape act as Tab and Shift+Tab below "&Finalizar"; on it Enter presses it.
    void enterAndEscapeMoveBetweenTheFields() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        QTRY_VERIFY(window.control(ConfigureNameEntry).hasFocus());
        // Keys go to whichever widget has the focus, so each move is awaited before the next key;
        // sent too early, a key would reach the field just left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(window.control(ConfigureOwnerEntry).hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(window.control(ConfigureAddressEntry).hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(window.control(ConfigureOwnerEntry).hasFocus());
        // Escape often closes a dialog, but here it may only step back one field.
        QVERIFY(window.isOpen());
        typeInto(window, ConfigureOwnerEntry, QStringLiteral("Luis Díaz"));
        // The focus is put on the button directly instead of pressing Enter through all the fields
        // between.
        window.control(ConfigureFinishButton).focus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(companies().front().nombre, QStringLiteral("Luis Díaz"));
    }

    // F1 on a field with a help topic opens the guide at that field's entry; the guide's own
    // contents stay at the top.
    void f1OnAFieldShowsItsHelpTopic() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        QTRY_VERIFY(window.control(ConfigureNameEntry).hasFocus());
        // The guide does not exist until it is first asked for, and the environment's destructor
        // deletes it, so no earlier test can leave one behind.
        QVERIFY(!helpWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QTRY_VERIFY(helpWindow() && helpWindow()->isVisible());
        auto* guide = helpWindow()->findChild<QTextBrowser*>();
        QVERIFY(guide);
        // A value above 0 means the guide has moved down from its contents to an entry.
        QTRY_VERIFY(guide->verticalScrollBar()->value() > 0);
        // The point lies just inside the top left corner of the view, so the block found there is
        // the first one visible.
        const QString shown = guide->cursorForPosition(QPoint(4, 4)).block().text();
        QVERIFY2(shown.startsWith(QStringLiteral("Razón Social")), qPrintable(shown));
        // The guide is a window of its own, so it is closed apart from the configuration window.
        helpWindow()->close();
        window.frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
    }

    // Text the files cannot hold (a character outside Windows-1252) is refused when the entry is
    // left; "&Finalizar" reached by its mnemonic or clicked then saves nothing and the refused
    // entry has the focus again.
    void aRefusedEntryStopsFinalizar_data() {
        QTest::addColumn<int>("pressed");
        // Passed as int because a test data column needs a type known to Qt's meta-type system;
        // the test casts it back to Press.
        QTest::newRow("Alt+F") << int(Press::Mnemonic);
        QTest::newRow("click") << int(Press::Click);
        // The user lets go of the button after the window has taken the refusal.
        QTest::newRow("released after the refusal") << int(Press::SlowClick);
    }
    void aRefusedEntryStopsFinalizar() {
        QFETCH(int, pressed);
        const auto press = static_cast<Press>(pressed);
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        // This name is valid and is accepted when the focus moves on to the owner. It must still
        // not be saved while the owner's text is refused.
        typeInto(window, ConfigureNameEntry, QStringLiteral("Ferretería El Tornillo"));
        typeInto(window, ConfigureOwnerEntry, QStringLiteral("Ana Pérez Ωmega"));
        QWidget* finish = window.control(ConfigureFinishButton).widget();
        // Looks the window up by name at each try instead of using `window`: had the button saved
        // and closed it after all, the reference would dangle, while the lookup lets the check
        // fail in an orderly way.
        const auto ownerHasFocus = [] {
            const ui::Window* open = ui::findWindow(QStringLiteral("Configure"));
            return open && open->control(ConfigureOwnerEntry).hasFocus();
        };
        if (press == Press::Mnemonic) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        } else if (press == Press::Click) {
            // Press and release are sent back to back, whereas the slow click below waits between
            // them until the focus has returned to the owner.
            QTest::mouseClick(finish, Qt::LeftButton);
        } else {
            QTest::mousePress(finish, Qt::LeftButton);
            QTRY_VERIFY(ownerHasFocus());
            // By now the refusal has been dealt with, and letting go of the button must not
            // finalise the window after all.
            QTest::mouseRelease(finish, Qt::LeftButton);
        }
        QTRY_VERIFY(ownerHasFocus());
        // The file still has the old name, so not even the valid entry was written.
        QCOMPARE(companies().front().razon, QStringLiteral("Bodega La Esquina"));
        // Pressed again, the button saves what the entries hold now.
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(companies().front().razon, QStringLiteral("Ferretería El Tornillo"));
        // The text with the Ω was dropped, and the owner is the one from prepareShop.
        QCOMPARE(companies().front().nombre, QStringLiteral("Ana Pérez"));
    }

    // Prompts that share a letter take turns too: "&Razón Social:" and "&RIF".
    void alternatingPromptsShareTheirLetter() {
        AppEnvironment environment;
        prepareShop(environment);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        QTRY_VERIFY(window.control(ConfigureNameEntry).hasFocus());
        // From the name, Alt+R goes on to the RIF; pressed again there, it comes round to the
        // name. The focus is awaited in between because the next target depends on where it is
        // now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(window.control(ConfigureRifEntry).hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(window.control(ConfigureNameEntry).hasFocus());
        // A different letter leads to its own field from wherever the focus is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(window.control(ConfigurePhoneEntry).hasFocus());
        window.frameWidget()->close();
        QVERIFY(waitForTaskEnd(task));
    }

    // A file without a company record gets the typed data added instead of losing it.
    void withoutACompanyRecordFinalisingAddsIt() {
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        // Both files are created but stay without records, in place of prepareShop, which would
        // add one to each.
        QCOMPARE(storage::createMissingFile(data::companiaFile), store::ErrorCode::None);
        QCOMPARE(storage::createMissingFile(data::defaultFile), store::ErrorCode::None);
        TaskId task = 0;
        ui::Window& window = openConfigure(task);
        // The window offers this name although no record holds it, and the next check shows that
        // opening the window has not stored it.
        QCOMPARE(window.control(ConfigureNameEntry).text(), QStringLiteral("Empresa Modelo"));
        QCOMPARE(companies().size(), std::size_t(0));
        typeInto(window, ConfigureCityEntry, QStringLiteral("Maracaibo"));
        QTest::mouseClick(window.control(ConfigureFinishButton).widget(), Qt::LeftButton);
        QVERIFY(waitForTaskEnd(task));
        const std::vector<Company> rows = companies();
        QCOMPARE(rows.size(), std::size_t(1));
        // Only the city was typed, so the proposed name was saved along with it.
        QCOMPARE(rows.front().razon, QStringLiteral("Empresa Modelo"));
        // Called without a function, forEachRecord serves just to count: the defaults file has
        // gained its record too.
        QCOMPARE(forEachRecord(data::defaultFile), std::int64_t(1));
    }
};

} // namespace orv::app::test

// The macro defines main(), which must be at global scope, so it stands outside the namespace and
// names the class in full.
QTEST_MAIN(orv::app::test::ConfigureTest)
#include "configure_test.moc"
