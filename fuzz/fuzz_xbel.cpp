// Another application's XBEL file, through the XBEL importer.

#include "velfuzz.h"

#include <velbookmarkmanager.h>
#include <velxbelbookmarkimporterimpl.h>

#include <QDir>

static void importXbel(const QByteArray &input)
{
    QDir(VelFuzz::scratchDir() + QStringLiteral("/xbel")).removeRecursively();
    const QString path = VelFuzz::writeScratchFile(QStringLiteral("xbel/other.xbel"), input);
    VelXBELBookmarkImporterImpl importer;
    VelFuzz::import(importer, path);
    // The importer leaves its manager registered; the next input must be read
    // anew, not replayed from memory.
    delete VelBookmarkManager::managerForFile(path, QString());
}

VEL_FUZZ_TARGET(xbel)
{
    VelFuzz::runAlsoAsProlog(data, size, importXbel);
}
