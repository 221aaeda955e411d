#ifndef VELCHARSETS_H
#define VELCHARSETS_H

#include <velbookmarks_export.h>

#include <QString>

/// Character set helpers.
namespace VelCharsets {

/// text with its HTML character references replaced by the characters they
/// stand for: every named reference of HTML5 (the legacy ones such as "&amp"
/// also without their semicolon, as HTML5 reads text), and decimal and
/// hexadecimal numeric references ("&#38;", "&#x26;"). A reference that names
/// nothing is left as it stands.
VELBOOKMARKS_EXPORT QString resolveEntities(const QString &text);

} // namespace VelCharsets

#endif
