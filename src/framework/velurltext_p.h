#ifndef VELURLTEXT_P_H
#define VELURLTEXT_P_H

#include <velbookmarksglobal_p.h>

#include <QString>
#include <QUrl>

// URL texts parsed. QUrl's tolerant mode, on meeting one "%" that does not
// start an escape, re-encodes every "%" of the URL, so that
// "javascript:a%20b('%')" would become "javascript:a%2520b('%25')". Stored
// texts stay as they are; every parse of one goes through here instead.
namespace VelUrlText {

// text with every "%" that is not followed by two hexadecimal digits written
// as "%25"; every valid escape stays as it is.
VELBOOKMARKS_AUTOTEST_EXPORT QString withLonePercentsEscaped(const QString &text);

// text parsed in QUrl's tolerant mode, its lone "%" escaped first.
VELBOOKMARKS_AUTOTEST_EXPORT QUrl fromText(const QString &text);

} // namespace VelUrlText

#endif
