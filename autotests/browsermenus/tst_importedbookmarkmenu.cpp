// The imported-bookmark menu: a foreign file of each kind read into menu
// entries on the first showing and never again, entries that are deleted
// exactly once, a host's own handlers left alone, and context-menu commands
// on imported entries that never reach the user's collection.
#include "browsermenutest.h"

#include <tarnbookmarkcontextmenu.h>
#include <velbookmarkactioninterface.h>
#include <velbookmarkcontextmenu.h>
#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velbookmarkimporterbase.h>
#include <velimportedbookmarkmenu_p.h>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>

using namespace MenuTest;
using namespace BrowserMenuTest;

namespace {

const QString longTitle = QStringLiteral("A folder title that is far longer than forty characters");
// At most 40 characters, shortened in the middle.
const QString longShown = QStringLiteral("A folder title that \u2026an forty characters");

// Writes the fixture of one kind: a bookmark "Alpha", a folder "Fish & Chips"
// holding "Inner", an empty folder with a long title and, where the format
// has them, a separator. Returns the location to read.
QString writeFixture(const QDir &dir, const QString &type, const QByteArray &first = "Alpha")
{
    const QByteArray longUtf8 = longTitle.toUtf8();
    if (type == QLatin1String("netscape")) {
        const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
        writeFile(path,
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
            "<DL><p>\n    <DT><A HREF=\"https://alpha.example/\">"
                + first
                + "</A>\n    <DT><H3>Fish &amp; Chips</H3>\n    <DL><p>\n"
                  "        <DT><A HREF=\"https://inner.example/\">Inner</A>\n    </DL><p>\n"
                  "    <DT><H3>"
                + longUtf8 + "</H3>\n    <DL><p>\n    </DL><p>\n    <HR>\n</DL><p>\n");
        return path;
    }
    if (type == QLatin1String("opera")) {
        const QString path = dir.filePath(QStringLiteral("opera6.adr"));
        writeFile(path,
            "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
            "#URL\n\tNAME="
                + first
                + "\n\tURL=https://alpha.example/\n\n"
                  "#FOLDER\n\tNAME=Fish & Chips\n\n"
                  "#URL\n\tNAME=Inner\n\tURL=https://inner.example/\n\n-\n\n"
                  "#FOLDER\n\tNAME="
                + longUtf8 + "\n\n-\n");
        return path;
    }
    if (type == QLatin1String("xbel")) {
        const QString path = dir.filePath(QStringLiteral("other.xbel"));
        writeFile(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
            "<bookmark href=\"https://alpha.example/\"><title>"
                + first
                + "</title></bookmark>\n"
                  "<folder><title>Fish &amp; Chips</title>"
                  "<bookmark href=\"https://inner.example/\"><title>Inner</title></bookmark>"
                  "</folder>\n<folder><title>"
                + longUtf8 + "</title></folder>\n<separator/>\n</xbel>\n");
        return path;
    }
    // A favorites directory: sub-directories are folders, shortcut files bookmarks.
    const QString root = dir.filePath(QStringLiteral("Favorites"));
    QDir().mkpath(root + QStringLiteral("/Fish & Chips"));
    QDir().mkpath(root + QLatin1Char('/') + longTitle);
    writeFile(root + QLatin1Char('/') + QString::fromUtf8(first) + QStringLiteral(".url"),
        "[InternetShortcut]\r\nURL=https://alpha.example/\r\n");
    writeFile(root + QStringLiteral("/Fish & Chips/Inner.url"),
        "[InternetShortcut]\r\nURL=https://inner.example/\r\n");
    return root;
}

// Every action below menu, depth first, with the menus of folder entries.
void collect(QMenu *menu, QList<QPointer<QObject>> *objects)
{
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        objects->append(action);
        if (action->menu()) {
            objects->append(action->menu());
            collect(action->menu(), objects);
        }
    }
}

