#ifndef VELNSBOOKMARKEXPORTERIMPL_H
#define VELNSBOOKMARKEXPORTERIMPL_H

#include <velbookmarkexporterbase.h>

class VelNSBookmarkExporterImplPrivate;

/// Writes a folder of a collection as a Netscape HTML bookmark file, replacing
/// an existing one: it refuses when the destination does not exist, and it
/// keeps the previous file under the name followed by ".beforeorv". Besides
/// titles and URLs it writes what browsers import: ADD_DATE and LAST_VISIT
/// from the library's added and visited times, PERSONAL_TOOLBAR_FOLDER on the
/// toolbar folder, `<DD>` lines for descriptions, icons that are data URLs, and
/// the extra attributes an import stored (LAST_MODIFIED, say). HREF and FOLDED
/// stay first, where the library's own importer looks for them.
class VELBOOKMARKS_EXPORT VelNSBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    explicit VelNSBookmarkExporterImpl(const QString &fileName);
    ~VelNSBookmarkExporterImpl() override;

    /// true writes UTF-8, false the locale's encoding (the default); the
    /// file's META line declares which.
    void setUtf8(bool utf8);
    void write(const VelBookmarkGroup &parent) override;

    /// The HTML of parent's entries and everything below them, without the
    /// document head and without the list that encloses them.
    QString folderAsString(const VelBookmarkGroup &parent) const;

private:
    std::unique_ptr<VelNSBookmarkExporterImplPrivate> const d;
};

#endif
