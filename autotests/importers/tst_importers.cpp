/*
 * Tests reading and writing of Netscape-style bookmark files, from raw bytes through importer
 * signals to an XBEL tree and back. Events travel as short strings: a ScriptedImporter plays them,
 * importers found through the factory emit them, and an EventRecorder notes them for comparison
 * with literal lists. A VelBookmarkDomBuilder turns the same signals into nodes, which treeOf
 * pictures or which are compared as serialized XML. The export tests run the other way and read
 * their files back. Receivers have to be connected before parse(), because the events are emitted
 * while it runs. Tests that change the locale codec or the batch sizes alter state of the whole
 * process and put it back themselves.
 */
#include "eventrecorder.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkdombuilder_p.h>
#include <velbookmarkgroup.h>
#include <velbookmarkimporterbase.h>
#include <velmozillabookmarkimporterimpl.h>
#include <velnsbookmarkexporterimpl.h>
#include <velnsbookmarkimporterimpl.h>

#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <functional>
#include <limits>
#include <memory>

// An importer that emits a fixed list of events, written as EventRecorder
// writes them down.
class ScriptedImporter : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    // The empty default script serves an importer that only relays: signalForwards makes one such
    // object and never parses it.
    explicit ScriptedImporter(const QStringList &script = QStringList())
        : script(script)
    { }
    // Plays the script synchronously: with receivers connected in the same thread, their slots
    // have run by the time this returns. An event of an unknown kind counts as "E", so a typing
    // slip in a script shows up as an extra endFolder.
    void parse() override
    {
        // qAsConst keeps the range-for on const iterators, so the shared list is not detached and
        // copied.
        for (const QString &event : qAsConst(script)) {
            const QStringList f = event.split(QLatin1Char('|'));
            if (f.at(0) == QLatin1String("B"))
                emit newBookmark(f.at(1), f.at(2), f.value(3));
            else if (f.at(0) == QLatin1String("F"))
                emit newFolder(f.at(1), f.at(2) == QLatin1String("1"), f.value(3));
            else if (f.at(0) == QLatin1String("S"))
                emit newSeparator();
            else
                emit endFolder();
        }
    }
    QString findDefaultLocation(bool) const override { return QString(); }

    QStringList script;
};

// A compact picture of a group's tree: "title[...]" for a folder, "-" for a
// separator, "title" for a bookmark, entries separated by commas.
static QString treeOf(const VelBookmarkGroup &group)
{
    // Works depth first and calls itself for sub-folders. A folder A holding x, followed by a
    // separator and y, gives "A[x],-,y"; an empty folder gives "A[]". Titles go in unescaped, so
    // one with a comma or bracket makes the picture ambiguous. The separator test stands first
    // because a separator has no title worth showing.
    QStringList parts;
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b)) {
        if (b.isSeparator())
            parts << QStringLiteral("-");
        else if (b.isGroup())
            parts << b.fullText() + QLatin1Char('[') + treeOf(b.toGroup()) + QLatin1Char(']');
        else
            parts << b.fullText();
    }
    return parts.join(QLatin1Char(','));
}

// Builds an event list from UTF-8 literals, so "\xc3\xa9" in a row is one letter, é. Each text
// ends at its first NUL byte, which is why the row on NUL bytes puts its strings together by hand.
static QStringList ev(std::initializer_list<const char *> events)
{
    QStringList list;
    for (const char *e : events)
        list << QString::fromUtf8(e);
    return list;
}

// QTest::ignoreMessage with a plain string matches the complete message, so this has to equal the
// builder's warning to the letter. An announced message that does not arrive fails the test, which
// makes the ignoreMessage calls checks in their own right.
static const char strayWarning[]
    = "m_stack is empty. This should not happen when importing a valid bookmarks file!";

// Writes bytes to a file in dir and returns its path.
static QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes,
    const QString &name = QStringLiteral("bookmarks.html"))
{
    // The default name is fixed, so two calls with the same dir give the same path, and the second
    // content takes the place of the first. Tests that need both files at once have to pass a
    // name.
    const QString path = dir.filePath(name);
    VelTest::writeFile(path, bytes);
    return path;
}

using VelTest::readFile;

// The events that an importer of the given type emits for a file.
static QStringList importEvents(const QString &type, const QString &path)
{
    // The factory's result is owned here. An unknown type gives a one-line list instead of a
    // crash, so that a comparison in the calling test fails with readable text.
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        return { QStringLiteral("no importer") };
    // The file name has to be set and the recorder connected before parse(). The recorder is
    // declared after the importer and thus destroyed first, which drops its connections while the
    // sender still exists.
    importer->setFileName(path);
    EventRecorder recorder;
    recorder.connectTo(importer.get());
    importer->parse();
    return recorder.events;
}

// Once a modal widget is up, hands it to inspect and closes it, so that no
// test ever waits on a dialog. Gives up after a few seconds.
static void closeNextModal(std::function<void(QWidget *)> inspect)
{
    // The offscreen platform says so for every window it shows.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    // The timer has no parent and deletes itself once done. It has to be started before the call
    // that opens the dialog: that call blocks in the dialog's own event loop, and the timer fires
    // inside it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    int attempts = 0;
    // The lambda holds copies of inspect and attempts, and mutable lets the count grow from tick
    // to tick. What inspect itself captured by reference has to live until the dialog is closed.
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            inspect(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (++attempts < 500) {
            // Keeps polling. Ticks 1 to 499 without a modal widget return here; the 500th falls
            // through and ends the timer, about 5 seconds after the start at 10 ms a tick.
            return;
        }
        // Reached after the first modal widget or after giving up, so one call deals with one
        // dialog. deleteLater is needed because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// A small collection: an open folder with a bookmark and a folded sub-folder,
// a separator, and a bookmark at the top.
static VelBookmarkGroup sampleCollection(QDomDocument &doc)
{
    // The caller passes the document in and keeps it, since the returned group refers to an
    // element of it. Walked by expectedEvents, the tree gives nine events: F, B, F, B, E, S, E, S,
    // B. nsRoundTrip counts on that number.
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup open = root.createNewFolder(QStringLiteral("Open & <shut>"));
    // The folder would otherwise count as folded, as "Folded" below does. One folder of each kind
    // is needed to see both states survive an export.
    open.internalElement().setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    open.addBookmark(QStringLiteral("Caf\u00e9 \"quoted\""),
        QUrl(QStringLiteral("http://example.com/a?b=1&c=2")), QString());
    VelBookmarkGroup folded = open.createNewFolder(QStringLiteral("Folded"));
    folded.addBookmark(
        QStringLiteral("deep"), QUrl(QStringLiteral("https://deep.example/")), QString());
    open.createNewSeparator();
    root.createNewSeparator();
    root.addBookmark(QStringLiteral("top"), QUrl(QStringLiteral("file:///tmp/a%20b")), QString());
    return root;
}

// What an exact reader of the Netscape format must report for a group's
// entries, in the EventRecorder's notation.
static void expectedEvents(const VelBookmarkGroup &group, QStringList &events)
{
    // Appends to events without clearing it, in document order: a folder's "F", its entries by
    // recursion, then its "E". The group passed in gets neither, so a caller that compares with a
    // whole file has to add the "E" of the file's outer list. No additional info is noted, so the
    // other side must have none or have it stripped.
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b)) {
        if (b.isSeparator()) {
            events << QStringLiteral("S");
        } else if (b.isGroup()) {
            events << QStringLiteral("F|") + b.fullText()
                    + (b.toGroup().isOpen() ? QStringLiteral("|1") : QStringLiteral("|0"));
            expectedEvents(b.toGroup(), events);
            events << QStringLiteral("E");
        } else {
            events << QStringLiteral("B|") + b.fullText() + QLatin1Char('|') + b.urlText();
        }
    }
}

// Qt Test runs the private slots in the order of their declaration. A slot named like a test plus
// "_data" is not a test: it fills the table from which QFETCH reads, and the test runs once for
// each row.
class ImportersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalForwards();
    void domBuilderAttributes_data();
    void domBuilderAttributes();
    void domBuilderBrokenStreams_data();
    void domBuilderBrokenStreams();
    void domBuilderTwoImportsAppend();
    void domBuilderNestingLimit_data();
    void domBuilderNestingLimit();
    void domBuilderNullTarget();
    void domBuilderBrowserInfo_data();
    void domBuilderBrowserInfo();
    void domBuilderSameAsModel_data();
    void domBuilderSameAsModel();
    void domBuilderBatches_data();
    void domBuilderBatches();

    void nsEvents_data();
    void nsEvents();
    void nsUnreadable();
    void nsHead_data();
    void nsHead();
    void nsDecoding_data();
    void nsDecoding();
    void nsSamples_data();
    void nsSamples();
    void nsSampleIntoCollection();
    void nsDefaultLocation();
    void mozillaDefaultLocation_data();
    void mozillaDefaultLocation();
    void factoryTypes();

    void nsExportLayout();
    void nsExportEmptyGroup();
    void nsExportEscaping();
    void nsExportUrlText_data();
    void nsExportUrlText();
    void nsExportExtraAttributes_data();
    void nsExportExtraAttributes();
    void nsExportBrowserAttributes();
    void nsExportLocaleCharset();
    void nsExportMissingDestination();
    void nsExportTwice();
    void nsRoundTrip_data();
    void nsRoundTrip();
};

// Two recorders listen to one run, one at the source and one behind the forwarder, so any event
// lost, changed or reordered on the way shows as a difference between their lists.
void ImportersTest::signalForwards()
{
    const QStringList script = { QStringLiteral("F|A|1"), QStringLiteral("B|x|http://x/|info"),
        QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("F|C|0"), QStringLiteral("E") };
    ScriptedImporter source(script);
    ScriptedImporter forwarder;
    // forwarder has no script and is not parsed: what it emits can come only from source. The
    // forwarding has to be in place before source.parse().
    forwarder.setupSignalForwards(&source, &forwarder);
    EventRecorder direct;
    EventRecorder forwarded;
    direct.connectTo(&source);
    forwarded.connectTo(&forwarder);
    source.parse();
    // Without this count, two empty lists would pass as equal in the next comparison.
    QCOMPARE(direct.events.size(), script.size());
    QCOMPARE(forwarded.events, direct.events);
    // Pins down the third argument of newBookmark, which the recorder would show as missing only
    // if it arrived null.
    QCOMPARE(forwarded.events.at(1), QStringLiteral("B|x|http://x/|info:info"));
}

void ImportersTest::domBuilderAttributes_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("folded");
    QTest::newRow("open, no info") << true << QString() << QStringLiteral("no");
    QTest::newRow("folded, with info")
        << false << QStringLiteral("X=\"1\"") << QStringLiteral("yes");
}

