#ifndef VELOPERABOOKMARKEXPORTERIMPL_H
#define VELOPERABOOKMARKEXPORTERIMPL_H

#include <velbookmarkexporterbase.h>

/// Writes a folder's subtree as an Opera hotlist, replacing fileName().
class VELBOOKMARKS_EXPORT VelOperaBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    explicit VelOperaBookmarkExporterImpl(const QString &fileName);

    void write(const VelBookmarkGroup &parent) override;
};

#endif
