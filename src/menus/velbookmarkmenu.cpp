/*
 * Fills a QMenu with one bookmark folder's entries and commands, and rebuilds it on demand. A
 * manager signal reaches the root, passes down through slotBookmarksChanged and marks the menu
 * with the matching address dirty. The next aboutToShow then runs clear and refill, which calls
 * fillBookmarks and addActions. For a folder entry, actionForBookmark creates a nested menu
 * object, so the tree grows one level per filling. The lists subMenus and createdActions record
 * what a filling made, so that clear can delete it. The command slots look the folder up again by
 * its address before acting on it.
 */
#include "velbookmarkmenu.h"

#include "velactioncollection.h"
#include "velauthorized.h"
#include "velbookmarkaction.h"
#include "velbookmarkactionmenu.h"
#include "velbookmarkconfigflags_p.h"
#include "velbookmarkcontextmenu.h"
#include "velbookmarkdialog.h"
#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkmenu_p.h"
#include "velbookmarkowner.h"
#include "velbookmarkslog_p.h"
#include "velstandardaction.h"

#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QStandardPaths>

#include <memory>

namespace {

// "Bookmark Tabs as Folder..." is offered from two open tabs on.
bool enoughTabs(int count)
{
    return count >= 2;
}

// The name under which an administrator switches every command off.
QString commandsAuthorization()
{
    return QStringLiteral("bookmarks");
}

} // namespace

VelBookmarkMenu::VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
    QMenu *parentMenu, VelActionCollection *collection)
    : QObject(nullptr)
    , actionCollection(collection)
    , d(new VelBookmarkMenuPrivate)
{
    d->init(this, manager, owner, parentMenu, true, QString());
}

VelBookmarkMenu::VelBookmarkMenu(
    VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu)
    : QObject(nullptr)
    , d(new VelBookmarkMenuPrivate)
{
    // Has to be set before init, because init on a root menu calls addActions, which registers the
    // commands here.
    actionCollection = new VelActionCollection(this, QString());
    d->init(this, manager, owner, parentMenu, true, QString());
}

// With root false, init neither connects to the manager nor adds commands; both the entries and
// the commands wait for the first showing.
VelBookmarkMenu::VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
    QMenu *parentMenu, const QString &parentAddress)
    : QObject(nullptr)
    , d(new VelBookmarkMenuPrivate)
{
    actionCollection = new VelActionCollection(this, QString());
    d->init(this, manager, owner, parentMenu, false, parentAddress);
}

// A null menu or manager is only logged. The object stays usable as a QObject, and the later
// methods test both pointers before using them.
void VelBookmarkMenuPrivate::init(VelBookmarkMenu *q, VelBookmarkManager *manager_,
    VelBookmarkOwner *owner_, QMenu *parentMenu_, bool root, const QString &address)
{
    isRoot = root;
    manager = manager_;
    owner = owner_;
    parentMenu = parentMenu_;
    parentAddress = address;
    if (!parentMenu) {
        qCWarning(VELBOOKMARKS_LOG) << "VelBookmarkMenu::VelBookmarkMenu: no menu to fill";
    } else {
        QObject::connect(parentMenu, &QMenu::aboutToShow, q, &VelBookmarkMenu::slotAboutToShow);
        // Read once per menu object: changing the flag later has no effect on menus that already
        // exist.
        if (VelBookmarkConfigFlags::self()->contextMenuActions) {
            parentMenu->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(parentMenu, &QWidget::customContextMenuRequested, q,
                &VelBookmarkMenu::slotCustomContextMenu);
        }
    }
    if (!manager)
        qCWarning(VELBOOKMARKS_LOG) << "VelBookmarkMenu::VelBookmarkMenu: no bookmark manager";
    // Only the root listens. It forwards each notice to its sub-menus, so a connection per
    // sub-menu would deliver the same notice several times.
    if (isRoot && manager) {
        QObject::connect(
            manager, &VelBookmarkManager::changed, q, &VelBookmarkMenu::slotBookmarksChanged);
        // Edits announced through emitChanged reach the menus too: otherwise a
        // menu already filled would go on showing the folder as it was before
        // the user's own edit.
        QObject::connect(manager, &VelBookmarkManager::bookmarksChanged, q,
            &VelBookmarkMenu::slotBookmarksChanged);
    }
    dirty = true;
    // The root's commands, and their registration in the collection, thus exist before the menu is
    // first shown. The dirty mark stays set, so the first showing clears the menu and adds them
    // again.
    if (isRoot)
        q->addActions();
}

