#ifndef VELBOOKMARK_H
#define VELBOOKMARK_H

#include <velbookmarks_export.h>

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;
class VelBookmarkGroup;

namespace VelBookmarksPrivate {
/// QLatin1String(const char *) counts with strlen, which not every compiler
/// evaluates at compile time.
template<int N> constexpr QLatin1String latin1Literal(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}
} // namespace VelBookmarksPrivate

/// Owner URI of the Desktop Bookmark Specification's metadata block (the icon).
constexpr QLatin1String DesktopBookmarkOwnerUri
    = VelBookmarksPrivate::latin1Literal("http://freedesktop.org");
/// Namespace of the Shared MIME-info specification; owner of the MIME type block.
constexpr QLatin1String MimeInfoNamespaceUri
    = VelBookmarksPrivate::latin1Literal("http://www.freedesktop.org/standards/shared-mime-info");
/// Namespace of the Desktop Bookmark Specification, bound to the prefix
/// "bookmark" of the icon element and declared on every new root.
constexpr QLatin1String DesktopBookmarkNamespaceUri
    = VelBookmarksPrivate::latin1Literal("http://www.freedesktop.org/standards/desktop-bookmarks");
/// The library's own metadata owner: toolbar flag and access statistics.
constexpr QLatin1String LibraryOwnerUri
    = VelBookmarksPrivate::latin1Literal("http://velbookmarks.org/xbel/metadata");

/// A handle on one element of a bookmark collection: a bookmark, a folder, a
/// separator or the root. It holds nothing but the element; copies share it,
/// and every accessor reads or writes the DOM at once. A null handle (made by
/// the default constructor, or found where there is nothing) is safe to call:
/// its getters return empty values and its setters do nothing.
///
/// Edits change the document only; the manager's
/// VelBookmarkManager::emitChanged() saves them and tells everyone.
///
/// \snippet snippets/integration.cpp edit
/// \ingroup collection
class VELBOOKMARKS_EXPORT VelBookmark
{
public:
    /// What setMetaDataItem() does with a value already stored.
    enum MetaDataOverwriteMode {
        ReplaceExisting = 0, ///< the new value replaces it
        KeepExisting = 1, ///< a stored non-empty value stays
    };

    class List;

    /// Folders nested deeper than this are never built or read: Qt's DOM code
    /// recurses over the tree and would exhaust the stack long before memory.
    static constexpr int MaxNestingDepth = 1000;

    /// A null handle.
    VelBookmark();
    /// A handle on element, which may be null.
    VelBookmark(const QDomElement &element);

    /// \name Kind and place
    //@{
    /// Whether the handle has no element.
    bool isNull() const;
    /// Whether the element is a folder or the collection's root.
    bool isGroup() const;
    /// Whether the element is a separator.
    bool isSeparator() const;
    /// Whether the element has a parent element (false for the root and for
    /// an element outside any tree).
    bool hasParent() const;
    /// The folder that holds this entry; a null group for the root.
    VelBookmarkGroup parentGroup() const;
    /// The same element as a folder handle. Meaningful when isGroup().
    VelBookmarkGroup toGroup() const;
    /// The element itself, for code that needs the DOM.
    QDomElement internalElement() const;
    //@}

    /// Whether both handles are on the same element (two null handles are equal).
    bool operator==(const VelBookmark &other) const;
    /// Whether the handles are on different elements.
    bool operator!=(const VelBookmark &other) const { return !operator==(other); }

    /// \name Title and description
    //@{
    /// fullText() shortened for a menu: at most 40 characters, the middle
    /// replaced by an ellipsis.
    QString text() const;
    /// The title, line breaks turned into blanks; a separator's is a fixed,
    /// translated text. Empty when there is none.
    QString fullText() const;
    /// Sets the title, creating its element when there is none.
    void setFullText(const QString &text);
    /// The description ("desc"), line breaks turned into blanks; empty for a
    /// separator or when there is none.
    QString description() const;
    /// Sets the description, creating its element when there is none.
    void setDescription(const QString &text);
    //@}

