// The bookmark handle: kinds, texts, URLs, icons, the toolbar flag and metadata.
#include <velbookmark.h>
#include <velbookmarkgroup.h>
#include <velstringhandler.h>

#include "veltest.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QXmlStreamReader>

namespace {

// Parses an XBEL snippet and returns its document; tests keep it alive.
QDomElement firstElement(const QDomDocument &doc, const QString &tag)
{
    // The search covers the whole document in document order, so the root itself can be the match.
    // With no match at(0) gives a null node, and the caller gets a null element it can test with
    // isNull().
    return doc.elementsByTagName(tag).at(0).toElement();
}

// What a namespace-aware reader says of bytes: empty when it reads them whole.
QString namespaceError(const QByteArray &bytes)
{
    // QXmlStreamReader processes namespaces by default, so an element or attribute whose prefix
    // has no xmlns declaration in scope raises an error here.
    QXmlStreamReader reader(bytes);
    // atEnd() also turns true after an error, so the loop ends on malformed bytes as well as at
    // the end of the document.
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace

// The class has no data members: each test builds its own small document, so the tests do not
// depend on each other's order. A slot ending in "_data" fills the rows for the slot of the same
// name without that ending, and Qt Test runs that slot once per row.
class TestBookmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nullBookmark();
    void kinds_data();
    void kinds();
    void parentAndIdentity();
    void fullText_data();
    void fullText();
    void setFullTextCreatesTitle();
    void setFullTextOnEmptyTitle();
    void setFullTextLeavesNonTextAlone();
    void separatorTexts();
    void textIsSqueezed();
    void csqueeze_data();
    void csqueeze();
    void urls();
    void icon_data();
    void icon();
    void setIconRemovesLegacyAttribute();
    void setIconEmptyFallsBack();
    void mimeType();
    void prefixesDeclared_data();
    void prefixesDeclared();
    void prefixesDeclaredOnDetachedTrees();
    void showInToolbarMigratesLegacy_data();
    void showInToolbarMigratesLegacy();
    void standaloneBookmark();
    void metaDataLookupDoesNotCreate();
    void metaDataCreate();
    void metaDataClaim_data();
    void metaDataClaim();
    void setMetaDataItemModes_data();
    void setMetaDataItemModes();
    void updateAccessMetadata();
    void updateAccessMetadataBadCount();
    void writesOnNullChangeNothing();
};

// A default-constructed handle wraps no element. Each getter must then answer with an empty or
// null value instead of failing, so that callers can chain lookups without a check at each step.
void TestBookmark::nullBookmark()
{
    const VelBookmark bookmark;
    QVERIFY(bookmark.isNull());
    QVERIFY(!bookmark.isGroup());
    QVERIFY(!bookmark.isSeparator());
    QVERIFY(!bookmark.hasParent());
    QVERIFY(bookmark.parentGroup().isNull());
    QVERIFY(bookmark.fullText().isEmpty());
    QVERIFY(bookmark.text().isEmpty());
    QVERIFY(bookmark.description().isEmpty());
    QVERIFY(bookmark.url().isEmpty());
    QVERIFY(bookmark.icon().isEmpty());
    QVERIFY(bookmark.mimeType().isEmpty());
    QVERIFY(!bookmark.showInToolbar());
    // Even with creation asked for, the result is null: there is no element under which a block
    // could be placed.
    QVERIFY(bookmark.metaData(LibraryOwnerUri, true).isNull());
    QVERIFY(bookmark.metaDataItem(QStringLiteral("visit_count")).isNull());
    // A missing element is told by the literal text "ERROR", because the empty string is already
    // the address of the root.
    QCOMPARE(bookmark.address(), QStringLiteral("ERROR"));
}

// The kind follows from the exact tag name. The comparison is case-sensitive, and a tag that is
// neither a group nor a separator, such as "title", still gives a non-null handle for which both
// questions answer false.
void TestBookmark::kinds_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("separator");
    QTest::newRow("xbel") << "xbel" << true << false;
    QTest::newRow("folder") << "folder" << true << false;
    QTest::newRow("Folder is not a folder") << "Folder" << false << false;
    QTest::newRow("separator") << "separator" << false << true;
    QTest::newRow("bookmark") << "bookmark" << false << false;
    QTest::newRow("other") << "title" << false << false;
}

void TestBookmark::kinds()
{
    QFETCH(QString, tag);
    QDomDocument doc;
    // The element is never appended to the document, so the kind must come from the tag name alone
    // and not from its place in a tree.
    const VelBookmark bookmark(doc.createElement(tag));
    QVERIFY(!bookmark.isNull());
    QTEST(bookmark.isGroup(), "group");
    QTEST(bookmark.isSeparator(), "separator");
}

