/*
 * Checks reading a directory tree of .url shortcut files into bookmarks and writing bookmarks back
 * out as such a tree. Import tests build a tree below m_root, run the importer and compare the
 * event strings that eventsOf() returns. Export tests fill a DOM document with bookmarks and
 * folders, write it to a directory and compare its sorted listing and file contents. Several tests
 * also put files and links beside or inside the destination and check that nothing outside it is
 * read or changed. The last test joins both directions, comparing events as trees because the
 * importer sorts by name.
 */
#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <veliebookmarkexporterimpl.h>
#include <veliebookmarkimporter_p.h>
#include <veliebookmarkimporterimpl.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FormatTest;

// Qt Test runs a private slot as a test and feeds it the rows of the slot with the same name plus
// _data. The helpers below the slots must therefore stay out of the slots section, or they would
// be taken for tests.
class TestIEFavorites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and also before each data row, so no row sees files left by an
    // earlier one.
    void init();

    void importEvents_data();
    void importEvents();
    void specialFilesDoNotHang();
    void linksAreFollowedWithinTheTreeOnce();
    void deepChainIsWalkedInLinearTime();
    void sample();
    void exportNames_data();
    void exportNames();
    void exportFileContent();
    void exportSeparators();
    void exportStaysInsideDestination();
    void exportOfForeignTitlesStaysInside_data();
    void exportOfForeignTitlesStaysInside();
    void exportAvoidsTakenNames();
    void exportReplacesHardLinks();
    void exportNumbersEqualTitlesOnce_data();
    void exportNumbersEqualTitlesOnce();
    void roundTrip();

private:
    // Creates the entries below m_root: a name ending in "/" is a directory,
    // any other a file with the given content.
    void createTree(const QList<QPair<QString, QByteArray>> &entries);
    // Walks m_root with a new importer on each call, so nothing is carried over from one walk to
    // the next.
    QStringList importRoot()
    {
        VelIEBookmarkImporterImpl importer;
        return eventsOf(&importer, m_root);
    }
    // Every file and directory below dir, relative to it, sorted.
    static QStringList listing(const QString &dir);

    // Owns the directory and deletes it with all its contents. m_root lies one level below it,
    // which leaves room for tests to place files that are outside the tree but still get cleaned
    // up.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_root;
};

using Entries = QList<QPair<QString, QByteArray>>;
// Lets a list of entries be a test data column. The alias is needed because the macro cannot take
// a type whose template arguments contain a comma.
Q_DECLARE_METATYPE(Entries)

static QPair<QString, QByteArray> entry(const char *name, const QByteArray &content = QByteArray())
{
    // Names are given as UTF-8 bytes, so a row can spell a non-ASCII file name as
    // "Caf\xC3\xA9.url".
    return qMakePair(QString::fromUtf8(name), content);
}

// Serves both as input for the importer and as the expected bytes of an exported file, so a change
// here must still match what the exporter writes. An empty URL gives a line that is just "URL=".
static QByteArray shortcut(const QByteArray &url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

void TestIEFavorites::init()
{
    // The new directory is created before the old one is deleted, so two successive tests cannot
    // get the same path.
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(m_tmp->isValid());
    m_root = m_tmp->filePath(QStringLiteral("favorites"));
    QVERIFY(QDir().mkdir(m_root));
}

// Makes the entries in list order, and the rows name a directory before the files in it. A failing
// QVERIFY here returns only from this helper: the test is marked as failed but its caller goes on.
void TestIEFavorites::createTree(const Entries &entries)
{
    for (const auto &e : entries) {
        const QString path = m_root + QLatin1Char('/') + e.first;
        if (e.first.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, e.second);
    }
}

// The suffix tells kinds apart: "F/" is a directory, "F@" a link and "F" anything else. Sorting
// happens after the suffix is added, so "F (2)/" comes before "F@" because a space sorts before
// "@".
QStringList TestIEFavorites::listing(const QString &dir)
{
    QStringList names;
    // Without FollowSymlinks the iterator reports a link to a directory but does not enter it, so
    // the contents of the link's target stay out of the listing. Hidden and System keep stray dot
    // files, dangling links and special files from going unnoticed.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The link test has to come first, since isDir() looks at the target and would report a
        // link to a directory as a directory.
        const QString mark = info.isSymLink() ? QStringLiteral("@")
            : info.isDir()                    ? QStringLiteral("/")
                                              : QString();
        names << QDir(dir).relativeFilePath(it.filePath()) + mark;
    }
    names.sort();
    return names;
}

