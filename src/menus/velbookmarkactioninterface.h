#ifndef VELBOOKMARKACTIONINTERFACE_H
#define VELBOOKMARKACTIONINTERFACE_H

#include <velbookmark.h>
#include <velbookmarks_export.h>

#include <memory>

class VelBookmarkActionInterfacePrivate;

/// Mixed into the actions of bookmark menus, so that code holding a QAction can
/// learn the bookmark behind it with a dynamic_cast.
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelBookmarkActionInterface
{
public:
    /// Carries bookmark.
    explicit VelBookmarkActionInterface(const VelBookmark &bookmark);
    virtual ~VelBookmarkActionInterface();

    /// Shares the element given at construction, so later edits show through.
    VelBookmark bookmark() const;

private:
    VelBookmarkActionInterface(const VelBookmarkActionInterface &) = delete;
    VelBookmarkActionInterface &operator=(const VelBookmarkActionInterface &) = delete;

    std::unique_ptr<VelBookmarkActionInterfacePrivate> d;
};

#endif
