#include "velfirefoxbookmarkimporterimpl.h"

#include "velbookmark.h"
#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"
#include "velimportdialogs_p.h"
#include "velimportjson_p.h"
#include "velmozlz4_p.h"
#include "velnetscapeattributes_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// The first four values index the table of internal names in rootTitle(), so they have to stay
// first and in this order. None marks a node that is no known root.
enum class Root { Menu, Toolbar, Unfiled, Mobile, Tags, Places, None };

// The roots that are shown, in Firefox's order.
constexpr Root shownRoots[] = { Root::Menu, Root::Toolbar, Root::Unfiled, Root::Mobile };

// What Firefox shows for a root whose stored title is its internal name
// (newer profiles) or empty.
QString rootTitle(Root root, const QString &stored)
{
    static const char *const internal[] = { "menu", "toolbar", "unfiled", "mobile" };
    const int i = int(root);
    // A title that differs from the internal name is kept: "My links" stored for the menu comes
    // back as it is, while "menu" or an empty title goes on to the translated name.
    if (i < 4 && !stored.isEmpty() && stored != QLatin1String(internal[i]))
        return stored;
    switch (root) {
    case Root::Menu:
        return QCoreApplication::translate(
            "VelFirefoxBookmarkImporterImpl", "Bookmarks Menu", "@title:menu");
    case Root::Toolbar:
        return QCoreApplication::translate(
            "VelFirefoxBookmarkImporterImpl", "Bookmarks Toolbar", "@title:menu");
    case Root::Unfiled:
        return QCoreApplication::translate(
            "VelFirefoxBookmarkImporterImpl", "Other Bookmarks", "@title:menu");
    case Root::Mobile:
        return QCoreApplication::translate(
            "VelFirefoxBookmarkImporterImpl", "Mobile Bookmarks", "@title:menu");
    default:
        return stored;
    }
}

// Firefox keeps times in microseconds since 1970.
void appendTime(QString &info, QLatin1String name, qint64 microsSince1970)
{
    // The fraction is cut off: 1609286400999999 becomes 1609286400.
    VelNetscapeAttributes::appendTime(info, name, microsSince1970 / 1000000);
}

QString bookmarkInfo(qint64 added, qint64 visited)
{
    QString info;
    appendTime(info, QLatin1String("ADD_DATE"), added);
    appendTime(info, QLatin1String("LAST_VISIT"), visited);
    return info;
}

// Both readers set toolbar for the toolbar root alone; folders met during the walk pass false,
// whatever their title.
QString folderInfo(qint64 added, qint64 modified, bool toolbar)
{
    QString info;
    appendTime(info, QLatin1String("ADD_DATE"), added);
    appendTime(info, QLatin1String("LAST_MODIFIED"), modified);
    if (toolbar)
        info += VelNetscapeAttributes::attribute(
            QLatin1String("PERSONAL_TOOLBAR_FOLDER"), QStringLiteral("true"));
    return info;
}

// Passes the tree on as events; folders nested beyond the library's limit
// give their entries to the deepest folder allowed, as a collection would
// store them anyway. What is left out goes to the report.
class Emitter
{
public:
    Emitter(VelFirefoxBookmarkImporterImpl *importer, VelImportReport &report)
        : report(report)
        , q(importer)
    { }

    void enter(const QString &title, const QString &info)
    {
        if (++depth <= VelBookmark::MaxNestingDepth)
            emit q->newFolder(title, false, info);
        else
            report.addSkipped(QStringLiteral("folder beyond the nesting limit"));
    }
    void leave()
    {
        if (depth-- <= VelBookmark::MaxNestingDepth)
            emit q->endFolder();
    }
    void bookmark(const QString &title, const QString &url, const QString &info)
    {
        emit q->newBookmark(title, url, info);
    }
    void separator() { emit q->newSeparator(); }

    VelImportReport &report;

private:
    VelFirefoxBookmarkImporterImpl *q;
    // Folders open in the source, which can be more than the receiver has open.
    int depth = 0;
};

// ---- JSON backups

Root jsonRoot(const QJsonObject &node)
{
    // Ordinary folders have no "root" key; they give an empty string here and so None.
    const QString root = node.value(QLatin1String("root")).toString();
    if (root == QLatin1String("bookmarksMenuFolder"))
        return Root::Menu;
    if (root == QLatin1String("toolbarFolder"))
        return Root::Toolbar;
    if (root == QLatin1String("unfiledBookmarksFolder"))
        return Root::Unfiled;
    if (root == QLatin1String("mobileFolder"))
        return Root::Mobile;
    if (root == QLatin1String("tagsFolder"))
        return Root::Tags;
    if (root == QLatin1String("placesRoot"))
        return Root::Places;
    return Root::None;
}

