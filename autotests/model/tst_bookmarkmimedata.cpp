// Bookmarks on the clipboard and in drags, and payloads written by others.
#include <velbookmark.h>
#include <velbookmarkgroup.h>
#include <velurlmimedata.h>
#include <velxmlguard_p.h>

#include "veltest.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// Payloads are stored and fetched under this one format name, so raw bytes set by a test land in
// the same place the library reads from and writes to.
const QString xbelFormat = QStringLiteral("application/x-xbel");

// An in-memory collection to take bookmarks from. root refers to the xbel element inside doc
// rather than to a copy, so edits made through root show up in doc.toString().
struct Collection
{
    QDomDocument doc;
    VelBookmarkGroup root;
    Collection()
    {
        QDomElement e = doc.createElement(QStringLiteral("xbel"));
        doc.appendChild(e);
        // root starts out default-constructed and gets its element only here, once that element
        // hangs under doc.
        root = VelBookmarkGroup(e);
    }
};

// Element content without identity: its serialised form.
QString content(const VelBookmark &bookmark)
{
    QString text;
    QTextStream stream(&text);
    // Only the element and its descendants are written, so bookmarks from two documents give equal
    // text when their markup matches, even though they compare unequal as bookmarks.
    bookmark.internalElement().save(stream, 0);
    return text;
}

// What a namespace-aware reader says of bytes: empty when it reads them whole.
QString namespaceError(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // atEnd() also turns true after an error, so the loop stops at the first one. Namespace
    // processing is on by default in this reader, which makes a prefix without a declaration an
    // error; a plain QDomDocument::setContent() lets it pass.
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// Document types whose internal subsets hold what a naive scan of quotes
// and brackets misreads: each must leave the elements after it in sight.
void addDocumentTypeRows()
{
    // The text put before the root element. Two tests share these rows: the nesting test removes
    // the %DECLARATION% marker, the entity test puts a declaration in its place, or before the
    // last closing bracket when the row has no marker.
    QTest::addColumn<QByteArray>("prolog");
    QTest::newRow("none") << QByteArray();
    QTest::newRow("apostrophe in a comment") << QByteArray("<!DOCTYPE xbel [ <!-- don't --> ]>");
    QTest::newRow("quote in a comment") << QByteArray("<!DOCTYPE xbel [<!-- say \" -->]>");
    QTest::newRow("apostrophe in an instruction")
        << QByteArray("<?xml version='1.0'?><!DOCTYPE xbel [ <?pi it's ?> ]>");
    // A scan that took the first ]> for the end of the subset would stop inside the comment, and
    // one that counted brackets would wait for a partner to the [ that follows.
    QTest::newRow("brackets and > in a comment") << QByteArray("<!DOCTYPE xbel [<!-- ]> [ -->]>");
    QTest::newRow("]> in an instruction") << QByteArray("<!DOCTYPE xbel [<?pi ]> ?>]>");
    // Inside double quotes an apostrophe opens nothing and ]> closes nothing; the literal ends at
    // the next double quote only.
    QTest::newRow("literal holding an apostrophe and ]>")
        << QByteArray("<!DOCTYPE xbel [<!ATTLIST xbel v CDATA \"it's ]>\">]>");
    QTest::newRow("system literal with an apostrophe, a bracket and <!--")
        << QByteArray("<!DOCTYPE xbel SYSTEM \"x'<!--[.dtd\" [ ]>");
    QTest::newRow("parameter entity reference and comment")
        << QByteArray("<!DOCTYPE xbel [ %p; <!-- ' --> <!ELEMENT xbel ANY> ]>");
    // Where a declaration goes in the entity test, when not at the end.
    QTest::newRow("between apostrophes in two comments")
        << QByteArray("<!DOCTYPE xbel [<!-- ' -->%DECLARATION%<!-- ' -->]>");
}

// The caller owns the returned object; the tests here hold it in a QScopedPointer.
QMimeData *xbelPayload(const QByteArray &bytes, const QList<QUrl> &urls = {})
{
    auto *data = new QMimeData;
    data->setData(xbelFormat, bytes);
    // Without addresses no URL list is set at all, so entries decoded from such a payload can only
    // stem from the XBEL bytes.
    if (!urls.isEmpty())
        data->setUrls(urls);
    return data;
}

} // namespace

