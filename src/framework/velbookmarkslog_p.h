#ifndef VELBOOKMARKSLOG_P_H
#define VELBOOKMARKSLOG_P_H

#include <QLoggingCategory>

// The library's one logging category, "vf.bookmarks"; debug output is off
// unless enabled through the usual Qt logging rules.
Q_DECLARE_LOGGING_CATEGORY(VELBOOKMARKS_LOG)

#endif
