#ifndef VELBOOKMARKMANAGER_H
#define VELBOOKMARKMANAGER_H

#include <velbookmarkgroup.h>
#include <velbookmarks_export.h>
#include <velerror.h>

#include <QDomDocument>
#include <QFileInfoList>
#include <QLatin1String>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class VelBookmarkManagerPrivate;

/// The library's private namespace, declared on every new root.
constexpr QLatin1String LibraryPrivateNamespaceUri
    = VelBookmarksPrivate::latin1Literal("http://velbookmarks.org/xbel/private");

/// The owner of one bookmark collection and its file. There is at most one
/// manager per path in a process; managers come from the static functions
/// below and are deleted when the application object goes away.
///
/// The registry may be asked from any thread; everything else belongs to the
/// thread that uses the manager, normally the GUI thread.
///
/// \snippet snippets/integration.cpp manager
/// \ingroup collection
class VELBOOKMARKS_EXPORT VelBookmarkManager : public QObject
{
    Q_OBJECT
public:
    ~VelBookmarkManager() override;

    /// The manager for bookmarksFile, created on first request; the file is
    /// read on first use, and read again when another program changes it.
    /// dbusObjectName names the collection and is ignored when a manager for
    /// the path exists already.
    static VelBookmarkManager *managerForFile(
        const QString &bookmarksFile, const QString &dbusObjectName);
    /// The manager for bookmarksFile; a new one reads the file at once and
    /// follows changes that other processes make to it.
    static VelBookmarkManager *managerForExternalFile(const QString &bookmarksFile);
    /// A new manager with a collection in memory and no file.
    static VelBookmarkManager *createTempManager();
    /// The browser's own collection.
    static VelBookmarkManager *userBookmarksManager();

    /// Whether notifyCompleteChange() reads the file again (the default) or
    /// is ignored.
    void setUpdate(bool update);

    /// \name Saving and the file
    //@{

    /// False, reported as a failed save, also when the file exists but could
    /// not be read: the collection shown is then not the file's content.
    bool save(bool toolbarCache = true) const;
    /// Writes the collection to filename the way save() writes its own file
    /// (backup, then a new file renamed over the old; with toolbarCache the
    /// toolbar cache beside it too). False, with error() emitted, when that
    /// fails; false without a report for an empty filename.
    bool saveAs(const QString &filename, bool toolbarCache = true) const;

    /// Takes the collection's lock, which every save holds while it looks at
    /// the file and replaces it, waiting up to timeout milliseconds for
    /// another program's save to end. A program that reads, edits and saves
    /// in one go takes it before its first read and holds it across all
    /// three, so that no other save can come in between. Calls nest; each
    /// needs its unlockCollection(). False, with error() emitted, when
    /// another program kept the lock for the whole time.
    bool lockCollection(int timeout = 30000);
    /// Gives back the lock taken by lockCollection().
    void unlockCollection();

    /// The earlier versions of the collection kept beside it, newest first:
    /// the version each day's first save replaced, and every version a
    /// restore replaced, the last ten of them.
    QFileInfoList backups() const;
    /// Makes the earlier version at index (0 being the newest of backups())
    /// the collection, and saves it; the version it replaces is kept as an
    /// earlier version in turn. False, with error() emitted, when there is
    /// no such version or it cannot be read or saved.
    bool restoreBackup(int index);

    /// The collection's file; empty for a manager made by createTempManager().
    QString path() const;
    //@}

    /// \name The collection
    //@{
    /// The collection's root folder. The file is read on the first call.
    VelBookmarkGroup root() const;
    /// The toolbar folder: the folder marked toolbar="yes", else the root,
    /// which is then marked. Before the collection is read it comes from the
    /// toolbar cache when that is newer than the file, so that a toolbar
    /// shows without reading the whole collection.
    VelBookmarkGroup toolbar();
    /// The entry at address (see VelBookmark::address()); null when the
    /// address names nothing, "" being the root.
    VelBookmark findByAddress(const QString &address);
    /// The collection's document, for code that needs the DOM.
    QDomDocument internalDocument() const;
    //@}

