#include "velxmlparallel_p.h"

#include <QDomDocument>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Below this a parse takes a few milliseconds, and threads gain little.
constexpr qint64 defaultMinimumSize = 1024 * 1024;
constexpr int maxThreads = 8;
// Slices of unequal cost even out when each thread takes several.
constexpr int slicesPerThread = 4;
// How deep a large element is cut open: a collection of one big folder, or of
// one big folder in one big folder, still splits.
constexpr int maxSplitDepth = 3;
// Positions are kept by padding with blanks; a line longer than this (a file
// written without line breaks) would make every slice that long.
constexpr int maxPadColumns = 4096;

std::atomic<qint64> s_minimumSize { 0 };
std::atomic<int> s_threads { 0 };

// The library's own threads: a host's global pool may be busy or small.
struct Pool
{
    QThreadPool pool;
    Pool() { pool.setMaxThreadCount(maxThreads); }
};
Q_GLOBAL_STATIC(Pool, s_pool)

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An element in the bytes: start tag [begin, contentBegin), content, end tag
// [contentEnd, end); its name is [begin + 1, nameEnd).
struct Element
{
    int begin = 0;
    int contentBegin = 0;
    int contentEnd = 0;
    int end = 0;
    int nameEnd = 0;
};

// Finds the structure of the bytes as far as cutting needs it, by XML's rules
// for comments, instructions, CDATA, quoted values and the document type.
// Anything it does not expect makes it give up: the plain parse then decides.
class Scanner
{
public:
    Scanner(const char *data, int size)
        : d(data)
        , n(size)
    { }

    bool startsWith(int p, const char *text) const
    {
        const int length = int(std::strlen(text));
        return n - p >= length && std::memcmp(d + p, text, size_t(length)) == 0;
    }

    // Just past the first text at or after from, or -1.
    int past(int from, const char *text) const
    {
        if (from < 0 || from > n)
            return -1;
        const size_t length = std::strlen(text);
        const void *hit = memmem(d + from, size_t(n - from), text, length);
        return hit ? int(static_cast<const char *>(hit) - d) + int(length) : -1;
    }

    int nameEnd(int from) const
    {
        int p = from;
        while (p < n && !isSpace(d[p]) && d[p] != '>' && d[p] != '/' && d[p] != '<' && d[p] != '=')
            ++p;
        return p;
    }

    // Just past the '>' of a tag whose name ends at from, or -1.
    int tagEnd(int from, bool *selfClosing) const
    {
        for (int p = from; p < n; ++p) {
            const char c = d[p];
            if (c == '"' || c == '\'') {
                const void *close = std::memchr(d + p + 1, c, size_t(n - p - 1));
                if (!close)
                    return -1;
                p = int(static_cast<const char *>(close) - d);
            } else if (c == '>') {
                *selfClosing = d[p - 1] == '/';
                return p + 1;
            } else if (c == '<') {
                return -1;
            }
        }
        return -1;
    }

    bool sameName(int aBegin, int aEnd, int bBegin, int bEnd) const
    {
        return aEnd - aBegin == bEnd - bBegin
            && std::memcmp(d + aBegin, d + bBegin, size_t(aEnd - aBegin)) == 0;
    }

    // Whether the bytes are UTF-8 (or declare nothing, which means UTF-8):
    // other encodings are not cut, as a cut could fall inside a character.
    bool isUtf8() const
    {
        if (n < 4 || d[0] == 0 || d[1] == 0)
            return false;
        const auto u = [this](int i) { return uchar(d[i]); };
        if ((u(0) == 0xFE && u(1) == 0xFF) || (u(0) == 0xFF && u(1) == 0xFE))
            return false;
        const int p = bomLength();
        if (!startsWith(p, "<?xml") || n - p < 6 || !isSpace(d[p + 5]))
            return true;
        const int end = past(p, "?>");
        if (end < 0)
            return false;
        const QByteArray declaration(d + p, end - p);
        const int encoding = declaration.indexOf("encoding");
        if (encoding < 0)
            return true;
        int q = encoding + 8;
        while (q < declaration.size() && isSpace(declaration[q]))
            ++q;
        if (q >= declaration.size() || declaration[q] != '=')
            return false;
        ++q;
        while (q < declaration.size() && isSpace(declaration[q]))
            ++q;
        if (q >= declaration.size() || (declaration[q] != '"' && declaration[q] != '\''))
            return false;
        const int close = declaration.indexOf(declaration[q], q + 1);
        return close > q && declaration.mid(q + 1, close - q - 1).toUpper() == "UTF-8";
    }

