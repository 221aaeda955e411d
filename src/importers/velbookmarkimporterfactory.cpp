/*
 * Maps a type name to a newly allocated importer by comparing it with one literal after another.
 * Besides its class, a new format needs an include and a branch here.
 */
#include "velbookmarkimporterbase.h"

#include "velchromiumbookmarkimporterimpl.h"
#include "velfirefoxbookmarkimporterimpl.h"
#include "veliebookmarkimporterimpl.h"
#include "velmozillabookmarkimporterimpl.h"
#include "velnsbookmarkimporterimpl.h"
#include "veloperabookmarkimporterimpl.h"
#include "velxbelbookmarkimporterimpl.h"

VelBookmarkImporterBase *VelBookmarkImporterBase::factory(const QString &type)
{
    if (type == QLatin1String("netscape"))
        return new VelNSBookmarkImporterImpl;
    if (type == QLatin1String("mozilla"))
        return new VelMozillaBookmarkImporterImpl;
    if (type == QLatin1String("xbel"))
        return new VelXBELBookmarkImporterImpl;
    if (type == QLatin1String("ie"))
        return new VelIEBookmarkImporterImpl;
    if (type == QLatin1String("opera"))
        return new VelOperaBookmarkImporterImpl;
    if (type == QLatin1String("chromium"))
        return new VelChromiumBookmarkImporterImpl;
    if (type == QLatin1String("firefox"))
        return new VelFirefoxBookmarkImporterImpl;
    // An empty or differently cased name, such as "Netscape", ends here too, so callers have to
    // check the result before using it.
    return nullptr;
}
