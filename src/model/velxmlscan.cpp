#include "velxbelnames_p.h"
#include "velxmlscan_p.h"

#include <cstring>

namespace {

using VelXmlScan::Element;
using VelXmlScan::Result;

// Room below the deepest folder: its entries and their title, info, metadata
// block, item and whatever a foreign file puts there.
constexpr int elementSlack = 16;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position of text, found from from on, or end.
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

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The name of a tag from from on: up to white space or a character that
// cannot be in it.
const char *nameEnd(const char *from, const char *end)
{
    const char *p = from;
    while (p < end && !isSpace(*p) && *p != '>' && *p != '/' && *p != '<' && *p != '=')
        ++p;
    return p;
}

class Scan
{
public:
    Scan(const QByteArray &data, int maxFolderDepth, int elementDepth, int parts)
        : begin(data.constData())
        , end(begin + data.size())
        , maxFolderDepth(maxFolderDepth)
        , maxElementDepth(maxFolderDepth + elementSlack)
        , elementDepth(elementDepth)
        , parts(parts)
        , mayHaveReferences(findText(begin, end, "&#") != end)
    {
        result.clean = elementDepth >= 0;
    }

    Result run();

private:
    struct Open
    {
        const char *name;
        const char *nameEnd;
        bool isFolder;
        int element; // in result.elements, or -1
        int lastChild; // the same
    };

    // Where the bytes break XML's rules or hold what a cut cannot handle:
    // the scan goes on as a lenient reader would, but nothing is cut.
    void unclean() { result.clean = false; }

    // Past text found from from on; end and unclean when it is missing.
    const char *past(const char *from, const char *text)
    {
        const char *hit = findText(from, end, text);
        if (hit == end) {
            unclean();
            return end;
        }
        return hit + std::strlen(text);
    }

    // Past the quoted literal that starts at p; end and unclean when open.
    const char *pastLiteral(const char *p)
    {
        const char *close = static_cast<const char *>(std::memchr(p + 1, *p, size_t(end - p - 1)));
        if (!close) {
            unclean();
            return end;
        }
        return close + 1;
    }

    void noteReference(const char *p);
    void noteReferences(const char *from, const char *to);
    const char *pastDeclaration(const char *p);
    const char *pastEndTag(const char *p);
    const char *pastStartTag(const char *p);