void TestBookmark::parentAndIdentity()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><folder><title>F</title><bookmark href='a'><title>A</title></bookmark></folder>"
        "<bookmark href='a'><title>A</title></bookmark></xbel>"));
    const VelBookmark root(doc.documentElement());
    // In the DOM the root's parent node is the document itself. The handle must not report that as
    // a parent, or code climbing with parentGroup() would step out of the tree.
    QVERIFY(!root.hasParent());
    QVERIFY(root.parentGroup().isNull());

    // The list is in document order: index 0 is the bookmark inside the folder, index 1 the one
    // directly under the root.
    const QDomNodeList bookmarks = doc.elementsByTagName(QStringLiteral("bookmark"));
    const VelBookmark inner(bookmarks.at(0).toElement());
    const VelBookmark outer(bookmarks.at(1).toElement());
    QVERIFY(inner.hasParent());
    QCOMPARE(inner.parentGroup().fullText(), QStringLiteral("F"));
    QCOMPARE(outer.parentGroup(), VelBookmark(root));

    // Equality is node identity, not equal content.
    QVERIFY(inner == VelBookmark(bookmarks.at(0).toElement()));
    // Both elements have the same href and the same title, so only a comparison of nodes can tell
    // them apart.
    QVERIFY(inner != outer);
    QCOMPARE(inner.internalElement(), bookmarks.at(0).toElement());

    QDomDocument other;
    // createElement() ties the element to a document but gives it no parent node until it is
    // inserted.
    QVERIFY(!VelBookmark(other.createElement(QStringLiteral("bookmark"))).hasParent());
}

void TestBookmark::fullText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("fullText");
    QTest::addColumn<QString>("description");
    QTest::newRow("plain") << "<bookmark><title>Qt</title><desc>toolkit</desc></bookmark>"
                           << "Qt"
                           << "toolkit";
    // Each line feed becomes exactly one space and nothing is trimmed: the 8 characters
    // "one\ntwo\n" read as the 8 characters "one two ", with the trailing space kept.
    QTest::newRow("line feeds read as spaces")
        << "<bookmark><title>one\ntwo\n</title><desc>a\nb</desc></bookmark>"
        << "one two "
        << "a b";
    // The title is looked up by tag name, not by position, so it is found behind "info" and "desc"
    // too.
    QTest::newRow("title anywhere among the children")
        << "<bookmark><info/><desc>d</desc><title>late</title></bookmark>"
        << "late"
        << "d";
    // The text is gathered from all levels inside the title in document order: "a", then "b" from
    // the nested element, then "c".
    QTest::newRow("all text below the title") << "<bookmark><title>a<b>b</b>c</title></bookmark>"
                                              << "abc"
                                              << "";
    QTest::newRow("no title") << "<bookmark/>"
                              << ""
                              << "";
    QTest::newRow("empty title") << "<bookmark><title/></bookmark>"
                                 << ""
                                 << "";
    // Only a direct child of the bookmark counts as its title. A search through all descendants
    // would wrongly return "deep" here.
    QTest::newRow("nested title is not found")
        << "<bookmark><info><title>deep</title></info></bookmark>"
        << ""
        << "";
    // The replacement on reading concerns line feeds only; a tab comes back unchanged.
    QTest::newRow("tabs and carriage returns stay") << "<bookmark><title>a\tb</title></bookmark>"
                                                    << "a\tb"
                                                    << "";
}

void TestBookmark::fullText()
{
    QFETCH(QString, xml);
    const QDomDocument doc = VelTest::parseXml(xml);
    const VelBookmark bookmark(doc.documentElement());
    QTEST(bookmark.fullText(), "fullText");
    QTEST(bookmark.description(), "description");
}

void TestBookmark::setFullTextCreatesTitle()
{
    // The bookmark starts with an "info" child and no title, so the setter has to create the
    // element and cannot just change a text.
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<bookmark href='x'><info/></bookmark>"));
    VelBookmark bookmark(doc.documentElement());
    bookmark.setFullText(QStringLiteral("line\nfeed"));
    QCOMPARE(bookmark.fullText(), QStringLiteral("line feed"));
    // Appended as the last child; the stored text keeps the line feed.
    const QDomElement last = doc.documentElement().lastChildElement();
    QCOMPARE(last.tagName(), QStringLiteral("title"));
    // This reads the DOM directly and not through the handle. It pins down that the line feed is
    // replaced on reading, while the setter stores the text as given.
    QCOMPARE(last.text(), QStringLiteral("line\nfeed"));

    // The description is created in the same way and lands behind the title, so the last child is
    // now "desc".
    bookmark.setDescription(QStringLiteral("about"));
    QCOMPARE(bookmark.description(), QStringLiteral("about"));
    QCOMPARE(doc.documentElement().lastChildElement().tagName(), QStringLiteral("desc"));
}

