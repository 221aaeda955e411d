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
#include <QVarLengthArray>

#include <cstring>

VelOperaBookmarkImporter::VelOperaBookmarkImporter(
    VelBookmarkImporterBase *importer, const QString &fileName, VelImportReport &report)
    : m_importer(importer)
    , m_fileName(fileName)
    , m_report(report)
{ }

namespace {

// Opera's line break inside a value, which a title shows as a space.
const char operaLineBreak[] = "\x02\x02";

// Sets text to the UTF-8 bytes. An ASCII value (most of them) goes into the
// storage text already has, so that a hotlist costs no allocation per line.
void assignUtf8(QString &text, VelBytes bytes)
{
    // One pass without branches, so that the compiler can take many bytes
    // at a time.
    uchar high = 0;
    for (int i = 0; i < bytes.size; ++i)
        high |= uchar(bytes.at(i));
    if (high >= 0x80) {
        text = QString::fromUtf8(bytes.data, bytes.size);
        return;
    }
    text.truncate(0);
    text += QLatin1String(bytes.data, bytes.size);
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

// What the lines the collection does not keep held: an icon, another field
// by its name, or a line of no field at all. Counted by the key's bytes and
// told to the report once at the end: most records have such lines, and a
// name made and looked up for each would cost more than reading the rest.
class DroppedLines
{
public:
    void add(VelImportReport &report, VelBytes line)
    {
        const int equals = line.indexOf('=');
        const VelBytes key = equals < 0 ? line.left(0) : line.left(equals);
        const bool field = equals >= 0;
        for (Tally &tally : m_tallies) {
            if (tally.field == field && tally.key.size() == key.size
                && std::memcmp(tally.key.constData(), key.data, size_t(key.size)) == 0) {
                ++tally.count;
                return;
            }
        }
        const Tally tally { key.toByteArray(), field, 1 };
        // A file of ever new keys is told line by line, not searched through.
        if (m_tallies.size() < MaxTallies)
            m_tallies.append(tally);
        else
            tell(report, tally);
    }

    void report(VelImportReport &report) const
    {
        for (const Tally &tally : m_tallies)
            tell(report, tally);
    }

private:
    enum { MaxTallies = 32 };

    struct Tally
    {
        QByteArray key;
        bool field;
        int count;
    };
    static void tell(VelImportReport &report, const Tally &tally)
    {
        if (!tally.field)
            report.addDropped(QStringLiteral("line without a field"), tally.count);
        else if (tally.key == "ICONFILE")
            report.addDropped(QStringLiteral("icon"), tally.count);
        else
            report.addDropped(QStringLiteral("field ") + QString::fromUtf8(tally.key), tally.count);
    }

    QVarLengthArray<Tally, 8> m_tallies;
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
        // A reference: a copy would make info's storage shared, and the
        // truncate below would then allocate new storage for every record.
        static const QString none;
        const QString &given = info.isEmpty() ? none : info;
        if (type == Url)
            Q_EMIT m_importer->newBookmark(name, url, given);
        else if (type == Folder)
            Q_EMIT m_importer->newFolder(name, false, given);
        else if (type == Separator)
            Q_EMIT m_importer->newSeparator();
        type = NoType;
        name.truncate(0);
        url.truncate(0);
        info.truncate(0);
    };

    DroppedLines dropped;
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
            Q_EMIT m_importer->endFolder();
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
            const VelBytes time = line.mid(8);
            VelNetscapeAttributes::appendTime(
                info, QLatin1String("ADD_DATE"), time.data, time.size);
        } else if (line.startsWith("VISITED=")) {
            const VelBytes time = line.mid(8);
            VelNetscapeAttributes::appendTime(
                info, QLatin1String("LAST_VISIT"), time.data, time.size);
        } else if (line.startsWith("DESCRIPTION=")) {
            VelBytes text = line.mid(12);
            QByteArray lines;
            if (text.indexOf('\x02') >= 0) {
                lines = text.toByteArray().replace(operaLineBreak, "\n");
                text = VelBytes { lines.constData(), lines.size() };
            }
            VelNetscapeAttributes::appendUtf8Text(
                info, QLatin1String("DESCRIPTION"), text.data, text.size);
        } else if (line.startsWith("SHORT NAME=")) {
            const VelBytes keyword = line.mid(11);
            VelNetscapeAttributes::appendUtf8Text(
                info, QLatin1String("SHORTCUTURL"), keyword.data, keyword.size);
        } else if (type != Separator) {
            // A separator holds nothing but its place; what else an entry
            // has is no field of a collection's.
            dropped.add(m_report, line);
        }
    }
    endRecord();
    dropped.report(m_report);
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
    VelOperaBookmarkImporter importer(this, fileName(), reportToFill());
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
