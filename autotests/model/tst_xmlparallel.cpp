// Parsing on several threads must give what one plain parse gives, in every
// respect: tree, positions, errors, and what hosts do with the nodes after.
#include <velbookmark.h>
#include <velbookmarkgroup.h>
#include <velbookmarkmanager.h>
#include <velcpucount_p.h>
#include <velxmlguard_p.h>
#include <velxmlparallel_p.h>
#include <velxmlwriter_p.h>

#include "veltest.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <limits>
#include <sched.h>

namespace {

using VelTest::readFile;

// A collection of count bookmarks: folders of ten nested in chains, then one
// folder holding a third of them, with the texts and nodes a real file has.
QByteArray generated(int count, const QByteArray &lineEnd = "\n")
{
    // The declaration is exactly 38 bytes long, and the "no declaration" row cuts it off by that
    // count, so a change to its text has to change that row too.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lineEnd + "<!DOCTYPE xbel>"
        + lineEnd + "<!-- made by a test -->" + lineEnd
        + "<xbel version=\"1.0\" "
          "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
        + lineEnd + " <title>Bookmarks</title>" + lineEnd;
    // Appends one entry of four lines. The title carries a two-byte and a four-byte UTF-8
    // character, so byte offsets, characters and UTF-16 units all differ on that line, and a
    // position counted in the wrong unit shows up.
    auto bookmark = [&](int i, int depth) {
        const QByteArray indent(depth, ' ');
        out += indent + "<bookmark href=\"https://example.com/" + QByteArray::number(i)
            + "?a=1&amp;b=2\" added=\"2020-01-01\" id=\"" + QByteArray::number(i) + "\">" + lineEnd
            + indent + " <title>Entry " + QByteArray::number(i)
            + " \xC3\xA9\xF0\x9F\x98\x80 &lt;x&gt;</title>" + lineEnd + indent
            + " <info><metadata owner=\"o\"><bookmark:icon name=\"i\"/></metadata></info>" + lineEnd
            + indent + "</bookmark>" + lineEnd;
    };
    // With a count of 300 this gives 200 chained entries and leaves 100 for the big folder.
    const int chained = count - count / 3;
    int i = 0;
    // Each pass writes one folder below the root with up to two more nested in it, ten entries
    // each, so 30 at most. For 200 entries that makes six full chains and a last one that stops
    // after two folders.
    while (i < chained) {
        int depth = 1;
        for (int level = 0; level < 3 && i < chained; ++level, ++depth) {
            out += QByteArray(depth, ' ') + "<folder folded=\"no\">" + lineEnd
                + QByteArray(depth, ' ') + " <title>Folder " + QByteArray::number(i) + "</title>"
                + lineEnd;
            for (int k = 0; k < 10 && i < chained; ++k)
                bookmark(i++, depth + 1);
            out += QByteArray(depth + 1, ' ') + "<separator/><!-- between -->" + lineEnd;
        }
        // The loop above leaves depth one past the last folder opened, hence the decrement first.
        // After a chain of two folders depth is 3, and the end tags come out at depths 2 and 1,
        // innermost first.
        for (--depth; depth > 0; --depth)
            out += QByteArray(depth, ' ') + "</folder>" + lineEnd;
        out += " mixed text at the top <![CDATA[ and <cdata> ]]><?pi in content?>" + lineEnd;
    }
    // This single child of the root outweighs the others by far, 100 entries against 30 when the
    // count is 300, so slices of similar size have to begin inside it.
    out += " <folder><title>Big</title>" + lineEnd;
    for (; i < count; ++i)
        bookmark(i, 2);
    // The comment and the instruction after the root have positions and an order of their own,
    // which a parse in pieces must keep as well.
    out += " </folder>" + lineEnd + "</xbel>" + lineEnd + "<!-- after -->" + lineEnd
        + "<?after the root?>" + lineEnd;
    return out;
}

// bytes with references to characters beyond U+FFFF in titles and values,
// which the guard rewrites before any parser sees them.
QByteArray withWideReferences(QByteArray bytes)
{
    // Both notations name U+1F600, once in hexadecimal and once in decimal. In the values, 10FFFF
    // is the last code point there is and 110000 the first number past it. The array is taken by
    // value, so the caller's copy stays as it was.
    return bytes.replace("&lt;x&gt;", "&#x1F600;&#128512;&lt;x&gt;")
        .replace(" id=\"", " note=\"&#x10FFFF;&#x110000;\" id=\"");
}

// What one parse gave, success or not. On failure the document still counts, since the tests also
// compare the part that was read.
struct Parse
{
    bool ok = false;
    QString error;
    int line = 0;
    int column = 0;
    QDomDocument document;
};

// Whether this parse is split depends on the tuning in force at the call, so a test that wants
// slices has to hold a Tuning object around it.
Parse guardedParse(const QByteArray &bytes)
{
    Parse result;
    result.document = QDomDocument(QStringLiteral("xbel"));
    result.ok = VelXmlGuard::setContent(
        result.document, bytes, &result.error, &result.line, &result.column);
    return result;
}

// Node by node: kind, name and position; empty when the trees agree.
QString positionDifference(const QDomDocument &a, const QDomDocument &b)
{
    // Walks both trees in step, in document order and without recursion. Values are not compared
    // here; the tests compare the written XML for those.
    QDomNode x = a.firstChild();
    QDomNode y = b.firstChild();
    while (!x.isNull() || !y.isNull()) {
        if (x.nodeType() != y.nodeType() || x.nodeName() != y.nodeName()
            || x.lineNumber() != y.lineNumber() || x.columnNumber() != y.columnNumber())
            return QStringLiteral("%1 at %2:%3 against %4 at %5:%6")
                .arg(x.nodeName())
                .arg(x.lineNumber())
                .arg(x.columnNumber())
                .arg(y.nodeName())
                .arg(y.lineNumber())
                .arg(y.columnNumber());
        // When just one of the two nodes has children, the other becomes null here, and the next
        // turn reports the pair because their types differ.
        if (x.hasChildNodes() || y.hasChildNodes()) {
            x = x.firstChild();
            y = y.firstChild();
            continue;
        }
        // Climbs as long as both nodes are last among their siblings, and the trees agree once
        // both climbs reach the document. If one still has a sibling, the step below makes the
        // other null and the next turn reports it.
        while (!x.isNull() && x.nextSibling().isNull() && !y.isNull() && y.nextSibling().isNull()) {
            x = x.parentNode();
            y = y.parentNode();
            if (x.isDocument() && y.isDocument())
                return QString();
        }
        x = x.nextSibling();
        y = y.nextSibling();
    }
    return QString();
}

// Sets the parser's tuning for one scope. The destructor goes back to the defaults, not to the
// values before, so the end of an inner object also ends the effect of an outer one. Take the
// plain parse before creating a Tuning for the parallel one.
class Tuning
{
public:
    Tuning(qint64 minimumSize, int threads) { VelXmlParallel::setTuning(minimumSize, threads); }
    ~Tuning() { VelXmlParallel::setTuning(0, 0); }
};

// The room the strings of a tree hold beyond their characters: names,
// values, texts and attribute values.
qint64 spareRoom(const QDomDocument &document)
{
    qint64 spare = 0;
    // The strings come back as implicitly shared copies, so their capacity is that of the buffer
    // the tree holds. The unit is UTF-16 code units, two bytes each.
    const auto add = [&spare](const QDomNode &node) {
        for (const QString &text : { node.nodeName(), node.nodeValue() })
            spare += text.capacity() - text.size();
    };
    // Starts at the root element, yet climbing back to it goes on to its later siblings, so a
    // comment after the root is counted while one before it is not.
    for (QDomNode node = document.documentElement(); !node.isNull();) {
        add(node);
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.length(); ++i)
            add(attributes.item(i));
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    return spare;
}

// The reference for the comparisons: no input reaches the size limit, and one thread would not
// split it anyway. On return the defaults are in force, so a caller's own Tuning would be undone
// by this call.
Parse plainParse(const QByteArray &bytes)
{
    Tuning plain(std::numeric_limits<qint64>::max(), 1);
    return guardedParse(bytes);
}

} // namespace

