#include "velbookmark.h"
#include "velxmlguard_p.h"
#include "velxmlparallel_p.h"
#include "velxmlscan_p.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QSet>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

bool startsWith(const char *p, const char *end, const char *text)
{
    const size_t length = std::strlen(text);
    return size_t(end - p) >= length && std::memcmp(p, text, length) == 0;
}

std::atomic<int> currentNestingLimit { VelBookmark::MaxNestingDepth };

} // namespace

// Entity declarations are dropped (the internal subset is blanked, keeping
// every byte offset): bookmark files never declare entities, and expanding
// them is how a small file becomes gigabytes (Qt's parser expands each
// reference anew) or hides nesting from the byte scan. References to them
// then read as undefined entities, a parse error like any other.
//
// A reference to a character beyond U+FFFF becomes the two references of its
// surrogate pair, which Qt's parser reads whole; one beyond Unicode names no
// character and reads as U+FFFD.
static QByteArray replacement(uint code)
{
    if (code > 0x10FFFF)
        return QByteArrayLiteral("&#xFFFD;");
    QByteArray pair;
    for (const QChar unit : { QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code)) })
        pair += "&#x" + QByteArray::number(unit.unicode(), 16) + ';';
    return pair;
}

// prepared() changes what scan found at these offsets: the elements it
// recorded move with the bytes that the replacements add.
static void moveElements(VelXmlScan::Result &scan)
{
    // Growth up to and including each reference, in the order of the bytes.
    std::vector<int> growth;
    growth.reserve(scan.wideReferences.size());
    int total = 0;
    for (const VelXmlScan::Reference &reference : scan.wideReferences) {
        total += replacement(reference.code).size() - (reference.end - reference.begin);
        growth.push_back(total);
    }
    // No element offset falls inside a reference.
    const auto moved = [&scan, &growth](int offset) {
        const auto after
            = std::upper_bound(scan.wideReferences.cbegin(), scan.wideReferences.cend(), offset,
                [](int at, const VelXmlScan::Reference &reference) { return at < reference.end; });
        const auto count = after - scan.wideReferences.cbegin();
        return count == 0 ? offset : offset + growth[size_t(count - 1)];
    };
    for (VelXmlScan::Element &element : scan.elements) {
        element.begin = moved(element.begin);
        element.nameEnd = moved(element.nameEnd);
        element.contentBegin = moved(element.contentBegin);
        element.contentEnd = moved(element.contentEnd);
        element.end = moved(element.end);
    }
}

static QByteArray prepared(const QByteArray &data, VelXmlScan::Result &scan)
{
    if (scan.subsetBegin < 0 && scan.wideReferences.empty())
        return data;
    QByteArray copy = data;
    char *p = copy.data();
    for (int i = scan.subsetBegin; i < scan.subsetEnd; ++i) {
        if (p[i] != '\n')
            p[i] = ' ';
    }
    if (scan.wideReferences.empty())
        return copy;
    QByteArray result;
    result.reserve(copy.size() + int(scan.wideReferences.size()) * 8);
    int from = 0;
    for (const VelXmlScan::Reference &reference : scan.wideReferences) {
        result.append(copy.constData() + from, reference.begin - from);
        result.append(replacement(reference.code));
        from = reference.end;
    }
    result.append(copy.constData() + from, copy.size() - from);
    moveElements(scan);
    return result;
}

// Whether data may reference an entity other than the five predefined ones:
// a quick look before walking the document for such references.
static bool mayReferenceEntities(const QByteArray &data)
{
    static const char *const predefined[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };
    const char *p = data.constData();
    const char *const end = p + data.size();
    while ((p = static_cast<const char *>(std::memchr(p, '&', size_t(end - p))))) {
        ++p;
        if (p < end && *p == '#')
            continue;
        bool known = false;
        for (const char *name : predefined)
            known = known || startsWith(p, end, name);
        if (!known)
            return true;
    }
    return false;
}

// Qt keeps a reference to an entity it did not expand as a node that it
// writes back as "&name;"; without the declaration that is no longer XML, and
// a bookmark copied from here into a collection would make its file
// unreadable. Such references become plain text.
// The node after node in document order, staying below top; null after the
// last. Depth first, without recursion: documents nest up to the limit.
static QDomNode nextBelow(QDomNode node, const QDomNode &top)
{
    if (node.hasChildNodes())
        return node.firstChild();
    while (!node.isNull() && node != top && node.nextSibling().isNull())
        node = node.parentNode();
    if (node.isNull() || node == top)
        return QDomNode();
    return node.nextSibling();
}

