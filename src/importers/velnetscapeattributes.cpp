#include "velnetscapeattributes_p.h"

#include "velcharsets_p.h"

namespace VelNetscapeAttributes {

static bool endsUnquotedValue(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
        || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('`');
}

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
        if (i == nameStart
            || text.midRef(nameStart, 2).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
            return false;
        Attribute attribute;
        attribute.name = text.mid(nameStart, i - nameStart);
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
                attribute.value = text.mid(j + 1, close - j - 1);
                if (attribute.value.contains(QLatin1Char('<'))
                    || attribute.value.contains(QLatin1Char('>')))
                    return false;
                i = close + 1;
            } else {
                const int start = j;
                while (j < n && !endsUnquotedValue(text.at(j)))
                    ++j;
                attribute.value = text.mid(start, j - start);
                i = j;
            }
        }
        if (i < n && !text.at(i).isSpace())
            return false;
        attribute.raw = text.mid(nameStart, i - nameStart);
        if (attributes)
            attributes->append(attribute);
    }
}

QString value(const QString &text, QLatin1String name)
{
    if (!text.contains(name, Qt::CaseInsensitive))
        return QString();
    QVector<Attribute> attributes;
    if (!split(text, &attributes))
        return QString();
    for (const Attribute &attribute : qAsConst(attributes)) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return attribute.value.isNull() ? QStringLiteral("") : attribute.value;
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

QString text(const Attribute &attribute)
{
    return attribute.value.contains(QLatin1Char('&'))
        ? VelCharsets::resolveAttributeEntities(attribute.value)
        : attribute.value;
}

void appendTime(QString &info, QLatin1String name, qint64 secondsSince1970)
{
    if (secondsSince1970 <= 0)
        return;
    if (info.capacity() == 0)
        info.reserve(64); // room for the usual two times
    char digits[24];
    int start = sizeof digits;
    for (qint64 n = secondsSince1970; n > 0; n /= 10)
        digits[--start] = char('0' + n % 10);
    info += QLatin1Char(' ') + name + QLatin1String("=\"")
        + QLatin1String(digits + start, int(sizeof digits) - start) + QLatin1Char('"');
}

QString seconds(qint64 secondsSince1970)
{
    return secondsSince1970 > 0 ? QString::number(secondsSince1970) : QString();
}

qint64 wholeNumber(double value)
{
    // 2^63 is exact as a double; every double below it converts.
    return value > -9223372036854775808.0 && value < 9223372036854775808.0 ? qint64(value) : 0;
}

} // namespace VelNetscapeAttributes
