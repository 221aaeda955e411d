#include "veljsonreader_p.h"

#include <QByteArray>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

VelJsonReader::Handler::~Handler() = default;

bool VelJsonReader::Text::is(const char *ascii) const
{
    if (escaped)
        return decoded == QLatin1String(ascii);
    const size_t length = std::strlen(ascii);
    return size_t(size) == length && std::memcmp(utf8, ascii, length) == 0;
}

QString VelJsonReader::fromUtf8(const char *utf8, int size)
{
    QString text;
    while (size >= 3 && std::memcmp(utf8, "\xef\xbb\xbf", 3) == 0) {
        text += QChar(0xfeff);
        utf8 += 3;
        size -= 3;
    }
    return text.isEmpty() ? QString::fromUtf8(utf8, size) : text + QString::fromUtf8(utf8, size);
}

namespace {

// As deep as QJsonDocument reads.
constexpr int maxDepth = 1024;

bool isSpace(uchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

int hexValue(uchar c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Past the bytes that a string takes as they are: all but the quote, the
// backslash and the start of a multi-byte sequence. Sixteen at a time where
// the processor has SSE2 (every x86-64): most of a file is such bytes.
const uchar *skipPlain(const uchar *p, const uchar *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // The sign bit of a byte itself marks one of 0x80 and above.
        const int stops = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)), chunk));
        if (stops)
            return p + __builtin_ctz(unsigned(stops));
        p += 16;
    }
#endif
    while (p < end && *p != '"' && *p != '\\' && *p < 0x80)
        ++p;
    return p;
}

// The length of the UTF-8 sequence of one character at p, or 0 when there is
// none: overlong forms, surrogates and values past U+10FFFF are refused.
int sequenceLength(const uchar *p, const uchar *end)
{
    const uchar c = p[0];
    const auto follows = [&](int count) {
        if (end - p <= count)
            return false;
        for (int i = 1; i <= count; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
        }
        return true;
    };
    if (c >= 0xc2 && c <= 0xdf)
        return follows(1) ? 2 : 0;
    if (c >= 0xe0 && c <= 0xef) {
        if (!follows(2) || (c == 0xe0 && p[1] < 0xa0) || (c == 0xed && p[1] > 0x9f))
            return 0;
        return 3;
    }
    if (c >= 0xf0 && c <= 0xf4) {
        if (!follows(3) || (c == 0xf0 && p[1] < 0x90) || (c == 0xf4 && p[1] > 0x8f))
            return 0;
        return 4;
    }
    return 0;
}

bool startsWithMark(const uchar *p, const uchar *end)
{
    return end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf;
}

class Parser
{
public:
    Parser(const char *data, int size, VelJsonReader::Handler *handler)
        : begin(reinterpret_cast<const uchar *>(data))
        , p(begin)
        , end(begin + size)
        , handler(handler)
    {
        error.error = QJsonParseError::NoError;
        error.offset = 0;
    }
    QJsonParseError run();

private:
    bool fail(QJsonParseError::ParseError why)
    {
        error.error = why;
        error.offset = int(p - begin);
        return false;
    }
    void skipSpace()
    {
        while (p < end && isSpace(*p))
            ++p;
    }
    bool skipText();
    bool readString(bool isKey = false);
    bool readEscaped(const uchar *start);
    bool readKey();
    bool readScalar();

    const uchar *const begin;
    const uchar *p;
    const uchar *const end;
    VelJsonReader::Handler *const handler;
    VelJsonReader::Text text;
    QJsonParseError error;
};

// Past plain text and whole UTF-8 sequences to the quote or backslash that
// ends them; false at a byte that is no UTF-8, or at the end of the input.
bool Parser::skipText()
{
    for (;;) {
        p = skipPlain(p, end);
        if (p >= end)
            return fail(QJsonParseError::UnterminatedString);
        if (*p == '"' || *p == '\\')
            return true;
        const int length = sequenceLength(p, end);
        if (!length)
            return fail(QJsonParseError::IllegalUTF8String);
        p += length;
    }
}

// From just after the opening quote to just after the closing one.
bool Parser::readString(bool isKey)
{
    const uchar *const start = p;
    if (!skipText())
        return false;
    if (*p == '\\')
        return readEscaped(start);
    // QJsonDocument drops a U+FEFF that starts a value without escapes, and
    // only that one; a key keeps it (the document looks such a key up with
    // the mark, though it shows it without).
    const uchar *const from = !isKey && startsWithMark(start, p) ? start + 3 : start;
    text.utf8 = reinterpret_cast<const char *>(from);
    text.size = int(p - from);
    text.escaped = false;
    ++p;
    return true;
}

