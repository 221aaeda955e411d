#ifndef VELLINEREADER_P_H
#define VELLINEREADER_P_H

#include <velbookmarksglobal_p.h>
#include <velerror.h>

#include <QByteArray>

#include <cstring>

class QFile;
class QIODevice;
class QString;

// A byte range of a line, or of part of one; never owns its bytes.
struct VELBOOKMARKS_AUTOTEST_EXPORT VelBytes
{
    const char *data = nullptr;
    int size = 0;

    bool isEmpty() const { return size == 0; }
    char at(int i) const { return data[i]; }
    VelBytes mid(int from) const
    {
        return from >= size ? VelBytes { data + size, 0 } : VelBytes { data + from, size - from };
    }
    VelBytes mid(int from, int n) const { return mid(from).left(n); }
    VelBytes left(int n) const { return VelBytes { data, n < size ? (n < 0 ? 0 : n) : size }; }
    int indexOf(char c, int from = 0) const
    {
        if (from >= size)
            return -1;
        const void *hit = std::memchr(data + from, c, size_t(size - from));
        return hit ? int(static_cast<const char *>(hit) - data) : -1;
    }
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    VelBytes trimmed() const
    {
        int begin = 0;
        int end = size;
        while (begin < end && isSpace(data[begin]))
            ++begin;
        while (end > begin && isSpace(data[end - 1]))
            --end;
        return VelBytes { data + begin, end - begin };
    }
    bool startsWith(const char *prefix) const
    {
        const int n = int(std::strlen(prefix));
        return size >= n && std::memcmp(data, prefix, size_t(n)) == 0;
    }
    bool operator==(const char *text) const
    {
        return size == int(std::strlen(text)) && std::memcmp(data, text, size_t(size)) == 0;
    }
    QByteArray toByteArray() const { return QByteArray(data, size); }
    // The bytes as a decimal number, read as QByteArray::toLongLong reads
    // them (white space around it, a sign), without copying them: 0 when
    // they are none or it does not fit.
    qint64 toLongLong() const;
};

// Reads a device line by line in large blocks, through one buffer that is
// reused for every line and grows only for a line longer than a block. Lines
// end at LF, CRLF or a bare CR; the last one needs no line end. Every line
// comes whole, however long it is, as a range inside the buffer: it stays
// valid until the next call.
class VELBOOKMARKS_AUTOTEST_EXPORT VelLineReader
{
public:
    enum { DefaultBlockSize = 1 << 20 };

    explicit VelLineReader(QIODevice *device, int blockSize = DefaultBlockSize);

    // Opens path for reading into file if it is a regular file (a FIFO or a
    // device would block the reader or never end), without QIODevice's
    // buffer: the reader's blocks need no second copy, and the buffer's
    // allocation for every block costs much once the heap holds a
    // collection's many small nodes. Something at path that cannot be read
    // is logged; nothing there is not. error, when given, says why it failed.
    static bool openForReading(QFile *file, const QString &path, VelError *error = nullptr);

    // The next line, without its line end; false at the end of the input.
    bool readLine(VelBytes *line)
    {
        m_keep = m_lineStart = m_lastPos = m_pos;
        // Most lines: no CR left in the buffer, and an LF in it.
        if (!m_cr.hit && m_cr.at >= m_end) {
            const char *start = m_buffer.constData() + m_pos;
            if (const void *lf = std::memchr(start, '\n', size_t(m_end - m_pos))) {
                line->data = start;
                line->size = int(static_cast<const char *>(lf) - start);
                m_pos += line->size + 1;
                return true;
            }
        }
        return readLineSlowly(line);
    }

    // Extends the line that readLine gave last through the following line,
    // the line end between them kept; false (and line unchanged) at the end
    // of the input. The extended line starts where it did.
    bool extendLine(VelBytes *line);

    // Undoes the last extendLine: the line it took comes again from the next
    // readLine.
    void retractLine();

private:
    // The first c at or after from, remembered between calls so that no
    // byte is searched twice for the same character.
    struct Scan
    {
        int at = 0;
        bool hit = false;
    };
    int find(char c, int from, Scan &scan);
    bool readLineSlowly(VelBytes *line);
    // Reads more of the device; bytes from m_keep on stay. False at the end
    // of the input, or when the buffer cannot grow any more.
    bool fill();
    // Finds the end of the line that starts at m_pos and moves past it.
    bool nextLine(int *lineEnd);

    QIODevice *m_device;
    QByteArray m_buffer;
    int m_keep = 0; // bytes before it may be dropped
    int m_lineStart = 0; // the line readLine gave last
    int m_pos = 0; // the next line starts here
    int m_lastPos = 0; // m_pos before the last extendLine
    int m_end = 0; // bytes read so far
    bool m_atEnd = false;
    Scan m_lf;
    Scan m_cr;
};

#endif
