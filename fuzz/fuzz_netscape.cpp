// A Netscape HTML bookmark file, read as the "netscape" importer reads one.

#include "velfuzz.h"

#include <velnsbookmarkimporterimpl.h>

VEL_FUZZ_TARGET(netscape)
{
    VelNSBookmarkImporterImpl importer;
    VelFuzz::import(
        importer, VelFuzz::writeScratchFile(QStringLiteral("bookmarks.html"), data, size), true);
}
