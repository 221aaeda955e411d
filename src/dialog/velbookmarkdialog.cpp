/*
 * Builds and runs one modal dialog that serves five jobs: editing an entry, adding a bookmark,
 * adding a list of pages as a folder, choosing a folder and creating a folder. An entry point
 * prepares the shared widgets, shows the fields its job needs, records a mode and then blocks in
 * run(). On OK, accept() reads the mode, changes the collection through the folder chosen in the
 * tree, and leaves the result in d->bookmark for the entry point to return. On Cancel the entry
 * point returns a null bookmark or group. The tree holds folders by address, and these addresses
 * are looked up again before anything is written.
 */
#include "velbookmarkdialog.h"

#include "velbookmarkdialog_p.h"
#include "velbookmarkmanager.h"
#include "velbookmarkslog_p.h"
#include "velbookmarktreeitem_p.h"
#include "velguiitem.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Only stores the pointers; the widgets wait for the first prepare(), so anything that touches
// them has to run after it.
VelBookmarkDialogPrivate::VelBookmarkDialogPrivate(
    VelBookmarkDialog *dialog, VelBookmarkManager *manager)
    : dialog(dialog)
    , manager(manager)
{ }

namespace {

// A line edit of the dialog's form with its label.
QLineEdit *newField(QDialog *dialog, const QString &labelText, QLabel **label)
{
    // Both widgets are children of the dialog, which deletes them. The label is handed back as
    // well so that a row can later be hidden together with its caption.
    auto *edit = new QLineEdit(dialog);
    edit->setMinimumWidth(300);
    *label = new QLabel(labelText, dialog);
    (*label)->setBuddy(edit);
    return edit;
}

} // namespace

// Runs once, from prepare(). The tree has to exist before fillFolderTree() adds items to it, and
// widgetsBuilt is set last, when every pointer the other methods use is valid.
void VelBookmarkDialogPrivate::buildWidgets()
{
    nameEdit = newField(dialog, VelBookmarkDialog::tr("Name:", "@label:textbox"), &nameLabel);
    locationEdit
        = newField(dialog, VelBookmarkDialog::tr("Location:", "@label:textbox"), &locationLabel);
    commentEdit
        = newField(dialog, VelBookmarkDialog::tr("Comment:", "@label:textbox"), &commentLabel);

    folderTree = new QTreeWidget(dialog);
    folderTree->setColumnCount(1);
    folderTree->header()->hide();
    folderTree->setSortingEnabled(false);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    folderTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    folderTree->setMinimumSize(60, 100);
    // Whole folder titles, with a scroll bar where they are wider than the tree.
    folderTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would override ResizeToContents on this only column, and wide
    // titles would be cut off instead of getting a scroll bar.
    folderTree->header()->setStretchLastSection(false);
    // A null group asks for no particular selection; showTree() picks the current folder once the
    // parent is known.
    fillFolderTree(VelBookmarkGroup());

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &VelBookmarkDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &VelBookmarkDialog::reject);

    auto *mainLayout = new QVBoxLayout(dialog);
    auto *form = new QFormLayout;
    form->addRow(nameLabel, nameEdit);
    form->addRow(locationLabel, locationEdit);
    form->addRow(commentLabel, commentEdit);
    mainLayout->addLayout(form);
    mainLayout->addWidget(folderTree);
    mainLayout->addWidget(buttonBox);

    widgetsBuilt = true;
}

// Comes first in every entry point, since the calls after it use the widgets. A null parent
// becomes the root folder; without a manager it stays null, and run() then refuses to open the
// dialog.
VelBookmark VelBookmarkDialogPrivate::prepare(const VelBookmark &parent)
{
    if (!widgetsBuilt)
        buildWidgets();
    if (parent.isNull() && manager)
        return manager->root();
    return parent;
}

void VelBookmarkDialogPrivate::addNewFolderButton()
{
    auto *button = new QPushButton;
    VelGuiItem::assign(button,
        VelGuiItem(VelBookmarkDialog::tr("&New Folder...", "@action:button"),
            QStringLiteral("folder-new"), QString(), QString()));
    // ActionRole keeps a click from accepting or rejecting the dialog, so it stays open while a
    // folder is made. The button box takes ownership of the button.
    buttonBox->addButton(button, QDialogButtonBox::ActionRole);
    QObject::connect(button, &QPushButton::clicked, dialog, &VelBookmarkDialog::newFolderButton);
}

void VelBookmarkDialogPrivate::setOkButton(const QString &text, const QString &iconName)
{
    VelGuiItem::assign(
        buttonBox->button(QDialogButtonBox::Ok), VelGuiItem(text, iconName, QString(), QString()));
}