// Qt Test runs these slots in the order they are declared, and one with a _data partner once for
// each row. The tuning outlives a test function, so each must leave it at 0, 0 for the next.
class TestXmlParallel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsPlainParse_data();
    void sameAsPlainParse();
    void cutsOnlyWhatItCan_data();
    void cutsOnlyWhatItCan();
    void guardedReadIsCut_data();
    void guardedReadIsCut();
    void failingSliceFallsBack();
    void valuesTakeNoSpareRoom_data();
    void valuesTakeNoSpareRoom();
    void movedNodesEditedSavedReread();
    void defaultThreshold();
    void cpuLimit_data();
    void cpuLimit();
    void cgroupTree_data();
    void cgroupTree();
    void oneCpuParsesPlainly();
};

void TestXmlParallel::sameAsPlainParse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Files from the samples and the fuzzers are read when the rows are made, so a file added to
    // one of these directories becomes a row without a change here.
    const QStringList directories = {
        QStringLiteral("autotests/samples/xbel"),
        QStringLiteral("autotests/samples/xbel-glib"),
        QStringLiteral("fuzz/corpus/manager"),
        QStringLiteral("fuzz/corpus/mimedata"),
        QStringLiteral("fuzz/corpus/xbel"),
        QStringLiteral("fuzz/regressions"),
    };
    for (const QString &directory : directories) {
        QDirIterator it(QStringLiteral(VEL_SOURCE_DIR "/") + directory, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(directory + QLatin1Char('/') + it.fileName()))
                << readFile(path);
        }
    }

    // The line ends differ because XML parsers turn CR LF and a lone CR into one line feed, while
    // line numbers and byte offsets must still match. With no line ends at all, the column alone
    // carries the position.
    QTest::newRow("generated") << generated(300);
    QTest::newRow("generated, CR LF") << generated(200, "\r\n");
    QTest::newRow("generated, CR") << generated(100, "\r");
    QTest::newRow("generated, one line") << generated(30, "");
    // The mark puts three bytes in front of the declaration, which shifts every later byte offset.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + generated(50);
    QTest::newRow("no declaration") << generated(50).mid(38);

    // What the manager's tests feed it.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY l0 \"lol\">";
    // Each entity names the one before it ten times: l1 stands for 10 copies of "lol", l2 for 100,
    // and l9 for a billion, about 3 GB of text if it were expanded.
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&l" + QByteArray::number(i - 1) + ';';
        laughs += "\">";
    }
    laughs += "]><xbel><bookmark href=\"x\"><title>&l9;</title></bookmark><folder><title>&l1;"
              "</title><bookmark/></folder></xbel>";
    QTest::newRow("billion laughs") << laughs;
    QTest::newRow("external entity") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY s SYSTEM \"%SECRET%\">]>"
        "<xbel><bookmark href=\"x\"><title>&s;</title></bookmark><separator/></xbel>");
    QTest::newRow("external DTD") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE xbel SYSTEM \"%SECRET%\">"
        "<xbel><bookmark href=\"x\"><title>t</title></bookmark><separator/></xbel>");
    QTest::newRow("undeclared entity")
        << QByteArray("<xbel><bookmark href=\"x\"><title>a&nbsp;b &amp; c</title></bookmark>"
                      "<bookmark>&nbsp;</bookmark></xbel>");
    // The characters "]>" come three times before the real end of the subset: in a comment, in an
    // instruction and in a quoted default. The apostrophe in "don't" opens no string, as it stands
    // in a comment.
    QTest::newRow("subset with quotes in comments")
        << QByteArray("<!DOCTYPE xbel [ <!-- don't ]> --> <?pi ' ]> ?> <!ATTLIST xbel a CDATA "
                      "'x]>'> ]><xbel a='1'><folder><title>t</title></folder><b/></xbel>");
    // None of the brackets in the values, the comment, the CDATA section or the instruction is a
    // tag. Counting one as such would put the depth wrong and the cuts in the wrong place.
    QTest::newRow("markup in values and comments")
        << QByteArray("<xbel><a t='x>y' u=\"'<\"/><!-- <b> --><c><![CDATA[</c>]]></c>"
                      "<?p <d> ?><e>]]&gt;</e></xbel>");
    QTest::newRow("html root") << QByteArray("<html><body/><body/></html>");
    // Text touches the children on both sides at two levels, so a cut next to a tag must neither
    // lose, double nor split a piece of it.
    QTest::newRow("text everywhere") << QByteArray("<xbel>a<b>c</b>d <e/> f<g>h<i/>j</g>k</xbel>");
    QTest::newRow("white space around") << QByteArray("<xbel>  <a/>  \n  <b> </b>\t</xbel>  ");
    QTest::newRow("wide character references") << withWideReferences(generated(300));
    QTest::newRow("stray quote in the subset") << QByteArray(
        "<!DOCTYPE xbel [ ' <!ENTITY e 'x'> ]><xbel><a/><folder><title>t</title></folder></xbel>");

    // Damaged: the plain parse decides, and what it read is kept.
    QTest::newRow("truncated") << generated(100).left(9000);
    QTest::newRow("unclosed") << QByteArray("<xbel><folder><a/><b/>");
    QTest::newRow("mismatched") << QByteArray("<xbel><folder><a/></fold></xbel>");
    QTest::newRow("unquoted attribute in the middle")
        << QByteArray("<xbel><a/><b x=y/><c/></xbel>");
    QTest::newRow("bad reference") << QByteArray("<xbel><a/><b>&#0;</b><c/></xbel>");
    QTest::newRow("junk after root") << QByteArray("<xbel><a/><b/></xbel>junk");
    QTest::newRow("two roots") << QByteArray("<xbel><a/><b/></xbel><xbel/>");
    // The folders alone are one more than the limit, before the root element is counted.
    QTest::newRow("nested too deep") << QByteArray(
        "<xbel>" + QByteArray("<folder>").repeated(VelBookmark::MaxNestingDepth + 1) + "</xbel>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("just some text, < and >");
}