void TestBookmark::setFullTextOnEmptyTitle()
{
    // An empty title element has no text node that could be overwritten. The setter must add one
    // to the existing element.
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<bookmark><title/></bookmark>"));
    VelBookmark bookmark(doc.documentElement());
    bookmark.setFullText(QStringLiteral("T"));
    QCOMPARE(bookmark.fullText(), QStringLiteral("T"));
    // A count of 1 proves that the empty title was filled and that no second one was appended
    // beside it.
    QCOMPARE(doc.documentElement().elementsByTagName(QStringLiteral("title")).size(), 1);
}

void TestBookmark::setFullTextLeavesNonTextAlone()
{
    // The title's first child is an element and not a text node. The setter must not destroy such
    // markup, so the call changes nothing and "bold" is still what reads back.
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark><title><b>bold</b></title></bookmark>"));
    VelBookmark bookmark(doc.documentElement());
    bookmark.setFullText(QStringLiteral("new"));
    QCOMPARE(bookmark.fullText(), QStringLiteral("bold"));
}

void TestBookmark::separatorTexts()
{
    // The separator carries a title and a description on purpose: both must be ignored in favour
    // of the fixed text and the empty description.
    const QDomDocument doc = VelTest::parseXml(
        QStringLiteral("<separator><title>t</title><desc>d</desc></separator>"));
    const VelBookmark separator(doc.documentElement());
    QCOMPARE(separator.fullText(), QStringLiteral("--- separator ---"));
    QVERIFY(separator.description().isEmpty());
    QCOMPARE(separator.icon(), QStringLiteral("edit-clear"));
    QVERIFY(separator.url().isEmpty());
}

void TestBookmark::textIsSqueezed()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    // 10 digits, 26 small letters and 5 capitals make 41 characters, one more than the limit of
    // 40, so this is the shortest length that text() has to squeeze.
    const QString title = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDE"); // 41
    const VelBookmark bookmark = VelBookmarkGroup(root).addBookmark(title, QUrl(), QString());
    QCOMPARE(bookmark.fullText(), title);
    const QString text = bookmark.text();
    // fullText() keeps the whole title while text() is the shortened form. The cut must fall in
    // the middle: the first ten and the last ten characters survive.
    QVERIFY(text.size() <= 40);
    QVERIFY(text.startsWith(QLatin1String("0123456789")));
    QVERIFY(text.endsWith(QLatin1String("vwxyzABCDE")));
    // Ties text() to csqueeze() with a limit of 40. Changing the limit in one place only makes
    // this line fail.
    QCOMPARE(text, VelStringHandler::csqueeze(title, 40));
}

void TestBookmark::csqueeze_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "abc" << 40 << "abc";
    // A text as long as the limit is returned whole; squeezing starts at one character more.
    QTest::newRow("exact") << "abcde" << 5 << "abcde";
    // The ellipsis is a single character, so a limit of 5 leaves 4 for the text: 2 from the front
    // and 2 from the back, "ab" and "gh".
    QTest::newRow("odd room") << "abcdefgh" << 5
                              << QString(
                                     QStringLiteral("ab") + QChar(0x2026) + QStringLiteral("gh"));
    // A limit of 6 leaves 5 for the text, which cannot be halved. The odd character goes to the
    // front: 3 from the start and 2 from the end.
    QTest::newRow("even room") << "abcdefgh" << 6
                               << QString(
                                      QStringLiteral("abc") + QChar(0x2026) + QStringLiteral("gh"));
    // With a limit of 1 the ellipsis would use up all the room, so the first character is returned
    // without one. A limit of 0 gives the empty string.
    QTest::newRow("one") << "abcdefgh" << 1 << "a";
    QTest::newRow("zero") << "abcdefgh" << 0 << "";
}

void TestBookmark::csqueeze()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    const QString squeezed = VelStringHandler::csqueeze(text, max);
    QTEST(squeezed, "expected");
    // The limit is a hard upper bound on the result's length, the ellipsis included, for every
    // row.
    QVERIFY(squeezed.size() <= max);
}

void TestBookmark::urls()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    VelBookmarkGroup group(root);
    // The space and the non-ASCII letter are there because their encoded and decoded forms differ;
    // with a plain URL the two ways of storing it below would look the same.
    const QUrl url(QStringLiteral("http://example.com/a b/ä?q=1#f"));

    VelBookmark added = group.addBookmark(QStringLiteral("t"), url, QString());
    // addBookmark() writes the fully percent-encoded form: the space becomes %20 and "ä" its two
    // UTF-8 bytes, %C3%A4. The query and the fragment are kept.
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")),
        QStringLiteral("http://example.com/a%20b/%C3%A4?q=1#f"));
    QCOMPARE(added.url(), url);

    added.setUrl(url);
    // setUrl() stores what QUrl::toString() gives, not the encoded form that addBookmark() writes.
    // Code that compares href attributes as strings must allow for both; url() reads either back
    // as an equal QUrl.
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")), url.toString());
    QCOMPARE(added.url(), url);

    // A folder has no href, and neither has the bare bookmark below. Both give an empty URL.
    QVERIFY(group.createNewFolder(QStringLiteral("f")).url().isEmpty());
    QDomElement bare = doc.createElement(QStringLiteral("bookmark"));
    QVERIFY(VelBookmark(bare).url().isEmpty());
}

