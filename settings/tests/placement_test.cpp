// Window placement kept in the program's profile, on real task windows inside a document area.

#include "settings/placement.h"
#include "settings_fixture.h"

#include "profile/folders.h"
#include "ui/frame.h"
#include "ui/window.h"

#include <QMdiArea>
#include <QTest>

#include <memory>

using namespace orv;
using namespace orv::settings;

Q_DECLARE_METATYPE(orv::ui::DialogRect)

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init before each data row as well as each test function, so no row sees the
    // values written by the one before.
    void init() { testing::removeProfiles(); }
    void cleanupTestCase() { area_.reset(); }

    void roundTripsEveryProcedure_data();
    void roundTripsEveryProcedure();
    void writesTheKeys();
    void minimisedWindowStoresNothing();
    void restoresStoredValues_data();
    void restoresStoredValues();
    void maximisedWindowReopensMaximisedWithItsNormalPlace();
    void fixedSizeWindowMovesKeepingItsSize();
    void deletedSectionBringsBackTheDesignedPlacement();

private:
    std::unique_ptr<ui::Window> openWindow(const QString& procedure, bool resizable = true);
    std::unique_ptr<QMdiArea> area_;
};

namespace {

constexpr ui::DialogSize DesignSize{160, 90};

ui::WindowLayout layout(bool resizable) {
    return {
        .caption = "Placement",
        .size = DesignSize,
        .resizable = resizable,
        .controls = {{.number = 1, .kind = ui::ControlKind::Entry, .at = {8, 8, 60, 10}, .picture = "s20"}}};
}

// Each entry is split at its first '=', so "XPosit=" writes an empty value. An empty list writes
// nothing and leaves the section missing.
void writeSection(const QString& section, const QStringList& keyValues) {
    const ProfileFile profile = programProfile();
    for (const QString& pair : keyValues) {
        const auto at = pair.indexOf(u'=');
        // A failed check returns from this helper only; the calling test is marked as failed but
        // goes on running.
        QVERIFY(profile.write(section, pair.left(at), pair.mid(at + 1)));
    }
}

} // namespace

void PlacementTest::initTestCase() {
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1400, 1000);
    area_->show();
    // The area is passed as a plain pointer and area_ keeps the ownership, so it has to outlive
    // the windows the tests open.
    ui::setDocumentArea(area_.get());
}

std::unique_ptr<ui::Window> PlacementTest::openWindow(const QString& procedure, bool resizable) {
    auto window = std::make_unique<ui::Window>(procedure, layout(resizable));
    window->open();
    // Events left pending by open() are handled here, before a test reads or changes the
    // placement.
    QCoreApplication::processEvents();
    return window;
}

