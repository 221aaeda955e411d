#ifndef VELNSBOOKMARKEXPORTERIMPL_H
#define VELNSBOOKMARKEXPORTERIMPL_H

#include <velbookmarkexporterbase.h>

class VelNSBookmarkExporterImplPrivate;

/// Writes a folder of a collection as a Netscape HTML bookmark file: write()
/// replaces an existing one and refuses when the destination does not exist,
/// writeFile() writes any path. Both keep the previous file under the name followed by
/// ".beforeorv". Besides titles and URLs it writes what browsers import: ADD_DATE and LAST_VISIT
/// from the library's added and visited times, PERSONAL_TOOLBAR_FOLDER on the
/// toolbar folder, `<DD>` lines for descriptions, icons that are data URLs, and
/// the extra attributes an import stored (LAST_MODIFIED, say). HREF and FOLDED
/// stay first, where the library's own importer looks for them.
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelNSBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter to the HTML file fileName, which need not exist for writeFile().
    explicit VelNSBookmarkExporterImpl(const QString &fileName);
    ~VelNSBookmarkExporterImpl() override;

    /// true writes UTF-8, false the locale's encoding (the default); the
    /// file's META line declares which.
    void setUtf8(bool utf8);
    /// Replaces the existing file fileName() with parent's subtree; refuses,
    /// with a message to the user, when there is no file there (a browser
    /// that is not installed). error() tells the outcome.
    void write(const VelBookmarkGroup &parent) override;

    /// Writes parent's subtree to fileName(), whether a file is there or not:
    /// an existing one is replaced as write() replaces it, only once the new
    /// content is complete. Returns whether the export was written; error()
    /// and errorString() say why not. A destination that is not a regular
    /// file is never replaced.
    bool writeFile(const VelBookmarkGroup &parent);

    /// Whether the copy of the replaced file (".beforeorv") could not be kept
    /// by the last write; the export itself is written all the same. No error
    /// when it was kept, when an earlier copy was there, or when nothing was
    /// replaced.
    VelError backupError() const;

    /// The HTML of parent's entries and everything below them, without the
    /// document head and without the list that encloses them.
    QString folderAsString(const VelBookmarkGroup &parent) const;

private:
    std::unique_ptr<VelNSBookmarkExporterImplPrivate> const d;
};

#endif
