/*
 * Turns edits of a bookmark collection into undoable commands on the manager's DOM tree. The
 * session's edit methods note where nodes are, as a folder address plus an index among that
 * folder's child nodes, and push a command, whose redo the QUndoStack runs at once. Commands look
 * such places up afresh on undo and redo, because the manager may have read the file again into
 * another document. After a change they call changed(), which refreshes the model and lets the
 * manager announce it. A place is only right for the state of the tree it was measured in, so
 * commands depend on running in stack order.
 */
#include "editorcommands.h"

#include "editormodel.h"

#include <velbookmarks.h>

#include <QUndoStack>

#include <algorithm>

namespace {

// Entries leaving their place, arriving at one, or both: an insertion has no
// place before, a removal none after. The nodes are held while out of the
// document.
class RelocateCommand : public QUndoCommand
{
public:
    RelocateCommand(EditorSession *session, const QString &text, QUndoCommand *parent = nullptr)
        : QUndoCommand(text, parent)
        , m_session(session)
    { }

    // The fields decide what happens. With places before, the nodes are taken out of the tree,
    // otherwise they come from m_held. With places after or a target they go in, otherwise they
    // stay in m_held, which is a removal.
    void redo() override
    {
        QList<QDomElement> nodes = m_before.isEmpty() ? m_held : m_session->detach(m_before);
        QList<QDomElement> touched = parentsOf(m_before);
        if (!m_after.isEmpty()) {
            m_session->attach(m_after, nodes);
            m_held.clear();
        } else if (!m_target.isNull()) {
            // The first time: placed before the anchor, then remembered by place.
            for (QDomElement &node : nodes) {
                // adopt() may return an imported copy, so the list entry is overwritten: slotsOf
                // and placed() below need the node that really is in the tree.
                node = m_session->adopt(node);
                // Without an anchor, or with one that no longer sits in the target, the nodes go
                // to the end. Inserting each before the same anchor keeps their order.
                if (m_anchor.isNull() || m_anchor.parentNode() != m_target)
                    m_target.appendChild(node);
                else
                    m_target.insertBefore(node, m_anchor);
            }
            // Measured after all nodes are in, so the indexes fit the finished state. Clearing the
            // target then sends later redos through attach().
            m_after = m_session->slotsOf(nodes);
            m_target = QDomElement();
            m_anchor = QDomElement();
            m_held.clear();
        } else {
            m_held = nodes;
        }
        touched += parentsOf(m_after);
        m_session->changed(touched);
        if (!m_after.isEmpty())
            Q_EMIT m_session->placed(nodes);
    }

    void undo() override
    {
        // Mirrors redo() with the two place lists exchanged. An insertion has no places before, so
        // its nodes move to m_held and wait there for the next redo.
        QList<QDomElement> nodes = m_after.isEmpty() ? m_held : m_session->detach(m_after);
        QList<QDomElement> touched = parentsOf(m_after);
        if (!m_before.isEmpty()) {
            m_session->attach(m_before, nodes);
            m_held.clear();
        } else {
            m_held = nodes;
        }
        touched += parentsOf(m_before);
        m_session->changed(touched);
        if (!m_before.isEmpty())
            Q_EMIT m_session->placed(nodes);
    }

    // Both lists run parallel to the nodes and are in ascending document order, which attach()
    // relies on.
    QList<NodeSlot> m_before;
    QList<NodeSlot> m_after;
    QList<QDomElement> m_held;
    // Target and anchor are used by the first redo only; they are live elements, not places.
    QDomElement m_target;
    QDomElement m_anchor;

private:
    QList<QDomElement> parentsOf(const QList<NodeSlot> &places) const
    {
        QList<QDomElement> folders;
        QString last;
        for (int i = 0; i < places.size(); ++i) {
            // Looks a folder up once for each run of equal addresses: places in /0, /0 and /1 give
            // two folders. An address that returns after another one is listed again, and
            // changed() filters such repeats.
            if (i == 0 || places.at(i).parentAddress != last) {
                last = places.at(i).parentAddress;
                folders.append(m_session->at(last));
            }
        }
        return folders;
    }