static bool replaceEntityReferences(QDomDocument &document)
{
    bool replaced = false;
    for (QDomNode node = document.documentElement(); !node.isNull();
         node = nextBelow(node, document)) {
        if (node.isEntityReference()) {
            const QDomNode text
                = document.createTextNode(QLatin1Char('&') + node.nodeName() + QLatin1Char(';'));
            node.parentNode().replaceChild(text, node);
            node = text;
            replaced = true;
        }
    }
    return replaced;
}

int VelXmlGuard::nestingLimit()
{
    return currentNestingLimit.load(std::memory_order_relaxed);
}

void VelXmlGuard::setNestingLimit(int maxFolderDepth)
{
    currentNestingLimit.store(maxFolderDepth, std::memory_order_relaxed);
}

bool VelXmlGuard::exceedsNestingLimit(const QByteArray &data, int maxFolderDepth)
{
    return VelXmlScan::scan(data, maxFolderDepth).tooDeep;
}

bool VelXmlGuard::setContent(QDomDocument &document, const QByteArray &data, QString *errorMessage,
    int *errorLine, int *errorColumn, bool *entityReferencesKept)
{
    if (entityReferencesKept)
        *entityReferencesKept = false;
    const int limit = nestingLimit();
    // One scan serves the checks and, for a large document, the parallel
    // reader's cuts.
    const bool split = VelXmlParallel::wouldSplit(data.size());
    VelXmlScan::Result scan = VelXmlScan::scan(data, limit,
        split ? VelXmlParallel::ElementDepth : -1, split ? VelXmlParallel::sliceCount() : 0);
    if (scan.tooDeep) {
        document = QDomDocument();
        if (errorMessage)
            *errorMessage = QCoreApplication::translate(
                "VelXmlGuard", "folders nested deeper than %1 levels", "@info")
                                .arg(limit);
        if (errorLine)
            *errorLine = 0;
        if (errorColumn)
            *errorColumn = 0;
        return false;
    }
    const QByteArray bytes = prepared(data, scan);
    // A large document parses on several cores; whatever does not split
    // cleanly, or fails in any part, is parsed whole as ever, so that errors
    // and what is read before them stay as they are.
    const bool ok = VelXmlParallel::parse(document, bytes, scan) == VelXmlParallel::Outcome::Parsed
        || document.setContent(bytes, false, errorMessage, errorLine, errorColumn);
    if (mayReferenceEntities(data) && replaceEntityReferences(document) && entityReferencesKept)
        *entityReferencesKept = true;
    return ok;
}

VelStatus VelXmlGuard::parse(
    QDomDocument &document, const QByteArray &data, bool *entityReferencesKept)
{
    QString message;
    int line = 0;
    int column = 0;
    if (setContent(document, data, &message, &line, &column, entityReferencesKept))
        return VelStatus();
    if (line == 0 && exceedsNestingLimit(data, nestingLimit()))
        return VelError(VelError::TooLargeError, message);
    return VelError(VelError::FormatError, message).atPosition(line, column);
}

// Whether the code unit at p starts a character XML 1.0 cannot carry; a valid
// surrogate pair counts as one character of two units.
static bool unwritableAt(const QChar *p, const QChar *end, int *units)
{
    *units = 1;
    const ushort c = p->unicode();
    if (c < 0x20)
        return c != 0x9 && c != 0xA && c != 0xD;
    if (c < 0xD800)
        return false;
    if (QChar::isHighSurrogate(c)) {
        if (p + 1 < end && QChar::isLowSurrogate(p[1].unicode())) {
            *units = 2;
            return false;
        }
        return true;
    }
    return QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF;
}

