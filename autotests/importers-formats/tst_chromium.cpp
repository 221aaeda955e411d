/*
 * Feeds bookmark files in Chromium's JSON form to the importer and compares what it sends, or what
 * is built from that, with what is expected. Sample files and small JSON texts become event lists
 * such as "F|O|0", "B|a|u", "E"; further tests carry the import on into a DOM collection or out
 * again as HTML. Generated files share one path in one temporary directory, so each test writes
 * its content before it parses. A warning that a case expects is announced before the import
 * starts, since QtTest matches messages as they arrive.
 */
#include "browsertest.h"
#include "veltest.h"

#include <velchromiumbookmarkimporterimpl.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

using namespace FormatTest;
using namespace BrowserTest;

class TestChromium : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so a temporary directory that
    // could not be created stops the row here and not in some later file error.
    void init() { QVERIFY(m_dir.isValid()); }

    void samples_data();
    void samples();
    void events_data();
    void events();
    void badInput_data();
    void badInput();
    void largeFile();
    void intoCollection();
    void defaultLocation();
    void htmlExport_data();
    void htmlExport();

private:
    // Writes bytes over the file of the previous call and reads it with a fresh importer, so no
    // state passes from one case to the next. The error code is taken after parsing, when the
    // outcome is settled; callers that compare events alone leave the pointer null.
    QStringList importBytes(const QByteArray &bytes, VelError::Code *error = nullptr)
    {
        const QString path = m_dir.filePath(QStringLiteral("Bookmarks"));
        writeFile(path, bytes);
        VelChromiumBookmarkImporterImpl importer;
        const QStringList events = eventsOf(&importer, path);
        if (error)
            *error = importer.error();
        return events;
    }

    // Lives as long as the test object and is deleted with its contents. The tests share it, so a
    // file left by an earlier one may still be there: "Bookmarks" is overwritten, while the
    // profile directories have a "config" directory of their own.
    QTemporaryDir m_dir;
};

// A regular expression, hence the escaped brackets; ".*" leaves open how the message names the
// file. Both the sample test and the bad input test use it. The mismatch is a warning and no
// refusal: the cases that expect it also expect their bookmarks.
static const char checksumWarning[]
    = "the checksum of .* does not match its contents \\(edited or damaged\\); read all the same";

void TestChromium::samples_data()
{
    // checksumOk says whether the import should pass without the checksum warning, so it is also
    // true for a file that has no checksum at all. An entry of someEvents written with its info
    // has to match in full; one written without matches whatever the info is.
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("checksumOk");
    QTest::addColumn<QStringList>("someEvents");

    // Times: date_added 13129578793533581 is 2017-01-21 03:53:13 UTC.
    QTest::newRow("Chrome 2017, Chinese title")
        << QStringLiteral("chromium/bdesham-chrome-2017-chinese-title.json") << 6 << 3 << 2 << true
        << strings({ "F|Bookmarks Bar|0|info: ADD_DATE=\"1484871892\" LAST_MODIFIED=\"1485105242\""
                     " PERSONAL_TOOLBAR_FOLDER=\"true\"",
               "B|Google|https://www.google.com/|info: ADD_DATE=\"1485105193\"",
               "B|维基百科，自由的百科全书|https://zh.wikipedia.org/wiki/"
               "Wikipedia:%E9%A6%96%E9%A1%B5|info: ADD_DATE=\"1485303499\"",
               "F|Mobile Bookmarks|0|info: ADD_DATE=\"1484871892\"" });
    // These folders are named without their info, so the row fixes their titles and leaves their
    // times open.
    QTest::newRow("Chromium 2021, GUIDs")
        << QStringLiteral("chromium/browser-history-chromium-2021-guids.json") << 5 << 5 << 3
        << true << strings({ "F|github|0", "F|linux|0" });
    // The bookmark is given with its info to show what is absent: a date_last_used of zero must
    // not become a LAST_VISIT next to ADD_DATE.
    QTest::newRow("Epic 2023, date_last_used zero")
        << QStringLiteral("chromium/browser-history-epic-2023-power-bookmark-meta.json") << 1 << 3
        << 2 << true
        << strings({ "B|GitHub: Let’s build from here · GitHub|https://github.com/|info:"
                     " ADD_DATE=\"1698418321\"" });
    // The trash is a root besides the bar, the other and the synced bookmarks. It arrives as an
    // ordinary folder and counts among the 16.
    QTest::newRow("Vivaldi 2017, trash root")
        << QStringLiteral("chromium/gotham13-vivaldi-2017-speeddial-trash.json") << 106 << 16 << 3
        << true << strings({ "F|Trash|0", "F|Speed Dial|0" });
    // The one sample whose digest no longer fits. All 43 bookmarks must still arrive, among them
    // one titled "0", which has to survive as text and not be taken for an empty or missing title.
    QTest::newRow("Chrome 2017, hand-edited")
        << QStringLiteral("chromium/jarun-buku-chrome-2017-imported-from-firefox.json") << 43 << 8
        << 4 << false << strings({ "B|0|file:///.startpage/0/index.html" });
    QTest::newRow("rewritten by a tool, integer ids, no checksum")
        << QStringLiteral("chromium/westurner-pbm-python-rewritten-2014.json") << 24 << 15 << 5
        << true << strings({ "F|2014-7-28|0" });
}