void TestXmlParallel::sameAsPlainParse()
{
    QFETCH(QByteArray, bytes);
    // The plain parse and its XML come first, because plainParse leaves the default tuning behind.
    const Parse plain = plainParse(bytes);
    const QByteArray plainXml = VelXmlWriter::toXml(plain.document);
    // Different thread counts cut in different places.
    for (int threads : { 2, 3, 8 }) {
        // A minimum size of 1 lets even the shortest rows be considered for cutting. The object
        // lives for one turn of the loop, so each thread count starts from the defaults.
        Tuning tuning(1, threads);
        const Parse parallel = guardedParse(bytes);
        QCOMPARE(parallel.ok, plain.ok);
        QCOMPARE(parallel.error, plain.error);
        QCOMPARE(parallel.line, plain.line);
        QCOMPARE(parallel.column, plain.column);
        // The XML shows structure and values but no positions, and the walk below shows positions
        // but no values, so it takes both to call the trees equal.
        QCOMPARE(VelXmlWriter::toXml(parallel.document), plainXml);
        QCOMPARE(parallel.document.doctype().name(), plain.document.doctype().name());
        const QString difference = positionDifference(parallel.document, plain.document);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void TestXmlParallel::cutsOnlyWhatItCan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    // The outcomes travel as int because a column of an enum type would have to be declared to
    // Qt's meta-type system first.
    const int parsed = int(VelXmlParallel::Outcome::Parsed);
    const int notSplit = int(VelXmlParallel::Outcome::NotSplit);
    const int failed = int(VelXmlParallel::Outcome::SliceFailed);
    QTest::newRow("collection") << generated(100) << parsed;
    QTest::newRow("mixed content, instructions") << QByteArray("<x>a<b/>c<?p?><d/>e</x>") << parsed;
    // The root has one child, so the cut has to fall a level deeper, between a and b.
    QTest::newRow("one child cut open") << QByteArray("<x><y><a/><b/></y></x>") << parsed;
    // The length is given because the text holds zero bytes. Without it the array would end at the
    // first one, after three bytes.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0x\0>\0<\0a\0/\0>\0<\0b\0/\0>\0<\0/\0x\0>\0",
        26) << notSplit;
    QTest::newRow("Latin-1") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><x><a>\xE9"
                                           "</a><b/></x>")
                             << notSplit;
    QTest::newRow("empty root") << QByteArray("<x/>") << notSplit;
    // The two kinds of damage differ in who notices. A wrong end tag is seen while looking for
    // cuts, so nothing is split, whereas the unquoted value in the next row comes to light when
    // its slice is parsed.
    QTest::newRow("mismatched end tag") << QByteArray("<x><a></b><c/></x>") << notSplit;
    QTest::newRow("unquoted attribute") << QByteArray("<x><a/><b y=z/><c/></x>") << failed;
    // The byte F5 does not occur in UTF-8, and C2 must be followed by a continuation byte, which
    // D0 is not. A position after such bytes depends on how they are decoded, and the row expects
    // no cut.
    QTest::newRow("malformed UTF-8 before a cut")
        << QByteArray("<x>\n\xF5 <a/>\n \xC2\xD0 <b/></x>") << notSplit;
    // The first place to cut lies some 5,000 characters into its line. Since a slice starts with
    // blanks that stand for its position, it would need as many of them.
    QTest::newRow("long line") << QByteArray("<x>" + QByteArray(5000, ' ') + "<a/><b/></x>")
                               << notSplit;
}

