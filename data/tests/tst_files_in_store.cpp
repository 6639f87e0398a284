// The declared files through the record store on a real database: every file and the version
// registry can be created and keep a record whose every field is filled to its limits, and the
// key attributes of the declarations behave as the record layouts say.

#include "data/cuadreve.h"
#include "data/files.h"
#include "data/inventar.h"
#include "data/stainv.h"
#include "data/tags.h"
#include "data/venta.h"
#include "data/version_registry.h"
#include "store/store.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace orv::store {
// Lets QCOMPARE print the code as a number when a comparison fails. Qt Test finds it through the
// namespace of ErrorCode, so it must stay in orv::store, and it frees the text with delete[],
// which is why qstrdup allocates it.
char* toString(ErrorCode code) {
    return qstrdup(QByteArray::number(static_cast<int>(code)));
}
} // namespace orv::store

using namespace orv;
using namespace orv::data;
using store::ErrorCode;

namespace {

const store::FileDecl* declaredFile(const QString& label) {
    return label == QLatin1String(versionFile.label) ? &versionFile : fileByLabel(label);
}

// Every field at the edge of what it holds: texts filled to their width (a CSTRING one short of
// it) with letters outside ASCII among them, numbers at their most negative or largest, decimals
// with all their digits.
void fillToTheLimits(const store::FileDecl& file) {
    auto* buffer = static_cast<unsigned char*>(file.buffer);
    // Zeros come first because the last byte of a CSTRING is not written below and has to be its
    // terminator.
    std::memset(buffer, 0, file.bufferSize);
    // Counts elements over the whole record, not per field. The sign thus alternates inside an
    // array too, and neighbouring texts get different letters.
    int n = 0;
    for (const store::FieldDecl& field : file.fields) {
        for (int element = 0; element < field.elements; ++element, ++n) {
            unsigned char* at = buffer + field.offset + element * field.size;
            const bool negative = n % 2 == 1;
            switch (field.type) {
            case store::FieldType::String:
            case store::FieldType::Memo:
            case store::FieldType::CString: {
                const int length = field.type == store::FieldType::CString ? field.size - 1 : field.size;
                // Every third byte, from the first on, is the letter outside ASCII; the others
                // follow the alphabet from n. With n = 2 the text starts Ñ, d, e, Ñ, g, h.
                for (int i = 0; i < length; ++i)
                    at[i] = static_cast<unsigned char>(i % 3 == 0 ? 0xD1 /* Ñ */ : 'a' + (n + i) % 26);
                break;
            }
            case store::FieldType::Byte:
                *at = 255;
                break;
            case store::FieldType::Short: {
                const std::int16_t value = negative ? INT16_MIN : INT16_MAX;
                // Copied as bytes, since fields of a packed record may lie at odd addresses where
                // a typed pointer must not be used.
                std::memcpy(at, &value, sizeof value);
                break;
            }
            case store::FieldType::Long: {
                const std::int32_t value = negative ? INT32_MIN : INT32_MAX;
                std::memcpy(at, &value, sizeof value);
                break;
            }
            case store::FieldType::Decimal: {
                // With 11 digits and 2 places this is 999999999.99, and its negative must fit as
                // well.
                const Decimal largest = largestPacked(field.digits, field.places);
                QVERIFY(encodePacked(at, field.digits, field.places, negative ? -largest : largest));
                break;
            }
            }
        }
    }
}

// Returns a copy of the bytes, so a snapshot keeps its contents while later calls change the
// buffer.
QByteArray bufferOf(const store::FileDecl& file) {
    return QByteArray(static_cast<const char*>(file.buffer), file.bufferSize);
}

// The values of STA:RENTABILIDAD read through STA:RENTAKEY from the start of `month`.
QStringList profitabilityOfMonth(const QString& month) {
    store::clear(stainvFile);
    STA.MES = month;
    STA.RENTABILIDAD = largestPacked(11, 2); // descending: the month's first key value
    // Positions by the key fields just set in STA; the records themselves are read by next().
    store::setToValue(StainvRecord::RENTAKEY);
    QStringList values;
    // The key runs on into the following month, so MES is tested after each read: the list for
    // 3/24 ends at the first record of 4/24.
    while (store::next(stainvFile) == ErrorCode::None && STA.MES.text() == month)
        values << STA.RENTABILIDAD.value().toString();
    return values;
}

} // namespace

class FilesInStoreTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of this object, so their files lie in the same database.
    QTemporaryDir dir_;

    void openCreated(const store::FileDecl& file) {
        store::setFileName(file, store::recordFileName(store::databasePath(dir_.path()), file.label));
        // Has to give an empty file even if an earlier test made one with this name:
        // optionalKeyLeavesOutZeros counts exactly its own four records, although tags held one
        // before.
        QCOMPARE(store::create(file), ErrorCode::None);
        QCOMPARE(store::open(file), ErrorCode::None);
    }

private slots:
    // Qt Test calls this after each test and each data row, also after a failure, so a row that
    // stops early does not leave its file open for the next.
    void cleanup() {
        for (const store::FileDecl* file : allFiles()) {
            if (store::isOpen(*file))
                store::close(*file);
        }
        if (store::isOpen(versionFile))
            store::close(versionFile);
    }

    void everyFileKeepsARecordFilledToItsLimits_data() {
        QTest::addColumn<QString>("label");
        for (const store::FileDecl* file : allFiles())
            QTest::newRow(file->label) << QString::fromUtf8(file->label);
        QTest::newRow("the version registry, with its key of 510 bytes")
            << QString::fromUtf8(versionFile.label);
    }

    void everyFileKeepsARecordFilledToItsLimits() {
        QFETCH(QString, label);
        // The row labels are taken from the catalogue and the registry, so the lookup finds a file
        // for each of them.
        const store::FileDecl& file = *declaredFile(label);
        openCreated(file);
        fillToTheLimits(file);
        const QByteArray written = bufferOf(file);
        QCOMPARE(store::add(file), ErrorCode::None);
        const store::RecordId id = store::recordId(file);
        // Empties the buffer so that the comparison below can succeed only with bytes that came
        // back from the store.
        store::clear(file);
        QCOMPARE(store::get(file, id), ErrorCode::None);
        QCOMPARE(bufferOf(file), written);
        for (const store::KeyDecl& key : file.keys) {
            // The buffer still holds the record just read, and its key fields serve as the search
            // value. The file has one record, so reading from the start of the key must give the
            // same one.
            QCOMPARE(store::get(key), ErrorCode::None);
            QCOMPARE(store::recordId(file), id);
            QCOMPARE(store::setToStart(key), ErrorCode::None);
            QCOMPARE(store::next(file), ErrorCode::None);
            QCOMPARE(bufferOf(file), written);
        }
        store::close(file);
        QCOMPARE(store::open(file), ErrorCode::None); // the stored layout is the declared one
    }

    void descendingKeyListsAMonthHighestFirst() {
        openCreated(stainvFile);
        // Added out of order, with a month on each side of 3/24. The 999.00 of 4/24 would lead the
        // list if MES were not the first part of the key.
        const struct {
            const char* month;
            const char* code;
            const char* profitability;
        } records[] = {{"3/24", "A", "5.00"},  {"3/24", "B", "120.50"}, {"4/24", "C", "999.00"},
                       {"3/24", "D", "-3.00"}, {"3/24", "E", "20.00"},  {"2/24", "F", "1.00"}};
        for (const auto& record : records) {
            store::clear(stainvFile);
            STA.MES = QString::fromLatin1(record.month);
            STA.CODIGO = QString::fromLatin1(record.code);
            // MESANOKEY is unique without MES or CODIGO, so each record gets a text of its own,
            // such as 3/24A and 3/24B.
            STA.MESANO = STA.MES.text() + STA.CODIGO.text();
            STA.RENTABILIDAD = Decimal::fromString(QString::fromLatin1(record.profitability));
            QCOMPARE(store::add(stainvFile), ErrorCode::None);
        }
        QCOMPARE(profitabilityOfMonth(QStringLiteral("3/24")),
                 (QStringList{"120.50", "20.00", "5.00", "-3.00"}));
    }

    void optionalKeyLeavesOutZeros() {
        openCreated(tagsFile);
        for (std::int32_t number : {0, 5, 0, 3}) {
            store::clear(tagsFile);
            TAG.NUMERO = number;
            QCOMPARE(store::add(tagsFile), ErrorCode::None);
        }
        // Counts the stored records, so the two with number 0 are included although the key does
        // not list them.
        QCOMPARE(store::records(tagsFile), 4);
        QList<int> listed;
        store::setToStart(TagsRecord::NUMKEY);
        while (store::next(tagsFile) == ErrorCode::None)
            listed << int(TAG.NUMERO);
        // Key order, not the order of adding: 5 was stored before 3.
        QCOMPARE(listed, (QList<int>{3, 5}));
    }

    void uniqueKeysRefuseASecondRecord_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("two cuadreve records of one day (CVV:FECKEY)") << "cuadreve";
        QTest::newRow("two sales with one operation number (VTA:OPERKEY)") << "venta";
    }

    void uniqueKeysRefuseASecondRecord() {
        QFETCH(QString, label);
        const bool cash = label == QLatin1String("cuadreve");
        const store::FileDecl& file = cash ? cuadreveFile : ventaFile;
        openCreated(file);
        store::clear(file);
        if (cash) {
            CVV.FECHA = 81234;
            CVV.NUMERO = 1;
        } else {
            VTA.FECHA = 81234;
            VTA.OPERACION = 17;
            VTA.CONSECUTIVO = 1;
        }
        QCOMPARE(store::add(file), ErrorCode::None);
        // the second differs in every other unique key
        if (cash) {
            CVV.NUMERO = 2;
        } else {
            // The date changes because VENKEY, with FECHA, VENDENUM and OPERACION, is unique too.
            // If it stayed the same, the refusal could come from that key and would prove nothing
            // about OPERKEY.
            VTA.FECHA = 81235;
            VTA.CONSECUTIVO = 2;
        }
        // Taken before the refused add, to show that a failure leaves the typed values in the
        // buffer.
        const QByteArray typed = bufferOf(file);
        QCOMPARE(store::add(file), ErrorCode::DuplicateKey);
        QCOMPARE(bufferOf(file), typed);
        QCOMPARE(store::records(file), 1);
    }

    void largestElevenDigitDecimal() {
        openCreated(inventarFile);
        store::clear(inventarFile);
        INV.CODIGO = QStringLiteral("MAX");
        INV.PVP = Decimal::fromString(QStringLiteral("999999999.99"));
        INV.CTO = Decimal::fromString(QStringLiteral("-999999999.99"));
        // The limit is 999999999.99. One more cent needs a tenth digit before the point, and a
        // value half a cent above the limit is refused as well.
        QVERIFY(!INV.BSPVP.assign(Decimal::fromString(QStringLiteral("1000000000.00"))));
        QVERIFY(!INV.BSPVP.assign(Decimal::fromString(QStringLiteral("999999999.995"))));
        // A refused value leaves the field as it was, here the zero set by clear.
        QCOMPARE(INV.BSPVP.value(), Decimal());
        QCOMPARE(store::add(inventarFile), ErrorCode::None);
        store::clear(inventarFile);
        // Lower case on purpose: the key ignores case, so this finds the record stored as MAX.
        INV.CODIGO = QStringLiteral("max");
        QCOMPARE(store::get(InventarRecord::CODKEY), ErrorCode::None);
        QCOMPARE(INV.PVP.value().toString(), QStringLiteral("999999999.99"));
        QCOMPARE(INV.CTO.value().toString(), QStringLiteral("-999999999.99"));
    }
};

QTEST_GUILESS_MAIN(FilesInStoreTest)
#include "tst_files_in_store.moc"
