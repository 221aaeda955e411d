#include "velbookmarkslog_p.h"
#include "velcollectionfile_p.h"
#include "velcpucount_p.h"
#include "velfilewriter_p.h"
#include "velxmlguard_p.h"
#include "velxmlwriter_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocumentType>
#include <QDomEntity>
#include <QDomNamedNodeMap>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QThreadPool>
#include <velbookmarkgroup.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString backupSuffix = QStringLiteral(".bak");
const QString cacheSuffix = QStringLiteral(".tbcache");
const QString lockSuffix = QStringLiteral(".lock");
const QString generationSuffix = QStringLiteral(".backups");
const QString generationFormat = QStringLiteral("yyyyMMdd-HHmmss");

// The largest collection read: Qt's parser holds the whole text as one
// QString, which cannot take more than 2^30 characters.
constexpr qint64 maxFileBytes = qint64(1) << 30;

// How long a save waits for another program's save to end.
constexpr int saveLockTimeout = 30000;

// A base smaller than this is kept as it is: packing it would save little.
constexpr int minimumPackedBase = 16 * 1024;

// How many parts to read the file at path in: one for a small file, where
// even counting the CPUs would cost more than it gains; beyond four, more
// cores gain nothing.
int readParts(const QString &path)
{
    if (VelFileAccess::identityOf(path).size < VelFileAccess::minimumPartedRead)
        return 1;
    return std::min(VelCpuCount::available(), 4);
}

bool fileHasContent(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// Keeps the bytes of a damaged collection beside it before any save can
// replace them: path.corrupt, path.corrupt.1, ... An earlier copy is never
// overwritten, and a copy with the same content is not made twice. Returns
// the name of that copy, or an empty string when none could be made.
QString keepDamagedCopy(const QString &path, const QByteArray &bytes)
{
    const QString base = path + QLatin1String(".corrupt");
    for (int n = 0;; ++n) {
        QString name = n == 0 ? base : base + QLatin1Char('.') + QString::number(n);
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
            if (fileHasContent(name, bytes))
                return name;
            continue;
        }
        QFile copy(name);
        // NewOnly: never replace a file that appeared meanwhile.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(name))
                continue;
        } else {
            // The copy holds what the file held: the same access rights.
            copy.setPermissions(QFile::permissions(path));
            if (copy.write(bytes) == bytes.size() && copy.flush()
                && copy.error() == QFileDevice::NoError) {
                copy.close();
                qCWarning(VELBOOKMARKS_LOG) << "Damaged bookmark file" << path << "kept as" << name;
                return name;
            }
            copy.remove();
        }
        qCWarning(VELBOOKMARKS_LOG)
            << "Damaged bookmark file" << path << "could not be kept as" << name;
        return QString();
    }
}

// Nothing outside the file is ever read; say so when the file asks for it.
void warnAboutOutsideReferences(const QDomDocument &document, const QString &path)
{
    const QDomDocumentType type = document.doctype();
    const QString dtd = type.systemId();
    bool outside = !dtd.isEmpty() && !dtd.startsWith(QLatin1String("http://"))
        && !dtd.startsWith(QLatin1String("https://"));
    const QDomNamedNodeMap entities = type.entities();
    for (int i = 0; !outside && i < entities.count(); ++i) {
        const QDomEntity entity = entities.item(i).toEntity();
        outside = !entity.systemId().isEmpty() || !entity.publicId().isEmpty();
    }
    if (outside)
        qCWarning(VELBOOKMARKS_LOG)
            << "Bookmark file refers to other files, which are not read:" << path;
}

// When the process that holds lockFile took it, if that process is gone
// (killed: a process that ends normally removes its lock); otherwise null.
QDateTime deadHolderSince(const QLockFile &lockFile, const QString &lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lockFile.getLockInfo(&pid, &host, &application) || pid <= 0
        || host != QSysInfo::machineHostName())
        return QDateTime();
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return QDateTime();
    return QFileInfo(lockPath).lastModified();
}