    int bomLength() const { return startsWith(0, "\xEF\xBB\xBF") ? 3 : 0; }

    // Where the root's start tag begins: past the declaration, comments,
    // instructions and the document type. -1 if anything else comes first.
    int rootBegin() const
    {
        int p = bomLength();
        for (;;) {
            while (p < n && isSpace(d[p]))
                ++p;
            if (p + 1 >= n || d[p] != '<')
                return -1;
            if (d[p + 1] == '?')
                p = past(p + 2, "?>");
            else if (startsWith(p, "<!--"))
                p = past(p + 4, "-->");
            else if (startsWith(p, "<!DOCTYPE"))
                p = doctypeEnd(p + 9);
            else if (d[p + 1] == '!' || d[p + 1] == '/')
                return -1;
            else
                return p;
            if (p < 0)
                return -1;
        }
    }

    // Whether only comments, instructions and white space follow from.
    bool onlyMiscellaneousFrom(int p) const
    {
        for (;;) {
            while (p < n && isSpace(d[p]))
                ++p;
            if (p >= n)
                return true;
            if (startsWith(p, "<?"))
                p = past(p + 2, "?>");
            else if (startsWith(p, "<!--"))
                p = past(p + 4, "-->");
            else
                return false;
            if (p < 0)
                return false;
        }
    }

    // The direct children of the element whose content begins at from, up to
    // the end tag named [nameBegin, nameEnd) that closes it.
    bool children(int from, int nameBegin, int nameEndAt, std::vector<Element> *out,
        int *contentEnd, int *end) const
    {
        struct Name
        {
            int begin;
            int end;
        };
        std::vector<Name> open;
        Element current;
        int p = from;
        for (;;) {
            const void *lt = std::memchr(d + p, '<', size_t(n - p));
            if (!lt)
                return false;
            p = int(static_cast<const char *>(lt) - d);
            if (p + 1 >= n)
                return false;
            const char next = d[p + 1];
            if (next == '/') {
                const int tagNameEnd = nameEnd(p + 2);
                int q = tagNameEnd;
                while (q < n && isSpace(d[q]))
                    ++q;
                if (q >= n || d[q] != '>' || tagNameEnd == p + 2)
                    return false;
                if (open.empty()) {
                    if (!sameName(p + 2, tagNameEnd, nameBegin, nameEndAt))
                        return false;
                    *contentEnd = p;
                    *end = q + 1;
                    return true;
                }
                if (!sameName(p + 2, tagNameEnd, open.back().begin, open.back().end))
                    return false;
                open.pop_back();
                if (open.empty()) {
                    current.contentEnd = p;
                    current.end = q + 1;
                    out->push_back(current);
                }
                p = q + 1;
            } else if (next == '!') {
                if (startsWith(p, "<!--"))
                    p = past(p + 4, "-->");
                else if (startsWith(p, "<![CDATA["))
                    p = past(p + 9, "]]>");
                else
                    return false;
                if (p < 0)
                    return false;
            } else if (next == '?') {
                p = past(p + 2, "?>");
                if (p < 0)
                    return false;
            } else {
                const int tagNameEnd = nameEnd(p + 1);
                bool selfClosing = false;
                const int tagEndAt = tagNameEnd == p + 1 ? -1 : tagEnd(tagNameEnd, &selfClosing);
                if (tagEndAt < 0)
                    return false;
                if (selfClosing) {
                    if (open.empty())
                        out->push_back({ p, tagEndAt, tagEndAt, tagEndAt, tagNameEnd });
                } else {
                    if (open.empty())
                        current = { p, tagEndAt, -1, -1, tagNameEnd };
                    open.push_back({ p + 1, tagNameEnd });
                }
                p = tagEndAt;
            }
        }
    }

