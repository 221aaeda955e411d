/*
 * Checks how a bookmark owner behaves when its subclass overrides nothing but activateBookmark().
 * MinimalOwner records the calls to that override, so a test can read from its fields whether a
 * base class method activated a bookmark, and with which buttons and modifiers. Tests that need an
 * owner build their own, so no recorded state passes between them. The last two tests cover the
 * dialog an owner hands out and the copying of FutureBookmark values.
 */
#include "veltest.h"

#include <velbookmarkdialog.h>
#include <velbookmarkmanager.h>
#include <velbookmarkowner.h>

#include <QScopedPointer>

namespace {

// An owner that supplies only what it must, and counts the openings.
class MinimalOwner : public VelBookmarkOwner
{
public:
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers) override
    {
        // Appending lets a test tell one activation from two, while the buttons and modifiers keep
        // just the latest call's values.
        activated.append(bookmark);
        lastButtons = buttons;
        lastModifiers = modifiers;
    }

    QList<VelBookmark> activated;
    Qt::MouseButtons lastButtons;
    Qt::KeyboardModifiers lastModifiers;
};

} // namespace

class TestBookmarkOwner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void enableOption_data();
    void enableOption();
    void openInNewTabOrWindow_data();
    void openInNewTabOrWindow();
    void bookmarkDialog();
    void futureBookmarkCopies();
};

void TestBookmarkOwner::defaults()
{
    MinimalOwner owner;
    QVERIFY(owner.currentPageTitle().isNull());
    QVERIFY(owner.currentPageUrl().isEmpty());
    QVERIFY(owner.currentPageIcon().isNull());
    QVERIFY(!owner.canOpenTabs());
    QVERIFY(owner.openTabsAsBookmarks().isEmpty());

    const QDomDocument document = VelTest::parseXml(
        QStringLiteral("<xbel><folder><bookmark href=\"http://a/\"/></folder></xbel>"));
    const QString before = document.toString();
    // The folder holds one bookmark, so a default that opened its children would leave an entry in
    // activated. Comparing the serialized document before and after shows that the call left the
    // tree untouched as well.
    owner.openFolderinTabs(VelBookmarkGroup(document.documentElement().firstChildElement()));
    QVERIFY(owner.activated.isEmpty());
    QCOMPARE(document.toString(), before);
}

void TestBookmarkOwner::enableOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("add bookmark") << int(VelBookmarkOwner::EnableAddBookmark) << true;
    QTest::newRow("edit bookmarks") << int(VelBookmarkOwner::EnableEditBookmarks) << true;
    // The column is an int so that raw numbers fit beside the enumerators. These two rows must be
    // refused, so a default that answers true to everything fails.
    QTest::newRow("2") << 2 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestBookmarkOwner::enableOption()
{
    QFETCH(int, option);
    QFETCH(bool, enabled);
    const MinimalOwner owner;
    QCOMPARE(owner.enableOption(static_cast<VelBookmarkOwner::BookmarkOption>(option)), enabled);
}

void TestBookmarkOwner::openInNewTabOrWindow_data()
{
    QTest::addColumn<bool>("window");
    QTest::newRow("tab") << false;
    QTest::newRow("window") << true;
}

void TestBookmarkOwner::openInNewTabOrWindow()
{
    QFETCH(bool, window);
    const QDomDocument document
        = VelTest::parseXml(QStringLiteral("<xbel><bookmark href=\"http://a/\"/></xbel>"));
    const VelBookmark bookmark(document.documentElement().firstChildElement());
    MinimalOwner owner;
    // Starts from values that a plain left click must overwrite: if the call passed on no buttons
    // or modifiers of its own, the right button and Ctrl would still be here and the checks below
    // would fail.
    owner.lastButtons = Qt::RightButton;
    owner.lastModifiers = Qt::ControlModifier;
    if (window)
        owner.openInNewWindow(bookmark);
    else
        owner.openInNewTab(bookmark);
    QCOMPARE(owner.activated.size(), 1);
    QVERIFY(owner.activated.first() == bookmark);
    QCOMPARE(owner.lastButtons, Qt::MouseButtons(Qt::LeftButton));
    QCOMPARE(owner.lastModifiers, Qt::KeyboardModifiers(Qt::NoModifier));
}

void TestBookmarkOwner::bookmarkDialog()
{
    MinimalOwner owner;
    QWidget parent;
    VelBookmarkManager *manager = VelBookmarkManager::createTempManager();
    // Declared after parent, so the dialog is destroyed first and detaches itself; parent then has
    // no child left to delete a second time.
    QScopedPointer<VelBookmarkDialog> dialog(owner.bookmarkDialog(manager, &parent));
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &parent);
    // Nothing is built before an entry point runs.
    QVERIFY(dialog->findChildren<QWidget *>().isEmpty());
    QVERIFY(dialog->windowFlags().testFlag(Qt::Dialog));
}

void TestBookmarkOwner::futureBookmarkCopies()
{
    const QUrl url(QStringLiteral("http://example.com/page"));
    auto *original = new VelBookmarkOwner::FutureBookmark(
        QStringLiteral("Page"), url, QStringLiteral("text-html"));
    const VelBookmarkOwner::FutureBookmark copy(*original);
    VelBookmarkOwner::FutureBookmark assigned { QString(), QUrl(), QString() };
    assigned = *original;
    const VelBookmarkOwner::FutureBookmark &same = assigned;
    // Going through the reference makes this a self-assignment, which must keep the contents.
    assigned = same;
    // Both copies have to outlive the object they came from, so the loop below reads them after it
    // is gone.
    delete original;
    for (const VelBookmarkOwner::FutureBookmark &page : { copy, assigned }) {
        QCOMPARE(page.title(), QStringLiteral("Page"));
        QCOMPARE(page.url(), url);
        QCOMPARE(page.icon(), QStringLiteral("text-html"));
    }
}

VELTEST_MAIN(TestBookmarkOwner)

#include "tst_bookmarkowner.moc"
