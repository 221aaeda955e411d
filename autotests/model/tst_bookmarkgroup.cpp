// Folders: navigation, editing, the toolbar search; addresses; the traverser.
#include <velbookmark.h>
#include <velbookmarkgroup.h>
#include <velbookmarkgrouptraverser.h>

#include "veltest.h"

namespace {

// Every element carrying attribute id=..., by id.
QDomElement byId(const QDomDocument &doc, const QString &id)
{
    // The pending elements are kept in a list used as a stack, so deeply nested documents cost no
    // call depth. takeLast() visits later siblings first, which makes no difference as long as ids
    // are unique.
    QVector<QDomElement> pending { doc.documentElement() };
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeLast();
        // An element without the attribute reads as an empty id. Asking for an empty id therefore
        // returns the root when it has none, and not a null element, so callers must handle the
        // empty case themselves.
        if (e.attribute(QStringLiteral("id")) == id)
            return e;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending.append(c);
    }
    return QDomElement();
}

// Lists the direct entries in the order in which first() and next() give them, so children such as
// "title" do not appear. An entry without an id leaves an empty place between the commas.
QString ids(const VelBookmarkGroup &group)
{
    QStringList list;
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b))
        list.append(b.internalElement().attribute(QStringLiteral("id")));
    return list.join(QLatin1Char(','));
}

// The shape used by several tests: children title, info, A, other tag, S.
const char mixedFolder[] = "<xbel><title>root</title><info/><bookmark id='A'/><other id='O'/>"
                           "<separator id='S'/></xbel>";

// Writes each callback down as text so that a test can compare the whole sequence. The list is
// never cleared here: a test that runs the same recorder twice has to empty it in between.
class Recorder : public VelBookmarkGroupTraverser
{
public:
    QStringList calls;
    void visit(const VelBookmark &b) override
    {
        calls.append(QLatin1String("visit(") + b.internalElement().attribute(QStringLiteral("id"))
            + QLatin1Char(')'));
    }
    void visitEnter(const VelBookmarkGroup &g) override
    {
        calls.append(QLatin1String("enter(") + g.internalElement().attribute(QStringLiteral("id"))
            + QLatin1Char(')'));
    }
    void visitLeave(const VelBookmarkGroup &g) override
    {
        calls.append(QLatin1String("leave(") + g.internalElement().attribute(QStringLiteral("id"))
            + QLatin1Char(')'));
    }
};

// A chain of depth folders built through the model; returns the deepest.
VelBookmarkGroup buildChain(QDomDocument &doc, int depth)
{
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    VelBookmarkGroup group(root);
    // Each level gets a separator first and then the folder that becomes the next level, so every
    // folder in the chain is entry 1 of its parent. The deepest folder is returned empty, and a
    // depth of 0 returns the root.
    for (int i = 0; i < depth; ++i) {
        group.createNewSeparator();
        group = group.createNewFolder(QString::number(i));
    }
    return group;
}

} // namespace

// As there are no members, each test starts from a document it builds itself. The slots fall into
// three parts: working with groups, addresses, and the traverser.
class TestBookmarkGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigation();
    void emptyAndNullGroups();
    void isOpen_data();
    void isOpen();
    void findToolbar_data();
    void findToolbar();
    void groupUrlList();
    void createNewFolder();
    void addBookmarkStructure();
    void addExistingBookmarkMoves();
    void moveBookmark_data();
    void moveBookmark();
    void moveIntoItselfIsRefused();
    void deleteBookmark();

    void address_data();
    void address();
    void detachedAddresses();
    void addressStrings_data();
    void addressStrings();
    void commonParent_data();
    void commonParent();

    void traverseOrder();
    void traverseEmptyAndNull();
    void traverseFolderRoot();
    void deepTree();
};

