/*
 * Offers the commands for one bookmark or folder and carries them out. Showing the menu for the
 * first time leads through slotAboutToShow() to the virtual addActions(), which combines the
 * protected helpers according to the entry's kind. Each helper connects its entries to public
 * slots, which test again for the owner or manager they need, since they can be called without the
 * menu. Slots that change the collection finish by telling the manager which folder changed.
 */
#include "velbookmarkcontextmenu.h"

#include "velbookmarkdialog.h"
#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkowner.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>

#include <memory>

class VelBookmarkContextMenuPrivate
{
public:
    VelBookmark bookmark;
    // Neither the manager nor the owner belongs to the menu; both may be null, and must otherwise
    // live as long as the menu is used.
    VelBookmarkManager *manager = nullptr;
    VelBookmarkOwner *owner = nullptr;
    // The entries are added once, however often the menu is shown.
    bool built = false;
};

VelBookmarkContextMenu::VelBookmarkContextMenu(const VelBookmark &bookmark,
    VelBookmarkManager *manager, VelBookmarkOwner *owner, QWidget *parent)
    : QMenu(parent)
    , d(new VelBookmarkContextMenuPrivate)
{
    d->bookmark = bookmark;
    d->manager = manager;
    d->owner = owner;
    // Building is put off until the menu is shown because addActions() is virtual: called from
    // this constructor, it would not reach a subclass's version.
    connect(this, &QMenu::aboutToShow, this, &VelBookmarkContextMenu::slotAboutToShow);
}

VelBookmarkContextMenu::~VelBookmarkContextMenu() = default;

VelBookmark VelBookmarkContextMenu::bookmark() const
{
    return d->bookmark;
}

VelBookmarkManager *VelBookmarkContextMenu::manager() const
{
    return d->manager;
}

VelBookmarkOwner *VelBookmarkContextMenu::owner() const
{
    return d->owner;
}

void VelBookmarkContextMenu::slotAboutToShow()
{
    if (d->built)
        return;
    d->built = true;
    addActions();
}

void VelBookmarkContextMenu::addActions()
{
    if (d->bookmark.isGroup()) {
        addOpenFolderInTabs();
        addBookmark();
        addFolderActions();
    } else {
        addBookmark();
        addBookmarkActions();
    }
}

void VelBookmarkContextMenu::addOpenFolderInTabs()
{
    // Without an owner that can open tabs the entry is missing rather than disabled.
    if (d->owner && d->owner->canOpenTabs()) {
        addAction(QIcon::fromTheme(QStringLiteral("tab-new")),
            tr("Open Folder in Tabs", "@action:inmenu"), this,
            &VelBookmarkContextMenu::slotOpenFolderInTabs);
    }
}

void VelBookmarkContextMenu::addBookmark()
{
    if (d->owner && d->owner->enableOption(VelBookmarkOwner::EnableAddBookmark)) {
        addAction(QIcon::fromTheme(QStringLiteral("bookmark-new")),
            tr("Add Bookmark Here", "@action:inmenu"), this, &VelBookmarkContextMenu::slotInsert);
    }
}

void VelBookmarkContextMenu::addFolderActions()
{
    addAction(tr("Open Folder in Bookmark Editor", "@action:inmenu"), this,
        &VelBookmarkContextMenu::slotEditAt);
    addProperties();
    addSeparator();
    addAction(QIcon::fromTheme(QStringLiteral("edit-delete")),
        tr("Delete Folder", "@action:inmenu"), this, &VelBookmarkContextMenu::slotRemove);
}

void VelBookmarkContextMenu::addBookmarkActions()
{
    addAction(
        tr("Copy Link Address", "@action:inmenu"), this, &VelBookmarkContextMenu::slotCopyLocation);
    addProperties();
    // The separator sets deletion apart from the harmless entries, as it does for folders.
    addSeparator();
    addAction(QIcon::fromTheme(QStringLiteral("edit-delete")),
        tr("Delete Bookmark", "@action:inmenu"), this, &VelBookmarkContextMenu::slotRemove);
}

