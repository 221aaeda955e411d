// The context menu of one bookmark or folder: its entries under each owner,
// and what each entry does to the collection and its file.
#include "menutest.h"

#include <velbookmarkcontextmenu.h>
#include <velbookmarkdialog.h>
#include <velbookmarkgroup.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

using namespace MenuTest;

namespace {

// Root: bookmarks A, B, C, folder F holding D.
const QString body = bookmarkXml(QStringLiteral("A")) + bookmarkXml(QStringLiteral("B"))
    + bookmarkXml(QStringLiteral("C"))
    + folderXml(QStringLiteral("F"), bookmarkXml(QStringLiteral("D")));

// Lists the direct children of the group in document order and does not descend into folders: the
// root of the sample gives A, B, C, F. It uses the full text, so long titles are not shortened.
QStringList titles(const VelBookmarkGroup &group)
{
    QStringList list;
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b))
        list.append(b.fullText());
    return list;
}

// Leaves out separators, so the result is shorter than the list of entry texts when the menu has
// one. An entry without an icon adds an empty string, which keeps the remaining names in step with
// their entries.
QStringList iconNames(const QMenu *menu)
{
    QStringList names;
    const auto actions = menu->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            names.append(action->icon().name());
    }
    return names;
}

// What the message box showed, and the button that answered it.
struct BoxSeen
{
    // The fields keep these defaults if no message box turns up, so the comparisons that follow
    // the trigger then fail instead of passing by accident.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QPushButton *defaultButton = nullptr;
};

// Has to be called before the action is triggered, because the box blocks the caller until it is
// answered. The callback writes through the pointer, so the caller's BoxSeen must live until the
// box is gone.
void answerBox(BoxSeen *seen, QMessageBox::StandardButton answer)
{
    whenModal([seen, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Some other modal window is closed so that the test can go on. Nothing is recorded in
        // that case, and the caller's checks report the mismatch.
        if (!box) {
            modal->close();
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->defaultButton();
        // NoButton names no button of the box, so there is nothing to click for it; the tests use
        // it to mean that the box is dismissed.
        if (answer == QMessageBox::NoButton)
            box->reject(); // closed without a button, as Escape does
        else
            box->button(answer)->click();
    });
}

} // namespace

// Most tests follow one pattern: load the sample collection, create the menu for an address, fill
// it with aboutToShow(), trigger an entry, then check the collection, the change notices and the
// file. Addresses are zero-based positions joined by slashes: "/0" is A, "/3" is the folder F and
// "/3/0" is D inside it.
class TestBookmarkContextMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void entries_data();
    void entries();
    void entriesAddedOnce();

    void addBookmarkHere_data();
    void addBookmarkHere();
    void addBookmarkHereEmptyUrl();
    void remove_data();
    void remove();
    void copyLocation();
    void copyLocationOfFolder();
    void properties_data();
    void properties();
    void openFolderInTabs();
    void editAt();
    void slotsWithoutOwner();

    void grab();
};

void TestBookmarkContextMenu::initTestCase()
{
    quietPlatform();
    // The icons that the rows of entries_data() refer to by name.
    installIconTheme({ QStringLiteral("bookmark-new"), QStringLiteral("tab-new"),
        QStringLiteral("edit-delete") });
}