// The rows fix the order in which an icon is chosen: first a non-empty name in the metadata, then
// the old "icon" attribute, then a default for the kind. Folders and the root share one default
// and separators have their own, while for a bookmark the MIME type decides, a stored one before
// the one derived from its URL.
void TestBookmark::icon_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("icon");
    // The snippet uses the "bookmark:" prefix without declaring it, as some files do, so the
    // parsing helper has to accept that. %1 takes the icon name.
    const QString meta
        = QStringLiteral("<info><metadata owner='http://freedesktop.org'><bookmark:icon "
                         "name='%1'/></metadata></info>");
    QTest::newRow("metadata") << QString(QStringLiteral("<bookmark>")
        + meta.arg(QStringLiteral("go-home")) + QStringLiteral("</bookmark>"))
                              << "go-home";
    QTest::newRow("metadata wins over legacy") << QString(QStringLiteral("<bookmark icon='legacy'>")
        + meta.arg(QStringLiteral("go-home")) + QStringLiteral("</bookmark>"))
                                               << "go-home";
    QTest::newRow("legacy attribute") << "<bookmark icon='legacy'/>"
                                      << "legacy";
    // The icon element is present but its name is empty. That counts as no icon at all, so the
    // search goes on to the attribute.
    QTest::newRow("empty metadata falls back to legacy") << QString(
        QStringLiteral("<bookmark icon='legacy'>") + meta.arg(QString())
        + QStringLiteral("</bookmark>")) << "legacy";
    // The old name "www" is translated on reading, whether it comes from the metadata or, as in
    // the next row, from the attribute.
    QTest::newRow("www in metadata") << QString(QStringLiteral("<bookmark>")
        + meta.arg(QStringLiteral("www")) + QStringLiteral("</bookmark>"))
                                     << "internet-web-browser";
    QTest::newRow("www legacy") << "<bookmark icon='www'/>"
                                << "internet-web-browser";
    QTest::newRow("bookmark_folder") << "<folder icon='bookmark_folder'/>"
                                     << "folder-bookmarks";
    QTest::newRow("folder default") << "<folder/>"
                                    << "folder-bookmarks";
    QTest::newRow("root default") << "<xbel/>"
                                  << "folder-bookmarks";
    QTest::newRow("separator default") << "<separator/>"
                                       << "edit-clear";
    // The icon element sits in a block of a different owner and must be ignored. The bookmark has
    // no href either, so what is left is the icon for the MIME type of an empty URL. The expected
    // name is asked of QMimeDatabase because it depends on the MIME data of the machine.
    QTest::newRow("other owner is not the icon")
        << "<bookmark><info><metadata owner='x'><bookmark:icon name='n'/></metadata></info>"
           "<title/></bookmark>"
        << QMimeDatabase().mimeTypeForUrl(QUrl()).iconName();
    // The URL ends in .html while the stored type is PDF, so the row shows that the stored type
    // wins over the one the URL suggests.
    QTest::newRow("stored mime type")
        << "<bookmark href='http://x/a.html'><info><metadata "
           "owner='http://www.freedesktop.org/standards/shared-mime-info'>"
           "<mime:mime-type type='application/pdf'/></metadata></info></bookmark>"
        << QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).iconName();
    QTest::newRow("mime type from the url")
        << "<bookmark href='file:///tmp/a.pdf'/>"
        << QMimeDatabase().mimeTypeForUrl(QUrl(QStringLiteral("file:///tmp/a.pdf"))).iconName();
    // A stored type the MIME database does not know gives an empty icon name. There is no second
    // attempt with the type of the URL.
    QTest::newRow("unknown mime type")
        << "<bookmark><info><metadata "
           "owner='http://www.freedesktop.org/standards/shared-mime-info'>"
           "<mime:mime-type type='no/such-type'/></metadata></info></bookmark>"
        << "";
}

void TestBookmark::icon()
{
    QFETCH(QString, xml);
    const QDomDocument doc = VelTest::parseXml(xml);
    // The whole document is serialised before the read, so even an empty element or an attribute
    // added by icon() would show up in the comparison.
    const QString before = doc.toString();
    QTEST(VelBookmark(doc.documentElement()).icon(), "icon");
    QCOMPARE(doc.toString(), before); // a read never writes
}