void TestBookmarkGroup::navigation()
{
    const QDomDocument doc = VelTest::parseXml(QLatin1String(mixedFolder));
    const VelBookmarkGroup group(doc.documentElement());
    const VelBookmark a(byId(doc, QStringLiteral("A")));
    const VelBookmark s(byId(doc, QStringLiteral("S")));
    QCOMPARE(group.first(), a);
    // The element "other" between the two is not an entry, so next() passes over it.
    QCOMPARE(group.next(a), s);
    QVERIFY(group.next(s).isNull());
    // Before A there are only "title" and "info", which are not entries, so there is no previous
    // one.
    QVERIFY(group.previous(a).isNull());
    QCOMPARE(group.previous(s), a);
    // Positions count entries only: title, info and "other" are left out, which gives A the index
    // 0 and S the index 1.
    QCOMPARE(group.indexOf(a), 0);
    QCOMPARE(group.indexOf(s), 1);
    // An element that is in the group but is not an entry has no index, and neither has a null
    // handle. Both give -1.
    QCOMPARE(group.indexOf(VelBookmark(byId(doc, QStringLiteral("O")))), -1);
    QCOMPARE(group.indexOf(VelBookmark()), -1);
    // next() walks current's own siblings whatever group it is called on.
    QCOMPARE(VelBookmarkGroup().next(a), s);
    // The flag chooses the direction: from "other", true leads forward to S and false back to A.
    QCOMPARE(
        group.nextKnownTag(byId(doc, QStringLiteral("O")), true), byId(doc, QStringLiteral("S")));
    QCOMPARE(
        group.nextKnownTag(byId(doc, QStringLiteral("O")), false), byId(doc, QStringLiteral("A")));
    QVERIFY(group.nextKnownTag(QDomElement(), true).isNull());
}

void TestBookmarkGroup::emptyAndNullGroups()
{
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<xbel><bookmark id='x'/><folder/></xbel>"));
    // The last child is the empty folder. The bookmark x is its sibling, so it must not be found
    // inside it.
    const VelBookmarkGroup empty(doc.documentElement().lastChildElement());
    QVERIFY(empty.first().isNull());
    QCOMPARE(empty.indexOf(VelBookmark(byId(doc, QStringLiteral("x")))), -1);
    QVERIFY(empty.groupUrlList().isEmpty());

    VelBookmarkGroup null;
    // Taken before the calls on the null group. The bookmark x is passed to move and delete, and
    // its own document must not change because of that.
    const QString before = doc.toString();
    // On a null group the creating calls return null handles and moving returns false, so callers
    // can notice the failure.
    QVERIFY(null.createNewFolder(QStringLiteral("T")).isNull());
    QVERIFY(null.createNewSeparator().isNull());
    QVERIFY(null.addBookmark(QStringLiteral("t"), QUrl(QStringLiteral("a:b")), QString()).isNull());
    QVERIFY(!null.moveBookmark(VelBookmark(byId(doc, QStringLiteral("x"))), VelBookmark()));
    null.deleteBookmark(VelBookmark(byId(doc, QStringLiteral("x"))));
    QVERIFY(null.first().isNull());
    QVERIFY(null.findToolbar().isNull());
    QCOMPARE(doc.toString(), before);
}

void TestBookmarkGroup::isOpen_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("none") << "" << false << false;
    // Only the exact values count: folded='no' means open and toolbar='yes' means toolbar. A
    // missing attribute or another spelling, as in the rows below, gives false.
    QTest::newRow("no") << "folded='no' toolbar='yes'" << true << true;
    QTest::newRow("yes") << "folded='yes'" << false << false;
    QTest::newRow("No") << "folded='No' toolbar='YES'" << false << false;
    QTest::newRow("false") << "folded='false' toolbar='true'" << false << false;
}

void TestBookmarkGroup::isOpen()
{
    QFETCH(QString, attributes);
    const QDomDocument doc = VelTest::parseXml(QStringLiteral("<folder %1/>").arg(attributes));
    const VelBookmarkGroup group(doc.documentElement());
    QTEST(group.isOpen(), "open");
    QTEST(group.isToolbarGroup(), "toolbar");
}