bool VelBookmarkMenuPrivate::canFill() const
{
    return manager && parentMenu;
}

// Deleting a QObject detaches it from its parent, so the actions deleted here are not deleted
// again by the QObject destructor. The command actions in no list are left to that destructor, as
// children of this object.
VelBookmarkMenu::~VelBookmarkMenu()
{
    qDeleteAll(subMenus);
    qDeleteAll(createdActions);
}

void VelBookmarkMenu::ensureUpToDate()
{
    slotAboutToShow();
}

// Only crossing the threshold requires a rebuild: going from 2 to 5 just stores the number, while
// 5 to 1 or 1 to 2 adds or removes a command and so marks the menu dirty.
void VelBookmarkMenu::setNumberOfOpenTabs(int count)
{
    if (count != d->numberOfOpenTabs) {
        // An earlier mark stays: a change that does not cross 2 must not drop
        // a refresh still pending.
        if (enoughTabs(count) != enoughTabs(d->numberOfOpenTabs))
            d->dirty = true;
        d->numberOfOpenTabs = count;
    }
    for (VelBookmarkMenu *subMenu : qAsConst(subMenus))
        subMenu->setNumberOfOpenTabs(count);
}

int VelBookmarkMenu::numberOfOpenTabs() const
{
    return d->numberOfOpenTabs;
}

bool VelBookmarkMenu::isRoot() const
{
    return d->isRoot;
}

bool VelBookmarkMenu::isDirty() const
{
    return d->dirty;
}

QString VelBookmarkMenu::parentAddress() const
{
    return d->parentAddress;
}

VelBookmarkManager *VelBookmarkMenu::manager() const
{
    return d->manager;
}

VelBookmarkOwner *VelBookmarkMenu::owner() const
{
    return d->owner;
}

QMenu *VelBookmarkMenu::parentMenu() const
{
    return d->parentMenu;
}

QAction *VelBookmarkMenu::addBookmarkAction() const
{
    return d->addBookmarkAction;
}

QAction *VelBookmarkMenu::bookmarkTabsAsFolderAction() const
{
    return d->bookmarkTabsAsFolderAction;
}

QAction *VelBookmarkMenu::newBookmarkFolderAction() const
{
    return d->newBookmarkFolderAction;
}

QAction *VelBookmarkMenu::editBookmarksAction() const
{
    return d->editBookmarksAction;
}

// Building and refreshing

void VelBookmarkMenu::slotAboutToShow()
{
    if (!d->dirty)
        return;
    // Reset before the rebuild, not after it, so that a change announced during the rebuild leaves
    // its mark for the next showing.
    d->dirty = false;
    clear();
    refill();
    if (d->parentMenu)
        d->parentMenu->adjustSize();
}

// Empties the menu for a new filling. The cached command actions survive, because they are not in
// createdActions and belong to this object, not to the QMenu.
void VelBookmarkMenu::clear()
{
    qDeleteAll(subMenus);
    subMenus.clear();
    for (QAction *action : qAsConst(createdActions)) {
        if (d->parentMenu)
            d->parentMenu->removeAction(action);
        delete action;
    }
    // Takes out what is left: command actions are merely detached, while separators from
    // addSeparator belong to the QMenu and are deleted. Actions the host put into the menu itself
    // are removed as well.
    if (d->parentMenu)
        d->parentMenu->clear();
    createdActions.clear();
}

// The root shows its commands above the entries, a folder menu below them. Each order relies on
// the second step to add the separator between the two.
void VelBookmarkMenu::refill()
{
    if (d->isRoot) {
        addActions();
        fillBookmarks();
    } else {
        fillBookmarks();
        addActions();
    }
}

