/*
 * Compares the quick test and the encoder of VelUrlText with the full parser. One test runs fixed
 * texts whose answer is known, the other puts each ASCII character into one spot of a URL, for
 * seven different spots. In both, toEncodedText must equal what parsed() returns, and a text
 * accepted by isEncodedText must leave the parser unchanged.
 */
#include "veltest.h"

#include <velurltext_p.h>

// The stored form of imported URL texts: the plain ones are recognised
// without parsing, and the result is always what the parser gives.
class UrlTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encodedText_data();
    void encodedText();
    void everyAsciiCharacter_data();
    void everyAsciiCharacter();
};

static QString parsed(const QString &text)
{
    return VelUrlText::fromText(text).toString(QUrl::FullyEncoded);
}

void UrlTextTest::encodedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    // The text doubles as the row's name, so a failure shows the URL concerned.
    auto row = [](const char *text, bool plain) {
        QTest::newRow(text) << QString::fromUtf8(text) << plain;
    };
    row("https://www.example.com/pages/1?ref=a&amp=b;c#top", true);
    row("http://example.com", true);
    row("http://localhost:8080/x", true);
    row("ftp://files.example.org/a/b/../c//d", true);
    row("http://h.example/a?b?c#d?e/f", true);
    row("http://h.example/p?", true);
    row("http://h.example/#", true);
    row("http://a1.b-c.example/~user/(x)*+,;=!$'@:", true);
    row("svn+ssh://host.example/repo", true);
    // Left to the parser: each of these it changes, or may.
    row("HTTP://example.com/", false);
    row("http://Example.com/", false);
    // Only a port from 1 to 65535 without leading zeros is plain: 080, an empty port, 0 and 65536
    // all go to the parser.
    row("http://example.com:080/", false);
    row("http://example.com:/", false);
    row("http://example.com:0/", false);
    row("http://example.com:65536/", false);
    // A last label that starts with a digit may belong to an IPv4 address, as 127.1 is short for
    // 127.0.0.1. Digits elsewhere are fine, as in a1.b-c.example above.
    row("http://127.1/", false);
    row("http://1.2.3.4/", false);
    row("http://0x7f.1/", false);
    row("http://a.1a/", false);
    row("http://example.com./", false);
    row("http://a..b/", false);
    row("http://-a.example/", false);
    row("http://a-.example/", false);
    row("http://xn--bcher-kva.example/", false);
    row("http://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example/", false);
    row("http://user@host.example/", false);
    row("http:///path", false);
    row("file:///tmp/x", false);
    row("about:blank", false);
    row("javascript:a%20b('%')", false);
    row("http://h.example/a b", false);
    // A percent sign is never plain here, whether it starts a complete escape such as %41 or
    // stands alone as in 50%.
    row("http://h.example/a%41", false);
    row("http://h.example/%2f", false);
    row("http://h.example/50%", false);
    row("http://h.example/a#b#c", false);
    row("http://h.example/[x]", false);
    row("http://h.example/\xc3\xa9t\xc3\xa9", false);
    // The literal is split because a hex escape takes every hex digit after it: joined, it would
    // read \xbcc instead of \xbc followed by c.
    row("http://b\xc3\xbc"
        "cher.example/",
        false);
    row("1http://h.example/", false);
    row("", false);
}

void UrlTextTest::encodedText()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QCOMPARE(VelUrlText::isEncodedText(text), plain);
    QCOMPARE(VelUrlText::toEncodedText(text), parsed(text));
    if (plain)
        QCOMPARE(parsed(text), text);
}

void UrlTextTest::everyAsciiCharacter_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("scheme") << QStringLiteral("h%1p://h.example/");
    QTest::newRow("host") << QStringLiteral("http://h%1x.example/");
    QTest::newRow("host end") << QStringLiteral("http://h.ex%1/");
    QTest::newRow("port") << QStringLiteral("http://h.example:8%1/");
    QTest::newRow("path") << QStringLiteral("http://h.example/a%1b");
    QTest::newRow("query") << QStringLiteral("http://h.example/p?a%1b");
    QTest::newRow("fragment") << QStringLiteral("http://h.example/p?q#a%1b");
}

// Whatever the quick test takes for plain, the parser keeps unchanged.
void UrlTextTest::everyAsciiCharacter()
{
    QFETCH(QString, form);
    // Starts at 0, so the null character and the other control characters are tried in every
    // position too.
    for (int c = 0; c < 128; ++c) {
        const QString text = form.arg(QChar(c));
        // The check goes one way only: the quick test may refuse a text the parser would keep, but
        // must not accept one it changes. An upper-case X in the host form has to be refused, for
        // example, since the parser lowers the case of hosts.
        if (VelUrlText::isEncodedText(text))
            QVERIFY2(parsed(text) == text, qPrintable(text + QLatin1String(" -> ") + parsed(text)));
        QCOMPARE(VelUrlText::toEncodedText(text), parsed(text));
    }
}

VELTEST_MAIN(UrlTextTest)

#include "tst_urltext.moc"
