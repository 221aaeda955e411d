#include "velbookmark.h"
#include "velxmlguard_p.h"

#include "velxmlparallel_p.h"
#include <QCoreApplication>

#include <QDomDocument>
#include <QSet>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <atomic>
#include <vector>

namespace {

// Room below the deepest folder: its entries and their title, info, metadata
// block, item and whatever a foreign file puts there.
constexpr int elementSlack = 16;
const char *findText(const char *from, const char *end, const char *text)
{
    const size_t length = std::strlen(text);
    while (from < end) {
        const char *hit = static_cast<const char *>(std::memchr(from, text[0], size_t(end - from)));
        if (!hit || size_t(end - hit) < length)
            return end;
        if (std::memcmp(hit, text, length) == 0)
            return hit;
        from = hit + 1;
    }
    return end;
}

bool startsWith(const char *p, const char *end, const char *text)
{
    const size_t length = std::strlen(text);
    return size_t(end - p) >= length && std::memcmp(p, text, length) == 0;
}

struct ScanResult
{
    bool tooDeep = false;
    // Byte range of an internal subset that declares entities, if any.
    int subsetBegin = -1;
    int subsetEnd = -1;
    // Character references to characters beyond U+FFFF (or beyond Unicode),
    // in text and attribute values: Qt's parser cuts them to 16 bits.
    struct Reference
    {
        int begin;
        int end;
        uint code;
    };
    std::vector<Reference> wideReferences;
};

// The position after the quoted literal that starts at p, or end.
const char *skipLiteral(const char *p, const char *end)
{
    const char *close = static_cast<const char *>(std::memchr(p + 1, *p, size_t(end - p - 1)));
    return close ? close + 1 : end;
}

// The position after text, found from from on, or end.
const char *skipPast(const char *from, const char *end, const char *text)
{
    const char *hit = findText(from, end, text);
    return hit == end ? end : hit + std::strlen(text);
}

// Skips a markup declaration that is not a comment or CDATA section, p at its
// "<!": a document type declaration with its internal subset. The subset is
// read by XML's rules: comments and processing instructions may hold quotes,
// brackets and ">" of their own, as may the quoted literals of markup
// declarations; parameter-entity references and white space stand between
// them. Returns the position of the closing ">", or end.
const char *skipDeclaration(
    const char *p, const char *const begin, const char *const end, ScanResult &result)
{
    // The name and external identifier: only literals can hold "[" or ">".
    for (p += 2; p < end;) {
        const char c = *p;
        if (c == '"' || c == '\'')
            p = skipLiteral(p, end);
        else if (c == '>')
            return p;
        else if (c == '[')
            break;
        else
            ++p;
    }
    if (p >= end)
        return end;
    const char *const subset = ++p;
    bool declaresEntities = false;
    while (p < end && *p != ']') {
        // Anything not a markup declaration, comment or instruction is
        // stepped over, the start of other markup included.
        if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<?")) {
            p = skipPast(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!")) {
            declaresEntities = declaresEntities || startsWith(p, end, "<!ENTITY");
            for (p += 2; p < end && *p != '>';)
                p = (*p == '"' || *p == '\'') ? skipLiteral(p, end) : p + 1;
        } else {
            ++p;
        }
    }
    if (p < end && declaresEntities && result.subsetBegin < 0) {
        result.subsetBegin = int(subset - begin);
        result.subsetEnd = int(p - begin);
    }
    return findText(p, end, ">");
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Records the character reference at p ("&#...;") when it names a character
// beyond U+FFFF; anything else is left to the parser.
void noteReference(
    const char *p, const char *const begin, const char *const end, ScanResult &result)
{
    const char *q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex)
        ++q;
    const char *const digits = q;
    uint code = 0;
    for (; q < end && (hex ? isHexDigit(*q) : (*q >= '0' && *q <= '9')); ++q) {
        const char c = *q;
        const uint digit = c <= '9' ? uint(c - '0') : uint((c | 0x20) - 'a' + 10);
        if (code <= 0x10FFFF) // beyond that the exact value no longer matters
            code = code * (hex ? 16 : 10) + digit;
    }
    if (q == digits || q >= end || *q != ';' || code <= 0xFFFF)
        return;
    result.wideReferences.push_back({ int(p - begin), int(q + 1 - begin), code });
}

// Notes the wide character references in [from, to).
void noteReferences(const char *from, const char *to, const char *const begin,
    const char *const end, ScanResult &result)
{
    while (from < to) {
        const char *amp = static_cast<const char *>(std::memchr(from, '&', size_t(to - from)));
        if (!amp)
            return;
        if (amp + 1 < end && amp[1] == '#')
            noteReference(amp, begin, end, result);
        from = amp + 1;
    }
}

// One pass over the markup: comments, processing instructions, CDATA and the
// document type are skipped; start and end tags move the depth.
ScanResult scanMarkup(const QByteArray &data, int maxFolderDepth)
{
    ScanResult result;
    const char *const begin = data.constData();
    const char *p = begin;
    const char *const end = p + data.size();
    const int maxElementDepth = maxFolderDepth + elementSlack;
    // Character references are looked for only where there may be any.
    const bool mayHaveReferences = findText(p, end, "&#") != end;
    std::vector<bool> openIsFolder;
    int folderDepth = 0;

    while (p < end) {
        const char *const text = p;
        p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        if (mayHaveReferences)
            noteReferences(text, p ? p : end, begin, end, result);
        if (!p || p + 1 >= end)
            break;
        const char next = p[1];
        if (next == '/') {
            if (!openIsFolder.empty()) {
                if (openIsFolder.back())
                    --folderDepth;
                openIsFolder.pop_back();
            }
            p = findText(p, end, ">");
            continue;
        }
        if (next == '?') {
            p = findText(p + 2, end, "?>");
            continue;
        }
        if (next == '!') {
            if (startsWith(p, end, "<!--"))
                p = findText(p + 4, end, "-->");
            else if (startsWith(p, end, "<![CDATA["))
                p = findText(p + 9, end, "]]>");
            else
                p = skipDeclaration(p, begin, end, result);
            continue;
        }
        // A start tag: its name, then on to its end, honouring quoted values.
        const char *name = p + 1;
        const char *q = name;
        while (q < end && *q != '>' && *q != '/' && *q != ' ' && *q != '\t' && *q != '\n'
            && *q != '\r')
            ++q;
        const bool isFolder = q - name == 6 && std::memcmp(name, "folder", 6) == 0;
        char quote = 0;
        for (; q < end; ++q) {
            const char c = *q;
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if (c == '&' && mayHaveReferences && q + 1 < end && q[1] == '#')
                    noteReference(q, begin, end, result);
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const bool selfClosing = q < end && q[-1] == '/';
        p = q;
        if (selfClosing)
            continue;
        openIsFolder.push_back(isFolder);
        if (isFolder)
            ++folderDepth;
        if (folderDepth > maxFolderDepth || int(openIsFolder.size()) > maxElementDepth) {
            result.tooDeep = true;
            return result;
        }
    }
    return result;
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
static QByteArray prepared(const QByteArray &data, const ScanResult &scan)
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
    for (const ScanResult::Reference &reference : scan.wideReferences) {
        result.append(copy.constData() + from, reference.begin - from);
        if (reference.code > 0x10FFFF) {
            result.append("&#xFFFD;");
        } else {
            const QChar pair[2]
                = { QChar::highSurrogate(reference.code), QChar::lowSurrogate(reference.code) };
            for (const QChar unit : pair)
                result.append("&#x" + QByteArray::number(unit.unicode(), 16) + ';');
        }
        from = reference.end;
    }
    result.append(copy.constData() + from, copy.size() - from);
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
    return scanMarkup(data, maxFolderDepth).tooDeep;
}

bool VelXmlGuard::setContent(QDomDocument &document, const QByteArray &data, QString *errorMessage,
    int *errorLine, int *errorColumn, bool *entityReferencesKept)
{
    if (entityReferencesKept)
        *entityReferencesKept = false;
    const int limit = nestingLimit();
    const ScanResult scan = scanMarkup(data, limit);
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
    const bool ok = VelXmlParallel::parse(document, bytes) == VelXmlParallel::Outcome::Parsed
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
