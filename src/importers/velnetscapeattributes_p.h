#ifndef VELNETSCAPEATTRIBUTES_P_H
#define VELNETSCAPEATTRIBUTES_P_H

#include <velbookmarksglobal_p.h>

#include <QString>
#include <QVector>

// The attribute text of a Netscape HTML tag, as importers pass it on in the
// additional info of their events and the DOM builder keeps it in
// "netscapeinfo": NAME="value" pairs separated by white space.
namespace VelNetscapeAttributes {

// Parts of the text that was split, valid while it lives: an import splits
// the info of every entry, and copies of each part would cost more than
// the nodes made from them.
struct Attribute
{
    QStringRef name;
    QStringRef value; // without its quotes; null for a valueless attribute
    QStringRef raw; // the attribute as it stands in the text
};

// Splits text into its attributes, appended to attributes. False when it is
// no plain attribute list: something that could end the tag, open other
// markup or add an event handler.
bool split(const QString &text, QVector<Attribute> *attributes);

// The value of attribute name (compared without case) in text, or a null
// string when text does not carry it.
QString value(const QString &text, QLatin1String name);

// " NAME=\"value\"", as the importers write the attributes they pass on.
QString attribute(QLatin1String name, const QString &value);

// Appends " NAME=\"value\"" to info, value escaped as HTML attribute text,
// when value is not empty: how importers pass on a description, tags or a
// keyword. text() reads it back.
VELBOOKMARKS_AUTOTEST_EXPORT void appendText(
    QString &info, QLatin1String name, const QString &value);

// appendText for a value in UTF-8. Plain ASCII with nothing to escape, as
// most values are, goes in without a decoded copy.
VELBOOKMARKS_AUTOTEST_EXPORT void appendUtf8Text(
    QString &info, QLatin1String name, const char *data, int size);

// An attribute's value with its character references resolved.
QString text(const Attribute &attribute);

// Appends " NAME=\"seconds\"" to info when seconds is a time after 1970;
// the importers' way to pass on a time, cheap enough for every entry.
VELBOOKMARKS_AUTOTEST_EXPORT void appendTime(
    QString &info, QLatin1String name, qint64 secondsSince1970);

// appendTime for a time as a file writes it, text in decimal (white space
// around it and a sign allowed, as QByteArray::toLongLong reads it).
VELBOOKMARKS_AUTOTEST_EXPORT void appendTime(
    QString &info, QLatin1String name, const char *text, int size);

// The Netscape form of a time: whole seconds since 1970 in decimal, or a null
// string for a time before 1970 or one that is not known (zero).
QString seconds(qint64 secondsSince1970);

// A JSON number as a whole number; 0 for one that is not finite or out of
// range, which no time or id of a browser is.
qint64 wholeNumber(double value);

} // namespace VelNetscapeAttributes

#endif
