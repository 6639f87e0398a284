// The declared record files: every field table, key and buffer checked against the expected
// sizes and counts, the catalogue and its lookup, and the buffers' privacy per task.

#include "data/files.h"
#include "data/inventar.h"
#include "data/stainv.h"
#include "data/venefec.h"
#include "data/version_registry.h"
#include "tasks/task_context.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstring>

using namespace orv;
using namespace orv::data;

namespace {

// One row of expected figures. Row order counts as well: catalogue() compares the rows with
// allFiles() by index. The record size leaves the memo out, so compania with 492 and 1024 must
// have a buffer of 1516 bytes.
struct Expected {
    const char* label;
    int fields; // fixed fields, the memo not counted
    int recordSize;
    int memoSize; // 0: no memo
    int keys;
};

// Expected per file: the 17 used files, the 24 declared ones, the program's own, then the version
// registry.
constexpr Expected expectedFiles[] = {
    {"ajustes", 20, 171, 0, 5},   {"compania", 45, 492, 1024, 1}, {"compras", 11, 109, 0, 4},
    {"control", 21, 126, 0, 3},   {"cuadreve", 39, 168, 256, 2},  {"default", 46, 290, 0, 0},
    {"detven", 28, 165, 0, 8},    {"facitems", 23, 189, 0, 8},    {"facturas", 23, 249, 0, 6},
    {"fallasdi", 5, 60, 0, 2},    {"inventar", 42, 322, 512, 7},  {"lineas", 6, 64, 0, 2},
    {"proveedo", 18, 212, 0, 2},  {"stainv", 18, 1199, 0, 8},     {"transa", 15, 139, 0, 4},
    {"venta", 40, 258, 0, 6},     {"vtacpra", 8, 45, 0, 1},       {"ajuslib", 6, 77, 0, 3},
    {"archivos", 4, 52, 1024, 2}, {"bancos", 6, 66, 0, 2},        {"clientes", 26, 292, 0, 4},
    {"detcaja", 24, 168, 0, 6},   {"detemp", 48, 313, 0, 1},      {"detrec", 12, 140, 0, 2},
    {"facfis", 32, 330, 0, 5},    {"facfisde", 14, 115, 0, 2},    {"fecvenop", 28, 165, 0, 1},
    {"librocli", 16, 203, 0, 7},  {"maestros", 23, 275, 1024, 3}, {"mbancos", 11, 143, 0, 5},
    {"pedidos", 8, 74, 0, 1},     {"postcob", 18, 178, 0, 5},     {"postfac", 14, 144, 0, 6},
    {"precios", 12, 69, 0, 2},    {"reclamos", 13, 132, 0, 4},    {"tags", 1, 4, 0, 1},
    {"users", 4, 36, 0, 2},       {"vcheque", 9, 121, 0, 1},      {"vendedor", 13, 84, 254, 2},
    {"venefec", 24, 63, 0, 3},    {"vtarjeta", 10, 102, 0, 1},    {"cierres", 2, 8, 0, 1},
    {"Version", 3, 514, 0, 1},
};

// Keys whose declared names do not end in KEY.
const QSet<QString> keyNameExceptions = {"FFD:FECKEYDES", "FFD:FECKEYCOD", "VEN1:FECVEN",
                                         "L_UPG:KEYFILELABELNAME"};

// The version registry is not in the catalogue, so fileByLabel would not find it and its label is
// compared first. The result is null for an unknown label, which the callers check before they use
// it.
const store::FileDecl* declaredFile(const QString& label) {
    return label == QLatin1String(versionFile.label) ? &versionFile : fileByLabel(label);
}

// The size of a field is that of one element. An array of 32 decimals with 11 digits has 6 * 32 =
// 192 bytes.
std::uint32_t byteLength(const store::FieldDecl& field) {
    return std::uint32_t(field.size) * field.elements;
}

// The memo stands in the field table like the other fields, so it has to be filtered out before
// the count can match Expected::fields.
int fixedFieldCount(const store::FileDecl& file) {
    return int(std::count_if(file.fields.begin(), file.fields.end(),
                             [](const store::FieldDecl& f) { return f.type != store::FieldType::Memo; }));
}

// Width of one element as its type demands. Numbers have a width that can be worked out; for texts
// there is none to derive, so the declared one is handed back.
std::uint16_t expectedSize(const store::FieldDecl& field) {
    switch (field.type) {
    case store::FieldType::Byte:
        return 1;
    case store::FieldType::Short:
        return 2;
    case store::FieldType::Long:
        return 4;
    case store::FieldType::Decimal:
        // Two digits share a byte and the sign takes half a byte, rounded up to whole bytes: 11
        // digits give (11 + 2) / 2 = 6, and 10 digits also give 6.
        return std::uint16_t((field.digits + 2) / 2);
    default:
        return field.size; // texts and memos: their declared width
    }
}

// Exact search by name, upper and lower case distinct. The texts are compared because equal names
// in two places need not share an address. Returns null if the file has no such key.
const store::KeyDecl* keyNamed(const store::FileDecl& file, const char* name) {
    for (const store::KeyDecl& key : file.keys) {
        if (std::strcmp(key.name, name) == 0)
            return &key;
    }
    return nullptr;
}

// "MES,RENTABILIDAD-": component field names, '-' after a descending one.
QString describeComponents(const store::KeyDecl& key) {
    QStringList parts;
    // A component holds an index into the field table of the key's own file, so the names are
    // right only if key.file is. The order of the components is kept.
    for (const store::KeyComponent& component : key.components)
        parts << QString::fromLatin1(key.file->fields[component.field].name) +
                     (component.descending ? "-" : "");
    return parts.join(',');
}

} // namespace