enum class Kind { Bookmark, Folder, Separator, None };

Kind jsonKind(const QJsonObject &node, int *untyped = nullptr)
{
    const QJsonValue code = node.value(QLatin1String("typeCode"));
    if (code.isDouble()) {
        switch (code.toInt()) {
        case 1:
            return Kind::Bookmark;
        case 2:
            return Kind::Folder;
        case 3:
            return Kind::Separator;
        default:
            return Kind::None;
        }
    }
    const QJsonValue typeValue = node.value(QLatin1String("type"));
    if (!typeValue.isString()) {
        // An entry without a type is kept for what it plainly is.
        if (!untyped)
            return Kind::None;
        const Kind kind = node.value(QLatin1String("children")).isArray() ? Kind::Folder
            : node.value(QLatin1String("uri")).isString()                 ? Kind::Bookmark
                                                                          : Kind::None;
        if (kind != Kind::None)
            ++*untyped;
        return kind;
    }
    const QString type = typeValue.toString();
    if (type == QLatin1String("text/x-moz-place"))
        return Kind::Bookmark;
    if (type == QLatin1String("text/x-moz-place-container"))
        return Kind::Folder;
    if (type == QLatin1String("text/x-moz-place-separator"))
        return Kind::Separator;
    return Kind::None;
}

qint64 jsonTime(const QJsonObject &node, QLatin1String key)
{
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, about 9.0e15;
    // present-day microseconds, about 1.7e15, lose no digit. A missing key counts as 0.
    return VelNetscapeAttributes::wholeNumber(node.value(key).toDouble());
}

// The description, tags and keyword of a backup's entry, after its times.
void appendJsonFields(QString &info, const QJsonObject &node)
{
    const QJsonArray annos = node.value(QLatin1String("annos")).toArray();
    for (const QJsonValue &anno : annos) {
        const QJsonObject object = anno.toObject();
        if (object.value(QLatin1String("name")).toString()
            == QLatin1String("bookmarkProperties/description"))
            VelNetscapeAttributes::appendText(info, QLatin1String("DESCRIPTION"),
                object.value(QLatin1String("value")).toString());
    }
    VelNetscapeAttributes::appendText(
        info, QLatin1String("TAGS"), node.value(QLatin1String("tags")).toString());
    VelNetscapeAttributes::appendText(
        info, QLatin1String("SHORTCUTURL"), node.value(QLatin1String("keyword")).toString());
}

// Records the keys of a backup's entry that the collection does not keep:
// icons, annotations other than the description by name, other keys by name.
// Its identity and place in the tree are the tree itself.
void reportJsonLeftOut(VelImportReport &report, const QJsonObject &node)
{
    static const QLatin1String kept[] = { QLatin1String("guid"), QLatin1String("title"),
        QLatin1String("index"), QLatin1String("dateAdded"), QLatin1String("lastModified"),
        QLatin1String("id"), QLatin1String("typeCode"), QLatin1String("type"),
        QLatin1String("root"), QLatin1String("children"), QLatin1String("uri"),
        QLatin1String("annos"), QLatin1String("tags"), QLatin1String("keyword") };
    // Most entries hold kept keys only: counted without a text made per key.
    int keptKeys = 0;
    for (const QLatin1String &name : kept)
        keptKeys += node.contains(name) ? 1 : 0;
    for (auto it = node.begin(); keptKeys < node.size() && it != node.end(); ++it) {
        const QString key = it.key();
        if (std::find(std::begin(kept), std::end(kept), key) != std::end(kept))
            continue;
        if (key.compare(QLatin1String("iconuri"), Qt::CaseInsensitive) == 0
            || key == QLatin1String("icon"))
            report.addDropped(QStringLiteral("icon"));
        else
            report.addDropped(QStringLiteral("key ") + key);
    }
    const QJsonArray annos = node.value(QLatin1String("annos")).toArray();
    for (const QJsonValue &anno : annos) {
        const QString name = anno.toObject().value(QLatin1String("name")).toString();
        if (name != QLatin1String("bookmarkProperties/description"))
            report.addDropped(QStringLiteral("annotation ") + name);
    }
}

// Tells a live feed's folder by its annotation. The walk keeps such a folder but gives it no
// entries.
bool isLivemark(const QJsonObject &node)
{
    const QJsonArray annos = node.value(QLatin1String("annos")).toArray();
    for (const QJsonValue &anno : annos) {
        if (anno.toObject().value(QLatin1String("name")).toString()
            == QLatin1String("livemark/feedURI"))
            return true;
    }
    return false;
}