    EditorSession *m_session;
};

// One node exchanged for another at the same place: an edited bookmark for
// the one before, or a folder's title element. A null node is no node.
class SwapCommand : public QUndoCommand
{
public:
    // With placed set, the caller has already changed the tree and held is the former node.
    // Otherwise held is the new node, and the first redo puts it in.
    SwapCommand(EditorSession *session, const NodeSlot &slot, const QDomNode &held, bool placed,
        bool entry, const QString &text, QUndoCommand *parent = nullptr)
        : QUndoCommand(text, parent)
        , m_session(session)
        , m_slot(slot)
        , m_held(held)
        , m_skip(placed)
        , m_entry(entry)
    { }

    void redo() override
    {
        // push() calls redo() at once. Swapping then would put the old node back, so the first
        // call only sends the notifications.
        if (m_skip) {
            m_skip = false;
            notify(QDomNode(),
                m_session->childAt(m_session->at(m_slot.parentAddress), m_slot.domIndex));
            return;
        }
        swap();
    }
    void undo() override { swap(); }

private:
    void swap()
    {
        QDomElement parent = m_session->at(m_slot.parentAddress);
        // After a node was taken out, its index belongs to the sibling that moved up. m_present
        // prevents that sibling from being treated as the node to exchange.
        const QDomNode current
            = m_present ? m_session->childAt(parent, m_slot.domIndex) : QDomNode();
        QDomNode incoming = m_held;
        // The held node can come from a document that has since been replaced. The import is a
        // deep copy, and that copy is what goes into the tree.
        if (!incoming.isNull() && incoming.ownerDocument() != parent.ownerDocument())
            incoming = parent.ownerDocument().importNode(incoming, true);
        if (incoming.isNull())
            parent.removeChild(current);
        else if (current.isNull())
            parent.insertBefore(incoming, m_session->childAt(parent, m_slot.domIndex));
        else
            parent.replaceChild(incoming, current);
        // The node that came out is held for the next call, so the same function serves undo and
        // redo.
        m_held = current;
        m_present = !incoming.isNull();
        notify(current, incoming);
    }

    void notify(const QDomNode &before, const QDomNode &after)
    {
        QDomElement parent = m_session->at(m_slot.parentAddress);
        if (m_entry)
            m_session->model()->entryReplaced(before.toElement(), after.toElement());
        else
            m_session->model()->entryChanged(parent);
        // The model has just been told in detail, so the empty list skips folderChanged() and only
        // makes the manager announce a change at the root.
        m_session->changed({});
        if (m_entry)
            Q_EMIT m_session->placed({ after.toElement() });
    }

    EditorSession *m_session;
    NodeSlot m_slot;
    QDomNode m_held;
    bool m_skip;
    bool m_entry;
    bool m_present = true;
};

// A folder's child nodes put into another order.
class ReorderCommand : public QUndoCommand
{
public:
    // The order covers all child nodes of the folder, not only its entries: order[i] is the
    // present index of the node that goes to position i. It has to be a permutation of 0 to size -
    // 1.
    ReorderCommand(EditorSession *session, const QString &folderAddress, const QVector<int> &order,
        const QString &text)
        : QUndoCommand(text)
        , m_session(session)
        , m_folder(folderAddress)
        , m_order(order)
    { }

    void redo() override { apply(m_order); }

    void undo() override
    {
        // For example, {2, 0, 1} turns a, b, c into c, a, b. Its inverse is {1, 2, 0}, which turns
        // c, a, b back into a, b, c.
        QVector<int> inverse(m_order.size());
        for (int i = 0; i < m_order.size(); ++i)
            inverse[m_order.at(i)] = i;
        apply(inverse);
    }

private:
    void apply(const QVector<int> &order)
    {
        QDomElement folder = m_session->at(m_folder);
        // The nodes are collected first because appending changes the sibling links the loop
        // follows.
        QVector<QDomNode> nodes;
        nodes.reserve(order.size());
        for (QDomNode child = folder.firstChild(); !child.isNull(); child = child.nextSibling())
            nodes.append(child);
        if (nodes.size() != order.size())
            return; // the folder is no longer what was sorted
        // appendChild() moves a node that is already in the folder, so after one round the
        // children stand in the new order.
        for (int from : order)
            folder.appendChild(nodes.at(from));
        m_session->changed({ folder });
    }

