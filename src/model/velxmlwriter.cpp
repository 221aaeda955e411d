#include "velcpucount_p.h"
#include "velxmlwriter_p.h"

#include <QDomDocument>
#include <QMutex>
#include <QThreadPool>
#include <QVarLengthArray>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Fewer nodes than this (some hundred entries, a hundred KiB or so), and one
// thread writes the document sooner than several start.
constexpr int defaultMinimumNodes = 2048;
// Pieces of unequal cost even out when each thread takes several.
constexpr int piecesPerThread = 4;
// How deep elements are cut open: a collection of one big folder, or of one
// big folder in one big folder, still splits.
constexpr int maxSplitDepth = 3;

std::atomic<int> s_minimumNodes { 0 };
std::atomic<int> s_threads { 0 };

// What a piece of text is written as. Every mode replaces the characters XML
// cannot carry; the others escape as Qt does for their place.
enum Escape : unsigned char {
    // The values are single bits, so that a mode is a union of them and one AND with a character's
    // class decides whether it needs work.
    Clean = 1, // names, comments, instructions, CDATA, identifiers: as they are
    Markup = 2, // "<", "&", and ">" after "]]"
    Quote = 4, // '"'
    WhiteRefs = 8, // tab, line feed, carriage return as references
    ReturnRef = 16, // carriage return as a reference
};
// The carriage return is a reference here because XML parsers turn a literal one into a line feed.
// Tabs and line feeds survive in text and stay literal.
constexpr unsigned char textMode = Clean | Markup | ReturnRef;
constexpr unsigned char quotedTextMode = textMode | Quote;
// Parsers turn literal tabs and line ends in attribute values into spaces, so all three go out as
// references.
constexpr unsigned char attributeMode = Clean | Markup | Quote | WhiteRefs;
constexpr unsigned char uriMode = Clean | Markup | Quote;

// For each ASCII unit, the modes in which it is not written as it is.
struct AsciiClasses
{
    // Units without an entry stay 0 and are written as they are in every mode, 0x7F among them.
    unsigned char modes[128] = {};
    constexpr AsciiClasses()
    {
        for (int c = 0; c < 0x20; ++c)
            modes[c] = Clean;
        // These three must come after the loop, which has just classed them as control characters
        // to be replaced. Without Clean they pass literally in the modes that lack the whitespace
        // bits.
        modes[int('\t')] = WhiteRefs;
        modes[int('\n')] = WhiteRefs;
        modes[int('\r')] = WhiteRefs | ReturnRef;
        modes[int('<')] = Markup;
        modes[int('&')] = Markup;
        modes[int('>')] = Markup;
        modes[int('"')] = Quote;
    }
};
constexpr AsciiClasses asciiClasses;

// Code-point order: UTF-16 order differs from it where a surrogate pair
// (U+10000 and up) meets a unit from U+E000 to U+FFFF.
bool codePointLess(const QString &a, const QString &b)
{
    const ushort *x = a.utf16();
    const ushort *y = b.utf16();
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        if (x[i] != y[i]) {
            auto key = [](ushort u) {
                // The key moves surrogates above all other units: 0xE000 to 0xFFFF drop to 0xD800
                // to 0xF7FF, and 0xD800 to 0xDFFF rise to 0xF800 to 0xFFFF. So U+FF5E gets 0xF75E
                // and sorts before U+10000, whose first unit 0xD800 gets 0xF800, though the raw
                // units compare the other way.
                return u < 0xD800 ? u : u >= 0xE000 ? ushort(u - 0x800) : ushort(u + 0x2000);
            };
            return key(x[i]) < key(y[i]);
        }
    }
    // With one string a prefix of the other, the shorter comes first.
    return a.size() < b.size();
}

// One attribute as startTag() will write it. A null uri means it has no namespace, and then prefix
// stays null too and name is the plain node name.
struct Attribute
{
    QString name;
    QString value;
    QString uri;
    QString prefix;
};

