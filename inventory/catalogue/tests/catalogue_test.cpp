// Catalogue import and export over a real database: encodings, separators, decimals, header
// recognition, each kind of error, update against skip, all rows or none, and the export read
// back by the import.

#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "inventory/catalogue/catalogue.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "values/cp1252.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace orv::store {
// QCOMPARE finds this overload through the enum's namespace and prints the code's number when a
// comparison fails. QTest frees the text with delete[], which is why it is made with qstrdup.
char* toString(ErrorCode code) {
    return qstrdup(QByteArray::number(static_cast<int>(code)));
}
} // namespace orv::store

using namespace orv;
using namespace orv::inventory::catalogue;
using store::ErrorCode;

namespace {

const store::FileDecl* const catalogueFiles[] = {&data::inventarFile, &data::lineasFile, &data::proveedoFile};

// The three files created empty in a fresh database and open in this task.
class Shop {
public:
    // The file declarations are global, so each Shop points them at its own temporary folder
    // before creating and opening anything. Two Shops alive at once would fight over the same
    // declarations.
    Shop() {
        const QString database = store::databasePath(dir_.path());
        for (const store::FileDecl* file : catalogueFiles) {
            store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
            store::create(*file);
            store::open(*file);
        }
    }
    // This body runs before dir_ is destroyed, so the files are closed by the time their folder is
    // removed.
    ~Shop() {
        for (const store::FileDecl* file : catalogueFiles)
            store::close(*file);
    }

private:
    QTemporaryDir dir_;
};

QByteArray utf8(const char* text) {
    return QByteArray(text);
}

QByteArray windows1252(const QString& text) {
    const std::string bytes = toCp1252(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Clears the shared LIN buffer first, so nothing left from an earlier record is added with the new
// one. A failing QCOMPARE in a helper returns from the helper only: the test is marked as failed,
// but its caller carries on.
void addLine(const QString& code) {
    store::clear(data::lineasFile);
    data::LIN.LINEA = code;
    QCOMPARE(store::add(data::lineasFile), ErrorCode::None);
}

void addSupplier(const QString& code) {
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = code;
    QCOMPARE(store::add(data::proveedoFile), ErrorCode::None);
}

// The price comes as text so that it reaches Decimal exactly, without passing through a binary
// fraction. The stock of 7 is what existingCodes expects to find unchanged.
void addProduct(const QString& code, const QString& description, const char* price) {
    store::clear(data::inventarFile);
    data::INV.CODIGO = code;
    data::INV.DESCRIPCION = description;
    data::INV.PVP = Decimal::fromString(QString::fromLatin1(price));
    data::INV.EXISTENCIA = 7;
    QCOMPARE(store::add(data::inventarFile), ErrorCode::None);
}

// Reads the product into INV; false when there is none.
bool readProduct(const QString& code) {
    // Only the key field is set before the lookup, so whatever a test then finds in the other
    // fields of INV comes from the stored record and not from an earlier step.
    store::clear(data::inventarFile);
    data::INV.CODIGO = code;
    return store::get(data::InventarRecord::CODKEY) == ErrorCode::None;
}

// Runs both stages of checking. For products the second stage looks up lines and suppliers, so a
// Shop has to be alive when this is called.
CatalogueFile checked(const QByteArray& bytes) {
    CatalogueFile file = readCatalogue(bytes);
    checkReferences(file);
    return file;
}

// One text for all errors lets a test compare with an empty string and still see every error
// printed when it fails.
QString errorList(const CatalogueFile& file) {
    QStringList lines;
    for (const CatalogueError& error : file.errors)
        lines << describe(error);
    return lines.join(u'\n');
}

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test; allOrNothing depends on it to make a write fail.
    void initTestCase() { store::testing::installFaultInjection(); }
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The curly quotes exist in Windows-1252 but not in Latin-1, so a reader that confused the
        // two would fail here. They are no CSV quotes either and must stay in the value.
        const QString body = QStringLiteral("CODIGO;DESCRIPCION\r\n10;Café Ñandú “fino”\r\n");
        QTest::newRow("utf-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + body.toUtf8();
        QTest::newRow("utf-8 without one") << body.toUtf8();
        QTest::newRow("windows-1252") << windows1252(body);
    }
    // No Shop is needed: reading and checking the values of a file does not touch the database.
    void encodings() {
        QFETCH(QByteArray, bytes);
        const CatalogueFile file = readCatalogue(bytes);
        QCOMPARE(errorList(file), QString());
        QCOMPARE(file.rows.size(), std::size_t(1));
        QCOMPARE(file.rows[0].values[1], QStringLiteral("Café Ñandú “fino”"));
    }

    // Separator and decimal mark in every combination a spreadsheet writes, quoting included.
    void separatorsAndDecimals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::newRow("semicolon, comma") << utf8("codigo;PVP;descripcion\n10;1234,5;Arroz\n") << "Arroz"
                                          << "1234.50";
        QTest::newRow("comma, point") << utf8("CODIGO,PVP,DESCRIPCION\n10,1234.5,Arroz\n") << "Arroz"
                                      << "1234.50";
        QTest::newRow("grouped thousands") << utf8("CODIGO;PVP;DESCRIPCION\n10;1.234,56;Arroz\n") << "Arroz"
                                           << "1234.56";
        // The quotes around 1,5 keep its comma from separating values. At the end of the
        // description two of the three quotes stand for one and the third closes the value.
        QTest::newRow("quoted separator and quote")
            << utf8("CODIGO,PVP,DESCRIPCION\n10,\"1,5\",\"Arroz, \"\"largo\"\"\"\n") << "Arroz, \"largo\""
            << "1.50";
        // The sign matters: rounding halves upwards would give -2.67.
        QTest::newRow("places rounded half away from zero")
            << utf8("CODIGO;PVP;DESCRIPCION\n10;-2,675;Arroz\n") << "Arroz"
            << "-2.68";
        // Columns without a name are accepted at the end of the header when the rows leave them
        // blank; one between named columns is an error, as unknownColumnsAreNamed shows.
        QTest::newRow("empty columns past the header's")
            << utf8("CODIGO;PVP;DESCRIPCION;;\n10;2,5;Arroz;;\n") << "Arroz"
            << "2.50";
        QTest::newRow("blank number is zero") << utf8("CODIGO;PVP;DESCRIPCION\n10;;Arroz\n") << "Arroz"
                                              << "0.00";
    }
    // Follows each value all the way: read, checked, written to the store and fetched again by its
    // code. The price is compared as text with both its places, so "1234,5" has to come back as
    // 1234.50.
    void separatorsAndDecimals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        QFETCH(QString, price);
        Shop shop;
        const CatalogueFile file = checked(bytes);
        QCOMPARE(errorList(file), QString());
        QCOMPARE(importAll(file, ExistingCodes::Update), ErrorCode::None);
        QVERIFY(readProduct(QStringLiteral("10")));
        QCOMPARE(data::INV.DESCRIPCION.text(), description);
        QCOMPARE(data::INV.PVP.value().toString(), price);
    }

