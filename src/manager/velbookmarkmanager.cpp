#include "velbookmarkmanager.h"
#include "velbookmarkconfigflags_p.h"
#include "velbookmarkmap_p.h"
#include "velbookmarkregistry_p.h"
#include "velbookmarkslog_p.h"
#include "velcollectionfile_p.h"
#include "veldirwatch.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString tagXbel = QStringLiteral("xbel");
const QString attrDbusName = QStringLiteral("dbusName");
const QString xmlDeclarationTarget = QStringLiteral("xml");
const QString xmlDeclarationData = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"");
const QString editorProgram = QStringLiteral("veleditbookmarks");

// Set by the first failed save of the process: later failures only return false.
std::atomic<bool> s_saveErrorShown { false };

class VelBookmarkManagerRegistry
{
public:
    VelBookmarkManagerRegistry();
    ~VelBookmarkManagerRegistry() { deleteManagers(); }

    VelBookmarkManager *find(const QString &path) const
    {
        for (VelBookmarkManager *manager : managers) {
            if (manager->path() == path)
                return manager;
        }
        return nullptr;
    }

    void deleteManagers()
    {
        QList<VelBookmarkManager *> copy;
        {
            QReadLocker locker(&lock);
            copy = managers;
        }
        // Each destructor takes itself out of the list under the write lock.
        qDeleteAll(copy);
        QWriteLocker locker(&lock);
        managers.clear();
    }

    QList<VelBookmarkManager *> managers;
    mutable QReadWriteLock lock;
};

Q_GLOBAL_STATIC(VelBookmarkManagerRegistry, s_registry)

void deleteManagersAtExit()
{
    if (s_registry.exists() && !s_registry.isDestroyed())
        s_registry->deleteManagers();
}

VelBookmarkManagerRegistry::VelBookmarkManagerRegistry()
{
    qAddPostRoutine(deleteManagersAtExit);
}

// Handles into a document the manager lets go of must stay usable: they no
// longer affect the collection, but editing through them must not crash. Qt
// frees a document with its last handle and leaves the nodes that handles
// still hold pointing at it. So the document is emptied instead, which frees
// every node no handle holds, and its small remains are kept for the life of
// the process.
void retireDocument(QDomDocument &document)
{
    if (document.isNull())
        return;
    for (QDomNode node = document.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        document.removeChild(node);
        node = next;
    }
    // A list that only grows, pushed to without a lock: managers may be
    // constructed on any thread.
    struct Retired
    {
        QDomDocument document;
        Retired *next;
    };
    static std::atomic<Retired *> retired { nullptr };
    auto *entry = new Retired { document, retired.load() };
    while (!retired.compare_exchange_weak(entry->next, entry)) { }
    document = QDomDocument();
}

bool mayShowDialog(bool enabled)
{
    if (!enabled)
        return false;
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}

} // namespace

class VelBookmarkManagerPrivate
{
public:
    VelBookmarkManagerPrivate(bool documentLoaded, const QString &dbusObjectName)
        : dbusName(dbusObjectName)
        , loaded(documentLoaded)
    { }

    QDomDocument document { tagXbel };
    QDomDocument toolbarDocument;
    QString path;
    QString dbusName;
    bool loaded;
    bool update = false;
    bool dialogAllowed = true;
    QPointer<QWidget> dialogParent;
    bool browserEditor = false;
    QString editorCaption;
    std::unique_ptr<VelDirWatch> watcher;
    VelBookmarkMap map;
    // The file itself: reading, saving, merging, backups.
    std::unique_ptr<VelCollectionFile> file;
    // The outcome of the last read or save.
    VelError lastError;
    // An external manager reads its file before anyone could connect to it.
    bool constructing = false;
    // The save under way restores an earlier version.
    bool restoring = false;

    // Follows changes that other processes make to the file.
    void watch(VelBookmarkManager *manager)
    {
        watcher.reset(new VelDirWatch);
        watcher->addFile(path);
        QObject::connect(
            watcher.get(), &VelDirWatch::dirty, manager, &VelBookmarkManager::slotFileChanged);
        QObject::connect(
            watcher.get(), &VelDirWatch::created, manager, &VelBookmarkManager::slotFileChanged);
        QObject::connect(
            watcher.get(), &VelDirWatch::deleted, manager, &VelBookmarkManager::slotFileChanged);
    }

