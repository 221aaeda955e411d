// What each importer tells of what it read and could not keep, and what the
// builder adds when the collection cannot hold the events as given.
#include "formattest.h"
#include "placestest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkimporterbase.h>

#include <QTemporaryDir>

#include <memory>

using namespace FormatTest;

namespace {

// Files below a directory: a name ending in "/" is a directory, one ending
// in "@" a link to the content, one ending in ".sqlite" a profile database
// made of the statements in the content (one a line), any other a file.
using Files = QList<QPair<QString, QByteArray>>;

// Works through the list in order and stops at the first entry that fails, so a directory has to
// be listed before the files in it: "fav/" comes before "fav/a.url". The last character or the
// suffix of the name alone picks the kind of entry.
bool createFiles(const QString &dir, const Files &files)
{
    for (const auto &file : files) {
        QString path = dir + QLatin1Char('/') + file.first;
        bool ok = true;
        if (path.endsWith(QLatin1Char('/'))) {
            // mkpath also succeeds for a directory that is already there, and it makes missing
            // parents.
            ok = QDir().mkpath(path);
        } else if (path.endsWith(QLatin1Char('@'))) {
            // The marker is not part of the link's name. The target is stored as given, so a
            // relative one counts from the directory of the link: "../../fav" in fav/D/back leads
            // to fav itself.
            path.chop(1);
            ok = QFile::link(QString::fromUtf8(file.second), path);
        } else if (path.endsWith(QLatin1String(".sqlite"))) {
            // The split at line feeds means that a statement has to stay on one line. A line feed
            // within one would hand makePlaces two broken halves.
            ok = makePlaces(path, QString::fromUtf8(file.second).split(QLatin1Char('\n')));
        } else {
            ok = writeFile(path, file.second);
        }
        if (!ok)
            return false;
    }
    return true;
}

// An HTML file of folders nested levels deep, with a bookmark in the deepest.
QByteArray nestedHtml(int levels, const QByteArray &firstFolderAttributes = QByteArray())
{
    // The outermost list belongs to no folder. It is opened here and closed by the return
    // statement, so that with levels = 0 the bookmark lies at the top.
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                      "<DL><p>\n";
    // The attributes go to the outermost folder alone. They are put directly behind "<H3", so a
    // caller has to begin them with a space, as in " PERSONAL_TOOLBAR_FOLDER=...".
    for (int i = 0; i < levels; ++i)
        html += "<DT><H3" + (i == 0 ? firstFolderAttributes : QByteArray()) + ">d</H3>\n<DL><p>\n";
    html += "<DT><A HREF=\"http://deep/\">deep</A>\n";
    // As many lists are closed as the first loop opened; the depth of the bookmark is thus exactly
    // the number of levels.
    for (int i = 0; i < levels; ++i)
        html += "</DL><p>\n";
    return html + "</DL><p>\n";
}

} // namespace

// Lets QVariant hold the type, which addColumn and QFETCH need for the "files" column. The macro
// specialises a Qt template and therefore has to stand outside the unnamed namespace, and before
// the first use.
Q_DECLARE_METATYPE(Files)

class TestImportReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row too, so a row begins with an empty directory.
    // Otherwise the b.adr of one Opera row or the places of another would still lie there for the
    // next.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    void importers_data();
    void importers();
    void builder_data();
    void builder();

private:
    // A pointer, because init() replaces the directory for each row; replacing it also deletes the
    // former one with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// In a report the first line holds the totals and the following ones the kinds with their counts,