// A menu's tree as lines: "-" for a separator, "+" and the text for a folder
// entry followed by its entries one level in, the text for a bookmark.
void menuTree(const QMenu *menu, const QString &indent, QStringList *lines)
{
    const auto actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator()) {
            lines->append(indent + QLatin1Char('-'));
        } else if (action->menu()) {
            lines->append(indent + QLatin1Char('+') + action->text());
            menuTree(action->menu(), indent + QLatin1String("  "), lines);
        } else {
            lines->append(indent + action->text());
        }
    }
}

// The same lines for a folder of a collection, as a menu would show it.
void groupTree(const VelBookmarkGroup &group, const QString &indent, QStringList *lines)
{
    for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.next(entry)) {
        QString text = entry.text();
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (entry.isSeparator()) {
            lines->append(indent + QLatin1Char('-'));
        } else if (entry.isGroup()) {
            lines->append(indent + QLatin1Char('+') + text);
            groupTree(entry.toGroup(), indent + QLatin1String("  "), lines);
        } else {
            lines->append(indent + text);
        }
    }
}

} // namespace

class TestImportedBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fill_data();
    void fill();
    void realFiles_data();
    void realFiles();
    void unreadable_data();
    void unreadable();
    void entriesDeletedOnce();
    void hostConnectionSurvives();
    void lonePercentKept();

    void commandsLeaveCollectionAlone_data();
    void commandsLeaveCollectionAlone();

private:
    void formats();
    // A directory of its own for each fixture, kept for the whole run: an
    // XBEL file is read through a manager that goes on watching it.
    QDir fixtureDir();
    QTemporaryDir kept;
    int fixtures = 0;
};

QDir TestImportedBookmarkMenu::fixtureDir()
{
    const QString path = kept.filePath(QString::number(++fixtures));
    QDir().mkpath(path);
    return QDir(path);
}

void TestImportedBookmarkMenu::initTestCase()
{
    quietPlatform();
    installIconTheme({ QStringLiteral("folder"), QStringLiteral("html"),
        QStringLiteral("bookmark-new"), QStringLiteral("edit-delete"), QStringLiteral("tab-new"),
        QStringLiteral("window-new") });
}

void TestImportedBookmarkMenu::formats()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("top");
    const QString fish = QStringLiteral("Fish && Chips");
    const QString alpha = QStringLiteral("Alpha");
    // Netscape files end with one endFolder too many; the menu takes it.
    QTest::newRow("netscape") << QStringLiteral("netscape")
                              << QStringList({ alpha, fish, longShown, QStringLiteral("-") });
    QTest::newRow("opera") << QStringLiteral("opera") << QStringList({ alpha, fish, longShown });
    QTest::newRow("xbel") << QStringLiteral("xbel")
                          << QStringList({ alpha, fish, longShown, QStringLiteral("-") });
    // Directories first, by name.
    QTest::newRow("favorites directory")
        << QStringLiteral("ie") << QStringList({ longShown, fish, alpha });
}

void TestImportedBookmarkMenu::fill_data()
{
    formats();
}

void TestImportedBookmarkMenu::fill()
{
    QFETCH(QString, type);
    QFETCH(QStringList, top);

    const QDir dir = fixtureDir();
    const QString location = writeFixture(dir, type);
    Collection collection { QString() };
    Owner owner;
    QMenu menu;
    VelImportedBookmarkMenu imported(collection.manager, &owner, &menu, type, location);
    QVERIFY(menu.actions().isEmpty());

    aboutToShow(&menu);
    QCOMPARE(entryTexts(&menu), top);
    QAction *alpha = findAction(&menu, QStringLiteral("Alpha"));
    QCOMPARE(alpha->icon().name(), QStringLiteral("html"));
    QCOMPARE(alpha->toolTip(), QStringLiteral("https://alpha.example/"));
    QVERIFY(!alpha->menu());
    for (const QString &folder : { QStringLiteral("Fish && Chips"), longShown }) {
        QAction *entry = findAction(&menu, folder);
        QVERIFY(entry->menu());
        QCOMPARE(entry->icon().name(), QStringLiteral("folder"));
    }
    QMenu *fish = subMenuOf(&menu, QStringLiteral("Fish && Chips"));
    QCOMPARE(entryTexts(fish), QStringList({ QStringLiteral("Inner") }));
    QVERIFY(subMenuOf(&menu, longShown)->actions().isEmpty());

    // Read once: the file changed meanwhile, and every menu shown again,
    // keeps the very same entries.
    const QList<QAction *> before = menu.actions();
    const QList<QAction *> fishBefore = fish->actions();
    writeFixture(dir, type, "Changed");
    if (QFileInfo(location).isDir())
        QVERIFY(QFile::remove(location + QStringLiteral("/Alpha.url")));
    aboutToShow(&menu);
    aboutToShow(fish);
    aboutToShow(&menu);
    QCOMPARE(menu.actions(), before);
    QCOMPARE(fish->actions(), fishBefore);
}

