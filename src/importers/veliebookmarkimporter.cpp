#include "veliebookmarkexporterimpl.h"
#include "veliebookmarkimporter_p.h"
#include "veliebookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"
#include "velfilewriter_p.h"
#include "velimportdialogs_p.h"
#include "vellinereader_p.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The longest file name most file systems accept, in bytes, less the seven
// that a save file's temporary name beside it adds: a longer shortcut name
// could be created but never replaced.
constexpr int MaxFileNameBytes = 255 - 7;

const QString urlExtension = QStringLiteral(".url");

// Opens path for reading if it is a regular file. A FIFO, a device or a socket
// that carries a shortcut's name would block the walk or never end.
QString numberSuffix(int number)
{
    return number < 2 ? QString() : QStringLiteral(" (%1)").arg(number);
}

// Whether the canonical path path is root or below it.
bool isWithin(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    return path == root || root == QLatin1String("/")
        || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'));
}

struct DirectoryId
{
    bool valid = false;
    VelIEBookmarkImporter::DirectoryKey key;
};

// What tells one directory from every other, links followed.
DirectoryId directoryId(const QString &path)
{
    DirectoryId id;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        id.valid = true;
        id.key = { quint64(st.st_dev), quint64(st.st_ino) };
    }
#else
    id.key = QFileInfo(path).canonicalFilePath();
    id.valid = !id.key.isEmpty();
#endif
    return id;
}

} // namespace

VelIEBookmarkImporter::VelIEBookmarkImporter(const QString &fileName, VelImportReport &report)
    : m_fileName(fileName)
    , m_report(report)
{ }

VelStatus VelIEBookmarkImporter::parseBookmarks()
{
    m_visited.clear();
    // Only the favorites directory itself must open; an entry below it that
    // cannot be read is left out, as the browser leaves it out.
    DIR *top = ::opendir(QFile::encodeName(m_fileName).constData());
    if (!top)
        return VelError::fromErrno(errno, VelError::ReadError);
    ::closedir(top);
    m_root = QFileInfo(m_fileName).canonicalFilePath();
    parseDirectory(m_fileName, QString());
    return VelStatus();
}

void VelIEBookmarkImporter::parseDirectory(const QString &path, const QString &folderName)
{
    // Each real directory is walked once, so links back into the tree end.
    // Known by device and inode: resolving the canonical path again at every
    // level would cost the whole depth each time.
    const DirectoryId id = directoryId(path);
    if (id.valid && m_visited.contains(id.key)) {
        m_report.addSkipped(QStringLiteral("directory reached again through a link"));
        return;
    }

    const QDir dir(path);
    // A directory that can be read lists "." and ".." at least.
    const QFileInfoList entries = !id.valid
        ? QFileInfoList()
        : dir.entryInfoList({ QStringLiteral("*.url") }, QDir::Files | QDir::Dirs | QDir::AllDirs,
            QDir::DirsFirst | QDir::Name);
    if (entries.isEmpty()) {
        m_report.addSkipped(QStringLiteral("unreadable directory"));
        return;
    }
    m_visited.insert(id.key);

    const bool isRoot = path == m_fileName;
    if (!isRoot)
        Q_EMIT newFolder(folderName, false, QString());

    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // A link is followed only within the chosen tree: the user picked
        // that directory, not whatever its links lead to.
        if (entry.isSymLink() && !isWithin(entry.canonicalFilePath(), m_root)) {
            m_report.addSkipped(QStringLiteral("link leading out of the directory"));
            continue;
        }
        if (entry.isDir())
            parseDirectory(entry.absoluteFilePath(), name);
        else if (name.endsWith(urlExtension))
            parseUrlFile(entry.absoluteFilePath(), name.chopped(urlExtension.size()));
    }

    if (!isRoot)
        Q_EMIT endFolder();
}

