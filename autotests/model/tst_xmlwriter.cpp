// The library's XML writer against Qt's own: the same bytes, but for the
// order of attributes, on real and hostile files and on trees only a program
// can build.
#include <velbookmark.h>
#include <velxmlguard_p.h>
#include <velxmlwriter_p.h>

#include "veltest.h"

#include <QDirIterator>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Qt's output with every start tag's attributes put in code-point order. Qt
// writes attribute values in double quotes and escapes every '"' in them, and
// escapes '<' in text, so tags are found by their brackets.
QString sortAttributes(const QString &xml)
{
    QString out;
    int i = 0;
    const int n = xml.size();
    // Copies up to and including the end mark, or all the rest when the mark is missing, so the
    // scan moves on in either case.
    auto copyThrough = [&](const QString &end) {
        const int stop = xml.indexOf(end, i);
        const int to = stop < 0 ? n : stop + end.size();
        out += xml.midRef(i, to - i);
        i = to;
    };
    while (i < n) {
        // Text is copied as it stands up to the next bracket. The tail of a start tag, "/>" or
        // ">", takes this path too.
        if (xml.at(i) != QLatin1Char('<')) {
            const int next = xml.indexOf(QLatin1Char('<'), i);
            const int to = next < 0 ? n : next;
            out += xml.midRef(i, to - i);
            i = to;
        } else if (xml.midRef(i).startsWith(QLatin1String("<!--"))) {
            // Comments, CDATA sections and instructions may hold brackets and quotes of any kind,
            // so they are recognised and copied whole before anything is taken for a tag.
            copyThrough(QStringLiteral("-->"));
        } else if (xml.midRef(i).startsWith(QLatin1String("<![CDATA["))) {
            copyThrough(QStringLiteral("]]>"));
        } else if (xml.midRef(i).startsWith(QLatin1String("<?"))) {
            copyThrough(QStringLiteral("?>"));
        } else if (xml.midRef(i).startsWith(QLatin1String("<!DOCTYPE"))) {
            const int line = xml.indexOf(QLatin1Char('\n'), i);
            // A document type without an internal subset ends at its bracket and has nothing to
            // sort. With a subset, its first line ends in " [" and each declaration has a line of
            // its own.
            if (!xml.midRef(i, line - i).endsWith(QLatin1String(" ["))) {
                copyThrough(QStringLiteral(">"));
                continue;
            }
            // The declarations of the internal subset: notations, then
            // entities, each kind by name.
            out += xml.midRef(i, line + 1 - i);
            const int end = xml.indexOf(QLatin1String("]>"), line);
            QStringList declarations
                = xml.mid(line + 1, end - line - 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Builds the sort key from a digit for the kind and the name: "<!NOTATION n" gives
            // "0n" and "<!ENTITY u" gives "1u". A parameter entity has "%" as its second word, so
            // "<!ENTITY % pe" gives "1%pe" and comes before the entities whose names start with a
            // letter.
            auto key = [](const QString &declaration) -> QString {
                QString name = declaration.section(QLatin1Char(' '), 1, 1);
                if (name == QLatin1String("%"))
                    name += declaration.section(QLatin1Char(' '), 2, 2);
                return QString(declaration.startsWith(QLatin1String("<!ENTITY")) ? QLatin1Char('1')
                                                                                 : QLatin1Char('0'))
                    + name;
            };
            std::sort(
                declarations.begin(), declarations.end(), [&](const QString &a, const QString &b) {
                    // Compares code points, not UTF-16 units, which order characters beyond U+FFFF
                    // differently.
                    return key(a).toUcs4() < key(b).toUcs4();
                });
            for (const QString &declaration : declarations)
                out += declaration + QLatin1Char('\n');
            // Goes back to the closing "]>", which the split left out, and copies it.
            i = end;
            copyThrough(QStringLiteral("]>"));
        } else if (xml.midRef(i).startsWith(QLatin1String("</"))) {
            copyThrough(QStringLiteral(">"));
        } else {
            // What remains is a start tag. Its name runs to the first blank, slash or bracket.
            int j = i + 1;
            while (j < n && xml.at(j) != QLatin1Char(' ') && xml.at(j) != QLatin1Char('/')
                && xml.at(j) != QLatin1Char('>'))
                ++j;
            out += xml.midRef(i, j - i);
            QStringList attributes;
            // Each piece keeps the blank before it, so the pieces can be joined with nothing
            // between. The first quote after the opening one ends the value, as quotes inside it
            // are escaped. For <e b="1" a="2"/> the pieces are ' b="1"' and ' a="2"'.
            while (j < n && xml.at(j) == QLatin1Char(' ')) {
                const int equals = xml.indexOf(QLatin1String("=\""), j);
                const int close = xml.indexOf(QLatin1Char('"'), equals + 2);
                attributes.append(xml.mid(j, close + 1 - j));
                j = close + 1;
            }
            // Compares the names alone. With the whole piece, "a-b" would come before "a", because
            // the hyphen sorts before the equals sign that follows the shorter name.
            std::sort(attributes.begin(), attributes.end(), [](const QString &a, const QString &b) {
                const QString nameA = a.left(a.indexOf(QLatin1Char('=')));
                const QString nameB = b.left(b.indexOf(QLatin1Char('=')));
                return nameA.toUcs4() < nameB.toUcs4();
            });
            out += attributes.join(QString());
            i = j;
        }
    }
    return out;
}

// What the library wrote before it had a writer of its own, attributes sorted.
QByteArray qtDocument(const QDomDocument &document)
{
    // The indent of one blank per level is what the library's writer has to match. Cleaning comes
    // last, on the whole text, since Qt writes characters that XML cannot carry as they are.
    return VelXmlText::cleaned(sortAttributes(document.toString(1))).toUtf8();
}

// The streamed form of a single node, the counterpart of nodeToXml. Sorting is left out for
// elements that declare namespaces, where the declaration stands first whatever its name.
QByteArray qtNode(const QDomNode &node, bool sorted = true)
{
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    stream << node;
    stream.flush();
    return VelXmlText::cleaned(sorted ? sortAttributes(text) : text).toUtf8();
}

// Where two outputs first differ, by line; empty when they are equal.
QString difference(const QByteArray &ours, const QByteArray &qts)
{
    if (ours == qts)
        return QString();
    const QList<QByteArray> a = ours.split('\n');
    const QList<QByteArray> e = qts.split('\n');
    int line = 0;
    // Stops at the first differing line or at the end of the shorter output. In the second case
    // value() below gives an empty line, where an index would run past the list.
    while (line < std::min(a.size(), e.size()) && a[line] == e[line])
        ++line;
    // Counts lines from 1, and cuts each to 300 bytes so that one long line does not flood the
    // report.
    return QStringLiteral("line %1 differs:\n  ours: %2\n  Qt's: %3")
        .arg(line + 1)
        .arg(QString::fromUtf8(a.value(line).left(300)))
        .arg(QString::fromUtf8(e.value(line).left(300)));
}

// A macro, because QVERIFY2 returns from the function it stands in. In a helper function it would
// leave the helper alone, and the test would run on after a failure.
#define COMPARE_XML(ours, qts)                                                                     \
    do {                                                                                           \
        const QString diff = difference(ours, qts);                                                \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

// The document written in pieces on four threads, however small it is.
QByteArray splitXml(const QDomDocument &document)
{
    // The writer has a tuning of its own, apart from the parser's. It is put back at once, so a
    // toXml call that follows uses the defaults again.
    VelXmlWriter::setTuning(1, 4);
    const QByteArray xml = VelXmlWriter::toXml(document);
    VelXmlWriter::setTuning(0, 0);
    return xml;
}

using VelTest::readFile;

QString sourcePath(const QString &relative)
{
    return QStringLiteral(VEL_SOURCE_DIR "/") + relative;
}

} // namespace

// Lets a document be a column of test data. The declaration has to stand at global scope and
// before the first addColumn that uses the type.
Q_DECLARE_METATYPE(QDomDocument)

class TestXmlWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsQtOnFiles_data();
    void sameAsQtOnFiles();
    void sameAsQtOnBuiltTrees_data();
    void sameAsQtOnBuiltTrees();
    void attributesInCodePointOrder();
    void namespacedNodes();
    void deepTree();
};

