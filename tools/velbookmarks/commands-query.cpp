// Commands that only read the collection.

#include "tool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A stored time or count: a number when it is one, else the text as stored.
QJsonValue storedValue(const QString &text)
{
    bool ok = false;
    // "12" becomes the number 12, while "12a" stays text. JSON numbers are doubles here, exact for
    // whole numbers up to 2^53.
    const qlonglong number = text.toLongLong(&ok);
    return ok ? QJsonValue(double(number)) : QJsonValue(text);
}

// The tags of an entry: the groups of its desktop-bookmark metadata.
QStringList tagsOf(const VelBookmark &bookmark)
{
    QStringList tags;
    // QDom returns a null element when asked for the child of a null one, so an entry without
    // metadata passes through the loops and yields an empty list.
    const QDomElement info = bookmark.internalElement().firstChildElement(QStringLiteral("info"));
    for (QDomElement metadata = info.firstChildElement(QStringLiteral("metadata"));
         !metadata.isNull(); metadata = metadata.nextSiblingElement(QStringLiteral("metadata"))) {
        const QDomElement groups = metadata.firstChildElement(QStringLiteral("bookmark:groups"));
        for (QDomElement group = groups.firstChildElement(QStringLiteral("bookmark:group"));
             !group.isNull(); group = group.nextSiblingElement(QStringLiteral("bookmark:group")))
            tags.append(group.text());
    }
    return tags;
}

// What the collection holds of an entry; with children when asked.
QJsonObject toJson(const VelBookmark &bookmark, const QString &address, bool withChildren)
{
    QJsonObject object;
    object.insert(QStringLiteral("address"), address);
    object.insert(QStringLiteral("kind"), kindOf(bookmark));
    if (!bookmark.isSeparator())
        object.insert(QStringLiteral("title"), bookmark.fullText());
    if (!bookmark.isGroup() && !bookmark.isSeparator())
        object.insert(QStringLiteral("url"), urlOf(bookmark));
    if (!bookmark.isSeparator()) {
        // Pairs the key in the JSON output with the name of the stored metadata item. Scripts see
        // the first, so changing it changes the output format.
        static const struct
        {
            const char *key;
            const char *stored;
        } fields[] = { { "added", "time_added" }, { "modified", "time_modified" },
            { "visited", "time_visited" }, { "visitCount", "visit_count" },
            { "keyword", "keyword" } };
        for (const auto &field : fields) {
            const QString value = bookmark.metaDataItem(QLatin1String(field.stored));
            // Unset items are left out altogether, so a missing key means that nothing is stored,
            // not zero.
            if (value.isEmpty())
                continue;
            // A keyword stays text even when it consists of digits; storedValue() would turn "123"
            // into a number.
            object.insert(QLatin1String(field.key),
                qstrcmp(field.key, "keyword") == 0 ? QJsonValue(value) : storedValue(value));
        }
        const QString description = bookmark.description();
        if (!description.isEmpty())
            object.insert(QStringLiteral("description"), description);
        const QStringList tags = tagsOf(bookmark);
        if (!tags.isEmpty())
            object.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    }
    if (bookmark.isGroup() && withChildren) {
        QJsonArray children;
        const VelBookmarkGroup group = bookmark.toGroup();
        int position = 0;
        // The position counts separators as well, so that addresses match the places in the
        // folder: the third child of "/0" is "/0/2". Below the root, whose address is empty here,
        // the first child is "/0".
        for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child))
            children.append(
                toJson(child, address + QLatin1Char('/') + QString::number(position++), true));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

void printLine(const VelBookmark &bookmark, const QString &address, int depth)
{
    // Two blanks for each level, so depth 2 indents by four. find() passes 0 to keep its matches
    // flush left.
    out() << QString(depth * 2, QLatin1Char(' ')) << address << "  " << kindOf(bookmark);
    if (!bookmark.isSeparator())
        out() << "  " << bookmark.fullText();
    const QString url = urlOf(bookmark);
    if (!url.isEmpty())
        out() << "  <" << url << '>';
    out() << '\n';
}

} // namespace

int Tool::list()
{
    expectArguments(0, 1);
    requireSound();
    const QString address = parser.positionalArguments().value(1);
    const VelBookmark start = entryAt(address);
    // The root's address has to be empty here because children append "/" and their position; "/"
    // would give "//0".
    const QString startAddress = address == QLatin1String("/") ? QString() : address;
    if (parser.isSet(QStringLiteral("json"))) {
        out() << QJsonDocument(toJson(start, startAddress, true)).toJson(QJsonDocument::Indented);
        return 0;
    }
    if (start.isGroup())
        walk(start.toGroup(), startAddress, 0, printLine);
    else
        printLine(start, address, 0);
    return 0;
}

int Tool::find()
{
    expectArguments(1, 1);
    requireSound();
    const QString text = parser.positionalArguments().at(1);
    const bool regex = parser.isSet(QStringLiteral("regex"));
    // Built in both modes but consulted only with --regex; an empty pattern stands in otherwise,
    // so plain text is never parsed as an expression.
    const QRegularExpression pattern(
        regex ? text : QString(), QRegularExpression::CaseInsensitiveOption);
    // Checked before the walk, as an invalid pattern matches nothing and would look like a search
    // without results. The offset counts from 0, so an error at offset 0 is reported as character
    // 1.
    if (regex && !pattern.isValid())
        fail(tr("not a valid regular expression: \"%1\" (at character %2)")
                 .arg(text)
                 .arg(pattern.patternErrorOffset() + 1));
    const auto matches = [&](const QString &field) {
        // Plain text is found anywhere in the field, ignoring case. An empty text is contained in
        // every string, so it matches each entry that is not a separator.
        return regex ? pattern.match(field).hasMatch() : field.contains(text, Qt::CaseInsensitive);
    };
    const bool json = parser.isSet(QStringLiteral("json"));
    QJsonArray found;
    int count = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &address, int) {
        if (bookmark.isSeparator() || !(matches(bookmark.fullText()) || matches(urlOf(bookmark))))
            return;
        ++count;
        // Matches are listed flat: a folder comes without its children, and those that match
        // themselves get objects of their own.
        if (json)
            found.append(toJson(bookmark, address, false));
        else
            printLine(bookmark, address, 0);
    });
    if (json)
        out() << QJsonDocument(found).toJson(QJsonDocument::Indented);
    // The exit status tells scripts whether anything was found: 1 for no match, even though --json
    // still prints an empty array.
    return count > 0 ? 0 : 1;
}
