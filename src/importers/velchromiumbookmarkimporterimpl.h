#ifndef VELCHROMIUMBOOKMARKIMPORTERIMPL_H
#define VELCHROMIUMBOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

/// Imports the "Bookmarks" file of a Chromium-family browser (Chrome,
/// Chromium, Edge, Brave, Vivaldi, Opera): the roots in the browser's order
/// ("bookmark_bar", "other", "synced", then any other root), each as a folder
/// named as the root is. Folders arrive closed; the bookmark bar's carries
/// PERSONAL_TOOLBAR_FOLDER="true" in its additional info, and every entry its
/// known times as ADD_DATE, LAST_VISIT and LAST_MODIFIED (seconds since 1970).
/// A file whose checksum does not match is read all the same, with a warning.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelChromiumBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelChromiumBookmarkImporterImpl();

    void parse() override;
    /// The "Bookmarks" file of the first browser profile found below the
    /// configuration directory; a file dialog when forSaving.
    QString findDefaultLocation(bool forSaving = false) const override;
};

#endif
