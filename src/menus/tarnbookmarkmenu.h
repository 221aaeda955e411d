#ifndef TARNBOOKMARKMENU_H
#define TARNBOOKMARKMENU_H

#include <velbookmarkmenu.h>

#include <QString>
#include <QStringList>

/// The bookmark menu of a web browser: every entry is registered in the
/// menu's action collection, a right-click offers the browser's own commands
/// (new window, new tab, the toolbar mark), and the menus of the user's own
/// collection also show the configured dynamic menus: read-only menus over the
/// bookmark files of other browsers.
///
/// \snippet snippets/integration.cpp dynamic-menu
/// \ingroup menus
class VELBOOKMARKS_EXPORT TarnBookmarkMenu : public VelBookmarkMenu
{
    Q_OBJECT
public:
    /// One dynamic menu, as kept in "velbookmarkrc".
    struct DynMenuInfo
    {
        bool show = false; ///< whether the menu is shown
        QString location; ///< the file, or the favorites directory
        QString type; ///< an importer type; also the menu's icon name
        QString name; ///< the menu's title
    };

    /// A root browser menu; every entry goes into collection, which must not
    /// be null.
    TarnBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
        VelActionCollection *collection);
    /// The menu of the folder at parentAddress; the menus make these themselves.
    TarnBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
        const QString &parentAddress);
    ~TarnBookmarkMenu() override;

    /// The identifiers of the configured dynamic menus, in display order.
    static QStringList dynamicBookmarksList();
    /// One dynamic menu's description, read afresh from the file; show false
    /// and empty strings when it is not configured.
    static DynMenuInfo showDynamicBookmarks(const QString &id);
    /// Stores or replaces one dynamic menu and lists its identifier once.
    static void setDynamicBookmarks(const QString &id, const DynMenuInfo &info);

    /// Adds the dynamic menus that are shown and whose file exists, when this
    /// menu shows the user's own collection.
    void fillDynamicBookmarks();

    /// Fills the menu as VelBookmarkMenu does, then adds the dynamic menus.
    void refill() override;
    /// The entry of bookmark, registered in the action collection.
    QAction *actionForBookmark(const VelBookmark &bookmark) override;
    QMenu *contextMenu(QAction *action) override;
};

#endif
