#ifndef VELOPERABOOKMARKEXPORTERIMPL_H
#define VELOPERABOOKMARKEXPORTERIMPL_H

#include <velbookmarkexporterbase.h>

/// Writes a folder's subtree as an Opera hotlist, replacing fileName().
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelOperaBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter to the hotlist fileName.
    explicit VelOperaBookmarkExporterImpl(const QString &fileName);

    void write(const VelBookmarkGroup &parent) override;
};

#endif
