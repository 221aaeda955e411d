/*
 * Gives each folder and bookmark element of a DOM a distinct id, reads them into a tree keyed by
 * those ids, and later rewrites the same DOM to match a merged tree. The constructor fills the map
 * from id to element that apply() uses to find what is already there, and both draw new ids from
 * one counter. apply() walks the merged tree down from the root, puts each changed folder in
 * order, and only then removes the elements it did not reach. QDomElement copies refer to the same
 * node, so an edit through a copy changes the document itself.
 */
#include "velsynclocal_p.h"

#include "velbookmark.h"
#include "velxbelnames_p.h"

#include <QDomDocument>
#include <QSet>

namespace {

const QString idAttribute = QLatin1String(VelXbel::Id);
const QString hrefAttribute = QLatin1String(VelXbel::Href);
const QString titleTag = QLatin1String(VelXbel::Title);
const QString folderTag = QLatin1String(VelXbel::Folder);
const QString bookmarkTag = QLatin1String(VelXbel::Bookmark);

bool isSynced(const QDomNode &node)
{
    if (!node.isElement())
        return false;
    const QString name = node.nodeName();
    return name == folderTag || name == bookmarkTag;
}

} // namespace

namespace {

// "s12" gives 12. An id without the "s", or with no valid number after it, gives 0, which never
// raises the highest number.
qint64 localNumber(const QString &id)
{
    return id.startsWith(QLatin1Char('s')) ? QStringView(id).mid(1).toLongLong() : 0;
}

} // namespace

VelSyncLocal::VelSyncLocal(const QDomElement &root, const QStringList &usedIds)
    : m_root(root)
{
    for (const QString &id : usedIds)
        m_highestLocal = qMax(m_highestLocal, localNumber(id));
    m_elements.insert(VelSyncTree::rootId(), root);
    QVector<QDomElement> withoutId;
    QVector<QDomElement> stack { root };
    // Local ids are collected first, so that new ones never repeat one.
    for (int i = 0; i < stack.size(); ++i) {
        // This is a copy because appending to stack below may move its contents.
        const QDomElement folder = stack.at(i);
        for (QDomElement child = folder.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!isSynced(child))
                continue;
            const QString id = child.attribute(idAttribute);
            // The walk goes level by level, so of two entries with the same id the one nearer the
            // root keeps it, even if the other comes first in the document. The root's own id is
            // reserved too.
            if (id.isEmpty() || id == VelSyncTree::rootId() || m_elements.contains(id)) {
                withoutId.append(child);
            } else {
                m_elements.insert(id, child);
                m_highestLocal = qMax(m_highestLocal, localNumber(id));
            }
            if (child.nodeName() == folderTag)
                stack.append(child);
        }
    }
    for (QDomElement element : qAsConst(withoutId)) {
        const QString id = newLocalId();
        element.setAttribute(idAttribute, id);
        m_elements.insert(id, element);
        m_idsAdded = true;
    }
    // The tree, in document order.
    QVector<QPair<QDomElement, QString>> folders { { root, VelSyncTree::rootId() } };
    while (!folders.isEmpty()) {
        const auto folder = folders.takeLast();
        // The root's entry is created here; a subfolder's was inserted when its parent was read.
        VelSyncEntry &parent = m_tree.entries[folder.second];
        for (QDomElement child = folder.first.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!isSynced(child))
                continue;
            VelSyncEntry entry;
            const QString id = child.attribute(idAttribute);
            entry.parent = folder.second;
            entry.title = child.firstChildElement(titleTag).text();
            if (child.nodeName() == folderTag) {
                entry.kind = VelSyncEntry::Folder;
                folders.append({ child, id });
            } else {
                entry.href = child.attribute(hrefAttribute);
            }
            parent.children.append(id);
            m_tree.entries.insert(id, entry);
        }
    }
}

// The counter goes up before it is used: with a highest id of s7 the next two are s8 and s9.
QString VelSyncLocal::newLocalId()
{
    return QLatin1Char('s') + QString::number(++m_highestLocal);
}