void VelBookmarkMenu::fillBookmarks()
{
    if (!d->canFill())
        return;
    const VelBookmarkGroup group = d->manager->findByAddress(d->parentAddress).toGroup();
    // Without this test an empty collection would leave a separator dangling below the commands.
    if (d->isRoot && !group.first().isNull())
        d->parentMenu->addSeparator();
    // Positions counted here, not by each entry's address(): that walks the
    // siblings before it, and a folder of many sub-folders would cost their
    // square.
    const QString prefix = d->parentAddress + QLatin1Char('/');
    // Separators count as well, since the position advances for every entry. In the folder "/3"
    // the first three entries get "/3/0", "/3/1" and "/3/2", whatever their kinds.
    int position = 0;
    for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        d->fillingEntry = entry;
        d->fillingAddress = prefix + QString::number(position++);
        d->parentMenu->addAction(actionForBookmark(entry));
    }
    // Reset so that a later call of actionForBookmark from elsewhere asks the bookmark for its
    // address instead of reusing one from this run.
    d->fillingEntry = VelBookmark();
    d->fillingAddress.clear();
}

// Makes the action for one entry but does not insert it; the caller does that. Each branch records
// its action in createdActions, otherwise clear would not delete it.
QAction *VelBookmarkMenu::actionForBookmark(const VelBookmark &bookmark)
{
    if (bookmark.isGroup()) {
        auto *action = new VelBookmarkActionMenu(bookmark, this);
        createdActions.append(action);
        const QString address
            = bookmark == d->fillingEntry ? d->fillingAddress : bookmark.address();
        // Creating the object reads no bookmarks: it connects to the action's menu and stays dirty
        // until that menu is about to be shown.
        auto *subMenu = new VelBookmarkMenu(d->manager, d->owner, action->menu(), address);
        // A new menu object starts with a count of 2, so the real number has to be handed on
        // before its first filling.
        subMenu->setNumberOfOpenTabs(d->numberOfOpenTabs);
        subMenus.append(subMenu);
        return action;
    }
    if (bookmark.isSeparator()) {
        auto *action = new QAction(this);
        action->setSeparator(true);
        createdActions.append(action);
        return action;
    }
    auto *action = new VelBookmarkAction(bookmark, d->owner, this);
    createdActions.append(action);
    return action;
}

// Stops at the matching menu, since its rebuild replaces the sub-menus below it. An address that
// no existing menu has changes nothing: a folder without a menu object is read when its menu is
// first filled.
void VelBookmarkMenu::slotBookmarksChanged(const QString &groupAddress)
{
    qCDebug(VELBOOKMARKS_LOG) << "VelBookmarkMenu::slotBookmarksChanged groupAddress: "
                              << groupAddress;
    if (groupAddress == d->parentAddress) {
        d->dirty = true;
        return;
    }
    for (VelBookmarkMenu *subMenu : qAsConst(subMenus))
        subMenu->slotBookmarksChanged(groupAddress);
}

// Right-click

QMenu *VelBookmarkMenu::contextMenu(QAction *action)
{
    // A click beside the entries gives a null action; the cast then yields null too, and no
    // context menu appears.
    auto *carrier = dynamic_cast<VelBookmarkActionInterface *>(action);
    if (!carrier)
        return nullptr;
    return new VelBookmarkContextMenu(carrier->bookmark(), d->manager, d->owner, nullptr);
}

void VelBookmarkMenu::slotCustomContextMenu(const QPoint &pos)
{
    if (!d->parentMenu)
        return;
    QAction *action = d->parentMenu->actionAt(pos);
    QMenu *menu = contextMenu(action);
    if (!menu)
        return;
    // popup returns at once, so the menu cannot be deleted here and has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(d->parentMenu->mapToGlobal(pos));
}

// Commands

void VelBookmarkMenu::addActions()
{
    if (!d->parentMenu)
        return;
    if (d->isRoot) {
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
        addEditBookmarks();
    } else {
        // In a folder without entries the commands come first, with no separator above them.
        if (!d->parentMenu->actions().isEmpty())
            d->parentMenu->addSeparator();
        addOpenInTabs();
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
    }
}

