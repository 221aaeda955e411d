/*
 * Builds the action that stands for a folder, giving the same bookmark to both bases: one shows
 * it, the other hands it out again.
 */
#include "velbookmarkactionmenu.h"

#include "velbookmarkactiontext_p.h"

#include <QIcon>

VelBookmarkActionMenu::VelBookmarkActionMenu(const VelBookmark &bookmark, QObject *parent)
    : VelActionMenu(
        QIcon::fromTheme(bookmark.icon()), VelBookmarkActionText::displayText(bookmark), parent)
    , VelBookmarkActionInterface(bookmark)
{
    setToolTip(bookmark.description());
    // text() has been through displayText() already, so a folder "R&D" gives "R&&D" here too.
    setIconText(text());
}

VelBookmarkActionMenu::VelBookmarkActionMenu(
    const VelBookmark &bookmark, const QString &text, QObject *parent)
    : VelActionMenu(text, parent)
    , VelBookmarkActionInterface(bookmark)
{ }

VelBookmarkActionMenu::~VelBookmarkActionMenu() = default;
