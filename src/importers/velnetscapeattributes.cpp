/*
 * Splits the attribute text of a tag into names and values, and builds such text piece by piece in
 * the form of a space, the name, an equals sign and a double-quoted value. Reading is strict: one
 * malformed or refused attribute fails the whole text. Writing escapes values for HTML and leaves
 * out empty texts and times that are not positive. Plain ASCII and plain digits take shorter paths
 * that give the same result as the general ones.
 */
#include "velnetscapeattributes_p.h"

#include "velcharsets_p.h"
#include "vellinereader_p.h"

#include <cstring>

namespace VelNetscapeAttributes {

static bool endsUnquotedValue(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
        || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('`');
}

// Appends " NAME=\"digits\"", made whole on the stack so that it goes in
// as one piece.
static void appendDigits(QString &info, QLatin1String name, const char *digits, int size)
{
    if (info.capacity() == 0)
        info.reserve(64); // room for the usual two times
    char text[80];
    // The 4 are the space, the equals sign and two quotes: an 8-letter name with 10 digits takes
    // 22 bytes. What exceeds the array goes through the general path.
    if (name.size() + size + 4 > int(sizeof text)) {
        info += attribute(name, QString::fromLatin1(digits, size));
        return;
    }
    char *out = text;
    *out++ = ' ';
    std::memcpy(out, name.data(), size_t(name.size()));
    out += name.size();
    *out++ = '=';
    *out++ = '"';
    std::memcpy(out, digits, size_t(size));
    out += size;
    *out++ = '"';
    info += QLatin1String(text, int(out - text));
}

// The attributes are references into text, which must outlive them and stay unchanged. After
// false, the list still holds those read before the fault; a null list only checks the text.
bool split(const QString &text, QVector<Attribute> *attributes)
{
    const int n = text.size();
    int i = 0;
    for (;;) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i == n)
            return true;
        const int nameStart = i;
        while (i < n && !endsUnquotedValue(text.at(i)) && text.at(i) != QLatin1Char('/'))
            ++i;
        // An empty name means a stray delimiter such as a slash or quote. Names starting with
        // "on", in either case, are refused too.
        if (i == nameStart
            || text.midRef(nameStart, 2).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
            return false;
        Attribute attribute;
        attribute.name = text.midRef(nameStart, i - nameStart);
        // j looks ahead for an equals sign while i stays at the name's end. In "A B=1" none
        // follows A, so A gets a null value and B is read next.
        int j = i;
        while (j < n && text.at(j).isSpace())
            ++j;
        if (j < n && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && text.at(j).isSpace())
                ++j;
            if (j == n)
                return false;
            const QChar quote = text.at(j);
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const int close = text.indexOf(quote, j + 1);
                if (close < 0)
                    return false;
                attribute.value = text.midRef(j + 1, close - j - 1);
                if (attribute.value.contains(QLatin1Char('<'))
                    || attribute.value.contains(QLatin1Char('>')))
                    return false;
                i = close + 1;
            } else {
                // An empty unquoted value leaves i on a delimiter, which the check for white space
                // below refuses.
                const int start = j;
                while (j < n && !endsUnquotedValue(text.at(j)))
                    ++j;
                attribute.value = text.midRef(start, j - start);
                i = j;
            }
        }
        // Attributes must be separated: A="1"B="2" fails at the B.
        if (i < n && !text.at(i).isSpace())
            return false;
        attribute.raw = text.midRef(nameStart, i - nameStart);
        if (attributes)
            attributes->append(attribute);
    }
}

// The first attribute of that name counts, with its entities unresolved. A null string means it is
// missing or the text is malformed; an attribute present without a value gives an empty, non-null
// one.
QString value(const QString &text, QLatin1String name)
{
    if (!text.contains(name, Qt::CaseInsensitive))
        return QString();
    QVector<Attribute> attributes;
    if (!split(text, &attributes))
        return QString();
    for (const Attribute &attribute : qAsConst(attributes)) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return attribute.value.isEmpty() ? QStringLiteral("") : attribute.value.toString();
    }
    return QString();
}

QString attribute(QLatin1String name, const QString &value)
{
    return QLatin1Char(' ') + name + QLatin1String("=\"") + value + QLatin1Char('"');
}

void appendText(QString &info, QLatin1String name, const QString &value)
{
    if (!value.isEmpty())
        info += attribute(name, value.toHtmlEscaped());
}

// Whether the bytes are ASCII with nothing that HTML escapes ('<', '>', '&',
// '"'): eight bytes at a time, as values are mostly long and plain.
static bool isPlainAscii(const char *data, int size)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    auto hasByte = [](quint64 word, char c) {
        // The XOR turns a byte equal to c into 0, and subtracting 1 from it sets its high bit. A
        // borrow can also mark the byte above, but only when a real match lies below, so the yes
        // or no stays exact.
        const quint64 v = word ^ (ones * uchar(c));
        return (v - ones) & ~v & highs;
    };
    quint64 found = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        found |= (word & highs) | hasByte(word, '<') | hasByte(word, '>') | hasByte(word, '&')
            | hasByte(word, '"');
    }
    for (; i < size; ++i) {
        const uchar c = uchar(data[i]);
        found |= c >= 0x80 || c == '<' || c == '>' || c == '&' || c == '"';
    }
    return found == 0;
}

void appendUtf8Text(QString &info, QLatin1String name, const char *data, int size)
{
    // Bytes needing no escaping are the same in Latin-1 and UTF-8, so they can be appended without
    // decoding.
    if (!isPlainAscii(data, size))
        appendText(info, name, QString::fromUtf8(data, size));
    else if (size > 0)
        info += QLatin1Char(' ') + name + QLatin1String("=\"") + QLatin1String(data, size)
            + QLatin1Char('"');
}

QString text(const Attribute &attribute)
{
    const QString value = attribute.value.toString();
    return value.contains(QLatin1Char('&')) ? VelCharsets::resolveAttributeEntities(value) : value;
}

void appendTime(QString &info, QLatin1String name, qint64 secondsSince1970)
{
    if (secondsSince1970 <= 0)
        return;
    char digits[24];
    int start = sizeof digits;
    // Digits come lowest first, so the array fills from its end; a qint64 has at most 19.
    for (qint64 n = secondsSince1970; n > 0; n /= 10)
        digits[--start] = char('0' + n % 10);
    appendDigits(info, name, digits + start, int(sizeof digits) - start);
}

void appendTime(QString &info, QLatin1String name, const char *text, int size)
{
    // Digits without a leading zero, as files write times, are already the
    // form the info takes; anything else is read as a number.
    bool digits = size > 0 && size < 19 && text[0] != '0';
    // The limit of 18 digits keeps copied values within qint64. "0123" is no such value and comes
    // out as 123.
    for (int i = 0; i < size; ++i)
        digits &= text[i] >= '0' && text[i] <= '9';
    if (digits)
        appendDigits(info, name, text, size);
    else
        appendTime(info, name, VelBytes { text, size }.toLongLong());
}

QString seconds(qint64 secondsSince1970)
{
    return secondsSince1970 > 0 ? QString::number(secondsSince1970) : QString();
}

// Drops the fraction, so 12.9 gives 12. NaN fails both comparisons and gives 0, as do values
// outside the range, whose conversion would be undefined.
qint64 wholeNumber(double value)
{
    // 2^63 is exact as a double; every double below it converts.
    return value > -9223372036854775808.0 && value < 9223372036854775808.0 ? qint64(value) : 0;
}

} // namespace VelNetscapeAttributes
