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
/// first about to be shown, by the virtual addActions().
class VELBOOKMARKS_EXPORT VelBookmarkContextMenu : public QMenu
{
    Q_OBJECT
public:
    VelBookmarkContextMenu(const VelBookmark &bookmark, VelBookmarkManager *manager,
        VelBookmarkOwner *owner, QWidget *parent = nullptr);
    ~VelBookmarkContextMenu() override;

    /// Adds the entries for the bookmark's kind; called when first shown.
    virtual void addActions();
    /// QWidget's form, which the one above would hide.
    using QWidget::addActions;

    VelBookmark bookmark() const;
    VelBookmarkManager *manager() const;
    VelBookmarkOwner *owner() const;

public Q_SLOTS:
    void slotEditAt();
    void slotProperties();
    void slotInsert();
    void slotRemove();
    void slotCopyLocation();
    void slotOpenFolderInTabs();

protected:
    void addOpenFolderInTabs();
    void addBookmark();
    void addFolderActions();
    void addBookmarkActions();
    void addProperties();
    /// Whether the entry is one of the manager's collection; entries of
    /// another browser's file are not, and no command edits them.
    bool isInCollection() const;

private Q_SLOTS:
    void slotAboutToShow();

private:
    std::unique_ptr<VelBookmarkContextMenuPrivate> d;
};

#endif
