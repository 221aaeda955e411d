#ifndef VELIEBOOKMARKIMPORTERIMPL_H
#define VELIEBOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

/// Imports an Internet Explorer favorites directory: sub-directories become
/// folders (always closed), ".url" shortcut files bookmarks. fileName() is the
/// directory.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelIEBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelIEBookmarkImporterImpl();

    void parse() override;
    QString findDefaultLocation(bool forSaving = false) const override;
};

#endif
