/*
 * Builds the items of the folder tree: each one enters the tree through its base constructor, then
 * sets its icon and title, while a folder's item also keeps its address for later lookups.
 */
#include "velbookmarktreeitem_p.h"

#include "velbookmarkdialog.h"

#include <QIcon>
#include <QTreeWidget>

VelBookmarkTreeItem::VelBookmarkTreeItem(QTreeWidget *tree)
    : QTreeWidgetItem(tree)
{
    setText(
        0, VelBookmarkDialog::tr("Bookmarks", "name of the container of all browser bookmarks"));
    setIcon(0, QIcon::fromTheme(QStringLiteral("bookmarks")));
    tree->expandItem(this);
    // Being current from the start, the root is the choice until another item is selected.
    tree->setCurrentItem(this);
    setSelected(true);
}

VelBookmarkTreeItem::VelBookmarkTreeItem(QTreeWidgetItem *parent, QTreeWidget *tree,
    const VelBookmarkGroup &folder, const QString &address)
    : QTreeWidgetItem(parent)
    , m_address(address)
{
    setIcon(0, QIcon::fromTheme(folder.icon()));
    setText(0, folder.fullText());
    tree->expandItem(this);
}

VelBookmarkTreeItem::~VelBookmarkTreeItem() = default;

QString VelBookmarkTreeItem::address() const
{
    return m_address;
}