    void headerRecognition_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("label"); // empty: not recognised
        QTest::newRow("products") << utf8("CODIGO;DESCRIPCION;LINEA") << "inventar";
        QTest::newRow("products, any case and order") << utf8("Linea;descripcion;Codigo;pvp") << "inventar";
        // CODIGO and NOMBRE are fields of both products and suppliers; DESCRIPCION, which
        // suppliers lack, decides.
        QTest::newRow("products with the supplier's name") << utf8("CODIGO;NOMBRE;DESCRIPCION") << "inventar";
        QTest::newRow("lines") << utf8("LINEA;DESCRIPCION;MARGEN") << "lineas";
        // LINEA is a product field as well, yet on its own it names the lines file, whose code it
        // is.
        QTest::newRow("lines, code alone") << utf8("linea") << "lineas";
        QTest::newRow("suppliers") << utf8("CODIGO;NOMBRE;CIUDAD") << "proveedo";
        QTest::newRow("suppliers, comma") << utf8("nombre,codigo,rif") << "proveedo";
        // CODIGO is the code of two of the files, so alone it cannot tell which one is meant.
        QTest::newRow("code alone") << utf8("CODIGO") << "";
        QTest::newRow("unknown column") << utf8("CODIGO;DESCRIPCION;COLOR") << "";
        QTest::newRow("a supplier column among lines") << utf8("LINEA;CIUDAD") << "";
    }
    void headerRecognition() {
        QFETCH(QByteArray, header);
        QFETCH(QString, label);
        const CatalogueFile file = readCatalogue(header + "\n");
        QCOMPARE(file.kind ? QString::fromLatin1(file.kind->file->label) : QString(), label);
        // A recognised header gives no errors and an unrecognised one gives at least one. The
        // input has no rows, so this also shows that a header alone is accepted.
        QCOMPARE(file.errors.empty(), !label.isEmpty());
    }

    // A header with the columns of a kind and others names each of the others for that kind.
    void unknownColumnsAreNamed_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("errors");
        QTest::newRow("a supplier's address") << utf8("CODIGO;NOMBRE;DIRECCION")
                                              << "línea 1, DIRECCION: no es un campo de proveedores";
        // The name is reported without the blanks around it but in the case the file uses, so "
        // color " appears as color and Talla keeps its capital.
        QTest::newRow("two unknown product columns, as written")
            << utf8("codigo;descripcion; color ;Talla")
            << "línea 1, color: no es un campo de productos\nlínea 1, Talla: no es un campo de productos";
        QTest::newRow("a supplier column among lines") << utf8("LINEA;CIUDAD")
                                                       << "línea 1, CIUDAD: no es un campo de líneas";
        // Against suppliers only DESCRIPCION is unknown, so they are taken as the kind meant and
        // the only error is about that column.
        QTest::newRow("the kind with the fewest unknown columns")
            << utf8("CODIGO;DESCRIPCION;NOMBRE;CIUDAD;RIF")
            << "línea 1, DESCRIPCION: no es un campo de proveedores";
        // The error belongs to the header and not to a field, so describe() prints the line
        // without a field name. Columns are counted from 1.
        QTest::newRow("a column without a name") << utf8("CODIGO;;DESCRIPCION")
                                                 << "línea 1: la columna 2 no tiene nombre";
        QTest::newRow("no kind's columns")
            << utf8("CODIGO;COLOR")
            << "línea 1: el encabezado no nombra los campos de productos (CODIGO;DESCRIPCION;...), "
               "líneas (LINEA;...) ni proveedores (CODIGO;NOMBRE;...)";
    }
    void unknownColumnsAreNamed() {
        QFETCH(QByteArray, header);
        QFETCH(QString, errors);
        // The row "1;2" adds nothing to the expected errors: while the kind is unknown there are
        // no fields to check its values against.
        const CatalogueFile file = readCatalogue(header + "\n1;2\n");
        QVERIFY(!file.kind);
        QCOMPARE(errorList(file), errors);
    }

    // Each error names its line and field; the good rows around it give none.
    void errors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reason");
        const QByteArray header = "CODIGO;DESCRIPCION;LINEA;PROVEEDOR;PVP;EXISTENCIA\n1;Uno;VIVERES;P1;1;1\n";
        QTest::newRow("code longer than its field") << header + "1234567890123;Dos;;;1;1\n"
                                                    << 3 << "CODIGO"
                                                    << "tiene 13 caracteres; el campo admite 12";
        QTest::newRow("text longer than its field") << header + "2;" + QByteArray(41, 'x') + ";;;1;1\n"
                                                    << 3 << "DESCRIPCION"
                                                    << "tiene 41 caracteres; el campo admite 40";
        // The bytes are valid UTF-8 and the text is short, so neither decoding nor length can be
        // what refuses it.
        QTest::newRow("character windows-1252 cannot hold")
            << header + "2;Arroz \xE2\x82\xAC\xE2\x9C\x93;;;1;1\n"
            << 3 << "DESCRIPCION"
            << "tiene caracteres que Windows-1252 no admite";
        QTest::newRow("not a number") << header + "2;Dos;;;uno;1\n"
                                      << 3 << "PVP"
                                      << "\"uno\" no es un número";
        // The field holds nine digits before the decimal mark and two after it; this number has
        // ten.
        QTest::newRow("too many digits") << header + "2;Dos;;;1234567890;1\n"
                                         << 3 << "PVP"
                                         << "1234567890 no cabe en el campo (máximo 999999999.99)";
        QTest::newRow("whole number out of range") << header + "2;Dos;;;1;40000\n"
                                                   << 3 << "EXISTENCIA"
                                                   << "40000 no cabe en el campo (de -32768 a 32767)";
        QTest::newRow("decimal in a whole number") << header + "2;Dos;;;1;1,5\n"
                                                   << 3 << "EXISTENCIA"
                                                   << "\"1,5\" no es un número entero";
        // The code is well formed and passes readCatalogue; only checkReferences can refuse it.
        // The blank LINEA and PROVEEDOR in other cases show that a blank reference is not looked
        // up.
        QTest::newRow("line that does not exist") << header + "2;Dos;CARNES;;1;1\n"
                                                  << 3 << "LINEA"
                                                  << "la línea CARNES no existe";
        // The file says p9 and the reason says P9: the code is reported in capitals.
        QTest::newRow("supplier that does not exist") << header + "2;Dos;;p9;1;1\n"
                                                      << 3 << "PROVEEDOR"
                                                      << "el proveedor P9 no existe";
        QTest::newRow("code repeated, other case")
            << utf8("CODIGO;DESCRIPCION\nab;Uno\n\nx;Dos\nAB;Tres\n") << 5 << "CODIGO"
            << "el código AB ya está en la línea 2";
        QTest::newRow("blank code") << header + " ;Dos;;;1;1\n"
                                    << 3 << "CODIGO"
                                    << "falta el código";
        // The seventh value has no column to belong to, so the error concerns the whole row and
        // its field is empty.
        QTest::newRow("values beyond the header") << header + "2;Dos;;;1;1;9\n"
                                                  << 3 << ""
                                                  << "tiene 7 valores; el encabezado nombra 6";
        QTest::newRow("line counted inside quotes")
            << utf8("CODIGO;DESCRIPCION\n1;\"dos\nlíneas\"\n2;") + QByteArray(41, 'x') + "\n"
            << 4 << "DESCRIPCION"
            << "tiene 41 caracteres; el campo admite 40";
    }
    void errors() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, field);
        QFETCH(QString, reason);
        Shop shop;
        addLine(QStringLiteral("VIVERES"));
        addSupplier(QStringLiteral("P1"));
        const CatalogueFile file = checked(bytes);
        QCOMPARE(file.errors.size(), std::size_t(1));
        QCOMPARE(file.errors[0].line, line);
        QCOMPARE(file.errors[0].field, field);
        QCOMPARE(file.errors[0].reason, reason);
        // begin() refuses a file with errors, so even the good row before the bad one is not
        // written, as the empty product file confirms.
        QCOMPARE(importAll(file, ExistingCodes::Update), ErrorCode::AccessDenied);
        QCOMPARE(store::records(data::inventarFile), 0);
    }

    // Update rewrites the named fields of existing codes and keeps the others; skip leaves them.
    void existingCodes_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("updated");
        QTest::addColumn<qint64>("skipped");
        QTest::newRow("update") << true << "Arroz nuevo" << qint64(1) << qint64(0);
        QTest::newRow("skip") << false << "Arroz" << qint64(0) << qint64(1);
    }
    void existingCodes() {
        QFETCH(bool, update);
        QFETCH(QString, description);
        QFETCH(qint64, updated);
        QFETCH(qint64, skipped);
        Shop shop;
        addProduct(QStringLiteral("10"), QStringLiteral("Arroz"), "5.00");
        const CatalogueFile file = checked("codigo;descripcion\n10;Arroz nuevo\n20;Azúcar\n");
        ImportCounts counts;
        QCOMPARE(importAll(file, update ? ExistingCodes::Update : ExistingCodes::Skip, &counts),
                 ErrorCode::None);
        // Code 20 is new and is added in both modes; only the fate of code 10 depends on the
        // choice.
        QCOMPARE(counts.added, 1);
        QCOMPARE(counts.updated, updated);
        QCOMPARE(counts.skipped, skipped);
        QVERIFY(readProduct(QStringLiteral("10")));
        QCOMPARE(data::INV.DESCRIPCION.text(), description);
        // The file names neither price nor stock, so both keep what addProduct stored, whether the
        // record was updated or skipped.
        QCOMPARE(data::INV.PVP.value().toString(), QStringLiteral("5.00"));
        QCOMPARE(int(data::INV.EXISTENCIA), 7);
        QVERIFY(readProduct(QStringLiteral("20")));
        QCOMPARE(data::INV.DESCRIPCION.text(), QStringLiteral("Azúcar"));
        // A new product starts at zero in the fields the file leaves out.
        QCOMPARE(int(data::INV.EXISTENCIA), 0);
    }

    // Stock values and the price with tax a product file leaves out follow from what it gives and,
    // for a product it updates, what is stored; what the file gives is kept as given.
    void derivedValues_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bscto");
        QTest::addColumn<QString>("bspvp");
        QTest::addColumn<QString>("pvpig1");
        // 4 x 2.50 is 10.00 and 4 x 3.10 is 12.40. The price with tax is 3.10 x 116 / 100 = 3.596,
        // which rounds to 3.60.
        QTest::newRow("new product, to the cent")
            << utf8("CODIGO;DESCRIPCION;EXISTENCIA;CTO;PVP;IGV\n20;Sal;4;2,50;3,10;16\n") << "20" << "10.00"
            << "12.40" << "3.60";
        // BSCTO stays at the 9.99 given although 4 x 2.50 is 10.00, while BSPVP is worked out as 4
        // x 3. With no IGV in the file the tax is zero and PVPIG1 equals the price.
        QTest::newRow("new product, a value given is kept")
            << utf8("CODIGO;DESCRIPCION;EXISTENCIA;CTO;BSCTO;PVP\n20;Sal;4;2,5;9,99;3\n") << "20" << "9.99"
            << "12.00" << "3.00";
        QTest::newRow("new product, negative stock")
            << utf8("CODIGO;DESCRIPCION;EXISTENCIA;CTO;PVP\n20;Sal;-2;2,5;3,1\n") << "20" << "-5.00" << "-6.20"
            << "3.10";
        // The stored cost 3 and price 5 give 2 x 3 and 2 x 5. PVPIG1 stays at 4.00 because the
        // file gives neither of the fields it follows from.
        QTest::newRow("stock updated: stored cost and price") << utf8("CODIGO;DESCRIPCION;EXISTENCIA\n10;Arroz;2\n") << "10"
                                                              << "6.00" << "10.00" << "4.00";
        // 5 x 108 / 100 is 5.40. The stock values do not follow from the tax and keep their stored
        // 1.00 and 2.00.
        QTest::newRow("tax updated: stored price") << utf8("CODIGO;DESCRIPCION;IGV\n10;Arroz;8\n") << "10" << "1.00" << "2.00"
                                                   << "5.40";
        QTest::newRow("description updated: stored values kept")
            << utf8("CODIGO;DESCRIPCION\n10;Arroz fino\n") << "10" << "1.00" << "2.00" << "4.00";
    }
    void derivedValues() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code);
        QFETCH(QString, bscto);
        QFETCH(QString, bspvp);
        QFETCH(QString, pvpig1);
        Shop shop;
        addProduct(QStringLiteral("10"), QStringLiteral("Arroz"), "5.00");
        // Fetches the record so that the put below has a current record to rewrite.
        QVERIFY(readProduct(QStringLiteral("10")));
        data::INV.CTO = Decimal::fromString(u"3");
        data::INV.IGV = Decimal::fromString(u"16");
        // These three do not agree with the other fields: a stock of 7 at cost 3 would be 21, at
        // price 5 it would be 35, and the price with tax would be 5.80. A value worked out when it
        // should have been kept therefore shows.
        data::INV.BSCTO = Decimal::fromString(u"1");
        data::INV.BSPVP = Decimal::fromString(u"2");
        data::INV.PVPIG1 = Decimal::fromString(u"4");
        QCOMPARE(store::put(data::inventarFile), ErrorCode::None);
        const CatalogueFile file = checked(bytes);
        QCOMPARE(errorList(file), QString());
        QCOMPARE(importAll(file, ExistingCodes::Update), ErrorCode::None);
        QVERIFY(readProduct(code));
        QCOMPARE(data::INV.BSCTO.value().toString(), bscto);
        QCOMPARE(data::INV.BSPVP.value().toString(), bspvp);
        QCOMPARE(data::INV.PVPIG1.value().toString(), pvpig1);
    }

    // A write the store refuses after earlier rows were written leaves no row behind; so does a
    // cancel between slices.
    void allOrNothing_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("failing row") << false;
        QTest::newRow("cancel") << true;
    }
    void allOrNothing() {
        QFETCH(bool, cancelled);
        Shop shop;
        addProduct(QStringLiteral("1"), QStringLiteral("Antes"), "1.00");
        const CatalogueFile file = checked("CODIGO;DESCRIPCION\n1;Cambiado\n2;Dos\n3;Tres\n4;Cuatro\n");
        // The import keeps a reference to the file, so the file has to outlive it.
        CatalogueImport import(file, ExistingCodes::Update);
        QCOMPARE(import.begin(), ErrorCode::None);
        // The first slice changes code 1 and adds code 2, so there is both an update and an
        // addition to undo.
        QCOMPARE(import.writeRows(2), ErrorCode::None);
        QCOMPARE(import.rowsWritten(), 2);
        if (cancelled) {
            import.cancel();
        } else {
            store::testing::failNext(store::testing::Fault::Write, 1,
                                     {ErrorCode::FileSystemError, 13, QStringLiteral("disco lleno")});
            QCOMPARE(import.writeRows(2), ErrorCode::FileSystemError);
            QCOMPARE(import.failedLine(), 4);
        }
        // Both ways of stopping have already closed the frame, so there is nothing left to commit
        // and the call is refused.
        QCOMPARE(import.commit(), ErrorCode::AccessDenied);
        // One record means the added code 2 is gone; the old description below means the update of
        // code 1 was undone too.
        QCOMPARE(store::records(data::inventarFile), 1);
        QVERIFY(readProduct(QStringLiteral("1")));
        QCOMPARE(data::INV.DESCRIPCION.text(), QStringLiteral("Antes"));
    }

    // What the export writes the import reads back into the same bytes, for each file.
    void roundTrip_data() {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < 3; ++kind)
            QTest::newRow(catalogueKinds()[std::size_t(kind)].fileName) << kind;
    }
    void roundTrip() {
        QFETCH(int, kind);
        const CatalogueKind& catalogue = catalogueKinds()[std::size_t(kind)];
        const store::FileDecl& file = *catalogue.file;
        Shop shop;
        QList<QByteArray> before;
        for (int n = 0; n < 3; ++n) {
            store::clear(file);
            fillRecord(catalogue, n);
            QCOMPARE(store::add(file), ErrorCode::None);
            // Taken after the add, so it holds the record as the store left it in the buffer.
            before << QByteArray(static_cast<const char*>(file.buffer), file.bufferSize);
        }
        QByteArray exported;
        QCOMPARE(exportCatalogue(catalogue, &exported), ErrorCode::None);
        // The file is created anew between export and import, so the records compared at the end
        // come from the exported text and not from the adds above.
        store::close(file);
        store::create(file);
        store::open(file);
        // Only readCatalogue runs here: the line and supplier codes fillRecord writes name no
        // existing records, and checkReferences would refuse them.
        const CatalogueFile read = readCatalogue(exported);
        QCOMPARE(errorList(read), QString());
        // Compares addresses, so catalogueKinds() has to return the same vector on every call.
        QCOMPARE(read.kind, &catalogue);
        QCOMPARE(importAll(read, ExistingCodes::Update), ErrorCode::None);
        QList<QByteArray> after;
        store::setToStart(file);
        while (store::next(file) == ErrorCode::None)
            after << QByteArray(static_cast<const char*>(file.buffer), file.bufferSize);
        // Whole buffers are compared, so a field the export forgot would show. The order agrees
        // because the codes C0, C1 and C2 were added in key order and are exported in it.
        QCOMPARE(after, before);
    }

