#ifndef VELMOZILLABOOKMARKIMPORTERIMPL_H
#define VELMOZILLABOOKMARKIMPORTERIMPL_H

#include <velnsbookmarkimporterimpl.h>

/// The Netscape HTML reader for Mozilla's files, which are UTF-8.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelMozillaBookmarkImporterImpl : public VelNSBookmarkImporterImpl
{
    Q_OBJECT
public:
    VelMozillaBookmarkImporterImpl();
    ~VelMozillaBookmarkImporterImpl() override;
};

#endif
