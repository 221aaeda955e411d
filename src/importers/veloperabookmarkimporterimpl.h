#ifndef VELOPERABOOKMARKIMPORTERIMPL_H
#define VELOPERABOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

/// Imports an Opera hotlist (".adr"). Folders always arrive closed.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelOperaBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelOperaBookmarkImporterImpl();

    void parse() override;
    QString findDefaultLocation(bool forSaving = false) const override;
};

#endif
