#ifndef VELFIREFOXBOOKMARKIMPORTERIMPL_H
#define VELFIREFOXBOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

/// Imports Firefox bookmarks from a profile's "places.sqlite" or from a JSON
/// bookmark backup ("bookmarks-*.json", or compressed as ".jsonlz4"); the
/// file's content says which. The database is never opened where it lies: it
/// is read from a copy, made in memory when no rollback journal or
/// write-ahead log with content lies beside it, else made of it and of those
/// in a temporary directory.
/// The roots arrive in Firefox's order (menu, toolbar, unfiled, mobile) as
/// folders; the toolbar's carries PERSONAL_TOOLBAR_FOLDER="true" in its
/// additional info, and every entry its known times as ADD_DATE, LAST_VISIT
/// and LAST_MODIFIED (seconds since 1970). Tags, keywords and the items of
/// live feeds are not bookmarks of the tree and are left out. Folders arrive
/// closed.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelFirefoxBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelFirefoxBookmarkImporterImpl();

    void parse() override;
    /// The places.sqlite of the default profile named by
    /// ~/.mozilla/firefox/profiles.ini; a file dialog when forSaving.
    QString findDefaultLocation(bool forSaving = false) const override;
};

#endif
