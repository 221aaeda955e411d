#ifndef VELBOOKMARKCONFIGFLAGS_P_H
#define VELBOOKMARKCONFIGFLAGS_P_H

#include <velbookmarksglobal_p.h>

// The library's two switches from the group "Bookmarks" of "velbookmarkrc",
// read on first use and again only by VelBookmarkManager::notifyConfigChanged.
// Used on the GUI thread only.
struct VELBOOKMARKS_AUTOTEST_EXPORT VelBookmarkConfigFlags
{
    // "AdvancedAddBookmarkDialog": adding a bookmark from a menu opens the dialog.
    bool advancedAddDialog = false;
    // "ContextMenuActions": bookmark menus have a context menu.
    bool contextMenuActions = true;

    // The process's record, created and read on first use.
    static VelBookmarkConfigFlags *self();
    void readConfig();
};

#endif
