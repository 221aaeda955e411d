#ifndef VELBOOKMARKGROUPTRAVERSER_H
#define VELBOOKMARKGROUPTRAVERSER_H

#include <velbookmarks_export.h>

class VelBookmark;
class VelBookmarkGroup;

/// Walks every entry below a group, depth first in document order, and calls
/// the visitor for each one. The walk keeps its own stack, so any depth works.
/// Subclasses override the visits they need; the defaults do nothing.
/// \ingroup collection
class VELBOOKMARKS_EXPORT VelBookmarkGroupTraverser
{
public:
    virtual ~VelBookmarkGroupTraverser();

    /// Visits every entry below root. The root itself is neither entered nor left.
    void traverse(const VelBookmarkGroup &root);

    /// Called for each bookmark and separator.
    virtual void visit(const VelBookmark &bookmark);
    /// Called for each folder before its entries.
    virtual void visitEnter(const VelBookmarkGroup &group);
    /// Called for each folder after its entries.
    virtual void visitLeave(const VelBookmarkGroup &group);
};

#endif