void TestBookmark::setIconRemovesLegacyAttribute()
{
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark icon='old'><title>t</title></bookmark>"));
    VelBookmark bookmark(doc.documentElement());
    // The name is written to the metadata and the old attribute is removed in the same call. If
    // the attribute stayed, the document would hold two icons that contradict each other.
    bookmark.setIcon(QStringLiteral("new"));
    QCOMPARE(bookmark.icon(), QStringLiteral("new"));
    QVERIFY(!doc.documentElement().hasAttribute(QStringLiteral("icon")));
    // Only the one icon element, in the owner's block, which stands in "info".
    QCOMPARE(doc.elementsByTagName(QStringLiteral("bookmark:icon")).size(), 1);
    bookmark.setIcon(QStringLiteral("newer"));
    QCOMPARE(doc.elementsByTagName(QStringLiteral("bookmark:icon")).size(), 1);
    QCOMPARE(bookmark.icon(), QStringLiteral("newer"));
    // The lookup passes false so that the check itself cannot create the block it is looking for.
    const QDomElement block = bookmark.metaData(DesktopBookmarkOwnerUri, false).toElement();
    QCOMPARE(block.parentNode().nodeName(), QStringLiteral("info"));
}

void TestBookmark::setIconEmptyFallsBack()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<folder icon='old'/>"));
    VelBookmark folder(doc.documentElement());
    // An empty name is written as a present but empty attribute. icon() treats that as unset and
    // would fall back to the "icon" attribute, so "old" would come back if the setter left it in
    // place.
    folder.setIcon(QString());
    const QDomElement iconElement = firstElement(doc, QStringLiteral("bookmark:icon"));
    QVERIFY(!iconElement.isNull());
    QVERIFY(iconElement.hasAttribute(QStringLiteral("name")));
    QVERIFY(iconElement.attribute(QStringLiteral("name")).isEmpty());
    // The legacy attribute goes even for an empty name; the kind's default shows.
    QVERIFY(!doc.documentElement().hasAttribute(QStringLiteral("icon")));
    QCOMPARE(folder.icon(), QStringLiteral("folder-bookmarks"));
}

void TestBookmark::mimeType()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<bookmark/>"));
    VelBookmark bookmark(doc.documentElement());
    QVERIFY(bookmark.mimeType().isEmpty());
    // Asking for a type that is not there must not leave an "info" element behind.
    QVERIFY(!doc.documentElement().hasChildNodes());
    bookmark.setMimeType(QStringLiteral("text/plain"));
    QCOMPARE(bookmark.mimeType(), QStringLiteral("text/plain"));
    bookmark.setMimeType(QStringLiteral("text/html"));
    QCOMPARE(bookmark.mimeType(), QStringLiteral("text/html"));
    // The second call must change the existing element; a count of 2 would mean that each call
    // adds another one.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("mime:mime-type")).size(), 1);
    const QDomElement block = bookmark.metaData(MimeInfoNamespaceUri, false).toElement();
    QCOMPARE(block.attribute(QStringLiteral("owner")), QString(MimeInfoNamespaceUri));
}

// Each row edits a document and states what the root's declaration of the prefix must be
// afterwards. The first four lack the declaration and must gain it on the document element,
// whatever its tag is; the last two already bind the prefix somewhere.
void TestBookmark::prefixesDeclared_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("declaration"); // on the root element
    QTest::addColumn<QString>("uri"); // null: not declared there

    const QString desktop = DesktopBookmarkNamespaceUri;
    const QString mime = MimeInfoNamespaceUri;
    const QString plain = QStringLiteral("<xbel><folder><bookmark/></folder></xbel>");
    const QString bookmark = QStringLiteral("xmlns:bookmark");
    QTest::newRow("setIcon") << plain << "icon" << bookmark << desktop;
    QTest::newRow("setMimeType") << plain << "mime" << QStringLiteral("xmlns:mime") << mime;
    QTest::newRow("addBookmark") << plain << "add" << bookmark << desktop;
    QTest::newRow("root of another tag")
        << QStringLiteral("<html><bookmark/></html>") << "icon" << bookmark << desktop;
    // The root already binds the prefix to a different URI. That binding must stay, because
    // rewriting it would change the meaning of all other names in the file that use the prefix.
    QTest::newRow("root binds the prefix otherwise")
        << QStringLiteral("<xbel xmlns:bookmark='urn:x'><bookmark/></xbel>") << "icon" << bookmark
        << QStringLiteral("urn:x");
    // A null URI means that the root must not gain the attribute: the folder above the bookmark
    // already binds the prefix.
    QTest::newRow("a folder above binds it")
        << QStringLiteral("<xbel><folder xmlns:bookmark='urn:x'><bookmark/></folder></xbel>")
        << "icon" << bookmark << QString();
}