// Whether any of the n units at p may start an unwritable character: a
// control character other than tab, line feed and carriage return, or a unit
// at or above U+D800 (then c - 0x20, wrapping, is at least 0xD7E0). A whole
// saved collection goes through here, eight units at a time where the
// processor allows.
static bool maySuspect(const ushort *p, int n)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i offset = _mm_set1_epi16(0x20);
    const __m128i limit = _mm_set1_epi16(short(0xD7DF));
    const __m128i tab = _mm_set1_epi16(0x9);
    const __m128i lineFeed = _mm_set1_epi16(0xA);
    const __m128i carriageReturn = _mm_set1_epi16(0xD);
    __m128i any = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i outside = _mm_subs_epu16(_mm_sub_epi16(units, offset), limit);
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, tab), _mm_cmpeq_epi16(units, lineFeed)),
            _mm_cmpeq_epi16(units, carriageReturn));
        any = _mm_or_si128(any, _mm_andnot_si128(allowed, outside));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF)
        return true;
#endif
    for (; i < n; ++i) {
        const ushort c = p[i];
        if (ushort(c - 0x20) >= 0xD7E0 && c != 0x9 && c != 0xA && c != 0xD)
            return true;
    }
    return false;
}

bool VelXmlText::needsCleaning(const QString &text)
{
    constexpr int block = 256;
    const QChar *const data = text.constData();
    const QChar *const end = data + text.size();
    const ushort *const units16 = text.utf16();
    // Where the close look has got to: a pair it stepped over may run into
    // the next block, whose first unit must then not be taken alone.
    const QChar *looked = data;
    for (int start = 0; start < text.size(); start += block) {
        const int n = qMin(block, text.size() - start);
        if (!maySuspect(units16 + start, n))
            continue;
        int units = 1;
        for (looked = qMax(looked, data + start); looked < data + start + n; looked += units) {
            if (unwritableAt(looked, end, &units))
                return true;
        }
    }
    return false;
}

QString VelXmlText::cleaned(const QString &text)
{
    if (!needsCleaning(text))
        return text;
    QString result = text;
    QChar *const end = result.data() + result.size();
    int units = 1;
    for (QChar *p = result.data(); p < end; p += units) {
        if (unwritableAt(p, end, &units))
            *p = QChar(0xFFFD);
    }
    return result;
}

// The URI that element or one of its ancestors binds prefix to; null if none.
static QString boundUri(const QDomElement &element, const QString &attribute)
{
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QDomAttr declaration = e.attributeNode(attribute);
        if (!declaration.isNull())
            return declaration.value();
    }
    return QString();
}

void VelXmlText::declarePrefix(
    const QDomElement &element, const QString &prefix, const QString &uri)
{
    const QString attribute = QLatin1String("xmlns:") + prefix;
    QDomElement top;
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        if (e.hasAttribute(attribute))
            return;
        top = e;
    }
    if (!top.isNull())
        top.setAttribute(attribute, uri);
}

// The prefix of a qualified name, empty when it has none.
static QStringRef prefixOf(const QString &name)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon > 0 ? name.leftRef(colon) : QStringRef();
}

void VelXmlText::declareUsedPrefixes(
    QDomElement &root, QDomElement &copy, const QDomElement &source)
{
    QSet<QString> prefixes;
    auto note = [&prefixes](const QString &name) {
        const QStringRef prefix = prefixOf(name);
        if (!prefix.isEmpty() && prefix != QLatin1String("xml") && prefix != QLatin1String("xmlns"))
            prefixes.insert(prefix.toString());
    };
    for (QDomNode node = copy; !node.isNull(); node = nextBelow(node, copy)) {
        if (node.isElement()) {
            note(node.nodeName());
            const QDomNamedNodeMap attributes = node.attributes();
            for (int i = 0; i < attributes.length(); ++i)
                note(attributes.item(i).nodeName());
        }
    }

    for (const QString &prefix : qAsConst(prefixes)) {
        const QString attribute = QLatin1String("xmlns:") + prefix;
        QString uri = boundUri(source, attribute);
        if (uri.isNull() && prefix == QLatin1String("bookmark"))
            uri = DesktopBookmarkNamespaceUri;
        else if (uri.isNull() && prefix == QLatin1String("mime"))
            uri = MimeInfoNamespaceUri;
        if (uri.isNull())
            continue; // bound nowhere: there is nothing to declare
        if (!root.hasAttribute(attribute))
            root.setAttribute(attribute, uri);
        else if (root.attribute(attribute) != uri && !copy.hasAttribute(attribute))
            copy.setAttribute(attribute, uri);
    }
}
