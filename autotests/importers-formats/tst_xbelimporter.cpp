/*
 * Checks the import of XBEL files, which passes through the bookmark manager of the path instead
 * of reading the file on its own. XML text is written to a new file, parsed, and the recorded
 * events ("F" folder, "B" bookmark, "S" separator, "E" end of folder) are compared. Some tests
 * connect a builder to look at the resulting tree, others open the manager first to see that its
 * state in memory is what gets imported. The rest is about files that are missing, damaged or
 * hostile to a parser, and about reading that leaves the disk as it was.
 */
#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkmanager.h>
#include <velxbelbookmarkimporterimpl.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace FormatTest;

class TestXBELImporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Once for the whole class: the directory and the file counter are shared by the tests and
    // live until the object goes.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void importEvents_data();
    void importEvents();
    void openFoldersArriveClosed();
    void replaysInMemoryState();
    void importIntoItselfEnds();
    void missingFileGivesNoEvents();
    void externalReferencesAreNeverOpened();
    void hiddenNestingIsRefused();
    void noDefaultLocation();
    void samples_data();
    void samples();

private:
    // Each test file gets a path of its own: managers stay registered per path.
    QString newPath() { return m_dir.filePath(QStringLiteral("file%1.xbel").arg(++m_files)); }
    // A path used twice would bring back the manager of the earlier content, so the bytes of this
    // row would not be what is read.
    QStringList importBytes(const QByteArray &bytes)
    {
        const QString path = newPath();
        writeFile(path, bytes);
        VelXBELBookmarkImporterImpl importer;
        return eventsOf(&importer, path);
    }

    // Hidden and system entries are included, so that a backup or temporary file with a leading
    // dot would be noticed too.
    static QStringList entriesOf(const QString &dir)
    {
        return QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

// The body goes directly into the root element, so it has to be well-formed by itself, with "&"
// written as "&amp;".
static QByteArray xbel(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel version=\"1.0\">\n"
        + body + "</xbel>\n";
}

void TestXBELImporter::importEvents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("events");

    // "folded" and the description leave no trace in the events, and the "&amp;" of the address
    // arrives as a plain "&".
    QTest::newRow("folder with bookmark and separator, then bookmark")
        << xbel("<folder folded=\"yes\"><title>F</title>"
                "<bookmark href=\"http://b/\"><title>b</title><desc>not carried</desc></bookmark>"
                "<separator/></folder>"
                "<bookmark href=\"http://c/x?y=1&amp;z=2\"><title>c</title></bookmark>")
        << strings({ "F|F|0", "B|b|http://b/", "S", "E", "B|c|http://c/x?y=1&z=2" });
    QTest::newRow("line feeds in titles become spaces")
        << xbel("<bookmark href=\"http://l/\"><title>two\nlines</title></bookmark>"
                "<folder><title>a\nb</title></folder>")
        << strings({ "B|two lines|http://l/", "F|a b|0", "E" });
    // Three folders open before the first one closes, so three "E" follow each other; the empty
    // element "<folder/>" sends its own pair. The "%20" stays encoded in the URL, and a missing
    // title is an empty one.
    QTest::newRow("nested and empty folders, untitled entries")
        << xbel("<folder><title>A</title><folder><title>B</title><folder/></folder></folder>"
                "<bookmark href=\"file:///tmp/x%20y\"/>")
        << strings({ "F|A|0", "F|B|0", "F||0", "E", "E", "E", "B||file:///tmp/x%20y" });
    // The title here is that of the collection, a child of the root like the entries. None of
    // these elements may send an event or stop the walk before the bookmark.
    QTest::newRow("unknown elements are not entries")
        << xbel("<title>Collection</title><info><metadata owner=\"x\"/></info><alias ref=\"a\"/>"
                "<bookmark href=\"http://k/\"><title>k</title></bookmark>")
        << strings({ "B|k|http://k/" });
}

void TestXBELImporter::importEvents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, events);
    QCOMPARE(importBytes(bytes), events);
}