void TestBookmarkGroup::findToolbar_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("found");
    // The bookmark has the toolbar attribute, but only groups can be the toolbar, so nothing is
    // found.
    QTest::newRow("none") << "<xbel id='r'><folder id='a'/><bookmark toolbar='yes'/></xbel>"
                          << "";
    QTest::newRow("two levels down")
        << "<xbel id='r'><folder id='a'><folder id='b'><folder id='c' toolbar='yes'/></folder>"
           "</folder></xbel>"
        << "c";
    // When several folders are marked, the rows fix the order of the search: the group itself,
    // then its folders in document order, each with everything below it before its next sibling.
    QTest::newRow("the group itself first")
        << "<xbel id='r' toolbar='yes'><folder id='a' toolbar='yes'/></xbel>"
        << "r";
    QTest::newRow("descendants before later siblings")
        << "<xbel id='r'><folder id='a'><folder id='a1' toolbar='yes'/></folder>"
           "<folder id='b' toolbar='yes'/></xbel>"
        << "a1";
    QTest::newRow("folder before its descendants")
        << "<xbel id='r'><folder id='a' toolbar='yes'><folder id='a1' toolbar='yes'/></folder>"
           "</xbel>"
        << "a";
    // The folder is marked, but it sits inside a bookmark. The search goes down through groups
    // only and never reaches it.
    QTest::newRow("only folders are descended into")
        << "<xbel id='r'><bookmark><folder id='x' toolbar='yes'/></bookmark></xbel>"
        << "";
}

void TestBookmarkGroup::findToolbar()
{
    QFETCH(QString, xml);
    const QDomDocument doc = VelTest::parseXml(xml);
    // With no match the element is null and its attribute reads as empty, which is why an empty id
    // stands for "nothing found" in the rows.
    const QDomElement found = VelBookmarkGroup(doc.documentElement()).findToolbar();
    QTEST(found.attribute(QStringLiteral("id")), "found");
}

void TestBookmarkGroup::groupUrlList()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><title>t</title><bookmark href='http://a/'/><folder><bookmark href='http://b/'/>"
        "</folder><separator/><bookmark/></xbel>"));
    const QList<QUrl> urls = VelBookmarkGroup(doc.documentElement()).groupUrlList();
    // Only the group's own bookmarks are listed. The one in the subfolder is left out and the
    // separator is skipped, but the bookmark without href counts and gives an empty URL.
    QCOMPARE(urls, QList<QUrl>({ QUrl(QStringLiteral("http://a/")), QUrl() }));
}

void TestBookmarkGroup::createNewFolder()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<xbel><bookmark/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("T"));
    QCOMPARE(folder.internalElement(), doc.documentElement().lastChildElement());
    QCOMPARE(folder.fullText(), QStringLiteral("T"));
    QVERIFY(folder.isGroup());
    QVERIFY(!folder.isOpen());
    // A new folder reads as closed because the attribute is absent, and not because folded='yes'
    // was written.
    QVERIFY(!folder.internalElement().hasAttribute(QStringLiteral("folded")));
    const VelBookmark separator = root.createNewSeparator();
    QVERIFY(separator.isSeparator());
    QVERIFY(!separator.internalElement().hasChildNodes());
    // The bookmark from the document is entry 0 and the new folder entry 1, so the separator
    // appended last is entry 2.
    QCOMPARE(root.indexOf(separator), 2);
}

void TestBookmarkGroup::addBookmarkStructure()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmark b
        = root.addBookmark(QStringLiteral("T"), QUrl(QStringLiteral("file:///a b")), QString());
    const QDomElement e = b.internalElement();
    QCOMPARE(e.tagName(), QStringLiteral("bookmark"));
    // The space is stored as %20, as addBookmark() writes the encoded form of the URL.
    QCOMPARE(e.attribute(QStringLiteral("href")), QStringLiteral("file:///a%20b"));
    QStringList children;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children.append(c.tagName());
    // The order matters as well as the content: the title comes first, then "info" with the icon
    // block. No description element is created.
    QCOMPARE(children, QStringList({ QStringLiteral("title"), QStringLiteral("info") }));
    const QDomElement icon = e.elementsByTagName(QStringLiteral("bookmark:icon")).at(0).toElement();
    // The icon name passed was empty, yet the attribute is written, so the element has the same
    // form with and without an icon.
    QVERIFY(icon.hasAttribute(QStringLiteral("name")));
    QCOMPARE(icon.parentNode().toElement().attribute(QStringLiteral("owner")),
        QString(DesktopBookmarkOwnerUri));

    const VelBookmark empty = root.addBookmark(QStringLiteral("E"), QUrl(), QStringLiteral("x"));
    // An empty URL still gives an href attribute with an empty value, which differs from an
    // attribute that is missing.
    QVERIFY(empty.internalElement().hasAttribute(QStringLiteral("href")));
    QVERIFY(empty.internalElement().attribute(QStringLiteral("href")).isEmpty());
    QCOMPARE(empty.icon(), QStringLiteral("x"));
}