    static void adoptIntoApplicationThread(VelBookmarkManager *manager);
};

// Registry

// Everything but the registry belongs to the application's thread: a manager
// asked for on a worker thread must not die with it, nor its watcher.
void VelBookmarkManagerPrivate::adoptIntoApplicationThread(VelBookmarkManager *manager)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || manager->thread() == app->thread())
        return;
    manager->moveToThread(app->thread());
    if (manager->d->watcher)
        manager->d->watcher->moveToThread(app->thread());
}

static VelBookmarkManager *lookupOrCreate(const QString &path,
    VelBookmarkManager *(*create)(const QString &, const QString &), const QString &dbusObjectName)
{
    VelBookmarkManagerRegistry *registry = s_registry();
    if (!registry) { // the process is going away
        VelBookmarkManager *manager = create(path, dbusObjectName);
        VelBookmarkManagerPrivate::adoptIntoApplicationThread(manager);
        return manager;
    }
    {
        QReadLocker locker(&registry->lock);
        if (VelBookmarkManager *manager = registry->find(path))
            return manager;
    }
    // Made outside the lock: a manager looks at its file when it is made, an
    // external one reads it (and may keep a copy of a damaged one), and a slow
    // file system must not stall every thread that asks for any manager.
    std::unique_ptr<VelBookmarkManager> made(create(path, dbusObjectName));
    {
        QWriteLocker locker(&registry->lock);
        // Another thread may have made one meanwhile: that one is the manager.
        if (VelBookmarkManager *manager = registry->find(path))
            return manager; // ours is deleted here, by the thread that made it
        VelBookmarkManagerPrivate::adoptIntoApplicationThread(made.get());
        registry->managers.append(made.get());
    }
    return made.release();
}

VelBookmarkManager *velExistingBookmarkManager(const QString &path)
{
    VelBookmarkManagerRegistry *registry = s_registry();
    if (!registry)
        return nullptr;
    QReadLocker locker(&registry->lock);
    return registry->find(path);
}

VelBookmarkManager *VelBookmarkManager::managerForFile(
    const QString &bookmarksFile, const QString &dbusObjectName)
{
    return lookupOrCreate(
        bookmarksFile,
        [](const QString &path, const QString &name) { return new VelBookmarkManager(path, name); },
        dbusObjectName);
}

VelBookmarkManager *VelBookmarkManager::managerForExternalFile(const QString &bookmarksFile)
{
    return lookupOrCreate(
        bookmarksFile,
        [](const QString &path, const QString &) { return new VelBookmarkManager(path); },
        QString());
}

VelBookmarkManager *VelBookmarkManager::createTempManager()
{
    auto *manager = new VelBookmarkManager();
    VelBookmarkManagerPrivate::adoptIntoApplicationThread(manager);
    if (VelBookmarkManagerRegistry *registry = s_registry()) {
        QWriteLocker locker(&registry->lock);
        registry->managers.append(manager);
    }
    return manager;
}

VelBookmarkManager *VelBookmarkManager::userBookmarksManager()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/tarn/bookmarks.xml");
    VelBookmarkManager *manager = managerForFile(path, QStringLiteral("tarn"));
    QString caption = QGuiApplication::applicationDisplayName();
    if (caption.isEmpty())
        caption = QCoreApplication::applicationName();
    manager->setEditorOptions(caption, true);
    return manager;
}

// Construction

VelBookmarkManager::VelBookmarkManager(const QString &bookmarksFile, const QString &dbusObjectName)
    : d(new VelBookmarkManagerPrivate(false, dbusObjectName))
{
    d->update = true;
    d->path = bookmarksFile;
    d->file = std::make_unique<VelCollectionFile>(bookmarksFile);
    if (!QFile::exists(d->path)) {
        QDomElement root = createDefaultRoot(d->document);
        root.setAttribute(attrDbusName, dbusObjectName);
        d->loaded = true;
    }
    // Another program (the bookmark editor, another host) may save the same
    // collection: its edits are read in, not written over by the next save.
    if (!d->path.isEmpty())
        d->watch(this);
}