void TestXBELImporter::openFoldersArriveClosed()
{
    const QString path = newPath();
    writeFile(path, xbel("<folder folded=\"no\"><title>Open</title></folder>"));

    QDomDocument doc = newDocument();
    VelBookmarkGroup target(doc.documentElement());
    VelXBELBookmarkImporterImpl importer;
    importer.setFileName(path);
    // The recorder shows "0" for a folder in any case here, so a builder is used to see the
    // attribute that is really set.
    VelBookmarkDomBuilder builder(target, nullptr);
    builder.connectImporter(&importer);
    importer.parse();

    const VelBookmarkGroup folder = target.first().toGroup();
    QCOMPARE(folder.fullText(), QStringLiteral("Open"));
    // The file says "no"; the builder writes "yes", because the importer sends the folder as
    // closed.
    QCOMPARE(folder.internalElement().attribute(QStringLiteral("folded")), QStringLiteral("yes"));
}

void TestXBELImporter::replaysInMemoryState()
{
    const QString path = newPath();
    writeFile(path, xbel("<bookmark href=\"http://saved/\"><title>saved</title></bookmark>"));
    // The manager is made before the import, and the importer finds it by the path. That is why
    // the bookmark added next, which is in memory only, can appear among the events.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    VelBookmarkGroup root = manager->root();
    root.addBookmark(QStringLiteral("unsaved"), QUrl(QStringLiteral("http://unsaved/")), QString());

    VelXBELBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(&importer, path),
        strings({ "B|saved|http://saved/", "B|unsaved|http://unsaved/" }));
    // The import itself writes nothing.
    QVERIFY(!readFile(path).contains("unsaved"));
}

void TestXBELImporter::importIntoItselfEnds()
{
    // The events add to the very tree being read.
    const QString path = newPath();
    writeFile(path,
        xbel("<folder><title>F</title><bookmark href=\"http://a/\"><title>a</title></bookmark>"
             "</folder><bookmark href=\"http://b/\"><title>b</title></bookmark>"));
    // The builder gets the root of the manager that the importer will use for the same path, so
    // source and target are one tree.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    VelBookmarkGroup root = manager->root();

    VelXBELBookmarkImporterImpl importer;
    importer.setFileName(path);
    VelBookmarkDomBuilder builder(root, manager);
    builder.connectImporter(&importer);
    EventRecorder recorder;
    // Slots run in the order they were connected: the builder has added the entry before the
    // recorder notes it, and the check below sees the list with the current event in it.
    recorder.connectTo(&importer);
    // A walk that followed what it adds would go on forever: it is cut off.
    connect(&importer, &VelBookmarkImporterBase::newBookmark, this, [&] {
        // Removes the connections from the importer to the builder, so the tree stops growing and
        // parse() can come to its end. The test then fails at the comparison instead of hanging.
        // The four events of a correct run stay far below 100.
        if (recorder.events.size() > 100)
            disconnect(&importer, nullptr, &builder, nullptr);
    });
    importer.parse();

    // The importer sent what was there at the start, and nothing of what was added.
    QCOMPARE(recorder.events, strings({ "F|F|0", "B|a|http://a/", "E", "B|b|http://b/" }));
    // The tree itself has doubled: the old entries first, then the copies behind them in the same
    // order.
    QCOMPARE(ExpectedEvents(ExpectedEvents::AsSeparator).of(root),
        strings({ "F|F|0", "B|a|http://a/", "E", "B|b|http://b/", "F|F|0", "B|a|http://a/", "E",
            "B|b|http://b/" }));
}

void TestXBELImporter::missingFileGivesNoEvents()
{
    const QString path = newPath();
    VelXBELBookmarkImporterImpl importer;
    // Asking for a manager of a path must not create the file, which the check below makes sure
    // of. An empty file name gives the same error as a missing file.
    QCOMPARE(eventsOf(&importer, path), QStringList());
    QCOMPARE(importer.error(), VelError::NotFoundError);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(eventsOf(&importer, QString()), QStringList());
    QCOMPARE(importer.error(), VelError::NotFoundError);
}

