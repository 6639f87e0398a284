// Fields at their full width, of the capitals and digits codes and telephone numbers are made
// of, fit the columns and entries the supplier windows were designed with.

#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/suppliers/suppliers.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/list_control.h"
#include "ui/list_drawing.h"
#include "ui/testing/ui_testing.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::form::test;
namespace testing = orv::ui::testing;

namespace {

// The code fills its picture @s10 with 10 characters and the telephone fills @s12 with 12 (4 + 1 +
// 7). Only these two fields are measured; the others are just plausible values.
const Supplier widest{
    "LARGO12345", "DISTRIBUIDORA NACIONAL DE VIVERES C.A.", "AV. PRINCIPAL", "", "MARACAIBO", "0412-5551234"};

// The text a list column shows of its cell in `row`, as drawn: cut with an ellipsis when it does
// not fit between the column's indent and its far edge.
QString drawnCell(ui::ListControl& list, int row, int column) {
    // Without a table the result is empty, so the caller's comparison fails instead of the test
    // crashing.
    auto* table = list.widget()->findChild<ui::detail::ListTable*>();
    if (!table)
        return {};
    // List columns count from 1 and table columns from 0, so TLF, column 4, is 3 here.
    const int model = column - 1;
    const QRect box(0, 0, table->columnWidth(model), table->verticalHeader()->defaultSectionSize());
    return ui::detail::placeText(list.cell(row, column).trimmed(), box, table->look(model).cells,
                                 table->fontMetrics())
        .text;
}

// Whether the entry shows all its text from its first character with the cursor at its end.
bool showsWholeText(QLineEdit* edit) {
    // With the cursor at the end, a QLineEdit scrolls a text that is too wide. The left edge then
    // no longer hits position 0, so checking both edges catches a text cut on either side.
    const int length = static_cast<int>(edit->text().size());
    edit->setCursorPosition(length);
    const int middle = edit->height() / 2;
    return edit->cursorPositionAt(QPoint(0, middle)) == 0 &&
           edit->cursorPositionAt(QPoint(edit->width() - 1, middle)) == length;
}

// Reads the record the way the form expects it: buffer cleared, code set, watch placed, then the
// read by CODKEY. The request is set right before the call because it travels in a shared
// variable.
Proc changeWidest() {
    co_await storage::useFile(data::proveedoFile);
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = widest.codigo;
    store::watch(data::proveedoFile);
    store::get(data::ProveedoRecord::CODKEY);
    SharedRequest = RequestChange;
    co_await Updateproveedo();
    storage::releaseFile(data::proveedoFile);
}

} // namespace

class SupplierWidthsTest : public QObject {
    Q_OBJECT

private slots:
    void theListShowsAFullCodeAndTelephone_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        // The numbers are positions in the browse's list format, where NOMBRE and CIUDAD take 2
        // and 3.
        QTest::newRow("CODIGO") << 1 << widest.codigo;
        QTest::newRow("TLF") << 4 << widest.tlf;
    }
    void theListShowsAFullCodeAndTelephone() {
        QFETCH(int, column);
        QFETCH(QString, value);
        FormEnvironment world;
        createSuppliers({widest});
        const TaskId task = startProcedure(QStringLiteral("Proveedores"), [] { return Proveedores(); });
        ui::Window* window = testing::waitForWindow(QStringLiteral("Proveedores"));
        QVERIFY(window);
        ui::ListControl& list = window->list(proveedores::List);
        // The rows may arrive after the window opens, so this polls until the record is there
        // before a cell is read.
        QTRY_COMPARE(list.rowCount(), 1);
        QCOMPARE(drawnCell(list, 1, column), value);
        snapshot(QStringLiteral("Proveedores"), QStringLiteral("proveedores-full-width"));
        testing::click(QStringLiteral("Proveedores"), proveedores::CloseButton);
        QVERIFY(waitForTaskEnd(task));
    }

    void theFormShowsAFullCodeAndTelephone_data() {
        QTest::addColumn<int>("entry");
        QTest::newRow("Código") << updateproveedo::Codigo;
        QTest::newRow("Tlf") << updateproveedo::Tlf;
    }
    void theFormShowsAFullCodeAndTelephone() {
        QFETCH(int, entry);
        FormEnvironment world;
        createSuppliers({widest});
        const TaskId task = startProcedure(QStringLiteral("Caller"), &changeWidest);
        ui::Window* window = testing::waitForWindow(QStringLiteral("Updateproveedo"));
        QVERIFY(window);
        auto* edit = qobject_cast<QLineEdit*>(window->control(entry).widget());
        QVERIFY(edit);
        // An empty entry would satisfy showsWholeText, since both edges would give position 0 and
        // the length would be 0. This makes sure that a real value is measured.
        QVERIFY(edit->text() == widest.codigo || edit->text() == widest.tlf);
        QVERIFY2(showsWholeText(edit), qPrintable(edit->text()));
        snapshot(QStringLiteral("Updateproveedo"), QStringLiteral("updateproveedo-full-width"));
        // Leaving through Cancel ends the form without a write, so changeWidest can release the
        // file and the task can finish.
        testing::click(QStringLiteral("Updateproveedo"), updateproveedo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }
};

QTEST_MAIN(SupplierWidthsTest)
#include "supplier_widths_test.moc"