// The label is switched with its field, here and in the two methods below, or a caption would be
// left standing without an input.
void VelBookmarkDialogPrivate::setLocationVisible(bool visible)
{
    locationEdit->setVisible(visible);
    locationLabel->setVisible(visible);
}

void VelBookmarkDialogPrivate::setNameVisible(bool visible)
{
    nameEdit->setVisible(visible);
    nameLabel->setVisible(visible);
}

void VelBookmarkDialogPrivate::setCommentVisible(bool visible)
{
    commentEdit->setVisible(visible);
    commentLabel->setVisible(visible);
}

void VelBookmarkDialogPrivate::showTree(const VelBookmark &parent)
{
    // Shown explicitly because editBookmark() hides the tree and the same widgets serve later
    // calls.
    folderTree->setVisible(true);
    selectFolderItem(parent);
}

// Blocks until the dialog closes. True means accept() has already stored its result in
// d->bookmark; without a manager nothing is shown and the caller returns a null result.
bool VelBookmarkDialogPrivate::run()
{
    if (!manager) {
        qCWarning(VELBOOKMARKS_LOG) << "VelBookmarkDialog: no bookmark manager";
        return false;
    }
    return dialog->exec() == QDialog::Accepted;
}

// Adds one top-level item for the root and hangs the folders below it. It does not empty the tree,
// so a refill needs clear() first, or there would be a second root item.
void VelBookmarkDialogPrivate::fillFolderTree(const VelBookmarkGroup &folderToSelect)
{
    auto *rootItem = new VelBookmarkTreeItem(folderTree);
    if (manager)
        addFolderItems(rootItem, manager->root(), QString(), folderToSelect);
}

void VelBookmarkDialogPrivate::addFolderItems(QTreeWidgetItem *parentItem,
    const VelBookmarkGroup &group, const QString &groupAddress,
    const VelBookmarkGroup &folderToSelect)
{
    // The address follows from the group's and the running position: asking
    // each child for address() would rescan its siblings, quadratic in a
    // folder of many sub-folders.
    int position = 0;
    // The position advances for bookmarks and separators too, because an address counts all
    // children. In a root holding a bookmark, a folder, a separator and a folder, the two folders
    // get "/1" and "/3"; a folder that comes first inside the latter gets "/3/0".
    for (VelBookmark child = group.first(); !child.isNull();
         child = group.next(child), ++position) {
        if (!child.isGroup())
            continue;
        const VelBookmarkGroup folder = child.toGroup();
        const QString address = groupAddress + QLatin1Char('/') + QString::number(position);
        auto *item = new VelBookmarkTreeItem(parentItem, folderTree, folder, address);
        if (child == folderToSelect)
            folderTree->setCurrentItem(item);
        addFolderItems(item, folder, address, folderToSelect);
    }
}

// Walks down from the root item one level per turn, following the child whose address is an
// ancestor of the target or the target itself. For "/1/3" it goes from the root item to "/1" and
// then "/1/3", where the addresses match and the walk ends.
void VelBookmarkDialogPrivate::selectFolderItem(const VelBookmark &folder)
{
    const QString target = folder.address();
    QTreeWidgetItem *item = folderTree->topLevelItem(0);
    while (item) {
        // The static casts hold because fillFolderTree() and addFolderItems() put nothing but
        // VelBookmarkTreeItem into this tree.
        auto *treeItem = static_cast<VelBookmarkTreeItem *>(item);
        if (treeItem->address() == target)
            break;
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            auto *child = static_cast<VelBookmarkTreeItem *>(item->child(i));
            if (VelBookmark::commonParent(child->address(), target) == child->address())
                next = child;
        }
        // No child on the way to the target (it is no folder, or not in the
        // tree): the nearest folder reached stays current.
        if (!next)
            break;
        item = next;
    }
    if (item)
        folderTree->setCurrentItem(item);
}

// Turns the tree's current item back into a folder by looking its address up in the collection as
// it is now. It falls back to the root when nothing is current, and returns a null group only
// without a manager.
VelBookmarkGroup VelBookmarkDialogPrivate::currentFolder() const
{
    if (!manager)
        return VelBookmarkGroup();
    auto *item
        = dynamic_cast<VelBookmarkTreeItem *>(folderTree ? folderTree->currentItem() : nullptr);
    if (!item)
        return manager->root();
    const VelBookmark found = manager->findByAddress(item->address());
    // The collection may have changed since the tree was filled; never put
    // entries into a bookmark or separator that now has the address.
    if (!found.isGroup()) {
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkDialog: the chosen folder is gone, using the root folder instead of"
            << item->address();
        return manager->root();
    }
    return found.toGroup();
}