class Writer
{
public:
    explicit Writer(int indent)
        : m_indent(indent)
    { }

    // Cuts the buffer from its capacity to the bytes written and moves it out. The cached pointer
    // and counts are not reset, so nothing may be written to this Writer afterwards.
    QByteArray take()
    {
        m_out.resize(int(m_length));
        return std::move(m_out);
    }

    void document(const QDomDocument &document);
    void subtree(const QDomNode &start, int depth);
    // Writes the root element and its subtree on several threads, when it is
    // large enough to gain; false, with nothing written, otherwise.
    bool splitRoot(const QDomNode &root);
    // An element's start tag and what follows it; returns its first child,
    // null when the element was written whole as an empty one.
    QDomNode open(const QDomNode &element, int depth, bool previousIsText, bool nextIsText);
    // An element's end tag and what follows it.
    void close(const QDomNode &element, int depth, bool lastIsText, bool nextIsText);
    void append(const QByteArray &bytes) { put(bytes.constData(), size_t(bytes.size())); }

private:
    // Makes sure n bytes fit and returns where they go, without counting them: the caller must add
    // what it wrote to m_length. The pointer holds only until the next call that may grow the
    // buffer.
    char *room(size_t n)
    {
        if (m_capacity - m_length < n)
            grow(n);
        return m_data + m_length;
    }
    void grow(size_t n)
    {
        // Doubling keeps the number of copies low, and the second term covers a single large
        // request: with 4096 bytes held, 4000 used and 6000 wanted, the new capacity is 10000, not
        // 8192.
        m_capacity = std::max({ m_capacity * 2, m_length + n, size_t(4096) });
        m_out.resize(int(m_capacity));
        // Resizing may move the bytes, so the cached pointer has to be fetched again.
        m_data = m_out.data();
    }
    void put(char c) { *room(1) = c, ++m_length; }
    void put(const char *text, size_t n)
    {
        std::memcpy(room(n), text, n);
        m_length += n;
    }
    // For string literals: N counts the terminating zero, which is left out.
    template<size_t N> void put(const char (&text)[N]) { put(text, N - 1); }
    void put(const QString &text, unsigned char mode);
    void indentation(int depth)
    {
        // An indent of 0 or less gives no spaces; newline() makes its own choice, so 0 still
        // breaks lines while -1 breaks none.
        const size_t n = m_indent < 1 ? 0 : size_t(depth) * size_t(m_indent);
        if (n == 0)
            return;
        std::memset(room(n), ' ', n);
        m_length += n;
    }
    void newline()
    {
        if (m_indent != -1)
            put('\n');
    }
    void quoted(const QString &value);

    void startTag(const QDomNode &element);
    void endTag(const QDomNode &element);
    // inElement: node's parent is an element, which the walk knows without
    // asking the tree.
    void leaf(
        const QDomNode &node, int depth, bool previousIsText, bool nextIsText, bool inElement);
    void doctype(const QDomDocumentType &type);
    void entity(const QDomEntity &entity);
    void notation(const QDomNotation &notation);

    const int m_indent;
    QByteArray m_out;
    // Start of m_out's bytes, kept so that each write avoids QByteArray's check for shared data.
    // Null until the first grow().
    char *m_data = nullptr;
    // Bytes written so far. The rest of m_out, up to m_capacity, is unused room.
    size_t m_length = 0;
    size_t m_capacity = 0;
    // Scratch space for startTag(), kept as a member so that its allocation is reused from element
    // to element.
    std::vector<Attribute> m_attributes;
};

// Writes an escape, without its terminating zero, and returns the end.
template<size_t N> char *escape(char *p, const char (&text)[N])
{
    return std::copy_n(text, N - 1, p);
}