void TestBookmarkContextMenu::entries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("hasOwner");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<QStringList>("expected");
    // One name for each entry that is not a separator. The four texts of a tail therefore go with
    // three names: two empty ones and the delete icon.
    QTest::addColumn<QStringList>("icons");

    const QString tabs = QStringLiteral("Open Folder in Tabs");
    const QString here = QStringLiteral("Add Bookmark Here");
    const QStringList folderTail = { QStringLiteral("Open Folder in Bookmark Editor"),
        QStringLiteral("Properties"), QStringLiteral("-"), QStringLiteral("Delete Folder") };
    const QStringList bookmarkTail = { QStringLiteral("Copy Link Address"),
        QStringLiteral("Properties"), QStringLiteral("-"), QStringLiteral("Delete Bookmark") };
    const QString n; // no icon
    const QString del = QStringLiteral("edit-delete");
    const QString add = QStringLiteral("bookmark-new");
    const QString tab = QStringLiteral("tab-new");

    // The fullest folder menu: six texts with the separator, five icon names. The rows after it
    // take away one condition at a time.
    QTest::newRow("folder, tabs and adding")
        << QStringLiteral("/3") << true << true << true << QStringList { tabs, here } + folderTail
        << QStringList { tab, add, n, n, del };
    QTest::newRow("folder, adding")
        << QStringLiteral("/3") << true << false << true << QStringList { here } + folderTail
        << QStringList { add, n, n, del };
    // Turning adding off removes the add entry alone; opening the folder in tabs does not depend
    // on it.
    QTest::newRow("folder, tabs, adding off")
        << QStringLiteral("/3") << true << true << false << QStringList { tabs } + folderTail
        << QStringList { tab, n, n, del };
    // Both optional entries need an owner. What is left works on the collection, the clipboard or
    // the editor.
    QTest::newRow("folder, no owner") << QStringLiteral("/3") << false << false << false
                                      << folderTail << QStringList { n, n, del };
    // The owner supports tabs here, yet the entry for them is missing, because it belongs to
    // folders.
    QTest::newRow("bookmark, owner")
        << QStringLiteral("/0") << true << true << true << QStringList { here } + bookmarkTail
        << QStringList { add, n, n, del };
    QTest::newRow("bookmark, adding off") << QStringLiteral("/0") << true << true << false
                                          << bookmarkTail << QStringList { n, n, del };
    QTest::newRow("bookmark, no owner") << QStringLiteral("/0") << false << false << false
                                        << bookmarkTail << QStringList { n, n, del };
}

void TestBookmarkContextMenu::entries()
{
    QFETCH(QString, address);
    QFETCH(bool, hasOwner);
    QFETCH(bool, tabs);
    QFETCH(bool, addEnabled);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, icons);

    Collection collection(body);
    // The owner is set up in every row but handed over only if the row asks for it. It and the
    // collection are declared before the menu, which keeps pointers to both, so they are destroyed
    // after it.
    Owner owner;
    owner.tabs = tabs;
    owner.addEnabled = addEnabled;
    const VelBookmark entry = collection.manager->findByAddress(address);
    VelBookmarkContextMenu menu(entry, collection.manager, hasOwner ? &owner : nullptr);
    QCOMPARE(menu.bookmark(), entry);
    QCOMPARE(menu.manager(), collection.manager);
    QCOMPARE(menu.owner(), hasOwner ? &owner : nullptr);
    QVERIFY(menu.actions().isEmpty()); // built when about to be shown
    aboutToShow(&menu);
    QCOMPARE(entryTexts(&menu), expected);
    QCOMPARE(iconNames(&menu), icons);
    const auto actions = menu.actions();
    for (const QAction *action : actions)
        QVERIFY(action->shortcut().isEmpty());
}

void TestBookmarkContextMenu::entriesAddedOnce()
{
    Collection collection(body);
    Owner owner;
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/1")), collection.manager, &owner);
    aboutToShow(&menu);
    const auto first = menu.actions();
    aboutToShow(&menu);
    // QMenu emits aboutToShow by itself when it pops up, so this is the third request to fill the
    // menu.
    menu.popup(QPoint(0, 0));
    menu.hide();
    // Compares the action pointers, so entries added twice and entries deleted and made anew would
    // both fail here.
    QCOMPARE(menu.actions(), first);
}

// A new bookmark goes in front of the bookmark whose menu was used, or to the end of the folder
// whose menu was used. The changed address is that of the folder that received it, and the empty
// string stands for the root.
void TestBookmarkContextMenu::addBookmarkHere_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("pageTitle");
    QTest::addColumn<QString>("changedAddress");
    QTest::addColumn<QStringList>("rootAfter");
    QTest::addColumn<QStringList>("folderAfter");

    const QString t = QStringLiteral("Page");
    const QString f = QStringLiteral("F");
    // C sits at position 2. The page takes that position, and C and F move up to 3 and 4.
    QTest::newRow("third bookmark")
        << QStringLiteral("/2") << t << QString()
        << QStringList { QStringLiteral("A"), QStringLiteral("B"), t, QStringLiteral("C"), f }
        << QStringList { QStringLiteral("D") };
    // The edge case: there is no entry before A, so the page has to become the first child of the
    // root.
    QTest::newRow("first bookmark")
        << QStringLiteral("/0") << t << QString()
        << QStringList { t, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), f }
        << QStringList { QStringLiteral("D") };
    // The parent here is F, so the root list stays the same and the notice names "/3".
    QTest::newRow("inside a folder")
        << QStringLiteral("/3/0") << t << QStringLiteral("/3")
        << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), f }
        << QStringList { t, QStringLiteral("D") };
    // The page goes into F behind D, not next to F in the root, although the menu was opened on an
    // entry of the root.
    QTest::newRow("folder") << QStringLiteral("/3") << t << QStringLiteral("/3")
                            << QStringList { QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("C"), f }
                            << QStringList { QStringLiteral("D"), t };
    // Without a page title the address serves as the title, in its readable form with a real
    // space.
    QTest::newRow("no title") << QStringLiteral("/1") << QString() << QString()
                              << QStringList { QStringLiteral("A"),
                                     QStringLiteral("https://example.org/new page"),
                                     QStringLiteral("B"), QStringLiteral("C"), f }
                              << QStringList { QStringLiteral("D") };
}