void TestIEFavorites::importEvents_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("directories first, the root gets no folder") << Entries {
        entry("a.url", shortcut("http://a/")), entry("N/"), entry("N/b.url", shortcut("http://b/"))
    } << strings({ "F|N|0", "B|b|http://b/", "E", "B|a|http://a/" });
    QTest::newRow("sorted by name within each kind")
        << Entries { entry("b.url", shortcut("http://b/")), entry("a.url", shortcut("http://a/")),
               entry("Z/"), entry("Y/") }
        << strings({ "F|Y|0", "E", "F|Z|0", "E", "B|a|http://a/", "B|b|http://b/" });
    QTest::newRow("empty sub-directory")
        << Entries { entry("empty/") } << strings({ "F|empty|0", "E" });
    // The line ends in CR LF, so the CR must be dropped from the URL. The key after it must not
    // run into the value either.
    QTest::newRow("URL without trailing carriage return") << Entries {
        entry("crlf.url", "[InternetShortcut]\r\nURL=http://x/y?z\r\nIconIndex=0\r\n")
    } << strings({ "B|crlf|http://x/y?z" });
    // Only the key URL of [InternetShortcut] is the bookmark.
    QTest::newRow("a base URL gives no bookmark of its own") << Entries { entry(
        "two.url", "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://u/\r\n") }
                                                             << strings({ "B|two|http://u/" });
    QTest::newRow("Windows XP favorite") << Entries { entry("xp.url",
        "[DEFAULT]\r\nBASEURL=about:blank\r\n[InternetShortcut]\r\n"
        "ORIGURL=http://orig/\r\nURL=http://u/\r\nModified=C0A1\r\n"
        "[InternetShortcut.W]\r\nURL=http://u/+AOk-\r\n") }
                                         << strings({ "B|xp|http://u/" });
    // Four URL keys compete here. The ones before any section and in [other] do not count, the one
    // in [internetshortcut] matches whatever its case with the blanks around key and value
    // removed, and the second one in that section comes too late.
    QTest::newRow("URL before the section, the section's key in lower case")
        << Entries { entry("order.url",
               "URL=http://outside/\r\n[other]\r\nURL=http://other/\r\n"
               "[internetshortcut]\r\n url = http://u/ \r\nURL=http://second/\r\n") }
        << strings({ "B|order|http://u/" });
    // If only LF ended a line, this whole file would be a single line and no key would be found.
    QTest::newRow("bare CR line ends")
        << Entries { entry("cr.url", "[InternetShortcut]\rURL=http://a/\rIconIndex=0\r") }
        << strings({ "B|cr|http://a/" });
    // The mark sits directly before the "[", so unless it is skipped the section header is not
    // recognised and the bookmark is lost.
    QTest::newRow("byte order mark")
        << Entries { entry("bom.url", "\xEF\xBB\xBF[InternetShortcut]\nURL=http://bom/\n") }
        << strings({ "B|bom|http://bom/" });
    QTest::newRow("last line without line feed")
        << Entries { entry("nolf.url", "[InternetShortcut]\nURL=http://nolf/") }
        << strings({ "B|nolf|http://nolf/" });
    // A missing URL key gives no bookmark at all. That differs from a key with an empty value,
    // which is how the exporter writes a separator and which roundTrip() counts as a bookmark.
    QTest::newRow("no URL line") << Entries {
        entry("none.url", "[InternetShortcut]\r\nIDList=\r\n")
    } << QStringList();
    // The suffix matters for files only: a directory called dir.url is an ordinary folder and
    // keeps its full name as the title.
    QTest::newRow("only .url in lower case is read") << Entries {
        entry("UPPER.URL", shortcut("http://u/")), entry("notes.txt", shortcut("http://t/")),
        entry("dir.url/"), entry("dir.url/in.url", shortcut("http://in/"))
    } << strings({ "F|dir.url|0", "B|in|http://in/", "E" });
    QTest::newRow("UTF-8 names and URLs")
        << Entries { entry("Caf\xC3\xA9.url", shortcut("http://x/\xE2\x82\xAC")) }
        << strings({ "B|Caf\xC3\xA9|http://x/\xE2\x82\xAC" });
    // Long enough to show up a reader that takes lines in fixed pieces: the URL would come back
    // cut short or the rest would be read as another line.
    const QByteArray longUrl = "data:text/plain," + QByteArray(20000, 'x');
    QTest::newRow("a 20000-byte line is read whole")
        << Entries { entry("long.url", shortcut(longUrl)) }
        << QStringList { QStringLiteral("B|long|") + QString::fromLatin1(longUrl) };
}