void TestXmlWriter::sameAsQtOnFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The real collections and payloads, and every file the fuzzers keep.
    const QStringList directories = {
        QStringLiteral("autotests/samples/xbel"),
        QStringLiteral("autotests/samples/xbel-glib"),
        QStringLiteral("fuzz/corpus/manager"),
        QStringLiteral("fuzz/corpus/mimedata"),
        QStringLiteral("fuzz/corpus/xbel"),
        QStringLiteral("fuzz/regressions"),
        QStringLiteral("autotests/fuzz-regressions"),
    };
    int files = 0;
    for (const QString &directory : directories) {
        QDirIterator it(sourcePath(directory), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Sources and notes lie beside the samples and are no input for the parser.
            if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".txt")))
                continue;
            QTest::newRow(qPrintable(directory + QLatin1Char('/') + it.fileName()))
                << readFile(path);
            ++files;
        }
    }
    // Guards against a wrong source path. With no files found, the rows below alone would pass and
    // hide it.
    QVERIFY(files > 50);

    // What Qt's parser keeps and its writer then has rules for.
    QTest::newRow("declaration, doctype, comments and instructions around the root")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c1 -->\n"
                      "<!DOCTYPE xbel PUBLIC \"p\" \"s\">\n<?pi data?>\n<xbel/><!--after-->\n"
                      "<?after x?>");
    QTest::newRow("doctype before an early comment")
        << QByteArray("<!-- c1 --><?pi data?><!DOCTYPE foo><xbel/>");
    QTest::newRow("declaration after a comment")
        << QByteArray("<!-- c1 --><?xml version='1.0'?><xbel/>");
    // An identifier that contains an apostrophe has to be written in double quotes. The three
    // notations cover a system identifier alone, a public one alone, and both.
    QTest::newRow("system identifiers with quotes, notations")
        << QByteArray("<!DOCTYPE x SYSTEM \"a'b\" [ <!NOTATION n SYSTEM 'sys'> <!NOTATION m "
                      "PUBLIC 'pub'> <!NOTATION o PUBLIC 'p' 's'> <!ELEMENT x ANY> ]><x/>");
    QTest::newRow("empty identifiers") << QByteArray("<!DOCTYPE x PUBLIC \"p\" \"\"><x><y/></x>");
    QTest::newRow("escapes in attributes")
        << QByteArray("<xbel a=\"1&#9;&#10;&#13;x&lt;&gt;&amp;&quot;'\" b=\"]]&gt;]&gt;\" "
                      "c=\"&#x1F600;&#xE9;\"/>");
    // XML bars the sequence "]]>" from text, but a bracket after a single "]" is allowed, so the
    // row has the ">" after one, two and three of them.
    QTest::newRow("escapes in text")
        << QByteArray("<xbel>text \"q\" &amp; &lt; ]]&gt; ]&gt; ]]]&gt; &#13; &#9; x</xbel>");
    // The two adjoining CDATA sections are the usual way to carry "]]>": the first holds "cd ]]"
    // and the second "> x".
    QTest::newRow("CDATA, comments and instructions inside")
        << QByteArray("<x><![CDATA[cd ]]]]><![CDATA[> x]]><a/><!--c2-->mixed<b>t</b>"
                      "<c><d/><!--c3--><?p2 x?><![CDATA[z]]></c><e>  </e></x>");
    QTest::newRow("mixed content")
        << QByteArray("<x>t<in/>u<f><g>x</g><h/></f><e4><in/>u</e4>tail<!--c-->"
                      "<?p?>&amp;<z/></x>");
    QTest::newRow("damaged: unclosed elements")
        << QByteArray("<xbel><folder><title>a</title><bookmark href=\"x\" id=\"1\">");
}

