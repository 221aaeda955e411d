// A Chromium-family "Bookmarks" file (JSON).

#include "velfuzz.h"

#include <velchromiumbookmarkimporterimpl.h>

VEL_FUZZ_TARGET(chromium)
{
    VelChromiumBookmarkImporterImpl importer;
    // The final true also sends the imported collection through checkExports, if it is small
    // enough.
    VelFuzz::import(
        importer, VelFuzz::writeScratchFile(QStringLiteral("Bookmarks"), data, size), true);
}