// Makes bytes the content of target with the permission bits mode, through
// a save file: a failure leaves target as it was, and a process killed
// meanwhile leaves no temporary file where the system writes them unnamed.
VelStatus writeCopy(const QString &target, const QByteArray &bytes, int mode)
{
    if (!VelFileAccess::mayReplace(target))
        return VelError(VelError::NotAFileError, VelCollectionFile::tr("not a regular file"));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return VelError::fromFile(out, VelError::WriteError);
    if (!VelFileAccess::setPermissionBits(out.handle(), mode))
        return VelError::fromErrno(errno, VelError::PermissionError);
    VelStatus written = VelFileWriter::write(out, bytes);
    if (!written)
        return written;
    return VelFileWriter::commit(out);
}

// A directory for copies of a file with mode: the same rights, and entry
// where the file may be read.
int directoryMode(int mode)
{
    return mode < 0 ? 0700 : (mode | ((mode & 0444) >> 2)) & 0777;
}

} // namespace

// The version last read or written here, which a merge starts from. A merge
// is rare, and the text of a large collection is a tenth of the memory its
// tree takes: so it is kept packed, which shrinks it to a tenth or less. The
// packing runs on a pool thread, after the read or save it follows.
struct VelCollectionFile::Base
{
    mutable QMutex mutex;
    QByteArray bytes; // as read or written, until packed
    QByteArray packed;
    bool isPacked = false;
};

void VelCollectionFile::setBase(const QByteArray &bytes)
{
    m_base = std::make_shared<Base>();
    m_base->bytes = bytes;
    if (bytes.size() < minimumPackedBase)
        return;
    // Nothing waits for the packing; a base replaced before it is done is
    // not packed at all.
    const std::weak_ptr<Base> weak = m_base;
    VelCpuCount::pool()->start([weak] {
        QByteArray bytes;
        if (const std::shared_ptr<Base> base = weak.lock()) {
            QMutexLocker locker(&base->mutex);
            bytes = base->bytes;
        }
        if (bytes.isEmpty())
            return;
        // The fastest level: the text of a collection repeats itself enough.
        const QByteArray packed = qCompress(bytes, 1);
        const std::shared_ptr<Base> base = weak.lock();
        if (!base || packed.isEmpty())
            return;
        QMutexLocker locker(&base->mutex);
        base->packed = packed;
        base->bytes = QByteArray();
        base->isPacked = true;
    });
}

QByteArray VelCollectionFile::base() const
{
    if (!m_base)
        return QByteArray();
    QMutexLocker locker(&m_base->mutex);
    return m_base->isPacked ? qUncompress(m_base->packed) : m_base->bytes;
}

bool VelCollectionFile::basePacked() const
{
    if (!m_base)
        return false;
    QMutexLocker locker(&m_base->mutex);
    return m_base->isPacked;
}

VelCollectionFile::VelCollectionFile(const QString &path)
    : m_path(path)
{ }

VelCollectionFile::~VelCollectionFile() = default;

VelStatus VelCollectionFile::lock(int timeout)
{
    if (m_lockDepth > 0) {
        ++m_lockDepth;
        return VelStatus();
    }
    if (m_path.isEmpty())
        return VelStatus();
    auto lockFile = std::make_unique<QLockFile>(m_path + lockSuffix);
    // Held for a save or one command of the tool: a lock is stale only when
    // the process that took it is gone, never because a large save is slow.
    lockFile->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QDateTime deadSince = deadHolderSince(*lockFile, m_path + lockSuffix);
        if (lockFile->tryLock(qBound(0, int(timeout - waited.elapsed()), 100))) {
            m_lock = std::move(lockFile);
            m_lockDepth = 1;
            m_deadHolderSince = deadSince;
            return VelStatus();
        }
        if (lockFile->error() != QLockFile::LockFailedError || waited.elapsed() >= timeout)
            break;
        // A process killed between making the lock file and writing who it
        // is leaves one that names no one: that is stale once it is older
        // than making one takes.
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lockFile->getLockInfo(&pid, &host, &application)
            && QFileInfo(m_path + lockSuffix).lastModified().msecsTo(QDateTime::currentDateTime())
                > 2000)
            lockFile->removeStaleLockFile();
    }
    if (lockFile->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        lockFile->getLockInfo(&pid, &host, &application);
        return VelError(VelError::LockError,
            tr("the collection is locked by another program (%1, process %2)")
                .arg(application.isEmpty() ? tr("unknown") : application)
                .arg(pid));
    }
    // No lock file can be made here: nor can any save, which will say why.
    m_lockDepth = 1;
    return VelStatus();
}

