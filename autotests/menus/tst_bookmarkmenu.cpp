// The bookmark menu: the shapes of root menus and sub-menus, the commands
// offered under each owner and restriction, lazy refilling and the way change
// notices reach exactly the menu of the changed folder, and what the
// commands do.
#include "menutest.h"

#include <velactioncollection.h>
#include <velbookmarkactioninterface.h>
#include <velbookmarkconfigflags_p.h>
#include <velbookmarkdialog.h>
#include <velbookmarkgroup.h>
#include <velbookmarkmenu.h>
#include <velconfig.h>
#include <velconfiggroup.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

using namespace MenuTest;

namespace {

// The data rows store these as int and makeOwner() turns them into an owner.
enum OwnerKind { NoOwner, PlainOwner, TabsOwner, AddOffOwner, EditOffOwner };

// Returns null for NoOwner. The caller holds the result and passes the raw pointer on, so it has
// to keep the result alive as long as the menu that uses it.
std::unique_ptr<Owner> makeOwner(int kind)
{
    if (kind == NoOwner)
        return nullptr;
    auto owner = std::make_unique<Owner>();
    // The owner with adding switched off supports tabs as well. Its rows can therefore show that
    // the command to bookmark all tabs disappears with adding, while opening a folder in tabs
    // remains.
    owner->tabs = kind == TabsOwner || kind == AddOffOwner;
    owner->addEnabled = kind != AddOffOwner;
    owner->editEnabled = kind != EditOffOwner;
    return owner;
}

// Sets or lifts the restriction in the configuration file. Permission is given back by deleting
// the entry, not by writing true, so the file returns to having no entry for it.
void setCommandsAuthorized(bool authorized)
{
    VelConfig config(QStringLiteral("velbookmarkrc"));
    VelConfigGroup group = config.group("Action Restrictions");
    if (authorized)
        group.deleteEntry(QStringLiteral("bookmarks"));
    else
        group.writeEntry(QStringLiteral("bookmarks"), QVariant(false));
    // Writes the change out at once, so that a menu created right afterwards finds it.
    group.sync();
}

// The texts include the ampersand of the mnemonic, because the lookups compare with the action's
// raw text.
const QString addText = QStringLiteral("&Add Bookmark");
const QString tabsText = QStringLiteral("Bookmark Tabs as Folder...");
const QString newFolderText = QStringLiteral("New Bookmark Folder...");
const QString editText = QStringLiteral("&Edit Bookmarks...");
const QString openTabsText = QStringLiteral("Open Folder in Tabs");

// Root entries: bookmark A, folder F holding B and C, separator, folder G
// (empty), bookmark D.
const QString sampleBody = bookmarkXml(QStringLiteral("A"))
    + folderXml(
        QStringLiteral("F"), bookmarkXml(QStringLiteral("B")) + bookmarkXml(QStringLiteral("C")))
    + QStringLiteral("<separator/>") + folderXml(QStringLiteral("G"))
    + bookmarkXml(QStringLiteral("D"));

// Gives null both for a missing entry and for one without a menu. The result belongs to the
// folder's action and dies with it when the parent menu is rebuilt, so it has to be looked up
// again after that.
QMenu *subMenuOf(const QMenu *menu, const QString &text)
{
    QAction *action = findAction(menu, text);
    return action ? action->menu() : nullptr;
}

} // namespace

// A VelBookmarkMenu fills a QMenu supplied from outside. The tests create that QMenu first, attach
// the bookmark menu to it, and use aboutToShow() to cause the lazy filling. Sub-menus come into
// being when their parent is filled, so a nested menu can be reached only after each level above
// it was shown. Whether something was rebuilt is judged by comparing action pointers.
class TestBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rootShape_data();
    void rootShape();
    void subMenuShape_data();
    void subMenuShape();
    void commandDetails();
    void registration();
    void vanishedFolderShowsCommandsOnly();
    void hostMenuDeletedFirst();

    void cleanMenuNotRebuilt();
    void changePropagation();
    void ownEditsShowAtNextShowing();
    void completeChangeRebuildsRoot();
    void openTabs();
    void editActionNotPiledUp();
    void wideFolderAddresses();

    void addBookmarkCommand_data();
    void addBookmarkCommand();
    void addBookmarkAdvancedDialog_data();
    void addBookmarkAdvancedDialog();
    void bookmarkTabsAsFolder_data();
    void bookmarkTabsAsFolder();
    void newFolderCommand();
    void openFolderInTabsCommand();
    void editBookmarksStartsEditor();
    void slotsWithoutOwner();

    void rightClick_data();
    void rightClick();
    void rightClickSwitchedOff();

    void grab();

private:
    // Lives for one test run, from init() to cleanup(). Many expected lists contain the edit
    // command, which is offered only if an editor is installed.
    std::unique_ptr<FakeEditor> editor;
};

void TestBookmarkMenu::initTestCase()
{
    quietPlatform();
    installIconTheme({ QStringLiteral("bookmark-new"), QStringLiteral("bookmark-new-list"),
        QStringLiteral("folder-new"), QStringLiteral("bookmarks-organize"),
        QStringLiteral("tab-new"), QStringLiteral("edit-delete"), QStringLiteral("text-html"),
        QStringLiteral("folder") });
}

// Qt Test calls this before each test function and again before each data row, so every row starts
// with an installed editor and default flags.
void TestBookmarkMenu::init()
{
    editor = std::make_unique<FakeEditor>();
    editor->setInstalled(true);
    *VelBookmarkConfigFlags::self() = VelBookmarkConfigFlags();
}

