/*
 * Reads and edits single entries of an XBEL tree directly in the DOM, with no cache beside it.
 * Title and description are child elements and the URL is an attribute, while icon, MIME type,
 * toolbar flag and visit data lie in metadata blocks below "info", told apart by their owner. Two
 * lookups carry most of this: one finds or creates a child by tag, the other a metadata block by
 * owner. Asked not to create, they answer a missing node with a null one, which QDom accepts in
 * further calls, so getters chain lookups without checks and end with an empty value. Addresses
 * are not stored but counted from the tree when asked for.
 */
#include "velbookmark.h"
#include "velbookmarkgroup.h"
#include "velstringhandler.h"
#include "velurltext_p.h"
#include "velxbelnames_p.h"
#include "velxmlguard_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMimeDatabase>

namespace {

const QString tagXbel = QLatin1String(VelXbel::Xbel);
const QString tagFolder = QLatin1String(VelXbel::Folder);
const QString tagSeparator = QLatin1String(VelXbel::Separator);
const QString tagTitle = QLatin1String(VelXbel::Title);
const QString tagDesc = QLatin1String(VelXbel::Desc);
const QString tagInfo = QLatin1String(VelXbel::Info);
const QString tagMetadata = QLatin1String(VelXbel::Metadata);
const QString attrOwner = QStringLiteral("owner");

// The first direct child node named tag; created as the last child when asked.
QDomNode findOrCreateChild(const QDomNode &parent, const QString &tag, bool create)
{
    if (parent.isNull())
        return QDomNode();
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // nodeName() includes the prefix, so "bookmark:icon" is found under exactly that spelling.
        if (child.nodeName() == tag)
            return child;
    }
    if (!create)
        return QDomNode();
    // appendChild() is not const, hence the copy; it shares the node, so the child lands in the
    // real tree.
    QDomNode node = parent;
    return node.appendChild(parent.ownerDocument().createElement(tag));
}

QString textWithoutLineFeeds(const QDomElement &element, const QString &tag)
{
    const QDomNode child = findOrCreateChild(element, tag, false);
    if (child.isNull())
        return QString();
    // text() joins the text of the whole subtree, so a title split over several nodes is read in
    // full. "News\nSport" comes out as "News Sport".
    QString text = child.toElement().text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void setChildText(QDomElement &element, const QString &tag, const QString &text)
{
    if (element.isNull())
        return;
    QDomNode child = findOrCreateChild(element, tag, true);
    // A new or empty element has no text node to write to, so an empty one is added first and both
    // cases continue the same way.
    if (!child.hasChildNodes())
        child.appendChild(element.ownerDocument().createTextNode(QString()));
    QDomText textNode = child.firstChild().toText(); // CDATA sections are text nodes too
    if (!textNode.isNull())
        textNode.setData(text);
}

} // namespace

VelBookmark::VelBookmark() = default;

VelBookmark::VelBookmark(const QDomElement &element)
    : element(element)
{ }

bool VelBookmark::isNull() const
{
    return element.isNull();
}

bool VelBookmark::isGroup() const
{
    // A null element has an empty tag name, so a null handle is neither a folder nor a separator.
    const QString tag = element.tagName();
    return tag == tagFolder || tag == tagXbel;
}

bool VelBookmark::isSeparator() const
{
    return element.tagName() == tagSeparator;
}

bool VelBookmark::hasParent() const
{
    // The parent of the root is the document, which is not an element.
    return element.parentNode().isElement();
}

VelBookmarkGroup VelBookmark::parentGroup() const
{
    // For the root, toElement() on the document gives a null element and so a null group.
    return VelBookmarkGroup(element.parentNode().toElement());
}

VelBookmarkGroup VelBookmark::toGroup() const
{
    return VelBookmarkGroup(element);
}

QDomElement VelBookmark::internalElement() const
{
    return element;
}

bool VelBookmark::operator==(const VelBookmark &other) const
{
    // Compares node identity, not content: two bookmarks with the same title and URL are different
    // entries.
    return element == other.element;
}

QString VelBookmark::text() const
{
    return VelStringHandler::csqueeze(fullText(), 40);
}

