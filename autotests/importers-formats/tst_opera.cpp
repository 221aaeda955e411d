/*
 * Checks the Opera hotlist format in both directions. Hotlist text goes through a file to the
 * importer, whose signals are recorded as strings such as "F|title|0" for a folder, "B|title|url"
 * for a bookmark, "S" for a separator and "E" for the end of a folder. The exporter is checked by
 * its exact bytes, and by reading its file back and comparing the events with those expected of
 * the tree it was given. All the tests share one temporary directory, so they keep apart by file
 * name. Sample files are checked by their counts and a few chosen events.
 */
#include "formattest.h"
#include "veltest.h"

#include <veloperabookmarkexporterimpl.h>
#include <veloperabookmarkimporterimpl.h>

#include <QTemporaryDir>

using namespace FormatTest;

class TestOpera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and data row, so a test is not started when the directory could not be
    // made.
    void init() { QVERIFY(m_dir.isValid()); }

    void importEvents_data();
    void importEvents();
    void unreadableFileGivesNoEvents();
    void exportExactText();
    void roundTrip();
    void exportKeepsValuesOnOneLine();
    void exportFailureIsReported();
    void samples_data();
    void samples();

private:
    // Writes to the same name each time, replacing the file of the row before. The importer is a
    // new one for each call, so a name or type still pending at the end of one row cannot reach
    // the next.
    QStringList importBytes(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("hotlist.adr"));
        writeFile(path, bytes);
        VelOperaBookmarkImporterImpl importer;
        return eventsOf(&importer, path);
    }

    QTemporaryDir m_dir;
};

// The importer takes the first two lines as the header whatever they hold, so rows that begin with
// this one start with their first record on the third line.
static const QByteArray header = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n";

void TestOpera::importEvents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("folder, bookmark, close, bookmark")
        << header
            + "\n#FOLDER\n\tNAME=F\n\n#URL\n\tNAME=b\n\tURL=http://b/\n\n-\n\n"
              "#URL\n\tNAME=c\n\tURL=http://c/?a=1&b=2\n\n"
        << strings({ "F|F|0", "B|b|http://b/", "E", "B|c|http://c/?a=1&b=2" });
    // The unknown type still opens a record: its empty line throws away the name "x", which
    // therefore does not turn up as the title of the next bookmark. Compare the following row,
    // where no type was open and the name survives the empty line.
    QTest::newRow("lower-case type is discarded at its empty line")
        << header + "#url\n\tNAME=x\n\tURL=http://x/\n\n#URL\n\tURL=http://y/\n\n"
        << strings({ "B||http://y/" });
    QTest::newRow("name before any type stays pending")
        << header + "\tNAME=early\n\n#URL\n\tURL=http://y/\n\n"
        << strings({ "B|early|http://y/" });
    // "#URL" is swallowed as the second header line. The fields after it then belong to no type,
    // and the name "a" is replaced by "f" before the folder is sent.
    QTest::newRow("single header line loses the first type line") << QByteArray(
        "Opera Hotlist version 2.0\n#URL\n\tNAME=a\n\tURL=http://a/\n\n"
        "#FOLDER\n\tNAME=f\n\n") << strings({ "F|f|0" });
    // The dash takes effect as soon as it is read, while the bookmark waits for its empty line. So
    // "E" is sent first and the bookmark ends up beside the folder.
    QTest::newRow("dash right after a key closes before the record")
        << header + "#FOLDER\n\tNAME=F\n\n#URL\n\tNAME=b\n\tURL=http://b/\n-\n\n"
        << strings({ "F|F|0", "E", "B|b|http://b/" });
    QTest::newRow("last record without empty line still arrives")
        << header + "#URL\n\tNAME=last\n\tURL=http://last/" << strings({ "B|last|http://last/" });
    QTest::newRow("pending folder at the end opens") << header + "#FOLDER\n\tNAME=open at end\n"
                                                     << strings({ "F|open at end|0" });
    // A line of spaces and tabs counts as empty and ends the record. Space around the value goes
    // as well: "Spaced  " arrives as "Spaced".
    QTest::newRow("CRLF, space indentation, blank-looking lines")
        << QByteArray("Opera Hotlist version 2.0\r\nOptions: encoding = utf8, version=21\r\n\r\n"
                      "#URL\r\n        NAME=Spaced  \r\n        URL=http://s/\r\n   \t\r\n")
        << strings({ "B|Spaced|http://s/" });
    // A key has to match in full and in case, so "DISPLAY URL" and "name" do not overwrite the
    // real fields. The value begins after the first "=", which keeps the "URL=nope" in the
    // description whole.
    QTest::newRow("other keys and prefixes are ignored")
        << header
            + "#URL\n\tDISPLAY URL=http://shown/\n\tNAME=n\n\tname=no\n\tURL=http://real/\n"
              "\tDESCRIPTION=URL=nope\n\n"
        << strings({ "B|n|http://real/|info: DESCRIPTION=\"URL=nope\"" });
    QTest::newRow("unknown type emits nothing and resets")
        << header + "#NOTE\n\tNAME=note\n\tURL=http://n/\n\n#URL\n\tURL=http://u/\n\n"
        << strings({ "B||http://u/" });
    QTest::newRow("stray dash passes on") << header + "-\n\n#URL\n\tNAME=a\n\tURL=http://a/\n\n"
                                          << strings({ "E", "B|a|http://a/" });
    // The two bytes C3 A9 have to become one é. Read as latin1, as the options line says, they
    // would give two characters.
    QTest::newRow("UTF-8 whatever the options say, BOM skipped")
        << QByteArray("\xEF\xBB\xBFOpera Hotlist version 2.0\nOptions: encoding = latin1\n"
                      "#URL\n\tNAME=Caf\xC3\xA9 \xE2\x82\xAC\n\tURL=http://x/\n\n")
        << QStringList { QStringLiteral("B|Caf\u00e9 \u20ac|http://x/") };
    QTest::newRow("bare CR line ends (classic Mac)")
        << QByteArray("Opera Hotlist version 2.0\rOptions: encoding = utf8, version=3\r\r"
                      "#FOLDER\r\tNAME=F\r\r#URL\r\tNAME=b\r\tURL=http://b/\r\r-\r\r")
        << strings({ "F|F|0", "B|b|http://b/", "E" });
    // Four records but three "S": the lower-case one is an unknown type. The third separator has a
    // dash in place of its empty line, so the folder closes before the separator is sent.
    QTest::newRow("separator records, as Opera spells them")
        << header
            + "#URL\n\tNAME=a\n\tURL=http://a/\n\n#SEPERATOR\n\tID=2\n\n"
              "#SEPARATOR\n\n#FOLDER\n\tNAME=F\n\n#SEPERATOR\n-\n\n#seperator\n\n"
        << strings({ "B|a|http://a/", "S", "S", "F|F|0", "E", "S" });
    // Pairs are taken from the left: of three 0x02 in a row the first two become a space and the
    // third stays, as does a single one. The URL is not touched.
    QTest::newRow("0x02 0x02 in a title is a line break")
        << header + "#URL\n\tNAME=two\x02\x02lines\x02\x02\x02one\x02\n\tURL=http://a/?\x02\x02\n\n"
        << strings({ "B|two lines \x02one\x02|http://a/?\x02\x02" });
    QTest::newRow("header only") << header << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestOpera::importEvents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, events);
    QCOMPARE(importBytes(bytes), events);
}

