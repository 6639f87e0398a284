// The product windows driven through their controls by number: the browse's six orders, its
// ranged tabs, the delete refusal, the product form's code generation, lookups and writes.

#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/adjustments/adjustments.h"
#include "inventory/lines/lines.h"
#include "inventory/products/products.h"
#include "inventory/suppliers/suppliers.h"
#include "product_fixture.h"
#include "settings/list_layout.h"
#include "store/store.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
using orv::inventory::test::Product;
namespace testing = orv::ui::testing;

namespace {

// The procedure names double as the keys by which the tests find windows and controls, so they
// must match the names the windows carry.
const QString browseWindow = QStringLiteral("Inventario");
const QString formWindow = QStringLiteral("Updateinventar");
const QString linesWindow = QStringLiteral("Selectlineas");

// Lines L1, L2 and a line whose code does not fit a product's; suppliers S1 "ALFA" and S2 "BETA".
const std::vector<Line> lineRecords{{.linea = "L1"}, {.linea = "L2"}, {.linea = "LINEALARGA1"}};
const std::vector<Supplier> supplierRecords{{.codigo = "S1", .nombre = "ALFA"},
                                            {.codigo = "S2", .nombre = "BETA"}};
// The three products are picked so that the orders can be told apart. By code and by description
// they run 10, 20, 30, by line and code 20, 30, 10, and by location 30, 10, 20. Their stocks 1, 0
// and -1 are the three cases of the delete test. A change here shifts expected values in many
// tests below.
const Product cafe{.codigo = "30",
                   .descripcion = "CAFE",
                   .linea = "L1",
                   .proveedor = "S1",
                   .ubicacion = "U0",
                   .existencia = 1};
const Product azucar{
    .codigo = "10", .descripcion = "AZUCAR", .linea = "L2", .proveedor = "S1", .ubicacion = "U1"};
const Product banana{.codigo = "20",
                     .descripcion = "BANANA",
                     .linea = "L1",
                     .proveedor = "S2",
                     .ubicacion = "U1",
                     .existencia = -1};

// The products are added as 30, 10, 20, so a list that merely followed the order of entry would
// not pass the check in init.
void createShop() {
    createLines(lineRecords);
    createSuppliers(supplierRecords);
    test::createProducts({cafe, azucar, banana});
}

// Blanks at the ends are dropped, so expected values can be written without the padding of a
// field.
QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text().trimmed();
}

