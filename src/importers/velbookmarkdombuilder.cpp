#include "velbookmarkdombuilder.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velnetscapeattributes_p.h"
#include "velxbelnames_p.h"

#include <QDomDocument>
#include <QList>
#include <QVector>

class VelBookmarkDomBuilderPrivate
{
public:
    VelBookmarkDomBuilderPrivate(const VelBookmarkGroup &parent, VelBookmarkManager *manager);

    // Called first by every event: the current folder, after writing the
    // warning once if a stray endFolder came before.
    VelBookmarkGroup &current();

    // A new "bookmark" element, not yet in the tree, as
    // VelBookmarkGroup::addBookmark(text, QUrl(), QString()) and
    // setUrlText(url) build it before setting the icon: "href" and "title".
    // An empty icon name reads the same as no icon block, so imports leave
    // the block out: it was most of an imported collection's memory. parent
    // is the current folder's element, not null.
    QDomElement newBookmarkElement(
        const QDomElement &parent, const QString &text, const QString &url);

    // Open folders, innermost last. The group given to the constructor stays
    // at the bottom: a stray endFolder never pops it, so nothing after it is
    // dropped.
    QVector<VelBookmarkGroup> m_stack;
    QList<VelBookmarkGroup> createdFolders;
    VelBookmarkManager *manager;
    // Folder levels already above the constructor's group.
    int baseDepth = 0;
    // Folders opened beyond the nesting limit: their entries go into the
    // deepest folder allowed, and their endFolders close nothing.
    int flattenedLevels = 0;
    bool strayEndFolder = false;
    bool warned = false;

    // An import makes thousands of bookmarks: the names of their nodes are
    // made once, and the target's document is looked up once (each lookup
    // walks up the tree).
    struct Names
    {
        const QString bookmark = QLatin1String(VelXbel::Bookmark);
        const QString href = QStringLiteral("href");
        const QString title = QLatin1String(VelXbel::Title);
        const QString netscapeinfo = QStringLiteral("netscapeinfo");
    };
    const Names names;
    QDomDocument document;
};

static int folderDepth(const VelBookmarkGroup &group)
{
    int depth = 0;
    for (QDomElement e = group.internalElement(); !e.isNull(); e = e.parentNode().toElement()) {
        if (e.tagName() == QLatin1String(VelXbel::Folder))
            ++depth;
    }
    return depth;
}

// A time of the additional info, in the library's form: decimal seconds.
static QString infoTime(const QString &info, QLatin1String name)
{
    const QString value = VelNetscapeAttributes::value(info, name);
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? VelNetscapeAttributes::seconds(seconds) : QString();
}

// The added and visited times that an importer passed on as Netscape
// attributes become the library's own access metadata.
static void storeTimes(VelBookmark &entry, const QString &info)
{
    const QString added = infoTime(info, QLatin1String("ADD_DATE"));
    if (!added.isEmpty())
        entry.setMetaDataItem(QStringLiteral("time_added"), added);
    const QString visited = infoTime(info, QLatin1String("LAST_VISIT"));
    if (!visited.isEmpty())
        entry.setMetaDataItem(QStringLiteral("time_visited"), visited);
}

VelBookmarkDomBuilderPrivate::VelBookmarkDomBuilderPrivate(
    const VelBookmarkGroup &parent, VelBookmarkManager *manager)
    : manager(manager)
    , baseDepth(folderDepth(parent))
{
    m_stack.append(parent);
}

VelBookmarkGroup &VelBookmarkDomBuilderPrivate::current()
{
    if (strayEndFolder && !warned) {
        // Only an event after the stray endFolder shows a broken file: every
        // Netscape file ends with one endFolder more than it opened.
        qCWarning(VELBOOKMARKS_LOG)
            << "m_stack is empty. This should not happen when importing a valid bookmarks file!";
        warned = true;
    }
    strayEndFolder = false;
    return m_stack.last();
}