// Runs after a failed test too, so neither the restriction nor changed flags leak into the next
// one.
void TestBookmarkMenu::cleanup()
{
    editor.reset();
    setCommandsAuthorized(true);
    *VelBookmarkConfigFlags::self() = VelBookmarkConfigFlags();
}

// A root menu lists its commands first, then a separator, then the entries. An empty collection
// gets no separator.
void TestBookmarkMenu::rootShape_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("ownerKind");
    QTest::addColumn<bool>("editorInstalled");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("expected");

    const QStringList entries = { QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("-"),
        QStringLiteral("G"), QStringLiteral("D") };
    QTest::newRow("empty, owner") << QString() << int(PlainOwner) << true << true
                                  << QStringList { addText, newFolderText, editText };
    QTest::newRow("filled, owner")
        << sampleBody << int(PlainOwner) << true << true
        << QStringList { addText, newFolderText, editText, QStringLiteral("-") } + entries;
    QTest::newRow("tabs owner") << QString() << int(TabsOwner) << true << true
                                << QStringList { addText, tabsText, newFolderText, editText };
    // With adding off, the add, tabs and new folder commands all go, although this owner supports
    // tabs; editing is a separate permission.
    QTest::newRow("adding off") << sampleBody << int(AddOffOwner) << true << true
                                << QStringList { editText, QStringLiteral("-") } + entries;
    QTest::newRow("editing off") << QString() << int(EditOffOwner) << true << true
                                 << QStringList { addText, newFolderText };
    // The owner allows editing, but there is no program to do it with, so the command is left out.
    QTest::newRow("no editor") << QString() << int(PlainOwner) << false << true
                               << QStringList { addText, newFolderText };
    // Editing is the one command that does not need an owner.
    QTest::newRow("no owner") << QString() << int(NoOwner) << true << true
                              << QStringList { editText };
    // The separator comes with the entries and not with the commands, so it is expected even with
    // nothing above it.
    QTest::newRow("no owner, no editor, filled") << sampleBody << int(NoOwner) << false << true
                                                 << QStringList { QStringLiteral("-") } + entries;
    // The restriction outranks the owner and the installed editor: every command disappears, and
    // the bookmarks themselves stay.
    QTest::newRow("not authorized") << sampleBody << int(TabsOwner) << true << false
                                    << QStringList { QStringLiteral("-") } + entries;
}

void TestBookmarkMenu::rootShape()
{
    QFETCH(QString, body);
    QFETCH(int, ownerKind);
    QFETCH(bool, editorInstalled);
    QFETCH(bool, authorized);
    QFETCH(QStringList, expected);

    // The editor and the restriction have to be in place before the menu is constructed, because
    // the constructor already adds the commands.
    editor->setInstalled(editorInstalled);
    setCommandsAuthorized(authorized);
    Collection collection(body);
    const auto owner = makeOwner(ownerKind);
    QMenu menu;
    VelBookmarkMenu root(collection.manager, owner.get(), &menu);
    QVERIFY(root.isRoot());
    // A new menu counts as out of date, since it has its commands but has not read the entries
    // yet.
    QVERIFY(root.isDirty());
    QCOMPARE(root.parentAddress(), QString());

    // The commands are there before the first showing.
    const QStringList commands = expected.mid(0, expected.indexOf(QStringLiteral("-")));
    // Cuts the expected list at the separator. For a list without one, indexOf() gives -1, and
    // mid(0, -1) returns the whole list; for a list that starts with the separator it gives 0, and
    // no commands are expected.
    QCOMPARE(entryTexts(&menu), commands);

    aboutToShow(&menu);
    QVERIFY(!root.isDirty());
    QCOMPARE(entryTexts(&menu), expected);
}

// A sub-menu has the opposite order to the root: entries, separator, then commands. An empty
// folder gets no separator.
void TestBookmarkMenu::subMenuShape_data()
{
    QTest::addColumn<QString>("folderBody");
    QTest::addColumn<int>("ownerKind");
    QTest::addColumn<int>("openTabs");
    QTest::addColumn<QStringList>("expected");

    const QString two = bookmarkXml(QStringLiteral("B")) + folderXml(QStringLiteral("H"));
    const QStringList entries = { QStringLiteral("B"), QStringLiteral("H"), QStringLiteral("-") };
    QTest::newRow("empty, owner") << QString() << int(PlainOwner) << 2
                                  << QStringList { addText, newFolderText };
    // With neither entries nor an owner there is nothing to list, and the menu stays empty.
    QTest::newRow("empty, no owner") << QString() << int(NoOwner) << 2 << QStringList();
    QTest::newRow("filled, owner")
        << two << int(PlainOwner) << 2 << entries + QStringList { addText, newFolderText };
    // As in the root, the separator belongs to the entries, so it ends the list when no command
    // follows.
    QTest::newRow("filled, no owner") << two << int(NoOwner) << 2 << entries;
    QTest::newRow("filled, tabs") << two << int(TabsOwner) << 2
                                  << entries
            + QStringList { openTabsText, addText, tabsText, newFolderText };
    // With a single tab, a folder of all open tabs makes no sense, so that command is dropped.
    // Opening the folder in tabs does not depend on the number.
    QTest::newRow("filled, one tab")
        << two << int(TabsOwner) << 1
        << entries + QStringList { openTabsText, addText, newFolderText };
    // Opening the folder adds nothing to the collection, so it is the one command left.
    QTest::newRow("filled, adding off")
        << two << int(AddOffOwner) << 2 << entries + QStringList { openTabsText };
    // Editing the collection is offered in the root menu only.
    QTest::newRow("empty, no editor entry")
        << QString() << int(EditOffOwner) << 2 << QStringList { addText, newFolderText };
}