// A folder's children in the order Firefox gives them: by "index", array
// order among equal ones. An entry without an index stays after the one it
// follows. Most backups are in index order already: nothing is copied then.
QJsonArray inIndexOrder(const QJsonArray &children)
{
    QVector<QPair<double, int>> keys;
    keys.reserve(children.size());
    double last = -1;
    bool sorted = true;
    for (const QJsonValue &child : children) {
        const QJsonValue index = child.toObject().value(QLatin1String("index"));
        if (index.isDouble()) {
            sorted = sorted && index.toDouble() >= last;
            last = index.toDouble();
        }
        keys.append(qMakePair(last, keys.size()));
    }
    if (sorted)
        return children;
    std::stable_sort(keys.begin(), keys.end(),
        [](const QPair<double, int> &a, const QPair<double, int> &b) { return a.first < b.first; });
    QJsonArray ordered;
    for (const auto &key : qAsConst(keys))
        ordered.append(children.at(key.second));
    return ordered;
}

// Returns how many entries had no type.
int readJsonTree(const QJsonObject &top, Emitter &out)
{
    int untyped = 0;
    // The places root's children: the shown roots in Firefox's order, then
    // anything else it holds; the tags are no bookmarks of the tree.
    QVector<QPair<QJsonObject, Root>> roots;
    QJsonArray others;
    const QJsonArray topChildren = inIndexOrder(top.value(QLatin1String("children")).toArray());
    for (const Root root : shownRoots) {
        for (const QJsonValue &child : topChildren) {
            if (jsonRoot(child.toObject()) == root)
                roots.append(qMakePair(child.toObject(), root));
        }
    }
    for (const QJsonValue &child : topChildren) {
        if (jsonRoot(child.toObject()) == Root::None)
            others.append(child);
    }

    struct Level
    {
        QJsonArray children;
        int next;
        bool closesFolder;
    };
    QVector<Level> stack;
    auto walk = [&] {
        while (!stack.isEmpty()) {
            Level &level = stack.last();
            if (level.next >= level.children.size()) {
                const bool closes = level.closesFolder;
                stack.removeLast();
                if (closes)
                    out.leave();
                continue;
            }
            const QJsonObject node = level.children.at(level.next++).toObject();
            const Kind kind = jsonKind(node, &untyped);
            if (kind == Kind::Bookmark || (kind == Kind::Folder && jsonRoot(node) != Root::Tags))
                reportJsonLeftOut(out.report, node);
            switch (kind) {
            case Kind::Bookmark: {
                QString info = bookmarkInfo(jsonTime(node, QLatin1String("dateAdded")), 0);
                appendTime(info, QLatin1String("LAST_MODIFIED"),
                    jsonTime(node, QLatin1String("lastModified")));
                appendJsonFields(info, node);
                out.bookmark(node.value(QLatin1String("title")).toString(),
                    node.value(QLatin1String("uri")).toString(), info.isEmpty() ? QString() : info);
                break;
            }
            case Kind::Separator:
                out.separator();
                break;
            case Kind::Folder: {
                if (jsonRoot(node) == Root::Tags)
                    break;
                QString info = folderInfo(jsonTime(node, QLatin1String("dateAdded")),
                    jsonTime(node, QLatin1String("lastModified")), false);
                appendJsonFields(info, node);
                out.enter(node.value(QLatin1String("title")).toString(),
                    info.isEmpty() ? QString() : info);
                const QJsonArray children = node.value(QLatin1String("children")).toArray();
                const bool livemark = isLivemark(node);
                out.report.addSkipped(
                    QStringLiteral("live feed item"), livemark ? children.size() : 0);
                stack.append(Level { livemark ? QJsonArray() : inIndexOrder(children), 0, true });
                break;
            }
            case Kind::None:
                out.report.addSkipped(QStringLiteral("unknown entry type"));
                break;
            }
        }
    };
    for (const auto &root : qAsConst(roots)) {
        const QJsonObject &node = root.first;
        reportJsonLeftOut(out.report, node);
        out.enter(rootTitle(root.second, node.value(QLatin1String("title")).toString()),
            folderInfo(jsonTime(node, QLatin1String("dateAdded")),
                jsonTime(node, QLatin1String("lastModified")), root.second == Root::Toolbar));
        stack.append(
            Level { inIndexOrder(node.value(QLatin1String("children")).toArray()), 0, true });
        walk();
    }
    stack.append(Level { others, 0, false });
    walk();
    return untyped;
}

// ---- places.sqlite

struct Row
{
    qint64 id;
    qint64 parent;
    qint64 position;
    qint64 added;
    // A folder's last change, a bookmark's last visit.
    qint64 changed;
    int type;
    QString title;
    QString url;
    // The place a bookmark points at: its tags and keyword belong to it.
    qint64 place;
};

} // namespace