// QtTest calls a slot named x_data first and then runs x once for each row it added; QFETCH finds
// the columns by name and needs the very type given to addColumn. The class has no fields: the
// tests build their own documents and mime data, so none depends on what another left behind.
class TestBookmarkMimeData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBookmarkRoundTrip();
    void folderWithChildren();
    void emptyList();
    void mimeDataTypes();
    void urlListOnly();
    void everyElementCounts();
    void brokenXbelDoesNotFallBack();
    void neitherFormat();
    void uriListRules_data();
    void uriListRules();
    void hostilePayload_data();
    void hostilePayload();
    void externalFilesAreNeverRead();
    void nestingLimit_data();
    void nestingLimit();
    void nestingBehindTheDocumentType_data();
    void nestingBehindTheDocumentType();
    void entitiesBehindTheDocumentType_data();
    void entitiesBehindTheDocumentType();
    void wideCharacterReferences_data();
    void wideCharacterReferences();
    void payloadDeclaresPrefixes_data();
    void payloadDeclaresPrefixes();
    void unwritableCharacters();
    void undeclaredEntitiesStayText();
    void cleaningLongTexts_data();
    void cleaningLongTexts();
};

void TestBookmarkMimeData::oneBookmarkRoundTrip()
{
    Collection c;
    const QUrl url(QStringLiteral("https://example.com/a?b=c"));
    VelBookmark source = c.root.addBookmark(QStringLiteral("Example"), url, QStringLiteral("go"));
    source.setDescription(QStringLiteral("desc"));
    source.updateAccessMetadata();
    // Taken after the last edit to the source, so that a difference found later can only come from
    // populateMimeData().
    const QString before = c.doc.toString();

    QMimeData data;
    source.populateMimeData(&data);
    QCOMPARE(data.urls(), QList<QUrl> { url });
    QVERIFY(!data.data(xbelFormat).startsWith("<?xml"));
    QCOMPARE(c.doc.toString(), before); // the source is not changed

    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&data, doc);
    QCOMPARE(list.size(), 1);
    // The decoded bookmark is another element with the same content: it belongs to the document
    // handed to fromMimeData(), which the caller therefore supplies, and not to the collection it
    // was copied from.
    QVERIFY(list.first() != source);
    QCOMPARE(content(list.first()), content(source));
    QCOMPARE(list.first().internalElement().ownerDocument(), doc);
    QCOMPARE(doc.doctype().name(), QStringLiteral("xbel"));
}

void TestBookmarkMimeData::folderWithChildren()
{
    Collection c;
    VelBookmarkGroup folder = c.root.createNewFolder(QStringLiteral("F"));
    for (int i = 0; i < 3; ++i)
        folder.addBookmark(
            QString::number(i), QUrl(QStringLiteral("http://x/%1").arg(i)), QString());
    const VelBookmark separator = c.root.createNewSeparator();
    VelBookmark::List list;
    list << folder << separator;

    QMimeData data;
    list.populateMimeData(&data);
    // One address per entry of the list, with an empty one standing in for the folder so that
    // positions still match. The three children are not counted here; they travel in the XBEL
    // payload alone.
    QCOMPARE(data.urls().size(), 2);
    QVERIFY(data.urls().at(0).isEmpty());

    QDomDocument doc;
    const VelBookmark::List back = VelBookmark::List::fromMimeData(&data, doc);
    QCOMPARE(back.size(), 2);
    QVERIFY(back.at(0).isGroup());
    // The addresses are compared in order, so this fails if a child is lost, added or moved on the
    // way.
    QCOMPARE(back.at(0).toGroup().groupUrlList(), folder.groupUrlList());
    QVERIFY(back.at(1).isSeparator());
}

void TestBookmarkMimeData::emptyList()
{
    QMimeData data;
    VelBookmark::List().populateMimeData(&data);
    QVERIFY(data.urls().isEmpty());
    QDomDocument check;
    // Parsing empty bytes would fail, so this also shows that an empty list still writes a
    // complete document with a bare root.
    QVERIFY(check.setContent(data.data(xbelFormat)));
    QCOMPARE(check.documentElement().tagName(), QStringLiteral("xbel"));
    QVERIFY(!check.documentElement().hasChildNodes());
    QDomDocument doc;
    QVERIFY(VelBookmark::List::fromMimeData(&data, doc).isEmpty());
    // canDecode() tells that a known format is present, not that it holds entries: here it is true
    // although decoding gives an empty list.
    QVERIFY(VelBookmark::List::canDecode(&data));
}

