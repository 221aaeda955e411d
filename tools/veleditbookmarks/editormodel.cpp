/*
 * Shows a bookmark document as a tree for Qt views and passes edits and drops on through callbacks
 * instead of changing the document. Folders get a Node when a view or a lookup first reaches them,
 * and an index carries the Node of the folder that contains the entry, so bookmarks and separators
 * need none. DOM nodes are matched by the address of their shared record, which keys the node map,
 * the row lookups and the set of visible entries. After the document changes, folderChanged,
 * entryChanged, entryReplaced or reload brings the nodes and the views' indexes back in line. A
 * filter text is searched for on several threads, and its matches with their ancestors decide
 * which rows exist.
 */
#include "editormodel.h"

#include <velbookmarks.h>

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QPalette>
#include <QStringMatcher>
#include <QThread>

#include <unordered_map>

namespace {

// QDomNode keeps its shared record in a protected member; a pointer to that
// member taken through a derived class reads it from any node.
struct NodeKeyReader : QDomNode
{
    // Handles to the same DOM node share this record, so its address serves as an identity that
    // can be hashed. It means something only while a handle or the document keeps that node alive.
    static const void *key(const QDomNode &node) { return node.*(&NodeKeyReader::impl); }
};

const QString tagBookmark = QStringLiteral("bookmark");
const QString tagFolder = QStringLiteral("folder");
const QString tagSeparator = QStringLiteral("separator");

// Takes a count of seconds since 1970 as text and gives a short date in the user's locale and
// local time. Missing, non-numeric, zero and negative values give an empty string, so "0" shows
// nothing while "86400" shows 2 January 1970 where local time is UTC.
QString dateText(const QString &seconds)
{
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok);
    if (!ok || value <= 0)
        return QString();
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(value), QLocale::ShortFormat);
}

} // namespace

const void *nodeKey(const QDomNode &node)
{
    return NodeKeyReader::key(node);
}

// A folder as the model has read it. children and folders run in parallel: folders[i] belongs to
// children[i] and stays null for a bookmark, a separator or a folder nobody has opened. Indexes
// hold raw pointers to these nodes, so a node must outlive the indexes that views may still keep.
struct EditorModel::Node
{
    QDomElement element;
    // Null only for the root, which is how parent() recognises a top-level entry.
    Node *parent = nullptr;
    // Position of this folder among its parent's children. parent() builds its index from it, so
    // it has to be updated whenever the parent's order changes.
    int row = 0;
    bool populated = false;
    // The rows as shown: entries the filter hides are left out, so a row here can differ from the
    // position in the document.
    QVector<QDomElement> children;
    // One slot per child: the node of a child folder once it has been asked for.
    std::vector<std::unique_ptr<Node>> folders;
    // Child rows by identity, built when a position is looked up.
    QHash<const void *, int> rows;
};

EditorModel::EditorModel(VelBookmarkManager *manager, QObject *parent)
    : QAbstractItemModel(parent)
    , m_manager(manager)
{
    clearNodes();
}

// Defined here, where Node is a complete type, because the smart pointers that own nodes need that
// to delete them.
EditorModel::~EditorModel() = default;

// Decides which child elements become rows. Others, such as a title or desc element, are skipped
// wherever children are listed, so they never take up a row number.
bool EditorModel::isEntry(const QDomNode &node)
{
    if (!node.isElement())
        return false;
    const QString name = node.nodeName();
    return name == tagBookmark || name == tagFolder || name == tagSeparator;
}

// Direct children only and without regard to the filter, unlike populated().
QList<QDomElement> EditorModel::entries(const QDomElement &folder)
{
    QList<QDomElement> list;
    for (QDomElement child = folder.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isEntry(child))
            list.append(child);
    }
    return list;
}

QDomElement EditorModel::rootElement() const
{
    return m_manager->root().internalElement();
}

void EditorModel::clearNodes()
{
    // The old tree is set aside and not deleted, since indexes given out earlier still point into
    // it until the views drop them.
    if (m_root)
        m_retired.push_back(std::move(m_root));
    m_nodes.clear();
    m_root.reset(new Node);
    m_root->element = rootElement();
    m_nodes.insert(nodeKey(m_root->element), m_root.get());
}

