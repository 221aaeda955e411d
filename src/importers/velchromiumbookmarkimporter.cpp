#include "velchromiumbookmarkimporterimpl.h"

#include "velbookmark.h"
#include "velbookmarkslog_p.h"
#include "velcpucount_p.h"
#include "velfileaccess_p.h"
#include "velimportdialogs_p.h"
#include "velimportjson_p.h"
#include "veljsonreader_p.h"
#include "velnetscapeattributes_p.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>
#include <QVector>
#include <QWaitCondition>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Microseconds from 1601-01-01 to 1970-01-01.
constexpr qint64 windowsEpochOffset = Q_INT64_C(11644473600) * 1000000;

// A time as the browser stores it, microseconds since 1601 in a string (or a
// number, in files other tools rewrote), in seconds since 1970; 0 when not
// known.
qint64 unixSeconds(qint64 micros)
{
    return micros > windowsEpochOffset ? (micros - windowsEpochOffset) / 1000000 : 0;
}

// Digits only, as the browser writes them; anything else is unknown.
template<typename Unit> qint64 unixSeconds(const Unit *units, int size)
{
    if (size <= 0 || size > 18)
        return 0;
    qint64 micros = 0;
    for (int i = 0; i < size; ++i) {
        if (units[i] < Unit('0') || units[i] > Unit('9'))
            return 0;
        micros = micros * 10 + (units[i] - Unit('0'));
    }
    return unixSeconds(micros);
}

qint64 unixSeconds(const VelJsonReader::Text &text)
{
    return text.escaped ? unixSeconds(text.decoded.utf16(), text.decoded.size())
                        : unixSeconds(text.utf8, text.size);
}

// The digests a file carries, fed the same data; none when it carries none.
// The data goes over in blocks to one of the library's threads, which hashes
// while the reader goes on: hashing was a fifth of an import.
class Digests
{
public:
    Digests(bool md5, bool sha256)
        : m_shared(std::make_shared<Shared>())
    {
        if (md5)
            m_shared->md5.reset(new QCryptographicHash(QCryptographicHash::Md5));
        if (sha256)
            m_shared->sha256.reset(new QCryptographicHash(QCryptographicHash::Sha256));
        m_enabled = md5 || sha256;
        m_beside = m_enabled && VelCpuCount::available() >= 2;
    }
    ~Digests() { finish(); }
    void addData(const char *data, int size)
    {
        if (!m_enabled || size <= 0)
            return;
        m_block.append(data, size);
        if (m_block.size() >= blockSize)
            handOver();
    }
    void addData(const QByteArray &bytes) { addData(bytes.constData(), bytes.size()); }
    // Whether the stored digests, where the file has them as strings, are
    // the hexadecimal digests of the data.
    bool matches(const QString *md5, const QString *sha256)
    {
        finish();
        return matches(md5, m_shared->md5) && matches(sha256, m_shared->sha256);
    }

private:
    static constexpr int blockSize = 256 * 1024;

    struct Shared
    {
        std::unique_ptr<QCryptographicHash> md5;
        std::unique_ptr<QCryptographicHash> sha256;
        QMutex mutex;
        QWaitCondition changed;
        std::deque<QByteArray> blocks;
        bool running = false; // a thread hashes the blocks
        bool last = false; // no more blocks come

        void hash(const QByteArray &block)
        {
            if (md5)
                md5->addData(block);
            if (sha256)
                sha256->addData(block);
        }
        void run()
        {
            QMutexLocker locker(&mutex);
            for (;;) {
                if (!blocks.empty()) {
                    const QByteArray block = std::move(blocks.front());
                    blocks.pop_front();
                    locker.unlock();
                    hash(block);
                    locker.relock();
                } else if (last) {
                    running = false;
                    changed.wakeAll();
                    return;
                } else {
                    changed.wait(&mutex);
                }
            }
        }
    };

    void handOver()
    {
        QByteArray block = std::move(m_block);
        m_block = QByteArray();
        m_block.reserve(blockSize + 1024);
        if (m_beside) {
            const std::shared_ptr<Shared> shared = m_shared;
            QMutexLocker locker(&shared->mutex);
            // On a busy pool the reader hashes for itself.
            if (shared->running
                || (shared->running = VelCpuCount::pool()->tryStart([shared] { shared->run(); }))) {
                shared->blocks.push_back(std::move(block));
                shared->changed.wakeAll();
                return;
            }
            m_beside = false;
        }
        m_shared->hash(block);
    }

