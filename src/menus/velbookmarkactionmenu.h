#ifndef VELBOOKMARKACTIONMENU_H
#define VELBOOKMARKACTIONMENU_H

#include <velactionmenu.h>
#include <velbookmarkactioninterface.h>
#include <velbookmarks_export.h>

/// The menu entry of one folder: an action whose menu() shows the folder.
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelBookmarkActionMenu : public VelActionMenu,
                                                  public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    /// The folder's icon and shortened title; its description as tool tip.
    VelBookmarkActionMenu(const VelBookmark &bookmark, QObject *parent);
    /// text as it is given, no icon and no tool tip.
    VelBookmarkActionMenu(const VelBookmark &bookmark, const QString &text, QObject *parent);
    ~VelBookmarkActionMenu() override;
};

#endif
