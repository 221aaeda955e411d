// The browser bookmark menu: entries registered in the action collection,
// folder menus that are browser menus too, the dynamic menus over other
// browsers' files and their configuration, and the browser context menu.
#include "browsermenutest.h"

#include <tarnbookmarkcontextmenu.h>
#include <velactioncollection.h>
#include <velbookmarkactioninterface.h>
#include <velbookmarkgroup.h>
#include <velconfig.h>

#include <QPointer>
#include <QSignalSpy>

using namespace MenuTest;
using namespace BrowserMenuTest;

namespace {

// Root entries: bookmark A, folder F holding B and folder H (holding C), a
// separator, folder G (empty), bookmark D.
const QString sampleBody = bookmarkXml(QStringLiteral("A"))
    + folderXml(QStringLiteral("F"),
        bookmarkXml(QStringLiteral("B"))
            + folderXml(QStringLiteral("H"), bookmarkXml(QStringLiteral("C"))))
    + QStringLiteral("<separator/>") + folderXml(QStringLiteral("G"))
    + bookmarkXml(QStringLiteral("D"));

// Picks entries by the interface they implement, so commands such as add_bookmark and separators
// drop out and a test can compare the bookmarks alone. Only the given level is listed: a folder
// counts as one entry and its contents do not appear.
QStringList bookmarkEntries(const QMenu *menu)
{
    QStringList texts;
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (dynamic_cast<VelBookmarkActionInterface *>(action))
            texts.append(action->text());
    }
    return texts;
}

// Changes the shared object only. The caller has to sync afterwards to bring the file up to date,
// which lets several groups go out in one write.
void clearGroup(const VelSharedConfig::Ptr &config, const QString &name)
{
    VelConfigGroup group = config->group(name);
    // The keys are taken as a list of their own first, so deleting entries does not disturb the
    // loop.
    const QStringList keys = group.keyList();
    for (const QString &key : keys)
        group.deleteEntry(key);
}

// Keeps the order in which the actions are given, so a comparison checks order as well as content.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (const QAction *action : actions)
        list.append(action->text());
    return list;
}

} // namespace

// Most of what the tests touch outlives a single test: the velbookmarkrc settings and the user's
// collection belong to the whole process, and cleanup puts both back. Within a test the manager,
// the owner, the QMenu and the action collection are declared before the TarnBookmarkMenu that is
// given pointers to them, so the menu is destroyed first.
class TestTarnBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs this after every test function and after each data row, also when the test
    // failed half-way.
    void cleanup();

    void entriesInCollection();
    void folderMenusAreBrowserMenus();

    void dynamicMenus_data();
    void dynamicMenus();
    void dynamicMenuInFolder();
    void dynamicMenusRebuiltWithoutPilingUp();
    void configurationWrittenTwice();
    void unknownDynamicMenu_data();
    void unknownDynamicMenu();

    void contextEntries_data();
    void contextEntries();
    void toggleShowInToolbar();
    void openInTabAndWindow();

    void grab();

private:
    // One directory for the whole run. Each test that writes here uses a file name of its own, and
    // dynamicMenus also takes the directory itself as a location.
    QTemporaryDir files;
};

// Some tests read icon names back: dynamicMenus expects "netscape" on a dynamic entry and
// contextEntries expects "window-new". A test that checks a further icon should have its name in
// this list.
void TestTarnBookmarkMenu::initTestCase()
{
    quietPlatform();
    installIconTheme({ QStringLiteral("bookmark-new"), QStringLiteral("folder-new"),
        QStringLiteral("tab-new"), QStringLiteral("window-new"), QStringLiteral("edit-delete"),
        QStringLiteral("text-html"), QStringLiteral("html"), QStringLiteral("folder"),
        QStringLiteral("netscape"), QStringLiteral("opera") });
}

