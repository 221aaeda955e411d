// What each format carries besides titles and URLs (times, descriptions,
// tags, keywords) reaches the collection, and an HTML file read and written
// again loses none of it.
#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkimporterbase.h>
#include <velnsbookmarkexporterimpl.h>

#include <QTemporaryDir>

#include <memory>

using namespace FormatTest;

namespace {

// An entry's fields in one line: "added|visited|modified|desc|tags|keyword";
// the description as hosts read it, line feeds shown as spaces.
QString fieldsOf(const VelBookmark &entry)
{
    // Stays empty for an entry without groups: a lookup on a null QDom element gives another null
    // element, so the loop below does not run.
    QStringList tags;
    const QDomElement groups = entry.metaData(DesktopBookmarkOwnerUri, false)
                                   .firstChildElement(QStringLiteral("bookmark:groups"));
    // Takes the child elements in document order without sorting or merging them, so a repeated or
    // reordered tag shows up in the comparison.
    for (QDomElement g = groups.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
        tags << g.text();
    // The six fields are joined even when empty, which keeps each in its place: an entry with only
    // an added time of 1 reads "1|||||".
    return QStringList { entry.metaDataItem(QStringLiteral("time_added")),
        entry.metaDataItem(QStringLiteral("time_visited")),
        entry.metaDataItem(QStringLiteral("time_modified")), entry.description(),
        tags.join(QLatin1Char(',')), entry.metaDataItem(QStringLiteral("keyword")) }
        .join(QLatin1Char('|'));
}

// The whole tree with every field, one line per entry.
void dump(const VelBookmarkGroup &group, int depth, QStringList &out)
{
    // Walks siblings in document order and puts a folder's content right after the folder's own
    // line, so moved entries make the lists differ as well as changed ones.
    for (VelBookmark e = group.first(); !e.isNull(); e = group.next(e)) {
        const QString indent(depth, QLatin1Char(' '));
        // Tested first, since a separator has no title, address or fields to print.
        if (e.isSeparator()) {
            out << indent + QStringLiteral("---");
        } else if (e.isGroup()) {
            // A folder line has no address: title "F & G", added 10, modified 11 and a description
            // give "F F & G|10||11|folder <notes>||".
            out << indent + QStringLiteral("F ") + e.fullText() + QLatin1Char('|') + fieldsOf(e);
            // Each level indents by one more space, which is how the expected lists show nesting.
            dump(e.toGroup(), depth + 1, out);
        } else {
            // A bookmark has its address between title and fields, as the stored text and not a
            // parsed URL.
            out << indent + QStringLiteral("B ") + e.fullText() + QLatin1Char('|') + e.urlText()
                    + QLatin1Char('|') + fieldsOf(e);
        }
    }
}

// A collection of its own, filled by importer type from path.
VelBookmarkGroup importInto(QDomDocument &doc, const QString &type, const QString &path)
{
    // The document belongs to the caller because the returned group points into it; the importer
    // and the builder are gone when this function returns.
    doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    // The type has to be one the factory knows, as the pointer is used without a check.
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    importer->setFileName(path);
    VelBookmarkDomBuilder builder(root, nullptr);
    // The builder fills root from the importer's signals, so it must be connected before parse(),
    // which emits them.
    builder.connectImporter(importer.get());
    importer->parse();
    return root;
}

} // namespace

// Both tests import into a fresh document and compare trees as the text lines dump() makes; the
// source and exported files go into one temporary directory.
class TestImportedFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row, so a directory that could not be made fails the row
    // before a file is written.
    void init() { QVERIFY(m_dir.isValid()); }
    void fields_data();
    void fields();
    void htmlRoundTrip_data();
    void htmlRoundTrip();

private:
    // Shared by all rows and removed with the test object. Rows may reuse a file name because each
    // writes its file before reading it.
    QTemporaryDir m_dir;
};