// which add up to those totals. The three "read" counts are told even when they are 0, while
// "skipped", "dropped" and "changed" are left out when there is nothing to tell. A new row has to
// keep both in step.
void TestImportReport::importers_data()
{
    QTest::addColumn<QString>("type");
    // The first file is the one read; favorites read the directory.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("report");

    // The 5 dropped fields are EXPANDED, two IDs, the icon and the line without "=". Four records
    // have an ID, but the count expected is 2. The note counts as one skipped entry, and its name
    // is not told as a dropped field.
    QTest::newRow("Opera")
        << QStringLiteral("opera")
        << Files { { QStringLiteral("b.adr"),
               "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
               "#FOLDER\n\tID=1\n\tNAME=F\n\tEXPANDED=YES\n\n"
               "#URL\n\tID=2\n\tNAME=two\x02\x02lines\n\tURL=http://a/\n\tICONFILE=a.ico\n"
               "\tno field\n\n"
               "#SEPERATOR\n\tID=3\n\n"
               "#NOTE\n\tID=4\n\tNAME=a note\n\n-\n" } }
        << QStringList()
        << strings({ "read 1 bookmark, 1 folder, 1 separator; 1 entry skipped; 5 fields dropped; "
                     "1 value changed",
               "skipped: unknown entry type (1)", "dropped: field EXPANDED (1)",
               "dropped: field ID (2)", "dropped: icon (1)", "dropped: line without a field (1)",
               "changed: line break in title made a space (1)" });
    {
        // More kinds of dropped fields than the importer counts apart: the
        // ones beyond are told as they come, with the same counts.
        QByteArray record = "#URL\n\tNAME=n\n\tURL=http://a/\n";
        // Filled in the same loop as the record, so that the expected lines follow the keys: K100
        // to K139. Beginning at 100 gives all the numbers three digits, which makes the order by
        // text the same as the order by number.
        QStringList dropped;
        for (int i = 0; i < 40; ++i) {
            const QByteArray key = QByteArray::number(100 + i);
            record += "\tK" + key + "=x\n";
            dropped << QStringLiteral("dropped: field K%1 (2)").arg(100 + i);
        }
        // The '\n' between the two copies is the empty line that ends the first record. Both
        // copies have the same 40 keys, hence "(2)" for each key and 80 in the total. The second
        // header line is left empty here, as the importer takes two lines for the header.
        QTest::newRow("Opera, many kinds of fields")
            << QStringLiteral("opera")
            << Files { { QStringLiteral("b.adr"),
                   "Opera Hotlist version 2.0\n\n" + record + '\n' + record } }
            << QStringList()
            << QStringList {
                   QStringLiteral("read 2 bookmarks, 0 folders, 0 separators; 80 fields dropped")
               } + dropped;
    }
    // Two folders have a "folded" attribute, but one is counted: folders arrive closed, so "yes"
    // loses nothing and "no" does. The icon is told apart from the other metadata, which is named
    // by its owner. The title of the collection itself is not in the report.
    QTest::newRow("XBEL")
        << QStringLiteral("xbel")
        << Files { { QStringLiteral("b.xbel"),
               "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
               "desktop-bookmarks\"><title>the file</title>"
               "<folder folded=\"no\" id=\"f1\"><title>F</title><desc>about F</desc>"
               "<bookmark href=\"http://a/\" added=\"2020-01-01\"><title>two\nlines</title>"
               "<info><metadata owner=\"http://freedesktop.org\"><bookmark:icon name=\"x\"/>"
               "</metadata><metadata owner=\"http://other.example/\"><n>1</n></metadata></info>"
               "<note>n</note></bookmark>"
               "<alias ref=\"f1\"/><separator/><folder folded=\"yes\"><title>G</title></folder>"
               "<link/></folder></xbel>" } }
        << QStringList()
        << strings({ "read 1 bookmark, 2 folders, 1 separator; 2 entries skipped; 7 fields "
                     "dropped; 1 value changed",
               "skipped: alias (1)", "skipped: unknown element link (1)",
               "dropped: attribute added (1)", "dropped: attribute folded (1)",
               "dropped: attribute id (1)", "dropped: element desc (1)",
               "dropped: element note (1)", "dropped: icon (1)",
               "dropped: metadata http://other.example/ (1)",
               "changed: line break in title made a space (1)" });
    // IconIndex and IconFile together make one dropped icon, and Prop3 and the empty IDList are
    // not told. The link "back" leads to the directory being read, which would make the walk
    // endless if it were followed; the link "out" leads to the file system root. Both count as
    // skipped entries.
    QTest::newRow("favorites")
        << QStringLiteral("ie")
        << Files { { QStringLiteral("fav/"), QByteArray() },
               { QStringLiteral("fav/a.url"),
                   "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n"
                   "[InternetShortcut]\r\nIDList=\r\nURL=http://a/\r\nIconIndex=0\r\n"
                   "IconFile=x.ico\r\nRoamed=-1\r\n[InternetShortcut.W]\r\nURL=http://a/\r\n" },
               { QStringLiteral("fav/no url.url"), "[InternetShortcut]\r\nIDList=\r\n" },
               { QStringLiteral("fav/D/"), QByteArray() },
               { QStringLiteral("fav/D/b.url"), "[InternetShortcut]\nURL=http://b/\n" },
               { QStringLiteral("fav/D/back@"), "../../fav" }, { QStringLiteral("fav/out@"), "/" } }
        << QStringList()
        << strings({ "read 2 bookmarks, 1 folder, 0 separators; 3 entries skipped; 2 fields "
                     "dropped",
               "skipped: directory reached again through a link (1)",
               "skipped: link leading out of the directory (1)", "skipped: no URL (1)",
               "dropped: icon (1)", "dropped: key Roamed (1)" });
    // The entry with a "uri" but no typeCode is read as a bookmark and counted as changed. The one
    // with a title alone gives no hint of its kind and is skipped, together with typeCode 9. The
    // feed stays as a folder while its two items are skipped. The tags folder is neither read nor
    // skipped in these counts, and the description is kept, so it is not told either.
    QTest::newRow("Firefox backup")
        << QStringLiteral("firefox")
        << Files { { QStringLiteral("b.json"),
               "{\"typeCode\": 2, \"root\": \"placesRoot\", \"children\": ["
               "{\"typeCode\": 2, \"root\": \"bookmarksMenuFolder\", \"guid\": \"menu________\","
               " \"children\": ["
               "{\"typeCode\": 1, \"title\": \"a\", \"uri\": \"http://a/\", \"id\": 7,"
               " \"iconuri\": \"http://a/i.ico\", \"charset\": \"UTF-8\", \"annos\": ["
               "{\"name\": \"bookmarkProperties/description\", \"value\": \"kept\"},"
               "{\"name\": \"bookmarkProperties/loadInSidebar\", \"value\": 1}]},"
               "{\"title\": \"untyped\", \"uri\": \"http://u/\"},"
               "{\"typeCode\": 9, \"title\": \"unknown\"}, {\"title\": \"nothing\"},"
               "{\"typeCode\": 3, \"dateAdded\": 1, \"guid\": \"s\"},"
               "{\"typeCode\": 2, \"title\": \"feed\", \"annos\": [{\"name\": "
               "\"livemark/feedURI\", \"value\": \"http://f/\"}], \"children\": ["
               "{\"typeCode\": 1, \"uri\": \"http://f/1\"}, {\"typeCode\": 1, \"uri\": "
               "\"http://f/2\"}]}]},"
               "{\"typeCode\": 2, \"root\": \"tagsFolder\", \"children\": [{\"typeCode\": 2,"
               " \"title\": \"t\", \"children\": [{\"typeCode\": 1, \"uri\": \"http://a/\"}]}]}"
               "]}" } }
        << strings({ "1 entries without a type" })
        << strings({ "read 2 bookmarks, 2 folders, 1 separator; 4 entries skipped; 4 fields "
                     "dropped; 1 value changed",
               "skipped: live feed item (2)", "skipped: unknown entry type (2)",
               "dropped: annotation bookmarkProperties/loadInSidebar (1)",
               "dropped: annotation livemark/feedURI (1)", "dropped: icon (1)",
               "dropped: key charset (1)", "changed: kind read from the keys (1)" });
    // The five entries outside the roots are 17 (its parent 99 is not made here), 18 and its child
    // 19, and 20 and 21, which are each other's parent and so hang on no root. The 8 skipped are
    // these, the two feed items 13 and 14, and the unknown type of 11. The tag rows 15 and 16 are
    // not counted.
    QTest::newRow("Firefox profile")
        << QStringLiteral("firefox")
        << Files { { QStringLiteral("places.sqlite"),
               "INSERT INTO moz_places (id, url) VALUES (1, 'http://a/'), (2, 'http://f/1')\n"
               "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title) VALUES"
               " (10, 1, 1, 2, 0, 'a'), (11, 4, NULL, 2, 1, 'unknown'),"
               " (12, 2, NULL, 3, 0, 'feed'), (13, 1, 2, 12, 0, NULL), (14, 1, 2, 12, 1, NULL),"
               " (15, 2, NULL, 4, 0, 'tag'), (16, 1, 1, 15, 0, NULL),"
               " (17, 1, 1, 99, 0, 'orphan'), (18, 2, NULL, 1, 9, 'beside the roots'),"
               " (19, 1, 1, 18, 0, 'in it'), (20, 2, NULL, 21, 0, 'x'), (21, 2, NULL, 20, 0, 'y')\n"
               "INSERT INTO moz_anno_attributes VALUES (1, 'bookmarkProperties/description'),"
               " (2, 'livemark/feedURI'), (3, 'bookmarkProperties/loadInSidebar')\n"
               "INSERT INTO moz_items_annos VALUES (1, 10, 1, 'kept'), (2, 12, 2, 'http://f/'),"
               " (3, 10, 3, '1')" } }
        << QStringList()
        << strings({ "read 1 bookmark, 5 folders, 0 separators; 8 entries skipped; 2 fields "
                     "dropped",
               "skipped: live feed item (2)", "skipped: outside the bookmark roots (5)",
               "skipped: unknown entry type (1)",
               "dropped: annotation bookmarkProperties/loadInSidebar (1)",
               "dropped: annotation livemark/feedURI (1)" });
    // The untyped entry with a "url" is taken as a bookmark; the one with a name alone and the
    // "note" are both skipped as neither. The first warning thus speaks of 1 entry although two
    // have no type.
    QTest::newRow("Chromium")
        << QStringLiteral("chromium")
        << Files { { QStringLiteral("Bookmarks"),
               "{\"roots\": {\"other\": {\"type\": \"folder\", \"name\": \"O\", \"children\": ["
               "{\"name\": \"untyped\", \"url\": \"http://u/\"}, {\"name\": \"nothing\"},"
               "{\"type\": \"note\", \"name\": \"n\"}]}}}" } }
        << strings({ "1 entries without a type", "skipped 2 entries that are neither" })
        << strings({ "read 1 bookmark, 1 folder, 0 separators; 2 entries skipped; 1 value changed",
               "skipped: neither bookmark nor folder (2)",
               "changed: kind read from the keys (1)" });
}