bool VelBookmarkMenuPrivate::mayAdd() const
{
    return owner && owner->enableOption(VelBookmarkOwner::EnableAddBookmark);
}

void VelBookmarkMenu::addAddBookmark()
{
    if (!d->parentMenu)
        return;
    if (!d->mayAdd() || !VelAuthorized::authorizeAction(commandsAuthorization()))
        return;
    // The action is made once and inserted again at each refill, so pointers handed out by
    // addBookmarkAction stay valid across refills.
    if (!d->addBookmarkAction) {
        d->addBookmarkAction = VelStandardAction::addBookmark(this, SLOT(slotAddBookmark()), this);
        if (d->isRoot)
            d->addBookmarkAction->setObjectName(QStringLiteral("add_bookmark"));
        if (actionCollection)
            actionCollection->addAction(d->addBookmarkAction->objectName(), d->addBookmarkAction);
        // The standard shortcut belongs to the root menu's entry alone.
        if (!d->isRoot)
            d->addBookmarkAction->setShortcut(QKeySequence());
    }
    d->parentMenu->addAction(d->addBookmarkAction);
}

void VelBookmarkMenu::addAddBookmarksList()
{
    if (!d->parentMenu)
        return;
    // mayAdd has to come first: it is false for a null owner, which keeps the following call from
    // dereferencing one.
    if (!d->mayAdd() || !d->owner->canOpenTabs() || !enoughTabs(d->numberOfOpenTabs)
        || !VelAuthorized::authorizeAction(commandsAuthorization()))
        return;
    if (!d->bookmarkTabsAsFolderAction) {
        auto *action = new QAction(tr("Bookmark Tabs as Folder...", "@action:inmenu"), this);
        if (d->isRoot)
            action->setObjectName(QStringLiteral("add_bookmarks_list"));
        action->setIcon(QIcon::fromTheme(QStringLiteral("bookmark-new-list")));
        action->setToolTip(tr("Add a folder of bookmarks for all open tabs", "@info:tooltip"));
        action->setStatusTip(action->toolTip());
        connect(action, &QAction::triggered, this, &VelBookmarkMenu::slotAddBookmarksList);
        if (actionCollection)
            actionCollection->addAction(action->objectName(), action);
        d->bookmarkTabsAsFolderAction = action;
    }
    d->parentMenu->addAction(d->bookmarkTabsAsFolderAction);
}

void VelBookmarkMenu::addNewFolder()
{
    if (!d->parentMenu)
        return;
    if (!d->mayAdd() || !VelAuthorized::authorizeAction(commandsAuthorization()))
        return;
    if (!d->newBookmarkFolderAction) {
        auto *action = new QAction(tr("New Bookmark Folder...", "@action:inmenu"), this);
        action->setIcon(QIcon::fromTheme(QStringLiteral("folder-new")));
        action->setToolTip(tr("Create a new bookmark folder in this menu", "@info:tooltip"));
        action->setStatusTip(action->toolTip());
        if (d->isRoot)
            action->setObjectName(QStringLiteral("new_bookmark_folder"));
        connect(action, &QAction::triggered, this, &VelBookmarkMenu::slotNewFolder);
        d->newBookmarkFolderAction = action;
    }
    d->parentMenu->addAction(d->newBookmarkFolderAction);
}

void VelBookmarkMenu::addEditBookmarks()
{
    if (!d->parentMenu)
        return;
    // Unlike the add commands, this one is also offered when there is no owner; an owner can only
    // switch it off.
    if (d->owner && !d->owner->enableOption(VelBookmarkOwner::EnableEditBookmarks))
        return;
    // The command is left out when the editor program is not found on the executable search path.
    if (QStandardPaths::findExecutable(QStringLiteral("veleditbookmarks")).isEmpty())
        return;
    if (!VelAuthorized::authorizeAction(commandsAuthorization()))
        return;
    // Made anew at each call; the one of the previous filling goes, so that
    // refills do not pile up actions and registrations.
    std::unique_ptr<QAction> previous(d->editBookmarksAction);
    // The manager, not this menu, receives the trigger. The previous action lives until the
    // function returns, by which time the field and the collection have been given the new one.
    d->editBookmarksAction
        = VelStandardAction::editBookmarks(d->manager, SLOT(slotEditBookmarks()), this);
    d->editBookmarksAction->setObjectName(QStringLiteral("edit_bookmarks"));
    d->parentMenu->addAction(d->editBookmarksAction);
    d->editBookmarksAction->setToolTip(
        tr("Edit your bookmark collection in a separate window", "@info:tooltip"));
    d->editBookmarksAction->setStatusTip(d->editBookmarksAction->toolTip());
    if (actionCollection)
        actionCollection->addAction(d->editBookmarksAction->objectName(), d->editBookmarksAction);
}

