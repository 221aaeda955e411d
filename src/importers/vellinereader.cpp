#include "vellinereader_p.h"

#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <limits>

qint64 VelBytes::toLongLong() const
{
    const VelBytes text = trimmed();
    int i = 0;
    const bool negative = text.size > 0 && text.at(0) == '-';
    if (text.size > 0 && (text.at(0) == '-' || text.at(0) == '+'))
        ++i;
    if (i == text.size)
        return 0;
    // The magnitude, up to 2^63 for the lowest negative number.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < text.size; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return 0;
        const quint64 digit = quint64(c - '0');
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

VelLineReader::VelLineReader(QIODevice *device, int blockSize)
    : m_device(device)
{
    // A small file needs no block of full size: favorites directories hold
    // thousands of shortcut files of a few hundred bytes.
    qint64 capacity = blockSize;
    if (!device->isSequential())
        capacity = std::min(capacity, std::max<qint64>(device->size() - device->pos() + 1, 256));
    m_buffer.resize(int(capacity));
}

bool VelLineReader::openForReading(QFile *file, const QString &path, VelError *error)
{
    const VelError opened
        = VelFileAccess::openFile(*file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (opened.isError() && opened.code() != VelError::NotFoundError)
        qCWarning(VELBOOKMARKS_LOG) << "Can't read" << path << "-" << opened.reason();
    if (error)
        *error = opened;
    return !opened.isError();
}

int VelLineReader::find(char c, int from, Scan &scan)
{
    if (scan.at < from || (scan.hit && scan.at >= m_end)) {
        scan.at = from;
        scan.hit = false;
    } else if (scan.hit) {
        return scan.at;
    }
    // No c in [from, scan.at).
    if (scan.at >= m_end)
        return -1;
    const char *data = m_buffer.constData();
    const void *hit = std::memchr(data + scan.at, c, size_t(m_end - scan.at));
    if (hit) {
        scan.at = int(static_cast<const char *>(hit) - data);
        scan.hit = true;
        return scan.at;
    }
    scan.at = m_end;
    return -1;
}

bool VelLineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_keep > 0) {
        const int shift = m_keep;
        std::memmove(m_buffer.data(), m_buffer.constData() + shift, size_t(m_end - shift));
        m_keep = 0;
        m_lineStart -= shift;
        m_pos -= shift;
        m_lastPos = std::max(0, m_lastPos - shift);
        m_end -= shift;
        for (Scan *scan : { &m_lf, &m_cr }) {
            scan->at -= shift;
            if (scan->at < 0)
                *scan = Scan();
        }
    }
    if (m_end == m_buffer.size()) {
        // A line longer than the buffer: it grows, so that the line stays whole.
        if (m_buffer.size() > std::numeric_limits<int>::max() / 2)
            return false;
        m_buffer.resize(m_buffer.size() * 2);
    }
    const qint64 n = m_device->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (n <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += int(n);
    return true;
}

bool VelLineReader::nextLine(int *lineEnd)
{
    bool exhausted = false;
    for (;;) {
        const int lf = find('\n', m_pos, m_lf);
        const int cr = find('\r', m_pos, m_cr);
        const int stop = cr >= 0 && (lf < 0 || cr < lf) ? cr : lf;
        if (stop >= 0 && m_buffer.at(stop) == '\n') {
            *lineEnd = stop;
            m_pos = stop + 1;
            return true;
        }
        // A CR ends the line; an LF right after it belongs to the same line
        // end, so a CR at the end of the bytes read waits for the next block.
        if (stop >= 0 && (stop + 1 < m_end || exhausted)) {
            *lineEnd = stop;
            m_pos = stop + (stop + 1 < m_end && m_buffer.at(stop + 1) == '\n' ? 2 : 1);
            return true;
        }
        if (exhausted) {
            if (m_pos >= m_end)
                return false;
            // The last line, without a line end (or one too long to grow).
            *lineEnd = m_end;
            m_pos = m_end;
            return true;
        }
        exhausted = !fill();
    }
}

bool VelLineReader::readLineSlowly(VelBytes *line)
{
    int end = 0;
    if (!nextLine(&end))
        return false;
    *line = VelBytes { m_buffer.constData() + m_lineStart, end - m_lineStart };
    return true;
}

bool VelLineReader::extendLine(VelBytes *line)
{
    m_keep = m_lineStart;
    m_lastPos = m_pos;
    int end = 0;
    if (!nextLine(&end)) {
        *line = VelBytes { m_buffer.constData() + m_lineStart, line->size };
        return false;
    }
    *line = VelBytes { m_buffer.constData() + m_lineStart, end - m_lineStart };
    return true;
}

void VelLineReader::retractLine()
{
    m_pos = m_lastPos;
}
