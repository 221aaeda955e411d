/*
 * Escapes stray percent signs in a URL text, then has QUrl parse the result.
 */
#include "velurltext_p.h"

static bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Whether the "%" at position i of text starts an escape.
static bool startsEscape(const QString &text, int i)
{
    // The length test keeps at() in range: in "a%4", 3 < 3 fails, so the percent is lone.
    return i + 2 < text.size() && isHexDigit(text.at(i + 1)) && isHexDigit(text.at(i + 2));
}

QString VelUrlText::withLonePercentsEscaped(const QString &text)
{
    const QLatin1Char percent('%');
    int i = text.indexOf(percent);
    while (i >= 0 && startsEscape(text, i))
        i = text.indexOf(percent, i + 1);
    if (i < 0)
        return text; // the common case: nothing to change, nothing copied
    QString result = text.left(i);
    result.reserve(text.size() + 8);
    // The tests read text, not result, so an added "25" is never examined: "50%%41" becomes
    // "50%25%41".
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        result += c;
        if (c == percent && !startsEscape(text, i))
            result += QLatin1String("25");
    }
    return result;
}

QUrl VelUrlText::fromText(const QString &text)
{
    return QUrl(withLonePercentsEscaped(text), QUrl::TolerantMode);
}