private:
    // Every field of record n filled: texts with a separator, a quote, a line break and letters
    // outside ASCII (the code field without them), numbers negative and with all their places.
    static void fillRecord(const CatalogueKind& kind, int n) {
        const store::FileDecl& file = *kind.file;
        auto* buffer = static_cast<unsigned char*>(file.buffer);
        for (const store::FieldDecl& field : file.fields) {
            unsigned char* at = buffer + field.offset;
            switch (field.type) {
            case store::FieldType::String:
            case store::FieldType::Memo:
                // The separator, the quotes and the line break each force the export to quote the
                // value, and the reader has to undo all three.
                writeString(reinterpret_cast<char*>(at), field.size, QStringLiteral("Ñ%1;\"x\"\né").arg(n));
                break;
            case store::FieldType::CString:
                writeCString(reinterpret_cast<char*>(at), field.size, QStringLiteral("Ñ%1;é").arg(n));
                break;
            case store::FieldType::Decimal:
                // The largest number with a minus sign uses every digit and the sign at once, the
                // widest value the field can hold.
                QVERIFY(
                    encodePacked(at, field.digits, field.places, -largestPacked(field.digits, field.places)));
                break;
            // Values from 200 up would turn negative if a Byte were read as signed.
            case store::FieldType::Byte:
                *at = static_cast<unsigned char>(200 + n);
                break;
            case store::FieldType::Short:
            case store::FieldType::Long:
                *at = static_cast<unsigned char>(0xF0 + n); // little-endian: a negative number
                // With every higher byte at 0xFF the number is small and negative in either size:
                // -16 for record 0, -15 for record 1 and -14 for record 2.
                std::memset(at + 1, 0xFF, field.size - 1);
                break;
            }
        }
        const store::FieldDecl& code = file.fields[kind.codeKey->components[0].field];
        // Written after the loop, which has filled the code field like any other. The plain codes
        // are unique, and their order is the order in which the records are added.
        writeString(reinterpret_cast<char*>(buffer + code.offset), code.size, QStringLiteral("C%1").arg(n));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
