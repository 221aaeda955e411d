#ifndef VELJSONREADER_P_H
#define VELJSONREADER_P_H

#include <velbookmarksglobal_p.h>

#include <QJsonParseError>
#include <QString>

// Reads JSON text as a stream of events, without building a document. It
// takes exactly the texts QJsonDocument::fromJson takes, with the same values
// (its leniencies included: control characters and unknown escapes in
// strings, lone surrogates, "1." and ".5", 1024 levels of nesting; a U+FEFF
// that starts a string value without escapes is dropped), so that
// an importer reading a file with it sees what it saw through the document.
// Strings without escapes come as the bytes of the text itself, checked
// UTF-8, and are only converted when the handler asks.
class VELBOOKMARKS_AUTOTEST_EXPORT VelJsonReader
{
public:
    // A key or a string value.
    class Text
    {
    public:
        // The text: from the input when it had no escapes, else decoded.
        QString toString() const { return escaped ? decoded : fromUtf8(utf8, size); }
        // Whether it is ascii exactly.
        bool is(const char *ascii) const;

        // When !escaped, the text in UTF-8, size bytes, within the input;
        // else decoded holds it.
        const char *utf8 = nullptr;
        int size = 0;
        bool escaped = false;
        QString decoded;
    };

    // Receives the values in the order of the text. Keys come before their
    // value; a repeated key comes again (the last one counts, as in a
    // QJsonObject).
    class Handler
    {
    public:
        virtual ~Handler();
        virtual void beginObject() = 0;
        virtual void key(const Text &key) = 0;
        virtual void endObject() = 0;
        virtual void beginArray() = 0;
        virtual void endArray() = 0;
        virtual void string(const Text &text) = 0;
        virtual void number(double value) = 0;
        virtual void boolean(bool value) = 0;
        virtual void null() = 0;
    };

    // Checked UTF-8 as a string, a leading U+FEFF kept (QString::fromUtf8
    // takes it for a byte order mark and drops it).
    static QString fromUtf8(const char *utf8, int size);

    // Reads size bytes of data; NoError, or what is wrong and the offset
    // where reading stopped. Events may have come before an error.
    static QJsonParseError read(const char *data, int size, Handler *handler);
};

#endif
