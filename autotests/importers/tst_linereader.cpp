/*
 * Checks that VelLineReader splits a device's bytes into the same lines whatever the block size
 * and however few bytes arrive per read. Qt Test runs each _data slot first, then the test of the
 * same name once per row. The rows of lines go through readAll, first from a QBuffer and then from
 * a TrickleDevice at several steps. extendAndRetract follows one reader through a fixed order of
 * calls, and number compares VelBytes::toLongLong with QByteArray's conversion.
 */
#include "veltest.h"

#include <vellinereader_p.h>

#include <QBuffer>

using Lines = QList<QByteArray>;

// A pipe-like device that hands out at most a few bytes per read, so that
// lines and CRLF pairs arrive cut at every place.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray &data, int step)
        : m_data(data)
        , m_step(step)
    {
        // Unbuffered keeps QIODevice from putting its own read buffer in between, which would hide
        // the short reads.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The smallest of room, step and rest wins: 5 bytes with a step of 2 come as 2, 2, 1 and
        // then 0 at the end.
        const qint64 n = std::min<qint64>({ maxSize, m_step, m_data.size() - m_pos });
        std::memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
    int m_step;
};

static Lines readAll(QIODevice *device, int blockSize)
{
    VelLineReader reader(device, blockSize);
    Lines lines;
    // One VelBytes serves every call, so each line is copied out before the next readLine changes
    // it.
    VelBytes line;
    while (reader.readLine(&line))
        lines << line.toByteArray();
    return lines;
}

class LineReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void extendAndRetract_data();
    void extendAndRetract();
    void number_data();
    void number();
};

void LineReaderTest::lines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<Lines>("expected");

    QTest::newRow("LF, CRLF and bare CR")
        << QByteArray("a\nb\r\nc\rd\n") << 64 << Lines { "a", "b", "c", "d" };
    QTest::newRow("no final line end") << QByteArray("a\nlast") << 64 << Lines { "a", "last" };
    // The CR ends the line although no byte follows to show whether it starts a CRLF, and no empty
    // line comes after it.
    QTest::newRow("final CR") << QByteArray("a\r") << 64 << Lines { "a" };
    QTest::newRow("empty input") << QByteArray() << 64 << Lines {};
    // Splits as LF, CRLF, CRLF, LF, CR for five empty lines, then "x" with its CR, then a lone CR
    // for the last empty line.
    QTest::newRow("empty lines of each kind")
        << QByteArray("\n\r\n\r\n\n\rx\r\r") << 64 << Lines { "", "", "", "", "", "x", "" };
    QTest::newRow("CR CR LF: an empty line, then a line end")
        << QByteArray("a\r\r\nb") << 64 << Lines { "a", "", "b" };
    // The explicit lengths are needed because QByteArray would otherwise stop at the first NUL.
    QTest::newRow("NUL in a line") << QByteArray("a\0b\nc\0\n", 7) << 64
                                   << Lines { QByteArray("a\0b", 3), QByteArray("c\0", 2) };

    const QByteArray longLine(1000, 'x');
    QTest::newRow("line longer than the block")
        << "ab\n" + longLine + "\r\nz" << 16 << Lines { "ab", longLine, "z" };
    QTest::newRow("line longer than the block, at the end, no line end")
        << "ab\n" + longLine << 16 << Lines { "ab", longLine };
    // Seven characters and the LF fill a block of 8 exactly, so each line end is the last byte of
    // its block.
    QTest::newRow("block-sized lines")
        << QByteArray("0123456\n0123456\n") << 8 << Lines { "0123456", "0123456" };

    // A CRLF pair at every place relative to the block boundaries.
    for (int at = 0; at < 20; ++at) {
        // With at = 7 the CR is the last byte of the first block and the LF the first byte of the
        // second; at = 15 does the same one block later.
        const QByteArray first(at, 'a');
        QTest::newRow(qPrintable(QStringLiteral("CRLF after %1 bytes, blocks of 8").arg(at)))
            << first + "\r\nbb\r\n"
            << 8 << Lines { first, "bb" };
    }
}

void LineReaderTest::lines()
{
    QFETCH(QByteArray, input);
    QFETCH(int, blockSize);
    QFETCH(Lines, expected);

    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readAll(&buffer, blockSize), expected);
    // The same lines from a device that gives a few bytes per read.
    for (int step : { 1, 2, 3, 7 }) {
        // Each step needs a fresh device, since a TrickleDevice only moves forward and is used up
        // by one pass.
        TrickleDevice trickle(input, step);
        QCOMPARE(readAll(&trickle, blockSize), expected);
    }
}

void LineReaderTest::extendAndRetract_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::newRow("all in one block") << 4096;
    QTest::newRow("lines across blocks") << 4;
}

void LineReaderTest::extendAndRetract()
{
    QFETCH(int, blockSize);
    QByteArray input("<A HREF=\"u\"\r\nX=1>t\r\n<next>\nlast");
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    VelLineReader reader(&buffer, blockSize);
    VelBytes line;
    QVERIFY(reader.readLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("<A HREF=\"u\""));
    // The extended line keeps the line end in between.
    QVERIFY(reader.extendLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("<A HREF=\"u\"\r\nX=1>t"));
    // A second extension adds to the already extended line, so it now spans three input lines.
    QVERIFY(reader.extendLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("<A HREF=\"u\"\r\nX=1>t\r\n<next>"));
    // Given back, the last line comes again.
    reader.retractLine();
    QVERIFY(reader.readLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("<next>"));
    QVERIFY(reader.readLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("last"));
    // With nothing left to add, extendLine returns false and the line keeps its content.
    QVERIFY(!reader.extendLine(&line));
    QCOMPARE(line.toByteArray(), QByteArray("last"));
    QVERIFY(!reader.readLine(&line));
}

void LineReaderTest::number_data()
{
    QTest::addColumn<QByteArray>("text");
    // The long rows sit on both sides of the qint64 limits: 9223372036854775807 still fits and one
    // more does not. Malformed or overflowing text makes QByteArray return 0, so VelBytes has to
    // give 0 too.
    for (const char *text : { "1600000000", " 12\t", "+12", "-12", "007", "", " ", "+", "-", "+-1",
             "12abc", "1 2", "0x10", "1e5", "12.0", "9223372036854775807", "9223372036854775808",
             "-9223372036854775808", "-9223372036854775809", "99999999999999999999" })
        QTest::newRow(text) << QByteArray(text);
}

// The number the importers read times with must read as QByteArray does.
void LineReaderTest::number()
{
    QFETCH(QByteArray, text);
    // Inside a longer line, so that nothing past the range is read.
    const QByteArray line = text + "7>";
    const VelBytes bytes { line.constData(), text.size() };
    QCOMPARE(bytes.toLongLong(), text.toLongLong());
}

VELTEST_MAIN(LineReaderTest)
#include "tst_linereader.moc"