VelBookmarkManager::VelBookmarkManager(const QString &bookmarksFile)
    : d(new VelBookmarkManagerPrivate(false, QString()))
{
    d->update = true;
    d->path = bookmarksFile;
    d->file = std::make_unique<VelCollectionFile>(bookmarksFile);
    d->constructing = true;
    if (QFile::exists(d->path))
        parse();
    else
        createDefaultRoot(d->document);
    d->constructing = false;
    d->loaded = true;
    if (!d->path.isEmpty())
        d->watch(this);
}

VelBookmarkManager::VelBookmarkManager()
    : d(new VelBookmarkManagerPrivate(true, QString()))
{
    createDefaultRoot(d->document);
}

VelBookmarkManager::~VelBookmarkManager()
{
    retireDocument(d->document);
    retireDocument(d->toolbarDocument);
    if (s_registry.exists() && !s_registry.isDestroyed()) {
        VelBookmarkManagerRegistry *registry = s_registry();
        QWriteLocker locker(&registry->lock);
        registry->managers.removeAll(this);
    }
}

QString VelBookmarkManager::path() const
{
    return d->path;
}

void VelBookmarkManager::setUpdate(bool update)
{
    d->update = update;
}

bool VelBookmarkManager::autoErrorHandlingEnabled() const
{
    return d->dialogAllowed;
}

void VelBookmarkManager::setAutoErrorHandlingEnabled(bool enable, QWidget *parent)
{
    d->dialogAllowed = enable;
    d->dialogParent = parent;
}

// Loading

QDomElement VelBookmarkManager::createDefaultRoot(QDomDocument &document)
{
    QDomElement root = document.createElement(tagXbel);
    root.setAttribute(QStringLiteral("xmlns:mime"), MimeInfoNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:bookmark"), DesktopBookmarkNamespaceUri);
    root.setAttribute(QStringLiteral("xmlns:orvpriv"), LibraryPrivateNamespaceUri);
    document.appendChild(root);
    document.insertBefore(
        document.createProcessingInstruction(xmlDeclarationTarget, xmlDeclarationData), root);
    return root;
}

QDomDocument VelBookmarkManager::internalDocument() const
{
    if (!d->loaded) {
        parse();
        retireDocument(d->toolbarDocument);
    }
    return d->document;
}

VelBookmarkGroup VelBookmarkManager::root() const
{
    return VelBookmarkGroup(internalDocument().documentElement());
}

void VelBookmarkManager::parse() const
{
    d->loaded = true;
    if (!d->file)
        return;
    retireDocument(d->document);
    d->document = QDomDocument(tagXbel);
    // The old document is gone: so are the bookmarks the index points to.
    d->map.markStale();
    const VelCollectionFile::ReadOutcome read = d->file->read(d->document);
    if (read.kind != VelCollectionFile::ReadKind::Read) {
        d->lastError = VelError();
        retireDocument(d->document);
        d->document = QDomDocument(tagXbel);
        createDefaultRoot(d->document);
        if (read.kind == VelCollectionFile::ReadKind::Failed)
            reportReadFailure(read.error,
                tr("Unable to read bookmarks from %1: %2. "
                   "The file is kept as it is: no change is saved to it until it can be read.",
                    "@info")
                    .arg(d->path, read.error.reason()));
        return;
    }
    QString damagedMessage;
    if (read.parseError.isError()) {
        const VelError &parsed = read.parseError;
        const QString where = parsed.line() > 0
            ? tr("%1, line %2", "@info reason, line").arg(parsed.reason()).arg(parsed.line())
            : parsed.reason();
        damagedMessage = read.keptAs.isEmpty()
            ? tr("The bookmark file %1 is damaged (%2). What could be read of it is shown; "
                 "no copy of the file as it was could be kept.",
                "@info")
                  .arg(d->path, where)
            : tr("The bookmark file %1 is damaged (%2). What could be read of it is shown; "
                 "the file as it was is kept as %3.",
                "@info")
                  .arg(d->path, where, read.keptAs);
    }

    QDomElement docElem = d->document.documentElement();
    if (docElem.isNull()) {
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::parse : main tag is missing, creating default " << d->path;
        docElem = d->document.createElement(tagXbel);
        d->document.appendChild(docElem);
    }

    const QString mainTag = docElem.tagName();
    if (mainTag != tagXbel)
        qCWarning(VELBOOKMARKS_LOG) << "VelBookmarkManager::parse : unknown main tag " << mainTag;

    // The declaration first: a save always writes UTF-8, so the renaming save
    // below must not write the file's own declaration, which may name another
    // encoding and would garble every non-ASCII title on the next read.
    QDomNode before = docElem.previousSibling();
    if (before.isProcessingInstruction())
        d->document.removeChild(before);
    // A declaration anywhere but first would make the saved file unreadable.
    for (QDomNode node = d->document.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction() && node.nodeName() == xmlDeclarationTarget)
            d->document.removeChild(node);
        node = next;
    }
    // First in the document, ahead of any comment or instruction that the file
    // has before its root: a declaration after them is not XML, and the next
    // read of the saved file would find no collection at all.
    d->document.insertBefore(
        d->document.createProcessingInstruction(xmlDeclarationTarget, xmlDeclarationData),
        d->document.firstChild());

    if (d->dbusName.isNull()) {
        d->dbusName = docElem.attribute(attrDbusName);
    } else if (docElem.attribute(attrDbusName) != d->dbusName) {
        docElem.setAttribute(attrDbusName, d->dbusName);
        // Reading never rewrites a file that was not read whole and
        // well-formed: only a save that an edit asks for may replace it.
        if (read.wellFormed)
            saveAs(d->path, true);
    }

    d->map.markStale();
    // After the renaming save, which must not hide a damaged read.
    d->lastError = VelError();
    if (read.parseError.isError())
        reportReadFailure(read.parseError, damagedMessage);
}