void TestXBELImporter::externalReferencesAreNeverOpened()
{
    // A FIFO would block any reader that opened it; the secret would show up
    // in a title if an external entity were expanded.
    const QString fifo = m_dir.filePath(QStringLiteral("trap.dtd"));
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // parser that followed the reference would show itself as a test that never ends.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    writeFile(secret, "SECRET");

    // Three kinds of reference in one document: the external document type and a parameter entity
    // lead to the FIFO, and a general entity used in the title leads to the secret.
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel SYSTEM \""
        + QFile::encodeName(fifo) + "\" [\n<!ENTITY ext SYSTEM \"file://"
        + QFile::encodeName(secret)
        + "\">\n"
          "<!ENTITY % pe SYSTEM \""
        + QFile::encodeName(fifo)
        + "\"> %pe;\n]>\n"
          "<xbel><bookmark href=\"http://x/\"><title>a&ext;b</title></bookmark></xbel>\n";
    const QStringList events = importBytes(bytes);
    // The events are joined first, so the text is found in whichever event it might appear. What
    // else the title looks like is left open.
    QVERIFY(!events.join(QString()).contains(QLatin1String("SECRET")));
}

void TestXBELImporter::hiddenNestingIsRefused()
{
    // An apostrophe in a comment of the document type once hid the nesting
    // from the check, and Qt's recursive parser then crashed.
    const int depth = 50000;
    // The internal subset holds nothing but the comment with the unpaired apostrophe. A check that
    // took it for the start of a quoted string would look for the closing one and pass over the
    // 50000 folders.
    const QByteArray bytes = "<!DOCTYPE xbel [ <!-- don't --> ]>\n<xbel>"
        + QByteArray("<folder><title>f</title>").repeated(depth) + "<bookmark href=\"http://x/\"/>"
        + QByteArray("</folder>").repeated(depth) + "</xbel>\n";
    // Both messages are required: the refusal for the depth, and then that there is no collection
    // to read. The file counts as having no events at all, not the first levels.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nested deeper than")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no collection in")));
    QCOMPARE(importBytes(bytes), QStringList());
}

void TestXBELImporter::noDefaultLocation()
{
    // The argument makes no difference: there is no place to look for such a file, whether it is
    // for reading or for writing.
    VelXBELBookmarkImporterImpl importer;
    QCOMPARE(importer.findDefaultLocation(true), QString());
    QCOMPARE(importer.findDefaultLocation(false), QString());
}

