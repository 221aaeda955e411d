#include "velchromiumbookmarkimporterimpl.h"

#include "velbookmark.h"
#include "velbookmarkslog_p.h"
#include "velcpucount_p.h"
#include "velfileaccess_p.h"
#include "velimportdialogs_p.h"
#include "velimportjson_p.h"
#include "velnetscapeattributes_p.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QThreadPool>
#include <QVector>
#include <QWaitCondition>

#include <deque>
#include <limits>
#include <memory>

namespace {

// Microseconds from 1601-01-01 to 1970-01-01.
constexpr qint64 windowsEpochOffset = Q_INT64_C(11644473600) * 1000000;

// A time as the browser stores it, microseconds since 1601 in a string (or a
// number, in files other tools rewrote), in seconds since 1970; 0 when not
// known.
qint64 unixSeconds(const QJsonValue &value)
{
    qint64 micros = 0;
    if (value.isString()) {
        const QString text = value.toString();
        // Digits only, as the browser writes them; anything else is unknown.
        if (text.isEmpty() || text.size() > 18)
            return 0;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            micros = micros * 10 + (c.unicode() - '0');
        }
    } else if (value.isDouble()) {
        micros = VelNetscapeAttributes::wholeNumber(value.toDouble());
    }
    return micros > windowsEpochOffset ? (micros - windowsEpochOffset) / 1000000 : 0;
}

