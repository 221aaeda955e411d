/*
 * Works out sort orders, duplicate groups and merged bookmarks from DOM elements and leaves the
 * given tree as it is; the caller applies the result. The sort and the merge read times and counts
 * as whole numbers in which 0 means unknown. The search for duplicates compares bookmarks by a key
 * made from their URL, and the merge takes one of the groups it returns, whose first element is
 * the one to keep.
 */
#include "editoroperations.h"

#include <velbookmarks.h>

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace EditorOperations {

namespace {

    const QString tagFolder = QStringLiteral("folder");
    const QString tagBookmark = QStringLiteral("bookmark");
    const QString tagSeparator = QStringLiteral("separator");

    bool isEntryTag(const QString &tag)
    {
        return tag == tagFolder || tag == tagBookmark || tag == tagSeparator;
    }

    // Text that is missing or no number gives 0, since toLongLong returns 0 when it fails.
    qint64 number(const VelBookmark &bookmark, const QString &key)
    {
        return bookmark.metaDataItem(key).toLongLong();
    }

} // namespace

// The result maps each new position to the old one. With the children title, bookmark B, bookmark
// A the entry slots are 1 and 2; sorted, the items carry the indexes 2 and 1, so the order becomes
// 0, 2, 1 and the title stays first.
QVector<int> sortOrder(const QDomElement &folder, SortKey key, bool foldersFirst)
{
    struct Item
    {
        int index;
        bool isFolder;
        QString text;
        qint64 value;
    };
    QVector<int> order;
    QVector<int> entrySlots;
    QVector<Item> items;
    int index = 0;
    for (QDomNode child = folder.firstChild(); !child.isNull();
         child = child.nextSibling(), ++index) {
        order.append(index);
        const QDomElement el = child.toElement();
        if (el.isNull() || !isEntryTag(el.tagName()))
            continue;
        entrySlots.append(index);
        const VelBookmark bookmark(el);
        Item item { index, el.tagName() == tagFolder, QString(), 0 };
        switch (key) {
        case ByName:
            item.text = el.firstChildElement(QStringLiteral("title")).text();
            break;
        case ByUrl:
            item.text = el.attribute(QStringLiteral("href"));
            break;
        case ByAdded:
            item.value = number(bookmark, QStringLiteral("time_added"));
            break;
        case ByVisited:
            // The most recent first; never visited last.
            item.value = -number(bookmark, QStringLiteral("time_visited"));
            break;
        }
        items.append(item);
    }
    // Separators split nothing: they sort with the rest, by their empty key.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare by value: "Part 2" comes before "Part 10".
    collator.setNumericMode(true);
    // The stable sort also makes a folder already in order yield 0, 1, 2 and so on, which the
    // window's sort command takes to mean that nothing is to be done.
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (foldersFirst && a.isFolder != b.isFolder)
            return a.isFolder;
        if (key == ByName || key == ByUrl)
            return collator.compare(a.text, b.text) < 0;
        return a.value < b.value;
    });
    for (int i = 0; i < entrySlots.size(); ++i)
        order[entrySlots.at(i)] = items.at(i).index;
    return order;
}

QString duplicateKey(const QString &href, bool loose)
{
    if (!loose)
        return href;
    // Either scheme with host/a// gives host/a. Only the scheme is matched without regard to case;
    // the rest must agree letter for letter.
    QString key = href;
    if (key.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        key.remove(0, 8);
    else if (key.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        key.remove(0, 7);
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

QList<QList<QDomElement>> duplicates(const QDomElement &root, bool loose)
{
    QHash<QString, int> groupOf;
    QList<QList<QDomElement>> groups;
    QList<QDomElement> stack { root };
    // Depth first in document order: each group lists its first entry first.
    QList<QDomElement> pending;
    auto visit = [&](const QDomElement &folder, auto &self) -> void {
        for (QDomElement child = folder.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag == tagFolder) {
                self(child, self);
            } else if (tag == tagBookmark) {
                const QString href = child.attribute(QStringLiteral("href"));
                // Without this, the bookmarks that lack a URL would form one group.
                if (href.isEmpty())
                    continue;
                const QString key = duplicateKey(href, loose);
                auto it = groupOf.find(key);
                if (it == groupOf.end()) {
                    // The hash holds a position in groups, which stays right as the list grows.
                    groupOf.insert(key, groups.size());
                    groups.append({ child });
                } else {
                    groups[it.value()].append(child);
                }
            }
        }
    };
    visit(root, visit);
    QList<QList<QDomElement>> result;
    for (const QList<QDomElement> &group : qAsConst(groups)) {
        if (group.size() > 1)
            result.append(group);
    }
    return result;
}

// Times added of 0, 500 and 300 give 300, and visit counts of 2, 3 and 0 give 5. The result is a
// deep copy without a parent, so the group's own elements keep their values until the caller
// replaces them.
QDomElement merged(const QList<QDomElement> &group)
{
    if (group.isEmpty())
        return QDomElement();
    VelBookmark result(group.first().cloneNode(true).toElement());
    qint64 added = number(result, QStringLiteral("time_added"));
    qint64 visited = number(result, QStringLiteral("time_visited"));
    qint64 visits = number(result, QStringLiteral("visit_count"));
    QString comment = result.description();
    for (int i = 1; i < group.size(); ++i) {
        const VelBookmark other(group.at(i));
        const qint64 otherAdded = number(other, QStringLiteral("time_added"));
        // An unknown time, 0, must not pass for the earliest.
        if (otherAdded > 0 && (added <= 0 || otherAdded < added))
            added = otherAdded;
        visited = qMax(visited, number(other, QStringLiteral("time_visited")));
        visits += number(other, QStringLiteral("visit_count"));
        if (comment.isEmpty())
            comment = other.description();
    }
    // Values are written only where they differ, so an unknown one adds no metadata to the copy.
    if (added > 0 && added != number(result, QStringLiteral("time_added")))
        result.setMetaDataItem(QStringLiteral("time_added"), QString::number(added));
    if (visited > 0 && visited != number(result, QStringLiteral("time_visited")))
        result.setMetaDataItem(QStringLiteral("time_visited"), QString::number(visited));
    if (visits > 0 && visits != number(result, QStringLiteral("visit_count")))
        result.setMetaDataItem(QStringLiteral("visit_count"), QString::number(visits));
    if (comment != result.description())
        result.setDescription(comment);
    return result.internalElement();
}

} // namespace EditorOperations
