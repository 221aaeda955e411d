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
///
/// \snippet snippets/integration.cpp menu
/// \ingroup menus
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
    /// The number of open tabs last set.
    int numberOfOpenTabs() const;

    /// Whether this is the menu of the collection's root (the host's menu).
    bool isRoot() const;
    /// Whether the menu is to be rebuilt when it is next shown.
    bool isDirty() const;
    /// The address of the folder this menu shows ("" for the root).
    QString parentAddress() const;
    /// The manager of the collection shown.
    VelBookmarkManager *manager() const;
    /// The host's owner; may be null.
    VelBookmarkOwner *owner() const;
    /// The QMenu this object fills; it stays the host's.
    QMenu *parentMenu() const;

    /// Adds the folder's entries to the parent menu.
    void fillBookmarks();
    /// Adds the commands that the owner, the authorization and the menu's
    /// place allow.
    void addActions();

    /// \name The commands
    /// Each is null until the menu was first filled with it, or when the
    /// owner, the authorization or the menu's place leaves it out.
    //@{
    /// "Add Bookmark": the owner's current page into this folder.
    QAction *addBookmarkAction() const;
    /// "Bookmark Tabs as Folder...": the owner's open tabs as a new folder.
    QAction *bookmarkTabsAsFolderAction() const;
    /// "New Bookmark Folder...".
    QAction *newBookmarkFolderAction() const;
    /// "Edit Bookmarks...", offered when the editor is installed.
    QAction *editBookmarksAction() const;
    //@}

    /// Removes everything this object put in the menu, sub-menu objects and
    /// actions included.
    virtual void clear();
    /// Fills the menu: for the root the commands first, then the entries;
    /// for a sub-menu the entries, then its commands.
    virtual void refill();
    /// The menu entry of bookmark, made for this menu and owned by it: a
    /// sub-menu entry for a folder, a VelBookmarkAction otherwise.
    virtual QAction *actionForBookmark(const VelBookmark &bookmark);
    /// A context menu for the entry of action, or null when the action carries
    /// no bookmark. The caller owns it.
    virtual QMenu *contextMenu(QAction *action);

public Q_SLOTS:
    /// Marks the menu of the folder at groupAddress dirty, this one or a
    /// sub-menu's; connected to the manager's VelBookmarkManager::bookmarksChanged().
    void slotBookmarksChanged(const QString &groupAddress);

protected Q_SLOTS:
    /// Rebuilds a dirty menu; connected to the QMenu's aboutToShow().
    void slotAboutToShow();
    /// Runs the dialog that adds the owner's open tabs as a folder here.
    void slotAddBookmarksList();
    /// Runs the dialog that adds the owner's current page here.
    void slotAddBookmark();
    /// Runs the dialog that creates a folder here.
    void slotNewFolder();
    /// Asks the owner to open this folder in tabs.
    void slotOpenFolderInTabs();

private Q_SLOTS:
    void slotCustomContextMenu(const QPoint &pos);

protected:
    /// \name Adding the commands
    /// Each adds its command to the menu when the owner, the action
    /// restrictions and the menu's place allow it, and does nothing otherwise.
    //@{
    /// "Add Bookmark".
    void addAddBookmark();
    /// "Bookmark Tabs as Folder...", from two open tabs on.
    void addAddBookmarksList();
    /// "New Bookmark Folder...".
    void addNewFolder();
    /// "Edit Bookmarks...", when the editor is installed.
    void addEditBookmarks();
    /// "Open Folder in Tabs", when the owner has tabs.
    void addOpenInTabs();
    //@}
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