void TestTarnBookmarkMenu::cleanup()
{
    // Every test starts without dynamic menus and without the toolbar filter.
    const VelSharedConfig::Ptr config
        = VelSharedConfig::openConfig(QStringLiteral("velbookmarkrc"));
    // The identifiers must be read before the DynamicMenus key is deleted below, because they are
    // what names the "DynamicMenu-" groups to clear.
    const QStringList ids = TarnBookmarkMenu::dynamicBookmarksList();
    for (const QString &id : ids)
        clearGroup(config, QLatin1String("DynamicMenu-") + id);
    VelConfigGroup bookmarks = config->group(QStringLiteral("Bookmarks"));
    bookmarks.deleteEntry(QStringLiteral("DynamicMenus"));
    bookmarks.deleteEntry(QStringLiteral("FilteredToolbar"));
    config->sync();
    // And with the user's collection empty.
    VelBookmarkGroup user = VelBookmarkManager::userBookmarksManager()->root();
    // The first entry is fetched anew on each pass, since the previous one no longer exists once
    // deleted. Deleting a folder takes its contents along, so walking the top level is enough.
    while (!user.first().isNull())
        user.deleteBookmark(user.first());
}

// Checks under which names the entries are registered. Several actions share one name here, so the
// lookups use actions(name), which returns a list, and only the command is fetched with
// action(name).
void TestTarnBookmarkMenu::entriesInCollection()
{
    Collection collection(sampleBody);
    Owner owner;
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu root(collection.manager, &owner, &menu, &actions);
    // The menu is filled when it is about to show, so this has to come before any look at its
    // entries.
    aboutToShow(&menu);
    // Of the sample, B, H and C lie inside folder F and the separator is no bookmark entry, which
    // leaves four.
    QCOMPARE(bookmarkEntries(&menu),
        QStringList({ QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("G"),
            QStringLiteral("D") }));

    // Folder H is not expected in the list, as the menu of F has not been shown in this test.
    QCOMPARE(texts(actions.actions(QStringLiteral("velbookmarkmenu"))),
        QStringList({ QStringLiteral("F"), QStringLiteral("G") }));
    // Bookmarks go in under their object name, which is empty.
    QCOMPARE(texts(actions.actions(QString())),
        QStringList({ QStringLiteral("A"), QStringLiteral("D") }));
    // The commands are there too, under their own names.
    QVERIFY(actions.action(QStringLiteral("add_bookmark")));
    // Taken after the first filling, so it covers the commands as well as the four entries.
    const int count = actions.count();

    // A rebuild replaces the entries: the old ones leave the collection.
    root.slotBookmarksChanged(QString());
    aboutToShow(&menu);
    // Four entries are made anew, so if the old ones stayed registered the count would be at least
    // four higher.
    QCOMPARE(actions.count(), count);
    QCOMPARE(texts(actions.actions(QStringLiteral("velbookmarkmenu"))),
        QStringList({ QStringLiteral("F"), QStringLiteral("G") }));
}

// Folder menus, at every depth, pop up the browser context menu.
void TestTarnBookmarkMenu::folderMenusAreBrowserMenus()
{
    Collection collection(sampleBody);
    Owner owner;
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu root(collection.manager, &owner, &menu, &actions);
    aboutToShow(&menu);
    // Each level is told that it is about to show before its entries are looked up: H is searched
    // in F only after F has been filled, and C later in H.
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    QVERIFY(f);
    aboutToShow(f);
    QMenu *h = subMenuOf(f, QStringLiteral("H"));
    QVERIFY(h);
    aboutToShow(h);

    // The cases cover a bookmark at the root, a bookmark and a folder entry one level down, and a
    // bookmark two levels down.
    const QList<QPair<QMenu *, QString>> cases = { { &menu, QStringLiteral("A") },
        { f, QStringLiteral("B") }, { f, QStringLiteral("H") }, { h, QStringLiteral("C") } };
    for (const auto &entry : cases) {
        // The menu has to be really on screen: rightClick aims at the centre of the entry's
        // geometry and counts only popups that are visible.
        entry.first->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(entry.first));
        const QList<QMenu *> appeared
            = rightClick(entry.first, findAction(entry.first, entry.second));
        // More than one popup would mean that the request was answered twice, none that it was not
        // answered at all.
        QCOMPARE(appeared.size(), 1);
        QPointer<QMenu> context = appeared.first();
        // The cast gives null for a plain VelBookmarkContextMenu, so this fails if a folder menu
        // falls back to the base class. The message names the entry concerned.
        QVERIFY2(qobject_cast<TarnBookmarkContextMenu *>(context), qPrintable(entry.second));
        QCOMPARE(static_cast<TarnBookmarkContextMenu *>(context.data())->bookmark().fullText(),
            entry.second);
        context->close();
        // Closing must also destroy the popup. That may take another turn of the event loop, hence
        // the retrying check.
        QTRY_VERIFY(context.isNull());
        // Hidden before the next case pops up its menu; f is used by two cases in a row.
        entry.first->hide();
    }
}

