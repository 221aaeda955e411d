#include "eventrecorder.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velbookmarkimporterbase.h>

#include <QDomDocument>

// An importer that emits a fixed list of events, written as EventRecorder
// writes them down.
class ScriptedImporter : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    explicit ScriptedImporter(const QStringList &script = QStringList())
        : script(script)
    {
    }
    void parse() override
    {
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

static QStringList ev(std::initializer_list<const char *> events)
{
    QStringList list;
    for (const char *e : events)
        list << QString::fromUtf8(e);
    return list;
}

static const char strayWarning[] =
    "m_stack is empty. This should not happen when importing a valid bookmarks file!";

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
};

void ImportersTest::signalForwards()
{
    const QStringList script = {QStringLiteral("F|A|1"), QStringLiteral("B|x|http://x/|info"),
                                QStringLiteral("S"), QStringLiteral("E"),
                                QStringLiteral("F|C|0"), QStringLiteral("E")};
    ScriptedImporter source(script);
    ScriptedImporter forwarder;
    forwarder.setupSignalForwards(&source, &forwarder);
    EventRecorder direct;
    EventRecorder forwarded;
    direct.connectTo(&source);
    forwarded.connectTo(&forwarder);
    source.parse();
    QCOMPARE(direct.events.size(), script.size());
    QCOMPARE(forwarded.events, direct.events);
    QCOMPARE(forwarded.events.at(1), QStringLiteral("B|x|http://x/|info:info"));
}

void ImportersTest::domBuilderAttributes_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("folded");
    QTest::newRow("open, no info") << true << QString() << QStringLiteral("no");
    QTest::newRow("folded, with info") << false << QStringLiteral("ADD_DATE=\"1\"")
                                       << QStringLiteral("yes");
}

void ImportersTest::domBuilderAttributes()
{
    QFETCH(bool, open);
    QFETCH(QString, info);
    QFETCH(QString, folded);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel><bookmark href=\"http://old/\"><title>old</title></bookmark></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    {
        VelBookmarkDomBuilder builder(root, nullptr);
        builder.newFolder(QStringLiteral("A"), open, info);
        builder.newBookmark(QStringLiteral("x"), QStringLiteral("http://example.com/a b"), info);
        builder.endFolder();
    }
    QCOMPARE(treeOf(root), QStringLiteral("old,A[x]"));
    const QDomElement folder = root.next(root.first()).internalElement();
    QCOMPARE(folder.tagName(), QStringLiteral("folder"));
    QVERIFY(folder.hasAttribute(QStringLiteral("netscapeinfo")));
    QCOMPARE(folder.attribute(QStringLiteral("netscapeinfo")), info);
    QCOMPARE(folder.attribute(QStringLiteral("folded")), folded);
    const QDomElement bookmark = folder.firstChildElement(QStringLiteral("bookmark"));
    QCOMPARE(bookmark.attribute(QStringLiteral("href")), QStringLiteral("http://example.com/a%20b"));
    QVERIFY(bookmark.hasAttribute(QStringLiteral("netscapeinfo")));
    QCOMPARE(bookmark.attribute(QStringLiteral("netscapeinfo")), info);
}

void ImportersTest::domBuilderBrokenStreams_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("warns");
    QTest::newRow("balanced plus the closing endFolder")
        << ev({"F|A|1", "B|x|u", "E", "S", "B|y|u", "E"})
        << QStringLiteral("A[x],-,y") << false;
    QTest::newRow("endFolder first")
        << ev({"E", "B|x|u", "S"}) << QStringLiteral("x,-") << true;
    QTest::newRow("items after a stray endFolder, warned once")
        << ev({"B|a|u", "E", "B|b|u", "F|C|1", "B|c|u", "E", "E", "B|d|u"})
        << QStringLiteral("a,b,C[c],d") << true;
    QTest::newRow("two closing endFolders")
        << ev({"B|a|u", "E", "E"}) << QStringLiteral("a") << true;
    QTest::newRow("folders left open")
        << ev({"F|A|1", "F|B|0", "B|x|u"}) << QStringLiteral("A[B[x]]") << false;
}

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

void ImportersTest::domBuilderTwoImportsAppend()
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    ScriptedImporter first(ev({"F|A|1", "B|a|u", "E", "E"}));
    ScriptedImporter second(ev({"B|b|u", "F|A|0", "E", "E"}));
    for (ScriptedImporter *importer : {&first, &second}) {
        VelBookmarkDomBuilder builder(root, nullptr);
        builder.connectImporter(importer);
        importer->parse();
    }
    QCOMPARE(treeOf(root), QStringLiteral("A[a],b,A[]"));
}

void ImportersTest::domBuilderNestingLimit_data()
{
    QTest::addColumn<int>("targetDepth");
    QTest::newRow("target at the top") << 0;
    QTest::newRow("target already nested") << 990;
}

void ImportersTest::domBuilderNestingLimit()
{
    QFETCH(int, targetDepth);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel/>"));
    VelBookmarkGroup target(doc.documentElement());
    for (int i = 0; i < targetDepth; ++i)
        target = target.createNewFolder(QStringLiteral("pre"));

    // Each folder holds a bookmark before its sub-folder and one after it.
    const int levels = VelBookmark::MaxNestingDepth + 5;
    VelBookmarkDomBuilder builder(target, nullptr);
    for (int i = 1; i <= levels; ++i) {
        builder.newFolder(QString::number(i), true, QString());
        builder.newBookmark(QStringLiteral("in") + QString::number(i), QStringLiteral("u"), QString());
    }
    for (int i = levels; i >= 1; --i) {
        builder.newBookmark(QStringLiteral("after") + QString::number(i), QStringLiteral("u"), QString());
        builder.endFolder();
    }
    builder.newBookmark(QStringLiteral("top"), QStringLiteral("u"), QString());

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
    QCOMPARE(bookmarks, 2 * levels + 1);
    // The folders beyond the limit gave their entries, in order, to the deepest one.
    const int lastBuilt = VelBookmark::MaxNestingDepth - targetDepth;
    QCOMPARE(deepest.fullText(), QString::number(lastBuilt));
    QStringList expected;
    for (int i = lastBuilt; i <= levels; ++i)
        expected << QStringLiteral("in") + QString::number(i);
    for (int i = levels; i >= lastBuilt; --i)
        expected << QStringLiteral("after") + QString::number(i);
    QCOMPARE(treeOf(deepest), expected.join(QLatin1Char(',')));
    QCOMPARE(target.next(target.first()).fullText(), QStringLiteral("top"));
}

void ImportersTest::domBuilderNullTarget()
{
    VelBookmarkDomBuilder builder(VelBookmarkGroup(), nullptr);
    builder.newFolder(QStringLiteral("A"), true, QString());
    builder.newBookmark(QStringLiteral("x"), QStringLiteral("u"), QString());
    builder.newSeparator();
    builder.endFolder();
    builder.endFolder();
}

VELTEST_MAIN(ImportersTest)

#include "tst_importers.moc"
