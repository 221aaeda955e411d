#include "veloperabookmarkexporterimpl.h"
#include "veloperabookmarkimporter_p.h"
#include "veloperabookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velfilewriter_p.h"
#include "velimportdialogs_p.h"
#include "vellinereader_p.h"
#include "velnetscapeattributes_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVector>

#include <cstring>

VelOperaBookmarkImporter::VelOperaBookmarkImporter(const QString &fileName, VelImportReport &report)
    : m_fileName(fileName)
    , m_report(report)
{ }

namespace {

// Opera's line break inside a value, which a title shows as a space.
const char operaLineBreak[] = "\x02\x02";

// Sets text to the UTF-8 bytes. An ASCII value (most of them) goes into the
// storage text already has, so that a hotlist costs no allocation per line.
void assignUtf8(QString &text, VelBytes bytes)
{
    for (int i = 0; i < bytes.size; ++i) {
        if (uchar(bytes.at(i)) >= 0x80) {
            text = QString::fromUtf8(bytes.data, bytes.size);
            return;
        }
    }
    text.resize(bytes.size);
    QChar *out = text.data();
    for (int i = 0; i < bytes.size; ++i)
        out[i] = QLatin1Char(bytes.at(i));
}

// Returns whether a line break became a space.
bool assignTitle(QString &text, VelBytes bytes)
{
    if (bytes.indexOf('\x02') < 0) {
        assignUtf8(text, bytes);
        return false;
    }
    const QByteArray lines = bytes.toByteArray().replace(operaLineBreak, " ");
    assignUtf8(text, VelBytes { lines.constData(), lines.size() });
    return lines.size() != bytes.size;
}

// The fields of a hotlist's entries that the collection does not keep, by
// name, counted without a text made per line: a hotlist repeats the same few
// keys in every record. A line without "=" counts under the empty name.
class DroppedFields
{
public:
    void add(VelBytes line)
    {
        const int equals = line.indexOf('=');
        const VelBytes key = line.left(equals < 0 ? 0 : equals);
        for (auto &field : m_fields) {
            if (field.first.size() == key.size
                && std::memcmp(field.first.constData(), key.data, size_t(key.size)) == 0) {
                ++field.second;
                return;
            }
        }
        m_fields.append(qMakePair(key.toByteArray(), 1));
    }

    void reportTo(VelImportReport &report) const
    {
        for (const auto &field : m_fields) {
            if (field.first.isEmpty())
                report.addDropped(QStringLiteral("line without a field"), field.second);
            else if (field.first == "ICONFILE")
                report.addDropped(QStringLiteral("icon"), field.second);
            else
                report.addDropped(
                    QStringLiteral("field ") + QString::fromUtf8(field.first), field.second);
        }
    }

private:
    QVector<QPair<QByteArray, int>> m_fields;
};

} // namespace