void TestOpera::unreadableFileGivesNoEvents()
{
    VelOperaBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(&importer, m_dir.filePath(QStringLiteral("missing.adr"))), QStringList());
    QCOMPARE(importer.error(), VelError::NotFoundError);
    // A pattern that matches whatever text comes: the test asks for a warning about the directory,
    // not for its wording. The same importer is used again, so its error also has to change from
    // the first call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    QCOMPARE(eventsOf(&importer, m_dir.path()), QStringList());
    QCOMPARE(importer.error(), VelError::NotAFileError);
}

void TestOpera::exportExactText()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("F"));
    // The state of the folder has no place in the exported text below: an open folder is written
    // without an EXPANDED field and comes back as closed.
    folder.internalElement().setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    folder.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b.example/")), QString());
    root.addBookmark(QStringLiteral("c"), QUrl(QStringLiteral("http://c.example/x")), QString());

    const QString path = m_dir.filePath(QStringLiteral("out.adr"));
    VelOperaBookmarkExporterImpl(path).write(root);
    // Fixes the layout byte by byte: an empty line after each record, a dash with its own empty
    // line where the folder ends, and no dash for the root.
    QCOMPARE(readFile(path),
        QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n"
                   "#FOLDER\n\tNAME=F\n\n"
                   "#URL\n\tNAME=b\n\tURL=http://b.example/\n\n"
                   "-\n\n"
                   "#URL\n\tNAME=c\n\tURL=http://c.example/x\n\n"));

    VelOperaBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(&importer, path),
        strings({ "F|F|0", "B|b|http://b.example/", "E", "B|c|http://c.example/x" }));
}

