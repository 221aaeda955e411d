#include "veltest.h"

#include <velcharsets.h>

class CharsetsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolveEntities_data();
    void resolveEntities();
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
    row("named, non-Latin-1", "&euro; &hellip; &NotEqualTilde;",
        QString::fromUtf8("€ … \u2242\u0338"));
    row("outside the BMP", "&Afr; &#x1F600;", QString::fromUtf8("\U0001D504 \U0001F600"));
    row("longest name", "&CounterClockwiseContourIntegral;", QString::fromUtf8("\u2233"));
    row("decimal and hex", "&#38;&#x26;&#X3C;&#060;", QStringLiteral("&&<<"));
    row("numeric without semicolon", "&#38x", QStringLiteral("&x"));
    row("numeric that is no character", "&#0;&#xD800;&#x110000;&#99999999999999999999;",
        QString(4, QChar(0xFFFD)));
    row("C1 range means windows-1252", "&#128;&#x9F;", QString::fromUtf8("€Ÿ"));
    row("legacy name without semicolon", "AT&ampT &copy2020", QString::fromUtf8("AT&T ©2020"));
    row("longest legacy prefix", "&notit;", QString::fromUtf8("¬it;"));
    row("unknown names stay", "&bogus; &T &; & &#; &#x; &#xZ;",
        QStringLiteral("&bogus; &T &; & &#; &#x; &#xZ;"));
    row("case matters", "&AMP; &Amp;", QStringLiteral("& &Amp;"));
    row("requires semicolon", "&hellip &euro", QStringLiteral("&hellip &euro"));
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

VELTEST_MAIN(CharsetsTest)

#include "tst_charsets.moc"