// Drives the builder by direct calls and then looks at the elements behind the tree. The builder
// lives in a block of its own, so the checks see the tree after its destructor has run.
void ImportersTest::domBuilderAttributes()
{
    QFETCH(bool, open);
    QFETCH(QString, info);
    QFETCH(QString, folded);
    QDomDocument doc;
    doc.setContent(QStringLiteral(
        "<xbel><bookmark href=\"http://old/\"><title>old</title></bookmark></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    {
        VelBookmarkDomBuilder builder(root, nullptr);
        builder.newFolder(QStringLiteral("A"), open, info);
        // The space in the URL is deliberate: the href attribute is compared below with this very
        // text, so the builder must neither encode nor reject it.
        builder.newBookmark(QStringLiteral("x"), QStringLiteral("http://example.com/a b"), info);
        builder.endFolder();
    }
    // The entry that was there before stays first; imported ones are appended after it.
    QCOMPARE(treeOf(root), QStringLiteral("old,A[x]"));
    const QDomElement folder = root.next(root.first()).internalElement();
    QCOMPARE(folder.tagName(), QStringLiteral("folder"));
    // No empty info attribute and no empty icon block: they read as missing ones.
    QCOMPARE(folder.hasAttribute(QStringLiteral("netscapeinfo")), !info.isEmpty());
    // attribute() gives an empty string for a missing attribute too, so this comparison can't tell
    // absent from empty. The hasAttribute check before it does that.
    QCOMPARE(folder.attribute(QStringLiteral("netscapeinfo")), info);
    QCOMPARE(folder.attribute(QStringLiteral("folded")), folded);
    const QDomElement bookmark = folder.firstChildElement(QStringLiteral("bookmark"));
    QCOMPARE(bookmark.attribute(QStringLiteral("href")), QStringLiteral("http://example.com/a b"));
    QCOMPARE(bookmark.hasAttribute(QStringLiteral("netscapeinfo")), !info.isEmpty());
    QCOMPARE(bookmark.attribute(QStringLiteral("netscapeinfo")), info);
    for (const VelBookmark &entry : { VelBookmark(folder), VelBookmark(bookmark) })
        QVERIFY(entry.metaData(DesktopBookmarkOwnerUri, false).isNull());
    // The icon reads as that of a bookmark a host adds with no icon.
    VelBookmark added = root.addBookmark(
        QStringLiteral("y"), QUrl(QStringLiteral("http://example.com/a%20b")), QString());
    QCOMPARE(VelBookmark(bookmark).icon(), added.icon());
    QCOMPARE(VelBookmark(folder).icon(), QStringLiteral("folder-bookmarks"));
}

// One endFolder more than there are folders is normal, since it closes the list of the file
// itself. The first row shows it: "E" after x closes A, the last "E" closes the outer list, and no
// warning is due. Events that come after that closing one are expected to be kept in the target,
// with a warning.
void ImportersTest::domBuilderBrokenStreams_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("warns");
    QTest::newRow("balanced plus the closing endFolder")
        << ev({ "F|A|1", "B|x|u", "E", "S", "B|y|u", "E" }) << QStringLiteral("A[x],-,y") << false;
    QTest::newRow("endFolder first") << ev({ "E", "B|x|u", "S" }) << QStringLiteral("x,-") << true;
    // Traced: the first "E" closes the outer list, so b is already stray but lands at the top. C
    // still opens and closes as a folder with c inside, and the further "E" must not stop d from
    // being kept at the top.
    QTest::newRow("items after a stray endFolder, warned once")
        << ev({ "B|a|u", "E", "B|b|u", "F|C|1", "B|c|u", "E", "E", "B|d|u" })
        << QStringLiteral("a,b,C[c],d") << true;
    QTest::newRow("two closing endFolders")
        << ev({ "B|a|u", "E", "E" }) << QStringLiteral("a") << true;
    // Nothing closes A or B, yet both are in the tree with their content: a file that is cut off
    // keeps what was read.
    QTest::newRow("folders left open")
        << ev({ "F|A|1", "F|B|0", "B|x|u" }) << QStringLiteral("A[B[x]]") << false;
}

// The warning has to be announced before parse(), as it is written during the run. The builder is
// declared after the importer and is destroyed before it.
void ImportersTest::domBuilderBrokenStreams()
{
    QFETCH(QStringList, script);
    QFETCH(QString, tree);
    QFETCH(bool, warns);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    ScriptedImporter importer(script);
    VelBookmarkDomBuilder builder(root, nullptr);
    builder.connectImporter(&importer);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, strayWarning);
    importer.parse();
    QCOMPARE(treeOf(root), tree);
}

// Each import has its own builder, whose life ends with the loop step. The final "E" of the first
// run therefore does not count as the end of the second one's list. Folders of the same title are
// not merged: the second import adds a new, empty A behind b.
void ImportersTest::domBuilderTwoImportsAppend()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    ScriptedImporter first(ev({ "F|A|1", "B|a|u", "E", "E" }));
    ScriptedImporter second(ev({ "B|b|u", "F|A|0", "E", "E" }));
    for (ScriptedImporter *importer : { &first, &second }) {
        VelBookmarkDomBuilder builder(root, nullptr);
        builder.connectImporter(importer);
        importer->parse();
    }
    QCOMPARE(treeOf(root), QStringLiteral("A[a],b,A[]"));
}

// The second row starts deep inside an existing tree, so it fails if the builder counts levels
// from its target rather than from the root of the collection.
void ImportersTest::domBuilderNestingLimit_data()
{
    QTest::addColumn<int>("targetDepth");
    QTest::newRow("target at the top") << 0;
    QTest::newRow("target already nested") << 990;
}

// Builds a chain five folders longer than the limit and checks that the tree stops exactly at it,
// without losing a bookmark and without mixing up the order. The endFolder calls for folders that
// were not built still have to pair up with their newFolder calls.
void ImportersTest::domBuilderNestingLimit()
{
    QFETCH(int, targetDepth);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup target(doc.documentElement());
    // Each step makes the new folder the next target, so the chain goes down rather than sideways.
    // These outer folders hold no bookmarks and stay out of the count below.
    for (int i = 0; i < targetDepth; ++i)
        target = target.createNewFolder(QStringLiteral("pre"));

    // Each folder holds a bookmark before its sub-folder and one after it.
    const int levels = VelBookmark::MaxNestingDepth + 5;
    VelBookmarkDomBuilder builder(target, nullptr);
    for (int i = 1; i <= levels; ++i) {
        builder.newFolder(QString::number(i), true, QString());
        builder.newBookmark(
            QStringLiteral("in") + QString::number(i), QStringLiteral("u"), QString());
    }
    for (int i = levels; i >= 1; --i) {
        builder.newBookmark(
            QStringLiteral("after") + QString::number(i), QStringLiteral("u"), QString());
        builder.endFolder();
    }
    builder.newBookmark(QStringLiteral("top"), QStringLiteral("u"), QString());

    // Walks down level by level in a loop. A level has at most one sub-folder here, so remembering
    // a single one is enough; the walk ends when sub stays null. Starting depth at targetDepth
    // makes it comparable with a limit that applies to the whole collection.
    int depth = targetDepth;
    int bookmarks = 0;
    VelBookmarkGroup deepest = target;
    for (VelBookmarkGroup g = target; !g.isNull();) {
        VelBookmarkGroup sub;
        for (VelBookmark b = g.first(); !b.isNull(); b = g.next(b)) {
            if (b.isGroup())
                sub = b.toGroup();
            else
                ++bookmarks;
        }
        if (!sub.isNull()) {
            ++depth;
            deepest = sub;
        }
        g = sub;
    }
    QCOMPARE(depth, int(VelBookmark::MaxNestingDepth));
    // Two bookmarks for every requested level, built or not, plus the last one named "top".
    QCOMPARE(bookmarks, 2 * levels + 1);
    // The folders beyond the limit gave their entries, in order, to the deepest one.
    const int lastBuilt = VelBookmark::MaxNestingDepth - targetDepth;
    QCOMPARE(deepest.fullText(), QString::number(lastBuilt));
    QStringList expected;
    // With the target at the top, lastBuilt equals the limit and levels is the limit plus 5. The
    // deepest folder then holds six "in" bookmarks in rising order, followed by six "after" ones
    // in falling order.
    for (int i = lastBuilt; i <= levels; ++i)
        expected << QStringLiteral("in") + QString::number(i);
    for (int i = levels; i >= lastBuilt; --i)
        expected << QStringLiteral("after") + QString::number(i);
    QCOMPARE(treeOf(deepest), expected.join(QLatin1Char(',')));
    // The target holds folder 1 and then "top". If the endFolder of an unbuilt folder had closed a
    // built one, or had been dropped, "top" would stand somewhere else.
    QCOMPARE(target.next(target.first()).fullText(), QStringLiteral("top"));
}

// Nothing is compared: the test passes if no call crashes without a collection to write to. The
// first endFolder belongs to A, the second closes the target itself.
void ImportersTest::domBuilderNullTarget()
{
    VelBookmarkDomBuilder builder(VelBookmarkGroup(), nullptr);
    builder.newFolder(QStringLiteral("A"), true, QString());
    builder.newBookmark(QStringLiteral("x"), QStringLiteral("u"), QString());
    builder.newSeparator();
    builder.endFolder();
    builder.endFolder();
}

// Put before the body in nsEvents. Its <DL> opens the outer list, so a closing </DL> at the end of
// a body accounts for the last "E". It declares no charset, which lets nsDecoding use it for files
// that leave the encoding open.
static const char head[]
    = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n";