void TestXmlWriter::sameAsQtOnFiles()
{
    QFETCH(QByteArray, bytes);
    QDomDocument document(QStringLiteral("xbel"));
    // The result is ignored on purpose. Damaged input leaves a partial tree, and that has to be
    // written the same way as well.
    VelXmlGuard::setContent(document, bytes);
    const QByteArray qts = qtDocument(document);
    // Qt's text is made once and serves for both forms, so the writer's whole and split outputs
    // are also held to each other.
    COMPARE_XML(VelXmlWriter::toXml(document), qts);
    COMPARE_XML(splitXml(document), qts);
    // The toolbar cache form, on the root and on every entry below it.
    COMPARE_XML(
        VelXmlWriter::nodeToXml(document.documentElement()), qtNode(document.documentElement()));
    // Takes the root's direct children one at a time. Deeper nodes are written as part of them.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull();
         node = node.nextSibling())
        COMPARE_XML(VelXmlWriter::nodeToXml(node), qtNode(node));
}

void TestXmlWriter::sameAsQtOnBuiltTrees_data()
{
    QTest::addColumn<QDomDocument>("document");

    {
        QDomDocument document(QStringLiteral("xbel"));
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        document.appendChild(root);
        // The declaration is an ordinary processing instruction named xml, and is put before the
        // root, as a program that builds a collection from nothing would do it.
        document.insertBefore(document.createProcessingInstruction(QStringLiteral("xml"),
                                  QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
            root);
        QTest::newRow("default document: declaration, then doctype") << document;
    }
    {
        QDomDocument document(QStringLiteral("xbel"));
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        document.appendChild(root);
        // XML allows neither "--" in a comment nor a "-" right before its end, so a parser cannot
        // produce these two. What matters is that both writers treat them alike.
        root.appendChild(document.createComment(QStringLiteral("ends-")));
        root.appendChild(document.createComment(QStringLiteral("a--b")));
        root.appendChild(document.createTextNode(QStringLiteral("a\rb\"c'd\te\nf")));
        root.appendChild(document.createProcessingInstruction(QStringLiteral("t"), QString()));
        root.appendChild(document.createEntityReference(QStringLiteral("ent")));
        // This element has a child, but the child prints nothing. The sibling added after it shows
        // whether the line break and the indent still agree.
        QDomElement empty = document.createElement(QStringLiteral("emptyText"));
        empty.appendChild(document.createTextNode(QString()));
        root.appendChild(empty);
        root.appendChild(document.createElement(QStringLiteral("after")));
        root.appendChild(document.createCDATASection(QStringLiteral("c")));
        QTest::newRow("nodes no parser makes") << document;
    }
    {
        // Characters XML cannot carry become U+FFFD wherever they stand.
        const QString bad = QStringLiteral("x") + QChar(0x1) + QChar(0xD800) + QChar(0xFFFE)
            + QChar(0xFFFF) + QChar(0xDC00) + QStringLiteral("\U0001F600") + QChar(0xD83D)
            + QStringLiteral("]]>") + QChar(0x1F) + QChar(0x7F) + QStringLiteral("é€");
        // The string mixes control characters, noncharacters and surrogates without a partner with
        // things that must survive: the complete pair for U+1F600, and U+007F, which XML 1.0
        // allows. The element's name gets its first two characters, "x" and U+0001.
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("r") + bad.left(2));
        document.appendChild(root);
        root.setAttribute(QStringLiteral("a"), bad);
        root.appendChild(document.createTextNode(bad));
        root.appendChild(document.createComment(bad));
        root.appendChild(document.createCDATASection(bad));
        root.appendChild(document.createProcessingInstruction(QStringLiteral("p"), bad));
        QTest::newRow("characters XML cannot carry") << document;
    }
    {
        // The guard drops entity declarations; Qt's own parser keeps the
        // external ones.
        QDomDocument document;
        document.setContent(
            QByteArray("<!DOCTYPE x [ <!NOTATION n SYSTEM 'n'> <!ENTITY % pe SYSTEM 'pe.dtd'> "
                       "<!ENTITY u PUBLIC 'p' 's'> <!ENTITY v SYSTEM 'a\"b'> "
                       "<!ENTITY w PUBLIC 'p' 's' NDATA n> <!ENTITY b SYSTEM 's'> ]><x/>"));
        QTest::newRow("external entities") << document;
    }
    {
        // These documents have no root element, so the loop over entries in the test does nothing
        // and the whole-document forms are what is compared.
        QDomDocument document;
        document.appendChild(document.createComment(QStringLiteral("only a comment")));
        QTest::newRow("no root") << document;
        QTest::newRow("nothing") << QDomDocument();
        QTest::newRow("doctype alone") << QDomDocument(QStringLiteral("xbel"));
        QDomDocument declared(QStringLiteral("xbel"));
        declared.appendChild(declared.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        QTest::newRow("doctype and declaration alone") << declared;
    }
}

void TestXmlWriter::sameAsQtOnBuiltTrees()
{
    QFETCH(QDomDocument, document);
    COMPARE_XML(VelXmlWriter::toXml(document), qtDocument(document));
    COMPARE_XML(splitXml(document), qtDocument(document));
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull();
         node = node.nextSibling())
        COMPARE_XML(VelXmlWriter::nodeToXml(node), qtNode(node));
    // Does not depend on the row: a null node gives an empty array, with no line end.
    QCOMPARE(VelXmlWriter::nodeToXml(QDomNode()), QByteArray());
}