void TestBookmarkMenu::subMenuShape()
{
    QFETCH(QString, folderBody);
    QFETCH(int, ownerKind);
    QFETCH(int, openTabs);
    QFETCH(QStringList, expected);

    Collection collection(folderXml(QStringLiteral("F"), folderBody));
    const auto owner = makeOwner(ownerKind);
    QMenu menu;
    VelBookmarkMenu root(collection.manager, owner.get(), &menu);
    // Set before the first showing, which creates the sub-menu, so this checks that a new sub-menu
    // takes over the number from its parent.
    root.setNumberOfOpenTabs(openTabs);
    aboutToShow(&menu);
    QMenu *sub = subMenuOf(&menu, QStringLiteral("F"));
    QVERIFY(sub);
    QVERIFY(sub->actions().isEmpty()); // nothing is built before it is shown
    aboutToShow(sub);
    QCOMPARE(entryTexts(sub), expected);
}

void TestBookmarkMenu::commandDetails()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *sub = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(sub);

    struct Expected
    {
        // All four are compared with the action found by its text. The object name also serves as
        // the key for registration, see registration().
        QString text, icon, toolTip, objectName;
    };
    const QList<Expected> rootCommands = {
        { addText, QStringLiteral("bookmark-new"), QStringLiteral("Add Bookmark"),
            QStringLiteral("add_bookmark") },
        { tabsText, QStringLiteral("bookmark-new-list"),
            QStringLiteral("Add a folder of bookmarks for all open tabs"),
            QStringLiteral("add_bookmarks_list") },
        { newFolderText, QStringLiteral("folder-new"),
            QStringLiteral("Create a new bookmark folder in this menu"),
            QStringLiteral("new_bookmark_folder") },
        { editText, QStringLiteral("bookmarks-organize"),
            QStringLiteral("Edit your bookmark collection in a separate window"),
            QStringLiteral("edit_bookmarks") },
    };
    for (const Expected &e : rootCommands) {
        QAction *action = findAction(&menu, e.text);
        QVERIFY2(action, qPrintable(e.text));
        QCOMPARE(action->icon().name(), e.icon);
        QCOMPARE(action->toolTip(), e.toolTip);
        if (e.text != addText)
            QCOMPARE(action->statusTip(), e.toolTip);
        QCOMPARE(action->objectName(), e.objectName);
        // Commands must not pose as bookmark carriers. Code that looks for bookmarks among the
        // actions, such as the loop in wideFolderAddresses(), tells the two apart by this cast.
        QVERIFY(!dynamic_cast<VelBookmarkActionInterface *>(action));
    }
    // The shortcut belongs to the root's command alone. The loop over the sub-menu expects none
    // there, because Qt triggers neither of two active actions that share a shortcut.
    QCOMPARE(root.addBookmarkAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    // The accessors have to return the very actions shown in the menu, not copies of them.
    QCOMPARE(root.editBookmarksAction(), findAction(&menu, editText));
    QCOMPARE(root.newBookmarkFolderAction(), findAction(&menu, newFolderText));
    QCOMPARE(root.bookmarkTabsAsFolderAction(), findAction(&menu, tabsText));

    // In a sub-menu only the add command has an object name; the other expected names are empty.
    const QList<Expected> subCommands = {
        { openTabsText, QStringLiteral("tab-new"),
            QStringLiteral("Open all bookmarks in this folder as a new tab"), QString() },
        { addText, QStringLiteral("bookmark-new"), QStringLiteral("Add Bookmark"),
            QStringLiteral("add_bookmark") },
        { tabsText, QStringLiteral("bookmark-new-list"),
            QStringLiteral("Add a folder of bookmarks for all open tabs"), QString() },
        { newFolderText, QStringLiteral("folder-new"),
            QStringLiteral("Create a new bookmark folder in this menu"), QString() },
    };
    for (const Expected &e : subCommands) {
        QAction *action = findAction(sub, e.text);
        QVERIFY2(action, qPrintable(e.text));
        QCOMPARE(action->icon().name(), e.icon);
        QCOMPARE(action->toolTip(), e.toolTip);
        QCOMPARE(action->objectName(), e.objectName);
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(!dynamic_cast<VelBookmarkActionInterface *>(action));
    }
    // Each menu has actions of its own.
    QVERIFY(findAction(sub, addText) != findAction(&menu, addText));
}

void TestBookmarkMenu::registration()
{
    Collection collection(folderXml(QStringLiteral("F")));
    Owner owner;
    owner.tabs = true;
    QMenu menu;
    // The host, and with it the collection that it owns as its child, is declared outside the
    // inner block so that it outlives the bookmark menu.
    QObject host;
    auto *collectionOfHost = new VelActionCollection(&host, QString());
    {
        VelBookmarkMenu root(collection.manager, &owner, &menu, collectionOfHost);
        aboutToShow(&menu);
        QCOMPARE(
            collectionOfHost->action(QStringLiteral("add_bookmark")), root.addBookmarkAction());
        QCOMPARE(collectionOfHost->action(QStringLiteral("add_bookmarks_list")),
            root.bookmarkTabsAsFolderAction());
        QCOMPARE(
            collectionOfHost->action(QStringLiteral("edit_bookmarks")), root.editBookmarksAction());
        // The new folder command is the one root command left out of the host's collection, which
        // gives three registrations instead of four.
        QVERIFY(!collectionOfHost->actions().contains(root.newBookmarkFolderAction()));
        QCOMPARE(collectionOfHost->count(), 3);

        // Sub-menus register in collections of their own, not in the host's.
        aboutToShow(subMenuOf(&menu, QStringLiteral("F")));
        QCOMPARE(collectionOfHost->count(), 3);
    }
    // The menu's actions went with it, and so did their registrations.
    QCOMPARE(collectionOfHost->count(), 0);
}

