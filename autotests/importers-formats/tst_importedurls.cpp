// URL texts as other programs write them, through every importer into a
// collection, saved and read back: stored as the file gives them, and parsed
// without a lone "%" re-encoding the escapes beside it.
#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkimporterbase.h>
#include <velbookmarkmanager.h>
#include <veliebookmarkexporterimpl.h>
#include <velnsbookmarkexporterimpl.h>
#include <veloperabookmarkexporterimpl.h>
#include <velurltext_p.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>

#include <memory>

using namespace FormatTest;

namespace {

// A file of the given importer type holding one bookmark with url, written
// into dir; returns the path the importer is given.
QString writeSource(const QTemporaryDir &dir, const QString &type, const QString &url)
{
    // The HTML, Opera and Internet shortcut files get these bytes unescaped, so "&copy=4" stands
    // in the HREF as a bare ampersand and must not turn into a character.
    const QByteArray u = url.toUtf8();
    // Both HTML types read the same file; they differ in the importer, not in the source.
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
        writeFile(path,
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"" + u
                + "\" ADD_DATE=\"1\">t</A>\n</DL><p>\n");
        return path;
    }
    if (type == QLatin1String("opera")) {
        const QString path = dir.filePath(QStringLiteral("bookmarks.adr"));
        writeFile(path,
            "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n#URL\n"
            "\tNAME=t\n\tURL="
                + u + "\n\n");
        return path;
    }
    // This importer is given the folder and finds the shortcut files in it, so the folder's path
    // is returned, not that of t.url.
    if (type == QLatin1String("ie")) {
        const QString favorites = dir.filePath(QStringLiteral("Favorites"));
        QDir().mkpath(favorites);
        writeFile(favorites + QStringLiteral("/t.url"), "[InternetShortcut]\r\nURL=" + u + "\r\n");
        return favorites;
    }
    // JSON strings, with the escapes a browser writes.
    const QByteArray json = QJsonDocument(QJsonArray { url }).toJson(QJsonDocument::Compact);
    // The url was wrapped in an array to be a whole JSON document; cutting the first and last byte
    // removes the brackets and keeps the quotes. ["100%"] becomes "100%" with its quotes, ready to
    // stand as a value.
    const QByteArray value = json.mid(1, json.size() - 2);
    // The bookmark sits in a folder below "roots", the key this importer needs to accept the file.
    if (type == QLatin1String("chromium")) {
        const QString path = dir.filePath(QStringLiteral("Bookmarks"));
        writeFile(path,
            "{\"roots\":{\"bookmark_bar\":{\"type\":\"folder\",\"name\":\"b\",\"children\":"
            "[{\"type\":\"url\",\"name\":\"t\",\"url\":"
                + value + "}]}}}");
        return path;
    }
    if (type == QLatin1String("firefox")) {
        const QString path = dir.filePath(QStringLiteral("bookmarks.json"));
        writeFile(path,
            "{\"type\":\"text/x-moz-place-container\",\"root\":\"placesRoot\",\"children\":"
            "[{\"type\":\"text/x-moz-place-container\",\"root\":\"bookmarksMenuFolder\","
            "\"children\":[{\"type\":\"text/x-moz-place\",\"title\":\"t\",\"uri\":"
                + value + "}]}]}");
        return path;
    }
    // Reached by "xbel" and by any type not named above.
    const QString path = dir.filePath(QStringLiteral("other.xbel"));
    // Unlike the HTML file, this one must be well-formed XML, so "&" is written as "&amp;" and the
    // parser gives back the original text.
    writeFile(path,
        "<?xml version=\"1.0\"?>\n<xbel><bookmark href=\"" + url.toHtmlEscaped().toUtf8()
            + "\"><title>t</title></bookmark></xbel>\n");
    return path;
}

// Searches at any depth, because some importers put the bookmark into a folder. With no bookmark
// the list is empty, at(0) gives a null node and the caller gets a null bookmark.
VelBookmark firstBookmark(VelBookmarkManager *manager)
{
    return VelBookmark(manager->root()
                           .internalElement()
                           .elementsByTagName(QStringLiteral("bookmark"))
                           .at(0)
                           .toElement());
}

} // namespace

// escaping() checks the helper on bare strings; throughEveryImporter() takes whole addresses
// through import, save, reload and, where the format has an exporter, export and import again.
class TestImportedUrls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaping_data();
    void escaping();
    void throughEveryImporter_data();
    void throughEveryImporter();
};

void TestImportedUrls::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no percent") << QStringLiteral("http://x/a") << QStringLiteral("http://x/a");
    // Escapes keep the case of their hex digits: %2f is not rewritten as %2F.
    QTest::newRow("valid escapes")
        << QStringLiteral("http://x/%20%2f%C3%A9") << QStringLiteral("http://x/%20%2f%C3%A9");
    QTest::newRow("lone at the end") << QStringLiteral("100%") << QStringLiteral("100%25");
    // An escape needs two hex digits, so "%2" at the end counts as a lone percent: "%25" and then
    // the "2" that was there.
    QTest::newRow("one digit at the end") << QStringLiteral("a%2") << QStringLiteral("a%252");
    QTest::newRow("not hex") << QStringLiteral("%s%zz%g1") << QStringLiteral("%25s%25zz%25g1");
    // Escaping must not be applied twice, or "%25s" would grow to "%2525s".
    QTest::newRow("escaped percent stays") << QStringLiteral("%25s") << QStringLiteral("%25s");
    // The first percent is followed by "%4", which is no hex pair, and becomes %25; the second
    // starts the valid escape %41 and stays.
    QTest::newRow("double percent") << QStringLiteral("%%41") << QStringLiteral("%25%41");
    QTest::newRow("empty") << QString() << QString();
}

