// Another application's XBEL file, through the XBEL importer.

#include "velfuzz.h"

#include <velbookmarkmanager.h>
#include <velxbelbookmarkimporterimpl.h>

#include <QDir>

VEL_FUZZ_TARGET(xbel)
{
    QDir(VelFuzz::scratchDir() + QStringLiteral("/xbel")).removeRecursively();
    const QString path = VelFuzz::writeScratchFile(QStringLiteral("xbel/other.xbel"), data, size);
    VelXBELBookmarkImporterImpl importer;
    VelFuzz::import(importer, path);
    // The importer leaves its manager registered; the next input must be read
    // anew, not replayed from memory.
    delete VelBookmarkManager::managerForFile(path, QString());
}
