/*
 * Keeps the destination path in a private object from construction on; nothing here changes it or
 * touches the disk.
 */
#include "velbookmarkexporterbase.h"

class VelBookmarkExporterBasePrivate
{
public:
    QString fileName;
};

VelBookmarkExporterBase::VelBookmarkExporterBase(const QString &fileName)
    : d(new VelBookmarkExporterBasePrivate { fileName })
{ }

VelBookmarkExporterBase::~VelBookmarkExporterBase() = default;

QString VelBookmarkExporterBase::fileName() const
{
    return d->fileName;
}