    bool onlySpaceBetween(int from, int to) const
    {
        for (int p = from; p < to; ++p) {
            if (!isSpace(d[p]))
                return false;
        }
        return true;
    }

    // The next '<' at or after p (there is always one: an end tag follows).
    int nextMarkup(int p) const
    {
        const void *lt = std::memchr(d + p, '<', size_t(n - p));
        return lt ? int(static_cast<const char *>(lt) - d) : n;
    }

private:
    int doctypeEnd(int p) const
    {
        while (p < n) {
            const char c = d[p];
            if (c == '"' || c == '\'') {
                const void *close = std::memchr(d + p + 1, c, size_t(n - p - 1));
                if (!close)
                    return -1;
                p = int(static_cast<const char *>(close) - d) + 1;
            } else if (c == '[') {
                p = subsetEnd(p + 1);
                if (p < 0)
                    return -1;
            } else if (c == '>') {
                return p + 1;
            } else if (c == '<') {
                return -1;
            } else {
                ++p;
            }
        }
        return -1;
    }

    // Past the ']' that closes the internal subset beginning at p.
    int subsetEnd(int p) const
    {
        while (p < n) {
            const char c = d[p];
            if (c == ']')
                return p + 1;
            if (c == '<') {
                if (startsWith(p, "<!--"))
                    p = past(p + 4, "-->");
                else if (startsWith(p, "<?"))
                    p = past(p + 2, "?>");
                else if (startsWith(p, "<!"))
                    p = declarationEnd(p + 2);
                else
                    return -1;
                if (p < 0)
                    return -1;
            } else if (c == '"' || c == '\'') {
                return -1;
            } else {
                ++p;
            }
        }
        return -1;
    }

    int declarationEnd(int p) const
    {
        while (p < n) {
            const char c = d[p];
            if (c == '"' || c == '\'') {
                const void *close = std::memchr(d + p + 1, c, size_t(n - p - 1));
                if (!close)
                    return -1;
                p = int(static_cast<const char *>(close) - d) + 1;
            } else if (c == '>') {
                return p + 1;
            } else if (c == '<') {
                return -1;
            } else {
                ++p;
            }
        }
        return -1;
    }

    const char *const d;
    const int n;
};

// Line and column as Qt's reader counts them: line ends are LF, CR LF and a
// lone CR; columns count UTF-16 units.
struct Position
{
    qint64 line = 0;
    qint64 column = 0;
};

class PositionCounter
{
public:
    PositionCounter(const char *data, int size, int start)
        : d(data)
        , n(size)
        , at(start)
        , carriageReturns(std::memchr(data, '\r', size_t(size)) != nullptr)
    { }

    // Offsets must come in increasing order.
    Position advanceTo(int to)
    {
        if (carriageReturns) {
            for (; at < to; ++at) {
                const char c = d[at];
                if (c == '\n' || c == '\r') {
                    ++position.line;
                    position.column = 0;
                    if (c == '\r' && at + 1 < n && d[at + 1] == '\n')
                        ++at;
                } else {
                    position.column += units(c);
                }
            }
            return position;
        }
        int lineStart = -1;
        for (int p = at; p < to;) {
            const void *hit = std::memchr(d + p, '\n', size_t(to - p));
            if (!hit)
                break;
            p = int(static_cast<const char *>(hit) - d) + 1;
            ++position.line;
            lineStart = p;
        }
        if (lineStart >= 0) {
            position.column = 0;
            at = lineStart;
        }
        for (; at < to; ++at)
            position.column += units(d[at]);
        return position;
    }

private:
    static int units(char c)
    {
        const uchar u = uchar(c);
        return (u & 0xC0) == 0x80 ? 0 : u >= 0xF0 ? 2 : 1;
    }

