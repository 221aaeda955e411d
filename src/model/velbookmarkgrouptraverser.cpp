/*
 * Walks a bookmark tree with a loop and a stack of the groups currently open, reporting to virtual
 * methods that do nothing unless overridden. A null current entry means the group on top is
 * finished. For a folder holding a, followed by b, the calls are visitEnter, visit a, visitLeave,
 * visit b.
 */
#include "velbookmarkgrouptraverser.h"
#include "velbookmarkgroup.h"

#include <QVector>

VelBookmarkGroupTraverser::~VelBookmarkGroupTraverser() = default;

void VelBookmarkGroupTraverser::traverse(const VelBookmarkGroup &root)
{
    QVector<VelBookmarkGroup> stack { root };
    VelBookmark current = root.first();
    for (;;) {
        if (current.isNull()) {
            // The root lies at the bottom, so one remaining group means the walk is over.
            if (stack.size() == 1)
                return;
            const VelBookmarkGroup done = stack.takeLast();
            visitLeave(done);
            // Computed after visitLeave(): a visitor that detaches the group loses its siblings
            // and cuts the walk short. The same holds for visit().
            current = done.parentGroup().next(done);
        } else if (current.isGroup()) {
            const VelBookmarkGroup group = current.toGroup();
            visitEnter(group);
            stack.append(group);
            current = group.first();
        } else {
            visit(current);
            current = stack.last().next(current);
        }
    }
}

void VelBookmarkGroupTraverser::visit(const VelBookmark &) { }

void VelBookmarkGroupTraverser::visitEnter(const VelBookmarkGroup &) { }

void VelBookmarkGroupTraverser::visitLeave(const VelBookmarkGroup &) { }
