#ifndef VELAUTHORIZED_H
#define VELAUTHORIZED_H

#include <velbookmarks_export.h>

class QString;

/// Whether the user may use a command. A command is switched off by setting its
/// name to false in the group "Action Restrictions" of "velbookmarkrc", in the
/// user's configuration directory or in a system-wide one; a system-wide
/// restriction holds whatever the user's file says.
namespace VelAuthorized {

/// True unless the restriction for action is set to false. Read from the file
/// at every call, so that a changed restriction applies at the next filling.
VELBOOKMARKS_EXPORT bool authorizeAction(const QString &action);

} // namespace VelAuthorized

#endif
