// The repair tool run as the program it is: a database of two files with a few hundred records,
// pages of it overwritten, repaired by dbfix; the records on undamaged pages survive and their keys
// work. Also: the refusal while a file is open elsewhere, and the command line in its forms.

#include "data/files.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "storage/dbfix/repair.h"
#include "storage/dbfix/repair_window.h"
#include "store/store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <stdexcept>

namespace orv::dbfix::test {
namespace {

using store::ErrorCode;

// Enough records for each table to spread over several leaf pages, so that some can be damaged
// while others stay whole; damagedPagesLoseOnlyTheirRecords checks that this holds.
constexpr int inventarRecords = 300;
constexpr int lineasRecords = 200;

// Padded with zeros to four digits, so that 7 gives "P0007" and the order of the texts is the
// order of the numbers. damagedFiles turns the code back into its number by dropping the P.
QString code(int n) {
    return QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0'));
}
QString description(int n) {
    return QStringLiteral("Producto número %1").arg(n);
}
// Three digits here: 3 gives "L003".
QString line(int n) {
    return QStringLiteral("L%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The names are set on the shared file declarations, so the latest call decides which database the
// store opens next. Each test that uses the store in this process has to have named the files for
// its own database first.
void nameFiles(const QString& database) {
    for (const store::FileDecl* file : data::allFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
}

// An empty database of every declared file, as the upgrade kit makes the example file.
void createExample(const QString& example) {
    // The declarations keep pointing at the example afterwards; makeDatabase names them again
    // before it creates the database proper.
    nameFiles(example);
    for (const store::FileDecl* file : data::allFiles()) {
        if (store::create(*file) != ErrorCode::None)
            throw std::runtime_error("cannot create the example file");
    }
}

// Adds the records numbered 0 to records - 1 in that order to an empty file, so record n gets
// position n + 1. The tests rely on this to tell from a page which records it held.
void fill(const store::FileDecl& file, int records, void (*set)(int)) {
    if (store::open(file) != ErrorCode::None)
        throw std::runtime_error("cannot open a test file");
    store::stream(file);
    for (int i = 0; i < records; ++i) {
        // `set` fills the file's shared record, which is cleared first so that no field is carried
        // over from the record before.
        store::clear(file);
        set(i);
        if (store::add(file) != ErrorCode::None)
            throw std::runtime_error("cannot add a test record");
    }
    store::flush(file);
    store::close(file);
}

void setProduct(int n) {
    data::INV.CODIGO = code(n);
    data::INV.DESCRIPCION = description(n);
    // Seven lines, L000 to L006, are shared by all the products, so the key over line and
    // description has many records for each line: products 3, 10, 17 and so on are on L003.
    data::INV.LINEA = line(n % 7);
    data::INV.EXISTENCIA = static_cast<std::int16_t>(n);
    data::INV.INSTRUCCIONE = QStringLiteral("Guardar en lugar seco, lejos del sol");
}

void setLine(int n) {
    data::LIN.LINEA = line(n);
    data::LIN.DESCRIPCION = QStringLiteral("Línea %1").arg(n);
}

// The record positions held by each leaf page of a table's tree, read from the file itself.
class TablePages {
public:
    // Works on a copy of the bytes taken here, so it has to be built before the test damages the
    // file. Afterwards it still tells which records each page held.
    TablePages(const QString& database, const QString& table) {
        QFile file(database);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the database");
        bytes_ = file.readAll();
        // SQLite stores the page size at byte 16 of the file, high byte first: 0x10 0x00 is 4096.
        // The largest size, 65536, does not fit in two bytes and is written as 1.
        pageSize_ = (byte(16) << 8) | byte(17);
        if (pageSize_ == 1)
            pageSize_ = 65536;
        root_ = rootPage(database, table);
        walk(root_);
    }

    struct Cell {
        std::int64_t position;
        int offset; // within the page
    };
    // Leaf page number -> its records, in position order.
    const std::map<int, std::vector<Cell>>& leaves() const { return leaves_; }
    // The leaf pages among the first `pages` pages of the file.
    std::vector<int> leavesUpTo(int pages) const {
        // Stands for what is left after the file is cut: a leaf whose page number lies beyond the
        // remaining pages is not expected back.
        std::vector<int> out;
        for (const auto& [page, cells] : leaves_)
            if (page <= pages)
                out.push_back(page);
        return out;
    }
    int pageSize() const { return pageSize_; }
    int root() const { return root_; }

private:
    // Asks SQLite for the page at which the table's tree starts, as the schema is simplest read by
    // the engine itself. The answer is 0 when the table is not found.
    static int rootPage(const QString& database, const QString& table) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                           &query, nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(query, 1, name.constData(), -1, SQLITE_TRANSIENT);
        const int root = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return root;
    }

    // Through unsigned char, so that bytes from 0x80 up do not turn negative and spoil the shifts.
    int byte(qsizetype at) const { return static_cast<unsigned char>(bytes_.at(at)); }
    int word(qsizetype at) const { return (byte(at) << 8) | byte(at + 1); }
    int page4(qsizetype at) const { return (word(at) << 16) | word(at + 2); }
    // Reads SQLite's variable-length number: seven bits a byte, high part first, with the top bit
    // set while more bytes follow; a ninth byte gives all its eight bits. 0x82 0x2C is 2 * 128 +
    // 44 = 300. `at` is left behind the number, so that the next call reads the next field.
    std::int64_t varint(qsizetype& at) const {
        std::int64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            const int b = byte(at++);
            if (i == 8)
                return (value << 8) | b;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return value;
    }

    // Goes down the tree from `page`: interior pages (kind 0x05) lead on to their children, and a
    // page of another kind is taken as a leaf whose records are noted. It expects an undamaged
    // file.
    void walk(int page) {
        const qsizetype start = static_cast<qsizetype>(page - 1) * pageSize_;
        // Page 1 begins with the 100 bytes of the file header, and its page header comes after
        // them.
        const qsizetype header = start + (page == 1 ? 100 : 0);
        const int kind = byte(header);
        const int cells = word(header + 3);
        // An interior page's header is four bytes longer, as it ends with the number of its
        // rightmost child. The array of cell pointers starts right behind the header.
        const qsizetype pointers = header + (kind == 0x05 ? 12 : 8);
        for (int i = 0; i < cells; ++i) {
            // The pointers count from the start of the page, not from its header, which makes a
            // difference on page 1.
            const int offset = word(pointers + 2 * i);
            qsizetype cell = start + offset;
            if (kind == 0x05) {
                // A cell of an interior page starts with the page number of its left child.
                walk(page4(cell));
            } else {
                // Read only to move on to the position, which follows the size in a leaf's cell.
                varint(cell); // payload size
                leaves_[page].push_back({varint(cell), offset});
            }
        }
        // The rightmost child has no cell of its own; without this step the records with the
        // highest positions would be missed.
        if (kind == 0x05)
            walk(page4(header + 8));
    }

    QByteArray bytes_;
    int pageSize_ = 4096;
    int root_ = 0;
    std::map<int, std::vector<Cell>> leaves_;
};

// Overwrites `length` bytes of `page` from `offset` within it.
void overwrite(const QString& database, int page, int pageSize, int offset, int length) {
    // ReadWrite leaves the rest of the file in place, where WriteOnly alone would empty it. Pages
    // count from 1, so with pages of 4096 bytes page 3 starts at byte 8192.
    QFile file(database);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(static_cast<qint64>(page - 1) * pageSize + offset))
        throw std::runtime_error("cannot damage the database");
    file.write(QByteArray(length, '\xA5'));
}

// A file that cannot be opened reads as empty, so a comparison with real contents then fails.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the built program and waits up to a minute for it. The two output streams are kept apart
// because the tests look for the report of a repair on the one and for refusals on the other.
Run runDbfix(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(DBFIX_PATH), arguments);
    if (!process.waitForFinished(60000))
        throw std::runtime_error("dbfix did not finish");
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QStringList keptCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("orvanel.db.damaged-*")}, QDir::Files);
}

} // namespace

class DbfixTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString database_;
    QString example_;

    // The two files filled; every other declared file empty, as a shop's database is.
    void makeDatabase(const QString& directory) {
        QDir().mkpath(directory);
        database_ = store::databasePath(directory);
        example_ = QDir(directory).filePath(QStringLiteral("orvanel.dbe"));
        createExample(example_);
        // Only now, when the example is complete, may the shared declarations be turned to the
        // database.
        nameFiles(database_);
        for (const store::FileDecl* file : data::allFiles())
            QCOMPARE(store::create(*file), ErrorCode::None);
        fill(data::inventarFile, inventarRecords, &setProduct);
        fill(data::lineasFile, lineasRecords, &setLine);
    }

    QStringList standardArguments() const {
        return {database_, QStringLiteral("/E:") + example_, QStringLiteral("/K"), QStringLiteral("/Q")};
    }

    // The products whose records lie on the given leaf pages of `inventar`.
    static std::set<int> productsOn(const TablePages& pages, const std::vector<int>& leaves) {
        std::set<int> products;
        for (int leaf : leaves) {
            for (const TablePages::Cell& cell : pages.leaves().at(leaf))
                products.insert(
                    static_cast<int>(cell.position - 1)); // positions count from 1 in order of adding
        }
        return products;
    }

    // The values of `field` in the repaired file, read in the order of `key`.
    std::set<QString> valuesInRepaired(const store::FileDecl& file, const store::KeyDecl& key,
                                       const std::function<QString()>& field) {
        // The tool ran as another process, so the file is opened afresh here. Reading in key order
        // also tests the rebuilt key, since a record missing from it would be missing from the
        // result. If the file cannot be opened the set is empty, which the callers' comparisons
        // bring to light.
        nameFiles(database_);
        std::set<QString> values;
        if (store::open(file) != ErrorCode::None)
            return values;
        store::setToStart(key);
        while (store::next(file) == ErrorCode::None)
            values.insert(field());
        store::close(file);
        return values;
    }

    std::set<QString> lineCodesInRepaired() {
        return valuesInRepaired(data::lineasFile, data::LineasRecord::LINKEY,
                                [] { return data::LIN.LINEA.text(); });
    }

    std::set<QString> productCodesInRepaired() {
        return valuesInRepaired(data::inventarFile, data::InventarRecord::CODKEY,
                                [] { return data::INV.CODIGO.text(); });
    }