    static bool matches(const QString *stored, const std::unique_ptr<QCryptographicHash> &hash)
    {
        return !hash || !stored
            || stored->compare(QLatin1String(hash->result().toHex()), Qt::CaseInsensitive) == 0;
    }

    // Hashes what is left and waits for the thread.
    void finish()
    {
        if (!m_enabled)
            return;
        if (!m_block.isEmpty())
            handOver();
        QMutexLocker locker(&m_shared->mutex);
        m_shared->last = true;
        m_shared->changed.wakeAll();
        while (m_shared->running)
            m_shared->changed.wait(&m_shared->mutex);
    }

    std::shared_ptr<Shared> m_shared;
    QByteArray m_block;
    bool m_enabled = false;
    bool m_beside = false;
};

// One object of the file as the importer reads it, a root or an entry, or an
// entry of a folder that is no object at all.
struct Node
{
    enum class Type : char { Missing, Url, Folder, Other };

    QString name;
    QString url;
    // The id and the URL as the browser hashes them, in UTF-8.
    const char *idUtf8 = nullptr;
    int idSize = 0;
    const char *urlUtf8 = nullptr;
    int urlSize = 0;
    double idNumber = 0;
    // Seconds since 1970, 0 when not known.
    qint64 added = 0;
    qint64 visited = 0;
    qint64 modified = 0;
    // The entries of a folder: the first, the last, and each one's next.
    int firstChild = -1;
    int lastChild = -1;
    int next = -1;
    Type type = Type::Missing;
    bool isObject = true;
    bool idIsNumber = false;
    bool urlIsString = false;
    bool childrenIsArray = false;
};

// Keeps of the file what the import uses, as the events of the reader come:
// the digests it carries, its roots and their trees. A repeated key counts
// last, as it did in a QJsonObject: it resets what the earlier one set.
class Builder : public VelJsonReader::Handler
{
public:
    void beginObject() override { open(Container::Object); }
    void key(const VelJsonReader::Text &key) override;
    void endObject() override { frames.pop_back(); }
    void beginArray() override { open(Container::Array); }
    void endArray() override { frames.pop_back(); }
    void string(const VelJsonReader::Text &text) override { value(Container::None, &text, 0); }
    void number(double number) override { value(Container::None, nullptr, number, true); }
    void boolean(bool) override { value(Container::None, nullptr, 0); }
    void null() override { value(Container::None, nullptr, 0); }

    std::vector<Node> nodes;
    // The roots by name, in the order of the file; a name that came again
    // with no object removed its earlier root.
    std::vector<std::pair<QString, int>> roots;
    bool hasRoots = false; // "roots" is an object with members
    bool hasMd5 = false;
    bool hasSha256 = false;
    QString md5;
    QString sha256;

private:
    enum class Container { None, Object, Array };
    enum class Context : char { Top, Roots, Node, Children, Ignored };
    enum class Field : char {
        Other,
        Checksum,
        ChecksumSha256,
        Roots,
        Root,
        Type,
        Name,
        Url,
        Id,
        DateAdded,
        DateLastUsed,
        DateModified,
        Children
    };
    struct Frame
    {
        Context context;
        int node;
    };

    void open(Container container) { value(container, nullptr, 0); }
    void value(
        Container container, const VelJsonReader::Text *text, double number, bool isNumber = false);
    void push(Context context, int node = -1) { frames.push_back(Frame { context, node }); }
    int newNode(int parent, bool isObject);
    // Where the UTF-8 of text lies: the file, or a copy kept here.
    const char *utf8Of(const VelJsonReader::Text &text, int *size);

    std::vector<Frame> frames;
    std::vector<QByteArray> kept;
    Field field = Field::Other;
    QString rootName;
};

void Builder::key(const VelJsonReader::Text &key)
{
    static const struct
    {
        const char *name;
        Field field;
    } nodeFields[] = {
        { "type", Field::Type },
        { "name", Field::Name },
        { "url", Field::Url },
        { "id", Field::Id },
        { "date_added", Field::DateAdded },
        { "date_last_used", Field::DateLastUsed },
        { "date_modified", Field::DateModified },
        { "children", Field::Children },
    };
    field = Field::Other;
    switch (frames.back().context) {
    case Context::Top:
        if (key.is("checksum"))
            field = Field::Checksum;
        else if (key.is("checksum_sha256"))
            field = Field::ChecksumSha256;
        else if (key.is("roots"))
            field = Field::Roots;
        break;
    case Context::Roots:
        // A name that starts with U+FEFF unescaped was one the document
        // could not look up again: such a root was never read.
        field
            = key.escaped || !key.toString().startsWith(QChar(0xfeff)) ? Field::Root : Field::Other;
        rootName = key.toString();
        hasRoots = true;
        break;
    case Context::Node:
        for (const auto &known : nodeFields) {
            if (key.is(known.name)) {
                field = known.field;
                break;
            }
        }
        break;
    default:
        break;
    }
}