// Lets QVector move rows as plain memory when it grows. The macro specialises a template of Qt's,
// so it can't stand inside the unnamed namespace, which is closed and reopened around it.
Q_DECLARE_TYPEINFO(Row, Q_MOVABLE_TYPE);

namespace {

// SQLite itself rather than Qt's driver: no variant per value, and text is
// taken as the UTF-8 the database holds.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { sqlite3_close(handle); }
    QString errorText() const
    {
        return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
    }
    sqlite3 *handle = nullptr;
};

// One statement; a step that fails ends it, and the connection says why.
class Statement
{
public:
    Statement(Connection &db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            failed = true;
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }
    bool bind(int index, qint64 value)
    {
        failed = failed || sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK;
        return !failed;
    }
    bool bind(int index, const char *value)
    {
        failed = failed
            || sqlite3_bind_text(m_statement, index, value, -1, SQLITE_STATIC) != SQLITE_OK;
        return !failed;
    }
    // The next row; false at the end and on a failure.
    bool next()
    {
        if (failed || done)
            return false;
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        done = true;
        failed = step != SQLITE_DONE;
        return false;
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QString text(int column) const
    {
        const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column))
                    : QString();
    }
    bool isText(int column, const char *expected) const
    {
        const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return utf8 && qstrcmp(utf8, expected) == 0;
    }
    QString errorText() const { return m_db.errorText(); }
    bool failed = false;

private:
    Connection &m_db;
    sqlite3_stmt *m_statement = nullptr;
    bool done = false;
};

