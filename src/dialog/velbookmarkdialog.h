#ifndef VELBOOKMARKDIALOG_H
#define VELBOOKMARKDIALOG_H

#include <velbookmarkgroup.h>
#include <velbookmarkowner.h>
#include <velbookmarks_export.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class VelBookmarkManager;
class VelBookmarkDialogPrivate;

/// The modal dialog for adding a bookmark, adding open pages as a new folder,
/// editing a bookmark's or folder's properties, creating a folder and choosing
/// a folder. Each entry point runs the dialog and returns a null value when it
/// was not accepted; on acceptance the change is written into the collection
/// and saved through the manager (VelBookmarkManager::emitChanged()). One
/// dialog object serves one operation. A host gets it from
/// VelBookmarkOwner::bookmarkDialog():
///
/// \snippet snippets/integration.cpp dialog
/// \ingroup host
class VELBOOKMARKS_EXPORT VelBookmarkDialog : public QDialog
{
    Q_OBJECT
public:
    /// A dialog on manager's collection.
    VelBookmarkDialog(VelBookmarkManager *manager, QWidget *parent = nullptr);
    ~VelBookmarkDialog() override;

    /// \name Operations
    /// A null parent stands for the collection's root folder. An empty name
    /// becomes "New Folder" or "New Bookmark" on acceptance.
    //@{
    /// Edits bookmark's title, location (not a folder's) and description;
    /// returns bookmark when accepted. A null bookmark is refused with a warning.
    VelBookmark editBookmark(const VelBookmark &bookmark);
    /// Offers url titled title for a new bookmark in a folder the user
    /// chooses, below parent; returns the bookmark made. url is stored in
    /// its encoded form unless the user changed the location, which is then
    /// stored as typed.
    VelBookmark addBookmark(const QString &title, const QUrl &url, const QString &icon,
        VelBookmark parent = VelBookmark());
    /// Offers a new folder named name holding a bookmark for each page of
    /// list; returns the folder made.
    VelBookmarkGroup addBookmarks(const QList<VelBookmarkOwner::FutureBookmark> &list,
        const QString &name = QString(), VelBookmarkGroup parent = VelBookmarkGroup());
    /// Lets the user choose a folder, parent chosen at first; returns it.
    VelBookmarkGroup selectFolder(VelBookmark parent = VelBookmark());
    /// Offers a new folder named name in a folder the user chooses; returns
    /// the folder made.
    VelBookmarkGroup createNewFolder(const QString &name, VelBookmark parent = VelBookmark());
    //@}

public Q_SLOTS:
    /// Writes the operation's result into the collection, saves it, and
    /// closes the dialog as accepted.
    void accept() override;

protected Q_SLOTS:
    /// Asks for a name and makes a new folder in the folder chosen, saved at
    /// once, and chooses it.
    void newFolderButton();

private:
    friend class VelBookmarkDialogPrivate;
    std::unique_ptr<VelBookmarkDialogPrivate> d;
};

#endif
