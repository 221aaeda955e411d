#include "velcpucount_p.h"
#include "velxmlparallel_p.h"

#include <QDomDocument>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Below this a parse takes a few milliseconds and threads gain little; at
// 250 KiB eight threads read in 0.6 to 0.7 of the time, at 125 KiB in 0.8 to 1.0.
constexpr qint64 defaultMinimumSize = 256 * 1024;
constexpr int maxThreads = VelCpuCount::maxThreads;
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
std::atomic<int> s_parsed { 0 };

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

using VelXmlScan::Element;

// What the cuts need to know of the bytes beyond their structure, which the
// scan (velxmlscan.cpp) finds.
class Bytes
{
public:
    Bytes(const char *data, int size)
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
        if (to < at)
            backwards = true;
        int lineStart = -1;
        if (carriageReturns) {
            const int from = at;
            for (; at < to; ++at) {
                const char c = d[at];
                if (c == '\n' || c == '\r') {
                    ++position.line;
                    if (c == '\r' && at + 1 < n && d[at + 1] == '\n')
                        ++at;
                    lineStart = at + 1;
                }
            }
            if (lineStart >= 0)
                position.column = 0;
            countColumns(lineStart >= 0 ? lineStart : from, to);
            return position;
        }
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
        countColumns(at, to);
        at = std::max(at, to);
        return position;
    }

private:
    // Adds the UTF-16 units of [from, to) to the column. Qt's decoder has its
    // own way of counting malformed bytes, so those make the counter invalid.
    void countColumns(int from, int to)
    {
        for (int p = from; p < to;) {
            const uchar u = uchar(d[p]);
            if (u < 0x80) {
                ++position.column;
                ++p;
                continue;
            }
            const int length = u >= 0xC2 && u < 0xE0 ? 2
                : u >= 0xE0 && u < 0xF0              ? 3
                : u >= 0xF0 && u < 0xF5              ? 4
                                                     : 0;
            if (length == 0 || to - p < length) {
                invalid = true;
                return;
            }
            uint code = u & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                const uchar next = uchar(d[p + k]);
                if ((next & 0xC0) != 0x80) {
                    invalid = true;
                    return;
                }
                code = (code << 6) | (next & 0x3F);
            }
            const uint least[] = { 0, 0, 0x80, 0x800, 0x10000 };
            if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)
                || code == 0xFFFE || code == 0xFFFF) {
                invalid = true;
                return;
            }
            position.column += code >= 0x10000 ? 2 : 1;
            p += length;
        }
    }

    const char *const d;
    const int n;
    int at;
    const bool carriageReturns;
    Position position;

public:
    bool backwards = false;
    bool invalid = false;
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
// elements of path, outermost first, with the parse's results.
struct Slice
{
    int begin = 0;
    int end = 0;
    std::vector<int> path; // which elements cut open, for the assembly
    std::vector<Element> ancestors; // the same elements, for the bytes
    std::vector<Pad> pads; // before each ancestor, then before the bytes

    // Written by the thread that parses the slice: its document, the slice's
    // copies of its ancestors, and in a fragment the nodes of its bytes, so
    // that the assembly links them in one step.
    QDomDocument document;
    std::vector<QDomElement> chain;
    QDomDocumentFragment fragment;
    bool parsed = false;
    bool ready = false; // under the job's lock
};

// What a parsed tree takes for each byte of an XBEL file: 11 to 15 times.
constexpr int treeBytesPerByte = 16;
// The most room one slice makes: the slices of a file of a gigabyte would
// otherwise reserve gigabytes at once.
constexpr qint64 maxHeapRoom = qint64(256) << 20;