void VelBookmarkManager::reportReadFailure(const VelError &error, const QString &message) const
{
    d->lastError = error;
    auto *self = const_cast<VelBookmarkManager *>(this);
    // During construction, for whoever connects once it is returned.
    if (d->constructing)
        QMetaObject::invokeMethod(
            self, [self, message] { Q_EMIT self->error(message); }, Qt::QueuedConnection);
    else
        Q_EMIT self->error(message);
}

VelError VelBookmarkManager::lastError() const
{
    return d->lastError;
}

// Saving

bool VelBookmarkManager::save(bool toolbarCache) const
{
    return saveAs(d->path, toolbarCache);
}

bool VelBookmarkManager::saveAs(const QString &filename, bool toolbarCache) const
{
    // A temporary manager has no file: nothing to write, and nothing to
    // report (the one report of the process is kept for a real failure).
    if (filename.isEmpty()) {
        qCDebug(VELBOOKMARKS_LOG) << "No file to save the bookmarks to";
        return false;
    }
    QDomDocument document = internalDocument();
    // A temporary manager has no file of its own to save a copy through.
    std::unique_ptr<VelCollectionFile> fileless;
    VelCollectionFile *file = d->file.get();
    if (!file) {
        fileless = std::make_unique<VelCollectionFile>(QString());
        file = fileless.get();
    }
    VelCollectionFile::SaveOptions options;
    options.toolbarCache = toolbarCache;
    options.restoring = d->restoring;
    const VelCollectionFile::SaveOutcome outcome = file->save(document, filename, options);
    if (!outcome.status) {
        qCDebug(VELBOOKMARKS_LOG) << "VelBookmarkManager::saveAs: not saved to" << filename << "-"
                                  << outcome.status.error().reason();
        reportSaveFailure(filename, outcome.status.error());
        return false;
    }
    // The watcher would report this save, and the re-read would leave
    // the caller's handles in a discarded document.
    if (filename == d->path && d->watcher)
        d->watcher->acknowledge(filename);
    d->lastError = outcome.backupError;
    auto *self = const_cast<VelBookmarkManager *>(this);
    if (outcome.backupError.isError()) {
        Q_EMIT self->error(tr("The backup copy of %1 could not be written: %2. "
                              "The bookmarks themselves were saved.",
            "@info")
                               .arg(filename, outcome.backupError.reason()));
    }
    if (outcome.merged) {
        // What another program saved came in: entries may have moved.
        d->map.markStale();
        Q_EMIT self->changed(QString(), QString());
    }
    return true;
}

