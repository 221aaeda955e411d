/*
 * Turns tags into string lists, from an entry's stored group elements or from comma-separated
 * text, and defines the metadata keys; the two functions share no state.
 */
#include "velentryfields_p.h"

#include "velbookmark.h"

#include <QDomDocument>

namespace VelEntryFields {

const QLatin1String keyword("keyword");
const QLatin1String timeAdded("time_added");
const QLatin1String timeVisited("time_visited");
const QLatin1String timeModified("time_modified");

static const QLatin1String groupsTag("bookmark:groups");
static const QLatin1String groupTag("bookmark:group");

QStringList tags(const VelBookmark &entry)
{
    QStringList result;
    const QDomElement groups
        = entry.metaData(DesktopBookmarkOwnerUri, false).firstChildElement(groupsTag);
    // Without a groups element the first lookup gives a null element, so the list stays empty;
    // group texts are taken untrimmed, repeats included.
    for (QDomElement group = groups.firstChildElement(groupTag); !group.isNull();
         group = group.nextSiblingElement(groupTag))
        result.append(group.text());
    return result;
}

QStringList splitTags(const QString &text)
{
    QStringList result;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString tag = part.trimmed();
        // The comparison is case-sensitive and the first occurrence keeps its place: "a, b,,a,A"
        // gives a, b, A.
        if (!tag.isEmpty() && !result.contains(tag))
            result.append(tag);
    }
    return result;
}

} // namespace VelEntryFields
