#ifndef VELBOOKMARKACTIONTEXT_P_H
#define VELBOOKMARKACTIONTEXT_P_H

#include <velbookmark.h>

namespace VelBookmarkActionText {

// The shortened title with every "&" doubled, so that a title never makes a
// keyboard mnemonic.
inline QString displayText(const VelBookmark &bookmark)
{
    QString text = bookmark.text();
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace VelBookmarkActionText

#endif