// UTF-8 with the escapes of mode, in one pass over the units.
void Writer::put(const QString &text, unsigned char mode)
{
    // The whole worst case is reserved at once, so the loop writes through p without checks, and
    // m_length moves only at the end. Six bytes per unit is enough for every branch: a surrogate
    // pair needs four bytes for two units.
    const int n = text.size();
    const ushort *const u = text.utf16();
    // The longest form of one unit is "&quot;".
    char *p = room(size_t(n) * 6);
    char *const start = p;
    auto replacement = [&p] {
        *p++ = char(0xEF);
        *p++ = char(0xBF);
        *p++ = char(0xBD);
    };
    for (int i = 0; i < n; ++i) {
#ifdef __SSE2__
        // Eight printable ASCII units that need no escape in any mode go
        // through at once.
        while (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
            // The comparisons are signed, so units from 0x8000 up count as negative and are caught
            // by the test against 0x20.
            const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(units, _mm_set1_epi16(0x20)),
                _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7E)));
            const __m128i special
                = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('<')),
                                   _mm_cmpeq_epi16(units, _mm_set1_epi16('&'))),
                    _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('>')),
                        _mm_cmpeq_epi16(units, _mm_set1_epi16('"'))));
            // One flagged unit rejects the whole block. The code below then handles a single unit,
            // and the next turn of the outer loop tries a block again from there.
            if (_mm_movemask_epi8(_mm_or_si128(outside, special)) != 0)
                break;
            // Packing narrows the eight units to bytes, and only the low eight bytes are stored.
            // At least eight units remain, so the reserved room covers the store.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(units, units));
            p += 8;
            i += 8;
        }
        // The blocks may have used up the text, as with exactly eight plain units. Going on would
        // read the terminating zero and write a replacement character for it.
        if (i >= n)
            break;
