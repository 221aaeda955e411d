#ifndef VELBOOKMARKOWNER_H
#define VELBOOKMARKOWNER_H

#include <velbookmarkgroup.h>
#include <velbookmarks_export.h>

#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>
#include <Qt>

class QWidget;
class VelBookmarkDialog;
class VelBookmarkManager;

/// The host application's side of the bookmark menus, actions and dialogs:
/// what its current page is, which pages its tabs show, which commands it
/// wants, and how it opens what the user chose. The host subclasses it and
/// keeps it alive longer than every menu it gives it to; nothing in the library
/// deletes an owner. Only activateBookmark() must be implemented.
///
/// \snippet snippets/integration.cpp owner
/// \ingroup host
class VELBOOKMARKS_EXPORT VelBookmarkOwner
{
public:
    /// A page that could become a bookmark: one per open tab. The values are
    /// fixed at construction; copies share them.
    class VELBOOKMARKS_EXPORT FutureBookmark
    {
    public:
        /// A page titled title at url with the theme icon icon.
        FutureBookmark(const QString &title, const QUrl &url, const QString &icon);
        /// A copy sharing other's values.
        FutureBookmark(const FutureBookmark &other);
        /// Shares other's values.
        FutureBookmark &operator=(const FutureBookmark &other);
        ~FutureBookmark();

        /// The page's title.
        QString title() const;
        /// The page's address.
        QUrl url() const;
        /// The page's theme icon name.
        QString icon() const;

    private:
        class Private;
        QSharedDataPointer<Private> d;
    };

    /// The commands a host may switch off (enableOption()).
    enum BookmarkOption {
        EnableAddBookmark = 0, ///< "Add Bookmark" and "Bookmark Tabs as Folder..."
        EnableEditBookmarks = 1, ///< "Edit Bookmarks..."
    };

    virtual ~VelBookmarkOwner();

    /// \name The current page
    /// What "Add Bookmark" adds. The defaults are empty.
    //@{
    /// The current page's title.
    virtual QString currentPageTitle() const;
    /// The current page's address.
    virtual QUrl currentPageUrl() const;
    /// The current page's theme icon name.
    virtual QString currentPageIcon() const;
    //@}

    /// \name Tabs
    //@{
    /// Whether the host has tabs: "Open Folder in Tabs" is offered only then.
    /// The default is false.
    virtual bool canOpenTabs() const;
    /// The pages of the open tabs, for "Bookmark Tabs as Folder...". The
    /// default is none.
    virtual QList<VelBookmarkOwner::FutureBookmark> openTabsAsBookmarks() const;
    //@}

    /// Whether to offer option's commands; the default offers all.
    virtual bool enableOption(VelBookmarkOwner::BookmarkOption option) const;

    /// \name Opening what the user chose
    //@{
    /// Opens bookmark, chosen with buttons and modifiers (a middle click,
    /// Ctrl or Shift may ask for a new tab or window).
    virtual void activateBookmark(
        const VelBookmark &bookmark, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
        = 0;
    /// Opens every bookmark of folder in tabs; the default does nothing.
    virtual void openFolderinTabs(const VelBookmarkGroup &folder);
    /// Opens bookmark in a new tab; the default activates it with a left click.
    virtual void openInNewTab(const VelBookmark &bookmark);
    /// Opens bookmark in a new window; the default activates it with a left click.
    virtual void openInNewWindow(const VelBookmark &bookmark);
    //@}

    /// A new dialog for adding and editing bookmarks; the caller runs one
    /// operation on it and deletes it. Override it to supply a dialog of
    /// the host's own.
    virtual VelBookmarkDialog *bookmarkDialog(VelBookmarkManager *manager, QWidget *parent);
};

Q_DECLARE_TYPEINFO(VelBookmarkOwner::FutureBookmark, Q_MOVABLE_TYPE);

#endif
