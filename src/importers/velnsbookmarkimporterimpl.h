#ifndef VELNSBOOKMARKIMPORTERIMPL_H
#define VELNSBOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

class VelNSBookmarkImporterImplPrivate;

/// Reads a Netscape HTML bookmark file. The reader works line by line on the
/// few tags of the format; it is not an HTML parser. A charset the file
/// declares (a byte order mark, or a META tag in its head) wins; without one
/// the file is read as UTF-8 when it is valid UTF-8, else as windows-1252.
/// A well formed file gives one endFolder more than it opened folders: the
/// one for the list that closes the top level.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelNSBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelNSBookmarkImporterImpl();
    ~VelNSBookmarkImporterImpl() override;

    void parse() override;
    /// Netscape: ~/.netscape/bookmarks.html, without asking. Mozilla: a file
    /// dialog on ~/.mozilla.
    QString findDefaultLocation(bool forSaving = false) const override;

protected:
    /// utf8 true reads a file that declares no charset as UTF-8 (Mozilla's
    /// files), whatever its bytes.
    explicit VelNSBookmarkImporterImpl(bool utf8);

private:
    std::unique_ptr<VelNSBookmarkImporterImplPrivate> const d;
};

#endif