int Builder::newNode(int parent, bool isObject)
{
    const int index = int(nodes.size());
    nodes.emplace_back();
    nodes.back().isObject = isObject;
    if (parent >= 0) {
        Node &folder = nodes[size_t(parent)];
        if (folder.lastChild >= 0)
            nodes[size_t(folder.lastChild)].next = index;
        else
            folder.firstChild = index;
        folder.lastChild = index;
    }
    return index;
}

const char *Builder::utf8Of(const VelJsonReader::Text &text, int *size)
{
    if (!text.escaped) {
        *size = text.size;
        return text.utf8;
    }
    kept.push_back(text.decoded.toUtf8());
    *size = kept.back().size();
    return kept.back().constData();
}

void Builder::value(
    Container container, const VelJsonReader::Text *text, double number, bool isNumber)
{
    const auto ignoreInside = [&] {
        if (container != Container::None)
            push(Context::Ignored);
    };
    if (frames.empty()) {
        // The file itself: an object, or else nothing of it is read.
        push(container == Container::Object ? Context::Top : Context::Ignored);
        return;
    }
    const Frame frame = frames.back();
    switch (frame.context) {
    case Context::Top:
        switch (field) {
        case Field::Checksum:
            hasMd5 = text != nullptr;
            md5 = text ? text->toString() : QString();
            break;
        case Field::ChecksumSha256:
            hasSha256 = text != nullptr;
            sha256 = text ? text->toString() : QString();
            break;
        case Field::Roots:
            roots.clear();
            hasRoots = false;
            if (container == Container::Object) {
                push(Context::Roots);
                return;
            }
            break;
        default:
            break;
        }
        ignoreInside();
        return;
    case Context::Roots: {
        if (field != Field::Root) {
            ignoreInside();
            return;
        }
        const auto earlier = std::find_if(roots.begin(), roots.end(),
            [&](const std::pair<QString, int> &root) { return root.first == rootName; });
        if (earlier != roots.end())
            roots.erase(earlier);
        if (container == Container::Object) {
            const int node = newNode(-1, true);
            roots.emplace_back(rootName, node);
            push(Context::Node, node);
            return;
        }
        ignoreInside();
        return;
    }
    case Context::Node: {
        Node &node = nodes[size_t(frame.node)];
        switch (field) {
        case Field::Type:
            node.type = !text        ? Node::Type::Missing
                : text->is("url")    ? Node::Type::Url
                : text->is("folder") ? Node::Type::Folder
                                     : Node::Type::Other;
            break;
        case Field::Name:
            node.name = text ? text->toString() : QString();
            break;
        case Field::Url:
            node.urlIsString = text != nullptr;
            node.url = text ? text->toString() : QString();
            node.urlUtf8 = text ? utf8Of(*text, &node.urlSize) : nullptr;
            if (!text)
                node.urlSize = 0;
            break;
        case Field::Id:
            node.idIsNumber = isNumber;
            node.idNumber = number;
            node.idUtf8 = text ? utf8Of(*text, &node.idSize) : nullptr;
            if (!text)
                node.idSize = 0;
            break;
        case Field::DateAdded:
        case Field::DateLastUsed:
        case Field::DateModified: {
            const qint64 seconds = text ? unixSeconds(*text)
                : isNumber              ? unixSeconds(VelNetscapeAttributes::wholeNumber(number))
                                        : 0;
            (field == Field::DateAdded             ? node.added
                    : field == Field::DateLastUsed ? node.visited
                                                   : node.modified)
                = seconds;
            break;
        }
        case Field::Children:
            node.firstChild = node.lastChild = -1;
            node.childrenIsArray = container == Container::Array;
            if (node.childrenIsArray) {
                push(Context::Children, frame.node);
                return;
            }
            break;
        default:
            break;
        }
        ignoreInside();
        return;
    }
    case Context::Children: {
        const int node = newNode(frame.node, container == Container::Object);
        if (container == Container::Object)
            push(Context::Node, node);
        else
            ignoreInside();
        return;
    }
    case Context::Ignored:
        ignoreInside();
        return;
    }
}

