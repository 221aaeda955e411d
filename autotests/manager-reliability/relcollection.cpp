#include "relcollection.h"

#include <velbookmarkgroup.h>

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace RelCollection {

namespace {

QString address(int writer, int generation, int index)
{
    return QStringLiteral("https://example.org/%1/%2/%3").arg(writer).arg(generation).arg(index);
}

State failed(const QString &problem)
{
    State state;
    state.problem = problem;
    return state;
}

} // namespace

int entryCount(int size, int generation)
{
    return size + generation % 7;
}

void fill(const VelBookmarkGroup &root, int writer, int generation, int size)
{
    VelBookmarkGroup group = root;
    for (VelBookmark entry = group.first(); !entry.isNull(); entry = group.first())
        group.deleteBookmark(entry);
    VelBookmarkGroup folder = group.createNewFolder(
        QStringLiteral("writer %1 generation %2").arg(writer).arg(generation));
    const int count = entryCount(size, generation);
    for (int i = 0; i < count; ++i) {
        folder.addBookmark(QStringLiteral("Entry %1 of %2").arg(i).arg(generation),
                           QUrl(address(writer, generation, i)), QStringLiteral("text-html"));
    }
}

State inspectRoot(const QDomElement &root, int size)
{
    if (root.tagName() != QLatin1String("xbel"))
        return failed(QStringLiteral("root element is \"%1\"").arg(root.tagName()));
    const QDomElement folder = root.firstChildElement(QStringLiteral("folder"));
    static const QRegularExpression titlePattern(
        QStringLiteral("^writer (\\d+) generation (\\d+)$"));
    const QString title = folder.firstChildElement(QStringLiteral("title")).text();
    const QRegularExpressionMatch match = titlePattern.match(title);
    if (!match.hasMatch())
        return failed(QStringLiteral("no generation folder (title \"%1\")").arg(title));
    State state;
    state.writer = match.captured(1).toInt();
    state.generation = match.captured(2).toInt();

    int index = 0;
    for (QDomElement bookmark = folder.firstChildElement(QStringLiteral("bookmark"));
         !bookmark.isNull(); bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark"))) {
        if (bookmark.attribute(QStringLiteral("href"))
            != address(state.writer, state.generation, index)) {
            state.problem = QStringLiteral("bookmark %1 has address %2")
                                .arg(index)
                                .arg(bookmark.attribute(QStringLiteral("href")));
            return state;
        }
        ++index;
    }
    if (index != entryCount(size, state.generation)) {
        state.problem = QStringLiteral("%1 bookmarks instead of %2")
                            .arg(index)
                            .arg(entryCount(size, state.generation));
        return state;
    }
    state.valid = true;
    return state;
}

State inspect(const QByteArray &bytes, int size)
{
    // The DOM parser keeps what it read before an error; the stream reader
    // says whether the whole text is well-formed.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        return failed(QStringLiteral("not well-formed at line %1: %2 (%3 bytes)")
                          .arg(reader.lineNumber())
                          .arg(reader.errorString())
                          .arg(bytes.size()));
    }
    QDomDocument document;
    if (!document.setContent(bytes))
        return failed(QStringLiteral("not readable as a document"));
    return inspectRoot(document.documentElement(), size);
}

State inspectFile(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    return inspect(file.readAll(), size);
}

} // namespace RelCollection
