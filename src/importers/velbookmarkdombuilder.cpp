#include "velbookmarkdombuilder.h"

#include "velbookmarkdombuilder_p.h"
#include "velbookmarkgroup.h"
#include "velbookmarkimporterbase.h"
#include "velbookmarkimporterbase_p.h"
#include "velbookmarkslog_p.h"
#include "velcpucount_p.h"
#include "velentryfields_p.h"
#include "velnetscapeattributes_p.h"
#include "velxbelnames_p.h"
#include "velxmlguard_p.h"

#include <QDomDocument>
#include <QList>
#include <QPointer>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Makes the nodes of new entries in one document: the collection's, or one
// of a batch's own.
class NodeMaker
{
public:
    // A new "bookmark" element, not yet in the tree, as
    // VelBookmarkGroup::addBookmark(text, QUrl(), QString()) and
    // setUrlText(url) build it before setting the icon: "href" and "title".
    // An empty icon name reads the same as no icon block, so imports leave
    // the block out: it was most of an imported collection's memory.
    QDomElement newBookmarkElement(const QString &text, const QString &url);
    // A new "folder" element, not yet in the tree, as
    // VelBookmarkGroup::createNewFolder makes it, with its "folded" state.
    QDomElement newFolderElement(const QString &text, bool open);

    // Keeps an event's additional info with entry, not null: the times and
    // the keyword become the library's metadata, made as setMetaDataItem
    // makes it, the tags the desktop-bookmark groups, the description the
    // entry's "desc", and the rest stays as "netscapeinfo", so that each
    // field is stored once. Returns whether the info names the browser's
    // toolbar folder; madeGroups tells afterwards whether any tags were
    // made, whose prefix the collection must bind.
    bool storeInfo(QDomElement &entry, const QString &info);

    // An import makes thousands of bookmarks: the names of their nodes are
    // made once.
    struct Names
    {
        const QString bookmark = QLatin1String(VelXbel::Bookmark);
        const QString folder = QLatin1String(VelXbel::Folder);
        const QString separator = QLatin1String(VelXbel::Separator);
        const QString href = QStringLiteral("href");
        const QString title = QLatin1String(VelXbel::Title);
        const QString folded = QStringLiteral("folded");
        const QString yes = QStringLiteral("yes");
        const QString no = QStringLiteral("no");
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
    const Names names {};
    // The document the nodes are made in; looked up once, as each lookup
    // walks up the tree.
    QDomDocument document;
    bool madeGroups = false;

private:
    // Text nodes are copies of this one, never in the tree: a node made by
    // createTextNode makes its name ("#text") anew, one more allocation for
    // each of the thousands of titles and times, where a copy shares it.
    QDomText textNode;
    QDomText newText(const QString &text);
    // The attributes of the info read last, kept for their storage.
    QVector<VelNetscapeAttributes::Attribute> attributes;
};

// An event as the builder keeps it for a batch: only those that change the
// tree (folders beyond the nesting limit and stray endFolders are dealt with
// at once).
struct Event
{
    enum Kind : quint8 { Bookmark, Folder, Separator, EndFolder };
    Kind kind;
    bool open;
    QString text;
    QString url;
    QString info;
};

// Events whose nodes a pool thread makes in a document of its own. The
// batch begins in the folder open then; its events may close that folder and
// its parents, and leave folders of their own open.
struct Batch
{
    std::vector<Event> events;
    // Made by the thread. Each piece's children go to the folder open in the
    // collection, which then closes when the piece says so.
    struct Piece
    {
        QDomElement holder;
        bool closesFolder;
    };
    QDomDocument document;
    std::vector<Piece> pieces;
    // The folders the batch leaves open, outermost first.
    std::vector<QDomElement> opened;
    bool madeGroups = false;
    QSemaphore done;

    void build();
};

// How many events an import takes on the plain path before it hands them on
// in batches, and how many go in a batch; changed by tests only.
int plainEvents = 2048;
int batchEvents = 2048;
bool batchesOnOneCpu = false;

} // namespace

