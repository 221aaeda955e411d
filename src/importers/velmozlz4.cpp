/*
 * Unpacks a compressed bookmark backup held in memory: the size in the header sets the output
 * buffer, and the LZ4 block behind the header must fill that buffer exactly. Each check precedes
 * the step that relies on it, so header bytes are read only from data long enough to hold them.
 * Failures come back as a format error with a translated reason, not as partial content.
 */
#include "velmozlz4_p.h"

#include <QCoreApplication>

#include <lz4.h>

#include <cstring>

namespace VelMozLz4 {

static const char magic[] = "mozLz40";
constexpr int magicSize = 8; // with its terminating zero
constexpr int headerSize = magicSize + 4;
// No bookmark backup comes near this; a larger size is a damaged header,
// which must not make the reader allocate gigabytes.
constexpr quint32 maximumContent = 512u * 1024 * 1024;

bool isContainer(const QByteArray &data)
{
    return data.size() >= magicSize && std::memcmp(data.constData(), magic, magicSize) == 0;
}

static VelError damaged(const char *what)
{
    return VelError(VelError::FormatError, QCoreApplication::translate("VelMozLz4", what, "@info"));
}

VelResult<QByteArray> decode(const QByteArray &data)
{
    if (!isContainer(data) || data.size() < headerSize) {
        return damaged(QT_TRANSLATE_NOOP("VelMozLz4", "it is no compressed bookmark backup"));
    }
    const auto *header = reinterpret_cast<const uchar *>(data.constData()) + magicSize;
    // Built byte by byte, so the host's byte order does not matter: 00 01 00 00 gives 256.
    const quint32 size = quint32(header[0]) | quint32(header[1]) << 8 | quint32(header[2]) << 16
        | quint32(header[3]) << 24;
    if (size > maximumContent) {
        return damaged(QT_TRANSLATE_NOOP(
            "VelMozLz4", "its header announces more content than a bookmark backup holds"));
    }
    QByteArray content(int(size), Qt::Uninitialized);
    // The last argument caps the output at the buffer's size; a negative result means a malformed
    // block or one that needs more room.
    const int written = LZ4_decompress_safe(
        data.constData() + headerSize, content.data(), data.size() - headerSize, int(size));
    if (written != int(size)) {
        return written < 0
            ? damaged(QT_TRANSLATE_NOOP("VelMozLz4", "its compressed content is damaged"))
            : damaged(
                QT_TRANSLATE_NOOP("VelMozLz4", "its content is shorter than its header says"));
    }
    if (content.isNull())
        content = QByteArray("");
    return content;
}

} // namespace VelMozLz4