QString VelBookmark::fullText() const
{
    if (isSeparator())
        return QCoreApplication::translate(
            "VelBookmark", "--- separator ---", "Bookmark separator");
    return textWithoutLineFeeds(element, tagTitle);
}

void VelBookmark::setFullText(const QString &text)
{
    setChildText(element, tagTitle, text);
}

QString VelBookmark::description() const
{
    if (isSeparator())
        return QString();
    return textWithoutLineFeeds(element, tagDesc);
}

void VelBookmark::setDescription(const QString &text)
{
    setChildText(element, tagDesc, text);
}

QUrl VelBookmark::url() const
{
    const QString href = element.attribute(QStringLiteral("href"));
    if (href.isEmpty())
        return QUrl();
    return VelUrlText::fromText(href);
}

void VelBookmark::setUrl(const QUrl &url)
{
    if (!element.isNull())
        element.setAttribute(QStringLiteral("href"), url.toString());
}

QString VelBookmark::urlText() const
{
    return element.attribute(QStringLiteral("href"));
}

void VelBookmark::setUrlText(const QString &text)
{
    if (!element.isNull())
        element.setAttribute(QStringLiteral("href"), text);
}

// Tries the sources in a fixed order: the metadata block, the old "icon" attribute, the kind of
// entry, then the MIME type. The first that gives a name wins.
QString VelBookmark::icon() const
{
    QString name;
    const QDomNode block = metaData(DesktopBookmarkOwnerUri, false);
    const QDomNode iconElement = findOrCreateChild(block, QStringLiteral("bookmark:icon"), false);
    if (!iconElement.isNull())
        name = iconElement.toElement().attribute(QStringLiteral("name"));
    if (name.isEmpty())
        name = element.attribute(QStringLiteral("icon"));

    // These two names are translated on reading, whichever source they came from; what is stored
    // stays unchanged.
    if (name == QLatin1String("www"))
        return QStringLiteral("internet-web-browser");
    if (name == QLatin1String("bookmark_folder"))
        return QStringLiteral("folder-bookmarks");
    if (!name.isEmpty())
        return name;

    if (isGroup())
        return QStringLiteral("folder-bookmarks");
    if (isSeparator())
        return QStringLiteral("edit-clear");
    // Without this a null handle would go on to ask the MIME database about an empty URL.
    if (element.isNull())
        return QString();

    const QMimeDatabase db;
    const QString type = mimeType();
    // A stored type goes before a guess from the URL. A stored name the database does not know
    // gives an invalid type, and so no icon; the URL is not tried then.
    const QMimeType mime = type.isEmpty() ? db.mimeTypeForUrl(url()) : db.mimeTypeForName(type);
    if (mime.isValid())
        return mime.iconName();
    return QString();
}

void VelBookmark::setIcon(const QString &iconName)
{
    if (element.isNull())
        return;
    QDomNode block = metaData(DesktopBookmarkOwnerUri, true);
    QDomElement iconElement
        = findOrCreateChild(block, QStringLiteral("bookmark:icon"), true).toElement();
    iconElement.setAttribute(QStringLiteral("name"), iconName);
    VelXmlText::declarePrefix(iconElement, QStringLiteral("bookmark"), DesktopBookmarkNamespaceUri);
    // icon() falls back to this attribute when the metadata name is empty. If it stayed,
    // setIcon("") on an entry with icon="www" would still show the web browser icon.
    if (!element.attribute(QStringLiteral("icon")).isEmpty())
        element.removeAttribute(QStringLiteral("icon"));
}

QString VelBookmark::mimeType() const
{
    const QDomNode block = metaData(MimeInfoNamespaceUri, false);
    const QDomNode mime = findOrCreateChild(block, QStringLiteral("mime:mime-type"), false);
    return mime.toElement().attribute(QStringLiteral("type"));
}

void VelBookmark::setMimeType(const QString &mimeType)
{
    if (element.isNull())
        return;
    QDomNode block = metaData(MimeInfoNamespaceUri, true);
    QDomElement mime = findOrCreateChild(block, QStringLiteral("mime:mime-type"), true).toElement();
    mime.setAttribute(QStringLiteral("type"), mimeType);
    VelXmlText::declarePrefix(mime, QStringLiteral("mime"), MimeInfoNamespaceUri);
}

