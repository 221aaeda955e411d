#ifndef VELSTRINGHANDLER_H
#define VELSTRINGHANDLER_H

#include <velbookmarks_export.h>

#include <QString>

/// Text helpers for display.
namespace VelStringHandler {

/// At most maxLength characters of text: a longer text keeps its beginning and
/// its end, and its middle is replaced by an ellipsis ("…").
VELBOOKMARKS_EXPORT QString csqueeze(const QString &text, int maxLength = 40);

} // namespace VelStringHandler

#endif
