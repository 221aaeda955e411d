#ifndef VELBOOKMARKGROUPTRAVERSER_H
#define VELBOOKMARKGROUPTRAVERSER_H

#include <velbookmarks_export.h>

class VelBookmark;
class VelBookmarkGroup;

/// Walks every entry below a group, depth first in document order, and calls
/// the visitor for each one. The walk keeps its own stack, so any depth works.
class VELBOOKMARKS_EXPORT VelBookmarkGroupTraverser
{
public:
    virtual ~VelBookmarkGroupTraverser();

    /// The root itself is neither entered nor left.
    void traverse(const VelBookmarkGroup &root);

    virtual void visit(const VelBookmark &bookmark);
    virtual void visitEnter(const VelBookmarkGroup &group);
    virtual void visitLeave(const VelBookmarkGroup &group);
};

#endif