void TestBookmarkGroup::addExistingBookmarkMoves()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><folder id='f'><bookmark id='a'/></folder><bookmark id='b'/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmark a(byId(doc, QStringLiteral("a")));
    // This overload takes an existing bookmark. The same node is returned because it is moved and
    // not copied: a DOM node has one parent, so appending it here removes it from the folder.
    QCOMPARE(root.addBookmark(a), a);
    QCOMPARE(ids(root), QStringLiteral("f,b,a"));
    QVERIFY(VelBookmarkGroup(byId(doc, QStringLiteral("f"))).first().isNull());
}

void TestBookmarkGroup::moveBookmark_data()
{
    // An empty "after" asks for the front of the group. The column "firstChild" holds the tag of
    // the first element afterwards, which shows whether a title has kept its place ahead of the
    // entries.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("firstChild");
    QTest::newRow("to the front, after title")
        << "<xbel><title/><bookmark id='a'/><bookmark id='b'/><bookmark id='m'/></xbel>"
        << "m"
        << "" << true << "m,a,b"
        << "title";
    // Moving an entry to where it already is succeeds and leaves the order as it was.
    QTest::newRow("already first") << "<xbel><title/><bookmark id='m'/><bookmark id='a'/></xbel>"
                                   << "m"
                                   << "" << true << "m,a"
                                   << "title";
    QTest::newRow("after the last")
        << "<xbel><bookmark id='m'/><bookmark id='a'/><bookmark id='b'/></xbel>"
        << "m"
        << "b" << true << "a,b,m"
        << "bookmark";
    QTest::newRow("after a middle one")
        << "<xbel><bookmark id='a'/><bookmark id='b'/><bookmark id='m'/></xbel>"
        << "m"
        << "a" << true << "a,m,b"
        << "bookmark";
    // The entry to move behind is inside the folder and not in the group that receives the move.
    // The call returns false and the order stays m, f.
    QTest::newRow("after one of another group")
        << "<xbel><bookmark id='m'/><folder id='f'><bookmark id='x'/></folder></xbel>"
        << "m"
        << "x" << false << "m,f"
        << "bookmark";
    // With no entry in the group there is nothing to be placed before, so the new bookmark must go
    // behind the title. The empty "moved" tells the test to create that bookmark itself.
    QTest::newRow("into an empty group") << "<xbel><title/></xbel>"
                                         << ""
                                         << "" << true << "new"
                                         << "title";
}

void TestBookmarkGroup::moveBookmark()
{
    QFETCH(QString, xml);
    QFETCH(QString, moved);
    QFETCH(QString, after);
    QDomDocument doc = VelTest::parseXml(xml);
    VelBookmarkGroup root(doc.documentElement());
    VelBookmark bookmark(byId(doc, moved));
    // byId() answers an empty id with the root, which must not be moved. The handle is therefore
    // replaced by a new element that has no parent yet, which also covers inserting something that
    // was never in the tree.
    if (moved.isEmpty()) {
        QDomElement fresh = doc.createElement(QStringLiteral("bookmark"));
        fresh.setAttribute(QStringLiteral("id"), QStringLiteral("new"));
        bookmark = VelBookmark(fresh);
    }
    // An empty id is turned into a null handle here and not passed to byId(), which would return
    // the root.
    const VelBookmark afterBookmark(after.isEmpty() ? QDomElement() : byId(doc, after));
    QTEST(root.moveBookmark(bookmark, afterBookmark), "result");
    QTEST(ids(root), "order");
    QTEST(doc.documentElement().firstChildElement().tagName(), "firstChild");
}

