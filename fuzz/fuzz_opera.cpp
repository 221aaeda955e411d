// An Opera hotlist (.adr).

#include "velfuzz.h"

#include <veloperabookmarkimporterimpl.h>

VEL_FUZZ_TARGET(opera)
{
    VelOperaBookmarkImporterImpl importer;
    // With true, collections of at most 100 entries also go through the export checks.
    VelFuzz::import(
        importer, VelFuzz::writeScratchFile(QStringLiteral("opera6.adr"), data, size), true);
}
