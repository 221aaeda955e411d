/*
 * Runs VelFirefoxBookmarkImporterImpl on places databases, JSON backups and mozLz4 containers, and
 * compares what it emits with expected results. An import is flattened into a list of strings:
 * "F|" opens a folder, "B|" is a bookmark with its address, "S" a separator and "E" closes the
 * folder opened last, with extra attributes after "info:". Input comes either from stored samples
 * or from bytes and SQL statements written into one temporary directory that the tests share.
 * Further tests watch the profile directory during an import, read databases with an open or
 * killed writer, and check the collection, the default profile and the HTML export.
 */
#include "browsertest.h"
#include "placestest.h"
#include "veltest.h"

#include <velfirefoxbookmarkimporterimpl.h>

#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <lz4.h>

using namespace FormatTest;
using namespace BrowserTest;

// Qt Test calls the slots in the order of their declaration. A slot ending in _data fills a table
// for the slot of the same name, which then runs once for each row, so the two names must change
// together.
class TestFirefox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each of its rows, so a directory that could not be
    // created fails there instead of showing up as odd import errors.
    void init() { QVERIFY(m_dir.isValid()); }

    void samples_data();
    void samples();
    void compressedBackup();
    void brokenContainer_data();
    void brokenContainer();
    void backupTree_data();
    void backupTree();
    void databaseTree_data();
    void databaseTree();
    void deepDatabase();
    void profileUntouched();
    void writeAheadLogRead_data();
    void writeAheadLogRead();
    void rollbackJournalUndone_data();
    void rollbackJournalUndone();
    void damagedDatabase_data();
    void damagedDatabase();
    void intoCollection();
    void defaultLocation_data();
    void defaultLocation();
    void htmlExport_data();
    void htmlExport();

private:
    // Uses a new importer for each call, so no error or state of an earlier import can leak into
    // the next. Tests that need error() afterwards create their own importer instead.
    QStringList import(const QString &path)
    {
        VelFirefoxBookmarkImporterImpl importer;
        return eventsOf(&importer, path);
    }
    // Takes the file name from the caller, so that a container and a plain backup can each be
    // stored under a name with the matching extension.
    QStringList importBytes(const QByteArray &bytes, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return import(path);
    }

    // Lives as long as the test object, not just one row: files written by one row are still there
    // in the next. Tests therefore reuse a name knowingly, remove the old file or make a
    // subdirectory of their own.
    QTemporaryDir m_dir;
};

// A container as Firefox writes it around content.
static QByteArray mozLz4(const QByteArray &content)
{
    // The bound is the largest size LZ4 can need for this input, so compression cannot run out of
    // room; the block is then cut to the size really used.
    QByteArray block(LZ4_compressBound(content.size()), Qt::Uninitialized);
    const int size
        = LZ4_compress_default(content.constData(), block.data(), content.size(), block.size());
    block.resize(size);
    // The uncompressed size is stored with its lowest byte first, whatever the byte order of the
    // machine: 300 (0x12c) becomes 2c 01 00 00.
    const quint32 n = quint32(content.size());
    const char header[4]
        = { char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char(n >> 24) };
    // The explicit length of 8 keeps the zero byte that ends the magic; without it the array would
    // stop after seven bytes. Magic and size make 12 bytes, and the rows of brokenContainer_data()
    // cut and patch at these offsets.
    return QByteArray("mozLz40\0", 8) + QByteArray(header, 4) + block;
}

void TestFirefox::samples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("separators");
    QTest::addColumn<int>("depth");
    // Holds only a few events picked from the sample; the numbers in the other columns cover the
    // rest.
    QTest::addColumn<QStringList>("someEvents");

    // Folders: those of the samples' notes less the places root and the tags
    // root, which are no folders of the tree.
    QTest::newRow("places v10, livemark")
        << QStringLiteral("firefox/log2timeline-firefox3-places-v10.sqlite") << 13 << 6 << 2 << 3
        << strings({ "F|Bookmarks Menu|0", "F|Unsorted Bookmarks|0", "F|Latest Headlines|0",
               "B|Debian (Ubuntu is based on Debian)|http://www.debian.org/",
               "B|Most Visited|place:sort=8&redirectsMode=2&maxResults=10" });
    // The events picked here are folders whose titles differ from the menu, toolbar and unsorted
    // roots used in the row above.
    QTest::newRow("places v54, seeded twice")
        << QStringLiteral("firefox/browser-history-windows-places-v54-duplicates.sqlite") << 11 << 5
        << 1 << 3 << strings({ "F|Mozilla Firefox|0", "F|Mobile Bookmarks|0" });
    // The first event is given with its info part, so this row also pins the dates of a root
    // folder, in seconds.
    QTest::newRow("places v58")
        << QStringLiteral("firefox/browser-history-librewolf-places-v58.sqlite") << 1 << 4 << 0 << 2
        << strings(
               { "F|Bookmarks Menu|0|info: ADD_DATE=\"1632137411\" LAST_MODIFIED=\"1632142056\"",
                   "F|Other Bookmarks|0",
                   "B|GitHub: Where the world builds software · GitHub|https://github.com/" });
    QTest::newRow("backup 2011, compact")
        << QStringLiteral("firefox/zhdk-firefox-2011-backup-compact.json") << 12 << 4 << 1 << 3
        << strings({ "B|Zürcher Hochschule der Künste|http://www.zhdk.ch/" });
    QTest::newRow("backup, French, no menu")
        << QStringLiteral("firefox/wallabag-firefox-backup-french-annos-tags.json") << 2 << 2 << 0
        << 2 << strings({ "F|Barre personnelle|0", "F|Autres marque-pages|0" });
    QTest::newRow("backup 2023, emoji")
        << QStringLiteral("firefox/hidekiai-firefox-2023-backup-emoji.json") << 84 << 6 << 1 << 3
        << strings({ "F|Reading-now|0", "F|Manga|0" });
    QTest::newRow("backup 2023, tabs")
        << QStringLiteral("firefox/olivertwistor-firefox-2023-backup-tabs.json") << 5 << 5 << 0 << 3
        << strings({ "F|Bookmarks Toolbar|0", "F|Mozilla Firefox|0" });
}