VelStatus VelOperaBookmarkImporter::parseBookmarks()
{
    QFile file;
    VelError opened;
    if (!VelLineReader::openForReading(&file, m_fileName, &opened))
        return opened;

    // Hotlists are UTF-8 whatever their options line says.
    VelLineReader lines(&file);
    enum Type { NoType, OtherType, Url, Folder, Separator };
    Type type = NoType;
    // Empty between records, with their storage kept for the next one.
    QString name;
    QString url;
    name.reserve(128);
    url.reserve(128);
    // The other fields the collection keeps, as Netscape attributes.
    QString info;

    // A record ends at an empty line; the end of the file ends one too, so
    // that a hotlist without a trailing empty line keeps its last entry.
    auto endRecord = [&] {
        if (type == NoType)
            return;
        const QString given = info.isEmpty() ? QString() : info;
        if (type == Url)
            Q_EMIT newBookmark(name, url, given);
        else if (type == Folder)
            Q_EMIT newFolder(name, false, given);
        else if (type == Separator)
            Q_EMIT newSeparator();
        type = NoType;
        name.truncate(0);
        url.truncate(0);
        info.truncate(0);
    };

    DroppedFields dropped;
    VelBytes line;
    bool hotlist = false;
    bool records = false;
    for (int lineNumber = 0; lines.readLine(&line); ++lineNumber) {
        // The two header lines are not interpreted, but the first tells a
        // hotlist from a file of another kind.
        if (lineNumber == 0)
            hotlist = line.trimmed().startsWith("Opera Hotlist");
        if (lineNumber < 2)
            continue;
        line = line.trimmed();
        if (line.isEmpty()) {
            endRecord();
        } else if (line == "-") {
            Q_EMIT endFolder();
        } else if (line.at(0) == '#') {
            records = true;
            const VelBytes kind = line.mid(1);
            // Opera spells it "SEPERATOR".
            type = kind == "URL"                             ? Url
                : kind == "FOLDER"                           ? Folder
                : kind == "SEPERATOR" || kind == "SEPARATOR" ? Separator
                                                             : OtherType;
            if (type == OtherType)
                m_report.addSkipped(QStringLiteral("unknown entry type"));
        } else if (type == OtherType) {
            // The fields of a record that is skipped as a whole.
        } else if (line.startsWith("NAME=")) {
            if (assignTitle(name, line.mid(5)))
                m_report.addChanged(QStringLiteral("line break in title made a space"));
        } else if (line.startsWith("URL=")) {
            assignUtf8(url, line.mid(4));
        } else if (line.startsWith("CREATED=")) {
            VelNetscapeAttributes::appendTime(
                info, QLatin1String("ADD_DATE"), line.mid(8).toByteArray().toLongLong());
        } else if (line.startsWith("VISITED=")) {
            VelNetscapeAttributes::appendTime(
                info, QLatin1String("LAST_VISIT"), line.mid(8).toByteArray().toLongLong());
        } else if (line.startsWith("DESCRIPTION=")) {
            const QByteArray text = line.mid(12).toByteArray().replace(operaLineBreak, "\n");
            VelNetscapeAttributes::appendText(
                info, QLatin1String("DESCRIPTION"), QString::fromUtf8(text));
        } else if (line.startsWith("SHORT NAME=")) {
            VelNetscapeAttributes::appendText(
                info, QLatin1String("SHORTCUTURL"), QString::fromUtf8(line.mid(11).toByteArray()));
        } else if (type != Separator) {
            // A separator holds nothing but its place; what else an entry
            // has is no field of a collection's.
            dropped.add(line);
        }
    }
    endRecord();
    dropped.reportTo(m_report);
    if (file.error() != QFileDevice::NoError)
        return VelError::fromFile(file, VelError::ReadError);
    if (!hotlist && !records)
        return VelError(VelError::FormatError,
            QCoreApplication::translate(
                "VelOperaBookmarkImporterImpl", "it is no bookmark file of Opera", "@info"));
    return VelStatus();
}

OperaExporter::OperaExporter()
    : m_stream(&m_output, QIODevice::WriteOnly)
{
    m_stream << "Opera Hotlist version 2.0\n"
             << "Options: encoding = utf8, version=3\n";
    m_stream.flush();
}

// A value on one line: a carriage return would end the line for the reader,
// as a line feed would (titles have theirs turned into spaces already).
static QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString OperaExporter::generate(const VelBookmarkGroup &parent)
{
    traverse(parent);
    m_stream.flush();
    return m_output;
}

void OperaExporter::visit(const VelBookmark &bookmark)
{
    m_stream << "#URL\n"
             << "\tNAME=" << oneLine(bookmark.fullText()) << '\n'
             << "\tURL=" << oneLine(bookmark.urlText()) << '\n'
             << '\n';
    m_stream.flush();
}

void OperaExporter::visitEnter(const VelBookmarkGroup &group)
{
    m_stream << "#FOLDER\n"
             << "\tNAME=" << oneLine(group.fullText()) << '\n'
             << '\n';
    m_stream.flush();
}

void OperaExporter::visitLeave(const VelBookmarkGroup &)
{
    m_stream << "-\n" << '\n';
    m_stream.flush();
}

VelOperaBookmarkImporterImpl::VelOperaBookmarkImporterImpl() = default;

void VelOperaBookmarkImporterImpl::parse()
{
    VelOperaBookmarkImporter importer(fileName(), reportToFill());
    setupSignalForwards(&importer, this);
    setError(importer.parseBookmarks().error());
}

QString VelOperaBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    const QString filter = forSaving ? QCoreApplication::translate("VelOperaBookmarkImporterImpl",
                               "Opera Bookmark Files (*.adr)", "@item:inlistbox")
                                     : QCoreApplication::translate("VelOperaBookmarkImporterImpl",
                                         "*.adr|Opera Bookmark Files (*.adr)", "@item:inlistbox");
    return VelImportDialogs::fileName(
        forSaving, QDir::homePath() + QLatin1String("/.opera"), filter);
}

VelOperaBookmarkExporterImpl::VelOperaBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{ }

void VelOperaBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    const QByteArray content = OperaExporter().generate(parent).toUtf8();
    const VelStatus written = VelFileWriter::replaceFile(fileName(), content);
    setError(written.error());
    if (!written)
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << fileName();
}
