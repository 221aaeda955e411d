// The event reader the Chromium importer uses against QJsonDocument: the
// same texts taken, the same values read from them. One thing is left out:
// in an object of more than 16 members that repeats a key, the document keeps
// whichever its unstable sort of the members leaves last, the reader always
// the last one of the text. Nor keys that start with U+FEFF unescaped: the
// document shows them without it, and keeps them apart from the same key
// without it. Such inputs are compared for what is taken only.

#include "velfuzz.h"

#include <velimportjson_p.h>
#include <veljsonreader_p.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVector>

namespace {

// Builds a document from the events, as QJsonDocument would hold it.
class Builder : public VelJsonReader::Handler
{
public:
    void beginObject() override { frames.append(Frame { true, {}, {}, {}, {}, 0 }); }
    void key(const VelJsonReader::Text &key) override
    {
        Frame &frame = frames.last();
        frame.key = key.toString();
        frame.keys.insert(frame.key);
        unordered = unordered || (++frame.count > 16 && frame.keys.size() < frame.count)
            || (!key.escaped && frame.key.startsWith(QChar(0xfeff)));
    }
    void endObject() override { close(); }
    void beginArray() override { frames.append(Frame { false, {}, {}, {}, {}, 0 }); }
    void endArray() override { close(); }
    void string(const VelJsonReader::Text &text) override { add(text.toString()); }
    void number(double value) override { add(value); }
    void boolean(bool value) override { add(value); }
    void null() override { add(QJsonValue::Null); }

    QJsonValue top;
    // Some object repeats a key and has more than 16 members, or has a key
    // that starts with U+FEFF.
    bool unordered = false;

private:
    struct Frame
    {
        bool object;
        QJsonObject members;
        QJsonArray elements;
        QString key;
        QSet<QString> keys;
        int count;
    };
    void add(const QJsonValue &value)
    {
        if (frames.isEmpty())
            top = value;
        else if (frames.last().object)
            frames.last().members.insert(frames.last().key, value);
        else
            frames.last().elements.append(value);
    }
    void close()
    {
        const Frame frame = frames.takeLast();
        add(frame.object ? QJsonValue(frame.members) : QJsonValue(frame.elements));
    }
    QVector<Frame> frames;
};

// Equal values, numbers compared as the doubles readers take (the document
// keeps some as integers), members by key (the document orders them its own
// way, which a QJsonObject built member by member does not).
bool same(const QJsonValue &a, const QJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Double:
        return a.toDouble() == b.toDouble();
    case QJsonValue::Array: {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!same(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.size() != y.size())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it) {
            if (!y.contains(it.key()) || !same(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

VEL_FUZZ_TARGET(json)
{
    const QByteArray bytes = VelFuzz::bytes(data, size);
    QJsonParseError expected;
    const QJsonDocument document = VelImportJson::parse(bytes, &expected);
    Builder builder;
    const QJsonParseError got = VelJsonReader::read(bytes.constData(), bytes.size(), &builder);
    const bool wanted = expected.error == QJsonParseError::NoError;
    if (wanted != (got.error == QJsonParseError::NoError)) {
        VelFuzz::fail(wanted ? "the event reader refuses what QJsonDocument reads"
                             : "the event reader takes what QJsonDocument refuses",
            QString::fromLatin1(bytes.left(200).toPercentEncoding()));
        return;
    }
    if (wanted && !builder.unordered
        && !same(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()),
            builder.top))
        VelFuzz::fail("the event reader reads other values than QJsonDocument",
            QString::fromLatin1(bytes.left(200).toPercentEncoding()));
}
