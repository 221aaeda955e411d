#include "velnsbookmarkexporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velfilewriter_p.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QVector>

class VelNSBookmarkExporterImplPrivate
{
public:
    bool utf8 = false;
};

// The exporter's texts share the importer's translation context; written out
// at each use so that lupdate finds them.

static bool endsUnquotedValue(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
        || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('`');
}

// Stored extra attributes are written as they stand only when they are a
// plain attribute list: nothing that could end the tag, open other markup or
// add an event handler, so a collection read from elsewhere cannot plant
// script in an exported page.
static bool isPlainAttributeList(const QString &text)
{
    const int n = text.size();
    int i = 0;
    for (;;) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i == n)
            return true;
        const int nameStart = i;
        while (i < n && !endsUnquotedValue(text.at(i)) && text.at(i) != QLatin1Char('/'))
            ++i;
        if (i == nameStart
            || text.midRef(nameStart, 2).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
            return false;
        int j = i;
        while (j < n && text.at(j).isSpace())
            ++j;
        if (j < n && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && text.at(j).isSpace())
                ++j;
            if (j == n)
                return false;
            const QChar quote = text.at(j);
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const int close = text.indexOf(quote, j + 1);
                if (close < 0)
                    return false;
                const QStringRef value = text.midRef(j + 1, close - j - 1);
                if (value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('>')))
                    return false;
                i = close + 1;
            } else {
                while (j < n && !endsUnquotedValue(text.at(j)))
                    ++j;
                i = j;
            }
        }
        if (i < n && !text.at(i).isSpace())
            return false;
    }
}

static QString extraAttributes(const QDomElement &element)
{
    QString info = element.attribute(QStringLiteral("netscapeinfo"));
    if (info.isEmpty() || isPlainAttributeList(info))
        return info;
    qCWarning(VELBOOKMARKS_LOG) << "Not exporting the extra attributes of" << element.tagName()
                                << "that are no plain attribute list:" << info;
    return QString();
}

// Copies what the replaced file held, still open as old, to backupPath, which
// is created anew and never written through: nothing is lost when it fails.
static void keepReplacedFile(QFile &old, const QString &backupPath)
{
    QFile copy(backupPath);
    if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The copy holds what the file held: the same access rights.
        copy.setPermissions(old.permissions());
        const QByteArray bytes = old.readAll();
        if (old.error() == QFileDevice::NoError && copy.write(bytes) == bytes.size()
            && copy.flush() && copy.error() == QFileDevice::NoError)
            return;
        copy.remove();
    }
    qCWarning(VELBOOKMARKS_LOG) << "Could not keep a copy of" << old.fileName() << "as"
                                << backupPath;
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
        return;
    }
    if (!QFileInfo(path).isFile()) {
        qCCritical(VELBOOKMARKS_LOG).nospace() << "Can't write to file " << path;
        return;
    }
    // An earlier backup holds the oldest file and stays. Otherwise the file
    // being replaced is held open, so that its content can still be copied
    // once the new file is in place.
    const QString backupPath = path + QLatin1String(".beforeorv");
    const QFileInfo backup(backupPath);
    QFile old(path);
    const bool keepOld = !backup.exists() && !backup.isSymLink();
    if (keepOld && !old.open(QIODevice::ReadOnly))
        qCWarning(VELBOOKMARKS_LOG) << "Could not keep a copy of" << path << "as" << backupPath;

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
    QString reason;
    if (!VelFileWriter::replaceContent(path, bytes, &reason)) {
        qCCritical(VELBOOKMARKS_LOG).nospace() << "Can't write to file " << path;
        return;
    }
    if (old.isOpen())
        keepReplacedFile(old, backupPath);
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
        const QDomElement element = entry.internalElement();
        if (entry.isSeparator()) {
            out += QLatin1String("<HR>\n");
        } else if (entry.isGroup()) {
            const VelBookmarkGroup folder = entry.toGroup();
            out += QLatin1String("<DT><H3 ")
                + (folder.isOpen() ? QString() : QStringLiteral("FOLDED "))
                + extraAttributes(element) + QLatin1Char('>') + folder.fullText().toHtmlEscaped()
                + QLatin1String("</H3>\n<DL><P>\n");
            folders.append(current);
            current = folder;
            entry = folder.first();
            continue;
        } else {
            out += QLatin1String("<DT><A HREF=\"") + entry.url().toString() + QLatin1Char('"')
                + extraAttributes(element) + QLatin1Char('>') + entry.fullText().toHtmlEscaped()
                + QLatin1String("</A>\n");
        }
        entry = current.next(entry);
    }
    return out;
}
