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
/// and every accessor reads or writes the DOM at once.
class VELBOOKMARKS_EXPORT VelBookmark
{
public:
    enum MetaDataOverwriteMode {
        ReplaceExisting = 0,
        KeepExisting = 1,
    };

    class List;

    /// Folders nested deeper than this are never built or read: Qt's DOM code
    /// recurses over the tree and would exhaust the stack long before memory.
    static constexpr int MaxNestingDepth = 1000;

    VelBookmark();
    VelBookmark(const QDomElement &element);

    bool isNull() const;
    bool isGroup() const;
    bool isSeparator() const;
    bool hasParent() const;
    VelBookmarkGroup parentGroup() const;
    VelBookmarkGroup toGroup() const;
    QDomElement internalElement() const;

    bool operator==(const VelBookmark &other) const;
    bool operator!=(const VelBookmark &other) const { return !operator==(other); }

    QString text() const;
    QString fullText() const;
    void setFullText(const QString &text);
    QString description() const;
    void setDescription(const QString &text);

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

    QString icon() const;
    void setIcon(const QString &iconName);
    QString mimeType() const;
    void setMimeType(const QString &mimeType);

    bool showInToolbar() const;
    void setShowInToolbar(bool show);

    /// Addresses.
    QString address() const;
    int positionInParent() const;
    static QString parentAddress(const QString &address);
    static int positionInParent(const QString &address);
    static QString nextAddress(const QString &address);
    static QString previousAddress(const QString &address);
    static QString commonParent(const QString &first, const QString &second);

    /// Metadata.
    QDomNode metaData(const QString &owner, bool create) const;
    QString metaDataItem(const QString &key) const;
    void setMetaDataItem(
        const QString &key, const QString &value, MetaDataOverwriteMode mode = ReplaceExisting);
    void updateAccessMetadata();

    /// Clipboard and drag data.
    void populateMimeData(QMimeData *mimeData) const;

    static VelBookmark standaloneBookmark(
        const QString &text, const QUrl &url, const QString &icon);

protected:
    QDomElement element;
};

/// A list of bookmarks with its clipboard and drag form.
class VELBOOKMARKS_EXPORT VelBookmark::List : public QList<VelBookmark>
{
public:
    List();

    void populateMimeData(QMimeData *mimeData) const;
    static bool canDecode(const QMimeData *mimeData);
    static QStringList mimeDataTypes();
    /// document receives the parsed "application/x-xbel" fragment and must
    /// outlive the returned bookmarks when that format was used.
    static VelBookmark::List fromMimeData(const QMimeData *mimeData, QDomDocument &document);
};

Q_DECLARE_TYPEINFO(VelBookmark, Q_MOVABLE_TYPE);

#endif