// Reads a folder's rows on first use and does nothing on later calls. To have a folder read again,
// its populated flag must be cleared first, as folderChanged does.
EditorModel::Node *EditorModel::populated(Node *node) const
{
    if (node->populated)
        return node;
    node->populated = true;
    node->children.clear();
    node->rows.clear();
    const bool filtered = !m_filter.isEmpty();
    for (QDomElement child = node->element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isEntry(child) && (!filtered || m_visible.contains(nodeKey(child))))
            node->children.append(child);
    }
    node->folders.clear();
    // Sized to match children, so childNode can use a row checked against one as an index into the
    // other.
    node->folders.resize(node->children.size());
    return node;
}

// Returns the node of the child folder at a row, making it on first request. A row out of range,
// or one that holds a bookmark or separator, gives null, which callers treat as having no
// children.
EditorModel::Node *EditorModel::childNode(Node *node, int row) const
{
    populated(node);
    if (row < 0 || row >= node->children.size())
        return nullptr;
    std::unique_ptr<Node> &slot = node->folders[row];
    if (!slot) {
        const QDomElement &element = node->children.at(row);
        if (element.tagName() != tagFolder)
            return nullptr;
        slot.reset(new Node);
        slot->element = element;
        slot->parent = node;
        slot->row = row;
        // Views reach this through const methods such as rowCount(), so filling the map needs the
        // cast. folderChanged later finds the node through this entry.
        const_cast<EditorModel *>(this)->m_nodes.insert(nodeKey(element), slot.get());
    }
    return slot.get();
}

// Goes from an index to the node of the entry itself: the internal pointer is the containing
// folder, and the row picks the child in it. The invalid index stands for the root.
EditorModel::Node *EditorModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    return childNode(static_cast<Node *>(index.internalPointer()), index.row());
}

QModelIndex EditorModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return QModelIndex();
    Node *node = nodeOf(parent);
    if (!node || row >= populated(node)->children.size())
        return QModelIndex();
    return createIndex(row, column, node);
}

// The containing folder's node already knows its own row and parent, so no search is needed. For a
// bookmark at row 2 of a folder that is row 5 of the root, the index holds that folder's node, and
// the result is row 5, column 0, with the root node inside.
QModelIndex EditorModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    const Node *node = static_cast<Node *>(child.internalPointer());
    if (!node->parent)
        return QModelIndex();
    return createIndex(node->row, 0, node->parent);
}

int EditorModel::rowCount(const QModelIndex &parent) const
{
    // Only the first column has children, following the usual Qt convention for trees.
    if (parent.column() > 0)
        return 0;
    Node *node = nodeOf(parent);
    return node ? populated(node)->children.size() : 0;
}

int EditorModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool EditorModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    if (parent.column() > 0)
        return false;
    const QDomElement folder = element(parent);
    if (folder.tagName() != tagFolder)
        return false;
    // Asked for every folder shown: answered without reading the whole folder.
    for (QDomElement child = folder.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Under a filter a folder that matches by its own title but contains no match gets no
        // expander, in agreement with the rows populated() would list.
        if (isEntry(child) && (m_filter.isEmpty() || m_visible.contains(nodeKey(child))))
            return true;
    }
    return false;
}

QDomElement EditorModel::element(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root->element;
    const Node *node = static_cast<Node *>(index.internalPointer());
    // An index left over from before the folder shrank may point past the end; it yields a null
    // element, which data() answers with an empty value.
    if (index.row() >= node->children.size())
        return QDomElement();
    return node->children.at(index.row());
}

// Finds the place of an element by first locating its parent, recursively up to the root, and
// reading the folders on the way. The result is invalid for the root itself, for an element
// outside the tree and for one that it or an ancestor being filtered out keeps from being shown.
QModelIndex EditorModel::indexOf(const QDomElement &element, int column) const
{
    if (element.isNull() || element == m_root->element)
        return QModelIndex();
    const QDomElement parentElement = element.parentNode().toElement();
    if (parentElement.isNull())
        return QModelIndex();
    Node *parentNode = nullptr;
    // The root is handled apart because its index is invalid, which the other branch would take
    // for not found.
    if (parentElement == m_root->element) {
        parentNode = m_root.get();
    } else {
        const QModelIndex parentIndex = indexOf(parentElement);
        if (!parentIndex.isValid())
            return QModelIndex();
        parentNode = nodeOf(parentIndex);
        if (!parentNode)
            return QModelIndex();
    }
    populated(parentNode);
    // Built once per reading of the folder, so that looking up many entries of a large folder
    // doesn't scan its children each time. Code that alters children must clear this table.
    if (parentNode->rows.isEmpty() && !parentNode->children.isEmpty()) {
        parentNode->rows.reserve(parentNode->children.size());
        for (int row = 0; row < parentNode->children.size(); ++row)
            parentNode->rows.insert(nodeKey(parentNode->children.at(row)), row);
    }
    const auto it = parentNode->rows.constFind(nodeKey(element));
    if (it == parentNode->rows.constEnd())
        return QModelIndex();
    return createIndex(it.value(), column, parentNode);
}

