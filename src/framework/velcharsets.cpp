#include "velcharsets.h"
#include "velcharsets_p.h"

#include "velhtmlentities_p.h"

#include <algorithm>
#include <cstring>

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

int hexValue(char16_t u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

const VelHtmlEntities::Entity *searchEntity(const char *name)
{
    using VelHtmlEntities::Entity;
    const Entity *begin = VelHtmlEntities::table;
    const Entity *end = begin + VelHtmlEntities::Count;
    const Entity *it = std::lower_bound(begin, end, name,
        [](const Entity &e, const char *n) { return std::strcmp(e.name, n) < 0; });
    return (it != end && std::strcmp(it->name, name) == 0) ? it : nullptr;
}

const VelHtmlEntities::Entity *findEntity(const char *name)
{
    // The references that titles and URLs carry most, without the search.
    static const VelHtmlEntities::Entity *const amp = searchEntity("amp;");
    static const VelHtmlEntities::Entity *const quot = searchEntity("quot;");
    static const VelHtmlEntities::Entity *const lt = searchEntity("lt;");
    static const VelHtmlEntities::Entity *const gt = searchEntity("gt;");
    const VelHtmlEntities::Entity *common = name[0] == 'a' ? amp
        : name[0] == 'q'                                   ? quot
        : name[0] == 'l'                                   ? lt
        : name[0] == 'g'                                   ? gt
                                                           : nullptr;
    if (common && std::strcmp(common->name, name) == 0)
        return common;
    return searchEntity(name);
}

// What the bytes 0x80 to 0x9F stand for in windows-1252, as the web reads
// it: the five bytes the code page leaves out are the C1 controls.
const char16_t windows1252[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// What a numeric reference stands for, as HTML5 reads it: the C1 range
// means windows-1252, and what no character can be becomes U+FFFD.
uint numericReferenceValue(uint value)
{
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F)
        return windows1252[value - 0x80];
    return value;
}

// Resolves the reference starting at text[amp] ('&'). Appends what it stands
// for to out and returns the index after it; returns amp when there is none.
// In an attribute value a named reference without its semicolon that is
// followed by "=" or a letter or digit stays as it is ("?a=1&copy=2").
int resolveAt(const QString &text, int amp, QString &out, bool attribute)
{
    const int size = text.size();
    int i = amp + 1;
    if (i < size && text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex
            = i < size && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'));
        if (hex)
            ++i;
        const int digitsStart = i;
        uint value = 0;
        for (; i < size; ++i) {
            const int digit = hex
                ? hexValue(text.at(i).unicode())
                : (text.at(i).isDigit() && text.at(i).unicode() < 0x80 ? text.at(i).unicode() - '0'
                                                                       : -1);
            if (digit < 0)
                break;
            // Saturate: anything above the last code point is as bad as any other.
            value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + uint(digit);
        }
        if (i == digitsStart)
            return amp;
        if (i < size && text.at(i) == QLatin1Char(';'))
            ++i;
        const uint cp = numericReferenceValue(value);
        if (QChar::requiresSurrogates(cp)) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        return i;
    }

    // A name: letters and digits, at most as long as the longest known one.
    char name[VelHtmlEntities::MaxNameLength + 2];
    int length = 0;
    while (i + length < size && length <= VelHtmlEntities::MaxNameLength
        && isAsciiAlnum(text.at(i + length))) {
        name[length] = char(text.at(i + length).unicode());
        ++length;
    }
    if (length == 0 || length > VelHtmlEntities::MaxNameLength)
        return amp;
    const VelHtmlEntities::Entity *entity = nullptr;
    int used = 0;
    if (i + length < size && text.at(i + length) == QLatin1Char(';')) {
        name[length] = ';';
        name[length + 1] = '\0';
        entity = findEntity(name);
        used = length + 1;
    }
    // The legacy names are known without their semicolon too, and HTML5
    // takes the longest of them that begins the name ("&notit;" is "¬it;").
    for (int n = length; !entity && n >= 2; --n) {
        name[n] = '\0';
        entity = findEntity(name);
        used = n;
    }
    if (!entity)
        return amp;
    if (attribute && name[used - 1] != ';' && i + used < size
        && (text.at(i + used) == QLatin1Char('=') || isAsciiAlnum(text.at(i + used))))
        return amp;
    out.append(reinterpret_cast<const QChar *>(entity->units), entity->length);
    return i + used;
}

} // namespace

namespace {

QString resolve(const QString &text, bool attribute)
{
    int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int done = 0;
    while (amp >= 0) {
        out.append(text.constData() + done, amp - done);
        done = amp;
        const int after = resolveAt(text, amp, out, attribute);
        if (after > amp)
            done = after;
        amp = text.indexOf(QLatin1Char('&'), after > amp ? after : amp + 1);
    }
    out.append(text.constData() + done, text.size() - done);
    return out;
}

} // namespace

QString VelCharsets::resolveEntities(const QString &text)
{
    return resolve(text, false);
}

QString VelCharsets::resolveAttributeEntities(const QString &text)
{
    return resolve(text, true);
}

QString VelCharsets::fromWindows1252(const char *data, int size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < size; ++i) {
        const uchar c = uchar(data[i]);
        out[i] = QChar(c >= 0x80 && c <= 0x9F ? windows1252[c - 0x80] : char16_t(c));
    }
    return text;
}

bool VelCharsets::isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const uchar *>(data);
    const uchar *const end = p + size;
    while (p < end) {
        // ASCII eight bytes at a time: most of a bookmark file is.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & Q_UINT64_C(0x8080808080808080))
                break;
            p += 8;
        }
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}
