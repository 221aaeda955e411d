#ifndef VELBOOKMARKIMPORTERBASE_H
#define VELBOOKMARKIMPORTERBASE_H

#include <velbookmarks_export.h>
#include <velerror.h>
#include <velimportreport.h>

#include <QObject>
#include <QString>

#include <memory>

class VelBookmarkImporterBasePrivate;

/// Reads one foreign bookmark file (or favorites directory) and reports what
/// it finds as a stream of signals, emitted synchronously from parse():
///
///     stream := { newBookmark | newSeparator | folder }
///     folder := newFolder stream endFolder
///
/// The top level of the source gets no event of its own; its items land in
/// the sink's current folder. Sinks must cope with streams that break this
/// grammar (stray or missing endFolder), because foreign files do.
///
/// A URL is the text the file gives, after the format's own decoding
/// (character references, JSON escapes). The additional info of an entry is
/// what else the file carries and a collection keeps, written as HTML
/// attributes (values escaped as HTML attribute text): ADD_DATE, LAST_VISIT
/// and LAST_MODIFIED (whole numbers, seconds since 1970 unless the file gave
/// another unit), DESCRIPTION, TAGS (comma-separated), SHORTCUTURL (the
/// keyword) and, on a folder, PERSONAL_TOOLBAR_FOLDER="true". It is null when
/// there is none.
///
/// An importer is used once: created, given a path, connected, parsed, deleted.
///
/// \snippet snippets/integration.cpp import-error
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelBookmarkImporterBase : public QObject
{
    Q_OBJECT
public:
    ~VelBookmarkImporterBase() override;

    /// The file or directory parse() reads.
    void setFileName(const QString &fileName);
    /// The file or directory set; empty at first.
    QString fileName() const;

    /// Reads fileName() and emits the events. A source that cannot be opened
    /// gives no event at all; error() tells afterwards whether it failed.
    virtual void parse() = 0;

    /// How the last parse() failed: NoError when it read the source, even one
    /// that held no bookmarks. A source it could not open or read gives the
    /// system's code, one that is damaged or of another format FormatError.
    /// Entries emitted before a failure are what was read up to it.
    VelError::Code error() const;
    /// Why the last parse() failed, as the system or the parser gave it;
    /// empty when it did not.
    QString errorString() const;
    /// error() and errorString() together.
    VelError lastError() const;
    /// What the last parse() read and what it could not keep: the entries it
    /// announced by kind, and what it skipped, dropped or changed. A
    /// VelBookmarkDomBuilder connected to the importer adds what the
    /// collection could not hold of the events (folders beyond the nesting
    /// limit), so that this is the whole story of an import.
    VelImportReport report() const;
    /// A path proposed for this kind of file, usually chosen by the user in a
    /// file dialog; empty for none.
    virtual QString findDefaultLocation(bool forSaving = false) const = 0;

    /// Re-emits on dst every event that src emits, for importers that hand
    /// the reading to an internal parser object.
    void setupSignalForwards(QObject *src, QObject *dst);

    /// A new importer for a type name ("netscape", "mozilla", "xbel", "ie",
    /// "opera", "chromium", "firefox", compared case-sensitively), without
    /// parent and with an empty file name; the caller owns it. Null for any
    /// other name.
    static VelBookmarkImporterBase *factory(const QString &type);

Q_SIGNALS:
    /// A bookmark titled text of url, as the source wrote it. additionalInfo
    /// is what the format keeps beside it (the Netscape formats: the
    /// attributes of its link, such as ADD_DATE), or empty.
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    /// A folder titled text begins, open or folded; what follows up to its
    /// endFolder() is inside it.
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    /// A separator.
    void newSeparator();
    /// The folder begun last ends.
    void endFolder();

protected:
    VelBookmarkImporterBase();
    /// The report of the parse under way, for importers to add to; the
    /// entries announced are counted already.
    VelImportReport &reportToFill();
    /// Records the outcome of the parse under way; VelError() for success.
    void setError(const VelError &error);

private:
    // The builder adds to the report what the collection cannot hold.
    friend class VelBookmarkDomBuilder;
    friend class VelImportParseScope;
    Q_DISABLE_COPY(VelBookmarkImporterBase)
    std::unique_ptr<VelBookmarkImporterBasePrivate> const d;
};

#endif