void TestXmlParallel::cutsOnlyWhatItCan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    Tuning tuning(1, 4);
    QDomDocument document;
    QCOMPARE(int(VelXmlParallel::parse(document, bytes)), outcome);
    // After NotSplit the same document is handed to the plain parse, so the attempt must not have
    // put anything into it. The other two outcomes carry no such promise here.
    if (outcome == int(VelXmlParallel::Outcome::NotSplit))
        QVERIFY(document.firstChild().isNull());
}

void TestXmlParallel::guardedReadIsCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    const QByteArray collection = generated(300);
    QTest::newRow("collection") << collection << true;
    QTest::newRow("wide character references") << withWideReferences(collection) << true;
    QByteArray declared = collection;
    // Works on a copy, and depends on generated() writing the document type in exactly this form;
    // otherwise nothing would be replaced and the row would repeat the first one.
    declared.replace("<!DOCTYPE xbel>", "<!DOCTYPE xbel [ <!ENTITY e \"x\"> ]>");
    QTest::newRow("entity declarations blanked") << declared << true;
    QByteArray strayQuote = collection;
    strayQuote.replace("<!DOCTYPE xbel>", "<!DOCTYPE xbel [ ' ]>");
    QTest::newRow("stray quote in the subset") << strayQuote << false;
}