void TestBookmarkContextMenu::addBookmarkHere()
{
    QFETCH(QString, address);
    QFETCH(QString, pageTitle);
    QFETCH(QString, changedAddress);
    QFETCH(QStringList, rootAfter);
    QFETCH(QStringList, folderAfter);

    Collection collection(body);
    Owner owner;
    owner.title = pageTitle;
    owner.url = QUrl(QStringLiteral("https://example.org/new page"));
    owner.icon = QStringLiteral("text-html");
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(address), collection.manager, &owner);
    aboutToShow(&menu);
    // The spy starts after the menu was filled, so it counts just what the entry causes.
    QSignalSpy changed(collection.manager, &VelBookmarkManager::bookmarksChanged);
    findAction(&menu, QStringLiteral("Add Bookmark Here"))->trigger();

    const VelBookmarkGroup root = collection.manager->root();
    QCOMPARE(titles(root), rootAfter);
    // F may have moved, so its address is derived from the expected list: after an insertion at
    // "/2" it is found at index 4 and read as "/4", otherwise as "/3" when nothing was put before
    // it.
    QCOMPARE(titles(collection.manager
                        ->findByAddress(
                            QStringLiteral("/%1").arg(rootAfter.indexOf(QStringLiteral("F"))))
                        .toGroup()),
        folderAfter);
    // One insertion gives one notice. A second one would make the menus refresh more than needed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), changedAddress);
    // Saved: the file holds the new bookmark, with its icon.
    const QByteArray saved = collection.fileContent();
    QVERIFY(saved.contains("https://example.org/new%20page"));
    QVERIFY(saved.contains("text-html"));
}

void TestBookmarkContextMenu::addBookmarkHereEmptyUrl()
{
    Collection collection(body);
    Owner owner;
    // Replaces whatever address the owner has by default with an empty one, which the entry must
    // refuse.
    owner.url = QUrl();
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/1")), collection.manager, &owner);
    aboutToShow(&menu);
    const QByteArray before = collection.fileContent();
    QSignalSpy changed(collection.manager, &VelBookmarkManager::bookmarksChanged);
    BoxSeen seen;
    // Prepared ahead of the trigger, since the error box holds up the call until it is confirmed.
    answerBox(&seen, QMessageBox::Ok);
    findAction(&menu, QStringLiteral("Add Bookmark Here"))->trigger();
    QCOMPARE(seen.text, QStringLiteral("Cannot add bookmark with empty URL."));
    QCOMPARE(seen.title, QCoreApplication::applicationName());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A refused bookmark leaves no trace: four root entries as before, no notice and an unchanged
    // file.
    QCOMPARE(titles(collection.manager->root()).count(), 4);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(collection.fileContent(), before);
}

void TestBookmarkContextMenu::remove_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rootAfter");

    const QStringList all
        = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("F") };
    const QString bookmarkTitle = QStringLiteral("Bookmark Deletion");
    const QString folderTitle = QStringLiteral("Bookmark Folder Deletion");
    // The question quotes the entry's title on a line of its own, and the wording differs between
    // bookmarks and folders.
    const QString bText = QStringLiteral("Are you sure you wish to remove the bookmark\n\"B\"?");
    const QString fText
        = QStringLiteral("Are you sure you wish to remove the bookmark folder\n\"F\"?");
    QTest::newRow("bookmark, yes")
        << QStringLiteral("/1") << int(QMessageBox::Yes) << bookmarkTitle << bText
        << QStringList { QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F") };
    QTest::newRow("bookmark, cancel")
        << QStringLiteral("/1") << int(QMessageBox::Cancel) << bookmarkTitle << bText << all;
    // Dismissing the box has to count as a refusal, with the same result as Cancel.
    QTest::newRow("bookmark, closed")
        << QStringLiteral("/1") << int(QMessageBox::NoButton) << bookmarkTitle << bText << all;
    QTest::newRow("folder, yes") << QStringLiteral("/3") << int(QMessageBox::Yes) << folderTitle
                                 << fText
                                 << QStringList { QStringLiteral("A"), QStringLiteral("B"),
                                        QStringLiteral("C") };
    QTest::newRow("folder, cancel")
        << QStringLiteral("/3") << int(QMessageBox::Cancel) << folderTitle << fText << all;
}

