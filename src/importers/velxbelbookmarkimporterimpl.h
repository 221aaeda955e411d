#ifndef VELXBELBOOKMARKIMPORTERIMPL_H
#define VELXBELBOOKMARKIMPORTERIMPL_H

#include <velbookmarkgrouptraverser.h>
#include <velbookmarkimporterbase.h>

/// Imports another XBEL file by opening it as a collection and replaying its
/// tree. Only titles, URLs and nesting cross over; folders arrive closed. A
/// file the process already has open is replayed in its in-memory state.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelXBELBookmarkImporterImpl : public VelBookmarkImporterBase,
                                                        public VelBookmarkGroupTraverser
{
    Q_OBJECT
public:
    VelXBELBookmarkImporterImpl();

    void parse() override;
    /// Always empty: there is no usual place for such a file.
    QString findDefaultLocation(bool forSaving = false) const override;

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &group) override;
    void visitLeave(const VelBookmarkGroup &group) override;
};

#endif