// Although const, this may change the document. With showintoolbar="yes" on the element, the first
// call removes the attribute, stores "yes" in the metadata and returns true; later calls find just
// the metadata. Nothing is saved here.
bool VelBookmark::showInToolbar() const
{
    const QString legacy = QStringLiteral("showintoolbar");
    if (element.hasAttribute(legacy)) {
        // Move the old attribute into the library's metadata block.
        const bool show = element.attribute(legacy) == QLatin1String("yes");
        VelBookmark self(element); // a handle on the same element
        self.element.removeAttribute(legacy);
        self.setShowInToolbar(show);
    }
    return metaDataItem(QStringLiteral("showintoolbar")) == QLatin1String("yes");
}

void VelBookmark::setShowInToolbar(bool show)
{
    setMetaDataItem(QStringLiteral("showintoolbar"),
        show ? QStringLiteral("yes") : QStringLiteral("no"), ReplaceExisting);
}

// For the second entry of the fourth top-level folder the walk collects 1, then 3, and the last
// loop writes them backwards as "/3/1". The root never enters the walk and gives "". Each level
// counts siblings, so the cost grows with depth and folder size.
QString VelBookmark::address() const
{
    // Walk up to the root first, then write the positions from the top down;
    // no recursion, so any depth works.
    QVector<int> positions;
    QDomElement current = element;
    bool detached = false;
    while (current.tagName() != tagXbel) {
        // No parent at all: a null handle gives "ERROR", and the second entry of a folder outside
        // any tree gives "ERROR/1".
        if (current.parentNode().isNull()) {
            detached = true;
            break;
        }
        const VelBookmark node(current);
        const VelBookmarkGroup parent = node.parentGroup();
        // Added before the null check below, so an element right under a document, but not the
        // root tag, gives "ERROR/-1".
        positions.append(parent.indexOf(node));
        if (parent.isNull()) {
            detached = true; // the parent is the document: the null group's address
            break;
        }
        current = parent.internalElement();
    }
    QString result;
    if (detached)
        result = QStringLiteral("ERROR");
    for (int i = positions.size() - 1; i >= 0; --i)
        result += QLatin1Char('/') + QString::number(positions.at(i));
    return result;
}

int VelBookmark::positionInParent() const
{
    return parentGroup().indexOf(*this);
}

QString VelBookmark::parentAddress(const QString &address)
{
    const int slash = address.lastIndexOf(QLatin1Char('/'));
    // Without a slash there is nothing to cut: "" and "ERROR" come back unchanged. "/3" gives "",
    // the root.
    if (slash < 0)
        return address;
    return address.left(slash);
}

int VelBookmark::positionInParent(const QString &address)
{
    const int slash = address.lastIndexOf(QLatin1Char('/'));
    // Without a slash the whole text is converted, so "" and "ERROR" both give 0, as does a first
    // entry.
    return address.midRef(slash + 1).toInt();
}

QString VelBookmark::nextAddress(const QString &address)
{
    // Pure text work: the result may name a place where no entry exists, so the caller has to look
    // it up.
    return parentAddress(address) + QLatin1Char('/')
        + QString::number(positionInParent(address) + 1);
}

QString VelBookmark::previousAddress(const QString &address)
{
    const int position = positionInParent(address);
    // The empty result is also the root's address, so callers must test for it before looking it
    // up.
    if (position == 0)
        return QString();
    return parentAddress(address) + QLatin1Char('/') + QString::number(position - 1);
}

QString VelBookmark::commonParent(const QString &first, const QString &second)
{
    const QLatin1String error("ERROR");
    if (first == error || second == error)
        return error;
    // The added slash lets an address count as its own folder: "/3" and "/3/1" become "/3/" and
    // "/3/1/", agree up to the slash at index 2 and give "/3". Without it the last common slash
    // would be the first one and the result "". It also keeps "/1" and "/12" apart, whose result
    // is "".
    const QString a = first + QLatin1Char('/');
    const QString b = second + QLatin1Char('/');
    const int length = qMin(a.size(), b.size());
    int lastSlash = 0;
    for (int i = 0; i < length && a.at(i) == b.at(i); ++i) {
        if (a.at(i) == QLatin1Char('/'))
            lastSlash = i;
    }
    return a.left(lastSlash);
}