    const char *const begin;
    const char *const end;
    const int maxFolderDepth;
    const int maxElementDepth;
    const int elementDepth;
    const int parts;
    // The size of the largest element that is never cut open; known once the
    // root's start tag is read.
    qint64 neverOpened = -1;
    // Character references are looked for only where there may be any.
    const bool mayHaveReferences;
    std::vector<Open> open;
    int folderDepth = 0;
    bool seenRoot = false;
    bool seenDoctype = false;
    Result result;
};

// Records the character reference at p ("&#...;") when it names a character
// beyond U+FFFF; anything else is left to the parser.
void Scan::noteReference(const char *p)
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

void Scan::noteReferences(const char *from, const char *to)
{
    while (from < to) {
        const char *amp = static_cast<const char *>(std::memchr(from, '&', size_t(to - from)));
        if (!amp)
            return;
        if (amp + 1 < end && amp[1] == '#')
            noteReference(amp);
        from = amp + 1;
    }
}

// Past a markup declaration that is not a comment or CDATA, p at its "<!":
// the document type with its internal subset. The subset is read by XML's
// rules: comments and processing instructions may hold quotes, brackets and
// ">" of their own, as may the quoted literals of markup declarations;
// parameter-entity references and white space stand between them.
const char *Scan::pastDeclaration(const char *p)
{
    if (!open.empty() || seenRoot || seenDoctype || !startsWith(p, end, "<!DOCTYPE"))
        unclean();
    seenDoctype = true;
    // The name and external identifier: only literals can hold "[" or ">".
    for (p += 2; p < end;) {
        const char c = *p;
        if (c == '"' || c == '\'') {
            p = pastLiteral(p);
        } else if (c == '>') {
            return p + 1;
        } else if (c == '[') {
            break;
        } else {
            if (c == '<')
                unclean();
            ++p;
        }
    }
    if (p >= end) {
        unclean();
        return end;
    }
    const char *const subset = ++p;
    bool declaresEntities = false;
    while (p < end && *p != ']') {
        // Anything not a markup declaration, comment or instruction is
        // stepped over, the start of other markup included.
        if (startsWith(p, end, "<!--")) {
            p = past(p + 4, "-->");
        } else if (startsWith(p, end, "<?")) {
            p = past(p + 2, "?>");
        } else if (startsWith(p, end, "<!")) {
            declaresEntities = declaresEntities || startsWith(p, end, "<!ENTITY");
            for (p += 2; p < end && *p != '>';) {
                if (*p == '<')
                    unclean();
                p = (*p == '"' || *p == '\'') ? pastLiteral(p) : p + 1;
            }
        } else {
            // A quote or "<" out of place: no reader takes it.
            if (*p == '"' || *p == '\'' || *p == '<')
                unclean();
            ++p;
        }
    }
    if (p >= end) {
        unclean();
        return end;
    }
    if (declaresEntities && result.subsetBegin < 0) {
        result.subsetBegin = int(subset - begin);
        result.subsetEnd = int(p - begin);
    }
    for (++p; p < end && isSpace(*p); ++p) { }
    if (p >= end || *p != '>')
        unclean();
    return past(p, ">");
}

const char *Scan::pastEndTag(const char *p)
{
    const char *const name = p + 2;
    const char *const nameEndAt = nameEnd(name, end);
    const char *q = nameEndAt;
    while (q < end && isSpace(*q))
        ++q;
    if (q >= end || *q != '>' || nameEndAt == name)
        unclean();
    if (open.empty()) {
        unclean();
    } else {
        const Open &top = open.back();
        if (nameEndAt - name != top.nameEnd - top.name
            || std::memcmp(name, top.name, size_t(nameEndAt - name)) != 0)
            unclean();
        if (top.isFolder)
            --folderDepth;
        if (top.element >= 0 && q < end) {
            Element &element = result.elements[size_t(top.element)];
            element.contentEnd = int(p - begin);
            element.end = int(q + 1 - begin);
            // What a small element holds is recorded last: it goes again,
            // so that the list stays as short as the cuts allow.
            if (open.size() > 1 && element.end - element.begin <= neverOpened) {
                element.firstChild = -1;
                result.elements.resize(size_t(top.element) + 1);
            }
        }
        open.pop_back();
    }
    return q < end && *q == '>' ? q + 1 : past(p, ">");
}

const char *Scan::pastStartTag(const char *p)
{
    // The name, then on to the tag's end, honouring quoted values.
    const char *const name = p + 1;
    const char *q = nameEnd(name, end);
    const char *const nameEndAt = q;
    if (nameEndAt == name)
        unclean();
    const bool isFolder = nameEndAt - name == int(sizeof(VelXbel::Folder) - 1)
        && std::memcmp(name, VelXbel::Folder, sizeof(VelXbel::Folder) - 1) == 0;
    // Values are long (addresses, times) and are skipped whole.
    while (q < end) {
        const char c = *q;
        if (c == '"' || c == '\'') {
            const char *close
                = static_cast<const char *>(std::memchr(q + 1, c, size_t(end - q - 1)));
            const char *const valueEnd = close ? close : end;
            if (mayHaveReferences)
                noteReferences(q + 1, valueEnd);
            q = close ? close + 1 : end;
        } else if (c == '>') {
            break;
        } else {
            if (c == '<')
                unclean();
            ++q;
        }
    }
    // An open tag at the end still counts for the depth, as the parser
    // reads it that far.
    if (q >= end)
        unclean();
    const bool selfClosing = q < end && q[-1] == '/';
    const char *const tagEnd = q < end ? q + 1 : end;

    const int depth = int(open.size());
    if (depth == 0) {
        if (seenRoot)
            unclean(); // a second root
        seenRoot = true;
    }
    int element = -1;
    if (depth <= elementDepth && (depth == 0 || open.back().element >= 0)) {
        Element e;
        e.begin = int(p - begin);
        e.nameEnd = int(nameEndAt - begin);
        e.contentBegin = int(tagEnd - begin);
        if (selfClosing) {
            e.contentEnd = e.contentBegin;
            e.end = e.contentBegin;
        }
        element = int(result.elements.size());
        result.elements.push_back(e);
        if (depth == 0) {
            if (result.root < 0) {
                result.root = element;
                if (parts > 0)
                    neverOpened = (qint64(end - begin) - e.contentBegin) / parts;
            }
        } else {
            Open &parent = open.back();
            if (parent.lastChild >= 0)
                result.elements[size_t(parent.lastChild)].nextSibling = element;
            else
                result.elements[size_t(parent.element)].firstChild = element;
            parent.lastChild = element;
        }
    }
    if (selfClosing)
        return tagEnd;
    open.push_back({ name, nameEndAt, isFolder, element, -1 });
    if (isFolder)
        ++folderDepth;
    if (folderDepth > maxFolderDepth || int(open.size()) > maxElementDepth)
        result.tooDeep = true;
    return tagEnd;
}

// One pass over the markup: comments, processing instructions, CDATA and the
// document type are stepped over; start and end tags move the depth.
Result Scan::run()
{
    const char *p = begin;
    while (p < end) {
        const char *const text = p;
        const char *const lt = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        const char *const textEnd = lt ? lt : end;
        if (mayHaveReferences)
            noteReferences(text, textEnd);
        if (result.clean && open.empty()) {
            // Outside the root only white space (and a byte order mark first).
            const char *t
                = text == begin && startsWith(text, textEnd, "\xEF\xBB\xBF") ? text + 3 : text;
            for (; t < textEnd; ++t) {
                if (!isSpace(*t)) {
                    unclean();
                    break;
                }
            }
        }
        if (!lt || lt + 1 >= end) {
            if (lt)
                unclean();
            break;
        }
        p = lt;
        const char next = p[1];
        if (next == '/') {
            p = pastEndTag(p);
        } else if (next == '?') {
            p = past(p + 2, "?>");
        } else if (next == '!') {
            if (startsWith(p, end, "<!--")) {
                p = past(p + 4, "-->");
            } else if (startsWith(p, end, "<![CDATA[")) {
                if (open.empty())
                    unclean();
                p = past(p + 9, "]]>");
            } else {
                p = pastDeclaration(p);
            }
        } else {
            p = pastStartTag(p);
            if (result.tooDeep)
                return result;
        }
    }
    if (!open.empty() || !seenRoot)
        unclean();
    if (!result.clean) {
        result.elements.clear();
        result.root = -1;
    }
    return result;
}

} // namespace

VelXmlScan::Result VelXmlScan::scan(
    const QByteArray &data, int maxFolderDepth, int elementDepth, int parts)
{
    return Scan(data, maxFolderDepth, elementDepth, parts).run();
}
