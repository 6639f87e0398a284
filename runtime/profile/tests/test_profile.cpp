/*
 * Tests reading, editing and sharing of profile files, and the choice of the config and data
 * folders, on real files in a temporary folder. Functions ending in _data supply rows to the test
 * of the same name, which typically writes the starting bytes, makes one call and compares the
 * result or the whole file. The program has a second role: started with --write-keys it runs no
 * tests but writes one station's keys, which is how the concurrency test gets several processes.
 * Tests of folders change environment variables and restore them at the end.
 */
#include "profile/folders.h"
#include "profile/profile_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace orv;

namespace {

// Passed as the default so that a key that was not found can be told from a key with an empty
// value.
const QString fallback = QStringLiteral("<default>");

// A file that cannot be opened gives the marker "<missing>", so a comparison fails with a readable
// text instead of looking like an empty file.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this helper only: a failure is recorded, but the calling test
// runs on. The bytes are sure to be on disk once the helper returns, because the QFile destructor
// closes the file.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets environment variables for the life of the object and puts the old values back.
class EnvironmentOverride {
public:
    // The old value is saved before the change. Only the pointer to the name is kept, so the name
    // must outlive the object, as a string literal does. A null value unsets the variable, while
    // an empty one sets it to an empty text.
    void set(const char* name, const QString& value) {
        saved_.push_back(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Undoing runs backwards so that a variable set twice ends at its first saved value.
    // dataFolderAndProfiles does this with XDG_DATA_HOME: the second entry restores "unset", then
    // the first restores what was there before the test.
    ~EnvironmentOverride() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    // An empty optional means the variable was not set, which differs from one set to an empty
    // text.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Each key index leads to two writes, so one station makes 80 edits and four stations make 320 on
// the same file.
constexpr int keysPerStation = 40;

// Child process body for concurrentStations: one station writing its keys one by one.
int writeStationKeys(const QString& path, const QString& station) {
    // For station S1 and i = 0 this puts S1_0=S10 into [Shared] and Key0=S10 into [S1]. The
    // stations thus compete both for one common section and for the place where new sections are
    // appended.
    const ProfileFile profile(path);
    for (int i = 0; i < keysPerStation; ++i) {
        const QString value = station + QString::number(i);
        // The first refused write ends the process with exit code 1, which the parent checks; a
        // station kept from the lock for too long therefore shows up as a failure too.
        if (!profile.write(u"Shared", QStringLiteral("%1_%2").arg(station).arg(i), value))
            return 1;
        if (!profile.write(station, QStringLiteral("Key%1").arg(i), value))
            return 1;
    }
    return 0;
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test needs only a slot here
// and its body. As the class with Q_OBJECT sits in a .cpp file, the .moc include at the end of the
// file is required.
class ProfileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again for each data row. emplace destroys
    // the previous QTemporaryDir first, which deletes its folder, so no row finds files left by
    // another.
    void init() {
        dir_.emplace();
        QVERIFY(dir_->isValid());
    }

    void readKey_data();
    void readKey();
    void missingFileReadsDefaultsAndStaysMissing();
    void unreadableFileReadsDefaults();
    void write_data();
    void write();
    void remove_data();
    void remove();
    void refusedWrite_data();
    void refusedWrite();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void readSeesChangeByAnotherWriter();
    void writeKeepsKeysOfAnotherWriter();
    void concurrentStationsLoseNoKey();
    void configFolder_data();
    void configFolder();
    void dataFolderAndProfiles();

private:
    // Valid only after init has filled dir_.
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir_->filePath(name); }

    std::optional<QTemporaryDir> dir_; // a fresh folder per test function
};

// Each row gives the bytes of a file, the names to ask for and the expected text; rows that expect
// fallback are those where the key must not be found.
void ProfileTest::readKey_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[Orvanel]\nDirectorio=C:\\DATOS\n") << "Orvanel"
                           << "Directorio"
                           << "C:\\DATOS";
    QTest::newRow("section case") << QByteArray("[ORVANEL]\nDirectorio=x\n") << "orvanel"
                                  << "Directorio"
                                  << "x";
    QTest::newRow("key case") << QByteArray("[Main]\nxposit=10\n") << "Main"
                              << "XPosit"
                              << "10";
    // The literal is split after \xd1 because a hex escape takes in all hex digits that follow,
    // and the A of "AND" is one. The bytes 0xD1 and 0xDA are Ñ and Ú, so the lower-case name asked
    // for matches only through the code page's case table.
    QTest::newRow("case through the code page") << QByteArray("[\xd1"
                                                              "AND\xda]\nx=1\n")
                                                << QString::fromUtf8("ñandú") << "X"
                                                << "1";
    QTest::newRow("first equals splits") << QByteArray("[A]\nx=a=b\n") << "A"
                                         << "x"
                                         << "a=b";
    QTest::newRow("semicolon in value") << QByteArray("[A]\nx=1;2 ; 3\n") << "A"
                                        << "x"
                                        << "1;2 ; 3";
    QTest::newRow("quotes kept") << QByteArray("[A]\nx=\"q\" 'r'\n") << "A"
                                 << "x"
                                 << "\"q\" 'r'";
    // The backslash at the end of the line belongs to the value and does not join the next line to
    // it.
    QTest::newRow("commas and backslashes") << QByteArray("[A]\nx=a,b\\c\\\n") << "A"
                                            << "x"
                                            << "a,b\\c\\";
    QTest::newRow("list layout key") << QByteArray("[Inventario]\n?Browse:1:ORIG=44L(2)|_M~N\xfamero~@s10@\n")
                                     << "Inventario"
                                     << "?Browse:1:ORIG" << QString::fromUtf8("44L(2)|_M~Número~@s10@");
    // The CR has to go when lines are split: trimming removes only spaces and tabs, so otherwise
    // the value would be "1\r".
    QTest::newRow("crlf") << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << "A"
                          << "x"
                          << "1";
    QTest::newRow("missing final newline") << QByteArray("[A]\nx=1") << "A"
                                           << "x"
                                           << "1";
    QTest::newRow("blanks around trimmed") << QByteArray("[A]\n  x  =  1 2  \n") << "A"
                                           << "x"
                                           << "1 2";
    QTest::newRow("tabs around trimmed") << QByteArray("[A]\n\tx\t=\t1\t\n") << "A"
                                         << "x"
                                         << "1";
    QTest::newRow("blanks around asked names") << QByteArray("[A]\nx=1\n") << " A "
                                               << " x "
                                               << "1";
    // Byte 0xA0 is the non-breaking space, which is neither a space nor a tab for the trimming
    // rule.
    QTest::newRow("non-breaking space kept") << QByteArray("[A]\nx=1\xa0\n") << "A"
                                             << "x" << QString::fromUtf8("1\u00a0");
    // Three rules meet here: blanks before the "[", blanks inside the brackets, and a ";" after
    // the "]" that does not make the line a comment.
    QTest::newRow("blanks in section header") << QByteArray("  [ A ] ; note\nx=1\n") << "a"
                                              << "x"
                                              << "1";
    QTest::newRow("empty value is a value") << QByteArray("[A]\nx=\n") << "A"
                                            << "x"
                                            << "";
    QTest::newRow("duplicate key: first") << QByteArray("[A]\nx=1\nx=2\n") << "A"
                                          << "x"
                                          << "1";
    QTest::newRow("duplicate section: first") << QByteArray("[A]\nx=1\n[B]\n[a]\nx=2\n") << "A"
                                              << "x"
                                              << "1";
    // The lookup stops at the first [A]; y stands only in the second one and so is not seen.
    QTest::newRow("duplicate section: later keys unseen") << QByteArray("[A]\nx=1\n[A]\ny=2\n") << "A"
                                                          << "y" << fallback;
    QTest::newRow("key of another section") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << "A"
                                            << "y" << fallback;
    QTest::newRow("key before any section") << QByteArray("x=1\n[A]\n") << "A"
                                            << "x" << fallback;
    // The name asked for includes the ";", so the row would fail if the line were taken for a key
    // named ";x".
    QTest::newRow("comment is no key") << QByteArray("[A]\n;x=1\n") << "A"
                                       << ";x" << fallback;
    QTest::newRow("line without equals") << QByteArray("[A]\nx\n") << "A"
                                         << "x" << fallback;
    // "[B" neither starts a section nor ends [A], so the x below it still belongs to A.
    QTest::newRow("unclosed header is no section") << QByteArray("[A]\n[B\nx=1\n") << "A"
                                                   << "x"
                                                   << "1";
    QTest::newRow("missing section") << QByteArray("[A]\nx=1\n") << "B"
                                     << "x" << fallback;
    QTest::newRow("missing key") << QByteArray("[A]\nx=1\n") << "A"
                                 << "y" << fallback;
    // The file exists here but has no bytes; missingFileReadsDefaultsAndStaysMissing covers the
    // absent one.
    QTest::newRow("empty file") << QByteArray() << "A"
                                << "x" << fallback;
}

void ProfileTest::readKey() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    putFile(path(), file);
    QCOMPARE(ProfileFile(path()).read(section, key, fallback), expected);
}

void ProfileTest::missingFileReadsDefaultsAndStaysMissing() {
    const ProfileFile profile(path(QStringLiteral("absent.ini")));
    QCOMPARE(profile.read(u"Orvanel", u"Directorio", fallback), fallback);
    QCOMPARE(profile.read(u"Orvanel", u"Directorio"), QString());
    // Both removals must report success although there is nothing to remove.
    QVERIFY(profile.removeKey(u"Orvanel", u"Directorio"));
    QVERIFY(profile.removeSection(u"Orvanel"));
    // Checked last, so that it covers the reads as well as the removals: none of them may create
    // the file.
    QVERIFY(!QFile::exists(profile.path()));
}

void ProfileTest::unreadableFileReadsDefaults() {
    // A folder where the file should be cannot be read, even by root.
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder.ini"))));
    const ProfileFile profile(path(QStringLiteral("folder.ini")));
    QCOMPARE(profile.read(u"A", u"x", fallback), fallback);
    // The write has to be refused, since an edit that took the unreadable path for an empty file
    // would lose what is there. The next check makes sure the folder was not replaced.
    QVERIFY(!profile.write(u"A", u"x", u"1"));
    QVERIFY(QFileInfo(profile.path()).isDir());
}

// "after" holds the complete file, so a row also catches changes to lines the write should leave
// alone. "<missing>" as "before" means that no file is put there first.
void ProfileTest::write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("creates the file") << QByteArray("<missing>") << "Orvanel"
                                      << "Directorio"
                                      << "C:\\DATOS" << QByteArray("[Orvanel]\nDirectorio=C:\\DATOS\n");
    QTest::newRow("new section after a blank line") << QByteArray("[A]\nx=1\n") << "B"
                                                    << "y"
                                                    << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    // The last line gets its newline on the rewrite, so the result equals that of the row above.
    QTest::newRow("new section, no final newline") << QByteArray("[A]\nx=1") << "B"
                                                   << "y"
                                                   << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    // The key goes right below x=1, above the comment and the blank line that close the section.
    // The name is asked for as "a", yet the header stays "[A]".
    QTest::newRow("new key after the section's last key")
        << QByteArray("[A]\nx=1\n; note\n\n[B]\nz=3\n") << "a"
        << "y"
        << "2" << QByteArray("[A]\nx=1\ny=2\n; note\n\n[B]\nz=3\n");
    QTest::newRow("new key in an empty section") << QByteArray("[A]\n[B]\n") << "A"
                                                 << "x"
                                                 << "1" << QByteArray("[A]\nx=1\n[B]\n");
    QTest::newRow("replace keeps the other lines")
        << QByteArray("; top\n[Main]\nXPosit=10\nunknown line\nYPosit=20\n") << "main"
        << "xposit"
        << "15" << QByteArray("; top\n[Main]\nXPosit=15\nunknown line\nYPosit=20\n");
    // The blanks around the key and the value go, because the line is rebuilt as key, "=", value;
    // the spelling comes from the file's "xposit" and not from the "XPosit" asked for.
    QTest::newRow("replace keeps the key's spelling") << QByteArray("[main]\n  xposit = 10 \n") << "Main"
                                                      << "XPosit"
                                                      << "15" << QByteArray("[main]\nxposit=15\n");
    QTest::newRow("crlf kept") << QByteArray("[A]\r\nx=1\r\n") << "A"
                               << "y"
                               << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("duplicate section: first changed") << QByteArray("[A]\nx=1\n[A]\nx=2\n") << "A"
                                                      << "x"
                                                      << "3" << QByteArray("[A]\nx=3\n[A]\nx=2\n");
    // The x above the first header belongs to no section, so it is not replaced and [A] gets a key
    // of its own.
    QTest::newRow("key before sections untouched") << QByteArray("x=1\n[A]\n") << "A"
                                                   << "x"
                                                   << "2" << QByteArray("x=1\n[A]\nx=2\n");
    QTest::newRow("value written byte for byte")
        << QByteArray() << "Inventario"
        << "?Browse:1:USER" << QString::fromUtf8("44L(2)|_M~Número~@s10@ \"a=b\";c,d\\e")
        << QByteArray("[Inventario]\n?Browse:1:USER=44L(2)|_M~N\xfamero~@s10@ \"a=b\";c,d\\e\n");
    // The first line ends in CRLF, the second in LF and the last in nothing. A rewrite would make
    // all three CRLF, so unchanged bytes show that nothing was written.
    QTest::newRow("same value rewrites nothing") << QByteArray("[A]\r\nx=1\n; odd endings stay") << "A"
                                                 << "x"
                                                 << "1" << QByteArray("[A]\r\nx=1\n; odd endings stay");
}