// Imports a stored sample and checks its totals, its depth and the picked events in one go.
void TestFirefox::samples()
{
    QFETCH(QString, sample);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, separators);
    QFETCH(int, depth);
    QFETCH(QStringList, someEvents);

    const QString path = VelTest::samplePath(sample);
    // Stops at a sample that was not found, before a missing file could be mistaken for an import
    // that yields nothing.
    QVERIFY(!path.isEmpty());
    const QStringList events = import(path);
    verifyBrowserSample(events, bookmarks, folders, separators, depth, someEvents);
    // Tags are no bookmarks of the tree.
    const QStringList plain = withoutInfo(events);
    // The lookup is for a whole string, so the info part has to be gone first: a tags folder with
    // dates would otherwise slip past both checks.
    QVERIFY(!plain.contains(QStringLiteral("F|tags|0")));
    QVERIFY(!plain.contains(QStringLiteral("F|Tags|0")));
}

// The plain JSON import serves as the reference, so no event list has to be kept here. That the
// reference itself is not empty is covered by samples(), which expects 84 bookmarks from the same
// file.
void TestFirefox::compressedBackup()
{
    const QString json
        = VelTest::samplePath(QStringLiteral("firefox/hidekiai-firefox-2023-backup-emoji.json"));
    QVERIFY(!json.isEmpty());
    const QStringList plain = import(json);
    QCOMPARE(
        importBytes(mozLz4(readFile(json)), QStringLiteral("bookmarks-2023-09-16.jsonlz4")), plain);
}

void TestFirefox::brokenContainer_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString session
        = VelTest::samplePath(QStringLiteral("firefox/baxyz-sessionstore-not-bookmarks.jsonlz4"));
    // The content is 54 bytes long, so byte 8 of the container, the lowest byte of the size, is 54
    // and the bytes 9 to 11 are zero.
    const QByteArray good = mozLz4("{\"type\": \"text/x-moz-place-container\", \"children\": []}");
    QTest::newRow("a session store") << readFile(session);
    // Magic and size are complete, but no block follows.
    QTest::newRow("header only") << good.left(12);
    // Ends after two of the four size bytes.
    QTest::newRow("size cut") << good.left(10);
    // The header still announces 54 bytes, while the block lacks its last three and cannot deliver
    // them.
    QTest::newRow("block cut") << good.left(good.size() - 3);
    // Announces 55 bytes for a block that unpacks to 54, so a size that is off by only one must be
    // noticed too.
    QByteArray larger = good;
    larger[8] = char(larger.at(8) + 1);
    QTest::newRow("size larger than the content") << larger;
    // Sets the highest size byte, which makes 0x7f000036, about 2.1 billion bytes: still positive
    // as a signed 32-bit number, so a check for negative sizes would not catch it.
    QByteArray huge = good;
    huge[11] = char(0x7f);
    QTest::newRow("absurd size") << huge;
    // The container itself is intact here; the failure comes only after unpacking and must still
    // be reported in the same way.
    QTest::newRow("not JSON inside") << mozLz4("bookmarks?");
}

void TestFirefox::brokenContainer()
{
    // Refused as damaged, with a reason, and nothing emitted; the log line
    // that goes with it is the importer's business.
    QFETCH(QByteArray, bytes);
    // Catches a session store sample that could not be read, since an empty file would be refused
    // too and the row would pass for the wrong reason.
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("bookmarks.jsonlz4"));
    writeFile(path, bytes);
    // Must be set before the import. The pattern accepts any message that is not empty, but one
    // warning has to come, as Qt Test fails the test when an announced message is missing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    // Created here and not through import(), because error() and errorString() are asked after the
    // events have been collected.
    VelFirefoxBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(&importer, path), QStringList());
    QCOMPARE(importer.error(), VelError::FormatError);
    QVERIFY(!importer.errorString().isEmpty());
}

// A backup's places root holding the given roots.
static QByteArray backup(const QByteArray &children)
{
    // The children are pasted in as raw JSON: objects separated by commas, without the surrounding
    // brackets, which are added here.
    return "{\"guid\": \"root________\", \"title\": \"\", \"typeCode\": 2, \"root\": "
           "\"placesRoot\","
           " \"children\": ["
        + children + "]}";
}