void VelIEBookmarkImporter::parseUrlFile(const QString &path, const QString &name)
{
    QFile file;
    if (!VelFileAccess::openRegularFile(file, path)) {
        m_report.addSkipped(QStringLiteral("unreadable shortcut file"));
        return;
    }

    // Windows reads the key URL of the section [InternetShortcut], in any
    // letter case; other keys ending in "URL" and other sections (the
    // UTF-7 copy in [InternetShortcut.W]) give no bookmark of their own.
    auto is = [](VelBytes text, const char *upper) {
        if (text.size != int(std::strlen(upper)))
            return false;
        for (int i = 0; i < text.size; ++i) {
            const char c = text.at(i);
            if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != upper[i])
                return false;
        }
        return true;
    };
    VelLineReader lines(&file);
    VelBytes line;
    bool inShortcut = false;
    bool found = false;
    // The keys of [InternetShortcut] with a value that the collection does
    // not keep, by kind, sent with the bookmark: a file without URL is
    // skipped as a whole. The other sections repeat the URL or hold
    // properties of Windows' own.
    bool icon = false;
    QStringList otherKeys;
    for (bool first = true; lines.readLine(&line); first = false) {
        if (first && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3);
        line = line.trimmed();
        if (line.startsWith("[")) {
            inShortcut = is(line, "[INTERNETSHORTCUT]");
            continue;
        }
        const int equals = line.indexOf('=');
        if (!inShortcut || equals < 0)
            continue;
        const VelBytes key = line.left(equals).trimmed();
        if (!is(key, "URL")) {
            if (line.mid(equals + 1).trimmed().isEmpty())
                continue;
            if (is(key, "ICONFILE") || is(key, "ICONINDEX"))
                icon = true;
            else
                otherKeys << QString::fromUtf8(key.data, key.size);
            continue;
        }
        if (found)
            continue;
        // Lines are read whole: a long data URL still gives its bookmark.
        const VelBytes url = line.mid(equals + 1).trimmed();
        Q_EMIT newBookmark(name, QString::fromUtf8(url.data, url.size), QString());
        found = true;
    }
    if (!found) {
        m_report.addSkipped(QStringLiteral("no URL"));
        return;
    }
    if (icon)
        m_report.addDropped(QStringLiteral("icon"));
    for (const QString &key : qAsConst(otherKeys))
        m_report.addDropped(QStringLiteral("key ") + key);
}

IEExporter::IEExporter(const QString &path)
{
    m_dirs.append(QDir::cleanPath(QDir(path).absolutePath()));
    m_root = QFileInfo(m_dirs.first()).canonicalFilePath();
}

QString IEExporter::safeName(const QString &title, const QString &suffix)
{
    // Code point by code point, and a lone surrogate replaced first: invalid
    // UTF-16 makes pattern matching give up, which left "/" in place.
    QString name;
    name.reserve(title.size());
    for (int i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            name += c;
            name += title.at(++i);
        } else if (c.isSurrogate()) {
            name += QChar(QChar::ReplacementCharacter);
        } else if (c.isNull() || (c.unicode() < 128 && std::strchr("/:*?\"<>|", c.toLatin1()))) {
            name += QLatin1Char('_');
        } else {
            name += c;
        }
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.prepend(QLatin1Char('_'));

    const int budget = MaxFileNameBytes - QFile::encodeName(suffix).size();
    if (QFile::encodeName(name).size() > budget) {
        int bytes = 0;
        int end = 0;
        while (end < name.size()) {
            const int length = name.at(end).isHighSurrogate() && end + 1 < name.size()
                    && name.at(end + 1).isLowSurrogate()
                ? 2
                : 1;
            const int size = QFile::encodeName(name.mid(end, length)).size();
            if (bytes + size > budget)
                break;
            bytes += size;
            end += length;
        }
        name.truncate(end);
    }
    return name + suffix;
}

IEExporter::Directory &IEExporter::directory(const QString &path)
{
    Directory &dir = m_directories[path];
    if (!dir.listed) {
        // Listed once: asking about each name again would cost a look-up per
        // shortcut, and one per number tried.
        dir.listed = true;
        ++m_directoriesListed;
        dir.inside = isWithin(QFileInfo(path).canonicalFilePath(), m_root);
        QDirIterator it(
            path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.fileName().endsWith(urlExtension) && (info.isSymLink() || !info.isFile()))
                dir.taken.insert(info.fileName());
        }
    }
    return dir;
}

bool IEExporter::landsInside(const QString &dirPath, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar()))
        return false;
    if (directory(dirPath).inside)
        return true;
    qCCritical(VELBOOKMARKS_LOG).nospace()
        << "Not writing " << dirPath << '/' << name << ": it is outside " << m_dirs.first();
    return false;
}