void ProfileTest::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (before != "<missing>")
        putFile(path(), before);
    const ProfileFile profile(path());
    QVERIFY(profile.write(section, key, value));
    QCOMPARE(contentsOf(path()), after);
    // Reading through the same object after its own write shows that a text cached earlier does
    // not hide the new value.
    QCOMPARE(profile.read(section, key, fallback), value);
    // The lock file must be gone after a successful edit, or the next one would have to wait for
    // it.
    QVERIFY(!QFile::exists(path() + QStringLiteral(".lock")));
}

void ProfileTest::remove_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key"); // empty: remove the section
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("key") << QByteArray("[A]\nx=1\ny=2\n") << "a"
                         << "X" << QByteArray("[A]\ny=2\n");
    // Unlike a read, which stops at the first section, the removal goes through both [A] and [a];
    // the x of [B] stays.
    QTest::newRow("key in every duplicate section") << QByteArray("[A]\nx=1\n[B]\nx=5\n[a]\nx=2\n") << "A"
                                                    << "x" << QByteArray("[A]\n[B]\nx=5\n[a]\n");
    QTest::newRow("duplicate keys") << QByteArray("[A]\nx=1\nx=2\n") << "A"
                                    << "x" << QByteArray("[A]\n");
    // The missing final newline serves as a probe: a rewrite would add it, so equal bytes mean the
    // file was left alone.
    QTest::newRow("absent key") << QByteArray("[A]\ny=2") << "A"
                                << "x" << QByteArray("[A]\ny=2");
    // The section reaches from its header to the next one, so its comment and the blank line after
    // it go too. The blank line above [Main] belongs to [A] and stays.
    QTest::newRow("section with its comments")
        << QByteArray("[A]\nx=1\n\n[Main]\nXPosit=1\n; c\n\n[B]\ny=2\n") << "main"
        << "" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("every duplicate section") << QByteArray("[Main]\nx=1\n[B]\ny=2\n[MAIN]\nx=3\n") << "Main"
                                             << "" << QByteArray("[B]\ny=2\n");
    QTest::newRow("absent section") << QByteArray("[B]\ny=2") << "Main"
                                    << "" << QByteArray("[B]\ny=2");
}

