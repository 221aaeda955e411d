#include "velurltext_p.h"

static bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Whether the "%" at position i of text starts an escape.
static bool startsEscape(const QString &text, int i)
{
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

namespace {

bool isLowerAlpha(ushort u)
{
    return u >= 'a' && u <= 'z';
}

bool isDigit(ushort u)
{
    return u >= '0' && u <= '9';
}

// The characters of chars in [base, base + 64), one bit each.
constexpr quint64 asciiBits(const char *chars, int base)
{
    quint64 bits = 0;
    for (; *chars; ++chars) {
        if (*chars >= base && *chars < base + 64)
            bits |= quint64(1) << (*chars - base);
    }
    return bits;
}

// Characters that the parse and the fully encoded form leave as they are in
// a path, query and fragment alike. "%" (escapes are rewritten), "[" and "]"
// (addresses) and "#" (the fragment's start) are left to the parser.
constexpr char plainUrlCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789!$&'()*+,-./:;=?@_~";
constexpr quint64 plainLow = asciiBits(plainUrlCharacters, 0);
constexpr quint64 plainHigh = asciiBits(plainUrlCharacters, 64);

bool isPlainUrlCharacter(ushort u)
{
    return u < 64 ? (plainLow >> u) & 1 : u < 128 && ((plainHigh >> (u - 64)) & 1);
}

// Whether [from, to) of p is a host name that the parser keeps as it is:
// lower-case labels of letters, digits and inner hyphens, at most 63
// characters each, no ACE prefix, the last one starting with a letter so that
// the name never reads as an IPv4 address.
bool isPlainHost(const QChar *p, int from, int to)
{
    if (to - from < 1 || to - from > 253)
        return false;
    int labelStart = from;
    for (int i = from; i <= to; ++i) {
        if (i < to && p[i].unicode() != '.') {
            const ushort u = p[i].unicode();
            if (!isLowerAlpha(u) && !isDigit(u) && u != '-')
                return false;
            continue;
        }
        const int length = i - labelStart;
        if (length < 1 || length > 63 || p[labelStart].unicode() == '-'
            || p[i - 1].unicode() == '-')
            return false;
        if (length >= 4 && p[labelStart + 2].unicode() == '-' && p[labelStart + 3].unicode() == '-')
            return false; // "xn--" and its reserved kin
        if (i == to && !isLowerAlpha(p[labelStart].unicode()))
            return false;
        labelStart = i + 1;
    }
    return true;
}

// Whether [from, to) of p is a port written as the parser writes it back.
bool isPlainPort(const QChar *p, int from, int to)
{
    if (to - from < 1 || to - from > 5 || p[from].unicode() == '0')
        return false;
    int port = 0;
    for (int i = from; i < to; ++i) {
        if (!isDigit(p[i].unicode()))
            return false;
        port = port * 10 + (p[i].unicode() - '0');
    }
    return port <= 65535;
}

} // namespace

bool VelUrlText::isEncodedText(const QString &text)
{
    const QChar *const p = text.constData();
    const int size = text.size();
    // The scheme, then "//".
    if (size == 0 || !isLowerAlpha(p[0].unicode()))
        return false;
    int i = 1;
    while (i < size) {
        const ushort u = p[i].unicode();
        if (!isLowerAlpha(u) && !isDigit(u) && u != '+' && u != '-' && u != '.')
            break;
        ++i;
    }
    if (size - i < 3 || p[i] != QLatin1Char(':') || p[i + 1] != QLatin1Char('/')
        || p[i + 2] != QLatin1Char('/'))
        return false;
    i += 3;

    // The authority: a host and an optional port, up to the first "/", "?" or "#".
    const int hostStart = i;
    int colon = -1;
    while (i < size) {
        const ushort u = p[i].unicode();
        if (u == '/' || u == '?' || u == '#')
            break;
        if (u == ':' && colon < 0)
            colon = i;
        ++i;
    }
    if (!isPlainHost(p, hostStart, colon < 0 ? i : colon))
        return false;
    if (colon >= 0 && !isPlainPort(p, colon + 1, i))
        return false;

    // The path, query and fragment; a second "#" is encoded by the parser.
    bool inFragment = false;
    for (; i < size; ++i) {
        const ushort u = p[i].unicode();
        if (u == '#' && !inFragment)
            inFragment = true;
        else if (!isPlainUrlCharacter(u))
            return false;
    }
    return true;
}

QString VelUrlText::toEncodedText(const QString &text)
{
    if (isEncodedText(text))
        return text;
    return fromText(text).toString(QUrl::FullyEncoded);
}