void VelBookmarkContextMenu::addProperties()
{
    addAction(tr("Properties", "@action:inmenu"), this, &VelBookmarkContextMenu::slotProperties);
}

void VelBookmarkContextMenu::slotEditAt()
{
    if (d->manager)
        d->manager->slotEditBookmarksAtAddress(d->bookmark.address());
}

void VelBookmarkContextMenu::slotProperties()
{
    if (!d->owner)
        return;
    // The owner makes the dialog and this slot takes it over: it is deleted when the slot returns,
    // so the owner must hand out a new one each time and not delete it itself. A null result means
    // that nothing is edited.
    std::unique_ptr<VelBookmarkDialog> dialog(
        d->owner->bookmarkDialog(d->manager, QApplication::activeWindow()));
    if (dialog)
        dialog->editBookmark(d->bookmark);
}

void VelBookmarkContextMenu::slotInsert()
{
    if (!d->owner || !d->manager)
        return;
    const QUrl url = d->owner->currentPageUrl();
    // Checked before anything is added, so a browser without a page leaves the collection
    // unchanged.
    if (url.isEmpty()) {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
            tr("Cannot add bookmark with empty URL.", "@info"), QMessageBox::Ok);
        return;
    }
    QString title = d->owner->currentPageTitle();
    // A page without a title is listed under its address, so the entry is not left blank.
    if (title.isEmpty())
        title = url.toDisplayString();

    // On a folder the page goes into that folder; on a bookmark it goes into the folder that holds
    // the bookmark.
    if (d->bookmark.isGroup()) {
        VelBookmarkGroup folder = d->bookmark.toGroup();
        folder.addBookmark(title, url, d->owner->currentPageIcon());
        d->manager->emitChanged(folder);
    } else {
        VelBookmarkGroup parent = d->bookmark.parentGroup();
        const VelBookmark added
            = parent.addBookmark(title, d->owner->currentPageUrl(), d->owner->currentPageIcon());
        // The new entry is placed by reference to the one before the clicked bookmark: in a folder
        // A, B, C with the menu open on B, that reference is A.
        parent.moveBookmark(added, parent.previous(d->bookmark));
        d->manager->emitChanged(parent);
    }
}

void VelBookmarkContextMenu::slotRemove()
{
    const bool folder = d->bookmark.isGroup();
    const QString title = folder ? tr("Bookmark Folder Deletion", "@title:window")
                                 : tr("Bookmark Deletion", "@title:window");
    const QString text = folder
        ? tr("Are you sure you wish to remove the bookmark folder\n\"%1\"?").arg(d->bookmark.text())
        : tr("Are you sure you wish to remove the bookmark\n\"%1\"?").arg(d->bookmark.text());
    const auto answer = QMessageBox::warning(
        QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::Cancel);
    // Escape or closing the box counts as Cancel, so only an explicit Yes goes on.
    if (answer != QMessageBox::Yes)
        return;
    // Fetched before the deletion, because the change is reported for this folder and a removed
    // entry no longer leads to it.
    VelBookmarkGroup parent = d->bookmark.parentGroup();
    parent.deleteBookmark(d->bookmark);
    if (d->manager)
        d->manager->emitChanged(parent);
}

void VelBookmarkContextMenu::slotCopyLocation()
{
    // Folders do not get the copy entry, but the slot is public and may still be called for one.
    if (d->bookmark.isGroup())
        return;
    // The clipboard takes ownership of the data it is given, so the selection and the clipboard
    // each need an object of their own.
    auto *selection = new QMimeData;
    d->bookmark.populateMimeData(selection);
    QApplication::clipboard()->setMimeData(selection, QClipboard::Selection);
    auto *clipboard = new QMimeData;
    d->bookmark.populateMimeData(clipboard);
    QApplication::clipboard()->setMimeData(clipboard, QClipboard::Clipboard);
}

void VelBookmarkContextMenu::slotOpenFolderInTabs()
{
    if (d->owner)
        d->owner->openFolderinTabs(d->bookmark.toGroup());
}