void VelCollectionFile::unlock()
{
    if (m_lockDepth > 0 && --m_lockDepth == 0)
        m_lock.reset();
}

VelCollectionFile::ReadOutcome VelCollectionFile::read(QDomDocument &document)
{
    ReadOutcome outcome;
    VelFileAccess::Identity identity;
    const VelResult<QByteArray> read = VelFileAccess::readFile(
        m_path, maxFileBytes, &identity, VelCpuCount::pool(), readParts(m_path));
    if (!read) {
        m_known = VelFileAccess::Identity();
        m_base.reset();
        m_unreadable = read.error().code() != VelError::NotFoundError;
        outcome.wellFormed = false;
        if (m_unreadable) {
            // Not the empty collection it would look like: the file is kept
            // from every save until a later read of it succeeds.
            m_unreadableFile = identity;
            m_unreadableError = read.error();
            outcome.kind = ReadKind::Failed;
            outcome.error = m_unreadableError;
            qCWarning(VELBOOKMARKS_LOG)
                << "VelBookmarkManager::parse: can't read" << m_path << read.error().reason()
                << "- it is not saved over until it can be read";
        } else {
            outcome.kind = ReadKind::Missing;
            qCWarning(VELBOOKMARKS_LOG) << "Can't open" << m_path;
        }
        return outcome;
    }
    const QByteArray &bytes = read.value();
    outcome.kind = ReadKind::Read;
    m_unreadable = false;
    m_known = identity;

    bool entityReferencesKept = false;
    const VelStatus parsed = VelXmlGuard::parse(document, bytes, &entityReferencesKept);
    if (!parsed && !bytes.isEmpty()) {
        outcome.wellFormed = false;
        outcome.parseError = parsed.error();
        outcome.keptAs = keepDamagedCopy(m_path, bytes);
    }
    // After the parse, so that packing it takes no thread from the parse.
    setBase(bytes);
    warnAboutOutsideReferences(document, m_path);
    if (entityReferencesKept) {
        qCWarning(VELBOOKMARKS_LOG)
            << "Bookmark file uses entities, which are not expanded:" << m_path;
    }
    return outcome;
}

VelCollectionFile::SaveOutcome VelCollectionFile::save(
    QDomDocument &document, const QString &filename, const SaveOptions &options)
{
    SaveOutcome outcome;
    // Nothing is written over a file that could not be read (the collection
    // shown is not its content), nor over a device, a FIFO or a directory.
    QString kind;
    if (m_unreadable
        && (filename == m_path || VelFileAccess::identityOf(filename).sameFile(m_unreadableFile))) {
        outcome.status = VelError(m_unreadableError.code(),
            tr("the file could not be read (%1), so it is kept as it is")
                .arg(m_unreadableError.reason()));
        return outcome;
    }
    if (!VelFileAccess::mayReplace(filename, &kind)) {
        outcome.status = VelError(VelError::NotAFileError, tr("not replaced, as %1").arg(kind));
        return outcome;
    }
    const bool own = filename == m_path;
    if (own) {
        const VelStatus locked = lock(saveLockTimeout);
        if (!locked) {
            outcome.status = locked;
            return outcome;
        }
    }
    outcome.status = saveLocked(document, filename, options, &outcome);
    if (own)
        unlock();
    return outcome;
}