class VelBookmarkDomBuilderPrivate
{
public:
    VelBookmarkDomBuilderPrivate(const VelBookmarkGroup &parent, VelBookmarkManager *manager);

    // Called first by every event: writes the warning once if a stray
    // endFolder came before.
    void noteEvent();
    // The current folder, with every batch given before built in.
    VelBookmarkGroup &current();

    // Whether the event about to come may go into a batch, the collection
    // being built on other threads until the importer's parse() returns.
    bool batching();
    void add(Event &&event);
    // Builds in every batch given, in order: the tree is complete then.
    void finish();
    void assemble(Batch &batch);
    void declareGroupsPrefix();

    // Open folders, innermost last. The group given to the constructor stays
    // at the bottom: a stray endFolder never pops it, so nothing after it is
    // dropped. While batches are under way it lags behind the events:
    // openFolders counts the folders open by the events.
    QVector<VelBookmarkGroup> m_stack;
    int openFolders = 1;
    QList<VelBookmarkGroup> createdFolders;
    VelBookmarkManager *manager;
    // The importer connected, whose report learns what the tree cannot hold.
    QPointer<VelBookmarkImporterBase> importer;
    // Its private record, valid while importer is not null.
    VelBookmarkImporterBasePrivate *importerData = nullptr;
    // Folder levels already above the constructor's group.
    int baseDepth = 0;
    // Folders opened beyond the nesting limit: their entries go into the
    // deepest folder allowed, and their endFolders close nothing.
    int flattenedLevels = 0;
    bool strayEndFolder = false;
    bool warned = false;

    NodeMaker maker;
    // The "bookmark" prefix of the groups is bound above the constructor's
    // group once the first tags arrive.
    bool prefixDeclared = false;

    // Batches: the one being filled, and those handed to the pool, oldest
    // first. Events of the parse under way are counted until batches begin.
    std::unique_ptr<Batch> filling;
    std::deque<std::shared_ptr<Batch>> given;
    int eventsSeen = 0;
    int cpus = 0;
    bool finishRegistered = false;
    VelBookmarkDomBuilder *q = nullptr;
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
    maker.document = parent.internalElement().ownerDocument();
}

void VelBookmarkDomBuilderPrivate::declareGroupsPrefix()
{
    if (prefixDeclared)
        return;
    VelXmlText::declarePrefix(
        m_stack.first().internalElement(), QStringLiteral("bookmark"), DesktopBookmarkNamespaceUri);
    prefixDeclared = true;
}

bool VelBookmarkDomBuilderPrivate::batching()
{
    if (filling)
        return importer && importerData->sinksFinishedAtEnd;
    // Batches only while an importer's parse() that ends them runs, and for
    // imports large enough to gain by them.
    if (!importer || !importerData->sinksFinishedAtEnd || m_stack.first().internalElement().isNull()
        || ++eventsSeen <= plainEvents)
        return false;
    if (cpus == 0)
        cpus = batchesOnOneCpu ? 2 : VelCpuCount::available();
    if (cpus < 2)
        return false;
    if (!finishRegistered) {
        QPointer<VelBookmarkDomBuilder> builder(q);
        importerData->atEnd.push_back([builder, this] {
            if (!builder)
                return;
            finishRegistered = false;
            finish();
        });
        finishRegistered = true;
    }
    filling.reset(new Batch);
    filling->events.reserve(batchEvents);
    return true;
}

void Batch::build()
{
    NodeMaker maker;
    maker.document = document;
    auto newHolder = [&] { return maker.document.createElement(maker.names.folder); };
    // Open elements, innermost last; the first holds what goes to the folder
    // open in the collection.
    std::vector<QDomElement> open { newHolder() };
    for (const Event &event : events) {
        switch (event.kind) {
        case Event::Bookmark: {
            QDomElement element = maker.newBookmarkElement(event.text, event.url);
            if (!event.info.isEmpty())
                maker.storeInfo(element, event.info);
            open.back().appendChild(element);
            break;
        }
        case Event::Folder: {
            QDomElement element = maker.newFolderElement(event.text, event.open);
            open.back().appendChild(element);
            if (!event.info.isEmpty())
                maker.storeInfo(element, event.info);
            open.push_back(element);
            break;
        }
        case Event::Separator:
            open.back().appendChild(maker.document.createElement(maker.names.separator));
            break;
        case Event::EndFolder:
            if (open.size() > 1) {
                open.pop_back();
            } else {
                pieces.push_back({ open.front(), true });
                open.front() = newHolder();
            }
            break;
        }
    }
    pieces.push_back({ open.front(), false });
    opened.assign(open.begin() + 1, open.end());
    madeGroups = maker.madeGroups;
    events.clear();
}