bool VelBookmarkManager::lockCollection(int timeout)
{
    if (!d->file)
        return true;
    const VelStatus locked = d->file->lock(timeout);
    if (!locked) {
        d->lastError = locked.error();
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::lockCollection:" << d->path << locked.error().reason();
        Q_EMIT error(tr("Unable to lock the bookmarks in %1: %2.", "@info")
                         .arg(d->path, locked.error().reason()));
        return false;
    }
    // Edits not saved yet stay: a save under the lock merges them with
    // whatever another program saved before it was taken.
    return true;
}

void VelBookmarkManager::unlockCollection()
{
    if (d->file)
        d->file->unlock();
}

QFileInfoList VelBookmarkManager::backups() const
{
    QFileInfoList list;
    if (d->file) {
        const QList<VelCollectionFile::Generation> generations = d->file->generations();
        for (const VelCollectionFile::Generation &generation : generations)
            list.append(QFileInfo(generation.path));
    }
    return list;
}

bool VelBookmarkManager::restoreBackup(int index)
{
    const QFileInfoList list = backups();
    if (index < 0 || index >= list.size()) {
        d->lastError = VelError(VelError::NotFoundError, QString());
        Q_EMIT error(tr("There is no earlier version %1 of the bookmarks in %2.", "@info")
                         .arg(index + 1)
                         .arg(d->path));
        return false;
    }
    QDomDocument restored(tagXbel);
    const VelStatus parsed = VelCollectionFile::readGeneration(list.at(index).filePath(), restored);
    if (!parsed) {
        d->lastError = parsed.error();
        Q_EMIT error(tr("Unable to read the earlier version %1 of the bookmarks: %2.", "@info")
                         .arg(list.at(index).filePath(), parsed.error().reason()));
        return false;
    }
    if (!lockCollection())
        return false;
    // Read under the lock: the restore then replaces that version whole
    // instead of merging with it.
    parse();
    retireDocument(d->document);
    d->document = restored;
    d->map.markStale();
    d->restoring = true;
    const bool saved = saveAs(d->path, true);
    d->restoring = false;
    unlockCollection();
    Q_EMIT changed(QString(), QString());
    return saved;
}

void VelBookmarkManager::reportSaveFailure(const QString &filename, const VelError &error) const
{
    d->lastError = error;
    const QString message
        = tr("Unable to save bookmarks in %1: %2.", "@info").arg(filename, error.reason());
    // The box and the log line once a process: a failing disk would otherwise
    // raise one for every edit. The signal comes every time.
    if (!s_saveErrorShown.exchange(true)) {
        if (mayShowDialog(d->dialogAllowed)) {
            QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                message + QLatin1Char(' ')
                    + tr("Further failures to save are not shown in a message.", "@info"),
                QMessageBox::Ok);
        }
        qCCritical(VELBOOKMARKS_LOG)
            << QStringLiteral("Unable to save bookmarks in %1. File reported the following "
                              "error-code: %2.")
                   .arg(filename)
                   .arg(int(error.code()));
    }
    Q_EMIT const_cast<VelBookmarkManager *>(this)->error(message);
}

// Lookup

