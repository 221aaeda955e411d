#include "relcollection.h"

#include <velbookmarkgroup.h>

#include <QDomElement>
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
    // One pass of the stream reader: it sees whether the whole text is
    // well-formed, which the DOM parser, keeping what it read before an
    // error, would not say as plainly.
    QXmlStreamReader reader(bytes);
    State state;
    enum { BeforeFolder, InFolder, AfterFolder } where = BeforeFolder;
    int depth = 0;
    int index = 0;
    while (!reader.atEnd() && state.problem.isEmpty()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (--depth == 1 && where == InFolder)
                where = AfterFolder;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth == 1 && reader.name() != QLatin1String("xbel")) {
            state.problem = QStringLiteral("root element is \"%1\"").arg(reader.name());
        } else if (depth == 2 && where == BeforeFolder && reader.name() == QLatin1String("folder")) {
            where = InFolder;
        } else if (depth == 3 && where == InFolder && reader.name() == QLatin1String("title")) {
            static const QRegularExpression titlePattern(
                QStringLiteral("^writer (\\d+) generation (\\d+)$"));
            const QString title = reader.readElementText();
            --depth;
            const QRegularExpressionMatch match = titlePattern.match(title);
            if (!match.hasMatch()) {
                state.problem = QStringLiteral("folder title \"%1\"").arg(title);
                break;
            }
            state.writer = match.captured(1).toInt();
            state.generation = match.captured(2).toInt();
        } else if (depth == 3 && where == InFolder && reader.name() == QLatin1String("bookmark")) {
            const QString href = reader.attributes().value(QLatin1String("href")).toString();
            if (state.generation < 0 || href != address(state.writer, state.generation, index))
                state.problem = QStringLiteral("bookmark %1 has address %2").arg(index).arg(href);
            ++index;
        }
    }
    if (reader.hasError()) {
        return failed(QStringLiteral("not well-formed at line %1: %2 (%3 bytes)")
                          .arg(reader.lineNumber())
                          .arg(reader.errorString())
                          .arg(bytes.size()));
    }
    if (!state.problem.isEmpty())
        return state;
    if (state.generation < 0)
        return failed(QStringLiteral("no generation folder"));
    if (index != entryCount(size, state.generation)) {
        state.problem = QStringLiteral("%1 bookmarks instead of %2")
                            .arg(index)
                            .arg(entryCount(size, state.generation));
        return state;
    }
    state.valid = true;
    return state;
}

State inspectFile(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    return inspect(file.readAll(), size);
}

} // namespace RelCollection
