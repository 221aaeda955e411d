#ifndef VELURLTEXT_P_H
#define VELURLTEXT_P_H

#include <velbookmarksglobal_p.h>

#include <QString>
#include <QUrl>

// URLs as other programs write them. QUrl's tolerant mode, on meeting one "%"
// that does not start an escape, re-encodes every "%" of the URL, so that
// "javascript:a%20b('%')" would become "javascript:a%2520b('%25')". Every
// reader of stored or imported URL text goes through here instead.
namespace VelUrlText {

// text with every "%" that is not followed by two hexadecimal digits written
// as "%25"; every valid escape stays as it is.
VELBOOKMARKS_AUTOTEST_EXPORT QString withLonePercentsEscaped(const QString &text);

// text parsed in QUrl's tolerant mode, its lone "%" escaped first.
VELBOOKMARKS_AUTOTEST_EXPORT QUrl fromText(const QString &text);

// fromText(text).toString(QUrl::FullyEncoded), the form a collection stores.
// Most imported URLs are in that form already ("https://host/path?query"
// in plain ASCII): those are recognised without parsing and returned as they
// are, without a copy.
VELBOOKMARKS_AUTOTEST_EXPORT QString toEncodedText(const QString &text);

// Whether text is a URL that fromText and the fully encoded form give back
// unchanged, by a conservative test of its characters: a lower-case scheme, a
// lower-case host name that cannot be an IP address, an optional port in
// canonical form, and a path, query and fragment of characters that need no
// encoding. False means only that the test does not know.
VELBOOKMARKS_AUTOTEST_EXPORT bool isEncodedText(const QString &text);

} // namespace VelUrlText

#endif