// The events column holds the complete sequence, not a selection. The warning column is a regular
// expression, and an empty one means that no message is awaited.
void TestFirefox::backupTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("warning");

    // The array runs mobile, stray, tags, unfiled, toolbar, menu, but the output starts with the
    // menu and ends with the stray bookmark. Roots are told apart by their "root" key: the titles
    // "menu", "unfiled" and "" give way to standard names, while "Werkzeugleiste" stays.
    QTest::newRow("roots in Firefox's order, tags left out, others after")
        << backup("{\"title\": \"\", \"typeCode\": 2, \"root\": \"mobileFolder\"},"
                  "{\"title\": \"stray\", \"type\": \"text/x-moz-place\", \"uri\": \"http://s/\"},"
                  "{\"title\": \"tags\", \"typeCode\": 2, \"root\": \"tagsFolder\", \"children\": ["
                  "{\"title\": \"t\", \"typeCode\": 2, \"children\": [{\"typeCode\": 1, \"uri\": "
                  "\"http://t/\"}]}]},"
                  "{\"title\": \"unfiled\", \"typeCode\": 2, \"root\": \"unfiledBookmarksFolder\"},"
                  "{\"title\": \"Werkzeugleiste\", \"typeCode\": 2, \"root\": \"toolbarFolder\"},"
                  "{\"title\": \"menu\", \"typeCode\": 2, \"root\": \"bookmarksMenuFolder\"}")
        << strings({ "F|Bookmarks Menu|0", "E",
               "F|Werkzeugleiste|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\"", "E",
               "F|Other Bookmarks|0", "E", "F|Mobile Bookmarks|0", "E", "B|stray|http://s/" })
        << QString();
    // Dates come in microseconds and go out in seconds: 1388166091000000 becomes 1388166091. The
    // feed folder is known by its livemark/feedURI annotation and stays as an empty pair of "F"
    // and "E"; only its child is dropped.
    QTest::newRow("kinds by type or code; live feed items and unknown kinds left out")
        << backup(
               "{\"title\": \"M\", \"typeCode\": 2, \"root\": \"bookmarksMenuFolder\", "
               "\"children\": ["
               "{\"title\": \"a\", \"type\": \"text/x-moz-place\", \"uri\": \"http://a/\","
               " \"dateAdded\": 1388166091000000, \"keyword\": \"k\"},"
               "{\"type\": \"text/x-moz-place-separator\"}, {\"typeCode\": 3},"
               "{\"title\": \"feed\", \"typeCode\": 2, \"annos\": [{\"name\": \"livemark/feedURI\","
               " \"value\": \"http://f/rss\"}], \"children\": [{\"typeCode\": 1, \"uri\": "
               "\"http://item/\"}]},"
               "{\"title\": \"odd\", \"type\": \"text/x-moz-other\", \"uri\": \"http://o/\"},"
               "{\"title\": \"F\", \"type\": \"text/x-moz-place-container\", \"lastModified\":"
               " 1472897622000000, \"children\": [{\"title\": \"in\", \"typeCode\": 1, \"uri\": "
               "\"http://in/\"}]}]}")
        << strings({ "F|M|0", "B|a|http://a/|info: ADD_DATE=\"1388166091\" SHORTCUTURL=\"k\"", "S",
               "S", "F|feed|0", "E", "F|F|0|info: LAST_MODIFIED=\"1472897622\"", "B|in|http://in/",
               "E", "E" })
        << QString();
    // The count of 2 stands for "u", which has an address, and "f", which has children. The object
    // with only a title and the bare number 7 vanish and are not counted.
    QTest::newRow("entries without a type kept by their keys")
        << backup(
               "{\"title\": \"M\", \"typeCode\": 2, \"root\": \"bookmarksMenuFolder\", "
               "\"children\": ["
               "{\"title\": \"u\", \"uri\": \"http://u/\"}, {\"title\": \"f\", \"children\": []},"
               " {\"title\": \"nothing\"}, 7]}")
        << strings({ "F|M|0", "B|u|http://u/", "F|f|0", "E", "E" })
        << QStringLiteral("2 entries without a type in .* were read by their keys");
    // The indexes in array order are 3, none, 1, 1, 0. Sorted, that gives "a", then "b1" before
    // "b2" as they stand in the array, then "d" and last the entry without an index. The children
    // of "b1" are sorted in the same way, so "in" comes before the separator.
    QTest::newRow("children by index, array order among equal and missing ones")
        << backup("{\"title\": \"M\", \"typeCode\": 2, \"root\": \"bookmarksMenuFolder\", "
                  "\"children\": ["
                  "{\"index\": 3, \"title\": \"d\", \"typeCode\": 1, \"uri\": \"http://d/\"},"
                  "{\"title\": \"after d\", \"typeCode\": 1, \"uri\": \"http://e/\"},"
                  "{\"index\": 1, \"title\": \"b1\", \"typeCode\": 2, \"children\": ["
                  "{\"index\": 1, \"typeCode\": 3}, {\"index\": 0, \"title\": \"in\","
                  " \"typeCode\": 1, \"uri\": \"http://in/\"}]},"
                  "{\"index\": 1, \"title\": \"b2\", \"typeCode\": 1, \"uri\": \"http://b/\"},"
                  "{\"index\": 0, \"title\": \"a\", \"typeCode\": 1, \"uri\": \"http://a/\"}]}")
        << strings({ "F|M|0", "B|a|http://a/", "F|b1|0", "B|in|http://in/", "S", "E",
               "B|b2|http://b/", "B|d|http://d/", "B|after d|http://e/", "E" })
        << QString();
    // The top folder itself is not emitted: its title "Mine" appears nowhere and its child comes
    // out at the top level.
    QTest::newRow("a folder of its own, not the places root")
        << QByteArray("{\"title\": \"Mine\", \"typeCode\": 2, \"children\": [{\"title\": \"x\","
                      " \"typeCode\": 1, \"uri\": \"http://x/\"}]}")
        << strings({ "B|x|http://x/" }) << QString();
    // Sixty bytes end right after the colon of the "root" key, so the JSON breaks off before the
    // folder "M" is reached and no event may come out.
    QTest::newRow("truncated") << backup("{\"title\": \"M\", \"typeCode\": 2").left(60)
                               << QStringList()
                               << QStringLiteral("is no readable bookmark backup: .* at byte");
    // Reading by keys applies to entries inside a backup only. At the top, a folder without a type
    // is refused although it has children.
    QTest::newRow("no type at the top") << QByteArray("{\"title\": \"x\", \"children\": []}")
                                        << QStringList() << QStringLiteral("is no bookmark backup");
}

