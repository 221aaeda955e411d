// Bookmark and folder actions: what they show and how they open a bookmark.
#include "menutest.h"

#include <velbookmarkaction.h>
#include <velbookmarkactionmenu.h>
#include <velbookmarkgroup.h>

#include <QDesktopServices>

using namespace MenuTest;

// Stands in for the browser. QDesktopServices calls the slot by name on a registered receiver, so
// this has to be a QObject with Q_OBJECT, and open() must stay a slot that takes one QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// Qt Test runs display() and folderAction() once for each row of the matching _data() function;
// the other tests build their own small collection. The actions are made directly, without a menu
// around them.
class TestBookmarkActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void display_data();
    void display();
    void triggerWithOwner();
    void triggerWithoutOwner();
    void folderAction_data();
    void folderAction();
    void folderActionWithText();
};

void TestBookmarkActions::initTestCase()
{
    quietPlatform();
    // These are the two icon names that the rows "icon" and "described" expect to read back from
    // the actions.
    installIconTheme({ QStringLiteral("text-html"), QStringLiteral("folder-red") });
}

void TestBookmarkActions::display_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("iconName");

    // The XML entity becomes a single ampersand when parsed. An action's text treats a lone
    // ampersand as a mnemonic mark, so "Fish & Chips" has to reach the action as "Fish && Chips".
    QTest::newRow("ampersand") << QStringLiteral(
        "<bookmark href='https://a.example/'><title>Fish &amp; Chips</title></bookmark>")
                               << QStringLiteral("Fish && Chips")
                               << QStringLiteral("https://a.example/")
                               << QStringLiteral("https://a.example/") << QString();
    // An empty text column tells display() to check the shortening instead of a fixed string. The
    // parsed title has 51 characters, above the limit of 40, and its ampersand lies in the part
    // that is kept.
    QTest::newRow("long title") << QStringLiteral(
        "<bookmark href='https://a.example/'><title>R&amp;D notes of the "
        "department, volume twelve and more</title></bookmark>")
                                << QString() << QStringLiteral("https://a.example/")
                                << QStringLiteral("https://a.example/") << QString();
    // For a file URL both tips show the plain path: no scheme, and %20 decoded to a space.
    QTest::newRow("local file") << QStringLiteral(
        "<bookmark href='file:///home/user/notes%20file.txt'><title>Notes</title></bookmark>")
                                << QStringLiteral("Notes")
                                << QStringLiteral("/home/user/notes file.txt")
                                << QStringLiteral("/home/user/notes file.txt") << QString();
    // A description replaces the address in the tool tip, while the status tip keeps the address.
    QTest::newRow("description") << QStringLiteral(
        "<bookmark href='https://a.example/'><title>A</title><desc>What A is</desc></bookmark>")
                                 << QStringLiteral("A") << QStringLiteral("What A is")
                                 << QStringLiteral("https://a.example/") << QString();
    QTest::newRow("icon") << QStringLiteral(
        "<bookmark href='https://a.example/' icon='text-html'><title>A</title></bookmark>")
                          << QStringLiteral("A") << QStringLiteral("https://a.example/")
                          << QStringLiteral("https://a.example/") << QStringLiteral("text-html");
}

void TestBookmarkActions::display()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(QString, iconName);

    // Each row holds one element, so wrapping it in a root element makes it the first entry of the
    // root group.
    const QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<xbel>") + xml + QStringLiteral("</xbel>"));
    const VelBookmark bookmark = VelBookmarkGroup(doc.documentElement()).first();
    VelBookmarkAction action(bookmark, nullptr, nullptr);
    if (text.isEmpty()) {
        // Shortened as the bookmark's text is, and escaped after that.
        QVERIFY(bookmark.text().size() <= 40);
        // Without this check the row would also pass with a title short enough to be left alone,
        // and would prove nothing about shortening.
        QVERIFY(bookmark.text() != bookmark.fullText());
        QVERIFY(bookmark.text().startsWith(QLatin1String("R&D")));
        QCOMPARE(action.text(), bookmark.text().replace(QLatin1Char('&'), QLatin1String("&&")));
    } else {
        QCOMPARE(action.text(), text);
    }
    QCOMPARE(action.iconText(), action.text());
    QCOMPARE(action.toolTip(), toolTip);
    QCOMPARE(action.statusTip(), statusTip);
    // The row "description" is the one where the two tips differ, so it shows that this text
    // follows the status tip.
    QCOMPARE(action.whatsThis(), statusTip);
    // Without an icon of its own a bookmark shows the one of its type.
    QCOMPARE(action.icon().name(),
        iconName.isEmpty() ? QIcon::fromTheme(bookmark.icon()).name() : iconName);
    QCOMPARE(action.bookmark(), bookmark);
    // Code that walks a menu holds plain QAction pointers. The detour through QAction shows that
    // the interface, and the same bookmark, can be reached from there.
    QCOMPARE(
        dynamic_cast<VelBookmarkActionInterface *>(static_cast<QAction *>(&action))->bookmark(),
        bookmark);
}

