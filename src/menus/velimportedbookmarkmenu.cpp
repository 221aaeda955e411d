/*
 * Fills a menu from another browser's bookmark file at the moment the menu is about to show. The
 * parse runs inside that signal: the importer reports entries one after another, and the sink
 * turns them into actions and sub-menus as they arrive. A stack of menus stands for the folders
 * now open, and new entries go to the one on top. Actions and sub-menus are also entered in the
 * menu's createdActions and subMenus lists.
 */
#include "velimportedbookmarkmenu_p.h"

#include "velbookmarkaction.h"
#include "velbookmarkimporterbase.h"
#include "velstringhandler.h"

#include <QIcon>
#include <QMenu>
#include <QUrl>

#include <memory>

// Menu

VelImportedBookmarkMenu::VelImportedBookmarkMenu(VelBookmarkManager *manager,
    VelBookmarkOwner *owner, QMenu *parentMenu, const QString &type, const QString &location)
    : VelBookmarkMenu(manager, owner, parentMenu, QString())
    , m_type(type)
    , m_location(location)
{
    if (parentMenu)
        connect(parentMenu, &QMenu::aboutToShow, this, &VelImportedBookmarkMenu::slotNSLoad);
}

// Connects no load and leaves type and location empty: a folder's entries arrive during the parse
// that created this menu.
VelImportedBookmarkMenu::VelImportedBookmarkMenu(
    VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu)
    : VelBookmarkMenu(manager, owner, parentMenu, QString())
{ }

VelImportedBookmarkMenu::~VelImportedBookmarkMenu() = default;

void VelImportedBookmarkMenu::clear() { }

void VelImportedBookmarkMenu::refill() { }

// Disconnecting comes before the import, so a file that yields nothing is not tried again at the
// next opening.
void VelImportedBookmarkMenu::slotNSLoad()
{
    // Read once: this menu's own connections to the signal go (the load and
    // the base class's refresh); whatever the host connected stays.
    if (QMenu *menu = parentMenu())
        disconnect(menu, &QMenu::aboutToShow, this, nullptr);
    // The sink lives on the stack, so the signals have to arrive before importFile() returns.
    VelBookmarkMenuImporter importer(manager(), this);
    importer.importFile(m_location, m_type);
}

// Importer sink

VelBookmarkMenuImporter::VelBookmarkMenuImporter(
    VelBookmarkManager *manager, VelImportedBookmarkMenu *menu)
    : QObject(nullptr)
    , m_topMenu(menu)
    , m_manager(manager)
{ }

VelBookmarkMenuImporter::~VelBookmarkMenuImporter() = default;

void VelBookmarkMenuImporter::importFile(const QString &location, const QString &type)
{
    // Pushed before parsing starts, because the slots call top() without a check and that needs a
    // non-empty stack.
    m_menus.push(m_topMenu);
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    // With no importer for the type the menu simply stays empty.
    if (!importer)
        return;
    importer->setFileName(location);
    connect(importer.get(), SIGNAL(newBookmark(QString, QString, QString)), this,
        SLOT(newBookmark(QString, QString, QString)));
    connect(importer.get(), SIGNAL(newFolder(QString, bool, QString)), this,
        SLOT(newFolder(QString, bool, QString)));
    connect(importer.get(), SIGNAL(newSeparator()), this, SLOT(newSeparator()));
    connect(importer.get(), SIGNAL(endFolder()), this, SLOT(endFolder()));
    importer->parse();
}

void VelBookmarkMenuImporter::newBookmark(const QString &text, const QString &url, const QString &)
{
    VelImportedBookmarkMenu *menu = m_menus.top();
    VelBookmark bookmark = VelBookmark::standaloneBookmark(text, QUrl(), QStringLiteral("html"));
    bookmark.setUrlText(url);
    auto *action = new VelBookmarkAction(bookmark, menu->owner(), menu);
    if (menu->parentMenu())
        menu->parentMenu()->addAction(action);
    menu->createdActions.append(action);
}

void VelBookmarkMenuImporter::newFolder(const QString &text, bool, const QString &)
{
    VelImportedBookmarkMenu *menu = m_menus.top();
    // Shorten first, then double the ampersands: the other way round the doubled signs would count
    // towards the 40 characters and a pair could be cut apart. "Q&A" becomes "Q&&A", which a menu
    // shows as "Q&A" without a shortcut.
    QString shown = VelStringHandler::csqueeze(text, 40);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    auto *action = new VelImportedBookmarkActionMenu(
        QIcon::fromTheme(QStringLiteral("folder")), shown, menu);
    if (menu->parentMenu())
        menu->parentMenu()->addAction(action);
    menu->createdActions.append(action);
    auto *subMenu = new VelImportedBookmarkMenu(m_manager, m_topMenu->owner(), action->menu());
    menu->subMenus.append(subMenu);
    // From here on entries go into the sub-menu, until endFolder() takes it off again.
    m_menus.push(subMenu);
}

void VelBookmarkMenuImporter::newSeparator()
{
    // The separator belongs to the QMenu and is not entered in createdActions.
    VelImportedBookmarkMenu *menu = m_menus.top();
    if (menu->parentMenu())
        menu->parentMenu()->addSeparator();
}

void VelBookmarkMenuImporter::endFolder()
{
    // The top-level menu stays: importers end a file with one extra
    // endFolder, and damaged files may bring more.
    if (m_menus.size() > 1)
        m_menus.pop();
}

// Folder entry

VelImportedBookmarkActionMenu::VelImportedBookmarkActionMenu(
    const QIcon &icon, const QString &text, QObject *parent)
    : VelActionMenu(icon, text, parent)
    , VelBookmarkActionInterface(VelBookmark())
{ }

VelImportedBookmarkActionMenu::~VelImportedBookmarkActionMenu() = default;