void VelBookmarkDomBuilderPrivate::assemble(Batch &batch)
{
    // Qt 5's DOM moves a node between documents as it moves one within a
    // document (see the parallel reader); no QDomNodeList of a batch is made.
    for (Batch::Piece &piece : batch.pieces) {
        QDomElement target = m_stack.last().internalElement();
        for (QDomNode child = piece.holder.firstChild(); !child.isNull();
             child = piece.holder.firstChild())
            target.appendChild(child);
        if (piece.closesFolder)
            m_stack.removeLast();
    }
    for (const QDomElement &folder : batch.opened)
        m_stack.append(VelBookmarkGroup(folder));
    if (batch.madeGroups)
        declareGroupsPrefix();
    // The batch's document goes on this thread, once empty.
    batch.pieces.clear();
    batch.opened.clear();
    batch.document = QDomDocument();
}

void VelBookmarkDomBuilderPrivate::add(Event &&event)
{
    filling->events.push_back(std::move(event));
    if (static_cast<int>(filling->events.size()) < batchEvents)
        return;
    std::shared_ptr<Batch> batch(filling.release());
    // A document made here, so that the thread's copy shares it.
    batch->document.createElement(maker.names.folder);
    QThreadPool *pool = VelCpuCount::pool();
    pool->start(QRunnable::create([batch] {
        batch->build();
        batch->done.release();
    }));
    given.push_back(std::move(batch));
    filling.reset(new Batch);
    filling->events.reserve(batchEvents);
    // Built batches go in as they come, and the events wait when the
    // threads fall behind: what is held stays a few batches.
    const size_t most = static_cast<size_t>(2 * std::max(1, pool->maxThreadCount()));
    while (!given.empty()
        && (given.size() > most ? (given.front()->done.acquire(), true)
                                : given.front()->done.tryAcquire())) {
        assemble(*given.front());
        given.pop_front();
    }
}

void VelBookmarkDomBuilderPrivate::finish()
{
    if (!filling)
        return;
    // The last batch is built here while the threads finish theirs.
    std::unique_ptr<Batch> last = std::move(filling);
    last->document.createElement(maker.names.folder);
    last->build();
    while (!given.empty()) {
        given.front()->done.acquire();
        assemble(*given.front());
        given.pop_front();
    }
    assemble(*last);
}

void VelBookmarkDomBuilderPrivate::noteEvent()
{
    if (strayEndFolder && !warned) {
        // Only an event after the stray endFolder shows a broken file: every
        // Netscape file ends with one endFolder more than it opened.
        qCWarning(VELBOOKMARKS_LOG)
            << "m_stack is empty. This should not happen when importing a valid bookmarks file!";
        warned = true;
    }
    strayEndFolder = false;
}

VelBookmarkGroup &VelBookmarkDomBuilderPrivate::current()
{
    finish();
    return m_stack.last();
}

QDomText NodeMaker::newText(const QString &text)
{
    if (textNode.isNull())
        textNode = document.createTextNode(QString());
    QDomText node = textNode.cloneNode(false).toText();
    node.setData(text);
    return node;
}