// Each row is a body and the events both importers must report for it, in the recorder's notation
// with the additional info removed. The second field of a folder is 1 for open and 0 for folded.
void ImportersTest::nsEvents_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("folded folder, entities, separator, closing list")
        << QByteArray(
               "<DT><H3 FOLDED ADD_DATE=\"1\">Tom &amp; Jerry</H3>\n"
               "<DL><p>\n"
               "    <DT><A HREF=\"http://x/?a=1&amp;b=2\" ADD_DATE=\"2\">T &lt;1&gt; &#233;</A>\n"
               "</DL><p>\n"
               "<HR>\n"
               "</DL><p>\n")
        << ev({ "F|Tom & Jerry|0", "B|T <1> \xc3\xa9|http://x/?a=1&b=2", "E", "S", "E" });
    // The middle heading has "folded" in small letters and is expected to be open: the attribute
    // counts only in capitals, unlike the tag names, whose case does not matter.
    QTest::newRow("open folders") << QByteArray(
        "<DT><H3 ADD_DATE=\"1\">A</H3>\n<DT><H3 folded>B</H3>\n<DT><H3 >C</H3>\n")
                                  << ev({ "F|A|1", "F|B|1", "F|C|1" });
    QTest::newRow("no attributes: the rest of the line is the attribute text") << QByteArray(
        "<DT><H3>FOLDED news</H3>\n<DT><H3>news</H3>\n") << ev({ "F|FOLDED news|0", "F|news|1" });
    // The first two headings never reach a ">" before the next tag starts, so their titles are
    // empty; FOLDED is still noticed in the first. The third lacks only the end tag and takes its
    // title up to the end of the line.
    QTest::newRow("folder line without >, or without <")
        << QByteArray("<DT><H3 FOLDED\n<DT><H3\n<DT><H3 X=\"1\">open end\n")
        << ev({ "F||0", "F||1", "F|open end|1" });
    QTest::newRow("separator and bookmark on one line")
        << QByteArray("<HR>    <DT><A HREF=\"u\">t</A>\n<HR><HR>\n<hr>\n")
        << ev({ "S", "B|t|u", "S", "S", "S" });
    QTest::newRow("letter case of tags")
        << QByteArray("<dt><h3 FOLDED>f</h3>\n<dl><p>\n<dt><a href=\"u\">t</a>\n</dl><p>\n")
        << ev({ "F|f|0", "B|t|u", "E" });
    QTest::newRow("bookmark inside a heading tag")
        << QByteArray("<DT><H3><A HREF=\"u\">t</A></H3>\n") << ev({ "B|t|u" });
    // The first tag is complete on its line, so the title is what follows on that same line:
    // nothing. The second tag is still open at the end of its line and is joined with the next
    // one, which brings its title along.
    QTest::newRow("title on the next line") << QByteArray(
        "<DT><A HREF=\"u\" ADD_DATE=\"1\">\ntitle</A>\n<DT><A HREF=\"v\"\nX=\"1\">t</A>\n")
                                            << ev({ "B||u", "B|t|v" });
    QTest::newRow("title up to the end of the line")
        << QByteArray("<DT><A HREF=\"u\">no end tag\n") << ev({ "B|no end tag|u" });
    // In the second line the quote is not closed, and the URL is taken to end at the ">".
    QTest::newRow("the URL is HREF's value, not the first quoted one")
        << QByteArray("<DT><A HREF=u ID=\"id\">t</A>\n<DT><A HREF=\"unterminated>t</A>\n")
        << ev({ "B|t|u", "B|t|unterminated" });
    QTest::newRow("white space and CRLF")
        << QByteArray("  \t<DT><A HREF=\"u\">t</A>  \r\n\r\n   </DL><p>   \r\n")
        << ev({ "B|t|u", "E" });
    QTest::newRow("other lines are ignored") << QByteArray(
        "<DD>desc <DT><A HREF=\"u\">t</A>\n<DL><p>\n<DT>text\n<A HREF=\"u\">no DT</A>\n"
        "<DT><A NAME=\"x\">no HREF</A>\n<!-- <DT><A HREF=\"u\">t</A> -->\n")
                                             << ev({});
    // A <DT> alone on its line: its entry is on the next one.
    QTest::newRow("lone DT before a link")
        << QByteArray("<DL><p>\n<DT>\n<A HREF=\"http://a/\">A</A>\n</DL><p>\n")
        << ev({ "B|A|http://a/", "E" });
    // Blank lines between the lone <DT> and its entry do no harm, but a line with other content
    // ends the wait: after "<DD>text" the link to w is a link without a <DT> and is ignored.
    QTest::newRow("lone DT before a folder") << QByteArray(
        "<DT>\r\n  <H3 FOLDED>F</H3>\r\n<DL><p>\r\n<DT>\r\n<A HREF=\"u\">t</A>\r\n</DL><p>\r\n"
        "<DT>  \n\n<A HREF=\"v\">after a blank line</A>\n<DT>\n<DD>text\n<A HREF=\"w\">no DT</A>\n")
                                             << ev({ "F|F|0", "B|t|u", "E",
                                                    "B|after a blank line|v" });
    QTest::newRow("empty URL and empty title")
        << QByteArray("<DT><A HREF=\"\"></A>\n") << ev({ "B||" });

    // Line ends of every kind, also mixed in one file.
    QTest::newRow("bare CR line ends")
        << QByteArray("<DT><H3>F</H3>\r<DL><p>\r<DT><A HREF=\"u\">t</A>\r</DL><p>\r<HR>\r")
        << ev({ "F|F|1", "B|t|u", "E", "S" });
    QTest::newRow("mixed line ends") << QByteArray(
        "<DT><A HREF=\"a\">a</A>\r\n<DT><A HREF=\"b\">b</A>\r<DT><A HREF=\"c\">c</A>\n\r\n")
                                     << ev({ "B|a|a", "B|b|b", "B|c|c" });

    // Start tags wrapped over lines are joined up to their ">".
    QTest::newRow("start tag over three lines") << QByteArray(
        "<DT><A HREF=\"http://a/\"\r\nADD_DATE=\"1\"\r\n  ID=\"rdf:#$x\">What &amp; why</A>\r\n"
        "<DT><H3\nFOLDED ADD_DATE=\"1\">Folder</H3>\n")
                                                << ev({ "B|What & why|http://a/", "F|Folder|0" });
    // In the second link the line break lies inside a quoted value. The joined tag must go on past
    // "b>" to the closing quote, and only the ">" after it starts the title t.
    QTest::newRow("a > inside a quoted value does not end the tag") << QByteArray(
        "<DT><A HREF=\"http://a/?x>1\" TITLE='a>b'>t</A>\n<DT><A HREF=\"u\" T=\"a\nb>c\">t</A>\n")
                                                                    << ev({ "B|t|http://a/?x>1",
                                                                           "B|t|u" });
    // The open quote after ICON must not swallow the next bookmark. The first link is reported
    // with its URL and an empty title, and the second is read from its own line as usual.
    QTest::newRow("a line with a tag of its own is not joined")
        << QByteArray("<DT><A HREF=\"a\" ICON=\"broken\n<DT><A HREF=\"b\">b</A>\n")
        << ev({ "B||a", "B|b|b" });

    // Lists close at </DL>, with or without <p>, in any letter case.
    QTest::newRow("closing lists")
        << QByteArray("</DL>\n</dl>\n</DL><p>\n<p></DL><P>\n  </Dl >\n</DL></DL>\n")
        << ev({ "E", "E", "E", "E", "E", "E", "E" });
    // A list that starts and ends on one line still gives its events in order of position, so the
    // separator comes after the "E" although it shares the line with everything else.
    QTest::newRow("entries on the line of their list")
        << QByteArray(
               "<DT><H3>F</H3><DL><p><DT><A HREF=\"a\">a</A><DT><A HREF=\"b\">b</A></DL><p><HR>\n")
        << ev({ "F|F|1", "B|a|a", "B|b|b", "E", "S" });

    // HREF wherever it stands, quoted either way or not at all, in any case.
    QTest::newRow("HREF anywhere in the tag")
        << QByteArray("<DT><A HREF=http://a/ ADD_DATE=\"1169485412\">a</A>\n"
                      "<DT><A ADD_DATE=\"1\" href='http://b/'>b</A>\n"
                      "<DT><A ICON=\"data:x\" HREF = \"http://c/\" HREF=\"http://second/\">c</A>\n"
                      "<DT><A HREF=http://d/>d</A>\n")
        << ev({ "B|a|http://a/", "B|b|http://b/", "B|c|http://c/", "B|d|http://d/" });
    // HTML's rule for attribute values: a named reference without its semicolon stays as text when
    // "=" or a letter or digit follows. So "&copy=4", "&lang=en" and the last "&amp=1" are left
    // alone, while "&amp;", "&#38;" and the "&amp" right before the closing quote become "&".
    QTest::newRow("references in the URL, as in an attribute")
        << QByteArray("<DT><A HREF=\"http://a/?x=1&amp;y=2&#38;z=3&copy=4&lang=en&amp\">t</A>\n"
                      "<DT><A HREF=\"http://b/?q=&quot;x&quot;&notin&amp=1\">t</A>\n")
        << ev({ "B|t|http://a/?x=1&y=2&z=3&copy=4&lang=en&", "B|t|http://b/?q=\"x\"&notin&amp=1" });

    // Lines far beyond 16 KB (inline favicons) are judged whole.
    const QByteArray icon(40000, 'A');
    QTest::newRow("long bookmark lines")
        << QByteArray("<DT><A HREF=\"https://long/\" ICON=\"data:image/png;base64," + icon
               + "\">Long &amp; whole</A>\n"
                 "<DT><A HREF=\"https://short/\">short</A>\n"
                 "<DT><H3 ICON=\""
               + icon + "\">folder</H3>\n")
        << ev({ "B|Long & whole|https://long/", "B|short|https://short/", "F|folder|1" });
    // Built with operator+ and QString's fill constructor, since the expected title is 20000
    // letters long.
    QTest::newRow("long title") << QByteArray(
        "<DT><A HREF=\"u\">" + QByteArray(20000, 'x') + "</A>\n")
                                << QStringList { QStringLiteral("B|")
                                       + QString(20000, QLatin1Char('x')) + QStringLiteral("|u") };
    // The length is passed along because a QByteArray made from a plain char pointer would stop at
    // the first NUL. The NULs are expected to stay in the URL and in the title.
    QTest::newRow("NUL bytes") << QByteArray(
        "<DT><A HREF=\"u\0v\">t\0</A>\n<DT><A HREF=\"w\">x</A>\n", 45)
                               << QStringList { QStringLiteral("B|t") + QChar(0)
                                          + QStringLiteral("|u") + QChar(0) + QStringLiteral("v"),
                                      QStringLiteral("B|x|w") };
}

// Runs each body through both importers, which have to agree, since these rows don't depend on the
// encoding.
void ImportersTest::nsEvents()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, events);
    QTemporaryDir dir;
    // The recorder appends the other attributes of a tag, such as ADD_DATE, as info. withoutInfo
    // cuts them off so that the rows can list the tree alone.
    const QString path = writeFile(dir, head + body);
    QCOMPARE(EventRecorder::withoutInfo(importEvents(QStringLiteral("mozilla"), path)), events);
    QCOMPARE(EventRecorder::withoutInfo(importEvents(QStringLiteral("netscape"), path)), events);
    // Without its last line end, the file gives the same events.
    if (body.endsWith('\n')) {
        // A last line without its line end must not be dropped. The shortened file goes to the
        // same path as before. Bodies that end in a bare CR skip this part.
        body.chop(1);
        QCOMPARE(EventRecorder::withoutInfo(
                     importEvents(QStringLiteral("mozilla"), writeFile(dir, head + body))),
            events);
    }
}

// Input without any bookmark list gives no events and no crash. The first file has the words DL
// and DT in its text but no such tags, so plain words must not be taken for the start of a list.
void ImportersTest::nsUnreadable()
{
    QTemporaryDir dir;
    QCOMPARE(importEvents(
                 QStringLiteral("mozilla"), writeFile(dir, "<TITLE>x</TITLE>\n<H1>DL DT</H1>\n")),
        QStringList());
    QCOMPARE(importEvents(QStringLiteral("mozilla"), writeFile(dir, QByteArray())), QStringList());
    QCOMPARE(importEvents(QStringLiteral("netscape"), dir.filePath(QStringLiteral("missing.html"))),
        QStringList());
    // Of the inputs here only the directory is expected to cause a warning. The message has to be
    // announced before the import that writes it.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Can't read .*it is a directory")));
    QCOMPARE(importEvents(QStringLiteral("netscape"), dir.path()), QStringList());
}