VelBookmarkDialog::VelBookmarkDialog(VelBookmarkManager *manager, QWidget *parent)
    : QDialog(parent)
    , d(new VelBookmarkDialogPrivate(this, manager))
{ }

VelBookmarkDialog::~VelBookmarkDialog() = default;

// Edits the given bookmark in place, but writes nothing until accept(). Returns that bookmark on
// OK and a null one on Cancel or when there was nothing to edit.
VelBookmark VelBookmarkDialog::editBookmark(const VelBookmark &bookmark)
{
    d->prepare(VelBookmark());
    if (bookmark.isNull()) {
        qCWarning(VELBOOKMARKS_LOG) << "VelBookmarkDialog::editBookmark: no bookmark to edit";
        return VelBookmark();
    }
    d->setOkButton(tr("Update", "@action:button"), QString());
    setWindowTitle(tr("Bookmark Properties", "@title:window"));
    // A folder has no location to edit, so the row is hidden; accept() makes the same distinction
    // and leaves the hidden text unused.
    d->setLocationVisible(!bookmark.isGroup());
    d->setNameVisible(true);
    d->nameEdit->setText(bookmark.fullText());
    d->locationEdit->setText(bookmark.urlText());
    d->setCommentVisible(true);
    d->commentEdit->setText(bookmark.description());
    // Editing never moves an entry, so there is no folder to choose.
    d->folderTree->setVisible(false);
    d->bookmark = bookmark;
    d->mode = VelBookmarkDialogPrivate::EditMode;
    return d->run() ? d->bookmark : VelBookmark();
}

VelBookmark VelBookmarkDialog::addBookmark(
    const QString &title, const QUrl &url, const QString &icon, VelBookmark parent)
{
    parent = d->prepare(parent);
    d->addNewFolderButton();
    d->setOkButton(tr("Add", "@action:button"), QStringLiteral("bookmark-new"));
    setWindowTitle(tr("Add Bookmark", "@title:window"));
    d->setLocationVisible(true);
    d->setNameVisible(true);
    d->nameEdit->setText(title);
    d->locationEdit->setText(url.toString());
    // Kept so that accept() can tell an untouched location from one the user changed.
    d->givenUrl = url;
    d->setCommentVisible(true);
    d->commentEdit->clear();
    d->showTree(parent);
    d->icon = icon;
    d->mode = VelBookmarkDialogPrivate::AddBookmarkMode;
    return d->run() ? d->bookmark : VelBookmark();
}

// Puts the whole list into one new folder called name, created below the chosen parent, and
// returns that folder. The pages' locations are not shown for editing.
VelBookmarkGroup VelBookmarkDialog::addBookmarks(
    const QList<VelBookmarkOwner::FutureBookmark> &list, const QString &name,
    VelBookmarkGroup parent)
{
    parent = d->prepare(parent).toGroup();
    d->addNewFolderButton();
    d->setOkButton(tr("Add", "@action:button"), QStringLiteral("bookmark-new"));
    setWindowTitle(tr("Add Bookmarks", "@title:window"));
    d->setLocationVisible(false);
    d->setNameVisible(true);
    d->nameEdit->setText(name);
    d->setCommentVisible(true);
    d->commentEdit->clear();
    d->showTree(parent);
    d->pageList = list;
    d->mode = VelBookmarkDialogPrivate::AddBookmarksMode;
    return d->run() ? d->bookmark.toGroup() : VelBookmarkGroup();
}

// Accepting only hands back the current folder: this mode writes nothing and announces no change.
// Folders made with the New Folder button are announced by newFolderButton() itself.
VelBookmarkGroup VelBookmarkDialog::selectFolder(VelBookmark parent)
{
    parent = d->prepare(parent);
    d->addNewFolderButton();
    setWindowTitle(tr("Select Folder", "@title:window"));
    d->setLocationVisible(false);
    d->setNameVisible(false);
    d->setCommentVisible(false);
    d->showTree(parent);
    d->mode = VelBookmarkDialogPrivate::SelectFolderMode;
    return d->run() ? d->bookmark.toGroup() : VelBookmarkGroup();
}

// The tree chooses where the new folder goes; the name field and the comment describe the folder
// itself.
VelBookmarkGroup VelBookmarkDialog::createNewFolder(const QString &name, VelBookmark parent)
{
    parent = d->prepare(parent);
    setWindowTitle(tr("New Folder", "@title:window"));
    d->setLocationVisible(false);
    d->setNameVisible(true);
    d->nameEdit->setText(name);
    d->setCommentVisible(true);
    d->commentEdit->clear();
    d->showTree(parent);
    d->mode = VelBookmarkDialogPrivate::CreateFolderMode;
    return d->run() ? d->bookmark.toGroup() : VelBookmarkGroup();
}