#endif
        const ushort c = u[i];
        if (c < 0x80) {
            if (!(asciiClasses.modes[c] & mode)) {
                *p++ = char(c);
                continue;
            }
            // Reached only when the mode covers the character's class, so the whitespace cases
            // apply just to modes with the matching bit.
            switch (c) {
            case '<':
                p = escape(p, "&lt;");
                break;
            case '&':
                p = escape(p, "&amp;");
                break;
            case '>':
                // Only "]]>" is not allowed in text.
                if (i >= 2 && u[i - 1] == ']' && u[i - 2] == ']')
                    p = escape(p, "&gt;");
                else
                    *p++ = '>';
                break;
            case '"':
                p = escape(p, "&quot;");
                break;
            case '\t':
                p = escape(p, "&#x9;");
                break;
            case '\n':
                p = escape(p, "&#xa;");
                break;
            case '\r':
                p = escape(p, "&#xd;");
                break;
            default: // a control character
                replacement();
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            if (c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98
                // 80.
                const uint code = 0x10000 + ((uint(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                *p++ = char(0xF0 | (code >> 18));
                *p++ = char(0x80 | ((code >> 12) & 0x3F));
                *p++ = char(0x80 | ((code >> 6) & 0x3F));
                *p++ = char(0x80 | (code & 0x3F));
                // The low half has been used and must not be seen again as a lone surrogate.
                ++i;
            } else {
                // A surrogate without its partner has no UTF-8 form.
                replacement();
            }
        } else if (c >= 0xFFFE) {
            // U+FFFE and U+FFFF are outside XML's character range.
            replacement();
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    m_length += size_t(p - start);
}

void Writer::quoted(const QString &value)
{
    // Identifiers cannot use references, so the delimiter adapts instead: apostrophes by default,
    // double quotes when the value has an apostrophe in it.
    const char quote = value.contains(QLatin1Char('\'')) ? '"' : '\'';
    put(quote);
    put(value, Clean);
    put(quote);
}

// Leaves the tag open, as only subtree() knows whether a plain or a self-closing end must follow.
void Writer::startTag(const QDomNode &element)
{
    put('<');
    put(element.nodeName(), Clean);
    const QString namespaceUri = element.namespaceURI();
    QString prefix;
    // The declaration is written on each element that has a namespace, even when an ancestor has
    // just declared the same one. prefix stays null for an element without a namespace.
    if (!namespaceUri.isNull()) {
        prefix = element.prefix();
        if (prefix.isEmpty()) {
            put(" xmlns=\"");
        } else {
            put(" xmlns:");
            put(prefix, Clean);
            put("=\"");
        }
        put(namespaceUri, uriMode);
        put('"');
    }

    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.length();
    if (count == 0)
        return;
    m_attributes.clear();
    for (int i = 0; i < count; ++i) {
        const QDomNode attribute = attributes.item(i);
        Attribute entry { QString(), attribute.nodeValue(), attribute.namespaceURI(), QString() };
        if (entry.uri.isNull()) {
            entry.name = attribute.nodeName();
        } else {
            entry.prefix = attribute.prefix();
            entry.name = entry.prefix + QLatin1Char(':') + attribute.localName();
        }
        m_attributes.push_back(std::move(entry));
    }
    if (count > 1) {
        // Sorting uses the full written name, prefix included, so the order does not depend on the
        // map's.
        std::sort(m_attributes.begin(), m_attributes.end(),
            [](const Attribute &a, const Attribute &b) { return codePointLess(a.name, b.name); });
    }
    // An attribute in a namespace other than its element's declares it, once.
    QVarLengthArray<QString, 4> declaredPrefixes;
    for (const Attribute &attribute : m_attributes) {
        put(' ');
        put(attribute.name, Clean);
        put("=\"");
        put(attribute.value, attributeMode);
        put('"');
        // The comparison is by prefix, since a tag can bind a prefix only once. With a:x and a:y
        // on an unprefixed element, a:x is followed by the declaration of a, and a:y finds it in
        // the list. The list starts empty for each tag, so child elements declare again.
        if (attribute.uri.isNull() || attribute.prefix == prefix
            || std::find(declaredPrefixes.begin(), declaredPrefixes.end(), attribute.prefix)
                != declaredPrefixes.end())
            continue;
        put(" xmlns:");
        put(attribute.prefix, Clean);
        put("=\"");
        put(attribute.uri, attributeMode);
        put('"');
        declaredPrefixes.append(attribute.prefix);
    }
}

void Writer::endTag(const QDomNode &element)
{
    put("</");
    put(element.nodeName(), Clean);
    put('>');
}

void Writer::leaf(
    const QDomNode &node, int depth, bool previousIsText, bool nextIsText, bool inElement)
{
    switch (node.nodeType()) {
    case QDomNode::TextNode:
        // Quotes are escaped only outside an element.
        put(node.nodeValue(), inElement ? textMode : quotedTextMode);
        break;
    case QDomNode::CDATASectionNode:
        put("<![CDATA[");
        put(node.nodeValue(), Clean);
        put("]]>");
        break;
    case QDomNode::CommentNode: {
        if (!previousIsText)
            indentation(depth);
        const QString value = node.nodeValue();
        put("<!--");
        put(value, Clean);
        // "--->" would end nothing.
        if (value.endsWith(QLatin1Char('-')))
            put(' ');
        put("-->");
        if (!nextIsText)
            newline();
        break;
    }
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        put("<?");
        put(instruction.target(), Clean);
        put(' ');
        put(instruction.data(), Clean);
        put("?>\n");
        break;
    }
    case QDomNode::EntityReferenceNode:
        put('&');
        put(node.nodeName(), Clean);
        put(';');
        break;
    case QDomNode::AttributeNode:
        put(node.nodeName(), Clean);
        put("=\"");
        put(node.nodeValue(), attributeMode);
        put('"');
        break;
    case QDomNode::DocumentTypeNode:
        doctype(node.toDocumentType());
        break;
    case QDomNode::EntityNode:
        entity(node.toEntity());
        break;
    case QDomNode::NotationNode:
        notation(node.toNotation());
        break;
    case QDomNode::DocumentNode:
        document(node.toDocument());
        break;
    case QDomNode::DocumentFragmentNode:
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            subtree(child, depth);
        break;
    default:
        break;
    }
}

void Writer::doctype(const QDomDocumentType &type)
{
    const QString name = type.name();
    // An empty name means there is no doctype to write, so document() can call this without asking
    // first.
    if (name.isEmpty())
        return;
    put("<!DOCTYPE ");
    put(name, Clean);
    const QString publicId = type.publicId();
    const QString systemId = type.systemId();
    // Null means the identifier is absent; an empty one is still written, as a pair of quotes.
    if (!publicId.isNull()) {
        put(" PUBLIC ");
        quoted(publicId);
        if (!systemId.isNull()) {
            put(' ');
            quoted(systemId);
        }
    } else if (!systemId.isNull()) {
        put(" SYSTEM ");
        quoted(systemId);
    }
    const QDomNamedNodeMap entities = type.entities();
    const QDomNamedNodeMap notations = type.notations();
    if (entities.length() > 0 || notations.length() > 0) {
        put(" [\n");
        // By name, as attributes: Qt's order differs from run to run.
        auto sorted = [](const QDomNamedNodeMap &map) {
            std::vector<QDomNode> nodes;
            nodes.reserve(size_t(map.length()));
            for (int i = 0; i < map.length(); ++i)
                nodes.push_back(map.item(i));
            std::sort(nodes.begin(), nodes.end(), [](const QDomNode &a, const QDomNode &b) {
                return codePointLess(a.nodeName(), b.nodeName());
            });
            return nodes;
        };
        // Notations go first, so that one named by an entity's NDATA part is declared above its
        // use.
        for (const QDomNode &node : sorted(notations))
            notation(node.toNotation());
        for (const QDomNode &node : sorted(entities))
            entity(node.toEntity());
        put(']');
    }
    put(">\n");
}

void Writer::entity(const QDomEntity &entity)
{
    QString name = entity.nodeName();
    // A parameter entity carries the percent sign in its node name, but the declaration needs a
    // space after it: "%draft" becomes "% draft".
    if (name.startsWith(QLatin1Char('%')))
        name.insert(1, QLatin1Char(' '));
    put("<!ENTITY ");
    put(name, Clean);
    put(' ');
    const QString publicId = entity.publicId();
    const QString systemId = entity.systemId();
    if (publicId.isNull() && systemId.isNull()) {
        // An internal entity: Qt's parser does not keep them.
        put('"');
        put(entity.nodeValue(), attributeMode);
        put("\">\n");
        return;
    }
    if (publicId.isNull()) {
        put("SYSTEM ");
        quoted(systemId);
    } else {
        put("PUBLIC ");
        quoted(publicId);
        // Unlike in a notation, the system identifier is not optional after a public one, so it is
        // written without a test.
        put(' ');
        quoted(systemId);
    }
    const QString notationName = entity.notationName();
    if (!notationName.isNull()) {
        put(" NDATA ");
        put(notationName, Clean);
    }
    put(">\n");
}

void Writer::notation(const QDomNotation &notation)
{
    put("<!NOTATION ");
    put(notation.nodeName(), Clean);
    put(' ');
    const QString publicId = notation.publicId();
    const QString systemId = notation.systemId();
    if (publicId.isNull()) {
        put("SYSTEM ");
        quoted(systemId);
    } else {
        put("PUBLIC ");
        quoted(publicId);
        // A notation may have a public identifier alone, so the system one follows only when
        // present.
        if (!systemId.isNull()) {
            put(' ');
            quoted(systemId);
        }
    }
    put(">\n");
}

void Writer::document(const QDomDocument &document)
{
    // The declaration, when it comes first, stays ahead of the doctype.
    QDomNode node = document.firstChild();
    if (node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml")) {
        subtree(node, 0);
        node = node.nextSibling();
    }
    // As in Qt's writer, the doctype comes only with something after it.
    if (!node.isNull())
        doctype(document.doctype());
    for (; !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || !splitRoot(node))
            subtree(node, 0);
    }
}

// Depth first without recursion. Text next to a node decides its indentation
// and line end, as in Qt's writer: the siblings are looked at, not the output.
void Writer::subtree(const QDomNode &start, int depth)
{
    if (start.isNull())
        return;
    QDomNode node = start;
    bool previousIsText = start.previousSibling().isText();
    for (;;) {
        QDomNode next = node.nextSibling();
        bool nextIsText = next.isText();
        if (node.isElement()) {
            QDomNode first = open(node, depth, previousIsText, nextIsText);
            if (!first.isNull()) {
                node = first;
                previousIsText = false;
                ++depth;
                continue;
            }
        } else {
            // Below start, every node's parent is an element the walk entered.
            leaf(node, depth, previousIsText, nextIsText,
                node == start ? node.parentNode().isElement() : true);
        }

        // Close the elements that node ends.
        for (;;) {
            if (node == start)
                return;
            if (!next.isNull()) {
                previousIsText = node.isText();
                node = next;
                break;
            }
            const bool lastIsText = node.isText();
            node = node.parentNode();
            --depth;
            next = node.nextSibling();
            nextIsText = next.isText();
            close(node, depth, lastIsText, nextIsText);
        }
    }
}

QDomNode Writer::open(const QDomNode &element, int depth, bool previousIsText, bool nextIsText)
{
    if (!previousIsText)
        indentation(depth);
    startTag(element);
    QDomNode first = element.firstChild();
    if (first.isNull()) {
        put("/>");
        if (!nextIsText)
            newline();
        return first;
    }
    put('>');
    if (!first.isText())
        newline();
    return first;
}

void Writer::close(const QDomNode &element, int depth, bool lastIsText, bool nextIsText)
{
    if (!lastIsText)
        indentation(depth);
    endTag(element);
    if (!nextIsText)
        newline();
}

// A part of a split document's output: the start or end tag of an element
// cut open, or a run of siblings written whole. Pieces only read the tree;
// their outputs, in order, are the document's.
struct Piece
{
    enum Kind : unsigned char { Open, Close, Run };
    Kind kind;
    int depth;
    int count; // siblings in a run
    bool beforeIsText; // for a start tag the previous sibling's kind, for an end tag the last
                       // child's
    bool nextIsText;
    QDomNode node; // the element, or the first node of the run
    QByteArray out;
};

class SplitPlan
{
public:
    SplitPlan(int target)
        : m_target(target)
    { }

    // The pieces of the siblings from first on, count of them, at depth.
    void plan(const QDomNode &first, int count, int depth, int level)
    {
        if (count >= m_target || level >= maxSplitDepth) {
            // Many siblings: runs of about equal numbers of them.
            const int chunks = std::min(count, m_target);
            QDomNode node = first;
            for (int chunk = 0, done = 0; chunk < chunks; ++chunk) {
                const int size = (count - done) / (chunks - chunk);
                addRun(node, size, depth);
                for (int k = 0; k < size; ++k)
                    node = node.nextSibling();
                done += size;
            }
            return;
        }
        // Few siblings: those with children are cut open.
        QDomNode runStart;
        int runLength = 0;
        QDomNode node = first;
        for (int k = 0; k < count; ++k, node = node.nextSibling()) {
            const QDomNode child = node.isElement() ? node.firstChild() : QDomNode();
            if (child.isNull()) {
                if (runLength++ == 0)
                    runStart = node;
                continue;
            }
            if (runLength > 0)
                addRun(runStart, runLength, depth);
            runLength = 0;
            const bool nextIsText = node.nextSibling().isText();
            m_pieces.push_back(
                { Piece::Open, depth, 0, node.previousSibling().isText(), nextIsText, node, {} });
            int children = 0;
            for (QDomNode c = child; !c.isNull(); c = c.nextSibling())
                ++children;
            plan(child, children, depth + 1, level + 1);
            m_pieces.push_back(
                { Piece::Close, depth, 0, node.lastChild().isText(), nextIsText, node, {} });
        }
        if (runLength > 0)
            addRun(runStart, runLength, depth);
    }

    std::vector<Piece> take() { return std::move(m_pieces); }

private:
    void addRun(const QDomNode &first, int count, int depth)
    {
        m_pieces.push_back({ Piece::Run, depth, count, false, false, first, {} });
    }

    const int m_target;
    std::vector<Piece> m_pieces;
};

// Whether the tree of root holds at least n nodes; counts no further.
bool hasNodes(const QDomNode &root, int n)
{
    int seen = 0;
    for (QDomNode node = root; !node.isNull() && ++seen < n;) {
        QDomNode next = node.firstChild();
        for (QDomNode up = node; next.isNull() && up != root; up = up.parentNode())
            next = up.nextSibling();
        node = next;
    }
    return seen >= n;
}

// The pieces, taken one at a time by the threads; a thread started late
// finds none left and touches nothing of the tree.
struct SplitJob
{
    int indent = 1;
    std::vector<Piece> pieces;
    int count = 0;
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };
    QMutex mutex;
    QWaitCondition finished;

    void work()
    {
        for (int i = next++; i < count; i = next++) {
            Piece &piece = pieces[size_t(i)];
            Writer writer(indent);
            if (piece.kind == Piece::Open) {
                writer.open(piece.node, piece.depth, piece.beforeIsText, piece.nextIsText);
            } else if (piece.kind == Piece::Close) {
                writer.close(piece.node, piece.depth, piece.beforeIsText, piece.nextIsText);
            } else {
                QDomNode node = piece.node;
                for (int k = 0; k < piece.count; ++k, node = node.nextSibling())
                    writer.subtree(node, piece.depth);
            }
            piece.out = writer.take();
            if (++done == count) {
                QMutexLocker locker(&mutex);
                finished.wakeAll();
            }
        }
    }
};

int threadsToUse()
{
    const int forced = s_threads.load();
    return std::min(forced > 0 ? forced : VelCpuCount::available(), VelCpuCount::maxThreads);
}

bool Writer::splitRoot(const QDomNode &root)
{
    const int threads = threadsToUse();
    const int minimumNodes = s_minimumNodes > 0 ? s_minimumNodes.load() : defaultMinimumNodes;
    if (threads < 2 || !hasNodes(root, minimumNodes))
        return false;
    SplitPlan plan(threads * piecesPerThread);
    plan.plan(root, 1, 0, 0);

    auto job = std::make_shared<SplitJob>();
    job->indent = m_indent;
    job->pieces = plan.take();
    job->count = int(job->pieces.size());
    QThreadPool *pool = VelCpuCount::pool();
    for (int i = 1; i < threads; ++i)
        pool->start([job] { job->work(); });
    job->work();
    {
        QMutexLocker locker(&job->mutex);
        while (job->done.load() < job->count)
            job->finished.wait(&job->mutex);
    }
    for (const Piece &piece : job->pieces)
        append(piece.out);
    // The handles go here, on the thread that owns the tree.
    job->pieces.clear();
    return true;
}

} // namespace

void VelXmlWriter::setTuning(int minimumNodes, int threads)
{
    s_minimumNodes = std::max(minimumNodes, 0);
    s_threads = std::max(threads, 0);
}

QByteArray VelXmlWriter::toXml(const QDomDocument &document, int indent)
{
    Writer writer(indent);
    writer.document(document);
    return writer.take();
}

// The starting depth of 1 means that an element saved at indent 2 begins two spaces in, while
// toXml() puts the root at column zero. A null node gives an empty array.
QByteArray VelXmlWriter::nodeToXml(const QDomNode &node, int indent)
{
    Writer writer(indent);
    // As QDomNode::save: a document whole, any other node one level deep.
    if (node.isDocument())
        writer.document(node.toDocument());
    else
        writer.subtree(node, 1);
    return writer.take();
}