// Here a row is a complete file, not a body behind the common head, because the question is where
// reading starts. The title and the <H1> must give no events, whether or not they share a line
// with the first list.
void ImportersTest::nsHead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("events");
    const QByteArray list("<DT><A HREF=\"u\">t</A>\n</DL><p>\n");
    QTest::newRow("list tag in lower case")
        << "<TITLE>x</TITLE>\n<dl><p>\n" + list << ev({ "B|t|u", "E" });
    QTest::newRow("entries on the line of the list tag")
        << "<H1>x</H1><DL><p><DT><A HREF=\"a\">a</A>\n" + list << ev({ "B|a|a", "B|t|u", "E" });
    QTest::newRow("one line") << QByteArray(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><TITLE>B</TITLE><H1>B</H1><DL><p><DT><H3>F</H3>"
        "<DL><p><DT><A HREF=\"a\">a</A></DL><p><DT><A HREF=\"b\">b</A></DL><p>")
                              << ev({ "F|F|1", "B|a|a", "E", "B|b|b", "E" });
    // The heading stands before the first <DL>, yet it must open a folder: the list after it then
    // belongs to Favorites, and the single </DL> gives the one "E".
    QTest::newRow("a folder heading before the first list")
        << "<H1>Bookmarks</H1>\n<dt><h3 FOLDED>Favorites</h3>\n<DL><p>\n" + list
        << ev({ "F|Favorites|0", "B|t|u", "E" });
    QTest::newRow("classic Mac line ends")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r<TITLE>B</TITLE>\r<DL><p>\r"
                      "<DT><A HREF=\"u\">t</A>\r</DL><p>\r")
        << ev({ "B|t|u", "E" });
}

void ImportersTest::nsHead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, events);
    QTemporaryDir dir;
    QCOMPARE(
        EventRecorder::withoutInfo(importEvents(QStringLiteral("mozilla"), writeFile(dir, file))),
        events);
    QCOMPARE(
        EventRecorder::withoutInfo(importEvents(QStringLiteral("netscape"), writeFile(dir, file))),
        events);
}

// Each row fixes the importer type, the locale's codec during the import, the bytes of the file
// and the title that must come out. The locale is often set to an encoding that would give a wrong
// title, so using it by mistake can't go unnoticed.
void ImportersTest::nsDecoding_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");

    const QByteArray utf8 = QByteArray(head)
        + "<DT><A HREF=\"http://x/\">Caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d</A>\n";
    // The bytes 0x93 and 0x94 are curly quotes in windows-1252 but control characters in
    // ISO-8859-1, so the title shows which of the two was used. The byte 0xe9 followed by a space
    // is not valid UTF-8.
    const QByteArray cp1252
        = QByteArray(head) + "<DT><A HREF=\"http://x/\">Caf\xe9 \x93q\x94</A>\n";
    const QString expected = QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d");
    // Makes a file with the given lines in its head and one bookmark of the given title. Both go
    // in as raw bytes, so a row can declare one encoding and use another.
    auto withHead = [](const QByteArray &headLines, const QByteArray &title) -> QByteArray {
        return QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n") + headLines
            + "\n<DL><p>\n<DT><A HREF=\"http://x/\">" + title + "</A>\n";
    };
    const QByteArray meta1252(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">");

    // Without a declaration: UTF-8 when the file is valid UTF-8, else
    // windows-1252; never the locale's encoding.
    QTest::newRow("netscape, UTF-8 file, Latin-1 locale")
        << "netscape" << QByteArray("ISO-8859-1") << utf8 << expected;
    QTest::newRow("netscape, windows-1252 file, UTF-8 locale")
        << "netscape" << QByteArray("UTF-8") << cp1252 << expected;
    QTest::newRow("netscape, windows-1252 file, Latin-1 locale")
        << "netscape" << QByteArray("ISO-8859-1") << cp1252 << expected;
    QTest::newRow("netscape, one invalid byte late in the file decides")
        << "netscape" << QByteArray("UTF-8") << cp1252 + "<DT><A HREF=\"v\">\x80</A>\n"
        << expected;
    QTest::newRow("mozilla, UTF-8 file, Latin-1 locale")
        << "mozilla" << QByteArray("ISO-8859-1") << utf8 << expected;
    // The mozilla type does not guess: the three bytes that are not UTF-8 each become U+FFFD,
    // written here as \xef\xbf\xbd.
    QTest::newRow("mozilla, undeclared windows-1252 file stays UTF-8")
        << "mozilla" << QByteArray("UTF-8") << cp1252
        << QString::fromUtf8("Caf\xef\xbf\xbd \xef\xbf\xbdq\xef\xbf\xbd");

    // A declared charset wins over the importer's default.
    QTest::newRow("META ISO-8859-1 means windows-1252")
        << "mozilla" << QByteArray("UTF-8") << withHead(meta1252, "Caf\xe9 \x93q\x94 \x80")
        << expected + QString::fromUtf8(" \xe2\x82\xac");
    QTest::newRow("META latin1, lower case")
        << "mozilla" << QByteArray("UTF-8")
        << withHead("<meta charset=latin1>", "Caf\xe9 \x93q\x94") << expected;
    // Left to guess, the netscape type would take the lone 0xe9 for windows-1252 and report é. The
    // declared UTF-8 has to win, and that makes it an invalid byte, U+FFFD.
    QTest::newRow("META UTF-8 over netscape's guess")
        << "netscape" << QByteArray("ISO-8859-1") << withHead("<meta charset=\"utf-8\">", "\xe9")
        << QString(QChar(0xfffd));
    // The three bytes are Cyrillic letters in KOI8-R. Read as windows-1252, what the guess would
    // arrive at, they would be accented Latin ones.
    QTest::newRow("META KOI8-R") << "netscape" << QByteArray("UTF-8")
                                 << withHead("<META CONTENT=\"text/html; CHARSET=koi8-r\">",
                                        "\xf0\xd2\xc9")
                                 << QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8");
    QTest::newRow("unknown META charset: the default")
        << "netscape" << QByteArray("UTF-8") << withHead("<meta charset=\"x-unheard-of\">", "\xe9")
        << QString(QChar(0xe9));
    // A META tag that could be read as single bytes can't stand in a UTF-32 file, so the
    // declaration must be wrong. The guess applies instead, and the two bytes are valid UTF-8 for
    // é.
    QTest::newRow("META UTF-32 is ignored")
        << "netscape" << QByteArray("UTF-8") << withHead("<meta charset=utf-32>", "\xc3\xa9")
        << QString(QChar(0xe9));
    // The declaration comes after a bookmark. Were it obeyed, the two bytes of é would come out as
    // two characters.
    QTest::newRow("META after the head is not read")
        << "mozilla" << QByteArray("UTF-8") << withHead("", "\xc3\xa9</A>\n<meta charset=latin1>")
        << QString(QChar(0xe9));
    // The META inside still says ISO-8859-1. The byte order mark comes first in the file and
    // outranks it, as it does in the two UTF-16 rows below, whose text carries the same META.
    QTest::newRow("UTF-8 BOM over a META")
        << "netscape" << QByteArray("ISO-8859-1") << "\xef\xbb\xbf" + withHead(meta1252, "\xc3\xa9")
        << QString(QChar(0xe9));
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    const QString text
        = QString::fromUtf8(withHead(meta1252, "Caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d"));
    QTest::newRow("UTF-16 little-endian BOM") << "netscape" << QByteArray("ISO-8859-1")
                                              << "\xff\xfe" + utf16->fromUnicode(text) << expected;
    QTest::newRow("UTF-16 big-endian BOM")
        << "mozilla" << QByteArray("UTF-8")
        << "\xfe\xff" + QTextCodec::codecForName("UTF-16BE")->fromUnicode(text) << expected;
}

void ImportersTest::nsDecoding()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = writeFile(dir, file);
    // The locale's codec belongs to the whole process, so it is kept and put back.
    QTextCodec *const saved = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(locale));
    const QStringList events = importEvents(type, path);
    // Must come before the comparison: QCOMPARE returns from the function when it fails, and the
    // tests after this one would then run with the wrong codec.
    QTextCodec::setCodecForLocale(saved);
    // value(0) gives an empty string when nothing was read, so a file without events fails the
    // comparison instead of reading out of range.
    QCOMPARE(events.value(0), QStringLiteral("B|") + title + QStringLiteral("|http://x/"));
}

using Some = QList<QPair<int, QString>>;

// Expected counts and chosen events for files written by real browsers and bookmark services.
// Where the file has an outer list, the number of endFolder events is that of the folders plus
// one: 6 and 7 in the first row. The Safari file has no outer list, hence 5 and 5.
void ImportersTest::nsSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("separators");
    QTest::addColumn<int>("endFolders");
    // Events that must be among the file's, each with its position.
    QTest::addColumn<Some>("some");
    // The index counts events of all four kinds from zero. The Chrome row has 8 + 5 + 0 + 6 = 19
    // events, so its entry at 18 is the last one.
    auto e
        = [](int index, const char *event) { return qMakePair(index, QString::fromUtf8(event)); };

    QTest::newRow("firefox with big icons")
        << "andriyor-firefox-2019-bigicons.html" << 9 << 6 << 0 << 7
        << Some { e(1, "B|The Verge|https://www.theverge.com/"),
               e(3,
                   "B|TechCrunch \xe2\x80\x93 Startup and Technology News|https://techcrunch.com/"),
               e(4, "B|Airtable|https://airtable.com/"), e(5, "F|Bookmarks Toolbar|1"),
               e(7, "B|Instagram|https://www.instagram.com/"), e(8, "B||https://www.youtube.com/"),
               e(11,
                   "B|The world\xe2\x80\x99s leading software development platform \xc2\xb7 "
                   "GitHub|https://github.com/"),
               e(13, "B|reddit: the front page of the internet|https://www.reddit.com/"),
               e(19, "B|Todoist|https://todoist.com/app?") };
    QTest::newRow("chrome with cyrillic titles")
        << "andriyor-chrome-2019-cyrillic.html" << 8 << 5 << 0 << 6
        << Some { e(0, "F|Bookmarks bar|1"),
               e(1,
                   "B|\xd0\x9b\xd1\x83\xd1\x87\xd1\x88\xd0\xb8\xd0\xb5 "
                   "\xd0\xbf\xd1\x83\xd0\xb1\xd0\xbb\xd0\xb8\xd0\xba\xd0\xb0\xd1\x86\xd0\xb8\xd0"
                   "\xb8 \xd0\xb7\xd0\xb0 \xd1\x81\xd1\x83\xd1\x82\xd0\xba\xd0\xb8 / "
                   "\xd0\xa5\xd0\xb0\xd0\xb1\xd1\x80|https://habr.com/"),
               e(2,
                   "B|Dribbble - Discover the World\xe2\x80\x99s Top Designers & Creative "
                   "Professionals|https://dribbble.com/"),
               e(5, "B|YouTube|https://www.youtube.com/?hl=uk&gl=UA"),
               e(6, "F|Third level bookmark bar folder empty|1"), e(7, "E"), e(18, "E") };
    QTest::newRow("firefox 2024, last list without <p>")
        << "carlosamolina-firefox-2024-csp-meta.html" << 5 << 6 << 0 << 7
        << Some { e(0, "F|Bookmarks Toolbar|1"), e(2, "B|prices|http://invented-prices-url.foo/"),
               e(13, "B|bus hours|https://invented-bus-hours.foo/"), e(16, "E") };
    QTest::newRow("firefox 1")
        << "cosimo-perl-firefox1-mozbookmarks.html" << 15 << 3 << 1 << 4
        << Some { e(0, "F|Bookmarks Toolbar Folder|1"),
               e(2, "B|Latest Headlines|http://fxfeeds.mozilla.org/"), e(4, "S"),
               e(6, "B|Google Quicksearch|http://www.google.com/search?q=%s"),
               e(20, "B|Get Involved - Help spread Firefox!|http://www.spreadfirefox.com/") };
    QTest::newRow("start tag over four lines")
        << "cosimo-perl-rt18894-multiline-attrs.html" << 1 << 0 << 0 << 1
        << Some { e(0,
               "B|What XML generators are currently available on "
               "PerlMonks?|http://www.perlmonks.org/index.pl?node_id=72241") };
    QTest::newRow("firefox nested")
        << "shaarli-firefox_nested.htm" << 24 << 6 << 1 << 7
        << Some { e(0,
                      "B|Recently "
                      "saved|place:folder=BOOKMARKS_MENU&folder=UNFILED_BOOKMARKS&folder=TOOLBAR&"
                      "queryType=1&sort=12&maxResults=10&excludeQueries=1"),
               e(2, "S"),
               e(3,
                   "B|Timeline of the Elves in Tolkien\xe2\x80\x99s works | LotrProject "
                   "Blog|http://lotrproject.com/blog/2013/02/08/"
                   "timeline-of-the-elves-in-tolkiens-works/"),
               e(4, "F|Comics|1"), e(6, "B|xkcd: Slippery Slope|http://xkcd.com/1332/"),
               e(17, "F|PHP|1"),
               e(35, "B|Getting Started|https://www.mozilla.org/en-US/firefox/central/") };
    // These titles contain "|" themselves. That does no harm here, as events are compared as whole
    // strings and not split again.
    QTest::newRow("google bookmarks")
        << "shaarli-google_bookmarks_nested.htm" << 6 << 1 << 0 << 2
        << Some { e(0, "F|Unlabeled|1"),
               e(1,
                   "B|WordHippo | Comprehensive Thesaurus for Synonyms and "
                   "Antonyms|https://www.wordhippo.com/"),
               e(6, "B|Home | NextAce|https://nextace.com/"), e(7, "E"), e(8, "E") };
    QTest::newRow("anchor never closed, raw HTML in a description")
        << "shaarli-netscape_extended.htm" << 1 << 0 << 0 << 1
        << Some { e(0,
               "B|The hunt for the fish pirates who exploit the sea - BBC "
               "Future|https://www.bbc.com/future/article/"
               "20190213-the-dramatic-hunt-for-the-fish-pirates-exploiting-our-seas") };
    // The first folder's heading comes before the first list tag.
    QTest::newRow("safari, top level outside any list")
        << "shaarli-safari_folded.htm" << 3 << 5 << 0 << 5
        << Some { e(0, "F|Favoris|0"), e(1, "B|GitHub|https://github.com/"), e(2, "E"),
               e(3, "F|Menu Signets|0"),
               e(6,
                   "B|GitHub - shaarli/Shaarli: The personal, minimalist, super-fast, database "
                   "free, bookmarking service - community repo|https://github.com/shaarli/Shaarli"),
               e(9, "F|doc|0"),
               e(10,
                   "B|Wikipedia, the free encyclopedia|https://en.wikipedia.org/wiki/Main_Page") };
    // The odd letters in "Linguee" are in the sample itself, where the text was encoded to UTF-8
    // twice. The importer has to pass them on as they are, not repair them.
    QTest::newRow("scuttle, lower case, no final newline")
        << "shaarli-scuttle.htm" << 4 << 0 << 0 << 1
        << Some { e(0, "B|EuroVoc Thesaurus|http://eurovoc.europa.eu/drupal/?q=navigation&cl=en"),
               e(2,
                   "B|Linguee - Das Web als W\xc3\x83\xc2\xb6rterbuch - EN/DE, EN/FR, EN/SP, "
                   "EN/POR|http://www.linguee.de/deutsch-englisch/search"),
               e(3,
                   "B|UN Terminology in German, English (& French & "
                   "Spanish)|http://unterm.un.org/dgaacs/gts_term.nsf"),
               e(4, "E") };
}

