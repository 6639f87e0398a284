// The program's keys in the system profile and the column layouts in the program's profile.

#include "settings/list_layout.h"
#include "settings/profile_keys.h"
#include "settings_fixture.h"

#include "profile/folders.h"

#include <QTest>

using namespace orv;
using namespace orv::settings;

class ProfileKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, so a directory written by one row is gone when the next one
    // reads.
    void init() { testing::removeProfiles(); }

    void readsDataDirectory_data();
    void readsDataDirectory();
    void emptyDataDirectoryMeansTheDataFolder();

    void firstOpeningStoresTheDesignedLayout();
    void userLayoutFollowsTheList();
    void f8SwitchesBetweenOriginalAndUserAsOpened();
    void deletedSectionBringsBackTheDesignedLayout();
    void listFormatsAreCutTo255();
};

namespace {
// The two formats differ only in their first number, 44 against 60, so a mix-up of the keys shows
// in a comparison. The ú also takes a non-ASCII character through the profile file.
const QString Designed = QStringLiteral("44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@");
const QString Dragged = QStringLiteral("60L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@");
} // namespace

void ProfileKeysTest::readsDataDirectory_data() {
    // The first three columns say what is written and where; the last is what
    // dataDirectorySetting() must then return.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // a null string: the key is absent
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << "Orvanel"
                             << "Directorio" << QString() << "";
    QTest::newRow("written") << "Orvanel"
                             << "Directorio"
                             << "/srv/tienda"
                             << "/srv/tienda";
    // Section and key are written in another case than the one the program asks for and must still
    // be found.
    QTest::newRow("names in another case") << "ORVANEL"
                                           << "directorio"
                                           << "/srv/x"
                                           << "/srv/x";
    // "Orvanl" is a section of its own, one letter short of "Orvanel"; a value there must not be
    // picked up.
    QTest::newRow("another section") << "Orvanl"
                                     << "Directorio"
                                     << "/srv/x"
                                     << "";
    // The slash and 99 letters make 100 characters, all of which must come back.
    QTest::newRow("longer than 80, taken whole") << "Orvanel"
                                                 << "Directorio"
                                                 << "/" + QString(99, 'd') << "/" + QString(99, 'd');
}

void ProfileKeysTest::readsDataDirectory() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    // Null and empty differ here: a null string skips the write, so the key does not exist at all.
    if (!stored.isNull())
        QVERIFY(systemProfile().write(section, key, stored));
    QTEST(dataDirectorySetting(), "expected");
}

void ProfileKeysTest::emptyDataDirectoryMeansTheDataFolder() {
    // No profile file exists yet, so the setting is empty and the program's data folder is used.
    QCOMPARE(dataDirectory(), dataFolder());
    QVERIFY(systemProfile().write(u"Orvanel", u"Directorio", u"/srv/tienda"));
    // The new value counts at once, as the setting is read again at each call and not remembered.
    QCOMPARE(dataDirectory(), QStringLiteral("/srv/tienda"));
}

void ProfileKeysTest::firstOpeningStoresTheDesignedLayout() {
    {
        const ListLayout layout("Proveedores", ListLayoutKeys::Browse, Designed);
        QCOMPARE(layout.original(), Designed);
        QCOMPARE(layout.user(), Designed);
        // The constructor only reads; it is this save that brings the two keys into being.
        layout.save(Designed);
    }
    const ProfileFile profile = programProfile();
    QCOMPARE(profile.read(u"Proveedores", u"?Browse:1:ORIG"), Designed);
    QCOMPARE(profile.read(u"Proveedores", u"?Browse:1:USER"), Designed);
}

void ProfileKeysTest::userLayoutFollowsTheList() {
    // The section is still empty, so the temporary object takes Designed as its original. The save
    // then stores Designed under ORIG and Dragged under USER.
    ListLayout("verVentas", ListLayoutKeys::List, Designed).save(Dragged);
    const ListLayout reopened("verVentas", ListLayoutKeys::List, Designed);
    QCOMPARE(reopened.original(), Designed);
    QCOMPARE(reopened.user(), Dragged);
    const ProfileFile profile = programProfile();
    QCOMPARE(profile.read(u"verVentas", u"?List:ORIG"), Designed);
    QCOMPARE(profile.read(u"verVentas", u"?List:USER"), Dragged);
    // Layouts saved under the List keys must leave the Browse keys of the same section alone.
    QCOMPARE(profile.read(u"verVentas", u"?Browse:1:USER"), QString());
}

void ProfileKeysTest::f8SwitchesBetweenOriginalAndUserAsOpened() {
    // Stores a user format that differs from the original; with equal formats the switching could
    // not be seen.
    ListLayout("CajaTotal", ListLayoutKeys::List, Designed).save(Dragged);
    ListLayout layout("CajaTotal", ListLayoutKeys::List, Designed);
    QVERIFY(!layout.showingOriginal());
    QCOMPARE(layout.switchFormat(), Designed);
    QVERIFY(layout.showingOriginal());
    // The user drags a column while the original layout shows; the second F8 still brings back
    // the user layout as it was at opening.
    QCOMPARE(layout.switchFormat(), Dragged);
    QCOMPARE(layout.switchFormat(), Designed);
}

void ProfileKeysTest::deletedSectionBringsBackTheDesignedLayout() {
    ListLayout("Inventario", ListLayoutKeys::Browse, Designed).save(Dragged);
    QVERIFY(programProfile().removeSection(u"Inventario"));
    // Both keys went with the section, so each falls back to the designed format given here.
    const ListLayout reopened("Inventario", ListLayoutKeys::Browse, Designed);
    QCOMPARE(reopened.user(), Designed);
    QCOMPARE(reopened.original(), Designed);
}

void ProfileKeysTest::listFormatsAreCutTo255() {
    // Written straight to the profile, because save() does not shorten what it is given; the cut
    // from 300 to 255 happens when the constructor reads.
    QVERIFY(programProfile().write(u"Proveedores", u"?Browse:1:USER", QString(300, 'w')));
    const ListLayout layout("Proveedores", ListLayoutKeys::Browse, Designed);
    QCOMPARE(layout.user(), QString(255, 'w'));
}

// These tests touch only profile files and strings, so an application object without a user
// interface is enough.
QTEST_GUILESS_MAIN(ProfileKeysTest)
#include "profile_keys_test.moc"