void TestBookmarkGroup::moveIntoItselfIsRefused()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><folder id='f'><folder id='g'><bookmark id='x'/></folder></folder></xbel>"));
    const QString before = doc.toString();
    const VelBookmark f(byId(doc, QStringLiteral("f")));
    VelBookmarkGroup g(byId(doc, QStringLiteral("g")));
    VelBookmarkGroup fGroup = f.toGroup();
    // Folder f contains g, so putting f into g would cut both off from the root and leave a ring.
    // The call must be refused for the front position, behind a given entry, and when f is its own
    // target.
    QVERIFY(!g.moveBookmark(f, VelBookmark()));
    QVERIFY(!g.moveBookmark(f, VelBookmark(byId(doc, QStringLiteral("x")))));
    QVERIFY(!fGroup.moveBookmark(f, VelBookmark()));
    // Checking the return values is not enough: a refused move must not have taken the folder out
    // of its old place first.
    QCOMPARE(doc.toString(), before);
    // Moving a descendant up is fine.
    VelBookmarkGroup root(doc.documentElement());
    // The folder g leaves f and is placed right behind it, so the root now has the entries f and
    // g.
    QVERIFY(root.moveBookmark(g, f));
    QCOMPARE(ids(root), QStringLiteral("f,g"));
}

void TestBookmarkGroup::deleteBookmark()
{
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<xbel><folder id='f'><bookmark id='x'/><bookmark "
                                           "id='y'/></folder><bookmark id='b'/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmark f(byId(doc, QStringLiteral("f")));
    const VelBookmark y(byId(doc, QStringLiteral("y")));
    root.deleteBookmark(y); // not a direct child: nothing happens
    QCOMPARE(ids(f.toGroup()), QStringLiteral("x,y"));
    root.deleteBookmark(f);
    QCOMPARE(ids(root), QStringLiteral("b"));
    // Deleting only takes the node out of its parent. The handle keeps the element alive together
    // with its children, as the last check of this test shows.
    QVERIFY(!f.hasParent());
    QCOMPARE(f.fullText(), QString()); // still a valid handle, detached
    QCOMPARE(ids(f.toGroup()), QStringLiteral("x,y"));
}

void TestBookmarkGroup::address_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("position");
    // The root has the empty address and, having no parent, the position -1.
    QTest::newRow("root") << "r"
                          << "" << -1;
    QTest::newRow("first") << "b"
                           << "/0" << 0;
    QTest::newRow("folder") << "F"
                            << "/1" << 1;
    // The title and "info" ahead of it are not counted, so this bookmark is entry 0 of the folder
    // at /1.
    QTest::newRow("after title and info") << "A"
                                          << "/1/0" << 0;
    QTest::newRow("second in folder") << "B"
                                      << "/1/1" << 1;
    QTest::newRow("separator") << "s"
                               << "/2" << 2;
    // A title is not an entry. Its position is -1, and that number goes into the address behind
    // the parent's /1.
    QTest::newRow("not an entry") << "t"
                                  << "/1/-1" << -1;
}

void TestBookmarkGroup::address()
{
    QFETCH(QString, id);
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel id='r'><bookmark id='b'/><folder id='F'><title id='t'/><info/><bookmark id='A'/>"
        "<bookmark id='B'/></folder><separator id='s'/></xbel>"));
    const VelBookmark bookmark(byId(doc, id));
    QTEST(bookmark.address(), "address");
    QTEST(bookmark.positionInParent(), "position");
}

void TestBookmarkGroup::detachedAddresses()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><folder id='F'><bookmark/><bookmark id='A'/></folder><bookmark id='b'/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmark b(byId(doc, QStringLiteral("b")));
    const VelBookmark f(byId(doc, QStringLiteral("F")));
    const VelBookmark a(byId(doc, QStringLiteral("A")));
    root.deleteBookmark(b);
    // After the deletion the bookmark has no parent and is not the root either, so its address is
    // the error text.
    QCOMPARE(b.address(), QStringLiteral("ERROR"));
    root.deleteBookmark(f);
    // The address is built from the parent's. The folder is detached and gives "ERROR", and the
    // bookmark is its second entry, so the result is "ERROR/1". Checking for a bad address
    // therefore means looking at how it starts, not comparing it with "ERROR".
    QCOMPARE(a.address(), QStringLiteral("ERROR/1"));
    QCOMPARE(VelBookmark().address(), QStringLiteral("ERROR"));

    // A document element that is not "xbel": its parent is the document.
    const QDomDocument other = VelTest::parseXml(QStringLiteral("<folder/>"));
    // The document has no address, which gives "ERROR", and the folder is not an entry of a group
    // there, which gives the position -1.
    QCOMPARE(VelBookmark(other.documentElement()).address(), QStringLiteral("ERROR/-1"));
}