QDomElement VelBookmarkDomBuilderPrivate::newBookmarkElement(
    const QDomElement &parent, const QString &text, const QString &url)
{
    if (document.isNull())
        document = parent.ownerDocument();
    // The same steps as addBookmark on a new element, so the same nodes,
    // attributes and order; only the lookups are left out. Attributes are set
    // while the element is still alone: setting one looks up the document
    // through the element's ancestors.
    QDomElement bookmark = document.createElement(names.bookmark);
    // The URL as the file gave it: a parse and encoding would rewrite
    // keyword searches ("%s") and hosts it cannot represent.
    bookmark.setAttribute(names.href, url);
    QDomElement title = document.createElement(names.title);
    title.appendChild(document.createTextNode(text));
    bookmark.appendChild(title);
    return bookmark;
}

VelBookmarkDomBuilder::VelBookmarkDomBuilder(
    const VelBookmarkGroup &parent, VelBookmarkManager *manager)
    : QObject(nullptr)
    , d(new VelBookmarkDomBuilderPrivate(parent, manager))
{ }

VelBookmarkDomBuilder::~VelBookmarkDomBuilder()
{
    d->createdFolders.clear();
    d->m_stack.clear();
}

void VelBookmarkDomBuilder::connectImporter(const QObject *importer)
{
    connect(importer, SIGNAL(newBookmark(QString, QString, QString)), this,
        SLOT(newBookmark(QString, QString, QString)));
    connect(importer, SIGNAL(newFolder(QString, bool, QString)), this,
        SLOT(newFolder(QString, bool, QString)));
    connect(importer, SIGNAL(newSeparator()), this, SLOT(newSeparator()));
    connect(importer, SIGNAL(endFolder()), this, SLOT(endFolder()));
}

void VelBookmarkDomBuilder::newBookmark(
    const QString &text, const QString &url, const QString &additionalInfo)
{
    QDomElement parent = d->current().internalElement();
    if (parent.isNull())
        return;
    QDomElement element = d->newBookmarkElement(parent, text, url);
    // An empty attribute would read as a missing one.
    if (!additionalInfo.isEmpty())
        element.setAttribute(d->names.netscapeinfo, additionalInfo);
    parent.appendChild(element);
    VelBookmark bookmark(element);
    if (!additionalInfo.isEmpty())
        storeTimes(bookmark, additionalInfo);
}

void VelBookmarkDomBuilder::newFolder(const QString &text, bool open, const QString &additionalInfo)
{
    VelBookmarkGroup &current = d->current();
    if (d->flattenedLevels > 0
        || d->baseDepth + d->m_stack.size() - 1 >= VelBookmark::MaxNestingDepth) {
        ++d->flattenedLevels;
        return;
    }
    VelBookmarkGroup folder = current.createNewFolder(text);
    d->createdFolders.append(folder);
    d->m_stack.append(folder);
    QDomElement element = folder.internalElement();
    if (!additionalInfo.isEmpty())
        element.setAttribute(d->names.netscapeinfo, additionalInfo);
    element.setAttribute(
        QStringLiteral("folded"), open ? QStringLiteral("no") : QStringLiteral("yes"));
    if (additionalInfo.isEmpty())
        return;
    storeTimes(folder, additionalInfo);
    // The browser's toolbar folder becomes the collection's, unless the
    // collection has one already: a second would never be shown.
    if (VelNetscapeAttributes::value(additionalInfo, QLatin1String("PERSONAL_TOOLBAR_FOLDER"))
                .compare(QLatin1String("true"), Qt::CaseInsensitive)
            == 0
        && VelBookmarkGroup(element.ownerDocument().documentElement()).findToolbar().isNull())
        element.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
}

void VelBookmarkDomBuilder::newSeparator()
{
    d->current().createNewSeparator();
}

void VelBookmarkDomBuilder::endFolder()
{
    d->current();
    if (d->flattenedLevels > 0)
        --d->flattenedLevels;
    else if (d->m_stack.size() > 1)
        d->m_stack.removeLast();
    else
        d->strayEndFolder = true;
}
