#ifndef VELIEBOOKMARKEXPORTERIMPL_H
#define VELIEBOOKMARKEXPORTERIMPL_H

#include <velbookmarkexporterbase.h>

/// Writes a folder's subtree as an Internet Explorer favorites tree into the
/// existing directory fileName(), an absolute path. Nothing is written outside
/// it, and every bookmark gets a file of its own.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelIEBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter into the favorites directory fileName.
    explicit VelIEBookmarkExporterImpl(const QString &fileName);

    void write(const VelBookmarkGroup &parent) override;
};

#endif