void TestImportedBookmarkMenu::realFiles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sample");
    const QStringList netscape = { QStringLiteral("andriyor-firefox-2019-bigicons.html"),
        QStringLiteral("andriyor-chrome-2019-cyrillic.html"),
        QStringLiteral("carlosamolina-firefox-2024-csp-meta.html"),
        QStringLiteral("cosimo-perl-firefox1-mozbookmarks.html"),
        QStringLiteral("cosimo-perl-rt18894-multiline-attrs.html"),
        QStringLiteral("shaarli-firefox_nested.htm"), QStringLiteral("shaarli-safari_folded.htm"),
        QStringLiteral("shaarli-netscape_extended.htm"), QStringLiteral("shaarli-scuttle.htm"),
        QStringLiteral("shaarli-google_bookmarks_nested.htm") };
    for (const QString &file : netscape)
        QTest::newRow(qPrintable(file))
            << QStringLiteral("netscape") << QStringLiteral("netscape/") + file;
    for (const QString &file : { QStringLiteral("cosimo-perl-opera6.adr"),
             QStringLiteral("cosimo-perl-opera-1150-crlf.adr"),
             QStringLiteral("cosimo-perl-rt75463-spaces-v21.adr") })
        QTest::newRow(qPrintable(file))
            << QStringLiteral("opera") << QStringLiteral("opera/") + file;
    QTest::newRow("xbel") << QStringLiteral("xbel")
                          << QStringLiteral("xbel/dwvisser-floccus-bookmarks.xbel");
    for (const QString &file : { QStringLiteral("bdesham-chrome-2017-chinese-title.json"),
             QStringLiteral("browser-history-chromium-2021-guids.json"),
             QStringLiteral("gotham13-vivaldi-2017-speeddial-trash.json") })
        QTest::newRow(qPrintable(file))
            << QStringLiteral("chromium") << QStringLiteral("chromium/") + file;
    for (const QString &file : { QStringLiteral("hidekiai-firefox-2023-backup-emoji.json"),
             QStringLiteral("log2timeline-firefox3-places-v10.sqlite") })
        QTest::newRow(qPrintable(file))
            << QStringLiteral("firefox") << QStringLiteral("firefox/") + file;
    QTest::newRow("favorites") << QStringLiteral("ie")
                               << QStringLiteral("ie/msdiala-lab01-Favorites");
}

// Real files of other browsers: the menu holds what the same file imported
// into a collection holds, folder by folder, in the same order.
void TestImportedBookmarkMenu::realFiles()
{
    QFETCH(QString, type);
    QFETCH(QString, sample);
    const QString location = VelTest::samplePath(sample);
    if (location.isEmpty())
        QSKIP("the samples are not here");

    Collection target { QString() };
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
        importer->setFileName(location);
        VelBookmarkDomBuilder builder(target.manager->root(), target.manager);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    QStringList expected;
    groupTree(target.manager->root(), QString(), &expected);
    QVERIFY(!expected.isEmpty());

    Collection collection { QString() };
    QMenu menu;
    VelImportedBookmarkMenu imported(collection.manager, nullptr, &menu, type, location);
    aboutToShow(&menu);
    QStringList shown;
    menuTree(&menu, QString(), &shown);
    QCOMPARE(shown, expected);
}