// Each row gives an importer type, a file name, the file's bytes and the lines dump() should
// print.
void TestImportedFields::fields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("tree");

    const QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    // TAGS "news, a&amp;b,,news" has to become "news,a&b": entity decoded, space trimmed, empty
    // and repeated tags dropped. The sixteen-digit date stays as written, while "-5" and "x" are
    // no times and leave their fields empty. A description over two lines is read with a space
    // between them.
    QTest::newRow("HTML") << QStringLiteral("mozilla") << QStringLiteral("b.html")
                          << html
            + "<DT><H3 ADD_DATE=\"10\" LAST_MODIFIED=\"11\">F &amp; G</H3>\n"
              "<DD>folder &lt;notes&gt;\n"
              "<DL><p>\n"
              "<DT><A HREF=\"http://a/?q=%s\" ADD_DATE=\"1\" LAST_VISIT=\"2\" LAST_MODIFIED=\"3\""
              " TAGS=\"news, a&amp;b,,news\" SHORTCUTURL=\"k\" ICON=\"data:x\" ID=\"7\">A</A>\n"
              "<DD>first line\nsecond &amp; last\n"
              "<DT><A HREF=\"http://b/\" ADD_DATE=\"1700000000000000\">micro</A>\n"
              "</DL><p>\n"
              "<DT><A HREF=\"http://c/\" ADD_DATE=\"-5\" LAST_VISIT=\"x\">no times</A>\n"
              "</DL><p>\n"
                          << strings({ "F F & G|10||11|folder <notes>||",
                                 " B A|http://a/?q=%s|1|2|3|first line second & last|news,a&b|k",
                                 " B micro|http://b/|1700000000000000|||||",
                                 "B no times|http://c/||||||" });
    // The two \x02 bytes in the description stand for one line break, read here as one space. The
    // "-" line closes the folder, so A is inside F. The rows expect no modified time, hence the
    // empty third field.
    QTest::newRow("Opera")
        << QStringLiteral("opera") << QStringLiteral("b.adr")
        << QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
                      "#FOLDER\n\tNAME=F\n\tCREATED=10\n\tDESCRIPTION=about F\n\n"
                      "#URL\n\tNAME=A\n\tURL=http://a/\n\tCREATED=1\n\tVISITED=2\n"
                      "\tDESCRIPTION=one\x02\x02two\n\tSHORT NAME=k\n\n-\n")
        << strings({ "F F|10|||about F||", " B A|http://a/|1|2||one two||k" });
    // Times in the backup are microseconds and are stored as seconds: 10000000 becomes 10. The
    // outermost root gets no line of its own, and the menu folder appears as "Bookmarks Menu"
    // whatever its title says. Descriptions come from the annotations.
    QTest::newRow("Firefox backup")
        << QStringLiteral("firefox") << QStringLiteral("b.json")
        << QByteArray("{\"typeCode\": 2, \"root\": \"placesRoot\", \"children\": ["
                      "{\"typeCode\": 2, \"root\": \"bookmarksMenuFolder\", \"title\": \"menu\","
                      " \"children\": ["
                      "{\"typeCode\": 2, \"title\": \"F\", \"dateAdded\": 10000000,"
                      " \"lastModified\": 11000000, \"annos\": [{\"name\":"
                      " \"bookmarkProperties/description\", \"value\": \"about F\"}],"
                      " \"children\": ["
                      "{\"typeCode\": 1, \"title\": \"A\", \"uri\": \"http://a/?q=%s\","
                      " \"dateAdded\": 1000000, \"lastModified\": 3000000, \"tags\": \"x,y\","
                      " \"keyword\": \"k\", \"annos\": [{\"name\":"
                      " \"bookmarkProperties/description\", \"value\": \"d <&> \\\"q\\\"\"}]}"
                      "]}]}]}")
        << strings({ "F Bookmarks Menu||||||", " F F|10||11|about F||",
               "  B A|http://a/?q=%s|1||3|d <&> \"q\"|x,y|k" });
}

void TestImportedFields::fields()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, tree);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    // Declared here so that it outlives importInto(), whose result dump() still reads.
    QDomDocument doc;
    QStringList out;
    dump(importInto(doc, type, path), 0, out);
    QCOMPARE(out, tree);
}

void TestImportedFields::htmlRoundTrip_data()
{
    QTest::addColumn<QString>("sample");
    // Each name serves as the row's name and as the file name below netscape/.
    for (const char *name :
        { "andriyor-chrome-2019-cyrillic.html", "andriyor-firefox-2019-bigicons.html",
            "carlosamolina-firefox-2024-csp-meta.html", "cosimo-perl-firefox1-mozbookmarks.html",
            "shaarli-firefox_nested.htm", "shaarli-google_bookmarks_nested.htm",
            "shaarli-netscape_extended.htm", "shaarli-safari_folded.htm" })
        QTest::newRow(name) << QStringLiteral("netscape/") + QLatin1String(name);
}

// A browser's export read, written and read again gives the same tree with
// the same fields.
void TestImportedFields::htmlRoundTrip()
{
    QFETCH(QString, sample);
    const QString path = VelTest::samplePath(sample);
    // A sample that is not found fails here, not later as an empty tree.
    QVERIFY(!path.isEmpty());
    QDomDocument first;
    // Read as "netscape", which looks at the bytes to choose the encoding, since the samples come
    // from several programs.
    const VelBookmarkGroup read = importInto(first, QStringLiteral("netscape"), path);
    QStringList before;
    dump(read, 0, before);
    // Two empty trees would compare equal, so a sample that gives no entries must not pass.
    QVERIFY(!before.isEmpty());

    const QString exported = m_dir.filePath(QStringLiteral("export.html"));
    writeFile(exported, QByteArray());
    VelNSBookmarkExporterImpl exporter(exported);
    // The export is read back as "mozilla", which takes the bytes as UTF-8, so it has to be
    // written as UTF-8.
    exporter.setUtf8(true);
    exporter.write(read);

    // A second document keeps the reread entries apart from those of the first import.
    QDomDocument second;
    QStringList after;
    dump(importInto(second, QStringLiteral("mozilla"), exported), 0, after);
    QCOMPARE(after, before);
}

VELTEST_MAIN(TestImportedFields)
#include "tst_importedfields.moc"