void TestBookmarkMimeData::mimeDataTypes()
{
    const QStringList types = VelBookmark::List::mimeDataTypes();
    // XBEL comes first and the URL types follow in their own order, so code that takes the first
    // match gets the format that keeps folders and titles.
    QCOMPARE(types.first(), xbelFormat);
    QCOMPARE(types.mid(1), VelUrlMimeData::mimeDataTypes());
    QVERIFY(types.contains(QStringLiteral("text/uri-list")));
}

void TestBookmarkMimeData::urlListOnly()
{
    QMimeData data;
    const QList<QUrl> urls { QUrl(QStringLiteral("http://a.example/%C3%A4")),
        QUrl(QStringLiteral("file:///tmp/b")) };
    data.setUrls(urls);
    QVERIFY(VelBookmark::List::canDecode(&data));
    QDomDocument doc;
    // Given content beforehand to show that decoding a plain URL list leaves the caller's document
    // alone; the new bookmarks must live in some other one.
    doc.setContent(QStringLiteral("<untouched/>"));
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&data, doc);
    QCOMPARE(list.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(list.at(i).url(), urls.at(i));
        // A URL list carries no titles, so the address in display form serves as one: the first
        // entry shows the decoded letter in place of %C3%A4.
        QCOMPARE(list.at(i).fullText(), urls.at(i).toDisplayString());
        // The tag is looked up with its prefix as one literal name, since nothing here resolves
        // namespaces.
        const QDomElement icon = list.at(i)
                                     .internalElement()
                                     .elementsByTagName(QStringLiteral("bookmark:icon"))
                                     .at(0)
                                     .toElement();
        QVERIFY(!icon.isNull());
        // attribute() returns an empty string both for an empty attribute and for an absent one,
        // so either passes. The element itself has to exist, which the line before checks.
        QVERIFY(icon.attribute(QStringLiteral("name")).isEmpty());
    }
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("untouched"));
}

void TestBookmarkMimeData::everyElementCounts()
{
    // Elements of any tag are entries; comments, text, instructions and CDATA
    // between them are not, not even as null bookmarks.
    QScopedPointer<QMimeData> data(
        xbelPayload("<xbel>text<title>t</title><!-- c --><?pi x?><![CDATA[d]]>"
                    "<bookmark href='http://x/'/> tail</xbel>"));
    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data.data(), doc);
    // The root has seven child nodes: text, title, comment, instruction, CDATA, bookmark and text
    // again. Two of them are elements, hence two entries.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).internalElement().tagName(), QStringLiteral("title"));
    QCOMPARE(list.at(1).url(), QUrl(QStringLiteral("http://x/")));
}

void TestBookmarkMimeData::brokenXbelDoesNotFallBack()
{
    QScopedPointer<QMimeData> data(
        xbelPayload("this is not XML", { QUrl(QStringLiteral("http://a/")) }));
    QDomDocument doc;
    QVERIFY(VelBookmark::List::fromMimeData(data.data(), doc).isEmpty());

    // A payload cut short keeps what came before the break.
    QScopedPointer<QMimeData> partial(
        xbelPayload("<xbel><bookmark href='http://a/'><title>a</title></bookmark><bookm"));
    const VelBookmark::List list = VelBookmark::List::fromMimeData(partial.data(), doc);
    // Zero entries and one entry both pass. What must not happen is a second entry made from the
    // unfinished tag at the end.
    QVERIFY(list.size() <= 1);
}

void TestBookmarkMimeData::neitherFormat()
{
    QMimeData data;
    // Sets text/plain only. Text that looks like an address is still not taken for a bookmark.
    data.setText(QStringLiteral("http://example.com/"));
    QVERIFY(!VelBookmark::List::canDecode(&data));
    QDomDocument doc;
    QVERIFY(VelBookmark::List::fromMimeData(&data, doc).isEmpty());
    // A null pointer is a permitted argument and gets the answer false.
    QVERIFY(!VelBookmark::List::canDecode(nullptr));
}

