#ifndef VELBOOKMARKEXPORTERBASE_H
#define VELBOOKMARKEXPORTERBASE_H

#include <velbookmarks_export.h>

#include <QString>

#include <memory>

class VelBookmarkGroup;
class VelBookmarkExporterBasePrivate;

/// Writes a folder of a collection, with everything below it, in a foreign
/// format: constructed with its destination, write() is called once, then it
/// is destroyed. It keeps no reference to the collection.
class VELBOOKMARKS_EXPORT VelBookmarkExporterBase
{
public:
    explicit VelBookmarkExporterBase(const QString &fileName);
    virtual ~VelBookmarkExporterBase();

    /// Writes parent's subtree to fileName(). Failures show only as log lines
    /// (and, for some formats, a message box).
    virtual void write(const VelBookmarkGroup &parent) = 0;

    /// The destination: a file, or a directory for the favorites exporter.
    QString fileName() const;

private:
    Q_DISABLE_COPY(VelBookmarkExporterBase)
    std::unique_ptr<VelBookmarkExporterBasePrivate> const d;
};

#endif