void TestFirefox::backupTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, events);
    QFETCH(QString, warning);
    // Announced only for rows with a warning, since a message that is announced and never arrives
    // fails the test.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QCOMPARE(importBytes(bytes, QStringLiteral("bookmarks-2024-01-01.json")), events);
}

// The statements run on a database that makePlaces() has set up with its roots. As parents, 2 is
// the menu, 3 the toolbar, 4 the tags root and 5 the other bookmarks; type 1 is a bookmark, 2 a
// folder and 3 a separator, and fk refers to moz_places.id.
void TestFirefox::databaseTree_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("events");

    // The roots are emitted even when nothing is in them. The row with circular folders expects
    // this same list.
    const QStringList empty { QStringLiteral("F|Bookmarks Menu|0"), QStringLiteral("E"),
        QStringLiteral("F|Bookmarks Toolbar|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\""),
        QStringLiteral("E"), QStringLiteral("F|Other Bookmarks|0"), QStringLiteral("E"),
        QStringLiteral("F|Mobile Bookmarks|0"), QStringLiteral("E") };
    QTest::newRow("empty profile") << QStringList() << empty;
    // Items 12, 11 and 10 have positions 0, 1 and 2 and come out in that order, against their ids.
    // Item 15 lies in tag folder 14 and shares place 1 with bookmark "a", which thereby gets
    // TAGS="tag". Item 16 names parent 99, which does not exist, and is dropped. Item 17 is an
    // ordinary bookmark and appears despite its title.
    QTest::newRow("position order; tag folders and orphans left out")
        << QStringList { QStringLiteral(
                             "INSERT INTO moz_places (id, url, last_visit_date) VALUES"
                             " (1, 'http://a/', 1600000000000000), (2, 'http://b/', NULL)"),
               QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title,"
                              " dateAdded) VALUES (10, 1, 1, 2, 2, 'a', 1500000000000000),"
                              " (11, 3, NULL, 2, 1, NULL, NULL), (12, 2, NULL, 2, 0, 'F', NULL),"
                              " (13, 1, 2, 12, 0, 'b', NULL), (14, 2, NULL, 4, 0, 'tag', NULL),"
                              " (15, 1, 1, 14, 0, NULL, NULL), (16, 1, 2, 99, 0, 'orphan', NULL),"
                              " (17, 1, 2, 5, 0, 'no title or place', NULL)") }
        << strings({ "F|Bookmarks Menu|0", "F|F|0", "B|b|http://b/", "E", "S",
               "B|a|http://a/|info: ADD_DATE=\"1500000000\" LAST_VISIT=\"1600000000\" TAGS=\"tag\"",
               "E", "F|Bookmarks Toolbar|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\"", "E",
               "F|Other Bookmarks|0", "B|no title or place|http://b/", "E", "F|Mobile Bookmarks|0",
               "E" });
    // Kept as a backup carries them: description by item, tags and keyword by place.
    const QString bookmarks = QStringLiteral(
        "INSERT INTO moz_places (id, url) VALUES (1, 'http://k/'), (2, 'http://plain/');"
        "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title) VALUES"
        " (40, 1, 1, 2, 0, 'k'), (41, 2, NULL, 2, 1, 'F'), (42, 1, 2, 2, 2, 'plain'),"
        " (43, 2, NULL, 4, 0, 'news'), (44, 1, 1, 43, 0, NULL),"
        " (45, 2, NULL, 4, 1, 'r&d'), (46, 1, 1, 45, 0, NULL);"
        "INSERT INTO moz_anno_attributes VALUES (1, 'bookmarkProperties/description');"
        "INSERT INTO moz_items_annos VALUES (1, 40, 1, 'said \"so\"'), (2, 41, 1, 'folder')");
    // Shared by the two keyword rows, because both ways of storing a keyword must give the same
    // result. Several tags are joined by a comma, and values are escaped, so "r&d" becomes
    // "r&amp;d". The bookmark "plain" has no tag, keyword or description and so gets no info part.
    const QStringList kept = strings({ "F|Bookmarks Menu|0",
        "B|k|http://k/|info: DESCRIPTION=\"said &quot;so&quot;\" TAGS=\"news,r&amp;d\" "
        "SHORTCUTURL=\"kw\"",
        "F|F|0|info: DESCRIPTION=\"folder\"", "E", "B|plain|http://plain/", "E",
        "F|Bookmarks Toolbar|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\"", "E", "F|Other Bookmarks|0",
        "E", "F|Mobile Bookmarks|0", "E" });
    // Splitting at the semicolon gives four statements, to which the keyword table is added. No
    // text inside those statements may contain a semicolon, or it would be cut in two.
    QTest::newRow("fields, keywords by place") << (bookmarks.split(QLatin1Char(';'))
        << QStringLiteral("CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY,"
                          " keyword TEXT UNIQUE, place_id INTEGER, post_data TEXT)")
        << QStringLiteral("INSERT INTO moz_keywords VALUES (1, 'kw', 1, NULL)"))
                                               << kept;
    // Here the bookmark points to the keyword instead of the keyword to the place. The keyword id
    // 7 matches neither bookmark 40 nor place 1, so a lookup by the wrong id finds nothing.
    QTest::newRow("fields, keywords by bookmark (old profiles)")
        << (bookmarks.split(QLatin1Char(';'))
               << QStringLiteral(
                      "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT UNIQUE)")
               << QStringLiteral("INSERT INTO moz_keywords VALUES (7, 'kw')")
               << QStringLiteral("UPDATE moz_bookmarks SET keyword_id = 7 WHERE id = 40"))
        << kept;
    // The annotation belongs to item 20, the folder. Its child 21 has a valid place and position
    // and is left out only because of its parent.
    QTest::newRow("live feed items left out")
        << QStringList { QStringLiteral(
                             "INSERT INTO moz_anno_attributes VALUES (1, 'livemark/feedURI')"),
               QStringLiteral("INSERT INTO moz_items_annos VALUES (1, 20, 1, 'http://f/')"),
               QStringLiteral("INSERT INTO moz_places (id, url) VALUES (1, 'http://item/')"),
               QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title)"
                              " VALUES (20, 2, NULL, 3, 0, 'feed'), (21, 1, 1, 20, 0, 'item')") }
        << strings({ "F|Bookmarks Menu|0", "E",
               "F|Bookmarks Toolbar|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\"", "F|feed|0", "E", "E",
               "F|Other Bookmarks|0", "E", "F|Mobile Bookmarks|0", "E" });
    // Items 30 and 31 are each other's parent. Items 32, 33 and 34 start as a chain below 6, until
    // the update hangs 32 under 34 and closes the ring. Neither ring can then be reached from a
    // root, and following parents upwards would never end.
    QTest::newRow("a folder that is its own ancestor") << QStringList {
        QStringLiteral("INSERT INTO moz_bookmarks (id, type, parent, position, title)"
                       " VALUES (30, 2, 31, 0, 'x'), (31, 2, 30, 0, 'y'), (32, 2, 6, 0, 'z'),"
                       " (33, 2, 32, 0, 'w'), (34, 2, 33, 0, 'v')"),
        QStringLiteral("UPDATE moz_bookmarks SET parent = 34 WHERE id = 32")
    } << empty;
}

