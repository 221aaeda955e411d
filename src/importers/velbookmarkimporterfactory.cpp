#include "velbookmarkimporterbase.h"

#include "velmozillabookmarkimporterimpl.h"
#include "velnsbookmarkimporterimpl.h"

VelBookmarkImporterBase *VelBookmarkImporterBase::factory(const QString &type)
{
    if (type == QLatin1String("netscape"))
        return new VelNSBookmarkImporterImpl;
    if (type == QLatin1String("mozilla"))
        return new VelMozillaBookmarkImporterImpl;
    return nullptr;
}