void ImportersTest::nsSamples()
{
    QFETCH(QString, file);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, separators);
    QFETCH(int, endFolders);
    // The alias is needed by the macro: the full type contains a comma, which the preprocessor
    // would take as the end of the first argument.
    QFETCH(Some, some);
    const QString path = VelTest::samplePath(QStringLiteral("netscape/") + file);
    // Without this check a sample that is not installed would look like a parser that finds
    // nothing.
    QVERIFY(QFile::exists(path));
    // Every sample is UTF-8: read it as Mozilla's, and through the locale's
    // codec without a crash.
    const QStringList events
        = EventRecorder::withoutInfo(importEvents(QStringLiteral("mozilla"), path));
    importEvents(QStringLiteral("netscape"), path);
    // Bookmarks and folders carry fields after their letter, separators and folder ends do not. So
    // an event counts if it equals the letter or starts with the letter and a "|".
    auto count = [&events](const QString &prefix) {
        int n = 0;
        for (const QString &event : events)
            n += event == prefix || event.startsWith(prefix + QLatin1Char('|'));
        return n;
    };
    QCOMPARE(count(QStringLiteral("B")), bookmarks);
    QCOMPARE(count(QStringLiteral("F")), folders);
    QCOMPARE(count(QStringLiteral("S")), separators);
    QCOMPARE(count(QStringLiteral("E")), endFolders);
    // value() gives an empty string past the end of the list, so a file with too few events fails
    // here with a readable difference.
    for (const auto &expected : qAsConst(some))
        QCOMPARE(events.value(expected.first), expected.second);
}