void TestFirefox::databaseTree()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, events);
    const QString path = m_dir.filePath(QStringLiteral("places.sqlite"));
    // Rows share this path, and the ids of an earlier row would clash with new ones. The result is
    // ignored because there is nothing to remove on the first run.
    QFile::remove(path);
    QVERIFY(makePlaces(path, statements));
    QCOMPARE(import(path), events);
}

// Folders nested deeper than a collection holds give their entries to the
// deepest folder allowed; the stream stays balanced.
void TestFirefox::deepDatabase()
{
    // Goes past the limit by 100 levels, so the test still exceeds it if the constant changes.
    const int levels = VelBookmark::MaxNestingDepth + 100;
    QStringList rows;
    // Builds a single chain: folder 100 lies in the menu (2), 101 in 100, 102 in 101 and so on, as
    // 99 + i is the id of the row before.
    for (int i = 0; i < levels; ++i)
        rows << QStringLiteral("(%1, 2, %2, 0, 'd')").arg(100 + i).arg(i == 0 ? 2 : 99 + i);
    const QString path = m_dir.filePath(QStringLiteral("deep.sqlite"));
    // The bookmark goes into the last folder, whose id is 99 + levels. Its own id 5000 has to stay
    // above that one, which limits how far MaxNestingDepth may grow before the ids collide.
    QVERIFY(makePlaces(path,
        { QStringLiteral("INSERT INTO moz_places (id, url) VALUES (1, 'http://deep/')"),
            QStringLiteral("INSERT INTO moz_bookmarks (id, type, parent, position, title)"
                           " VALUES ")
                + rows.join(QLatin1Char(',')),
            QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title)"
                           " VALUES (5000, 1, 1, %1, 0, 'bottom')")
                .arg(99 + levels) }));
    const QStringList events = import(path);
    // An exact comparison, so it fails both when folders are flattened too early and when one too
    // many is opened.
    QCOMPARE(depthOf(events), VelBookmark::MaxNestingDepth + 1);
    // Each folder that was opened must also be closed, including those at the limit where deeper
    // ones were left out.
    QCOMPARE(events.count(QStringLiteral("E")), countEvents(events).folders);
    QVERIFY(events.contains(QStringLiteral("B|bottom|http://deep/")));

    // Imports the same file again, now into a real collection, to see that the bookmark also
    // arrives there and arrives only once.
    QDomDocument doc = newDocument();
    VelFirefoxBookmarkImporterImpl importer;
    importInto(&importer, path, doc);
    QCOMPARE(doc.elementsByTagName(QStringLiteral("bookmark")).size(), 1);
}