// The rest of a string from its first escape on, decoded as QJsonDocument
// decodes it.
bool Parser::readEscaped(const uchar *start)
{
    QString &out = text.decoded;
    out = VelJsonReader::fromUtf8(reinterpret_cast<const char *>(start), int(p - start));
    text.escaped = true;
    for (;;) {
        const uchar *const run = p;
        if (!skipText())
            return false;
        if (p > run)
            out += VelJsonReader::fromUtf8(reinterpret_cast<const char *>(run), int(p - run));
        if (*p == '"') {
            ++p;
            return true;
        }
        if (++p >= end)
            return fail(QJsonParseError::UnterminatedString);
        const uchar c = *p++;
        static const char named[] = "bfnrt";
        static const char meant[] = "\b\f\n\r\t";
        if (const char *at = c ? std::strchr(named, c) : nullptr) {
            out += QChar(ushort(meant[at - named]));
        } else if (c == 'u') {
            if (end - p < 4)
                return fail(QJsonParseError::IllegalEscapeSequence);
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(p[i]);
                if (digit < 0)
                    return fail(QJsonParseError::IllegalEscapeSequence);
                unit = unit * 16 + digit;
            }
            p += 4;
            out += QChar(ushort(unit));
        } else if (c < 0x80) {
            // Any other character stands for itself.
            out += QChar(ushort(c));
        } else {
            // A byte of a multi-byte sequence is taken on its own, and
            // QJsonDocument makes it the two units of a code point that does
            // not exist. Kept, so that a name reads as it always did.
            out += QChar(0xd7bf);
            out += QChar(ushort(0xdf00 | c));
        }
    }
}

// A key and its colon, from the opening quote on.
bool Parser::readKey()
{
    skipSpace();
    if (p >= end || *p != '"')
        return fail(QJsonParseError::UnterminatedObject);
    ++p;
    if (!readString(true))
        return false;
    handler->key(text);
    skipSpace();
    if (p >= end || *p != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    ++p;
    return true;
}

// A string, a literal or a number.
bool Parser::readScalar()
{
    const uchar c = *p;
    if (c == '"') {
        ++p;
        if (!readString())
            return false;
        handler->string(text);
        return true;
    }
    if (c == 't' || c == 'f' || c == 'n') {
        static const char *const literals[] = { "true", "false", "null" };
        const char *literal = literals[c == 't' ? 0 : c == 'f' ? 1 : 2];
        const size_t length = std::strlen(literal);
        if (size_t(end - p) < length || std::memcmp(p, literal, length) != 0)
            return fail(QJsonParseError::IllegalValue);
        p += length;
        if (c == 'n')
            handler->null();
        else
            handler->boolean(c == 't');
        return true;
    }
    // A sign, digits before or after a point (either may be missing, not
    // both), an exponent; a leading zero ends the integer part.
    const uchar *const start = p;
    if (*p == '-')
        ++p;
    int digits = 0;
    if (p < end && *p == '0') {
        ++p;
        digits = 1;
    } else {
        for (; p < end && isDigit(*p); ++p)
            ++digits;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p)
            ++digits;
    }
    if (!digits)
        return fail(QJsonParseError::IllegalNumber);
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p >= end || !isDigit(*p))
            return fail(QJsonParseError::IllegalNumber);
        while (p < end && isDigit(*p))
            ++p;
    }
    // QByteArray's conversion is the one QJsonDocument makes: it refuses
    // what overflows, or underflows to zero.
    bool ok = false;
    const double value
        = QByteArray::fromRawData(reinterpret_cast<const char *>(start), int(p - start))
              .toDouble(&ok);
    if (!ok)
        return fail(QJsonParseError::IllegalNumber);
    handler->number(value);
    return true;
}

QJsonParseError Parser::run()
{
    // A byte order mark only at the very start.
    if (startsWithMark(p, end))
        p += 3;
    skipSpace();
    if (p >= end || (*p != '{' && *p != '[')) {
        fail(QJsonParseError::IllegalValue);
        return error;
    }
    // The open containers, innermost last: '{' or '['.
    char open[maxDepth];
    int depth = 0;
    // Steps over the end of the innermost container, which p is at.
    const auto closeContainer = [&](bool object) {
        ++p;
        --depth;
        if (object)
            handler->endObject();
        else
            handler->endArray();
    };
    for (;;) {
        // A value is due.
        skipSpace();
        if (p >= end) {
            fail(QJsonParseError::IllegalValue);
            return error;
        }
        if (*p == '{' || *p == '[') {
            if (depth == maxDepth) {
                fail(QJsonParseError::DeepNesting);
                return error;
            }
            const bool object = *p == '{';
            open[depth++] = char(*p++);
            if (object)
                handler->beginObject();
            else
                handler->beginArray();
            skipSpace();
            if (p >= end || *p != uchar(object ? '}' : ']')) {
                if (object && !readKey())
                    return error;
                continue;
            }
            closeContainer(object);
        } else if (!readScalar()) {
            return error;
        }
        // After a value: a separator and the next one, or the ends of
        // containers.
        for (;;) {
            skipSpace();
            if (depth == 0) {
                if (p != end)
                    fail(QJsonParseError::GarbageAtEnd);
                return error;
            }
            const bool object = open[depth - 1] == '{';
            if (p >= end) {
                fail(object ? QJsonParseError::UnterminatedObject
                            : QJsonParseError::UnterminatedArray);
                return error;
            }
            if (*p == ',') {
                ++p;
                if (object && !readKey())
                    return error;
                break;
            }
            if (*p != uchar(object ? '}' : ']')) {
                fail(object ? QJsonParseError::UnterminatedObject
                            : QJsonParseError::MissingValueSeparator);
                return error;
            }
            closeContainer(object);
        }
    }
}

} // namespace

QJsonParseError VelJsonReader::read(const char *data, int size, Handler *handler)
{
    return Parser(data, size, handler).run();
}