void TestImportedBookmarkMenu::unreadable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("location");
    QTest::newRow("unknown type") << QStringLiteral("lynx") << QStringLiteral("bookmarks.html");
    QTest::newRow("missing netscape file")
        << QStringLiteral("netscape") << QStringLiteral("none.html");
    QTest::newRow("missing hotlist") << QStringLiteral("opera") << QStringLiteral("none.adr");
    QTest::newRow("missing xbel file") << QStringLiteral("xbel") << QStringLiteral("none.xbel");
    QTest::newRow("empty file") << QStringLiteral("netscape") << QStringLiteral("empty.html");
}

// Nothing to read: an empty menu, and nothing said.
void TestImportedBookmarkMenu::unreadable()
{
    QFETCH(QString, type);
    QFETCH(QString, location);
    const QDir dir = fixtureDir();
    writeFixture(dir, QStringLiteral("netscape"));
    writeFile(dir.filePath(QStringLiteral("empty.html")), QByteArray());
    Collection collection { QString() };
    QMenu menu;
    VelImportedBookmarkMenu imported(
        collection.manager, nullptr, &menu, type, dir.filePath(location));
    aboutToShow(&menu);
    QVERIFY(menu.actions().isEmpty());
}

void TestImportedBookmarkMenu::entriesDeletedOnce()
{
    const QDir dir = fixtureDir();
    const QString location = writeFixture(dir, QStringLiteral("netscape"));
    Collection collection { QString() };
    Owner owner;
    QMenu menu;
    auto imported = std::make_unique<VelImportedBookmarkMenu>(
        collection.manager, &owner, &menu, QStringLiteral("netscape"), location);
    aboutToShow(&menu);
    QMenu *fish = subMenuOf(&menu, QStringLiteral("Fish && Chips"));
    aboutToShow(fish); // the folder's menu object refreshes, and keeps its entries
    QList<QPointer<QObject>> objects;
    collect(&menu, &objects);
    // Alpha, two folder entries with their menus, the separator, Inner.
    QCOMPARE(objects.size(), 7);
    imported.reset();
    for (const QPointer<QObject> &object : qAsConst(objects)) {
        // The separator belongs to the host's menu, which is still there.
        if (auto *action = qobject_cast<QAction *>(object.data())) {
            QVERIFY(action->isSeparator());
            continue;
        }
        QVERIFY(object.isNull());
    }
    QCOMPARE(entryTexts(&menu), QStringList({ QStringLiteral("-") }));
}

// Reading once cuts only the menu's own connections: what the host connected
// to the same menu goes on running at every showing.
void TestImportedBookmarkMenu::hostConnectionSurvives()
{
    const QDir dir = fixtureDir();
    const QString location = writeFixture(dir, QStringLiteral("xbel"));
    Collection collection { QString() };
    QMenu menu;
    int earlier = 0;
    int later = 0;
    connect(&menu, &QMenu::aboutToShow, &menu, [&earlier] { ++earlier; });
    VelImportedBookmarkMenu imported(
        collection.manager, nullptr, &menu, QStringLiteral("xbel"), location);
    connect(&menu, &QMenu::aboutToShow, &menu, [&later] { ++later; });
    aboutToShow(&menu);
    aboutToShow(&menu);
    aboutToShow(&menu);
    QCOMPARE(earlier, 3);
    QCOMPARE(later, 3);
    QCOMPARE(entryTexts(&menu).size(), 4);
}

// A "%" that starts no escape must not re-encode the URL's valid escapes.
void TestImportedBookmarkMenu::lonePercentKept()
{
    const QDir dir = fixtureDir();
    const QString path = dir.filePath(QStringLiteral("bookmarklet.html"));
    writeFile(path,
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
        "<DT><A HREF=\"javascript:var%20y='%'\">Bookmarklet</A>\n</DL><p>\n");
    Collection collection { QString() };
    Owner owner;
    QMenu menu;
    VelImportedBookmarkMenu imported(
        collection.manager, &owner, &menu, QStringLiteral("netscape"), path);
    aboutToShow(&menu);
    auto *entry = dynamic_cast<VelBookmarkActionInterface *>(
        findAction(&menu, QStringLiteral("Bookmarklet")));
    QVERIFY(entry);
    QCOMPARE(entry->bookmark().url().toString(QUrl::FullyEncoded),
        QStringLiteral("javascript:var%20y='%25'"));
}

