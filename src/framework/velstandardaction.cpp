/*
 * Builds ready-made bookmark actions. Both public functions pass their text, icon and object name
 * to create(), which makes the action as a child of parent and connects it; addBookmark then adds
 * its shortcut.
 */
#include "velstandardaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>

namespace {

QAction *create(const QString &text, const QString &iconName, const QString &objectName,
    const QObject *receiver, const char *slot, QObject *parent)
{
    auto *action = new QAction(QIcon::fromTheme(iconName), text, parent);
    action->setObjectName(objectName);
    // The slot arrives as a SLOT() string, hence the string-based connect; it may take the bool or
    // leave it out. Without a receiver or slot the action is still returned, unconnected.
    if (receiver && slot)
        QObject::connect(action, SIGNAL(triggered(bool)), receiver, slot);
    return action;
}

} // namespace

namespace VelStandardAction {

QAction *addBookmark(const QObject *receiver, const char *slot, QObject *parent)
{
    QAction *action = create(
        QCoreApplication::translate("VelStandardAction", "&Add Bookmark", "@action:inmenu"),
        QStringLiteral("bookmark-new"), QStringLiteral("add_bookmark"), receiver, slot, parent);
    action->setShortcut(QKeySequence(int(Qt::CTRL) | int(Qt::Key_B)));
    return action;
}

QAction *editBookmarks(const QObject *receiver, const char *slot, QObject *parent)
{
    return create(
        QCoreApplication::translate("VelStandardAction", "&Edit Bookmarks...", "@action:inmenu"),
        QStringLiteral("bookmarks-organize"), QStringLiteral("edit_bookmarks"), receiver, slot,
        parent);
}

} // namespace VelStandardAction
