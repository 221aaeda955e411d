#ifndef VELBOOKMARKREGISTRY_P_H
#define VELBOOKMARKREGISTRY_P_H

#include <QString>

class VelBookmarkManager;

// The manager this process already has for path, or null; none is made, so
// nothing is read or written for the asking.
VelBookmarkManager *velExistingBookmarkManager(const QString &path);

#endif
