#ifndef VELBOOKMARKDIALOG_P_H
#define VELBOOKMARKDIALOG_P_H

#include "velbookmarkgroup.h"
#include "velbookmarkowner.h"

#include <QList>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class VelBookmarkDialog;
class VelBookmarkManager;

class VelBookmarkDialogPrivate
{
public:
    // The task of the current run; NoMode until an entry point has run.
    enum Mode : unsigned int {
        CreateFolderMode = 0,
        AddBookmarkMode = 1,
        EditMode = 2,
        AddBookmarksMode = 3,
        SelectFolderMode = 4,
        NoMode = 0xffffffffu,
    };

    VelBookmarkDialogPrivate(VelBookmarkDialog *dialog, VelBookmarkManager *manager);

    void buildWidgets();
    // Builds the widgets on first use and stands in the root for a null parent.
    VelBookmark prepare(const VelBookmark &parent);
    void addNewFolderButton();
    void setOkButton(const QString &text, const QString &iconName);
    void setLocationVisible(bool visible);
    void setNameVisible(bool visible);
    void setCommentVisible(bool visible);
    void showTree(const VelBookmark &parent);
    // Runs the dialog; whether it was accepted.
    bool run();

    void fillFolderTree(const VelBookmarkGroup &folderToSelect);
    void addFolderItems(QTreeWidgetItem *parentItem, const VelBookmarkGroup &group,
        const QString &groupAddress, const VelBookmarkGroup &folderToSelect);
    void selectFolderItem(const VelBookmark &folder);
    VelBookmarkGroup currentFolder() const;

    VelBookmarkDialog *const dialog;
    unsigned int mode = NoMode;
    QDialogButtonBox *buttonBox = nullptr;
    QLineEdit *locationEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *locationLabel = nullptr;
    QLabel *commentLabel = nullptr;
    QString icon;
    // The page URL the host gave to addBookmark.
    QUrl givenUrl;
    QTreeWidget *folderTree = nullptr;
    VelBookmarkManager *const manager;
    // The entry being edited in EditMode, otherwise the result that accept stores.
    VelBookmark bookmark;
    // Read by accept in AddBookmarksMode only.
    QList<VelBookmarkOwner::FutureBookmark> pageList;
    bool widgetsBuilt = false;
};

#endif