// Takes a snapshot of a directory as name, size and modification time of each entry, to be
// compared before and after an import. It does not descend into subdirectories and does not look
// at contents.
static QStringList listing(const QString &dir)
{
    QStringList entries;
    // Hidden and system entries are included so that a lock or temporary file cannot go unnoticed.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        entries << it.fileName() + QLatin1Char(' ') + QString::number(it.fileInfo().size())
                + QLatin1Char(' ') + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    // QDirIterator promises no order, so two unsorted lists of the same directory might differ.
    entries.sort();
    return entries;
}

// The profile is read through a copy: nothing appears beside it, nothing in
// it changes, although the database is in WAL mode.
void TestFirefox::profileUntouched()
{
    // A directory of its own keeps the files of other tests out of the listing.
    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    QVERIFY(QDir().mkpath(profile));
    const QString path = profile + QStringLiteral("/places.sqlite");
    QVERIFY(QFile::copy(
        VelTest::samplePath(QStringLiteral("firefox/browser-history-librewolf-places-v58.sqlite")),
        path));
    // The listing sees only size and time; comparing the bytes also finds a change that leaves
    // both alone.
    const QByteArray bytes = readFile(path);
    const QStringList before = listing(profile);
    // Makes sure that the import really read the database. An importer that gave up at once would
    // leave the profile untouched as well.
    QCOMPARE(countEvents(import(path)).bookmarks, 1);
    QCOMPARE(listing(profile), before);
    QCOMPARE(readFile(path), bytes);
}

// emptyLogLeft matters only once the writer is closed, so there is no row with both values true.
void TestFirefox::writeAheadLogRead_data()
{
    QTest::addColumn<bool>("writerOpen");
    QTest::addColumn<bool>("emptyLogLeft");
    QTest::newRow("writer open, changes in the log") << true << false;
    QTest::newRow("writer closed, log checkpointed away") << false << false;
    QTest::newRow("writer closed, empty log left") << false << true;
}

// Changes not yet checkpointed live in the -wal file; a reader that ignored
// it would miss the newest bookmarks. Once checkpointed, the file alone holds
// them although its header still names the log.
void TestFirefox::writeAheadLogRead()
{
    QFETCH(bool, writerOpen);
    QFETCH(bool, emptyLogLeft);
    // Gives each row its own directory, numbered 2, 0 and 1 in the order of the rows, so that no
    // log file of one row lies beside the database of another.
    const QString profile
        = m_dir.filePath(QStringLiteral("wal-%1").arg(int(writerOpen) * 2 + int(emptyLogLeft)));
    const QString path = profile + QStringLiteral("/places.sqlite");
    QVERIFY(QDir().mkpath(profile));
    QString connection;
    // With automatic checkpoints off, the inserted bookmark stays in the log while the writer is
    // open. The connection name is handed back so that the test decides when to close it.
    QVERIFY(makePlaces(path,
        { QStringLiteral("PRAGMA wal_autocheckpoint=0"),
            QStringLiteral("INSERT INTO moz_places (id, url) VALUES (1, 'http://new/')"),
            QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title)"
                           " VALUES (7, 1, 1, 5, 0, 'newest')") },
        true, &connection));
    const QString log = path + QStringLiteral("-wal");
    // The writer stays open, as a running Firefox does.
    QVERIFY(QFileInfo(log).size() > 0);
    // When the last connection closes, SQLite moves the log into the database and deletes it; the
    // check for the missing file confirms that this has happened.
    if (!writerOpen) {
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
        QVERIFY(!QFileInfo::exists(log));
        // Bytes 18 and 19 of an SQLite header are the write and read versions, and 2 means WAL.
        // The file thus still asks for a log that is no longer there.
        QCOMPARE(readFile(path).mid(18, 2), QByteArray("\x02\x02", 2));
        if (emptyLogLeft)
            writeFile(log, QByteArray());
    }
    // Taken after the log has been removed or recreated, so that only the import lies between the
    // two listings.
    const QStringList before = listing(profile);
    const QStringList events = import(path);
    // Has to come before the writer is closed below, since closing it checkpoints the log and
    // changes the files itself.
    QCOMPARE(listing(profile), before);
    if (writerOpen) {
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
    }
    QVERIFY(events.contains(QStringLiteral("B|newest|http://new/")));
}

