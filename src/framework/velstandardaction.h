#ifndef VELSTANDARDACTION_H
#define VELSTANDARDACTION_H

#include <velbookmarks_export.h>

class QAction;
class QObject;

/// The standard bookmark actions, with the texts, icons and shortcuts users
/// know from other programs. Each is a new action owned by parent whose
/// triggered signal is connected to slot (given with SLOT()) of receiver.
namespace VelStandardAction {

/// "&Add Bookmark", icon "bookmark-new", Ctrl+B, object name "add_bookmark".
VELBOOKMARKS_EXPORT QAction *addBookmark(
    const QObject *receiver, const char *slot, QObject *parent);
/// "&Edit Bookmarks...", icon "bookmarks-organize", object name "edit_bookmarks".
VELBOOKMARKS_EXPORT QAction *editBookmarks(
    const QObject *receiver, const char *slot, QObject *parent);

} // namespace VelStandardAction

#endif