void TestImportedUrls::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(VelUrlText::withLonePercentsEscaped(text), expected);
}

// Each row has the importer type, the address as written in the source and the expected fully
// encoded parse.
void TestImportedUrls::throughEveryImporter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("parsed");

    // The text is stored as it stands; url() gives the parse.
    const struct
    {
        const char *name;
        const char *url;
        // A null pointer means the parse is not checked for this address, only the stored text.
        const char *parsed;
    } urls[] = {
        { "bookmarklet", "javascript:var%20y='%'", "javascript:var%20y='%25'" },
        { "keyword search", "https://x/?q=%s", "https://x/?q=%25s" },
        { "keyword search with an escape", "https://x/?q=%s&in=a%2Fb",
            "https://x/?q=%25s&in=a%2Fb" },
        { "Opera hotlist value", "http://x/?a=%20b&c=100%", "http://x/?a=%20b&c=100%25" },
        { "keyword host", "http://%s.example.com/", nullptr },
        { "space and non-ASCII", "http://x.example/a b/\xc3\xa9", "http://x.example/a%20b/%C3%A9" },
        { "entities", "http://x/?a=1&not=3&copy=4", "http://x/?a=1&not=3&copy=4" },
    };
    // Seven types times seven addresses make 49 rows, named like "opera: entities".
    for (const char *type :
        { "netscape", "mozilla", "opera", "ie", "xbel", "chromium", "firefox" }) {
        for (const auto &u : urls) {
            // A null parsed pointer becomes a null QString, which the test tells from an expected
            // text with isNull().
            QTest::newRow(
                qPrintable(QLatin1String(type) + QLatin1String(": ") + QLatin1String(u.name)))
                << QString::fromLatin1(type) << QString::fromUtf8(u.url)
                << (u.parsed ? QString::fromUtf8(u.parsed) : QString());
        }
    }
}

void TestImportedUrls::throughEveryImporter()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QString, parsed);

    // A new directory for each row, so no collection or export of an earlier row is picked up.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = writeSource(dir, type, url);
    const QString collection = dir.filePath(QStringLiteral("bookmarks.xml"));

    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(collection, QString());
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
        QVERIFY(importer);
        importer->setFileName(source);
        // Unlike a builder on a bare document, this one gets the manager whose tree it fills, and
        // that tree is saved below.
        VelBookmarkDomBuilder builder(manager->root(), manager);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    VelBookmark bookmark = firstBookmark(manager);
    // The stored text has to equal the source text exactly, lone percents and spaces included.
    QCOMPARE(bookmark.urlText(), url);
    // FullyEncoded makes the text comparable: the space in "a b" shows as %20 and the accented
    // letter as %C3%A9.
    if (!parsed.isNull())
        QCOMPARE(bookmark.url().toString(QUrl::FullyEncoded), parsed);
    QVERIFY(manager->save());
    // Deleted so that the collection opened next is read from the saved file and not taken from
    // this manager's tree.
    delete manager;
    if (type == QLatin1String("xbel")) // the importer keeps its manager registered
        delete VelBookmarkManager::managerForFile(source, QString());

    manager = VelBookmarkManager::managerForFile(collection, QString());
    // Fetched again because the earlier bookmark belonged to the deleted manager's tree.
    bookmark = firstBookmark(manager);
    QCOMPARE(bookmark.urlText(), url);

    // Out through the format's own exporter and in again: the same text.
    QString exported;
    // Kept apart from the source, so the second import can only find what the exporter wrote.
    const QString root = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(root));
    // Types without a branch here (chromium, firefox, xbel) leave the path empty, which ends the
    // test after the clipboard check.
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        exported = root + QStringLiteral("/out.html");
        writeFile(exported, QByteArray());
        VelNSBookmarkExporterImpl exporter(exported);
        exporter.setUtf8(true);
        exporter.write(manager->root());
    } else if (type == QLatin1String("opera")) {
        exported = root + QStringLiteral("/out.adr");
        VelOperaBookmarkExporterImpl(exported).write(manager->root());
    } else if (type == QLatin1String("ie")) {
        // This format is a directory of files, so the exporter and the importer both get the
        // directory. The group written is the one that directly holds the bookmark.
        exported = root;
        VelIEBookmarkExporterImpl(exported).write(bookmark.parentGroup());
    }
    // The clipboard's text, which a pasted location is read from, too.
    QMimeData mime;
    bookmark.populateMimeData(&mime);
    QCOMPARE(mime.text(), url);
    // Only now, as the exporters and the clipboard check above still read from its tree.
    delete manager;
    if (exported.isEmpty())
        return;
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    importer->setFileName(exported);
    QStringList urls;
    // No builder this time: the address is taken straight from the signal's second argument,
    // before any collection could change it.
    connect(importer.get(), &VelBookmarkImporterBase::newBookmark,
        [&](const QString &, const QString &text, const QString &) { urls << text; });
    importer->parse();
    // Comparing the whole list also catches a bookmark that was lost or written twice.
    QCOMPARE(urls, QStringList { url });
}

VELTEST_MAIN(TestImportedUrls)
#include "tst_importedurls.moc"