void TestXmlParallel::guardedReadIsCut()
{
    // The guard's one scan gives the cuts; where it rewrote the bytes they
    // still fall where they should, or no slice would parse.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    Tuning tuning(1, 4);
    // A failed attempt falls back to the plain parse and gives the same tree, so the result cannot
    // tell whether slices were used. The counter can. It runs on through all tests, which is why
    // the difference is taken.
    const int before = VelXmlParallel::parsedCount();
    guardedParse(bytes);
    QCOMPARE(VelXmlParallel::parsedCount() - before, cut ? 1 : 0);
}

void TestXmlParallel::failingSliceFallsBack()
{
    // A fault the cutting does not see, in a slice in the middle: the whole
    // file is parsed plainly, so error, position and partial tree are the
    // plain parse's.
    QByteArray bytes = generated(400);
    const int middle = bytes.indexOf("<bookmark href", bytes.size() / 2);
    bytes.replace(middle, 14, "<bookmark href=x ");
    const Parse plain = plainParse(bytes);
    QVERIFY(!plain.ok);
    QVERIFY(plain.line > 1);

    Tuning tuning(1, 4);
    QDomDocument probe;
    // Calls the parser without the guard to make sure a slice fails. Had the input not been split
    // at all, the comparisons below would set one plain parse against another.
    QCOMPARE(VelXmlParallel::parse(probe, bytes), VelXmlParallel::Outcome::SliceFailed);
    const Parse parallel = guardedParse(bytes);
    QCOMPARE(parallel.ok, false);
    QCOMPARE(parallel.error, plain.error);
    QCOMPARE(parallel.line, plain.line);
    QCOMPARE(parallel.column, plain.column);
    QCOMPARE(VelXmlWriter::toXml(parallel.document), VelXmlWriter::toXml(plain.document));

    // The manager reads it as ever, and keeps its damaged copy.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray managerRead[2];
    for (int parallelRead = 0; parallelRead < 2; ++parallelRead) {
        // The size limit alone decides the path: pass 0 reads plainly, pass 1 in slices. Each pass
        // sets its own tuning over the outer one, and nothing after the loop parses again.
        Tuning managerTuning(parallelRead ? 1 : std::numeric_limits<qint64>::max(), 4);
        // Each pass has its own file, so the second cannot meet the manager or the ".corrupt" copy
        // of the first.
        const QString path = dir.filePath(QStringLiteral("bookmarks%1.xml").arg(parallelRead));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Has to be announced before the manager reads the file. It takes one matching message,
        // and the test fails if none comes, so the warning itself is checked too.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Damaged bookmark file")));
        VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
        managerRead[parallelRead] = VelXmlWriter::toXml(manager->internalDocument());
        QCOMPARE(readFile(path + QLatin1String(".corrupt")), bytes);
        delete manager;
    }
    QCOMPARE(managerRead[1], managerRead[0]);
}