void TestXBELImporter::samples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("separators");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("someEvents");

    // Generated by the census below and checked against the files.
    QTest::newRow("floccus") << QStringLiteral("xbel/dwvisser-floccus-bookmarks.xbel") << 134 << 25
                             << 0 << QStringList()
                             << strings({ "F|Computer Technology|0", "F|Apple|0",
                                    "B|Apple - Recycling Program|http://www.apple.com/recycling/",
                                    "B|Wireshark · Go deep.|http://www.wireshark.org/" });

    // Desktop-bookmark files, most of them broken on purpose. What is read
    // before the damage arrives; the warnings: damaged (not well-formed XML),
    // missing (no root element left), unknown (a root other than "xbel").
    const auto glib = [](const QString &name, int bookmarks, int folders, int separators,
                          const QStringList &warnings, const QStringList &someEvents) {
        // The row is named after the file, without the directory, which is added for the sample
        // column. The third event field of a folder and the other columns pass through unchanged.
        QTest::newRow(qPrintable(name)) << QStringLiteral("xbel-glib/") + name << bookmarks
                                        << folders << separators << warnings << someEvents;
    };
    // No root element is left but the XML is not reported as damaged, so a single warning is
    // expected; from fail-18 on the two come together.
    glib(QStringLiteral("fail-01.xbel"), 0, 0, 0, strings({ "missing" }), QStringList());
    glib(QStringLiteral("fail-02.xbel"), 0, 0, 0, strings({ "unknown" }), QStringList());
    // A bookmark without a title and without an address is still an event, with both parts empty.
    glib(QStringLiteral("fail-03.xbel"), 1, 0, 0, strings({}), strings({ "B||" }));
    glib(QStringLiteral("fail-04.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    // Damaged before the first bookmark was complete enough to arrive, but with a root element, so
    // "missing" is not expected here.
    glib(QStringLiteral("fail-05.xbel"), 0, 0, 0, strings({ "damaged" }), QStringList());
    glib(QStringLiteral("fail-06.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-07.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-08.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-09.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-10.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    // The damage comes after the bookmark, which is kept. The warning tells that the file was not
    // read to its end.
    glib(QStringLiteral("fail-11.xbel"), 1, 0, 0, strings({ "damaged" }),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-12.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-13.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-14.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-15.xbel"), 1, 0, 0, strings({ "damaged" }),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-16.xbel"), 1, 0, 0, strings({ "damaged" }),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("fail-17.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    // In this group nothing of the document remains, so the row expects both warnings and no
    // event.
    glib(QStringLiteral("fail-18.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-19.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-20.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-21.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-22.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-23.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-24.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-25.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-26.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-27.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-28.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-29.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-30.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-31.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-32.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-33.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-34.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-35.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-36.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-37.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    glib(QStringLiteral("fail-38.xbel"), 0, 0, 0, strings({ "damaged", "missing" }), QStringList());
    // The bookmark arrives although its address is not among what could be read, hence the empty
    // parts.
    glib(QStringLiteral("fail-39.xbel"), 1, 0, 0, strings({ "damaged" }), strings({ "B||" }));
    glib(QStringLiteral("fail-40.xbel"), 1, 0, 0, strings({ "damaged" }), strings({ "B||" }));
    glib(QStringLiteral("fail-41.xbel"), 1, 0, 0, strings({ "damaged" }), strings({ "B||" }));
    glib(QStringLiteral("fail-42.xbel"), 1, 0, 0, strings({ "damaged" }), strings({ "B||" }));
    glib(QStringLiteral("valid-01.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
    // The one row of this group whose file gives the bookmark a title.
    glib(QStringLiteral("valid-02.xbel"), 1, 0, 0, strings({}),
        strings({ "B|Milan-Stuttgart|file:///home/zefram/Documents/milan-stuttgart.ps" }));
    glib(QStringLiteral("valid-03.xbel"), 1, 0, 0, strings({}),
        strings({ "B||file:///home/zefram/Documents/milan-stuttgart.ps" }));
}

void TestXBELImporter::samples()
{
    QFETCH(QString, sample);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, separators);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, someEvents);

    const QString original = VelTest::samplePath(sample);
    QVERIFY(!original.isEmpty());
    // A copy: the samples stay byte-exact whatever the manager does.
    const QString path = newPath();
    // The copy gets a new path as well, since a manager stays registered for it after the test.
    QVERIFY(QFile::copy(original, path));

    for (const QString &warning : warnings) {
        // Turns the short words of the rows into patterns for the messages. A word that is not in
        // the table would give an empty pattern, which matches whatever warning comes, so a new
        // word needs an entry here.
        static const QHash<QString, QString> patterns {
            { QStringLiteral("damaged"), QStringLiteral("damaged file .* read up to the damage") },
            { QStringLiteral("missing"), QStringLiteral("no collection in") },
            { QStringLiteral("unknown"), QStringLiteral("unknown main tag") }
        };
        // Has to be set up before the import. A warning that does not come fails the row, so the
        // list in a row is a demand and not a permission.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(patterns.value(warning)));
    }
    // Taken after the copy was made and before the import, so that the one difference that can
    // show up is a file written by reading.
    const QStringList before = entriesOf(m_dir.path());
    VelXBELBookmarkImporterImpl importer;
    const QStringList events = eventsOf(&importer, path);
    // The counts are exact, also for damaged files: they fix how much is saved from before the
    // damage.
    verifySample(events, bookmarks, folders, separators, someEvents);
    // Reading never writes: no copy of a damaged file beside it.
    QCOMPARE(entriesOf(m_dir.path()), before);
}

VELTEST_MAIN(TestXBELImporter)
#include "tst_xbelimporter.moc"