private slots:
    // Runs before each test and each data row. Their names become part of the folder's name, which
    // gives each its own database, and the spaces in it try the tool with such paths as well.
    void init() {
        QVERIFY(folder_.isValid());
        makeDatabase(folder_.filePath(
            QStringLiteral("tienda %1 %2").arg(QTest::currentTestFunction(), QTest::currentDataTag())));
    }

    void damagedPagesLoseOnlyTheirRecords() {
        const TablePages products(database_, QStringLiteral("inventar"));
        const TablePages lines(database_, QStringLiteral("lineas"));
        QVERIFY2(products.leaves().size() >= 6, "the products should fill several pages");
        QVERIFY(lines.leaves().size() >= 2);
        std::vector<int> productLeaves;
        for (const auto& [page, positions] : products.leaves())
            productLeaves.push_back(page);
        // A page header smashed (the engine reports the page as damaged) and bytes inside one
        // record of another page overwritten (its values no longer match its checksum).
        const int smashed = productLeaves[productLeaves.size() / 3];
        // With six leaves these are the indexes 2 and 4, so the two kinds of damage fall on
        // different pages.
        const int scribbled = productLeaves[2 * productLeaves.size() / 3];
        // Twelve bytes cover the eight-byte header of a leaf and its first two cell pointers.
        overwrite(database_, smashed, products.pageSize(), 0, 12);
        // The payload size and the position take at most 18 bytes at the start of the cell, so 90
        // bytes in, the cell can still be found and it is the values that suffer.
        overwrite(database_, scribbled, products.pageSize(), products.leaves().at(scribbled)[3].offset + 90,
                  16);
        // The second leaf in page order, which the check above has shown to exist.
        const int lineLeaf = std::next(lines.leaves().begin())->first;
        overwrite(database_, lineLeaf, lines.pageSize(), 0, 12);
        // Taken after the damage, for comparison with the copy the tool keeps.
        const QByteArray damaged = contents(database_);

        const Run run = runDbfix(standardArguments());

        QCOMPARE(run.exitCode, 1); // repaired, with losses
        QVERIFY2(run.out.contains(QStringLiteral("records could not be saved in: inventar, lineas")),
                 qPrintable(run.out));
        const std::set<int> onSmashed = productsOn(products, {smashed});
        const std::set<int> onScribbled = productsOn(products, {scribbled});
        const std::set<QString> saved = productCodesInRepaired();
        int lostOnScribbled = 0;
        for (int n = 0; n < inventarRecords; ++n) {
            const bool present = saved.contains(code(n));
            // Three cases: nothing of the smashed page may come back, records of the scribbled
            // page are only counted, and a record from another page must be there.
            if (onSmashed.contains(n))
                QVERIFY2(!present, qPrintable(code(n)));
            else if (onScribbled.contains(n))
                lostOnScribbled += present ? 0 : 1;
            else
                QVERIFY2(present, qPrintable(code(n) + QStringLiteral(" lost from an undamaged page")));
        }
        // How many records the overwritten bytes touch is not fixed, but at least one has to fail
        // its checksum.
        QVERIFY(lostOnScribbled >= 1);
        std::set<QString> lineCodes;
        // The declarations already name the repaired database, because productCodesInRepaired has
        // just set them.
        QCOMPARE(store::open(data::lineasFile), ErrorCode::None);
        store::setToStart(data::LineasRecord::LINKEY);
        while (store::next(data::lineasFile) == ErrorCode::None)
            lineCodes.insert(data::LIN.LINEA.text());
        store::close(data::lineasFile);
        const std::vector<TablePages::Cell>& lostLines = lines.leaves().at(lineLeaf);
        QCOMPARE(static_cast<int>(lineCodes.size()), lineasRecords - static_cast<int>(lostLines.size()));
        for (const TablePages::Cell& cell : lostLines)
            QVERIFY(!lineCodes.contains(line(static_cast<int>(cell.position - 1))));
        // The number has to match too: a saved code that belongs to none of the products would
        // pass the loop above unnoticed.
        QCOMPARE(static_cast<int>(saved.size()),
                 inventarRecords - static_cast<int>(onSmashed.size()) - lostOnScribbled);

        const QStringList kept = keptCopies(QFileInfo(database_).path());
        QCOMPARE(kept.size(), 1);
        // The copy must equal the damaged file byte for byte, so that another attempt can start
        // from the same material.
        QCOMPARE(contents(QFileInfo(database_).dir().filePath(kept.front())), damaged);
        // The summary file holds the same text as the standard output.
        QCOMPARE(QString::fromUtf8(contents(database_ + QStringLiteral(".dbfix.txt"))), run.out);
    }

    void keysOfTheRepairedFileWork() {
        const TablePages products(database_, QStringLiteral("inventar"));
        const int smashed = products.leaves().begin()->first;
        overwrite(database_, smashed, products.pageSize(), 0, 12);
        const std::set<int> lost = productsOn(products, {smashed});

        QCOMPARE(runDbfix(standardArguments()).exitCode, 1);

        nameFiles(database_);
        QCOMPARE(store::open(data::inventarFile), ErrorCode::None);
        // Meant to be a product that survived: if the smashed page held the first 40 products,
        // this is 300 - 40 - 1 = 259, which lies beyond them.
        const int kept = inventarRecords - static_cast<int>(lost.size()) - 1;
        data::INV.CODIGO = code(kept);
        QCOMPARE(store::get(data::InventarRecord::CODKEY), ErrorCode::None);
        QCOMPARE(data::INV.DESCRIPCION.text(), description(kept));
        QCOMPARE(static_cast<int>(data::INV.EXISTENCIA), kept);
        // A product that was on the smashed page: the key must report it as absent and not lead to
        // some other record.
        data::INV.CODIGO = code(*lost.begin());
        QCOMPARE(store::get(data::InventarRecord::CODKEY), ErrorCode::RecordNotFound);
        // A key over two fields, in its order: the line, then the description.
        data::INV.LINEA = line(3);
        // With the description blank the starting point lies before the products of L003, so the
        // next record read must be one of that line.
        data::INV.DESCRIPCION.clear();
        QCOMPARE(store::setToValue(data::InventarRecord::LINKEY), ErrorCode::None);
        QCOMPARE(store::next(data::inventarFile), ErrorCode::None);
        QCOMPARE(data::INV.LINEA.text(), line(3));
        // The unique key still refuses a duplicate, and positions go on after the old ones.
        store::clear(data::inventarFile);
        data::INV.CODIGO = code(kept);
        QCOMPARE(store::add(data::inventarFile), ErrorCode::DuplicateKey);
        data::INV.CODIGO = QStringLiteral("NUEVO");
        QCOMPARE(store::add(data::inventarFile), ErrorCode::None);
        // Positions 1 to 300 were given out before the damage, so a new record has to come after
        // them.
        QVERIFY(store::recordId(data::inventarFile) > inventarRecords);
        store::close(data::inventarFile);
    }

    void refusesWhileAFileIsOpenElsewhere() {
        nameFiles(database_);
        // Even a reader that denies others nothing must keep the repair from starting.
        QCOMPARE(store::open(data::lineasFile, {store::Access::ReadOnly, store::Share::DenyNone}),
                 ErrorCode::None);
        const QByteArray before = contents(database_);

        // The file stays open until the program has ended, so the wait given by /W cannot succeed.
        const Run run = runDbfix(standardArguments() << QStringLiteral("/W:1"));

        // Closed before the checks, because a failing QCOMPARE leaves the function at once and the
        // file would stay open for the tests that follow.
        store::close(data::lineasFile);
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains(QStringLiteral("in use: the file lineas is open")), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Nothing was changed")));
        QCOMPARE(contents(database_), before);
        QVERIFY(keptCopies(QFileInfo(database_).path()).isEmpty());
    }

    // The file cut, its header changed or all of it replaced: every record on a page still in the
    // file is saved, as SQLite's own recovery saves it; where none can be read the file stays.
    void damagedFiles_data() {
        // The column names the kind of damage, and damagedFiles picks its branch by that text.
        QTest::addColumn<QString>("damage");
        QTest::newRow("the last 4 KB lost") << "last page";
        QTest::newRow("cut off in the middle of a table") << "middle";
        QTest::newRow("SQLite written XQLite in the header") << "header";
        QTest::newRow("the stated page size damaged") << "page size";
        QTest::newRow("the root of the products' tree damaged") << "root";
    }

    void damagedFiles() {
        QFETCH(QString, damage);
        const TablePages products(database_, QStringLiteral("inventar"));
        const TablePages lines(database_, QStringLiteral("lineas"));
        const qint64 size = QFileInfo(database_).size();
        QFile file(database_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // One branch does the damage for each data row. "middle" cuts the file right behind the
        // middle leaf: if that is page 12, twelve pages remain. "header" writes over the first
        // byte, as a newly opened file stands at 0. "page size" writes 7, which is no valid size;
        // the length 2 is given because the first byte is zero and would otherwise end the text.
        if (damage == QLatin1String("last page"))
            file.resize(size - products.pageSize());
        else if (damage == QLatin1String("middle"))
            file.resize(static_cast<qint64>(
                            std::next(products.leaves().begin(), products.leaves().size() / 2)->first) *
                        products.pageSize());
        else if (damage == QLatin1String("header"))
            file.write("X");
        else if (damage == QLatin1String("root") &&
                 file.seek(static_cast<qint64>(products.root() - 1) * products.pageSize()))
            file.write(QByteArray(12, '\xA5'));
        else if (damage == QLatin1String("page size") && file.seek(16))
            file.write(QByteArray("\x00\x07", 2));
        // Closed here so that the changes have reached the file before its size is taken and the
        // tool reads it.
        file.close();
        // In a tree of a single page the root is itself the leaf, and its records would be
        // destroyed along with it.
        QVERIFY(damage != QLatin1String("root") || products.leaves().size() > 1);
        // The expected result comes from the map made before the damage, limited to the pages the
        // file still has.
        const int pagesLeft = static_cast<int>(QFileInfo(database_).size() / products.pageSize());
        const std::set<int> readableProducts = productsOn(products, products.leavesUpTo(pagesLeft));
        const std::set<int> readableLines = productsOn(lines, lines.leavesUpTo(pagesLeft));
        QVERIFY(!readableProducts.empty());

        const Run run = runDbfix(standardArguments());

        // Both results are allowed, since whether records are missing depends on the kind of
        // damage; the comparison below settles which ones had to be saved.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.out + run.err));
        std::set<int> saved;
        // "P0042" gives 42.
        for (const QString& code : productCodesInRepaired())
            saved.insert(code.mid(1).toInt());
        // Equality works both ways: no readable product may be missing, and none may appear that
        // was not on a remaining page.
        QCOMPARE(saved, readableProducts);
        QCOMPARE(static_cast<int>(lineCodesInRepaired().size()), static_cast<int>(readableLines.size()));
        QCOMPARE(keptCopies(QFileInfo(database_).path()).size(), 1);
    }

    void nothingReadableLeavesTheFileAsItWas() {
        QFile file(database_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray noise(static_cast<int>(file.size()), '\0');
        // A fixed start value makes the noise the same in each run, so a failure can be repeated.
        // It must not be zero, as the shifts and exclusive-ors would then yield nothing but zeros.
        std::uint32_t state = 2463534242u;
        for (char& byte : noise) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<char>(state);
        }
        // Written from the start and as long as the file, so no page of the old database is left.
        file.write(noise);
        file.close();

        const Run run = runDbfix(standardArguments());

        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("no record of the damaged file could be read")),
                 qPrintable(run.err));
        // The tool may not put an empty database in the place of the noise, and the copy it made
        // must be gone again.
        QCOMPARE(contents(database_), noise);
        QVERIFY(keptCopies(QFileInfo(database_).path()).isEmpty());
    }

    void aWholeDatabaseIsLeftAsItIs() {
        const QByteArray before = contents(database_);

        const Run run = runDbfix(standardArguments());

        // A code of its own, so that a caller can tell a whole database from a repair that failed.
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.err.contains(QStringLiteral("not damaged")), qPrintable(run.err));
        QCOMPARE(contents(database_), before);
        QVERIFY(keptCopies(QFileInfo(database_).path()).isEmpty());
    }

    // The summary of a small file whose first records were lost names real positions.
    void summaryOfAFewRecords() {
        // Starts the file over without the lines added by init(), so that the five added next fit
        // on one leaf.
        QVERIFY(store::create(data::lineasFile) == ErrorCode::None);
        fill(data::lineasFile, 5, &setLine);
        const TablePages lines(database_, QStringLiteral("lineas"));
        QCOMPARE(static_cast<int>(lines.leaves().size()), 1);
        // The only leaf is also the root. With it goes every position, so the report has no bounds
        // to give and must say "every position".
        overwrite(database_, lines.leaves().begin()->first, lines.pageSize(), 0, 12);

        const Run run = runDbfix(standardArguments());

        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral(
                     "lineas: 0 records saved; the records at every position could not be read")),
                 qPrintable(run.out));
        // The lowest 64-bit number can mark a range that is open at the start; it must be put into
        // words and never be shown as a position.
        QVERIFY(!run.out.contains(QStringLiteral("-9223372036854775808")));
    }

    // Each argument is one path: a folder whose name holds " /E:" is no option, and a file that is
    // not named as the data file is refused unless its name is confirmed.
    void argumentsAreTakenWhole() {
        // If the tool joined its arguments and split them again at " /E:", this path would fall
        // apart into the file "shop" and an example file.
        const QString folder =
            folder_.filePath(QStringLiteral("shop /E:") + folder_.filePath(QStringLiteral("other")));
        QVERIFY(QDir().mkpath(folder));
        const QString plain = folder_.filePath(QStringLiteral("shop"));
        // The file such a split would take for the database. It exists so that the test can show
        // it was left alone.
        QFile text(plain);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a database\n");
        text.close();
        const QString inFolder = QDir(folder).filePath(QStringLiteral("orvanel.db"));

        const Run run = runDbfix(
            {inFolder, QStringLiteral("/E:") + example_, QStringLiteral("/K"), QStringLiteral("/Q")});

        QCOMPARE(run.exitCode, 3);
        // The message has to name the whole path, which shows that the argument was not cut.
        QVERIFY2(run.err.contains(inFolder + QStringLiteral(" does not exist")), qPrintable(run.err));
        QCOMPARE(contents(plain), QByteArray("not a database\n"));
    }

    void aFileNotNamedAsTheDataFileIsRefused() {
        const QString other = QFileInfo(database_).dir().filePath(QStringLiteral("ventas.db"));
        QVERIFY(QFile::copy(database_, other));
        // Damaged so that the confirmed run below has something to repair; a whole database would
        // end with 5.
        overwrite(other, 2, 4096, 0, 12);
        const QByteArray before = contents(other);

        const Run refused = runDbfix({other, QStringLiteral("/E:") + example_, QStringLiteral("/Q")});
        QCOMPARE(refused.exitCode, 7);
        // The refusal tells the user the very argument that confirms this file.
        QVERIFY2(refused.err.contains(QStringLiteral("/Y:ventas.db")), qPrintable(refused.err));
        QCOMPARE(contents(other), before);

        const Run confirmed = runDbfix(
            {other, QStringLiteral("/E:") + example_, QStringLiteral("/Y:ventas.db"), QStringLiteral("/Q")});
        // With the name confirmed the same file is accepted, and either outcome of a repair will
        // do.
        QVERIFY2(confirmed.exitCode == 0 || confirmed.exitCode == 1, qPrintable(confirmed.err));
    }

    // The window says what the repair waits for, and its button gives the wait up: nothing changes.
    void theWaitCanBeCancelled() {
        nameFiles(database_);
        QCOMPARE(store::open(data::lineasFile, {store::Access::ReadOnly, store::Share::DenyNone}),
                 ErrorCode::None);
        const QByteArray before = contents(database_);
        RepairRequest request{.database = database_, .example = example_};
        // Declared before the window, so it outlives it: the callback writes here, and the
        // window's destructor waits for the repair to end.
        std::optional<RepairReport> report;
        RepairWindow window(request, [&report](const RepairReport& r) { report = r; });
        window.show();
        window.start();

        // QTRY_VERIFY keeps the event loop running while it waits, without which the lines queued
        // by the worker thread would never reach the window.
        QTRY_VERIFY(window.statusText().contains(QStringLiteral("the file lineas is open")));
        QVERIFY(!report);
        // The repair is still waiting, so the button means "Cancel"; after finish() the same
        // button closes the window.
        QTest::mouseClick(window.button(), Qt::LeftButton);
        QTRY_VERIFY(report.has_value());

        // Closed before the checks, as a failing one would leave the file open.
        store::close(data::lineasFile);
        QCOMPARE(report->exitCode, Cancelled);
        QVERIFY2(window.summaryText().contains(QStringLiteral("cancelled")),
                 qPrintable(window.summaryText()));
        QCOMPARE(window.button()->text(), QStringLiteral("&Close"));
        QCOMPARE(contents(database_), before);
        QVERIFY(keptCopies(QFileInfo(database_).path()).isEmpty());
    }

    void helpShowsTheUsage() {
        const Run run = runDbfix({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("usage: dbfix <database>")));
        // No database was named, so no summary file may appear in the current folder.
        QVERIFY(QDir::current().entryList({QStringLiteral("*.dbfix.txt")}).isEmpty());
    }

    void badCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("a wait that is no number")
            << QStringList{QStringLiteral("x.db"), QStringLiteral("/W:pronto")} << 2;
        // The command line itself is in order here; the missing database makes it 3 instead of 2.
        QTest::newRow("no such database")
            << QStringList{QStringLiteral("/nowhere/orvanel.db"), QStringLiteral("/Q")} << 3;
    }

    void badCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run run = runDbfix(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Each of these runs has to give its reason on the error stream, not just a code.
        QVERIFY(!run.err.isEmpty());
    }
};

} // namespace orv::dbfix::test

// Makes the application object that the test of the window needs. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(orv::dbfix::test::DbfixTest)
#include "dbfix_test.moc"