void TestBookmark::prefixesDeclared()
{
    // Other programs' files often lack the declarations; a namespace-aware
    // reader refuses a file that uses a prefix nobody declared.
    QFETCH(QString, xml);
    QFETCH(QString, edit);
    QFETCH(QString, declaration);
    QFETCH(QString, uri);
    QDomDocument doc = VelTest::parseXml(xml);
    // Takes the first element whose tag is exactly "bookmark", at whatever depth, so the rows are
    // free to nest it.
    VelBookmark target(firstElement(doc, QStringLiteral("bookmark")));
    if (edit == QLatin1String("icon"))
        target.setIcon(QStringLiteral("go"));
    else if (edit == QLatin1String("mime"))
        target.setMimeType(QStringLiteral("text/html"));
    else
        target.parentGroup().addBookmark(
            QStringLiteral("t"), QUrl(QStringLiteral("http://x/")), QString());
    const QDomElement root = doc.documentElement();
    // A null URI and an empty one mean different things here, hence isNull(). If the attribute is
    // missing, attribute() returns a null string, so the next comparison also holds for the row
    // without a declaration on the root.
    QCOMPARE(root.hasAttribute(declaration), !uri.isNull());
    QCOMPARE(root.attribute(declaration), uri);
    // Looking at the attribute alone is not enough. The serialised bytes must also pass a reader
    // that rejects undeclared prefixes, which covers declarations made below the root.
    QCOMPARE(namespaceError(doc.toByteArray()), QString());
}

void TestBookmark::prefixesDeclaredOnDetachedTrees()
{
    // A free-standing bookmark outlives its private document: a copy of it
    // still declares what it uses.
    const VelBookmark standalone = VelBookmark::standaloneBookmark(
        QStringLiteral("t"), QUrl(QStringLiteral("http://x/")), QString());
    // The MIME data carries the bookmark as a document of its own, so the declarations have to be
    // in that copy and cannot be inherited from the tree it came from.
    QMimeData data;
    standalone.populateMimeData(&data);
    QCOMPARE(namespaceError(data.data(QStringLiteral("application/x-xbel"))), QString());

    // A tree taken out of its document declares it at its own top, so that it
    // stays readable wherever it goes.
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<xbel><folder><bookmark/></folder></xbel>"));
    QDomElement folder = firstElement(doc, QStringLiteral("folder"));
    // The local handle keeps the removed folder and its children alive. From here on the folder is
    // the top of its own tree, although it was created by the document.
    doc.documentElement().removeChild(folder);
    VelBookmark(folder.firstChildElement()).setMimeType(QStringLiteral("a/b"));
    QCOMPARE(folder.attribute(QStringLiteral("xmlns:mime")), QString(MimeInfoNamespaceUri));
    // The declaration must not go to the old document's root, to which the folder no longer
    // belongs.
    QVERIFY(!doc.documentElement().hasAttribute(QStringLiteral("xmlns:mime")));
}

void TestBookmark::showInToolbarMigratesLegacy_data()
{
    QTest::addColumn<QString>("legacy");
    QTest::addColumn<bool>("shown");
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("no") << "no" << false;
    // The attribute is compared with exactly "yes"; every other spelling means not shown.
    QTest::newRow("Yes is not yes") << "Yes" << false;
}

void TestBookmark::showInToolbarMigratesLegacy()
{
    QFETCH(QString, legacy);
    QFETCH(bool, shown);
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark showintoolbar='%1'/>").arg(legacy));
    VelBookmark bookmark(doc.documentElement());
    // Unlike icon(), this getter writes: the first read moves the old attribute into a metadata
    // item. Code that must leave a document untouched cannot call it on a bookmark that still has
    // the attribute.
    QCOMPARE(bookmark.showInToolbar(), shown);
    QVERIFY(!doc.documentElement().hasAttribute(QStringLiteral("showintoolbar")));
    // The result of the comparison is stored, not a copy of the attribute: "Yes" ends up as "no".
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("showintoolbar")),
        shown ? QStringLiteral("yes") : QStringLiteral("no"));
    // The attribute is gone by now, so this second read is answered from the metadata item and
    // must agree with the first.
    QCOMPARE(bookmark.showInToolbar(), shown);

    bookmark.setShowInToolbar(!shown);
    QCOMPARE(bookmark.showInToolbar(), !shown);
    // elementsByTagName() counts elements, not attributes. One match means that the setter changed
    // the migrated item and added no second one.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("showintoolbar")).size(), 1);
}

void TestBookmark::standaloneBookmark()
{
    const QUrl url(QStringLiteral("https://example.org/x y"));
    VelBookmark bookmark = VelBookmark::standaloneBookmark(QStringLiteral("T"), url, QString());
    QCOMPARE(bookmark.fullText(), QStringLiteral("T"));
    QCOMPARE(bookmark.url(), url);
    // An icon element exists although an empty icon name was passed; the next check shows that its
    // name is empty.
    QVERIFY(!bookmark.metaData(DesktopBookmarkOwnerUri, false)
                 .firstChildElement(QStringLiteral("bookmark:icon"))
                 .isNull());
    QVERIFY(bookmark.internalElement()
                .elementsByTagName(QStringLiteral("bookmark:icon"))
                .at(0)
                .toElement()
                .attribute(QStringLiteral("name"))
                .isEmpty());
    // Its private document is gone from every caller's view; the bookmark stays usable.
    bookmark.setFullText(QStringLiteral("T2"));
    // This has to create new elements, which needs a document that still works after
    // standaloneBookmark() has returned.
    bookmark.updateAccessMetadata();
    QCOMPARE(bookmark.fullText(), QStringLiteral("T2"));
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
}