void ProfileTest::remove() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    putFile(path(), before);
    const ProfileFile profile(path());
    profile.read(section, u"x"); // the cached text must not outlive the removal
    // An empty key in the row selects the removal of the whole section.
    QVERIFY(key.isEmpty() ? profile.removeSection(section) : profile.removeKey(section, key));
    QCOMPARE(contentsOf(path()), after);
    // After a section is removed, x stands in for its keys; the default must come back because no
    // later duplicate may answer.
    QCOMPARE(profile.read(section, key.isEmpty() ? QStringLiteral("x") : key, fallback), fallback);
}

// The rows break the storing rules one at a time, with the other arguments valid, so a failure
// points to a single rule.
void ProfileTest::refusedWrite_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A name of blanks alone counts as empty, because names are stored without the blanks around
    // them.
    QTest::newRow("empty section") << " "
                                   << "x"
                                   << "1";
    QTest::newRow("empty key") << "A"
                               << ""
                               << "1";
    QTest::newRow("equals in key") << "A"
                                   << "x=y"
                                   << "1";
    QTest::newRow("key looks like a section") << "A"
                                              << "[x]"
                                              << "1";
    QTest::newRow("key looks like a comment") << "A"
                                              << ";x"
                                              << "1";
    QTest::newRow("bracket in section") << "A]B"
                                        << "x"
                                        << "1";
    // Written as it is, this value would add a section [Evil] with a key y of its own to the file.
    QTest::newRow("line break in value") << "A"
                                         << "x"
                                         << "1\n[Evil]\ny=2";
    // A CR without an LF is refused as well, since one at the end of a line would be dropped on
    // reading.
    QTest::newRow("carriage return in key") << "A"
                                            << "x\ry"
                                            << "1";
    QTest::newRow("line break in section") << "A\nB"
                                           << "x"
                                           << "1";
    // The euro sign exists in Windows-1252 and U+4E2D does not, so one character that does not fit
    // is enough to refuse the name. In a value it would be stored as "?".
    QTest::newRow("key outside the code page") << "A" << QString::fromUtf8("clave€\u4e2d") << "1";
}