QDomNode VelBookmark::metaData(const QString &owner, bool create) const
{
    QDomNode info = findOrCreateChild(element, tagInfo, create);
    if (info.isNull())
        return QDomNode();

    // Only the library's own owner may take over a block without one; for other owners a lookup
    // leaves the tree alone.
    const bool claimable = owner == LibraryOwnerUri;
    QDomElement candidate;
    for (QDomNode child = info.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != tagMetadata)
            continue;
        QDomElement block = child.toElement();
        const QString blockOwner = block.attribute(attrOwner);
        if (blockOwner == owner)
            return block;
        // The search goes on after a candidate is found, because a later block with the exact
        // owner still takes precedence.
        if (claimable && blockOwner.isEmpty())
            candidate = block; // the last ownerless block wins
    }

    if (create && candidate.isNull()) {
        QDomElement block = element.ownerDocument().createElement(tagMetadata);
        info.appendChild(block);
        block.setAttribute(attrOwner, owner);
        return block;
    }
    // A candidate exists only when the library's URI was asked for, so that is the owner written.
    // This happens with create false too: a plain read can thus change the document, after which
    // the block is found by its owner.
    if (!candidate.isNull()) {
        candidate.setAttribute(attrOwner, LibraryOwnerUri);
        return candidate;
    }
    return QDomNode();
}

// The first item with the tag counts, the same one findOrCreateChild() picks when
// setMetaDataItem() writes.
QString VelBookmark::metaDataItem(const QString &key) const
{
    const QDomNode block = metaData(LibraryOwnerUri, false);
    for (QDomElement item = block.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        if (item.tagName() == key)
            return item.text();
    }
    return QString();
}

void VelBookmark::setMetaDataItem(
    const QString &key, const QString &value, MetaDataOverwriteMode mode)
{
    if (element.isNull())
        return;
    const QDomNode block = metaData(LibraryOwnerUri, true);
    // The key becomes an element name, so it must be a valid XML name, without blanks for
    // instance.
    QDomNode item = findOrCreateChild(block, key, true);
    if (!item.hasChildNodes())
        item.appendChild(element.ownerDocument().createTextNode(QString()));
    QDomText text = item.firstChild().toText();
    if (text.isNull())
        return;
    if (mode == KeepExisting) {
        // A freshly made item holds empty text and therefore takes the value in this mode as well.
        if (text.data().isEmpty())
            text.setData(value);
    } else {
        text.setData(value);
    }
}

void VelBookmark::updateAccessMetadata()
{
    if (element.isNull())
        return;
    const QString now
        = QString::number(static_cast<quint32>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
    setMetaDataItem(QStringLiteral("time_added"), now, KeepExisting);
    setMetaDataItem(QStringLiteral("time_visited"), now, ReplaceExisting);

    bool ok = false;
    int count = metaDataItem(QStringLiteral("visit_count")).toInt(&ok);
    // A missing or unreadable count fails to convert and starts again at 1; "7" becomes "8".
    count = ok ? count + 1 : 1;
    setMetaDataItem(QStringLiteral("visit_count"), QString::number(count), ReplaceExisting);
}

void VelBookmark::populateMimeData(QMimeData *mimeData) const
{
    List list;
    list.append(*this);
    list.populateMimeData(mimeData);
}

VelBookmark VelBookmark::standaloneBookmark(
    const QString &text, const QUrl &url, const QString &icon)
{
    // Builds a small tree with a root of its own so that the normal addBookmark() can be used; the
    // new entry is the only one, hence first(). The URL is stored fully encoded there, so a caller
    // that needs the text as written sets it afterwards with setUrlText().
    QDomDocument document(tagXbel);
    QDomElement root = document.createElement(tagXbel);
    document.appendChild(root);
    VelBookmarkGroup group(root);
    group.addBookmark(text, url, icon);
    return group.first();
}