void ImportersTest::nsSampleIntoCollection()
{
    // Safari's file has no list around its top level: nothing may be lost.
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    std::unique_ptr<VelBookmarkImporterBase> importer(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    importer->setFileName(
        VelTest::samplePath(QStringLiteral("netscape/shaarli-safari_folded.htm")));
    VelBookmarkDomBuilder builder(root, nullptr);
    builder.connectImporter(importer.get());
    importer->parse();
    // Five folders and five ends: the ends pair up with the folders, so none of them closes the
    // target, and the later top-level folders stay beside Favoris and not inside it.
    QCOMPARE(treeOf(root),
        QStringLiteral(
            "Favoris[GitHub],Menu Signets[],Github - Shaarli[GitHub - shaarli/Shaarli: The "
            "personal, "
            "minimalist, super-fast, database free, bookmarking service - community repo],"
            "Autre Divers[doc[Wikipedia, the free encyclopedia]]"));
}

// Entries whose URLs the builder stores without parsing and ones it must
// parse, titles with entities, a separator, a folded folder.
static const char builderFixture[]
    = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<DL><p>\n"
      "<DT><H3 ADD_DATE=\"1\">Plain &amp; parsed</H3>\n<DL><p>\n"
      "<DT><A HREF=\"https://www.example.com/a?b=1&amp;c=2#top\">plain</A>\n"
      "<DT><A HREF=\"http://localhost:8080/\">port</A>\n"
      "<DT><A HREF=\"HTTP://Example.COM/Upper\">upper case</A>\n"
      "<DT><A HREF=\"http://example.com/a b/%41%2f\">escapes</A>\n"
      "<DT><A HREF=\"javascript:a%20b('%')\">lone percent</A>\n"
      "<DT><A HREF=\"http://127.1:080/\">address and port</A>\n"
      "<DT><A HREF=\"http://b&#252;cher.example/&#233;\">non-ASCII</A>\n"
      "<DT><A HREF=\"\">empty</A>\n"
      "<HR>\n"
      "<DT><H3 FOLDED>Folded</H3>\n<DL><p>\n"
      "<DT><A HREF=\"file:///tmp/x\"></A>\n"
      "</DL><p>\n"
      "</DL><p>\n"
      "<DT><A HREF=\"http://h.example/a#b#c\">top level</A>\n"
      "</DL><p>\n";

// The rows of the builder tests that read files: each Netscape sample and
// the test's fixture (an empty path), into an empty collection.
static void addBuilderFileRows()
{
    // Adds the columns as well as the rows, so a calling _data function must call this first and
    // add rows of its own afterwards, with the same two columns.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("collection");
    const QString emptyRoot = QStringLiteral("<xbel/>");
    const QDir samples(VelTest::samplePath(QStringLiteral("netscape")));
    for (const QString &name : samples.entryList(QDir::Files))
        QTest::newRow(qPrintable(name)) << samples.filePath(name) << emptyRoot;
    QTest::newRow("fixture, empty root") << QString() << emptyRoot;
}

void ImportersTest::domBuilderSameAsModel_data()
{
    addBuilderFileRows();
    QTest::newRow("fixture, into the last folder of a collection")
        << QString()
        << QStringLiteral(
               "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
               "<bookmark href=\"http://old/\"><title>old</title></bookmark>"
               "<folder><title>F</title><bookmark href=\"http://f/\"/></folder></xbel>");
}

// An empty path becomes that of fixture, written into dir.
static bool writeFixtureIfNone(QString *path, const QTemporaryDir &dir, const QByteArray &fixture)
{
    // path is read and written: a sample's path is left alone, an empty one is replaced. The
    // return value tells whether all of the fixture was written, and the callers stop on false.
    if (!path->isEmpty())
        return true;
    *path = dir.filePath(QStringLiteral("fixture.html"));
    QFile file(*path);
    return file.open(QIODevice::WriteOnly) && file.write(fixture) == fixture.size();
}

// The builder makes its bookmarks its own, quicker way: the saved collection
// must be byte for byte what the model's public operations make when used as
// the builder's steps say.
void ImportersTest::domBuilderSameAsModel()
{
    QFETCH(QString, path);
    QFETCH(QString, collection);
    QTemporaryDir dir;
    QVERIFY(writeFixtureIfNone(&path, dir, builderFixture));
    // Chooses where to import: the last folder directly under the root, or the root itself when
    // there is none. The same rule is applied to both documents, so their targets correspond.
    auto lastGroup = [](const QDomDocument &doc) {
        const QDomElement folder = doc.documentElement().lastChildElement(QStringLiteral("folder"));
        return VelBookmarkGroup(folder.isNull() ? doc.documentElement() : folder);
    };

    QDomDocument built;
    built.setContent(collection);
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(
            VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
        importer->setFileName(path);
        // The nodes of the tree, without the fields of the additional info:
        // those have a test of their own.
        VelBookmarkDomBuilder builder(lastGroup(built), nullptr);
        // The builder is the context object, so the connection ends with it. A null info takes the
        // place of the real one, as the reference below is made without it.
        connect(importer.get(), &VelBookmarkImporterBase::newBookmark, &builder,
            [&](const QString &text, const QString &url, const QString &) {
                builder.newBookmark(text, url, QString());
            });
        connect(importer.get(), &VelBookmarkImporterBase::newFolder, &builder,
            [&](const QString &text, bool open, const QString &) {
                builder.newFolder(text, open, QString());
            });
        connect(importer.get(), &VelBookmarkImporterBase::newSeparator, &builder,
            &VelBookmarkDomBuilder::newSeparator);
        connect(importer.get(), &VelBookmarkImporterBase::endFolder, &builder,
            &VelBookmarkDomBuilder::endFolder);
        importer->parse();
    }

    QDomDocument reference;
    reference.setContent(collection);
    // Stands in the place of the builder's own bookkeeping: the bottom entry is the target and the
    // last one is the folder now open.
    QVector<VelBookmarkGroup> stack { lastGroup(reference) };
    std::unique_ptr<VelBookmarkImporterBase> importer(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    importer->setFileName(path);
    connect(importer.get(), &VelBookmarkImporterBase::newBookmark,
        [&](const QString &text, const QString &url, const QString &) {
            // addBookmark's steps without its icon, which would be empty.
            QDomElement element = reference.createElement(QStringLiteral("bookmark"));
            // The new element is put into the tree first and gets its URL and title afterwards.
            // setUrlText takes the text as the file had it, so URLs that QUrl would rewrite, such
            // as the one with capitals in its host, stay comparable.
            VelBookmark entry = stack.last().addBookmark(VelBookmark(element));
            entry.setUrlText(url);
            entry.setFullText(text);
        });
    connect(importer.get(), &VelBookmarkImporterBase::newFolder,
        [&](const QString &text, bool open, const QString &) {
            VelBookmarkGroup folder = stack.last().createNewFolder(text);
            QDomElement element = folder.internalElement();
            // Written for open folders too, since the builder sets "folded" in both cases.
            element.setAttribute(
                QStringLiteral("folded"), open ? QStringLiteral("no") : QStringLiteral("yes"));
            stack.append(folder);
        });
    connect(importer.get(), &VelBookmarkImporterBase::newSeparator,
        [&] { stack.last().createNewSeparator(); });
    connect(importer.get(), &VelBookmarkImporterBase::endFolder, [&] {
        // The end of the file's outer list must not remove the target, or later entries would have
        // no group to go to.
        if (stack.size() > 1)
            stack.removeLast();
    });
    importer->parse();

    // Two trees that both stayed empty would be equal, so this makes sure that something was
    // imported.
    QVERIFY(!built.elementsByTagName(QStringLiteral("bookmark")).isEmpty());
    // Split into lines so that a failure names the first line that differs instead of printing two
    // whole documents.
    QCOMPARE(built.toByteArray(1).split('\n'), reference.toByteArray(1).split('\n'));
}

// A file that crosses every batch edge somewhere: nesting beyond the limit,
// toolbar folders (the second made a plain one), separators, empty folders,
// tags, descriptions, a folder closed at the end of the file's events, and
// entries after a stray end.
static QByteArray batchFixture()
{
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                      "<DL><p>\n";
    // Appends bookmark i with a mix of extras that depends on its number: tags for multiples of 3,
    // a keyword for multiples of 4, a description line for multiples of 5. Bookmark 0 has all
    // three, 5 only the description, 1 none. Neighbouring events thus differ, and an extra given
    // to the wrong entry shows.
    auto bookmark = [&](int i) {
        html += "<DT><A HREF=\"http://e.example/" + QByteArray::number(i) + "\" ADD_DATE=\""
            + QByteArray::number(1600000000 + i) + "\"" + (i % 3 ? "" : " TAGS=\"a,b\"")
            + (i % 4 ? "" : " SHORTCUTURL=\"k\"") + ">B" + QByteArray::number(i) + "</A>\n";
        if (i % 5 == 0)
            html += "<DD>about " + QByteArray::number(i) + "\n";
    };
    for (int i = 0; i < 6; ++i)
        bookmark(i);
    html += "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">bar</H3>\n<DL><p>\n";
    bookmark(6);
    html += "</DL><p>\n<HR>\n<DT><H3>empty</H3>\n<DL><p>\n</DL><p>\n";
    // Goes three folders beyond the limit even when the target is the root. Each level has a
    // bookmark and a separator ahead of its sub-folder, and the loop after this one adds a
    // bookmark behind it before closing.
    for (int level = 0; level < VelBookmark::MaxNestingDepth + 3; ++level) {
        html += "<DT><H3 FOLDED ADD_DATE=\"5\" LAST_MODIFIED=\"6\">deep "
            + QByteArray::number(level) + "</H3>\n<DL><p>\n";
        bookmark(100 + level);
        html += "<HR>\n";
    }
    for (int level = 0; level < VelBookmark::MaxNestingDepth + 3; ++level) {
        bookmark(200 + level);
        html += "</DL><p>\n";
    }
    html += "<DT><H3 ADD_DATE=\"1\" personal_toolbar_folder=\"TRUE\">second bar</H3>\n<DL><p>\n";
    // Folders open after 301, 308, 315, 322, 329 and 336 and close after 308, 319 and 330; F308
    // closes at once and stays empty. Three remain open at the end. With "second bar" and the
    // file's own list that makes the five closing tags written below, so changing these numbers
    // means changing that count.
    for (int i = 300; i < 340; ++i) {
        bookmark(i);
        if (i % 7 == 0)
            html += "<DT><H3>F" + QByteArray::number(i) + "</H3>\n<DL><p>\n";
        if (i % 11 == 0)
            html += "</DL><p>\n";
    }
    // The folders the loop left open, the toolbar folder, and the list of the
    // file itself: entries after it are kept, with a warning.
    for (int i = 0; i < 5; ++i)
        html += "</DL><p>\n";
    // From here on the outer list is closed, so everything is stray. The folder "last" has to come
    // out whole, and the final </DL> is one more than needed.
    bookmark(400);
    html += "<DT><H3>last</H3>\n<DL><p>\n";
    bookmark(401);
    html += "</DL><p>\n</DL><p>\n";
    return html;
}

void ImportersTest::domBuilderBatches_data()
{
    addBuilderFileRows();
    QTest::newRow("fixture, into a folder of a collection with a toolbar")
        << QString()
        << QStringLiteral("<xbel><folder toolbar=\"yes\"><title>mine</title></folder>"
                          "<folder><title>F</title><bookmark href=\"http://f/\"/></folder></xbel>");
}

// Large imports make their nodes on other threads, batch after batch: the
// tree, the report and the warnings must be those of the plain path, for
// batches that end anywhere, and complete once parse() returns.
void ImportersTest::domBuilderBatches()
{
    // First imports on the plain path to get a reference, then with several batch sizes, and
    // compares the tree and the report each time. Small, uneven sizes move the batch edges to
    // different events of the same file.
    QFETCH(QString, path);
    QFETCH(QString, collection);
    // Has to be read before the next step, which fills in an empty path. Only the generated
    // fixture has events after its end, so only it may announce the warning.
    const bool stray = path.isEmpty();
    QTemporaryDir dir;
    QVERIFY(writeFixtureIfNone(&path, dir, batchFixture()));
    // One complete import into a fresh copy of the collection. It returns the serialized tree and
    // hands out the report, and it announces the warning anew on each call, since an announcement
    // covers one message.
    auto import = [&](int plainEvents, int batchEvents, QString *report) {
        VelDomBuilderBatches::setSizes(plainEvents, batchEvents);
        QDomDocument doc;
        doc.setContent(collection);
        const QDomElement last = doc.documentElement().lastChildElement(QStringLiteral("folder"));
        VelNSBookmarkImporterImpl importer;
        importer.setFileName(path);
        VelBookmarkDomBuilder builder(
            VelBookmarkGroup(last.isNull() ? doc.documentElement() : last), nullptr);
        builder.connectImporter(&importer);
        if (stray)
            QTest::ignoreMessage(QtWarningMsg,
                "m_stack is empty. This should not happen when importing a valid bookmarks "
                "file!");
        // The report is taken, and the document written out, right after parse(): no event loop
        // runs in between, so work left for later would be missing from both.
        importer.parse();
        *report = importer.report().toText();
        // Read while the builder still lives.
        return doc.toByteArray(1);
    };
    QString plainReport;
    // With the largest int as plainEvents the number of events never reaches the limit, which
    // keeps the whole file on the plain path.
    const QByteArray plain = import(std::numeric_limits<int>::max(), 1, &plainReport);
    const QList<QPair<int, int>> sizes = { { 1, 1 }, { 1, 2 }, { 2, 3 }, { 3, 5 }, { 1, 64 } };
    for (const auto &size : sizes) {
        QString report;
        const QByteArray batched = import(size.first, size.second, &report);
        QCOMPARE(batched.split('\n'), plain.split('\n'));
        QCOMPARE(report, plainReport);
    }
    // The sizes are set through a static function and outlast this test. Without this call later
    // imports in the process would run with the last pair, 1 and 64.
    VelDomBuilderBatches::setSizes(0, 0);
    if (stray) {
        // These two keep the fixture honest: it must really contain a toolbar folder and really
        // pass the nesting limit, or the comparisons above would prove less than they seem to.
        QVERIFY(plain.contains("toolbar=\"yes\""));
        QVERIFY(plainReport.contains(QLatin1String("folder beyond the nesting limit")));
    }
}

void ImportersTest::nsDefaultLocation()
{
    VelNSBookmarkImporterImpl importer;
    const QString expected = QDir::homePath() + QStringLiteral("/.netscape/bookmarks.html");
    QCOMPARE(importer.findDefaultLocation(false), expected);
    QCOMPARE(importer.findDefaultLocation(true), expected);
}

void ImportersTest::mozillaDefaultLocation_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<int>("acceptMode");
    QTest::newRow("open") << false << int(QFileDialog::AcceptOpen);
    QTest::newRow("save") << true << int(QFileDialog::AcceptSave);
}

// findDefaultLocation opens a file dialog and waits for it, so the closer has to be armed
// beforehand. It notes how the dialog was set up and then rejects it, and a rejected dialog must
// give an empty path.
void ImportersTest::mozillaDefaultLocation()
{
    QFETCH(bool, forSaving);
    QFETCH(int, acceptMode);
    // The directory has to exist, as a file dialog does not open in one that doesn't.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.mozilla"));
    VelMozillaBookmarkImporterImpl importer;
    QString directory;
    QStringList filters;
    // Neither of the two accept modes, so the check below fails if no file dialog appeared.
    int mode = -1;
    closeNextModal([&](QWidget *widget) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            mode = dialog->acceptMode();
        }
    });
    QCOMPARE(importer.findDefaultLocation(forSaving), QString());
    QCOMPARE(mode, acceptMode);
    QCOMPARE(directory, QDir::homePath() + QStringLiteral("/.mozilla"));
    QCOMPARE(filters, QStringList { QStringLiteral("HTML Files (*.html)") });
}

void ImportersTest::factoryTypes()
{
    for (const QString &type : { QStringLiteral("netscape"), QStringLiteral("mozilla") }) {
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
        QVERIFY(importer);
        QVERIFY(importer->fileName().isEmpty());
        QVERIFY(!importer->parent());
        // The mozilla importer has to be of the Mozilla class and the netscape one must not be.
        // The cast after this one succeeds for both, as the Mozilla class derives from the
        // Netscape one.
        QCOMPARE(qobject_cast<VelMozillaBookmarkImporterImpl *>(importer.get()) != nullptr,
            type == QLatin1String("mozilla"));
        QVERIFY(qobject_cast<VelNSBookmarkImporterImpl *>(importer.get()));
    }
    // Type names are matched exactly: other letter case, a trailing space or a null string gives
    // no importer.
    for (const QString &type : { QStringLiteral("Netscape"), QStringLiteral("MOZILLA"), QString(),
             QStringLiteral("netscape ") })
        QVERIFY(!VelBookmarkImporterBase::factory(type));
}

static const char exportHead[]
    = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<!-- This file was generated by Tarn -->\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n"
      "<H1>Bookmarks</H1>\n"
      "<DL><p>\n";