// Both rows use the same configuration. Only the user's own collection gets dynamic menus, and the
// second row checks that another manager's menu stays without them.
void TestTarnBookmarkMenu::dynamicMenus_data()
{
    QTest::addColumn<bool>("userCollection");
    QTest::newRow("the user's collection") << true;
    QTest::newRow("another collection") << false;
}

void TestTarnBookmarkMenu::dynamicMenus()
{
    QFETCH(bool, userCollection);
    const QString netscape = files.filePath(QStringLiteral("dyn.html"));
    QVERIFY(writeFile(netscape, netscapeFile()));
    // The fields are, in order, whether to show the menu, its location, the type of the foreign
    // bookmarks and the name displayed. This one points to an existing file, so only the first
    // field keeps it out.
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("hidden"),
        { false, netscape, QStringLiteral("netscape"), QStringLiteral("Hidden") });
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"),
        { true, netscape, QStringLiteral("netscape"), QStringLiteral("Netscape") });
    // This one is to be shown, but its file is never created, so it must be left out for that
    // reason alone.
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("gone"),
        { true, files.filePath(QStringLiteral("missing.adr")), QStringLiteral("opera"),
            QStringLiteral("Gone") });
    // A directory is no hotlist file, yet the entry is expected: whether a location is offered
    // depends on its existence and not on its fitting the type.
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("dir"),
        { true, files.path(), QStringLiteral("opera"), QStringLiteral("Directory") });

    Collection other(bookmarkXml(QStringLiteral("A")));
    VelBookmarkManager *manager
        = userCollection ? VelBookmarkManager::userBookmarksManager() : other.manager;
    Owner owner;
    owner.addEnabled = false; // no commands: the entries alone
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu root(manager, &owner, &menu, &actions);
    aboutToShow(&menu);

    // The other collection shows just its bookmark A after the leading separator, and nothing is
    // registered under the folder name. The checks further down concern dynamic entries, so this
    // row ends here.
    if (!userCollection) {
        QCOMPARE(entryTexts(&menu), QStringList({ QStringLiteral("-"), QStringLiteral("A") }));
        QVERIFY(actions.actions(QStringLiteral("velbookmarkmenu")).isEmpty());
        return;
    }
    // Shown and existing only, in the configured order; a directory exists too.
    QCOMPARE(entryTexts(&menu),
        QStringList(
            { QStringLiteral("-"), QStringLiteral("Netscape"), QStringLiteral("Directory") }));
    QAction *dynamic = findAction(&menu, QStringLiteral("Netscape"));
    // The icon name is the configured type. The identifier is "ns" and the displayed text
    // "Netscape", so neither of them could pass for it.
    QCOMPARE(dynamic->icon().name(), QStringLiteral("netscape"));
    // Dynamic menus are registered under the same name as folder menus. The user's collection is
    // empty here, so the list holds these two alone, in menu order.
    QCOMPARE(actions.actions(QStringLiteral("velbookmarkmenu")),
        QList<QAction *>({ dynamic, findAction(&menu, QStringLiteral("Directory")) }));

    // Filled from the file when first shown.
    QMenu *sub = dynamic->menu();
    QVERIFY(sub->actions().isEmpty());
    aboutToShow(sub);
    // The file says "Fish &amp; Chips", which reads as "Fish & Chips"; the ampersand is doubled in
    // the action text so that it shows as a character and marks no shortcut. Inner belongs to that
    // folder and is not listed at this level.
    QCOMPARE(entryTexts(sub),
        QStringList(
            { QStringLiteral("Alpha"), QStringLiteral("Fish && Chips"), QStringLiteral("-") }));
}