    const char *const d;
    const int n;
    int at;
    const bool carriageReturns;
    Position position;
};

// Blanks that take the reader from one position to a later one: white space
// between tags, which the parse drops.
struct Pad
{
    int lines = 0;
    int columns = 0;
};

bool padBetween(const Position &from, const Position &to, Pad *pad)
{
    if (to.line > from.line) {
        *pad = { int(to.line - from.line), int(to.column) };
    } else if (to.line == from.line && to.column >= from.column) {
        *pad = { 0, int(to.column - from.column) };
    } else {
        return false;
    }
    return pad->columns <= maxPadColumns;
}

void appendPad(QByteArray &bytes, const Pad &pad)
{
    bytes.append(pad.lines, '\n');
    bytes.append(pad.columns, ' ');
}

// A piece of the content parsed on its own: bytes [begin, end) inside the
// elements of path (indices into the split elements, outermost first).
struct Slice
{
    int begin = 0;
    int end = 0;
    std::vector<int> path;
    std::vector<Pad> pads; // before each element of path, then before the bytes
};

// Everything the threads share. Each slice is parsed into a document of its
// own, and no thread touches another's document.
struct Job
{
    QByteArray data;
    int rootContentBegin = 0;
    QByteArray rootEndTag;
    std::vector<Element> splits;
    std::vector<Slice> slices;
    std::vector<QDomDocument> documents;
    std::unique_ptr<std::atomic<bool>[]> parsed;
    std::atomic<int> next { 0 };
    QSemaphore done;

    QByteArray sliceBytes(const Slice &slice) const
    {
        const char *d = data.constData();
        QByteArray bytes;
        bytes.reserve(rootContentBegin + (slice.end - slice.begin) + 256);
        bytes.append(d, rootContentBegin);
        for (size_t k = 0; k < slice.path.size(); ++k) {
            const Element &element = splits[size_t(slice.path[k])];
            appendPad(bytes, slice.pads[k]);
            bytes.append(d + element.begin, element.contentBegin - element.begin);
        }
        appendPad(bytes, slice.pads.back());
        bytes.append(d + slice.begin, slice.end - slice.begin);
        for (auto k = slice.path.rbegin(); k != slice.path.rend(); ++k) {
            const Element &element = splits[size_t(*k)];
            bytes.append("</", 2);
            bytes.append(d + element.begin + 1, element.nameEnd - element.begin - 1);
            bytes.append('>');
        }
        bytes.append(rootEndTag);
        return bytes;
    }

    void work()
    {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= int(slices.size()))
                return;
            QDomDocument document;
            parsed[size_t(i)] = document.setContent(sliceBytes(slices[size_t(i)]), false);
            documents[size_t(i)] = document;
            done.release();
        }
    }
};

class Worker : public QRunnable
{
public:
    explicit Worker(std::shared_ptr<Job> job)
        : m_job(std::move(job))
    { }
    void run() override { m_job->work(); }

private:
    std::shared_ptr<Job> m_job;
};

// Cuts the content [contentBegin, contentEnd) of the element at the end of
// path into slices of about target bytes, cutting large children open in
// turn. Cuts fall only on a '<', so text is never divided and white space
// added before a cut is dropped by the parse.
class Planner
{
public:
    Planner(const Scanner &scanner, Job &job, int target)
        : m_scanner(scanner)
        , m_job(job)
        , m_target(target)
    { }

