#ifndef VELBOOKMARKMENU_H
#define VELBOOKMARKMENU_H

#include <velbookmarks_export.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPoint;
class VelActionCollection;
class VelBookmark;
class VelBookmarkManager;
class VelBookmarkMenuPrivate;
class VelBookmarkOwner;

/// Fills a QMenu that the host owns with one folder of a collection: the
/// menu's commands, one action per bookmark, one sub-menu per folder, one
/// separator per separator. Filling is lazy: a change only marks the menu of
/// the changed folder dirty, and a dirty menu is rebuilt when it is next
/// about to be shown. Sub-menus of folders never opened are never filled.
///
/// A menu object has no QObject parent; the host deletes the root menu, which
/// deletes the sub-menu objects and the actions it made.
class VELBOOKMARKS_EXPORT VelBookmarkMenu : public QObject
{
    Q_OBJECT
public:
    /// A root menu whose commands are registered in the host's collection.
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
        VelActionCollection *collection);
    /// A root menu with its own collection.
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu);
    /// The menu of the folder at parentAddress, with its own collection.
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
        const QString &parentAddress);
    ~VelBookmarkMenu() override;

    /// Rebuilds the menu now if it is dirty, as showing it would.
    void ensureUpToDate();

    /// The number of tabs the host has open; "Bookmark Tabs as Folder..." is
    /// offered from two on. Sub-menus follow their root.
    void setNumberOfOpenTabs(int count);
    int numberOfOpenTabs() const;

    bool isRoot() const;
    bool isDirty() const;
    QString parentAddress() const;
    VelBookmarkManager *manager() const;
    VelBookmarkOwner *owner() const;
    QMenu *parentMenu() const;

    /// Adds the folder's entries to the parent menu.
    void fillBookmarks();
    /// Adds the commands that the owner, the authorization and the menu's
    /// place allow.
    void addActions();

    QAction *addBookmarkAction() const;
    QAction *bookmarkTabsAsFolderAction() const;
    QAction *newBookmarkFolderAction() const;
    QAction *editBookmarksAction() const;

    virtual void clear();
    virtual void refill();
    virtual QAction *actionForBookmark(const VelBookmark &bookmark);
    /// A context menu for the entry of action, or null when the action carries
    /// no bookmark. The caller owns it.
    virtual QMenu *contextMenu(QAction *action);

public Q_SLOTS:
    void slotBookmarksChanged(const QString &groupAddress);

protected Q_SLOTS:
    void slotAboutToShow();
    void slotAddBookmarksList();
    void slotAddBookmark();
    void slotNewFolder();
    void slotOpenFolderInTabs();

private Q_SLOTS:
    void slotCustomContextMenu(const QPoint &pos);

protected:
    void addAddBookmark();
    void addAddBookmarksList();
    void addNewFolder();
    void addEditBookmarks();
    void addOpenInTabs();
    /// The address of an entry of this menu's folder; cheap while the folder
    /// is being filled.
    QString entryAddress(const VelBookmark &bookmark) const;

    /// Sub-menu objects of the current filling, in entry order. Owned.
    QList<VelBookmarkMenu *> subMenus;
    /// Where the commands are registered: the host's, or the menu's own child.
    VelActionCollection *actionCollection = nullptr;
    /// Actions of the current filling, in creation order. Owned.
    QList<QAction *> createdActions;

private:
    friend class VelBookmarkMenuPrivate;
    std::unique_ptr<VelBookmarkMenuPrivate> d;
};

#endif