// Room for the nodes of a parse, made before it. malloc grows a thread's
// heap by the page, each time with a system call that holds the memory map
// of the process, so that the threads' parses wait for each other's growth.
// Blocks below the size that malloc maps on its own (128 KiB unless the
// program changes it) grow the heap in large steps; all but the last are
// given back, so that their space stays free for the parse, and the last
// keeps it from being handed back to the system until the parse is done.
// Space that the parse leaves unused is not touched but for the pages that
// held the blocks' headers.
class HeapRoom
{
public:
    explicit HeapRoom(qint64 bytes)
    {
        constexpr size_t block = 120 * 1024;
        std::vector<void *> blocks;
        blocks.reserve(size_t(bytes / qint64(block)) + 1);
        for (qint64 made = 0; made < bytes; made += qint64(block)) {
            void *const p = std::malloc(block);
            if (!p)
                break;
            blocks.push_back(p);
        }
        if (blocks.empty())
            return;
        m_last = blocks.back();
        blocks.pop_back();
        for (void *const p : blocks)
            std::free(p);
    }
    ~HeapRoom() { std::free(m_last); }
    HeapRoom(const HeapRoom &) = delete;
    HeapRoom &operator=(const HeapRoom &) = delete;

private:
    void *m_last = nullptr;
};

// The blanks that keep a slice's positions are read as text, a megabyte of
// it far into a large file, and the parser hands its buffer, room and all,
// to the next value it reads, which the blanks, being dropped, leave to an
// attribute or a text of a few characters. Such values get a copy of their
// own: they are the first after each run of blanks, so those of the cut-open
// elements and the first of the slice's content.
bool hasSpareRoom(const QString &value)
{
    return value.capacity() > 2 * value.size() + 64;
}

QString ownCopy(const QString &value)
{
    return QString(value.constData(), value.size());
}

// Whether element has attributes: the first of them took the buffer.
bool trimAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.length(); ++i) {
        QDomAttr attribute = attributes.item(i).toAttr();
        if (hasSpareRoom(attribute.value()))
            attribute.setValue(ownCopy(attribute.value()));
    }
    return attributes.length() > 0;
}

// A text, comment or instruction.
void trimValue(const QDomNode &node)
{
    const QString value = node.nodeValue();
    if (!hasSpareRoom(value))
        return;
    if (node.isProcessingInstruction())
        node.toProcessingInstruction().setData(ownCopy(value));
    else
        node.toCharacterData().setData(ownCopy(value));
}

// The first attribute value or character data below top, in document order.
void trimFirstValue(const QDomElement &top)
{
    for (QDomNode node = top.firstChild(); !node.isNull();) {
        if (node.isElement()) {
            if (trimAttributes(node.toElement()))
                return;
        } else if (node.isCharacterData() || node.isProcessingInstruction()) {
            trimValue(node);
            return;
        }
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != top && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == top)
            return;
        node = node.nextSibling();
    }
}

// Everything the threads share. Slices are planned while the first ones are
// already parsed, each into a document of its own that no other thread
// touches until it is done.
struct Job
{
    QByteArray data;
    int rootContentBegin = 0;
    QByteArray rootEndTag;

    QMutex mutex;
    QWaitCondition changed;
    std::deque<Slice> slices; // grows under the lock; elements stay in place
    size_t taken = 0;
    size_t finished = 0;
    bool planned = false;
    bool stopped = false;

    QByteArray sliceBytes(const Slice &slice) const
    {
        const char *d = data.constData();
        QByteArray bytes;
        bytes.reserve(rootContentBegin + (slice.end - slice.begin) + 256);
        bytes.append(d, rootContentBegin);
        for (size_t k = 0; k < slice.ancestors.size(); ++k) {
            const Element &element = slice.ancestors[k];
            appendPad(bytes, slice.pads[k]);
            bytes.append(d + element.begin, element.contentBegin - element.begin);
        }
        appendPad(bytes, slice.pads.back());
        bytes.append(d + slice.begin, slice.end - slice.begin);
        for (auto k = slice.ancestors.rbegin(); k != slice.ancestors.rend(); ++k) {
            bytes.append("</", 2);
            bytes.append(d + k->begin + 1, k->nameEnd - k->begin - 1);
            bytes.append('>');
        }
        bytes.append(rootEndTag);
        return bytes;
    }