void TestChromium::samples()
{
    QFETCH(QString, sample);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, depth);
    QFETCH(bool, checksumOk);
    QFETCH(QStringList, someEvents);

    const QString path = VelTest::samplePath(sample);
    QVERIFY(!path.isEmpty());
    // Has to come before the import. A message announced here and not received fails the test, so
    // the row also proves that the warning is given.
    if (!checksumOk)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(checksumWarning)));
    VelChromiumBookmarkImporterImpl importer;
    const QStringList events = eventsOf(&importer, path);
    // The 0 is the number of separators, the same for each of these samples. The call also checks
    // that there are as many "E" events as folders and exactly one toolbar folder.
    verifyBrowserSample(events, bookmarks, folders, 0, depth, someEvents);
    // The bar is the first folder.
    QVERIFY(events.first().contains(QLatin1String("PERSONAL_TOOLBAR_FOLDER")));
}

// A Bookmarks file of roots; the checksum left out unless a test wants one.
static QByteArray bookmarksFile(const QByteArray &roots)
{
    // The roots are pasted in as raw text, so a caller can write repeated keys, odd escapes or
    // broken UTF-8 that a JSON writer would not produce. Without a checksum the cases need not
    // compute a digest for their content.
    return "{ \"roots\": {" + roots + "}, \"version\": 1 }";
}