void TestBookmarkContextMenu::remove()
{
    QFETCH(QString, address);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, rootAfter);

    Collection collection(body);
    // No owner is passed: deleting changes the collection and needs nothing from the host.
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(address), collection.manager, nullptr);
    aboutToShow(&menu);
    const QByteArray before = collection.fileContent();
    QSignalSpy changed(collection.manager, &VelBookmarkManager::bookmarksChanged);
    BoxSeen seen;
    answerBox(&seen, QMessageBox::StandardButton(answer));
    // The delete entry is named differently for bookmarks and folders but comes last in both
    // menus, so it is picked by position.
    menu.actions().last()->trigger();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(titles(collection.manager->root()), rootAfter);
    if (answer == QMessageBox::Yes) {
        QCOMPARE(changed.count(), 1);
        // The removed entries are children of the root, so the notice carries the root's empty
        // address.
        QCOMPARE(changed.at(0).at(0).toString(), QString());
        QVERIFY(collection.fileContent() != before);
        // For the folder the test looks for the address of D, which shows that its contents left
        // the file with it.
        QVERIFY(!collection.fileContent().contains(
            address == QLatin1String("/3") ? "example.org/D" : "example.org/B"));
    } else {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(collection.fileContent(), before);
    }
}

void TestBookmarkContextMenu::copyLocation()
{
    Collection collection(body);
    const VelBookmark b = collection.manager->findByAddress(QStringLiteral("/1"));
    VelBookmarkContextMenu menu(b, collection.manager, nullptr);
    aboutToShow(&menu);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Empties the clipboard first, so that data left by another test cannot satisfy the checks
    // below.
    clipboard->clear(QClipboard::Clipboard);
    if (!clipboard->supportsSelection()) {
        // This platform has no selection: Qt drops what is given for it.
        QTest::ignoreMessage(QtDebugMsg,
            "Data set on unsupported clipboard mode. QMimeData object will be deleted.");
    }
    findAction(&menu, QStringLiteral("Copy Link Address"))->trigger();

    QList<QClipboard::Mode> modes = { QClipboard::Clipboard };
    if (clipboard->supportsSelection())
        modes.append(QClipboard::Selection);
    // The copied data has to be usable in two ways: as a plain URL list for other programs, and as
    // a bookmark with its title for code that reads VelBookmark lists.
    for (QClipboard::Mode mode : modes) {
        const QMimeData *data = clipboard->mimeData(mode);
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl> { b.url() });
        QDomDocument doc;
        const VelBookmark::List list = VelBookmark::List::fromMimeData(data, doc);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.at(0).fullText(), QStringLiteral("B"));
    }
    // QClipboard takes ownership of the data it is given for each mode. One object handed over for
    // both modes would have two owners, so there must be two objects.
    if (clipboard->supportsSelection())
        QVERIFY(clipboard->mimeData(QClipboard::Selection)
            != clipboard->mimeData(QClipboard::Clipboard));
}

void TestBookmarkContextMenu::copyLocationOfFolder()
{
    Collection collection(body);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/3")), collection.manager, nullptr);
    // A folder's menu has no such entry, so the slot is called directly. A folder has no address
    // to copy, and the text placed on the clipboard above must survive.
    menu.slotCopyLocation();
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));
}

