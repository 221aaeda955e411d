#include "velnsbookmarkimporterimpl.h"
#include "velmozillabookmarkimporterimpl.h"

#include "velbookmarkimporterbase_p.h"
#include "velcharsets.h"
#include "velcharsets_p.h"
#include "velimportdialogs_p.h"
#include "vellinereader_p.h"
#include "velnetscapeattributes_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <memory>

class VelNSBookmarkImporterImplPrivate
{
public:
    bool utf8;
};

namespace {

// Lines a start tag may be wrapped over (Mozilla 1.x wrapped its attributes).
constexpr int MaxTagLines = 64;

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char toUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether the bytes at i are the tag "<name" as a whole name, in any letter
// case; name is upper case ("DL", "/DL").
bool tagAt(VelBytes text, int i, const char *name)
{
    if (i >= text.size || text.at(i) != '<')
        return false;
    int k = i + 1;
    for (const char *n = name; *n; ++n, ++k) {
        if (k >= text.size || toUpper(text.at(k)) != *n)
            return false;
    }
    return k >= text.size || !isAlnum(text.at(k));
}

// The name of the tag at i ('<'): an optional "/" and the letters and digits
// after it. tagAt(text, i, name) is whether it equals name, in any letter
// case.
VelBytes tagName(VelBytes text, int i)
{
    int k = i + 1;
    if (k < text.size && text.at(k) == '/')
        ++k;
    while (k < text.size && isAlnum(text.at(k)))
        ++k;
    return text.mid(i + 1, k - i - 1);
}

bool equalsNoCase(VelBytes text, const char *upper)
{
    const int n = int(std::strlen(upper));
    if (text.size != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (toUpper(text.at(i)) != upper[i])
            return false;
    }
    return true;
}

int indexOfNoCase(VelBytes text, const char *upper, int from = 0)
{
    const int n = int(std::strlen(upper));
    for (int i = from; i + n <= text.size; ++i) {
        if (equalsNoCase(text.mid(i, n), upper))
            return i;
    }
    return -1;
}

// Where the body starts in a line: at its first tag that opens a list or an
// entry; -1 when the line belongs to the head.
int bodyStart(VelBytes line)
{
    for (int i = line.indexOf('<'); i >= 0; i = line.indexOf('<', i + 1)) {
        if (tagAt(line, i, "DL") || tagAt(line, i, "DT") || tagAt(line, i, "HR"))
            return i;
    }
    return -1;
}

// The index after the tag that starts at i, or the end of the line.
int skipTag(VelBytes line, int i)
{
    const int gt = line.indexOf('>', i);
    return gt < 0 ? line.size : gt + 1;
}

// An attribute of a start tag other than its HREF: where its name and value
// are in the line, as offsets, since a line that is extended may move.
struct AttributeAt
{
    int name;
    int nameSize;
    int value;
    int valueSize;
};
using Attributes = QVarLengthArray<AttributeAt, 8>;

// Reads the attributes of a start tag from i (after its name) as HTML does,
// so that a ">" inside a quoted value does not end the tag. Returns the
// index of the ">" that ends it and sets href to the first HREF value; -1
// when the text ends first. With lenient, the end of the text ends the tag
// and an unclosed quoted value. others, when given, gets the other
// attributes.
int scanAttributes(VelBytes text, int i, VelBytes *href, bool lenient, Attributes *others = nullptr)
{
    *href = VelBytes();
    if (others)
        others->clear();
    bool haveHref = false;
    const int n = text.size;
    const int incomplete = lenient ? n : -1;
    for (;;) {
        while (i < n && (VelBytes::isSpace(text.at(i)) || text.at(i) == '/'))
            ++i;
        if (i >= n)
            return incomplete;
        if (text.at(i) == '>')
            return i;
        const int nameStart = i;
        while (i < n && !VelBytes::isSpace(text.at(i)) && text.at(i) != '/' && text.at(i) != '>'
            && !(text.at(i) == '=' && i > nameStart))
            ++i;
        const VelBytes name = text.mid(nameStart, i - nameStart);
        while (i < n && VelBytes::isSpace(text.at(i)))
            ++i;
        VelBytes value { text.data + i, 0 };
        if (i < n && text.at(i) == '=') {
            ++i;
            while (i < n && VelBytes::isSpace(text.at(i)))
                ++i;
            if (i >= n)
                return incomplete;
            const char quote = text.at(i);
            if (quote == '"' || quote == '\'') {
                int close = text.indexOf(quote, i + 1);
                if (close < 0) {
                    if (!lenient)
                        return -1;
                    close = n;
                }
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const int valueStart = i;
                while (i < n && !VelBytes::isSpace(text.at(i)) && text.at(i) != '>')
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        if (!haveHref && equalsNoCase(name, "HREF")) {
            *href = value;
            haveHref = true;
        } else if (others) {
            others->append(
                { int(name.data - text.data), name.size, int(value.data - text.data), value.size });
        }
    }
}

// The charset a head line declares in a META tag, or an empty label.
QByteArray declaredCharset(VelBytes line)
{
    if (indexOfNoCase(line, "<META") < 0)
        return QByteArray();
    for (int at = indexOfNoCase(line, "CHARSET"); at >= 0;
         at = indexOfNoCase(line, "CHARSET", at + 1)) {
        int i = at + 7;
        while (i < line.size && VelBytes::isSpace(line.at(i)))
            ++i;
        if (i >= line.size || line.at(i) != '=')
            continue;
        ++i;
        while (i < line.size
            && (VelBytes::isSpace(line.at(i)) || line.at(i) == '"' || line.at(i) == '\''))
            ++i;
        const int begin = i;
        while (i < line.size && !VelBytes::isSpace(line.at(i)) && line.at(i) != '"'
            && line.at(i) != '\'' && line.at(i) != ';' && line.at(i) != '>')
            ++i;
        if (i > begin)
            return line.mid(begin, i - begin).toByteArray().toLower();
    }
    return QByteArray();
}

// How the bytes of titles and URLs become text.
class Decoder
{
public:
    enum Mode { Undecided, Utf8, Windows1252, Codec, EachText };

    Mode mode = Undecided;
    QTextCodec *codec = nullptr;

    // Takes a label as the web reads it: the Latin-1 labels mean
    // windows-1252, and a UTF-16 label in a file whose tags read as ASCII
    // means UTF-8. False for a label of no known encoding.
    bool setLabel(const QByteArray &label)
    {
        static const char *const windows1252[] = { "windows-1252", "x-cp1252", "cp1252",
            "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "latin1", "l1",
            "cp819", "ibm819", "iso-ir-100", "csisolatin1", "us-ascii", "ascii", "ansi_x3.4-1968",
            "iso-ir-6", "iso646-us", "us", "ibm367", "cp367", "csascii" };
        for (const char *name : windows1252) {
            if (label == name) {
                mode = Windows1252;
                return true;
            }
        }
        if (label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8"
            || label.startsWith("utf-16")) {
            mode = Utf8;
            return true;
        }
        if (QTextCodec *found = QTextCodec::codecForName(label)) {
            // UTF-32 is no encoding of the web: the label is ignored.
            if (found->mibEnum() >= 1017 && found->mibEnum() <= 1019)
                return false;
            if (found->mibEnum() == 106 || found->mibEnum() == 1013 || found->mibEnum() == 1014
                || found->mibEnum() == 1015) {
                mode = Utf8;
            } else {
                mode = Codec;
                codec = found;
            }
            return true;
        }
        return false;
    }

    QString operator()(VelBytes bytes) const
    {
        switch (mode) {
        case Windows1252:
            return VelCharsets::fromWindows1252(bytes.data, bytes.size);
        case Codec:
            return codec->toUnicode(bytes.data, bytes.size);
        case EachText:
            if (!VelCharsets::isValidUtf8(bytes.data, bytes.size))
                return VelCharsets::fromWindows1252(bytes.data, bytes.size);
            break;
        case Undecided:
        case Utf8:
            break;
        }
        return QString::fromUtf8(bytes.data, bytes.size);
    }
};

// Whether the rest of device, from its position on, is valid UTF-8. Leaves
// the position where it was; false when the device cannot go back there.
bool restIsUtf8(QIODevice *device, qint64 from, bool *valid)
{
    const qint64 resume = device->pos();
    if (device->isSequential() || !device->seek(from))
        return false;
    // A line end is ASCII, so no sequence can span two lines.
    VelLineReader lines(device);
    VelBytes line;
    *valid = true;
    while (*valid && lines.readLine(&line))
        *valid = VelCharsets::isValidUtf8(line.data, line.size);
    return device->seek(resume);
}

// A UTF-16 file read as UTF-8, block by block: tags and line ends are two
// bytes wide in it, and the reader splits bytes.
class Utf16AsUtf8 : public QIODevice
{
public:
    Utf16AsUtf8(QIODevice *source, const char *codec)
        : m_source(source)
        , m_decoder(QTextCodec::codecForName(codec)->makeDecoder())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        while (m_pending.size() - m_taken == 0) {
            const QByteArray block = m_source->read(VelLineReader::DefaultBlockSize);
            if (block.isEmpty())
                return 0;
            m_pending = m_decoder->toUnicode(block).toUtf8();
            m_taken = 0;
        }
        const qint64 n = std::min<qint64>(maxSize, m_pending.size() - m_taken);
        std::memcpy(data, m_pending.constData() + m_taken, size_t(n));
        m_taken += int(n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    std::unique_ptr<QTextDecoder> m_decoder;
    QByteArray m_pending;
    int m_taken = 0;
};

// Reads the file's lines; a line may carry several entries one after the
// other, and a start tag may go on over the following lines.
class NetscapeReader
{
public:
    NetscapeReader(VelNSBookmarkImporterImpl *importer, VelImportReport &report, QIODevice *device)
        : m_importer(importer)
        , m_report(report)
        , m_device(device)
        , m_lines(device)
    { }

    void read(bool utf8, Decoder::Mode declared)
    {
        const qint64 start = m_device->pos();
        m_decode.mode = declared;
        // The head: up to the first line that opens a list or an entry.
        VelBytes line;
        int body = -1;
        while (body < 0 && m_lines.readLine(&line)) {
            body = bodyStart(line);
            if (m_decode.mode == Decoder::Undecided)
                m_decode.setLabel(declaredCharset(body < 0 ? line : line.left(body)));
        }
        if (body < 0)
            return;
        if (m_decode.mode == Decoder::Undecided && utf8) {
            m_decode.mode = Decoder::Utf8;
        } else if (m_decode.mode == Decoder::Undecided) {
            // Netscape wrote the system's code page; a UTF-8 file is UTF-8
            // throughout. The whole file decides, unless it is a pipe.
            bool valid = true;
            if (!restIsUtf8(m_device, start, &valid))
                m_decode.mode = Decoder::EachText;
            else
                m_decode.mode = valid ? Decoder::Utf8 : Decoder::Windows1252;
            m_report.addChanged(QStringLiteral("encoding guessed"));
        }
        readItems(line, body);
        while (m_lines.readLine(&line)) {
            if (m_inDescription && !line.trimmed().startsWith("<")) {
                // A description goes on over the lines that start no tag.
                m_description += QLatin1Char('\n') + descriptionText(line);
                continue;
            }
            m_inDescription = false;
            readItems(line, 0);
        }
        flush();
    }

private:
    // Reads the entries of a line from i on, up to the first thing that is
    // none (a description, text, another tag).
    void readItems(VelBytes &line, int i)
    {
        // After <DT>: a heading or a link follows, perhaps on the next line.
        bool entry = m_entryOpen;
        m_entryOpen = false;
        for (;;) {
            while (i < line.size && VelBytes::isSpace(line.at(i)))
                ++i;
            if (i >= line.size) {
                m_entryOpen = entry;
                return;
            }
            if (line.at(i) != '<')
                return;
            // Each tag is named once; most lines have several.
            const VelBytes tag = tagName(line, i);
            auto is = [&tag](const char *name) { return equalsNoCase(tag, name); };
            if (is("DD")) {
                // The description of the entry before: the rest of the line
                // and the lines after it up to the next tag.
                if (m_pending.kind != Pending::None) {
                    m_description = descriptionText(line.mid(skipTag(line, i)));
                    m_inDescription = true;
                }
                return;
            }
            if (!is("/A") && !is("/H3") && !is("/DT") && !is("P") && !is("/P"))
                flush();
            if (is("DT")) {
                entry = true;
                i = skipTag(line, i);
                continue;
            }
            if (is("A") && entry) {
                i = readAnchor(line, i);
            } else if (is("H3") && entry) {
                i = readHeading(line, i);
            } else if (is("HR")) {
                Q_EMIT m_importer->newSeparator();
                i = skipTag(line, i);
            } else if (is("/DL")) {
                Q_EMIT m_importer->endFolder();
                i = skipTag(line, i);
            } else if (is("DL") || is("P") || is("/P") || is("/A") || is("/H3") || is("/DT")) {
                i = skipTag(line, i);
            } else {
                return;
            }
            entry = false;
        }
    }

    // The end of the start tag whose attributes begin at from: its ">", or
    // -1. A tag not closed on its line goes on over the next lines, until
    // one of them starts with a tag of its own.
    int startTagEnd(VelBytes &line, int from, VelBytes *href)
    {
        int end = scanAttributes(line, from, href, false, &m_attributes);
        for (int joined = 1; end < 0 && joined < MaxTagLines; ++joined) {
            const int before = line.size;
            if (!m_lines.extendLine(&line))
                break;
            if (line.mid(before).trimmed().startsWith("<")) {
                m_lines.retractLine();
                line.size = before;
                break;
            }
            end = scanAttributes(line, from, href, false, &m_attributes);
        }
        if (end < 0) {
            // Never closed: the first ">" ends it, and a quoted value that
            // is not closed before it ends there.
            end = line.indexOf('>', from);
            scanAttributes(line.left(end < 0 ? line.size : end), from, href, true, &m_attributes);
        }
        return end;
    }

    // The text after a tag up to the next tag, or to the end of the line.
    static VelBytes textAfter(VelBytes line, int tagEnd, int *next)
    {
        if (tagEnd < 0) {
            *next = line.size;
            return VelBytes();
        }
        const int lt = line.indexOf('<', tagEnd + 1);
        *next = lt < 0 ? line.size : lt;
        VelBytes text = line.mid(tagEnd + 1, *next - tagEnd - 1);
        if (lt < 0) {
            while (text.size > 0 && VelBytes::isSpace(text.at(text.size - 1)))
                --text.size;
        }
        return text;
    }

    int readAnchor(VelBytes &line, int i)
    {
        VelBytes href;
        const int end = startTagEnd(line, i + 2, &href);
        int next = 0;
        const VelBytes title = textAfter(line, end, &next);
        if (href.data) {
            m_pending.kind = Pending::Bookmark;
            m_pending.title = VelCharsets::resolveEntities(m_decode(title));
            m_pending.url = VelCharsets::resolveAttributeEntities(m_decode(href));
            m_pending.info = fields(line, false);
        } else {
            m_report.addSkipped(QStringLiteral("no URL"));
        }
        return next;
    }

    // The text of a description line, its references resolved.
    QString descriptionText(VelBytes text) const
    {
        return VelCharsets::resolveEntities(m_decode(text.trimmed()));
    }

    // The attributes of the tag read last (m_attributes, in line) that the
    // collection keeps, as the additional info of its event.
    QString fields(VelBytes line, bool folder) const
    {
        QString info;
        for (const AttributeAt &at : m_attributes) {
            const VelBytes name { line.data + at.name, at.nameSize };
            const VelBytes value { line.data + at.value, at.valueSize };
            field(info, name, value, folder);
        }
        return info;
    }

    void field(QString &info, VelBytes name, VelBytes value, bool folder) const
    {
        static const char *const times[] = { "ADD_DATE", "LAST_VISIT", "LAST_MODIFIED" };
        for (const char *time : times) {
            if (equalsNoCase(name, time)) {
                VelNetscapeAttributes::appendTime(
                    info, QLatin1String(time), value.data, value.size);
                return;
            }
        }
        static const char *const texts[] = { "TAGS", "SHORTCUTURL" };
        for (const char *text : texts) {
            if (!folder && equalsNoCase(name, text)) {
                VelNetscapeAttributes::appendText(info, QLatin1String(text),
                    VelCharsets::resolveAttributeEntities(m_decode(value)));
                return;
            }
        }
        if (folder && equalsNoCase(name, "PERSONAL_TOOLBAR_FOLDER")) {
            if (equalsNoCase(value, "TRUE"))
                info += VelNetscapeAttributes::attribute(
                    QLatin1String("PERSONAL_TOOLBAR_FOLDER"), QStringLiteral("true"));
        } else if (equalsNoCase(name, "ICON") || equalsNoCase(name, "ICON_URI")) {
            m_report.addDropped(QStringLiteral("icon"));
        } else if (!(folder && equalsNoCase(name, "FOLDED"))) {
            m_report.addDropped(
                QStringLiteral("attribute ") + QString::fromLatin1(name.toByteArray()).toUpper());
        }
    }

    // Sends the entry read last, now that no description can follow.
    void flush()
    {
        m_inDescription = false;
        if (m_pending.kind == Pending::None)
            return;
        VelNetscapeAttributes::appendText(
            m_pending.info, QLatin1String("DESCRIPTION"), m_description.trimmed());
        const QString info = m_pending.info.isEmpty() ? QString() : m_pending.info;
        if (m_pending.kind == Pending::Bookmark)
            Q_EMIT m_importer->newBookmark(m_pending.title, m_pending.url, info);
        else
            Q_EMIT m_importer->newFolder(m_pending.title, m_pending.open, info);
        m_pending = Pending();
        m_description.clear();
    }

    int readHeading(VelBytes &line, int i)
    {
        VelBytes href;
        const int end = startTagEnd(line, i + 3, &href);
        // A link inside the heading is a bookmark, not a folder.
        if (end >= 0 && tagAt(line, end + 1, "A"))
            return readAnchor(line, end + 1);
        // The attribute text; for a tag without attributes, the rest of the line.
        const VelBytes attributes = end > i + 3 ? line.mid(i + 4, end - i - 4) : line.mid(i + 4);
        const bool folded = attributes.startsWith("FOLDED");
        int next = 0;
        const VelBytes name = textAfter(line, end, &next);
        m_pending.kind = Pending::Folder;
        m_pending.title = VelCharsets::resolveEntities(m_decode(name));
        m_pending.open = !folded;
        m_pending.info = fields(line, true);
        return next;
    }

    VelNSBookmarkImporterImpl *m_importer;
    VelImportReport &m_report;
    QIODevice *m_device;
    VelLineReader m_lines;
    Decoder m_decode;
    // The attributes of the start tag read last, besides its HREF.
    Attributes m_attributes;
    // A <DT> ended its line: its entry starts the next one.
    bool m_entryOpen = false;
    // The entry read last, sent once it is clear whether a description
    // (<DD>) follows it.
    struct Pending
    {
        enum Kind { None, Bookmark, Folder } kind = None;
        QString title;
        QString url;
        QString info;
        bool open = false;
    } m_pending;
    QString m_description;
    bool m_inDescription = false;
};

} // namespace

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(false)
{ }

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl(bool utf8)
    : d(new VelNSBookmarkImporterImplPrivate { utf8 })
{ }

VelNSBookmarkImporterImpl::~VelNSBookmarkImporterImpl() = default;

QString VelNSBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    if (!d->utf8)
        return QDir::homePath() + QLatin1String("/.netscape/bookmarks.html");
    return VelImportDialogs::fileName(forSaving, QDir::homePath() + QLatin1String("/.mozilla"),
        forSaving ? QCoreApplication::translate(
            "VelNSBookmarkImporterImpl", "HTML Files (*.html)", "@item:inlistbox")
                  : QCoreApplication::translate("VelNSBookmarkImporterImpl",
                      "*.html|HTML Files (*.html)", "@item:inlistbox"));
}

void VelNSBookmarkImporterImpl::parse()
{
    // The builders connected may build on other threads until it goes.
    VelImportParseScope scope(this);
    setError(VelError());
    QFile file;
    VelError opened;
    if (!VelLineReader::openForReading(&file, fileName(), &opened)) {
        setError(opened);
        return;
    }
    char bom[3] = { 0, 0, 0 };
    const qint64 bomSize = file.peek(bom, 3);
    Decoder::Mode declared = Decoder::Undecided;
    if (bomSize == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0) {
        declared = Decoder::Utf8;
        file.read(bom, 3);
    } else if (bomSize >= 2
        && (std::memcmp(bom, "\xFF\xFE", 2) == 0 || std::memcmp(bom, "\xFE\xFF", 2) == 0)) {
        const bool littleEndian = bom[0] == '\xFF';
        file.read(bom, 2);
        Utf16AsUtf8 text(&file, littleEndian ? "UTF-16LE" : "UTF-16BE");
        NetscapeReader(this, reportToFill(), &text).read(true, Decoder::Utf8);
        return;
    }
    NetscapeReader(this, reportToFill(), &file).read(d->utf8, declared);
}

VelMozillaBookmarkImporterImpl::VelMozillaBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(true)
{ }

VelMozillaBookmarkImporterImpl::~VelMozillaBookmarkImporterImpl() = default;
