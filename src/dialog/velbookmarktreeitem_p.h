#ifndef VELBOOKMARKTREEITEM_P_H
#define VELBOOKMARKTREEITEM_P_H

#include <QString>
#include <QTreeWidgetItem>

class VelBookmarkGroup;

// An item of the bookmark dialog's folder tree: one folder, remembered by its
// address so that the dialog can find it again in the collection as it is then.
class VelBookmarkTreeItem : public QTreeWidgetItem
{
public:
    // The root item, "Bookmarks": made the tree's current and selected item.
    explicit VelBookmarkTreeItem(QTreeWidget *tree);
    // The item of folder, below parent. address must be folder's address();
    // the caller passes it because it knows it cheaply.
    VelBookmarkTreeItem(QTreeWidgetItem *parent, QTreeWidget *tree, const VelBookmarkGroup &folder,
        const QString &address);
    ~VelBookmarkTreeItem() override;

    QString address() const;

private:
    QString m_address;
};

#endif
