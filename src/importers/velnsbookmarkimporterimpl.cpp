#include "velnsbookmarkimporterimpl.h"
#include "velmozillabookmarkimporterimpl.h"

#include "velcharsets.h"
#include "velimportdialogs_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <cstring>
#include <limits>

class VelNSBookmarkImporterImplPrivate
{
public:
    bool utf8;
};

namespace {

// A byte range of the current line; never owns its bytes.
struct Bytes
{
    const char *data;
    int size;

    bool isEmpty() const { return size == 0; }
    Bytes mid(int from) const { return from >= size ? Bytes{data + size, 0} : Bytes{data + from, size - from}; }
    Bytes left(int n) const { return Bytes{data, n < size ? n : size}; }
    int indexOf(char c, int from = 0) const
    {
        if (from >= size)
            return -1;
        const void *hit = std::memchr(data + from, c, size_t(size - from));
        return hit ? int(static_cast<const char *>(hit) - data) : -1;
    }
    bool contains(const char *needle) const
    {
        return QByteArray::fromRawData(data, size).contains(needle);
    }
    // Compares ASCII letters without regard to case; prefix is upper case.
    bool startsWithNoCase(const char *prefix) const
    {
        const int n = int(std::strlen(prefix));
        if (size < n)
            return false;
        for (int i = 0; i < n; ++i) {
            char c = data[i];
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c != prefix[i])
                return false;
        }
        return true;
    }
    bool startsWith(const char *prefix) const
    {
        const int n = int(std::strlen(prefix));
        return size >= n && std::memcmp(data, prefix, size_t(n)) == 0;
    }
    Bytes trimmed() const
    {
        auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        int begin = 0;
        int end = size;
        while (begin < end && space(data[begin]))
            ++begin;
        while (end > begin && space(data[end - 1]))
            --end;
        return Bytes{data + begin, end - begin};
    }
};

// Reads a device line by line, every line whole however long it is, through
// one buffer that grows to the longest line and is reused for every line.
class LineReader
{
public:
    explicit LineReader(QIODevice *device)
        : m_device(device)
        , m_buffer(16384, Qt::Uninitialized)
    {
    }

    bool readLine(Bytes *line)
    {
        int used = 0;
        for (;;) {
            const qint64 n = m_device->readLine(m_buffer.data() + used, m_buffer.size() - used);
            if (n <= 0)
                break;
            used += int(n);
            if (m_buffer.at(used - 1) == '\n')
                break;
            if (used < m_buffer.size() - 1)
                continue; // a short read (a pipe, say): the line goes on
            // The line is longer than the buffer; QIODevice::readLine keeps
            // one byte for a terminating zero.
            if (m_buffer.size() > (std::numeric_limits<int>::max() - 1) / 2)
                break;
            m_buffer.resize(m_buffer.size() * 2);
        }
        *line = Bytes{m_buffer.constData(), used};
        return used > 0;
    }

private:
    QIODevice *m_device;
    QByteArray m_buffer;
};

} // namespace

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(false)
{
}

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl(bool utf8)
    : d(new VelNSBookmarkImporterImplPrivate{utf8})
{
}

VelNSBookmarkImporterImpl::~VelNSBookmarkImporterImpl() = default;

QString VelNSBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    if (!d->utf8)
        return QDir::homePath() + QLatin1String("/.netscape/bookmarks.html");
    return VelImportDialogs::fileName(
        forSaving, QDir::homePath() + QLatin1String("/.mozilla"),
        forSaving ? QCoreApplication::translate("VelNSBookmarkImporterImpl", "HTML Files (*.html)",
                                                "@item:inlistbox")
                  : QCoreApplication::translate("VelNSBookmarkImporterImpl", "*.html|HTML Files (*.html)",
                                                "@item:inlistbox"));
}

void VelNSBookmarkImporterImpl::parse()
{
    QFile file(fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextCodec *codec = d->utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    auto decode = [codec](Bytes bytes) {
        return codec ? codec->toUnicode(bytes.data, bytes.size) : QString();
    };

    LineReader reader(&file);
    Bytes line{nullptr, 0};
    // The head, up to and including the line that opens the top-level list.
    bool inList = false;
    while (!inList && reader.readLine(&line))
        inList = line.contains("<DL>");

    while (inList && reader.readLine(&line)) {
        line = line.trimmed();
        if (line.startsWithNoCase("<HR>")) {
            emit newSeparator();
            line = line.mid(4).trimmed();
            if (line.isEmpty())
                continue;
        }
        if (line.startsWithNoCase("<DT><A HREF=") || line.startsWithNoCase("<DT><H3><A HREF=")) {
            const int open = line.indexOf('"');
            const int close = open < 0 ? -1 : line.indexOf('"', open + 1);
            if (close < 0)
                continue;
            const Bytes url{line.data + open + 1, close - open - 1};
            Bytes title{nullptr, 0};
            const int gt = line.indexOf('>', close + 1);
            if (gt >= 0) {
                const int lt = line.indexOf('<', gt + 1);
                title = line.mid(gt + 1);
                if (lt >= 0)
                    title = title.left(lt - gt - 1);
            }
            emit newBookmark(VelCharsets::resolveEntities(decode(title)), decode(url), QString());
        } else if (line.startsWithNoCase("<DT><H3")) {
            const int gt = line.indexOf('>', 7);
            Bytes name{nullptr, 0};
            if (gt >= 0) {
                const int lt = line.indexOf('<', gt + 1);
                name = line.mid(gt + 1);
                if (lt >= 0)
                    name = name.left(lt - gt - 1);
            }
            // The attribute text; for a tag without attributes, the rest of the line.
            const Bytes attributes = gt > 7 ? line.mid(8).left(gt - 8) : line.mid(8);
            const bool folded = attributes.startsWith("FOLDED");
            emit newFolder(VelCharsets::resolveEntities(decode(name)), !folded, QString());
        } else if (line.startsWithNoCase("</DL><P>")) {
            emit endFolder();
        }
    }
}

VelMozillaBookmarkImporterImpl::VelMozillaBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(true)
{
}

VelMozillaBookmarkImporterImpl::~VelMozillaBookmarkImporterImpl() = default;
