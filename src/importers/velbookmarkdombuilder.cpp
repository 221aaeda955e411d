#include "velbookmarkdombuilder.h"

#include "velbookmarkgroup.h"
#include "velbookmarkimporterbase.h"
#include "velbookmarkslog_p.h"
#include "velentryfields_p.h"
#include "velnetscapeattributes_p.h"
#include "velxbelnames_p.h"
#include "velxmlguard_p.h"

#include <QDomDocument>
#include <QList>
#include <QPointer>
#include <QVarLengthArray>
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

    // Keeps an event's additional info with entry, not null: the times and
    // the keyword become the library's metadata, made as setMetaDataItem
    // makes it, the tags the desktop-bookmark groups, the description the
    // entry's "desc", and the rest stays as "netscapeinfo", so that each
    // field is stored once. Returns whether the info names the browser's
    // toolbar folder.
    bool storeInfo(QDomElement &entry, const QString &info);

    // Open folders, innermost last. The group given to the constructor stays
    // at the bottom: a stray endFolder never pops it, so nothing after it is
    // dropped.
    QVector<VelBookmarkGroup> m_stack;
    QList<VelBookmarkGroup> createdFolders;
    VelBookmarkManager *manager;
    // The importer connected, whose report learns what the tree cannot hold.
    QPointer<VelBookmarkImporterBase> importer;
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
        const QString info = QStringLiteral("info");
        const QString metadata = QStringLiteral("metadata");
        const QString owner = QStringLiteral("owner");
        const QString libraryOwner = LibraryOwnerUri;
        const QString timeAdded = VelEntryFields::timeAdded;
        const QString timeVisited = VelEntryFields::timeVisited;
        const QString timeModified = VelEntryFields::timeModified;
        const QString keyword = VelEntryFields::keyword;
        const QString desktopOwner = DesktopBookmarkOwnerUri;
        const QString groups = QStringLiteral("bookmark:groups");
        const QString group = QStringLiteral("bookmark:group");
        const QString desc = QStringLiteral("desc");
    };
    const Names names;
    QDomDocument document;
    // Text nodes are copies of this one, never in the tree: a node made by
    // createTextNode makes its name ("#text") anew, one more allocation for
    // each of the thousands of titles and times, where a copy shares it.
    QDomText textNode;
    QDomText newText(const QString &text);
    // The attributes of the info read last, kept for their storage.
    QVector<VelNetscapeAttributes::Attribute> attributes;
    // The "bookmark" prefix of the groups is bound above the constructor's
    // group once the first tags arrive.
    bool prefixDeclared = false;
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