// Checks the declarations in memory, without a database. Most checks run once per row: a slot
// ending in _data fills the rows, and the slot of the same name fetches one row at a time. The
// last two tests switch between tasks and return to the main task when they finish.
class TestDeclarations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the buffers are registered before any test
    // switches tasks.
    void initTestCase() {
        registerRecordBuffers();
        registerRecordBuffers(); // a second call must not register the buffers again
    }

    void fieldsTileTheRecord_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<int>("memoSize");
        for (const Expected& e : expectedFiles)
            QTest::newRow(e.label) << QString(e.label) << e.fields << e.recordSize << e.memoSize;
    }

    // Walks the field table with `end` as the first byte not yet covered. Each field must start
    // exactly there, so a gap, an overlap or a wrong order fails at the field concerned. For
    // stainv the walk goes 0, 12, 29, 157, 349 and so on, and must finish at 1199.
    void fieldsTileTheRecord() {
        QFETCH(QString, label);
        QFETCH(int, fields);
        QFETCH(int, recordSize);
        QFETCH(int, memoSize);
        const store::FileDecl* file = declaredFile(label);
        // A failed QVERIFY leaves the test function, so the null pointer is not followed below.
        QVERIFY(file);
        QCOMPARE(QString(file->label), label);
        QCOMPARE(int(file->recordSize), recordSize);
        // The buffer holds the fixed record and the memo behind it: vendedor needs 84 + 254 = 338
        // bytes.
        QCOMPARE(int(file->bufferSize), recordSize + memoSize);
        QCOMPARE(fixedFieldCount(*file), fields);

        std::uint32_t end = 0;
        QSet<QString> names;
        for (const store::FieldDecl& field : file->fields) {
            const QString name = field.name;
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            // A colon separates the file prefix from the name, as in STA:RENTAKEY, so a name may
            // not contain one.
            QVERIFY2(!name.isEmpty() && !name.contains(':'), qPrintable(name));
            QCOMPARE(field.size, expectedSize(field));
            if (field.type == store::FieldType::Memo) {
                QCOMPARE(field.offset, file->recordSize); // after the fixed record, the last field
                QCOMPARE(int(field.size), memoSize);
                // Compares addresses, not contents: this very entry must be the last one. A second
                // memo would therefore fail here at the first of the two.
                QCOMPARE(&field, &file->fields.back());
            } else {
                // The element count needs a check of its own, because a field with 0 elements
                // would add no bytes and the walk would go on without noticing it.
                QVERIFY2(field.elements == 1 || field.elements == 32, qPrintable(name));
            }
            QVERIFY2(field.offset == end,
                     qPrintable(QString("%1 at %2, expected %3").arg(name).arg(field.offset).arg(end)));
            end = field.offset + byteLength(field);
        }
        // The memo is part of the walk, so the end is compared with the buffer size and not with
        // the record size. A missing memo shows up here as a walk that stops too early.
        QCOMPARE(end, file->bufferSize);
        // A memo of width 0 would pass all the checks above: it sits at the end, has the expected
        // size 0 and is left out of the field count.
        if (memoSize == 0)
            QVERIFY(file->fields.back().type != store::FieldType::Memo);
    }

    void keysReferToFields_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("keys");
        for (const Expected& e : expectedFiles)
            QTest::newRow(e.label) << QString(e.label) << e.keys;
    }

    // Checks each key against the field table of its file. The file `default` has no keys, so for
    // it only the count is compared and the loop does not run.
    void keysReferToFields() {
        QFETCH(QString, label);
        QFETCH(int, keys);
        const store::FileDecl* file = declaredFile(label);
        QVERIFY(file);
        QCOMPARE(int(file->keys.size()), keys);
        // Keys are static members of the record struct beside the fields, so both sets of names
        // are collected to show that they do not meet.
        QSet<QString> fieldNames;
        for (const store::FieldDecl& field : file->fields)
            fieldNames.insert(field.name);
        QSet<QString> keyNames;
        for (const store::KeyDecl& key : file->keys) {
            const QString name = key.name;
            const QString prefixed = QString(file->prefix) + ':' + name;
            QVERIFY2(!keyNames.contains(name), qPrintable(prefixed));
            keyNames.insert(name);
            QVERIFY2(!fieldNames.contains(name), qPrintable(prefixed)); // INV.CODKEY must not hide a field
            QVERIFY2(name.endsWith("KEY") || keyNameExceptions.contains(prefixed), qPrintable(prefixed));
            // The back pointer must lead to the file that lists the key; a declaration copied from
            // another file with the old name left in would stop here.
            QCOMPARE(key.file, file);
            // Case must not matter in a lookup: a record stored under MAX has to be found with
            // max.
            QVERIFY(key.caseInsensitive);
            QVERIFY2(!key.components.empty(), qPrintable(prefixed));
            for (const store::KeyComponent& component : key.components) {
                // The range check comes first because the next check uses the index. If it fails,
                // the test function returns and the table is not read past its end.
                QVERIFY2(component.field < file->fields.size(), qPrintable(prefixed));
                QVERIFY2(file->fields[component.field].type != store::FieldType::Memo, qPrintable(prefixed));
            }
        }
    }

    // The rows cover the four combinations of the two flags: INV:CODKEY is only unique, INV:LINKEY
    // neither, TAG:NUMKEY only optional and AJL:NUMKEY both. The row name serves the report; the
    // lookup uses the file label and the key name.
    void keyAttributes_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("components");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<bool>("optional");
        QTest::newRow("INV:CODKEY") << "inventar"
                                    << "CODKEY"
                                    << "CODIGO" << true << false;
        QTest::newRow("INV:LINKEY") << "inventar"
                                    << "LINKEY"
                                    << "LINEA,DESCRIPCION" << false << false;
        QTest::newRow("CVV:FECKEY") << "cuadreve"
                                    << "FECKEY"
                                    << "FECHA" << true << false;
        QTest::newRow("VTA:OPERKEY") << "venta"
                                     << "OPERKEY"
                                     << "OPERACION" << true << false;
        QTest::newRow("VTA:VENKEY") << "venta"
                                    << "VENKEY"
                                    << "FECHA,VENDENUM,OPERACION" << true << false;
        QTest::newRow("STA:RENTAKEY") << "stainv"
                                      << "RENTAKEY"
                                      << "MES,RENTABILIDAD-" << false << false;
        QTest::newRow("STA:CODKEY") << "stainv"
                                    << "CODKEY"
                                    << "MES,CODIGO" << true << false;
        QTest::newRow("FFD:FECKEYDES") << "facitems"
                                       << "FECKEYDES"
                                       << "FECHA,DESCRIPCION" << false << false;
        QTest::newRow("TAG:NUMKEY") << "tags"
                                    << "NUMKEY"
                                    << "NUMERO" << false << true;
        QTest::newRow("AJL:NUMKEY") << "ajuslib"
                                    << "NUMKEY"
                                    << "NUMERO" << true << true;
        QTest::newRow("VEN1:FECVEN") << "venefec"
                                     << "FECVEN"
                                     << "FECHA,VENDEDOR" << false << true;
        QTest::newRow("PRE:CODKEY") << "precios"
                                    << "CODKEY"
                                    << "CODIGO,ID" << true << false;
        QTest::newRow("L_UPG:KEYFILELABELNAME") << "Version"
                                                << "KEYFILELABELNAME"
                                                << "FILELABEL,FILENAME" << true << true;
    }

    void keyAttributes() {
        QFETCH(QString, label);
        QFETCH(QString, key);
        QFETCH(QString, components);
        QFETCH(bool, unique);
        QFETCH(bool, optional);
        const store::FileDecl* file = declaredFile(label);
        QVERIFY(file);
        // The text made by qPrintable lives until the end of this statement, which is enough
        // because keyNamed only compares it and returns a pointer into the file's own table.
        const store::KeyDecl* found = keyNamed(*file, qPrintable(key));
        QVERIFY(found);
        // One comparison covers fields, order and direction, since a descending field carries a
        // minus sign: "MES,RENTABILIDAD" would not match RENTAKEY.
        QCOMPARE(describeComponents(*found), components);
        QCOMPARE(found->unique, unique);
        QCOMPARE(found->optional, optional);
    }

    // The members are references, so taking their address gives the address of the table entry.
    // This catches a reference bound to the wrong index, which a comparison of contents could miss
    // if two keys were alike.
    void keysAreReachedThroughTheBuffer() {
        QCOMPARE(&INV.CODKEY, &inventarFile.keys[0]);
        QCOMPARE(&STA.RENTAKEY, &stainvFile.keys[1]);
        QCOMPARE(&VEN1.FECVEN, &venefecFile.keys[1]);
        QCOMPARE(&L_UPG.KEYFILELABELNAME, &versionFile.keys[0]);
    }

    // The order of the catalogue is fixed, not just its contents. The table of expected files has
    // one row more, the version registry, which the loop does not reach because it ends with
    // allFiles().
    void catalogue() {
        QCOMPARE(allFiles().size(), std::size_t(42));
        QCOMPARE(usedFiles().size(), std::size_t(17));
        for (std::size_t i = 0; i < allFiles().size(); ++i)
            QCOMPARE(QString(allFiles()[i]->label), QString(expectedFiles[i].label));
        // The used files must be the first 17 entries of the full list, in the same order and as
        // the same descriptors.
        QVERIFY(std::equal(usedFiles().begin(), usedFiles().end(), allFiles().begin()));
        QSet<QString> labels, prefixes;
        for (const store::FileDecl* file : allFiles()) {
            labels.insert(file->label);
            prefixes.insert(file->prefix);
        }
        // A set drops repeated entries, so 42 left over means that no label and no prefix occurs
        // twice.
        QCOMPARE(labels.size(), 42);
        QCOMPARE(prefixes.size(), 42);
    }

    // An empty second column stands for no file. The rows show that case is ignored but the whole
    // label must match: INVENTAR finds inventar, while ventas does not find venta.
    void fileByLabel_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "inventar"
                               << "inventar";
        QTest::newRow("upper case") << "INVENTAR"
                                    << "inventar";
        QTest::newRow("keyword label") << "Default"
                                       << "default";
        QTest::newRow("declared only") << "venefec"
                                       << "venefec";
        QTest::newRow("unknown") << "ventas"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("registry is not a record file") << "Version"
                                                       << "";
    }

    void fileByLabel() {
        QFETCH(QString, label);
        QFETCH(QString, found);
        // Inside the class the plain name means this test slot, so the function under test needs
        // its namespace.
        const store::FileDecl* file = data::fileByLabel(label);
        // Qt treats a null string and an empty one as equal, so a null result matches the empty
        // expectation.
        QCOMPARE(file ? QString(file->label) : QString(), found);
    }

    // Each expected text holds the file's label, the registered prefix and the registered label.
    // The order differs from allFiles() and is compared as it stands, so moving a registration
    // breaks the test even if its values stay the same.
    void kitRegistrationOrderAndValues() {
        const QStringList expected = {
            "pedidos PED Pedidos",   "tags TAG Tags",         "vtarjeta VTJ VTARJETA",
            "ajuslib AJL ajuslib",   "ajustes aju ajustes",   "archivos arc archivos",
            "bancos ban bancos",     "clientes cli clientes", "compania com compania",
            "compras cpr compras",   "control con control",   "cuadreve cvv cuadreve",
            "default def default",   "detcaja dcj detcaja",   "detemp dtm detemp",
            "detrec dtr detrec",     "detven dvt detven",     "facfis ffc facfis",
            "facfisde fdt facfisde", "facitems ffd facitems", "facturas fac facturas",
            "fallasdi fal fallasdi", "fecvenop fvo fecvenop", "inventar inv inventar",
            "librocli LIB librocli", "lineas lin lineas",     "maestros mae maestros",
            "mbancos mba mbancos",   "postcob pos postcob",   "postfac pcb postfac",
            "precios pre precios",   "proveedo pro proveedo", "reclamos rec reclamos",
            "stainv sta stainv",     "transa tra transa",     "users usr users",
            "vcheque vch vcheque",   "vendedor ven vendedor", "venefec VEN1 venefec",
            "venta vta venta",       "vtacpra vcp vtacpra",   "cierres cie cierres",
        };
        QStringList actual;
        for (const KitRegistration& r : kitRegistrations()) {
            actual << QString("%1 %2 %3").arg(r.file->label, r.prefix, r.label);
            // The registered prefix may differ from the declared one only in case, as sta does
            // from STA.
            QCOMPARE(QString(r.prefix).toUpper(), QString(r.file->prefix));
        }
        QCOMPARE(actual, expected);
    }

    // INV names the same global buffer in both tasks, and the switch changes what it holds. The
    // test writes in each task and returns to each, so it shows that values are both put away and
    // brought back.
    void buffersAreTaskPrivate() {
        TaskContext first, second;
        switchToTask(first);
        INV.CODIGO = u"A-100";
        INV.EXISTENCIA = 7;
        INV.DESCEXT = u"primera";
        switchToTask(second);
        // A task that has not run yet starts with zeroed buffers, and a text of zero bytes counts
        // as blank.
        QVERIFY(INV.CODIGO.isBlank());
        QCOMPARE(INV.EXISTENCIA, std::int16_t(0));
        QVERIFY(INV.DESCEXT.isBlank());
        INV.CODIGO = u"B-200";
        switchToTask(first);
        QCOMPARE(INV.CODIGO.text(), QString("A-100"));
        QCOMPARE(INV.EXISTENCIA, std::int16_t(7));
        QCOMPARE(INV.DESCEXT.text(), QString("primera"));
        switchToTask(second);
        QCOMPARE(INV.CODIGO.text(), QString("B-200"));
        // The two contexts are local, so neither may still be the current task when they go out of
        // scope.
        switchToTask(mainTask());
    }

    // Every byte of every buffer, memo included, belongs to the task that wrote it.
    void everyBufferIsWhollyPrivate() {
        std::vector<const store::FileDecl*> files(allFiles().begin(), allFiles().end());
        // allFiles() leaves the registry out, so its buffer is added by hand to be tested like the
        // others.
        files.push_back(&versionFile);
        TaskContext writer, reader;
        switchToTask(writer);
        // Any value but zero would do, as it only has to differ from the zeros of a fresh task.
        for (const store::FileDecl* file : files)
            std::memset(file->buffer, 0xA5, file->bufferSize);
        switchToTask(reader);
        // A buffer registered with too short a length shows here: with 492 bytes instead of 1516
        // for compania, the memo would still hold the writer's pattern.
        for (const store::FileDecl* file : files) {
            const auto* bytes = static_cast<const unsigned char*>(file->buffer);
            QVERIFY2(std::all_of(bytes, bytes + file->bufferSize, [](unsigned char b) { return b == 0; }),
                     file->label);
        }
        switchToTask(writer);
        for (const store::FileDecl* file : files) {
            const auto* bytes = static_cast<const unsigned char*>(file->buffer);
            QVERIFY2(std::all_of(bytes, bytes + file->bufferSize, [](unsigned char b) { return b == 0xA5; }),
                     file->label);
        }
        switchToTask(mainTask());
    }
};

// The tests need no graphical application. The include below brings in the meta-object code, which
// a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestDeclarations)
#include "tst_declarations.moc"