void TestBookmarkMenu::vanishedFolderShowsCommandsOnly()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    QMenu menu;
    // The collection has a single entry at "/0", so "/7" leads nowhere. An address that is not
    // empty also makes this a sub-menu.
    VelBookmarkMenu sub(collection.manager, &owner, &menu, QStringLiteral("/7"));
    QVERIFY(!sub.isRoot());
    QCOMPARE(sub.parentAddress(), QStringLiteral("/7"));
    QVERIFY(menu.actions().isEmpty());
    // Has to be announced before the lookup happens. Qt Test also fails the test if the message
    // does not come, so this checks the warning as well.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("findByAddress: couldn't find item")));
    sub.ensureUpToDate();
    // The missing folder is treated like an empty one: commands, and no separator.
    QCOMPARE(entryTexts(&menu), (QStringList { addText, newFolderText }));
}

void TestBookmarkMenu::hostMenuDeletedFirst()
{
    Collection collection(sampleBody);
    Owner owner;
    // Held by a smart pointer so that the menu can be destroyed while the bookmark menu attached
    // to it still exists.
    auto menu = std::make_unique<QMenu>();
    VelBookmarkMenu root(collection.manager, &owner, menu.get());
    aboutToShow(menu.get());
    menu.reset();
    // The pointer to the host menu has to clear itself when the menu dies, as the calls below
    // depend on noticing that.
    QCOMPARE(root.parentMenu(), nullptr);
    root.slotBookmarksChanged(QString());
    root.ensureUpToDate(); // nothing to fill, nothing to crash on
    root.setNumberOfOpenTabs(1);
}

void TestBookmarkMenu::cleanMenuNotRebuilt()
{
    Collection collection(sampleBody);
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    // Keeps the action pointers, not the texts: a rebuild would produce the same texts again and
    // go unnoticed.
    const QList<QAction *> first = menu.actions();
    QMenu *sub = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(sub);
    const QList<QAction *> firstSub = sub->actions();

    aboutToShow(&menu);
    root.ensureUpToDate();
    QCOMPARE(menu.actions(), first);
    aboutToShow(sub);
    QCOMPARE(sub->actions(), firstSub);
}

void TestBookmarkMenu::changePropagation()
{
    // Root: A, F(B, C), separator, G(), D; F holds a folder H at /1/2.
    Collection collection(bookmarkXml(QStringLiteral("A"))
        + folderXml(QStringLiteral("F"),
            bookmarkXml(QStringLiteral("B")) + bookmarkXml(QStringLiteral("C"))
                + folderXml(QStringLiteral("H"), bookmarkXml(QStringLiteral("I"))))
        + folderXml(QStringLiteral("G"), bookmarkXml(QStringLiteral("J"))));
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    // F is at "/1" and G at "/2". Each sub-menu is filled once, so that it counts as up to date
    // before the notices arrive.
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    QMenu *g = subMenuOf(&menu, QStringLiteral("G"));
    aboutToShow(f);
    aboutToShow(g);
    // H exists only now, because showing F created the action and the menu for it.
    QMenu *h = subMenuOf(f, QStringLiteral("H"));
    aboutToShow(h);
    const auto rootActions = menu.actions();
    const auto fActions = f->actions();
    const auto gActions = g->actions();

    // A notice for /1/2 rebuilds H only.
    root.slotBookmarksChanged(QStringLiteral("/1/2"));
    // The notice passes through the root on its way down without marking it as out of date.
    QVERIFY(!root.isDirty());
    // Taken after the notice but before the next showing. The difference found later shows that
    // the notice only marks the menu, and that the showing rebuilds it.
    const auto hActions = h->actions();
    aboutToShow(&menu);
    aboutToShow(f);
    aboutToShow(g);
    QCOMPARE(menu.actions(), rootActions);
    QCOMPARE(f->actions(), fActions);
    QCOMPARE(g->actions(), gActions);
    aboutToShow(h);
    QVERIFY(h->actions() != hActions);

    // A notice for /2 rebuilds G only, not the sub-menu of F.
    root.slotBookmarksChanged(QStringLiteral("/2"));
    aboutToShow(&menu);
    aboutToShow(f);
    QCOMPARE(menu.actions(), rootActions);
    QCOMPARE(f->actions(), fActions);
    // Again recorded before the showing, as the notice itself leaves the old actions in place.
    const auto gBefore = g->actions();
    aboutToShow(g);
    QVERIFY(g->actions() != gBefore);

    // The root's address rebuilds the root, and with it the whole tree.
    QPointer<QMenu> oldF = f;
    root.slotBookmarksChanged(QString());
    QVERIFY(root.isDirty());
    // This showing deletes the folder actions, so f, g and h must not be used after it.
    aboutToShow(&menu);
    QVERIFY(menu.actions() != rootActions);
    QVERIFY(oldF.isNull()); // the folder actions went, and their menus with them
}

