// The record store on real SQLite files: round trips, key order, positioning, every error code,
// tasks sharing files, writes by another program, maintenance and damaged databases.

#include "sample_files.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "tasks/task_context.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace orv::store {
// Lets QCOMPARE print a code as its number. It has to be in the namespace of ErrorCode to be
// found, and qstrdup allocates the way the test library frees.
char* toString(ErrorCode code) {
    return qstrdup(QByteArray::number(static_cast<int>(code)));
}
} // namespace orv::store

using namespace orv;
using namespace orv::store;
using namespace orv::store::testing;

namespace {

// One record of `muestra` as the tests write it.
struct SampleValues {
    // The tests fill this by position or with designated names, so the order of the members
    // matters: moving one changes the meaning of the braced lists below. Prices and rates are
    // texts so that they reach Decimal without passing through a double.
    QString codigo;
    QString nombre = QStringLiteral("NOMBRE");
    int flag = 0;
    QString precio = QStringLiteral("0");
    int fecha = 0;
    int cantidad = 0;
    QString tasa = QStringLiteral("0");
    qint64 entero = 0;
    QString nota;
    QString memo;
};

// Fills the shared buffer and does not touch the file. Clearing first keeps values of the record
// read before from leaking into the new one, which the byte comparisons would otherwise pick up.
void prime(const SampleValues& values) {
    clear(sampleFile);
    Sample& r = sample.record;
    r.CODIGO = values.codigo;
    r.NOMBRE = values.nombre;
    r.NOTA = values.nota;
    r.FLAG = static_cast<std::uint8_t>(values.flag);
    r.CANTIDAD = static_cast<std::int16_t>(values.cantidad);
    r.FECHA = values.fecha;
    r.PRECIO = Decimal::fromString(values.precio);
    r.TASA = Decimal::fromString(values.tasa);
    r.ENTERO = Decimal(values.entero);
    // Each array element gets a different value, so a mixed-up index shows. With fecha 5 the last
    // day is 5 + 31 = 36, and with entero 42 the last amount is 42 - 31 = 11.
    for (int i = 0; i < 32; ++i) {
        r.DIAS[i] = values.fecha + i;
        r.MONTOS[i] = Decimal(values.entero - i);
    }
    sample.OBSERVA = values.memo;
}

// After a successful add the new record is the current one, so callers can go straight on with
// recordId, position, put or remove.
ErrorCode addSample(const SampleValues& values) {
    prime(values);
    return add(sampleFile);
}

// "code=nombre=flag=precio=fecha=cantidad" for the key-order tables.
SampleValues parseRecord(const QString& text) {
    // Parts left out take defaults: "B" alone gives the name N and zeros, while "p5=N=1=5" sets
    // flag 1 and price 5. An empty part becomes 0 in the numeric fields.
    const QStringList parts = text.split(QLatin1Char('='));
    SampleValues values;
    values.codigo = parts.value(0);
    values.nombre = parts.value(1, QStringLiteral("N"));
    values.flag = parts.value(2).toInt();
    values.precio = parts.value(3, QStringLiteral("0"));
    values.fecha = parts.value(4).toInt();
    values.cantidad = parts.value(5).toInt();
    return values;
}

// From the start of a key, next begins at the first record and previous at the last, so one
// setToStart serves both directions. The loop stops at any code other than None; a caller that
// must know it was the end checks errorCode() afterwards. The buffer and the reading position are
// changed.
QStringList codesInOrder(const KeyDecl& key, bool backward) {
    QStringList codes;
    setToStart(key);
    while ((backward ? previous(sampleFile) : next(sampleFile)) == ErrorCode::None)
        codes << sample.record.CODIGO.text();
    return codes;
}

// Same loop without a key, so records come in the order in which they are stored. Tests use it
// where the keys must not influence the result.
QStringList codesInPhysicalOrder() {
    QStringList codes;
    setToStart(sampleFile);
    while (next(sampleFile) == ErrorCode::None)
        codes << sample.record.CODIGO.text();
    return codes;
}

// Writes through a connection of its own, as a program that knows nothing of the store would. It
// takes several statements separated by semicolons.
void rawSql(const QString& database, const QString& sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message is null when the statement succeeds, and it has to be copied before it is freed.
    // The check comes last so that a failure does not leave the connection open and the database
    // locked for the rest of the test.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// Returns the first row with each value in the type SQLite stored it in, so a test can tell 7 from
// 7.0 or from a text. NULL becomes an invalid QVariant. A statement that fails or finds nothing
// gives an empty list, which then fails the caller's comparison.
QVariantList rawRow(const QString& database, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database.toUtf8().constData(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    QVariantList row;
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(statement, i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            }
        }
    }
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return row;
}

// Covers the whole buffer with the memo after the record, so one comparison shows whether a call
// touched anything in it.
QByteArray bufferBytes() {
    return QByteArray(reinterpret_cast<const char*>(&sample), sizeof sample);
}

// Runs `work` as another task of this process, then comes back to the main task.
template <class Work> auto inTask(TaskContext& task, Work work) {
    switchToTask(task);
    // The result is kept across the switch back, so the work has to return a value. The buffer is
    // one and the same for both tasks: whatever the work reads or sets in sample is still there
    // when the main task goes on.
    auto result = work();
    switchToTask(mainTask());
    return result;
}

} // namespace

// Each test starts with an empty muestra, created and opened shared by the main task in a
// directory of its own. A test then plays up to three parts: the main task through the store's
// calls, a second task of this process through inTask, and another program through rawSql and
// rawRow. Error codes alone are not trusted; most tests also look at the buffer, the key order or
// the raw row afterwards.
class StoreTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // Path of the database that the raw helpers open; it must belong to the same directory that
    // nameFiles was given.
    QString database_;
    // The second task of the process. It is made anew for each test so that files opened in one
    // test are not carried into the next.
    std::unique_ptr<TaskContext> other_;

    // Codes follow the order of the list, C1 for the first name, C2 for the second. In a file just
    // created C1 is also record 1, and several tests rely on that.
    void fillNames(const QStringList& names) {
        int i = 0;
        for (const QString& name : names) {
            SampleValues values;
            values.codigo = QStringLiteral("C%1").arg(++i);
            values.nombre = name;
            QCOMPARE(addSample(values), ErrorCode::None);
        }
    }

