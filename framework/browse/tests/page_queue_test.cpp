// The page queue on a real supplier file without any window: fills in both directions against a
// page size, the rows the view did not have, the entries' fields and cells, and the fill from
// where the view stands.

#include "../../tests/framework_fixture.h"

#include "data/facturas.h"
#include "data/proveedo.h"
#include "framework/browse/page_queue.h"
#include "store/store.h"
#include "values/picture.h"

#include <QTest>

using namespace orv;
using browse::Direction;
using browse::PageQueue;
using data::PRO;
using data::ProveedoRecord;

namespace {

constexpr int Number = 3;

// Suppliers S1.. named as given, in that order of codes.
void makeSuppliers(const QStringList& names) {
    QCOMPARE(store::create(data::proveedoFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::proveedoFile), store::ErrorCode::None);
    for (int i = 0; i < names.size(); ++i) {
        store::clear(data::proveedoFile);
        PRO.CODIGO = QStringLiteral("S%1").arg(i + 1);
        PRO.NOMBRE = names[i];
        PRO.CIUDAD = QStringLiteral("CIUDAD %1").arg(names[i]);
        QCOMPARE(store::add(data::proveedoFile), store::ErrorCode::None);
    }
}

PageQueue byName() {
    PageQueue page(data::proveedoFile, Number, {&ProveedoRecord::NOMBRE, &ProveedoRecord::CODIGO},
                   {&ProveedoRecord::CIUDAD});
    page.setPictures({Picture::parse(u"@s10"), Picture::parse(u"@s3")});
    page.view().setOrder(ProveedoRecord::NOMKEY, nullptr);
    page.view().setRange(nullptr, {});
    return page;
}

QStringList names(const PageQueue& page) {
    QStringList shown;
    for (int row = 1; row <= page.count(); ++row)
        shown.append(page.entry(row).cells.value(0).trimmed());
    return shown;
}

} // namespace

class PageQueueTest : public QObject {
    Q_OBJECT

private slots:
    void init() { environment_ = std::make_unique<framework::testing::Environment>(); }
    void cleanup() {
        store::close(data::proveedoFile);
        environment_.reset();
    }

    // Each fill reads on from the far entry in its direction and keeps at most the page's rows.
    void fillsAgainstThePageSize() {
        makeSuppliers({"ANA", "BETO", "CARLA", "DORA", "ELSA", "FELIX"});
        PageQueue page = byName();
        QCOMPARE(page.view().reset(), store::ErrorCode::None);
        struct Step {
            Direction direction;
            int rows;
            int capacity;
            QStringList shown;
            int unfilled;
        };
        const Step steps[] = {
            {Direction::Forward, 3, 3, {"ANA", "BETO", "CARLA"}, 0},
            {Direction::Forward, 2, 3, {"CARLA", "DORA", "ELSA"}, 0},
            {Direction::Forward, 5, 3, {"DORA", "ELSA", "FELIX"}, 4},
            {Direction::Backward, 1, 3, {"CARLA", "DORA", "ELSA"}, 0},
            {Direction::Backward, 1, 4, {"BETO", "CARLA", "DORA", "ELSA"}, 0},
            {Direction::Backward, 3, 4, {"ANA", "BETO", "CARLA", "DORA"}, 2},
        };
        for (const Step& step : steps) {
            const browse::Fill filled = page.fill(step.direction, step.rows, step.capacity);
            QCOMPARE(names(page), step.shown);
            QCOMPARE(filled.unfilled, step.unfilled);
            QVERIFY(!filled.failed);
            QVERIFY(!filled.positionLost);
        }
    }

    // An empty page fills from where the view stands; the entries keep every queue field, the
    // cells only the shown ones in their pictures, and the current entry goes back to the buffer.
    void entriesFromWhereTheViewStands() {
        makeSuppliers({"ANA", "BETO", "CARLA", "DORA"});
        PageQueue page = byName();
        PRO.NOMBRE = QStringLiteral("C");
        QCOMPARE(page.view().toValue(), store::ErrorCode::None);
        QCOMPARE(page.fill(Direction::Forward, 5, 5).unfilled, 3);
        QCOMPARE(names(page), (QStringList{"CARLA", "DORA"}));
        QVERIFY(page.takeChanged());
        QVERIFY(!page.takeChanged());
        QCOMPARE(page.entry(1).cells, (QStringList{"CARLA", "S3"}));
        QCOMPARE(page.field(2, "brw3::pro:ciudad").toText().trimmed(), QStringLiteral("CIUDAD DORA"));
        QCOMPARE(page.fieldNames(), (QStringList{"BRW3::PRO:NOMBRE", "BRW3::PRO:CODIGO", "BRW3::PRO:CIUDAD",
                                                 "BRW3::MARK", "BRW3::POSITION"}));
        QCOMPARE(page.rowOf(page.entry(2).position), 2);

        store::clear(data::proveedoFile);
        page.setCurrent(2);
        page.copyCurrentToRecord();
        QCOMPARE(PRO.CODIGO.text().trimmed(), QStringLiteral("S4"));
        QCOMPARE(PRO.CIUDAD.text().trimmed(), QStringLiteral("CIUDAD DORA"));
    }

    // A field of another file is refused when the queue is made.
    void foreignFieldRefused() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 PageQueue(data::proveedoFile, Number, {&ProveedoRecord::NOMBRE},
                                           {&data::FacturasRecord::NUMERO}));
    }

private:
    std::unique_ptr<framework::testing::Environment> environment_;
};

QTEST_MAIN(PageQueueTest)
#include "page_queue_test.moc"