// Exports group as UTF-8 over an existing file and returns what was written.
static QByteArray exportUtf8(const QTemporaryDir &dir, const VelBookmarkGroup &group)
{
    // The old file is needed, because the exporter refuses to write where none exists. It has
    // writeFile's default name, so callers can find the result as "bookmarks.html" in dir.
    const QString path = writeFile(dir, "old");
    VelNSBookmarkExporterImpl exporter(path);
    exporter.setUtf8(true);
    exporter.write(group);
    return readFile(path);
}

// Times and the toolbar flag that browser importers pass on in the
// additional info become the library's own metadata; the info is kept as it
// came.
void ImportersTest::domBuilderBrowserInfo_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("visited");
    QTest::addColumn<bool>("toolbar");
    // What stays in "netscapeinfo": each stored time is kept once, as metadata.
    QTest::addColumn<QString>("kept");

    const QString plain = QStringLiteral("<xbel/>");
    QTest::newRow("times") << plain
                           << QStringLiteral(" ADD_DATE=\"1484871892\" LAST_VISIT=\"1655526400\"")
                           << QStringLiteral("1484871892") << QStringLiteral("1655526400") << false
                           << QString();
    // The names are recognized in any case and without quotes. Both times leave the kept text, and
    // what remains is written with one leading space.
    QTest::newRow("lower case, unquoted, other attributes")
        << plain << QStringLiteral("last_modified=3 add_date=7 X=\"y\"") << QStringLiteral("7")
        << QString() << false << QStringLiteral(" X=\"y\"");
    // The first ADD_DATE is stored, and the second is dropped rather than kept, or an export would
    // write the attribute twice.
    QTest::newRow("a time twice, the first stored")
        << plain << QStringLiteral(" ADD_DATE=\"5\" LAST_MODIFIED=\"8\" ADD_DATE=\"6\"")
        << QStringLiteral("5") << QString() << false << QString();
    // Values that are no valid times are not stored, and the text then stays as it was.
    const QString notTimes = QStringLiteral(" ADD_DATE=\"soon\" LAST_VISIT=\"-5\"");
    QTest::newRow("not times") << plain << notTimes << QString() << QString() << false << notTimes;
    // Because of the "<b>" the text is no attribute list at all, so even its well-formed ADD_DATE
    // must not be used.
    const QString notPlain = QStringLiteral("ADD_DATE=\"1\" <b>");
    QTest::newRow("no plain attribute list")
        << plain << notPlain << QString() << QString() << false << notPlain;
    const QString toolbar = QStringLiteral(" PERSONAL_TOOLBAR_FOLDER=\"true\"");
    QTest::newRow("toolbar folder")
        << plain << toolbar << QString() << QString() << true << toolbar;
    // A collection has one toolbar folder, and the one already there keeps its place. The flag
    // stays in the kept text all the same.
    QTest::newRow("toolbar folder, collection has one")
        << QStringLiteral("<xbel><folder toolbar=\"yes\"><title>mine</title></folder></xbel>")
        << toolbar << QString() << QString() << false << toolbar;
}

void ImportersTest::domBuilderBrowserInfo()
{
    QFETCH(QString, existing);
    QFETCH(QString, info);
    QFETCH(QString, added);
    QFETCH(QString, visited);
    QFETCH(bool, toolbar);
    QFETCH(QString, kept);
    QDomDocument doc = VelTest::parseXml(existing);
    VelBookmarkGroup root(doc.documentElement());
    {
        VelBookmarkDomBuilder builder(root, nullptr);
        // Folder and bookmark get the same info, so one set of expected values serves for both.
        // The entry named "plain" has none and is the counter-check further down.
        builder.newFolder(QStringLiteral("F"), false, info);
        builder.newBookmark(QStringLiteral("b"), QStringLiteral("http://b/"), info);
        builder.newBookmark(QStringLiteral("plain"), QStringLiteral("http://p/"), QString());
        builder.endFolder();
    }
    // The imported folder comes last in the document, behind the "mine" folder that one row starts
    // with.
    const QDomNodeList folders = doc.elementsByTagName(QStringLiteral("folder"));
    const VelBookmarkGroup folder(folders.at(folders.size() - 1).toElement());
    const VelBookmark bookmark = folder.first();
    QCOMPARE(folder.isToolbarGroup(), toolbar);
    if (existing.contains(QLatin1String("toolbar")))
        QCOMPARE(VelBookmarkGroup(root.findToolbar()).fullText(), QStringLiteral("mine"));
    for (const VelBookmark &entry : { VelBookmark(folder), bookmark }) {
        QCOMPARE(entry.internalElement().attribute(QStringLiteral("netscapeinfo")), kept);
        QCOMPARE(
            entry.internalElement().hasAttribute(QStringLiteral("netscapeinfo")), !kept.isEmpty());
        QCOMPARE(entry.metaDataItem(QStringLiteral("time_added")), added);
        QCOMPARE(entry.metaDataItem(QStringLiteral("time_visited")), visited);
    }
    // An entry without info gets no metadata of the library's, as before.
    QVERIFY(folder.next(bookmark).metaData(LibraryOwnerUri, false).isNull());

    // The HTML export writes each time once, from the metadata or as kept
    // (markup in the info is not exported at all).
    if (info.contains(QLatin1Char('<')))
        return;
    QTemporaryDir dir;
    const QByteArray html = exportUtf8(dir, root);
    // Counted in capitals, as kept names may be in small letters. Folder and bookmark carry the
    // same info, so a name present in it must appear twice in the file. Three or four would mean
    // that a time went out both from the metadata and from the kept text.
    for (const char *name : { "ADD_DATE=", "LAST_VISIT=" }) {
        const int perEntry = info.contains(QLatin1String(name), Qt::CaseInsensitive) ? 1 : 0;
        QCOMPARE(html.toUpper().count(name), 2 * perEntry);
    }
    if (!added.isEmpty())
        QCOMPARE(html.count("ADD_DATE=\"" + added.toLatin1() + '"'), 2);
    if (!visited.isEmpty())
        QCOMPARE(html.count("LAST_VISIT=\"" + visited.toLatin1() + '"'), 2);
}

// Compares the complete file, so any change in spacing or line breaks shows. Folder F has no
// "folded" attribute and is written as FOLDED. The info of i begins with a space and that of O
// does not, yet one space separates the attributes in both.
void ImportersTest::nsExportLayout()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("F"));
    folder.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b/")), QString());
    root.createNewSeparator();
    VelBookmarkGroup open = root.createNewFolder(QStringLiteral("O"));
    open.internalElement().setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    VelBookmark info
        = open.addBookmark(QStringLiteral("i"), QUrl(QStringLiteral("http://i/")), QString());
    info.internalElement().setAttribute(
        QStringLiteral("netscapeinfo"), QStringLiteral(" ADD_DATE=\"7\""));
    open.internalElement().setAttribute(
        QStringLiteral("netscapeinfo"), QStringLiteral("LAST_MODIFIED=\"8\""));

    QTemporaryDir dir;
    QCOMPARE(exportUtf8(dir, root),
        QByteArray(exportHead)
            + "<DT><H3 FOLDED >F</H3>\n<DL><P>\n<DT><A HREF=\"http://b/\">b</A>\n</DL><P>\n"
              "<HR>\n"
              "<DT><H3 LAST_MODIFIED=\"8\">O</H3>\n<DL><P>\n"
              "<DT><A HREF=\"http://i/\" ADD_DATE=\"7\">i</A>\n</DL><P>\n"
              "</DL><P>\n");
}

// A null group has to give the same file as an empty one: the head and the closing list.
void ImportersTest::nsExportEmptyGroup()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    QTemporaryDir dir;
    QCOMPARE(exportUtf8(dir, VelBookmarkGroup(doc.documentElement())),
        QByteArray(exportHead) + "</DL><P>\n");
    QCOMPARE(exportUtf8(dir, VelBookmarkGroup()), QByteArray(exportHead) + "</DL><P>\n");
}

void ImportersTest::nsExportEscaping()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(QStringLiteral("Fish & <chips> \"x\" 'y'"),
        QUrl(QStringLiteral("http://example.com/a?b=1&c=2")), QString());
    // Quotes and angle brackets everywhere a URL can hold them.
    root.addBookmark(QStringLiteral("evil"),
        QUrl(QStringLiteral("http://us\"er:p<w>@example.com/\"><script>x</script>"
                            "?q=\"<b>\"#\"frag<i>\"")),
        QString());
    root.createNewFolder(QStringLiteral("a<b>&c"));
    QTemporaryDir dir;
    const QByteArray written = exportUtf8(dir, root);
    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.value(6),
        QByteArray("<DT><A HREF=\"http://example.com/a?b=1&amp;c=2\">"
                   "Fish &amp; &lt;chips&gt; &quot;x&quot; 'y'</A>"));
    const QByteArray evil = lines.value(7);
    QVERIFY2(evil.startsWith("<DT><A HREF=\"http://"), evil.constData());
    QVERIFY2(evil.endsWith("\">evil</A>"), evil.constData());
    // Cuts the URL out of the line: the 13 characters of <DT><A HREF=" in front and the 10 of
    // ">evil</A> behind. What is left must hold no character that could end the value or the tag.
    const QByteArray url = evil.mid(13, evil.size() - 13 - 10);
    QVERIFY2(!url.contains('"') && !url.contains('<') && !url.contains('>'), url.constData());
    QCOMPARE(lines.value(8), QByteArray("<DT><H3 FOLDED >a&lt;b&gt;&amp;c</H3>"));
    // Read back, the URL is the same.
    const QStringList events
        = importEvents(QStringLiteral("mozilla"), dir.filePath(QStringLiteral("bookmarks.html")));
    // section() from field 2 to the end keeps a URL whole even if it contains "|". Both sides are
    // compared as QUrl, since the text may be encoded differently.
    QCOMPARE(QUrl(events.value(1).section(QLatin1Char('|'), 2)),
        VelBookmark(root.next(root.first()).internalElement()).url());
}

// The HREF values of an HTML file as an outside parser (Python's) reads them,
// one JSON string a line.
static QStringList hrefsByPython(const QString &path)
{
    // The system's interpreter: a user's shims may need the real home.
    QString python = QStringLiteral("/usr/bin/python3");
    // Falls back to the search path. If there is no interpreter, the returned text makes the
    // calling test fail and tells why.
    if (!QFileInfo(python).isExecutable())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return { QStringLiteral("no python3") };
    QProcess process;
    process.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import html.parser, json, sys\n"
                           "class P(html.parser.HTMLParser):\n"
                           "    def handle_starttag(self, tag, attrs):\n"
                           "        for name, value in attrs:\n"
                           "            if tag == 'a' and name == 'href':\n"
                           "                print(json.dumps(value))\n"
                           "p = P(convert_charrefs=True)\n"
                           "p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                           "p.close()\n"),
            path });
    // False when the process did not start or took longer than 30 seconds. The error output is
    // returned as if it were a URL, so that it shows up in the failed comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return { QString::fromUtf8(process.readAllStandardError()) };
    QStringList hrefs;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // fromJson is given an array because a bare string is not accepted as a document by Qt 5.
        // json.dumps escapes line breaks, so one URL can't spread over two lines.
        if (!line.isEmpty())
            hrefs << QJsonDocument::fromJson("[" + line + "]").array().at(0).toString();
    }
    return hrefs;
}