// A folder of the user's collection starts with the dynamic menus.
void TestTarnBookmarkMenu::dynamicMenuInFolder()
{
    const QString netscape = files.filePath(QStringLiteral("folder.html"));
    QVERIFY(writeFile(netscape, netscapeFile()));
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"),
        { true, netscape, QStringLiteral("netscape"), QStringLiteral("Netscape") });
    // It has to be the user's manager, as the menus of other collections get no dynamic entries.
    // What is added to it stays until cleanup empties the collection.
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    VelBookmarkGroup root = manager->root();
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("Mine"));
    // Both the folder and its bookmark exist before the menu is made, so the first showing finds
    // them without a change having to be announced.
    folder.addBookmark(
        QStringLiteral("Kept"), QUrl(QStringLiteral("https://kept.example/")), QString());

    Owner owner;
    owner.addEnabled = false;
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu top(manager, &owner, &menu, &actions);
    aboutToShow(&menu);
    QMenu *mine = subMenuOf(&menu, QStringLiteral("Mine"));
    QVERIFY(mine);
    aboutToShow(mine);
    // The separator before the commands stays, hidden by the menu, when no
    // command follows.
    QCOMPARE(entryTexts(mine),
        QStringList({ QStringLiteral("-"), QStringLiteral("Netscape"), QStringLiteral("Kept"),
            QStringLiteral("-") }));
    // Searched in the folder's menu on purpose: the root menu has a Netscape entry of its own.
    QMenu *dynamic = subMenuOf(mine, QStringLiteral("Netscape"));
    aboutToShow(dynamic);
    QCOMPARE(entryTexts(dynamic).first(), QStringLiteral("Alpha"));
}

// Each rebuild of the browser menu makes its dynamic menus anew and drops the
// old ones with everything they read.
void TestTarnBookmarkMenu::dynamicMenusRebuiltWithoutPilingUp()
{
    const QString netscape = files.filePath(QStringLiteral("rebuild.html"));
    QVERIFY(writeFile(netscape, netscapeFile()));
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"),
        { true, netscape, QStringLiteral("netscape"), QStringLiteral("Netscape") });
    Owner owner;
    owner.addEnabled = false;
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu root(VelBookmarkManager::userBookmarksManager(), &owner, &menu, &actions);
    aboutToShow(&menu);
    // A QPointer turns null when its object is deleted, which is how the test sees below that the
    // old entries are gone.
    QPointer<QAction> first = findAction(&menu, QStringLiteral("Netscape"));
    // The dynamic menu is filled before the rebuild, so that there are imported entries whose
    // deletion can be checked too.
    aboutToShow(first->menu());
    QPointer<QAction> imported = findAction(first->menu(), QStringLiteral("Alpha"));
    QVERIFY(imported);

    root.slotBookmarksChanged(QString());
    aboutToShow(&menu);
    // Checked without retrying, so the old entry and what was read below it must be gone by the
    // time the new showing has returned.
    QVERIFY(first.isNull());
    QVERIFY(imported.isNull());
    QCOMPARE(entryTexts(&menu), QStringList({ QStringLiteral("-"), QStringLiteral("Netscape") }));
    // A leftover registration of the old entry would make this two.
    QCOMPARE(actions.actions(QStringLiteral("velbookmarkmenu")).size(), 1);
}

void TestTarnBookmarkMenu::configurationWrittenTwice()
{
    const TarnBookmarkMenu::DynMenuInfo firstInfo { true, QStringLiteral("/first.html"),
        QStringLiteral("netscape"), QStringLiteral("First") };
    const TarnBookmarkMenu::DynMenuInfo secondInfo { false, QStringLiteral("/second.adr"),
        QStringLiteral("opera"), QStringLiteral("Second") };
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("one"), firstInfo);
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("two"), firstInfo);
    // Writing an identifier again replaces its settings and leaves the list alone: "one" appears
    // once and keeps its place ahead of "two".
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("one"), secondInfo);
    // Identifiers compare case-sensitively.
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("One"), firstInfo);
    QCOMPARE(TarnBookmarkMenu::dynamicBookmarksList(),
        QStringList({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("One") }));

    // On disk, as another process reads it.
    const VelConfig file(QStringLiteral("velbookmarkrc"));
    QCOMPARE(file.group(QStringLiteral("Bookmarks"))
                 .readEntry(QStringLiteral("DynamicMenus"), QStringList()),
        QStringList({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("One") }));
    const TarnBookmarkMenu::DynMenuInfo read
        = TarnBookmarkMenu::showDynamicBookmarks(QStringLiteral("one"));
    // An identifier that was never written reads as false too, so it is the three fields below
    // that prove the second write took the place of the first.
    QCOMPARE(read.show, false);
    QCOMPARE(read.location, secondInfo.location);
    QCOMPARE(read.type, secondInfo.type);
    QCOMPARE(read.name, secondInfo.name);
}

