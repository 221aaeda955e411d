#ifndef VELMOZLZ4_P_H
#define VELMOZLZ4_P_H

#include <velresult.h>

#include <QByteArray>

// Firefox's compressed container: the magic "mozLz40\0", the size of the
// content as 4 bytes little-endian, then the content as one LZ4 block.
namespace VelMozLz4 {

bool isContainer(const QByteArray &data);

// The content of a container; FormatError when the data is no intact one.
VelResult<QByteArray> decode(const QByteArray &data);

} // namespace VelMozLz4

#endif
