/*
 * Treats a folder or root element as an ordered list of its direct bookmark, folder and separator
 * children, and changes that list. Title, info and other children share the same parent but are
 * skipped by one common filter. Walking and counting both go through this filter, so the positions
 * found here are the ones that make up addresses. Nothing is cached: an insertion, move or removal
 * shifts the positions of later siblings at once.
 */
#include "velbookmarkgroup.h"
#include "velxbelnames_p.h"

#include <algorithm>

namespace {

// Accepting another tag here would shift positions, and with them the addresses of entries behind
// such an element.
bool isEntryTag(const QString &tag)
{
    return tag == QLatin1String(VelXbel::Bookmark) || tag == QLatin1String(VelXbel::Folder)
        || tag == QLatin1String(VelXbel::Separator);
}

QDomElement appendNewElement(QDomElement &parent, const QString &tag)
{
    QDomElement child = parent.ownerDocument().createElement(tag);
    parent.appendChild(child);
    return child;
}

void appendTitle(QDomElement &parent, const QString &text)
{
    QDomElement title = appendNewElement(parent, QLatin1String(VelXbel::Title));
    // Stored as a text node, so "<" and "&" in a title are escaped when the document is written.
    title.appendChild(parent.ownerDocument().createTextNode(text));
}

} // namespace

VelBookmarkGroup::VelBookmarkGroup() = default;

VelBookmarkGroup::VelBookmarkGroup(const QDomElement &element)
    : VelBookmark(element)
{ }

QDomElement VelBookmarkGroup::nextKnownTag(const QDomElement &start, bool goNext) const
{
    // The start element itself is tested too, so callers wanting a neighbour pass the sibling, not
    // the current entry.
    for (QDomElement e = start; !e.isNull();
         e = goNext ? e.nextSiblingElement() : e.previousSiblingElement()) {
        if (isEntryTag(e.tagName()))
            return e;
    }
    return QDomElement();
}

VelBookmark VelBookmarkGroup::first() const
{
    return VelBookmark(nextKnownTag(element.firstChildElement(), true));
}

VelBookmark VelBookmarkGroup::previous(const VelBookmark &current) const
{
    return VelBookmark(nextKnownTag(current.internalElement().previousSiblingElement(), false));
}

// Looks at the siblings of current, not at this group, so current must still be in the tree: fetch
// the next entry before removing or moving this one.
VelBookmark VelBookmarkGroup::next(const VelBookmark &current) const
{
    return VelBookmark(nextKnownTag(current.internalElement().nextSiblingElement(), true));
}

int VelBookmarkGroup::indexOf(const VelBookmark &child) const
{
    if (element.isNull() || child.isNull())
        return -1;
    // With the children title, bookmark, separator, folder, the folder has index 2: the title is
    // not counted, the separator is.
    int index = 0;
    for (VelBookmark entry = first(); !entry.isNull(); entry = next(entry), ++index) {
        if (entry == child)
            return index;
    }
    return -1;
}

bool VelBookmarkGroup::isOpen() const
{
    // A folder without the attribute counts as closed.
    return element.attribute(QStringLiteral("folded")) == QLatin1String("no");
}

bool VelBookmarkGroup::isToolbarGroup() const
{
    return element.attribute(QStringLiteral("toolbar")) == QLatin1String("yes");
}

QDomElement VelBookmarkGroup::findToolbar() const
{
    // Depth first in document order, with a stack of folders still to look at
    // instead of recursion.
    if (element.isNull())
        return QDomElement();
    QVector<QDomElement> pending { element };
    const QString folderTag = QLatin1String(VelXbel::Folder);
    while (!pending.isEmpty()) {
        // The starting element is tested first, so the result can be this group itself.
        const QDomElement candidate = pending.takeLast();
        if (VelBookmarkGroup(candidate).isToolbarGroup())
            return candidate;
        const int firstChildIndex = pending.size();
        for (QDomElement child = candidate.firstChildElement(folderTag); !child.isNull();
             child = child.nextSiblingElement(folderTag)) {
            pending.append(child);
        }
        // takeLast() works from the end, so children A, B, C are turned into C, B, A: A is taken
        // first, and its own folders go on top, ahead of B.
        std::reverse(pending.begin() + firstChildIndex, pending.end());
    }
    return QDomElement();
}

QList<QUrl> VelBookmarkGroup::groupUrlList() const
{
    QList<QUrl> urls;
    for (VelBookmark entry = first(); !entry.isNull(); entry = next(entry)) {
        // Sub-folders are not entered. A bookmark without a URL still adds an empty QUrl.
        if (!entry.isGroup() && !entry.isSeparator())
            urls.append(entry.url());
    }
    return urls;
}

VelBookmarkGroup VelBookmarkGroup::createNewFolder(const QString &text)
{
    if (element.isNull())
        return VelBookmarkGroup();
    QDomElement folder = appendNewElement(element, QLatin1String(VelXbel::Folder));
    appendTitle(folder, text);
    return VelBookmarkGroup(folder);
}

VelBookmark VelBookmarkGroup::createNewSeparator()
{
    if (element.isNull())
        return VelBookmark();
    return VelBookmark(appendNewElement(element, QLatin1String(VelXbel::Separator)));
}

VelBookmark VelBookmarkGroup::addBookmark(const VelBookmark &bookmark)
{
    // An element that already has a parent is moved here, not copied.
    element.appendChild(bookmark.internalElement());
    return bookmark;
}

VelBookmark VelBookmarkGroup::addBookmark(const QString &text, const QUrl &url, const QString &icon)
{
    if (element.isNull())
        return VelBookmark();
    QDomElement bookmarkElement
        = element.ownerDocument().createElement(QLatin1String(VelXbel::Bookmark));
    // Fully encoded, so a blank in a path is stored as "%20".
    bookmarkElement.setAttribute(QStringLiteral("href"), url.toString(QUrl::FullyEncoded));
    appendTitle(bookmarkElement, text);
    VelBookmark bookmark = addBookmark(VelBookmark(bookmarkElement));
    bookmark.setIcon(icon);
    return bookmark;
}

// With entries A, B, C, moving C after A gives A, C, B; with a null after it becomes the first
// entry: C, A, B.
bool VelBookmarkGroup::moveBookmark(const VelBookmark &bookmark, const VelBookmark &after)
{
    QDomElement moved = bookmark.internalElement();
    if (element.isNull() || moved.isNull())
        return false;
    // A folder moved into itself or below itself would make the tree a cycle.
    for (QDomNode ancestor = element; !ancestor.isNull(); ancestor = ancestor.parentNode()) {
        if (ancestor == moved)
            return false;
    }

    if (!after.isNull()) {
        if (after == bookmark)
            return true;
        // The reference entry has to be a direct child of this group, otherwise nothing is moved.
        if (after.internalElement().parentNode() != element)
            return false;
        return !element.insertAfter(moved, after.internalElement()).isNull();
    }
    // Goes before the first entry rather than the first child, so a title or info in front of the
    // entries keeps its place.
    const VelBookmark firstEntry = first();
    if (firstEntry.isNull())
        return !element.appendChild(moved).isNull();
    if (firstEntry == bookmark)
        return true;
    return !element.insertBefore(moved, firstEntry.internalElement()).isNull();
}

void VelBookmarkGroup::deleteBookmark(const VelBookmark &bookmark)
{
    const QDomElement child = bookmark.internalElement();
    // Entries of other folders, even of sub-folders, are left alone.
    if (element.isNull() || child.isNull() || child.parentNode() != element)
        return;
    // The caller's handle keeps the removed element, which can still be read or added again.
    element.removeChild(child);
}