void TestBookmark::metaDataLookupDoesNotCreate()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<bookmark><title>t</title></bookmark>"));
    const VelBookmark bookmark(doc.documentElement());
    // Comparing the serialised document would also reveal an empty "info" or "metadata" element
    // that a lookup left behind.
    const QString before = doc.toString();
    QVERIFY(bookmark.metaData(LibraryOwnerUri, false).isNull());
    QVERIFY(bookmark.metaDataItem(QStringLiteral("visit_count")).isNull());
    QCOMPARE(doc.toString(), before);
}

void TestBookmark::metaDataCreate()
{
    QDomDocument doc = VelTest::parseXml(QStringLiteral("<bookmark><title>t</title></bookmark>"));
    const VelBookmark bookmark(doc.documentElement());
    // The handle is const, yet this call changes the document: const protects the handle and not
    // the tree it points into. Both missing levels, "info" and the block inside it, are created.
    const QDomElement block = bookmark.metaData(QStringLiteral("urn:x"), true).toElement();
    QCOMPARE(block.tagName(), QStringLiteral("metadata"));
    QCOMPARE(block.attribute(QStringLiteral("owner")), QStringLiteral("urn:x"));
    QCOMPARE(block.parentNode().nodeName(), QStringLiteral("info"));
    QCOMPARE(doc.documentElement().lastChild().nodeName(), QStringLiteral("info"));
    // A second call must return the same node. QDomNode compares by identity, so an equal but
    // newly added block would fail here.
    QCOMPARE(bookmark.metaData(QStringLiteral("urn:x"), true), QDomNode(block));
}

void TestBookmark::metaDataClaim_data()
{
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("foundIndex"); // index of the returned block among "metadata", -1: null
    QTest::addColumn<QString>("ownersAfter");
    const QString lib = LibraryOwnerUri;
    // The library's own owner may adopt a block without an owner by writing its URI into it. This
    // happens even though the test passes false for creation, so a plain lookup can modify the
    // document.
    QTest::newRow("ownerless is claimed by the library") << "<metadata/>" << lib << 0 << lib;
    // For any other owner the ownerless block is neither returned nor changed, hence the index -1
    // and the empty owner.
    QTest::newRow("others never claim")
        << "<metadata/>" << QString(DesktopBookmarkOwnerUri) << -1 << "";
    // Of two ownerless blocks the later one, index 1, is taken. The owners read in order are an
    // empty string and the library's URI, which joined give a comma followed by the URI.
    QTest::newRow("the last ownerless block is claimed")
        << "<metadata/><metadata/>" << lib << 1 << QString(QLatin1Char(',') + lib);
    // A block that already has the right owner ends the matter, so the ownerless one before it
    // stays unclaimed.
    QTest::newRow("an owned block wins over an earlier ownerless one")
        << QString(QStringLiteral("<metadata/><metadata owner='") + lib + QStringLiteral("'/>"))
        << lib << 1 << QString(QLatin1Char(',') + lib);
    QTest::newRow("foreign owners are left alone")
        << "<metadata owner='urn:other'/>" << lib << -1 << "urn:other";
    QTest::newRow("empty owner attribute is ownerless")
        << "<metadata owner=''/>" << lib << 0 << lib;
}

void TestBookmark::metaDataClaim()
{
    QFETCH(QString, blocks);
    QFETCH(QString, owner);
    QFETCH(int, foundIndex);
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark><info>%1</info></bookmark>").arg(blocks));
    const VelBookmark bookmark(doc.documentElement());
    // The lookup must run before the owners are collected below, because it is what writes a
    // claimed owner into the document.
    const QDomNode found = bookmark.metaData(owner, false);
    const QDomNodeList all = doc.elementsByTagName(QStringLiteral("metadata"));
    if (foundIndex < 0)
        QVERIFY(found.isNull());
    else
        QCOMPARE(found, all.at(foundIndex));
    // A block without the attribute adds an empty string, so its position stays visible in the
    // joined list.
    QStringList owners;
    for (int i = 0; i < all.size(); ++i)
        owners.append(all.at(i).toElement().attribute(QStringLiteral("owner")));
    QTEST(owners.join(QLatin1Char(',')), "ownersAfter");
}