QVariant EditorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QDomElement el = element(index);
    if (el.isNull())
        return QVariant();
    const VelBookmark bookmark(el);
    const bool separator = bookmark.isSeparator();
    const bool folder = bookmark.isGroup();
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Title:
            if (separator)
                return role == Qt::EditRole ? QString()
                                            : QStringLiteral("\u2014\u2014\u2014\u2014");
            return bookmark.fullText();
        case Url:
            if (separator || folder)
                return QVariant();
            // Display shows the readable form of the address, while editing and the tooltip use
            // the attribute as stored, so opening and closing the editor doesn't rewrite it.
            return role == Qt::DisplayRole ? bookmark.url().toDisplayString()
                                           : el.attribute(QStringLiteral("href"));
        case Comment:
            return bookmark.description();
        case Added:
            return dateText(bookmark.metaDataItem(QStringLiteral("time_added")));
        case Visited:
            return dateText(bookmark.metaDataItem(QStringLiteral("time_visited")));
        case Visits:
            return bookmark.metaDataItem(QStringLiteral("visit_count"));
        case Status:
            return separator || folder ? QString()
                                       : linkStatus(el.attribute(QStringLiteral("href")));
        }
    }
    if (role == Qt::DecorationRole && index.column() == Title && !separator) {
        // Shared by all rows, so that each icon name is looked up in the theme only once, even
        // though views ask for decorations at every repaint.
        static QHash<QString, QIcon> icons;
        const QString name = bookmark.icon();
        auto it = icons.find(name);
        if (it == icons.end())
            it = icons.insert(name, QIcon::fromTheme(name));
        return it.value();
    }
    if (role == Qt::ForegroundRole && separator)
        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return QVariant();
}

// Hands the new text to the editRequested callback and emits no dataChanged itself; the views
// learn of the edit when the document's change is reported back. Without a callback nothing can be
// edited.
bool EditorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !editRequested)
        return false;
    const QDomElement el = element(index);
    // Closing an editor without typing anything must not count as an edit. The comparison uses the
    // edit role, so for an address it is made against the stored text and not the displayed one.
    if (data(index, Qt::EditRole).toString() == value.toString())
        return false;
    editRequested(el, index.column(), value.toString());
    return true;
}

QVariant EditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Title:
        return tr("Title");
    case Url:
        return tr("URL");
    case Comment:
        return tr("Comment");
    case Added:
        return tr("Added");
    case Visited:
        return tr("Last Visited");
    case Visits:
        return tr("Visits");
    case Status:
        return tr("Status");
    }
    return QVariant();
}

Qt::ItemFlags EditorModel::flags(const QModelIndex &index) const
{
    // The empty area below the rows stands for the root folder, which accepts drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    const QString tag = element(index).tagName();
    if (tag == tagFolder)
        result |= Qt::ItemIsDropEnabled;
    const int column = index.column();
    if (tag != tagSeparator
        && (column == Title || column == Comment || (column == Url && tag == tagBookmark)))
        result |= Qt::ItemIsEditable;
    return result;
}

QStringList EditorModel::mimeTypes() const
{
    return VelBookmark::List::mimeDataTypes();
}

// Packs the selected entries for a drag or copy and also remembers the elements themselves, so
// that a drop back into this tree can work on the originals instead of decoded copies.
QMimeData *EditorModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QDomElement> chosen;
    QSet<const void *> seen;
    for (const QModelIndex &index : indexes) {
        // A view passes an index for every selected cell, so a row selected across several columns
        // would otherwise be added several times.
        const QDomElement el = element(index.sibling(index.row(), 0));
        if (!el.isNull() && !seen.contains(nodeKey(el))) {
            seen.insert(nodeKey(el));
            chosen.append(el);
        }
    }
    // An entry inside a chosen folder travels with the folder.
    QList<QDomElement> top;
    for (const QDomElement &el : qAsConst(chosen)) {
        bool inside = false;
        // Climbs through all ancestors, not just the parent: with a folder and a bookmark two
        // levels below it both chosen, only the folder remains.
        for (QDomNode up = el.parentNode(); !up.isNull() && !inside; up = up.parentNode())
            inside = seen.contains(nodeKey(up));
        if (!inside)
            top.append(el);
    }
    VelBookmark::List list;
    for (const QDomElement &el : qAsConst(top))
        list.append(VelBookmark(el));
    auto *mime = new QMimeData;
    list.populateMimeData(mime);
    m_dragData = mime;
    m_dragged = top;
    return mime;
}

