#include "velnsbookmarkexporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velentryfields_p.h"
#include "velfilewriter_p.h"
#include "velnetscapeattributes_p.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <cerrno>

class VelNSBookmarkExporterImplPrivate
{
public:
    bool utf8 = false;
    VelError backupError;
};

// The exporter's texts share the importer's translation context; written out
// at each use so that lupdate finds them.

// The attributes written from what the collection knows of an entry:
// browsers read them back on import.
using Attributes = QVector<QPair<QLatin1String, QString>>;

static QString storedTime(const VelBookmark &entry, const QString &key)
{
    const QString value = entry.metaDataItem(key);
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? VelNetscapeAttributes::seconds(seconds) : QString();
}

// The icon as stored, without the fallback to a MIME type's icon.
static QString storedIcon(const VelBookmark &entry)
{
    const QDomNode block = entry.metaData(DesktopBookmarkOwnerUri, false);
    for (QDomNode n = block.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeName() == QLatin1String("bookmark:icon"))
            return n.toElement().attribute(QStringLiteral("name"));
    }
    return entry.internalElement().attribute(QStringLiteral("icon"));
}

// Only an icon carried in the file itself is of use to another browser; it
// must stay one attribute value.
static bool isInlineIcon(const QString &icon)
{
    if (!icon.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : icon) {
        if (c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') || c.isSpace())
            return false;
    }
    return true;
}

static Attributes ownAttributes(const VelBookmark &entry, bool folder)
{
    Attributes own;
    const QString added = storedTime(entry, VelEntryFields::timeAdded);
    if (!added.isEmpty())
        own.append(qMakePair(QLatin1String("ADD_DATE"), added));
    // A folder's too: an import keeps its times only as metadata.
    const QString visited = storedTime(entry, VelEntryFields::timeVisited);
    if (!visited.isEmpty())
        own.append(qMakePair(QLatin1String("LAST_VISIT"), visited));
    const QString modified = storedTime(entry, VelEntryFields::timeModified);
    if (!modified.isEmpty())
        own.append(qMakePair(QLatin1String("LAST_MODIFIED"), modified));
    if (folder) {
        if (entry.toGroup().isToolbarGroup())
            own.append(qMakePair(QLatin1String("PERSONAL_TOOLBAR_FOLDER"), QStringLiteral("true")));
        return own;
    }
    const QString keyword = entry.metaDataItem(VelEntryFields::keyword);
    if (!keyword.isEmpty())
        own.append(qMakePair(QLatin1String("SHORTCUTURL"), keyword));
    const QStringList tags = VelEntryFields::tags(entry);
    if (!tags.isEmpty())
        own.append(qMakePair(QLatin1String("TAGS"), tags.join(QLatin1Char(','))));
    const QString icon = storedIcon(entry);
    if (isInlineIcon(icon))
        own.append(qMakePair(QLatin1String("ICON"), icon));
    return own;
}

// The stored extra attributes and the entry's own, each attribute once: what
// the collection knows now wins over what an import once stored. Stored text
// is written as it stands only when it is a plain attribute list: nothing
// that could end the tag, open other markup or add an event handler, so a
// collection read from elsewhere cannot plant script in an exported page.
// Stored text is written unchanged; text put together here begins with a
// space when spaced is true.
static QString attributeText(const VelBookmark &entry, bool folder, bool spaced)
{
    const QDomElement element = entry.internalElement();
    QString info = element.attribute(QStringLiteral("netscapeinfo"));
    const Attributes own = ownAttributes(entry, folder);
    QVector<VelNetscapeAttributes::Attribute> stored;
    if (!info.isEmpty() && !VelNetscapeAttributes::split(info, &stored)) {
        qCWarning(VELBOOKMARKS_LOG) << "Not exporting the extra attributes of" << element.tagName()
                                    << "that are no plain attribute list:" << info;
        stored.clear();
    } else if (own.isEmpty() && !folder) {
        return info;
    }
    auto isOwn = [&](const QStringRef &name) {
        // The exporter alone says which folder is the toolbar's.
        if (folder
            && name.compare(QLatin1String("PERSONAL_TOOLBAR_FOLDER"), Qt::CaseInsensitive) == 0)
            return true;
        for (const auto &attribute : own) {
            if (name.compare(attribute.first, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    bool dropped = false;
    for (const auto &attribute : qAsConst(stored))
        dropped = dropped || isOwn(attribute.name);
    if (own.isEmpty() && !dropped)
        return stored.isEmpty() ? QString() : info;
    QStringList parts;
    for (const auto &attribute : own)
        parts << attribute.first + QLatin1String("=\"") + attribute.second.toHtmlEscaped()
                + QLatin1Char('"');
    for (const auto &attribute : qAsConst(stored)) {
        if (!isOwn(attribute.name))
            parts << attribute.raw.toString();
    }
    return (spaced ? QStringLiteral(" ") : QString()) + parts.join(QLatin1Char(' '));
}

// A description line; the description holds no line feeds.
static QString descriptionLine(const VelBookmark &entry)
{
    const QString description = entry.description();
    return description.isEmpty()
        ? QString()
        : QLatin1String("<DD>") + description.toHtmlEscaped() + QLatin1Char('\n');
}

// Copies what the replaced file held, still open as old, to backupPath, which
// is created anew and never written through: nothing is lost when it fails.
static VelError keepReplacedFile(QFile &old, const QString &backupPath)
{
    QFile copy(backupPath);
    VelError error;
    if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The copy holds what the file held: the same access rights.
        copy.setPermissions(old.permissions());
        const QByteArray bytes = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            error = VelError::fromFile(old, VelError::ReadError);
        } else {
            errno = 0;
            if (copy.write(bytes) == bytes.size() && copy.flush()
                && copy.error() == QFileDevice::NoError)
                return VelError();
            // A write cut short, as on a full disk, leaves the file without
            // an error: the failing call's errno tells why.
            const int errnum = errno;
            error = VelError::fromFile(copy, VelError::WriteError);
            if (errnum != 0 && (!error.isError() || error.code() == VelError::WriteError))
                error = VelError::fromErrno(errnum, VelError::WriteError);
        }
        copy.remove();
    } else {
        error = VelError::fromFile(copy, VelError::WriteError);
    }
    qCWarning(VELBOOKMARKS_LOG) << "Could not keep a copy of" << old.fileName() << "as"
                                << backupPath;
    return error.isError() ? error : VelError(VelError::WriteError, QString());
}

VelNSBookmarkExporterImpl::VelNSBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
    , d(new VelNSBookmarkExporterImplPrivate)
{ }

VelNSBookmarkExporterImpl::~VelNSBookmarkExporterImpl() = default;

void VelNSBookmarkExporterImpl::setUtf8(bool utf8)
{
    d->utf8 = utf8;
}

void VelNSBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    const QString path = fileName();
    if (!QFile::exists(path)) {
        const QString text = QCoreApplication::translate("VelNSBookmarkImporterImpl",
            "Could not find %1. Netscape is probably not installed. Aborting the export.", "@info")
                                 .arg(path);
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (app && QThread::currentThread() == app->thread())
            QMessageBox::critical(nullptr,
                QCoreApplication::translate(
                    "VelNSBookmarkImporterImpl", "Netscape not found", "@title:window"),
                text);
        else
            qCCritical(VELBOOKMARKS_LOG) << text;
        setError(VelError::fromErrno(ENOENT, VelError::NotFoundError));
        return;
    }
    writeFile(parent);
}

bool VelNSBookmarkExporterImpl::writeFile(const VelBookmarkGroup &parent)
{
    const QString path = fileName();
    setError(VelError());
    d->backupError = VelError();
    const QFileInfo target(path);
    if (path.isEmpty() || (target.exists() && !target.isFile())) {
        qCCritical(VELBOOKMARKS_LOG).nospace() << "Can't write to file " << path;
        setError(VelError(
            path.isEmpty() ? VelError::NotFoundError : VelError::NotAFileError, QString()));
        return false;
    }
    // An earlier backup holds the oldest file and stays. Otherwise the file
    // being replaced is held open, so that its content can still be copied
    // once the new file is in place.
    const QString backupPath = path + QLatin1String(".beforeorv");
    const QFileInfo backup(backupPath);
    QFile old(path);
    const bool keepOld = target.exists() && !backup.exists() && !backup.isSymLink();
    if (keepOld && !old.open(QIODevice::ReadOnly)) {
        d->backupError = VelError::fromFile(old, VelError::ReadError);
        qCWarning(VELBOOKMARKS_LOG) << "Could not keep a copy of" << path << "as" << backupPath;
    }

    QTextCodec *codec = d->utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    const QString charset
        = d->utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(codec->name()).toUpper();
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec(codec);
    stream << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           << QCoreApplication::translate(
                  "VelNSBookmarkImporterImpl", "<!-- This file was generated by Tarn -->", "@info")
           << "\n"
           << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" << charset
           << "\">\n"
           << "<TITLE>"
           << QCoreApplication::translate("VelNSBookmarkImporterImpl", "Bookmarks", "@title")
           << "</TITLE>\n"
           << "<H1>"
           << QCoreApplication::translate("VelNSBookmarkImporterImpl", "Bookmarks", "@title")
           << "</H1>\n"
           << "<DL><p>\n"
           << folderAsString(parent) << "</DL><P>\n";
    stream.flush();
    const VelStatus written = VelFileWriter::replaceFile(path, bytes);
    if (!written) {
        qCCritical(VELBOOKMARKS_LOG).nospace() << "Can't write to file " << path;
        setError(written.error());
        return false;
    }
    if (old.isOpen())
        d->backupError = keepReplacedFile(old, backupPath);
    return true;
}

VelError VelNSBookmarkExporterImpl::backupError() const
{
    return d->backupError;
}

QString VelNSBookmarkExporterImpl::folderAsString(const VelBookmarkGroup &parent) const
{
    QString out;
    // Depth first with a stack of the folders being written, so that no
    // nesting depth can exhaust the call stack.
    QVector<VelBookmarkGroup> folders;
    VelBookmark entry = parent.first();
    VelBookmarkGroup current = parent;
    for (;;) {
        if (entry.isNull()) {
            if (folders.isEmpty())
                break;
            out += QLatin1String("</DL><P>\n");
            const VelBookmarkGroup done = current;
            current = folders.takeLast();
            entry = current.next(done);
            continue;
        }
        if (entry.isSeparator()) {
            out += QLatin1String("<HR>\n");
        } else if (entry.isGroup()) {
            const VelBookmarkGroup folder = entry.toGroup();
            // FOLDED first: the library's reader looks for it there.
            out += QLatin1String("<DT><H3 ")
                + (folder.isOpen() ? QString() : QStringLiteral("FOLDED "))
                + attributeText(folder, true, false) + QLatin1Char('>')
                + folder.fullText().toHtmlEscaped() + QLatin1String("</H3>\n")
                + descriptionLine(folder) + QLatin1String("<DL><P>\n");
            folders.append(current);
            current = folder;
            entry = folder.first();
            continue;
        } else {
            // HREF first: the library's reader takes the first quoted value.
            out += QLatin1String("<DT><A HREF=\"") + entry.urlText().toHtmlEscaped()
                + QLatin1Char('"') + attributeText(entry, false, true) + QLatin1Char('>')
                + entry.fullText().toHtmlEscaped() + QLatin1String("</A>\n")
                + descriptionLine(entry);
        }
        entry = current.next(entry);
    }
    return out;
}
