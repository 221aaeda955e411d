// A Firefox JSON bookmark backup. Databases and compressed backups have
// targets of their own: their inputs are passed over here.

#include "velfuzz.h"

#include <velfirefoxbookmarkimporterimpl.h>

#include <cstring>

VEL_FUZZ_TARGET(firefox)
{
    for (const char *magic : { "SQLite format 3", "mozLz40" }) {
        if (size >= std::strlen(magic) && std::memcmp(data, magic, std::strlen(magic)) == 0)
            return;
    }
    VelFirefoxBookmarkImporterImpl importer;
    VelFuzz::import(importer,
        VelFuzz::writeScratchFile(QStringLiteral("bookmarks-2024-01-01.json"), data, size), true);
}
