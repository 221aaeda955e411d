/*
 * Keeps the bookmark behind a menu action, fixed for the action's lifetime.
 */
#include "velbookmarkactioninterface.h"

class VelBookmarkActionInterfacePrivate
{
public:
    explicit VelBookmarkActionInterfacePrivate(const VelBookmark &bookmark)
        : bookmark(bookmark)
    { }

    const VelBookmark bookmark;
};

VelBookmarkActionInterface::VelBookmarkActionInterface(const VelBookmark &bookmark)
    : d(new VelBookmarkActionInterfacePrivate(bookmark))
{ }

// Defined here because unique_ptr needs the complete private class to delete it.
VelBookmarkActionInterface::~VelBookmarkActionInterface() = default;

VelBookmark VelBookmarkActionInterface::bookmark() const
{
    return d->bookmark;
}