// A time of the additional info, in the library's form: decimal seconds;
// empty when it is none.
static QString infoTime(const QStringRef &value)
{
    // Digits without a leading zero, as files write times, are that form.
    bool digits = !value.isEmpty() && value.size() < 19 && value.at(0) != QLatin1Char('0');
    for (const QChar c : value)
        digits &= c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return value.toString();
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? VelNetscapeAttributes::seconds(seconds) : QString();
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

QDomText VelBookmarkDomBuilderPrivate::newText(const QString &text)
{
    if (textNode.isNull())
        textNode = document.createTextNode(QString());
    QDomText node = textNode.cloneNode(false).toText();
    node.setData(text);
    return node;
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
    title.appendChild(newText(text));
    bookmark.appendChild(title);
    return bookmark;
}

bool VelBookmarkDomBuilderPrivate::storeInfo(QDomElement &entry, const QString &info)
{
    attributes.clear();
    // Text that is no plain attribute list is kept as it is, and read for
    // nothing.
    if (!VelNetscapeAttributes::split(info, &attributes)) {
        entry.setAttribute(names.netscapeinfo, info);
        return false;
    }
    // The library's metadata items in the order they come (an item given
    // twice: the first counts), the tags, the description, and the parts
    // that stay in "netscapeinfo".
    struct Item
    {
        const QString *key;
        QString value;
    };
    QVarLengthArray<Item, 4> items;
    uint itemsTaken = 0;
    auto addItem = [&](uint bit, const QString *key, const QString &value) {
        if (itemsTaken & bit)
            return;
        itemsTaken |= bit;
        items.append({ key, value });
    };
    QStringList tags;
    QString description;
    QVarLengthArray<const QStringRef *, 8> rest;
    bool taken = false;
    bool toolbar = false;
    for (const VelNetscapeAttributes::Attribute &attribute : qAsConst(attributes)) {
        auto is = [&attribute](const char *name) {
            return attribute.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        const uint timeBit = is("ADD_DATE") ? 1
            : is("LAST_VISIT")              ? 2
            : is("LAST_MODIFIED")           ? 4
                                            : 0;
        if (timeBit) {
            const QString time = infoTime(attribute.value);
            // A time that is none stays as the file had it.
            if (!time.isEmpty()) {
                addItem(timeBit,
                    timeBit == 1       ? &names.timeAdded
                        : timeBit == 2 ? &names.timeVisited
                                       : &names.timeModified,
                    time);
                taken = true;
                continue;
            }
        } else if (is("SHORTCUTURL") || is("TAGS") || is("DESCRIPTION")) {
            const QString text = VelNetscapeAttributes::text(attribute);
            if (is("TAGS"))
                tags = VelEntryFields::splitTags(text);
            else if (is("DESCRIPTION"))
                description = text;
            else if (!text.isEmpty())
                addItem(8, &names.keyword, text);
            taken = true;
            continue;
        } else if (is("PERSONAL_TOOLBAR_FOLDER")) {
            toolbar = attribute.value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        rest.append(&attribute.raw);
    }
    if (!taken) {
        entry.setAttribute(names.netscapeinfo, info);
        return toolbar;
    }
    if (!rest.isEmpty()) {
        QString kept;
        for (const QStringRef *raw : qAsConst(rest))
            kept += QLatin1Char(' ') + *raw;
        entry.setAttribute(names.netscapeinfo, kept);
    }
    if (document.isNull())
        document = entry.ownerDocument();
    if (!items.isEmpty() || !tags.isEmpty()) {
        QDomElement infoElement = document.createElement(names.info);
        entry.appendChild(infoElement);
        if (!items.isEmpty()) {
            QDomElement block = document.createElement(names.metadata);
            infoElement.appendChild(block);
            block.setAttribute(names.owner, names.libraryOwner);
            for (const Item &item : qAsConst(items)) {
                QDomElement element = document.createElement(*item.key);
                block.appendChild(element);
                element.appendChild(newText(item.value));
            }
        }
        if (!tags.isEmpty()) {
            QDomElement block = document.createElement(names.metadata);
            infoElement.appendChild(block);
            block.setAttribute(names.owner, names.desktopOwner);
            QDomElement groups = document.createElement(names.groups);
            block.appendChild(groups);
            for (const QString &tag : qAsConst(tags)) {
                QDomElement group = document.createElement(names.group);
                groups.appendChild(group);
                group.appendChild(newText(tag));
            }
            if (!prefixDeclared) {
                VelXmlText::declarePrefix(m_stack.first().internalElement(),
                    QStringLiteral("bookmark"), DesktopBookmarkNamespaceUri);
                prefixDeclared = true;
            }
        }
    }
    // After the metadata: "desc" follows "info" in an entry.
    if (!description.isEmpty()) {
        QDomElement desc = document.createElement(names.desc);
        entry.appendChild(desc);
        desc.appendChild(newText(description));
    }
    return toolbar;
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
    if (auto *base = qobject_cast<const VelBookmarkImporterBase *>(importer))
        d->importer = const_cast<VelBookmarkImporterBase *>(base);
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
        d->storeInfo(element, additionalInfo);
    parent.appendChild(element);
}

void VelBookmarkDomBuilder::newFolder(const QString &text, bool open, const QString &additionalInfo)
{
    VelBookmarkGroup &current = d->current();
    if (d->flattenedLevels > 0
        || d->baseDepth + d->m_stack.size() - 1 >= VelBookmark::MaxNestingDepth) {
        ++d->flattenedLevels;
        if (d->importer)
            d->importer->reportToFill().addSkipped(
                QStringLiteral("folder beyond the nesting limit"));
        return;
    }
    VelBookmarkGroup folder = current.createNewFolder(text);
    d->createdFolders.append(folder);
    d->m_stack.append(folder);
    QDomElement element = folder.internalElement();
    element.setAttribute(
        QStringLiteral("folded"), open ? QStringLiteral("no") : QStringLiteral("yes"));
    if (additionalInfo.isEmpty())
        return;
    // The browser's toolbar folder becomes the collection's, unless the
    // collection has one already: a second would never be shown.
    if (!d->storeInfo(element, additionalInfo))
        return;
    if (VelBookmarkGroup(element.ownerDocument().documentElement()).findToolbar().isNull())
        element.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    else if (d->importer)
        d->importer->reportToFill().addChanged(
            QStringLiteral("toolbar folder made a plain folder"));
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