void TestChromium::events_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("warnings");

    // The file lists the roots almost backwards, yet the bar, "other" and "synced" come out first
    // and "trash" last. The sync_transaction_version among them is a string and no node, and must
    // leave no folder behind.
    QTest::newRow("roots in the browser's order, further roots after")
        << bookmarksFile(
               "\"trash\": {\"type\": \"folder\", \"name\": \"Trash\", \"children\": []},"
               "\"synced\": {\"type\": \"folder\", \"name\": \"M\", \"children\": []},"
               "\"sync_transaction_version\": \"12\","
               "\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": []},"
               "\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"B\", \"children\": []}")
        << strings({ "F|B|0|info: PERSONAL_TOOLBAR_FOLDER=\"true\"", "E", "F|O|0", "E", "F|M|0",
               "E", "F|Trash|0", "E" })
        << QStringList();
    // Titles go through as UTF-8, here Hebrew and a character beyond the BMP. The URL keeps its
    // space and its %41: making it a QUrl and back could turn these into %20 and "A". The bookmark
    // after the inner folder shows that the folder is closed before its next sibling is sent.
    QTest::newRow("entries in order, titles and URLs as stored")
        << bookmarksFile("\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": ["
                         "{\"type\": \"url\", \"name\": \"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d "
                         "\xf0\x9f\x98\x80\","
                         " \"url\": \"http://x/a b?c=%41&d\"},"
                         "{\"type\": \"folder\", \"name\": \"F\", \"children\": ["
                         "{\"type\": \"url\", \"name\": \"in\", \"url\": \"http://in/\"}]},"
                         "{\"type\": \"url\", \"name\": \"last\", \"url\": \"http://last/\"}]}")
        << strings({ "F|O|0", "B|שלום 😀|http://x/a b?c=%41&d", "F|F|0", "B|in|http://in/", "E",
               "B|last|http://last/", "E" })
        << QStringList();
    // Seconds since 1970 are the microseconds divided by 1000000, less 11644473600. So
    // 13000000000000000 gives 1355526400, and 11644473601999999 gives 1, the fraction being cut
    // and not rounded. Exactly 11644473600000000 gives 0, which counts as unknown like "0" and
    // "soon", and no attribute is written. Times may be JSON strings or plain numbers.
    QTest::newRow("times: 1601 microseconds to 1970 seconds; zero and junk unknown")
        << bookmarksFile(
               "\"other\": {\"type\": \"folder\", \"name\": \"O\", \"date_added\": \"0\","
               " \"date_modified\": 13000000000000000, \"children\": ["
               "{\"type\": \"url\", \"name\": \"a\", \"url\": \"u\", \"date_added\":"
               " \"11644473600000000\", \"date_last_used\": \"11644473601999999\"},"
               "{\"type\": \"url\", \"name\": \"b\", \"url\": \"v\", \"date_added\": \"soon\","
               " \"date_last_used\": \"0\"}]}")
        << strings({ "F|O|0|info: LAST_MODIFIED=\"1355526400\"", "B|a|u|info: LAST_VISIT=\"1\"",
               "B|b|v", "E" })
        << QStringList();
    // 1e300 is valid JSON but fits no 64-bit integer, and converting such a double directly is
    // undefined in C++. The folder must arrive with neither time, and the id must do no harm.
    QTest::newRow("numbers beyond any time or id")
        << bookmarksFile("\"other\": {\"type\": \"folder\", \"id\": 1e300, \"name\": \"O\","
                         " \"date_added\": 1e300, \"date_modified\": -1e300, \"children\": []}")
        << strings({ "F|O|0", "E" }) << QStringList();
    // A repeated key counts last, as it did through QJsonDocument: for a
    // field, for the children and for a root.
    QTest::newRow("repeated keys: the last counts")
        << bookmarksFile("\"other\": {\"type\": \"folder\", \"name\": \"old\", \"children\": []},"
                         "\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": ["
                         "{\"type\": \"url\", \"name\": \"first\", \"name\": \"a\", "
                         "\"url\": \"http://a/\"}],"
                         "\"children\": [{\"type\": \"folder\", \"type\": \"url\", \"name\": "
                         "\"b\", \"url\": 1, \"url\": \"http://b/\"}]}")
        << strings({ "F|O|0", "B|b|http://b/", "E" }) << QStringList();
    // What the JSON reader always took: escapes decoded (an unknown one
    // stands for its character), control characters and lone surrogates
    // kept, a leading U+FEFF dropped from a string without escapes, a byte
    // order mark before the file.
    QTest::newRow("strings as the JSON reader takes them")
        << "\xef\xbb\xbf"
            + bookmarksFile("\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": ["
                            "{\"type\": \"ur\\u006c\", \"name\": \"tab\there \\q\\ud800\","
                            " \"url\": \"http:\\/\\/x\\/\"},"
                            "{\"type\": \"url\", \"name\": \"\xef\xbb\xbf\xef\xbb\xbfmark\","
                            " \"url\": \"\\n\xef\xbb\xbf\"}]}")
        << QStringList { QStringLiteral("F|O|0"),
               QStringLiteral("B|tab\there q") + QChar(0xd800) + QStringLiteral("|http://x/"),
               QStringLiteral("B|") + QChar(0xfeff) + QStringLiteral("mark|\n") + QChar(0xfeff),
               QStringLiteral("E") }
        << QStringList();
    // Further roots by name in the order of their code points (U+FFFF before
    // U+1F600, which UTF-16 would put first). One whose name starts with an
    // unescaped U+FEFF was never found again, and is still not read.
    QTest::newRow("further roots by code point")
        << bookmarksFile("\"\xef\xbb\xbfhidden\": {\"name\": \"hidden\", \"children\": []},"
                         "\"\xf0\x9f\x98\x80\": {\"name\": \"smile\", \"children\": []},"
                         "\"\xef\xbf\xbf\": {\"name\": \"last BMP\", \"children\": []},"
                         "\"\xc3\xa4\": {\"name\": \"umlaut\", \"children\": []},"
                         "\"zz\": {\"name\": \"zz\", \"children\": []}")
        << strings({ "F|zz|0", "E", "F|umlaut|0", "E", "F|last BMP|0", "E", "F|smile|0", "E" })
        << QStringList();
    // Without a type, a url makes a bookmark and children make a folder; these are the 2 entries
    // of the first warning. A type that is present but unknown is not overruled by its url, so
    // "note" is skipped, as are the object with just a name, the 7 and the null: 4 in the second
    // warning.
    QTest::newRow("untyped nodes kept by their keys, others skipped")
        << bookmarksFile("\"other\": {\"name\": \"O\", \"children\": ["
                         "{\"name\": \"no type\", \"url\": \"http://u/\"},"
                         "{\"name\": \"no type, children\", \"children\": []},"
                         "{\"type\": \"note\", \"name\": \"n\", \"url\": \"http://n/\"},"
                         "{\"name\": \"nothing\"}, 7, null]}")
        << strings({ "F|O|0", "B|no type|http://u/", "F|no type, children|0", "E", "E" })
        << strings(
               { "2 entries without a type in", "skipped 4 entries that are neither bookmark" });
}

void TestChromium::events()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, events);
    QFETCH(QStringList, warnings);
    // The patterns match anywhere in a message, so the rows give just the telling part. Each one
    // must turn up, or the test fails.
    for (const QString &warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QCOMPARE(importBytes(bytes), events);
}

// The digests the browser stores, MD5 and SHA-256, over each node's id,
// UTF-16LE name, type and URL, roots in the browser's order: each computed
// over the title given, the file's own title "Café" or fileTitle.
// With escaped, the file writes the entry's id and URL with escapes, which
// the digests do not see.
static QByteArray checksummed(const QByteArray &md5Title, const QByteArray &sha256Title = {},
    const QByteArray &fileTitle = "Caf\xc3\xa9", bool escaped = false)
{
    // Hashes the three nodes as the file below holds them: the bar, its bookmark, then "other", so
    // a folder comes before its children and a root with its whole subtree before the next root.
    // The result is lower-case hex.
    auto digest = [](QCryptographicHash::Algorithm algorithm, const QByteArray &title) {
        QCryptographicHash hash(algorithm);
        auto node = [&](const char *id, const QString &name, const char *type, const char *url) {
            hash.addData(id);
            for (const QChar c : name) {
                // Low byte first, whatever the byte order of the machine: "C" gives 43 00 and "é"
                // gives e9 00. A character beyond the BMP would go in as its two surrogates.
                const char bytes[2] = { char(c.unicode() & 0xff), char(c.unicode() >> 8) };
                hash.addData(bytes, 2);
            }
            hash.addData(type);
            hash.addData(url);
        };
        node("1", QStringLiteral("Bar"), "folder", "");
        node("3", QString::fromUtf8(title), "url", "http://x/");
        node("2", QStringLiteral("Other"), "folder", "");
        return hash.result().toHex();
    };
    QByteArray digests;
    // Null, not empty, is what leaves a digest out: the default argument and QByteArray() write no
    // key, while an empty title would still be digested and its checksum written.
    if (!md5Title.isNull())
        digests += "\"checksum\": \"" + digest(QCryptographicHash::Md5, md5Title) + "\", ";
    if (!sha256Title.isNull())
        digests
            += "\"checksum_sha256\": \"" + digest(QCryptographicHash::Sha256, sha256Title) + "\", ";
    return "{" + digests
        + "\"roots\": {"
          "\"bookmark_bar\": {\"id\": \"1\", \"type\": \"folder\", \"name\": \"Bar\", "
          "\"children\": ["
          "{\"id\": \""
        + (escaped ? "\\u0033" : "3") + "\", \"type\": \"url\", \"name\": \"" + fileTitle
        + "\", \"url\": \"" + (escaped ? "http:\\/\\/x\\/" : "http://x/")
        + "\"}]},"
          "\"other\": {\"id\": \"2\", \"type\": \"folder\", \"name\": \"Other\", \"children\": "
          "[]}}}";
}

void TestChromium::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("bookmarks");

    // Holds one bookmark, so that a count of 0 in a row made from it means the bookmark was held
    // back and not that there was none.
    const QByteArray good
        = bookmarksFile("\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": ["
                        "{\"type\": \"url\", \"name\": \"a\", \"url\": \"http://a/\"}]}");
    // Cuts off the last five characters, the colon and what follows it after "version". The
    // bookmark is whole and lies well before the cut, and still must not be sent.
    QTest::newRow("truncated") << good.left(good.size() - 5)
                               << QStringLiteral("is no readable bookmark file: .* at byte") << 0;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("is no readable bookmark file")
                                << 0;
    // This row and the next two are valid JSON of the wrong shape: no roots, roots that are an
    // array, and an array at the top. They must end in the same FormatError as text that does not
    // parse.
    QTest::newRow("no roots") << QByteArray("{\"version\": 1}")
                              << QStringLiteral("holds no bookmark roots") << 0;
    QTest::newRow("roots not an object")
        << QByteArray("{\"roots\": [1, 2]}") << QStringLiteral("holds no bookmark roots") << 0;
    QTest::newRow("an array") << QByteArray("[]") << QStringLiteral("holds no bookmark roots") << 0;
    // Each folder is an object and an array deep: this goes past the
    // library's folder limit and the JSON reader's.
    QByteArray deep
        = "{\"roots\": {\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": [";
    // Opens 1100 folders, 2200 levels of objects and arrays, and the second loop closes them
    // again. The text is well-formed, so its depth is the one thing to refuse.
    for (int i = 0; i < 1100; ++i)
        deep += "{\"type\": \"folder\", \"name\": \"d\", \"children\": [";
    for (int i = 0; i < 1100; ++i)
        deep += "]}";
    deep += "]}}}";
    // The bytes c0 80 are an overlong form of U+0000, which UTF-8 forbids. They stand inside a
    // string, so the JSON around them is in order.
    QTest::newRow("no UTF-8") << bookmarksFile(
        "\"other\": {\"type\": \"folder\", \"name\": \"\xc0\x80\"}")
                              << QStringLiteral("is no readable bookmark file: .*at byte") << 0;
    QTest::newRow("nested beyond the limit")
        << deep << QStringLiteral("is no readable bookmark file: .*at byte") << 0;
    QTest::newRow("matching checksum") << checksummed("Caf\xc3\xa9") << QString() << 1;
    // The digest is made for "Cafe" and the file says "Café". One bookmark is still expected,
    // because a failed checksum warns and does not refuse.
    QTest::newRow("wrong checksum")
        << checksummed("Cafe") << QString::fromLatin1(checksumWarning) << 1;
    QTest::newRow("matching SHA-256") << checksummed(QByteArray(), "Caf\xc3\xa9") << QString() << 1;
    QTest::newRow("wrong SHA-256")
        << checksummed(QByteArray(), "Cafe") << QString::fromLatin1(checksumWarning) << 1;
    QTest::newRow("both matching") << checksummed("Caf\xc3\xa9", "Caf\xc3\xa9") << QString() << 1;
    // Id, title and URL are all escaped in the file, with digests made from the plain text. They
    // match if the importer digests the decoded values and not the bytes of the file.
    QTest::newRow("both matching, id and URL with escapes")
        << checksummed("Caf\xc3\xa9", "Caf\xc3\xa9", "Caf\\u00e9", true) << QString() << 1;
    // One digest that fits does not make up for the other: each one present has to match.
    QTest::newRow("MD5 matching, SHA-256 wrong")
        << checksummed("Caf\xc3\xa9", "Cafe") << QString::fromLatin1(checksumWarning) << 1;
    // Digested in many blocks: one differing unit at the end still shows.
    const QByteArray longTitle = QByteArray(600 * 1024, 'x') + "\xc3\xa9";
    QTest::newRow("both matching, long title")
        << checksummed(longTitle, longTitle, longTitle) << QString() << 1;
    // Replaces the two UTF-8 bytes of the final "é" by "e". The title has 614401 characters, over
    // 1.2 million bytes in UTF-16, and differs in the last one, so a digest that dropped its final
    // block would miss it.
    QTest::newRow("both wrong at the end of a long title") << checksummed(
        longTitle.left(longTitle.size() - 2) + 'e', longTitle.left(longTitle.size() - 2) + 'e',
        longTitle) << QString::fromLatin1(checksumWarning) << 1;
}

void TestChromium::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, warning);
    QFETCH(int, bookmarks);
    // A refused file says so through error(); its log line is not the outcome.
    const bool refused = bookmarks == 0;
    // QtTest takes one announcement for one message. The pattern "." accepts any text that is not
    // empty, so for a refused file just the presence of a warning is checked here; files that are
    // read must give the text of their row.
    if (!warning.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(refused ? QStringLiteral(".") : warning));
    // Starts as a code that no row expects, so an error that was not handed back cannot pass for
    // NoError.
    VelError::Code error = VelError::UnknownError;
    QCOMPARE(countEvents(importBytes(bytes, &error)).bookmarks, bookmarks);
    QCOMPARE(error, refused ? VelError::FormatError : VelError::NoError);
}