VelBookmark VelBookmarkManager::findByAddress(const QString &address)
{
    static const QRegularExpression separators(QStringLiteral("[/+]"));
    VelBookmark result = root();
    const QStringList parts = address.split(separators, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Only plain decimal positions name an entry: "ERROR" (the address
        // of a detached node), "x" or "-1" name none, and must not lead a
        // caller to the first entry.
        bool isNumber = std::all_of(part.cbegin(), part.cend(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        const uint number = isNumber ? part.toUInt(&isNumber, 10) : 0;
        if (!isNumber) {
            result = VelBookmark();
            break;
        }
        const VelBookmarkGroup group = result.toGroup();
        VelBookmark candidate = group.first();
        for (uint i = 0; i < number && !candidate.isNull(); ++i)
            candidate = group.next(candidate);
        result = candidate;
    }
    if (result.isNull()) {
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::findByAddress: couldn't find item " << address;
    }
    return result;
}

VelBookmarkGroup VelBookmarkManager::toolbar()
{
    if (!d->loaded) {
        if (d->toolbarDocument.isNull() && d->file)
            d->toolbarDocument = d->file->readToolbarCache();
        if (!d->toolbarDocument.isNull())
            return VelBookmarkGroup(d->toolbarDocument.firstChild().toElement());
    }

    const QDomElement element = root().findToolbar();
    if (element.isNull()) {
        QDomElement rootElement = root().internalElement();
        rootElement.setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
        return root();
    }
    return VelBookmarkGroup(element);
}

// Notification

void VelBookmarkManager::emitChanged()
{
    emitChanged(root());
}

void VelBookmarkManager::emitChanged(const VelBookmarkGroup &group)
{
    saveAs(d->path, true);
    Q_EMIT bookmarksChanged(group.address());
}

void VelBookmarkManager::emitConfigChanged()
{
    Q_EMIT bookmarkConfigChanged();
}

void VelBookmarkManager::notifyCompleteChange(const QString &caller)
{
    if (!d->update)
        return;
    parse();
    Q_EMIT changed(QLatin1String(""), caller);
}

void VelBookmarkManager::notifyConfigChanged()
{
    VelBookmarkConfigFlags::self()->readConfig();
    parse();
    Q_EMIT configChanged();
}

void VelBookmarkManager::slotFileChanged(const QString &path)
{
    // An unread collection is read when first used, as it is then.
    if (path != d->path || !d->loaded)
        return;
    parse();
    Q_EMIT changed(QLatin1String(""), QString());
}

// The editor

void VelBookmarkManager::setEditorOptions(const QString &caption, bool browser)
{
    d->editorCaption = caption;
    d->browserEditor = browser;
}

void VelBookmarkManager::slotEditBookmarks()
{
    startEditor(QStringList());
}

void VelBookmarkManager::slotEditBookmarksAtAddress(const QString &address)
{
    startEditor({ QStringLiteral("--address"), address });
}

void VelBookmarkManager::startEditor(const QStringList &addressArguments)
{
    QStringList arguments;
    if (!d->editorCaption.isEmpty())
        arguments << QStringLiteral("--customcaption") << d->editorCaption;
    if (!d->browserEditor)
        arguments << QStringLiteral("--nobrowser");
    if (!d->dbusName.isEmpty())
        arguments << QStringLiteral("--dbusObjectName") << d->dbusName;
    // The path comes last, where a leading "-" would make it an option.
    const QString path
        = d->path.startsWith(QLatin1Char('-')) ? QLatin1String("./") + d->path : d->path;
    arguments << addressArguments << path;

    // Started directly, never through a shell: the path and the texts are data.
    const QString program = QStandardPaths::findExecutable(editorProgram);
    if (!program.isEmpty() && QProcess::startDetached(program, arguments))
        return;

    const QString message = tr("Cannot launch veleditbookmarks.\n\n"
                               "Most likely you do not have veleditbookmarks currently installed",
        "@info");
    if (mayShowDialog(d->dialogAllowed)) {
        QMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(),
            message, QMessageBox::Ok);
    }
    qCWarning(VELBOOKMARKS_LOG) << QStringLiteral("Failed to start veleditbookmarks");
    Q_EMIT error(message);
}

// Access metadata

bool VelBookmarkManager::updateAccessMetadata(const QString &url)
{
    d->map.rebuildIfStale(this);
    const QList<VelBookmark> list = d->map.bookmarksForUrl(url);
    if (list.isEmpty())
        return false;
    for (VelBookmark bookmark : list)
        bookmark.updateAccessMetadata();
    return true;
}

void VelBookmarkManager::updateFavicon(const QString &url, const QString &faviconurl)
{
    Q_UNUSED(faviconurl)
    d->map.rebuildIfStale(this);
    const QList<VelBookmark> list = d->map.bookmarksForUrl(url);
    for (const VelBookmark &bookmark : list)
        Q_UNUSED(bookmark)
}