void TestBookmarkMimeData::uriListRules_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("crlf") << QByteArray("http://a/\r\nhttp://b/\r\n")
                          << QStringList(
                                 { QStringLiteral("http://a/"), QStringLiteral("http://b/") });
    // Four lines, one address: a line starting with # is dropped even when an address follows the
    // sign, and an empty line yields no empty URL.
    QTest::newRow("comments and empty lines")
        << QByteArray("# a comment\r\n\r\nhttp://a/\r\n#http://not/\r\n")
        << QStringList({ QStringLiteral("http://a/") });
    // The last address counts although no line end follows it.
    QTest::newRow("bare line feeds, no final end")
        << QByteArray("http://a/\nfile:///b")
        << QStringList({ QStringLiteral("http://a/"), QStringLiteral("file:///b") });
    QTest::newRow("only comments") << QByteArray("# nothing\r\n") << QStringList();
}

void TestBookmarkMimeData::uriListRules()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, urls);
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), list);
    QList<QUrl> expected;
    for (const QString &url : urls)
        expected.append(QUrl(url));
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&data), expected);
    QDomDocument doc;
    // The bookmark list is built from the same parsed addresses, so comments and empty lines must
    // not turn into bookmarks either.
    QCOMPARE(VelBookmark::List::fromMimeData(&data, doc).size(), urls.size());

    // What the library writes, it reads back in order.
    QMimeData written;
    // In the row with only comments, expected is empty, so this also covers writing and reading
    // back an empty list.
    VelUrlMimeData::setUrls(expected, &written);
    QCOMPARE(VelUrlMimeData::urlsFromMimeData(&written), expected);
}

void TestBookmarkMimeData::hostilePayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("maxEntries");

    // l0 is three characters long and each of l1 to l11 holds ten references to the one before it.
    // Expanded, &l11; would be 3 * 10^11 characters, from a payload of a few hundred bytes.
    QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE xbel [<!ENTITY l0 'lol'>";
    for (int i = 1; i < 12; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " '";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(i - 1) + ';';
        laughs += "'>";
    }
    laughs += "]><xbel><bookmark href='http://x/'><title>&l11;</title></bookmark></xbel>";
    QTest::newRow("billion laughs") << laughs << 1;

    // No entity refers to another here, so a limit on how deep entities nest would not catch it:
    // the size comes from 50000 references to one text of 4000 characters.
    QByteArray quadratic = "<!DOCTYPE xbel [<!ENTITY a '" + QByteArray(4000, 'a')
        + "'>]><xbel>"
          "<bookmark><title>";
    for (int i = 0; i < 50000; ++i) // 200 MB if expanded
        quadratic += "&a;";
    quadratic += "</title></bookmark></xbel>";
    QTest::newRow("quadratic expansion") << quadratic << 1;

    // Entities that expand to markup must not hide nesting from the byte check.
    QByteArray nestedEntities = "<!DOCTYPE xbel [<!ENTITY f0 '<folder/>'>";
    // f0 is one folder and each later entity wraps the one before it in another, so &f1499; stands
    // for 1500 nested folders while the element part of the bytes shows only the root.
    for (int i = 1; i < 1500; ++i)
        nestedEntities += "<!ENTITY f" + QByteArray::number(i) + " '<folder>&f"
            + QByteArray::number(i - 1) + ";</folder>'>";
    nestedEntities += "]><xbel>&f1499;</xbel>";
    QTest::newRow("nesting through entities") << nestedEntities << 1;

    QByteArray garbage(40 * 1024 * 1024, '\0');
    // A fixed start value makes the bytes the same in each run, so a failure can be repeated.
    // quint32 arithmetic wraps modulo 2^32, and the top byte is used because the low bits of such
    // a generator repeat after a short period.
    quint32 x = 12345;
    for (char &c : garbage) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    QTest::newRow("40 MB of garbage") << garbage << 0;
    // Not one tag is ever completed, so a scanner that restarted its search to the end of the data
    // from each < would take quadratic time.
    QTest::newRow("40 MB of open tags") << QByteArray(40 * 1024 * 1024, '<') << 0;
}

// maxEntries is an upper bound, since a payload may be rejected as a whole. The size bound is
// fourfold because references kept as text grow when serialised: &a; becomes &amp;a;, 3 characters
// turning into 7.
void TestBookmarkMimeData::hostilePayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, maxEntries);
    QScopedPointer<QMimeData> data(xbelPayload(payload));
    QDomDocument doc;
    // An expansion or a hang would exhaust memory or run into the test's timeout.
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data.data(), doc);
    QVERIFY(list.size() <= maxEntries);
    // Nothing an entity would have expanded to is anywhere in the result.
    QVERIFY(doc.toString().size() <= 4 * payload.size());
    // The search covers the whole tree, so the count also bounds how deep folders can nest. Only
    // the row with nested entities has folders to find.
    QVERIFY(doc.elementsByTagName(QStringLiteral("folder")).size() <= VelBookmark::MaxNestingDepth);
}