    bool parseSlice(Slice &slice) const
    {
        QDomDocument document;
        bool ok = false;
        {
            const HeapRoom room(
                std::min(qint64(slice.end - slice.begin) * treeBytesPerByte, maxHeapRoom));
            ok = document.setContent(sliceBytes(slice), false);
        }
        if (!ok)
            return false;
        std::vector<QDomElement> chain { document.documentElement() };
        if (chain.back().isNull())
            return false;
        // As the slice was built, each is the only child of the one above.
        for (size_t k = 0; k < slice.path.size(); ++k) {
            const QDomNode child = chain.back().firstChild();
            if (!child.isElement() || !child.nextSibling().isNull())
                return false;
            chain.push_back(child.toElement());
        }
        for (size_t k = 1; k < chain.size(); ++k)
            trimAttributes(chain[k]);
        trimFirstValue(chain.back());
        QDomDocumentFragment fragment = document.createDocumentFragment();
        for (QDomNode node = chain.back().firstChild(); !node.isNull();) {
            const QDomNode next = node.nextSibling();
            fragment.appendChild(node);
            node = next;
        }
        slice.document = document;
        slice.chain = std::move(chain);
        slice.fragment = fragment;
        return true;
    }

    // The next slice to parse, if need be after waiting for the plan; null
    // when there is none left. Under the lock.
    Slice *take(QMutexLocker &locker, bool wait)
    {
        while (wait && !stopped && !planned && taken >= slices.size())
            changed.wait(locker.mutex());
        if (stopped || taken >= slices.size())
            return nullptr;
        return &slices[taken++];
    }

    void parseTaken(Slice *slice, QMutexLocker &locker)
    {
        locker.unlock();
        const bool parsed = parseSlice(*slice);
        locker.relock();
        slice->parsed = parsed;
        slice->ready = true;
        ++finished;
        changed.wakeAll();
    }

    void work()
    {
        QMutexLocker locker(&mutex);
        while (Slice *slice = take(locker, true))
            parseTaken(slice, locker);
    }