// One row per procedure name. The name serves both as the window's procedure and as its profile
// section, so each row also proves that its name works as a section name.
void PlacementTest::roundTripsEveryProcedure_data() {
    QTest::addColumn<QString>("procedure");
    for (const char* name :
         {"Main",           "MenuPtoVta",   "Proveedores",    "Updateproveedo", "Inventario",
          "Selectproveedo", "Selectlineas", "Updateinventar", "Recepcion",      "Cuadre",
          "Apertura",       "Caja",         "RenglonesVta",   "CajaTotal",      "SeleccionaInvVta",
          "VisualizaVenta", "FormaDePago",  "verVentas",      "Informacion",    "ActLineas",
          "actrengfac",     "Configure",    "recibido",       "Ajustes",        "Avanzada",
          "SeleccInvFac"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void PlacementTest::roundTripsEveryProcedure() {
    QFETCH(QString, procedure);
    // All four numbers are non-zero, because restoring treats 0 as not stored, and the size
    // differs from the 160 x 90 design so that a lost size would show.
    const ui::DialogRect moved{40, 30, 200, 120};
    {
        // The inner scope destroys this window before the next one opens, so the place can reach
        // the second window only through the profile.
        auto window = openWindow(procedure);
        window->setPlacement({.normal = moved});
        savePlacement(*window);
    }
    auto reopened = openWindow(procedure);
    restorePlacement(*reopened);
    // Compares the whole placement, so a window that came back maximised or minimised fails too.
    QCOMPARE(reopened->placement(), (ui::Placement{.normal = moved}));
}

void PlacementTest::writesTheKeys() {
    auto window = openWindow("Caja");
    window->setPlacement({.normal = {12, 34, 180, 100}});
    savePlacement(*window);
    const ProfileFile profile = programProfile();
    // An ordinary window writes "No" rather than leaving the key out; that replaces a "Yes" from
    // an earlier closing.
    QCOMPARE(profile.read(u"Caja", u"Maximize"), QStringLiteral("No"));
    QCOMPARE(profile.read(u"Caja", u"XPosit"), QStringLiteral("12"));
    QCOMPARE(profile.read(u"Caja", u"YPosit"), QStringLiteral("34"));
    QCOMPARE(profile.read(u"Caja", u"Width"), QStringLiteral("180"));
    QCOMPARE(profile.read(u"Caja", u"Height"), QStringLiteral("100"));
}

void PlacementTest::minimisedWindowStoresNothing() {
    // These values differ from the window's own place below (20 against 60, 170 against 200), so a
    // save that wrote anything would be noticed.
    writeSection("Cuadre", {"Maximize=No", "XPosit=20", "YPosit=20", "Width=170", "Height=95"});
    auto window = openWindow("Cuadre");
    window->setPlacement({.normal = {60, 70, 200, 110}, .minimised = true});
    // Makes sure the window really reports itself minimised; otherwise the save would take its
    // normal path and the checks below would say nothing about the early return.
    QVERIFY(window->placement().minimised);
    savePlacement(*window);
    const ProfileFile profile = programProfile();
    QCOMPARE(profile.read(u"Cuadre", u"XPosit"), QStringLiteral("20"));
    QCOMPARE(profile.read(u"Cuadre", u"Width"), QStringLiteral("170"));
}

void PlacementTest::restoresStoredValues_data() {
    // The pairs to write, then whether the window takes the stored rectangle, then whether it ends
    // up maximised. The last two are separate because either can happen without the other.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("moves"); // to 30, 40, 200 x 120
    QTest::addColumn<bool>("maximised");

    const QString place = "XPosit=30|YPosit=40|Width=200|Height=120";
    // The extra text brings its own leading bar: "|Maximize=No" gives five pairs after the split.
    auto keys = [&](const QString& more) { return (place + more).split(u'|'); };
    QTest::newRow("no section") << QStringList() << false << false;
    QTest::newRow("stored place") << keys("|Maximize=No") << true << false;
    QTest::newRow("Maximize Yes") << keys("|Maximize=Yes") << true << true;
    // The blank is trimmed, but the comparison minds the case, so "yes" does not count as "Yes".
    QTest::newRow("Maximize yes with a blank") << keys("|Maximize=yes ") << true << false;
    QTest::newRow("Maximize SI") << keys("|Maximize=SI") << true << false;
    QTest::newRow("Maximize missing") << place.split(u'|') << true << false;
    QTest::newRow("XPosit 0 restores nothing, not even Maximize")
        << QString("XPosit=0|YPosit=40|Width=200|Height=120|Maximize=Yes").split(u'|') << false << false;
    QTest::newRow("XPosit empty") << QString("XPosit=|YPosit=40|Maximize=Yes").split(u'|') << false << false;
    // The conversion of "abc" fails and counts as 0, which ends the restore before Maximize is
    // read.
    QTest::newRow("XPosit not a number")
        << QString("XPosit=abc|YPosit=40|Maximize=Yes").split(u'|') << false << false;
    // XPosit=30 passes the first test, but the position needs both coordinates. Maximize is read
    // after that, so it still applies.
    QTest::newRow("YPosit 0 keeps the place but maximises")
        << QString("XPosit=30|YPosit=0|Width=200|Height=120|Maximize=Yes").split(u'|') << false << true;
    // For a resizable window place and size go together: a width of 0 also leaves the stored 30,
    // 40 unused.
    QTest::newRow("Width 0 keeps the place")
        << QString("XPosit=30|YPosit=40|Width=0|Height=120|Maximize=No").split(u'|') << false << false;
}

void PlacementTest::restoresStoredValues() {
    QFETCH(QStringList, stored);
    QFETCH(bool, moves);
    QFETCH(bool, maximised);
    writeSection("Apertura", stored);
    auto window = openWindow("Apertura");
    // Taken before the restore, as the expected result of the rows in which the window must not
    // move.
    const ui::DialogRect designed = window->placement().normal;
    restorePlacement(*window);
    QCoreApplication::processEvents();
    const ui::Placement now = window->placement();
    const ui::DialogRect expected = moves ? ui::DialogRect{30, 40, 200, 120} : designed;
    QCOMPARE(now.normal, expected);
    QCOMPARE(now.maximised, maximised);
}

void PlacementTest::maximisedWindowReopensMaximisedWithItsNormalPlace() {
    const ui::DialogRect before{50, 45, 210, 130};
    {
        auto window = openWindow("Inventario");
        // The normal place is set first and the window maximised in a second step, as happens when
        // a user moves a window and then maximises it.
        window->setPlacement({.normal = before});
        window->setPlacement({.normal = before, .maximised = true});
        QCoreApplication::processEvents();
        QVERIFY(window->placement().maximised);
        savePlacement(*window);
    }
    QCOMPARE(programProfile().read(u"Inventario", u"Maximize"), QStringLiteral("Yes"));
    // 50 is the place from before maximising, so the save stored the normal rectangle and not the
    // one the maximised window fills.
    QCOMPARE(programProfile().read(u"Inventario", u"XPosit"), QStringLiteral("50"));
    auto reopened = openWindow("Inventario");
    restorePlacement(*reopened);
    QCoreApplication::processEvents();
    QVERIFY(reopened->placement().maximised);
    // Takes the window out of the maximised state with the normal rectangle it reports itself. Had
    // the restore lost the stored place, the designed one would come out here instead of 50, 45,
    // 210 x 130.
    reopened->setPlacement({.normal = reopened->placement().normal});
    QCOMPARE(reopened->placement().normal, before);
}

void PlacementTest::fixedSizeWindowMovesKeepingItsSize() {
    // A full size is stored on purpose: 300 x 200 must be ignored because the window is opened as
    // not resizable, while 25, 35 must be taken.
    writeSection("FormaDePago", {"XPosit=25", "YPosit=35", "Width=300", "Height=200", "Maximize=No"});
    auto window = openWindow("FormaDePago", false);
    const ui::DialogRect designed = window->placement().normal;
    restorePlacement(*window);
    QCOMPARE(window->placement().normal, (ui::DialogRect{25, 35, designed.width, designed.height}));
}

void PlacementTest::deletedSectionBringsBackTheDesignedPlacement() {
    ui::DialogRect designed;
    {
        auto window = openWindow("Proveedores");
        designed = window->placement().normal;
        // Changes both the rectangle and the maximised state, so that either one surviving the
        // removal of the section would show at the end.
        window->setPlacement({.normal = {70, 80, 220, 140}, .maximised = true});
        savePlacement(*window);
    }
    QVERIFY(programProfile().removeSection(u"Proveedores"));
    auto reopened = openWindow("Proveedores");
    // With the section gone XPosit counts as 0, so the restore leaves the window as open() made
    // it.
    restorePlacement(*reopened);
    QCOMPARE(reopened->placement(), (ui::Placement{.normal = designed}));
}

// The document area is a widget and needs the full application object that this macro creates.
QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