void TestFirefox::rollbackJournalUndone_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("writer in a transaction") << false;
    QTest::newRow("writer killed in a transaction") << true;
}

// A transaction larger than the writer's page cache has put pages into the
// database file before its end; the journal holds what they held. A reader
// without the journal sees the uncommitted titles and none of the others.
void TestFirefox::rollbackJournalUndone()
{
    QFETCH(bool, killed);
    // Each title is 1010 characters long, 10 for "committed " and 1000 from hex(zeroblob(500)), so
    // 600 rows hold about 600 kB against a cache of ten pages.
    const int count = 600;
    const QString dir = m_dir.filePath(killed ? QStringLiteral("killed") : QStringLiteral("open"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/places.sqlite");
    // Produces the numbers 1 to 600 for both inserts. Bookmark ids become 101 to 700, which is why
    // the update with id > 100 leaves the roots alone.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(count);
    QVERIFY(makePlaces(path,
        { QStringLiteral("INSERT INTO moz_places (id, url) ") + numbers
                + QStringLiteral("SELECT i, 'http://p' || i || '/' FROM n"),
            QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title) ")
                + numbers
                + QStringLiteral("SELECT 100 + i, 1, i, 5, i, 'committed ' || hex(zeroblob(500))"
                                 " FROM n") }));
    // The state after the last commit, used to recognise when pages of the open transaction have
    // reached the file.
    const QByteArray committed = readFile(path);
    const QStringList transaction
        = { QStringLiteral("PRAGMA cache_size=10"), QStringLiteral("BEGIN"),
              QStringLiteral("UPDATE moz_bookmarks SET title = 'uncommitted' WHERE id > 100") };

    QProcess writer;
    const QString connection = QStringLiteral("writer");
    // A killed writer must be a separate process: a connection inside the test could not vanish
    // without cleaning up.
    if (killed) {
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY2(!sqlite.isEmpty(), "sqlite3 is not installed (scripts/install-deps.sh)");
        writer.start(sqlite, { path });
        QVERIFY(writer.waitForStarted());
        // There is no COMMIT, and the input channel stays open, so the shell keeps waiting with
        // the transaction unfinished instead of ending and rolling it back.
        writer.write(transaction.join(QStringLiteral(";\n")).toUtf8() + ";\n");
        // Until the pages are in the file: then the writer dies mid-way.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path) != committed, 20000);
        // Gives the process no chance to roll back, so the journal stays behind. Waiting for its
        // end makes sure that it no longer holds a lock during the import.
        writer.kill();
        QVERIFY(writer.waitForFinished());
    } else {
        // The connection and the query are local to this branch and gone before removeDatabase()
        // is called below; the transaction stays open under the connection's name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : transaction)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    // Both checks confirm the situation that the test is about: changed pages in the file and
    // their old content in the journal. Without them an import that ignores the journal could
    // pass.
    QVERIFY(readFile(path) != committed);
    QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);

    const QStringList events = import(path);
    // Rolled back only after the import, which therefore met the transaction while it was open.
    if (!killed) {
        QSqlDatabase::database(connection).rollback();
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
    }
    // Finding no uncommitted title is not enough, as an empty result would satisfy that too; all
    // 600 committed ones have to be there.
    int committedTitles = 0;
    for (const QString &event : events) {
        QVERIFY2(!event.contains(QLatin1String("uncommitted")), qPrintable(event));
        committedTitles += event.startsWith(QLatin1String("B|committed ")) ? 1 : 0;
    }
    QCOMPARE(committedTitles, count);
}

// A row keeps the first bytes of a real database, as many as "keep" says, and appends the garbage.
void TestFirefox::damagedDatabase_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<QString>("warning");

    // The 100 bytes are just the SQLite file header, with no table after it. Either wording of the
    // refusal is accepted.
    QTest::newRow("header only")
        << 100 << QByteArray()
        << QStringLiteral("(cannot read the bookmark roots of|names no bookmark roots)");
    QTest::newRow("first pages, garbage after")
        << 8192 << QByteArray(8192, '\xa5') << QStringLiteral("cannot read the bookmark roots of");
    // The length of 24 counts 15 characters, the zero byte and "garbage!". Without it the array
    // would end at the zero byte and hold no garbage.
    QTest::newRow("not a database after its magic")
        << 0 << QByteArray("SQLite format 3\0garbage!", 24)
        << QStringLiteral("cannot (open|read the bookmark roots of)");
}