void TestIEFavorites::importEvents()
{
    QFETCH(Entries, entries);
    QFETCH(QStringList, events);
    createTree(entries);
    QCOMPARE(importRoot(), events);
}

void TestIEFavorites::specialFilesDoNotHang()
{
    VelIEBookmarkImporterImpl importer;
    // A directory that does not exist yields an empty list of events, the same as an empty one.
    QCOMPARE(eventsOf(&importer, m_root + QStringLiteral("/missing")), QStringList());

    // A FIFO would block a reader until some writer appears; a link to a device
    // never ends.
    createTree({ entry("a.url", shortcut("http://a/")) });
    // Both special names end in ".url", so the suffix does not rule them out and the importer has
    // to look at what kind of file they are before opening them.
    QCOMPARE(::mkfifo(QFile::encodeName(m_root + QStringLiteral("/x.url")).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_root + QStringLiteral("/zero.url")));
    QCOMPARE(importRoot(), strings({ "B|a|http://a/" }));
}

void TestIEFavorites::linksAreFollowedWithinTheTreeOnce()
{
    const QString outside = m_tmp->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkdir(outside));
    writeFile(outside + QStringLiteral("/o.url"), shortcut("http://o/"));
    createTree({ entry("A/"), entry("A/a.url", shortcut("http://a/")) });
    // Into the tree: walked once.
    QVERIFY(QFile::link(QStringLiteral(".."), m_root + QStringLiteral("/A/up")));
    // This link is absolute and the one before it relative, yet both lead to the root, which is
    // already being walked. Neither may open a folder of its own, so no F event for "up" or "root"
    // is expected.
    QVERIFY(QFile::link(m_root, m_root + QStringLiteral("/A/root")));
    QVERIFY(QFile::link(QStringLiteral("a.url"), m_root + QStringLiteral("/A/l.url")));
    // Out of it: never followed.
    QVERIFY(QFile::link(outside, m_root + QStringLiteral("/B")));
    // A relative target counts from the directory holding the link: from A, the first ".." is
    // m_root and the second is the temporary directory, where "outside" lies.
    QVERIFY(QFile::link(QStringLiteral("../../outside"), m_root + QStringLiteral("/A/esc")));
    QVERIFY(QFile::link(outside + QStringLiteral("/o.url"), m_root + QStringLiteral("/o.url")));

    QCOMPARE(importRoot(), strings({ "F|A|0", "B|a|http://a/", "B|l|http://a/", "E" }));
}