private slots:
    // Puts the fault hooks in place once for the run. They do nothing until a test arms a fault,
    // and cleanup disarms what is left.
    void initTestCase() { installFaultInjection(); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        database_ = databasePath(dir_->path());
        nameFiles(dir_->path());
        other_ = std::make_unique<TaskContext>();
        // The code of each step is checked here, since a failed create would otherwise show up
        // later as some unrelated failure.
        QCOMPARE(create(sampleFile), ErrorCode::None);
        QCOMPARE(open(sampleFile), ErrorCode::None);
    }

    void cleanup() {
        // The second task goes first, so what it had open does not stand in the way of the main
        // task's closing.
        other_.reset();
        for (const FileDecl* file :
             {&sampleFile, &sampleOtherLayout, &sampleOtherKeys, &lineFile, &counterFile}) {
            if (isOpen(*file))
                close(*file);
            // The option is set back whether or not the file is open, so a quick scan switched on
            // by one test does not change how the next one reads.
            sendOption(*file, QStringLiteral("QUICKSCAN=off"));
        }
        // A test that stopped on a failure inside a transaction leaves it open; without this the
        // next beginTransaction would be refused.
        if (inTransaction())
            rollback();
        clearFaults();
    }

    // ---- names -------------------------------------------------------------------------------

    void dataDirectoryFromProfile_data() {
        QTest::addColumn<QString>("directorio");
        QTest::addColumn<QString>("expected");
        // Taken from the same platform call on each system, so the expected folder needs no fixed
        // path.
        const QString programData =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/orvanel");
        QTest::newRow("plain") << "/srv/tienda"
                               << "/srv/tienda";
        QTest::newRow("trailing blanks removed") << "/srv/tienda   "
                                                 << "/srv/tienda";
        QTest::newRow("empty means the program data folder") << "" << programData;
        // Blanks are removed before the value is tested for being empty, so a field holding
        // nothing but blanks behaves as one never filled in.
        QTest::newRow("blanks only mean the program data folder") << "    " << programData;
    }

    void dataDirectoryFromProfile() {
        QFETCH(QString, directorio);
        QFETCH(QString, expected);
        QCOMPARE(dataDirectory(directorio), expected);
    }

    void recordFileNames() {
        const QString name =
            recordFileName(databasePath(QStringLiteral("/srv/tienda")), QStringLiteral("inventar"));
        // The separator between database and table is a backslash and an exclamation mark; the
        // doubled backslash is C++ escaping. The name is taken apart again below to show that both
        // functions agree on it.
        QCOMPARE(name, QStringLiteral("/srv/tienda/orvanel.db\\!inventar"));
        const RecordFileName split = splitRecordFileName(name);
        QCOMPARE(split.databasePath, QStringLiteral("/srv/tienda/orvanel.db"));
        QCOMPARE(split.table, QStringLiteral("inventar"));
        // A name without the separator has no table part, which gives an empty text and not an
        // error.
        QCOMPARE(splitRecordFileName(QStringLiteral("/srv/otra.dbe")).table, QString());
    }

    // ---- round trip ----------------------------------------------------------------------------

    void roundTrip_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<qint64>("entero");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("memo");
        QTest::newRow("plain values") << "TORNILLO"
                                      << "12.50"
                                      << "1.2500" << qint64(7) << "nota"
                                      << "";
        QTest::newRow("accents, euro and the letters without capitals")
            << QStringLiteral("Ñandú €ß µ ÿ") << "0.01"
            << "0.0001" << qint64(-1) << QStringLiteral("é") << "x";
        // All digits in use: 999999999.99 is eleven nines in units, and entero holds eleven nines
        // as a whole number. The next row has the same values negated.
        QTest::newRow("largest DECIMAL(11,2)") << "MAX"
                                               << "999999999.99"
                                               << "999.9999" << qint64(99999999999) << ""
                                               << "";
        QTest::newRow("most negative DECIMAL(11,2)") << "MIN"
                                                     << "-999999999.99"
                                                     << "-999.9999" << qint64(-99999999999) << ""
                                                     << "";
        // No room is left for a trailing blank or a terminator, so an encoder that counts on one
        // would cut the last character or spill into the next field.
        QTest::newRow("texts filling their fields")
            << "12345678901234567890"
            << "1"
            << "0" << qint64(0) << "123456789" << QString(64, QLatin1Char('m'));
        // Blanks at the front and in the middle belong to the text; just the trailing ones are
        // padding.
        QTest::newRow("memo with inner blanks") << "N"
                                                << "3.10"
                                                << "0" << qint64(0) << ""
                                                << "  dos  palabras";
    }

    void roundTrip() {
        QFETCH(QString, nombre);
        QFETCH(QString, precio);
        QFETCH(QString, tasa);
        QFETCH(qint64, entero);
        QFETCH(QString, nota);
        QFETCH(QString, memo);
        // The fixed values sit at the edges of their types: 255 is the highest BYTE and -32768 the
        // lowest SHORT, and the code takes twelve characters.
        SampleValues values{
            QStringLiteral("CODIGO000012"), nombre, 255, precio, 81234, -32768, tasa, entero, nota, memo};
        QCOMPARE(addSample(values), ErrorCode::None);
        // The buffer is copied after the add and compared after it has been cleared and read
        // again, so each byte must have come back from the table.
        const QByteArray written = bufferBytes();
        const RecordId id = recordId(sampleFile);
        clear(sampleFile);
        QCOMPARE(get(sampleFile, id), ErrorCode::None);
        QCOMPARE(bufferBytes(), written);
        // Equal bytes would not reveal a value that was already wrong when it was put in the
        // buffer, so the price and the memo are also compared with what the row asked for.
        QCOMPARE(sample.record.PRECIO.value(), Decimal::fromString(precio));
        QCOMPARE(sample.OBSERVA.text(), memo);
    }

    void columnsReadableByOtherTools() {
        SampleValues values{QStringLiteral("A1"),
                            QStringLiteral("Ñandú  "),
                            1,
                            QStringLiteral("12.5"),
                            5,
                            3,
                            QStringLiteral("0.25"),
                            42,
                            QStringLiteral("n"),
                            QStringLiteral("memo ")};
        QCOMPARE(addSample(values), ErrorCode::None);
        const QVariantList row =
            rawRow(database_, QStringLiteral("SELECT CODIGO, NOMBRE, PRECIO, ENTERO, OBSERVA, "
                                             "DIAS_1, DIAS_32, MONTOS_32, ver FROM muestra"));
        // Trailing blanks are gone from the name and the memo, the price is a REAL 12.5, and array
        // columns count from 1: DIAS_32 is 5 + 31 = 36 and MONTOS_32 is 42 - 31 = 11. The version
        // of a record just added is 1.
        QCOMPARE(row, (QVariantList{QStringLiteral("A1"), QStringLiteral("Ñandú"), 12.5, qint64(42),
                                    QStringLiteral("memo"), qint64(5), qint64(36), qint64(11), qint64(1)}));
    }

    // ---- keys ----------------------------------------------------------------------------------

    void keyOrder_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("records"); // code=nombre=flag=precio=fecha=cantidad
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("unique key ascending")
            << "CODKEY" << QStringList{"B", "C", "A"} << false << QStringList{"A", "B", "C"};
        // The flag comes first and ascending, the price second and descending. That puts q7 with
        // flag 0 ahead of the others although its price is low, and then 100, 20.5 and 5 among
        // those with flag 1.
        QTest::newRow("descending component lists highest first")
            << "PRECIOKEY" << QStringList{"p5=N=1=5", "p100=N=1=100", "p20=N=1=20.5", "q7=N=0=7"} << false
            << QStringList{"q7", "p100", "p20", "p5"};
        QTest::newRow("descending component with negatives")
            << "PRECIOKEY" << QStringList{"m5=N=0=-5", "z=N=0=0", "p3=N=0=3.01"} << false
            << QStringList{"p3", "z", "m5"};
        // Records whose date is 0 are in the file but not in this key, so reading through it does
        // not meet them.
        QTest::newRow("optional key leaves out zeros")
            << "FECKEY" << QStringList{"z1=N=0=0=0", "f5=N=0=0=5", "f3=N=0=0=3", "z2=N=0=0=0"} << false
            << QStringList{"f3", "f5"};
        // Letters are compared without case but accents are not folded to the plain letter: ECLAIR
        // comes before Zeta, and the two names with an accent come after it. These two are equal
        // to the key and keep the order in which they were added.
        QTest::newRow("case-insensitive with accents")
            << "NOMKEY"
            << QStringList{QStringLiteral("e1=éclair"), "z=Zeta", QStringLiteral("e2=Éclair"), "e3=ECLAIR",
                           "a=abc"}
            << false << QStringList{"a", "e3", "z", "e1", "e2"};
        QTest::newRow("duplicates in record order")
            << "NOMKEY" << QStringList{"x1=SAME", "b=AAA", "x2=same", "x3=Same"} << false
            << QStringList{"b", "x1", "x2", "x3"};
        QTest::newRow("duplicates backward in reverse record order")
            << "NOMKEY" << QStringList{"x1=SAME", "b=AAA", "x2=same"} << true << QStringList{"x2", "x1", "b"};
        // Capitals sort before small letters, so A and B both come ahead of a.
        QTest::newRow("case-sensitive key") << "EXACTKEY" << QStringList{"1=b", "2=A", "3=a", "4=B"} << false
                                            << QStringList{"2", "4", "3", "1"};
        // The values have to sort as signed numbers: -100 comes before -3. Compared as plain text
        // or as unsigned bytes they would come out in another order.
        QTest::newRow("signed whole numbers")
            << "MIXKEY" << QStringList{"m3=N=0=0=0=-3", "p10=N=0=0=0=10", "z=N=0=0=0=0", "m100=N=0=0=0=-100"}
            << false << QStringList{"m100", "m3", "z", "p10"};
    }

    void keyOrder() {
        QFETCH(QString, key);
        QFETCH(QStringList, records);
        QFETCH(bool, backward);
        QFETCH(QStringList, expected);
        for (const QString& record : records)
            QCOMPARE(addSample(parseRecord(record)), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey(key.toUtf8().constData()), backward), expected);
        // The helper stops at any failure, so this tells a scan that reached the end from one that
        // broke off with the same records read.
        QCOMPARE(errorCode(), ErrorCode::RecordNotAvailable);
    }

    void getByOptionalKeyLeftOut() {
        QCOMPARE(addSample(parseRecord(QStringLiteral("z=N=0=0=0"))), ErrorCode::None);
        sample.record.FECHA = 0;
        // A record with date 0 does exist, but the key leaves out such values, so asking for 0
        // through it finds nothing.
        QCOMPARE(get(sampleKey("FECKEY")), ErrorCode::RecordNotFound);
    }

    // ---- positioning ---------------------------------------------------------------------------

    void setByValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("expected"); // code read, or "" for end of file
        // The names are ANA, BETO, BETO, CARLA and DORA, coded C1 to C5. After setToValue, next
        // starts at the first value equal or above and previous at the last one equal or below.
        // With BZ, which no record has, that gives C4 one way and C3 the other.
        QTest::newRow("next reads the first equal") << "BETO" << false << "C2";
        QTest::newRow("previous reads the last equal") << "BETO" << true << "C3";
        QTest::newRow("next reads the first above") << "BZ" << false << "C4";
        QTest::newRow("previous reads the last below") << "BZ" << true << "C3";
        QTest::newRow("next past the last is the end") << "ZZZ" << false << "";
        QTest::newRow("previous past the last reads the last") << "ZZZ" << true << "C5";
        QTest::newRow("previous before the first is the end") << "AAA" << true << "";
        QTest::newRow("case does not matter") << "carla" << false << "C4";
    }

    void setByValue() {
        QFETCH(QString, value);
        QFETCH(bool, backward);
        QFETCH(QString, expected);
        fillNames({"ANA", "BETO", "BETO", "CARLA", "DORA"});
        sample.record.NOMBRE = value;
        // Placing succeeds even when no record has the value; whether there is anything to read is
        // up to the call after it.
        QCOMPARE(setToValue(sampleKey("NOMKEY")), ErrorCode::None);
        const ErrorCode read = backward ? previous(sampleFile) : next(sampleFile);
        QCOMPARE(read, expected.isEmpty() ? ErrorCode::RecordNotAvailable : ErrorCode::None);
        if (!expected.isEmpty())
            QCOMPARE(sample.record.CODIGO.text(), expected);
    }

    void positionStrings() {
        fillNames({"ANA", "BETO", "BETO", "CARLA", "DORA"});
        const KeyDecl& key = sampleKey("NOMKEY");
        setToStart(key);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C3"));
        const Position saved = position(sampleFile);
        // Right after a read the buffer holds the current record's own key value, so asking by
        // file and asking by key give the same position.
        QCOMPARE(saved, position(key));
        QVERIFY(saved.size() <= 512);

        // A position set this way includes its own record: next and previous both read C3 first.
        // Going on with previous then gives C2, so the record is not returned twice.
        QCOMPARE(setToPosition(key, saved), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C3"));
        QCOMPARE(setToPosition(key, saved), ErrorCode::None);
        QCOMPARE(previous(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C3"));
        QCOMPARE(previous(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C2"));

        // The buffer is cleared first to show that the position carries all it needs to find the
        // record.
        clear(sampleFile);
        QCOMPARE(get(sampleFile, saved), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C3"));
        QCOMPARE(remove(sampleFile), ErrorCode::None);
        // With the record gone, the position still marks a place in the order, and next gives the
        // neighbour C4. Reading the record itself by the same position is another matter and gives
        // 35.
        QCOMPARE(setToPosition(key, saved), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C4"));
        QCOMPARE(get(sampleFile, saved), ErrorCode::RecordNotFound);
    }

    // Past a position: its neighbour, whatever became of the record there since.
    void pastPosition_data() {
        QTest::addColumn<QString>("change"); // done to the record at the position once it is taken
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next after a record still there") << "" << false << "C4";
        QTest::newRow("previous before a record still there") << "" << true << "C2";
        QTest::newRow("next after a deleted record") << "delete" << false << "C4";
        QTest::newRow("previous before a deleted record") << "delete" << true << "C2";
        // C3 moves to the end of the key as ZOE, but the saved position keeps the old value BETO,
        // so the record after it is still C4 and not the end of the file.
        QTest::newRow("next after a record renamed since") << "rename" << false << "C4";
    }

    void pastPosition() {
        QFETCH(QString, change);
        QFETCH(bool, backward);
        QFETCH(QString, expected);
        fillNames({"ANA", "BETO", "BETO", "CARLA", "DORA"});
        const KeyDecl& key = sampleKey("NOMKEY");
        setToStart(key);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(next(sampleFile), ErrorCode::None);
        const Position saved = position(sampleFile);
        if (change == QLatin1String("delete"))
            QCOMPARE(remove(sampleFile), ErrorCode::None);
        if (change == QLatin1String("rename")) {
            sample.record.NOMBRE = QStringLiteral("ZOE");
            QCOMPARE(put(sampleFile), ErrorCode::None);
        }
        // Unlike setToPosition, this leaves out the record at the position, so a list can go on
        // from the last line it showed without repeating it.
        QCOMPARE(setPastPosition(key, saved), ErrorCode::None);
        QCOMPARE(backward ? previous(sampleFile) : next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), expected);
    }

    // A quick scan reads on from where it stopped only past that very position.
    void pastPositionDuringQuickScan_data() {
        QTest::addColumn<bool>("otherValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("past the record the scan stopped at") << false << "C4";
        QTest::newRow("past that record under another key value") << true << "C1";
    }

    void pastPositionDuringQuickScan() {
        QFETCH(bool, otherValue);
        QFETCH(QString, expected);
        fillNames({"ANA", "BETO", "BETO", "CARLA", "DORA"});
        const KeyDecl& key = sampleKey("NOMKEY");
        sendOption(sampleFile, QStringLiteral("QUICKSCAN=on"));
        setToStart(key);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(next(sampleFile), ErrorCode::None);
        // Changing the name in the buffer makes position(key) describe the place before ANA,
        // though the current record is still C3. If the scan took it for the place where it
        // stopped, it would go on with C4 and not start over at C1.
        if (otherValue)
            sample.record.NOMBRE = QStringLiteral("AAA");
        QCOMPARE(setPastPosition(key, otherValue ? position(key) : position(sampleFile)), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), expected);
    }

    void physicalOrder() {
        // The names run against the order in which the records are added, so a reading that
        // followed the name key by mistake would give the codes backward.
        fillNames({"D", "C", "B", "A"});
        QCOMPARE(codesInPhysicalOrder(), (QStringList{"C1", "C2", "C3", "C4"}));
        setToStart(sampleFile);
        QCOMPARE(previous(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C4"));
        sample.record.CODIGO = QStringLiteral("C2");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        // Placed on a record, next reads that same record first and the following one after it, as
        // with a position in a key.
        QCOMPARE(setToRecord(sampleFile, recordId(sampleFile)), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C2"));
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C3"));
    }

    void quickScanReadsTheSame() {
        QStringList names;
        // 37 and 60 share no factor, so the 60 names are all different and come in mixed order:
        // N000, N037, N014 and so on. Three digits with leading zeros make the text order equal to
        // the numeric one.
        for (int i = 0; i < 60; ++i)
            names << QStringLiteral("N%1").arg((i * 37) % 60, 3, 10, QLatin1Char('0'));
        fillNames(names);
        const QStringList plain = codesInOrder(sampleKey("NOMKEY"), false);
        sendOption(sampleFile, QStringLiteral("QUICKSCAN=on"));
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), plain);
        // A write in the middle of a scan ends the read-ahead and the scan goes on after it.
        setToStart(sampleKey("NOMKEY"));
        QCOMPARE(next(sampleFile), ErrorCode::None);
        const QString first = sample.record.CODIGO.text();
        // The put leaves the name as it was, so the record keeps its place in the key and the next
        // one read must be the second of the plain scan.
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), plain.at(1));
        QCOMPARE(first, plain.at(0));
        sendOption(sampleFile, QStringLiteral("QUICKSCAN=off"));
    }

    // The values come in key order from the buffer's value, as a reading through next() would
    // give them, without a record read: buffer, current record and position stay as they were.
    void keyValuesScan_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("stopAfter"); // values visited before the visit says stop; 0: never
        QTest::addColumn<QStringList>("expected"); // codes of the records in key order
        QTest::newRow("from a value between") << "NOMKEY" << "bz" << 0 << QStringList{"C4", "C5"};
        QTest::newRow("from an equal value") << "NOMKEY" << "BETO" << 0 << QStringList{"C2", "C3", "C4", "C5"};
        QTest::newRow("until the visit stops") << "NOMKEY" << "" << 2 << QStringList{"C1", "C2"};
        QTest::newRow("past the last") << "NOMKEY" << "ZZZ" << 0 << QStringList{};
        // The blank start value goes to the name, which this key does not look at; its own start
        // value is the date, set to 0 in the test.
        QTest::newRow("left-out values are not there") << "FECKEY" << "" << 0 << QStringList{"C2", "C4"};
    }
    void keyValuesScan() {
        QFETCH(QString, key);
        QFETCH(QString, from);
        QFETCH(int, stopAfter);
        QFETCH(QStringList, expected);
        const QStringList names{"ANA", "BETO", "BETO", "CARLA", "DORA"};
        // The date is 0 for even i and i + 1 for odd i: 0, 2, 0, 4, 0. So C2 and C4 are the two
        // records that a key leaving out zeros contains.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(addSample({.codigo = QStringLiteral("C%1").arg(i + 1), .nombre = names[i], .fecha = i % 2 * (i + 1)}),
                     ErrorCode::None);
        const KeyDecl& scanned = sampleKey(key.toUtf8().constData());
        std::vector<KeyValue> expectedValues;
        for (const QString& code : expected) {
            sample.record.CODIGO = code;
            QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
            // The expected values are taken from the records themselves, one by one, and not
            // written out here. The value can be dereferenced because each expected record is one
            // that the key contains.
            expectedValues.push_back(*keyValue(scanned));
        }
        // Sets up three different things on purpose: C1 is the current record, the reading
        // position is at C2 in the code key, and the buffer holds the start value. If the scan
        // disturbed any of them, one of the checks below would see it.
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        sample.record.CODIGO = QStringLiteral("C2");
        QCOMPARE(setToValue(sampleKey("CODKEY")), ErrorCode::None);
        sample.record.NOMBRE = from;
        sample.record.FECHA = 0;
        const QByteArray before = bufferBytes();
        const RecordId current = recordId(sampleFile);
        std::vector<KeyValue> values;
        QCOMPARE(scanKeyValues(scanned,
                               [&](std::string_view value) {
                                   values.emplace_back(value);
                                   // True means go on. With stopAfter 2 the first value gives 1 <
                                   // 2 and the second 2 < 2, so the scan ends after two values;
                                   // being stopped this way still counts as success.
                                   return stopAfter == 0 || static_cast<int>(values.size()) < stopAfter;
                               }),
                 ErrorCode::None);
        QCOMPARE(values, expectedValues);
        QCOMPARE(bufferBytes(), before);
        QCOMPARE(recordId(sampleFile), current);
        // Reads on in the code key from where it was placed before the scan, which shows that the
        // scan of another key kept its own place.
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("C2"));
    }

    // ---- writing -------------------------------------------------------------------------------

    void duplicateKeepsBufferAndWritesNothing() {
        QCOMPARE(addSample({QStringLiteral("UNO"), QStringLiteral("PRIMERO")}), ErrorCode::None);
        prime({QStringLiteral("uno"), QStringLiteral("SEGUNDO")}); // the key ignores case
        const QByteArray typed = bufferBytes();
        QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
        QCOMPARE(errorText(), QStringLiteral("Creates Duplicate Key"));
        QCOMPARE(errorDescription(), QStringLiteral("Creates Duplicate Key (40)"));
        QCOMPARE(bufferBytes(), typed);
        // The buffer still holds the refused values, so duplicate() can be asked about them
        // afterwards, as a program does to find out which key was in the way.
        QVERIFY(duplicate(sampleKey("CODKEY")));
        QCOMPARE(records(sampleFile), 1);
        // Goes through a key other than the one that refused, so an entry left behind by the
        // failed add would show here as a second code.
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), QStringList{"UNO"});
    }

    void putAndRemove() {
        fillNames({"ANA", "BETO"});
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        sample.record.NOMBRE = QStringLiteral("ZOE");
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(put(sampleFile), ErrorCode::None); // a second rewrite of the same read is no conflict
        // The rename from ANA to ZOE moves C1 behind BETO.
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), (QStringList{"C2", "C1"}));
        sample.record.CODIGO = QStringLiteral("C2");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        QCOMPARE(remove(sampleFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), 1);
        // Removing leaves no current record, and the buffer that still holds C2 does not make up
        // for it: a put has nothing to rewrite.
        QCOMPARE(put(sampleFile), ErrorCode::RecordNotAvailable);
    }

    // A rewrite sets the columns whose values changed and the key values made from them; the
    // version moves on all the same. Triggers on single columns log what each put set.
    void putSetsWhatChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("nothing") << "" << QStringList{};
        // The list has the names in alphabetical order, as columnsWritten() returns them. A column
        // belongs in it when the update set it, and the key columns are there because their values
        // are made from the field.
        QTest::newRow("a price") << "PRECIO" << QStringList{"PRECIO", "PRECIOKEY"};
        // From ANA to Ana the value in NOMKEY stays the same, so that column is left out, while
        // EXACTKEY tells the two apart and has to be written.
        QTest::newRow("a name's case, which one key ignores")
            << "NOMBRE" << QStringList{"EXACTKEY", "NOMBRE"};
        QTest::newRow("the code") << "CODIGO" << QStringList{"CODIGO", "CODKEY"};
        // Columns of an array count from 1, so the sixth column is DIAS[5] in the buffer.
        QTest::newRow("an array element") << "DIAS_6" << QStringList{"DIAS_6"};
    }

    void putSetsWhatChanged() {
        QFETCH(QString, change);
        QFETCH(QStringList, written);
        QCOMPARE(addSample({QStringLiteral("C1"), QStringLiteral("ANA")}), ErrorCode::None);
        // Closes and opens the file again, which is why the record has to be read after it and not
        // before.
        logColumnWrites();
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        const std::map<QString, std::function<void()>> changes = {
            {"", [] {}},
            {"PRECIO", [] { sample.record.PRECIO = Decimal::fromString(QStringLiteral("9.99")); }},
            {"NOMBRE", [] { sample.record.NOMBRE = QStringLiteral("Ana"); }},
            {"CODIGO", [] { sample.record.CODIGO = QStringLiteral("C9"); }},
            {"DIAS_6", [] { sample.record.DIAS[5] = 99; }},
        };
        changes.at(change)();
        const QByteArray stored = bufferBytes();
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(columnsWritten(), written);
        // The add gave version 1 and this put makes it 2, also in the row where no column changed.
        QCOMPARE(rawRow(database_, QStringLiteral("SELECT ver FROM muestra")), QVariantList{qint64(2)});
        clear(sampleFile);
        QCOMPARE(get(sampleFile, RecordId(1)), ErrorCode::None);
        // Reading the row back whole shows that the columns left out of the update did hold what
        // the buffer held.
        QCOMPARE(bufferBytes(), stored);
        QCOMPARE(codesInOrder(sampleKey("EXACTKEY"), false), QStringList{sample.record.CODIGO.text()});
    }

    // A put writes the row whole where it cannot rely on the row holding what it last read or
    // wrote: after a rolled-back put, after a failed read of another record, and on a row holding
    // values another program wrote (only keyed since), which are then stored as the store writes
    // them.
    void putRewritesWholeWhatItCannotRelyOn_data() {
        QTest::addColumn<QString>("sql"); // run while the file is closed
        QTest::addColumn<bool>("rolledBack");
        QTest::addColumn<bool>("readOther");
        QTest::newRow("a rolled-back put") << "" << true << false;
        QTest::newRow("a failed read of another record")
            << "UPDATE muestra SET CANTIDAD = 5, ver = ver + 1 WHERE id = 2" << false << true; // damaged
        // Blanks at the end of the text and a NULL date read as an ordinary text and 0, so the
        // record looks unchanged in the buffer though the row is not as the store would write it.
        // That is why comparing buffers alone is not enough to leave columns out.
        QTest::newRow("another program's values")
            << "UPDATE muestra SET NOTA = 'n  ', FECHA = NULL WHERE id = 1" << false << false;
    }

    void putRewritesWholeWhatItCannotRelyOn() {
        QFETCH(QString, sql);
        QFETCH(bool, rolledBack);
        QFETCH(bool, readOther);
        fillNames({"ANA", "BETO"});
        if (!sql.isEmpty()) {
            close(sampleFile);
            rawSql(database_, sql);
            QCOMPARE(open(sampleFile), ErrorCode::None); // the values left as they are
        }
        logColumnWrites();
        QCOMPARE(get(sampleFile, RecordId(1)), ErrorCode::None);
        sample.record.NOMBRE = QStringLiteral("ZOE");
        if (rolledBack) {
            // After the rollback the table has the name ANA again while the buffer and the last
            // put say ZOE. A put that compared itself with that last write would leave the name
            // out and lose it.
            QCOMPARE(beginTransaction({&sampleFile}, 2), ErrorCode::None);
            QCOMPARE(put(sampleFile), ErrorCode::None);
            QCOMPARE(rollback(), ErrorCode::None);
        }
        if (readOther) {
            const QByteArray typed = bufferBytes();
            // The failed read must not replace the typed values, and the put below still goes to
            // record 1, as the last checks confirm.
            QCOMPARE(get(sampleFile, RecordId(2)), ErrorCode::InvalidDataFile);
            QCOMPARE(bufferBytes(), typed);
        }
        sample.record.PRECIO = Decimal::fromString(QStringLiteral("1.50"));
        QCOMPARE(put(sampleFile), ErrorCode::None);
        // All logged columns were set, including those whose values had not changed, which is how
        // a whole rewrite shows.
        QCOMPARE(columnsWritten(), loggedColumns());
        QCOMPARE(
            rawRow(database_, QStringLiteral("SELECT FECHA, NOTA = rtrim(NOTA) FROM muestra WHERE id = 1")),
            (QVariantList{qint64(0), qint64(1)}));
        // Finding the record by its new name shows that the key value was stored with it, and the
        // record number that it is the same row.
        clear(sampleFile);
        sample.record.NOMBRE = QStringLiteral("ZOE");
        QCOMPARE(get(sampleKey("NOMKEY")), ErrorCode::None);
        QCOMPARE(recordId(sampleFile), RecordId(1));
        QCOMPARE(sample.record.PRECIO.value(), Decimal::fromString(QStringLiteral("1.50")));
    }

    // Another station's change of a column this put leaves alone still counts: a watched put is
    // refused, an unwatched one writes its whole record over it, as before.
    void putAfterAnotherStationChangedOtherColumns_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("watched") << true;
        QTest::newRow("not watched") << false;
    }

    void putAfterAnotherStationChangedOtherColumns() {
        QFETCH(bool, watched);
        QCOMPARE(addSample({QStringLiteral("C1"), QStringLiteral("ANA")}), ErrorCode::None);
        if (watched)
            watch(sampleFile);
        QCOMPARE(get(sampleFile, RecordId(1)), ErrorCode::None);
        // Kept because the read in the other task overwrites the same buffer. Without putting it
        // back, the put below would carry FLAG 7 and the two cases could not be told apart.
        const QByteArray read = bufferBytes();
        QCOMPARE(inTask(*other_,
                        [] {
                            open(sampleFile);
                            get(sampleFile, RecordId(1));
                            sample.record.FLAG = 7;
                            return put(sampleFile);
                        }),
                 ErrorCode::None);
        std::memcpy(&sample, read.constData(), sizeof sample); // the other task shares the buffer
        sample.record.NOMBRE = QStringLiteral("MIO");
        QCOMPARE(put(sampleFile), watched ? ErrorCode::RecordChanged : ErrorCode::None);
        // Refused, the row keeps what the other task stored: ANA with flag 7. Not watched, the put
        // writes the flag it had read as well, so the 7 goes back to 0.
        QCOMPARE(rawRow(database_, QStringLiteral("SELECT NOMBRE, FLAG FROM muestra")),
                 watched ? (QVariantList{QStringLiteral("ANA"), qint64(7)})
                         : (QVariantList{QStringLiteral("MIO"), qint64(0)}));
    }

    // A put that changes nothing moves the version: another station's watch sees it.
    void putOfNothingChangedMovesTheWatch() {
        QCOMPARE(addSample({QStringLiteral("C1"), QStringLiteral("ANA")}), ErrorCode::None);
        // The other task reads under watch and then does nothing until the main task has written,
        // so the version it remembers is the one before the put.
        QCOMPARE(inTask(*other_,
                        [] {
                            open(sampleFile);
                            watch(sampleFile);
                            return get(sampleFile, RecordId(1));
                        }),
                 ErrorCode::None);
        QCOMPARE(get(sampleFile, RecordId(1)), ErrorCode::None);
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(inTask(*other_, [] { return put(sampleFile); }), ErrorCode::RecordChanged);
    }

    // A changed unique key value moves the record in that key alone, and a value another record
    // holds is refused with nothing written.
    void putOfAKeyField() {
        fillNames({"ANA", "BETO"});
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        // In small letters on purpose: the key ignores case, so c2 collides with C2 though the two
        // texts differ.
        sample.record.CODIGO = QStringLiteral("c2");
        QCOMPARE(put(sampleFile), ErrorCode::DuplicateKey);
        // Code and version are both as before, so the refused put left no trace in the row.
        QCOMPARE(rawRow(database_, QStringLiteral("SELECT CODIGO, ver FROM muestra WHERE id = 1")),
                 (QVariantList{QStringLiteral("C1"), qint64(1)}));
        // The refusal keeps the record current, so a corrected code can be put without reading
        // again.
        sample.record.CODIGO = QStringLiteral("C3");
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey("CODKEY"), false), (QStringList{"C2", "C3"}));
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), (QStringList{"C3", "C2"}));
        // The old code must be gone from the key along with the move; an entry left behind would
        // still find the record.
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::RecordNotFound);
    }

    void streamAndTransactions() {
        QCOMPARE(create(lineFile), ErrorCode::None);
        QCOMPARE(open(lineFile), ErrorCode::None);
        // Groups the adds that follow until flush; the count after it shows that the three records
        // arrived.
        QCOMPARE(stream(sampleFile), ErrorCode::None);
        fillNames({"A", "B", "C"});
        QCOMPARE(flush(sampleFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), 3);

        QCOMPARE(beginTransaction({&sampleFile, &lineFile}, 2), ErrorCode::None);
        // A second transaction inside an open one is refused with 5, and the first goes on
        // undisturbed, as the writes after it show.
        QCOMPARE(beginTransaction({&sampleFile}, 2), ErrorCode::AccessDenied);
        QCOMPARE(addSample({QStringLiteral("D")}), ErrorCode::None);
        line = {1, 1, {}};
        QCOMPARE(add(lineFile), ErrorCode::None);
        QCOMPARE(rollback(), ErrorCode::None);
        // Both files go back together: the record D and the line are gone, although each add had
        // reported success.
        QCOMPARE(records(sampleFile), 3);
        QCOMPARE(records(lineFile), 0);

        QCOMPARE(beginTransaction({&sampleFile, &lineFile}, 2), ErrorCode::None);
        // The rollback does not touch the buffers, so line still holds the values of the undone
        // add and can be added again as it is.
        QCOMPARE(add(lineFile), ErrorCode::None);
        QCOMPARE(addSample({QStringLiteral("E")}), ErrorCode::None);
        QCOMPARE(commit(), ErrorCode::None);
        QCOMPARE(records(sampleFile), 4);
        QCOMPARE(records(lineFile), 1);
        // Without an open transaction there is nothing to commit, and this too is reported as 5.
        QCOMPARE(commit(), ErrorCode::AccessDenied);
    }

    // ---- failures on purpose -------------------------------------------------------------------

    void refusedWritesChangeNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("add") << "add";
        QTest::newRow("put") << "put";
        QTest::newRow("remove") << "remove";
    }

    void refusedWritesChangeNothing() {
        QFETCH(QString, operation);
        QCOMPARE(addSample({QStringLiteral("A"), QStringLiteral("ANTES")}), ErrorCode::None);
        // The order through a key before the failures; compared again below, it shows that neither
        // the rows nor the key entries changed.
        const QStringList stored = codesInOrder(sampleKey("NOMKEY"), false);
        sample.record.CODIGO = QStringLiteral("A");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        const bool adding = operation == QLatin1String("add");
        // For an add the buffer gets a new code, since A would be refused as a duplicate and hide
        // the fault. The put and the remove work on the record just read.
        if (adding)
            prime({QStringLiteral("B")});
        sample.record.NOMBRE = QStringLiteral("DESPUES");
        const QByteArray typed = bufferBytes();
        const auto write = [&] {
            return adding                              ? add(sampleFile)
                   : operation == QLatin1String("put") ? put(sampleFile)
                                                       : remove(sampleFile);
        };
        // Two refusals in a row, so the test also sees that a failed write leaves things in a
        // state where the next one can fail in the same clean way.
        failNext(Fault::Write, 2,
                 {ErrorCode::FileSystemError, ENOSPC, QStringLiteral("No space left on device")});
        QCOMPARE(write(), ErrorCode::FileSystemError);
        // The description joins the armed text with the system's own number, 28 for ENOSPC, and
        // not with the store's code 90.
        QCOMPARE(errorDescription(), QStringLiteral("No space left on device (28)"));
        QCOMPARE(write(), ErrorCode::FileSystemError);
        QCOMPARE(bufferBytes(), typed);
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), stored);
        sample.record.CODIGO = QStringLiteral("A");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        QCOMPARE(sample.record.NOMBRE.text(), QStringLiteral("ANTES"));
        // Reading A above replaced the typed values, so they are put back; the third call then
        // writes just what the first two were asked to write.
        std::memcpy(&sample, typed.constData(), sizeof sample);
        QCOMPARE(write(), ErrorCode::None); // the third one goes through
    }

    void aFaultArmedAfterSomeWritesLetsThemThrough() {
        // Lets one write pass and refuses the one after it: A is stored, the first B fails, and
        // the second B goes through because the fault is used up.
        failAfter(Fault::Write, 1, 1, {ErrorCode::FileSystemError, ENOSPC, QStringLiteral("No space left on device")});
        QCOMPARE(addSample({QStringLiteral("A")}), ErrorCode::None);
        QCOMPARE(addSample({QStringLiteral("B")}), ErrorCode::FileSystemError);
        QCOMPARE(addSample({QStringLiteral("B")}), ErrorCode::None);
        QCOMPARE(records(sampleFile), 2);
    }

    void refusedCommitRollsTheFrameBack() {
        QCOMPARE(create(lineFile), ErrorCode::None);
        QCOMPARE(open(lineFile), ErrorCode::None);
        failNext(Fault::Commit, 1, {ErrorCode::FileLocked});
        QCOMPARE(beginTransaction({&sampleFile, &lineFile}, 2), ErrorCode::None);
        QCOMPARE(addSample({QStringLiteral("A")}), ErrorCode::None);
        line = {1, 1, {}};
        QCOMPARE(add(lineFile), ErrorCode::None);
        QCOMPARE(commit(), ErrorCode::FileLocked);
        // A commit that fails has already ended the transaction, so a program must not call
        // rollback after it; it can begin again at once, as is done below.
        QVERIFY(!inTransaction());
        QCOMPARE(records(sampleFile), 0);
        QCOMPARE(records(lineFile), 0);
        QCOMPARE(beginTransaction({&sampleFile, &lineFile}, 2), ErrorCode::None);
        QCOMPARE(add(lineFile), ErrorCode::None);
        QCOMPARE(commit(), ErrorCode::None);
        QCOMPARE(records(lineFile), 1);
    }

    // An index overwritten on disk: a read through it reports the key as damaged (46, not 36), so
    // does the first open of the database in a run, and a rebuild makes the keys again from the
    // rows alone, leaving the file whole.
    void aDamagedIndexIsADamagedKey() {
        // Enough records for the name key to be a real index with many entries; the leading zeros
        // make the first name in key order known in advance.
        QStringList names;
        for (int i = 0; i < 400; ++i)
            names << QStringLiteral("NOMBRE %1").arg(i, 4, 10, QLatin1Char('0'));
        fillNames(names);
        close(sampleFile);
        // Asks SQLite where the index begins. Pages are numbered from 1, so page 5 of 4096 bytes
        // starts at byte 16384.
        const QVariantList root = rawRow(
            database_, QStringLiteral("SELECT rootpage, (SELECT page_size FROM "
                                      "pragma_page_size) FROM sqlite_schema WHERE name = 'muestra_NOMKEY'"));
        QCOMPARE(root.size(), 2);
        QFile file(database_);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.seek((root[0].toLongLong() - 1) * root[1].toLongLong()));
        // Overwrites the start of the page, where SQLite keeps the header that says how the page
        // is to be read. The rows are on other pages and stay whole.
        file.write(QByteArray(12, '\xA5'));
        file.close();

        // Opened before the damage in this run: the read finds it.
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(setToStart(sampleKey("NOMKEY")), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::KeyFileMustBeRebuilt);
        close(sampleFile);
        // A database first opened damaged: the open finds it.
        QTemporaryDir other;
        // A copy under another path is a database that this run has not opened yet, so the check
        // made at the first open takes place again.
        QVERIFY(QFile::copy(database_, databasePath(other.path())));
        nameFiles(other.path());
        // The open reports 46 and still leaves the file open, which is what allows build to be
        // called on it.
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::KeyFileMustBeRebuilt);
        QCOMPARE(build(sampleFile), ErrorCode::None);
        QCOMPARE(setToStart(sampleKey("NOMKEY")), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(sample.record.NOMBRE.text(), QStringLiteral("NOMBRE 0000"));
        QCOMPARE(records(sampleFile), 400);
        close(sampleFile);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        close(sampleFile);
        // SQLite's own check of the whole file: one row saying ok means that the damaged page is
        // no longer part of any index.
        QCOMPARE(rawRow(databasePath(other.path()), QStringLiteral("PRAGMA integrity_check")),
                 QVariantList{QStringLiteral("ok")});
        // Gives the files their old names back, so that cleanup and the next calls work on the
        // directory of this test.
        nameFiles(dir_->path());
    }

    void refusedBuildLeavesTheFile() {
        fillNames({"B", "A"});
        close(sampleFile);
        rawSql(database_, QStringLiteral("DROP INDEX muestra_NOMKEY"));
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::KeyFileMustBeRebuilt);
        failNext(Fault::Build, 1, {ErrorCode::FileSystemError, EIO, QStringLiteral("Input/output error")});
        QCOMPARE(build(sampleFile), ErrorCode::FileSystemError);
        close(sampleFile);
        // Still 46 after the failed build: the missing index is not half made, and the file does
        // not pass for a whole one.
        QCOMPARE(open(sampleFile), ErrorCode::KeyFileMustBeRebuilt);
    }

    // Each kind of read: the armed one fails with the armed error and leaves the buffer and the
    // place in the order as they were, so the same read made again goes on from there.
    void aRefusedReadFailsOnceThenReadsGoOn_data() {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next in key order") << "next" << "B";
        QTest::newRow("previous in key order") << "previous" << "B";
        QTest::newRow("by key value") << "get" << "C";
        QTest::newRow("by position") << "position" << "C";
    }

    void aRefusedReadFailsOnceThenReadsGoOn() {
        QFETCH(QString, read);
        QFETCH(QString, expected);
        fillNames({"A", "B", "C"});
        const KeyDecl& names = sampleKey("NOMKEY");
        setToStart(names);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        QCOMPARE(next(sampleFile), ErrorCode::None);
        const Position third = position(sampleFile);
        // The three readings above end on the last name. "previous" starts from there and expects
        // B; the others go back to the first name, from which next gives B as well.
        if (read != QLatin1String("previous")) { // on the first name; "previous" stays on the last
            setToStart(names);
            QCOMPARE(next(sampleFile), ErrorCode::None);
        }
        if (read == QLatin1String("get"))
            sample.record.CODIGO = QStringLiteral("C3");
        // The same call is made twice, so the second one shows whether the failed one moved the
        // place: if it had, next would read C and not B.
        const auto readNow = [&] {
            return read == QLatin1String("next")       ? next(sampleFile)
                   : read == QLatin1String("previous") ? previous(sampleFile)
                   : read == QLatin1String("get")      ? get(sampleKey("CODKEY"))
                                                       : get(sampleFile, third);
        };
        // Taken after the code has been set for the read by key, because a failed read must keep
        // the value that the caller typed to search for.
        const QByteArray before = bufferBytes();
        failNext(Fault::Read, 1, {ErrorCode::FileSystemError, EIO, QStringLiteral("Input/output error")});
        QCOMPARE(readNow(), ErrorCode::FileSystemError);
        QCOMPARE(errorDescription(), QStringLiteral("Input/output error (5)"));
        QCOMPARE(bufferBytes(), before);
        QCOMPARE(readNow(), ErrorCode::None);
        QCOMPARE(sample.record.NOMBRE.text(), expected);
    }

    // ---- error codes ---------------------------------------------------------------------------

    void errorCodes_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<ErrorCode>("expected");
        const auto row = [](const char* name, int scenario, ErrorCode code) {
            QTest::newRow(name) << scenario << code;
        };
        // The number at the start of a name is the value of the code expected. The second argument
        // picks the case in runScenario, so rows and cases have to be kept in step.
        row("2 no database", 0, ErrorCode::FileNotFound);
        row("2 no table in the database", 1, ErrorCode::FileNotFound);
        row("5 add through a read-only open", 2, ErrorCode::AccessDenied);
        row("32 deny-all while another task has it open", 3, ErrorCode::FileLocked);
        row("32 open while another task has it deny-all", 4, ErrorCode::FileLocked);
        row("32 deny-write while another task writes", 5, ErrorCode::FileLocked);
        row("32 write while another task denies writers", 6, ErrorCode::FileLocked);
        row("32 frame held by another task beyond the wait", 7, ErrorCode::FileLocked);
        row("32 create while the file is open", 8, ErrorCode::FileLocked);
        row("33 next on an empty file", 9, ErrorCode::RecordNotAvailable);
        row("35 get by a value no record has", 10, ErrorCode::RecordNotFound);
        row("35 get by the position of a deleted record", 11, ErrorCode::RecordNotFound);
        row("36 not a database", 12, ErrorCode::InvalidDataFile);
        row("37 read a file that is not open", 13, ErrorCode::FileNotOpen);
        row("40 rewrite onto another record's unique key", 14, ErrorCode::DuplicateKey);
        row("46 declared keys differ", 15, ErrorCode::KeyFileMustBeRebuilt);
        row("46 key index dropped by another program", 16, ErrorCode::KeyFileMustBeRebuilt);
        row("47 declared layout differs", 17, ErrorCode::InvalidRecordDeclaration);
        row("47 table without a recorded layout", 18, ErrorCode::InvalidRecordDeclaration);
        row("52 opened twice in one task", 19, ErrorCode::FileAlreadyOpen);
        row("63 build while another task has it open", 20, ErrorCode::ExclusiveAccessRequired);
        row("63 pack while another task has it open", 21, ErrorCode::ExclusiveAccessRequired);
        row("88 position of another key", 22, ErrorCode::InvalidKeyLength);
        row("88 key without components", 23, ErrorCode::InvalidKeyLength);
        row("89 watched record changed by another task", 24, ErrorCode::RecordChanged);
        row("89 watched record deleted by another task", 25, ErrorCode::RecordChanged);
        row("90 lock file unusable", 26, ErrorCode::FileSystemError);
    }

    void errorCodes() {
        QFETCH(int, scenario);
        QFETCH(ErrorCode, expected);
        const ErrorCode got = runScenario(scenario);
        QCOMPARE(got, expected);
        // The code returned and the one kept as the last error have to agree, so each scenario
        // must end with the failing call or set the error again.
        QCOMPARE(errorCode(), expected);
        QCOMPARE(errorText().isEmpty(), false);
    }

