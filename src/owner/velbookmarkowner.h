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
/// deletes an owner.
class VELBOOKMARKS_EXPORT VelBookmarkOwner
{
public:
    /// A page that could become a bookmark: one per open tab. The values are
    /// fixed at construction; copies share them.
    class VELBOOKMARKS_EXPORT FutureBookmark
    {
    public:
        FutureBookmark(const QString &title, const QUrl &url, const QString &icon);
        FutureBookmark(const FutureBookmark &other);
        FutureBookmark &operator=(const FutureBookmark &other);
        ~FutureBookmark();

        QString title() const;
        QUrl url() const;
        QString icon() const;

    private:
        class Private;
        QSharedDataPointer<Private> d;
    };

    enum BookmarkOption {
        EnableAddBookmark = 0,
        EnableEditBookmarks = 1,
    };

    virtual ~VelBookmarkOwner();

    virtual QString currentPageTitle() const;
    virtual QUrl currentPageUrl() const;
    virtual QString currentPageIcon() const;
    virtual bool canOpenTabs() const;
    virtual QList<VelBookmarkOwner::FutureBookmark> openTabsAsBookmarks() const;
    virtual bool enableOption(VelBookmarkOwner::BookmarkOption option) const;
    virtual void activateBookmark(
        const VelBookmark &bookmark, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
        = 0;
    virtual void openFolderinTabs(const VelBookmarkGroup &folder);
    /// A new dialog for adding and editing bookmarks; the caller runs one
    /// operation on it and deletes it.
    virtual VelBookmarkDialog *bookmarkDialog(VelBookmarkManager *manager, QWidget *parent);
    virtual void openInNewTab(const VelBookmark &bookmark);
    virtual void openInNewWindow(const VelBookmark &bookmark);
};

Q_DECLARE_TYPEINFO(VelBookmarkOwner::FutureBookmark, Q_MOVABLE_TYPE);

#endif