// Two ways of having no settings: the group does not exist, or it exists but holds none of the
// menu's keys. Both must give a hidden menu with empty fields.
void TestTarnBookmarkMenu::unknownDynamicMenu_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("no group") << QStringLiteral("never-written");
    QTest::newRow("group without the keys") << QStringLiteral("bare");
}

void TestTarnBookmarkMenu::unknownDynamicMenu()
{
    QFETCH(QString, id);
    const VelSharedConfig::Ptr config
        = VelSharedConfig::openConfig(QStringLiteral("velbookmarkrc"));
    if (id == QLatin1String("bare")) {
        // An unrelated key makes the group exist without giving it anything that describes a menu.
        config->group(QStringLiteral("DynamicMenu-bare")).writeEntry(QStringLiteral("Other"), 1);
        config->sync();
    }
    const TarnBookmarkMenu::DynMenuInfo info = TarnBookmarkMenu::showDynamicBookmarks(id);
    QCOMPARE(info.show, false);
    QVERIFY(info.location.isEmpty());
    QVERIFY(info.type.isEmpty());
    QVERIFY(info.name.isEmpty());
    // Cleared here because cleanup only reaches groups whose identifiers are in the DynamicMenus
    // list, and "bare" was never put there.
    clearGroup(config, QStringLiteral("DynamicMenu-bare"));
    config->sync();
}

// The expected lists follow one pattern: the entries that need an owner, then the toolbar entry if
// the filter is on, then a tail that is there in every row. Without an owner and with the filter
// absent only the tail remains.
void TestTarnBookmarkMenu::contextEntries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("ownerKind"); // 0 none, 1 without tabs, 2 with tabs
    QTest::addColumn<QVariant>("filtered"); // invalid: the key is absent
    QTest::addColumn<QStringList>("expected");

    const QString window = QStringLiteral("Open in New Window");
    const QString tab = QStringLiteral("Open in New Tab");
    const QString here = QStringLiteral("Add Bookmark Here");
    const QString show = QStringLiteral("Show in Toolbar");
    const QString hide = QStringLiteral("Hide in Toolbar");
    const QStringList bookmarkTail = { QStringLiteral("Copy Link Address"),
        QStringLiteral("Properties"), QStringLiteral("-"), QStringLiteral("Delete Bookmark") };
    const QStringList folderTail = { QStringLiteral("Open Folder in Bookmark Editor"),
        QStringLiteral("Properties"), QStringLiteral("-"), QStringLiteral("Delete Folder") };
    // An invalid value makes setBookmarksSetting delete the key, whereas false is written as a
    // value. The rows can so tell a missing setting from one that is turned off.
    const QVariant absent;
    const QVariant on(true);
    const QVariant off(false);

    // Address "/0" is A, "/1" is A2 (shown in the toolbar), "/2" folder F.
    QTest::newRow("bookmark, no owner, filter absent")
        << QStringLiteral("/0") << 0 << absent << bookmarkTail;
    // The tab entry is expected even though this owner has no tabs; the next row shows the same
    // list for an owner with tabs.
    QTest::newRow("bookmark, owner without tabs")
        << QStringLiteral("/0") << 1 << absent << QStringList({ window, tab, here }) + bookmarkTail;
    QTest::newRow("bookmark, owner with tabs, filter off")
        << QStringLiteral("/0") << 2 << off << QStringList({ window, tab, here }) + bookmarkTail;
    QTest::newRow("bookmark, filter on") << QStringLiteral("/0") << 1 << on
                                         << QStringList({ window, tab, here, show }) + bookmarkTail;
    QTest::newRow("bookmark in the toolbar, filter on") << QStringLiteral(
        "/1") << 1 << on << QStringList({ window, tab, here, hide }) + bookmarkTail;
    // The toolbar entry depends on the filter setting and not on the owner, so it is the only one
    // in front of the tail.
    QTest::newRow("bookmark, no owner, filter on")
        << QStringLiteral("/1") << 0 << on << QStringList({ hide }) + bookmarkTail;
    QTest::newRow("folder, no owner") << QStringLiteral("/2") << 0 << absent << folderTail;
    // For a folder, opening in tabs takes the place of the separate window and tab entries.
    QTest::newRow("folder, owner with tabs")
        << QStringLiteral("/2") << 2 << absent
        << QStringList({ QStringLiteral("Open Folder in Tabs"), here }) + folderTail;
    QTest::newRow("folder, owner with tabs, filter on")
        << QStringLiteral("/2") << 2 << on
        << QStringList({ QStringLiteral("Open Folder in Tabs"), here, show }) + folderTail;
}

