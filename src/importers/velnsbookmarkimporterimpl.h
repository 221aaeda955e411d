#ifndef VELNSBOOKMARKIMPORTERIMPL_H
#define VELNSBOOKMARKIMPORTERIMPL_H

#include <velbookmarkimporterbase.h>

class VelNSBookmarkImporterImplPrivate;

// Reads a Netscape HTML bookmark file, in the locale's encoding. The reader
// works line by line on a few tag prefixes; it is not an HTML parser. A well
// formed file gives one endFolder more than it opened folders: the one for
// the list that closes the top level.
class VELBOOKMARKS_EXPORT VelNSBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelNSBookmarkImporterImpl();
    ~VelNSBookmarkImporterImpl() override;

    void parse() override;
    // Netscape: ~/.netscape/bookmarks.html, without asking. Mozilla: a file
    // dialog on ~/.mozilla.
    QString findDefaultLocation(bool forSaving = false) const override;

protected:
    // utf8 true reads UTF-8 (Mozilla's files) instead of the locale's encoding.
    explicit VelNSBookmarkImporterImpl(bool utf8);

private:
    std::unique_ptr<VelNSBookmarkImporterImplPrivate> const d;
};

#endif
