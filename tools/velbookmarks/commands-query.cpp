// Commands that only read the collection.

#include "tool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject toJson(const VelBookmark &bookmark, const QString &address)
{
    QJsonObject object;
    object.insert(QStringLiteral("address"), address);
    object.insert(QStringLiteral("kind"), kindOf(bookmark));
    if (!bookmark.isSeparator())
        object.insert(QStringLiteral("title"), bookmark.fullText());
    if (!bookmark.isGroup() && !bookmark.isSeparator())
        object.insert(QStringLiteral("url"), urlOf(bookmark));
    if (bookmark.isGroup()) {
        QJsonArray children;
        const VelBookmarkGroup group = bookmark.toGroup();
        int position = 0;
        for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child))
            children.append(
                toJson(child, address + QLatin1Char('/') + QString::number(position++)));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

} // namespace

int Tool::list()
{
    const QStringList args = parser.positionalArguments();
    const QString address = args.value(1);
    const VelBookmark start = entryAt(address);
    if (parser.isSet(QStringLiteral("json"))) {
        const QString startAddress = address == QLatin1String("/") ? QString() : address;
        out() << QJsonDocument(toJson(start, startAddress)).toJson(QJsonDocument::Indented);
        return 0;
    }
    auto print = [](const VelBookmark &bookmark, const QString &entryAddress, int depth) {
        out() << QString(depth * 2, QLatin1Char(' ')) << entryAddress << "  " << kindOf(bookmark);
        if (!bookmark.isSeparator())
            out() << "  " << bookmark.fullText();
        const QString url = urlOf(bookmark);
        if (!url.isEmpty())
            out() << "  <" << url << '>';
        out() << '\n';
    };
    if (start.isGroup()) {
        walk(start.toGroup(), address == QLatin1String("/") ? QString() : address, 0, print);
    } else {
        print(start, address, 0);
    }
    return 0;
}

int Tool::find()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("find takes TEXT (see velbookmarks find --help)"));
    const QString text = args.at(1);
    int found = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &address, int) {
        if (bookmark.isSeparator())
            return;
        const QString url = urlOf(bookmark);
        if (bookmark.fullText().contains(text, Qt::CaseInsensitive)
            || url.contains(text, Qt::CaseInsensitive)) {
            ++found;
            out() << address << "  " << kindOf(bookmark) << "  " << bookmark.fullText();
            if (!url.isEmpty())
                out() << "  <" << url << '>';
            out() << '\n';
        }
    });
    return found > 0 ? 0 : 1;
}