void TestXmlParallel::valuesTakeNoSpareRoom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Without CDATA sections: the parser hands them its buffer wherever they
    // are, which only a walk of the whole tree could mend.
    const QByteArray collection = generated(3000).replace("<![CDATA[ and <cdata> ]]>", "");
    QTest::newRow("collection") << collection;
    // The first value of a slice is an attribute's in one, a text in the
    // other, and a comment after the root.
    QByteArray titled = collection;
    // Every entry now follows one without attributes, so a slice that starts there meets a title's
    // text before any attribute value.
    titled.replace("<bookmark href", "<bookmark><title>t</title></bookmark><bookmark href");
    // The line feeds put the last comment 20,000 lines further down, so a slice that starts there
    // needs long padding just before a comment's value.
    titled.replace("<!-- after -->", QByteArray(20000, '\n') + "<!-- after -->");
    QTest::newRow("texts first") << titled;
}

void TestXmlParallel::valuesTakeNoSpareRoom()
{
    // A slice begins with blanks that keep its positions, which the parser
    // reads as text into one growing buffer; the value read next must not
    // keep that buffer, or a large collection's tree takes tens of megabytes
    // more than a plain parse's.
    QFETCH(QByteArray, bytes);
    const Parse plain = plainParse(bytes);
    Tuning tuning(1, 4);
    const Parse parallel = guardedParse(bytes);
    QVERIFY(parallel.ok);
    // The allowance of 1,024 characters is for the whole tree, not per node. One value that kept a
    // buffer grown to 20,000 blanks would exceed it many times over.
    QVERIFY2(spareRoom(parallel.document) <= spareRoom(plain.document) + 1024,
        qPrintable(QStringLiteral("%1 against %2")
                       .arg(spareRoom(parallel.document))
                       .arg(spareRoom(plain.document))));
}

void TestXmlParallel::movedNodesEditedSavedReread()
{
    const QByteArray bytes = generated(600);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Across slices: a bookmark from the big folder into the first one, a new
    // entry, titles, a removed folder, a folder grown in a moved one.
    auto edit = [](const QDomDocument &document) {
        // Runs the same steps on both trees, so any difference in the saved files comes from the
        // way they were read.
        VelBookmarkGroup root(document.documentElement());
        // Goes through the group from its first entry to its last, and gives a null bookmark for
        // an empty group.
        auto lastOf = [](const VelBookmarkGroup &group) {
            VelBookmark last;
            for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry))
                last = entry;
            return last;
        };
        // Relies on the layout of generated(): a chained folder comes first and the big folder
        // last, with far more between them than one slice holds.
        VelBookmarkGroup first = root.first().toGroup();
        VelBookmarkGroup big = lastOf(root).toGroup();
        first.moveBookmark(big.first(), VelBookmark());
        first.addBookmark(QStringLiteral("new"), QUrl(QStringLiteral("https://new.example/")),
            QStringLiteral("icon"));
        lastOf(big).setFullText(QStringLiteral("renamed last"));
        root.deleteBookmark(root.next(first));
        big.createNewFolder(QStringLiteral("grown"));
    };

    QByteArray saved[2];
    for (int parallelRead = 0; parallelRead < 2; ++parallelRead) {
        const QString path = dir.filePath(QStringLiteral("bookmarks%1.xml").arg(parallelRead));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Declared outside the inner scope so that it outlives the manager and the document handle
        // there.
        QDomElement stale;
        {
            Tuning tuning(parallelRead ? 1 : std::numeric_limits<qint64>::max(), 4);
            QDomDocument probe;
            // Checks both ways, that pass 1 really splits this input and that pass 0 does not.
            // Otherwise the two saved files could be equal for the wrong reason.
            QCOMPARE(VelXmlParallel::parse(probe, bytes) == VelXmlParallel::Outcome::Parsed,
                bool(parallelRead));
            VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
            const QDomDocument document = manager->internalDocument();
            // Moved nodes belong to the manager's document now.
            stale = document.documentElement().lastChildElement().lastChildElement();
            QVERIFY(stale.ownerDocument() == document);
            edit(document);
            QVERIFY(manager->save(false));
            // Read before the stale element is changed below, so those changes cannot reach the
            // comparison.
            saved[parallelRead] = readFile(path);
            // Handles taken before a re-read, or kept past the manager, stay
            // usable, as ever.
            manager->notifyCompleteChange(QString());
            stale.setAttribute(QStringLiteral("after"), QStringLiteral("re-read"));
            delete manager;
        }
        stale.setAttribute(QStringLiteral("after"), QStringLiteral("gone"));
        // No check follows. The step passes if the element and its document can still be used
        // after the manager is gone.
        stale.appendChild(stale.ownerDocument().createElement(QStringLiteral("late")));
    }
    QCOMPARE(saved[1], saved[0]);
    // Taken before the Tuning below, which the plain parse would otherwise reset.
    const QByteArray expected = VelXmlWriter::toXml(plainParse(saved[0]).document);
    Tuning tuning(1, 8);
    QCOMPARE(VelXmlWriter::toXml(guardedParse(saved[1]).document), expected);
}

