#ifndef VELBOOKMARKEXPORTERBASE_H
#define VELBOOKMARKEXPORTERBASE_H

#include <velbookmarks_export.h>
#include <velerror.h>

#include <QString>

#include <memory>

class VelBookmarkGroup;
class VelBookmarkExporterBasePrivate;

/// Writes a folder of a collection, with everything below it, in a foreign
/// format: constructed with its destination, write() is called once, then it
/// is destroyed. It keeps no reference to the collection.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelBookmarkExporterBase
{
public:
    /// An exporter that writes to fileName.
    explicit VelBookmarkExporterBase(const QString &fileName);
    virtual ~VelBookmarkExporterBase();

    /// Writes parent's subtree to fileName(). error() tells afterwards whether
    /// it failed, and errorString() why; a failed write leaves what was at
    /// fileName() as it was.
    virtual void write(const VelBookmarkGroup &parent) = 0;

    /// How the last write() failed; NoError when it wrote everything.
    VelError::Code error() const;
    /// Why the last write() failed, as the system gave it; empty when it did not.
    QString errorString() const;
    /// error() and errorString() together.
    VelError lastError() const;

    /// The destination: a file, or a directory for the favorites exporter.
    QString fileName() const;

protected:
    /// Records the outcome of the write under way; VelError() for success.
    void setError(const VelError &error);

private:
    Q_DISABLE_COPY(VelBookmarkExporterBase)
    std::unique_ptr<VelBookmarkExporterBasePrivate> const d;
};

#endif