void TestBookmark::setMetaDataItemModes_data()
{
    QTest::addColumn<QString>("item");
    // The mode travels as an int, which lets the last row pass a value that is no enumerator.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("keep existing text") << "<k>old</k>" << int(VelBookmark::KeepExisting) << "old";
    // An item that exists but is empty counts as missing, so KeepExisting fills it.
    QTest::newRow("keep fills an empty item") << "<k/>" << int(VelBookmark::KeepExisting) << "new";
    QTest::newRow("keep creates a missing item") << "" << int(VelBookmark::KeepExisting) << "new";
    QTest::newRow("replace") << "<k>old</k>" << int(VelBookmark::ReplaceExisting) << "new";
    // Only KeepExisting protects an existing text; 7 behaves like ReplaceExisting.
    QTest::newRow("other values replace") << "<k>old</k>" << 7 << "new";
}

void TestBookmark::setMetaDataItemModes()
{
    QFETCH(QString, item);
    QFETCH(int, mode);
    // arg() with two strings replaces both place markers in one pass, so a percent sign inside the
    // first argument cannot be taken for the second marker.
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark><info><metadata owner='%1'>%2</metadata>"
                                           "</info></bookmark>")
                                .arg(QString(LibraryOwnerUri), item));
    VelBookmark bookmark(doc.documentElement());
    bookmark.setMetaDataItem(
        QStringLiteral("k"), QStringLiteral("new"), VelBookmark::MetaDataOverwriteMode(mode));
    QTEST(bookmark.metaDataItem(QStringLiteral("k")), "expected");
    // In each mode exactly one item may remain; a setter that appends instead of replacing would
    // leave two.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("k")).size(), 1);
}

void TestBookmark::updateAccessMetadata()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    VelBookmark bookmark = VelBookmarkGroup(root).addBookmark(
        QStringLiteral("t"), QUrl(QStringLiteral("a:b")), QString());

    // The clock is read before and after the call. The stored second must lie between the two
    // values, which holds even if the second changes during the call.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    bookmark.updateAccessMetadata();
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    // Children: title, info; info holds the icon block, then the library block.
    const QDomElement info = bookmark.internalElement().lastChildElement();
    QCOMPARE(info.tagName(), QStringLiteral("info"));
    const QDomElement block = info.lastChildElement();
    QCOMPARE(block.attribute(QStringLiteral("owner")), QString(LibraryOwnerUri));
    QStringList items;
    for (QDomElement e = block.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        items.append(e.tagName());
    // The items stand in the order in which they are created: time added, time visited, count.
    QCOMPARE(items,
        QStringList({ QStringLiteral("time_added"), QStringLiteral("time_visited"),
            QStringLiteral("visit_count") }));
    const qint64 added = bookmark.metaDataItem(QStringLiteral("time_added")).toLongLong();
    QVERIFY(added >= before && added <= after);
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));

    // Both times are set to 5 so that the second update shows the difference: time_added is
    // written once and then kept, time_visited is overwritten each time, and the count goes from 1
    // to 2.
    bookmark.setMetaDataItem(QStringLiteral("time_added"), QStringLiteral("5"));
    bookmark.setMetaDataItem(QStringLiteral("time_visited"), QStringLiteral("5"));
    bookmark.updateAccessMetadata();
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("time_added")), QStringLiteral("5"));
    QVERIFY(bookmark.metaDataItem(QStringLiteral("time_visited")).toLongLong() >= before);
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
}

void TestBookmark::updateAccessMetadataBadCount()
{
    // The item time_added exists but is empty, and the count is not a number. The unreadable count
    // is taken as 0, so one access gives 1, and the empty time is filled as if it were missing.
    QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<bookmark><info><metadata owner='%1'>"
                                           "<time_added/><visit_count>many</visit_count>"
                                           "</metadata></info></bookmark>")
                                .arg(QString(LibraryOwnerUri)));
    VelBookmark bookmark(doc.documentElement());
    bookmark.updateAccessMetadata();
    QCOMPARE(bookmark.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    QVERIFY(!bookmark.metaDataItem(QStringLiteral("time_added")).isEmpty());
}

void TestBookmark::writesOnNullChangeNothing()
{
    // Each setter is called on a handle without an element. The calls must do nothing and must not
    // create an element, so the handle is still null at the end.
    VelBookmark bookmark;
    bookmark.setFullText(QStringLiteral("t"));
    bookmark.setDescription(QStringLiteral("d"));
    bookmark.setUrl(QUrl(QStringLiteral("http://x")));
    bookmark.setIcon(QStringLiteral("i"));
    bookmark.setMimeType(QStringLiteral("text/plain"));
    bookmark.setShowInToolbar(true);
    bookmark.setMetaDataItem(QStringLiteral("k"), QStringLiteral("v"));
    bookmark.updateAccessMetadata();
    QVERIFY(bookmark.isNull());
    QVERIFY(bookmark.fullText().isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included below; without it the test does not link.
VELTEST_MAIN(TestBookmark)
#include "tst_bookmark.moc"