void appendTime(QString &info, QLatin1String name, const QJsonValue &value)
{
    VelNetscapeAttributes::appendTime(info, name, unixSeconds(value));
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
        if (!m_enabled)
            return;
        m_block.append(data, size);
        if (m_block.size() >= blockSize)
            handOver();
    }
    void addData(const QByteArray &bytes) { addData(bytes.constData(), bytes.size()); }
    // Whether stored is the hexadecimal digest of the data, when it is a string.
    static bool matches(const QJsonValue &stored, const std::unique_ptr<QCryptographicHash> &hash)
    {
        return !hash || !stored.isString()
            || stored.toString().compare(QLatin1String(hash->result().toHex()), Qt::CaseInsensitive)
            == 0;
    }
    bool matches(const QJsonObject &file)
    {
        finish();
        return matches(file.value(QLatin1String("checksum")), m_shared->md5)
            && matches(file.value(QLatin1String("checksum_sha256")), m_shared->sha256);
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

class Reader
{
public:
    // The file's digests that are checked: MD5 ("checksum") and SHA-256
    // ("checksum_sha256"), over the same data.
    Reader(VelChromiumBookmarkImporterImpl *importer, bool md5, bool sha256)
        : q(importer)
        , checksum(md5, sha256)
    { }

    void readRoot(const QJsonObject &root, bool isToolbar);
    // Ids and URLs as the browser hashes them, in UTF-8.
    void addUtf8(const QString &text)
    {
        char ascii[256];
        const int n = text.size();
        if (n <= int(sizeof ascii)) {
            const ushort *units = text.utf16();
            int i = 0;
            for (; i < n && units[i] < 0x80; ++i)
                ascii[i] = char(units[i]);
            if (i == n) {
                checksum.addData(ascii, n);
                return;
            }
        }
        checksum.addData(text.toUtf8());
    }
    void addId(const QJsonValue &id)
    {
        if (id.isDouble())
            checksum.addData(QByteArray::number(VelNetscapeAttributes::wholeNumber(id.toDouble())));
        else
            addUtf8(id.toString());
    }

    VelChromiumBookmarkImporterImpl *q;
    Digests checksum;
    int untyped = 0;
    int skipped = 0;

private:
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

enum class Kind { Url, Folder, None };

Kind kindOf(const QJsonObject &node, int *untyped)
{
    const QJsonValue type = node.value(QLatin1String("type"));
    if (type.isString()) {
        const QString text = type.toString();
        if (text == QLatin1String("url"))
            return Kind::Url;
        if (text == QLatin1String("folder"))
            return Kind::Folder;
        return Kind::None;
    }
    // A node without a type is kept for what it plainly is; one that is
    // neither counts as skipped only.
    const Kind kind = node.value(QLatin1String("children")).isArray() ? Kind::Folder
        : node.value(QLatin1String("url")).isString()                 ? Kind::Url
                                                                      : Kind::None;
    if (kind != Kind::None)
        ++*untyped;
    return kind;
}

void Reader::readRoot(const QJsonObject &root, bool isToolbar)
{
    struct Level
    {
        QJsonArray children;
        int next;
    };
    // Depth first with a stack of the folders being read: the JSON parser
    // limits the nesting long before the stack would run out, but a folder
    // walk should not depend on that.
    QVector<Level> stack;
    auto enterFolder = [&](const QJsonObject &folder, bool toolbar) {
        const QString name = folder.value(QLatin1String("name")).toString();
        addId(folder.value(QLatin1String("id")));
        addTitle(name);
        checksum.addData("folder", 6);
        QString info;
        appendTime(info, QLatin1String("ADD_DATE"), folder.value(QLatin1String("date_added")));
        appendTime(
            info, QLatin1String("LAST_MODIFIED"), folder.value(QLatin1String("date_modified")));
        if (toolbar)
            info += VelNetscapeAttributes::attribute(
                QLatin1String("PERSONAL_TOOLBAR_FOLDER"), QStringLiteral("true"));
        emit q->newFolder(name, false, info);
        stack.append(Level { folder.value(QLatin1String("children")).toArray(), 0 });
    };

    enterFolder(root, isToolbar);
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        if (level.next >= level.children.size()) {
            stack.removeLast();
            emit q->endFolder();
            continue;
        }
        const QJsonValue value = level.children.at(level.next++);
        const QJsonObject node = value.toObject();
        switch (value.isObject() ? kindOf(node, &untyped) : Kind::None) {
        case Kind::Url: {
            const QString name = node.value(QLatin1String("name")).toString();
            const QString url = node.value(QLatin1String("url")).toString();
            addId(node.value(QLatin1String("id")));
            addTitle(name);
            checksum.addData("url", 3);
            addUtf8(url);
            QString info;
            appendTime(info, QLatin1String("ADD_DATE"), node.value(QLatin1String("date_added")));
            appendTime(
                info, QLatin1String("LAST_VISIT"), node.value(QLatin1String("date_last_used")));
            emit q->newBookmark(name, url, info);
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
    QJsonParseError error;
    const QJsonDocument document = VelImportJson::parse(bytes, &error);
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
    const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
    if (roots.isEmpty()) {
        setError(VelError(VelError::FormatError, isNot));
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse:" << fileName() << "holds no bookmark roots";
        return;
    }

    // The browser's own order, then whatever further roots a browser adds
    // (Vivaldi's trash), each hashed in that order too.
    QStringList order { QStringLiteral("bookmark_bar"), QStringLiteral("other"),
        QStringLiteral("synced") };
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (!order.contains(it.key()) && it.value().isObject())
            order.append(it.key());
    }
    const QJsonObject top = document.object();
    Reader reader(this, top.value(QLatin1String("checksum")).isString(),
        top.value(QLatin1String("checksum_sha256")).isString());
    for (const QString &key : qAsConst(order)) {
        const QJsonValue root = roots.value(key);
        if (root.isObject())
            reader.readRoot(root.toObject(), key == QLatin1String("bookmark_bar"));
    }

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
    if (!reader.checksum.matches(top))
        qCWarning(VELBOOKMARKS_LOG)
            << "VelChromiumBookmarkImporterImpl::parse: the checksum of" << fileName()
            << "does not match its contents (edited or damaged); read all the same";
}

QString VelChromiumBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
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
    for (const char *profile : profiles) {
        QString path
            = config + QLatin1Char('/') + QLatin1String(profile) + QLatin1String("/Bookmarks");
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