// URLs holding what HTML reads as markup or references: the export escapes
// them, and both the library's importer and an outside parser read back the
// text that was stored.
void ImportersTest::nsExportUrlText_data()
{
    QTest::addColumn<QString>("url");
    auto row = [](const char *url) { QTest::newRow(url) << QString::fromUtf8(url); };
    row("http://x/?a=1&not=3&copy=4");
    // The stored text itself contains "&amp;". The export has to escape its "&" again; otherwise a
    // reader would give back "a&b". The row with "&#38;" tests the same for a numeric reference.
    row("http://x/?q=a&amp;b");
    row("http://x/?q=\"quoted\"&lt=<b>&gt");
    row("http://x/?q=%s&x=&#38;");
    row("javascript:alert('&')");
}

void ImportersTest::nsExportUrlText()
{
    QFETCH(QString, url);
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("xbel")));
    VelBookmarkGroup root(doc.documentElement());
    // The bookmark is added with an empty QUrl and gets its text afterwards, since a detour
    // through QUrl could change the characters under test. The second copy sits in a folder, so
    // nested entries are covered too.
    root.addBookmark(QStringLiteral("t"), QUrl(), QString()).setUrlText(url);
    root.createNewFolder(QStringLiteral("f"))
        .addBookmark(QStringLiteral("u"), QUrl(), QString())
        .setUrlText(url);
    QTemporaryDir dir;
    exportUtf8(dir, root);
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    QCOMPARE(hrefsByPython(path), QStringList({ url, url }));
    // Compared without stripping the info, so an unexpected extra attribute in the export fails
    // the test as well.
    QCOMPARE(importEvents(QStringLiteral("mozilla"), path),
        QStringList({ QStringLiteral("B|t|") + url, QStringLiteral("F|f|0"),
            QStringLiteral("B|u|") + url, QStringLiteral("E"), QStringLiteral("E") }));
}

// Info is written into the tag as it stands or left out entirely; there is no partial repair. Text
// that would end the tag, leaves a quote open, contains angle brackets or names an event handler
// is refused.
void ImportersTest::nsExportExtraAttributes_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("written");
    QTest::newRow("dates") << " ADD_DATE=\"1\" LAST_MODIFIED=\"2\"" << true;
    QTest::newRow("valueless and unquoted") << " FOLDED PERSONAL_TOOLBAR_FOLDER=true" << true;
    QTest::newRow("single quotes") << " ICON='data:image/png;base64,AAA='" << true;
    QTest::newRow("ends the tag") << "><script>alert(1)</script" << false;
    QTest::newRow("open quote") << " ADD_DATE=\"1" << false;
    QTest::newRow("angle bracket in a value") << " X=\"<b>\"" << false;
    QTest::newRow("event handler") << " onmouseover=\"alert(1)\"" << false;
    QTest::newRow("event handler, upper case") << " ONCLICK=x" << false;
}

void ImportersTest::nsExportExtraAttributes()
{
    QFETCH(QString, info);
    QFETCH(bool, written);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmark bookmark
        = root.addBookmark(QStringLiteral("b"), QUrl(QStringLiteral("http://b/")), QString());
    bookmark.internalElement().setAttribute(QStringLiteral("netscapeinfo"), info);
    if (!written)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Not exporting the extra attributes")));
    QTemporaryDir dir;
    const QByteArray line = exportUtf8(dir, root).split('\n').value(6);
    const QByteArray expected
        = "<DT><A HREF=\"http://b/\"" + (written ? info.toUtf8() : QByteArray()) + ">b</A>";
    QCOMPARE(line, expected);
}

// What browsers import beyond titles and URLs: times, the toolbar folder,
// descriptions and inline icons, each attribute once, HREF first and FOLDED
// first.
void ImportersTest::nsExportBrowserAttributes()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup bar = root.createNewFolder(QStringLiteral("Bar"));
    // The toolbar flag is given twice, as the folder's own attribute and in the kept info, but
    // must come out once. The time comes from the metadata and LAST_MODIFIED from the info.
    QDomElement barElement = bar.internalElement();
    barElement.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    barElement.setAttribute(QStringLiteral("folded"), QStringLiteral("no"));
    barElement.setAttribute(QStringLiteral("netscapeinfo"),
        QStringLiteral(" LAST_MODIFIED=\"11\" PERSONAL_TOOLBAR_FOLDER=\"true\""));
    bar.setMetaDataItem(QStringLiteral("time_added"), QStringLiteral("10"));
    bar.setDescription(QStringLiteral("folder & notes"));
    VelBookmark a = bar.addBookmark(QStringLiteral("a"), QUrl(QStringLiteral("http://a/")),
        QStringLiteral("data:image/png;base64,AAAA"));
    a.setMetaDataItem(QStringLiteral("time_added"), QStringLiteral("12"));
    a.setMetaDataItem(QStringLiteral("time_visited"), QStringLiteral("13"));
    a.setDescription(QStringLiteral("a <b>"));
    // Conflicts with the metadata on purpose: the export must write 12, not 1, as ADD_DATE and
    // still keep SHORTCUTURL.
    a.internalElement().setAttribute(
        QStringLiteral("netscapeinfo"), QStringLiteral(" ADD_DATE=\"1\" SHORTCUTURL=\"k\""));
    // A theme icon means nothing to a browser; a time that is no number is
    // left out.
    VelBookmark themed = bar.addBookmark(QStringLiteral("themed"),
        QUrl(QStringLiteral("http://t/")), QStringLiteral("internet-web-browser"));
    themed.setMetaDataItem(QStringLiteral("time_added"), QStringLiteral("yesterday"));
    // An icon address with quotes and angle brackets is left out of the export, although it is a
    // data URL.
    root.addBookmark(QStringLiteral("odd icon"), QUrl(QStringLiteral("http://o/")),
        QStringLiteral("data:image/svg+xml,<svg onload=\"x\"/>"));
    // Only the collection's toolbar folder is written as the toolbar.
    VelBookmarkGroup other = root.createNewFolder(QStringLiteral("Other"));
    other.internalElement().setAttribute(
        QStringLiteral("netscapeinfo"), QStringLiteral("PERSONAL_TOOLBAR_FOLDER=\"true\""));

    QTemporaryDir dir;
    QCOMPARE(exportUtf8(dir, root),
        QByteArray(exportHead)
            + "<DT><H3 ADD_DATE=\"10\" PERSONAL_TOOLBAR_FOLDER=\"true\" "
              "LAST_MODIFIED=\"11\">Bar</H3>\n"
              "<DD>folder &amp; notes\n"
              "<DL><P>\n"
              "<DT><A HREF=\"http://a/\" ADD_DATE=\"12\" LAST_VISIT=\"13\""
              " ICON=\"data:image/png;base64,AAAA\" SHORTCUTURL=\"k\">a</A>\n"
              "<DD>a &lt;b&gt;\n"
              "<DT><A HREF=\"http://t/\">themed</A>\n"
              "</DL><P>\n"
              "<DT><A HREF=\"http://o/\">odd icon</A>\n"
              "<DT><H3 FOLDED >Other</H3>\n<DL><P>\n</DL><P>\n"
              "</DL><P>\n");
}

// Without setUtf8(true) the exporter writes in the locale's encoding and has to name it in the
// META line. The import runs while the same codec is set, and the codec is put back before the
// first check that could leave the function.
void ImportersTest::nsExportLocaleCharset()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(QStringLiteral("Caf\u00e9"), QUrl(QStringLiteral("http://x/")), QString());
    QTemporaryDir dir;
    const QString path = writeFile(dir, "old");
    QTextCodec *const saved = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    VelNSBookmarkExporterImpl exporter(path);
    exporter.write(root);
    const QStringList events = importEvents(QStringLiteral("netscape"), path);
    QTextCodec::setCodecForLocale(saved);
    const QByteArray written = readFile(path);
    QVERIFY(written.contains(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">\n"));
    QVERIFY(written.contains("<DT><A HREF=\"http://x/\">Caf\xe9</A>\n"));
    QCOMPARE(events, ev({ "B|Caf\xc3\xa9|http://x/", "E" }));
}

// With no file at the path, the exporter is expected to show a message and write nothing. The last
// check lists the whole directory, so a stray backup or temporary file would be found too.
void ImportersTest::nsExportMissingDestination()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    QString title;
    QString text;
    // Armed before write(), which blocks while the message box is open. title and text are
    // captured by reference and stay empty if another kind of window appears.
    closeNextModal([&](QWidget *widget) {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            title = box->windowTitle();
            text = box->text();
        }
    });
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelNSBookmarkExporterImpl exporter(path);
    exporter.write(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(title, QStringLiteral("Netscape not found"));
    QCOMPARE(text,
        QStringLiteral(
            "Could not find %1. Netscape is probably not installed. Aborting the export.")
            .arg(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void ImportersTest::nsExportTwice()
{
    QDomDocument doc;
    VelBookmarkGroup root = sampleCollection(doc);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "the browser's own file");
    // The first run keeps the file it finds as ".beforeorv". The second finds the library's own
    // export at the path, and it must not replace the kept original with that.
    for (int run = 0; run < 2; ++run) {
        VelNSBookmarkExporterImpl exporter(path);
        exporter.setUtf8(true);
        exporter.write(root);
        QCOMPARE(
            readFile(path + QStringLiteral(".beforeorv")), QByteArray("the browser's own file"));
        QVERIFY(readFile(path).startsWith(exportHead));
    }
}

void ImportersTest::nsRoundTrip_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::newRow("UTF-8") << true;
    QTest::newRow("locale") << false;
}

void ImportersTest::nsRoundTrip()
{
    QFETCH(bool, utf8);
    QDomDocument doc;
    VelBookmarkGroup root = sampleCollection(doc);
    // The walk does not include the end of the file's outer list, so its "E" is added here. The
    // nine events of the sample and this one make ten; the count fails if the sample or the walk
    // loses an entry.
    QStringList expected;
    expectedEvents(root, expected);
    expected << QStringLiteral("E");
    QCOMPARE(expected.size(), 10);

    QTemporaryDir dir;
    const QString path = writeFile(dir, "old");
    VelNSBookmarkExporterImpl exporter(path);
    exporter.setUtf8(utf8);
    exporter.write(root);
    // The mozilla type reads undeclared files as UTF-8 and the netscape type goes with the locale
    // export. The info is not stripped: the sample sets none, so none may appear.
    QCOMPARE(importEvents(utf8 ? QStringLiteral("mozilla") : QStringLiteral("netscape"), path),
        expected);

    // And through the DOM builder into a collection of its own.
    QDomDocument copy;
    copy.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup copyRoot(copy.documentElement());
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(
        utf8 ? QStringLiteral("mozilla") : QStringLiteral("netscape")));
    importer->setFileName(path);
    VelBookmarkDomBuilder builder(copyRoot, nullptr);
    builder.connectImporter(importer.get());
    importer->parse();
    QStringList again;
    expectedEvents(copyRoot, again);
    // Without the last "E" again, since the walk over the rebuilt tree doesn't produce it either.
    QCOMPARE(again, expected.mid(0, expected.size() - 1));
}

// The moc output is included after this line because classes with Q_OBJECT are defined in this
// .cpp file; without it their meta-object code would be missing at link time.
VELTEST_MAIN(ImportersTest)

#include "tst_importers.moc"
