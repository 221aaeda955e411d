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
/// and saved through the manager.
class VELBOOKMARKS_EXPORT VelBookmarkDialog : public QDialog
{
    Q_OBJECT
public:
    VelBookmarkDialog(VelBookmarkManager *manager, QWidget *parent = nullptr);
    ~VelBookmarkDialog() override;

    /// A null parent stands for the collection's root folder.
    VelBookmark editBookmark(const VelBookmark &bookmark);
    VelBookmark addBookmark(const QString &title, const QUrl &url, const QString &icon,
        VelBookmark parent = VelBookmark());
    VelBookmarkGroup addBookmarks(const QList<VelBookmarkOwner::FutureBookmark> &list,
        const QString &name = QString(), VelBookmarkGroup parent = VelBookmarkGroup());
    VelBookmarkGroup selectFolder(VelBookmark parent = VelBookmark());
    VelBookmarkGroup createNewFolder(const QString &name, VelBookmark parent = VelBookmark());

public Q_SLOTS:
    void accept() override;

protected Q_SLOTS:
    void newFolderButton();

private:
    friend class VelBookmarkDialogPrivate;
    std::unique_ptr<VelBookmarkDialogPrivate> d;
};

#endif