void TestImportReport::importers()
{
    QFETCH(QString, type);
    QFETCH(Files, files);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, report);
    QVERIFY(createFiles(m_dir->path(), files));
    // ignoreMessage does more than silence a warning: the test fails if the message does not come.
    // The text is escaped to be taken literally, and since the expression is not anchored, a part
    // of the message is enough.
    for (const QString &warning : qAsConst(warnings))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    QString path = m_dir->filePath(files.first().first);
    // The slash marks a directory for createFiles alone; the importer gets the plain path.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    importer->setFileName(path);
    importer->parse();
    // Skipped entries and dropped fields are no error; they show up in the report and nowhere
    // else.
    QCOMPARE(importer->error(), VelError::NoError);
    // Compares the whole list, so an additional line, another order or a line feed at the end of
    // the text fails as well.
    QCOMPARE(importer->report().toText().split(QLatin1Char('\n')), report);
}

void TestImportReport::builder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("hasToolbar");
    QTest::addColumn<QStringList>("report");

    // Two more than the limit. The expected texts spell out the numbers that follow from a limit
    // of 1000 (1002 folders read, 2 beyond it), so they have to change together with
    // MaxNestingDepth.
    const int levels = VelBookmark::MaxNestingDepth + 2;
    QTest::newRow("HTML nested beyond the limit: the builder flattens")
        << QStringLiteral("netscape")
        << Files { { QStringLiteral("deep.html"), nestedHtml(levels) } } << false
        << strings({ "read 1 bookmark, 1002 folders, 0 separators; 2 entries skipped",
               "skipped: folder beyond the nesting limit (2)" });
    QStringList rows;
    // A chain of ids from 100 on, where the parent is the id before: 101 lies in 100, 102 in 101.
    // The first one lies in the menu root, id 2.
    for (int i = 0; i < levels; ++i)
        rows << QStringLiteral("(%1, 2, %2, 0, 'd')").arg(100 + i).arg(i == 0 ? 2 : 99 + i);
    // createFiles runs one statement a line, hence the line feeds between the three and none
    // between the joined rows. With 1002 levels the last folder has the id 99 + 1002 = 1101, which
    // becomes the parent of the bookmark; 5000 is clear of the ids of the chain.
    const QString sql
        = QStringLiteral("INSERT INTO moz_places (id, url) VALUES (1, 'http://deep/')\n"
                         "INSERT INTO moz_bookmarks (id, type, parent, position, title)"
                         " VALUES ")
        + rows.join(QLatin1Char(','))
        + QStringLiteral("\nINSERT INTO moz_bookmarks (id, type, fk, parent, position, title)"
                         " VALUES (5000, 1, 1, %1, 0, 'deep')")
              .arg(99 + levels);
    // Below the menu root: three levels more than the limit.
    QTest::newRow("Firefox profile nested beyond the limit: the importer flattens")
        << QStringLiteral("firefox") << Files { { QStringLiteral("deep.sqlite"), sql.toUtf8() } }
        << false
        << strings({ "read 1 bookmark, 1003 folders, 0 separators; 3 entries skipped",
               "skipped: folder beyond the nesting limit (3)" });
    // The collection already has a toolbar folder when this one arrives. The folder is kept with
    // its bookmark, and the loss of its role is told as a changed value.
    QTest::newRow("a second toolbar folder")
        << QStringLiteral("netscape")
        << Files { { QStringLiteral("toolbar.html"),
               nestedHtml(1, " PERSONAL_TOOLBAR_FOLDER=\"true\"") } }
        << true
        << strings({ "read 1 bookmark, 1 folder, 0 separators; 1 value changed",
               "changed: toolbar folder made a plain folder (1)" });
}