void ProfileTest::refusedWrite() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // [A] already exists, so the rows that name section A fail because of the key or the value and
    // not because of a missing section.
    const QByteArray before("[A]\nx=0\n");
    putFile(path(), before);
    QVERIFY(!ProfileFile(path()).write(section, key, value));
    QCOMPARE(contentsOf(path()), before);
}

void ProfileTest::valueRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("path") << "C:\\DATOS\\";
    QTest::newRow("list format") << QString::fromUtf8("36L(2)|_M~Código~@s12@109L(2)|_M~Descripción~@s40@");
    QTest::newRow("quoted") << "\"Yes\"";
    QTest::newRow("equals and semicolons") << "a=b;c=d";
    // Several of these, such as € and Š, have codes from 0x80 to 0x9F, where Windows-1252 differs
    // from Latin-1; a conversion through Latin-1 would lose them.
    QTest::newRow("every code page letter") << QString::fromUtf8("€ŠšŽžŸ¡¿ÀÿñÑ");
    QTest::newRow("empty") << "";
}

void ProfileTest::valueRoundTrip() {
    QFETCH(QString, value);
    const ProfileFile profile(path());
    QVERIFY(profile.write(u"Proveedores", u"?Browse:1:USER", value));
    // A new object reads the value back, with both names in another case than they were written.
    QCOMPARE(ProfileFile(path()).read(u"PROVEEDORES", u"?browse:1:user", fallback), value);
}