    /// \name Visits
    //@{
    /// Records a visit (VelBookmark::updateAccessMetadata()) on every bookmark
    /// of exactly url; false when there is none. The caller saves.
    bool updateAccessMetadata(const QString &url);
    /// Does nothing: favicons are not stored in the collection. Kept so that
    /// hosts that report them need no change.
    void updateFavicon(const QString &url, const QString &faviconurl);
    //@}

    /// \name Telling of changes
    //@{
    /// emitChanged(root()).
    void emitChanged();
    /// Saves the collection, then emits bookmarksChanged() with group's
    /// address, so that menus rebuild that folder. A failed save is reported
    /// through error() as any other.
    void emitChanged(const VelBookmarkGroup &group);
    /// Emits bookmarkConfigChanged(): the bookmark settings were changed.
    void emitConfigChanged();
    //@}

    /// How slotEditBookmarks() starts the editor: with caption as its window
    /// title when not empty, and as the browser's editor (browser) or as a
    /// plain one.
    void setEditorOptions(const QString &caption, bool browser);

    /// Whether a failed save shows a message box (see setAutoErrorHandlingEnabled()).
    bool autoErrorHandlingEnabled() const;
    /// Whether the first failed save of the process also shows a message box
    /// over parent (on by default; only in a QApplication). error() is
    /// emitted either way.
    void setAutoErrorHandlingEnabled(bool enable, QWidget *parent);

    /// How the last read or save of the collection file failed: NoError after
    /// one that succeeded (a file that does not exist yet reads as an empty
    /// collection and is no error). A file read only in part (damaged XML)
    /// gives FormatError, one that could not be read at all the system's code;
    /// a save the system refused its code, one refused because the file could
    /// not be read the read's code. error() is emitted for each such failure.
    VelError lastError() const;

public Q_SLOTS:
    /// Starts the bookmark editor on this collection, as a separate process;
    /// error() tells when it cannot be started.
    void slotEditBookmarks();
    /// Starts the bookmark editor with the entry at address selected.
    void slotEditBookmarksAtAddress(const QString &address);
    /// Reads the file again and emits changed("", caller): for a host that
    /// wrote the file by other means. Ignored after setUpdate(false).
    void notifyCompleteChange(const QString &caller);
    /// Reads the bookmark settings and the file again, then emits configChanged().
    void notifyConfigChanged();

Q_SIGNALS:
    /// Never emitted by the library; declared for hosts that relay complete
    /// changes of a collection themselves.
    void bookmarkCompleteChange(QString caller);
    /// The folder at groupAddress changed in this process (emitChanged()).
    void bookmarksChanged(QString groupAddress);
    /// The bookmark settings changed (emitConfigChanged()).
    void bookmarkConfigChanged();
    /// The collection was read anew: another program wrote the file, a
    /// backup was restored, or notifyCompleteChange() asked for it (caller
    /// is its argument, otherwise empty). groupAddress is "" (all of it).
    void changed(const QString &groupAddress, const QString &caller);
    /// The settings were read anew (notifyConfigChanged()).
    void configChanged();
    /// Emitted for every failed read or save of the collection (lastError()
    /// tells its code) and when the editor cannot be started, with a message
    /// for the user. The message box of the automatic error handling shows the
    /// first failed save of a process only; this signal comes for each.
    void error(const QString &errorMessage);

private Q_SLOTS:
    void slotFileChanged(const QString &path);

private:
    VelBookmarkManager();
    explicit VelBookmarkManager(const QString &bookmarksFile);
    VelBookmarkManager(const QString &bookmarksFile, const QString &dbusObjectName);

    void parse() const;
    static QDomElement createDefaultRoot(QDomDocument &document);
    void startEditor(const QStringList &addressArguments);
    void reportSaveFailure(const QString &filename, const VelError &error) const;
    void reportReadFailure(const VelError &error, const QString &message) const;

    friend class VelBookmarkManagerPrivate;
    std::unique_ptr<VelBookmarkManagerPrivate> d;
};

#endif