void TestFirefox::damagedDatabase()
{
    QFETCH(int, keep);
    QFETCH(QByteArray, garbage);
    QFETCH(QString, warning);
    const QByteArray sample = readFile(
        VelTest::samplePath(QStringLiteral("firefox/log2timeline-firefox3-places-v10.sqlite")));
    // An unreadable sample would shorten the first two rows to nothing or to garbage alone, which
    // is not the damage they describe.
    QVERIFY(!sample.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const QString path = m_dir.filePath(QStringLiteral("places.sqlite"));
    writeFile(path, sample.left(keep) + garbage);
    VelFirefoxBookmarkImporterImpl importer;
    const QStringList events = eventsOf(&importer, path);
    // Unlike a broken container, a damaged database may emit events before the error shows; what
    // was opened must still be closed.
    QCOMPARE(events.count(QStringLiteral("E")), countEvents(events).folders);
    QCOMPARE(importer.error(), VelError::FormatError);
}

void TestFirefox::intoCollection()
{
    QDomDocument doc = newDocument();
    VelFirefoxBookmarkImporterImpl importer;
    importInto(&importer,
        VelTest::samplePath(QStringLiteral("firefox/log2timeline-firefox3-places-v10.sqlite")),
        doc);
    const VelBookmarkGroup root(doc.documentElement());
    // The toolbar is looked up by its role in the collection and its title is checked afterwards,
    // so this also shows that the toolbar mark survived the import.
    const VelBookmarkGroup toolbar(root.findToolbar());
    QCOMPARE(toolbar.fullText(), QStringLiteral("Bookmarks Toolbar"));
    QCOMPARE(toolbar.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1309518839"));
    // The second entry of the toolbar, which makes the test depend on the order of the entries as
    // well as on their content.
    const VelBookmark started = toolbar.next(toolbar.first());
    QCOMPARE(started.fullText(), QStringLiteral("Getting Started"));
    QCOMPARE(started.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1300701901"));
}

// The profile column names the directory expected to be chosen; an empty one means that no
// location may be reported.
void TestFirefox::defaultLocation_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("profile");

    // Two sections disagree: Profile1 carries Default=1, but the Default of the install section
    // names the other profile and wins.
    QTest::newRow("install section first")
        << QByteArray("[Profile1]\nName=old\nIsRelative=1\nPath=old.default\nDefault=1\n\n"
                      "[Profile0]\nName=new\nIsRelative=1\nPath=new.default-release\n\n"
                      "[Install4F96D1932A9F858E]\nDefault=new.default-release\nLocked=1\n\n"
                      "[General]\nStartWithLastProfile=1\nVersion=2\n")
        << QStringLiteral("new.default-release");
    // Without an install section the mark in the profile counts, even though the marked profile is
    // the second one.
    QTest::newRow("profile marked default") << QByteArray(
        "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=a\nIsRelative=1\n"
        "Path=a.other\n\n[Profile1]\nName=b\nIsRelative=1\nPath=b.default\nDefault=1\n")
                                            << QStringLiteral("b.default");
    // A single profile without a mark is not taken as the default by mere elimination.
    QTest::newRow("no default") << QByteArray("[Profile0]\nName=a\nIsRelative=1\nPath=a.other\n")
                                << QString();
    QTest::newRow("no profiles.ini") << QByteArray() << QString();
}

void TestFirefox::defaultLocation()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, profile);
    const QString firefox = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
    QDir(firefox).removeRecursively();
    // All four profiles exist with a places file in every row, so the choice can depend only on
    // profiles.ini and not on which directories are present.
    for (const char *dir : { "old.default", "new.default-release", "a.other", "b.default" }) {
        QVERIFY(QDir().mkpath(firefox + QLatin1Char('/') + QLatin1String(dir)));
        writeFile(
            firefox + QLatin1Char('/') + QLatin1String(dir) + QLatin1String("/places.sqlite"), "");
    }
    // An empty ini column means that no file is written at all, which is a different case from an
    // empty file.
    if (!ini.isEmpty())
        writeFile(firefox + QStringLiteral("/profiles.ini"), ini);
    VelFirefoxBookmarkImporterImpl importer;
    QCOMPARE(importer.findDefaultLocation(),
        profile.isEmpty()
            ? QString()
            : firefox + QLatin1Char('/') + profile + QStringLiteral("/places.sqlite"));
}

// The line from the places sample has the date of "Getting Started" that intoCollection() also
// expects, 1300701901, here as ADD_DATE.
void TestFirefox::htmlExport_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("someLine");
    QTest::newRow("places v10")
        << QStringLiteral("firefox/log2timeline-firefox3-places-v10.sqlite")
        << QByteArray("<DT><A HREF=\"http://www.mozilla.com/en-US/firefox/central/\""
                      " ADD_DATE=\"1300701901\">Getting Started</A>");
    QTest::newRow("backup, emoji, separator")
        << QStringLiteral("firefox/hidekiai-firefox-2023-backup-emoji.json") << QByteArray("<HR>");
}

// Hands over the sample's relative name, not a resolved path as in samples().
void TestFirefox::htmlExport()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, someLine);
    VelFirefoxBookmarkImporterImpl importer;
    verifyHtmlExport(&importer, sample, someLine);
}

// The moc output included below has to come after the class, because a Q_OBJECT class defined in a
// .cpp file gets its meta-object code in the same translation unit.
VELTEST_MAIN(TestFirefox)
#include "tst_firefox.moc"