    EditorSession *m_session;
    QString m_folder;
    QVector<int> m_order;
};

} // namespace

EditorSession::EditorSession(VelBookmarkManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_model(new EditorModel(manager, this))
    , m_stack(new QUndoStack(this))
{
    m_model->editRequested = [this](const QDomElement &entry, int column, const QString &value) {
        setText(entry, column, value);
    };
    m_model->dropRequested
        = [this](const QList<QDomElement> &nodes, const QDomElement &folder, int row, bool moving) {
              if (moving) {
                  move(nodes, folder, row);
              } else {
                  // Without a deep copy the insertion would take the dragged nodes away from their
                  // present place.
                  QList<QDomElement> copies;
                  for (const QDomElement &node : nodes)
                      copies.append(node.cloneNode(true).toElement());
                  insert(copies, folder, row, tr("Drop"));
              }
              return true;
          };
    // Another program saved the file and the manager read it again.
    connect(manager, &VelBookmarkManager::changed, this, &EditorSession::externalChange);
}

EditorSession::~EditorSession() = default;

void EditorSession::externalChange()
{
    m_model->reload();
}

QDomDocument EditorSession::document() const
{
    return rootElement().ownerDocument();
}

QDomElement EditorSession::rootElement() const
{
    // Asked of the manager on each call and not stored, since a stored element would still point
    // into the old document after a reload.
    return m_manager->root().internalElement();
}

QDomElement EditorSession::at(const QString &address) const
{
    if (address.isEmpty() || address == QLatin1String("/"))
        return rootElement();
    return m_manager->findByAddress(address).internalElement();
}

QString EditorSession::addressOf(const QDomElement &element)
{
    QString address;
    QDomElement current = element;
    // Climbs as long as the element is an entry and counts only entries before it, so a title
    // element does not shift positions unless isEntry() accepts it. Anything that is no entry
    // gives an empty address, which at() maps to the root.
    while (!current.isNull() && EditorModel::isEntry(current)) {
        int position = 0;
        for (QDomElement before = current.previousSiblingElement(); !before.isNull();
             before = before.previousSiblingElement()) {
            if (EditorModel::isEntry(before))
                ++position;
        }
        address.prepend(QLatin1Char('/') + QString::number(position));
        current = current.parentNode().toElement();
    }
    return address;
}

QDomNode EditorSession::childAt(const QDomNode &parent, int domIndex) const
{
    // The index counts child nodes of every kind, unlike the positions in an address. Past the end
    // the result is null, which attach() takes as "append".
    QDomNode child = parent.firstChild();
    for (int i = 0; i < domIndex && !child.isNull(); ++i)
        child = child.nextSibling();
    return child;
}

QDomElement EditorSession::adopt(const QDomElement &node) const
{
    QDomDocument doc = document();
    if (node.ownerDocument() == doc)
        return node;
    // The import leaves the original untouched and returns a deep copy, so callers have to go on
    // with the returned element.
    return doc.importNode(node, true).toElement();
}

QList<QDomElement> EditorSession::outermost(const QList<QDomElement> &elements)
{
    QSet<const void *> chosen;
    for (const QDomElement &el : elements)
        chosen.insert(nodeKey(el));
    QList<QDomElement> result;
    QSet<const void *> seen;
    for (const QDomElement &el : elements) {
        if (seen.contains(nodeKey(el)))
            continue;
        seen.insert(nodeKey(el));
        bool inside = false;
        // An entry below another chosen one is left out because it travels with that folder.
        // Taking it out separately would tear it from its parent.
        for (QDomNode up = el.parentNode(); !up.isNull() && !inside; up = up.parentNode())
            inside = chosen.contains(nodeKey(up));
        if (!inside)
            result.append(el);
    }
    // Document order: by the path of positions from the root.
    QHash<const void *, QVector<int>> paths;
    // Paths are computed once per element rather than in each comparison. They compare number by
    // number, so {0, 2} comes before {1}. Document order is what lets attach() restore the places
    // one after another.
    for (const QDomElement &el : qAsConst(result)) {
        QVector<int> path;
        for (QDomNode node = el; !node.parentNode().isNull(); node = node.parentNode()) {
            int position = 0;
            for (QDomNode before = node.previousSibling(); !before.isNull();
                 before = before.previousSibling())
                ++position;
            path.prepend(position);
        }
        paths.insert(nodeKey(el), path);
    }
    std::stable_sort(
        result.begin(), result.end(), [&paths](const QDomElement &a, const QDomElement &b) {
            return paths.value(nodeKey(a)) < paths.value(nodeKey(b));
        });
    return result;
}

QList<NodeSlot> EditorSession::slotsOf(const QList<QDomElement> &nodes) const
{
    // One pass over each parent, however many of its entries are asked for.
    QHash<const void *, QHash<const void *, int>> indexes;
    QHash<const void *, QString> addresses;
    QList<NodeSlot> places;
    places.reserve(nodes.size());
    for (const QDomElement &node : nodes) {
        const QDomNode parent = node.parentNode();
        const void *key = nodeKey(parent);
        // The child indexes and the address of a parent are worked out at its first node and
        // reused for its other nodes.
        auto it = indexes.find(key);
        if (it == indexes.end()) {
            QHash<const void *, int> positions;
            int i = 0;
            for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
                positions.insert(nodeKey(child), i++);
            it = indexes.insert(key, positions);
            addresses.insert(key, addressOf(parent.toElement()));
        }
        places.append({ addresses.value(key), it->value(nodeKey(node)) });
    }
    return places;
}

QList<QDomElement> EditorSession::detach(const QList<NodeSlot> &places)
{
    QList<QDomElement> nodes;
    QList<QDomElement> parents;
    // All nodes are looked up before the first is removed, because the places describe the tree
    // with all of them in it. With b and c of a, b, c, d at 1 and 2, removing b first would make
    // index 2 point to d.
    for (const NodeSlot &slot : places) {
        const QDomElement parent = at(slot.parentAddress);
        parents.append(parent);
        nodes.append(childAt(parent, slot.domIndex).toElement());
    }
    for (int i = 0; i < nodes.size(); ++i)
        parents[i].removeChild(nodes.at(i));
    return nodes;
}

void EditorSession::attach(const QList<NodeSlot> &places, const QList<QDomElement> &nodes)
{
    // Needs the places in ascending order, so that each index is right once the earlier nodes are
    // back. For b at 1 and d at 3, a, c becomes a, b, c, and d then finds no node at 3 and is
    // appended.
    for (int i = 0; i < places.size() && i < nodes.size(); ++i) {
        QDomElement parent = at(places.at(i).parentAddress);
        const QDomElement node = adopt(nodes.at(i));
        const QDomNode before = childAt(parent, places.at(i).domIndex);
        if (before.isNull())
            parent.appendChild(node);
        else
            parent.insertBefore(node, before);
    }
}

void EditorSession::changed(const QList<QDomElement> &folders)
{
    QSet<const void *> done;
    for (const QDomElement &folder : folders) {
        if (folder.isNull() || done.contains(nodeKey(folder)))
            continue;
        done.insert(nodeKey(folder));
        m_model->folderChanged(folder);
    }
    // A single folder is announced as such; none or several are announced as the root. A move
    // within one folder lists it twice and therefore counts as several, though the model refreshes
    // it once.
    VelBookmarkGroup group
        = folders.size() == 1 ? VelBookmarkGroup(folders.first()) : m_manager->root();
    if (group.isNull())
        group = m_manager->root();
    m_manager->emitChanged(group);
}

void EditorSession::insert(
    const QList<QDomElement> &nodes, const QDomElement &folder, int row, const QString &text)
{
    if (nodes.isEmpty() || folder.isNull())
        return;
    auto *command = new RelocateCommand(this, text);
    command->m_held = nodes;
    command->m_target = folder;
    // The row counts entries, while the command needs a node to insert before. A negative row, or
    // one past the last entry, leaves the anchor null and means the end.
    const QList<QDomElement> list = EditorModel::entries(folder);
    if (row >= 0 && row < list.size())
        command->m_anchor = list.at(row);
    m_stack->push(command);
}

void EditorSession::remove(const QList<QDomElement> &elements, const QString &text)
{
    const QList<QDomElement> chosen = outermost(elements);
    if (chosen.isEmpty())
        return;
    auto *command = new RelocateCommand(this, text);
    // With places before and no target, the command is a removal: its redo takes the nodes out and
    // holds them.
    command->m_before = slotsOf(chosen);
    m_stack->push(command);
}

void EditorSession::move(const QList<QDomElement> &elements, const QDomElement &folder, int row)
{
    const QList<QDomElement> chosen = outermost(elements);
    if (chosen.isEmpty() || folder.isNull())
        return;
    auto *command = new RelocateCommand(this, tr("Move"));
    command->m_before = slotsOf(chosen);
    command->m_target = folder;
    // The anchor is the first entry from the row on that does not move itself.
    QSet<const void *> moving;
    for (const QDomElement &el : chosen)
        moving.insert(nodeKey(el));
    const QList<QDomElement> list = EditorModel::entries(folder);
    // The row refers to the list before anything is taken out. Moving a and c of a, b, c, d to row
    // 2 finds c, which moves itself, so d becomes the anchor and the result is b, a, c, d. A
    // negative row skips the loop and means the end.
    for (int i = qMax(0, row); row >= 0 && i < list.size(); ++i) {
        if (!moving.contains(nodeKey(list.at(i)))) {
            command->m_anchor = list.at(i);
            break;
        }
    }
    m_stack->push(command);
}

void EditorSession::replace(
    const QDomElement &entry, const QDomElement &edited, QUndoCommand *parent)
{
    const NodeSlot slot = slotsOf({ entry }).constFirst();
    auto *command = new SwapCommand(this, slot, edited, false, true, tr("Edit"), parent);
    // With a parent, the new command becomes its child and runs with it, so only the caller
    // pushes, and it pushes the parent.
    if (!parent)
        m_stack->push(command);
}

void EditorSession::setText(const QDomElement &entry, int column, const QString &value)
{
    VelBookmark bookmark(entry);
    if (bookmark.isSeparator())
        return;
    if (!bookmark.isGroup()) {
        // A bookmark is exchanged whole for its edited copy.
        VelBookmark edited(entry.cloneNode(true).toElement());
        // The setters work on the copy. The entry in the tree stays as it was, and becomes the
        // node that undo puts back.
        if (column == EditorModel::Title)
            edited.setFullText(value);
        else if (column == EditorModel::Url)
            edited.setUrl(QUrl(value));
        else if (column == EditorModel::Comment)
            edited.setDescription(value);
        else
            return;
        const NodeSlot slot = slotsOf({ entry }).constFirst();
        m_stack->push(new SwapCommand(this, slot, edited.internalElement(), false, true,
            column == EditorModel::Title ? tr("Rename") : tr("Edit")));
        return;
    }
    // A folder keeps its entries: only its title or comment element changes.
    const QString tag
        = column == EditorModel::Title ? QStringLiteral("title") : QStringLiteral("desc");
    if (column != EditorModel::Title && column != EditorModel::Comment)
        return;
    const QDomElement old = entry.firstChildElement(tag);
    // A QDomElement is a handle on the live node, so the old state has to be cloned before the
    // setter runs. A null node records that the folder had no such element.
    const QDomNode kept = old.isNull() ? QDomNode() : old.cloneNode(true);
    if (column == EditorModel::Title)
        bookmark.setFullText(value);
    else
        bookmark.setDescription(value);
    const QDomElement now = entry.firstChildElement(tag);
    NodeSlot slot = slotsOf({ now }).constFirst();
    // The setter has already changed the tree, hence placed is true. The node is not an entry, so
    // the model hears that the folder changed instead of being told of a replaced entry.
    auto *command = new SwapCommand(
        this, slot, kept, true, false, column == EditorModel::Title ? tr("Rename") : tr("Edit"));
    m_stack->push(command);
}

void EditorSession::reorder(
    const QDomElement &folder, const QVector<int> &order, const QString &text)
{
    // Keeps the folder's address instead of the element, so undo and redo find the folder again
    // after the file was reread.
    m_stack->push(new ReorderCommand(this, addressOf(folder), order, text));
}
