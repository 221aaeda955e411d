#ifndef TARNBOOKMARKCONTEXTMENU_H
#define TARNBOOKMARKCONTEXTMENU_H

#include <velbookmarkcontextmenu.h>

/// The context menu of a browser's bookmark entries: the bookmark context menu
/// with "Open in New Window" and "Open in New Tab" for bookmarks and, when the
/// setting "FilteredToolbar" is on, the toolbar mark.
class VELBOOKMARKS_EXPORT TarnBookmarkContextMenu : public VelBookmarkContextMenu
{
    Q_OBJECT
public:
    TarnBookmarkContextMenu(
        const VelBookmark &bookmark, VelBookmarkManager *manager, VelBookmarkOwner *owner);
    ~TarnBookmarkContextMenu() override;

    void addActions() override;

public Q_SLOTS:
    void openInNewTab();
    void openInNewWindow();
    void toggleShowInToolbar();
};

#endif