void VelBookmarkMenu::addOpenInTabs()
{
    if (!d->parentMenu)
        return;
    if (!d->owner || !d->owner->canOpenTabs()
        || !VelAuthorized::authorizeAction(commandsAuthorization()))
        return;
    auto *action = new QAction(tr("Open Folder in Tabs", "@action:inmenu"), this);
    action->setIcon(QIcon::fromTheme(QStringLiteral("tab-new")));
    action->setToolTip(tr("Open all bookmarks in this folder as a new tab", "@info:tooltip"));
    action->setStatusTip(action->toolTip());
    connect(action, &QAction::triggered, this, &VelBookmarkMenu::slotOpenFolderInTabs);
    d->parentMenu->addAction(action);
    // Not cached like the add commands: clear deletes this action, and each filling makes another.
    createdActions.append(action);
}

// Looks the folder up at each call, so a command works on the collection as it is when triggered,
// not as it was at filling. Without a manager the result is a default-constructed group.
VelBookmarkGroup VelBookmarkMenuPrivate::folder() const
{
    return manager ? manager->findByAddress(parentAddress).toGroup() : VelBookmarkGroup();
}

void VelBookmarkMenu::slotAddBookmark()
{
    if (!d->owner || !d->manager)
        return;
    // A title or a URL alone is enough; only a page with neither is ignored.
    if (d->owner->currentPageTitle().isEmpty() && d->owner->currentPageUrl().isEmpty())
        return;
    VelBookmarkGroup group = d->folder();
    if (VelBookmarkConfigFlags::self()->advancedAddDialog) {
        std::unique_ptr<VelBookmarkDialog> dialog(
            d->owner->bookmarkDialog(d->manager, QApplication::activeWindow()));
        if (dialog)
            dialog->addBookmark(d->owner->currentPageTitle(), d->owner->currentPageUrl(),
                d->owner->currentPageIcon(), group);
        return;
    }
    group.addBookmark(
        d->owner->currentPageTitle(), d->owner->currentPageUrl(), d->owner->currentPageIcon());
    // This notice is what marks the menu dirty, so the new bookmark appears at the next showing.
    // The dialog branch above returns without sending it.
    d->manager->emitChanged(group);
}

void VelBookmarkMenu::slotAddBookmarksList()
{
    // Asked again although the command was only offered to owners that can open tabs, because the
    // action outlives the filling and may be triggered later.
    if (!d->owner || !d->manager || !d->owner->canOpenTabs())
        return;
    const VelBookmarkGroup group = d->folder();
    std::unique_ptr<VelBookmarkDialog> dialog(
        d->owner->bookmarkDialog(d->manager, QApplication::activeWindow()));
    if (dialog)
        dialog->addBookmarks(d->owner->openTabsAsBookmarks(), QString(), group);
}

void VelBookmarkMenu::slotNewFolder()
{
    if (!d->owner || !d->manager)
        return;
    const VelBookmarkGroup group = d->folder();
    // The caller owns the dialog, so it is destroyed on return and its operation has to be
    // finished by then. An owner may return null, and then nothing happens.
    std::unique_ptr<VelBookmarkDialog> dialog(
        d->owner->bookmarkDialog(d->manager, QApplication::activeWindow()));
    if (dialog)
        dialog->createNewFolder(QString(), group);
}

void VelBookmarkMenu::slotOpenFolderInTabs()
{
    if (!d->owner || !d->manager)
        return;
    d->owner->openFolderinTabs(d->folder());
}