QDomElement NodeMaker::newBookmarkElement(const QString &text, const QString &url)
{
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

QDomElement NodeMaker::newFolderElement(const QString &text, bool open)
{
    QDomElement folder = document.createElement(names.folder);
    QDomElement title = document.createElement(names.title);
    title.appendChild(newText(text));
    folder.appendChild(title);
    folder.setAttribute(names.folded, open ? names.no : names.yes);
    return folder;
}

bool NodeMaker::storeInfo(QDomElement &entry, const QString &info)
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
            madeGroups = true;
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
{
    d->q = this;
}

VelBookmarkDomBuilder::~VelBookmarkDomBuilder()
{
    // No thread may still build into the collection.
    d->finish();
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
    if (auto *base = qobject_cast<const VelBookmarkImporterBase *>(importer)) {
        d->importer = const_cast<VelBookmarkImporterBase *>(base);
        d->importerData = base->d.get();
    }
}

void VelBookmarkDomBuilder::newBookmark(
    const QString &text, const QString &url, const QString &additionalInfo)
{
    d->noteEvent();
    if (d->batching()) {
        d->add({ Event::Bookmark, false, text, url, additionalInfo });
        return;
    }
    QDomElement parent = d->current().internalElement();
    if (parent.isNull())
        return;
    QDomElement element = d->maker.newBookmarkElement(text, url);
    // An empty attribute would read as a missing one.
    if (!additionalInfo.isEmpty())
        d->maker.storeInfo(element, additionalInfo);
    if (d->maker.madeGroups)
        d->declareGroupsPrefix();
    parent.appendChild(element);
}

void VelBookmarkDomBuilder::newFolder(const QString &text, bool open, const QString &additionalInfo)
{
    d->noteEvent();
    if (d->flattenedLevels > 0
        || d->baseDepth + d->openFolders - 1 >= VelBookmark::MaxNestingDepth) {
        ++d->flattenedLevels;
        if (d->importer)
            d->importer->reportToFill().addSkipped(
                QStringLiteral("folder beyond the nesting limit"));
        return;
    }
    ++d->openFolders;
    // A toolbar folder asks the collection whether it has one: it is made
    // here, once everything before it is in.
    if (d->batching()
        && !additionalInfo.contains(
            QLatin1String("PERSONAL_TOOLBAR_FOLDER"), Qt::CaseInsensitive)) {
        d->add({ Event::Folder, open, text, QString(), additionalInfo });
        return;
    }
    VelBookmarkGroup folder = d->current().createNewFolder(text);
    d->createdFolders.append(folder);
    d->m_stack.append(folder);
    QDomElement element = folder.internalElement();
    element.setAttribute(
        QStringLiteral("folded"), open ? QStringLiteral("no") : QStringLiteral("yes"));
    if (additionalInfo.isEmpty())
        return;
    // The browser's toolbar folder becomes the collection's, unless the
    // collection has one already: a second would never be shown.
    const bool toolbar = d->maker.storeInfo(element, additionalInfo);
    if (d->maker.madeGroups)
        d->declareGroupsPrefix();
    if (!toolbar)
        return;
    if (VelBookmarkGroup(element.ownerDocument().documentElement()).findToolbar().isNull())
        element.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    else if (d->importer)
        d->importer->reportToFill().addChanged(
            QStringLiteral("toolbar folder made a plain folder"));
}

void VelBookmarkDomBuilder::newSeparator()
{
    d->noteEvent();
    if (d->batching()) {
        d->add({ Event::Separator, false, QString(), QString(), QString() });
        return;
    }
    d->current().createNewSeparator();
}

void VelBookmarkDomBuilder::endFolder()
{
    d->noteEvent();
    if (d->flattenedLevels > 0) {
        --d->flattenedLevels;
    } else if (d->openFolders > 1) {
        --d->openFolders;
        if (d->batching()) {
            d->add({ Event::EndFolder, false, QString(), QString(), QString() });
            return;
        }
        d->current();
        d->m_stack.removeLast();
    } else {
        d->strayEndFolder = true;
    }
}

namespace VelDomBuilderBatches {

void setSizes(int plain, int batch)
{
    plainEvents = plain > 0 ? plain : 2048;
    batchEvents = batch > 0 ? batch : 2048;
    batchesOnOneCpu = plain > 0;
}

} // namespace VelDomBuilderBatches