bool EditorModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return data && VelBookmark::List::canDecode(data);
}

// Settles the target folder and row, then leaves the work to the dropRequested callback. Entries
// dragged from this tree go as their own elements and may be moved; data from elsewhere is decoded
// and always passed as a copy.
bool EditorModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    if (!data || !dropRequested || action == Qt::IgnoreAction)
        return false;
    QDomElement folder = element(parent);
    if (folder.isNull())
        return false;
    // Example: a drop on a bookmark at row 3 becomes row 4 of the folder that holds it.
    if (folder.tagName() != tagFolder && folder != m_root->element) {
        // Dropped onto a bookmark: placed after it.
        row = parent.row() + 1;
        folder = folder.parentNode().toElement();
    }
    if (data == m_dragData) {
        // Entries of this tree: a folder never goes into itself.
        for (const QDomElement &el : qAsConst(m_dragged)) {
            // The climb starts at the target itself, so dropping a folder onto itself is refused
            // as well as dropping it into one of its descendants. One such entry refuses the whole
            // drop.
            for (QDomNode up = folder; !up.isNull(); up = up.parentNode()) {
                if (up == el)
                    return false;
            }
        }
        return dropRequested(m_dragged, folder, row, action == Qt::MoveAction);
    }
    // The decoded elements belong to this temporary document and not to the collection's.
    QDomDocument scratch;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data, scratch);
    QList<QDomElement> incoming;
    for (const VelBookmark &bookmark : list) {
        if (isEntry(bookmark.internalElement()))
            incoming.append(bookmark.internalElement());
    }
    if (incoming.isEmpty())
        return false;
    return dropRequested(incoming, folder, row, false);
}

Qt::DropActions EditorModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions EditorModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

int EditorModel::rowOf(const Node *node) const
{
    return node->row;
}