void TestImportedBookmarkMenu::commandsLeaveCollectionAlone_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("entry"); // "Inner" is the entry inside the folder
    for (const QString &type : { QStringLiteral("netscape"), QStringLiteral("ie") }) {
        for (const QString &entry :
            { QStringLiteral("Alpha"), QStringLiteral("Fish && Chips"), QStringLiteral("Inner") })
            QTest::newRow(qPrintable(type + QLatin1Char(' ') + entry)) << type << entry;
    }
}

// Every command a context menu offers on an imported entry, and every slot
// behind them called directly, leaves the user's file byte for byte, emits
// no change, opens nothing and starts no editor.
void TestImportedBookmarkMenu::commandsLeaveCollectionAlone()
{
    QFETCH(QString, type);
    QFETCH(QString, entry);

    setBookmarksSetting(QStringLiteral("FilteredToolbar"), true);
    FakeEditor editor;
    editor.setInstalled(true);
    const QDir dir = fixtureDir();
    const QString location = writeFixture(dir, type);
    Collection collection(bookmarkXml(QStringLiteral("Mine"))
        + folderXml(QStringLiteral("Folder"), bookmarkXml(QStringLiteral("Inside"))));
    collection.manager->root(); // read before anything else happens
    const QByteArray file = collection.fileContent();
    QVERIFY(!file.isEmpty());
    QSignalSpy edited(collection.manager, &VelBookmarkManager::bookmarksChanged);
    QSignalSpy reread(collection.manager, &VelBookmarkManager::changed);

    Owner owner;
    owner.tabs = true;
    QMenu menu;
    VelImportedBookmarkMenu imported(collection.manager, &owner, &menu, type, location);
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QMenu *shown = &menu;
    if (entry == QLatin1String("Inner")) {
        shown = subMenuOf(&menu, QStringLiteral("Fish && Chips"));
        shown->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    QAction *target = findAction(shown, entry);
    QVERIFY(target);
    const VelBookmark carried = dynamic_cast<VelBookmarkActionInterface *>(target)->bookmark();

    // Shared, since a retry of the answer may outlive this function.
    const auto modals = std::make_shared<int>(0);
    const auto answerAnything = [modals] {
        whenModal(
            [modals](QWidget *modal) {
                ++*modals;
                modal->close();
            },
            20);
    };

    // The menu's own right-click, and the browser's menu a host may pop up.
    const QList<QMenu *> appeared = rightClick(shown, target);
    QCOMPARE(appeared.size(), 1);
    QPointer<QMenu> context = appeared.first();
    auto *browser = new TarnBookmarkContextMenu(carried, collection.manager, &owner);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    aboutToShow(browser);
    QVERIFY(findAction(browser, QStringLiteral("Show in Toolbar")));
    for (QMenu *popup : { context.data(), static_cast<QMenu *>(browser) }) {
        const auto actions = popup->actions();
        for (QAction *command : actions) {
            if (command->isSeparator())
                continue;
            answerAnything();
            command->trigger();
            QTest::qWait(1);
        }
        auto *base = static_cast<VelBookmarkContextMenu *>(popup);
        answerAnything();
        base->slotRemove();
        base->slotInsert();
        base->slotProperties();
        base->slotEditAt();
        base->slotOpenFolderInTabs();
        base->slotCopyLocation();
        popup->close();
    }
    browser->toggleShowInToolbar();
    QTRY_VERIFY(context.isNull());

    QCOMPARE(*modals, 0);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(reread.count(), 0);
    QCOMPARE(collection.fileContent(), file);
    QVERIFY(owner.foldersOpened.isEmpty());
    QTest::qWait(50);
    QVERIFY(!QFile::exists(editor.argumentsFile()));
    // The collection itself is as it was.
    QCOMPARE(collection.manager->root().first().fullText(), QStringLiteral("Mine"));
    setBookmarksSetting(QStringLiteral("FilteredToolbar"), QVariant());
}

VELTEST_MAIN(TestImportedBookmarkMenu)
#include "tst_importedbookmarkmenu.moc"