// Whether the database has the table, or the table that column.
bool hasTable(Connection &db, const char *table, const char *column = nullptr)
{
    Statement query(db,
        column ? "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2"
               : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    return query.bind(1, table) && (!column || query.bind(2, column)) && query.next();
}

class SqlReader
{
public:
    SqlReader(const QString &source, Emitter &out)
        : source(source)
        , out(out)
    { }
    VelStatus read();

private:
    VelStatus open();
    void warn(const char *what, const QString &error) const
    {
        qCWarning(VELBOOKMARKS_LOG).nospace()
            << "VelFirefoxBookmarkImporterImpl::parse: " << what << " " << source << ": " << error;
    }
    void emitFolder(int index, const QString &title, const QString &info);

    const QString source;
    Emitter &out;
    // Where the database is read: a copy in a directory of its own, or in
    // memory up to maxImageSize.
    std::unique_ptr<QTemporaryDir> copy;
    QByteArray image;
    static constexpr qint64 maxImageSize = qint64(512) << 20;
    Connection db;
    QVector<Row> rows;
    // The rows of each folder, sorted by position: a range of sorted.
    QHash<qint64, QPair<int, int>> children;
    QVector<int> sorted;
    QSet<qint64> livemarks;
    // What a profile keeps beside the tree: descriptions by item, tags
    // ("a,b") and keywords by place.
    QHash<qint64, QString> descriptions;
    QHash<qint64, QString> tags;
    QHash<qint64, QString> keywords;
    // The names of the other annotations of each item, for the report.
    QHash<qint64, QStringList> otherAnnotations;
    // Which rows were passed on or counted as left out.
    QVector<bool> reached;
    void reportUnreached(const QHash<qint64, Root> &roots, const QHash<qint64, int> &rootRows);
    void readFields(qint64 tagsRoot);
    QString withFields(QString info, const Row &row) const;
};

// What the tool and dialogs say of a database that SQLite could not read;
// the driver's own text, in English only, goes to the log.
static VelError unreadableDatabase()
{
    return VelError(VelError::FormatError,
        QCoreApplication::translate("VelFirefoxBookmarkImporterImpl",
            "the database is damaged or of an unknown kind", "@info"));
}

VelStatus SqlReader::open()
{
    // Read on a copy: a running Firefox holds the file, and even a reader
    // leaves side files beside it. The side files come along: the
    // write-ahead log carries the newest committed changes, and a rollback
    // journal the old content of the pages an unfinished transaction has
    // changed, which SQLite then puts back in the copy. A database without
    // either (Firefox closed, or just after a checkpoint) is whole by itself
    // and is copied into memory instead, which costs no file to write and
    // remove.
    // The journal before the database, the log after it: a transaction that
    // ends between two copies then leaves the state before it or after it,
    // never its uncommitted pages. One that ends during the copies shows in
    // the files' identities, and the copies are made again.
    const QString journal = source + QLatin1String("-journal");
    const QString wal = source + QLatin1String("-wal");
    const QStringList sources = { journal, source, wal };
    QString target;
    bool copied = false;
    for (int attempt = 0; !copied && attempt < 3; ++attempt) {
        QVector<VelFileAccess::Identity> before;
        for (const QString &path : sources)
            before.append(VelFileAccess::identityOf(path));
        copied = true;
        QString reason;
        image.clear();
        const bool alone
            = !before.at(0).exists && before.at(2).size == 0 && before.at(1).size <= maxImageSize;
        if (alone) {
            VelFileAccess::Identity read;
            if (VelFileAccess::readRegularFile(source, maxImageSize, &image, &read, &reason)
                != VelFileAccess::ReadResult::Read) {
                qCWarning(VELBOOKMARKS_LOG)
                    << "VelFirefoxBookmarkImporterImpl::parse: cannot read" << source << reason;
                return VelError(VelError::ReadError, reason);
            }
        } else {
            if (!copy) {
                copy.reset(new QTemporaryDir);
                if (!copy->isValid()) {
                    qCWarning(VELBOOKMARKS_LOG)
                        << "VelFirefoxBookmarkImporterImpl::parse: no temporary directory to copy"
                        << source << "to";
                    return VelError(VelError::WriteError, QString());
                }
                target = copy->filePath(QStringLiteral("places.sqlite"));
            }
            for (const QString &path : sources) {
                const QString to = target + path.mid(source.size());
                QFile::remove(to);
                const VelFileAccess::ReadResult result
                    = VelFileAccess::copyRegularFile(path, to, &reason);
                // Only the database itself must be there.
                if (result == VelFileAccess::ReadResult::Read
                    || (result == VelFileAccess::ReadResult::Missing && path != source))
                    continue;
                qCWarning(VELBOOKMARKS_LOG) << "VelFirefoxBookmarkImporterImpl::parse: cannot copy"
                                            << path << "to a temporary directory:" << reason;
                return VelError(VelError::ReadError, reason);
            }
        }
        for (int i = 0; i < sources.size(); ++i)
            copied = copied && VelFileAccess::identityOf(sources.at(i)) == before.at(i);
    }
    if (!image.isNull()) {
        // Without a log the file holds every page; memory keeps no log, so
        // the header's mark for one becomes the mark for none.
        if (image.size() > 19 && image.at(18) == 2 && image.at(19) == 2) {
            image[18] = 1;
            image[19] = 1;
        }
        if (sqlite3_open_v2(":memory:", &db.handle,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr)
                != SQLITE_OK
            || sqlite3_deserialize(db.handle, "main", reinterpret_cast<uchar *>(image.data()),
                   image.size(), image.size(), SQLITE_DESERIALIZE_READONLY)
                != SQLITE_OK) {
            warn("cannot open", db.errorText());
            return unreadableDatabase();
        }
        return VelStatus();
    }
    // Not read-only: the copy is ours, and SQLite must be able to roll back
    // the journal's transaction in it.
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &db.handle,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr)
        != SQLITE_OK) {
        warn("cannot open", db.errorText());
        return unreadableDatabase();
    }
    // The copy is read once from end to end: through the page cache of the
    // system rather than copied again into SQLite's own.
    sqlite3_exec(db.handle, "PRAGMA mmap_size = 1099511627776", nullptr, nullptr, nullptr);
    return VelStatus();
}