QDomElement VelSyncLocal::elementFor(
    const QString &key, const VelSyncEntry &entry, QHash<QString, QString> *localIdOf)
{
    // An unknown key yields an empty id, which m_elements never holds, so the element is null. A
    // kind mismatch also gets a new element, since a bookmark cannot turn into a folder; key is
    // then mapped to the new id.
    QDomElement element = m_elements.value(localIdOf->value(key));
    if (element.isNull()
        || (entry.kind == VelSyncEntry::Folder) != (element.nodeName() == folderTag)) {
        element = m_root.ownerDocument().createElement(
            entry.kind == VelSyncEntry::Folder ? folderTag : bookmarkTag);
        const QString id = newLocalId();
        element.setAttribute(idAttribute, id);
        m_elements.insert(id, element);
        localIdOf->insert(key, id);
    }
    if (entry.kind == VelSyncEntry::Bookmark && element.attribute(hrefAttribute) != entry.href)
        element.setAttribute(hrefAttribute, entry.href);
    // A missing title and an empty one have the same text, so absence is tested first.
    if (element.firstChildElement(titleTag).isNull()) {
        QDomElement title = m_root.ownerDocument().createElement(titleTag);
        title.appendChild(m_root.ownerDocument().createTextNode(entry.title));
        element.insertBefore(title, element.firstChild());
    } else if (element.firstChildElement(titleTag).text() != entry.title) {
        VelBookmark(element).setFullText(entry.title);
    }
    return element;
}

// Puts the synced children of folder in the given order. Whatever else the
// folder holds (its title, metadata, separators) keeps its place: each
// separator stays after the entry it followed.
void VelSyncLocal::arrange(QDomElement folder, const QVector<QDomElement> &children)
{
    QVector<QDomElement> current;
    for (QDomElement child = folder.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isSynced(child))
            current.append(child);
    }
    // Elements compare equal only if they are the same node, so a match means the same entries in
    // the same order, and nothing has to move.
    if (current == children)
        return;
    const QSet<QString> staying = [&] {
        QSet<QString> ids;
        for (const QDomElement &child : children)
            ids.insert(child.attribute(idAttribute));
        return ids;
    }();
    QHash<QString, QVector<QDomNode>> trailing;
    QString owner;
    bool leading = true;
    for (QDomNode node = folder.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (isSynced(node)) {
            const QString id = node.toElement().attribute(idAttribute);
            // An entry that leaves the folder does not become owner, so a separator behind it goes
            // to the staying entry before it. Nodes ahead of the first staying entry are not
            // collected and stay in front.
            if (staying.contains(id)) {
                owner = id;
                leading = false;
            }
        } else if (!leading) {
            trailing[owner].append(node);
        }
    }
    for (const QDomElement &child : children) {
        // appendChild() moves a node that already has a parent, which also brings in entries from
        // other folders. With title, A, separator, B and the wanted order B, A, the result is
        // title, B, A, separator.
        folder.appendChild(child);
        for (const QDomNode &node : trailing.value(child.attribute(idAttribute)))
            folder.appendChild(node);
    }
}

// merged must hold the root and an entry for each key in its children lists, as the lookups are
// not checked.
void VelSyncLocal::apply(
    const VelSyncTree &merged, QHash<QString, QString> *localIdOf, const VelSyncTree &current)
{
    localIdOf->insert(VelSyncTree::rootId(), VelSyncTree::rootId());
    // The root counts as kept from the start; otherwise the cleanup below would take it out of the
    // document.
    QSet<QString> kept { VelSyncTree::rootId() };
    QVector<QPair<QString, QDomElement>> folders { { VelSyncTree::rootId(), m_root } };
    while (!folders.isEmpty()) {
        const auto folder = folders.takeLast();
        const VelSyncEntry &entry = merged.entries.find(folder.first).value();
        // Only what differs from the collection is touched.
        const auto before = current.entries.constFind(folder.first);
        const bool sameOrder
            = before != current.entries.constEnd() && before->children == entry.children;
        QVector<QDomElement> children;
        if (!sameOrder)
            children.reserve(entry.children.size());
        for (const QString &key : entry.children) {
            const VelSyncEntry &child = merged.entries.find(key).value();
            const auto known = current.entries.constFind(key);
            QString id = localIdOf->value(key);
            QDomElement element;
            if (known != current.entries.constEnd() && known->sameContent(child) && !id.isEmpty())
                element = m_elements.value(id);
            if (element.isNull()) {
                element = elementFor(key, child, localIdOf);
                // elementFor() may have assigned a new id, so it is read again before it is marked
                // as kept.
                id = localIdOf->value(key);
            }
            kept.insert(id);
            if (!sameOrder)
                children.append(element);
            if (child.kind == VelSyncEntry::Folder)
                folders.append({ key, element });
        }
        if (!sameOrder)
            arrange(folder.second, children);
    }
    // This runs after all folders are arranged, so an entry moved out of a deleted folder already
    // sits in its new place and is not lost with it.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        QDomNode parent = it->parentNode();
        if (!parent.isNull())
            parent.removeChild(it.value());
        it = m_elements.erase(it);
    }
    // Keys whose local id did not survive are dropped, so the map names only ids that are still in
    // the collection.
    for (auto it = localIdOf->begin(); it != localIdOf->end();) {
        if (kept.contains(it.value()))
            ++it;
        else
            it = localIdOf->erase(it);
    }
}