void TestBookmarkActions::triggerWithOwner()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><bookmark href='https://a.example/'><title>A</title></bookmark></xbel>"));
    const VelBookmark bookmark = VelBookmarkGroup(doc.documentElement()).first();
    Owner owner;
    UrlCatcher catcher;
    // The catcher is registered although an owner exists: its list must still be empty at the end,
    // which shows that the owner alone got the bookmark.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    VelBookmarkAction action(bookmark, &owner, nullptr);
    action.trigger();
    QCOMPARE(owner.activations.count(), 1);
    QCOMPARE(owner.activations.at(0).bookmark, bookmark);
    // trigger() carries no mouse or keyboard details, so the action is expected to report the
    // application's current state.
    QCOMPARE(owner.activations.at(0).buttons, QGuiApplication::mouseButtons());
    QCOMPARE(owner.activations.at(0).modifiers, QGuiApplication::keyboardModifiers());

    // What a host passes on, the owner receives unchanged.
    action.slotSelected(Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(owner.activations.count(), 2);
    QCOMPARE(owner.activations.at(1).buttons, Qt::MouseButtons(Qt::MiddleButton));
    QCOMPARE(owner.activations.at(1).modifiers, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(catcher.urls.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestBookmarkActions::triggerWithoutOwner()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><bookmark href='https://a.example/x?y=1'><title>A</title></bookmark></xbel>"));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    VelBookmarkAction action(VelBookmarkGroup(doc.documentElement()).first(), nullptr, nullptr);
    // The catcher's list is compared without running an event loop, so the URL has to be opened
    // within this call.
    action.trigger();
    // URL handlers are registered for the whole process. This one goes before the comparison,
    // because a failing QCOMPARE leaves the function at once.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://a.example/x?y=1")) });
}

void TestBookmarkActions::folderAction_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("iconName");

    QTest::newRow("plain") << QStringLiteral("<folder><title>Work &amp; Play</title></folder>")
                           << QStringLiteral("Work && Play") << QString() << QString();
    QTest::newRow("described") << QStringLiteral(
        "<folder icon='folder-red'><title>F</title><desc>Mine</desc></folder>")
                               << QStringLiteral("F") << QStringLiteral("Mine")
                               << QStringLiteral("folder-red");
}

void TestBookmarkActions::folderAction()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(QString, iconName);

    const QDomDocument doc
        = VelTest::parseXml(QStringLiteral("<xbel>") + xml + QStringLiteral("</xbel>"));
    const VelBookmark folder = VelBookmarkGroup(doc.documentElement()).first();
    // The action is created on the heap with this object as its parent, which deletes it at the
    // end of the function.
    QObject parent;
    auto *action = new VelBookmarkActionMenu(folder, &parent);
    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->iconText(), text);
    QVERIFY(action->menu());
    QCOMPARE(action->bookmark(), folder);
    // The row "plain" gives the folder no icon and expects an empty name here; "described" expects
    // the name from the folder's icon attribute.
    QCOMPARE(action->icon().name(), iconName);
    // No description: Qt falls back to the entry's text, never to anything else.
    QCOMPARE(action->toolTip(),
        description.isEmpty() ? QString(text).replace(QLatin1String("&&"), QLatin1String("&"))
                              : description);
    // Unlike a bookmark, a folder has no address to show, and its description goes to the tool tip
    // alone.
    QVERIFY(action->statusTip().isEmpty());
    QVERIFY(action->whatsThis().isEmpty());
}

void TestBookmarkActions::folderActionWithText()
{
    const QDomDocument doc = VelTest::parseXml(QStringLiteral(
        "<xbel><folder icon='folder-red'><title>F</title><desc>Mine</desc></folder></xbel>"));
    const VelBookmark folder = VelBookmarkGroup(doc.documentElement()).first();
    // With a text passed in, the folder supplies the bookmark and nothing visible: its title, icon
    // and description stay unused. The text is taken as it is, so its ampersand remains a mnemonic
    // mark, which Qt strips for the tool tip.
    VelBookmarkActionMenu action(folder, QStringLiteral("&Chosen"), nullptr);
    QCOMPARE(action.text(), QStringLiteral("&Chosen"));
    QVERIFY(action.icon().isNull());
    QCOMPARE(action.toolTip(), QStringLiteral("Chosen"));
    QCOMPARE(action.bookmark(), folder);
}

VELTEST_MAIN(TestBookmarkActions)
#include "tst_bookmarkactions.moc"