// Selecting the old content first makes the typed keys replace it. The field is not completed
// here: a test that needs its lookup or the code generation sends Return afterwards. As in the
// other helpers, a failed QVERIFY is recorded but by default returns from the helper alone, and
// the calling test goes on.
void retype(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// Reads column 1, the code, of the rows the list holds at this moment. Rows and columns count from
// 1. Without a browse window the result is empty, so it can be called inside a wait.
QStringList codesShown() {
    ui::Window* window = ui::findWindow(browseWindow);
    QStringList codes;
    if (!window)
        return codes;
    ui::ListControl& list = window->list(inventario::List);
    for (int row = 1; row <= list.rowCount(); ++row)
        codes << list.cell(row, 1).trimmed();
    return codes;
}

// The choice of the list control is the 1-based row of the highlight, which serves directly as the
// row for cell().
QString highlightedCode() {
    ui::Window* window = ui::findWindow(browseWindow);
    if (!window)
        return {};
    return window->list(inventario::List).cell(window->control(inventario::List).choice(), 1).trimmed();
}

// The browse runs as a task and fills its list in its own time, so the codes are compared
// repeatedly until they match. The match is exact: same codes, same order, nothing extra.
bool showsCodes(const QStringList& codes) {
    return testing::waitUntil([&codes] { return codesShown() == codes; });
}

// The tabs (1-based) whose caption has red pixels as drawn now.
QList<int> redTabs(QTabWidget& tabs) {
    // The caption colour is judged from a picture of the tab bar, so the test covers what is
    // painted and not just a colour that was set.
    QTabBar* bar = tabs.tabBar();
    const QImage image = bar->grab().toImage();
    QList<int> red;
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QRect area = bar->tabRect(tab);
        bool found = false;
        for (int y = area.top(); y <= area.bottom() && !found; ++y) {
            for (int x = area.left(); x <= area.right() && !found; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The limits leave room for the blended edges of letters but shut out grey and
                // black text: a light grey of 210 passes the red limit and fails the green one.
                found = pixel.red() > 200 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        if (found)
            red.append(tab + 1);
    }
    return red;
}

// The order constants count from 1 and Qt's tab indexes from 0, so BySupplier (5) is index 4. This
// works as long as the constants follow the order of the tabs.
void chooseTab(int order) {
    auto* tabs = qobject_cast<QTabWidget*>(testing::control(browseWindow, inventario::Sheet).widget());
    QVERIFY(tabs);
    tabs->setCurrentIndex(order - 1);
}

// A selection list opened by the browse or the form: the row'th entry chosen, or the list closed.
void chooseInList(const QString& procedure, int list, int row, int selectButton) {
    ui::Window* window = testing::waitForWindow(procedure);
    QVERIFY(window);
    // Keys are sent only once the list has rows, because the window can appear before its page is
    // filled.
    QVERIFY(testing::waitUntil([window, list] { return window->list(list).rowCount() > 0; }));
    // The highlight is expected to start on row 1, so row 3 takes two Down keys. The wait below
    // confirms that it has arrived before the select button is clicked; otherwise an earlier row
    // could be chosen.
    for (int step = 1; step < row; ++step)
        testing::keyClick(procedure, list, Qt::Key_Down);
    QVERIFY(testing::waitUntil([window, list, row] { return window->control(list).choice() == row; }));
    testing::click(procedure, selectButton);
    // Waiting for the list to close returns the caller to the window beneath it, ready for the
    // next click.
    QVERIFY(testing::waitForWindowClosed(procedure));
}

// Works on the tab that has the line button, so the caller switches to it first. Row 1 is L1 and
// row 2 is L2.
void chooseLine(int row) {
    testing::click(browseWindow, inventario::SelectLineButton);
    chooseInList(linesWindow, selectlineas::List, row, selectlineas::SelectButton);
}

// The browse opens the supplier window "Proveedores" for its range, whereas the product form looks
// a supplier up in "Selectproveedo". The two have different names and control numbers.
void chooseSupplier(int row) {
    testing::click(browseWindow, inventario::SelectSupplierButton);
    chooseInList(QStringLiteral("Proveedores"), proveedores::List, row, proveedores::SelectButton);
}

// The result of the window wait is not passed on. A browse that failed to open shows up in init,
// where the expected codes don't appear.
TaskId openBrowse() {
    const TaskId task = startProcedure(browseWindow, [] { return Inventario(); });
    testing::waitForWindow(browseWindow);
    return task;
}

// Waiting for the end of the task, and not just for the window to go, makes sure the procedure has
// finished before its files or settings are looked at or removed.
void closeBrowse(TaskId task) {
    testing::click(browseWindow, inventario::CloseButton);
    QVERIFY(waitForTaskEnd(task));
}

// The stored change counter of a product, read with SQLite itself.
std::int64_t productVersion(const QString& databasePath, const QString& code) {
    // The counter is read over a separate read-only connection, so neither the store nor its
    // record buffer is involved. The result is -1 when the database can't be opened or has no
    // product with that code.
    sqlite3* db = nullptr;
    std::int64_t version = -1;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT ver FROM inventar WHERE CODIGO = ?1", -1, &statement, nullptr);
        const QByteArray utf8 = code.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the code, so the statement doesn't
        // depend on the life of the byte array.
        sqlite3_bind_text(statement, 1, utf8.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // sqlite3_open_v2 normally hands out a connection even when it fails, so the close stands
    // outside the success branch.
    sqlite3_close(db);
    return version;
}

} // namespace

// Each test works on a running browse and drives it as a user would, by clicks and keys sent to
// numbered controls. Since the windows react in their own time, results are awaited, and stored
// data is checked after the window concerned has closed or by waiting for it.
class ProductsTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with the shop's files and the product list open on them.
    void init() {
        // The order matters: the environment provides the data folder, the files are created in
        // it, and the browse is opened on them last. Waiting for all three codes means a test
        // begins with a filled list.
        world = std::make_unique<FormEnvironment>();
        createShop();
        task = openBrowse();
        QVERIFY(showsCodes({"10", "20", "30"}));
    }
    // A test may have closed the browse itself, as the one on list formats does, so the window is
    // looked for first. The browse has to end before the environment with its data folder goes
    // away.
    void cleanup() {
        if (ui::findWindow(browseWindow))
            closeBrowse(task);
        world.reset();
    }

    void browseLooksAsDesigned() {
        ui::Window* window = ui::findWindow(browseWindow);
        QCOMPARE(window->caption(), QStringLiteral("Actualizar Datos Básicos de Inventario"));
        // The select button belongs to the use with RequestSelect; this browse was started
        // plainly, as maintenance.
        QVERIFY(testing::control(browseWindow, inventario::SelectButton).hidden());
        QCOMPARE(window->list(inventario::List).formatText(),
                 QStringLiteral(
                     "52L(2)|M~CODIGO~@s12@80L(2)|M~DESCRIPCION~@s40@44L(2)|M~LINEA~@s10@"
                     "44R(2)|M~EXISTENCIA~C(0)@n-7@68D(34)|M~PVP~C(0)@n-15.2@44L(2)|M~UBICACION~@s10@"));
        snapshot(browseWindow, "inventario");
    }

    // The list formats are kept in the section "Inventario" under the two browse keys.
    void listFormatsKeptUnderInventario() {
        // The browse is closed and its task ended before the settings are read, so what is checked
        // is what a finished browse leaves behind.
        closeBrowse(task);
        const auto& controls = inventarioProcedure().window.controls;
        const auto list =
            std::find_if(controls.begin(), controls.end(),
                         [](const ui::ControlLayout& control) { return control.number == inventario::List; });
        QVERIFY(list != controls.end());
        // The format given here, "not kept", differs from the real one. That original() equals the
        // format in the window's layout therefore shows that the value came from the settings.
        const settings::ListLayout kept("Inventario", settings::ListLayoutKeys::Browse, "not kept");
        QCOMPARE(kept.original(), list->format);
        QVERIFY(kept.user().startsWith("52L(2)|M~CODIGO~"));
    }

    // The active order's tab caption is drawn in red, the others in their own colour; the one
    // left gets its own colour back.
    void activeTabCaptionInRed() {
        auto* tabs = qobject_cast<QTabWidget*>(testing::control(browseWindow, inventario::Sheet).widget());
        QVERIFY(tabs);
        // The whole list is compared, so exactly one tab may be red. After the change the expected
        // list is {5} alone, which also proves that the first tab has lost its red.
        QCOMPARE(redTabs(*tabs), QList<int>{1});
        chooseTab(inventario::BySupplier);
        QVERIFY(testing::waitUntil([tabs] { return redTabs(*tabs) == QList<int>{inventario::BySupplier}; }));
    }

    // Each tab its order; the ranged ones only the chosen line's or supplier's products, rebuilt
    // from the start of the new range when another is chosen.
    void sortOrders_data() {
        // The unranged rows choose nothing. For the ranged ones, line L1 holds CAFE (30) and
        // BANANA (20), listed by description as 20, 30, and supplier ALFA has AZUCAR (10) and CAFE
        // (30). The rows with two choices check that nothing of the first range remains.
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("chosen"); // rows chosen in the line or supplier list, in turn
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("Descripción") << inventario::ByDescription << QList<int>{}
                                     << QStringList{"10", "20", "30"};
        QTest::newRow("Código") << inventario::ByCode << QList<int>{} << QStringList{"10", "20", "30"};
        QTest::newRow("Línea y Descripción, line L1")
            << inventario::ByLineDescription << QList<int>{1} << QStringList{"20", "30"};
        QTest::newRow("Línea y Descripción, L1 then L2")
            << inventario::ByLineDescription << QList<int>{1, 2} << QStringList{"10"};
        // This order covers all lines, sorted by line and then by code: 20 and 30 in L1, then 10
        // in L2.
        QTest::newRow("Línea y Código")
            << inventario::ByLineCode << QList<int>{} << QStringList{"20", "30", "10"};
        QTest::newRow("Proveedor, supplier ALFA")
            << inventario::BySupplier << QList<int>{1} << QStringList{"10", "30"};
        QTest::newRow("Proveedor, ALFA then BETA")
            << inventario::BySupplier << QList<int>{1, 2} << QStringList{"20"};
        // U0 comes first with 30. Within U1 the description decides, AZUCAR (10) before BANANA
        // (20).
        QTest::newRow("Ubicación") << inventario::ByLocation << QList<int>{} << QStringList{"30", "10", "20"};
    }
    void sortOrders() {
        QFETCH(int, order);
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, codes);
        chooseTab(order);
        // Just two of the orders come with rows to choose, by line and description and by
        // supplier, so whatever is not the first goes to the supplier list. Another ranged order
        // would need a branch of its own.
        for (int row : chosen) {
            if (order == inventario::ByLineDescription)
                chooseLine(row);
            else
                chooseSupplier(row);
        }
        QVERIFY2(showsCodes(codes), qPrintable(codesShown().join(u',')));
    }

    // A locator keystroke on each order that has one positions on its own field.
    void locators_data() {
        // Where several products share the typed value, the first in that order is expected: "U1"
        // fits 10 and 20, and AZUCAR (10) comes first by description.
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::newRow("description") << inventario::ByDescription << "B"
                                     << "20";
        QTest::newRow("code") << inventario::ByCode << "3"
                              << "30";
        QTest::newRow("line, first code of the line") << inventario::ByLineCode << "L2"
                                                      << "10";
        QTest::newRow("location, first description there") << inventario::ByLocation << "U1"
                                                           << "10";
    }
    void locators() {
        QFETCH(int, order);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        chooseTab(order);
        // Changing the tab rebuilds the page, so the keys wait until rows are there again.
        QVERIFY(testing::waitUntil([] { return !codesShown().isEmpty(); }));
        testing::keyClicks(browseWindow, inventario::List, typed);
        QVERIFY(testing::waitUntil([&first] { return highlightedCode() == first; }));
    }

    // No description begins with "BZ". The locator goes to the next one in order, past BANANA to
    // CAFE, code 30, and Return hands the focus to the list.
    void entryLocatorOnTheDescriptionTab() {
        retype(browseWindow, inventario::DescriptionLocator, "BZ");
        testing::keyClick(browseWindow, inventario::DescriptionLocator, Qt::Key_Return);
        QVERIFY(testing::waitUntil([] { return highlightedCode() == "30"; }));
        QVERIFY(testing::waitUntil(
            [] { return ui::findWindow(browseWindow)->focusedControl() == inventario::List; }));
    }

    // The stock decides before anything else: with stock the refusal, otherwise the confirmation.
    void deleteDependsOnStock_data() {
        // Only a stock above zero blocks the deletion. The negative stock of -1 is treated like
        // none and leads to the confirmation.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("stock 1") << "30" << true;
        QTest::newRow("stock 0") << "10" << false;
        QTest::newRow("stock -1") << "20" << false;
    }
    void deleteDependsOnStock() {
        QFETCH(QString, code);
        QFETCH(bool, refused);
        // On the code tab the typed keys locate by code, which puts the highlight on the product
        // to delete whatever its description.
        chooseTab(inventario::ByCode);
        testing::keyClicks(browseWindow, inventario::List, code);
        QVERIFY(testing::waitUntil([&code] { return highlightedCode() == code; }));
        testing::keyClick(browseWindow, inventario::List, Qt::Key_Delete);
        if (refused) {
            QMessageBox* box = testing::waitForMessage();
            QVERIFY(box);
            QCOMPARE(testing::messageBoxText(box),
                     QStringLiteral("No puedo Eliminar Producto con Existencia"));
            QCOMPARE(testing::messageBoxButtons(box), int(ui::ButtonOk));
            testing::answerMessage(box, ui::ButtonOk);
            QVERIFY(testing::waitUntil(
                [] { return ui::findWindow(browseWindow)->focusedControl() == inventario::List; }));
        } else {
            QCOMPARE(
                answerMessage("Confirm Delete", ui::ButtonOk),
                shown("You've selected to delete the highlighted record.  Press OK to confirm deletion of "
                      "this record."));
        }
        // Deleting from the browse asks for a confirmation and must not open the product form,
        // whichever way it went.
        QVERIFY(!ui::findWindow(formWindow));
        // The product must still exist if it was refused and be gone if it was confirmed. The wait
        // is for the second case, where the deletion follows the answer to the box.
        QVERIFY(testing::waitUntil([&] { return test::product(code).has_value() == refused; }));
    }

    // Insert on a ranged tab starts the new product in that line or with that supplier.
    void insertPrimedByTheRange_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("proveedor");
        QTest::newRow("Descripción: nothing") << inventario::ByDescription << ""
                                              << "";
        QTest::newRow("Línea y Descripción: the line") << inventario::ByLineDescription << "L2"
                                                       << "";
        QTest::newRow("Proveedor: the supplier") << inventario::BySupplier << ""
                                                 << "S2";
    }
    void insertPrimedByTheRange() {
        QFETCH(int, order);
        QFETCH(QString, linea);
        QFETCH(QString, proveedor);
        chooseTab(order);
        // The description tab has no range, so nothing is chosen there. On the others row 2 gives
        // line L2 or supplier S2, which a form that simply copied the highlighted first product,
        // 10 with L2 and S1, would not match in both cases.
        if (order == inventario::ByLineDescription)
            chooseLine(2);
        else if (order == inventario::BySupplier)
            chooseSupplier(2);
        testing::click(browseWindow, inventario::InsertButton);
        ui::Window* form = testing::waitForWindow(formWindow);
        QVERIFY(form);
        QCOMPARE(form->caption(), QStringLiteral("Incorporar Producto  (New)"));
        QCOMPARE(text(formWindow, updateinventar::Linea), linea);
        QCOMPARE(text(formWindow, updateinventar::Proveedor), proveedor);
        // The code generated from the description keeps what the range primed.
        retype(formWindow, updateinventar::Descripcion, "NUEVO");
        testing::keyClick(formWindow, updateinventar::Descripcion, Qt::Key_Return);
        // "NUEVO" sorts after the last description, CAFE with code 30, so the code is 30 + 10 =
        // 40. The code is generated into the same record buffer the range primed, so the line and
        // supplier are checked again after it.
        QVERIFY(testing::waitUntil([] { return text(formWindow, updateinventar::Codigo) == "40"; }));
        QCOMPARE(text(formWindow, updateinventar::Linea), linea);
        QCOMPARE(text(formWindow, updateinventar::Proveedor), proveedor);
        testing::click(formWindow, updateinventar::CancelButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
    }

    // A new product with and without a code: the generated one, the typed one, a typed one that
    // exists (message 24, the form stays).
    void insertProduct_data() {
        // "DURAZNO" also comes after CAFE (30), which makes the generated code 40. The typed "20"
        // belongs to BANANA. In that row the stored code is empty because nothing is to be added.
        QTest::addColumn<QString>("typedCode");
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("without a code") << ""
                                        << "40" << false;
        QTest::newRow("with a code") << "A7"
                                     << "A7" << false;
        QTest::newRow("with a code that exists") << "20"
                                                                << "" << true;
    }
    void insertProduct() {
        QFETCH(QString, typedCode);
        QFETCH(QString, storedCode);
        QFETCH(bool, duplicate);
        testing::click(browseWindow, inventario::InsertButton);
        QVERIFY(testing::waitForWindow(formWindow));
        if (!typedCode.isEmpty())
            retype(formWindow, updateinventar::Codigo, typedCode);
        retype(formWindow, updateinventar::Descripcion, "DURAZNO");
        testing::keyClick(formWindow, updateinventar::Descripcion, Qt::Key_Return);
        // The code expected on the form is the typed one if there is one, even when it is a
        // duplicate: the clash is reported on saving and not while the field is completed.
        const QString shownCode = typedCode.isEmpty() ? storedCode : typedCode;
        QVERIFY(testing::waitUntil(
            [&shownCode] { return text(formWindow, updateinventar::Codigo) == shownCode; }));
        // The line is typed in lower case while the file has "L1". The lookup accepts it and the
        // product keeps it as typed, which the check on the stored record below confirms.
        retype(formWindow, updateinventar::Linea, "l1");
        retype(formWindow, updateinventar::Proveedor, "S2");
        testing::click(formWindow, updateinventar::OkButton);
        if (duplicate) {
            // After the message the form is still open with its data, so the test has to cancel it
            // itself; a saved product closes the form without that.
            QCOMPARE(answerMessage("Duplicate Key Error", ui::ButtonOk),
                     shown("Adding this record creates a duplicate entry for the key:inv:CODKEY"));
            QVERIFY(ui::findWindow(formWindow));
            testing::click(formWindow, updateinventar::CancelButton);
        }
        QVERIFY(testing::waitForWindowClosed(formWindow));
        if (!duplicate) {
            const std::optional<Product> added = test::product(storedCode);
            QVERIFY(added);
            QCOMPARE(added->descripcion, QStringLiteral("DURAZNO"));
            QCOMPARE(added->linea, QStringLiteral("l1"));
            QCOMPARE(added->proveedor, QStringLiteral("S2"));
        }
        // Checked in each row: BANANA must be unchanged, so a refused duplicate has not
        // overwritten the product that owns the code.
        QCOMPARE(test::product("20")->descripcion, banana.descripcion);
    }

    // An unknown line offers the line list; cancelled, or with a line whose code does not fit,
    // the form keeps the focus on the line and does not save.
    void unknownLine_data() {
        // Row 3 is LINEALARGA1, eleven characters long. It exists in the line file, but the code
        // that ends up in the product is no longer found there, hence the message.
        QTest::addColumn<int>("chosenRow"); // 0: the list is closed
        QTest::addColumn<QString>("message");
        QTest::newRow("list closed") << 0 << "";
        QTest::newRow("a line too long for the product")
            << 3 << "The value for Linea must be found in the lineas file.";
    }
    void unknownLine() {
        QFETCH(int, chosenRow);
        QFETCH(QString, message);
        testing::click(browseWindow, inventario::InsertButton);
        QVERIFY(testing::waitForWindow(formWindow));
        // A code is typed so that the description doesn't set off the code generation and "99" can
        // be looked for at the end.
        retype(formWindow, updateinventar::Codigo, "99");
        retype(formWindow, updateinventar::Descripcion, "DURAZNO");
        retype(formWindow, updateinventar::Linea, "ZZ");
        testing::keyClick(formWindow, updateinventar::Linea, Qt::Key_Return);
        // Closing the list gives no message of its own; choosing the unusable line does. Both ways
        // then meet at the same checks.
        if (chosenRow == 0) {
            QVERIFY(testing::waitForWindow(linesWindow));
            testing::click(linesWindow, selectlineas::CloseButton);
            QVERIFY(testing::waitForWindowClosed(linesWindow));
        } else {
            chooseInList(linesWindow, selectlineas::List, chosenRow, selectlineas::SelectButton);
            QCOMPARE(answerMessage("Field Contents Error", ui::ButtonOk), message);
        }
        ui::Window* form = ui::findWindow(formWindow);
        QVERIFY(form);
        // The focus back on the line field shows that the form did not move on with an unknown
        // line. Product 99 must be missing from the file afterwards.
        QVERIFY(testing::waitUntil([form] { return form->focusedControl() == updateinventar::Linea; }));
        testing::click(formWindow, updateinventar::CancelButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
        QVERIFY(!test::product("99"));
    }

    // "&Líneas" opens the line list as a window of its own: the product list stays usable beside it.
    void linesOpenBesideTheList() {
        testing::click(browseWindow, inventario::LinesButton);
        QVERIFY(testing::waitForWindow(linesWindow));
        // The line list is still open here. If it blocked the browse, the tab change and the
        // keystroke would have no effect and the highlight would not reach 30.
        chooseTab(inventario::ByCode);
        testing::keyClicks(browseWindow, inventario::List, "3");
        QVERIFY(testing::waitUntil([] { return highlightedCode() == "30"; }));
        QVERIFY(ui::findWindow(linesWindow));
        testing::click(linesWindow, selectlineas::CloseButton);
        QVERIFY(testing::waitForWindowClosed(linesWindow));
    }

    // "&Ajustes" adjusts the highlighted product and the list shows its new stock.
    void adjustTheHighlightedProduct() {
        // The highlight starts on 10, and one Down key brings it to 20. Moving away from the first
        // row shows that the adjustment follows the highlight.
        testing::keyClick(browseWindow, inventario::List, Qt::Key_Down);
        QVERIFY(testing::waitUntil([] { return highlightedCode() == "20"; }));
        testing::click(browseWindow, inventario::AdjustButton);
        const QString adjustWindow = QStringLiteral("Ajustes");
        QVERIFY(testing::waitForWindow(adjustWindow));
        QCOMPARE(testing::control(adjustWindow, ajustes::Codigo).text().trimmed(), banana.codigo);
        auto* edit = qobject_cast<QLineEdit*>(testing::control(adjustWindow, ajustes::Cantidad).widget());
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "12");
        testing::click(adjustWindow, ajustes::OkButton);
        QVERIFY(testing::waitForWindowClosed(adjustWindow));
        QVERIFY(testing::waitUntil([] {
            // Row 2, column 4 is the stock of product 20. It goes from -1 to the typed 12, not to
            // 11: the quantity entered is the new stock and not a difference. The list has to show
            // it without being reopened, and the stored record is checked as well.
            return ui::findWindow(browseWindow)->list(inventario::List).cell(2, 4).trimmed() == "12";
        }));
        QCOMPARE(test::product("20")->existencia, 12);
    }

    // An unknown supplier offers the supplier selection list; the chosen supplier's code is taken.
    void unknownSupplierChosenFromTheList() {
        testing::click(browseWindow, inventario::InsertButton);
        QVERIFY(testing::waitForWindow(formWindow));
        retype(formWindow, updateinventar::Codigo, "99");
        retype(formWindow, updateinventar::Descripcion, "DURAZNO");
        retype(formWindow, updateinventar::Linea, "L1");
        retype(formWindow, updateinventar::Proveedor, "ZZ");
        testing::keyClick(formWindow, updateinventar::Proveedor, Qt::Key_Return);
        // Completing the field with the unknown "ZZ" opens the list, where row 2 is S2. The code
        // is awaited on the form before OK is clicked, so the product is saved with the chosen
        // supplier.
        chooseInList(QStringLiteral("Selectproveedo"), selectproveedo::List, 2, selectproveedo::SelectButton);
        QVERIFY(testing::waitUntil([] { return text(formWindow, updateinventar::Proveedor) == "S2"; }));
        testing::click(formWindow, updateinventar::OkButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
        QCOMPARE(test::product("99")->proveedor, QStringLiteral("S2"));
    }

    // "&Ajustes" on a product another station deleted says so and reads the page again.
    void adjustADeletedProduct() {
        // The record is removed behind the back of the browse, which still shows 10 as its
        // highlighted first row. The button therefore acts on a product that no longer exists.
        // After the message the page has to be read again as 20, 30, and the adjustment window
        // must not appear.
        QCOMPARE(runStation({"delete", "inventar", "10"}), 0);
        testing::click(browseWindow, inventario::AdjustButton);
        QCOMPARE(
            answerMessage("Record Retrieval Error", ui::ButtonOk),
            shown("Error: (Record Not Found (35)) attempting to access a record from the inventar file.  "
                  "Returning to previous window."));
        QVERIFY(showsCodes({"20", "30"}));
        QVERIFY(!ui::findWindow(QStringLiteral("Ajustes")));
    }

    // A change is written only when the record or its memo differs from what the form opened with.
    void changeWrittenOnlyWhenDifferent_data() {
        // The second column is how far the stored change counter has to move: 0 when OK is clicked
        // without an edit, 1 after a single write.
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("rewrites");
        QTest::newRow("nothing edited") << "" << 0;
        QTest::newRow("memo typed") << "de Colombia" << 1;
    }
    void changeWrittenOnlyWhenDifferent() {
        QFETCH(QString, memo);
        QFETCH(int, rewrites);
        const std::int64_t version = productVersion(world->databasePath(), "30");
        // End moves the highlight to the third and last row, product 30, so the form opens on
        // CAFE.
        testing::keyClick(browseWindow, inventario::List, Qt::Key_End);
        QVERIFY(testing::waitUntil(
            [] { return ui::findWindow(browseWindow)->control(inventario::List).choice() == 3; }));
        testing::click(browseWindow, inventario::ChangeButton);
        ui::Window* form = testing::waitForWindow(formWindow);
        QVERIFY(form);
        QCOMPARE(form->caption(), QStringLiteral("Modificar Datos de Producto  (CAFE)"));
        if (!memo.isEmpty())
            testing::control(formWindow, updateinventar::Descext).setText(memo);
        testing::click(formWindow, updateinventar::OkButton);
        QVERIFY(testing::waitForWindowClosed(formWindow));
        // The counter is compared with its value before the form was opened. Comparing the fields
        // alone could not reveal a needless rewrite with the same content.
        QCOMPARE(productVersion(world->databasePath(), "30"), version + rewrites);
        QCOMPARE(test::product("30")->descext, memo);
    }

private:
    // Owns the data folder and settings of the running test. It is renewed by init and given up by
    // cleanup after the browse has ended.
    std::unique_ptr<FormEnvironment> world;
    // The task of the browse opened by init, needed to wait for its end when the window is closed.
    TaskId task = 0;
};

QTEST_MAIN(ProductsTest)
#include "products_test.moc"