VelStatus VelCollectionFile::saveLocked(QDomDocument &document, const QString &filename,
    const SaveOptions &options, SaveOutcome *outcome)
{
    const bool own = filename == m_path;
    const QString cacheFilename = filename + cacheSuffix;
    QDir().mkpath(QFileInfo(filename).absolutePath());
    // Only savers of this library make such names, and they all hold the lock.
    if (own && m_lock)
        removeLeftovers(filename);

    // What is there now: the backup's content, and theirs in a merge.
    QByteArray current;
    bool haveCurrent = false;
    const VelFileAccess::Identity onDisk = VelFileAccess::identityOf(filename);
    if (onDisk.exists) {
        const VelResult<QByteArray> read = VelFileAccess::readFile(
            filename, maxFileBytes, nullptr, VelCpuCount::pool(), readParts(filename));
        haveCurrent = read.isOk();
        if (haveCurrent)
            current = read.value();
        else if (own && onDisk != m_known)
            // Another program's version that cannot be merged in is not
            // replaced either.
            return VelError(read.error().code(),
                tr("the file was changed by another program and could not be read (%1)")
                    .arg(read.error().reason()));
    }

    if (own && haveCurrent && onDisk != m_known) {
        QDomDocument theirs;
        if (!VelXmlGuard::parse(theirs, current) || theirs.documentElement().isNull()) {
            // A damaged file merged in would look as if its lost part had
            // been removed: it is kept aside and replaced, as on a read.
            if (!current.isEmpty())
                keepDamagedCopy(filename, current);
        } else {
            QDomDocument base;
            const QByteArray baseBytes = this->base();
            if (baseBytes.isEmpty() || !VelXmlGuard::parse(base, baseBytes)
                || base.documentElement().isNull()) {
                // Never read: everything in the file is new to this manager.
                base = QDomDocument();
                base.appendChild(base.createElement(QStringLiteral("xbel")));
            }
            const VelBookmarkMerge::Result merged = VelBookmarkMerge::merge(
                base.documentElement(), theirs.documentElement(), document.documentElement());
            outcome->merged = merged.taken > 0;
            outcome->conflicts = merged.conflicts;
            qCInfo(VELBOOKMARKS_LOG).nospace()
                << "VelBookmarkManager::saveAs: " << filename
                << " was changed by another program since it was last read; " << merged.taken
                << " of its changes merged in";
            for (const VelBookmarkMerge::Conflict &conflict : merged.conflicts) {
                qCWarning(VELBOOKMARKS_LOG).noquote() << filename + QStringLiteral(": ")
                        + VelBookmarkMerge::describe(conflict)
                        + QStringLiteral("; the version before this save is kept in ") + filename
                        + backupSuffix;
            }
        }
    }

    const int mode = VelFileAccess::permissionBits(filename);
    const QString backupName = VelFileAccess::linkTarget(filename + backupSuffix);
    // A device, a FIFO or a directory that a user put where the backup goes
    // is left alone, and there is no backup.
    if (haveCurrent && VelFileAccess::mayReplace(backupName)) {
        const VelStatus backedUp = writeCopy(backupName, current, mode);
        if (!backedUp) {
            outcome->backupError = backedUp.error();
            qCWarning(VELBOOKMARKS_LOG).nospace()
                << "VelBookmarkManager::saveAs: the backup copy " << backupName
                << " could not be written: " << backedUp.error().reason();
        }
    }

    const QDomElement toolbar = VelBookmarkGroup(document.documentElement()).findToolbar();
    const bool writeCache
        = options.toolbarCache && !VelBookmarkGroup(document.documentElement()).isToolbarGroup();
    if (!writeCache)
        VelFileAccess::removeFileOrLink(cacheFilename);

    const QByteArray bytes = VelXmlWriter::toXml(document);
    QSaveFile file(filename);
    VelFileAccess::Identity written;
    VelStatus saved = file.open(QIODevice::WriteOnly)
        ? VelFileWriter::write(file, bytes)
        : VelStatus(VelError::fromFile(file, VelError::WriteError));
    if (saved) {
        // Taken from the new file itself: a rename keeps inode and times.
        written = VelFileAccess::identityOf(file.handle());
        saved = VelFileWriter::commit(file);
    }
    if (!saved) {
        // No cache may outlive a collection that could not be written.
        VelFileAccess::removeFileOrLink(cacheFilename);
        return saved;
    }
    // The old backup is not the version before this save.
    if (outcome->backupError.isError())
        VelFileAccess::removeFileOrLink(backupName);
    if (own) {
        m_known = written;
        setBase(bytes);
        if (haveCurrent)
            keepGeneration(current, options.restoring);
    }

    // The cache follows the committed collection, and is dated after it:
    // only a cache newer than the collection file is ever used.
    if (writeCache) {
        QSaveFile cache(cacheFilename);
        // Beside the collection, it holds some of it: the same access rights.
        if (VelFileAccess::mayReplace(cacheFilename) && cache.open(QIODevice::WriteOnly)
            && VelFileAccess::setPermissionBits(cache.handle(), mode)
            && VelFileWriter::write(cache, VelXmlWriter::nodeToXml(toolbar))) {
            const QDateTime collectionTime = QFileInfo(filename).lastModified();
            cache.setFileTime(qMax(QDateTime::currentDateTime(), collectionTime.addMSecs(1)),
                QFileDevice::FileModificationTime);
            cache.commit();
        }
    }
    return VelStatus();
}