VelStatus SqlReader::read()
{
    VelStatus opened = open();
    if (!opened)
        return opened;

    VelStatus result;
    // The roots: a table of their own in old profiles, fixed GUIDs since.
    QHash<qint64, Root> roots;
    {
        static const struct
        {
            const char *name;
            const char *guid;
            Root root;
        } known[] = {
            { "menu", "menu________", Root::Menu },
            { "toolbar", "toolbar_____", Root::Toolbar },
            { "unfiled", "unfiled_____", Root::Unfiled },
            { "mobile", "mobile______", Root::Mobile },
            { "tags", "tags________", Root::Tags },
            { "places", "root________", Root::Places },
        };
        const bool oldSchema = hasTable(db, "moz_bookmarks_roots");
        Statement query(db,
            oldSchema ? "SELECT root_name, folder_id FROM moz_bookmarks_roots"
                      : "SELECT guid, id FROM moz_bookmarks WHERE guid IN"
                        " ('menu________', 'toolbar_____', 'unfiled_____',"
                        " 'mobile______', 'tags________', 'root________')");
        while (query.next()) {
            for (const auto &root : known) {
                if (query.isText(0, oldSchema ? root.name : root.guid))
                    roots.insert(query.integer(1), root.root);
            }
        }
        if (query.failed) {
            warn("cannot read the bookmark roots of", query.errorText());
            return unreadableDatabase();
        }
        if (roots.isEmpty()) {
            qCWarning(VELBOOKMARKS_LOG)
                << "VelFirefoxBookmarkImporterImpl::parse:" << source << "names no bookmark roots";
            return VelError(VelError::FormatError,
                QCoreApplication::translate("VelFirefoxBookmarkImporterImpl",
                    "the database holds no bookmarks of Firefox", "@info"));
        }
        // The items of live feeds are fetched news, not bookmarks.
        Statement feeds(db,
            "SELECT a.item_id FROM moz_items_annos a JOIN moz_anno_attributes n"
            " ON n.id = a.anno_attribute_id WHERE n.name = 'livemark/feedURI'");
        while (feeds.next())
            livemarks.insert(feeds.integer(0));
    }
    readFields(roots.key(Root::Tags, -1));

    {
        Statement query(db,
            "SELECT b.id, b.type, b.parent, b.position, b.title, b.dateAdded,"
            " CASE b.type WHEN 2 THEN b.lastModified ELSE p.last_visit_date END, p.url, b.fk"
            " FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk");
        while (query.next()) {
            rows.append(Row { query.integer(0), query.integer(2), query.integer(3),
                query.integer(5), query.integer(6), int(query.integer(1)), query.text(4),
                query.text(7), query.integer(8) });
        }
        // A damaged database ends the rows early: what was read is emitted,
        // and the import fails all the same.
        if (query.failed) {
            if (rows.isEmpty()) {
                warn("cannot read the bookmarks of", query.errorText());
                return unreadableDatabase();
            }
            warn("stopped reading the bookmarks of", query.errorText());
            result = unreadableDatabase();
        }
    }

    // Sorted by what places them, copied beside the rows: a sort that
    // looked the rows up would wait on memory for most of its compares.
    struct Place
    {
        qint64 parent;
        qint64 position;
        qint64 id;
        int row;
        bool operator<(const Place &other) const
        {
            if (parent != other.parent)
                return parent < other.parent;
            return position != other.position ? position < other.position : id < other.id;
        }
    };
    std::vector<Place> places;
    places.reserve(size_t(rows.size()));
    QHash<qint64, int> rootRows;
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        places.push_back(Place { row.parent, row.position, row.id, i });
        if (roots.contains(row.id))
            rootRows.insert(row.id, i);
    }
    std::sort(places.begin(), places.end());
    sorted.resize(rows.size());
    for (int i = 0; i < sorted.size(); ++i)
        sorted[i] = places[size_t(i)].row;
    for (int i = 0; i < sorted.size();) {
        const qint64 parent = places[size_t(i)].parent;
        int end = i + 1;
        while (end < sorted.size() && places[size_t(end)].parent == parent)
            ++end;
        children.insert(parent, qMakePair(i, end));
        i = end;
    }

    reached.fill(false, rows.size());
    for (const Root root : shownRoots) {
        const qint64 id = roots.key(root, -1);
        const int index = rootRows.value(id, -1);
        if (index < 0)
            continue;
        const Row &row = rows.at(index);
        emitFolder(index, rootTitle(root, row.title),
            folderInfo(row.added, row.changed, root == Root::Toolbar));
    }
    reportUnreached(roots, rootRows);
    return result;
}

// Counts the rows no shown root leads to, but the places root and what the
// tags hold: entries of a parent that is gone, of a loop, or of a folder that
// hangs off the places root, which Firefox does not show either.
void SqlReader::reportUnreached(
    const QHash<qint64, Root> &roots, const QHash<qint64, int> &rootRows)
{
    QVector<qint64> pending;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        const int row = rootRows.value(it.key(), -1);
        if (row < 0 || (it.value() != Root::Tags && it.value() != Root::Places))
            continue;
        reached[row] = true;
        if (it.value() == Root::Tags)
            pending.append(it.key());
    }
    while (!pending.isEmpty()) {
        const QPair<int, int> range = children.value(pending.takeLast(), qMakePair(0, 0));
        for (int i = range.first; i < range.second; ++i) {
            const int row = sorted.at(i);
            if (!reached.at(row)) {
                reached[row] = true;
                pending.append(rows.at(row).id);
            }
        }
    }
    out.report.addSkipped(QStringLiteral("outside the bookmark roots"),
        int(std::count(reached.cbegin(), reached.cend(), false)));
}