// Folders beyond the nesting limit are in the report, whether the builder or
// the importer flattens them, and so is a toolbar folder that stays a plain
// one.
void TestImportReport::builder()
{
    QFETCH(QString, type);
    QFETCH(Files, files);
    QFETCH(bool, hasToolbar);
    QFETCH(QStringList, report);
    QVERIFY(createFiles(m_dir->path(), files));
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    // Made before the import, so that the folder of the file comes second. It holds no bookmark
    // and does not disturb the count at the end.
    if (hasToolbar)
        root.createNewFolder(QStringLiteral("bar"))
            .internalElement()
            .setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    importer->setFileName(m_dir->filePath(files.first().first));
    VelBookmarkDomBuilder builder(root, nullptr);
    // Has to come before parse(), which sends the events while it reads. The connection also works
    // the other way: what the builder flattens or makes plain is in the report of the importer, so
    // the report is complete after parse() and not before.
    builder.connectImporter(importer.get());
    importer->parse();
    QCOMPARE(importer->error(), VelError::NoError);
    QCOMPARE(importer->report().toText().split(QLatin1Char('\n')), report);
    // Nothing of the file is lost: the deepest bookmark is there.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("bookmark")).size(), 1);
}

VELTEST_MAIN(TestImportReport)
#include "tst_importreport.moc"