// A file of 100 MB reads whole; cut short, it gives a warning and nothing.
void TestChromium::largeFile()
{
    // One MiB for each title; a hundred of them make the file. The name comes last in its entry,
    // so the type and URL are known before the long string is read.
    const QByteArray title(1 << 20, 'x');
    QByteArray bytes
        = "{\"roots\": {\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": [";
    for (int i = 0; i < 100; ++i)
        bytes += "{\"type\": \"url\", \"url\": \"http://x/\", \"name\": \"" + title + "\"},";
    // Takes off the comma after the last entry, which JSON does not allow before "]".
    bytes.chop(1);
    bytes += "]}}}";
    const QString path = m_dir.filePath(QStringLiteral("Bookmarks"));
    int count = 0;
    for (const bool whole : { true, false }) {
        // Half of the file holds 49 complete entries and most of the next. A count of 0 therefore
        // means that nothing is sent until the whole text has been found readable.
        writeFile(path, whole ? bytes : bytes.left(bytes.size() / 2));
        VelChromiumBookmarkImporterImpl importer;
        importer.setFileName(path);
        count = 0;
        connect(&importer, &VelBookmarkImporterBase::newBookmark,
            [&](const QString &text, const QString &, const QString &) {
                // Adds 1 for a title of full length and 0 for any other, so a shortened title
                // would show as a count below 100. The titles are counted as they come and not
                // stored.
                count += text.size() == title.size();
            });
        if (!whole)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("is no readable bookmark file")));
        importer.parse();
        QCOMPARE(count, whole ? 100 : 0);
    }
}