void TestBookmarkMenu::ownEditsShowAtNextShowing()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B")))
        + folderXml(QStringLiteral("G"), bookmarkXml(QStringLiteral("E"))));
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    QMenu *g = subMenuOf(&menu, QStringLiteral("G"));
    aboutToShow(f);
    aboutToShow(g);
    const auto rootActions = menu.actions();
    const auto gActions = g->actions();

    // An edit announced through emitChanged, as the commands and the dialog do.
    VelBookmarkGroup folder = collection.manager->findByAddress(QStringLiteral("/0")).toGroup();
    // Changes the collection in memory but tells nobody; the menus learn of it through the next
    // call.
    folder.addBookmark(
        QStringLiteral("New & Shiny"), QUrl(QStringLiteral("https://new.example/")), QString());
    collection.manager->emitChanged(folder);

    aboutToShow(&menu);
    // The change lies in F, so the root keeps its actions, and with them the sub-menu pointers f
    // and g stay valid.
    QCOMPARE(menu.actions(), rootActions);
    aboutToShow(f);
    // The new entry comes after B and before the separator, with its ampersand doubled for
    // display.
    QCOMPARE(entryTexts(f),
        (QStringList { QStringLiteral("B"), QStringLiteral("New && Shiny"), QStringLiteral("-"),
            addText, newFolderText }));
    aboutToShow(g);
    QCOMPARE(g->actions(), gActions);
}

void TestBookmarkMenu::completeChangeRebuildsRoot()
{
    Collection collection(bookmarkXml(QStringLiteral("A")));
    QMenu menu;
    // Without an owner the root has the edit command alone, which keeps the expected lists short.
    VelBookmarkMenu root(collection.manager, nullptr, &menu);
    aboutToShow(&menu);
    QCOMPARE(
        entryTexts(&menu), (QStringList { editText, QStringLiteral("-"), QStringLiteral("A") }));

    // Another program rewrites the file; the host announces a complete change.
    QFile file(collection.path);
    // Opening for writing truncates the file, so A is gone and not merely joined by X and Y.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<xbel><bookmark href='https://x.example/'><title>X</title></bookmark>"
               "<bookmark href='https://y.example/'><title>Y</title></bookmark></xbel>");
    // Closing flushes the data, which must be on disk before the manager reads the file again.
    file.close();
    collection.manager->notifyCompleteChange(QStringLiteral("test"));
    QVERIFY(root.isDirty());
    aboutToShow(&menu);
    QCOMPARE(entryTexts(&menu),
        (QStringList { editText, QStringLiteral("-"), QStringLiteral("X"), QStringLiteral("Y") }));
}

void TestBookmarkMenu::openTabs()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    // The number starts at 2, so the tabs command is offered before any host has reported a
    // number.
    QCOMPARE(root.numberOfOpenTabs(), 2);
    aboutToShow(&menu);
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(f);
    QVERIFY(findAction(&menu, tabsText));
    QVERIFY(findAction(f, tabsText));

    // What counts is whether there are at least two tabs. Going from 2 to 3 does not change the
    // answer, so nothing has to be rebuilt.
    root.setNumberOfOpenTabs(3);
    QCOMPARE(root.numberOfOpenTabs(), 3);
    QVERIFY(!root.isDirty());

    // Down to one tab: the root and the sub-menus drop the entry.
    root.setNumberOfOpenTabs(1);
    QVERIFY(root.isDirty());
    aboutToShow(&menu);
    QVERIFY(!findAction(&menu, tabsText));
    // Showing the root replaced the folder's action and its menu, so the earlier pointer is no
    // longer valid.
    f = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(f);
    QVERIFY(!findAction(f, tabsText));

    // The sub-menu that exists now follows too, and offers it again from two tabs on.
    root.setNumberOfOpenTabs(2);
    // The root is not shown in between, so the new number has to reach the existing sub-menu
    // directly.
    aboutToShow(f);
    QVERIFY(findAction(f, tabsText));

    // A change that does not cross 2 keeps a refresh that is still due.
    root.slotBookmarksChanged(QString());
    // Going from 2 to 4 needs no refresh of its own, but it must not cancel the one requested just
    // before.
    root.setNumberOfOpenTabs(4);
    QVERIFY(root.isDirty());
}

// Refreshing the root makes a new edit action each time. Without removing the previous one,
// actions and registrations would add up over the life of the menu.
void TestBookmarkMenu::editActionNotPiledUp()
{
    Collection collection(bookmarkXml(QStringLiteral("A")));
    QMenu menu;
    VelBookmarkMenu root(collection.manager, nullptr, &menu);
    // A guarded pointer, because the refresh is expected to delete this action and the test then
    // checks for null.
    QPointer<QAction> first = root.editBookmarksAction();
    QVERIFY(first);
    root.slotBookmarksChanged(QString());
    aboutToShow(&menu);
    QAction *second = root.editBookmarksAction();
    root.slotBookmarksChanged(QString());
    aboutToShow(&menu);
    QAction *third = root.editBookmarksAction();
    QVERIFY(second != third);
    QVERIFY(first.isNull());
    QCOMPARE(findAction(&menu, editText), third);

    int editActions = 0;
    // Searches the children of the bookmark menu and not the entries of the QMenu, so an old
    // action that was taken out of the menu but kept alive would be counted.
    const auto children = root.findChildren<QAction *>();
    for (const QAction *action : children)
        editActions += action->objectName() == QLatin1String("edit_bookmarks");
    QCOMPARE(editActions, 1);
    // No collection was passed in, so the menu created one of its own as a child. It must list the
    // latest action alone under this name.
    const auto *own = root.findChild<VelActionCollection *>();
    QVERIFY(own);
    QCOMPARE(own->actions(QStringLiteral("edit_bookmarks")), QList<QAction *> { third });
}