void TestXmlParallel::defaultThreshold()
{
    // Small payloads, as on the clipboard, take the plain path.
    VelXmlParallel::setTuning(0, 4);
    QDomDocument document;
    // A size of 0 selects the built-in limit, and the thread count is fixed so that the machine
    // does not matter. 100 entries make some 20 KB and 8,000 well over a megabyte, so the limit
    // has to lie between them.
    QCOMPARE(VelXmlParallel::parse(document, generated(100)), VelXmlParallel::Outcome::NotSplit);
    QCOMPARE(VelXmlParallel::parse(document, generated(8000)), VelXmlParallel::Outcome::Parsed);
    // One thread: exactly the plain path.
    VelXmlParallel::setTuning(1, 1);
    QCOMPARE(VelXmlParallel::parse(document, generated(8000)), VelXmlParallel::Outcome::NotSplit);
    // The settings were made without a Tuning object here, so they have to be put back by hand.
    VelXmlParallel::setTuning(0, 0);
}

void TestXmlParallel::cpuLimit_data()
{
    // The first column is the v2 file, quota and period in one line; the other two are the
    // separate v1 files. An empty array means there is no such value, and a result of 0 means no
    // limit.
    QTest::addColumn<QByteArray>("cpuMax");
    QTest::addColumn<QByteArray>("cfsQuota");
    QTest::addColumn<QByteArray>("cfsPeriod");
    QTest::addColumn<int>("cpus");
    QTest::newRow("v2, no limit") << QByteArray("max 100000") << QByteArray() << QByteArray() << 0;
    // 150000 / 100000 is 1.5, and rounding up gives 2. In the next row 0.5 becomes 1, so a small
    // quota does not turn into the 0 that means no limit.
    QTest::newRow("v2, one and a half, rounded up")
        << QByteArray("150000 100000") << QByteArray() << QByteArray() << 2;
    QTest::newRow("v2, half a CPU")
        << QByteArray("50000 100000") << QByteArray() << QByteArray() << 1;
    QTest::newRow("v2, not a limit") << QByteArray("max") << QByteArray() << QByteArray() << 0;
    QTest::newRow("v1, no limit") << QByteArray() << QByteArray("-1") << QByteArray("100000") << 0;
    QTest::newRow("v1, four") << QByteArray() << QByteArray("400000") << QByteArray("100000") << 4;
    // Without a period there is nothing to divide by, and the quota alone counts as no limit.
    QTest::newRow("v1, no period") << QByteArray() << QByteArray("400000") << QByteArray() << 0;
}

void TestXmlParallel::cpuLimit()
{
    QFETCH(QByteArray, cpuMax);
    QFETCH(QByteArray, cfsQuota);
    QFETCH(QByteArray, cfsPeriod);
    QFETCH(int, cpus);
    QCOMPARE(VelCpuCount::cpusOfLimit(cpuMax, cfsQuota, cfsPeriod), cpus);
}