    bool plan(const std::vector<int> &path, const std::vector<Element> &children, int contentBegin,
        int contentEnd)
    {
        const size_t slicesBefore = m_job.slices.size();
        int start = contentBegin;
        for (const Element &child : children) {
            // Cut open only where white space follows: the next slice must
            // begin at a '<'.
            if (child.end - child.begin > m_target && int(path.size()) < maxSplitDepth
                && child.contentBegin < child.contentEnd
                && m_scanner.onlySpaceBetween(child.end, m_scanner.nextMarkup(child.end))) {
                std::vector<Element> grandchildren;
                int childContentEnd = 0;
                int childEnd = 0;
                if (!m_scanner.children(child.contentBegin, child.begin + 1, child.nameEnd,
                        &grandchildren, &childContentEnd, &childEnd))
                    return false;
                if (child.begin > start)
                    addSlice(path, start, child.begin);
                std::vector<int> childPath = path;
                childPath.push_back(int(m_job.splits.size()));
                m_job.splits.push_back(child);
                if (!plan(childPath, grandchildren, child.contentBegin, child.contentEnd))
                    return false;
                start = m_scanner.nextMarkup(child.end);
                continue;
            }
            if (child.end - start >= m_target) {
                const int cut = m_scanner.nextMarkup(child.end);
                addSlice(path, start, cut);
                start = cut;
            }
        }
        // Every element cut open needs a slice to bring it into the document.
        if (start < contentEnd || m_job.slices.size() == slicesBefore)
            addSlice(path, start, std::max(start, contentEnd));
        return true;
    }

private:
    void addSlice(const std::vector<int> &path, int begin, int end)
    {
        m_job.slices.push_back({ begin, end, path, {} });
    }

    const Scanner &m_scanner;
    Job &m_job;
    const int m_target;
};

// Where each slice goes: the elements cut open so far, outermost first.
struct OpenElement
{
    int split;
    QDomElement element;
};

bool assemble(QDomDocument &document, Job &job)
{
    std::vector<OpenElement> open { { -1, document.documentElement() } };
    if (open.front().element.isNull())
        return false;
    for (size_t i = 0; i < job.slices.size(); ++i) {
        const Slice &slice = job.slices[i];
        // The slice's own copies of its ancestors: each the only child of the
        // one above, as the slice was built.
        std::vector<QDomElement> chain { job.documents[i].documentElement() };
        if (chain.front().isNull())
            return false;
        for (size_t k = 0; k < slice.path.size(); ++k) {
            const QDomNode child = chain.back().firstChild();
            if (!child.isElement() || !child.nextSibling().isNull())
                return false;
            chain.push_back(child.toElement());
        }
        size_t level = 1;
        while (level <= slice.path.size() && level < open.size()
            && open[level].split == slice.path[level - 1])
            ++level;
        open.resize(level);
        // Qt 5's DOM moves a node between documents as it moves one within a
        // document: it is unlinked from its parent and linked under the new
        // one, and finds its document through its parents from then on; the
        // slice's document keeps nothing of it and can go. No QDomNodeList
        // of a slice is ever made, as one could keep a moved node's old place.
        if (level <= slice.path.size()) {
            // The first slice inside this element brings the element itself.
            open.back().element.appendChild(chain[level]);
            for (size_t k = level; k <= slice.path.size(); ++k)
                open.push_back({ slice.path[k - 1], chain[k] });
        } else {
            QDomElement target = open.back().element;
            for (QDomNode node = chain.back().firstChild(); !node.isNull();) {
                const QDomNode next = node.nextSibling();
                target.appendChild(node);
                node = next;
            }
        }
    }
    return true;
}

int threadsToUse()
{
    const int forced = s_threads.load();
    if (forced > 0)
        return std::min(forced, maxThreads);
    return std::max(1, std::min(QThread::idealThreadCount(), maxThreads));
}

} // namespace

int VelXmlParallel::threadCount()
{
    return threadsToUse();
}

void VelXmlParallel::setTuning(qint64 minimumSize, int threads)
{
    s_minimumSize = std::max<qint64>(minimumSize, 0);
    s_threads = std::max(threads, 0);
}