void TestBookmarkContextMenu::properties_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestBookmarkContextMenu::properties()
{
    QFETCH(bool, accept);
    Collection collection(body);
    Owner owner;
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/1")), collection.manager, &owner);
    aboutToShow(&menu);
    QString seenTitle;
    QString seenName;
    // Set up before the trigger because the dialog blocks until it is closed. The lambda refers to
    // local variables of this function, which stay alive for the whole call.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<VelBookmarkDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        seenTitle = dialog->windowTitle();
        // Takes the first line edit found in the dialog as the name field. Comparing its content
        // with "B" later confirms that it is the right one.
        QLineEdit *name = dialog->findChildren<QLineEdit *>().value(0);
        seenName = name->text();
        // The name is changed in both rows, so the cancelled one shows that the edit is thrown
        // away and not merely absent.
        name->setText(QStringLiteral("Renamed"));
        accept ? dialog->accept() : dialog->reject();
    });
    findAction(&menu, QStringLiteral("Properties"))->trigger();
    QCOMPARE(seenTitle, QStringLiteral("Bookmark Properties"));
    QCOMPARE(liveDialogs(), 0);
    QCOMPARE(seenName, QStringLiteral("B"));
    // Reads the entry again from the manager, so the result comes from the collection and not from
    // the dialog.
    QCOMPARE(collection.manager->findByAddress(QStringLiteral("/1")).fullText(),
        accept ? QStringLiteral("Renamed") : QStringLiteral("B"));
}

void TestBookmarkContextMenu::openFolderInTabs()
{
    Collection collection(body);
    Owner owner;
    owner.tabs = true;
    const VelBookmark folder = collection.manager->findByAddress(QStringLiteral("/3"));
    VelBookmarkContextMenu menu(folder, collection.manager, &owner);
    aboutToShow(&menu);
    findAction(&menu, QStringLiteral("Open Folder in Tabs"))->trigger();
    QCOMPARE(owner.foldersOpened.count(), 1);
    // The owner receives the folder itself, not the separate bookmarks in it.
    QCOMPARE(owner.foldersOpened.at(0), folder);
}

void TestBookmarkContextMenu::editAt()
{
    FakeEditor editor;
    editor.setInstalled(true);
    Collection collection(body);
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/3")), collection.manager, nullptr);
    aboutToShow(&menu);
    findAction(&menu, QStringLiteral("Open Folder in Bookmark Editor"))->trigger();
    // The editor runs as a process of its own, so its output appears some time after the trigger.
    // The macro polls for the file until it exists or the time is up.
    QTRY_VERIFY(QFile::exists(editor.argumentsFile()));
    // The address tells the editor which folder to show, and the path of the collection comes
    // last. The extra parentheses stop the preprocessor from splitting the braced list at its
    // commas.
    QCOMPARE(editor.arguments(),
        (QStringList { QStringLiteral("--nobrowser"), QStringLiteral("--address"),
            QStringLiteral("/3"), collection.path }));
}

// Calls the slots directly, since some of them have no entry in a menu without an owner. Nothing
// here would answer a modal dialog, so each call has to return without opening one; the collection
// must stay as it was.
void TestBookmarkContextMenu::slotsWithoutOwner()
{
    Collection collection(body);
    const QByteArray before = collection.fileContent();
    VelBookmarkContextMenu onFolder(
        collection.manager->findByAddress(QStringLiteral("/3")), collection.manager, nullptr);
    onFolder.slotInsert();
    onFolder.slotOpenFolderInTabs();
    onFolder.slotProperties();
    VelBookmarkContextMenu onBookmark(
        collection.manager->findByAddress(QStringLiteral("/0")), collection.manager, nullptr);
    onBookmark.slotInsert();
    onBookmark.slotProperties();
    QCOMPARE(collection.fileContent(), before);
    QCOMPARE(titles(collection.manager->root()).count(), 4);
}

// Writes a picture of the folder menu for a person to look at. The check covers the saving, not
// the appearance.
void TestBookmarkContextMenu::grab()
{
    Collection collection(body);
    Owner owner;
    owner.tabs = true;
    VelBookmarkContextMenu menu(
        collection.manager->findByAddress(QStringLiteral("/3")), collection.manager, &owner);
    aboutToShow(&menu);
    // VEL_GRAB_DIR has to be a string literal defined by the build, because QStringLiteral accepts
    // nothing else.
    const QString outDir = QStringLiteral(VEL_GRAB_DIR);
    // mkpath() also succeeds if the directory exists already, so repeated runs are fine.
    QDir().mkpath(outDir);
    QVERIFY(menu.grab().save(outDir + QStringLiteral("/contextmenu-folder.png")));
}

VELTEST_MAIN(TestBookmarkContextMenu)
#include "tst_bookmarkcontextmenu.moc"