// Brings one folder's rows in line with the document after entries were added, removed or
// reordered in it. It is done as a layout change and not a reset, so selection, expansion and the
// current entry can survive. Call it after the document has been altered; a move between two
// folders concerns both.
void EditorModel::folderChanged(const QDomElement &folder)
{
    Node *node = m_nodes.value(nodeKey(folder));
    if (!node || !node->populated) {
        // Not read yet: only whether it has entries may show.
        const QModelIndex index = indexOf(folder);
        if (index.isValid())
            Q_EMIT dataChanged(index, index.sibling(index.row(), ColumnCount - 1));
        return;
    }
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<QDomElement> elements;
    elements.reserve(before.size());
    // Has to happen before the folder is read again: the old rows still lead to the right elements
    // only while children is unchanged.
    for (const QModelIndex &index : before)
        elements.append(element(index));

    // The folders read so far keep their nodes where they stay in this folder.
    std::unordered_map<const void *, std::unique_ptr<Node>> kept;
    for (std::unique_ptr<Node> &slot : node->folders) {
        if (slot)
            kept.emplace(nodeKey(slot->element), std::move(slot));
    }
    node->populated = false;
    populated(node);
    for (int row = 0; row < node->children.size(); ++row) {
        auto it = kept.find(nodeKey(node->children.at(row)));
        if (it != kept.end()) {
            // Reusing the node keeps everything read below it and the pointers in indexes to its
            // contents. With folders A, B, C reordered to C, A, B, the node of C goes to slot 0
            // and its row changes from 2 to 0.
            it->second->row = row;
            node->folders[row] = std::move(it->second);
            kept.erase(it);
        }
    }
    for (auto &entry : kept) {
        // Moved elsewhere or removed: its node and those below go, but only
        // after the views have let go of them.
        std::vector<Node *> stack { entry.second.get() };
        while (!stack.empty()) {
            Node *gone = stack.back();
            stack.pop_back();
            // A folder that was moved may already have a new node under its new parent, if that
            // parent was refreshed first. The map then points to the new node, and that entry must
            // stay.
            if (m_nodes.value(nodeKey(gone->element)) == gone)
                m_nodes.remove(nodeKey(gone->element));
            for (auto &child : gone->folders) {
                if (child)
                    stack.push_back(child.get());
            }
        }
        m_retired.push_back(std::move(entry.second));
    }

    QModelIndexList after;
    after.reserve(before.size());
    // The two lists must correspond position by position. An entry that moved gets its new index,
    // and one that is gone gets an invalid index, which drops it from the views' selection.
    for (int i = 0; i < before.size(); ++i)
        after.append(indexOf(elements.at(i), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void EditorModel::entryChanged(const QDomElement &entry)
{
    const QModelIndex index = indexOf(entry);
    if (index.isValid())
        Q_EMIT dataChanged(index, index.sibling(index.row(), ColumnCount - 1));
}

// Swaps the element behind a row when an edit put a new element in place of the old one. The row
// itself stays, so the views need only repaint it.
void EditorModel::entryReplaced(const QDomElement &before, const QDomElement &after)
{
    const QModelIndex index = indexOf(before);
    // The old element can't be located once it has no parent in the document; the folder of the
    // new one is then read again as a whole.
    if (!index.isValid()) {
        folderChanged(after.parentNode().toElement());
        return;
    }
    Node *parentNode = static_cast<Node *>(index.internalPointer());
    parentNode->children[index.row()] = after;
    // The table is keyed by identity and still lists the old element; emptied, it is rebuilt at
    // the next lookup.
    parentNode->rows.clear();
    Q_EMIT dataChanged(index, index.sibling(index.row(), ColumnCount - 1));
}

// Needed when the manager's document itself may have been replaced, since the nodes hold elements
// of the earlier one. All indexes become invalid, so views lose selection and expansion, unlike
// with folderChanged.
void EditorModel::reload()
{
    beginResetModel();
    clearNodes();
    if (!m_filter.isEmpty()) {
        const QString text = m_filter;
        m_filter.clear();
        m_matches.clear();
        m_visible.clear();
        m_filter = text;
        search(rootElement(), QStringMatcher(text, Qt::CaseInsensitive));
    }
    endResetModel();
}

namespace {

// The text of a title or comment element: its single text node as it is
// stored, without building a new string; any other content through text().
QString storedText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    if (first.isText() && first.nextSibling().isNull())
        return first.nodeValue();
    return element.text();
}

} // namespace

// True if the text occurs in the address, title or comment of this one entry; for a folder the
// entries inside it are not looked at. The text has to lie within a single field and can't run
// from the title into the comment.
bool EditorModel::matches(const QDomElement &entry, const QStringMatcher &matcher) const
{
    static const QString title = QStringLiteral("title");
    static const QString desc = QStringLiteral("desc");
    static const QString href = QStringLiteral("href");
    if (matcher.indexIn(entry.attribute(href)) >= 0)
        return true;
    // One pass over the entry's own elements finds its title and comment.
    for (QDomElement child = entry.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if ((tag == title || tag == desc) && matcher.indexIn(storedText(child)) >= 0)
            return true;
        if (isEntry(child))
            break; // a folder's entries follow its own elements
    }
    return false;
}

// Runs visit over all pieces and joins what it found. Part p takes pieces p, p + threads, p + 2 *
// threads and so on, which spreads neighbouring large folders over the threads. With 4 threads,
// part 1 gets pieces 1, 5, 9. The result is therefore grouped by part and not in document order.
template<typename List, typename Visit>
QVector<QDomElement> EditorModel::inParallel(const List &pieces, const Visit &visit) const
{
    // idealThreadCount() can return -1 when the number of cores is unknown; the bound turns that
    // into one thread.
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    std::vector<QVector<QDomElement>> found(threads);
    auto work = [&](int part) {
        // Each part appends only to its own vector, so no lock is needed. visit runs on several
        // threads at once and must not change the model or the document.
        for (int i = part; i < pieces.size(); i += threads)
            visit(pieces.at(i), found[part]);
    };
    // Below four pieces per thread, starting threads isn't worth it, and the same parts run one
    // after another in the caller.
    if (pieces.size() >= threads * 4) {
        std::vector<std::unique_ptr<QThread>> workers;
        for (int part = 1; part < threads; ++part) {
            workers.emplace_back(QThread::create(work, part));
            workers.back()->start();
        }
        work(0);
        // Every worker must have finished before the results are joined and before the locals that
        // work refers to go out of scope.
        for (auto &worker : workers)
            worker->wait();
    } else {
        for (int part = 0; part < threads; ++part)
            work(part);
    }
    QVector<QDomElement> result;
    for (const QVector<QDomElement> &part : found)
        result += part;
    return result;
}

// Adds the matches below root to m_matches; callers empty that list first. Neither the root itself
// nor separators are ever matched.
void EditorModel::search(const QDomElement &root, const QStringMatcher &text)
{
    // Reading a document that nobody changes meanwhile is safe from several
    // threads: a large collection is split into pieces searched at once. The
    // order of the matches is of no account.
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    QList<QDomElement> pieces = entries(root);
    // Folders are replaced by their entries until there are eight pieces per thread, for instance
    // 64 with 8 threads, so that one huge folder doesn't keep a single thread busy alone. Three
    // rounds are the limit, as a small or narrow tree may never reach that number.
    for (int round = 0; round < 3 && pieces.size() < threads * 8; ++round) {
        QList<QDomElement> finer;
        for (const QDomElement &piece : qAsConst(pieces)) {
            if (piece.tagName() != tagFolder) {
                finer.append(piece);
                continue;
            }
            // The folder drops out of the list here, so it has to be tested now; a folder still in
            // the list at the end is tested by the thread that walks it.
            if (matches(piece, text))
                m_matches.append(piece);
            finer += entries(piece);
        }
        pieces = finer;
    }
    m_matches
        += inParallel(pieces, [this, &text](const QDomElement &piece, QVector<QDomElement> &found) {
               if (piece.tagName() == tagSeparator)
                   return;
               if (matches(piece, text))
                   found.append(piece);
               if (piece.tagName() == tagFolder)
                   walk(piece, text, found);
           });
}

// Collects matches at any depth below a folder, but not the folder itself, which the caller tests.
// It writes only to the list it is given, so several walks can run at once.
void EditorModel::walk(
    const QDomElement &folder, const QStringMatcher &text, QVector<QDomElement> &found) const
{
    for (QDomElement child = folder.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == tagBookmark) {
            if (matches(child, text))
                found.append(child);
        } else if (tag == tagFolder) {
            if (matches(child, text))
                found.append(child);
            walk(child, text, found);
        }
    }
}

void EditorModel::setFilterText(const QString &rawText)
{
    const QString text = rawText.trimmed();
    if (text == m_filter)
        return;
    beginResetModel();
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    // If the old text was "git" and the new one is "github", whatever contains the new also
    // contains the old, so testing the earlier matches is enough. Shortening or changing the text
    // needs a full search.
    if (!text.isEmpty() && !m_filter.isEmpty() && text.contains(m_filter, Qt::CaseInsensitive)) {
        // A longer text matches only among what matched before.
        m_matches = inParallel(
            m_matches, [this, &matcher](const QDomElement &el, QVector<QDomElement> &found) {
                if (matches(el, matcher))
                    found.append(el);
            });
    } else {
        m_matches.clear();
        if (!text.isEmpty())
            search(rootElement(), matcher);
    }
    m_filter = text;
    m_visible.clear();
    const void *rootKey = nodeKey(rootElement());
    for (const QDomElement &el : qAsConst(m_matches)) {
        // Ancestors are made visible so that a match deep in the tree can be reached. The climb
        // stops at a node already in the set, because its ancestors were added along with it; many
        // matches in one folder thus climb the shared path once.
        for (QDomNode up = el; !up.isNull(); up = up.parentNode()) {
            const void *key = nodeKey(up);
            if (key == rootKey || m_visible.contains(key))
                break;
            m_visible.insert(key);
        }
    }
    // Only after m_filter and m_visible are final, since the new nodes choose their rows by them
    // when they are read.
    clearNodes();
    endResetModel();
}

// Records the result under the address and repaints just the status cell of the given bookmarks.
// Those the filter hides have no index and are skipped.
void EditorModel::setLinkStatus(
    const QString &href, const QString &status, const QList<QDomElement> &shownAt)
{
    m_status.insert(href, status);
    for (const QDomElement &el : shownAt) {
        const QModelIndex index = indexOf(el, Status);
        if (index.isValid())
            Q_EMIT dataChanged(index, index);
    }
}
