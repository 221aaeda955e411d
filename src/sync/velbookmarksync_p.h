#ifndef VELBOOKMARKSYNC_P_H
#define VELBOOKMARKSYNC_P_H

#include "velbookmarksglobal_p.h"

#include <QtGlobal>

class VelBookmarkSync;

// The periods of the server's lock are those every writer of the file
// keeps to; only tests shorten them.
namespace VelSyncLockPeriods {

// While sync holds the lock, it rewrites it every renewMsec; another
// writer's lock whose Last-Modified is staleMsec old is taken over.
VELBOOKMARKS_AUTOTEST_EXPORT void set(VelBookmarkSync *sync, int renewMsec, qint64 staleMsec);

} // namespace VelSyncLockPeriods

#endif
