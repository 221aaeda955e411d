#ifndef VELBOOKMARKDOMBUILDER_H
#define VELBOOKMARKDOMBUILDER_H

#include <velbookmarks_export.h>

#include <QObject>
#include <QString>

#include <memory>

class VelBookmarkGroup;
class VelBookmarkManager;
class VelBookmarkDomBuilderPrivate;

/// Turns an importer's events into folders, bookmarks and separators appended
/// to a group of a collection, in the order of the source. Each new entry
/// keeps the event's additional info, when there is any, in its "netscapeinfo"
/// attribute, less the times it stores as metadata (see below), and each new
/// folder's open state is its "folded" attribute. New
/// entries carry no icon block: their icon reads as that of a bookmark added
/// with no icon. A stray endFolder never
/// closes the group given to the constructor, and folders nested beyond
/// VelBookmark::MaxNestingDepth give their entries to the deepest folder
/// allowed: nothing of a broken file is lost. Additional info written as
/// Netscape attributes also fills the entry: ADD_DATE, LAST_VISIT and
/// LAST_MODIFIED become the library's metadata "time_added", "time_visited"
/// and "time_modified", SHORTCUTURL its "keyword", TAGS the desktop-bookmark
/// groups ("bookmark:groups"), DESCRIPTION the entry's description, and
/// PERSONAL_TOOLBAR_FOLDER="true" marks the folder as the toolbar folder when
/// the collection has none yet. What the entry holds so is not kept in
/// "netscapeinfo" as well; the HTML exporter writes it back. It only edits the DOM: the caller
/// saves and announces the change afterwards.
///
/// A large import from the Netscape and Mozilla importers makes its nodes on
/// the library's threads while their parse() runs: the tree below the group
/// is complete once parse() returns, not at each event.
///
/// \snippet snippets/integration.cpp import
/// \ingroup importers
class VELBOOKMARKS_EXPORT VelBookmarkDomBuilder : public QObject
{
    Q_OBJECT
public:
    /// manager is not owned and not used by the import itself.
    VelBookmarkDomBuilder(const VelBookmarkGroup &parent, VelBookmarkManager *manager);
    ~VelBookmarkDomBuilder() override;

    /// Connects the four importer signals of importer (any object that has
    /// them) to the slots of the same names. When importer is a
    /// VelBookmarkImporterBase, what the collection cannot hold as the events
    /// give it goes into the importer's report() as well: each folder beyond
    /// the nesting limit is skipped as "folder beyond the nesting limit" (its
    /// entries kept in the deepest folder allowed), and a toolbar folder that
    /// stays a plain one because the collection has its own counts as
    /// "toolbar folder made a plain folder" among the changed values.
    void connectImporter(const QObject *importer);

public Q_SLOTS:
    /// Appends a bookmark titled text of url (stored as given) to the current folder.
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    /// Appends a folder titled text, open or folded, and makes it the current folder.
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    /// Appends a separator to the current folder.
    void newSeparator();
    /// Makes the current folder's parent current again; ignored at the group
    /// given to the constructor.
    void endFolder();

private:
    Q_DISABLE_COPY(VelBookmarkDomBuilder)
    std::unique_ptr<VelBookmarkDomBuilderPrivate> const d;
};

#endif