VelXmlParallel::Outcome VelXmlParallel::parse(QDomDocument &document, const QByteArray &data)
{
    const qint64 minimumSize = s_minimumSize > 0 ? s_minimumSize.load() : defaultMinimumSize;
    const int threads = threadsToUse();
    if (data.size() < minimumSize || threads < 2)
        return Outcome::NotSplit;

    const Scanner scanner(data.constData(), data.size());
    if (!scanner.isUtf8())
        return Outcome::NotSplit;
    const int rootBegin = scanner.rootBegin();
    if (rootBegin < 0)
        return Outcome::NotSplit;
    const int rootNameEnd = scanner.nameEnd(rootBegin + 1);
    bool selfClosing = false;
    const int rootContentBegin
        = rootNameEnd == rootBegin + 1 ? -1 : scanner.tagEnd(rootNameEnd, &selfClosing);
    if (rootContentBegin < 0 || selfClosing)
        return Outcome::NotSplit;
    std::vector<Element> children;
    int rootContentEnd = 0;
    int rootEnd = 0;
    if (!scanner.children(
            rootContentBegin, rootBegin + 1, rootNameEnd, &children, &rootContentEnd, &rootEnd)
        || !scanner.onlyMiscellaneousFrom(rootEnd))
        return Outcome::NotSplit;

    auto job = std::make_shared<Job>();
    job->data = data;
    job->rootContentBegin = rootContentBegin;
    job->rootEndTag
        = "</" + QByteArray(data.constData() + rootBegin + 1, rootNameEnd - rootBegin - 1) + '>';
    const int target
        = std::max(1, (rootContentEnd - rootContentBegin) / (threads * slicesPerThread));
    Planner planner(scanner, *job, target);
    if (!planner.plan({}, children, rootContentBegin, rootContentEnd) || job->slices.size() < 2)
        return Outcome::NotSplit;

    // Every place whose position a slice must reproduce, counted in one pass.
    std::vector<int> offsets { rootContentBegin, rootContentEnd };
    for (const Element &split : job->splits) {
        offsets.push_back(split.begin);
        offsets.push_back(split.contentBegin);
    }
    for (const Slice &slice : job->slices)
        offsets.push_back(slice.begin);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<Position> positions;
    positions.reserve(offsets.size());
    PositionCounter counter(data.constData(), data.size(), scanner.bomLength());
    for (const int offset : offsets)
        positions.push_back(counter.advanceTo(offset));
    const auto positionAt = [&](int offset) {
        return positions[size_t(
            std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin())];
    };
    for (Slice &slice : job->slices) {
        int at = rootContentBegin;
        for (const int split : slice.path) {
            const Element &element = job->splits[size_t(split)];
            Pad pad;
            if (!padBetween(positionAt(at), positionAt(element.begin), &pad))
                return Outcome::NotSplit;
            slice.pads.push_back(pad);
            at = element.contentBegin;
        }
        Pad pad;
        // Bytes that begin an element's content follow its start tag as in
        // the file; any other slice begins at a '<'.
        if (slice.begin != at && !padBetween(positionAt(at), positionAt(slice.begin), &pad))
            return Outcome::NotSplit;
        slice.pads.push_back(pad);
    }
    Pad endPad;
    if (!padBetween(positionAt(rootContentBegin), positionAt(rootContentEnd), &endPad))
        return Outcome::NotSplit;

    job->documents.resize(job->slices.size());
    job->parsed.reset(new std::atomic<bool>[job->slices.size()]);
    QThreadPool *pool = &s_pool()->pool;
    for (int i = 1; i < threads; ++i)
        pool->start(new Worker(job));

    // Meanwhile this thread parses the document without the root's content,
    // which gives the declaration, the document type and what surrounds the
    // root; then it takes slices as the workers do.
    QByteArray shell(data.constData(), rootContentBegin);
    appendPad(shell, endPad);
    shell.append(data.constData() + rootContentEnd, data.size() - rootContentEnd);
    const bool shellParsed = document.setContent(shell, false);
    job->work();
    job->done.acquire(int(job->slices.size()));

    bool whole = shellParsed;
    for (size_t i = 0; whole && i < job->slices.size(); ++i)
        whole = job->parsed[i];
    whole = whole && assemble(document, *job);
    // The slices' documents go here, on this thread, and hold nothing moved;
    // a worker may still hold the job.
    job->documents.clear();
    return whole ? Outcome::Parsed : Outcome::SliceFailed;
}