void TestBookmarkMenu::wideFolderAddresses()
{
    // The sub-menus of many sibling folders get the addresses the folders have.
    QString body;
    for (int i = 0; i < 30; ++i)
        body += i % 3 == 1
            ? QStringLiteral("<separator/>")
            : folderXml(QStringLiteral("F%1").arg(i), bookmarkXml(QStringLiteral("B%1").arg(i)));
    Collection collection(body);
    QMenu menu;
    VelBookmarkMenu root(collection.manager, nullptr, &menu);
    aboutToShow(&menu);
    const auto actions = menu.actions();
    int checked = 0;
    for (QAction *action : actions) {
        // Skips the edit command and the separators, which carry no bookmark.
        auto *carrier = dynamic_cast<VelBookmarkActionInterface *>(action);
        if (!carrier || !action->menu())
            continue;
        // Each folder holds one bookmark with a number of its own. If a sub-menu had a wrong
        // address, it would show another folder's bookmark, or none.
        aboutToShow(action->menu());
        // The one bookmark of the folder is what its menu shows.
        QCOMPARE(action->menu()->actions().value(0)->text(),
            carrier->bookmark().toGroup().first().text());
        ++checked;
    }
    // Of the numbers 0 to 29, ten leave remainder 1 and become separators, so 20 folders remain.
    // Checking the count keeps the loop from passing without having compared anything.
    QCOMPARE(checked, 20);
}

void TestBookmarkMenu::addBookmarkCommand_data()
{
    QTest::addColumn<bool>("inSubMenu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("added");

    const QUrl url(QStringLiteral("https://example.org/a page?q=1"));
    QTest::newRow("root") << false << QStringLiteral("Page") << url << true;
    QTest::newRow("sub-menu") << true << QStringLiteral("Page") << url << true;
    // A title is enough for this command, even with an empty address. The entry "Add Bookmark
    // Here" of the context menu refuses an empty address.
    QTest::newRow("title only") << false << QStringLiteral("Page") << QUrl() << true;
    QTest::newRow("url only") << true << QString() << url << true;
    // With neither title nor address there is nothing to store, and the command does nothing.
    QTest::newRow("neither") << false << QString() << QUrl() << false;
}

void TestBookmarkMenu::addBookmarkCommand()
{
    QFETCH(bool, inSubMenu);
    QFETCH(QString, title);
    QFETCH(QUrl, url);
    QFETCH(bool, added);

    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B")))
        + bookmarkXml(QStringLiteral("A")));
    Owner owner;
    owner.title = title;
    owner.url = url;
    owner.icon = QStringLiteral("text-html");
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    // The same command is triggered in the root or in the menu of F; the menu it sits in decides
    // which folder receives the bookmark.
    QMenu *target = &menu;
    if (inSubMenu) {
        target = subMenuOf(&menu, QStringLiteral("F"));
        aboutToShow(target);
    }
    const QByteArray before = collection.fileContent();
    QSignalSpy changed(collection.manager, &VelBookmarkManager::bookmarksChanged);
    findAction(target, addText)->trigger();

    const VelBookmarkGroup folder
        = collection.manager->findByAddress(inSubMenu ? QStringLiteral("/0") : QString()).toGroup();
    VelBookmark last;
    int count = 0;
    // One walk gives both the number of entries and the last one, which is where a new bookmark
    // has to be.
    for (VelBookmark b = folder.first(); !b.isNull(); b = folder.next(b), ++count)
        last = b;
    // The root starts with two entries, F and A, and the folder with one, B. For the row
    // "sub-menu" this gives 1 + 1 = 2, and for "neither" 2 + 0 = 2.
    QCOMPARE(count, (inSubMenu ? 1 : 2) + int(added));
    if (!added) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(collection.fileContent(), before);
        return;
    }
    QCOMPARE(last.fullText(), title);
    QCOMPARE(last.url(), url);
    QCOMPARE(last.icon(), QStringLiteral("text-html"));
    QCOMPARE(changed.count(), 1);
    // The notice names the folder that received the bookmark, so the other menus can keep their
    // entries.
    QCOMPARE(changed.at(0).at(0).toString(), inSubMenu ? QStringLiteral("/0") : QString());
    // Saved at once.
    QVERIFY(collection.fileContent() != before);
    // Skipped for the row without an address. The file stores the encoded form, so the space in
    // the path is searched for as %20.
    if (!url.isEmpty())
        QVERIFY(collection.fileContent().contains(url.toEncoded()));

    // The menu shows it at its next showing.
    aboutToShow(target);
    // A bookmark stored without a title has an empty entry text, which is what the row "url only"
    // looks for.
    QVERIFY(findAction(target, title.isEmpty() ? QString() : title));
}

void TestBookmarkMenu::addBookmarkAdvancedDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestBookmarkMenu::addBookmarkAdvancedDialog()
{
    QFETCH(bool, accept);
    // With this flag the add command asks through a dialog before it stores anything. init() and
    // cleanup() reset the flag.
    VelBookmarkConfigFlags::self()->advancedAddDialog = true;
    Collection collection(folderXml(QStringLiteral("F")));
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(f);

    QString seenTitle;
    QString seenName;
    // The dialog blocks the trigger below, so the answer has to be arranged first.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<VelBookmarkDialog *>(modal);
        QVERIFY(dialog);
        seenTitle = dialog->windowTitle();
        seenName = dialog->findChildren<QLineEdit *>().value(0)->text();
        accept ? dialog->accept() : dialog->reject();
    });
    findAction(f, addText)->trigger();
    QCOMPARE(seenTitle, QStringLiteral("Add Bookmark"));
    // The dialog opens with the title of the owner's current page filled in.
    QCOMPARE(seenName, owner.title);
    const VelBookmarkGroup folder
        = collection.manager->findByAddress(QStringLiteral("/0")).toGroup();
    // The folder was empty, so its first entry exists exactly when the dialog was accepted.
    QCOMPARE(folder.first().isNull(), !accept);
    if (accept)
        QCOMPARE(folder.first().url(), owner.url);
    QCOMPARE(liveDialogs(), 0);
}