private:
    static QStringList loggedColumns() {
        // In alphabetical order because columnsWritten() sorts by name; a full rewrite can then be
        // compared with this list as it stands.
        return {"CODIGO", "CODKEY", "DIAS_6", "EXACTKEY", "NOMBRE", "NOMKEY", "PRECIO", "PRECIOKEY"};
    }

    // Each update that sets one of loggedColumns() adds its name to table `written`.
    void logColumnWrites() {
        // The file is closed while the triggers are made, since they change the schema of a table
        // that the store would be using.
        close(sampleFile);
        QString sql = QStringLiteral("CREATE TABLE written (name TEXT);");
        for (const QString& column : loggedColumns())
            sql += QStringLiteral("CREATE TRIGGER log_%1 AFTER UPDATE OF \"%1\" ON muestra BEGIN INSERT INTO "
                                  "written VALUES ('%1'); END;")
                       .arg(column);
        rawSql(database_, sql);
        QCOMPARE(open(sampleFile), ErrorCode::None);
    }

    QStringList columnsWritten() const {
        // With no rows group_concat gives NULL, which coalesce turns into an empty text; skipping
        // empty parts then yields an empty list and not a list with one blank name.
        const QVariantList names =
            rawRow(database_, QStringLiteral("SELECT coalesce(group_concat(name, ' '), '') FROM "
                                             "(SELECT name FROM written ORDER BY name)"));
        return names.value(0).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    ErrorCode openInOtherTask(OpenMode mode) {
        return inTask(*other_, [&] { return open(sampleFile, mode); });
    }

    // Each case starts from the open, empty file that init leaves, makes the state it needs and
    // returns the code of the call under test. Results of the preparing calls are mostly ignored,
    // so a broken preparation shows as a wrong final code.
    ErrorCode runScenario(int scenario) {
        const OpenMode denyAll{Access::ReadWrite, Share::DenyAll};
        const OpenMode denyWrite{Access::ReadOnly, Share::DenyWrite};
        switch (scenario) {
        case 0:
            // The folder does not exist, so there is no database to open, as against the next
            // case, where the database is there and its table is not.
            setFileName(lineFile, recordFileName(dir_->filePath("nada/orvanel.db"), "detalle"));
            return open(lineFile);
        case 1:
            return open(lineFile);
        case 2:
            close(sampleFile);
            open(sampleFile, {Access::ReadOnly, Share::DenyNone});
            return addSample({QStringLiteral("X")});
        case 3:
            // The other task opens before the main one closes, and the main task has to close its
            // own open first; otherwise the refusal would be 52 for a second open and not 32.
            openInOtherTask({});
            close(sampleFile);
            return open(sampleFile, denyAll);
        case 4:
            // Here the main task has to let go before the other asks for the file alone; its own
            // shared open would refuse that.
            close(sampleFile);
            openInOtherTask(denyAll);
            return open(sampleFile);
        case 5:
            openInOtherTask({});
            close(sampleFile);
            return open(sampleFile, denyWrite);
        case 6:
            close(sampleFile);
            openInOtherTask(denyWrite);
            return open(sampleFile);
        case 7:
            return frameBeyondWait();
        case 8:
            return create(sampleFile);
        case 9:
            setToStart(sampleKey("NOMKEY"));
            return next(sampleFile);
        case 10:
            addSample({QStringLiteral("A")});
            sample.record.CODIGO = QStringLiteral("B");
            return get(sampleKey("CODKEY"));
        case 11: {
            addSample({QStringLiteral("A")});
            const Position gone = position(sampleFile);
            remove(sampleFile);
            return get(sampleFile, gone);
        }
        case 12:
            close(sampleFile);
            // 8192 bytes without the header that SQLite puts at the start of a file, so it cannot
            // be taken for a database.
            writeFile(database_, QByteArray(8192, 'x'));
            return open(sampleFile);
        case 13:
            close(sampleFile);
            return next(sampleFile);
        case 14:
            addSample({QStringLiteral("A")});
            addSample({QStringLiteral("B")});
            // The current record is B, and a equals A for this key, so the put would give two
            // records one unique value.
            sample.record.CODIGO = QStringLiteral("a");
            return put(sampleFile);
        case 15:
            close(sampleFile);
            return open(sampleOtherKeys);
        case 16:
            close(sampleFile);
            rawSql(database_, QStringLiteral("DROP INDEX muestra_NOMKEY"));
            return open(sampleFile);
        case 17:
            close(sampleFile);
            return open(sampleOtherLayout);
        case 18:
            close(sampleFile);
            // The table and its rows are still there; what is missing is the store's own note of
            // the layout they were written with, and without it the declaration cannot be
            // confirmed.
            rawSql(database_, QStringLiteral("DELETE FROM orv_files"));
            return open(sampleFile);
        case 19:
            return open(sampleFile);
        case 20:
            openInOtherTask({});
            return build(sampleFile);
        case 21:
            openInOtherTask({});
            return pack(sampleFile);
        case 22:
            addSample({QStringLiteral("A")});
            // A position belongs to the key it was taken from. Passed to another key it is
            // refused, not read as some value of that key.
            return setToPosition(sampleKey("CODKEY"), position(sampleKey("NOMKEY")));
        case 23:
            return create(keylessKeyFile());
        case 24:
            return watchedThenChanged(false);
        case 25:
            return watchedThenChanged(true);
        case 26:
            close(sampleFile);
            // A directory takes the place of the lock file, so it can be neither opened nor
            // created as a file. This works without changing permissions, which would not stop a
            // superuser.
            QFile::remove(database_ + QStringLiteral(".lock"));
            QDir().mkpath(database_ + QStringLiteral(".lock"));
            return open(sampleFile);
        }
        return ErrorCode::None;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static const FileDecl& keylessKeyFile() {
        // Both declarations are static because the file refers to the array of keys and the store
        // is handed references to the file; neither may go away when the function returns.
        static const KeyDecl keys[] = {{"VACIA", {}, false, true, false, nullptr}};
        static const FileDecl file = {"vacia", "VAC", sizeof(Line), lineFile.fields,
                                      keys,    &line, sizeof(Line)};
        // Shares the name of lineFile so that the create gets as far as looking at the keys. It is
        // refused there, because the key VACIA has no components.
        setFileName(file, fileName(lineFile));
        return file;
    }

    ErrorCode frameBeyondWait() {
        // The other task begins a transaction and keeps it while the main task runs again, which
        // is possible since a transaction belongs to a task.
        inTask(*other_, [&] {
            open(sampleFile);
            return beginTransaction({&sampleFile}, 1);
        });
        QElapsedTimer waited;
        waited.start();
        const ErrorCode code = beginTransaction({&sampleFile}, 1);
        // Wrapped in a lambda because the macro returns without a value and this function returns
        // a code. The wait asked for is 1 second, checked with a little room.
        [&] { QVERIFY(waited.elapsed() >= 900); }();
        inTask(*other_, [] { return commit(); });
        // Once the other task has committed, the same call succeeds, so the refusal came from that
        // transaction and nothing else.
        [&] { QCOMPARE(beginTransaction({&sampleFile}, 1), ErrorCode::None); }();
        rollback();
        // The calls after the refusal have replaced the last error, and errorCodes() compares it,
        // so the code is set again.
        setCurrentError({code});
        return code;
    }

    ErrorCode watchedThenChanged(bool deleted) {
        addSample({QStringLiteral("W"), QStringLiteral("ANTES")});
        // Watching is asked for before the read, since it is the read that notes the version to
        // compare with at the put.
        watch(sampleFile);
        get(sampleKey("CODKEY"));
        inTask(*other_, [&] {
            open(sampleFile);
            get(sampleKey("CODKEY"));
            sample.record.NOMBRE = QStringLiteral("OTRO");
            // The other task finds the record because the shared buffer still holds the code W
            // from the main task's add.
            return deleted ? remove(sampleFile) : put(sampleFile);
        });
        sample.record.NOMBRE = QStringLiteral("MIO");
        return put(sampleFile);
    }

private slots:
    // ---- tasks ---------------------------------------------------------------------------------

    void fileOpenedAgainOnANewTask() {
        fillNames({"A", "B"});
        QCOMPARE(openInOtherTask({}), ErrorCode::None);
        QCOMPARE(inTask(*other_, [] { return records(sampleFile); }), 2);
        // Opens are counted for each task: closing the file in one leaves it open in the other,
        // which the next two checks use.
        QCOMPARE(inTask(*other_, [] { return close(sampleFile); }), ErrorCode::None);
        QVERIFY(isOpen(sampleFile));
        QCOMPARE(records(sampleFile), 2);
    }

    // A held number excludes every other hold of that number of that file, in this task or
    // another, and nothing else: not the file's other numbers, not that number of another file,
    // not the file's share modes. Given up, the number is free again; moved, it stays held.
    void numberHolds_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("a sale number") << 7;
        // The two ends of the 32-bit range would show a number that is shifted or negated on the
        // way to the lock and so meets another one.
        QTest::newRow("the lowest") << std::numeric_limits<std::int32_t>::min();
        QTest::newRow("the highest") << std::numeric_limits<std::int32_t>::max();
    }
    void numberHolds() {
        QFETCH(int, number);
        NumberHold held;
        QCOMPARE(holdNumber(sampleFile, number, held), ErrorCode::None);
        QCOMPARE(held.number(), number);
        NumberHold other;
        QCOMPARE(holdNumber(sampleFile, number, other), ErrorCode::FileLocked);
        // After a refusal the hold object stays empty, so it can be passed again to the next calls
        // and gives up nothing when it goes.
        QVERIFY(!other.held());
        QCOMPARE(inTask(*other_, [&] { return holdNumber(sampleFile, number, other); }), ErrorCode::FileLocked);
        // In 64 bits the neighbours of the lowest and highest numbers do not overflow. For
        // -2147483648 both the number below and the negated one fall outside 32 bits and are
        // skipped, leaving -2147483647 to be tried.
        const std::int64_t wide = number;
        for (const std::int64_t neighbour : {wide - 1, wide + 1, -wide}) {
            if (neighbour != wide && std::in_range<std::int32_t>(neighbour))
                QCOMPARE(holdNumber(sampleFile, std::int32_t(neighbour), other), ErrorCode::None);
        }
        // The table of this file has not been created in this test, so holding a number needs the
        // name of the file and not the file itself.
        QCOMPARE(holdNumber(lineFile, number, other), ErrorCode::None);
        close(sampleFile);
        // An open that shuts out all others still succeeds while the number is held, so holds and
        // share modes do not meet.
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::None);
        NumberHold moved = std::move(held);
        // Moving leaves the source empty and keeps the number held throughout; the refusal just
        // below shows that there is no moment in which it is free.
        QVERIFY(!held.held());
        QCOMPARE(moved.number(), number);
        QCOMPARE(holdNumber(sampleFile, number, other), ErrorCode::FileLocked);
        moved.release();
        QCOMPARE(holdNumber(sampleFile, number, other), ErrorCode::None);
    }

    void recoverWaitsForTheHolder() {
        close(sampleFile);
        QCOMPARE(openInOtherTask({Access::ReadWrite, Share::DenyAll}), ErrorCode::None);
        // With this option an open that finds the file taken tries again for about a second before
        // it gives up, which the elapsed time confirms.
        sendOption(sampleFile, QStringLiteral("Recover=1"));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(open(sampleFile), ErrorCode::FileLocked);
        QVERIFY(waited.elapsed() >= 900);
        inTask(*other_, [] { return close(sampleFile); });
        QCOMPARE(open(sampleFile), ErrorCode::None);
    }

    void driverOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        QTest::newRow("held status") << "HELD"
                                     << "OFF";
        QTest::newRow("held status in any case") << "held"
                                                 << "OFF";
        // Options of the old driver that programs still send. They are accepted in any case with
        // an empty answer and no error, so such a program runs on.
        for (const char* option : {"QUICKSCAN=on", "QUICKSCAN=off", "Recover=10", "RECOVER=1", "RECOVER=0",
                                   "FULLBUILD=on", "IGNORESTATUS=ON", "IGNORESTATUS=OFF"})
            QTest::newRow(option) << option << "";
    }

    void driverOptions() {
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QCOMPARE(sendOption(sampleFile, option), answer);
        QCOMPARE(errorCode(), ErrorCode::None);
    }

    // ---- another program writing the tables ----------------------------------------------------

    void otherProgramWrites_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("nameOrder");
        QTest::newRow("rewrite moves the record in its key")
            << "UPDATE muestra SET NOMBRE = 'zz' WHERE CODIGO = 'C1'" << QStringList{"C2", "C3", "C1"};
        // The inserted row brings no key values. They are worked out when the file is opened, and
        // since case is ignored bb falls between AA and BC.
        QTest::newRow("insert without key columns is found by its keys")
            << "INSERT INTO muestra (CODIGO, NOMBRE) VALUES ('T1', 'bb')"
            << QStringList{"C1", "T1", "C2", "C3"};
        QTest::newRow("delete") << "DELETE FROM muestra WHERE CODIGO = 'C2'" << QStringList{"C1", "C3"};
    }

    void otherProgramWrites() {
        QFETCH(QString, sql);
        QFETCH(QStringList, nameOrder);
        fillNames({"AA", "BC", "CC"});
        close(sampleFile);
        rawSql(database_, sql);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), nameOrder);
        for (const QString& code : nameOrder) {
            // Small letters find each record through the code key, so the key values made at the
            // open follow the same rule as those the store writes.
            sample.record.CODIGO = code.toLower();
            QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        }
    }

    void otherProgramRewriteMovesTheWatch() {
        fillNames({"AA"});
        watch(sampleFile);
        sample.record.CODIGO = QStringLiteral("C1");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        // The other program does not touch the version column itself, and its change is noticed
        // all the same.
        rawSql(database_, QStringLiteral("UPDATE muestra SET NOMBRE = 'otro'"));
        QCOMPARE(put(sampleFile), ErrorCode::RecordChanged);
    }

    // Rows another program inserts or rewrites while the file is open have no key values yet; a
    // write that a unique key guards computes them first.
    void aUniqueKeyHoldsAgainstRowsAnotherProgramWroteWhileOpen_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("write"); // add, put, duplicate
        const QString insert = QStringLiteral("INSERT INTO muestra (CODIGO, NOMBRE) VALUES ('EXT1', 'x')");
        const QString rewrite = QStringLiteral("UPDATE muestra SET CODIGO = 'EXT1' WHERE CODIGO = 'C2'");
        QTest::newRow("add onto an inserted row") << insert << "add";
        QTest::newRow("rewrite onto an inserted row") << insert << "put";
        QTest::newRow("duplicate() sees an inserted row") << insert << "duplicate";
        QTest::newRow("add onto a rewritten row") << rewrite << "add";
        QTest::newRow("rewrite onto a rewritten row") << rewrite << "put";
    }

    void aUniqueKeyHoldsAgainstRowsAnotherProgramWroteWhileOpen() {
        QFETCH(QString, sql);
        QFETCH(QString, write);
        fillNames({"AA", "BB"});
        // The file stays open while the other program writes, so there is no open afterwards that
        // could work out the missing key values.
        rawSql(database_, sql);
        if (write == QLatin1String("put")) {
            sample.record.CODIGO = QStringLiteral("C1");
            QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
            // Written ext1 against the stored EXT1, so the refusal depends on the key value
            // computed for that row and not on comparing the column's text.
            sample.record.CODIGO = QStringLiteral("ext1");
            QCOMPARE(put(sampleFile), ErrorCode::DuplicateKey);
        } else {
            prime({QStringLiteral("ext1")});
            if (write == QLatin1String("add"))
                QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
            else
                QVERIFY(duplicate(sampleKey("CODKEY")));
        }
        // One row in all: the refused write added none, and the row of the other program was not
        // removed to make room.
        QCOMPARE(
            rawRow(database_, QStringLiteral("SELECT count(*) FROM muestra WHERE upper(CODIGO) = 'EXT1'")),
            QVariantList{qint64(1)});
        prime({QStringLiteral("EXT1")});
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None); // keyed now
        QCOMPARE(sample.record.CODIGO.text(), QStringLiteral("EXT1"));
        // A code that nobody has must still go through, so the guard refuses real duplicates and
        // not any write after a foreign one.
        prime({QStringLiteral("C9")});
        QCOMPARE(add(sampleFile), ErrorCode::None); // other values are written as before
    }

    // Two records with one value of a unique key (another program wrote them, with or without the
    // key's index) are both kept; the file opens and builds, and says which records they are.
    void aDuplicateAnotherProgramWroteNeverStopsTheFile_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<ErrorCode>("opened");
        QTest::newRow("inserted while the file was closed")
            << "INSERT INTO muestra (CODIGO, NOMBRE) VALUES ('C1', 'bb')" << ErrorCode::None;
        // With the index gone SQLite lets the copied key value in, so two rows carry the same
        // complete key. In the row before, the key value is left out and has to be worked out at
        // the open.
        QTest::newRow("inserted with the key's index dropped")
            << "DROP INDEX muestra_CODKEY; INSERT INTO muestra (CODIGO, NOMBRE, CODKEY) "
               "SELECT CODIGO, 'bb', CODKEY FROM muestra"
            << ErrorCode::KeyFileMustBeRebuilt;
    }

    void aDuplicateAnotherProgramWroteNeverStopsTheFile() {
        QFETCH(QString, sql);
        QFETCH(ErrorCode, opened);
        fillNames({"AA"});
        close(sampleFile);
        rawSql(database_, sql);
        QCOMPARE(open(sampleFile), opened);
        close(sampleFile);
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), opened);
        QCOMPARE(build(sampleFile), ErrorCode::None);
        // The build succeeds and reports the clash as a finding with both record numbers, since it
        // cannot decide which of the two is right.
        const QStringList found = findings(sampleFile);
        QCOMPARE(found.size(), 1);
        QVERIFY2(
            found.front().startsWith(QStringLiteral("Records 1 and 2 share the value of key MUE:CODKEY")),
            qPrintable(found.front()));
        close(sampleFile);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), std::int64_t(2));
        // Both records are listed under their own names, AA and bb; just their codes are equal.
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), (QStringList{"C1", "C1"}));
        prime({QStringLiteral("C1")});
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        // Asking by the shared code gives the first of the two, and the second can still be
        // reached by its number. Giving it a free code with an ordinary put brings it back into
        // the key.
        QCOMPARE(recordId(sampleFile), RecordId(1));
        QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
        QCOMPARE(get(sampleFile, RecordId(2)), ErrorCode::None);
        sample.record.CODIGO = QStringLiteral("C2"); // the second one mended in the program
        QCOMPARE(put(sampleFile), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey("CODKEY"), false), (QStringList{"C1", "C2"}));
    }

    void otherProgramValues_data() {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("precio"); // as read; empty: the field cannot hold the value
        QTest::addColumn<int>("cantidad");
        QTest::newRow("more places round half away from zero") << "PRECIO = 1.005"
                                                               << "1.01" << 3;
        QTest::newRow("a whole number in a decimal") << "PRECIO = 7"
                                                     << "7.00" << 3;
        QTest::newRow("a number written as text") << "CANTIDAD = '12'"
                                                  << "2.50" << 12;
        QTest::newRow("a decimal beyond its digits") << "PRECIO = 1e10"
                                                     << "" << 0;
        QTest::newRow("a half above the largest DECIMAL(11,2)") << "PRECIO = 999999999.995"
                                                                << "" << 0;
        QTest::newRow("a SHORT beyond its range") << "CANTIDAD = 40000"
                                                  << "" << 0;
        QTest::newRow("a text in a numeric column") << "FLAG = 'si'"
                                                    << "" << 0;
    }

    // A value the field cannot hold is never read as another number: the record stays in the table
    // as it was written until someone corrects it, gives 36 when read in physical order, is out of
    // the keys (no list stops at it), and the open and the build name it; its code stays taken.
    void otherProgramValues() {
        QFETCH(QString, assignment);
        QFETCH(QString, precio);
        QFETCH(int, cantidad);
        SampleValues values{QStringLiteral("C1")};
        values.precio = QStringLiteral("2.50");
        values.cantidad = 3;
        QCOMPARE(addSample(values), ErrorCode::None);
        close(sampleFile);
        rawSql(database_, QStringLiteral("UPDATE muestra SET ") + assignment);
        const QString columns = QStringLiteral("SELECT PRECIO, CANTIDAD, FLAG FROM muestra");
        // The raw values right after the foreign write. They are compared again after the open and
        // after the build, to show that neither rounds, clears or corrects them.
        const QVariantList written = rawRow(database_, columns);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        prime({QStringLiteral("C1"), QStringLiteral("ANTES")});
        const QByteArray before = bufferBytes();
        // When the field can hold the value, the record reads normally and the test ends here; all
        // that follows is about values that do not fit.
        if (!precio.isEmpty()) {
            QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
            QCOMPARE(sample.record.PRECIO.value().toString(), precio);
            QCOMPARE(std::int16_t(sample.record.CANTIDAD), std::int16_t(cantidad));
            return;
        }
        // The record is out of this key for reading, and yet duplicate() below says that its code
        // is taken. Both have to hold, or a new record could take over the code of one awaiting
        // correction.
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::RecordNotFound);
        setToStart(sampleKey("NOMKEY"));
        QCOMPARE(next(sampleFile), ErrorCode::RecordNotAvailable);
        QCOMPARE(bufferBytes(), before);
        QVERIFY(duplicate(sampleKey("CODKEY")));
        setToStart(sampleFile);
        // In physical order the record is met and reported as 36. The buffer keeps its content, so
        // no partly read record can be taken for a good one.
        QCOMPARE(next(sampleFile), ErrorCode::InvalidDataFile);
        QCOMPARE(bufferBytes(), before);
        QCOMPARE(rawRow(database_, columns), written);
        // The first word of the assignment is the column: "PRECIO = 1e10" gives PRECIO, the field
        // the finding must name.
        const QString field = assignment.section(QLatin1Char(' '), 0, 0);
        const auto namesTheField = [&field](const QStringList& found) {
            return found.size() == 1 &&
                   found.front().startsWith(QStringLiteral("Record 1: its field ") + field);
        };
        QVERIFY2(namesTheField(findings(sampleFile)), qPrintable(findings(sampleFile).join(u'|')));
        prime({QStringLiteral("c1")});
        QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
        close(sampleFile);
        // The file is opened for this task alone and built, to check that making the keys again
        // neither drops the record nor lets its code go free.
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::None);
        QCOMPARE(build(sampleFile), ErrorCode::None);
        QVERIFY2(namesTheField(findings(sampleFile)), qPrintable(findings(sampleFile).join(u'|')));
        QCOMPARE(rawRow(database_, columns), written);
        prime({QStringLiteral("c1")});
        QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
        close(sampleFile);
        // Corrects all three columns, whichever the row had spoiled. At the next open the record
        // is back in its keys and reads 4.50.
        rawSql(database_, QStringLiteral("UPDATE muestra SET PRECIO = 4.5, CANTIDAD = 1, FLAG = 0"));
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        QCOMPARE(sample.record.PRECIO.value().toString(), QStringLiteral("4.50"));
    }

    // A row another program inserted with a value its field cannot hold has its keys all the same.
    void anUnfitRowAnotherProgramInsertedKeepsItsKey() {
        rawSql(database_,
               QStringLiteral("INSERT INTO muestra (CODIGO, NOMBRE, CANTIDAD) VALUES ('X1', 'a', 40000)"));
        prime({QStringLiteral("x1")});
        QCOMPARE(add(sampleFile), ErrorCode::DuplicateKey);
        QCOMPARE(records(sampleFile), std::int64_t(1));
        prime({QStringLiteral("X2")});
        QCOMPARE(add(sampleFile), ErrorCode::None);
    }

    void createIfMissingLeavesAStoredTableAlone() {
        fillNames({"AA", "BB"});
        close(sampleFile);
        // The table is found and left with its two records, where create would have started an
        // empty one.
        QCOMPARE(createIfMissing(sampleFile), ErrorCode::None);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(records(sampleFile), std::int64_t(2));
        QCOMPARE(createIfMissing(lineFile), ErrorCode::None);
        QCOMPARE(open(lineFile), ErrorCode::None);
        QCOMPARE(records(lineFile), std::int64_t(0));
        QCOMPARE(createIfMissing(lineFile), ErrorCode::None); // while open: nothing disturbed
    }

    // A missing folder may be a share that is not mounted: nothing is made there.
    void creatingInAMissingFolderMakesNoFolder() {
        const QString folder = dir_->filePath(QStringLiteral("red/tienda"));
        setFileName(lineFile, recordFileName(databasePath(folder), QStringLiteral("detalle")));
        QCOMPARE(create(lineFile), ErrorCode::FileNotFound);
        QCOMPARE(createIfMissing(lineFile), ErrorCode::FileNotFound);
        // Looks at the upper folder too, since a call that made the whole path would have left
        // that one behind as well.
        QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("red"))));
        nameFiles(dir_->path());
    }

    // Write-protected means no write permission for anyone: refused even to a superuser.
    void aWriteProtectedDatabaseRefusesReadWriteOpens() {
        fillNames({"AA"});
        close(sampleFile);
        QFile file(database_);
        const QFile::Permissions permissions = file.permissions();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The codes are collected first and compared after the permissions are back. A failing
        // comparison returns at once, and would otherwise leave a protected file for the cleanup
        // to deal with.
        const ErrorCode readWrite = open(sampleFile);
        const ErrorCode readOnly = open(sampleFile, {Access::ReadOnly, Share::DenyNone});
        const std::int64_t count = records(sampleFile);
        close(sampleFile);
        QVERIFY(file.setPermissions(permissions));
        QCOMPARE(readWrite, ErrorCode::AccessDenied);
        QCOMPARE(readOnly, ErrorCode::None);
        QCOMPARE(count, std::int64_t(1));
        // With the permissions restored the same open succeeds, so the refusal left nothing behind
        // that would keep the file closed.
        QCOMPARE(open(sampleFile), ErrorCode::None);
    }

    // ---- maintenance ---------------------------------------------------------------------------

    void buildReportsEveryKey() {
        fillNames({"C", "A", "B"});
        close(sampleFile);
        rawSql(database_, QStringLiteral("DROP INDEX muestra_NOMKEY"));
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::KeyFileMustBeRebuilt);
        QStringList reported;
        QCOMPARE(build(sampleFile,
                       [&](const KeyDecl& key, int percent) {
                           // Returning true lets the build go on. Although a single index was
                           // dropped, all six keys are reported, so the build makes each of them
                           // again and not just the missing one.
                           reported << QStringLiteral("%1 %2").arg(key.name).arg(percent);
                           return true;
                       }),
                 ErrorCode::None);
        QCOMPARE(reported, (QStringList{"CODKEY 100", "NOMKEY 100", "PRECIOKEY 100", "FECKEY 100",
                                        "MIXKEY 100", "EXACTKEY 100"}));
        close(sampleFile);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), (QStringList{"C2", "C3", "C1"}));
    }

    // The open-or-create recovery rebuilds the keys through the shared open that reported 46.
    void buildThroughASharedOpenWhenAlone() {
        fillNames({"B", "A"});
        close(sampleFile);
        rawSql(database_, QStringLiteral("DROP INDEX muestra_NOMKEY"));
        QCOMPARE(open(sampleFile), ErrorCode::KeyFileMustBeRebuilt);
        QCOMPARE(build(sampleFile), ErrorCode::None);
        // The build needs the file for itself while it runs. That the other task can open it
        // afterwards shows that the shared mode was given back.
        QCOMPARE(openInOtherTask({}), ErrorCode::None); // the file is shared again
        close(sampleFile);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        QCOMPARE(codesInOrder(sampleKey("NOMKEY"), false), (QStringList{"C2", "C1"}));
    }

    void cancelledBuildLeavesTheFile() {
        fillNames({"C", "A"});
        close(sampleFile);
        rawSql(database_, QStringLiteral("DROP INDEX muestra_NOMKEY"));
        open(sampleFile, {Access::ReadWrite, Share::DenyAll});
        // Returning false from the first report cancels the build. The result is 46 and not
        // success, because the file still lacks its index, and the reopening confirms it.
        QCOMPARE(build(sampleFile, [](const KeyDecl&, int) { return false; }),
                 ErrorCode::KeyFileMustBeRebuilt);
        close(sampleFile);
        QCOMPARE(open(sampleFile), ErrorCode::KeyFileMustBeRebuilt);
    }

    void packKeepsRecords() {
        fillNames({"A", "B", "C", "D"});
        sample.record.CODIGO = QStringLiteral("C2");
        get(sampleKey("CODKEY"));
        // Leaves a gap in the middle of the file, so the pack has something to close up and an
        // order to keep.
        remove(sampleFile);
        close(sampleFile);
        // Packing needs the file without other users, so it is opened again with all sharing
        // denied.
        QCOMPARE(open(sampleFile, {Access::ReadWrite, Share::DenyAll}), ErrorCode::None);
        QCOMPARE(pack(sampleFile), ErrorCode::None);
        QCOMPARE(codesInPhysicalOrder(), (QStringList{"C1", "C3", "C4"}));
    }

    void convertKeepsRecordsFieldByField() {
        close(sampleFile);
        QCOMPARE(create(sampleOtherLayout), ErrorCode::None);
        QCOMPARE(open(sampleOtherLayout), ErrorCode::None);
        // The older declaration uses the same buffer, so most fields can be set through the
        // current one; the price is packed separately because its places differ.
        prime({QStringLiteral("V"), QStringLiteral("VIEJO")});
        // The older program's field held three places.
        QVERIFY(
            encodePacked(sample.record.PRECIO.bytes, 11, 3, Decimal::fromString(QStringLiteral("12.345"))));
        QCOMPARE(add(sampleOtherLayout), ErrorCode::None);
        close(sampleOtherLayout);
        // The table now has the older layout, so the current declaration is refused until convert
        // has run.
        QCOMPARE(open(sampleFile), ErrorCode::InvalidRecordDeclaration);
        QCOMPARE(convert(sampleFile), ErrorCode::None);
        QCOMPARE(open(sampleFile), ErrorCode::None);
        sample.record.CODIGO = QStringLiteral("V");
        QCOMPARE(get(sampleKey("CODKEY")), ErrorCode::None);
        QCOMPARE(sample.record.NOMBRE.text(), QStringLiteral("VIEJO"));
        // The value is carried over as a number and not as bytes: 12.345 with three places becomes
        // 12.35 with two, the half rounded away from zero. Copying the packed digits would have
        // given 123.45.
        QCOMPARE(sample.record.PRECIO.value(), Decimal::fromString(QStringLiteral("12.35")));
        QCOMPARE(addSample({QStringLiteral("N")}), ErrorCode::None);
        // The converted record kept number 1, and numbering goes on after it.
        QCOMPARE(recordId(sampleFile), 2);
    }

    void convertCreatesAMissingFile() {
        // With no table to convert, the result is an empty file under the current declaration, so
        // a caller need not check beforehand.
        QCOMPARE(convert(lineFile), ErrorCode::None);
        QCOMPARE(open(lineFile), ErrorCode::None);
        QCOMPARE(records(lineFile), 0);
    }

    // ---- damage --------------------------------------------------------------------------------

    void damagedDatabase_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("measure");
        QTest::newRow("truncated to a third") << "truncate" << 3;
        QTest::newRow("truncated to two pages") << "pages" << 2;
        QTest::newRow("header overwritten") << "header" << 0;
        // Here the measure is the seed of the damage, so the twelve rows spoil different places
        // and each one does the same on every run.
        for (int measure = 1; measure <= 12; ++measure)
            QTest::newRow(qPrintable(QStringLiteral("page bytes overwritten %1").arg(measure)))
                << "bytes" << measure;
    }

    void damagedDatabase() {
        QFETCH(QString, damage);
        QFETCH(int, measure);
        std::map<QString, QByteArray> written;
        QCOMPARE(stream(sampleFile), ErrorCode::None);
        for (int i = 0; i < 400; ++i) {
            SampleValues values{QStringLiteral("K%1").arg(i),
                                QStringLiteral("Nombre número %1").arg(i * 7919 % 400),
                                i % 3,
                                QStringLiteral("%1.25").arg(i),
                                i % 5,
                                i,
                                QStringLiteral("0"),
                                i,
                                QStringLiteral("n%1").arg(i),
                                QString(i % 60, QLatin1Char('m'))};
            QCOMPARE(addSample(values), ErrorCode::None);
            // Keeps the exact bytes of each record under its code, the reference that any later
            // read is compared with.
            written[values.codigo] = bufferBytes();
        }
        QCOMPARE(flush(sampleFile), ErrorCode::None);
        close(sampleFile);
        damageFile(damage, measure);
        const ErrorCode opened = open(sampleFile);
        const std::vector<ErrorCode> reported = {ErrorCode::InvalidDataFile, ErrorCode::KeyFileMustBeRebuilt,
                                                 ErrorCode::InvalidRecordDeclaration,
                                                 ErrorCode::FileSystemError, ErrorCode::FileNotFound};
        // A damaged file may be refused at the open, but with one of the listed codes. With 46 the
        // file is still open for reading, so the reads are checked as after a normal open.
        if (opened != ErrorCode::None && opened != ErrorCode::KeyFileMustBeRebuilt) {
            QVERIFY2(std::find(reported.begin(), reported.end(), opened) != reported.end(),
                     qPrintable(errorDescription()));
            return;
        }
        // First in physical order, which uses the rows alone, and then through four keys, since
        // the damage may have hit a row, an index or both.
        checkEveryRead(written, nullptr);
        for (const char* key : {"CODKEY", "NOMKEY", "PRECIOKEY", "FECKEY"})
            checkEveryRead(written, &sampleKey(key));
    }