void TestTarnBookmarkMenu::contextEntries()
{
    QFETCH(QString, address);
    QFETCH(int, ownerKind);
    QFETCH(QVariant, filtered);
    QFETCH(QStringList, expected);

    // Written before the menu is shown, since the list of entries depends on it.
    setBookmarksSetting(QStringLiteral("FilteredToolbar"), filtered);
    Collection collection(bookmarkXml(QStringLiteral("A"))
        + QStringLiteral("<bookmark href=\"https://example.org/A2\" "
                         "showintoolbar=\"yes\"><title>A2</title></bookmark>")
        + folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    // Only kind 2 has tabs. For kind 0 this object exists but is not used, as the menu gets a null
    // owner below.
    owner.tabs = ownerKind == 2;
    TarnBookmarkContextMenu menu(collection.manager->findByAddress(address), collection.manager,
        ownerKind ? &owner : nullptr);
    aboutToShow(&menu);
    QCOMPARE(entryTexts(&menu), expected);
    // Compares two truth values: the entry exists with its icon, and the entry is expected. A row
    // without the entry gives false on both sides and passes; an entry with a wrong icon gives
    // false against true and fails.
    QCOMPARE(findAction(&menu, QStringLiteral("Open in New Window")) != nullptr
            && findAction(&menu, QStringLiteral("Open in New Window"))->icon().name()
                == QLatin1String("window-new"),
        expected.contains(QStringLiteral("Open in New Window")));
}

void TestTarnBookmarkMenu::toggleShowInToolbar()
{
    // Without the filter the menu has no toolbar entry to trigger.
    setBookmarksSetting(QStringLiteral("FilteredToolbar"), true);
    Collection collection(QStringLiteral("<bookmark href=\"https://example.org/A\" "
                                         "showintoolbar=\"yes\"><title>A</title></bookmark>")
        + folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    QSignalSpy changed(collection.manager, &VelBookmarkManager::bookmarksChanged);
    const QByteArray before = collection.fileContent();
    {
        // The menu lives in a scope of its own, so everything below is checked after it is gone,
        // on entries looked up afresh in the collection.
        TarnBookmarkContextMenu menu(
            collection.manager->findByAddress(QStringLiteral("/0")), collection.manager, &owner);
        aboutToShow(&menu);
        QAction *hide = findAction(&menu, QStringLiteral("Hide in Toolbar"));
        QVERIFY(hide);
        hide->trigger();
    }
    // One toggle announces exactly one change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString());
    QVERIFY(!collection.manager->findByAddress(QStringLiteral("/0")).showInToolbar());

    // Saved: a fresh reading of the file has the entry out of the toolbar.
    QVERIFY(collection.fileContent() != before);
    // The copy has a path of its own, so that the manager reading it is not the one whose change
    // is being checked.
    const QString copy = collection.dir.filePath(QStringLiteral("copy.xml"));
    QVERIFY(writeFile(copy, collection.fileContent()));
    VelBookmarkManager *reread = VelBookmarkManager::managerForFile(copy, QString());
    QVERIFY(!reread->findByAddress(QStringLiteral("/0")).showInToolbar());

    // The next menu offers the other way; a folder toggles as well.
    TarnBookmarkContextMenu again(
        collection.manager->findByAddress(QStringLiteral("/0")), collection.manager, &owner);
    aboutToShow(&again);
    QVERIFY(findAction(&again, QStringLiteral("Show in Toolbar")));
    TarnBookmarkContextMenu folder(
        collection.manager->findByAddress(QStringLiteral("/1")), collection.manager, &owner);
    aboutToShow(&folder);
    findAction(&folder, QStringLiteral("Show in Toolbar"))->trigger();
    QVERIFY(collection.manager->findByAddress(QStringLiteral("/1")).showInToolbar());
    // The second toggle adds one more; showing the two menus in between announces nothing.
    QCOMPARE(changed.count(), 2);
}

// The menu opens nothing itself but hands the bookmark to the owner, which records each call here.
void TestTarnBookmarkMenu::openInTabAndWindow()
{
    Collection collection(bookmarkXml(QStringLiteral("A")));
    Owner owner; // cannot open tabs: both entries are still offered
    const VelBookmark a = collection.manager->findByAddress(QStringLiteral("/0"));
    TarnBookmarkContextMenu menu(a, collection.manager, &owner);
    aboutToShow(&menu);
    findAction(&menu, QStringLiteral("Open in New Tab"))->trigger();
    findAction(&menu, QStringLiteral("Open in New Window"))->trigger();
    QCOMPARE(owner.activations.size(), 2);
    for (const Owner::Activation &activation : qAsConst(owner.activations)) {
        QCOMPARE(activation.bookmark, a);
        // Both commands arrive as a plain left click without modifiers, so neither imitates a
        // middle click or a held key.
        QCOMPARE(activation.buttons, Qt::MouseButtons(Qt::LeftButton));
        QCOMPARE(activation.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
    }
}

// Produces pictures of the menus for a person to look at. It checks only that the menus appear and
// the images can be saved, and compares no pixels.
void TestTarnBookmarkMenu::grab()
{
    // Turned on so that the picture of the context menu includes the toolbar entry.
    setBookmarksSetting(QStringLiteral("FilteredToolbar"), true);
    const QString netscape = files.filePath(QStringLiteral("grab.html"));
    QVERIFY(writeFile(netscape, netscapeFile("Alpha, a title of the other browser")));
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"),
        { true, netscape, QStringLiteral("netscape"), QStringLiteral("Netscape Bookmarks") });
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    VelBookmarkGroup root = manager->root();
    // Kept because the context menu at the end is opened for this bookmark.
    const VelBookmark page = root.addBookmark(
        QStringLiteral("Fish & Chips"), QUrl(QStringLiteral("https://fish.example/")), QString());
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("Projects"));
    folder.addBookmark(
        QStringLiteral("Tracker"), QUrl(QStringLiteral("https://tracker.example/")), QString());

    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelActionCollection actions(nullptr);
    TarnBookmarkMenu top(manager, &owner, &menu, &actions);
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QMenu *dynamic = subMenuOf(&menu, QStringLiteral("Netscape Bookmarks"));
    QVERIFY(dynamic);
    // Places the dynamic menu where a submenu would open, at the upper right corner of its entry.
    // The entry's geometry is relative to the menu while popup takes global coordinates, hence the
    // mapping.
    dynamic->popup(menu.mapToGlobal(menu.actionGeometry(dynamic->menuAction()).topRight()));
    QVERIFY(QTest::qWaitForWindowExposed(dynamic));
    const QString outDir = QStringLiteral(VEL_GRAB_DIR);
    // Creates missing parent directories too and succeeds if the directory is already there;
    // saving an image does not create it.
    QDir().mkpath(outDir);
    QVERIFY(menu.grab().save(outDir + QStringLiteral("/browsermenu-root.png")));
    QVERIFY(dynamic->grab().save(outDir + QStringLiteral("/browsermenu-dynamic.png")));
    dynamic->hide();

    TarnBookmarkContextMenu context(page, manager, &owner);
    // This menu is never popped up. Announcing the showing fills it, and grab can render a widget
    // that is not on screen.
    aboutToShow(&context);
    QVERIFY(context.grab().save(outDir + QStringLiteral("/browsercontextmenu.png")));
    menu.hide();
}

VELTEST_MAIN(TestTarnBookmarkMenu)
#include "tst_tarnbookmarkmenu.moc"