    /// \name Address of the page
    //@{
    /// The stored URL parsed as a QUrl; an empty QUrl when none is stored.
    /// A URL that QUrl cannot represent as written, such as a keyword
    /// search "http://%s.example.com/", gives an invalid QUrl: urlText()
    /// still has it.
    QUrl url() const;
    /// Stores url in QUrl's default, pretty-decoded string form.
    void setUrl(const QUrl &url);
    /// The URL exactly as it was stored: as the imported file or the caller
    /// gave it, never parsed and encoded again. A keyword search
    /// ("https://example.com/?q=%s") is substituted in this text, and
    /// exporters and the clipboard write it.
    QString urlText() const;
    /// Stores text as the URL as it stands, without parsing it.
    void setUrlText(const QString &text);
    //@}

    /// \name Icon, type and toolbar
    //@{
    /// The icon's theme name: the one stored, else a folder's, a separator's
    /// or the one of the page's MIME type (from mimeType(), or guessed from
    /// the URL). Empty for a null handle.
    QString icon() const;
    /// Stores iconName in the Desktop Bookmark metadata block.
    void setIcon(const QString &iconName);
    /// The stored MIME type of the page; empty when none is stored.
    QString mimeType() const;
    /// Stores the page's MIME type.
    void setMimeType(const QString &mimeType);
    /// Whether the entry is marked to show in a filtered toolbar. An old
    /// file's "showintoolbar" attribute is moved into the metadata here.
    bool showInToolbar() const;
    /// Marks or unmarks the entry for a filtered toolbar.
    void setShowInToolbar(bool show);
    //@}

    /// \name Addresses
    /// An address names an entry by its positions from the root: "/3/1" is
    /// the second entry of the fourth top-level entry, "" is the root. It
    /// stays valid until the tree changes.
    //@{
    /// This entry's address; "ERROR" followed by what could be counted for
    /// an element outside the collection's tree.
    QString address() const;
    /// The index of this entry among its parent's entries; -1 when it has no parent.
    int positionInParent() const;
    /// The address of the folder holding the entry at address ("/3/1" gives "/3").
    static QString parentAddress(const QString &address);
    /// The last position of address ("/3/1" gives 1).
    static int positionInParent(const QString &address);
    /// The address of the entry after the one at address ("/3/1" gives "/3/2").
    static QString nextAddress(const QString &address);
    /// The address of the entry before the one at address; empty for a first entry.
    static QString previousAddress(const QString &address);
    /// The address of the innermost folder that holds both addresses; "ERROR"
    /// when either is "ERROR".
    static QString commonParent(const QString &first, const QString &second);
    //@}

    /// \name Metadata
    //@{
    /// The "metadata" block of owner in the entry's "info"; created when
    /// create is true and there is none, otherwise null then. For the
    /// library's own owner an ownerless block is claimed.
    QDomNode metaData(const QString &owner, bool create) const;
    /// The text of item key in the library's metadata block; empty when absent.
    QString metaDataItem(const QString &key) const;
    /// Stores value as item key in the library's metadata block, creating
    /// what is missing; with KeepExisting a non-empty stored value stays.
    void setMetaDataItem(
        const QString &key, const QString &value, MetaDataOverwriteMode mode = ReplaceExisting);
    /// Records a visit now: "time_added" (once), "time_visited" and
    /// "visit_count". The caller saves.
    void updateAccessMetadata();
    //@}

    /// Puts this entry on mimeData as VelBookmark::List::populateMimeData() does.
    void populateMimeData(QMimeData *mimeData) const;

    /// A bookmark in a document of its own, outside any collection: for
    /// clipboard data and drags of a page that is not bookmarked.
    static VelBookmark standaloneBookmark(
        const QString &text, const QUrl &url, const QString &icon);

protected:
    /// The element this handle is on.
    QDomElement element;
};

/// A list of bookmarks with its clipboard and drag form.
/// \ingroup collection
class VELBOOKMARKS_EXPORT VelBookmark::List : public QList<VelBookmark>
{
public:
    /// An empty list.
    List();

    /// Puts the bookmarks on mimeData as XBEL ("application/x-xbel"), as a
    /// URL list and as plain text of their URLs as stored.
    void populateMimeData(QMimeData *mimeData) const;
    /// Whether mimeData holds bookmarks in a form fromMimeData() reads.
    static bool canDecode(const QMimeData *mimeData);
    /// The MIME types populateMimeData() writes, most specific first.
    static QStringList mimeDataTypes();
    /// document receives the parsed "application/x-xbel" fragment and must
    /// outlive the returned bookmarks when that format was used.
    static VelBookmark::List fromMimeData(const QMimeData *mimeData, QDomDocument &document);
};

Q_DECLARE_TYPEINFO(VelBookmark, Q_MOVABLE_TYPE);

#endif
