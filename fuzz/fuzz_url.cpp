// One Internet Explorer shortcut file, alone in a favorites directory.

#include "velfuzz.h"

#include <veliebookmarkimporterimpl.h>

VEL_FUZZ_TARGET(url)
{
    VelFuzz::writeScratchFile(QStringLiteral("Favorites/Links/Some page.url"), data, size);
    VelIEBookmarkImporterImpl importer;
    VelFuzz::import(importer, VelFuzz::scratchDir() + QStringLiteral("/Favorites"));
}