void TestBookmarkMimeData::externalFilesAreNeverRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The marker searched for below. If a reader followed the external entity, this text would
    // turn up in the document or in a title.
    file.write("TOP-SECRET-CONTENT");
    file.close();
    // Opening a FIFO for reading blocks until a writer comes: a reader that
    // tried to open it would hang here, and the test would time out.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dtd"));
    // Mode 0600 lets the test's own user open the FIFO, so an attempt to read it blocks instead of
    // being refused and passing unnoticed.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const QByteArray secretUrl = QUrl::fromLocalFile(secret).toEncoded();
    const QByteArray fifoUrl = QUrl::fromLocalFile(fifo).toEncoded();
    // Four ways to name an outside file: an external entity used in a title, an external subset
    // given as a URL, one given as a plain path behind a public identifier, and a parameter entity
    // referenced inside the subset.
    const QList<QByteArray> payloads = {
        "<!DOCTYPE xbel [<!ENTITY s SYSTEM '" + secretUrl
            + "'>]>"
              "<xbel><bookmark href='http://x/'><title>&s;</title></bookmark></xbel>",
        "<!DOCTYPE xbel SYSTEM '" + fifoUrl + "'><xbel><bookmark href='http://x/'/></xbel>",
        "<!DOCTYPE xbel PUBLIC '-//x//y' '" + QFile::encodeName(fifo) + "'><xbel/>",
        "<!DOCTYPE xbel [<!ENTITY % p SYSTEM '" + fifoUrl + "'> %p;]><xbel/>",
    };
    for (const QByteArray &payload : payloads) {
        QScopedPointer<QMimeData> data(xbelPayload(payload));
        QDomDocument doc;
        const VelBookmark::List list = VelBookmark::List::fromMimeData(data.data(), doc);
        // The last two payloads have no bookmark at all, and rejecting a payload outright is fine
        // too, so only the upper bound is checked.
        QVERIFY(list.size() <= 1);
        QVERIFY(!doc.toString().contains(QLatin1String("TOP-SECRET")));
        for (const VelBookmark &b : list)
            QVERIFY(!b.fullText().contains(QLatin1String("TOP-SECRET")));
    }
}

void TestBookmarkMimeData::nestingLimit_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");
    // depth counts the folders below the root; the xbel element itself is not included.
    QTest::newRow("at the limit") << int(VelBookmark::MaxNestingDepth) << true;
    QTest::newRow("one beyond") << VelBookmark::MaxNestingDepth + 1 << false;
    QTest::newRow("far beyond, where Qt's parser would crash") << 100000 << false;
}

void TestBookmarkMimeData::nestingLimit()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    QByteArray payload = "<xbel>";
    // Each level also has a comment with <folder> in it that is never closed. Were comments
    // counted, the row at the limit would come out at twice its depth and be refused.
    for (int i = 0; i < depth; ++i)
        payload += "<folder><title>t</title><!-- <folder> -->";
    // Below the innermost folder come five more levels, from bookmark down to b. The row at the
    // limit must still be accepted with them.
    payload += "<bookmark href='http://deep/'><title>d</title><info><metadata owner='x'>"
               "<a><b/></a></metadata></info></bookmark>";
    for (int i = 0; i < depth; ++i)
        payload += "</folder>";
    payload += "</xbel>";
    QScopedPointer<QMimeData> data(xbelPayload(payload));
    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data.data(), doc);
    // An accepted payload has one entry, the outermost folder. One that is too deep is refused
    // whole, not cut off at the limit.
    QCOMPARE(list.size(), accepted ? 1 : 0);
}

void TestBookmarkMimeData::nestingBehindTheDocumentType_data()
{
    addDocumentTypeRows();
}

