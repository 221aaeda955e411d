/*
 * Checks that the VelNetscapeAttributes overloads and functions taking raw bytes append exactly
 * what the ones taking converted values do. Each test builds two strings, quick from a pointer and
 * a length, plain from a QString or a number that Qt converted first, and compares them. No
 * expected text is stored in the rows, so the plain way is the reference.
 */
#include "veltest.h"

#include <velnetscapeattributes_p.h>

// The importers' quick ways to write the additional info must write what the
// plain ways write.
class NetscapeAttributesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void utf8Text_data();
    void utf8Text();
    void timeText_data();
    void timeText();
};

void NetscapeAttributesTest::utf8Text_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain") << QByteArray("A page with a description of some length");
    QTest::newRow("non-ASCII") << QByteArray("caf\xc3\xa9 and more text after it");
    // The byte 0xff never occurs in UTF-8, so QString::fromUtf8 puts a replacement character there
    // and the quick way must match it.
    QTest::newRow("invalid UTF-8") << QByteArray("bad \xff byte");
    // Each character HTML escapes, at every place within and after a word
    // of eight bytes.
    for (const char special : { '<', '>', '&', '"', '\x80' }) {
        for (int at = 0; at < 18; ++at) {
            // 18 bytes make two words of eight and a rest of two: places 0 to 7, 8 to 15, and 16
            // to 17.
            QByteArray value(18, 'x');
            value[at] = special;
            // Going through uchar keeps 0x80 from becoming negative where char is signed.
            QTest::newRow(
                qPrintable(QStringLiteral("0x%1 at %2").arg(int(uchar(special)), 0, 16).arg(at)))
                << value;
        }
    }
}

void NetscapeAttributesTest::utf8Text()
{
    QFETCH(QByteArray, value);
    // Inside a longer text, so that nothing past the value is read.
    const QByteArray text = value + "<&\">";
    // Both strings start with the same attribute, so the comparison also covers what was there
    // before the append.
    QString quick = QStringLiteral(" ADD_DATE=\"1\"");
    QString plain = quick;
    VelNetscapeAttributes::appendUtf8Text(
        quick, QLatin1String("DESCRIPTION"), text.constData(), value.size());
    VelNetscapeAttributes::appendText(
        plain, QLatin1String("DESCRIPTION"), QString::fromUtf8(value));
    QCOMPARE(quick, plain);
}

void NetscapeAttributesTest::timeText_data()
{
    QTest::addColumn<QByteArray>("text");
    // In "007", " 12 " and "+12" the bytes differ from the number's usual form.
    for (const char *text : { "1600000000", "1", "0", "007", " 12 ", "+12", "-12", "", "12abc",
             "999999999999999999", "9223372036854775807", "9223372036854775808" })
        QTest::newRow(text) << QByteArray(text);
}

void NetscapeAttributesTest::timeText()
{
    QFETCH(QByteArray, text);
    // If the length were ignored, "1" would be read as 19.
    const QByteArray line = text + "9\"";
    QString quick;
    QString plain;
    VelNetscapeAttributes::appendTime(
        quick, QLatin1String("ADD_DATE"), line.constData(), text.size());
    VelNetscapeAttributes::appendTime(plain, QLatin1String("ADD_DATE"), text.toLongLong());
    QCOMPARE(quick, plain);
}

VELTEST_MAIN(NetscapeAttributesTest)
#include "tst_netscapeattributes.moc"