void TestBookmarkMenu::bookmarkTabsAsFolder_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestBookmarkMenu::bookmarkTabsAsFolder()
{
    QFETCH(bool, accept);
    Collection collection(bookmarkXml(QStringLiteral("A")));
    Owner owner;
    owner.tabs = true;
    // These are the pages that the owner reports as open, and they should end up in the new folder
    // in this order.
    owner.pages = { Owner::FutureBookmark(QStringLiteral("One"),
                        QUrl(QStringLiteral("https://one.example/")), QString()),
        Owner::FutureBookmark(
            QStringLiteral("Two"), QUrl(QStringLiteral("https://two.example/")), QString()) };
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    // Starts with a text the dialog would not show. The later comparison with an empty name can
    // then succeed only if the dialog really appeared.
    QString seenName = QStringLiteral("unset");
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<VelBookmarkDialog *>(modal);
        QVERIFY(dialog);
        QLineEdit *name = dialog->findChildren<QLineEdit *>().value(0);
        seenName = name->text();
        name->setText(QStringLiteral("Tabs"));
        accept ? dialog->accept() : dialog->reject();
    });
    findAction(&menu, tabsText)->trigger();
    QCOMPARE(seenName, QString());
    QCOMPARE(liveDialogs(), 0);
    // After cancelling there is no entry at "/1", and the manager warns about the failed lookup.
    // The message is announced for that case alone, since an expected message that never comes is
    // a failure too.
    if (!accept)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("couldn't find item")));
    const VelBookmark second = collection.manager->findByAddress(QStringLiteral("/1"));
    if (!accept) {
        QVERIFY(second.isNull());
        return;
    }
    QVERIFY(second.isGroup());
    QCOMPARE(second.fullText(), QStringLiteral("Tabs"));
    // The addresses must come in the order of the pages, not just be present.
    QCOMPARE(second.toGroup().groupUrlList(),
        (QList<QUrl> { QUrl(QStringLiteral("https://one.example/")),
            QUrl(QStringLiteral("https://two.example/")) }));
}

void TestBookmarkMenu::newFolderCommand()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(f);
    QString seenName = QStringLiteral("unset");
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<VelBookmarkDialog *>(modal);
        QVERIFY(dialog);
        QLineEdit *name = dialog->findChildren<QLineEdit *>().value(0);
        seenName = name->text();
        name->setText(QStringLiteral("Inner"));
        dialog->accept();
    });
    // Triggered in the menu of F, so the new folder must go inside F and not into the root.
    findAction(f, newFolderText)->trigger();
    QCOMPARE(seenName, QString());
    QCOMPARE(liveDialogs(), 0);
    // B has position 0 in F, so the folder appended behind it is found at "/0/1".
    const VelBookmark created = collection.manager->findByAddress(QStringLiteral("/0/1"));
    QVERIFY(created.isGroup());
    QCOMPARE(created.fullText(), QStringLiteral("Inner"));
    // The folder's menu shows it next time; the root's menu stays as it was.
    const auto rootActions = menu.actions();
    aboutToShow(&menu);
    QCOMPARE(menu.actions(), rootActions);
    aboutToShow(f);
    // The first two entries are enough: the new folder follows B, and the commands after the
    // separator are covered elsewhere.
    QCOMPARE(
        entryTexts(f).mid(0, 2), (QStringList { QStringLiteral("B"), QStringLiteral("Inner") }));
}

void TestBookmarkMenu::openFolderInTabsCommand()
{
    Collection collection(bookmarkXml(QStringLiteral("A"))
        + folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *f = subMenuOf(&menu, QStringLiteral("F"));
    aboutToShow(f);
    findAction(f, openTabsText)->trigger();
    QCOMPARE(owner.foldersOpened.count(), 1);
    // F comes after A in the root, hence "/1".
    QCOMPARE(owner.foldersOpened.at(0), collection.manager->findByAddress(QStringLiteral("/1")));
    // The folder is handed over as a whole; the bookmarks in it must not be activated one by one
    // as well.
    QVERIFY(owner.activations.isEmpty());
}

void TestBookmarkMenu::editBookmarksStartsEditor()
{
    Collection collection(bookmarkXml(QStringLiteral("A")));
    QMenu menu;
    VelBookmarkMenu root(collection.manager, nullptr, &menu);
    aboutToShow(&menu);
    findAction(&menu, editText)->trigger();
    QTRY_VERIFY(QFile::exists(editor->argumentsFile()));
    // The root's command opens the whole collection, so there is no address argument here, unlike
    // the folder entry of the context menu.
    QCOMPARE(editor->arguments(), (QStringList { QStringLiteral("--nobrowser"), collection.path }));
}

void TestBookmarkMenu::slotsWithoutOwner()
{
    Collection collection(folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("B"))));
    QMenu menu;
    VelBookmarkMenu sub(collection.manager, nullptr, &menu, QStringLiteral("/0"));
    const QByteArray before = collection.fileContent();
    // Calling by name also reaches slots that are not public. invokeMethod() returns false for an
    // unknown name, so renaming a slot makes this test fail.
    for (const char *slot :
        { "slotAddBookmark", "slotAddBookmarksList", "slotNewFolder", "slotOpenFolderInTabs" })
        QVERIFY(QMetaObject::invokeMethod(&sub, slot));
    QCOMPARE(collection.fileContent(), before);
    QVERIFY(!QApplication::activeModalWidget());
}

