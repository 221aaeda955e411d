// A Firefox compressed bookmark backup: the mozLz4 container and what it holds.

#include "velfuzz.h"

#include <velfirefoxbookmarkimporterimpl.h>

#include <cstring>

VEL_FUZZ_TARGET(mozlz4)
{
    // Databases are no business of this target.
    if (size >= 15 && std::memcmp(data, "SQLite format 3", 15) == 0)
        return;
    VelFirefoxBookmarkImporterImpl importer;
    VelFuzz::import(importer,
        VelFuzz::writeScratchFile(QStringLiteral("bookmarks-2024-01-01.jsonlz4"), data, size));
}