void TestBookmarkMimeData::nestingBehindTheDocumentType()
{
    QFETCH(QByteArray, prolog);
    // No declaration is wanted here, so the marker is taken out; rows without it stay as they are.
    prolog.replace("%DECLARATION%", "");
    const int limit = VelBookmark::MaxNestingDepth;
    // Both sides of the boundary are needed: a scan that lost its way in the document type could
    // miss the folders and pass the deep payload, or miscount and refuse the shallow one.
    for (const int depth : { limit, limit + 1 }) {
        const QByteArray payload = prolog + "<xbel>" + QByteArray("<folder>").repeated(depth)
            + QByteArray("</folder>").repeated(depth) + "</xbel>";
        // The byte check is asked directly first, then the same payload goes through decoding,
        // which must come to the same verdict.
        QCOMPARE(VelXmlGuard::exceedsNestingLimit(payload, limit), depth > limit);
        QScopedPointer<QMimeData> data(xbelPayload(payload));
        QDomDocument doc;
        QCOMPARE(VelBookmark::List::fromMimeData(data.data(), doc).size(), depth > limit ? 0 : 1);
    }
}

void TestBookmarkMimeData::entitiesBehindTheDocumentType_data()
{
    addDocumentTypeRows();
}

void TestBookmarkMimeData::entitiesBehindTheDocumentType()
{
    // The declaration must be dropped wherever in the subset it stands, and
    // the reference then kept as text and reported.
    QFETCH(QByteArray, prolog);
    // True for the row with an empty prolog only; the others have a subset to put the declaration
    // in.
    if (!prolog.contains(']'))
        QSKIP("no internal subset");
    const QByteArray declaration = "<!ENTITY e '<folder>x</folder>'>";
    // The last ] of the prolog closes the subset in these rows, even where comments or literals
    // hold brackets of their own. The search has to run before the root element is added.
    if (!prolog.contains("%DECLARATION%"))
        prolog.insert(prolog.lastIndexOf(']'), "%DECLARATION%");
    const QByteArray payload = prolog.replace("%DECLARATION%", declaration)
        + "<xbel><bookmark href='http://x/'><title>&e;</title></bookmark></xbel>";
    QDomDocument doc;
    // Starts as false, so a true value afterwards must have been set by setContent().
    bool kept = false;
    VelXmlGuard::setContent(doc, payload, nullptr, nullptr, nullptr, &kept);
    QVERIFY(kept);
    // Had the declaration survived, &e; would have brought a folder element into the title.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("folder")).size(), 0);
    QCOMPARE(
        VelBookmark(doc.documentElement().firstChildElement()).fullText(), QStringLiteral("&e;"));
}

void TestBookmarkMimeData::wideCharacterReferences_data()
{
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<QString>("expected");
    // The replacement character, expected where a reference names a number beyond U+10FFFF.
    const QChar fffd(0xFFFD);
    // One code point but two UTF-16 units, 0xD83D and 0xDE00, so the result is longer than the
    // single QChar a narrow conversion would give. 0x1F600 is 128512 in decimal.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("hexadecimal") << QByteArray("&#x1F600;") << grin;
    QTest::newRow("decimal") << QByteArray("&#128512;") << grin;
    QTest::newRow("lower-case digits, leading zeros") << QByteArray("&#x0001f600;") << grin;
    QTest::newRow("first beyond U+FFFF")
        << QByteArray("&#x10000;") << QString::fromUcs4(U"\U00010000");
    QTest::newRow("last of Unicode")
        << QByteArray("&#x10FFFF;") << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("two in a row") << QByteArray("&#x1F600;&#128512;") << grin + grin;
    QTest::newRow("below U+FFFF as before")
        << QByteArray("&#xF600;&#65;") << QStringLiteral("\uF600A");
    QTest::newRow("beyond Unicode") << QByteArray("&#x110000;") << QString(fffd);
    // The number is 2^76 + 0x1F600. Summed up in 32 or 64 bits it would wrap to 0x1F600 and pass
    // for a valid character, so the overflow has to be noticed while the digits are read.
    QTest::newRow("far beyond Unicode") << QByteArray("&#x1000000000000001F600;") << QString(fffd);
    QTest::newRow("decimal beyond Unicode") << QByteArray("&#99999999999;") << QString(fffd);
}