// Descriptions, tags and keywords, as a backup carries them; a profile
// without one of their tables (older or newer schemas) has none of that kind.
void SqlReader::readFields(qint64 tagsRoot)
{
    if (hasTable(db, "moz_items_annos")) {
        Statement query(db,
            "SELECT a.item_id, n.name, a.content FROM moz_items_annos a JOIN moz_anno_attributes n"
            " ON n.id = a.anno_attribute_id");
        while (query.next()) {
            if (query.isText(1, "bookmarkProperties/description"))
                descriptions.insert(query.integer(0), query.text(2));
            else
                otherAnnotations[query.integer(0)].append(query.text(1));
        }
    }
    // A tag is a folder below the tags root; its entries name the tagged places.
    if (tagsRoot >= 0) {
        Statement query(db,
            "SELECT t.fk, f.title FROM moz_bookmarks t JOIN moz_bookmarks f ON f.id = t.parent"
            " WHERE f.parent = ?1 AND t.type = 1 AND t.fk IS NOT NULL ORDER BY f.position, f.id");
        query.bind(1, tagsRoot);
        while (query.next()) {
            QString &list = tags[query.integer(0)];
            if (!list.isEmpty())
                list += QLatin1Char(',');
            list += query.text(1);
        }
    }
    if (hasTable(db, "moz_keywords")) {
        // Keywords point at places since Firefox 39, at bookmarks before.
        Statement query(db,
            hasTable(db, "moz_keywords", "place_id")
                ? "SELECT place_id, keyword FROM moz_keywords"
                : "SELECT b.fk, k.keyword FROM moz_bookmarks b"
                  " JOIN moz_keywords k ON k.id = b.keyword_id");
        while (query.next())
            keywords.insert(query.integer(0), query.text(1));
    }
}

QString SqlReader::withFields(QString info, const Row &row) const
{
    for (const QString &name : otherAnnotations.value(row.id))
        out.report.addDropped(QStringLiteral("annotation ") + name);
    VelNetscapeAttributes::appendText(
        info, QLatin1String("DESCRIPTION"), descriptions.value(row.id));
    if (row.type == 1) {
        VelNetscapeAttributes::appendText(info, QLatin1String("TAGS"), tags.value(row.place));
        VelNetscapeAttributes::appendText(
            info, QLatin1String("SHORTCUTURL"), keywords.value(row.place));
    }
    return info;
}

void SqlReader::emitFolder(int index, const QString &title, const QString &info)
{
    struct Level
    {
        int next;
        int end;
    };
    // A damaged database can make a folder its own ancestor: each folder is
    // entered once.
    QSet<qint64> entered;
    QVector<Level> stack;
    auto push = [&](int folder) {
        const qint64 id = rows.at(folder).id;
        entered.insert(id);
        reached[folder] = true;
        QPair<int, int> range = children.value(id, qMakePair(0, 0));
        if (livemarks.contains(id)) {
            // Fetched news, not bookmarks: counted, and their rows done.
            out.report.addSkipped(QStringLiteral("live feed item"), range.second - range.first);
            for (int i = range.first; i < range.second; ++i)
                reached[sorted.at(i)] = true;
            range = qMakePair(0, 0);
        }
        stack.append(Level { range.first, range.second });
    };
    out.enter(title, info);
    push(index);
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        if (level.next >= level.end) {
            stack.removeLast();
            out.leave();
            continue;
        }
        const int child = sorted.at(level.next++);
        const Row &row = rows.at(child);
        if (row.type != 2)
            reached[child] = true;
        switch (row.type) {
        case 1:
            out.bookmark(row.title, row.url, withFields(bookmarkInfo(row.added, row.changed), row));
            break;
        case 2:
            if (entered.contains(row.id)) {
                out.report.addSkipped(QStringLiteral("folder inside itself"));
                break;
            }
            out.enter(row.title, withFields(folderInfo(row.added, row.changed, false), row));
            push(child);
            break;
        case 3:
            out.separator();
            break;
        default:
            out.report.addSkipped(QStringLiteral("unknown entry type"));
            break;
        }
    }
}

// ---- profiles.ini