// Through the DOM builder: the bar becomes the toolbar folder, the times the
// library's added and visited times.
void TestChromium::intoCollection()
{
    const QByteArray bytes = bookmarksFile(
        "\"bookmark_bar\": {\"type\": \"folder\", \"name\": \"Bar\", \"date_added\":"
        " \"13129345492533809\", \"children\": ["
        "{\"type\": \"url\", \"name\": \"a\", \"url\": \"http://a/\", \"date_added\":"
        " \"13129578793533581\", \"date_last_used\": \"13300000000000000\"}]},"
        "\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": []}");
    const QString path = m_dir.filePath(QStringLiteral("Bookmarks"));
    writeFile(path, bytes);
    QDomDocument doc = newDocument();
    // Two imports into one document, each adding its own two folders: an import appends and does
    // not merge, which gives the 4 folders counted below. The second bar must not become another
    // toolbar.
    for (int run = 0; run < 2; ++run) {
        VelChromiumBookmarkImporterImpl importer;
        importInto(&importer, path, doc);
    }
    const VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup bar = root.first().toGroup();
    QCOMPARE(bar.fullText(), QStringLiteral("Bar"));
    // 13129345492533809 microseconds are 13129345492 whole seconds, and less 11644473600 that is
    // 1484871892.
    QCOMPARE(bar.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1484871892"));
    // The second import finds a toolbar folder and leaves it be.
    QCOMPARE(VelBookmarkGroup(root.findToolbar()), bar);
    QCOMPARE(doc.elementsByTagName(QStringLiteral("folder")).size(), 4);
    int toolbars = 0;
    // Walks the top level, where both bars lie. One toolbar among them means that the second bar
    // came in as a plain folder.
    for (VelBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry))
        toolbars += entry.toGroup().isToolbarGroup();
    QCOMPARE(toolbars, 1);
    const VelBookmark a = bar.first();
    QCOMPARE(a.url(), QUrl(QStringLiteral("http://a/")));
    QCOMPARE(a.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1485105193"));
    QCOMPARE(a.metaDataItem(QStringLiteral("time_visited")), QStringLiteral("1655526400"));
    // The browser's file gives a time of last use but no number of visits, so none may be made up
    // from it.
    QVERIFY(a.metaDataItem(QStringLiteral("visit_count")).isNull());
}

void TestChromium::defaultLocation()
{
    const QString config = m_dir.filePath(QStringLiteral("config"));
    // Points the search at a directory inside the temporary one, so that browser profiles of the
    // user running the test cannot change the answer. It does not exist yet, and the first search
    // must come back empty.
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    VelChromiumBookmarkImporterImpl importer;
    QCOMPARE(importer.findDefaultLocation(), QString());
    // Opera's profile is its configuration directory; the others' "Default".
    for (const char *profile :
        { "opera", "vivaldi/Default", "chromium/Default", "chromium/Profile 1" }) {
        QVERIFY(QDir().mkpath(config + QLatin1Char('/') + QLatin1String(profile)));
        writeFile(
            config + QLatin1Char('/') + QLatin1String(profile) + QLatin1String("/Bookmarks"), "{}");
    }
    // A directory named "Bookmarks", not a file, which the search has to pass over. It stays there
    // for all the searches below.
    QVERIFY(QDir().mkpath(config + QStringLiteral("/google-chrome/Default/Bookmarks")));
    QCOMPARE(
        importer.findDefaultLocation(), config + QStringLiteral("/chromium/Default/Bookmarks"));
    // Each removal uncovers the next answer: Chromium, then Vivaldi, then Opera. The same importer
    // is asked again, so it has to look at the disk each time. "Profile 1" still has its file
    // after the first removal but is not chosen.
    QFile::remove(config + QStringLiteral("/chromium/Default/Bookmarks"));
    QCOMPARE(importer.findDefaultLocation(), config + QStringLiteral("/vivaldi/Default/Bookmarks"));
    QFile::remove(config + QStringLiteral("/vivaldi/Default/Bookmarks"));
    QCOMPARE(importer.findDefaultLocation(), config + QStringLiteral("/opera/Bookmarks"));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestChromium::htmlExport_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("someLine");
    // The whole line has to be in the export, so this fixes the order of the attributes as well as
    // their values. It shows that times and the toolbar mark survive the way through the
    // collection.
    QTest::newRow("Chrome, Chinese title")
        << QStringLiteral("chromium/bdesham-chrome-2017-chinese-title.json")
        << QByteArray("<DT><H3 FOLDED ADD_DATE=\"1484871892\" LAST_MODIFIED=\"1485105242\""
                      " PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Bar</H3>");
    // Trash is not the toolbar, so its line must end after the times, without the toolbar
    // attribute.
    QTest::newRow("Vivaldi, four roots")
        << QStringLiteral("chromium/gotham13-vivaldi-2017-speeddial-trash.json")
        << QByteArray(
               "<DT><H3 FOLDED ADD_DATE=\"1514555317\" LAST_MODIFIED=\"1514557908\">Trash</H3>");
}

void TestChromium::htmlExport()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, someLine);
    VelChromiumBookmarkImporterImpl importer;
    // Also reads the export back with the HTML importer and compares titles, URLs and nesting with
    // the collection. If they differ, the HTML comes back empty and the search for someLine fails
    // too.
    verifyHtmlExport(&importer, sample, someLine);
}

VELTEST_MAIN(TestChromium)
#include "tst_chromium.moc"
