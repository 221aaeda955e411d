// URL texts as other programs write them, through every importer into a
// collection, saved and read back: a lone "%" must not re-encode the escapes
// beside it.
#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkimporterbase.h>
#include <velbookmarkmanager.h>
#include <velurltext_p.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace FormatTest;

namespace {

// A file of the given importer type holding one bookmark with url, written
// into dir; returns the path the importer is given.
QString writeSource(const QTemporaryDir &dir, const QString &type, const QString &url)
{
    // The html, opera and ie branches splice these bytes in unescaped, so a url with a double
    // quote would end the HREF early and one with a line break would split the record.
    const QByteArray u = url.toUtf8();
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
    // The ie importer is given the folder, not the .url file inside it, so this branch returns the
    // folder's path.
    if (type == QLatin1String("ie")) {
        const QString favorites = dir.filePath(QStringLiteral("Favorites"));
        QDir().mkpath(favorites);
        writeFile(favorites + QStringLiteral("/t.url"), "[InternetShortcut]\r\nURL=" + u + "\r\n");
        return favorites;
    }
    // Any type not matched above ends here, so a misspelt type gets an XBEL file. The escaping is
    // needed because a bare "&" is not well-formed XML: "q=%s&in=a%2Fb" is written with "&amp;".
    // The name must differ from bookmarks.xml, which the test uses for the collection in the same
    // directory.
    const QString path = dir.filePath(QStringLiteral("other.xbel"));
    writeFile(path,
        "<?xml version=\"1.0\"?>\n<xbel><bookmark href=\"" + url.toHtmlEscaped().toUtf8()
            + "\"><title>t</title></bookmark></xbel>\n");
    return path;
}

} // namespace

class TestImportedUrls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaping_data();
    void escaping();
    void throughEveryImporter_data();
    void throughEveryImporter();
};

// A percent sign counts as an escape only when two hex digits follow. In "%%41" the first one is
// followed by "%4" and becomes "%25", while the second is followed by "41" and stays, giving
// "%25%41".
void TestImportedUrls::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no percent") << QStringLiteral("http://x/a") << QStringLiteral("http://x/a");
    QTest::newRow("valid escapes")
        << QStringLiteral("http://x/%20%2f%C3%A9") << QStringLiteral("http://x/%20%2f%C3%A9");
    QTest::newRow("lone at the end") << QStringLiteral("100%") << QStringLiteral("100%25");
    QTest::newRow("one digit at the end") << QStringLiteral("a%2") << QStringLiteral("a%252");
    QTest::newRow("not hex") << QStringLiteral("%s%zz%g1") << QStringLiteral("%25s%25zz%25g1");
    QTest::newRow("escaped percent stays") << QStringLiteral("%25s") << QStringLiteral("%25s");
    QTest::newRow("double percent") << QStringLiteral("%%41") << QStringLiteral("%25%41");
    QTest::newRow("empty") << QString() << QString();
}

void TestImportedUrls::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(VelUrlText::withLonePercentsEscaped(text), expected);
}

// Crosses five importer types with four URLs into twenty rows, named like "opera: keyword search".
// The URLs that mix a lone percent with a valid escape matter most: QUrl's tolerant parsing lets
// one lone "%" turn every percent into "%25", so "a%2Fb" would come out as "a%252Fb".
void TestImportedUrls::throughEveryImporter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("stored");

    const struct
    {
        const char *name;
        const char *url;
        const char *stored;
    } urls[] = {
        { "bookmarklet", "javascript:var%20y='%'", "javascript:var%20y='%25'" },
        { "keyword search", "https://x/?q=%s", "https://x/?q=%25s" },
        { "keyword search with an escape", "https://x/?q=%s&in=a%2Fb",
            "https://x/?q=%25s&in=a%2Fb" },
        { "Opera hotlist value", "http://x/?a=%20b&c=100%", "http://x/?a=%20b&c=100%25" },
    };
    for (const char *type : { "netscape", "mozilla", "opera", "ie", "xbel" }) {
        for (const auto &u : urls) {
            QTest::newRow(
                qPrintable(QLatin1String(type) + QLatin1String(": ") + QLatin1String(u.name)))
                << QString::fromLatin1(type) << QString::fromLatin1(u.url)
                << QString::fromLatin1(u.stored);
        }
    }
}

void TestImportedUrls::throughEveryImporter()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QString, stored);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = writeSource(dir, type, url);
    const QString collection = dir.filePath(QStringLiteral("bookmarks.xml"));

    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(collection, QString());
    {
        // The builder is declared after the importer it is connected to, so it is destroyed first.
        // Both are gone before the collection is checked and saved.
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
        QVERIFY(importer);
        importer->setFileName(source);
        VelBookmarkDomBuilder builder(manager->root(), manager);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    VelBookmark bookmark = manager->root().first();
    // The attribute shows what text was stored, the URL that parsing this text changes nothing
    // more. FullyEncoded is needed because the default format would show "%20" as a space.
    QCOMPARE(bookmark.internalElement().attribute(QStringLiteral("href")), stored);
    QCOMPARE(bookmark.url().toString(QUrl::FullyEncoded), stored);
    QVERIFY(manager->save());
    // The tree in memory has to go, or the second managerForFile() call could not show what the
    // file holds.
    delete manager;
    if (type == QLatin1String("xbel")) // the importer keeps its manager registered
        delete VelBookmarkManager::managerForFile(source, QString());

    // The same two checks again, now on a tree loaded from the saved file, so an escape altered by
    // writing or reading shows up here.
    manager = VelBookmarkManager::managerForFile(collection, QString());
    bookmark = manager->root().first();
    QCOMPARE(bookmark.internalElement().attribute(QStringLiteral("href")), stored);
    QCOMPARE(bookmark.url().toString(QUrl::FullyEncoded), stored);
    delete manager;
}

VELTEST_MAIN(TestImportedUrls)
#include "tst_importedurls.moc"