void ProfileTest::readSeesChangeByAnotherWriter() {
    // A rewrite in place of the same size, right after a read, must not be hidden by the cache.
    putFile(path(), "[A]\nx=1\n");
    const ProfileFile profile(path());
    QCOMPARE(profile.read(u"A", u"x"), QStringLiteral("1"));
    // Both texts have the same length, and the two writes may fall within one tick of the file's
    // time stamp, so neither size nor time is enough to notice the change.
    putFile(path(), "[A]\nx=2\n");
    QCOMPARE(profile.read(u"A", u"x"), QStringLiteral("2"));
}

void ProfileTest::writeKeepsKeysOfAnotherWriter() {
    const ProfileFile first(path());
    const ProfileFile second(path());
    QVERIFY(first.write(u"Main", u"XPosit", u"10"));
    // This read leaves the file's text in the cache, so the later write through second would drop
    // [Caja] if it started from the cached text.
    QCOMPARE(second.read(u"Main", u"XPosit"), QStringLiteral("10"));
    // Another program adds a key behind this process's back.
    putFile(path(), contentsOf(path()) + "[Caja]\nWidth=300\n");
    QVERIFY(second.write(u"Main", u"YPosit", u"20"));
    QVERIFY(first.write(u"Main", u"XPosit", u"11"));
    // YPosit lands after the last key of [Main] and not at the end of the file, and XPosit changes
    // in place; [Caja] follows untouched.
    QCOMPARE(contentsOf(path()), QByteArray("[Main]\nXPosit=11\nYPosit=20\n[Caja]\nWidth=300\n"));
}

void ProfileTest::concurrentStationsLoseNoKey() {
    const QStringList stations = {"S1", "S2", "S3", "S4"};
    // QProcess can be neither copied nor moved, so the vector holds pointers and can grow while
    // processes are running.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& station : stations) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        // The same executable is started again; with its own name and these three arguments argc
        // is 4, which is what main tests for. All the processes start before the first wait, so
        // that their edits overlap.
        process->start(QCoreApplication::applicationFilePath(), {"--write-keys", path(), station});
    }
    for (auto& process : processes) {
        QVERIFY(process->waitForFinished(120000));
        // The exit code means something only after a normal exit, so the crash check comes first.
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
    const ProfileFile profile(path());
    // Reads back all 320 keys. Without the lock, two stations could start from the same text and
    // the later replacement would drop the other's key.
    for (const QString& station : stations) {
        for (int i = 0; i < keysPerStation; ++i) {
            const QString value = station + QString::number(i);
            QCOMPARE(profile.read(u"Shared", QStringLiteral("%1_%2").arg(station).arg(i)), value);
            QCOMPARE(profile.read(station, QStringLiteral("Key%1").arg(i)), value);
        }
    }
}

