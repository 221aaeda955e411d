/*
 * Holds an exporter's destination and the outcome of its write: the subclass's write() records a
 * VelError, and the three error getters read that one value.
 */
#include "velbookmarkexporterbase.h"

class VelBookmarkExporterBasePrivate
{
public:
    QString fileName;
    VelError error;
};

VelBookmarkExporterBase::VelBookmarkExporterBase(const QString &fileName)
    : d(new VelBookmarkExporterBasePrivate { fileName, VelError() })
{ }

VelBookmarkExporterBase::~VelBookmarkExporterBase() = default;

QString VelBookmarkExporterBase::fileName() const
{
    return d->fileName;
}

VelError::Code VelBookmarkExporterBase::error() const
{
    return d->error.code();
}

QString VelBookmarkExporterBase::errorString() const
{
    return d->error.reason();
}

VelError VelBookmarkExporterBase::lastError() const
{
    return d->error;
}

void VelBookmarkExporterBase::setError(const VelError &error)
{
    // Replaces the earlier outcome, so success has to be recorded too, or an old failure stays.
    d->error = error;
}