void TestXmlParallel::cgroupTree_data()
{
    // The process's cgroup lines and the limit files under the mount point,
    // as "path=contents".
    QTest::addColumn<QByteArray>("cgroup");
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<int>("cpus");
    // The parent allows 200000 / 100000 = 2 CPUs and the group itself sets no limit. Every level
    // on the path binds the process, so the smallest value counts.
    QTest::newRow("v2, a parent's limit is tighter")
        << QByteArray("0::/a/b\n")
        << QByteArrayList { "a/cpu.max=200000 100000", "a/b/cpu.max=max 100000" } << 2;
    QTest::newRow("v2, the group's own is tighter")
        << QByteArray("0::/a/b\n")
        << QByteArrayList { "cpu.max=max 100000", "a/cpu.max=800000 100000",
               "a/b/cpu.max=300000 100000" }
        << 3;
    // The v1 line for the CPU controllers leads to group /x below the directory of the same name,
    // where 300000 / 100000 is 3. The file under memory/m would give 1 and must not be read, as
    // that line belongs to another controller.
    QTest::newRow("v1 beside other controllers")
        << QByteArray("4:memory:/m\n2:cpu,cpuacct:/x\n0::/\n")
        << QByteArrayList { "cpu,cpuacct/cpu.cfs_quota_us=-1",
               "cpu,cpuacct/cpu.cfs_period_us=100000", "cpu,cpuacct/x/cpu.cfs_quota_us=300000",
               "cpu,cpuacct/x/cpu.cfs_period_us=100000", "memory/m/cpu.max=100000 100000" }
        << 3;
    QTest::newRow("container: the host's path is not mounted, the mount's root counts")
        << QByteArray("0::/host/slice\n") << QByteArrayList { "cpu.max=100000 100000" } << 1;
    QTest::newRow("no limit anywhere") << QByteArray("0::/a\n") << QByteArrayList() << 0;
}

void TestXmlParallel::cgroupTree()
{
    QFETCH(QByteArray, cgroup);
    QFETCH(QByteArrayList, files);
    QFETCH(int, cpus);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("cgroup"));
    // Each file object closes at the end of its turn, so the contents are on disk before the limit
    // is read. With no entries the mount directory is not even created, which is the case of the
    // last row.
    for (const QByteArray &entry : files) {
        const int equals = entry.indexOf('=');
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(entry.left(equals));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.mid(equals + 1) + '\n');
    }
    QFile self(dir.filePath(QStringLiteral("self-cgroup")));
    QVERIFY(self.open(QIODevice::WriteOnly));
    self.write(cgroup);
    // Closed by hand because the object is still alive when its file is read below.
    self.close();
    QCOMPARE(VelCpuCount::cgroupLimit(self.fileName(), root), cpus);
}

// Pinned to one CPU, as under "taskset -c N", a large input is parsed whole
// on the calling thread; two CPUs give at most two threads.
void TestXmlParallel::oneCpuParsesPlainly()
{
    cpu_set_t original;
    CPU_ZERO(&original);
    QCOMPARE(sched_getaffinity(0, sizeof(original), &original), 0);
    // Puts the affinity back on every way out, including a failed check and the skip below, both
    // of which return early. It comes after the set it points to, so it is destroyed first.
    struct Restore
    {
        cpu_set_t *set;
        ~Restore() { sched_setaffinity(0, sizeof(*set), set); }
    } restore { &original };
    QVector<int> allowed;
    // Collects the numbers of the allowed CPUs, since the process may already be confined to a set
    // without CPU 0, say 4 and 5.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &original))
            allowed.append(cpu);
    }
    QVERIFY(!allowed.isEmpty());

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(allowed.first(), &one);
    QCOMPARE(sched_setaffinity(0, sizeof(one), &one), 0);
    // The count has to follow the new mask; one remembered from the start of the process would
    // fail here on a larger machine.
    QCOMPARE(VelCpuCount::available(), 1);
    // No Tuning is held in this test, because the thread count must come from the CPUs. It relies
    // on the earlier tests having left the settings at 0, 0.
    QCOMPARE(VelXmlParallel::threadCount(), 1);
    QDomDocument document;
    QCOMPARE(VelXmlParallel::parse(document, generated(8000)), VelXmlParallel::Outcome::NotSplit);

    if (allowed.size() < 2)
        QSKIP("the test may run on one CPU only");
    // Adds to the set that already holds the first CPU, so two are allowed now.
    CPU_SET(allowed.at(1), &one);
    QCOMPARE(sched_setaffinity(0, sizeof(one), &one), 0);
    // Checks bounds and not an exact 2, so a machine that grants fewer threads for another reason
    // still passes.
    QVERIFY(VelXmlParallel::threadCount() <= 2);
    QVERIFY(VelXmlParallel::threadCount() >= 1);
}

// The class is declared in this source file, so the moc output has to be included after it.
VELTEST_MAIN(TestXmlParallel)
#include "tst_xmlparallel.moc"