void TestBookmarkGroup::addressStrings_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("/3/1") << "/3/1"
                          << "/3" << 1 << "/3/2"
                          << "/3/0";
    // Position 0 has nothing before it, so the previous address is a null string. A negative
    // position is never produced.
    QTest::newRow("/3/0") << "/3/0"
                          << "/3" << 0 << "/3/1" << QString();
    QTest::newRow("/0") << "/0"
                        << "" << 0 << "/1" << QString();
    QTest::newRow("/2") << "/2"
                        << "" << 2 << "/3"
                        << "/1";
    // The last part is read as a number, so 12 goes to 13 and 11 and is not handled digit by
    // digit.
    QTest::newRow("/3/12") << "/3/12"
                           << "/3" << 12 << "/3/13"
                           << "/3/11";
    // A last part that is not a number counts as 0, so the next address ends in 1 and there is no
    // previous one.
    QTest::newRow("/5/x") << "/5/x"
                          << "/5" << 0 << "/5/1" << QString();
    // The empty address of the root has no last part and counts as position 0, which makes the
    // next address /1.
    QTest::newRow("root") << ""
                          << "" << 0 << "/1" << QString();
}

void TestBookmarkGroup::addressStrings()
{
    QFETCH(QString, address);
    // These functions work on the text alone. No document is involved, so they also answer for
    // addresses where no bookmark exists.
    QTEST(VelBookmark::parentAddress(address), "parent");
    QTEST(VelBookmark::positionInParent(address), "position");
    QTEST(VelBookmark::nextAddress(address), "next");
    QFETCH(QString, previous);
    const QString result = VelBookmark::previousAddress(address);
    QCOMPARE(result, previous);
    // QCOMPARE takes a null and an empty string as equal. The empty string is the root's address
    // while a null one means that there is none, so the difference needs a check of its own.
    QCOMPARE(result.isNull(), previous.isNull());
}

void TestBookmarkGroup::commonParent_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("common");
    QTest::newRow("siblings") << "/1/2/3"
                              << "/1/2/5"
                              << "/1/2";
    // If one address lies above the other, the upper one is itself the answer, whichever of the
    // two comes first.
    QTest::newRow("ancestor") << "/1/2"
                              << "/1/2/3"
                              << "/1/2";
    QTest::newRow("descendant") << "/1/2/3"
                                << "/1/2"
                                << "/1/2";
    // Addresses must be compared part by part. As plain text "/1" is the beginning of "/10", but
    // they are two entries of the root, so the root's empty address is what they share.
    QTest::newRow("/1 is no prefix of /10") << "/1"
                                            << "/10"
                                            << "";
    // The same trap one level down: 2 and 23 are different entries, so only /1 is shared.
    QTest::newRow("/1/2 is no prefix of /1/23") << "/1/2"
                                                << "/1/23"
                                                << "/1";
    QTest::newRow("same") << "/4"
                          << "/4"
                          << "/4";
    QTest::newRow("root") << ""
                          << "/7/1"
                          << "";
    // An invalid address on either side makes the result invalid; it must not be mistaken for the
    // root.
    QTest::newRow("error first") << "ERROR"
                                 << "/1"
                                 << "ERROR";
    QTest::newRow("error second") << "/1"
                                  << "ERROR"
                                  << "ERROR";
}

void TestBookmarkGroup::commonParent()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTEST(VelBookmark::commonParent(first, second), "common");
}

void TestBookmarkGroup::traverseOrder()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><title/><bookmark id='A'><title/><info/></bookmark>"
        "<folder id='F'><title/><desc/><info/><separator id='S'/><folder id='G'/></folder>"
        "<bookmark id='B'/></xbel>"));
    Recorder recorder;
    recorder.traverse(VelBookmarkGroup(doc.documentElement()));
    // The starting group itself is not reported, but each folder below it gets an enter and a
    // leave around its content, even when it is empty like G. Titles, descriptions and "info" are
    // not reported.
    QCOMPARE(recorder.calls,
        QStringList({ QStringLiteral("visit(A)"), QStringLiteral("enter(F)"),
            QStringLiteral("visit(S)"), QStringLiteral("enter(G)"), QStringLiteral("leave(G)"),
            QStringLiteral("leave(F)"), QStringLiteral("visit(B)") }));
    // The same traverser runs again from a clean state.
    recorder.calls.clear();
    // The second run starts at F, which has a parent and a following sibling. The walk must end
    // with F's own content and not go on to B.
    recorder.traverse(VelBookmarkGroup(byId(doc, QStringLiteral("F"))));
    QCOMPARE(recorder.calls,
        QStringList({ QStringLiteral("visit(S)"), QStringLiteral("enter(G)"),
            QStringLiteral("leave(G)") }));
}