void TestIEFavorites::deepChainIsWalkedInLinearTime()
{
    // A chain of directories as deep as paths allow. Resolving the canonical
    // path at every level cost the whole depth each time: some 65 s here for
    // 2,000 levels, well past this test's time limit, against a fraction of a
    // second now.
    const int depth = (4000 - QFile::encodeName(m_root).size()) / 2;
    // Each level adds the two bytes "/d", so a root path of 40 bytes gives (4000 - 40) / 2 = 1980
    // levels. A very long temporary path would leave too short a chain to show the cost, hence
    // this lower bound.
    QVERIFY(depth > 1000);
    int fd = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    // Each directory is made and opened relative to the descriptor of its parent, so the kernel
    // resolves one name per call instead of the whole path. Closing the parent at once keeps the
    // number of open descriptors constant.
    for (int i = 0; i < depth && fd >= 0; ++i) {
        QCOMPARE(::mkdirat(fd, "d", 0700), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    QVERIFY(fd >= 0);
    // Put in the deepest directory, the link points three levels up the chain, so following it
    // again would repeat those levels without end.
    QCOMPARE(::symlinkat("../../..", fd, "up"), 0);
    ::close(fd);

    const QStringList events = importRoot();
    // One F and one E for each level. Together with the total below, this shows that the chain was
    // walked to its end and that the link added nothing.
    QCOMPARE(events.count(QStringLiteral("F|d|0")), depth);
    QCOMPARE(events.count(QStringLiteral("E")), depth);
    // The link back up the chain leads to directories already walked.
    QCOMPARE(events.size(), 2 * depth);
}

void TestIEFavorites::sample()
{
    const QString dir = VelTest::samplePath(QStringLiteral("ie/msdiala-lab01-Favorites"));
    // Stops here if the sample is not found, before an empty path reaches the importer.
    QVERIFY(!dir.isEmpty());
    VelIEBookmarkImporterImpl importer;
    // desktop.ini is no shortcut; IDList= before URL= is not a URL line.
    QCOMPARE(eventsOf(&importer, dir),
        strings({ "B|Bing|http://go.microsoft.com/fwlink/p/?LinkId=255142" }));
}

void TestIEFavorites::exportNames_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("files");

    // Each of these characters takes two bytes in UTF-8, 600 in all, while a file name on Linux
    // holds at most 255. With the 7 bytes of the temporary name taken off, 248 remain.
    const QString longName = QString(300, QChar(0xe9));
    // 248 bytes at most: replacing a file makes a temporary name 7 bytes longer.
    QString fitting = QString(122, QChar(0xe9)) + QStringLiteral(".url"); // 244 + 4 bytes
    // Cutting must count bytes and keep surrogate pairs whole: 100 characters are 400 bytes, and
    // 61 of them with ".url" are 61 * 4 + 4 = 248.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two UTF-16 units
    QString emojiFitting;
    for (int i = 0; i < 61; ++i)
        emojiFitting += QString::fromUtf8("\xF0\x9F\x98\x80");

    // Each reserved character becomes one underscore, so the length in characters does not change.
    QTest::newRow("reserved characters")
        << strings({ "a/b:c*d?e\"f<g>h|i" }) << strings({ "a_b_c_d_e_f_g_h_i.url" });
    // A backslash is no separator on Unix, so it cannot lead out of the directory and is left
    // alone.
    QTest::newRow("backslash stays")
        << strings({ "back\\slash" }) << strings({ "back\\slash.url" });
    // A title made only of dots gets a leading underscore: "." gives "_." and then "_..url", while
    // ".." gives "_...url". An empty title becomes a single underscore. The expected names are in
    // sorted order, not in the order of the titles.
    QTest::newRow("dot names and empty title")
        << strings({ ".", "..", "" }) << strings({ "_...url", "_..url", "_.url" });
    // Numbers are given per cleaned name, not per title: "a/b" and "a:b" both become "a_b", so the
    // second is "a_b (2)". The third "x" goes on to "x (3)" although other titles came in between.
    QTest::newRow("equal safe titles")
        << strings({ "x", "x", "a/b", "a:b", "x" })
        << strings({ "a_b (2).url", "a_b.url", "x (2).url", "x (3).url", "x.url" });
    QTest::newRow("too long, two-byte characters")
        << QStringList { longName } << QStringList { fitting };
    QTest::newRow("too long, surrogate pairs")
        << QStringList { emoji } << QStringList { emojiFitting + QStringLiteral(".url") };
    // A lone surrogate once made the cleaning do nothing, so that the file
    // landed two directories up.
    QTest::newRow("unpaired surrogates")
        << QStringList { QStringLiteral("../../ESCAPED") + QChar(0xdc00),
               QStringLiteral("a/b") + QChar(0xd800), QString(QChar(0xdc00)) + QChar(0xd800) }
        << QStringList { QStringLiteral(".._.._ESCAPED\uFFFD.url"), QStringLiteral("a_b\uFFFD.url"),
               QStringLiteral("\uFFFD\uFFFD.url") };
    // The number counts towards the limit, so the title is cut further to make room: 120 * 2 bytes
    // plus 8 for " (2).url" is 248. With 121 characters it would be 250.
    QTest::newRow("too long and equal")
        << QStringList { longName, longName }
        << QStringList { QString(120, QChar(0xe9)) + QStringLiteral(" (2).url"), fitting };
}

// The expected files are listed in sorted order. Equal titles must get the same numbers in the
// second export as in the first, so a shortcut already on disk does not count as a taken name.
void TestIEFavorites::exportNames()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, files);

    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    for (const QString &title : titles)
        root.addBookmark(title, QUrl(QStringLiteral("http://x/")), QString());
    VelIEBookmarkExporterImpl(m_root).write(root);
    QCOMPARE(listing(m_root), files);
    // Exporting again replaces each file, long names too.
    VelIEBookmarkExporterImpl(m_root).write(root);
    QCOMPARE(listing(m_root), files);
}

