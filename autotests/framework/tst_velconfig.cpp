/*
 * Tests how entries get into configuration files and back, through private VelConfig objects and
 * shared ones. Some tests write the file by hand and read it through the classes, others write
 * through the classes and then look at the file or open a new object after sync, so that the
 * values have to pass through the disk. All of them use the same file name, and cleanup removes
 * the user's file after each test function and data row. A group is the handle for reading and
 * writing; sync on it saves the changes.
 */
#include "veltest.h"

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QDir>

namespace {

const QString rcName = QStringLiteral("velbookmarkrc");

// Where an entry written through VelConfig(rcName) ends up: in the writable configuration
// directory.
QString userFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + rcName;
}

// Replaces the whole content, since WriteOnly truncates. The file is closed on return, so a
// VelConfig opened next sees all of it. A failing QVERIFY returns from this helper only: the
// calling test is marked as failed but runs on.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestVelConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QFile::remove(userFile()); }

    void missingFileReadsDefaults();
    void writeAndReadBack();
    void handWrittenFile();
    void pathEntries_data();
    void pathEntries();
    void sharedConfig();
    void systemDefaults();
};

void TestVelConfig::missingFileReadsDefaults()
{
    VelConfig config(rcName, VelConfig::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    QVERIFY(!config.hasGroup("Bookmarks"));
    const VelConfigGroup group = config.group("Bookmarks");
    QVERIFY(!group.exists());
    QVERIFY(!group.hasKey(QStringLiteral("k")));
    // Each form of readEntry has to give back its own default when the key is missing: variant,
    // bool, string, character literal and list.
    QCOMPARE(group.readEntry(QStringLiteral("k"), QVariant(true)).toBool(), true);
    QCOMPARE(group.readEntry(QStringLiteral("k"), false), false);
    QCOMPARE(group.readEntry(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    // A pointer also converts to bool, so this shows that a literal reaches the text form, and
    // that its bytes are decoded as UTF-8.
    QCOMPARE(group.readEntry(QStringLiteral("k"), "utf8 ä"), QStringLiteral("utf8 ä"));
    QCOMPARE(group.readEntry(QStringLiteral("k"), QStringList { QStringLiteral("a") }),
        QStringList { QStringLiteral("a") });
    QCOMPARE(group.readPathEntry(QStringLiteral("k"), QStringLiteral("/d")), QStringLiteral("/d"));
    QVERIFY(!QFile::exists(userFile())); // reading creates nothing
}

void TestVelConfig::writeAndReadBack()
{
    // Comma, equals sign, semicolon and quotes can have a meaning in such a file, so the text
    // comes back whole only if the writer and the reader agree on escaping.
    const QString text = QStringLiteral("a, b = c; \"quoted\" ünïcode");
    // The comma within the second item must not split it, and the empty last item must not be
    // dropped.
    const QStringList list = { QStringLiteral("one"), QStringLiteral("two, three"), QString() };
    {
        // The writing object lives in its own block and is gone before the reading one is made.
        VelConfig config(rcName);
        VelConfigGroup group = config.group(QStringLiteral("Some Group"));
        group.writeEntry(QStringLiteral("bool"), QVariant(true), VelConfigBase::Persistent);
        group.writeEntry(QStringLiteral("text"), text);
        group.writeEntry(QStringLiteral("list"), list);
        group.writeEntry(QStringLiteral("empty list"), QStringList());
        QVERIFY(group.sync());
        QVERIFY(QFile::exists(userFile())); // on disk before sync returned
    }
    VelConfig config(rcName);
    QVERIFY(config.hasGroup(QStringLiteral("Some Group")));
    QVERIFY(!config.hasGroup(QStringLiteral("Other")));
    const VelConfigGroup group = config.group(QStringLiteral("Some Group"));
    QVERIFY(group.hasKey(QStringLiteral("bool")));
    QCOMPARE(group.readEntry(QStringLiteral("bool"), QVariant(false)).toBool(), true);
    QCOMPARE(group.readEntry(QStringLiteral("text"), QString()), text);
    QCOMPARE(group.readEntry(QStringLiteral("list"), QStringList()), list);
    // An empty list is an entry and not a missing key: the key exists, and reading gives the empty
    // list instead of the default with x.
    QVERIFY(group.hasKey(QStringLiteral("empty list")));
    QCOMPARE(group.readEntry(QStringLiteral("empty list"), QStringList { QStringLiteral("x") }),
        QStringList());
}

void TestVelConfig::handWrittenFile()
{
    writeText(userFile(),
        "[Bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n"
        "Names=a, b\n");
    // A private object sees what is in the file now.
    VelConfig config(rcName, VelConfig::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    const VelConfigGroup group = config.group("Bookmarks");
    QCOMPARE(group.readEntry(QStringLiteral("AdvancedAddBookmarkDialog"), QVariant(false)).toBool(),
        true);
    QCOMPARE(group.readEntry(QStringLiteral("ContextMenuActions"), QVariant(true)).toBool(), false);
    // As a list the value splits at the comma and loses the space behind it; as a string, below,
    // it stays as written.
    QCOMPARE(group.readEntry(QStringLiteral("Names"), QStringList()),
        QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(group.readEntry(QStringLiteral("Names"), QString()), QStringLiteral("a, b"));
}

void TestVelConfig::pathEntries_data()
{
    QTest::addColumn<QString>("written"); // as given to writePathEntry
    QTest::addColumn<QByteArray>("stored"); // as found in the file
    QTest::addColumn<QString>("read"); // as readPathEntry gives it

    const QString home = QDir::homePath();
    // With /home/u as the home directory, /home/u/b/x.xml is stored as $HOME/b/x.xml and read back
    // in full.
    QTest::newRow("below home") << home + QLatin1String("/b/x.xml") << QByteArray("$HOME/b/x.xml")
                                << home + QLatin1String("/b/x.xml");
    QTest::newRow("home itself") << home << QByteArray("$HOME") << home;
    QTest::newRow("elsewhere") << QStringLiteral("/etc/x") << QByteArray("/etc/x")
                               << QStringLiteral("/etc/x");
    // With /home/u as home this is /home/ux/y, which begins with the same characters but lies in
    // another directory. Replacing the prefix without looking for the slash would store $HOMEx/y.
    QTest::newRow("home as a prefix only")
        << home + QLatin1String("x/y") << (QFile::encodeName(home) + "x/y")
        << home + QLatin1String("x/y");
}

void TestVelConfig::pathEntries()
{
    QFETCH(QString, written);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    {
        VelConfig config(rcName);
        VelConfigGroup group = config.group("Paths");
        group.writePathEntry(QStringLiteral("p"), written);
        QVERIFY(group.sync());
    }
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Looks at the raw bytes, because a round trip would succeed just as well if the path were
    // stored unchanged.
    QVERIFY2(file.readAll().contains("p=" + stored), stored.constData());
    VelConfig config(rcName);
    QCOMPARE(config.group("Paths").readPathEntry(QStringLiteral("p"), QString()), read);
}

void TestVelConfig::sharedConfig()
{
    VelSharedConfig::Ptr one = VelSharedConfig::openConfig(
        rcName, VelConfig::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    VelSharedConfig::Ptr two = VelSharedConfig::openConfig(
        rcName, VelConfig::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    // Compares the pointers: the same name, mode and location must lead to one object.
    QCOMPARE(one, two);
    VelConfigGroup group = one->group("Menus");
    group.writeEntry(QStringLiteral("shown"), true);
    // Seen through the second pointer before any sync, as both refer to the same entries in
    // memory.
    QCOMPARE(two->group("Menus").readEntry(QStringLiteral("shown"), false), true);
    QVERIFY(two->hasGroup("Menus"));

    // A group keeps working after its configuration object is gone.
    one.reset();
    two.reset();
    // The group has to keep the entries alive by itself, including the unsaved one, which the sync
    // below still writes.
    QCOMPARE(group.readEntry(QStringLiteral("shown"), false), true);
    QVERIFY(group.sync());
    VelConfig fresh(rcName);
    QCOMPARE(fresh.group("Menus").readEntry(QStringLiteral("shown"), false), true);
}

void TestVelConfig::systemDefaults()
{
    const QStringList dirs
        = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // With only one directory, systemFile would be the user's file, and the second writeText would
    // wipe out the first.
    QVERIFY(dirs.size() >= 2);
    const QString systemFile = dirs.last() + QLatin1Char('/') + rcName;
    writeText(
        systemFile, "[Bookmarks]\nContextMenuActions=false\nAdvancedAddBookmarkDialog=true\n");
    // The files disagree on one key, and the other key is in the system's file alone. The first
    // shows which file wins, the second that gaps are filled from below.
    writeText(userFile(), "[Bookmarks]\nAdvancedAddBookmarkDialog=false\n");

    VelConfig cascading(
        rcName, VelConfig::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    const VelConfigGroup group = cascading.group("Bookmarks");
    // The defaults are true, the opposite of what is expected, so a false can only have come from
    // a file.
    QCOMPARE(
        group.readEntry(QStringLiteral("AdvancedAddBookmarkDialog"), true), false); // the user's
    QCOMPARE(group.readEntry(QStringLiteral("ContextMenuActions"), true), false); // the system's

    VelConfig userOnly(rcName, VelConfig::UserFileOnly, QStandardPaths::GenericConfigLocation);
    // The system's false is not consulted in this mode, so the default comes back.
    QCOMPARE(
        userOnly.group("Bookmarks").readEntry(QStringLiteral("ContextMenuActions"), true), true);
    // cleanup removes only the user's file, so this one has to go here.
    QFile::remove(systemFile);
}

VELTEST_MAIN(TestVelConfig)

#include "tst_velconfig.moc"