enum class Kind { Url, Folder, None };

Kind kindOf(const Node &node, int *untyped)
{
    if (!node.isObject)
        return Kind::None;
    switch (node.type) {
    case Node::Type::Url:
        return Kind::Url;
    case Node::Type::Folder:
        return Kind::Folder;
    case Node::Type::Other:
        return Kind::None;
    case Node::Type::Missing:
        break;
    }
    // A node without a type is kept for what it plainly is; one that is
    // neither counts as skipped only.
    const Kind kind = node.childrenIsArray ? Kind::Folder
        : node.urlIsString                 ? Kind::Url
                                           : Kind::None;
    if (kind != Kind::None)
        ++*untyped;
    return kind;
}

class Reader
{
public:
    // The file's digests that are checked: MD5 ("checksum") and SHA-256
    // ("checksum_sha256"), over the same data.
    Reader(VelChromiumBookmarkImporterImpl *importer, const std::vector<Node> &nodes, bool md5,
        bool sha256)
        : q(importer)
        , nodes(nodes)
        , checksum(md5, sha256)
    { }

    void readRoot(int root, bool isToolbar);

    VelChromiumBookmarkImporterImpl *q;
    const std::vector<Node> &nodes;
    Digests checksum;
    // Counts object nodes whose "type" is no string. One that has neither children nor a URL is
    // counted in skipped as well.
    int untyped = 0;
    // Counts children that gave no event; they add nothing to the hash either.
    int skipped = 0;

private:
    void addId(const Node &node)
    {
        if (node.idIsNumber)
            checksum.addData(QByteArray::number(VelNetscapeAttributes::wholeNumber(node.idNumber)));
        else if (node.idUtf8)
            checksum.addData(node.idUtf8, node.idSize);
    }
    void addTitle(const QString &title)
    {
        // The browser hashes titles as UTF-16, little-endian.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            checksum.addData(reinterpret_cast<const char *>(title.utf16()), title.size() * 2);
        } else {
            QByteArray bytes(title.size() * 2, Qt::Uninitialized);
            for (int i = 0; i < title.size(); ++i) {
                bytes[2 * i] = char(title.at(i).unicode() & 0xff);
                bytes[2 * i + 1] = char(title.at(i).unicode() >> 8);
            }
            checksum.addData(bytes);
        }
    }
};

void Reader::readRoot(int root, bool isToolbar)
{
    // Depth first with a stack of the folders being read: the JSON reader
    // limits the nesting long before the stack would run out, but a folder
    // walk should not depend on that.
    QVector<int> stack;
    auto enterFolder = [&](const Node &folder, bool toolbar) {
        addId(folder);
        addTitle(folder.name);
        checksum.addData("folder", 6);
        QString info;
        VelNetscapeAttributes::appendTime(info, QLatin1String("ADD_DATE"), folder.added);
        VelNetscapeAttributes::appendTime(info, QLatin1String("LAST_MODIFIED"), folder.modified);
        if (toolbar)
            info += VelNetscapeAttributes::attribute(
                QLatin1String("PERSONAL_TOOLBAR_FOLDER"), QStringLiteral("true"));
        emit q->newFolder(folder.name, false, info);
        stack.append(folder.firstChild);
    };

    enterFolder(nodes[size_t(root)], isToolbar);
    while (!stack.isEmpty()) {
        const int at = stack.last();
        if (at < 0) {
            stack.removeLast();
            emit q->endFolder();
            continue;
        }
        const Node &node = nodes[size_t(at)];
        stack.last() = node.next;
        switch (kindOf(node, &untyped)) {
        case Kind::Url: {
            addId(node);
            addTitle(node.name);
            checksum.addData("url", 3);
            checksum.addData(node.urlUtf8, node.urlSize);
            QString info;
            VelNetscapeAttributes::appendTime(info, QLatin1String("ADD_DATE"), node.added);
            VelNetscapeAttributes::appendTime(info, QLatin1String("LAST_VISIT"), node.visited);
            emit q->newBookmark(node.name, node.url, info);
            break;
        }
        case Kind::Folder:
            enterFolder(node, false);
            break;
        case Kind::None:
            ++skipped;
            break;
        }
    }
}

} // namespace

VelChromiumBookmarkImporterImpl::VelChromiumBookmarkImporterImpl() = default;