// Compares the file byte for byte: the space in the URL is percent-encoded, the "&" stays as it
// is, lines end in CR LF and nothing follows the URL line.
void TestIEFavorites::exportFileContent()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(
        QStringLiteral("b"), QUrl(QStringLiteral("http://b.example/a b?x=1&y=2")), QString());
    VelIEBookmarkExporterImpl(m_root).write(root);
    QCOMPARE(readFile(m_root + QStringLiteral("/b.url")),
        QByteArray("[InternetShortcut]\r\nURL=http://b.example/a%20b?x=1&y=2\r\n"));
}

void TestIEFavorites::exportSeparators()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    // Added before the separators, so it takes the plain name and they move on to "(2)". In folder
    // F no bookmark competes, and the separator there gets the plain name.
    root.addBookmark(
        QStringLiteral("--- separator ---"), QUrl(QStringLiteral("http://x/")), QString());
    root.createNewSeparator();
    root.createNewSeparator();
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("F"));
    folder.createNewSeparator();
    VelIEBookmarkExporterImpl(m_root).write(root);

    // The separators of one folder share one file; a bookmark of that title keeps its own.
    QCOMPARE(listing(m_root),
        strings({ "--- separator --- (2).url", "--- separator ---.url", "F/",
            "F/--- separator ---.url" }));
    QCOMPARE(readFile(m_root + QStringLiteral("/--- separator ---.url")), shortcut("http://x/"));
    // A separator's shortcut has an empty URL, which tells it apart from the bookmark of the same
    // title.
    QCOMPARE(readFile(m_root + QStringLiteral("/--- separator --- (2).url")), shortcut(""));
}

void TestIEFavorites::exportStaysInsideDestination()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    // The titles of the bookmarks start with "in ", so each expected path shows which folder a
    // file came from: "_./in ..url" is the one from the folder ".".
    for (const char *name : { "..", ".", "", "../..", "/" }) {
        VelBookmarkGroup folder = root.createNewFolder(QString::fromUtf8(name));
        folder.addBookmark(QStringLiteral("in ") + QString::fromUtf8(name),
            QUrl(QStringLiteral("http://in/")), QString());
    }
    root.addBookmark(QStringLiteral("after"), QUrl(QStringLiteral("http://after/")), QString());
    VelIEBookmarkExporterImpl(m_root).write(root);

    // No destination is no export, not one into the working directory.
    const QString cwd = QDir::currentPath();
    // An empty destination could resolve to the working directory, so the test moves to an empty
    // directory where a stray file would show. The old working directory is set again before the
    // comparison, since a failing QCOMPARE returns at once and would leave later tests in the
    // wrong place.
    const QString elsewhere = m_tmp->filePath(QStringLiteral("cwd"));
    QVERIFY(QDir().mkdir(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));
    VelIEBookmarkExporterImpl(QString()).write(root);
    QVERIFY(QDir::setCurrent(cwd));
    QCOMPARE(listing(elsewhere), QStringList());

    // The pattern keeps only the top level of the temporary directory: names with no slash except
    // one at the end. An escaped file or folder would appear beside the two expected ones.
    QCOMPARE(listing(m_tmp->path()).filter(QRegularExpression(QStringLiteral("^[^/]*/?$"))),
        strings({ "cwd/", "favorites/" }));
    // "/" becomes "_" like the empty title, and the two folders merge.
    QCOMPARE(listing(m_root),
        strings({ ".._../", ".._../in .._...url", "_../", "_../in ...url", "_./", "_./in ..url",
            "_/", "_/in .url", "_/in _.url", "after.url" }));
}