    // Stops the workers and waits for the slices they are parsing.
    void stop()
    {
        QMutexLocker locker(&mutex);
        stopped = true;
        changed.wakeAll();
        while (finished < taken)
            changed.wait(&mutex);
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

// Cuts the content of an element into slices of about target bytes, cutting
// large children open in turn, and hands each slice to the threads at once.
// Cuts fall only on a '<', so text is never divided and white space added
// before a cut is dropped by the parse.
class Planner
{
public:
    Planner(const Bytes &bytes, const std::vector<Element> &elements, Job &job, int target)
        : m_bytes(bytes)
        , m_elements(elements)
        , m_job(job)
        , m_target(target)
        , m_counter(job.data.constData(), job.data.size(), bytes.bomLength())
    { }

    // The root's content.
    bool planRoot(int root)
    {
        const int contentBegin = m_elements[size_t(root)].contentBegin;
        m_rootContentBegin = { contentBegin, m_counter.advanceTo(contentBegin) };
        return plan({}, root) && countedCleanly();
    }

    // Whether every position was counted as Qt's reader counts it.
    bool countedCleanly() const { return !m_counter.backwards && !m_counter.invalid; }

    int slices() const { return m_slices; }
    Position positionAt(int offset) { return m_counter.advanceTo(offset); }
    const Position &rootContentBeginPosition() const { return m_rootContentBegin.position; }

private:
    struct Split
    {
        Element element;
        Position begin;
        Position contentBegin;
    };
    struct Place
    {
        int offset;
        Position position;
    };

    bool plan(const std::vector<int> &path, int parent)
    {
        const int slicesBefore = m_slices;
        const Element &element = m_elements[size_t(parent)];
        int start = element.contentBegin;
        for (int index = element.firstChild; index >= 0;
             index = m_elements[size_t(index)].nextSibling) {
            const Element &child = m_elements[size_t(index)];
            // Cut open only where white space follows: the next slice must
            // begin at a '<'.
            if (child.end - child.begin > m_target && int(path.size()) < maxSplitDepth
                && child.contentBegin < child.contentEnd
                && m_bytes.onlySpaceBetween(child.end, m_bytes.nextMarkup(child.end))) {
                if (child.begin > start && !addSlice(path, start, child.begin))
                    return false;
                std::vector<int> childPath = path;
                childPath.push_back(int(m_splits.size()));
                const Position begin = m_counter.advanceTo(child.begin);
                m_splits.push_back({ child, begin, m_counter.advanceTo(child.contentBegin) });
                if (!plan(childPath, index))
                    return false;
                start = m_bytes.nextMarkup(child.end);
                continue;
            }
            if (child.end - start >= m_target) {
                const int cut = m_bytes.nextMarkup(child.end);
                if (!addSlice(path, start, cut))
                    return false;
                start = cut;
            }
        }
        // Every element cut open needs a slice to bring it into the document.
        if (start < element.contentEnd || m_slices == slicesBefore)
            return addSlice(path, start, std::max(start, element.contentEnd));
        return true;
    }

    bool addSlice(const std::vector<int> &path, int begin, int end)
    {
        Slice slice;
        slice.begin = begin;
        slice.end = end;
        slice.path = path;
        Place at = m_rootContentBegin;
        for (const int split : path) {
            const Split &ancestor = m_splits[size_t(split)];
            slice.ancestors.push_back(ancestor.element);
            Pad pad;
            if (!padBetween(at.position, ancestor.begin, &pad))
                return false;
            slice.pads.push_back(pad);
            at = { ancestor.element.contentBegin, ancestor.contentBegin };
        }
        // Bytes that begin an element's content follow its start tag as in
        // the file; any other slice begins at a '<'.
        Pad pad;
        if (begin != at.offset && !padBetween(at.position, m_counter.advanceTo(begin), &pad))
            return false;
        slice.pads.push_back(pad);
        ++m_slices;
        QMutexLocker locker(&m_job.mutex);
        m_job.slices.push_back(std::move(slice));
        m_job.changed.wakeAll();
        return true;
    }

    const Bytes &m_bytes;
    const std::vector<Element> &m_elements;
    Job &m_job;
    const int m_target;
    PositionCounter m_counter;
    Place m_rootContentBegin { 0, {} };
    std::vector<Split> m_splits;
    int m_slices = 0;
};

// Links the slices' nodes into the document, slice after slice.
class Assembly
{
public:
    explicit Assembly(const QDomDocument &document)
        : m_open { { -1, document.documentElement() } }
    { }

    bool add(Slice &slice)
    {
        if (m_open.front().element.isNull())
            return false;
        size_t level = 1;
        while (level <= slice.path.size() && level < m_open.size()
            && m_open[level].split == slice.path[level - 1])
            ++level;
        m_open.resize(level);
        // Qt 5's DOM moves a node between documents as it moves one within a
        // document: it is unlinked from its parent and linked under the new
        // one, and finds its document through its parents from then on; the
        // slice's document keeps nothing of it and can go. No QDomNodeList
        // of a slice is ever made, as one could keep a moved node's old place.
        if (level <= slice.path.size()) {
            // The first slice inside an element brings the element itself.
            m_open.back().element.appendChild(slice.chain[level]);
            for (size_t k = level; k <= slice.path.size(); ++k)
                m_open.push_back({ slice.path[k - 1], slice.chain[k] });
        }
        m_open.back().element.appendChild(slice.fragment);
        release(slice);
        return true;
    }

    // A slice's document goes on the thread that assembles, once done with.
    static void release(Slice &slice)
    {
        slice.fragment = QDomDocumentFragment();
        slice.chain.clear();
        slice.document = QDomDocument();
    }

private:
    // Where slices go: the elements cut open so far, outermost first.
    struct OpenElement
    {
        int split;
        QDomElement element;
    };
    std::vector<OpenElement> m_open;
};

int threadsToUse()
{
    const int forced = s_threads.load();
    if (forced > 0)
        return std::min(forced, maxThreads);
    return std::min(VelCpuCount::available(), maxThreads);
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

int VelXmlParallel::sliceCount()
{
    return threadsToUse() * slicesPerThread;
}

bool VelXmlParallel::wouldSplit(qint64 size)
{
    const qint64 minimumSize = s_minimumSize > 0 ? s_minimumSize.load() : defaultMinimumSize;
    return size >= minimumSize && threadsToUse() >= 2;
}

VelXmlParallel::Outcome VelXmlParallel::parse(QDomDocument &document, const QByteArray &data)
{
    if (!wouldSplit(data.size()))
        return Outcome::NotSplit;
    return parse(document, data, VelXmlScan::scan(data, INT_MAX / 2, ElementDepth, sliceCount()));
}

VelXmlParallel::Outcome VelXmlParallel::parse(
    QDomDocument &document, const QByteArray &data, const VelXmlScan::Result &scan)
{
    const int threads = threadsToUse();
    if (!wouldSplit(data.size()) || !scan.clean || scan.root < 0)
        return Outcome::NotSplit;
    const Bytes bytes(data.constData(), data.size());
    if (!bytes.isUtf8())
        return Outcome::NotSplit;
    const Element &root = scan.elements[size_t(scan.root)];
    const int rootBegin = root.begin;
    const int rootNameEnd = root.nameEnd;
    const int rootContentBegin = root.contentBegin;
    if (root.end == root.contentBegin) // self-closing
        return Outcome::NotSplit;

    auto job = std::make_shared<Job>();
    job->data = data;
    job->rootContentBegin = rootContentBegin;
    job->rootEndTag
        = "</" + QByteArray(data.constData() + rootBegin + 1, rootNameEnd - rootBegin - 1) + '>';
    QThreadPool *pool = VelCpuCount::pool();
    for (int i = 1; i < threads; ++i)
        pool->start(new Worker(job));

    // The threads parse the first slices while the rest is planned.
    // The cut the scan was told of (sliceCount()): it kept no record of
    // what smaller elements hold.
    const int target = std::max(1, (data.size() - rootContentBegin) / (threads * slicesPerThread));
    Planner planner(bytes, scan.elements, *job, target);
    const int rootContentEnd = root.contentEnd;
    const int rootEnd = root.end;
    Pad endPad;
    if (!planner.planRoot(scan.root) || planner.slices() < 2
        || !padBetween(
            planner.rootContentBeginPosition(), planner.positionAt(rootContentEnd), &endPad)
        || !planner.countedCleanly()) {
        job->stop();
        return Outcome::NotSplit;
    }
    {
        QMutexLocker locker(&job->mutex);
        job->planned = true;
        job->changed.wakeAll();
    }

    // The document without the root's content gives the declaration, the
    // document type and what surrounds the root.
    QByteArray shell(data.constData(), rootContentBegin);
    // Only nodes after the root need their positions there.
    if (!bytes.onlySpaceBetween(rootEnd, data.size()))
        appendPad(shell, endPad);
    shell.append(data.constData() + rootContentEnd, data.size() - rootContentEnd);
    bool whole = document.setContent(shell, false);
    // Blanks there, too, are followed by values: those after the root.
    for (QDomNode node = document.documentElement().nextSibling(); !node.isNull();
         node = node.nextSibling()) {
        if (node.isCharacterData() || node.isProcessingInstruction()) {
            trimValue(node);
            break;
        }
    }

    // Then the slices go in, in order, as they are done; meanwhile this
    // thread parses slices too.
    Assembly assembly(document);
    QMutexLocker locker(&job->mutex);
    for (size_t next = 0; whole && next < job->slices.size();) {
        Slice &slice = job->slices[next];
        if (slice.ready) {
            locker.unlock();
            whole = slice.parsed && assembly.add(slice);
            locker.relock();
            ++next;
        } else if (Slice *other = job->take(locker, false)) {
            job->parseTaken(other, locker);
        } else {
            job->changed.wait(&job->mutex);
        }
    }
    locker.unlock();
    job->stop();
    for (Slice &slice : job->slices)
        Assembly::release(slice);
    if (!whole)
        return Outcome::SliceFailed;
    s_parsed.fetch_add(1, std::memory_order_relaxed);
    return Outcome::Parsed;
}

int VelXmlParallel::parsedCount()
{
    return s_parsed.load(std::memory_order_relaxed);
}
