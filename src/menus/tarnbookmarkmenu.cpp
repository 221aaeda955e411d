/*
 * Fills a browser's bookmark menu and keeps the configuration of its dynamic menus. refill()
 * drives the work: it places the commands, the dynamic menus and the bookmarks, and
 * actionForBookmark() makes the action for one entry. A folder's action gets a TarnBookmarkMenu of
 * its own, so the same code serves each level of the tree. Actions and submenus made here are
 * recorded in the inherited createdActions and subMenus lists. The static functions work on the
 * configuration file alone and need no menu.
 */
#include "tarnbookmarkmenu.h"

#include "tarnbookmarkcontextmenu.h"
#include "velactioncollection.h"
#include "velactionmenu.h"
#include "velbookmarkaction.h"
#include "velbookmarkactionmenu.h"
#include "velbookmarkmanager.h"
#include "velbookmarkslog_p.h"
#include "velconfiggroup.h"
#include "velimportedbookmarkmenu_p.h"
#include "velsharedconfig.h"

#include <QFile>
#include <QIcon>
#include <QMenu>

namespace {

const QString configName()
{
    return QStringLiteral("velbookmarkrc");
}

// Each dynamic menu has a group of its own: the identifier "abc" gives "DynamicMenu-abc". Reading
// and writing both go through this function, so the names cannot drift apart.
const QString menuGroupName(const QString &id)
{
    return QLatin1String("DynamicMenu-") + id;
}

const QString entryName()
{
    return QStringLiteral("velbookmarkmenu");
}

} // namespace

TarnBookmarkMenu::TarnBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
    QMenu *parentMenu, VelActionCollection *collection)
    : VelBookmarkMenu(manager, owner, parentMenu, collection)
{
    if (!collection)
        qCWarning(VELBOOKMARKS_LOG)
            << "TarnBookmarkMenu::TarnBookmarkMenu: no action collection; the entries are "
               "registered in the menu's own";
    // The filling code calls actionCollection without testing it, so a root menu must have one by
    // the end of construction.
    if (!actionCollection)
        actionCollection = new VelActionCollection(this, QString());
}

TarnBookmarkMenu::TarnBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
    QMenu *parentMenu, const QString &parentAddress)
    : VelBookmarkMenu(manager, owner, parentMenu, parentAddress)
{ }

TarnBookmarkMenu::~TarnBookmarkMenu() = default;

QStringList TarnBookmarkMenu::dynamicBookmarksList()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(
        configName(), VelConfigBase::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    const VelConfigGroup group = config->group(QStringLiteral("Bookmarks"));
    if (!group.hasKey(QStringLiteral("DynamicMenus")))
        return QStringList();
    return group.readEntry(QStringLiteral("DynamicMenus"), QStringList());
}