void TestIEFavorites::exportOfForeignTitlesStaysInside_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("made");

    // Each reader passes on a lone surrogate in a title: a character
    // reference, a JSON escape, UTF-7 text.
    const QStringList both
        = { QStringLiteral(".._.._ESCAPED\uFFFD.url"), QStringLiteral(".._.._DIR\uFFFD/") };
    QTest::newRow("xbel") << QStringLiteral("xbel") << QStringLiteral("c.xml")
                          << QByteArray(
                                 "<xbel><bookmark href=\"https://z/\"><title>../../ESCAPED"
                                 "&#xDC00;</title></bookmark><folder><title>../../DIR&#xDC00;"
                                 "</title></folder></xbel>")
                          << both;
    QTest::newRow("chromium")
        << QStringLiteral("chromium") << QStringLiteral("Bookmarks")
        << QByteArray("{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"bar\","
                      " \"children\": [{\"type\": \"url\", \"name\": \"../../ESCAPED\\udc00\","
                      " \"url\": \"https://z/\"}, {\"type\": \"folder\", \"name\":"
                      " \"../../DIR\\udc00\", \"children\": []}]}}, \"version\": 1}")
        << both;
    QTest::newRow("firefox")
        << QStringLiteral("firefox") << QStringLiteral("bookmarks.json")
        << QByteArray(
               "{\"guid\": \"root________\", \"typeCode\": 2, \"root\": \"placesRoot\","
               " \"children\": [{\"title\": \"menu\", \"typeCode\": 2, \"root\":"
               " \"bookmarksMenuFolder\", \"children\": [{\"title\": \"../../ESCAPED\\udc00\","
               " \"typeCode\": 1, \"uri\": \"https://z/\"}, {\"title\": \"../../DIR\\udc00\","
               " \"typeCode\": 2, \"children\": []}]}]}")
        << both;
    QTest::newRow("netscape, UTF-7")
        << QStringLiteral("netscape") << QStringLiteral("bookmarks.html")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-7\">\n"
                      "<DL><p>\n<DT><A HREF=\"https://z/\">../../ESCAPED+3AA-</A>\n"
                      "<DT><H3>../../DIR+3AA-</H3>\n<DL><p>\n</DL><p>\n</DL>\n")
        << both;
    QTest::newRow("netscape, fuzz input")
        << QStringLiteral("netscape") << QStringLiteral("bookmarks.html")
        << QByteArray("<METAcharset=UTF7<DT><A HREF>+3fY;/")
        << QStringList { QStringLiteral("\uFFFD;_.url") };
}

void TestIEFavorites::exportOfForeignTitlesStaysInside()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, made);

    const QString source = m_tmp->filePath(name);
    writeFile(source, bytes);
    // The caller owns the importer the factory creates; the unique_ptr deletes it when the test
    // returns.
    const std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    importer->setFileName(source);
    QDomDocument doc = newDocument();
    VelBookmarkDomBuilder builder(VelBookmarkGroup(doc.documentElement()), nullptr);
    // The builder has to be connected before parse() runs, because it fills the document from what
    // the importer reports while parsing.
    builder.connectImporter(importer.get());
    importer->parse();

    // The destination lies two levels below "v", so a title starting with "../../" that was used
    // as a path would end up in "v" itself, where the listing finds it.
    const QString top = m_tmp->filePath(QStringLiteral("v"));
    const QString destination = top + QStringLiteral("/exp/fav");
    QVERIFY(QDir().mkpath(destination));
    VelIEBookmarkExporterImpl(destination).write(VelBookmarkGroup(doc.documentElement()));

    // The lookahead drops whatever starts with "exp/fav/". What is left after removing the parent
    // "exp/" was written outside the destination.
    QStringList outside = listing(top).filter(QRegularExpression(QStringLiteral("^(?!exp/fav/)")));
    outside.removeAll(QStringLiteral("exp/"));
    outside.removeAll(QStringLiteral("exp/fav/"));
    QCOMPARE(outside, QStringList());
    const QStringList inside = listing(destination);
    // Some sources hold the titles inside a folder such as "bar" or "menu", so an entry may be
    // found at any depth below the destination.
    for (const QString &entry : made) {
        const bool found = std::any_of(inside.begin(), inside.end(), [&](const QString &path) {
            return path == entry || path.endsWith(QLatin1Char('/') + entry);
        });
        QVERIFY2(found, qPrintable(inside.join(QLatin1Char(' '))));
    }
}

