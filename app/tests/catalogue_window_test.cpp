// The catalogue import window driven through its controls, and the command line's import and
// export with their exit codes.

#include "app/catalogue_command.h"
#include "app/catalogue_window.h"
#include "app_fixture.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::app;
using namespace orv::app::test;
namespace testing = orv::ui::testing;

namespace {

// Serves both as the window looked up and clicked and as the name of the task that startImport
// runs.
const QString windowName = QString::fromLatin1(importWindowName);

// The file name is fixed, so a second call with the same folder replaces the first file. The QFile
// is closed as it goes out of scope, which puts buffered bytes on disk before a caller opens the
// path. A failed open or a short write gives an empty path.
QString writeFile(const QString& folder, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(QStringLiteral("catalogo.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The one product line that exists in the preview test: VIVERES is accepted there and CARNES is
// not.
void addViveres() {
    addRecord(data::lineasFile, [] { data::LIN.LINEA = QStringLiteral("VIVERES"); });
}

// The product already in the shop, with code 10, that the imported files collide with. Fields not
// set here show up empty or as zero in the export, while the stock of 7 can be recognised there.
void addArroz() {
    addRecord(data::inventarFile, [] {
        data::INV.CODIGO = QStringLiteral("10");
        data::INV.DESCRIPCION = QStringLiteral("Arroz");
        data::INV.EXISTENCIA = 7;
    });
}

// Code and description of every product, in file order.
QStringList products() {
    QStringList rows;
    // INV is one buffer shared by all records of the file, so the texts are copied out during the
    // call, before the next record replaces them. A product gives a row such as "10=Arroz".
    forEachRecord(data::inventarFile,
                  [&rows] { rows << data::INV.CODIGO.text() + u'=' + data::INV.DESCRIPCION.text(); });
    return rows;
}

TaskId startImport(const QString& path) {
    // The path is captured by value because the task may call the lambda after this function has
    // returned.
    return startProcedure(windowName, [path] { return ImportarCatalogo(path); });
}

// Runs the program itself with `arguments` as a shop's user on a machine where it never ran:
// `home` holds its profile and data folders and is its working folder. Its exit code; what it
// wrote to standard error in `errors`.
int runQuelta(const QTemporaryDir& home, const QStringList& arguments, QString* errors) {
    // Starts from the test's own environment so that settings such as the Qt platform still reach
    // the child; only the variables that lead to profile and data folders are changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("ORVANEL_CONFIG_DIR")); // the test's own, naming its data folder
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess quelta;
    quelta.setProcessEnvironment(environment);
    quelta.setWorkingDirectory(home.path());
    quelta.start(QStringLiteral(QUELTA_PATH), arguments);
    // False after 60 seconds and also when the program could not be started; `errors` is then left
    // as it was.
    if (!quelta.waitForFinished(60000))
        return -1;
    *errors = QString::fromUtf8(quelta.readAllStandardError());
    // A crash is turned into -1 as well, so it cannot pass for one of the command's own exit
    // codes.
    return quelta.exitStatus() == QProcess::NormalExit ? quelta.exitCode() : -1;
}

} // namespace

// Tests that touch files in this process build an AppEnvironment first and name the files
// themselves, because the environment leaves that to a start-up these tests do not run. Those that
// open the window wait for its task to end before they read the products back.
class CatalogueWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The errors are listed before anything is written, and such a file cannot be imported.
    void previewListsTheErrors() {
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        addViveres();
        const QString path =
            writeFile(environment.currentFolder(),
                      "CODIGO;DESCRIPCION;LINEA\n1;Uno;VIVERES\n2;Dos;CARNES\n1;Otra vez;\n");
        const TaskId task = startImport(path);
        ui::Window* window = testing::waitForWindow(windowName);
        QVERIFY(window);
        ui::ListControl& list = window->list(importarcatalogo::ErrorList);
        // The window can be found before its list is filled, so the count is retried. Rows and
        // columns start at 1: line of the file, column at fault, message.
        QTRY_COMPARE(list.rowCount(), 2);
        QCOMPARE(list.cell(1, 1).trimmed(), QStringLiteral("3"));
        QCOMPARE(list.cell(1, 2).trimmed(), QStringLiteral("LINEA"));
        QCOMPARE(list.cell(1, 3).trimmed(), QStringLiteral("la línea CARNES no existe"));
        QCOMPARE(list.cell(2, 1).trimmed(), QStringLiteral("4"));
        QCOMPARE(list.cell(2, 3).trimmed(), QStringLiteral("el código 1 ya está en la línea 2"));
        QVERIFY(!window->control(importarcatalogo::ImportButton).enabled());
        testing::click(windowName, importarcatalogo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(products(), QStringList());
    }

    // More errors than the list shows: Ctrl+End brings the last ones into its page.
    void previewPagesThroughManyErrors() {
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        QByteArray bytes = "CODIGO;DESCRIPCION;PVP\n";
        for (int i = 0; i < 60; ++i)
            bytes += QByteArray::number(i) + ";Sal;uno\n";
        const TaskId task = startImport(writeFile(environment.currentFolder(), bytes));
        ui::Window* window = testing::waitForWindow(windowName);
        QVERIFY(window);
        ui::ListControl& list = window->list(importarcatalogo::ErrorList);
        QTRY_VERIFY(list.rowCount() > 0);
        // Makes sure the list really holds less than all the errors; otherwise Ctrl+End would have
        // nothing to bring in.
        QVERIFY(list.rowCount() < 60);
        QCOMPARE(list.cell(1, 1).trimmed(), QStringLiteral("2"));
        testing::keyClick(windowName, importarcatalogo::ErrorList, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(list.cell(list.rowCount(), 1).trimmed(), QStringLiteral("61"));
        testing::click(windowName, importarcatalogo::CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    void importUpdatesOrSkips_data() {
        // The number of the option's control, clicked as it stands by the test.
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        // The file has code 10, already in the shop, and code 20, which is new. Updating counts 1
        // new and 1 updated and changes the description; skipping counts 1 new and 1 omitted and
        // leaves "Arroz" alone.
        QTest::newRow("update") << int(importarcatalogo::UpdateOption)
                                << QStringList{"10=Arroz nuevo", "20=Azúcar"}
                                << "Catálogo importado: 1 nuevos, 1 actualizados, 0 omitidos.";
        QTest::newRow("skip") << int(importarcatalogo::SkipOption) << QStringList{"10=Arroz", "20=Azúcar"}
                              << "Catálogo importado: 1 nuevos, 0 actualizados, 1 omitidos.";
    }
    void importUpdatesOrSkips() {
        QFETCH(int, option);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        addArroz();
        // The column names are in lower case here and in capitals in the other tests; both are
        // accepted.
        const QString path =
            writeFile(environment.currentFolder(), "codigo;descripcion\n10;Arroz nuevo\n20;Azúcar\n");
        const TaskId task = startImport(path);
        QVERIFY(testing::waitForWindow(windowName));
        testing::click(windowName, option);
        testing::click(windowName, importarcatalogo::ImportButton);
        // The task cannot end while its message waits for an answer, so this comes before
        // waitForTaskEnd. The caption keeps another message box from being taken for the result.
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("Importar Catálogo")), message);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(products(), after);
    }

    // The three files land in the chosen folder, made when missing, and the message names it.
    void exportFromTheMenu() {
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        addArroz();
        // Deliberately not created here: the export has to make it.
        const QString folder = QDir(environment.currentFolder()).filePath(QStringLiteral("nueva"));
        const TaskId task =
            startProcedure(QStringLiteral("ExportarCatalogo"), [folder] { return ExportarCatalogo(folder); });
        QCOMPARE(answerMessage(ui::ButtonOk, QStringLiteral("Exportar Catálogo")),
                 QStringLiteral("Catálogo exportado en %1: productos.csv, lineas.csv y proveedores.csv.")
                     .arg(QDir::toNativeSeparators(folder)));
        QVERIFY(waitForTaskEnd(task));
        QFile products(QDir(folder).filePath(QStringLiteral("productos.csv")));
        QVERIFY(products.open(QIODevice::ReadOnly));
        // The leading line break shows that the row follows the header and that lines end in CR
        // LF. The 7 is the stock set by addArroz, and the price is written with a decimal comma.
        // Columns after the price are not checked.
        QVERIFY(products.readAll().contains("\r\n10;Arroz;;0;;;;7;0,00;"));
    }

    // Nothing asks on the command line: existing codes are updated, a file with an error writes
    // nothing; the exit code tells which.
    void commandLineImport_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("after");
        // These files are separated by commas where the window tests use semicolons, so both forms
        // are covered.
        QTest::newRow("updates existing codes")
            << QByteArray("CODIGO,DESCRIPCION\n10,Arroz nuevo\n20,Azúcar\n") << 0
            << QStringList{"10=Arroz nuevo", "20=Azúcar"};
        QTest::newRow("an error imports nothing")
            << QByteArray("CODIGO,DESCRIPCION,EXISTENCIA\n20,Azúcar,1\n30,Sal,muchos\n") << 1
            << QStringList{"10=Arroz"};
        QTest::newRow("not a catalogue")
            << QByteArray("NOMBRE;APELLIDO\nAna;Pérez\n") << 1 << QStringList{"10=Arroz"};
    }
    void commandLineImport() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QFETCH(QStringList, after);
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        addArroz();
        const QString path = writeFile(environment.currentFolder(), bytes);
        // The list begins with the program's name, as argv does. The command runs inside the
        // test's process and so works on this environment's files.
        QCOMPARE(runCatalogueCommand({QStringLiteral("quelta"), QStringLiteral("--import"), path}), exitCode);
        QCOMPARE(products(), after);
    }

    // The export's products file is what the import reads: imported again it changes nothing. A
    // file the shop has not used yet (no supplier) is exported with its header alone.
    void commandLineExportImportsBack() {
        AppEnvironment environment;
        environment.nameFilesAsStartUpDoes();
        addArroz();
        addViveres();
        const QString folder = QDir(environment.currentFolder()).filePath(QStringLiteral("salida"));
        QCOMPARE(runCatalogueCommand({QStringLiteral("quelta"), QStringLiteral("--export"), folder}), 0);
        for (const char* name : {"productos.csv", "lineas.csv", "proveedores.csv"})
            QVERIFY(QFile::exists(QDir(folder).filePath(QString::fromLatin1(name))));
        QFile suppliers(QDir(folder).filePath(QStringLiteral("proveedores.csv")));
        QVERIFY(suppliers.open(QIODevice::ReadOnly));
        // The literal is split after the byte order mark because the C of CODIGO is a hexadecimal
        // digit and would otherwise be read as part of the \xBF escape.
        QVERIFY(suppliers.readAll().startsWith("\xEF\xBB\xBF"
                                               "CODIGO;NOMBRE;DIR1;"));
        const QString products = QDir(folder).filePath(QStringLiteral("productos.csv"));
        QCOMPARE(runCatalogueCommand({QStringLiteral("quelta"), QStringLiteral("--import"), products}), 0);
        // The qualifier is needed because the local path `products` hides the function of that
        // name.
        QCOMPARE(::products(), QStringList{"10=Arroz"});
    }

    // The command on a data folder where the program never ran makes the folder and the files it
    // needs, as the program's start would.
    void commandLineOnAFreshDataFolder_data() {
        QTest::addColumn<QByteArray>("imported"); // empty: nothing imported before the export
        QTest::addColumn<QByteArray>("exportedSuppliers");
        QTest::newRow("import, then export")
            << QByteArray("CODIGO;NOMBRE\nP1;Distribuidora\n") << QByteArray("\r\nP1;Distribuidora;");
        QTest::newRow("export alone") << QByteArray() << QByteArray("CODIGO;NOMBRE;");
    }
    void commandLineOnAFreshDataFolder() {
        QFETCH(QByteArray, imported);
        QFETCH(QByteArray, exportedSuppliers);
        // No AppEnvironment here: the command runs as a separate process whose profile and data
        // folders all lie in this new folder.
        QTemporaryDir home;
        QString errors;
        // Without an import the export is the very first run, and has to create the database by
        // itself.
        if (!imported.isEmpty()) {
            const QString path = writeFile(home.path(), imported);
            QVERIFY2(runQuelta(home, {QStringLiteral("--import"), path}, &errors) == 0, qPrintable(errors));
        }
        const QString folder = home.filePath(QStringLiteral("salida"));
        QVERIFY2(runQuelta(home, {QStringLiteral("--export"), folder}, &errors) == 0, qPrintable(errors));
        // The "data" part is the folder runQuelta sets as XDG_DATA_HOME; the rest is made by the
        // program.
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("data/orvanel/orvanel.db"))));
        QFile suppliers(QDir(folder).filePath(QStringLiteral("proveedores.csv")));
        QVERIFY(suppliers.open(QIODevice::ReadOnly));
        // The first case expects the supplier at the start of a line after the header, the second
        // only the header's beginning.
        QVERIFY(suppliers.readAll().contains(exportedSuppliers));
    }

    void commandLineUsage() {
        // An option without its path is told apart by 64 from a file that was read and rejected,
        // which gives 1.
        QCOMPARE(runCatalogueCommand({QStringLiteral("quelta"), QStringLiteral("--import")}), 64);
    }
};

// The macro supplies main() with the application object that widgets need. The moc file is
// included after it because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(CatalogueWindowTest)
#include "catalogue_window_test.moc"