void TestBookmarkGroup::traverseEmptyAndNull()
{
    Recorder recorder;
    // A null group and a group with no entries both end at once without a callback.
    recorder.traverse(VelBookmarkGroup());
    const QDomDocument doc = VelTest::parseXml(QStringLiteral("<xbel><title/></xbel>"));
    recorder.traverse(VelBookmarkGroup(doc.documentElement()));
    QVERIFY(recorder.calls.isEmpty());
}

void TestBookmarkGroup::traverseFolderRoot()
{
    const QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<folder id='R'><bookmark id='x'/></folder>"));
    Recorder recorder;
    // The starting folder is the document element. The walk must recognise it as its start and end
    // there; climbing further would add a leave(R) that has no enter.
    recorder.traverse(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(recorder.calls, QStringList { QStringLiteral("visit(x)") });
}

void TestBookmarkGroup::deepTree()
{
    // Far deeper than any reader accepts: the model itself must not recurse.
    const int depth = 10000;
    QDomDocument doc;
    VelBookmarkGroup deepest = buildChain(doc, depth);
    const VelBookmark leaf = deepest.addBookmark(QStringLiteral("leaf"), QUrl(), QString());

    QString expected;
    // Each folder is entry 1 of its parent, behind the separator, and the leaf is entry 0 of the
    // last folder. For a depth of 3 this would give "/1/1/1/0".
    for (int i = 0; i < depth; ++i)
        expected += QStringLiteral("/1");
    expected += QStringLiteral("/0");
    QCOMPARE(leaf.address(), expected);
    QCOMPARE(leaf.positionInParent(), 0);
    QCOMPARE(deepest.positionInParent(), 1);

    // Counts the calls without keeping them. Equal numbers of enters and leaves show that the walk
    // climbs back through every level.
    struct Counter : VelBookmarkGroupTraverser
    {
        int entered = 0, left = 0, visited = 0;
        void visit(const VelBookmark &) override { ++visited; }
        void visitEnter(const VelBookmarkGroup &) override { ++entered; }
        void visitLeave(const VelBookmarkGroup &) override { ++left; }
    } counter;
    counter.traverse(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(counter.entered, depth);
    QCOMPARE(counter.left, depth);
    // buildChain() puts one separator on each of the 10000 levels, and the leaf makes it 10001.
    QCOMPARE(counter.visited, depth + 1); // the separators and the leaf

    // Only the deepest folder is marked, so the search has to go down through the whole chain to
    // find it.
    deepest.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    QCOMPARE(VelBookmarkGroup(doc.documentElement()).findToolbar(), deepest.internalElement());

    // A cycle is refused at any depth.
    VelBookmarkGroup top(doc.documentElement().firstChildElement(QStringLiteral("folder")));
    // The topmost folder is an ancestor of the deepest one, 9999 steps up. The check has to climb
    // that far before it can refuse the move.
    QVERIFY(!deepest.moveBookmark(top, VelBookmark()));

    // Tear the chain down from the bottom: QDom frees nodes recursively.
    for (VelBookmarkGroup g = deepest; !g.isNull() && g.hasParent();) {
        // The parent has to be fetched before the deletion, since g has none afterwards. The loop
        // goes up one folder at a time and ends at the root, for which hasParent() is false; by
        // then no folder contains another one.
        VelBookmarkGroup parent = g.parentGroup();
        parent.deleteBookmark(g);
        g = parent;
    }
}

// As the class is defined in this .cpp file, its generated meta-object code is included right
// after this line.
VELTEST_MAIN(TestBookmarkGroup)
#include "tst_bookmarkgroup.moc"