void VelBookmarkDialog::accept()
{
    using Private = VelBookmarkDialogPrivate;
    // run() never shows the dialog without a manager, so this matters only when accept() is
    // reached some other way; the dialog then just closes.
    if (!d->manager) {
        QDialog::accept();
        return;
    }
    // NoMode matches neither branch, so a dialog shown without an entry point closes as accepted
    // and changes nothing.
    if (d->mode != Private::NoMode && d->mode != Private::EditMode) {
        VelBookmarkGroup parent = d->currentFolder();
        switch (d->mode) {
        case Private::CreateFolderMode: {
            if (d->nameEdit->text().isEmpty())
                d->nameEdit->setText(QStringLiteral("New Folder"));
            VelBookmarkGroup folder = parent.createNewFolder(d->nameEdit->text());
            folder.setDescription(d->commentEdit->text());
            d->bookmark = folder;
            // Announced after the description is set, so that listeners see the finished folder.
            // The parent is passed because its list of children is what changed.
            d->manager->emitChanged(parent);
            break;
        }
        case Private::AddBookmarkMode: {
            if (d->nameEdit->text().isEmpty())
                d->nameEdit->setText(QStringLiteral("New Bookmark"));
            // The host's URL in its encoded form; a location the user typed
            // as it stands.
            const QString location = d->locationEdit->text().trimmed();
            const bool given = location == d->givenUrl.toString();
            d->bookmark
                = parent.addBookmark(d->nameEdit->text(), given ? d->givenUrl : QUrl(), d->icon);
            // The bookmark was created with an empty URL in this case, and the typed text is
            // filled in here without passing through QUrl.
            if (!given)
                d->bookmark.setUrlText(location);
            d->bookmark.setDescription(d->commentEdit->text());
            d->manager->emitChanged(parent);
            break;
        }
        case Private::AddBookmarksMode: {
            if (d->nameEdit->text().isEmpty())
                d->nameEdit->setText(QStringLiteral("New Folder"));
            VelBookmarkGroup folder = parent.createNewFolder(d->nameEdit->text());
            folder.setDescription(d->commentEdit->text());
            for (const VelBookmarkOwner::FutureBookmark &page : qAsConst(d->pageList))
                folder.addBookmark(page.title(), page.url(), page.icon());
            d->bookmark = folder;
            // One notification covers the folder and all its pages, instead of one for each page
            // added.
            d->manager->emitChanged(parent);
            break;
        }
        case Private::SelectFolderMode:
            d->bookmark = parent;
            break;
        }
    } else if (d->mode == Private::EditMode) {
        d->bookmark.setFullText(d->nameEdit->text());
        // A folder has no location: writing one would give it an empty href.
        if (!d->bookmark.isGroup())
            d->bookmark.setUrlText(d->locationEdit->text().trimmed());
        d->bookmark.setDescription(d->commentEdit->text());
        d->manager->emitChanged(d->bookmark.parentGroup());
    }
    // Closes the dialog only after the result is in place, since the waiting entry point reads
    // d->bookmark as soon as exec() returns.
    QDialog::accept();
}

// Creates the folder at once, below the folder now current in the tree, and not when the dialog is
// accepted. Cancelling the dialog afterwards therefore leaves it in the collection.
void VelBookmarkDialog::newFolderButton()
{
    if (!d->widgetsBuilt || !d->manager)
        return;
    VelBookmarkGroup parent = d->currentFolder();
    // A parent without a title gets the plain caption, which would otherwise end in "in" and
    // nothing after it.
    const QString caption = parent.fullText().isEmpty()
        ? tr("Create New Bookmark Folder", "@title:window")
        : tr("Create New Bookmark Folder in %1", "@title:window").arg(parent.text());
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, caption, tr("New folder:", "@label:textbox"), QLineEdit::Normal, QString(), &ok);
    // The flag is needed because a cancelled prompt and one accepted without text both give an
    // empty string.
    if (!ok)
        return;
    const VelBookmarkGroup folder = parent.createNewFolder(text);
    if (folder.isNull())
        return;
    d->manager->emitChanged(folder.parentGroup());
    // The whole tree is rebuilt from the changed collection so that its addresses are current
    // again. Passing the new folder makes it the current item, so accepting the dialog next will
    // use it.
    d->folderTree->clear();
    d->fillFolderTree(folder);
}

// The owner's default dialog. It is defined here rather than with the owner,
// which the dialog builds on and which therefore cannot see this class.
VelBookmarkDialog *VelBookmarkOwner::bookmarkDialog(VelBookmarkManager *manager, QWidget *parent)
{
    // A parent widget owns the dialog and deletes it; with a null parent that is left to the
    // caller.
    return new VelBookmarkDialog(manager, parent);
}