// A file name for a shortcut in the current directory that no other entry of
// this export uses, and that is neither a directory nor a link: a link could
// point anywhere outside the destination.
QString IEExporter::uniqueFileName(const QString &title)
{
    Directory &dir = directory(currentDir());
    const QString first = safeName(title, urlExtension);
    // Equal titles go on from the number the previous one took: n of them
    // try n names, not n * n / 2.
    int &next = dir.nextNumber[first];
    for (int number = qMax(next, 1);; ++number) {
        QString name = number == 1 ? first : safeName(title, numberSuffix(number) + urlExtension);
        ++m_namesTried;
        if (dir.used.contains(name) || dir.taken.contains(name))
            continue;
        dir.used.insert(name);
        next = number + 1;
        return name;
    }
}

// The stored URL text as one line of the shortcut file: a line break in it
// would start a key of its own.
static QString oneLineUrl(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1String("%0D"))
        .replace(QLatin1Char('\n'), QLatin1String("%0A"));
}

void IEExporter::visit(const VelBookmark &bookmark)
{
    const QString dirPath = currentDir();
    const bool separator = bookmark.isSeparator();
    // All separators of a folder share one file.
    if (separator && directory(dirPath).hasSeparatorFile)
        return;

    const QByteArray content
        = QTextCodec::codecForLocale()->fromUnicode(QLatin1String("[InternetShortcut]\r\nURL=")
            + oneLineUrl(bookmark.urlText()) + QLatin1String("\r\n"));
    for (;;) {
        const QString name = uniqueFileName(bookmark.fullText());
        if (!landsInside(dirPath, name))
            return;
        const QString path = dirPath + QLatin1Char('/') + name;
        // A save file follows links: one that appeared since the listing
        // moves the shortcut on, like one that was there.
        if (QFileInfo(path).isSymLink())
            continue;
        // A new file renamed into place: an existing name is replaced, never
        // written through, even when it is a second name of a file elsewhere.
        const VelStatus written = VelFileWriter::replaceFile(path, content);
        if (written) {
            if (separator)
                directory(dirPath).hasSeparatorFile = true;
            return;
        }
        // An existing file we may not replace: try the next name. A new
        // file that cannot be made means the directory takes none.
        if (!QFileInfo::exists(path)) {
            qCCritical(VELBOOKMARKS_LOG).nospace()
                << "Can't write to file " << path << ": " << written.error().reason();
            if (!m_firstError.isError())
                m_firstError = written.error();
            return;
        }
    }
}

void IEExporter::visitEnter(const VelBookmarkGroup &group)
{
    const QString parent = currentDir();
    const QString title = group.fullText();
    // Folders of equal names share their directory, as the format always did;
    // only a name taken by something that is not our directory moves on.
    for (int number = 1;; ++number) {
        const QString name = safeName(title, numberSuffix(number));
        if (!landsInside(parent, name))
            break;
        const QString path = parent + QLatin1Char('/') + name;
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        if (!info.exists()) {
            if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
                if (!m_firstError.isError())
                    m_firstError = VelError::fromErrno(errno, VelError::WriteError);
                break;
            }
            directory(parent).taken.insert(info.fileName());
        } else if (!info.isDir() || !info.isWritable() || !info.isExecutable()) {
            continue;
        }
        m_dirs.append(path);
        return;
    }
    // No directory for this folder: its entries go into the parent's, which
    // keeps them and keeps every later entry where it belongs.
    m_dirs.append(parent);
}

void IEExporter::visitLeave(const VelBookmarkGroup &)
{
    if (m_dirs.size() > 1)
        m_dirs.removeLast();
}

VelIEBookmarkImporterImpl::VelIEBookmarkImporterImpl() = default;

void VelIEBookmarkImporterImpl::parse()
{
    VelIEBookmarkImporter importer(fileName(), reportToFill());
    setupSignalForwards(&importer, this);
    setError(importer.parseBookmarks().error());
}

QString VelIEBookmarkImporterImpl::findDefaultLocation(bool) const
{
    return VelImportDialogs::existingDirectory();
}

VelIEBookmarkExporterImpl::VelIEBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{ }

void VelIEBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    // An empty path would mean the working directory, which nobody chose.
    if (fileName().isEmpty()) {
        setError(VelError(VelError::NotFoundError, QString()));
        return;
    }
    setError(VelError());
    // The destination must be a directory that is there.
    DIR *destination = ::opendir(QFile::encodeName(fileName()).constData());
    if (!destination) {
        setError(VelError::fromErrno(errno, VelError::WriteError));
        return;
    }
    ::closedir(destination);
    IEExporter exporter(fileName());
    exporter.traverse(parent);
    setError(exporter.firstError());
}