void TestXmlWriter::attributesInCodePointOrder()
{
    // U+1D538 comes after U+FF5A, though its first UTF-16 unit does not.
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("e"));
    document.appendChild(element);
    // The values number the attributes in the order they are set, so the expected text shows where
    // each one came from: b was first and is written fourth.
    int value = 0;
    for (const QString &name : { QStringLiteral("b"), QStringLiteral("\U0001D538"),
             QStringLiteral("a"), QStringLiteral("\uFF5A"), QStringLiteral("B"),
             QStringLiteral("\u00E9"), QStringLiteral("ab"), QStringLiteral("xmlns:mime") })
        element.setAttribute(name, ++value);
    // The expected bytes are spelled out here because Qt's own order is not this one. Capital B
    // leads, "a" comes before its extension "ab", and the characters outside ASCII follow all the
    // others.
    QCOMPARE(VelXmlWriter::toXml(document),
        QStringLiteral("<e B=\"5\" a=\"3\" ab=\"7\" b=\"1\" xmlns:mime=\"8\" \u00E9=\"6\" "
                       "\uFF5A=\"4\" \U0001D538=\"2\"/>\n")
            .toUtf8());
}

void TestXmlWriter::namespacedNodes()
{
    // Only a program makes these (the library parses without namespaces):
    // each element declares its own namespace, an attribute one that its
    // element does not have, once.
    QDomDocument document;
    const QString a = QStringLiteral("http://ns/a");
    const QString b = QStringLiteral("http://ns/b");
    QDomElement root = document.createElementNS(a, QStringLiteral("p:root"));
    document.appendChild(root);
    // Two attributes share a namespace that the root element does not have. Its declaration is
    // written once, right after the first of them in sorted order, which is q:y although q:z was
    // set first.
    root.setAttributeNS(b, QStringLiteral("q:z"), QStringLiteral("1"));
    root.setAttributeNS(b, QStringLiteral("q:y"), QStringLiteral("2"));
    // Needs no declaration of its own, since the element already declares this namespace for the
    // same prefix.
    root.setAttributeNS(a, QStringLiteral("p:at"), QStringLiteral("3"));
    root.setAttribute(QStringLiteral("plain"), QStringLiteral("4"));
    // Repeats xmlns:p in the expected text although its parent has it, because each element
    // declares its own namespace.
    root.appendChild(document.createElementNS(a, QStringLiteral("p:child")));
    QDomElement plain
        = document.createElementNS(QStringLiteral("http://ns/c\"<"), QStringLiteral("dflt"));
    // The tab has to come out as &#x9;, since a parser would turn a plain one in a value into a
    // blank.
    plain.setAttributeNS(b, QStringLiteral("q:at"), QStringLiteral("v\t"));
    root.appendChild(plain);
    root.appendChild(document.createElementNS(QLatin1String(""), QStringLiteral("none")));
    QCOMPARE(VelXmlWriter::toXml(document),
        QByteArray("<p:root xmlns:p=\"http://ns/a\" p:at=\"3\" plain=\"4\" q:y=\"2\" "
                   "xmlns:q=\"http://ns/b\" q:z=\"1\">\n"
                   " <p:child xmlns:p=\"http://ns/a\"/>\n"
                   " <dflt xmlns=\"http://ns/c&quot;&lt;\" q:at=\"v&#x9;\" "
                   "xmlns:q=\"http://ns/b\"/>\n"
                   " <none xmlns=\"\"/>\n"
                   "</p:root>\n"));
    // Element by element, Qt writes the same (one attribute each).
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling())
        COMPARE_XML(VelXmlWriter::nodeToXml(node), qtNode(node, false));
}

