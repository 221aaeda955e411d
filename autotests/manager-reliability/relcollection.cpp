/*
 * Builds bookmark collections that can be recognised later, and checks whether a tree or a byte
 * string holds one in full. The inspectors read writer and generation back from the folder title,
 * rebuild the expected addresses with address() and compare them in order. Both the DOM path and
 * the stream path finish in counted(), the one place that sets valid. The title format is written
 * in fill() and parsed in readTitle(), so the two must change together.
 */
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
        return QStringLiteral("https://example.org/%1/%2/%3")
            .arg(writer)
            .arg(generation)
            .arg(index);
    }

    State failed(const QString &problem)
    {
        State state;
        state.problem = problem;
        return state;
    }

    // Takes writer and generation from the folder's title.
    bool readTitle(const QString &title, State *state)
    {
        // Only digits are accepted, so a title never yields a negative number and generation -1
        // keeps meaning that no title was read.
        static const QRegularExpression titlePattern(
            QStringLiteral("^writer (\\d+) generation (\\d+)$"));
        const QRegularExpressionMatch match = titlePattern.match(title);
        if (!match.hasMatch()) {
            state->problem = QStringLiteral("folder title \"%1\"").arg(title);
            return false;
        }
        state->writer = match.captured(1).toInt();
        state->generation = match.captured(2).toInt();
        return true;
    }

    // The state once all bookmarks were seen: valid when none was missing.
    State counted(State state, int bookmarks, int size)
    {
        // Matters for inspect() only: inspectRoot() returns early when the title does not match.
        if (state.generation < 0 && state.problem.isEmpty())
            state.problem = QStringLiteral("no generation folder");
        if (!state.problem.isEmpty())
            return state;
        // Bookmarks missing at the end of the folder show up only here, since those present all
        // had the right address. Size 20 and generation 9 need 20 + 9 % 7 = 22.
        if (bookmarks != entryCount(size, state.generation)) {
            state.problem = QStringLiteral("%1 bookmarks instead of %2")
                                .arg(bookmarks)
                                .arg(entryCount(size, state.generation));
            return state;
        }
        state.valid = true;
        return state;
    }

} // namespace

int entryCount(int size, int generation)
{
    // Consecutive generations differ in count: with size 40, generation 6 has 46 bookmarks and
    // generation 7 has 40.
    return size + generation % 7;
}

void fill(const VelBookmarkGroup &root, int writer, int generation, int size)
{
    VelBookmarkGroup group = root;
    // Asks for first() anew each time instead of stepping on from an entry that was just deleted.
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
    State state;
    // Without a folder the null element gives an empty text, which readTitle() rejects.
    if (!readTitle(folder.firstChildElement(QStringLiteral("title")).text(), &state))
        return state;
    int index = 0;
    for (QDomElement bookmark = folder.firstChildElement(QStringLiteral("bookmark"));
         !bookmark.isNull() && state.problem.isEmpty();
         bookmark = bookmark.nextSiblingElement(QStringLiteral("bookmark"))) {
        const QString href = bookmark.attribute(QStringLiteral("href"));
        // Position counts too: if bookmark 3 is missing, the next one is compared with address 3
        // and fails.
        if (href != address(state.writer, state.generation, index))
            state.problem = QStringLiteral("bookmark %1 has address %2").arg(index).arg(href);
        ++index;
    }
    return counted(state, index, size);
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
            // Other children of the root also end at depth 1, hence the check of where. Once the
            // first folder has closed, later ones are ignored.
            if (--depth == 1 && where == InFolder)
                where = AfterFolder;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth == 1 && reader.name() != QLatin1String("xbel")) {
            state.problem = QStringLiteral("root element is \"%1\"").arg(reader.name());
        } else if (depth == 2 && where == BeforeFolder
            && reader.name() == QLatin1String("folder")) {
            where = InFolder;
        } else if (depth == 3 && where == InFolder && reader.name() == QLatin1String("title")) {
            const QString title = reader.readElementText();
            // readElementText() has consumed the end tag, so the loop won't see it. Without this
            // step the bookmarks that follow would count as depth 4 and be skipped.
            --depth;
            readTitle(title, &state);
        } else if (depth == 3 && where == InFolder && reader.name() == QLatin1String("bookmark")) {
            const QString href = reader.attributes().value(QLatin1String("href")).toString();
            if (state.generation < 0 || href != address(state.writer, state.generation, index))
                state.problem = QStringLiteral("bookmark %1 has address %2").arg(index).arg(href);
            ++index;
        }
    }
    // Checked before counted(): a file cut inside the title may also have set a title problem, and
    // the parse error replaces it. Empty input ends here too, as a premature end.
    if (reader.hasError()) {
        return failed(QStringLiteral("not well-formed at line %1: %2 (%3 bytes)")
                          .arg(reader.lineNumber())
                          .arg(reader.errorString())
                          .arg(bytes.size()));
    }
    return counted(state, index, size);
}

State inspectFile(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    return inspect(file.readAll(), size);
}

} // namespace RelCollection