void TestBookmarkMimeData::wideCharacterReferences()
{
    QFETCH(QByteArray, reference);
    QFETCH(QString, expected);
    // The reference stands in four places: attribute, title, comment and CDATA section. It is
    // resolved in the first two only.
    const QByteArray payload = "<xbel><bookmark href='http://x/' a='" + reference + "'><title>"
        + reference + "</title><!--" + reference + "--><desc><![CDATA[" + reference
        + "]]></desc></bookmark></xbel>";
    QDomDocument doc;
    QVERIFY(VelXmlGuard::setContent(doc, payload));
    const QDomElement bookmark = doc.documentElement().firstChildElement();
    QCOMPARE(VelBookmark(bookmark).fullText(), expected);
    QCOMPARE(bookmark.attribute(QStringLiteral("a")), expected);
    // Comments and CDATA sections hold the reference as written.
    QCOMPARE(
        bookmark.firstChildElement().nextSibling().nodeValue(), QString::fromLatin1(reference));
    // The description is read from the desc element, whose text is the CDATA section.
    QCOMPARE(VelBookmark(bookmark).description(), QString::fromLatin1(reference));
}

void TestBookmarkMimeData::payloadDeclaresPrefixes_data()
{
    QTest::addColumn<QString>("sourceRoot");
    QTest::addColumn<QString>("bookmarkUri"); // on the payload's root
    QTest::addColumn<QString>("fooUri");

    const QString desktop = DesktopBookmarkNamespaceUri;
    // foo is used but bound nowhere in this source, so no binding is expected on the payload
    // either.
    QTest::newRow("source declares nothing") << QStringLiteral("<xbel>") << desktop << QString();
    QTest::newRow("source binds the prefixes otherwise")
        << QStringLiteral("<xbel xmlns:bookmark='urn:b' xmlns:foo='urn:f'>")
        << QStringLiteral("urn:b") << QStringLiteral("urn:f");
    // Here foo is bound on the folder, outside the copied bookmark. The copy would lose that
    // binding unless it were carried over to the payload's root.
    QTest::newRow("bindings on a folder above")
        << QStringLiteral("<xbel><folder xmlns:foo='urn:f'>") << desktop << QStringLiteral("urn:f");
}

void TestBookmarkMimeData::payloadDeclaresPrefixes()
{
    QFETCH(QString, sourceRoot);
    QFETCH(QString, bookmarkUri);
    QFETCH(QString, fooUri);

    QString source = sourceRoot
        + QStringLiteral("<bookmark href='http://x/' foo:a='1'><title>t</title>"
                         "<foo:extra/></bookmark>");
    // The folder is closed only in the row whose source opened one.
    source += sourceRoot.contains(QLatin1String("<folder")) ? QStringLiteral("</folder></xbel>")
                                                            : QStringLiteral("</xbel>");
    QDomDocument doc;
    // setContent() does no namespace processing by default, which is why the row with an unbound
    // foo prefix can be parsed at all.
    QVERIFY(doc.setContent(source));
    VelBookmark bookmark(doc.elementsByTagName(QStringLiteral("bookmark")).at(0).toElement());
    bookmark.setIcon(QStringLiteral("go"));
    bookmark.setMimeType(QStringLiteral("text/html"));
    // The root contains the first bookmark, so the payload holds that content twice and has to
    // combine what both copies need. The null bookmark appended after them must do no harm.
    const VelBookmark other(doc.documentElement()); // a second copy, of the root
    VelBookmark::List list;
    list << bookmark << other << VelBookmark();

    QMimeData data;
    list.populateMimeData(&data);
    const QByteArray payload = data.data(xbelFormat);
    QDomDocument copy;
    QVERIFY(copy.setContent(payload));
    const QDomElement root = copy.documentElement();
    QCOMPARE(root.attribute(QStringLiteral("xmlns:bookmark")), bookmarkUri);
    // No row binds mime in its source, so the default address is expected in all three.
    QCOMPARE(root.attribute(QStringLiteral("xmlns:mime")), QString(MimeInfoNamespaceUri));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:foo")), fooUri);
    // With foo unbound, a namespace-aware reader would rightly complain, so the payload is read
    // that way only where the source had a binding to pass on.
    if (!fooUri.isNull())
        QCOMPARE(namespaceError(payload), QString());
}