// In these rows QString() leaves a variable unset, while "" sets it to an empty text; the test
// tells them apart with isNull.
void ProfileTest::configFolder_data() {
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("expected");
    // "<tmp>" stands for the test's folder, which is also HOME.
    QTest::newRow("override wins") << "<tmp>/over/"
                                   << "<tmp>/xdg"
                                   << "<tmp>/over";
    QTest::newRow("xdg config home") << QString() << "<tmp>/xdg"
                                     << "<tmp>/xdg/orvanel";
    QTest::newRow("empty override ignored") << ""
                                            << "<tmp>/xdg"
                                            << "<tmp>/xdg/orvanel";
    // "xdg" is not an absolute path, so the choice falls back to .config under HOME.
    QTest::newRow("relative xdg ignored") << QString() << "xdg"
                                          << "<tmp>/.config/orvanel";
    QTest::newRow("home default") << QString() << QString() << "<tmp>/.config/orvanel";
}

void ProfileTest::configFolder() {
    QFETCH(QString, override);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);
    // Takes the text by value, because replace changes it in place.
    const auto placed = [this](QString text) { return text.replace(QStringLiteral("<tmp>"), dir_->path()); };
    // A failed QCOMPARE returns early, and the destructor still restores the variables. All three
    // are set in each row, so settings of the machine that runs the test have no influence.
    EnvironmentOverride environment;
    environment.set("HOME", dir_->path());
    environment.set("ORVANEL_CONFIG_DIR", override.isNull() ? QString() : placed(override));
    environment.set("XDG_CONFIG_HOME", xdgConfigHome.isNull() ? QString() : placed(xdgConfigHome));
    QCOMPARE(orv::configFolder(), placed(expected));
    // The test does not create this folder itself, so it must exist as a result of the call above.
    QVERIFY(QFileInfo(placed(expected)).isDir());
    QCOMPARE(systemProfile().path(), placed(expected) + "/win.ini");
    QCOMPARE(programProfile().path(), placed(expected) + "/quelta.INI");
}

void ProfileTest::dataFolderAndProfiles() {
    EnvironmentOverride environment;
    environment.set("HOME", dir_->path());
    // A null text unsets the variable, which leads to the default below HOME.
    environment.set("XDG_DATA_HOME", QString());
    QCOMPARE(dataFolder(), dir_->filePath(".local/share/orvanel"));
    environment.set("XDG_DATA_HOME", dir_->filePath("data"));
    QCOMPARE(dataFolder(), dir_->filePath("data/orvanel"));
    QVERIFY(QFileInfo(dataFolder()).isDir());

    environment.set("ORVANEL_CONFIG_DIR", dir_->filePath("config"));
    // A write is refused when its folder does not exist, and the test does not make "config";
    // success therefore also shows that asking for the profile created it.
    QVERIFY(programProfile().write(u"Main", u"Maximize", u"Yes"));
    QCOMPARE(contentsOf(dir_->filePath("config/quelta.INI")), QByteArray("[Main]\nMaximize=Yes\n"));
    QVERIFY(systemProfile().write(u"Orvanel", u"Directorio", u"/srv/tienda"));
    // Reads win.ini by its full path, which ties systemProfile to that file and not just to
    // itself.
    QCOMPARE(ProfileFile(dir_->filePath("config/win.ini")).read(u"orvanel", u"directorio"),
             QStringLiteral("/srv/tienda"));
}

int main(int argc, char** argv) {
    // Must come before the tests are run: a child that went on to qExec would start children of
    // its own. Writing the keys needs no QCoreApplication, whereas the parent needs one for
    // applicationFilePath.
    if (argc == 4 && qstrcmp(argv[1], "--write-keys") == 0)
        return writeStationKeys(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    ProfileTest test;
    // The arguments are passed on, so a single test function can be chosen on the command line;
    // the result is 0 when all tests pass.
    return QTest::qExec(&test, argc, argv);
}

#include "test_profile.moc"
