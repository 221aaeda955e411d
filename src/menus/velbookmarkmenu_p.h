#ifndef VELBOOKMARKMENU_P_H
#define VELBOOKMARKMENU_P_H

#include <velbookmark.h>

#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;
class VelBookmarkGroup;
class VelBookmarkManager;
class VelBookmarkMenu;
class VelBookmarkOwner;

class VelBookmarkMenuPrivate
{
public:
    void init(VelBookmarkMenu *q, VelBookmarkManager *manager, VelBookmarkOwner *owner,
        QMenu *parentMenu, bool root, const QString &address);
    bool canFill() const;
    // Whether the owner wants the add commands at all.
    bool mayAdd() const;
    // The folder this menu shows, looked up afresh.
    VelBookmarkGroup folder() const;

    // The command actions, children of the menu object, made on first use.
    QAction *newBookmarkFolderAction = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *bookmarkTabsAsFolderAction = nullptr;
    QAction *editBookmarksAction = nullptr;
    int numberOfOpenTabs = 2;

    bool isRoot = false;
    bool dirty = true;
    VelBookmarkManager *manager = nullptr;
    VelBookmarkOwner *owner = nullptr;
    // Guarded: the host owns it and may delete it before the menu object.
    QPointer<QMenu> parentMenu;
    QString parentAddress;

    // While fillBookmarks runs: the entry being added and its address, so that
    // a folder's sub-menu does not count its siblings again to learn it.
    VelBookmark fillingEntry;
    QString fillingAddress;
};

#endif
