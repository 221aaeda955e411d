#ifndef VELAUTHORIZED_H
#define VELAUTHORIZED_H

#include <velbookmarks_export.h>

class QString;

// Whether the user may use a command. An administrator switches a command off
// by setting its name to false in the group "Action Restrictions" of
// "velbookmarkrc" (the user's file or a system-wide one).
namespace VelAuthorized {

// True unless the restriction for action is set to false. Read from the file
// at every call, so that a changed restriction applies at the next filling.
VELBOOKMARKS_EXPORT bool authorizeAction(const QString &action);

} // namespace VelAuthorized

#endif
