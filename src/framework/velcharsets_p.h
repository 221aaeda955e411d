#ifndef VELCHARSETS_P_H
#define VELCHARSETS_P_H

#include <velbookmarksglobal_p.h>

#include <QString>

// Character set helpers for the library's own readers.
namespace VelCharsets {

// text with its character references replaced as HTML replaces them in an
// attribute value: as resolveEntities does, except that a named reference
// without its semicolon that is followed by "=" or a letter or digit stays
// ("?a=1&copy=2" keeps its "&copy"), as it would in a link's URL.
VELBOOKMARKS_AUTOTEST_EXPORT QString resolveAttributeEntities(const QString &text);

// The bytes as windows-1252, as the web reads it (which is also what it
// reads for the labels "iso-8859-1" and "latin1"): never a replacement
// character, the five bytes the code page leaves out are the C1 controls.
VELBOOKMARKS_AUTOTEST_EXPORT QString fromWindows1252(const char *data, int size);

// Whether the bytes are well-formed UTF-8: no overlong forms, surrogates or
// code points above U+10FFFF.
VELBOOKMARKS_AUTOTEST_EXPORT bool isValidUtf8(const char *data, qsizetype size);

} // namespace VelCharsets

#endif