void TestBookmarkMimeData::unwritableCharacters()
{
    // Characters XML cannot carry must not make the payload unreadable.
    Collection c;
    // Three kinds of unit that XML does not allow: a control character, a noncharacter and a high
    // surrogate without its partner.
    const QString title
        = QStringLiteral("a") + QChar(0x1) + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b");
    const VelBookmark source
        = c.root.addBookmark(title, QUrl(QStringLiteral("http://x/")), QString());
    QMimeData data;
    source.populateMimeData(&data);
    QCOMPARE(source.fullText(), title); // memory keeps the text as it is
    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&data, doc);
    QCOMPARE(list.size(), 1);
    const QChar r(0xFFFD);
    // Each of the three is replaced by one U+FFFD, so the text keeps its length of five and the
    // letters around them stay.
    QCOMPARE(list.first().fullText(), QString(QLatin1Char('a') + r + r + r + QLatin1Char('b')));
}

void TestBookmarkMimeData::undeclaredEntitiesStayText()
{
    // A bookmark read from a payload that references an entity must still be
    // writable as XML, say after being pasted into a collection.
    QScopedPointer<QMimeData> data(
        xbelPayload("<!DOCTYPE xbel [<!ENTITY e 'expanded'>]><xbel><bookmark href='http://x/'>"
                    "<title>a &amp; &e; &#65; &nbsp;</title></bookmark></xbel>"));
    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data.data(), doc);
    QCOMPARE(list.size(), 1);
    // &amp; and &#65; are resolved. &e; stays as written although the payload declares it, and so
    // does &nbsp;, which has no declaration.
    QCOMPARE(list.first().fullText(), QStringLiteral("a & &e; A &nbsp;"));

    QMimeData copy;
    list.populateMimeData(&copy);
    QDomDocument strict;
    // Read without VelXmlGuard on purpose: the ampersands of the kept references have to be
    // written as &amp; or an ordinary parser would meet undeclared entities.
    QVERIFY(strict.setContent(copy.data(xbelFormat)));
    QDomDocument again;
    // The second trip must neither resolve the kept references nor escape them twice.
    QCOMPARE(VelBookmark::List::fromMimeData(&copy, again).first().fullText(),
        QStringLiteral("a & &e; A &nbsp;"));
}

void TestBookmarkMimeData::cleaningLongTexts_data()
{
    // Long texts are checked a block of units at a time: a character at any
    // place of a block, and pairs across a block's end, must come out right.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // 603 units, ending in tab, line feed and carriage return: control characters that XML allows
    // and cleaning must leave alone.
    const QString base = QString(600, QLatin1Char('x')) + QStringLiteral("\t\n\r");
    const QChar r(0xFFFD);
    // 7 to 9 and 255 to 257 lie around multiples of 8 and 256, 0 is the first unit, and 599 the
    // last x before the allowed control characters.
    for (int position : { 0, 7, 8, 9, 255, 256, 257, 599 }) {
        QString text = base;
        text[position] = QChar(0x1);
        QString expected = base;
        expected[position] = r;
        QTest::addRow("control at %d", position) << text << expected;
        // Overwrites the same position, so expected still fits and one pair of strings serves two
        // rows.
        text[position] = QChar(0xFFFE);
        QTest::addRow("U+FFFE at %d", position) << text << expected;
    }
    QString pair = base;
    // The high half is the last unit of the first 256 and the low half opens the next. Judged
    // apart, both would look unpaired and be replaced; together they are valid and must stay.
    pair[255] = QChar(0xD83D);
    pair[256] = QChar(0xDE00);
    QTest::newRow("pair across blocks") << pair << pair;
    QString high = base + QChar(0xD83D);
    // Here the text ends where the low half should follow, so looking ahead must stop at the end
    // and the unit is replaced.
    QTest::newRow("high surrogate at the end") << high << QString(base + r);
    QString low = base;
    // The unit before it is an x, so this low half has no partner.
    low[256] = QChar(0xDE00);
    QString lowExpected = base;
    lowExpected[256] = r;
    QTest::newRow("lone low surrogate") << low << lowExpected;
    QTest::newRow("clean") << base << base;
}

void TestBookmarkMimeData::cleaningLongTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The quick check must agree with the cleaning both ways: true for a text that would change,
    // false for one that would come back the same.
    QCOMPARE(VelXmlText::needsCleaning(text), text != expected);
    QCOMPARE(VelXmlText::cleaned(text), expected);
}

// The test class is defined in this source file and not in a header, so the moc output has to be
// included here, after the class.
VELTEST_MAIN(TestBookmarkMimeData)
#include "tst_bookmarkmimedata.moc"