// An empty list means that no context menu may appear, which holds for commands and separators
// because they stand for no bookmark.
void TestBookmarkMenu::rightClick_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("bookmark") << QStringLiteral("A")
                              << QStringList { QStringLiteral("Add Bookmark Here"),
                                     QStringLiteral("Copy Link Address"),
                                     QStringLiteral("Properties"), QStringLiteral("-"),
                                     QStringLiteral("Delete Bookmark") };
    QTest::newRow("folder") << QStringLiteral("F")
                            << QStringList { QStringLiteral("Add Bookmark Here"),
                                   QStringLiteral("Open Folder in Bookmark Editor"),
                                   QStringLiteral("Properties"), QStringLiteral("-"),
                                   QStringLiteral("Delete Folder") };
    QTest::newRow("command") << addText << QStringList();
    QTest::newRow("separator") << QStringLiteral("-") << QStringList();
}

void TestBookmarkMenu::rightClick()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);

    Collection collection(sampleBody);
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    QCOMPARE(menu.contextMenuPolicy(), Qt::CustomContextMenu);
    // The menu is really shown here, because the positions of its entries are needed for the
    // simulated click.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // A separator has no text to search for. The text list has one item per action and writes a
    // separator as "-", so the index found there also fits the list of actions.
    QAction *target = entry == QLatin1String("-")
        ? menu.actions().at(entryTexts(&menu).indexOf(entry))
        : findAction(&menu, entry);
    QVERIFY(target);
    const QPoint pos = menu.actionGeometry(target).center();
    // Makes sure that the position hits the intended entry before it is used; otherwise a missing
    // context menu could be misread as correct.
    QCOMPARE(menu.actionAt(pos), target);

    // The context menu is not returned anywhere, so it is found by comparing the visible top-level
    // windows before and after the request.
    const auto before = QApplication::topLevelWidgets();
    // Sends the signal that Qt would emit for a right click under the custom policy, with a
    // position relative to the menu.
    Q_EMIT menu.customContextMenuRequested(pos);
    QList<QWidget *> appeared;
    const auto after = QApplication::topLevelWidgets();
    for (QWidget *w : after) {
        if (!before.contains(w) && w->isVisible())
            appeared.append(w);
    }
    if (expected.isEmpty()) {
        QVERIFY(appeared.isEmpty());
        return;
    }
    QCOMPARE(appeared.count(), 1);
    QPointer<QMenu> context = qobject_cast<QMenu *>(appeared.at(0));
    QVERIFY(context);
    QCOMPARE(entryTexts(context), expected);
    // Nobody keeps a pointer to this menu, so it has to delete itself when it is closed.
    QVERIFY(context->testAttribute(Qt::WA_DeleteOnClose));
    context->close();
    // Deletion on close is carried out by the event loop, so the test waits for the guarded
    // pointer to become null.
    QTRY_VERIFY(context.isNull());
    menu.hide();
}

void TestBookmarkMenu::rightClickSwitchedOff()
{
    // Has to be set before the menu is constructed, since the context menu policy is decided
    // there.
    VelBookmarkConfigFlags::self()->contextMenuActions = false;
    Collection collection(sampleBody);
    Owner owner;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    QCOMPARE(menu.contextMenuPolicy(), Qt::DefaultContextMenu);
    aboutToShow(&menu);
    const auto before = QApplication::topLevelWidgets();
    // Emitted although the default policy would never cause it, to show that nothing is connected
    // to the signal either.
    Q_EMIT menu.customContextMenuRequested(
        menu.actionGeometry(findAction(&menu, QStringLiteral("A"))).center());
    QCOMPARE(QApplication::topLevelWidgets(), before);
}

// Writes pictures of a root menu and a sub-menu for a person to look at. The sample covers the
// cases that are easy to get wrong on screen: an ampersand, separators at both levels and a title
// of 47 characters that has to be shortened.
void TestBookmarkMenu::grab()
{
    Collection collection(bookmarkXml(QStringLiteral("Fish &amp; Chips"))
        + folderXml(QStringLiteral("Projects"),
            bookmarkXml(QStringLiteral("Tracker")) + QStringLiteral("<separator/>")
                + bookmarkXml(QStringLiteral("Wiki")))
        + QStringLiteral("<separator/>")
        + bookmarkXml(QStringLiteral("A title far longer than forty characters in all")));
    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelBookmarkMenu root(collection.manager, &owner, &menu);
    aboutToShow(&menu);
    QMenu *sub = subMenuOf(&menu, QStringLiteral("Projects"));
    aboutToShow(sub);
    const QString outDir = QStringLiteral(VEL_GRAB_DIR);
    QDir().mkpath(outDir);
    QVERIFY(menu.grab().save(outDir + QStringLiteral("/bookmarkmenu-root.png")));
    QVERIFY(sub->grab().save(outDir + QStringLiteral("/bookmarkmenu-sub.png")));
}

VELTEST_MAIN(TestBookmarkMenu)
#include "tst_bookmarkmenu.moc"