VelStatus VelCollectionFile::readGeneration(const QString &path, QDomDocument &document)
{
    const VelResult<QByteArray> bytes = VelFileAccess::readFile(path, maxFileBytes);
    if (!bytes)
        return bytes.error();
    VelStatus parsed = VelXmlGuard::parse(document, bytes.value());
    if (parsed && document.documentElement().isNull())
        return VelError(VelError::FormatError, QString());
    return parsed;
}

QDomDocument VelCollectionFile::readToolbarCache() const
{
    const QString cacheFilename = m_path + cacheSuffix;
    if (!QFile::exists(cacheFilename)
        || QFileInfo(m_path).lastModified() >= QFileInfo(cacheFilename).lastModified())
        return QDomDocument();
    QByteArray bytes;
    VelFileAccess::Identity identity;
    QString reason;
    if (VelFileAccess::readRegularFile(cacheFilename, maxFileBytes, &bytes, &identity, &reason)
        != VelFileAccess::ReadResult::Read)
        return QDomDocument();
    QDomDocument cache(QStringLiteral("cache"));
    VelXmlGuard::setContent(cache, bytes);
    return cache;
}

QString VelCollectionFile::generationDirectory() const
{
    return m_path + generationSuffix;
}

QList<VelCollectionFile::Generation> VelCollectionFile::generations() const
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d+))?\\.xbel$"));
    struct Entry
    {
        Generation generation;
        int serial;
    };
    QList<Entry> entries;
    const QFileInfoList files = QDir(generationDirectory()).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        const QRegularExpressionMatch match = pattern.match(info.fileName());
        if (!match.hasMatch())
            continue;
        Entry entry;
        entry.generation.path = info.absoluteFilePath();
        entry.generation.time = QDateTime::fromString(match.captured(1), generationFormat);
        entry.generation.size = info.size();
        entry.serial = match.captured(2).toInt();
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.generation.time != b.generation.time ? a.generation.time > b.generation.time
                                                      : a.serial > b.serial;
    });
    QList<Generation> result;
    for (const Entry &entry : qAsConst(entries))
        result.append(entry.generation);
    return result;
}