private:
    void damageFile(const QString& damage, int measure) {
        QFile file(database_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == QLatin1String("truncate")) {
            QVERIFY(file.resize(size / measure));
        } else if (damage == QLatin1String("pages")) {
            QVERIFY(file.resize(4096 * measure));
        } else if (damage == QLatin1String("header")) {
            // The first 100 bytes are the header of an SQLite database, so the file is no longer
            // recognised though the pages after it are whole.
            file.write(QByteArray(100, '\x5A'));
        } else {
            QRandomGenerator random(static_cast<quint32>(measure));
            for (int i = 0; i < 8; ++i) {
                // Starts after the first 4096 bytes, so the header stays readable and the damage
                // falls among the data. Taking off 16 at the end keeps the whole patch inside the
                // file and its size unchanged.
                file.seek(4096 + random.bounded(size - 4096 - 16));
                QByteArray noise(16, '\0');
                for (char& c : noise)
                    c = static_cast<char>(random.bounded(256));
                file.write(noise);
            }
        }
    }

    // Every record a read returns is one that was written, byte for byte; failures are error codes.
    void checkEveryRead(const std::map<QString, QByteArray>& written, const KeyDecl* key) {
        if (key)
            setToStart(*key);
        else
            setToStart(sampleFile);
        const std::vector<ErrorCode> allowed = {ErrorCode::RecordNotAvailable, ErrorCode::InvalidDataFile,
                                                ErrorCode::KeyFileMustBeRebuilt, ErrorCode::FileSystemError};
        // Damaged links between pages could lead a scan around in a circle, so the reads are
        // limited to twice the number of records, 801 at most for 400.
        for (std::size_t reads = 0; reads <= 2 * written.size(); ++reads) {
            const ErrorCode code = next(sampleFile);
            if (code != ErrorCode::None) {
                // The end of the file is allowed here too: records lost with a cut or spoiled page
                // may be missing, as long as none comes back altered.
                QVERIFY2(std::find(allowed.begin(), allowed.end(), code) != allowed.end(),
                         qPrintable(errorDescription()));
                return;
            }
            const auto found = written.find(sample.record.CODIGO.text());
            QVERIFY2(found != written.end(), qPrintable(sample.record.CODIGO.text()));
            // The code in the buffer picks the reference, and then all bytes must match, so a
            // record put together from two others is caught even if its code is a real one.
            QCOMPARE(bufferBytes(), found->second);
        }
    }
};

QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