void TestIEFavorites::exportAvoidsTakenNames()
{
    // Links in the destination that lead outside are never written through or
    // entered; a file where a folder's directory should be moves the folder on.
    const QString outside = m_tmp->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkdir(outside));
    writeFile(outside + QStringLiteral("/victim.txt"), "keep");
    // A link occupies the name "b.url", and the same is done for the folder F. The exporter has to
    // pass on to "b (2).url" and "F (2)" and leave both links in place.
    QVERIFY(
        QFile::link(outside + QStringLiteral("/victim.txt"), m_root + QStringLiteral("/b.url")));
    QVERIFY(QFile::link(outside, m_root + QStringLiteral("/F")));
    // A directory cannot be made where this file is, so the folder goes to "G (2)" and the file
    // stays.
    writeFile(m_root + QStringLiteral("/G"), "a file");

    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b/")), QString());
    root.createNewFolder(QStringLiteral("F"))
        .addBookmark(QStringLiteral("f"), QUrl(QStringLiteral("http://f/")), QString());
    root.createNewFolder(QStringLiteral("G"))
        .addBookmark(QStringLiteral("g"), QUrl(QStringLiteral("http://g/")), QString());
    VelIEBookmarkExporterImpl(m_root).write(root);

    QCOMPARE(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("keep"));
    QCOMPARE(listing(outside), strings({ "victim.txt" }));
    QCOMPARE(listing(m_root),
        strings({ "F (2)/", "F (2)/f.url", "F@", "G", "G (2)/", "G (2)/g.url", "b (2).url",
            "b.url@" }));
    QCOMPARE(readFile(m_root + QStringLiteral("/b (2).url")), shortcut("http://b/"));
}

void TestIEFavorites::exportReplacesHardLinks()
{
    // An existing shortcut that is a second name of a file outside the
    // destination: the name gets the new shortcut, with the access rights the
    // old one had, and the file outside stays as it was.
    const QString outside = m_tmp->filePath(QStringLiteral("victim.url"));
    writeFile(outside, "keep");
    // The User flags are included because QFile::permissions() reports the rights of the current
    // user besides those of the owner, and the comparison at the end is exact.
    const QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(outside, rights));
    const QString inside = m_root + QStringLiteral("/b.url");
    // Both names now refer to the same file. Opening "b.url" and writing into it would change
    // victim.url as well, so the exporter has to put a new file under that name.
    QVERIFY(
        ::link(QFile::encodeName(outside).constData(), QFile::encodeName(inside).constData()) == 0);

    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b/")), QString());
    VelIEBookmarkExporterImpl(m_root).write(root);

    QCOMPARE(readFile(outside), QByteArray("keep"));
    QCOMPARE(readFile(inside), shortcut("http://b/"));
    QCOMPARE(QFile::permissions(inside), rights);
    QCOMPARE(listing(m_root), strings({ "b.url" }));
}

void TestIEFavorites::exportNumbersEqualTitlesOnce_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Entries>("existing");
    QTest::addColumn<int>("namesTried");
    QTest::addColumn<int>("directoriesListed");

    // Each title goes on from the number the one before took: n equal titles
    // try n names, not n * n / 2, and each directory is listed once.
    QStringList same;
    for (int i = 0; i < 300; ++i)
        same << QStringLiteral("x");
    QTest::newRow("one title 300 times") << same << Entries() << 300 << 1;
    QStringList meeting;
    for (int i = 0; i < 150; ++i)
        meeting << QStringLiteral("a/b") << QStringLiteral("a:b");
    // The 150 pairs all clean to "a_b", so they must share one count. Counting per title would
    // make the second title try every number the first had already used.
    QTest::newRow("two titles that meet in one name") << meeting << Entries() << 300 << 1;
    // A directory where a shortcut would go is no shortcut to replace.
    QTest::newRow("around a directory")
        << same << Entries { entry("x (2).url/"), entry("x (7).url/") } << 302 << 1;
}

