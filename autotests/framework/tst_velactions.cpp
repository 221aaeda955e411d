// The action services: sub-menu actions, the registry of named actions, the
// standard bookmark actions and the restrictions an administrator sets.
#include "veltest.h"

#include <velactioncollection.h>
#include <velactionmenu.h>
#include <velauthorized.h>
#include <velconfig.h>
#include <velconfiggroup.h>
#include <velstandardaction.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>

// Counts the calls that reach it. The standard actions are connected with the SLOT macro, which
// looks the slot up by name at run time, so this must be a QObject with Q_OBJECT and a declared
// slot.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public Q_SLOTS:
    void slotCalled() { ++calls; }
};

// The tests build their own objects, but the restriction test also writes configuration files. Qt
// Test calls cleanup after each test function and after each data row, so those files do not carry
// over.
class TestVelActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void actionMenu();
    void actionMenuInMenu();
    void collection();
    void collectionDropsDeletedActions();
    void standardActions();
    void authorize_data();
    void authorize();
};

namespace {

// The file of the system-wide configuration directory (the test's own).
QString systemFile()
{
    // The list starts with the writable directory, so last() is a different one only if there are
    // at least two entries. authorize checks that before it writes anything.
    return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).last()
        + QStringLiteral("/velbookmarkrc");
}

void writeRestriction(const QString &file, const QString &value)
{
    // An empty value stands for a file without the entry; nothing is created then, not even the
    // directory.
    if (value.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Both callers pass a full path, so the entry goes into exactly that file, the system-wide one
    // included.
    VelConfig config(file, VelConfig::UserFileOnly);
    config.group("Action Restrictions").writeEntry(QStringLiteral("bookmarks"), value);
    // Puts the entry on disk before authorizeAction is asked about it.
    config.sync();
}

} // namespace

void TestVelActions::cleanup()
{
    // The user's file loses only the entry, while the system file is removed whole. A value left
    // in either would still apply to later rows.
    VelConfig config(QStringLiteral("velbookmarkrc"));
    config.group("Action Restrictions").deleteEntry(QStringLiteral("bookmarks"));
    config.sync();
    QFile::remove(systemFile());
}

void TestVelActions::actionMenu()
{
    QObject parent;
    // A QPointer becomes null when its object is destroyed, which is what the check after the
    // block relies on.
    QPointer<QMenu> menu;
    {
        auto *action = new VelActionMenu(QIcon(), QStringLiteral("&Folder"), &parent);
        QCOMPARE(action->text(), QStringLiteral("&Folder"));
        QVERIFY(qobject_cast<QWidgetAction *>(action));
        menu = action->menu();
        QVERIFY(menu);
        QCOMPARE(action->menu(), menu.data()); // the same menu every time
        QVERIFY(!menu->parent()); // not a child of the host's objects: the action owns it
        menu->addAction(QStringLiteral("x"));
        menu->clear();
        QVERIFY(menu->actions().isEmpty());
        // Deleted while parent is still alive, so the end of the menu can only come from the
        // action itself.
        delete action;
    }
    QVERIFY(menu.isNull()); // the menu goes with its action

    auto *plain = new VelActionMenu(QStringLiteral("Plain"), &parent);
    QVERIFY(plain->icon().isNull());
    QCOMPARE(plain->parent(), &parent);
}

void TestVelActions::actionMenuInMenu()
{
    QMenu top;
    auto *action = new VelActionMenu(QStringLiteral("Sub"), &top);
    top.addAction(action);
    action->menu()->addAction(QStringLiteral("inner"));
    // Shown as an ordinary entry that opens the sub-menu, not as a widget.
    QCOMPARE(top.actions(), QList<QAction *> { action });
    // actionGeometry gives the rectangle the menu laid out for the entry; its centre must lead
    // back to the same action, so the entry takes up real space.
    QCOMPARE(top.actionAt(top.actionGeometry(action).center()), action);
    // The action is a QWidgetAction, and a widget returned here would be embedded in the menu.
    // With null, QMenu draws a normal entry.
    QVERIFY(action->requestWidget(&top) == nullptr);
    QCOMPARE(action->menu()->actions().count(), 1);
}