TarnBookmarkMenu::DynMenuInfo TarnBookmarkMenu::showDynamicBookmarks(const QString &id)
{
    // A private object reads the file anew, so an edit by another program counts.
    const VelConfig config(
        configName(), VelConfigBase::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    // Starts out with show false and empty strings, which is what the caller gets for an
    // identifier without a group.
    DynMenuInfo info;
    // The group is read whether or not "DynamicMenus" lists it: the list is
    // where the identifiers come from, so it is always there when asked.
    if (config.hasGroup(menuGroupName(id))) {
        const VelConfigGroup group = config.group(menuGroupName(id));
        info.show = group.readEntry(QStringLiteral("Show"), false);
        info.location = group.readPathEntry(QStringLiteral("Location"), QString());
        info.type = group.readEntry(QStringLiteral("Type"), QString());
        info.name = group.readEntry(QStringLiteral("Name"), QString());
    }
    return info;
}

void TarnBookmarkMenu::setDynamicBookmarks(const QString &id, const DynMenuInfo &info)
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(
        configName(), VelConfigBase::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    VelConfigGroup group = config->group(menuGroupName(id));
    group.writeEntry(QStringLiteral("Show"), info.show);
    group.writePathEntry(QStringLiteral("Location"), info.location);
    group.writeEntry(QStringLiteral("Type"), info.type);
    group.writeEntry(QStringLiteral("Name"), info.name);

    // The description and the list of identifiers are separate entries. fillDynamicBookmarks()
    // walks the list, so a description that is not listed would not be shown.
    VelConfigGroup bookmarks = config->group(QStringLiteral("Bookmarks"));
    QStringList ids = bookmarks.readEntry(QStringLiteral("DynamicMenus"), QStringList());
    // Replacing a known menu leaves the list alone and so keeps its place in the display order; a
    // new one goes to the end.
    if (!ids.contains(id)) {
        ids.append(id);
        bookmarks.writeEntry(QStringLiteral("DynamicMenus"), ids);
    }
    // showDynamicBookmarks() reads the file through an object of its own, so the new values have
    // to be written out before it can see them.
    config->sync();
}

void TarnBookmarkMenu::fillDynamicBookmarks()
{
    // Filled on every refill: a refill always follows a dirty mark, so no
    // second test of it is needed here.
    if (!manager() || !parentMenu())
        return;
    // Paths are compared, so a menu over another collection's file gets no dynamic menus.
    if (manager()->path() != VelBookmarkManager::userBookmarksManager()->path())
        return;
    // Delays the separator until an entry really follows. With the identifiers a, b and c, where a
    // is hidden, a is skipped, b adds the separator and c adds none; if all are skipped, no stray
    // separator is left.
    bool first = true;
    const QStringList ids = dynamicBookmarksList();
    for (const QString &id : ids) {
        const DynMenuInfo info = showDynamicBookmarks(id);
        // An identifier without a group has show false and is dropped here too. QFile::exists() is
        // also true for directories, so a location that is a directory passes.
        if (!info.show || !QFile::exists(info.location))
            continue;
        if (first) {
            parentMenu()->addSeparator();
            first = false;
        }
        auto *action = new VelActionMenu(QIcon::fromTheme(info.type), info.name, this);
        actionCollection->addAction(entryName(), action);
        parentMenu()->addAction(action);
        createdActions.append(action);
        // The imported menu fills the action's own menu, and reads the location with the importer
        // that info.type names.
        subMenus.append(new VelImportedBookmarkMenu(
            manager(), owner(), action->menu(), info.type, info.location));
    }
}

void TarnBookmarkMenu::refill()
{
    // A root menu has its commands on top, where they stay in place however many bookmarks follow;
    // a folder's menu has them after its contents.
    if (isRoot()) {
        addActions();
        fillDynamicBookmarks();
        fillBookmarks();
    } else {
        fillDynamicBookmarks();
        fillBookmarks();
        addActions();
    }
}

QAction *TarnBookmarkMenu::actionForBookmark(const VelBookmark &bookmark)
{
    // Folders are tested first because they need a submenu as well as an action.
    if (bookmark.isGroup()) {
        auto *action = new VelBookmarkActionMenu(bookmark, this);
        actionCollection->addAction(entryName(), action);
        createdActions.append(action);
        // The submenu is given the folder's address rather than the folder itself, and shows it in
        // the menu that belongs to the action.
        auto *subMenu
            = new TarnBookmarkMenu(manager(), owner(), action->menu(), entryAddress(bookmark));
        // The count is handed down when a submenu is made, and the submenu does the same for the
        // folders inside it, so it reaches the deeper levels.
        subMenu->setNumberOfOpenTabs(numberOfOpenTabs());
        subMenus.append(subMenu);
        return action;
    }
    if (bookmark.isSeparator())
        return VelBookmarkMenu::actionForBookmark(bookmark);
    auto *action = new VelBookmarkAction(bookmark, owner(), this);
    actionCollection->addAction(action->objectName(), action);
    createdActions.append(action);
    return action;
}

QMenu *TarnBookmarkMenu::contextMenu(QAction *action)
{
    // The cast goes from QAction across to the interface mixed into the bookmark actions. It gives
    // null for a null action and for actions that carry no bookmark, and then there is no context
    // menu.
    auto *carrier = dynamic_cast<VelBookmarkActionInterface *>(action);
    if (!carrier)
        return nullptr;
    // The new menu is built without a parent widget, so no parent deletes it; that is left to the
    // caller.
    return new TarnBookmarkContextMenu(carrier->bookmark(), manager(), owner());
}