// Keeps the version a save replaces among the earlier ones: the first of
// each day, and whatever a restore replaces, unless the newest kept is the
// same. The oldest beyond the last few go.
void VelCollectionFile::keepGeneration(const QByteArray &bytes, bool restoring)
{
    QList<Generation> kept = generations();
    if (!kept.isEmpty()) {
        if (!restoring && kept.first().time.date() == QDate::currentDate())
            return;
        if (fileHasContent(kept.first().path, bytes))
            return;
    }
    const int mode = VelFileAccess::permissionBits(m_path);
    const QString directory = generationDirectory();
    if (!QFileInfo(directory).isDir()) {
        if (!QDir().mkpath(directory)) {
            qCWarning(VELBOOKMARKS_LOG) << "Earlier versions cannot be kept in" << directory;
            return;
        }
        ::chmod(QFile::encodeName(directory).constData(), mode_t(directoryMode(mode)));
    }
    const QString stamp = QDateTime::currentDateTime().toString(generationFormat);
    QString name = QDir(directory).filePath(stamp + QStringLiteral(".xbel"));
    for (int serial = 1; QFileInfo::exists(name); ++serial)
        name = QDir(directory).filePath(
            stamp + QLatin1Char('-') + QString::number(serial) + QStringLiteral(".xbel"));
    const VelStatus written = writeCopy(name, bytes, mode);
    if (!written) {
        qCWarning(VELBOOKMARKS_LOG).nospace() << "An earlier version of " << m_path
                                              << " could not be kept: " << written.error().reason();
        return;
    }
    kept = generations();
    for (int i = maxGenerations; i < kept.size(); ++i)
        VelFileAccess::removeFileOrLink(kept.at(i).path);
}

// Clears the temporary files that a save killed part way left: a save file
// names its own after the file with six random letters and digits, and all
// savers hold the lock. A name that a user could have given (all in lower
// case, or all digits, such as "c.xml.backup") is left alone, unless it was
// made while a holder of the lock that was then killed held it: the random
// draw gives such names too, one time in about 190.
void VelCollectionFile::removeLeftovers(const QString &filename)
{
    static const QRegularExpression random(QStringLiteral("^[A-Za-z0-9]{6}$"));
    static const QRegularExpression userLike(QStringLiteral("^(?:[a-z]{6}|[0-9]{6})$"));
    const QDateTime deadSince = m_deadHolderSince;
    m_deadHolderSince = QDateTime();
    // A killed save made its files within a few minutes of taking the lock.
    const auto madeByKilledSave = [deadSince](const QFileInfo &file) {
        const QDateTime made = file.lastModified();
        return deadSince.isValid() && made >= deadSince.addMSecs(-10)
            && made <= deadSince.addSecs(600);
    };
    const auto sweep = [&](const QDir &directory, const QStringList &prefixes) {
        const QStringList names = directory.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : names) {
            for (const QString &prefix : prefixes) {
                if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
                    continue;
                const QString suffix = entry.mid(prefix.size());
                if (random.match(suffix).hasMatch()
                    && (!userLike.match(suffix).hasMatch()
                        || madeByKilledSave(QFileInfo(directory.filePath(entry))))) {
                    VelFileAccess::removeFileOrLink(directory.filePath(entry));
                    break;
                }
            }
        }
    };
    const QFileInfo info(filename);
    const QString name = info.fileName() + QLatin1Char('.');
    sweep(info.absoluteDir(),
        { name, name + backupSuffix.mid(1) + QLatin1Char('.'),
            name + cacheSuffix.mid(1) + QLatin1Char('.') });
    // The folder of earlier versions is the library's own.
    static const QRegularExpression generationTemporary(
        QStringLiteral("^\\d{8}-\\d{6}(?:-\\d+)?\\.xbel\\.[A-Za-z0-9]{6}$"));
    const QDir generations(generationDirectory());
    const QStringList names = generations.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : names) {
        if (generationTemporary.match(entry).hasMatch())
            VelFileAccess::removeFileOrLink(generations.filePath(entry));
    }
}
