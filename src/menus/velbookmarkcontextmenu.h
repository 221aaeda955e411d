#ifndef VELBOOKMARKCONTEXTMENU_H
#define VELBOOKMARKCONTEXTMENU_H

#include <velbookmark.h>
#include <velbookmarks_export.h>

#include <QMenu>

#include <memory>

class VelBookmarkContextMenuPrivate;
class VelBookmarkManager;
class VelBookmarkOwner;

/// The menu of things to do with one bookmark or folder: add the current page
/// next to it, copy its address, edit its properties, delete it, open a folder
/// in tabs or in the bookmark editor. The entries are added when the menu is
/// first about to be shown, by the virtual addActions(). No command edits an
/// entry that is not in the manager's collection (one of another browser's
/// file shown in a dynamic menu).
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelBookmarkContextMenu : public QMenu
{
    Q_OBJECT
public:
    /// The menu of bookmark, an entry of manager's collection; owner may be
    /// null, which leaves out the commands that need it.
    VelBookmarkContextMenu(const VelBookmark &bookmark, VelBookmarkManager *manager,
        VelBookmarkOwner *owner, QWidget *parent = nullptr);
    ~VelBookmarkContextMenu() override;

    /// Adds the entries for the bookmark's kind; called when first shown.
    virtual void addActions();
    /// QWidget's form, which the one above would hide.
    using QWidget::addActions;

    /// The entry the menu is about.
    VelBookmark bookmark() const;
    /// The manager of its collection.
    VelBookmarkManager *manager() const;
    /// The host's owner; may be null.
    VelBookmarkOwner *owner() const;

public Q_SLOTS:
    /// Starts the bookmark editor with the entry selected.
    void slotEditAt();
    /// Runs the owner's dialog on the entry's properties.
    void slotProperties();
    /// Adds the owner's current page: at the end of a folder, or just before
    /// a bookmark; saves. A page without a URL is refused with a message box.
    void slotInsert();
    /// Deletes the entry, with everything below it, once the user confirmed; saves.
    void slotRemove();
    /// Puts the bookmark on the clipboard and the selection.
    void slotCopyLocation();
    /// Asks the owner to open the folder in tabs.
    void slotOpenFolderInTabs();

protected:
    /// \name Adding the entries
    //@{
    /// "Open Folder in Tabs", when the owner has tabs.
    void addOpenFolderInTabs();
    /// "Add Bookmark Here", when the owner allows adding.
    void addBookmark();
    /// A folder's commands: open it in the editor, properties, delete.
    void addFolderActions();
    /// A bookmark's commands: copy its address, properties, delete.
    void addBookmarkActions();
    /// "Properties".
    void addProperties();
    //@}
    /// Whether the entry is one of the manager's collection; entries of
    /// another browser's file are not, and no command edits them.
    bool isInCollection() const;

private Q_SLOTS:
    void slotAboutToShow();

private:
    std::unique_ptr<VelBookmarkContextMenuPrivate> d;
};

#endif