void VelChromiumBookmarkImporterImpl::parse()
{
    setError(VelError());
    QFile file;
    const VelError opened = VelFileAccess::openFile(file, fileName(), QIODevice::ReadOnly);
    if (opened.isError()) {
        setError(opened);
        qCWarning(VELBOOKMARKS_LOG) << "VelChromiumBookmarkImporterImpl::parse: cannot open"
                                    << fileName() << opened.reason();
        return;
    }
    // Mapped rather than read: the parser copies what it keeps anyway.
    const qint64 size = file.size();
    const uchar *mapped
        = size > 0 && size < std::numeric_limits<int>::max() ? file.map(0, size) : nullptr;
    const QByteArray bytes = mapped
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), int(size))
        : file.readAll();
    if (!mapped && file.error() != QFileDevice::NoError) {
        setError(VelError::fromFile(file, VelError::ReadError));
        return;
    }
    Builder content;
    const QJsonParseError error = VelJsonReader::read(bytes.constData(), bytes.size(), &content);
    const QString isNot = QCoreApplication::translate(
        "VelChromiumBookmarkImporterImpl", "it is no bookmark file of Chromium", "@info");
    if (error.error != QJsonParseError::NoError) {
        setError(VelImportJson::parseError(error, isNot));
        qCWarning(VELBOOKMARKS_LOG).nospace()
            << "VelChromiumBookmarkImporterImpl::parse: " << fileName()
            << " is no readable bookmark file: " << error.errorString() << " at byte "
            << error.offset;
        return;
    }
    if (!content.hasRoots) {
        setError(VelError(VelError::FormatError, isNot));
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse:" << fileName() << "holds no bookmark roots";
        return;
    }

    // The browser's own order, then whatever further roots a browser adds
    // (Vivaldi's trash) by name, in the order of their code points; each
    // hashed in that order too.
    static const char *const known[] = { "bookmark_bar", "other", "synced" };
    std::vector<std::pair<QString, int>> roots;
    for (const char *name : known) {
        for (const auto &root : content.roots) {
            if (root.first == QLatin1String(name))
                roots.push_back(root);
        }
    }
    std::vector<std::pair<QString, int>> further;
    for (const auto &root : content.roots) {
        if (std::none_of(std::begin(known), std::end(known),
                [&](const char *name) { return root.first == QLatin1String(name); }))
            further.push_back(root);
    }
    std::sort(further.begin(), further.end(),
        [](const auto &a, const auto &b) { return a.first.toUcs4() < b.first.toUcs4(); });
    roots.insert(roots.end(), further.begin(), further.end());
    Reader reader(this, content.nodes, content.hasMd5, content.hasSha256);
    for (const auto &root : roots)
        reader.readRoot(root.second, root.first == QLatin1String("bookmark_bar"));

    reportToFill().addChanged(QStringLiteral("kind read from the keys"), reader.untyped);
    reportToFill().addSkipped(QStringLiteral("neither bookmark nor folder"), reader.skipped);
    if (reader.untyped > 0)
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse:" << reader.untyped
            << "entries without a type in" << fileName() << "were read by their keys";
    if (reader.skipped > 0)
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse: skipped" << reader.skipped
            << "entries that are neither bookmark nor folder in" << fileName();
    if (!reader.checksum.matches(
            content.hasMd5 ? &content.md5 : nullptr, content.hasSha256 ? &content.sha256 : nullptr))
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse: the checksum of" << fileName()
            << "does not match its contents (edited or damaged); read all the same";
}

QString VelChromiumBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    // A relative path in the variable counts as unset, as the XDG base directory specification
    // asks.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QLatin1String("/.config");
    if (forSaving)
        return VelImportDialogs::fileName(true, config,
            QCoreApplication::translate("VelChromiumBookmarkImporterImpl",
                "Chromium Bookmark Files (Bookmarks)", "@item:inlistbox"));
    // The profile of each browser, in the order they are looked for. Opera
    // keeps its profile in its configuration directory itself.
    static const char *const profiles[] = {
        "google-chrome/Default",
        "google-chrome-beta/Default",
        "google-chrome-unstable/Default",
        "chromium/Default",
        "BraveSoftware/Brave-Browser/Default",
        "vivaldi/Default",
        "microsoft-edge/Default",
        "microsoft-edge-beta/Default",
        "opera",
    };
    // The first hit wins: with both Chrome and Chromium installed, Chrome's file is proposed.
    // Browser profiles under other names than those listed are not looked for.
    for (const char *profile : profiles) {
        QString path
            = config + QLatin1Char('/') + QLatin1String(profile) + QLatin1String("/Bookmarks");
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