void TestXmlWriter::deepTree()
{
    // Far deeper than any parser of the library accepts: a host may build it.
    constexpr int levels = 10000;
    QDomDocument document(QStringLiteral("xbel"));
    QDomElement parent = document.createElement(QStringLiteral("xbel"));
    document.appendChild(parent);
    // Each folder is attached before the next goes into it, and the ids run from 0 to 9999, so the
    // deepest one has id 9999 at level 10,000.
    for (int i = 0; i < levels; ++i) {
        QDomElement folder = document.createElement(QStringLiteral("folder"));
        folder.setAttribute(QStringLiteral("id"), i);
        parent.appendChild(folder);
        parent = folder;
    }
    parent.appendChild(document.createTextNode(QStringLiteral("deepest")));
    const QByteArray bytes = VelXmlWriter::toXml(document);
    // The indent alone comes to 100,000,000 blanks: 1 to 10,000 before the start tags and 1 to
    // 9,999 before the end tags, as the deepest folder closes on its own line.
    QVERIFY(splitXml(document) == bytes);

    // Reads the result with a stream reader, which builds no tree, so neither depth nor the DOM
    // code can influence the check.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    int deepest = 0;
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            deepest = std::max(deepest, ++depth);
        else if (reader.isEndElement())
            --depth;
        else if (reader.isCharacters() && !reader.isWhitespace())
            text = reader.text().toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // The folders and the root element.
    QCOMPARE(deepest, levels + 1);
    QCOMPARE(text, QStringLiteral("deepest"));
    // Indented one blank per level, as ever.
    QVERIFY(
        bytes.contains('\n' + QByteArray(levels, ' ') + "<folder id=\"9999\">deepest</folder>\n"));

    // Freeing a tree this deep is Qt's recursion, not ours: flatten it first.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull();) {
        // Moves each folder up to be a direct child of the root and goes on with the child it
        // held. At the deepest folder that child is the text, which is no element, and the loop
        // ends with a tree three levels deep.
        const QDomNode child = node.firstChild();
        document.documentElement().appendChild(node);
        node = child.isElement() ? child : QDomNode();
    }
}

VELTEST_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
