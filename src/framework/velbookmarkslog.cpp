/*
 * Defines the library's logging category, silent below info level by default.
 */
#include "velbookmarkslog_p.h"

Q_LOGGING_CATEGORY(VELBOOKMARKS_LOG, "vf.bookmarks", QtInfoMsg)
