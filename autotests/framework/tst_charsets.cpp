/*
 * Checks three text functions of VelCharsets: resolving character references in a string, judging
 * whether bytes are valid UTF-8, and decoding windows-1252 bytes. The first two are driven by
 * tables: Qt Test runs the _data slot, then the slot of the same name once per row, which fetches
 * the columns by name. The third is a single comparison. No state passes from one row to the next.
 */
#include "veltest.h"

#include <velcharsets.h>
#include <velcharsets_p.h>

class CharsetsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolveEntities_data();
    void resolveEntities();
    void isValidUtf8_data();
    void isValidUtf8();
    void fromWindows1252();
};

void CharsetsTest::resolveEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *input, const QString &expected) {
        QTest::newRow(name) << QString::fromUtf8(input) << expected;
    };
    row("plain", "no references", QStringLiteral("no references"));
    row("basic five", "&amp;&lt;&gt;&quot;&apos;", QStringLiteral("&<>\"'"));
    // &NotEqualTilde; gives two code points, U+2242 and the combining U+0338, so one name may
    // yield more than one character.
    row("named, non-Latin-1", "&euro; &hellip; &NotEqualTilde;",
        QString::fromUtf8("€ … \u2242\u0338"));
    // Both characters lie above U+FFFF and take a surrogate pair each, so the expected string has
    // five UTF-16 units.
    row("outside the BMP", "&Afr; &#x1F600;", QString::fromUtf8("\U0001D504 \U0001F600"));
    row("longest name", "&CounterClockwiseContourIntegral;", QString::fromUtf8("\u2233"));
    row("decimal and hex", "&#38;&#x26;&#X3C;&#060;", QStringLiteral("&&<<"));
    row("numeric without semicolon", "&#38x", QStringLiteral("&x"));
    // Null, a surrogate, the first value past U+10FFFF and a number too large for 32 bits: each
    // gives exactly one U+FFFD.
    row("numeric that is no character", "&#0;&#xD800;&#x110000;&#99999999999999999999;",
        QString(4, QChar(0xFFFD)));
    // 128 is 0x80, the euro sign in windows-1252; as a Unicode number it would be a control
    // character.
    row("C1 range means windows-1252", "&#128;&#x9F;", QString::fromUtf8("€Ÿ"));
    row("legacy name without semicolon", "AT&ampT &copy2020", QString::fromUtf8("AT&T ©2020"));
    row("longest legacy prefix", "&notit;", QString::fromUtf8("¬it;"));
    row("unknown names stay", "&bogus; &T &; & &#; &#x; &#xZ;",
        QStringLiteral("&bogus; &T &; & &#; &#x; &#xZ;"));
    row("case matters", "&AMP; &Amp;", QStringLiteral("& &Amp;"));
    row("requires semicolon", "&hellip &euro", QStringLiteral("&hellip &euro"));
    // The output is not scanned again: &amp; gives &, and the lt; behind it stays text.
    row("no double resolution", "&amp;lt;", QStringLiteral("&lt;"));
    row("ampersand at the end", "a&", QStringLiteral("a&"));
    row("overlong name", "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;",
        QStringLiteral("&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;"));
}

void CharsetsTest::resolveEntities()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets::resolveEntities(input), expected);
}

void CharsetsTest::isValidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII longer than a word") << QByteArray("0123456789abcdef0") << true;
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << true;
    QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    // The bad byte is at offset 11, past the first eight bytes, so a check that takes ASCII a word
    // at a time must still examine the rest.
    QTest::newRow("Latin-1 byte after eight ASCII") << QByteArray("abcdefghCaf\xe9") << false;
    QTest::newRow("cut short at the end") << QByteArray("ab\xe2\x82") << false;
    // C0 AF would decode to U+002F, the slash, which already has a one-byte form; E0 80 AF below
    // is the same character in three bytes.
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    // These bytes would decode to U+D800; F4 90 80 80 in the next row would give U+110000.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("bad continuation") << QByteArray("\xe2\x28\xa1") << false;
}

void CharsetsTest::isValidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(VelCharsets::isValidUtf8(bytes.constData(), bytes.size()), valid);
}

void CharsetsTest::fromWindows1252()
{
    // The code page's letters, its five gaps as C1 controls, Latin-1 above.
    const QByteArray bytes("\x80\x81\x8d\x93\x94\x9f\xa0\xe9\xff");
    QCOMPARE(VelCharsets::fromWindows1252(bytes.constData(), bytes.size()),
        QString::fromUtf8("\xe2\x82\xac\xc2\x81\xc2\x8d\xe2\x80\x9c\xe2\x80\x9d\xc5\xb8\xc2\xa0\xc3"
                          "\xa9\xc3\xbf"));
}

VELTEST_MAIN(CharsetsTest)

#include "tst_charsets.moc"