void TestOpera::roundTrip()
{
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup outer = root.createNewFolder(QStringLiteral("Outer \u00e9\u4e2d & <b>"));
    outer.internalElement().setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    // A title with a line feed and a URL with a space and quotes: written raw, the first would
    // break the record into lines.
    outer.addBookmark(QStringLiteral("two\nlines"),
        QUrl(QStringLiteral("https://x.example/a b?q=1&r=\"2\"")), QString());
    outer.createNewSeparator();
    VelBookmarkGroup inner = outer.createNewFolder(QStringLiteral("Inner"));
    // An empty folder inside another one, to see that its end is written too; without it "file"
    // would land in "Empty".
    inner.createNewFolder(QStringLiteral("Empty"));
    inner.addBookmark(
        QStringLiteral("file"), QUrl::fromLocalFile(QStringLiteral("/tmp/a#b")), QString());
    root.addBookmark(QStringLiteral("top"), QUrl(QStringLiteral("http://top/")), QString());
    root.createNewFolder(QString());

    const QString path = m_dir.filePath(QStringLiteral("round.adr"));
    VelOperaBookmarkExporterImpl(path).write(root);

    VelOperaBookmarkImporterImpl importer;
    const QStringList events = eventsOf(&importer, path);
    // Separators travel as bookmarks with an empty URL; line feeds become spaces.
    QCOMPARE(events, ExpectedEvents(ExpectedEvents::AsBookmark).of(root));
    // The second event, after that of the outer folder. Its start is enough, as an event may go on
    // with an info part.
    QVERIFY2(
        events.at(1).startsWith(QLatin1String("B|two lines|https://x.example/a%20b?q=1&r=%222%22")),
        qPrintable(events.at(1)));
    QVERIFY(events.contains(QStringLiteral("B|--- separator ---|")));
}

void TestOpera::exportKeepsValuesOnOneLine()
{
    // A carriage return ends a line for the reader, as a line feed does.
    QDomDocument doc = newDocument();
    VelBookmarkGroup root(doc.documentElement());
    // Written as it is, this title would end the record with an empty line and begin a "#URL" of
    // its own. Each of the two carriage returns becomes a space, hence the two spaces in the
    // event.
    root.createNewFolder(QStringLiteral("F\r\r#URL"));
    root.addBookmark(QStringLiteral("a\rb"), QUrl(QStringLiteral("http://a/")), QString());
    const QString path = m_dir.filePath(QStringLiteral("cr.adr"));
    VelOperaBookmarkExporterImpl(path).write(root);
    VelOperaBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(&importer, path), strings({ "F|F  #URL|0", "E", "B|a b|http://a/" }));
}

void TestOpera::exportFailureIsReported()
{
    // A directory cannot be opened as the hotlist file.
    QDomDocument doc = newDocument();
    const QString path = m_dir.path();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(".")));
    // Kept in a variable, unlike in the tests above, because the error is asked for after write().
    VelOperaBookmarkExporterImpl exporter(path);
    exporter.write(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(exporter.error(), VelError::NotAFileError);
    QVERIFY(!exporter.errorString().isEmpty());
}

// The events listed are a selection, while the counts are for the whole file. The files differ in
// line ends, indentation and whether the last record has its empty line.
void TestOpera::samples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<QStringList>("someEvents");

    QTest::newRow("opera6") << QStringLiteral("opera/cosimo-perl-opera6.adr") << 9 << 2
                            << strings({ "F|Trash|0", "E", "F|Opera|0",
                                   "B|Download Opera|http://www.opera.com/download/",
                                   "B|Fake eBay|http://fake.ebay.com/" });
    QTest::newRow("opera 11.50, CRLF")
        << QStringLiteral("opera/cosimo-perl-opera-1150-crlf.adr") << 19 << 2
        << strings({ "F|Opera|0", "B|Kayak|http://redir.opera.com/bookmarks/kayak",
               "B|Sports|http://redir.opera.com/bookmarks/sports.opera.com" });
    QTest::newRow("spaces, no final empty line")
        << QStringLiteral("opera/cosimo-perl-rt75463-spaces-v21.adr") << 1 << 0
        << strings({ "B|Python|http://www.edgewall.org/python-sidebar/html/toc-tutorial.html" });
}

void TestOpera::samples()
{
    QFETCH(QString, sample);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(QStringList, someEvents);

    const QString path = VelTest::samplePath(sample);
    QVERIFY(!path.isEmpty());
    VelOperaBookmarkImporterImpl importer;
    // The info parts are cut off, so that the events can be compared with the short form in the
    // rows.
    const QStringList events = EventRecorder::withoutInfo(eventsOf(&importer, path));
    verifySample(events, bookmarks, folders, 0, someEvents);
}

VELTEST_MAIN(TestOpera)
#include "tst_opera.moc"
