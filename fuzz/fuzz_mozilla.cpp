// A Mozilla HTML bookmark file: the Netscape format, decoded as UTF-8.

#include "velfuzz.h"

#include <velmozillabookmarkimporterimpl.h>

VEL_FUZZ_TARGET(mozilla)
{
    VelMozillaBookmarkImporterImpl importer;
    VelFuzz::import(
        importer, VelFuzz::writeScratchFile(QStringLiteral("bookmarks.html"), data, size));
}