// Checks the amount of work by counters rather than by time, so the result does not depend on the
// machine. Starting again at the first name for each of 300 equal titles would try 300 * 301 / 2 =
// 45150 names.
void TestIEFavorites::exportNumbersEqualTitlesOnce()
{
    QFETCH(QStringList, titles);
    QFETCH(Entries, existing);
    QFETCH(int, namesTried);
    QFETCH(int, directoriesListed);
    createTree(existing);

    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    for (const QString &title : titles)
        root.addBookmark(title, QUrl(QStringLiteral("http://x/")), QString());
    // The exporter class is used directly here because its counters are read after the traversal.
    IEExporter exporter(m_root);
    exporter.traverse(root);

    QCOMPARE(exporter.namesTried(), namesTried);
    QCOMPARE(exporter.directoriesListed(), directoriesListed);
    // Directories are left out, so the two existing ones do not count. In that row the names run
    // from "x" to "x (302)", which is 302 tried less 2 taken, or 300 files.
    const QStringList files = QDir(m_root).entryList(QDir::Files);
    QCOMPARE(files.size(), titles.size());
    QCOMPARE(QSet<QString>(files.cbegin(), files.cend()).size(), titles.size());
}

// The events as a tree in a canonical order: the importer lists directories
// first and sorts by name, whatever order the collection had.
static QString canonicalTree(const QStringList &events)
{
    // One event with the events inside it. The node at the bottom of the stack stands for the root
    // and has an empty line.
    struct Node
    {
        QString line;
        QList<Node> children;
    };
    QList<Node> stack { Node() };
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("F|"))) {
            stack.append(Node { event, {} });
        } else if (event == QLatin1String("E") && stack.size() > 1) {
            // A folder joins its parent only when it is closed, with its children complete. An E
            // with no folder open falls through to the branch below and is kept as a leaf, so it
            // still shows up as a difference.
            const Node done = stack.takeLast();
            stack.last().children.append(done);
        } else {
            stack.last().children.append(Node { event, {} });
        }
    }
    // A std::function, because the lambda calls itself by name.
    std::function<QString(const Node &, int)> render = [&](const Node &node, int depth) -> QString {
        QStringList parts;
        for (const Node &child : node.children)
            parts << render(child, depth + 1);
        // Sorting the finished text of the children removes their order but not their nesting:
        // each line is indented by its depth, so a bookmark that moved to another level still
        // makes the trees differ.
        parts.sort();
        return QString(depth, QLatin1Char(' ')) + node.line + QLatin1Char('\n')
            + parts.join(QString());
    };
    return render(stack.first(), 0);
}

// The collection is deliberately not in the importer's order: zeta comes before the folder and
// alpha last, whereas reading back gives the folder, then alpha, then zeta.
void TestIEFavorites::roundTrip()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(QStringLiteral("zeta"), QUrl(QStringLiteral("http://zeta/")), QString());
    VelBookmarkGroup outer = root.createNewFolder(QStringLiteral("Outer \u00e9\u4e2d & more"));
    outer.addBookmark(QStringLiteral("two\nlines"),
        QUrl(QStringLiteral("https://x.example/a b?q=1&r=2")), QString());
    outer.createNewSeparator();
    VelBookmarkGroup inner = outer.createNewFolder(QStringLiteral("Inner"));
    inner.createNewFolder(QStringLiteral("Empty"));
    inner.addBookmark(
        QStringLiteral("file"), QUrl::fromLocalFile(QStringLiteral("/tmp/a b")), QString());
    root.addBookmark(
        QStringLiteral("alpha"), QUrl(QStringLiteral("http://alpha/#frag")), QString());

    VelIEBookmarkExporterImpl(m_root).write(root);
    const QStringList events = importRoot();
    QCOMPARE(
        canonicalTree(events), canonicalTree(ExpectedEvents(ExpectedEvents::AsBookmark).of(root)));
    // The four bookmarks and the separator, which comes back as a bookmark. The fixed number also
    // rules out that both trees are equal only because both are empty.
    QCOMPARE(countEvents(events).bookmarks, 5);
}

VELTEST_MAIN(TestIEFavorites)
#include "tst_iefavorites.moc"