QString defaultProfile(const QString &mozillaDir)
{
    // The result is a profile directory: the default of an Install section if there is one, else
    // the first profile marked as default, else an empty string.
    QFile file(mozillaDir + QLatin1String("/profiles.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString section;
    QString installDefault;
    QString profilePath;
    bool profileRelative = true;
    bool profileDefault = false;
    QString chosen;
    // The keys of a profile can come in any order, so it is judged only when its section is over.
    // The values then return to their defaults, under which a path without IsRelative counts as
    // relative.
    auto endProfile = [&] {
        if (profileDefault && chosen.isEmpty() && !profilePath.isEmpty())
            chosen = profileRelative ? mozillaDir + QLatin1Char('/') + profilePath : profilePath;
        profilePath.clear();
        profileRelative = true;
        profileDefault = false;
    };
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            endProfile();
            // For "[Profile0]" the bracket is at index 9, so 8 characters from index 1 give
            // "Profile0".
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them. Lines without one,
        // such as blank lines, are passed over.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Section names carry a suffix, hence startsWith(). With several Install sections the
        // first default counts.
        if (section.startsWith(QLatin1String("Install")) && key == QLatin1String("Default")
            && installDefault.isEmpty()) {
            installDefault = value;
        } else if (section.startsWith(QLatin1String("Profile"))) {
            if (key == QLatin1String("Path"))
                profilePath = value;
            else if (key == QLatin1String("IsRelative"))
                profileRelative = value != QLatin1String("0");
            else if (key == QLatin1String("Default"))
                profileDefault = value == QLatin1String("1");
        }
    }
    // No header follows the last section, so it has to be closed here, or a default profile at the
    // end of the file would be missed.
    endProfile();
    if (!installDefault.isEmpty())
        return QDir::isAbsolutePath(installDefault)
            ? installDefault
            : mozillaDir + QLatin1Char('/') + installDefault;
    return chosen;
}

} // namespace

VelFirefoxBookmarkImporterImpl::VelFirefoxBookmarkImporterImpl() = default;

void VelFirefoxBookmarkImporterImpl::parse()
{
    setError(VelError());
    QFile file;
    const VelError opened = VelFileAccess::openFile(file, fileName(), QIODevice::ReadOnly);
    if (opened.isError()) {
        setError(opened);
        qCWarning(VELBOOKMARKS_LOG) << "VelFirefoxBookmarkImporterImpl::parse: cannot open"
                                    << fileName() << opened.reason();
        return;
    }
    Emitter out(this, reportToFill());
    if (file.peek(16) == QByteArray("SQLite format 3", 16)) {
        file.close();
        setError(SqlReader(fileName(), out).read().error());
        return;
    }

    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(VelError::fromFile(file, VelError::ReadError));
        return;
    }
    if (VelMozLz4::isContainer(data)) {
        VelResult<QByteArray> decoded = VelMozLz4::decode(data);
        if (!decoded) {
            setError(decoded.error());
            qCWarning(VELBOOKMARKS_LOG).nospace()
                << "VelFirefoxBookmarkImporterImpl::parse: cannot read " << fileName() << ": "
                << decoded.error().reason();
            return;
        }
        data = std::move(decoded).value();
    }
    QJsonParseError error;
    const QJsonDocument document = VelImportJson::parse(data, &error);
    if (error.error != QJsonParseError::NoError) {
        setError(VelImportJson::parseError(error,
            QCoreApplication::translate(
                "VelFirefoxBookmarkImporterImpl", "it is no bookmark backup of Firefox", "@info")));
        qCWarning(VELBOOKMARKS_LOG).nospace()
            << "VelFirefoxBookmarkImporterImpl::parse: " << fileName()
            << " is no readable bookmark backup: " << error.errorString() << " at byte "
            << error.offset;
        return;
    }
    const QJsonObject top = document.object();
    if (jsonKind(top) != Kind::Folder) {
        // A session store and the like come in the same container.
        setError(VelError(VelError::FormatError,
            QCoreApplication::translate("VelFirefoxBookmarkImporterImpl",
                "it is no bookmark backup of Firefox: it holds no bookmark folder", "@info")));
        qCWarning(VELBOOKMARKS_LOG)
            << "VelFirefoxBookmarkImporterImpl::parse:" << fileName()
            << "is no bookmark backup: it holds no bookmark folder (a session store, perhaps)";
        return;
    }
    const int untyped = readJsonTree(top, out);
    reportToFill().addChanged(QStringLiteral("kind read from the keys"), untyped);
    if (untyped > 0)
        qCWarning(VELBOOKMARKS_LOG)
            << "VelFirefoxBookmarkImporterImpl::parse:" << untyped << "entries without a type in"
            << fileName() << "were read by their keys";
}

QString VelFirefoxBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    const QString mozilla = QDir::homePath() + QLatin1String("/.mozilla/firefox");
    if (forSaving)
        return VelImportDialogs::fileName(true, mozilla,
            QCoreApplication::translate("VelFirefoxBookmarkImporterImpl",
                "Firefox Bookmark Backups (*.json)", "@item:inlistbox"));
    // Empty when profiles.ini can't be read or marks no default; then no path is proposed.
    const QString profile = defaultProfile(mozilla);
    if (profile.isEmpty())
        return QString();
    const QString places = profile + QLatin1String("/places.sqlite");
    // profiles.ini can name a directory that holds no database, so the file itself is checked.
    return QFileInfo(places).isFile() ? places : QString();
}