// Two actions share one name and a third has the empty name. The list of actions follows the order
// of registration across names, and a lookup by name gives the first one registered under it, or
// null if there is none.
void TestVelActions::collection()
{
    QObject owner;
    QPointer<VelActionCollection> registry = new VelActionCollection(&owner, QString());
    QCOMPARE(registry->componentName(), QString());
    auto *a = new QAction(&owner);
    auto *b = new QAction(&owner);
    auto *c = new QAction(&owner);
    QCOMPARE(registry->addAction(QStringLiteral("velbookmarkmenu"), a), a);
    registry->addAction(QStringLiteral("velbookmarkmenu"), b);
    registry->addAction(QString(), c);
    // A null action is not registered: the call returns null, and the list below still holds
    // three.
    QCOMPARE(registry->addAction(QStringLiteral("x"), nullptr), nullptr);
    QCOMPARE(registry->actions(), (QList<QAction *> { a, b, c }));
    QCOMPARE(registry->action(QStringLiteral("velbookmarkmenu")), a);
    QCOMPARE(registry->actions(QStringLiteral("velbookmarkmenu")), (QList<QAction *> { a, b }));
    QCOMPARE(registry->action(QString()), c);
    QCOMPARE(registry->action(QStringLiteral("missing")), nullptr);

    // Registering again moves the action to the new name.
    registry->addAction(QStringLiteral("other"), a);
    // Still three, because a was moved and not added twice. With a gone from the old name, b is
    // now the first one there.
    QCOMPARE(registry->count(), 3);
    QCOMPARE(registry->action(QStringLiteral("velbookmarkmenu")), b);
    QCOMPARE(registry->action(QStringLiteral("other")), a);

    // Only the entry goes; b stays alive as a child of owner.
    registry->removeAction(b);
    QCOMPARE(registry->count(), 2);
    QVERIFY(b->parent()); // the registry never owned it
    delete registry.data();
    QVERIFY(registry.isNull());
    // Actions outlive their registry; deleting them afterwards is harmless.
    delete a;
}

void TestVelActions::collectionDropsDeletedActions()
{
    QObject owner;
    auto *registry = new VelActionCollection(&owner);
    auto *a = new QAction(&owner);
    auto *b = new QAction(&owner);
    registry->addAction(QStringLiteral("a"), a);
    registry->addAction(QStringLiteral("b"), b);
    // Deleted without a call to removeAction, so the registry has to notice by itself; otherwise
    // actions() would hand out a dangling pointer.
    delete a;
    QCOMPARE(registry->actions(), QList<QAction *> { b });
    QCOMPARE(registry->action(QStringLiteral("a")), nullptr);
}

void TestVelActions::standardActions()
{
    QObject parent;
    Receiver receiver;
    // The receiver and the parent are separate objects: the first gets the calls, the second owns
    // the action.
    QAction *add = VelStandardAction::addBookmark(&receiver, SLOT(slotCalled()), &parent);
    QAction *edit = VelStandardAction::editBookmarks(&receiver, SLOT(slotCalled()), &parent);
    QCOMPARE(add->parent(), &parent);
    QCOMPARE(edit->parent(), &parent);
    QCOMPARE(add->text(), QStringLiteral("&Add Bookmark"));
    QCOMPARE(edit->text(), QStringLiteral("&Edit Bookmarks..."));
    QCOMPARE(add->objectName(), QStringLiteral("add_bookmark"));
    QCOMPARE(edit->objectName(), QStringLiteral("edit_bookmarks"));
    QCOMPARE(add->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QVERIFY(edit->shortcut().isEmpty());
    add->trigger();
    edit->trigger();
    // One call from each trigger. They arrive at once, since sender and receiver live in the same
    // thread.
    QCOMPARE(receiver.calls, 2);
    QVERIFY(add != edit);
}

// A false in either file forbids the action, whatever the other says; a true gives the same result
// as no entry.
void TestVelActions::authorize_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("expected");
    QTest::newRow("no entry") << QString() << QString() << true;
    QTest::newRow("user false") << QStringLiteral("false") << QString() << false;
    QTest::newRow("user true") << QStringLiteral("true") << QString() << true;
    QTest::newRow("system false") << QString() << QStringLiteral("false") << false;
    // The user's own file cannot lift what the administrator set.
    QTest::newRow("system false, user true")
        << QStringLiteral("true") << QStringLiteral("false") << false;
    QTest::newRow("system true, user false")
        << QStringLiteral("false") << QStringLiteral("true") << false;
}

void TestVelActions::authorize()
{
    QFETCH(QString, user);
    QFETCH(QString, system);
    QFETCH(bool, expected);
    // With a single directory both paths would name the same file, and the second write would
    // replace the user's value.
    QVERIFY(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).size() >= 2);
    writeRestriction(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/velbookmarkrc"),
        user);
    writeRestriction(systemFile(), system);
    QCOMPARE(VelAuthorized::authorizeAction(QStringLiteral("bookmarks")), expected);
    // Restrictions are per action.
    QVERIFY(VelAuthorized::authorizeAction(QStringLiteral("something_else")));
}

VELTEST_MAIN(TestVelActions)
#include "tst_velactions.moc"
